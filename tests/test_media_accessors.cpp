// Media streams and codec names: the readers' cached view, the builders' live view and the two
// running-media-kind searches.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KPresetXml.h"
#include "ktest/KSectionReader.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::ElementText;
using ktest::NewReader;
using ktest::U16;
using ktest::U8;

namespace {

// Checks how Media entries and codec names are read from a loaded document and written into one
// being built. The fixture supplies the MediaList around each test's text, so a test passes only
// the Media elements. Reading tests load a list, then ask for counts, formats and codec names;
// building tests add entries, classify them, attach codec names and compare the saved XML. The two
// sides stay apart: entries added by the builders do not show up in the getters, and the builders
// fail once a document has been loaded.
class Media : public ktest::SectionReader {
 protected:
  Media() : SectionReader("<MediaList>", "</MediaList><Muxer/>") {}
};

// A loaded Media of the given format text (null: no MediaFormat attribute) whose codec is named `codec`.
std::string MediaXml(const char* format, const std::string& codec) {
  // The CodecInfo goes last because the name is taken from the last element of a Media. Both
  // arguments are pasted in unescaped, so they must be plain text that is valid inside an
  // attribute.
  std::string media = "<Media";
  if (format != nullptr) media += std::string(" MediaFormat=\"") + format + "\"";
  return media + "><PropertyVault/><CodecInfo Name=\"" + codec + "\"><PropertyVault/></CodecInfo></Media>";
}

// The codec name read the two-call way; "<none>" when nothing was written.
struct CodecReadout {
  // Holds the sizing call's result; the second call's result is only checked inside the helper.
  KResult result;
  std::string name;
};

CodecReadout ReadCodecName(IKPresetFileParser* reader, std::int32_t kind) {
  // 1000 is a marker that no name used here reaches: if it is still there after a successful call,
  // a Media matched but had no name to give.
  std::uint32_t length = 1000;
  CodecReadout r{reader->GetCodecName(kind, nullptr, &length), "<none>"};
  if (r.result != ResultOk || length == 1000) return r;
  // One extra unit for the terminator. The '#' filling makes the terminator check meaningful: for
  // "pcm" the length is 3, the buffer has 4 units, and buffer[3] is zero only if the call wrote
  // it.
  std::u16string buffer(length + 1, u'#');
  // Starts at 0 and the name is still expected in full, so this value is no capacity limit; the
  // buffer must be sized from the first call.
  std::uint32_t again = 0;
  EXPECT_EQ(reader->GetCodecName(kind, buffer.data(), &again), ResultOk);
  EXPECT_EQ(again, length);
  EXPECT_EQ(buffer[length], u'\0');
  r.name = U8(buffer.substr(0, length));
  return r;
}

// The search carries a kind from entry to entry. Asked for Video over Audio, Unknown, Video: the
// first entry sets Audio, the second leaves it, the third sets Video and matches, giving "c2". Two
// equal entries give the first.
TEST_F(Media, ReadersSearchTheLoadedMediaByRunningKind) {
  // Formats of the loaded media (null: attribute missing); codec i is named "c<i>".
  const struct {
    std::vector<const char*> formats;
    std::int32_t kind;
    KResult result;
    const char* name;
  } cases[] = {
      {{"Video", "Audio"}, KMediaKind_Audio, ResultOk, "c1"},
      {{"Video", "Audio"}, KMediaKind_Video, ResultOk, "c0"},
      {{"Video", "Audio"}, 2, ErrorFailure, "<none>"},
      {{"Audio", "Audio"}, KMediaKind_Audio, ResultOk, "c0"},
      // A first recognised entry of another text ends the search, whatever follows.
      {{"Unknown", "Video"}, KMediaKind_Video, ErrorFailure, "<none>"},
      {{"Unknown", "Audio"}, KMediaKind_Audio, ErrorFailure, "<none>"},
      {{"video", "Video"}, KMediaKind_Video, ErrorFailure, "<none>"},  // texts compare case-sensitively
      // Once the running kind differs, another text leaves it so and is passed.
      {{"Audio", "Unknown", "Video"}, KMediaKind_Video, ResultOk, "c2"},
      {{"Audio", "Unknown"}, KMediaKind_Video, ErrorFailure, "<none>"},
      // Entries without MediaFormat are skipped.
      {{nullptr, "Audio"}, KMediaKind_Audio, ResultOk, "c1"},
      {{nullptr, "Audio"}, KMediaKind_Video, ErrorFailure, "<none>"},
      {{nullptr, "Unknown"}, KMediaKind_Audio, ErrorFailure, "<none>"},
      {{nullptr}, KMediaKind_Audio, ErrorFailure, "<none>"},
      {{}, KMediaKind_Audio, ErrorFailure, "<none>"},
  };
  for (const auto& c : cases) {
    std::string list, trace;
    // Naming each codec after its index lets the returned name show which entry matched.
    for (std::size_t i = 0; i < c.formats.size(); ++i) {
      list += MediaXml(c.formats[i], "c" + std::to_string(i));
      trace += std::string(c.formats[i] != nullptr ? c.formats[i] : "(missing)") + " ";
    }
    SCOPED_TRACE(trace + "kind " + std::to_string(c.kind));
    // All cases share the fixture's reader, so it is initialised again before each load. A failed
    // ASSERT here also ends the cases that follow.
    ASSERT_EQ(reader->Initialize(), ResultOk);
    ASSERT_EQ(Load(list), ResultOk);
    const CodecReadout r = ReadCodecName(reader.Get(), c.kind);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.name, c.name);
  }
}

// Matching a Media and finding a name are separate outcomes: a matched entry with no child, or
// with an empty or missing Name, still returns ResultOk but leaves the length untouched.
TEST_F(Media, CodecNameIsTheMatchedMediasLastElement) {
  const struct {
    const char* media;
    const char* name;
  } cases[] = {
      {"<Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"pcm\"/></Media>", "pcm"},
      {"<Media MediaFormat=\"Audio\"><CodecInfo Name=\"first\"/><CodecInfo Name=\"last\"/></Media>", "last"},
      {"<Media MediaFormat=\"Audio\"/>", "<none>"},
      {"<Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"\"/></Media>", "<none>"},
      {"<Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo/></Media>", "<none>"},
      // Line breaks and comments of a hand-edited file are layout: the CodecInfo is the last element.
      {"<Media MediaFormat=\"Audio\">\n<PropertyVault/>\n<CodecInfo Name=\"pcm\"/>\n<!-- end -->\n</Media>",
       "pcm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.media);
    ASSERT_EQ(reader->Initialize(), ResultOk);
    ASSERT_EQ(Load(c.media), ResultOk);
    const CodecReadout r = ReadCodecName(reader.Get(), KMediaKind_Audio);
    EXPECT_EQ(r.result, ResultOk);
    EXPECT_EQ(r.name, c.name);
  }
}

// Entries with an unrecognised or missing format still count and keep their index, hence five.
// Only an index past the end is an error; 5 is the first such index.
TEST_F(Media, CountAndFormatsComeFromTheLoadedList) {
  ASSERT_EQ(Load(MediaXml("Video", "v") + MediaXml("Audio", "a") + MediaXml("Unknown", "u") +
                 MediaXml(nullptr, "n") + MediaXml("audio", "x")),
            ResultOk);
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 5u);
  const struct {
    std::uint32_t index;
    KResult result;
    std::int32_t kind;
  } cases[] = {{0, ResultOk, KMediaKind_Video},
               {1, ResultOk, KMediaKind_Audio},
               {2, ResultOk, 42},
               {3, ResultOk, 42},
               {4, ResultOk, 42},
               {5, ErrorBadIndex, 42},
               {0xFFFFFFFFu, ErrorBadIndex, 42}};
  for (const auto& c : cases) {
    std::int32_t kind = 42;  // unrecognised texts leave the caller's value
    EXPECT_EQ(reader->GetMediaFormat(c.index, &kind), c.result) << c.index;
    EXPECT_EQ(kind, c.kind) << c.index;
  }
  EXPECT_EQ(reader->GetMediaCount(nullptr), ErrorInvalidPointer);
  // Index 0 is valid here, so the null pointer alone causes the error.
  EXPECT_EQ(reader->GetMediaFormat(0, nullptr), ErrorInvalidPointer);
}

TEST_F(Media, CodecNameNeedsItsLengthPointer) {
  ASSERT_EQ(Load(MediaXml("Audio", "pcm")), ResultOk);
  char16_t buffer[8] = u"xxxxxxx";
  EXPECT_EQ(reader->GetCodecName(KMediaKind_Audio, buffer, nullptr), ErrorNullArgument);
  EXPECT_EQ(buffer[0], u'x');
  // The same kind succeeds with a length and no buffer, so the refusal above came from the missing
  // length.
  std::uint32_t length = 0;
  EXPECT_EQ(reader->GetCodecName(KMediaKind_Audio, nullptr, &length), ResultOk);
  EXPECT_EQ(length, 3u);
}

// The getters answer from the list filled by loading, so after three added entries the count is
// still 0, and entry 0, just set to Video, cannot be found.
TEST_F(Media, BuildersAddAndClassifyLiveMediaWhileTheListStaysEmpty) {
  ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);  // also makes the skeleton
  EXPECT_EQ(ElementText(Saved(), "MediaList"),
            "<MediaList><Media MediaFormat=\"Unknown\"/><Media MediaFormat=\"Unknown\"/></MediaList>");
  // Adding zero entries succeeds and changes nothing; the next one is appended as index 2.
  ASSERT_EQ(reader->AddMediaEntries(0), ResultOk);
  ASSERT_EQ(reader->AddMediaEntries(1), ResultOk);

  // Kinds other than audio and video, such as 7 and -1, are accepted and saved as "Unknown". Index
  // 3 is one past the last entry.
  const struct {
    std::uint32_t index;
    std::int32_t kind;
    KResult result;
  } formats[] = {{0, KMediaKind_Video, ResultOk},
                 {1, 7, ResultOk},
                 {2, KMediaKind_Audio, ResultOk},
                 {1, -1, ResultOk},
                 {3, KMediaKind_Audio, ErrorBadIndex}};
  for (const auto& f : formats) EXPECT_EQ(reader->SetMediaFormat(f.index, f.kind), f.result) << f.index;
  EXPECT_EQ(ElementText(Saved(), "MediaList"),
            "<MediaList><Media MediaFormat=\"Video\"/><Media MediaFormat=\"Unknown\"/>"
            "<Media MediaFormat=\"Audio\"/></MediaList>");

  std::uint32_t count = 9;
  std::int32_t kind = 9;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(reader->GetMediaFormat(0, &kind), ErrorBadIndex);
  std::uint32_t length = 0;
  EXPECT_EQ(reader->GetCodecName(KMediaKind_Video, nullptr, &length), ErrorFailure);
}

// Unlike the readers' search, an unclassified first entry matches the requested kind. After a
// differing entry, "Unknown" no longer does: Audio, Unknown asked for Video runs off the end and
// gives ErrorBadIndex.
TEST_F(Media, SetCodecNameAppendsToTheFirstMediaTheRunningKindReaches) {
  // Formats set on freshly added media (kind -1: left "Unknown"), then where each requested codec lands.
  const struct {
    std::vector<std::int32_t> formats;
    std::int32_t kind;
    KResult result;
    // -1 equals no loop index, so the expected XML then has no CodecInfo and the comparison also
    // proves that a failed call changed nothing.
    int media;  // index of the Media that gets the CodecInfo
  } cases[] = {
      {{-1, -1}, KMediaKind_Audio, ResultOk, 0},  // an unclassified first Media takes every codec
      {{-1, -1}, KMediaKind_Video, ResultOk, 0},
      {{-1, KMediaKind_Video}, KMediaKind_Video, ResultOk, 0},
      {{KMediaKind_Video, KMediaKind_Audio}, KMediaKind_Audio, ResultOk, 1},
      {{KMediaKind_Video, KMediaKind_Audio}, KMediaKind_Video, ResultOk, 0},
      {{KMediaKind_Video, KMediaKind_Audio}, 2, ErrorBadIndex, -1},
      {{KMediaKind_Audio, -1}, KMediaKind_Video, ErrorBadIndex, -1},
      {{KMediaKind_Audio, -1, KMediaKind_Video}, KMediaKind_Video, ResultOk, 2},
      {{}, KMediaKind_Audio, ErrorBadIndex, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.formats) + " kind " + std::to_string(c.kind));
    // Added entries and codecs accumulate in a document, so each case builds its own.
    auto built = NewReader();
    ASSERT_EQ(built->AddMediaEntries(static_cast<std::uint32_t>(c.formats.size())), ResultOk);
    std::string expected = "<MediaList>";
    for (std::size_t i = 0; i < c.formats.size(); ++i) {
      const std::int32_t f = c.formats[i];
      if (f >= 0) {
        ASSERT_EQ(built->SetMediaFormat(static_cast<std::uint32_t>(i), f), ResultOk);
      }
      expected += std::string("<Media MediaFormat=\"") +
                  (f == KMediaKind_Audio   ? "Audio"
                   : f == KMediaKind_Video ? "Video"
                                           : "Unknown") +
                  "\"" + (static_cast<int>(i) == c.media ? "><CodecInfo Name=\"codec\"/></Media>" : "/>");
    }
    expected += "</MediaList>";
    // Adding zero entries still makes the skeleton, whose childless list is saved self-closed.
    if (c.formats.empty()) expected = "<MediaList/>";
    EXPECT_EQ(built->SetCodecName(c.kind, u"codec"), c.result);
    EXPECT_EQ(ElementText(ktest::SaveToXml(built.Get(), dir), "MediaList"), expected);
  }
}

// Adding a codec does not classify the Media, so the second call, for another kind, lands on the
// same first entry and is appended instead of replacing.
TEST_F(Media, EveryCodecNameCallAddsACodecInfo) {
  ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);
  ASSERT_EQ(reader->SetCodecName(KMediaKind_Audio, u"a"), ResultOk);
  ASSERT_EQ(reader->SetCodecName(KMediaKind_Video, u"v"), ResultOk);
  EXPECT_EQ(ElementText(Saved(), "MediaList"),
            "<MediaList><Media MediaFormat=\"Unknown\"><CodecInfo Name=\"a\"/><CodecInfo Name=\"v\"/></Media>"
            "<Media MediaFormat=\"Unknown\"/></MediaList>");
  EXPECT_EQ(reader->SetCodecName(KMediaKind_Audio, nullptr), ErrorFailure);
}

TEST_F(Media, BuildersFailOnALoadedDocumentAndWithoutOne) {
  // Without any document the codec name is refused and no skeleton is made.
  EXPECT_EQ(reader->SetCodecName(KMediaKind_Audio, u"pcm"), ErrorFailure);
  EXPECT_EQ(reader->SavePresetFile(U16(dir.File("none.xml")).c_str()), ErrorFailure);

  ASSERT_EQ(Load(MediaXml("Audio", "pcm")), ResultOk);
  // Comparing with this copy shows that the refused calls left no partial change. Index 0 exists
  // in the loaded list, so its refusal is not about range.
  const std::string before = Saved();
  EXPECT_EQ(reader->AddMediaEntries(1), ErrorFailure);
  EXPECT_EQ(reader->SetMediaFormat(0, KMediaKind_Video), ErrorFailure);
  EXPECT_EQ(reader->SetCodecName(KMediaKind_Audio, u"aac"), ErrorFailure);
  EXPECT_EQ(Saved(), before);
}

// This reader is obtained directly and Initialize is not called on it, whereas the fixture's
// reader accepts AddMediaEntries as its first call.
TEST_F(Media, WritesNeedAStartedReader) {
  IKPresetFileParser* raw = nullptr;
  ASSERT_EQ(KGetPresetReader(&raw, nullptr), ResultOk);
  auto fresh = KComPtr<IKPresetFileParser>::Adopt(raw);
  EXPECT_EQ(fresh->AddMediaEntries(1), ErrorFailure);
  EXPECT_EQ(fresh->SetMediaFormat(0, KMediaKind_Audio), ErrorFailure);
}

}  // namespace
