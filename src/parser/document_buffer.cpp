// Loading a preset given as UTF-16 text in memory.
#include <cstddef>
#include <cstdint>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Names the text in the parser's messages; nothing is ever resolved against it.
constexpr XMLCh kBufferName[] = u"preset text";

// Whether the text opens with the XML declaration ("<?xml" and a blank), which the parser's detection
// reads the encoding from. Other processing instructions ("<?xml-stylesheet ...?>") declare nothing.
bool OpensWithDeclaration(const char16_t* text, std::uint32_t length) {
  static constexpr char16_t kOpening[] = u"<?xml";
  constexpr std::uint32_t kOpeningLength = 5;
  if (length <= kOpeningLength) return false;
  for (std::uint32_t i = 0; i < kOpeningLength; ++i)
    if (text[i] != kOpening[i]) return false;
  const char16_t next = text[kOpeningLength];
  return next == u' ' || next == u'\t' || next == u'\r' || next == u'\n';
}

// Text that opens with neither a byte-order mark nor a declaration (u"<KestrunePresetFile ...>", the
// most natural thing a host passes) would be taken for UTF-8 by the parser's detection and refused at
// its first zero byte. Such text is UTF-16 in this machine's order: no UTF-8 document has a zero as its
// second byte, so nothing that loads by detection is read differently.
bool IsUndeclaredUtf16(const char16_t* text, std::uint32_t length) {
  if (length == 0 || text[0] == 0 || text[0] > 0xFF) return false;
  return !OpensWithDeclaration(text, length);
}

const XMLCh* MachineOrderUtf16() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return XMLUni::fgUTF16BEncodingString;
#else
  return XMLUni::fgUTF16LEncodingString;
#endif
}

}  // namespace

// The text is parsed where it lies, byte for byte as a file holding it would be: the parser finds the
// encoding from the text's own byte-order mark or declaration, and undeclared text is UTF-16. No file
// is written.
KResult CKXercesPresetFileParser::LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) {
  if (text == nullptr && length != 0) return ErrorInvalidPointer;
  if (!EnsureImplementation()) return ErrorFailure;
  return GuardedCall(ErrorFileCreate, [&]() -> KResult {
    static const char16_t kEmpty = u'\0';
    const auto* bytes = reinterpret_cast<const XMLByte*>(text != nullptr ? text : &kEmpty);
    MemBufInputSource source(bytes, XMLSize_t{length} * sizeof(char16_t), kBufferName, false,
                             XMLPlatformUtils::fgMemoryManager);
    if (IsUndeclaredUtf16(text, length)) source.setEncoding(MachineOrderUtf16());
    return LoadParsed(nullptr, &source);
  });
}

}  // namespace Kestrune
