// The host's services registry: identity, counting, lookups, and its use by the factory.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "KXMLPresetReader.h"
#include "ruvoproperties/CKServicesRegistry.h"

using namespace Kestrune;

namespace {

// Holds the creator's reference and drops it at the end of the test.
struct Registry {
  Registry() : services(new CKServicesRegistry()) {}
  ~Registry() { services->Release(); }
  CKServicesRegistry* services;
};

int g_memoryService = 0;
int g_otherService = 0;

}  // namespace

TEST(ServicesRegistry, StartsWithOneReferenceAndGoesWithTheLast) {
  auto* services = new CKServicesRegistry();
  EXPECT_EQ(services->AddRef(), 2u);
  EXPECT_EQ(services->Release(), 1u);
  EXPECT_EQ(services->Release(), 0u);  // destroyed here; the sanitizers catch a leak or a double free
}

TEST(ServicesRegistry, AnswersItsTwoInterfacesWithAReference) {
  Registry r;
  for (const _KGUID& iid : {iidOf<IKServicesManager>(), iidOf<IKUnknown>()}) {
    void* out = nullptr;
    ASSERT_EQ(r.services->QueryInterface(iid, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IKServicesManager*>(r.services));
    EXPECT_EQ(r.services->Release(), 1u) << "the query added exactly one reference";
  }
  void* out = &g_otherService;
  EXPECT_EQ(r.services->QueryInterface(iidOf<IKPresetFileParser>(), &out), InfoNoInterface);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(r.services->QueryInterface(iidOf<IKServicesManager>(), nullptr), ErrorInvalidPointer);
  EXPECT_EQ(r.services->AddRef(), 2u);
  EXPECT_EQ(r.services->Release(), 1u);
}

TEST(ServicesRegistry, HandsOutRegisteredServicesAndCountsEveryLookup) {
  Registry r;
  IKServicesManager* manager = r.services;
  void* out = &g_otherService;
  EXPECT_EQ(manager->AcquireService("Kest Memory Service", 0, &out), ErrorFailure);
  EXPECT_EQ(out, nullptr) << "a miss clears the receiving pointer";

  ASSERT_EQ(r.services->RegisterService("Kest Memory Service", &g_memoryService), ResultOk);
  ASSERT_EQ(r.services->RegisterService("Other", &g_otherService), ResultOk);
  EXPECT_EQ(manager->AcquireService("Kest Memory Service", 0, &out), ResultOk);
  EXPECT_EQ(out, &g_memoryService);
  EXPECT_EQ(manager->AcquireService("Other", 5, &out), ResultOk);
  EXPECT_EQ(out, &g_otherService);
  EXPECT_EQ(manager->AcquireService("kest memory service", 0, &out), ErrorFailure) << "names are exact";

  ASSERT_EQ(r.services->RegisterService("Other", &g_memoryService), ResultOk);  // replaces
  EXPECT_EQ(manager->AcquireService("Other", 0, &out), ResultOk);
  EXPECT_EQ(out, &g_memoryService);
  ASSERT_EQ(r.services->RegisterService("Other", nullptr), ResultOk);  // withdraws
  EXPECT_EQ(manager->AcquireService("Other", 0, &out), ErrorFailure);
  EXPECT_EQ(out, nullptr);

  EXPECT_EQ(manager->AcquireService(nullptr, 0, &out), ErrorInvalidPointer);
  EXPECT_EQ(manager->AcquireService("Other", 0, nullptr), ErrorInvalidPointer);
  EXPECT_EQ(r.services->RegisterService(nullptr, &g_otherService), ErrorInvalidPointer);

  EXPECT_EQ(r.services->AcquireCount("Kest Memory Service"), 2u);
  EXPECT_EQ(r.services->AcquireCount("Other"), 4u);
  EXPECT_EQ(r.services->AcquireCount("kest memory service"), 1u);
  EXPECT_EQ(r.services->AcquireCount("never asked"), 0u);
  EXPECT_EQ(r.services->AcquireCount(nullptr), 0u);
}

TEST(ServicesRegistry, CountsAndLookupsHoldAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  Registry r;
  ASSERT_EQ(r.services->RegisterService("Shared", &g_memoryService), ResultOk);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string own = "Own " + std::to_string(t);
      for (int i = 0; i < kRounds; ++i) {
        r.services->AddRef();
        void* out = nullptr;
        if (r.services->AcquireService("Shared", 0, &out) != ResultOk || out != &g_memoryService) ++wrong;
        r.services->RegisterService(own.c_str(), &g_otherService);
        r.services->AcquireService(own.c_str(), 0, &out);
        r.services->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(r.services->AcquireCount("Shared"), static_cast<std::uint32_t>(kThreads * kRounds));
  EXPECT_EQ(r.services->AcquireCount("Own 3"), static_cast<std::uint32_t>(kRounds));
  EXPECT_EQ(r.services->AddRef(), 2u);
  EXPECT_EQ(r.services->Release(), 1u);
}

// The registry as the factory meets it: one memory-service lookup per module, a reference per reader.
TEST(ServicesRegistry, ServesTheFactoryItsOneMemoryServiceLookup) {
  Registry r;
  ASSERT_EQ(r.services->RegisterService("Kest Memory Service", &g_memoryService), ResultOk);
  IKPresetFileParser* first = nullptr;
  IKPresetFileParser* second = nullptr;
  ASSERT_EQ(KGetPresetReader(&first, r.services), ResultOk);
  ASSERT_EQ(KGetPresetReader(&second, r.services), ResultOk);
  EXPECT_EQ(r.services->AcquireCount("Kest Memory Service"), 1u);
  EXPECT_EQ(r.services->AddRef(), 4u) << "the creator's reference and one per reader";
  r.services->Release();
  first->Release();
  second->Release();
  EXPECT_EQ(r.services->AddRef(), 2u) << "each reader gave its reference back";
  r.services->Release();
}
