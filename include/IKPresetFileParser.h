// The first preset-parser interface: header, writer preferences, media, muxer, metadata, load and save.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KForward.h"

namespace Kestrune {

/// Reads and builds one preset document. The operation order is the published table: never reorder.
/// String getters use the two-call convention (null buffer for the length, then length + 1 units).
/// Vaults handed out belong to the caller; vaults passed in are only read.
class IKPresetFileParser : public IKUnknown {
 public:
  static constexpr _KGUID kIID = {0x3760D976, 0x5521, 0x4FB1, {0x9E, 0x7B, 0xBD, 0x3E, 0xF0, 0xD2, 0x66, 0xCD}};

  /// Drops the document and restarts the XML library; required before a load or a build.
  virtual KResult Initialize() = 0;

  virtual KResult GetPresetName(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetPresetName(const char16_t* value) = 0;
  virtual KResult GetPresetComments(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetPresetComments(const char16_t* value) = 0;
  /// Legacy writer names are handed out under their current name; the stored text is kept.
  virtual KResult GetWriterFormatName(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetWriterFormatName(const char16_t* value) = 0;
  virtual KResult GetFourCC(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetFourCC(const char16_t* value) = 0;
  virtual KResult GetPresetVersion(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetPresetVersion(const char16_t* value) = 0;
  /// `*records` null: stores the count only; otherwise fills that many records.
  virtual KResult GetCustomData(KCustomData** records, std::uint32_t* count) = 0;
  /// Appends one `Custom` entry per record.
  virtual KResult SetCustomData(const KCustomData* records, std::uint32_t count) = 0;

  virtual KResult GetWriterPreferences(CKPropertyVault** vault) = 0;
  virtual KResult SetWriterPreferences(CKPropertyVault* vault) = 0;

  /// The number of streams of the last load.
  virtual KResult GetMediaCount(std::uint32_t* count) = 0;
  /// Appends `number` streams of unknown kind to a document being built.
  virtual KResult AddMediaEntries(std::uint32_t number) = 0;
  virtual KResult GetMediaFormat(std::uint32_t index, std::int32_t* kind) = 0;
  virtual KResult SetMediaFormat(std::uint32_t index, std::int32_t kind) = 0;
  virtual KResult GetMediaProperties(std::int32_t kind, CKPropertyVault** vault) = 0;
  virtual KResult SetMediaProperties(std::int32_t kind, CKPropertyVault* vault) = 0;
  virtual KResult GetCodecName(std::int32_t kind, char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult SetCodecName(std::int32_t kind, const char16_t* name) = 0;
  virtual KResult GetCodecProperties(std::int32_t kind, CKPropertyVault** vault) = 0;
  virtual KResult SetCodecProperties(std::int32_t kind, CKPropertyVault* vault) = 0;

  virtual KResult GetMuxerProperties(CKPropertyVault** vault) = 0;
  virtual KResult SetMuxerProperties(CKPropertyVault* vault) = 0;
  /// Element children of the muxer minus its own vault: -1 for an empty muxer.
  virtual KResult GetTargetCount(std::int32_t* count) = 0;
  virtual KResult GetTargetNameAndID(std::uint32_t index, std::int32_t* id, char16_t* buffer,
                                     std::uint32_t* length) = 0;
  virtual KResult AddTarget(std::int32_t id, const char16_t* name) = 0;
  virtual KResult GetTargetProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  virtual KResult SetTargetProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

  /// Either out pointer may be null, not both.
  virtual KResult GetMetaData(CKPropertyVault** standard, CKPropertyVault** custom) = 0;
  /// Either vault may be null, not both.
  virtual KResult SetMetaData(CKPropertyVault* standard, CKPropertyVault* custom) = 0;

  /// Loads a preset given as `length` UTF-16 units (a byte-order mark, if any, is part of the text).
  virtual KResult LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) = 0;
  virtual KResult SavePresetFileA(const char* path) = 0;
  /// Saves and hands the bytes to the sink in chunks.
  virtual KResult SavePresetToStream(IKPresetSink* sink) = 0;
  virtual KResult LoadPresetFile(const char16_t* path) = 0;

 protected:
  ~IKPresetFileParser() = default;
};

}  // namespace Kestrune
