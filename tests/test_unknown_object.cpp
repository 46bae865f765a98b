// The one IKUnknown of the tool's and the tests' objects: what QueryInterface answers and how each kind
// of object counts.
#include <gtest/gtest.h>

#include "IKPresetFileParser.h"
#include "IKPresetSink.h"
#include "ruvoproperties/IKServicesManager.h"
#include "support/KUnknownObject.h"

using namespace Kestrune;

namespace {

// Lists two interfaces so that one object has two IKUnknown bases at different addresses, which is
// what the identity test needs. The methods are stubs that just make the class complete.
template <KRefCounting Counting>
class Both final : public KUnknownObject<Counting, IKPresetSink, IKServicesManager> {
 public:
  explicit Both(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~Both() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }
  KResult WriteChunk(std::uint32_t, const void*) override { return ResultOk; }
  KResult Finish(bool) override { return ResultOk; }
  KResult AcquireService(const char*, std::uint32_t, void**) override { return ErrorFailure; }

 private:
  bool* m_destroyed;
};

TEST(UnknownObject, AnswersItsIdentityAndEachListedInterfaceWithAReference) {
  Both<KRefCounting::kCounting> object;
  void* out = nullptr;
  ASSERT_EQ(object.QueryInterface(iidOf<IKUnknown>(), &out), ResultOk);
  // The identity is the IKUnknown of the first listed interface; a direct cast would be ambiguous.
  EXPECT_EQ(out, static_cast<IKUnknown*>(static_cast<IKPresetSink*>(&object)));
  ASSERT_EQ(object.QueryInterface(iidOf<IKServicesManager>(), &out), ResultOk);
  EXPECT_EQ(out, static_cast<IKServicesManager*>(&object));
  EXPECT_NE(out, static_cast<void*>(static_cast<IKPresetSink*>(&object)));
  // One reference from construction plus one for each of the two successful queries. The object is
  // on the stack, so they need no Release.
  EXPECT_EQ(object.References(), 3u);

  // Set to a non-null value first, so that clearing it on a refused interface can be seen.
  out = &object;
  EXPECT_EQ(object.QueryInterface(iidOf<IKPresetFileParser>(), &out), InfoNoInterface);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(object.QueryInterface(iidOf<IKUnknown>(), nullptr), ErrorNullArgument);
  EXPECT_EQ(object.References(), 3u);
}

TEST(UnknownObject, AnOwningObjectGoesWithItsLastReferenceAndAnUncountedOneNever) {
  bool destroyed = false;
  IKPresetSink* owning = new Both<KRefCounting::kOwning>(&destroyed);
  EXPECT_EQ(owning->AddRef(), 2u);
  EXPECT_EQ(owning->Release(), 1u);
  EXPECT_FALSE(destroyed);
  // The last Release deletes the object, so owning must not be used after this; the flag lives
  // outside it.
  EXPECT_EQ(owning->Release(), 0u);
  EXPECT_TRUE(destroyed);

  Both<KRefCounting::kNone> uncounted;
  EXPECT_EQ(uncounted.AddRef(), 1u);
  // The count stays at 1 however often it is released, so an object on the stack is not deleted.
  EXPECT_EQ(uncounted.Release(), 1u);
  EXPECT_EQ(uncounted.Release(), 1u);
}

}  // namespace
