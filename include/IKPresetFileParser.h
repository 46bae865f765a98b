/// \file
/// The first preset-parser interface: header, writer preferences, media, muxer, metadata, load and save.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KForward.h"

namespace Kestrune {

/// Reads and builds one preset document. The operation order is the published table: never reorder. String
/// getters use the two-call convention (null buffer for the length, then length + 1 units). Vaults handed out
/// belong to the caller; vaults passed in are only read.
class IKPresetFileParser : public IKUnknown {
 public:
  /// The identifier QueryInterface answers for this interface: {3760D976-5521-4FB1-9E7B-BD3EF0D266CD}.
  /// \since IKPresetFileParser
  static constexpr _KGUID kIID = {
      0x3760D976, 0x5521, 0x4FB1, {0x9E, 0x7B, 0xBD, 0x3E, 0xF0, 0xD2, 0x66, 0xCD}};

  /// Drops the document this reader holds (a loaded one is released), shuts down the XML-library start-up
  /// this reader made before, starts Xerces-C again and looks up its DOM implementation (\ref threads). Call
  /// it before the first load or building operation and again before every further load into the same reader:
  /// a load does not clear what an earlier one left.
  /// \return ResultOk always; a missing DOM implementation makes the next load or build fail with
  /// ErrorFailure.
  /// \since IKPresetFileParser
  virtual KResult Initialize() = 0;

  /// Hands out the Header's `Name` attribute by the two-call convention (\ref twocall); `length` may be null.
  /// \return ResultOk, also when the attribute is absent or empty: then nothing is written and `*length` is
  /// left as it was. ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetPresetName(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the Header's `Name` attribute; without a document, the preset skeleton is created first; null
  /// stores an empty attribute.
  /// A loaded preset without a Header gets one, before its other sections.
  /// \return ResultOk; ErrorFailure when the text holds a character no preset file can carry.
  /// \since IKPresetFileParser
  virtual KResult SetPresetName(const char16_t* value) = 0;
  /// Hands out the Header's `Comments` attribute by the two-call convention (\ref twocall); `length` may be
  /// null.
  /// \return ResultOk, also when the attribute is absent or empty: then nothing is written and `*length` is
  /// left as it was. ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetPresetComments(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the Header's `Comments` attribute; without a document, the preset skeleton is created first; null
  /// stores an empty attribute.
  /// A loaded preset without a Header gets one, before its other sections.
  /// \return ResultOk; ErrorFailure when the text holds a character no preset file can carry.
  /// \since IKPresetFileParser
  virtual KResult SetPresetComments(const char16_t* value) = 0;
  /// Hands out the Header's `WriterFormatName` attribute by the two-call convention (\ref twocall); `length`
  /// may be null. A name written by an older writer ("Norvane Glint Video", "GLT | G4T (H.264)") is handed
  /// out as "GLT | G4T"; the stored text is kept.
  /// \return ResultOk, also when the attribute is absent or empty: then nothing is written and `*length` is
  /// left as it was. ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetWriterFormatName(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the Header's `WriterFormatName` attribute; without a document, the preset skeleton is created
  /// first; null is refused with ErrorFailure.
  /// A loaded preset without a Header gets one, before its other sections.
  /// \return ResultOk; ErrorFailure when the text holds a character no preset file can carry.
  /// \since IKPresetFileParser
  virtual KResult SetWriterFormatName(const char16_t* value) = 0;
  /// Hands out the Header's `FourCC` attribute by the two-call convention (\ref twocall); `length` may be
  /// null.
  /// \return ResultOk, also when the attribute is absent or empty: then nothing is written and `*length` is
  /// left as it was. ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetFourCC(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the Header's `FourCC` attribute; without a document, the preset skeleton is created first; null
  /// stores an empty attribute.
  /// A loaded preset without a Header gets one, before its other sections.
  /// \return ResultOk; ErrorFailure when the text holds a character no preset file can carry.
  /// \since IKPresetFileParser
  virtual KResult SetFourCC(const char16_t* value) = 0;
  /// Hands out the Header's `Version` attribute by the two-call convention (\ref twocall); `length` may be
  /// null. The vault getters need a stated Version to read any property.
  /// \return ResultOk, also when the attribute is absent or empty: then nothing is written and `*length` is
  /// left as it was. ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetPresetVersion(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the Header's `Version` attribute; without a document, the preset skeleton is created first; null
  /// stores an empty attribute.
  /// A loaded preset without a Header gets one, before its other sections.
  /// \return ResultOk; ErrorFailure when the text holds a character no preset file can carry.
  /// \since IKPresetFileParser
  virtual KResult SetPresetVersion(const char16_t* value) = 0;
  /// Reads the Header's Custom entries, at any depth below it, in document order. A counting call, with
  /// `*records` null, stores their number in `*count`. A filling call, with `*records` pointing at the
  /// caller's array of at least that many constructed records, fills them: the array stays the caller's, the
  /// strings in each record belong to the record (\ref ownership); an absent or empty attribute leaves that
  /// field as it was. Both calls store the number again.
  /// \return ResultOk; with no Custom entries nothing is written, `*count` included. ErrorNullArgument when
  /// `records` or `count` is null; ErrorFailure when no Header is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetCustomData(KCustomData** records, std::uint32_t* count) = 0;
  /// Appends one Custom element per record after everything the Header holds (earlier entries stay); an empty
  /// or null name or data leaves that attribute out. Count 0 only creates the skeleton when no document is
  /// held. A loaded preset without a Header gets one, before its other sections. The records stay the
  /// caller's and are only read.
  /// \return ResultOk; ErrorNullArgument for null `records` with a count; ErrorFailure when a text cannot be
  /// carried (nothing is appended).
  /// \since IKPresetFileParser
  virtual KResult SetCustomData(const KCustomData* records, std::uint32_t count) = 0;

  /// Reads the WriterPreferences section's vault (its first element child) into a new vault and hands it out:
  /// the caller owns it and deletes it.
  /// \return ResultOk, or the vault's SetVaultVersion result when the vault element states a Version.
  /// ErrorNullArgument for a null `vault`. ErrorFailure, with no vault handed out, when the element or its
  /// vault is missing, when the vault cannot be read exactly (\ref vaults), or when reading fails.
  /// \since IKPresetFileParser
  virtual KResult GetWriterPreferences(CKPropertyVault** vault) = 0;
  /// Writes every property of `vault` that holds data, whatever its flags, as a Property element of
  /// WriterPreferences' vault (\ref vaults), except those whose IKPropertyPresetInfo flags keep them out of
  /// some vaults (0x10); the new vault replaces the one written or loaded before. `vault` stays the caller's
  /// and is only read.
  /// \return ResultOk; ErrorFailure for a null vault or when a property cannot be written.
  /// \since IKPresetFileParser
  virtual KResult SetWriterPreferences(CKPropertyVault* vault) = 0;

  /// Stores the number of Media elements of the last load; 0 for a document being built.
  /// \return ResultOk; ErrorInvalidPointer for a null `count`.
  /// \since IKPresetFileParser
  virtual KResult GetMediaCount(std::uint32_t* count) = 0;
  /// Appends `number` Media elements of unknown kind to the MediaList of a document being built (the skeleton
  /// is created first when no document is held); SetMediaFormat then gives each its kind.
  /// \return ResultOk; ErrorFailure for a loaded document.
  /// \since IKPresetFileParser
  virtual KResult AddMediaEntries(std::uint32_t number) = 0;
  /// Stores the media kind (KMediaKind) of loaded stream `index`, in document order. A MediaFormat that names
  /// neither kind, or none, leaves `*kind` as it was.
  /// \return ResultOk; ErrorInvalidPointer for a null `kind`; ErrorBadIndex when `index` is not below
  /// GetMediaCount.
  /// \since IKPresetFileParser
  virtual KResult GetMediaFormat(std::uint32_t index, std::int32_t* kind) = 0;
  /// Sets the kind of built stream `index`; a kind other than audio or video is stored as unknown.
  /// \return ResultOk; ErrorBadIndex when the built MediaList has no stream `index`; ErrorFailure for a
  /// loaded document.
  /// \since IKPresetFileParser
  virtual KResult SetMediaFormat(std::uint32_t index, std::int32_t kind) = 0;
  /// Reads the vault of a loaded stream into a new vault and hands it out: the caller owns it and deletes it.
  /// Streams are addressed by media kind, not by index: the first Media whose MediaFormat names `kind` (\ref
  /// mediakinds).
  /// \return ResultOk, or the vault's SetVaultVersion result when the vault element states a Version.
  /// ErrorNullArgument for a null `vault`. ErrorFailure, with no vault handed out, when the element or its
  /// vault is missing, when the vault cannot be read exactly (\ref vaults), or when reading fails.
  /// \since IKPresetFileParser
  virtual KResult GetMediaProperties(std::int32_t kind, CKPropertyVault** vault) = 0;
  /// Writes every property of `vault` that is saved in presets as a Property element of the vault of the
  /// first built stream of kind `kind` (\ref mediakinds), or in a loaded preset of the stream
  /// GetMediaProperties reads (\ref vaults); the new vault replaces the stream's earlier one. `vault` stays
  /// the caller's and is only read.
  /// \return ResultOk; ErrorBadIndex when no built stream is of that kind; ErrorFailure for a null vault, no
  /// loaded stream of that kind or a property that cannot be written.
  /// \since IKPresetFileParser
  virtual KResult SetMediaProperties(std::int32_t kind, CKPropertyVault* vault) = 0;
  /// Hands out the Name of the codec entry (the last element child) of the first loaded stream of kind `kind`
  /// (\ref mediakinds), by the two-call convention (\ref twocall); `length` is required. Streams without a
  /// MediaFormat are passed over.
  /// \return ResultOk, also when the stream has no codec name: then nothing is written. ErrorNullArgument for
  /// a null `length`; ErrorFailure when no loaded stream is of that kind, or when the first stream that has
  /// a MediaFormat names neither kind.
  /// \since IKPresetFileParser
  virtual KResult GetCodecName(std::int32_t kind, char16_t* buffer, std::uint32_t* length) = 0;
  /// Appends a new CodecInfo element named `name` to the first built stream of kind `kind`: the codec entry
  /// is found as the stream's last element child, behind its vault. A stream whose kind is not set yet takes
  /// the name, whatever `kind` is, when it comes before every stream whose kind is set: set the kinds first.
  /// \return ResultOk; ErrorFailure for a null or uncarriable name or when nothing is being built;
  /// ErrorBadIndex when no built stream is of that kind and none of unset kind takes the name.
  /// \since IKPresetFileParser
  virtual KResult SetCodecName(std::int32_t kind, const char16_t* name) = 0;
  /// Reads the vault of the codec entry of a loaded stream into a new vault and hands it out: the caller owns
  /// it and deletes it. The stream is the first of kind `kind` (\ref mediakinds); its codec entry is its last
  /// element child.
  /// \return ResultOk, or the vault's SetVaultVersion result when the vault element states a Version.
  /// ErrorNullArgument for a null `vault`. ErrorFailure, with no vault handed out, when the element or its
  /// vault is missing, when the vault cannot be read exactly (\ref vaults), or when reading fails.
  /// \since IKPresetFileParser
  virtual KResult GetCodecProperties(std::int32_t kind, CKPropertyVault** vault) = 0;
  /// Writes every property of `vault` that is saved in presets as a Property element of the vault of the
  /// codec entry of the first built stream of kind `kind`, or in a loaded preset of the entry
  /// GetCodecProperties reads (\ref vaults); the new vault replaces the entry's earlier one. `vault` stays
  /// the caller's and is only read.
  /// \return ResultOk or the write's own code; ErrorBadIndex when that stream or its codec entry is missing;
  /// ErrorFailure for a null vault, no loaded stream of that kind, or no document.
  /// \since IKPresetFileParser
  virtual KResult SetCodecProperties(std::int32_t kind, CKPropertyVault* vault) = 0;

  /// Reads the Muxer's own vault (its first element child) into a new vault and hands it out: the caller owns
  /// it and deletes it.
  /// \return ResultOk, or the vault's SetVaultVersion result when the vault element states a Version.
  /// ErrorNullArgument for a null `vault`. ErrorFailure, with no vault handed out, when the element or its
  /// vault is missing, when the vault cannot be read exactly (\ref vaults), or when reading fails.
  /// \since IKPresetFileParser
  virtual KResult GetMuxerProperties(CKPropertyVault** vault) = 0;
  /// Writes every property of `vault` that is saved in presets as a Property element of the Muxer's vault
  /// (\ref vaults), which replaces the one written or loaded before. It goes in front of the targets
  /// whenever it is called: targets are the Muxer's element children after its vault. `vault` stays the
  /// caller's and is only read.
  /// \return ResultOk; ErrorFailure for a null vault or a property that cannot be written.
  /// \since IKPresetFileParser
  virtual KResult SetMuxerProperties(CKPropertyVault* vault) = 0;
  /// Stores the number of targets: the Muxer's element children minus its own vault, so -1 for a Muxer with
  /// no element child.
  /// \return ResultOk; ErrorNullArgument for a null `count`; ErrorFailure when no Muxer is loaded or built.
  /// \since IKPresetFileParser
  virtual KResult GetTargetCount(std::int32_t* count) = 0;
  /// Stores target `index`'s ID in `*id` (when `id` is not null and the ID is stated) and hands out its Name
  /// by the two-call convention (\ref twocall); `length` is required.
  /// \return ResultOk, also when the name is absent or empty. ErrorNullArgument for a null `length` and when
  /// `index` names no target; ErrorFailure when no Muxer is held or the ID cannot be read (nothing is written
  /// then).
  /// \since IKPresetFileParser
  virtual KResult GetTargetNameAndID(std::uint32_t index, std::int32_t* id, char16_t* buffer,
                                     std::uint32_t* length) = 0;
  /// Appends a Target with `id` and `name` to the Muxer. It does not create the skeleton: an earlier building
  /// operation must have.
  /// \return ResultOk; ErrorFailure for a null or uncarriable name or when no Muxer is held.
  /// \since IKPresetFileParser
  virtual KResult AddTarget(std::int32_t id, const char16_t* name) = 0;
  /// Reads target `index`'s vault (its first element child) into a new vault and hands it out: the caller
  /// owns it and deletes it.
  /// \return ResultOk, or the vault's SetVaultVersion result when the vault element states a Version.
  /// ErrorNullArgument for a null `vault`. ErrorFailure, with no vault handed out, when the element or its
  /// vault is missing, when the vault cannot be read exactly (\ref vaults), or when reading fails.
  /// \since IKPresetFileParser
  virtual KResult GetTargetProperties(std::uint32_t index, CKPropertyVault** vault) = 0;
  /// Writes every property of `vault` that is saved in presets as a Property element of target `index`'s
  /// vault (\ref vaults), which replaces the one written or loaded before and goes in front of the target's
  /// codec entries. `vault` stays the caller's and is only read.
  /// \return ResultOk or the write's own code; ErrorBadIndex when there is no target `index`; ErrorFailure
  /// for a null vault or when no Muxer is held.
  /// \since IKPresetFileParser
  virtual KResult SetTargetProperties(std::uint32_t index, CKPropertyVault* vault) = 0;

  /// Reads the MetaData section's vaults; its `Value` says which it holds (standard, custom or both; with
  /// both, the custom one is the last element child). Either out pointer may be null: that vault is read
  /// but not handed out. Both are read before either goes out; each handed out is the caller's to delete.
  /// \return ResultOk, also when the vault asked for is one the `Value` does not name (nothing handed
  /// out); ErrorNullArgument when both pointers are null; ErrorFailure, with neither vault handed out,
  /// without a MetaData section, without a `Value` or with one that names no vault, with one that names
  /// both while the section holds one vault, or when a vault cannot be read exactly (\ref vaults).
  /// \since IKPresetFileParser
  virtual KResult GetMetaData(CKPropertyVault** standard, CKPropertyVault** custom) = 0;
  /// Writes a MetaData section holding the given vaults' properties that are saved in presets and in
  /// metadata; either vault may be null. It replaces the section an earlier call wrote. The vaults stay the
  /// caller's.
  /// \return ResultOk; ErrorInvalidPointer when both are null; ErrorFailure for a loaded document or a
  /// property that cannot be written.
  /// \since IKPresetFileParser
  virtual KResult SetMetaData(CKPropertyVault* standard, CKPropertyVault* custom) = 0;

  /// Loads a preset given as `length` UTF-16 units in memory, as a file holding those bytes would be: a
  /// byte-order mark or declaration in the text decides its encoding, and text with neither is UTF-16.
  /// Nothing is written to disk. Call Initialize first.
  /// \return ResultOk; ErrorInvalidPointer for null text with a length; ErrorFailure without a DOM
  /// implementation (no Initialize); ErrorLoadFailed when the text does not parse or its root element is
  /// not KestrunePresetFile (the reader then holds no document); ErrorFileCreate when anything else fails.
  /// \since IKPresetFileParser
  virtual KResult LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) = 0;
  /// SavePresetFile with an 8-bit path, read as UTF-8; on Windows in the ANSI code page, as the system's
  /// "A" functions read it (a name outside that code page needs SavePresetFile).
  /// \return SavePresetFile's result; ErrorFailure, with nothing written, for a path that is not valid in
  /// that encoding (it names no file the caller could mean).
  /// \since IKPresetFileParser
  virtual KResult SavePresetFileA(const char* path) = 0;
  /// Serializes the document as SavePresetFile would and hands the bytes to `sink`: chunks of 100 bytes and a
  /// last shorter one (empty when the size is a multiple of 100), then Finish(true). A chunk the sink answers
  /// with anything but ResultOk ends the sending early; Finish is still called.
  /// \return Finish's result; ErrorFailure for a null sink, no document or a text no file can carry.
  /// \since IKPresetFileParser
  virtual KResult SavePresetToStream(IKPresetSink* sink) = 0;
  /// Loads the preset file at the UTF-16 `path` and caches its sections. Call Initialize first: a load does
  /// not clear an earlier one. The path is reached as a save reaches its file (a path of any length; a link
  /// another user planted in a folder everyone may write is not followed).
  /// \return ResultOk; ErrorFailure without a DOM implementation (no Initialize); ErrorLoadFailed for a null
  /// path, a path that names no regular file, or a file that does not parse or whose root element is not
  /// KestrunePresetFile; the reader then holds no document.
  /// \since IKPresetFileParser
  virtual KResult LoadPresetFile(const char16_t* path) = 0;

 protected:
  ~IKPresetFileParser() = default;
};

}  // namespace Kestrune
