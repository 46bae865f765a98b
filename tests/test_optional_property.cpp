// The optional (switchable) property wrapper over every property class.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "IKOptionalProperty.h"
#include "KComPtr.h"
#include "allocation/KAllocationFailure.h"
#include "ktest/KPropertyTesting.h"
#include "properties/CKOptionalProperty.h"
#include "ruvoproperties/ruvoproperties.h"

// Allocation failure on demand comes from allocation/KAllocationFailure.

namespace {

using namespace Kestrune;
using ktest::CountingMediator;
using ktest::DataBytes;
using ktest::LoadText;
using ktest::RefCount;
using ktest::SavedText;
using ktest::SerializerOf;

// The host's registry, whose count shows the wrapper's reference on it.
struct Services {
  // The new registry starts with one reference, which this struct owns and gives back in its
  // destructor. The tests therefore count from 1: one wrapper makes it 2, and a clone of that
  // wrapper makes it 3.
  Services() : registry(new CKServicesRegistry()) {}
  ~Services() { registry->Release(); }
  std::uint32_t References() { return RefCount(registry); }
  CKServicesRegistry* registry;
};

// Reads a text in two calls: a null buffer asks for the length, then a buffer of that length plus
// one unit takes the characters. For "first" the length is 5, the buffer has 6 units, and the
// result is cut back to 5.
std::u16string OptionalText(IKOptionalProperty* optional, std::uint32_t index) {
  std::uint32_t length = 0;
  EXPECT_EQ(optional->GetOptionalText(index, nullptr, &length), ResultOk);
  // The filler U+FFFF occurs in no expected text, so a unit that the second call reports but does
  // not write shows up in the comparison.
  std::u16string text(length + 1, u'\xFFFF');
  EXPECT_EQ(optional->GetOptionalText(index, text.data(), &length), ResultOk);
  text.resize(length);
  return text;
}

std::uint8_t StateOf(IKOptionalProperty* optional) {
  // No test stores 0xEE as a state, so a getter that returns ResultOk without writing cannot pass
  // for a real answer.
  std::uint8_t state = 0xEE;
  EXPECT_EQ(optional->GetOptionalState(&state), ResultOk);
  return state;
}

// --- Over every class -----------------------------------------------------------------------------

template <class T>
class OptionalOverEveryClass : public ::testing::Test {
 protected:
  // T as the codec makes it plain, to compare the wrapped type with.
  static KDataType PlainType() {
    KDataType type = KDataType_UNKNOWN;
    // The branch not taken is discarded for each T, so CKEnumProperty is built with its extra data
    // type argument and the other classes with two. The temporaries live on the stack and end with
    // their statement.
    if constexpr (std::is_same_v<T, CKEnumProperty>) {
      T(nullptr, nullptr, KDataType_DWORD).GetPropertyDataType(&type);
    } else {
      T(nullptr, nullptr).GetPropertyDataType(&type);
    }
    return type;
  }
};

using EveryClass =
    ::testing::Types<CKBoolProperty, CKLongProperty, CKEnumProperty, CKFloatProperty, CKGroupProperty,
                     CKEnumLongProperty, CKWStringProperty, CKRatioProperty, CKExEnumProperty>;
TYPED_TEST_SUITE(OptionalOverEveryClass, EveryClass);

// The wrapper has two data types: its own, which stays KDataType_OPTIONAL, and the wrapped one,
// which GetOptionalDataType reports. Setting a type through the serializer changes the wrapped one
// alone. The body runs once for each class in EveryClass, as TypeParam.
TYPED_TEST(OptionalOverEveryClass, AnswersTheOptionalTypeThroughBothTablesAndTheWrappedOneOnRequest) {
  auto* wrapper = new CKOptionalProperty<TypeParam>(nullptr, nullptr);
  IKProperty* main = wrapper;
  IKOptionalProperty* optional = wrapper;
  auto serializer = SerializerOf(main);
  KDataType type = KDataType_BOOL;
  EXPECT_EQ(main->GetPropertyDataType(&type), ResultOk);
  EXPECT_EQ(type, KDataType_OPTIONAL);
  // Set back to another type so that the OPTIONAL left by the call before cannot pass as this
  // call's answer.
  type = KDataType_BOOL;
  EXPECT_EQ(serializer->GetPropertyDataType(&type), ResultOk);
  EXPECT_EQ(type, KDataType_OPTIONAL);
  EXPECT_EQ(optional->GetOptionalDataType(&type), ResultOk);
  EXPECT_EQ(type, this->PlainType());

  // The codec's order: data type, state, then the element's values.
  ASSERT_EQ(serializer->SetPropertyDataType(KDataType_UNKNOWN), ResultOk);
  ASSERT_EQ(optional->SetOptionalState(1), ResultOk);
  ASSERT_EQ(serializer->SetPropertyName("Switch"), ResultOk);
  // Loading the wrapper's own saved text must disturb neither the wrapped type nor the state set
  // before it, which the checks below confirm.
  ASSERT_EQ(LoadText(main, SavedText(main)), ResultOk);
  EXPECT_EQ(optional->GetOptionalDataType(&type), ResultOk);
  EXPECT_EQ(type, KDataType_UNKNOWN);
  EXPECT_EQ(main->GetPropertyDataType(&type), ResultOk);
  EXPECT_EQ(type, KDataType_OPTIONAL);
  EXPECT_EQ(StateOf(optional), 1);
  // Gives back the serializer's reference, so the counts below start from the single one that came
  // with new.
  serializer.Reset();

  // One identity, the IKOptionalProperty pointer; every answer moves both counts.
  void* unknown = nullptr;
  void* asOptional = nullptr;
  ASSERT_EQ(main->QueryInterface(IKUnknown::kIID, &unknown), ResultOk);
  ASSERT_EQ(main->QueryInterface(IKOptionalProperty::kIID, &asOptional), ResultOk);
  EXPECT_EQ(unknown, static_cast<void*>(optional));
  EXPECT_EQ(asOptional, static_cast<void*>(optional));
  // One reference from new and one from each of the two queries above.
  EXPECT_EQ(RefCount(main), 3u);
  // The wrapped class's own count (4) stays one above the wrapper's (3).
  EXPECT_EQ(wrapper->TypeParam::AddRef(), 5u);
  wrapper->TypeParam::Release();
  void* asProperty = nullptr;
  ASSERT_EQ(optional->QueryInterface(IKProperty::kIID, &asProperty), ResultOk);
  EXPECT_EQ(asProperty, static_cast<void*>(main));
  EXPECT_EQ(RefCount(optional), 4u);

  // A clone keeps value, state, texts and type.
  ASSERT_EQ(optional->SetOptionalText(1, u"when on"), ResultOk);
  IKProperty* clone = nullptr;
  ASSERT_EQ(main->CloneProperty(&clone), ResultOk);
  auto cloneOptional = KComPtr<IKOptionalProperty>::QueryFrom(clone);
  ASSERT_TRUE(cloneOptional);
  EXPECT_EQ(StateOf(cloneOptional.Get()), 1);
  EXPECT_EQ(OptionalText(cloneOptional.Get(), 1), u"when on");
  EXPECT_EQ(DataBytes(clone), DataBytes(main));
  EXPECT_EQ(clone->GetPropertyDataType(&type), ResultOk);
  EXPECT_EQ(type, KDataType_OPTIONAL);
  // The queried pointer holds a reference on the clone, so it must go first for the Release below
  // to reach 0.
  cloneOptional.Reset();
  EXPECT_EQ(clone->Release(), 0u);

  // Four references are open: the one from new and those behind unknown, asOptional and
  // asProperty. Three go here and the last one must report 0.
  for (int i = 0; i < 3; ++i) main->Release();
  EXPECT_EQ(main->Release(), 0u);
}

// --- Life cycle and the optional texts ------------------------------------------------------------

class OptionalPropertyTest : public ::testing::Test {};

using OptionalEnum = CKOptionalProperty<CKEnumProperty>;

TEST_F(OptionalPropertyTest, LivesUntilItsOwnCountReachesZeroHoldingTheServicesManager) {
  Services services;
  // Object counts are compared with this starting value, so property objects alive elsewhere do
  // not matter.
  const std::int64_t liveBefore = KLivePropertyObjects();
  auto* wrapper = new OptionalEnum(services.registry, nullptr);
  // One reference is held by services and one by the wrapper, which gives it back when its own
  // count reaches zero.
  EXPECT_EQ(services.References(), 2u);
  EXPECT_EQ(KLivePropertyObjects(), liveBefore + 1);
  EXPECT_EQ(wrapper->AddRef(), 2u);
  EXPECT_EQ(wrapper->Release(), 1u);
  EXPECT_EQ(KLivePropertyObjects(), liveBefore + 1);
  EXPECT_EQ(wrapper->Release(), 0u);
  EXPECT_EQ(KLivePropertyObjects(), liveBefore);
  EXPECT_EQ(services.References(), 1u);
}

TEST_F(OptionalPropertyTest, NullOutPointersAreRefused) {
  // Adopt takes over the reference that came with new without adding another, so the pointer's end
  // also ends the wrapper.
  KComPtr<OptionalEnum> wrapper = KComPtr<OptionalEnum>::Adopt(new OptionalEnum(nullptr, nullptr));
  EXPECT_EQ(static_cast<IKProperty*>(wrapper.Get())->GetPropertyDataType(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(wrapper->GetOptionalState(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(wrapper->CloneProperty(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(wrapper->GetOptionalDataType(nullptr), ErrorInvalidPointer);  // the wrapped class's answer
}

// The two slots are independent: replacing or clearing one must leave the other's text as it was.
// An empty slot reads as length 0 and is not an error.
TEST_F(OptionalPropertyTest, OptionalTextsAreStoredCopiedAndClearedSlotBySlot) {
  KComPtr<OptionalEnum> wrapper = KComPtr<OptionalEnum>::Adopt(new OptionalEnum(nullptr, nullptr));
  std::uint32_t length = 99;
  char16_t buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  ASSERT_EQ(wrapper->GetOptionalText(0, buffer, &length), ResultOk);  // empty slot: length 0, buffer alone
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer[0], u'#');

  std::u16string given = u"first";
  ASSERT_EQ(wrapper->SetOptionalText(0, given.c_str()), ResultOk);
  given[0] = u'F';  // the wrapper holds a copy
  ASSERT_EQ(wrapper->SetOptionalText(1, u"second"), ResultOk);
  ASSERT_EQ(wrapper->GetOptionalText(0, nullptr, &length), ResultOk);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(OptionalText(wrapper.Get(), 0), u"first");
  ASSERT_EQ(wrapper->SetOptionalText(0, u"replaced"), ResultOk);
  EXPECT_EQ(OptionalText(wrapper.Get(), 0), u"replaced");

  // Null clears the slot; afterwards it reads like one that was never set, while slot 1 keeps
  // "second".
  ASSERT_EQ(wrapper->SetOptionalText(0, nullptr), ResultOk);
  EXPECT_EQ(OptionalText(wrapper.Get(), 0), u"");
  EXPECT_EQ(OptionalText(wrapper.Get(), 1), u"second");

  // The length pointer is checked before the index.
  EXPECT_EQ(wrapper->GetOptionalText(2, buffer, &length), ErrorBadIndex);
  EXPECT_EQ(wrapper->GetOptionalText(2, buffer, nullptr), ErrorInvalidPointer);
  EXPECT_EQ(wrapper->GetOptionalText(0, buffer, nullptr), ErrorInvalidPointer);
  EXPECT_EQ(wrapper->SetOptionalText(2, u"x"), ErrorBadIndex);
  EXPECT_EQ(OptionalText(wrapper.Get(), 1), u"second");
}

// --- State changes re-apply the data --------------------------------------------------------------

bool g_failProbeCopy = false;

// An on/off property that counts the data calls the wrapper makes and can report no data or fail to copy.
class ProbeBool : public CKBoolProperty {
 public:
  ProbeBool(IKServicesManager* services, IKPropertyMediator* mediator) : CKBoolProperty(services, mediator) {}
  // The counters are not copied, so a clone starts again at 0 reads and 0 writes, but noData
  // carries over. The throw comes after the CKBoolProperty part has been built, so unwinding
  // destroys that part again.
  ProbeBool(const ProbeBool& other) : CKBoolProperty(other), noData(other.noData) {
    if (g_failProbeCopy) throw std::runtime_error("copy fails");
  }
  // Counts before deciding the answer, so a size query and the read of the bytes are two reads.
  // With noData set it succeeds with size 0, which is how the wrapper learns that there is nothing
  // to re-apply.
  KResult GetPropertyData(void* buffer, std::uint32_t* size) override {
    ++reads;
    if (!noData) return CKBoolProperty::GetPropertyData(buffer, size);
    *size = 0;
    return ResultOk;
  }
  KResult SetPropertyData(const void* buffer, std::uint32_t size) override {
    ++writes;
    return CKBoolProperty::SetPropertyData(buffer, size);
  }

  int reads = 0;
  int writes = 0;
  bool noData = false;
};

using OptionalProbe = CKOptionalProperty<ProbeBool>;

TEST_F(OptionalPropertyTest, SetOptionalStateReappliesThroughThePublicSetterAndTheDirectOneSilently) {
  CountingMediator mediator;
  KComPtr<OptionalProbe> wrapper = KComPtr<OptionalProbe>::Adopt(new OptionalProbe(nullptr, &mediator));
  wrapper->SetDirectCurValue(true);
  const std::vector<std::uint8_t> value = DataBytes(wrapper.Get());
  // DataBytes reads through the same counted method, so the count is cleared before the part under
  // test.
  wrapper->reads = 0;

  ASSERT_EQ(wrapper->SetOptionalState(1), ResultOk);
  EXPECT_EQ(StateOf(wrapper.Get()), 1);
  EXPECT_EQ(wrapper->reads, 2);  // size, then the bytes
  // The public setter sends the bytes back through SetPropertyData, and it is the wrapped class's
  // part of that call that tells the mediator.
  EXPECT_EQ(wrapper->writes, 1);
  EXPECT_EQ(mediator.changes, 1);
  EXPECT_EQ(mediator.last, static_cast<IKProperty*>(wrapper.Get()));

  ASSERT_EQ(wrapper->SetDirectOptionalState(0), ResultOk);
  EXPECT_EQ(StateOf(wrapper.Get()), 0);
  // The direct setter adds two reads, 2 to 4, but goes round SetPropertyData: writes and mediator
  // changes both stay at 1.
  EXPECT_EQ(wrapper->reads, 4);
  EXPECT_EQ(wrapper->writes, 1);
  EXPECT_EQ(mediator.changes, 1);
  EXPECT_EQ(DataBytes(wrapper.Get()), value);
}

TEST_F(OptionalPropertyTest, WithoutDataAStateChangeTouchesOnlyTheState) {
  CountingMediator mediator;
  KComPtr<OptionalProbe> wrapper = KComPtr<OptionalProbe>::Adopt(new OptionalProbe(nullptr, &mediator));
  wrapper->noData = true;
  // The state is a byte kept as given, not reduced to on or off: 7 reads back as 7.
  ASSERT_EQ(wrapper->SetOptionalState(7), ResultOk);
  ASSERT_EQ(wrapper->SetDirectOptionalState(7), ResultOk);
  EXPECT_EQ(StateOf(wrapper.Get()), 7);
  // One read for each of the two state changes: the size query answers 0, so no second read for
  // the bytes follows.
  EXPECT_EQ(wrapper->reads, 2);
  EXPECT_EQ(wrapper->writes, 0);
  EXPECT_EQ(mediator.changes, 0);
}

// --- Clones ---------------------------------------------------------------------------------------

TEST_F(OptionalPropertyTest, ACloneIsIndependentAndOutlivesItsSource) {
  Services services;
  auto* source = new OptionalEnum(services.registry, nullptr);
  source->SetOptionalState(1);
  source->SetOptionalText(0, u"zero");
  source->SetCurSel(4);

  IKProperty* cloneMain = nullptr;
  ASSERT_EQ(source->CloneProperty(&cloneMain), ResultOk);
  // The clone has the source's class, so the static downcast from the main interface is valid.
  auto* clone = static_cast<OptionalEnum*>(cloneMain);
  // Held by services, the source and the clone. The clone takes its own reference, which is what
  // lets it outlive the source.
  EXPECT_EQ(services.References(), 3u);
  EXPECT_EQ(RefCount(cloneMain), 1u);
  EXPECT_EQ(OptionalText(clone, 0), u"zero");
  EXPECT_EQ(OptionalText(clone, 1), u"");
  EXPECT_EQ(StateOf(clone), 1);

  clone->SetOptionalText(0, u"changed");
  clone->SetOptionalState(0);
  clone->SetCurSel(5);
  EXPECT_EQ(OptionalText(source, 0), u"zero");
  EXPECT_EQ(StateOf(source), 1);
  EXPECT_EQ(SavedText(source), u"4");

  EXPECT_EQ(source->Release(), 0u);
  EXPECT_EQ(services.References(), 2u);
  EXPECT_EQ(OptionalText(clone, 0), u"changed");
  EXPECT_EQ(StateOf(clone), 0);
  EXPECT_EQ(SavedText(cloneMain), u"5");
  EXPECT_EQ(cloneMain->Release(), 0u);
  EXPECT_EQ(services.References(), 1u);
}

TEST_F(OptionalPropertyTest, ACloneThatCannotBeBuiltIsOutOfMemoryAndLeavesNothing) {
  Services services;
  KComPtr<OptionalProbe> source =
      KComPtr<OptionalProbe>::Adopt(new OptionalProbe(services.registry, nullptr));
  source->SetOptionalText(0, u"zero");
  source->SetOptionalText(1, u"one");
  const std::int64_t liveBefore = KLivePropertyObjects();
  // A marker that is compared and not dereferenced. Because it differs from null, it shows that a
  // failed clone leaves the out pointer alone and does not clear it.
  IKProperty* const untouched = reinterpret_cast<IKProperty*>(0x1);

  // The wrapped class's copy fails.
  g_failProbeCopy = true;
  IKProperty* out = untouched;
  EXPECT_EQ(source->CloneProperty(&out), ErrorOutOfMemory);
  // Switched off before the loop below, where a clone has to succeed in the end.
  g_failProbeCopy = false;
  EXPECT_EQ(out, untouched);
  EXPECT_EQ(KLivePropertyObjects(), liveBefore);
  EXPECT_EQ(services.References(), 2u);

  // Each allocation of the copy in turn fails, until none is left to fail.
  int failurePoints = 0;
  // Round n lets n allocations through and fails the next: round 0 fails the first, round 1 the
  // second. The loop ends with the first clone that finishes before its failure is due; the limit
  // of 100 keeps it from running on.
  for (int allowed = 0; allowed < 100; ++allowed) {
    out = untouched;
    ktest::AllocationFailure failure(static_cast<std::uint64_t>(allowed) + 1);
    const KResult result = source->CloneProperty(&out);
    if (!failure.Happened()) {
      EXPECT_EQ(result, ResultOk);
      ASSERT_NE(out, untouched);
      out->Release();
      break;
    }
    ++failurePoints;
    EXPECT_EQ(result, ErrorOutOfMemory) << "allocation " << allowed;
    EXPECT_EQ(out, untouched);
    // Whichever allocation failed, the half-built clone must be gone again and its reference on
    // the registry returned.
    EXPECT_EQ(KLivePropertyObjects(), liveBefore);
    EXPECT_EQ(services.References(), 2u);
  }
  EXPECT_GE(failurePoints, 3);  // the object, the inner value, the two texts at least
  EXPECT_EQ(OptionalText(source.Get(), 0), u"zero");
}

TEST_F(OptionalPropertyTest, RunningOutOfMemoryLeavesTextsAndStateAsTheyWere) {
  KComPtr<OptionalProbe> wrapper = KComPtr<OptionalProbe>::Adopt(new OptionalProbe(nullptr, nullptr));
  wrapper->SetOptionalText(0, u"kept");
  {
    // The block ends the failure object before the text is read back, so the check outside it runs
    // with allocation working again.
    ktest::AllocationFailure failure(1);
    EXPECT_EQ(wrapper->SetOptionalText(0, u"lost"), ErrorOutOfMemory);
    EXPECT_TRUE(failure.Happened());
  }
  EXPECT_EQ(OptionalText(wrapper.Get(), 0), u"kept");

  wrapper->SetOptionalState(1);
  // Setting the state to 1 has already written once, so the count is cleared to show the failed
  // call alone.
  wrapper->writes = 0;
  {
    ktest::AllocationFailure failure(1);
    EXPECT_EQ(wrapper->SetOptionalState(0), ErrorOutOfMemory);
    EXPECT_TRUE(failure.Happened());
  }
  // A call that runs out of memory must not leave the new state beside data that was not
  // re-applied: the state is still 1 and SetPropertyData was not reached.
  EXPECT_EQ(StateOf(wrapper.Get()), 1);
  EXPECT_EQ(wrapper->writes, 0);
}

}  // namespace
