// Text a preset file can carry: the setters refuse what no file of the document's XML version keeps,
// and a file the library loaded saves again in its own version.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "KCustomData.h"
#include "format/KXmlText.h"
#include "ktest/KPresetWalk.h"
#include "ktest/KPresetXml.h"
#include "ktest/KTestReader.h"
#include "ruvoproperties/CKPropertyVault.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::U16;
using ktest::U8;

namespace {

using Reader = CKXercesPresetFileParser;

TEST(XmlText, EachVersionCarriesItsCharacters) {
  const struct {
    const char* what;
    std::u16string text;
    bool in10;
    bool in11;
  } cases[] = {
      {"plain text", u"Web video 720p", true, true},
      {"tab, line feed, carriage return", u"a\tb\nc\rd", true, true},
      {"a surrogate pair", u"x\U0001F600y", true, true},
      {"U+00A0 and U+2029", u"\u00A0\u2029", true, true},
      {"a bell", u"bell \x07", false, false},
      {"an escape", u"\x1B", false, false},
      {"U+0000", std::u16string(1, u'\0'), false, false},
      {"a lone high surrogate", u"x\xD800", false, false},
      {"a lone low surrogate", u"\xDC00x", false, false},
      {"two high surrogates", u"\xD800\xD800\xDC00", false, false},
      {"U+FFFE", u"\xFFFE", false, false},
      {"U+FFFF", u"\xFFFF", false, false},
      {"delete", u"\x7F", true, false},
      {"a C1 control", u"\x9F", true, false},
      {"next line", u"\x85", true, false},
      {"line separator", u"\x2028", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(XmlCarries(KXmlVersion::k1_0, c.text), c.in10);
    EXPECT_EQ(XmlCarries(KXmlVersion::k1_1, c.text), c.in11);
  }
  EXPECT_TRUE(XmlCarries(KXmlVersion::k1_0, static_cast<const char16_t*>(nullptr)));
  EXPECT_EQ(XmlVersionOfText(u"1.1"), KXmlVersion::k1_1);
  EXPECT_EQ(XmlVersionOfText(u"1.0"), KXmlVersion::k1_0);
  EXPECT_EQ(XmlVersionOfText(nullptr), KXmlVersion::k1_0);
}

// Every setter that stores a text of the caller's, on a document with everything it needs.
struct TextSetter {
  const char* what;
  std::function<KResult(Reader&, const char16_t*)> set;
};

KResult SetCustomName(Reader& reader, const char16_t* text) {
  KCustomData records[2];
  records[0].SetName(u"fine");
  records[0].SetData(u"fine");
  records[1].SetName(text);
  records[1].SetData(u"fine");
  return reader.SetCustomData(records, 2);
}

KResult SetCustomValue(Reader& reader, const char16_t* text) {
  KCustomData record;
  record.SetName(u"fine");
  record.SetData(text);
  return reader.SetCustomData(&record, 1);
}

const TextSetter kTextSetters[] = {
    {"preset name", [](Reader& r, const char16_t* t) { return r.SetPresetName(t); }},
    {"comments", [](Reader& r, const char16_t* t) { return r.SetPresetComments(t); }},
    {"writer format name", [](Reader& r, const char16_t* t) { return r.SetWriterFormatName(t); }},
    {"FourCC", [](Reader& r, const char16_t* t) { return r.SetFourCC(t); }},
    {"preset version", [](Reader& r, const char16_t* t) { return r.SetPresetVersion(t); }},
    {"custom name", SetCustomName},
    {"custom value", SetCustomValue},
    {"codec name", [](Reader& r, const char16_t* t) { return r.SetCodecName(0, t); }},
    {"target name", [](Reader& r, const char16_t* t) { return r.AddTarget(3, t); }},
    {"target codec name",
     [](Reader& r, const char16_t* t) {
       CKPropertyVault empty(nullptr);
       return r.SetTargetCodecProperties(0, 0, t, &empty);
     }},
};

class XmlTextSetters : public ::testing::Test {
 protected:
  KComPtr<Reader> Built() {
    KComPtr<Reader> reader = NewReader();
    CKPropertyVault empty(nullptr);
    EXPECT_EQ(reader->SetMuxerProperties(&empty), ResultOk);
    EXPECT_EQ(reader->AddMediaEntries(1), ResultOk);
    EXPECT_EQ(reader->SetMediaFormat(0, 0), ResultOk);
    EXPECT_EQ(reader->AddTarget(1, u"t0"), ResultOk);
    return reader;
  }
  ktest::TempDir dir;
};

TEST_F(XmlTextSetters, EverySetterOfATextRefusesWhatNoFileCanCarryAndChangesNothing) {
  for (const TextSetter& setter : kTextSetters) {
    for (const char16_t* text : {u"bell \x07", u"lone \xDC00", u"\xFFFE"}) {
      SCOPED_TRACE(std::string(setter.what) + " given " + U8(text));
      KComPtr<Reader> reader = Built();
      const std::string before = ktest::SaveToXml(reader.Get(), dir);
      EXPECT_EQ(setter.set(*reader.Get(), text), ErrorFailure);
      EXPECT_EQ(ktest::SaveToXml(reader.Get(), dir), before);
    }
    // Text a file carries is taken, and the document still saves.
    SCOPED_TRACE(setter.what);
    KComPtr<Reader> reader = Built();
    EXPECT_EQ(setter.set(*reader.Get(), u"tab\tnext line\x85 and \U0001F600"), ResultOk);
    EXPECT_NE(ktest::SaveToXml(reader.Get(), dir).find("\U0001F600"), std::string::npos);
  }
  // Without a document the check comes first: a refused text builds none.
  KComPtr<Reader> reader = NewReader();
  EXPECT_EQ(reader->SetPresetName(u"bell \x07"), ErrorFailure);
  EXPECT_EQ(reader->SavePresetFile(nullptr), ErrorFailure);
}

const std::string kXml11Preset =
    "<?xml version=\"1.1\" encoding=\"UTF-16\"?>" +
    ktest::PresetXml(
        "<Header Name=\"eleven\" Version=\"1\"/>"
        "<WriterPreferences><PropertyVault><Property Name=\"p\" ID=\"1\" Type=\"KDataType_LONG\" "
        "Size=\"4\" Data=\"5\"/></PropertyVault></WriterPreferences><MediaList/><Muxer/>");

TEST(XmlTextSave, ALoadedXml11PresetSavesAgainAsXml11) {
  ktest::TempDir dir;
  KComPtr<Reader> reader = NewReader();
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, kXml11Preset), ResultOk);
  const ktest::KWalkTally loaded = ktest::WalkPreset(*reader.Get());
  // What no 1.1 file keeps is refused, U+0085 included, which a 1.0 file would keep; a refused vault
  // is taken out of the loaded document again.
  const std::string before = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_EQ(reader->SetPresetName(u"bell \x07"), ErrorFailure);
  EXPECT_EQ(reader->SetPresetComments(u"next\x85line"), ErrorFailure);
  CKPropertyVault versioned(nullptr);
  ASSERT_EQ(versioned.SetVaultVersion(u"v\x85"), ResultOk);
  EXPECT_EQ(reader->SetWriterPreferences(&versioned), ErrorFailure);
  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_EQ(saved, before);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.1\"", 0), 0u) << saved;

  KComPtr<Reader> again = NewReader();
  ASSERT_EQ(ktest::LoadXml(again.Get(), dir, saved), ResultOk);
  EXPECT_EQ(U8(ktest::WalkPreset(*again.Get()).text), U8(loaded.text));
  EXPECT_GT(loaded.properties, 0u);
  EXPECT_EQ(again->SetPresetComments(u"next\x85line"), ErrorFailure) << "still a 1.1 document";
  EXPECT_EQ(ktest::SaveToXml(again.Get(), dir), saved);
}

// Xerces-C's serializer writes no character references for the controls a 1.1 file holds only as
// references, and writes U+0085 and U+2028 as they are, which a 1.1 reader turns into line feeds: such
// a document is not saved rather than saved otherwise.
TEST(XmlTextSave, AXml11PresetWhoseTextItsFileCannotKeepIsNotSaved) {
  ktest::TempDir dir;
  for (const char* reference : {"&#x85;", "&#x2028;", "&#x1;", "&#x7F;"}) {
    SCOPED_TRACE(reference);
    KComPtr<Reader> reader = NewReader();
    std::string xml = kXml11Preset;
    xml.replace(xml.find("eleven"), 6, std::string("e") + reference + "n");
    ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, xml), ResultOk);
    const std::string path = dir.File("refused.kpreset");
    EXPECT_EQ(reader->SavePresetFile(U16(path).c_str()), ErrorFailure);
    EXPECT_TRUE(ktest::ReadFile(path).empty());
  }
}

}  // namespace
