// Saving the document to a file named by a UTF-16 or an 8-bit path.
#include <cstddef>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "platform/KEightBitPath.h"
#include "platform/KFileReplacement.h"
#include "ruvofoundation/KStrings.h"
#include "support/KDomAccess.h"
#include "support/KDomParameters.h"
#include "support/KGuardedCall.h"
#include "support/KReferencePlaceholders.h"
#include "support/KXercesOwned.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// The serializer's settings, in the order they are offered; each is set only where the serializer
// accepts it. Together they give UTF-16LE with a byte-order mark, no XML declaration of the
// serializer's own and nothing added between elements.
const KDomSwitch kWriterSettings[] = {
    {XMLUni::fgDOMWRTSplitCdataSections, true}, {XMLUni::fgDOMWRTDiscardDefaultContent, true},
    {XMLUni::fgDOMWRTFormatPrettyPrint, false}, {XMLUni::fgDOMWRTBOM, true},
    {XMLUni::fgDOMXMLDeclaration, false},       {XMLUni::fgDOMWRTWhitespaceInElementContent, false},
};

// Hands the serializer's bytes to the replacement file, which remembers any write failure: Xerces-C's
// own file target reports those late or not at all. The serializer writes a few bytes at a time and each
// file write takes the stream's lock, so they are collected and written in blocks.
class KReplacementTarget : public XMLFormatTarget {
 public:
  explicit KReplacementTarget(KFileReplacement& file) : m_file(file) { m_buffer.reserve(kBlockSize); }
  void writeChars(const XMLByte* bytes, XMLSize_t count, XMLFormatter*) override {
    if (count > kBlockSize - m_buffer.size()) flush();
    if (count >= kBlockSize) {
      m_file.Write(bytes, count);
      return;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);  // within the reserved size: cannot throw
  }
  void flush() override {
    m_file.Write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
  }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  KFileReplacement& m_file;
  std::vector<XMLByte> m_buffer;
};

}  // namespace

KResult CKXercesPresetFileParser::Serialize(XMLFormatTarget* target) {
  auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
  KXercesOwned<DOMLSSerializer> serializer(ls->createLSSerializer(XMLPlatformUtils::fgMemoryManager));
  KXercesOwned<DOMLSOutput> output(ls->createLSOutput(XMLPlatformUtils::fgMemoryManager));
  output->setEncoding(kSavedEncoding);
  DOMConfiguration* config = serializer->getDomConfig();
  for (const KDomSwitch& setting : kWriterSettings) SetIfAccepted(*config, setting.name, setting.value);
  if (target == nullptr) return ResultOk;
  if (XmlVersionOf(m_document) != KXmlVersion::k1_1) return Write(*serializer, *output, *target);
  // A document read from an XML 1.1 file is written as one, declared so, or its names and references
  // would not read back; the characters such a file holds only as references are written so.
  if (!FileCarriesEveryText(*m_document)) return ErrorFailure;
  SetIfAccepted(*config, XMLUni::fgDOMXMLDeclaration, true);
  KReferencePlaceholders references(*m_document, *target);
  if (!references.Usable()) return ErrorFailure;
  return Write(*serializer, *output, references);
}

KResult CKXercesPresetFileParser::Write(DOMLSSerializer& serializer, DOMLSOutput& output,
                                        XMLFormatTarget& target) {
  output.setByteStream(&target);
  const bool written = serializer.write(m_document, &output);
  // The last block, should the serializer not have flushed it.
  target.flush();
  output.setByteStream(nullptr);
  return written ? ResultOk : ErrorFailure;
}

KResult CKXercesPresetFileParser::SavePresetFile(const char16_t* path) {
  if (m_implementation == nullptr || m_document == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (path == nullptr) return Serialize(nullptr);
    // The previous file stays as it is until the new one is complete.
    KFileReplacement file(path);
    if (file.Failed()) return ErrorFailure;
    KReplacementTarget target(file);
    return Serialize(&target) == ResultOk ? file.Commit() : ErrorFailure;
  });
}

// The 8-bit path is in the platform's form: the ANSI code page on Windows, UTF-8 elsewhere. Bytes that
// are not valid there name no file the caller could mean by any reading of them: such a path is
// refused, and nothing is written.
KResult CKXercesPresetFileParser::SavePresetFileA(const char* path) {
  if (path == nullptr) return SavePresetFile(nullptr);
  mirel::KWString widePath;
  const KResult widened = GuardedCall(
      ErrorFailure, [&] { return KEightBitPathToUTF16(path, widePath) ? ResultOk : ErrorFailure; });
  return widened == ResultOk ? SavePresetFile(widePath.c_str()) : ErrorFailure;
}

}  // namespace Kestrune
