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
  // in11: as text or attribute value, where 1.1 writes its restricted characters as references;
  // literal11: in a comment, processing instruction or CDATA section, where nothing can be referenced.
  const struct {
    const char* what;
    std::u16string text;
    bool in10;
    bool in11;
    bool literal11;
  } cases[] = {
      {"plain text", u"Web video 720p", true, true, true},
      {"tab, line feed, carriage return", u"a\tb\nc\rd", true, true, true},
      {"a surrogate pair", u"x\U0001F600y", true, true, true},
      {"U+00A0 and U+2029", u"\u00A0\u2029", true, true, true},
      {"a bell", u"bell \x07", false, true, false},
      {"an escape", u"\x1B", false, true, false},
      {"U+0000", std::u16string(1, u'\0'), false, false, false},
      {"a lone high surrogate", u"x\xD800", false, false, false},
      {"a lone low surrogate", u"\xDC00x", false, false, false},
      {"two high surrogates", u"\xD800\xD800\xDC00", false, false, false},
      {"U+FFFE", u"\xFFFE", false, false, false},
      {"U+FFFF", u"\xFFFF", false, false, false},
      {"delete", u"\x7F", true, true, false},
      {"a C1 control", u"\x9F", true, true, false},
      {"next line", u"\x85", true, true, false},
      {"line separator", u"\x2028", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(XmlCarries(KXmlVersion::k1_0, c.text), c.in10);
    EXPECT_EQ(XmlCarries(KXmlVersion::k1_1, c.text), c.in11);
    EXPECT_EQ(XmlCarriesLiterally(KXmlVersion::k1_1, c.text), c.literal11);
    EXPECT_EQ(XmlCarriesLiterally(KXmlVersion::k1_0, c.text), c.in10);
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
  // A 1.1 file keeps the controls and U+0085 as references, so the setters take them; what no file keeps
  // (U+0000, a lone surrogate) is still refused, and a refused vault is taken out of the document again.
  EXPECT_EQ(reader->SetPresetName(u"bell \x07"), ResultOk);
  EXPECT_EQ(reader->SetPresetComments(u"next\x85line"), ResultOk);
  EXPECT_EQ(reader->SetPresetVersion(u"x\xD800"), ErrorFailure);
  CKPropertyVault versioned(nullptr);
  ASSERT_EQ(versioned.SetVaultVersion(u"v\xD800"), ResultOk);
  EXPECT_EQ(reader->SetWriterPreferences(&versioned), ErrorFailure);
  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.1\"", 0), 0u) << saved;
  EXPECT_NE(saved.find("Name=\"bell &#x7;\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("Comments=\"next&#x85;line\""), std::string::npos) << saved;

  KComPtr<Reader> again = NewReader();
  ASSERT_EQ(ktest::LoadXml(again.Get(), dir, saved), ResultOk);
  EXPECT_EQ(U8(ktest::WalkPreset(*again.Get()).text), U8(ktest::WalkPreset(*reader.Get()).text));
  EXPECT_NE(U8(loaded.text), U8(ktest::WalkPreset(*reader.Get()).text));
  EXPECT_GT(loaded.properties, 0u);
  EXPECT_EQ(again->SetPresetVersion(u"\x0085"), ResultOk) << "still a 1.1 document";
  EXPECT_NE(ktest::SaveToXml(again.Get(), dir).find("Version=\"&#x85;\""), std::string::npos);
}

}  // namespace
