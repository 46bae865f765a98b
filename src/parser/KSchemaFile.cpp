// The schema text, widened and written chunk by chunk.
#include "parser/KSchemaFile.h"

#include "format/KPresetSchema.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

// fwrite reports whole units, so a short write compares unequal; an empty chunk gives 0 == 0 and
// counts as written.
bool WriteUnits(std::FILE* stream, const char16_t* units, std::size_t count) {
  return std::fwrite(units, sizeof(char16_t), count, stream) == count;
}

}  // namespace

KResult WriteSchemaFile(std::FILE* stream) {
  if (stream == nullptr) return ErrorFailure;
  const char16_t byteOrderMark = 0xFEFF;
  bool written = WriteUnits(stream, &byteOrderMark, 1);
  const char* const* chunks = SchemaChunks();
  // A failed write ends the loop before the next chunk, so no text follows a gap.
  for (std::size_t i = 0; i < kSchemaChunkCount && written; ++i) {
    const mirel::KWString text = ruvo::KAsciiToUTF16(chunks[i]);
    written = WriteUnits(stream, text.data(), text.size());
  }
  return written ? ResultOk : ErrorFailure;
}

}  // namespace Kestrune
