/// \file
/// The fourth preset-parser interface: video emulation and the UTF-16 save.
#pragma once

#include <cstdint>

#include "IKPresetFileParser3.h"

namespace Kestrune {

/// Appends to IKPresetFileParser3; the operation order is the published table.
class IKPresetFileParser4 : public IKPresetFileParser3 {
 public:
  /// The identifier QueryInterface answers for this interface: {86AF7AE3-DD34-47B8-9938-AFC641C01CF3}.
  /// \since IKPresetFileParser4
  static constexpr _KGUID kIID = {
      0x86AF7AE3, 0xDD34, 0x47B8, {0x99, 0x38, 0xAF, 0xC6, 0x41, 0xC0, 0x1C, 0xF3}};

  /// Writes an EmulateVideo element with `DoEmulateVideo` set to the flag into the FilterSettings element,
  /// in place of the first EmulateVideo there (the one GetEmulateVideo reads) or else at its end, appending
  /// FilterSettings when none is held (the skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser4
  virtual KResult SetEmulateVideo(std::uint8_t emulate) = 0;
  /// Stores the `DoEmulateVideo` flag of the first EmulateVideo element of FilterSettings; `*emulate` is set
  /// to 0 first.
  /// \return ResultOk; ErrorInvalidPointer for a null pointer; ErrorFailure when no FilterSettings element is
  /// held (not InfoNotFound) or the flag cannot be read; InfoNotFound, a success code, when FilterSettings
  /// has no EmulateVideo element or it has no `DoEmulateVideo`.
  /// \since IKPresetFileParser4
  virtual KResult GetEmulateVideo(std::uint8_t* emulate) = 0;
  /// Writes the document to the file at the UTF-16 `path` as UTF-16LE with a byte-order mark, through an
  /// atomic replacement: the old file survives a failed save and nothing is left behind. The new file gets
  /// the old one's permission bits, owner (where this process may give it), extended attributes and access
  /// list; a save that cannot give them fails rather than grant more. Being a new file, it takes only the
  /// name given: other hard links of the old file keep the old content. A null path writes nothing and
  /// returns ResultOk.
  /// \return ResultOk; ErrorFailure without a document or DOM implementation, when a text no file can carry
  /// is in the document, or when the file cannot be written. (A document read from an XML 1.1 file is
  /// written as 1.1, its controls, U+0085 and U+2028 as character references.)
  /// \since IKPresetFileParser4
  virtual KResult SavePresetFile(const char16_t* path) = 0;

 protected:
  ~IKPresetFileParser4() = default;
};

}  // namespace Kestrune
