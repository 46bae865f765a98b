// The property vault: order, references, version text and lookup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KComPtr.h"
#include "ktest/KPropertyTesting.h"
#include "ruvoproperties/ruvoproperties.h"

namespace {

using namespace Kestrune;
using ktest::RefCount;

class VaultTest : public ::testing::Test {};

// The caller owns the reference the new object starts with, so the tests call Release once the
// vault has taken its own.
IKProperty* NewLong(std::uint32_t id) {
  auto* property = new CKLongProperty(nullptr, nullptr);
  property->SetPropertyID(id);
  return property;
}

TEST_F(VaultTest, KeepsPropertiesInOrderWithAReferenceOfItsOwn) {
  // Live objects are compared with this starting count, not with zero. The vault counts as one
  // itself, hence the plus one below.
  const std::int64_t liveBefore = KLivePropertyObjects();
  auto vault = std::make_unique<CKPropertyVault>(nullptr);
  EXPECT_EQ(KLivePropertyObjects(), liveBefore + 1);
  IKProperty* first = NewLong(1);
  IKProperty* second = NewLong(2);
  ASSERT_EQ(vault->AddProperty(first), ResultOk);
  ASSERT_EQ(vault->AddProperty(nullptr), ResultOk);  // accepted and ignored
  ASSERT_EQ(vault->AddProperty(second), ResultOk);
  EXPECT_EQ(RefCount(first), 2u);
  first->Release();
  second->Release();

  std::uint32_t count = 0;
  ASSERT_EQ(vault->GetPropertyCount(&count), ResultOk);
  // Three adds leave two entries: the null one takes no index, so `second` sits at index 1.
  EXPECT_EQ(count, 2u);
  for (std::uint32_t i = 0; i < count; ++i) {
    IKProperty* at = nullptr;
    ASSERT_EQ(vault->GetPropertyAt(i, &at), ResultOk);
    EXPECT_EQ(RefCount(at), 2u);  // the vault's and the caller's
    std::uint32_t id = 0;
    at->GetPropertyID(&id);
    EXPECT_EQ(id, i + 1);
    at->Release();
  }
  IKProperty* beyond = NewLong(9);
  // A non-null start shows that the failed call clears the pointer. `slot` only borrows the
  // object; `beyond` keeps the reference and releases it.
  IKProperty* slot = beyond;
  EXPECT_EQ(vault->GetPropertyAt(2, &slot), ErrorBadIndex);
  EXPECT_EQ(slot, nullptr);
  beyond->Release();
  EXPECT_EQ(vault->GetPropertyAt(0, nullptr), ErrorInvalidPointer);

  // The vault's end releases what it holds.
  vault.reset();
  EXPECT_EQ(KLivePropertyObjects(), liveBefore);
}

TEST_F(VaultTest, VersionFollowsTheTwoCallConventionAndAnEmptyOneHasLengthZero) {
  CKPropertyVault vault(nullptr);
  // With no version set the length becomes 0 and the buffer is left alone, without even a
  // terminator written to it.
  std::uint32_t length = 77;
  char16_t untouched[4] = {u'x', u'x', u'x', u'x'};
  ASSERT_EQ(vault.GetVaultVersion(untouched, &length), ResultOk);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(untouched[0], u'x');

  ASSERT_EQ(vault.SetVaultVersion(u"1.2"), ResultOk);
  // A null buffer asks for the length alone, which leaves out the terminator: 3 for "1.2". The
  // four-unit buffer then holds the text and its end.
  ASSERT_EQ(vault.GetVaultVersion(nullptr, &length), ResultOk);
  EXPECT_EQ(length, 3u);
  ASSERT_EQ(vault.GetVaultVersion(untouched, &length), ResultOk);
  EXPECT_EQ(std::u16string(untouched), u"1.2");
  EXPECT_EQ(vault.GetVaultVersion(untouched, nullptr), ErrorInvalidPointer);

  // Setting null clears the version, so the length drops from 3 back to 0.
  ASSERT_EQ(vault.SetVaultVersion(nullptr), ResultOk);
  ASSERT_EQ(vault.GetVaultVersion(nullptr, &length), ResultOk);
  EXPECT_EQ(length, 0u);
}

TEST_F(VaultTest, FindsByIdentifierAndEmptiesOnRequest) {
  CKPropertyVault vault(nullptr);
  // Duplicates are kept: 5, 7 and 7 take indexes 0, 1 and 2.
  for (std::uint32_t id : {5u, 7u, 7u}) {
    IKProperty* property = NewLong(id);
    vault.AddProperty(property);
    property->Release();
  }
  IKProperty* found = nullptr;
  ASSERT_EQ(vault.FindPropertyByID(7, &found), ResultOk);
  IKProperty* second = nullptr;
  vault.GetPropertyAt(1, &second);
  EXPECT_EQ(found, second);  // the first with that identifier
  // The vault, `found` and `second` hold one reference each.
  EXPECT_EQ(RefCount(found), 3u);
  found->Release();
  second->Release();
  // `found` still has its old address here, so the null below must come from the failed search.
  EXPECT_EQ(vault.FindPropertyByID(6, &found), ErrorBadIndex);
  EXPECT_EQ(found, nullptr);

  vault.RemoveAll();
  std::uint32_t count = 9;
  vault.GetPropertyCount(&count);
  EXPECT_EQ(count, 0u);
}

}  // namespace
