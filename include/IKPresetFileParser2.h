/// \file
/// The second preset-parser interface: pre-filters, target codecs and post-encode commands.
#pragma once

#include <cstdint>

#include "IKPresetFileParser.h"

namespace Kestrune {

/// Appends to IKPresetFileParser; the operation order is the published table.
class IKPresetFileParser2 : public IKPresetFileParser {
 public:
  /// The identifier QueryInterface answers for this interface: {DADC775F-50C8-49D5-B4ED-8B0B9B796DAF}.
  /// \since IKPresetFileParser2
  static constexpr _KGUID kIID = {
      0xDADC775F, 0x50C8, 0x49D5, {0xB4, 0xED, 0x8B, 0x0B, 0x9B, 0x79, 0x6D, 0xAF}};

  /// Stores the `State` of the loaded or built PreFilters element; an absent State leaves `*state` as it was.
  /// \return ResultOk; ErrorInvalidPointer for a null `state`; ErrorFailure when no PreFilters element is
  /// held or its State cannot be read.
  /// \since IKPresetFileParser2
  virtual KResult GetPreFiltersState(std::int32_t* state) = 0;
  /// Stores the number of pre-filters: the element children of the PreFilters element (white space and
  /// comments are no entries); 0 when no PreFilters element is held.
  /// \return ResultOk; ErrorInvalidPointer for a null `count`.
  /// \since IKPresetFileParser2
  virtual KResult GetPreFilterCount(std::uint32_t* count) = 0;
  /// Stores the `ID` of pre-filter `index` (the index-th element child of PreFilters); an absent ID leaves
  /// `*id` as it was.
  /// \return ResultOk; ErrorNullArgument for a null pointer and when `index` names no entry; ErrorFailure
  /// when no PreFilters element is held or the number cannot be read.
  /// \since IKPresetFileParser2
  virtual KResult GetPreFilterID(std::uint32_t index, std::int32_t* id) = 0;
  /// Stores the `State` of pre-filter `index` (the index-th element child of PreFilters); an absent State
  /// leaves `*state` as it was.
  /// \return ResultOk; ErrorNullArgument for a null pointer and when `index` names no entry; ErrorFailure
  /// when no PreFilters element is held or the number cannot be read.
  /// \since IKPresetFileParser2
  virtual KResult GetPreFilterState(std::uint32_t index, std::int32_t* state) = 0;
  /// Reads the vault of pre-filter `index` (the index-th element child of PreFilters) into a new vault and
  /// hands it out: the caller owns it and deletes it.
  /// \return ResultOk, or the vault's SetVaultVersion result when it states a Version. ErrorNullArgument for
  /// a null `vault`. ErrorFailure, with no vault handed out, when no PreFilters element is held, the entry or
  /// its vault is missing, the vault cannot be read exactly (\ref vaults), or reading fails.
  /// \since IKPresetFileParser2
  virtual KResult GetPreFilterProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  /// Forgets the cached PreFilters element; the document keeps it and saves it. A load reads that element
  /// before any later one, so the list's setters fail from then on (\ref newsections).
  /// \return ResultOk.
  /// \since IKPresetFileParser2
  virtual KResult ResetPreFilters() = 0;
  /// Sets the `State` of the PreFilters element, appending one to the document when none is held (the
  /// skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser2
  virtual KResult SetPreFiltersState(std::int32_t state) = 0;
  /// Appends a PreFilter with `id` and `state` to the PreFilters element, appending that element when none is
  /// held (the skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser2
  virtual KResult AddPreFilter(std::int32_t id, std::int32_t state) = 0;
  /// Writes the properties of `vault` that are saved in presets into the vault of pre-filter `index` (the
  /// index-th element child of PreFilters), replacing the one written or loaded before. `vault` stays the
  /// caller's.
  /// \return ResultOk or the write's own code; ErrorBadIndex when there is no entry `index`; ErrorFailure for
  /// a null vault or when no PreFilters element is held.
  /// \since IKPresetFileParser2
  virtual KResult SetPreFilterProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

  /// Reads the codec entry of kind `kind` of target `index` (the first of its element children after its
  /// vault whose MediaFormat names that kind, \ref mediakinds) into a new vault, which is handed out to the
  /// caller, and hands out the entry's Name by the two-call convention (\ref twocall), only together with a
  /// vault; `nameLength` may be null. Each call hands out a vault of its own.
  /// \return ResultOk or the vault's SetVaultVersion result; ErrorNullArgument for a null `vault`;
  /// ErrorFailure, with no vault handed out, when no Muxer is held, there is no target `index`, or its vault
  /// cannot be read exactly (\ref vaults);
  /// ErrorNotFound when the target holds nothing besides its own vault; InfoNoMatch, a success code that
  /// hands out nothing, when no entry is of that kind.
  /// \since IKPresetFileParser2
  virtual KResult GetTargetCodecProperties(std::uint32_t index, std::int32_t kind, char16_t* name,
                                           std::uint32_t* nameLength, CKPropertyVault** vault) = 0;
  /// Appends a new codec entry named `codecName` of kind `kind` to target `index`, holding the properties of
  /// `vault` that are saved in presets; entries of earlier calls stay (the getter reads the first of a
  /// kind). `vault` stays the caller's.
  /// \return ResultOk or the write's own code; ErrorBadIndex when there is no target `index`; ErrorFailure
  /// for a null vault or name, an uncarriable name, or when no Muxer is held.
  /// \since IKPresetFileParser2
  virtual KResult SetTargetCodecProperties(std::uint32_t index, std::int32_t kind, const char16_t* codecName,
                                           CKPropertyVault* vault) = 0;

  /// Stores the `State` of the loaded or built PostEncodeCmds element; an absent State leaves `*state` as it
  /// was.
  /// \return ResultOk; ErrorInvalidPointer for a null `state`; ErrorFailure when no PostEncodeCmds element is
  /// held or its State cannot be read.
  /// \since IKPresetFileParser2
  virtual KResult GetPostEncodeCmdsState(std::int32_t* state) = 0;
  /// Stores the number of post-encode commands: the element children of the PostEncodeCmds element (white
  /// space and comments are no entries); 0 when no PostEncodeCmds element is held.
  /// \return ResultOk; ErrorInvalidPointer for a null `count`.
  /// \since IKPresetFileParser2
  virtual KResult GetPostEncodeCmdCount(std::uint32_t* count) = 0;
  /// Stores the `ID` of post-encode command `index` (the index-th element child of PostEncodeCmds); an absent
  /// ID leaves `*id` as it was.
  /// \return ResultOk; ErrorNullArgument for a null pointer and when `index` names no entry; ErrorFailure
  /// when no PostEncodeCmds element is held or the number cannot be read.
  /// \since IKPresetFileParser2
  virtual KResult GetPostEncodeCmdID(std::uint32_t index, std::int32_t* id) = 0;
  /// Reads the vault of post-encode command `index` (the index-th element child of PostEncodeCmds) into a new
  /// vault and hands it out: the caller owns it and deletes it.
  /// \return ResultOk, or the vault's SetVaultVersion result when it states a Version. ErrorNullArgument for
  /// a null `vault`. ErrorFailure, with no vault handed out, when no PostEncodeCmds element is held, the
  /// entry or its vault is missing, the vault cannot be read exactly (\ref vaults), or reading fails.
  /// \since IKPresetFileParser2
  virtual KResult GetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  /// Forgets the cached PostEncodeCmds element; the document keeps it and saves it. A load reads that
  /// element before any later one, so the list's setters fail from then on (\ref newsections).
  /// \return ResultOk.
  /// \since IKPresetFileParser2
  virtual KResult ResetPostEncodeCmds() = 0;
  /// Sets the `State` of the PostEncodeCmds element, appending one to the document when none is held (the
  /// skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser2
  virtual KResult SetPostEncodeCmdsState(std::int32_t state) = 0;
  /// Appends a PostEncodeCmd with `id` to the PostEncodeCmds element, appending that element when none is
  /// held (the skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser2
  virtual KResult AddPostEncodeCmd(std::int32_t id) = 0;
  /// Writes the properties of `vault` that are saved in presets, except those whose IKPropertyPresetInfo
  /// flags keep them out of some vaults (0x10), into the vault of post-encode command `index` (the index-th
  /// element child of PostEncodeCmds), replacing the one written or loaded before. `vault` stays the
  /// caller's.
  /// \return ResultOk or the write's own code; ErrorBadIndex when there is no entry `index`; ErrorFailure for
  /// a null vault or when no PostEncodeCmds element is held.
  /// \since IKPresetFileParser2
  virtual KResult SetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

 protected:
  ~IKPresetFileParser2() = default;
};

}  // namespace Kestrune
