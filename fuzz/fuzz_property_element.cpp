// Fuzzed `Property` elements through the element codec: the input picks which attributes the element
// has and their texts, the reader makes a property object of it, and every object made is written back
// and read again; what the library wrote must read back to the same element.
//
// Input: one byte of switches, then the attribute texts separated by 0x1F. Switch bits 0-5 say which of
// Flags, Type, Name, ID, Size and Data are present (in that order, each taking the next text); bit 6
// reads the texts as UTF-16LE instead of one unit per byte; bit 7 takes the Type text from the format's
// table, chosen by the first byte of its text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "KFuzzHost.h"
#include "format/KDataTypeNames.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "properties/KPropertyCodec.h"
#include "ruvoproperties/IKProperty.h"

using namespace Kestrune;
using namespace xercesc;

namespace {

// Switch bit i sets attribute i; with bit 7, the `Type` text is picked from the data-type table.
constexpr const char16_t* kAttributes[] = {PresetAttribute::kFlags, PresetAttribute::kType,
                                           PresetAttribute::kName,  PresetAttribute::kID,
                                           PresetAttribute::kSize,  PresetAttribute::kData};

std::vector<std::u16string> Texts(const std::uint8_t* data, std::size_t size, bool wide) {
  std::vector<std::u16string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1F) {
      texts.emplace_back();
    } else if (!wide) {
      texts.back().push_back(data[i]);
    } else if (i + 1 < size && data[i + 1] != 0x1F) {
      texts.back().push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
      ++i;
    }
  }
  return texts;
}

// Xerces-C drops a text with a zero unit at the zero; the element would not say what the input says.
std::u16string UpToZero(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

// The attributes of a `Property` element, in the order of kAttributes; absent ones as "<absent>".
std::u16string Describe(const DOMElement* element) {
  std::u16string out;
  for (const char16_t* name : kAttributes) {
    out += name;
    out += element->hasAttribute(name) ? std::u16string(u"=") + element->getAttribute(name) : u" <absent>";
    out += u'\n';
  }
  return out;
}

void Fail(const char* what, const DOMElement& first, const DOMElement& second) {
  std::string a, b;
  for (char16_t c : Describe(&first)) a.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  for (char16_t c : Describe(&second)) b.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  std::fprintf(stderr, "%s\n-- first --\n%s-- second --\n%s", what, a.c_str(), b.c_str());
  __builtin_trap();
}

// A reader whose document has a preset version, which the codec asks for, and a scratch document for
// the elements. A document keeps the text of every attribute ever set in it until it goes, so the scratch
// document is replaced now and then.
struct CodecBench {
  CodecBench() : reader(kfuzz::KFuzzHost::Get().NewReader()) { reader->SetPresetVersion(u"1.0"); }
  CKXercesPresetFileParser& parser() const { return *static_cast<CKXercesPresetFileParser*>(reader.Get()); }
  /// The scratch document for the next input.
  DOMDocument* NextDocument() {
    if (document != nullptr && ++uses < kUsesPerDocument) return document;
    if (document != nullptr) document->release();
    document = DOMImplementationRegistry::getDOMImplementation(u"LS")->createDocument();
    uses = 0;
    return document;
  }

  static constexpr int kUsesPerDocument = 4096;
  KComPtr<IKPresetFileParser4> reader;
  DOMDocument* document = nullptr;
  int uses = 0;
};

// One written element back through the codec: the object it gives must write the same element again.
void CheckRoundTrip(const CodecBench& bench, IKProperty* property) {
  DOMElement* written = bench.document->createElement(PresetElement::kProperty);
  if (Succeeded(WritePropertyElement(property, written))) {
    IKProperty* again = nullptr;
    const KResult read = bench.parser().CreatePropertyFromElement(written, &again);
    auto reread = KComPtr<IKProperty>::Adopt(again);
    if (Failed(read) || !reread) Fail("a written element does not read back", *written, *written);
    DOMElement* rewritten = bench.document->createElement(PresetElement::kProperty);
    static_cast<void>(WritePropertyElement(reread.Get(), rewritten));  // the elements are compared
    if (Describe(written) != Describe(rewritten))
      Fail("a written element reads back different", *written, *rewritten);
    rewritten->release();
  }
  written->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CodecBench* bench = new CodecBench();
  if (size == 0) return 0;
  const std::uint8_t switches = data[0];
  const std::vector<std::u16string> texts = Texts(data + 1, size - 1, (switches & 0x40) != 0);
  {
    DOMElement* element = bench->NextDocument()->createElement(PresetElement::kProperty);
    std::size_t next = 0;
    for (std::size_t i = 0; i < 6; ++i) {
      if ((switches & (1u << i)) == 0) continue;
      std::u16string text = next < texts.size() ? UpToZero(texts[next++]) : std::u16string();
      if (i == 1 && (switches & 0x80) != 0) {
        const std::uint8_t pick = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);
        text = TypeTextOf(kDataTypes[pick % std::size(kDataTypes)].type);
      }
      element->setAttribute(kAttributes[i], text.c_str());
    }
    IKProperty* made = nullptr;
    const KResult result = bench->parser().CreatePropertyFromElement(element, &made);
    auto property = KComPtr<IKProperty>::Adopt(made);
    if (Succeeded(result) && property) CheckRoundTrip(*bench, property.Get());
    element->release();
  }
  kfuzz::KFuzzHost::Get().CheckNoneLive();
  return 0;
}
