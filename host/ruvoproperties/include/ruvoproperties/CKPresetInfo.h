// The preset-flags part that every property object hands out as IKPropertyPresetInfo.
#pragma once

#include <cstdint>

#include "IKPropertyPresetInfo.h"
#include "KExportProperties.h"

namespace Kestrune {

/// IKPropertyPresetInfo as a part of a property object: identity and references are the owner's, so
/// asking it for IKUnknown gives the owner's identity and it lives exactly as long as the owner.
class RUVOPROPERTIES_API CKPresetInfo final : public IKPropertyPresetInfo {
 public:
  /// A part of `owner` (its main pointer) with preset flags 0.
  explicit CKPresetInfo(IKUnknown* owner) : m_owner(owner) {}
  CKPresetInfo(const CKPresetInfo&) = delete;
  CKPresetInfo& operator=(const CKPresetInfo&) = delete;
  ~CKPresetInfo() = default;

  /// The owner's QueryInterface.
  KResult QueryInterface(const _KGUID& iid, void** out) override;
  /// The owner's AddRef.
  std::uint32_t AddRef() override;
  /// The owner's Release.
  std::uint32_t Release() override;
  /// Replaces the preset flags.
  KResult SetPresetFlags(std::uint32_t flags) override;
  /// The preset flags; ErrorInvalidPointer for null.
  KResult GetPresetFlags(std::uint32_t* flags) override;

  /// The preset flags, for copying them into a clone.
  std::uint32_t Flags() const { return m_flags; }

 private:
  IKUnknown* m_owner;
  std::uint32_t m_flags = 0;
};

}  // namespace Kestrune
