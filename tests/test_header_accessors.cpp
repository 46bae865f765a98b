// The header's five text attributes and its custom entries, on built and on loaded documents.
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "allocation/KAllocationFailure.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

using Getter = KResult (IKPresetFileParser::*)(char16_t*, std::uint32_t*);
using Setter = KResult (IKPresetFileParser::*)(const char16_t*);

// The five texts differ only in their attribute and their pair of operations.
struct HeaderText {
  // The attribute's name as it stands in the saved XML, also used to label failures and to name
  // the test instances.
  const char* attribute;
  // Pointers to members let one test body run for all five texts. They are called as
  // (reader.*get)(buffer, &length).
  Getter get;
  Setter set;
  const char16_t* sample;  // a value handed out as stored
};

// The samples are chosen to catch unwanted changes. Comments holds characters that need escaping,
// the writer name ends like a legacy one but must stay whole, FourCC is longer than four
// characters, and Version has blanks at both ends that must not be trimmed.
const HeaderText kTexts[] = {
    {"Name", &IKPresetFileParser::GetPresetName, &IKPresetFileParser::SetPresetName, u"Abcd"},
    {"Comments", &IKPresetFileParser::GetPresetComments, &IKPresetFileParser::SetPresetComments,
     u"Two passes, \u00e9t\u00e9 & <fast>"},
    {"WriterFormatName", &IKPresetFileParser::GetWriterFormatName, &IKPresetFileParser::SetWriterFormatName,
     u"Other Writer (H.264)"},
    {"FourCC", &IKPresetFileParser::GetFourCC, &IKPresetFileParser::SetFourCC, u"H264abc"},
    {"Version", &IKPresetFileParser::GetPresetVersion, &IKPresetFileParser::SetPresetVersion, u" 2.10 "},
};

// GoogleTest finds this by argument type and uses it to show the parameter; without it a failure
// would print the struct's raw bytes.
void PrintTo(const HeaderText& text, std::ostream* out) { *out << text.attribute; }

// Placed in a length or count before a call to see whether the call wrote it at all. It is far
// above any real length here, so it cannot be mistaken for a result.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// The caller passes the whole Header element, so an empty argument gives a document with no
// Header, which is not the same as one with an empty Header.
std::string Preset(const std::string& header, const std::string& writerPreferences = "<WriterPreferences/>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
         "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">" +
         header + writerPreferences + "<MediaList/><Muxer/></KestrunePresetFile>";
}

// Reads a text the way a host does: the length with a null buffer, then a buffer of length + 1 (guarded
// past its end). Nothing when the getter wrote neither length nor buffer.
std::optional<std::u16string> ReadText(IKPresetFileParser& reader, Getter get) {
  std::uint32_t length = kUntouched;
  // Success is expected even when there is no text to hand out. An absent or empty value shows
  // only in the length staying untouched, so a caller must set it before the call.
  EXPECT_EQ((reader.*get)(nullptr, &length), ResultOk);
  const bool written = length != kUntouched;
  // For "Abcd" the length is 4 and the buffer 6: four units of text, the terminator at index 4 and
  // the guard at index 5. With nothing reported, the two units left over are both guards.
  std::u16string buffer((written ? length : 0) + 2, u'#');
  std::uint32_t again = kUntouched;
  EXPECT_EQ((reader.*get)(buffer.data(), &again), ResultOk);
  // Holds in both cases: either the two calls report the same length or neither writes one.
  EXPECT_EQ(again, length);
  if (!written) {
    EXPECT_EQ(buffer, u"##") << "nothing is copied when nothing is reported";
    return std::nullopt;
  }
  EXPECT_EQ(buffer[length], u'\0') << "the terminator comes along";
  EXPECT_EQ(buffer[length + 1], u'#') << "nothing past the terminator";
  return buffer.substr(0, length);
}

// Builds the text to look for in saved XML. It escapes nothing itself, so a value with special
// characters has to go through Escaped first.
std::string Attribute(const char* name, const std::u16string& value) {
  return std::string(name) + "=\"" + U8(value) + "\"";
}

// Saved attribute values escape these characters.
std::u16string Escaped(std::u16string text) {
  // Only the ampersand and the less-than sign are replaced. The greater-than sign in the Comments
  // sample is expected in the file as it is.
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'&')
      out += u"&amp;";
    else if (c == u'<')
      out += u"&lt;";
    else
      out += c;
  }
  return out;
}

// Holds its own copies of a record's two strings, so entries compare by content and can outlive
// the records they were read from.
struct Entry {
  std::u16string name;
  std::u16string data;
  bool operator==(const Entry& other) const { return name == other.name && data == other.data; }
};

// Gives a null field a visible form, since building a string from a null pointer is undefined. It
// also keeps a field that was never set apart from one that holds empty text.
std::u16string Text(const char16_t* held) { return held != nullptr ? std::u16string(held) : u"(null)"; }

// Every Custom entry below the Header, read in two calls into fresh records.
std::vector<Entry> ReadEntries(IKPresetFileParser& reader) {
  // Has to start at 0: without any Custom element the call succeeds but leaves the count alone,
  // and this value then becomes the size of the array.
  std::uint32_t count = 0;
  KCustomData* none = nullptr;
  EXPECT_EQ(reader.GetCustomData(&none, &count), ResultOk);
  std::vector<KCustomData> records(count);
  // The caller provides the array. The call takes the address of the pointer, and a null pointer
  // there asks for the count only.
  KCustomData* array = records.data();
  EXPECT_EQ(reader.GetCustomData(&array, &count), ResultOk);
  std::vector<Entry> entries;
  for (const KCustomData& record : records) entries.push_back({Text(record.m_name), Text(record.m_data)});
  return entries;
}

void PrintTo(const Entry& entry, std::ostream* out) { *out << U8(entry.name) << "=" << U8(entry.data); }

// Each TEST_P below runs once for every row of kTexts, so a new text needs only a new row.
class HeaderTexts : public ::testing::TestWithParam<HeaderText> {};

TEST_P(HeaderTexts, SetterBuildsTheDocumentAndTheGetterHandsTheValueOutInTwoCalls) {
  const HeaderText& text = GetParam();
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // The reader has no document yet. The first successful setter creates one, so no separate call
  // is needed before it.
  ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
  EXPECT_EQ(ReadText(*reader.Get(), text.get), std::u16string(text.sample));
  EXPECT_NE(ktest::SaveToXml(reader.Get(), dir).find(Attribute(text.attribute, Escaped(text.sample))),
            std::string::npos);
}

TEST_P(HeaderTexts, LoadedValueIsHandedOutAndReplacedInPlace) {
  const HeaderText& text = GetParam();
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // The second attribute is there to show that replacing one value leaves the rest of the Header
  // alone.
  ASSERT_EQ(
      ktest::LoadXml(reader.Get(), dir,
                     Preset("<Header " + Attribute(text.attribute, u"Loaded value") + " Other=\"kept\"/>")),
      ResultOk);
  EXPECT_EQ(ReadText(*reader.Get(), text.get), u"Loaded value");

  ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
  EXPECT_EQ(ReadText(*reader.Get(), text.get), std::u16string(text.sample));
  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_NE(saved.find(Attribute(text.attribute, Escaped(text.sample))), std::string::npos) << saved;
  EXPECT_NE(saved.find("Other=\"kept\""), std::string::npos) << saved;
  // The old text must be gone from the whole file, which rules out a second Header or attribute
  // added beside the first.
  EXPECT_EQ(saved.find("Loaded value"), std::string::npos) << saved;
}

TEST_P(HeaderTexts, EmptyValueIsStoredButHandsOutNothing) {
  const HeaderText& text = GetParam();
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
  // The sample is set first, so the empty text has to replace an existing value and not merely
  // leave the attribute out.
  ASSERT_EQ((reader.Get()->*text.set)(u""), ResultOk);
  EXPECT_EQ(ReadText(*reader.Get(), text.get), std::nullopt);
  // The getter hides an empty value, but the file still carries the attribute. Reading alone
  // cannot tell an empty text from a missing one.
  EXPECT_NE(ktest::SaveToXml(reader.Get(), dir).find(Attribute(text.attribute, u"")), std::string::npos);
}

TEST_P(HeaderTexts, LengthAloneAndBufferAloneAreEachAllowed) {
  const HeaderText& text = GetParam();
  auto reader = ktest::NewReader();
  ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
  // Without a length to ask for, the caller has to know a sufficient size: the getter is given no
  // buffer size and cannot check it. 64 units hold every sample.
  std::u16string buffer(64, u'#');
  EXPECT_EQ((reader.Get()->*text.get)(buffer.data(), nullptr), ResultOk);
  EXPECT_EQ(std::u16string(buffer.c_str()), text.sample);
  EXPECT_EQ((reader.Get()->*text.get)(nullptr, nullptr), ResultOk);
}

TEST_P(HeaderTexts, ALoadedPresetWithoutAHeaderGainsOneFirstUnderTheRoot) {
  // The Header is created where the format puts it, before every other section, so the text is saved
  // and read back as in a built document.
  const HeaderText& text = GetParam();
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, Preset("")), ResultOk);
  std::uint32_t length = kUntouched;
  // A missing Header is a failure, while a Header without the attribute succeeds and reports
  // nothing. Reading never creates the Header.
  EXPECT_EQ((reader.Get()->*text.get)(nullptr, &length), ErrorFailure);
  EXPECT_EQ(length, kUntouched);
  ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
  EXPECT_EQ(ReadText(*reader.Get(), text.get), text.sample);

  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  // The search text starts with the end of the root's namespace attribute, so it matches only if
  // the Header is the first thing inside the root.
  EXPECT_NE(saved.find("xml\"><Header " + std::string(text.attribute) + "=\""), std::string::npos) << saved;
  auto reloaded = ktest::NewReader();
  ASSERT_EQ(ktest::LoadXml(reloaded.Get(), dir, saved), ResultOk);
  EXPECT_EQ(ReadText(*reloaded.Get(), text.get), text.sample);
}

// The last argument names each instance after its attribute, so a failing or selected test reads
// as "Version" and not as an index.
INSTANTIATE_TEST_SUITE_P(EachAttribute, HeaderTexts, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<HeaderText>& info) {
                           return std::string(info.param.attribute);
                         });

TEST(Header, NothingCanBeReadBeforeADocumentExists) {
  auto reader = ktest::NewReader();
  for (const HeaderText& text : kTexts) {
    std::uint32_t length = kUntouched;
    char16_t buffer[2] = {u'#', u'#'};
    // A failed getter leaves both the buffer and the length as they were, so the caller's earlier
    // values survive.
    EXPECT_EQ((reader.Get()->*text.get)(buffer, &length), ErrorFailure) << text.attribute;
    EXPECT_EQ(length, kUntouched);
    EXPECT_EQ(buffer[0], u'#');
  }
  // A real record is passed here, so the failure comes from the missing document and not from a
  // null argument.
  KCustomData record;
  KCustomData* array = &record;
  std::uint32_t count = kUntouched;
  EXPECT_EQ(reader->GetCustomData(&array, &count), ErrorFailure);
  EXPECT_EQ(count, kUntouched);

  // Initialize drops a built document and its Header.
  ASSERT_EQ(reader->SetPresetName(u"Built"), ResultOk);
  ASSERT_EQ(reader->Initialize(), ResultOk);
  std::uint32_t length = kUntouched;
  EXPECT_EQ(reader->GetPresetName(nullptr, &length), ErrorFailure);
}

TEST(Header, EmptySkeletonHandsOutNothing) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // A count of 0 still makes sure the document exists.
  ASSERT_EQ(reader->SetCustomData(nullptr, 0), ResultOk);
  // The Header exists but has no attributes, so the getters succeed and hand out nothing, unlike
  // the failure before a document exists.
  for (const HeaderText& text : kTexts)
    EXPECT_EQ(ReadText(*reader.Get(), text.get), std::nullopt) << text.attribute;
  std::uint32_t count = kUntouched;
  KCustomData* none = nullptr;
  EXPECT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, kUntouched) << "no Custom element: the count is left as the caller set it";
  // The skeleton's Header is saved as an empty element: reading the texts and the entries added
  // nothing to it.
  EXPECT_NE(ktest::SaveToXml(reader.Get(), dir).find("<Header/>"), std::string::npos);
}

TEST(Header, NullValues) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // The writer name is the one text that refuses null, and it does so before a document is
  // created, as the failing getter below shows.
  EXPECT_EQ(reader->SetWriterFormatName(nullptr), ErrorFailure);
  std::uint32_t length = kUntouched;
  EXPECT_EQ(reader->GetPresetName(nullptr, &length), ErrorFailure) << "a refused value creates no document";

  ASSERT_EQ(reader->SetWriterFormatName(u"Writer"), ResultOk);
  EXPECT_EQ(reader->SetWriterFormatName(nullptr), ErrorFailure);
  // The refused null leaves the earlier name in place.
  EXPECT_EQ(ReadText(*reader.Get(), &IKPresetFileParser::GetWriterFormatName), u"Writer");

  // The other texts take null as an empty value.
  for (const HeaderText& text : kTexts) {
    if (text.set == &IKPresetFileParser::SetWriterFormatName) continue;
    // A value is stored first, so that null has something to clear.
    ASSERT_EQ((reader.Get()->*text.set)(text.sample), ResultOk);
    EXPECT_EQ((reader.Get()->*text.set)(nullptr), ResultOk) << text.attribute;
    EXPECT_EQ(ReadText(*reader.Get(), text.get), std::nullopt) << text.attribute;
  }
}

// Older writers' names are handed out under the current one; the stored text never changes.
struct WriterNameCase {
  const char* stored;
  const char* handedOut;
};

// The old name is found anywhere in the text and the whole text is then replaced, so additions
// before or after it vanish as well. The match is exact: another letter case, a shortened name,
// H.265 or a missing blank leaves the text as stored.
const WriterNameCase kWriterNames[] = {
    {"Norvane Glint Video", "GLT | G4T"},
    {"Norvane Glint Video 2 (legacy)", "GLT | G4T"},
    {"Old GLT | G4T (H.264) export", "GLT | G4T"},
    {"GLT | G4T (H.264)", "GLT | G4T"},
    {"GLT | G4T", "GLT | G4T"},
    {"norvane glint video", "norvane glint video"},
    {"Norvane Glint", "Norvane Glint"},
    {"GLT | G4T (H.265)", "GLT | G4T (H.265)"},
    {"GLT | G4T(H.264)", "GLT | G4T(H.264)"},
};

// The translation happens on reading only. A host that reads the name and sets it again would
// therefore store the short form and lose the original.
TEST(WriterFormatName, LegacyNamesAreHandedOutShortAndSavedAsStored) {
  for (const WriterNameCase& c : kWriterNames) {
    SCOPED_TRACE(c.stored);
    ktest::TempDir dir;
    // Once built, once loaded.
    auto built = ktest::NewReader();
    ASSERT_EQ(built->SetWriterFormatName(U16(c.stored).c_str()), ResultOk);
    auto loaded = ktest::NewReader();
    ASSERT_EQ(ktest::LoadXml(loaded.Get(), dir,
                             Preset(std::string("<Header WriterFormatName=\"") + c.stored + "\"/>")),
              ResultOk);
    // Both readers have to behave alike, whether the name came from the setter or from a file.
    for (IKPresetFileParser4* reader :
         {static_cast<IKPresetFileParser4*>(built.Get()), static_cast<IKPresetFileParser4*>(loaded.Get())}) {
      EXPECT_EQ(ReadText(*reader, &IKPresetFileParser::GetWriterFormatName), U16(c.handedOut));
      // Saved after the getter has run, so this also shows that handing out the short name does
      // not change the document.
      EXPECT_NE(ktest::SaveToXml(reader, dir).find(std::string("WriterFormatName=\"") + c.stored + "\""),
                std::string::npos);
    }
  }
}

TEST(CustomData, EveryCallAppendsItsRecords) {
  auto reader = ktest::NewReader();
  KCustomData records[2];
  records[0].SetName(u"Author");
  records[0].SetData(u"Studio");
  records[1].SetName(u"Pass");
  records[1].SetData(u"2");
  ASSERT_EQ(reader->SetCustomData(records, 2), ResultOk);
  // The record is changed between the calls. The first batch must still read "2" afterwards, which
  // shows that the document keeps its own copy of the text and not the caller's pointer.
  records[1].SetData(u"3");
  ASSERT_EQ(reader->SetCustomData(records, 2), ResultOk);
  EXPECT_EQ(
      ReadEntries(*reader.Get()),
      (std::vector<Entry>{{u"Author", u"Studio"}, {u"Pass", u"2"}, {u"Author", u"Studio"}, {u"Pass", u"3"}}));
}

TEST(CustomData, NewEntriesFollowEverythingTheHeaderHolds) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // The Header already holds a Custom entry and then another element. An entry added right behind
  // the last Custom would land before the Note.
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir,
                           Preset("<Header Name=\"P\"><Custom Name=\"First\" Value=\"1\"/><Note/></Header>")),
            ResultOk);
  KCustomData record;
  record.SetName(u"Added");
  record.SetData(u"2");
  ASSERT_EQ(reader->SetCustomData(&record, 1), ResultOk);
  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  const std::size_t first = saved.find("Name=\"First\"");
  const std::size_t note = saved.find("<Note/>");
  // The search text fixes the attribute order too: the name comes before the value.
  const std::size_t added = saved.find("Name=\"Added\" Value=\"2\"/>");
  const std::size_t headerEnd = saved.find("</Header>");
  ASSERT_NE(added, std::string::npos) << saved;
  // The last comparison keeps the new entry inside the Header.
  EXPECT_TRUE(first < note && note < added && added < headerEnd) << saved;
}

TEST(CustomData, EmptyFieldsAreNotWrittenAndDoNotOverwriteOnReading) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // The three records cover an empty name, no field at all and no data. Each still gives one
  // Custom element, with the unfilled attributes left out, so the number of entries matches the
  // number of records.
  KCustomData written[3];
  written[0].SetName(u"");
  written[0].SetData(u"only value");
  written[2].SetName(u"only name");
  ASSERT_EQ(reader->SetCustomData(written, 3), ResultOk);
  EXPECT_NE(ktest::SaveToXml(reader.Get(), dir)
                .find("<Header><Custom Value=\"only value\"/><Custom/><Custom Name=\"only name\"/></Header>"),
            std::string::npos);

  // The records are filled beforehand to show that a missing attribute leaves the old text in the
  // field. A caller that reuses records must clear them first, or old and new values mix: the
  // first one ends up as "old name" with "only value".
  KCustomData read[3];
  for (KCustomData& record : read) {
    record.SetName(u"old name");
    record.SetData(u"old data");
  }
  KCustomData* array = read;
  std::uint32_t count = 0;
  ASSERT_EQ(reader->GetCustomData(&array, &count), ResultOk);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(Text(read[0].m_name), u"old name");
  EXPECT_EQ(Text(read[0].m_data), u"only value");
  EXPECT_EQ(Text(read[1].m_name), u"old name");
  EXPECT_EQ(Text(read[1].m_data), u"old data");
  EXPECT_EQ(Text(read[2].m_name), u"only name");
  EXPECT_EQ(Text(read[2].m_data), u"old data");
}

TEST(CustomData, LoadedEntriesAtAnyDepthBelowTheHeaderFillARecordArray) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  // Entry B sits one level deeper inside a Group and still counts. The entry in WriterPreferences
  // lies outside the Header and must not, so three of the four are reported, in document order.
  ASSERT_EQ(
      ktest::LoadXml(reader.Get(), dir,
                     Preset("<Header Name=\"P\">\n"
                            "  <Custom Name=\"A\" Value=\"1\"/>\n"
                            "  <Group><Custom Name=\"B\" Value=\"\u00e9\"/></Group>\n"
                            "  <Custom Name=\"C\"/>\n"
                            "</Header>",
                            "<WriterPreferences><Custom Name=\"Outside\" Value=\"x\"/></WriterPreferences>")),
      ResultOk);

  // The counting call touches no record.
  KCustomData* none = nullptr;
  std::uint32_t count = 0;
  ASSERT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, 3u);

  // One record more than there are entries, as a guard: writing past the count would change its
  // name.
  std::vector<KCustomData> records(4);
  records[3].SetName(u"beyond");
  KCustomData* array = records.data();
  ASSERT_EQ(reader->GetCustomData(&array, &count), ResultOk);
  EXPECT_EQ(Text(records[0].m_name), u"A");
  EXPECT_EQ(Text(records[0].m_data), u"1");
  EXPECT_EQ(Text(records[1].m_name), u"B");
  EXPECT_EQ(Text(records[1].m_data), u"\u00e9");
  EXPECT_EQ(Text(records[2].m_name), u"C");
  // Entry C has no Value, so the field of a fresh record stays null. Callers must expect null and
  // not an empty text.
  EXPECT_EQ(records[2].m_data, nullptr);
  EXPECT_EQ(Text(records[3].m_name), u"beyond") << "exactly as many records as entries are filled";
}

TEST(CustomData, NullArgumentsAreRefused) {
  auto reader = ktest::NewReader();
  KCustomData record;
  record.SetName(u"n");
  ASSERT_EQ(reader->SetCustomData(&record, 1), ResultOk);
  KCustomData* array = nullptr;
  std::uint32_t count = kUntouched;
  // Both arguments are required. A missing array address is refused without writing the count, and
  // a null pointer inside the array argument is something else: it asks for the count.
  EXPECT_EQ(reader->GetCustomData(nullptr, &count), ErrorNullArgument);
  EXPECT_EQ(count, kUntouched);
  EXPECT_EQ(reader->GetCustomData(&array, nullptr), ErrorNullArgument);

  auto fresh = ktest::NewReader();
  // Null is refused here because the count is 2; with a count of 0 the same call succeeds. The
  // check comes before the document is created, so the reader stays as it was.
  EXPECT_EQ(fresh->SetCustomData(nullptr, 2), ErrorNullArgument);
  std::uint32_t length = kUntouched;
  EXPECT_EQ(fresh->GetPresetName(nullptr, &length), ErrorFailure) << "no document was created";
}

TEST(CustomData, ALoadedPresetWithoutAHeaderGainsOneForTheEntries) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, Preset("")), ResultOk);
  KCustomData* none = nullptr;
  std::uint32_t count = kUntouched;
  // As with the five texts, reading entries from a document without a Header fails and leaves the
  // count alone.
  EXPECT_EQ(reader->GetCustomData(&none, &count), ErrorFailure);
  EXPECT_EQ(count, kUntouched);
  const std::string before = ktest::SaveToXml(reader.Get(), dir);
  // On a loaded document a count of 0 changes nothing, not even adding the missing Header. On a
  // reader without a document the same call builds the skeleton.
  EXPECT_EQ(reader->SetCustomData(nullptr, 0), ResultOk);
  EXPECT_EQ(ktest::SaveToXml(reader.Get(), dir), before) << "nothing asked, nothing created";

  KCustomData record;
  record.SetName(u"n");
  record.SetData(u"v");
  ASSERT_EQ(reader->SetCustomData(&record, 1), ResultOk);
  const std::string saved = ktest::SaveToXml(reader.Get(), dir);
  // One search checks several things at once: the Header comes directly after the root's start,
  // holds just the one entry, and is followed by the section that was first before.
  EXPECT_NE(saved.find("xml\"><Header><Custom Name=\"n\" Value=\"v\"/></Header><WriterPreferences"),
            std::string::npos)
      << saved;
  EXPECT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, 1u);
}

// Out of memory: Xerces-C raises OutOfMemoryException, the record std::bad_alloc; neither may reach the
// host. Only blocks of a megabyte or more fail, so only the huge value below runs into the shortage.
TEST(Header, AllocationFailuresBecomeFailures) {
  // 600,000 units of two bytes each are 1,200,000 bytes, just above a megabyte (1,048,576), so
  // every full copy of this text needs a block that fails.
  const std::u16string huge(600000, u'h');
  auto reader = ktest::NewReader();
  // The document is created before the shortage begins, so the setters below fail on the value and
  // not on building the document.
  ASSERT_EQ(reader->SetCustomData(nullptr, 0), ResultOk);
  KCustomData hugeRecord;
  hugeRecord.SetName(u"Big");
  // Filled while memory is still available, so that under the shortage only the document's own
  // copy can fail.
  hugeRecord.SetData(huge.c_str());
  {
    // The shortage lasts as long as this object lives. The block ends it before the checks that
    // need memory again.
    ktest::LargeAllocationsFail shortage;
    for (const HeaderText& text : kTexts)
      EXPECT_EQ((reader.Get()->*text.set)(huge.c_str()), ErrorFailure) << text.attribute;
    EXPECT_EQ(reader->SetCustomData(&hugeRecord, 1), ErrorFailure);
  }

  KCustomData* none = nullptr;
  std::uint32_t count = kUntouched;
  ASSERT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, kUntouched) << "the failed call added no entry, not even one without its value";

  // The same call succeeds once memory is back, so the failure left the reader usable and the
  // record intact.
  ASSERT_EQ(reader->SetCustomData(&hugeRecord, 1), ResultOk);
  ASSERT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  ASSERT_EQ(count, 1u);
  KCustomData record;
  // Old data is put in so that the failed read has something to replace. What becomes of it is
  // checked at the end.
  record.SetData(u"old data");
  KCustomData* array = &record;
  {
    ktest::LargeAllocationsFail shortage;
    EXPECT_EQ(reader->GetCustomData(&array, &count), ErrorFailure);
  }
  // The name was copied before the value failed, so a failed read can leave records partly filled.
  // The caller must not rely on their earlier content.
  EXPECT_EQ(Text(record.m_name), u"Big");
  EXPECT_EQ(record.m_data, nullptr) << "a failed copy leaves the field empty, not dangling";
}

}  // namespace
