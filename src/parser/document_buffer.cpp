// Loading a preset given as UTF-16 text in memory.
#include <cstddef>
#include <cstdint>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Names the text in the parser's messages; nothing is ever resolved against it.
constexpr XMLCh kBufferName[] = u"preset text";

}  // namespace

// The text is parsed where it lies, byte for byte as a file holding it would be: the parser finds the
// encoding from the text's own byte-order mark or declaration. No file is written.
KResult CKXercesPresetFileParser::LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) {
  if (text == nullptr && length != 0) return ErrorInvalidPointer;
  if (!EnsureImplementation()) return ErrorFailure;
  return GuardedCall(ErrorFileCreate, [&]() -> KResult {
    static const char16_t kEmpty = u'\0';
    const auto* bytes = reinterpret_cast<const XMLByte*>(text != nullptr ? text : &kEmpty);
    MemBufInputSource source(bytes, XMLSize_t{length} * sizeof(char16_t), kBufferName, false,
                             XMLPlatformUtils::fgMemoryManager);
    return LoadParsed(nullptr, &source);
  });
}

}  // namespace Kestrune
