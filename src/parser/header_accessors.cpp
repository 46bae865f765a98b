// The header's text attributes and custom entries.
#include <string_view>

#include <xercesc/dom/DOM.hpp>

#include "KCustomData.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "ruvofoundation/KStrings.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"
#include "support/KStringOut.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// One text attribute of the Header element. The five getters and the five setters differ only in this.
struct HeaderText {
  const XMLCh* attribute;
  bool isWriterFormatName;  // handed out normalised; a null value is refused
};

constexpr HeaderText kPresetName{PresetAttribute::kName, false};
constexpr HeaderText kPresetComments{PresetAttribute::kComments, false};
constexpr HeaderText kWriterFormatName{PresetAttribute::kWriterFormatName, true};
constexpr HeaderText kFourCC{PresetAttribute::kFourCC, false};
constexpr HeaderText kPresetVersion{PresetAttribute::kVersion, false};

// Presets written by older versions of the writer carry these names; hosts know the format only by the
// short one. The whole value is replaced, and only on the way out: the stored text is kept as it is.
constexpr std::u16string_view kLegacyWriterFormatNames[] = {u"Norvane Glint Video", u"GLT | G4T (H.264)"};
constexpr std::u16string_view kCurrentWriterFormatName = u"GLT | G4T";

std::u16string_view NormalisedWriterFormatName(std::u16string_view stored) {
  for (std::u16string_view legacy : kLegacyWriterFormatNames)
    if (stored.find(legacy) != std::u16string_view::npos) return kCurrentWriterFormatName;
  return stored;
}

bool IsEmpty(const char16_t* text) { return text == nullptr || *text == u'\0'; }

KResult GetHeaderText(const DOMElement* header, const HeaderText& text, char16_t* buffer,
                      std::uint32_t* length) {
  if (header == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const XMLCh* stored = AttributeText(header, text.attribute);
    if (stored == nullptr) return ResultOk;
    std::u16string_view value(stored);
    if (text.isWriterFormatName) value = NormalisedWriterFormatName(value);
    CopyStringOut(value.data(), value.size(), buffer, length);
    return ResultOk;
  });
}

// Every header write first makes sure a document exists; `header` is the reader's cached element, read
// only afterwards because EnsureDocument may be what creates it. A loaded file without a Header element
// gets one, first under the root, once the write has filled it.
template <class Write>
KResult WriteHeader(CKXercesPresetFileParser& reader, DOMElement*& header, Write&& write) {
  if (const KResult made = reader.EnsurePresetDocument(); Failed(made)) return made;
  const KCachedSection section = reader.Section(header, PresetElement::kHeader);
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* element = section.Open();
    if (element == nullptr) return ErrorFailure;
    write(*element);
    section.Commit(element);
    return ResultOk;
  });
}

KResult SetHeaderText(CKXercesPresetFileParser& reader, DOMElement*& header, const HeaderText& text,
                      const char16_t* value) {
  if (text.isWriterFormatName && value == nullptr) return ErrorFailure;
  // Without a header yet, the document EnsureDocument builds is the one to carry the text.
  if (!FileCarries(header, value)) return ErrorFailure;
  // The other texts take null as Xerces-C does: an empty attribute.
  return WriteHeader(reader, header,
                     [&](DOMElement& element) { element.setAttribute(text.attribute, value); });
}

void FillRecord(const DOMNode* entry, KCustomData& record) {
  // A field whose attribute is absent or empty keeps what the record held.
  const XMLCh* name = AttributeText(entry, PresetAttribute::kName);
  if (!IsEmpty(name)) record.SetName(name);
  const XMLCh* data = AttributeText(entry, PresetAttribute::kValue);
  if (!IsEmpty(data)) record.SetData(data);
}

void AppendCustomEntries(DOMElement& header, const KCustomData* records, std::uint32_t count) {
  // The entries are built apart and moved in at once, so a failure part-way (out of memory) leaves the
  // Header as it was instead of holding some of the entries.
  DOMDocument* document = header.getOwnerDocument();
  DOMDocumentFragment* entries = document->createDocumentFragment();
  for (const KCustomData* record = records; record != records + count; ++record) {
    DOMElement* entry =
        static_cast<DOMElement*>(entries->appendChild(CreatePresetElement(document, PresetElement::kCustom)));
    if (ruvo::KWLen(record->m_name) != 0) entry->setAttribute(PresetAttribute::kName, record->m_name);
    if (ruvo::KWLen(record->m_data) != 0) entry->setAttribute(PresetAttribute::kValue, record->m_data);
  }
  header.appendChild(entries);
}

}  // namespace

KResult CKXercesPresetFileParser::GetPresetName(char16_t* buffer, std::uint32_t* length) {
  return GetHeaderText(m_header, kPresetName, buffer, length);
}
KResult CKXercesPresetFileParser::SetPresetName(const char16_t* value) {
  return SetHeaderText(*this, m_header, kPresetName, value);
}
KResult CKXercesPresetFileParser::GetPresetComments(char16_t* buffer, std::uint32_t* length) {
  return GetHeaderText(m_header, kPresetComments, buffer, length);
}
KResult CKXercesPresetFileParser::SetPresetComments(const char16_t* value) {
  return SetHeaderText(*this, m_header, kPresetComments, value);
}
KResult CKXercesPresetFileParser::GetWriterFormatName(char16_t* buffer, std::uint32_t* length) {
  return GetHeaderText(m_header, kWriterFormatName, buffer, length);
}
KResult CKXercesPresetFileParser::SetWriterFormatName(const char16_t* value) {
  return SetHeaderText(*this, m_header, kWriterFormatName, value);
}
KResult CKXercesPresetFileParser::GetFourCC(char16_t* buffer, std::uint32_t* length) {
  return GetHeaderText(m_header, kFourCC, buffer, length);
}
KResult CKXercesPresetFileParser::SetFourCC(const char16_t* value) {
  return SetHeaderText(*this, m_header, kFourCC, value);
}
KResult CKXercesPresetFileParser::GetPresetVersion(char16_t* buffer, std::uint32_t* length) {
  return GetHeaderText(m_header, kPresetVersion, buffer, length);
}
KResult CKXercesPresetFileParser::SetPresetVersion(const char16_t* value) {
  return SetHeaderText(*this, m_header, kPresetVersion, value);
}

bool CKXercesPresetFileParser::HasPresetVersion() {
  // Only the presence of a preset version matters, not its text.
  std::uint32_t length = 0;
  return Succeeded(GetPresetVersion(nullptr, &length)) && length != 0;
}

KResult CKXercesPresetFileParser::GetCustomData(KCustomData** records, std::uint32_t* count) {
  if (records == nullptr || count == nullptr) return ErrorNullArgument;
  if (m_header == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    // Entries at any depth below the Header, in document order.
    DOMNodeList* entries = m_header->getElementsByTagName(PresetElement::kCustom);
    const XMLSize_t found = entries->getLength();
    if (found == 0) return ResultOk;
    *count = static_cast<std::uint32_t>(found);
    if (*records == nullptr) return ResultOk;  // the counting call
    for (XMLSize_t i = 0; i < found; ++i) FillRecord(entries->item(i), (*records)[i]);
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::SetCustomData(const KCustomData* records, std::uint32_t count) {
  if (records == nullptr && count != 0) return ErrorNullArgument;
  if (count == 0) return EnsurePresetDocument();
  for (const KCustomData* record = records; record != records + count; ++record)
    if (!FileCarries(m_header, record->m_name) || !FileCarries(m_header, record->m_data)) return ErrorFailure;
  // Entries are always appended after everything the Header holds, earlier entries included.
  return WriteHeader(*this, m_header,
                     [&](DOMElement& header) { AppendCustomEntries(header, records, count); });
}

}  // namespace Kestrune
