// Loading a preset given as UTF-16 text in memory, through a temporary file.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "KFiles.h"
#include "KStreams.h"
#include "KStrings.h"
#include "format/KPresetSchema.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KSchemaFile.h"
#include "support/KGuardedCall.h"
#include "support/KScratchFiles.h"

namespace Kestrune {

namespace {

constexpr std::int32_t kWriteAccess = 1;
constexpr std::uint32_t kStreamBufferSize = 4096;
constexpr int kOwnerReadWrite = 0600;
// The stream takes 32-bit sizes; the byte count of a text of 2^31 characters or more does not fit.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

// The text goes to the file byte for byte: no byte-order mark, no conversion.
KResult WriteText(const mirel::KWString& path, const char16_t* text, std::uint32_t length) {
  ruvo::CFilePort port(kWriteAccess, false);
  ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, kStreamBufferSize, 0, false);
  KResult result = port.Open(path.c_str());
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t left = std::size_t{length} * sizeof(char16_t);
  while (result == ResultOk && left > 0) {
    const std::size_t piece = std::min(left, kLargestWrite);
    result = stream.Write(bytes, static_cast<std::uint32_t>(piece));
    bytes += piece;
    left -= piece;
  }
  if (result == ResultOk) result = stream.Flush(true);
  if (result == ResultOk) result = port.Close();
  return result;
}

}  // namespace

KResult CKXercesPresetFileParser::LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) {
  if (text == nullptr && length != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorFileCreate, [&]() -> KResult {
    const KScratchFile preset(ruvo::RuvoGetTempFileName());
    const mirel::KWString folder = ruvo::RuvoGetTempFolder();
    if (preset.name.empty() || folder.empty()) return ErrorFileCreate;
    const KResult written = WriteText(preset.name, text, length);
    if (written != ResultOk) return written;

    // The schema goes beside the preset under its fixed name; an earlier copy may have been left
    // read-only, so it is made writable for its owner first.
    const mirel::KWString schemaPath = folder + ruvo::KAsciiToUTF16(kSchemaFileName);
    ruvo::KWChmod(schemaPath.c_str(), kOwnerReadWrite);
    std::unique_ptr<std::FILE, KCloseCFile> schemaFile(ruvo::OpenAsCFile(schemaPath.c_str(), "wb"));
    if (schemaFile == nullptr) return ErrorFileCreate;
    const KScratchFile schema(schemaPath);
    WriteSchemaFile(schemaFile.get());
    schemaFile.reset();
    ruvo::KWChmod(schemaPath.c_str(), kOwnerReadWrite);

    return LoadPresetFile(preset.name.c_str());
  });
}

}  // namespace Kestrune
