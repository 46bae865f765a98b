// Presets as editors and formatters lay them out: indentation, comments, line ends and other nodes
// between the elements are layout, and every getter reads such a file as it reads the compact one.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>
#include "IKPropertySerializer.h"
#include "KCustomData.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKPropertyVault.h"

#include "ktest/KPresetWalk.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"
#include "support/KXercesOwned.h"
#include "support/KXercesRuntime.h"

using namespace Kestrune;
using namespace xercesc;
using ktest::NewReader;
using ktest::U16;
using ktest::U8;

namespace {

// The bundled examples and the complete-preset fixture, all compact as the library writes them.
const char* const kPresets[] = {
    "examples/broadcast-archive.kpreset", "examples/optional-settings.kpreset",
    "examples/podcast-audio.kpreset",     "examples/web-video.kpreset",
    "tests/data/preset_full.xml",
};

// Makes the laid-out forms of a compact preset with Xerces-C's own parser and serializer.
class LayoutMaker {
 public:
  explicit LayoutMaker(const std::string& bytes) {
    m_started = KXercesRuntime::Start();
    if (!m_started) return;
    m_implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    m_parser.reset(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    m_parser->getDomConfig()->setParameter(XMLUni::fgDOMNamespaces, true);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "preset");
    Wrapper4InputSource input(&source, false);
    m_document = m_parser->parse(&input);
  }
  ~LayoutMaker() {
    m_parser.reset();
    if (m_started) KXercesRuntime::Stop();
  }
  LayoutMaker(const LayoutMaker&) = delete;
  LayoutMaker& operator=(const LayoutMaker&) = delete;

  bool Ready() const { return m_document != nullptr; }

  // The serializer's own pretty-print: every element on a line of its own, indented.
  std::u16string Indented() { return Write(true); }

  // A comment as the first child of every element, compact or indented.
  std::u16string Commented(bool indented = false) {
    EachElement(m_document->getDocumentElement(), [&](DOMElement& element) {
      element.insertBefore(m_document->createComment(u" layout "), element.getFirstChild());
    });
    return Write(indented);
  }

  // Before the first and after the last child of every element: a processing instruction, a CDATA
  // section and text that is not white space, none of which the format's content models hold.
  std::u16string WithOtherNodes() {
    EachElement(m_document->getDocumentElement(), [&](DOMElement& element) {
      for (DOMNode* before : {element.getFirstChild(), static_cast<DOMNode*>(nullptr)}) {
        element.insertBefore(m_document->createProcessingInstruction(u"editor", u"fold"), before);
        element.insertBefore(m_document->createCDATASection(u"note"), before);
        element.insertBefore(m_document->createTextNode(u"stray"), before);
      }
    });
    return Write(false);
  }

 private:
  template <class Visit>
  static void EachElement(DOMElement* element, Visit&& visit) {
    // The children are taken before the visit adds any.
    std::vector<DOMElement*> children;
    for (DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
      children.push_back(child);
    visit(*element);
    for (DOMElement* child : children) EachElement(child, visit);
  }

  std::u16string Write(bool prettyPrint) {
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    KXercesOwned<DOMLSSerializer> serializer(ls->createLSSerializer());
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint);
    XMLCh* text = serializer->writeToString(m_document);
    if (text == nullptr) return std::u16string();
    std::u16string written(text);
    XMLString::release(&text);
    return written;
  }

  bool m_started = false;
  DOMImplementation* m_implementation = nullptr;
  KXercesOwned<DOMLSParser> m_parser;
  DOMDocument* m_document = nullptr;  // belongs to the parser
};

std::u16string WithCrLf(const std::u16string& text) {
  std::u16string out;
  for (char16_t unit : text) {
    if (unit == u'\n') out += u'\r';
    out += unit;
  }
  return out;
}

ktest::KWalkTally WalkFile(const std::string& path) {
  KComPtr<CKXercesPresetFileParser> reader = NewReader();
  EXPECT_EQ(reader->LoadPresetFile(U16(path).c_str()), ResultOk) << path;
  return ktest::WalkPreset(*reader.Get());
}

// The layout inside the root element: each run of white space between two tags and each comment, in
// order. Runs that new elements split off or leave empty are not layout of the file.
std::vector<std::u16string> LayoutOf(const std::u16string& text) {
  std::vector<std::u16string> layout;
  std::size_t at = text.find(u"<KestrunePresetFile");
  while (at != std::u16string::npos && at < text.size()) {
    if (text.compare(at, 4, u"<!--") == 0) {
      const std::size_t end = text.find(u"-->", at);
      layout.push_back(text.substr(at, end + 3 - at));
      at = end + 3;
    } else if (text[at] == u'>') {
      const std::size_t next = text.find(u'<', at);
      if (next == std::u16string::npos) break;
      if (next > at + 1) layout.push_back(text.substr(at + 1, next - at - 1));
      at = next;
    } else {
      at = text.find_first_of(u"<>", at + 1);
    }
  }
  return layout;
}

std::unique_ptr<CKPropertyVault> OneSetting() {
  auto vault = std::make_unique<CKPropertyVault>(nullptr);
  auto* number = new CKLongProperty(nullptr, nullptr);
  EXPECT_EQ(number->SetCurValue(42), ResultOk);
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(number);
  serializer->SetPropertyName("Added");
  serializer->SetPropertyID(900);
  EXPECT_EQ(vault->AddProperty(number), ResultOk);
  number->Release();
  return vault;
}

// What a host adds to a loaded preset; the result of every call goes into the returned text.
std::string Extend(CKXercesPresetFileParser& reader) {
  const std::unique_ptr<CKPropertyVault> vault = OneSetting();
  std::int32_t targets = 0;
  std::string results = std::to_string(reader.GetTargetCount(&targets));
  const auto added = static_cast<std::uint32_t>(targets);
  std::uint32_t preFilters = 0;
  results += " " + std::to_string(reader.GetPreFilterCount(&preFilters));
  KCustomData record;
  record.SetName(u"Edited");
  record.SetData(u"yes");
  for (KResult result :
       {reader.SetPresetName(u"Extended"), reader.SetCustomData(&record, 1), reader.AddTarget(77, u"Added"),
        reader.SetTargetProperties(added, vault.get()),
        reader.SetTargetCodecProperties(added, 0, u"pcm", vault.get()), reader.AddPreFilter(5, 1),
        reader.SetPreFilterProperties(preFilters, vault.get()), reader.SetDeinterlace(1)})
    results += " " + std::to_string(result);
  return results;
}

class DocumentLayout : public ::testing::TestWithParam<const char*> {
 protected:
  ktest::TempDir dir;
};

TEST_P(DocumentLayout, EveryGetterReadsALaidOutPresetAsTheCompactOne) {
  const std::string compactPath = ktest::SourcePath(GetParam());
  const std::string bytes = ktest::ReadFile(compactPath);
  ASSERT_FALSE(bytes.empty()) << compactPath;
  const ktest::KWalkTally compact = WalkFile(compactPath);
  ASSERT_GT(compact.properties, 0u);

  std::u16string indented;
  const struct {
    const char* name;
    std::u16string text;
    std::u16string mark;  // what shows the layout was made
  } layouts[] = {
      {"indented", indented = LayoutMaker(bytes).Indented(), u">\n  <"},
      {"commented", LayoutMaker(bytes).Commented(), u"<!-- layout -->"},
      {"CRLF", WithCrLf(indented), u">\r\n  <"},
      {"other nodes", LayoutMaker(bytes).WithOtherNodes(), u"<![CDATA[note]]>stray"},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    ASSERT_NE(layout.text.find(layout.mark), std::u16string::npos) << U8(layout.text);
    const std::string path = dir.File(std::string(layout.name) + ".kpreset");
    ktest::WriteFile(path, ktest::Utf16LeWithBom(layout.text));
    const ktest::KWalkTally laidOut = WalkFile(path);
    EXPECT_EQ(laidOut.operations, compact.operations);
    EXPECT_EQ(laidOut.failures, compact.failures);
    EXPECT_EQ(laidOut.properties, compact.properties);
    EXPECT_EQ(U8(laidOut.text), U8(compact.text));
  }
}

// Setters that add elements keep what the file holds between its elements where it stood.
TEST_P(DocumentLayout, ALaidOutPresetThatTheSettersExtendKeepsItsLayout) {
  const std::string bytes = ktest::ReadFile(ktest::SourcePath(GetParam()));
  const std::u16string laidOut = LayoutMaker(bytes).Commented(true);
  ASSERT_NE(laidOut.find(u">\n    <!-- layout -->"), std::u16string::npos) << U8(laidOut);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"compact", bytes}, {"laid out", ktest::Utf16LeWithBom(laidOut)}};
  std::string results[2];
  ktest::KWalkTally extended[2];
  std::u16string saved[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i].name);
    const std::string path = dir.File(std::string("in") + std::to_string(i) + ".kpreset");
    const std::string savedPath = dir.File(std::string("out") + std::to_string(i) + ".kpreset");
    ktest::WriteFile(path, files[i].bytes);
    KComPtr<CKXercesPresetFileParser> reader = NewReader();
    ASSERT_EQ(reader->LoadPresetFile(U16(path).c_str()), ResultOk);
    results[i] = Extend(*reader.Get());
    ASSERT_EQ(reader->SavePresetFile(U16(savedPath).c_str()), ResultOk);
    saved[i] = ktest::Utf16LeUnits(ktest::ReadFile(savedPath).substr(2));
    extended[i] = WalkFile(savedPath);
  }
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(U8(extended[1].text), U8(extended[0].text));
  EXPECT_GT(extended[0].properties, WalkFile(ktest::SourcePath(GetParam())).properties);
  const std::vector<std::u16string> layout = LayoutOf(laidOut);
  EXPECT_GT(layout.size(), 10u);
  EXPECT_EQ(LayoutOf(saved[1]), layout) << U8(saved[1]);
  EXPECT_TRUE(LayoutOf(saved[0]).empty()) << U8(saved[0]);
}

INSTANTIATE_TEST_SUITE_P(Presets, DocumentLayout, ::testing::ValuesIn(kPresets),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name = name.substr(name.rfind('/') + 1);
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
