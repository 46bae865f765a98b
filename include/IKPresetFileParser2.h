// The second preset-parser interface: pre-filters, target codecs and post-encode commands.
#pragma once

#include <cstdint>

#include "IKPresetFileParser.h"

namespace Kestrune {

/// Appends to IKPresetFileParser; the operation order is the published table.
class IKPresetFileParser2 : public IKPresetFileParser {
 public:
  static constexpr _KGUID kIID = {0xDADC775F, 0x50C8, 0x49D5, {0xB4, 0xED, 0x8B, 0x0B, 0x9B, 0x79, 0x6D, 0xAF}};

  virtual KResult GetPreFiltersState(std::int32_t* state) = 0;
  /// Counts the element children of the list, as entries are addressed.
  virtual KResult GetPreFilterCount(std::uint32_t* count) = 0;
  virtual KResult GetPreFilterID(std::uint32_t index, std::int32_t* id) = 0;
  virtual KResult GetPreFilterState(std::uint32_t index, std::int32_t* state) = 0;
  virtual KResult GetPreFilterProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  /// Forgets the list; the document keeps it.
  virtual KResult ResetPreFilters() = 0;
  virtual KResult SetPreFiltersState(std::int32_t state) = 0;
  virtual KResult AddPreFilter(std::int32_t id, std::int32_t state) = 0;
  virtual KResult SetPreFilterProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

  /// The codec entry of a media kind under target `index`: its name (two-call) and its vault.
  virtual KResult GetTargetCodecProperties(std::uint32_t index, std::int32_t kind, char16_t* name,
                                           std::uint32_t* nameLength, CKPropertyVault** vault) = 0;
  /// Appends a new codec entry to target `index`.
  virtual KResult SetTargetCodecProperties(std::uint32_t index, std::int32_t kind, const char16_t* codecName,
                                           CKPropertyVault* vault) = 0;

  virtual KResult GetPostEncodeCmdsState(std::int32_t* state) = 0;
  virtual KResult GetPostEncodeCmdCount(std::uint32_t* count) = 0;
  virtual KResult GetPostEncodeCmdID(std::uint32_t index, std::int32_t* id) = 0;
  virtual KResult GetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  virtual KResult ResetPostEncodeCmds() = 0;
  virtual KResult SetPostEncodeCmdsState(std::int32_t state) = 0;
  virtual KResult AddPostEncodeCmd(std::int32_t id) = 0;
  virtual KResult SetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

 protected:
  ~IKPresetFileParser2() = default;
};

}  // namespace Kestrune
