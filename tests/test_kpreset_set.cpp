// kpreset set driven as a process: edits by the paths diff prints, checked values, files changed whole
// or not at all, and the dry run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

// A copy of an example in `dir`, to be edited.
std::string CopyOf(const TempDir& dir, const std::string& example) {
  const std::string path = dir.File(example + ".kpreset");
  ktest::WriteFile(path, ktest::ReadFile(ktest::ExampleFile(example, ".kpreset")));
  return path;
}

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(KpresetSet, EditsReadBackAsTheJsonFormWithTheSameEdits) {
  // Every kind of edit, checked against the same change made in the JSON form and built.
  TempDir dir;
  const std::string edited = CopyOf(dir, "web-video");
  const ProcessResult set =
      Kpreset({"set", edited, "WriterPreferences/OutputFolder=/srv/out", "Header/Comments=Web, 2027",
               "+WriterPreferences/Overwrite:BOOL=1", "+Media[Video]/Codec/Tune:WSTRING#250=film",
               "-Muxer/Fragmented", "-Header/Custom[Category]", "+Header/Custom[Owner]=ops",
               "WriterPreferences/FastStart.optional=off", "Muxer/Target[MP4 file]/ID=5",
               "Muxer/Target[MP4 file]/Codec[Video]/TrackID=3", "Media[Audio]/Codec=HE-AAC",
               "Media[Audio]/SampleRate.type=LONG", "Media[Audio]/Channels.id=120"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "");

  Json expected = Json::parse(ktest::ReadFile(ktest::ExampleFile("web-video", ".json")));
  auto& preferences = expected["writerPreferences"]["properties"];
  preferences[1]["data"] = "/srv/out";
  preferences[1].erase("size");
  preferences[0]["optional"] = "off";
  preferences.push_back({{"name", "Overwrite"}, {"id", 4}, {"type", "BOOL"}, {"data", "1"}});
  expected["header"]["comments"] = "Web, 2027";
  expected["header"]["custom"].erase(1);
  expected["header"]["custom"].push_back({{"name", "Owner"}, {"value", "ops"}});
  expected["media"][0]["codec"]["vault"]["properties"].push_back(
      {{"name", "Tune"}, {"id", 250}, {"type", "WSTRING"}, {"data", "film"}});
  expected["media"][1]["codec"]["name"] = "HE-AAC";
  expected["media"][1]["vault"]["properties"][0]["type"] = "LONG";
  expected["media"][1]["vault"]["properties"][1]["id"] = 120;
  expected["muxer"]["vault"]["properties"].erase(1);
  expected["muxer"]["targets"][0]["id"] = 5;
  expected["muxer"]["targets"][0]["codecs"][1]["vault"]["properties"][0]["data"] = "3";
  ktest::WriteFile(dir.File("expected.json"), expected.dump());
  ASSERT_EQ(Kpreset({"build", dir.File("expected.json"), "-o", dir.File("expected.kpreset")}).exitCode, 0);

  const ProcessResult diff = Kpreset({"diff", dir.File("expected.kpreset"), edited});
  EXPECT_EQ(diff.exitCode, 0) << diff.out;
  EXPECT_EQ(ktest::ReadFile(edited), ktest::ReadFile(dir.File("expected.kpreset")));
}

TEST(KpresetSet, TakesThePathsDiffPrints) {
  // Whatever diff reports between the example and a changed copy, set applied with those paths and the
  // new values makes the copy's differences disappear.
  TempDir dir;
  Json changed = Json::parse(ktest::ReadFile(ktest::ExampleFile("broadcast-archive", ".json")));
  ktest::WriteFile(dir.File("original.json"), changed.dump());
  const std::string original = CopyOf(dir, "broadcast-archive");
  changed["header"]["name"] = "B -> C ";
  changed["filterSettings"]["crop"]["left"] = 16;
  changed["preFilters"]["entries"][0]["state"] = 0;
  changed["metadata"]["custom"]["properties"][0]["data"] = "Archive, \"2027\"";
  changed["metadata"]["custom"]["properties"][0].erase("size");
  ktest::WriteFile(dir.File("changed.json"), changed.dump());
  ASSERT_EQ(Kpreset({"build", dir.File("changed.json"), "-o", dir.File("changed.kpreset")}).exitCode, 0);

  const Json report = Json::parse(Kpreset({"diff", "--json", original, dir.File("changed.kpreset")}).out);
  ASSERT_EQ(report["differences"].size(), 4u) << report.dump();
  std::vector<std::string> edits;
  for (const auto& d : report["differences"]) {
    ASSERT_EQ(d["change"], "changed") << d.dump();
    edits.push_back(d["path"].get<std::string>() + "=" + d["after"].get<std::string>());
  }
  const ProcessResult set = Kpreset(Joined({"set", original}, edits));
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const ProcessResult after = Kpreset({"diff", original, dir.File("changed.kpreset")});
  EXPECT_EQ(after.exitCode, 0) << after.out;
}

TEST(KpresetSet, AFileTheEditsDoNotFitIsLeftUntouchedAndReported) {
  // The podcast has no video stream: its edit names nothing, while the web-video file takes it.
  TempDir dir;
  const std::string video = CopyOf(dir, "web-video");
  const std::string audio = CopyOf(dir, "podcast-audio");
  const std::string audioBefore = ktest::ReadFile(audio);
  const ProcessResult set =
      Kpreset({"set", video, audio, "Header/Version=2", "Media[Video]/Codec/Bitrate=3000"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_TRUE(Contains(set.err, "kpreset: " + audio + ": Media[Video]/Codec/Bitrate: names nothing"))
      << set.err;
  EXPECT_TRUE(Contains(set.err, "(left unchanged)")) << set.err;
  EXPECT_FALSE(Contains(set.err, video)) << set.err;
  EXPECT_EQ(ktest::ReadFile(audio), audioBefore);
  EXPECT_TRUE(Contains(Kpreset({"show", video}).out, "Version:            \"2\"\n"));
  EXPECT_TRUE(Contains(Kpreset({"show", video}).out, "ID 200     LONG           3000\n"));
  EXPECT_EQ(ktest::FolderEntries(dir.path()),
            (std::vector<std::string>{"podcast-audio.kpreset", "web-video.kpreset"}));
}

TEST(KpresetSet, GivesAPresetATextOrNumberItLacks) {
  // A header text, a vault's version or a target's ID the file does not hold is set as one it holds:
  // what `-PATH` (or an empty value) took out, PATH=VALUE gives back.
  const std::string lacking =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault/></WriterPreferences><MediaList/><Muxer>"
      "<PropertyVault Version=\"1\"/><Target Name=\"T\"><PropertyVault/></Target></Muxer>"
      "</KestrunePresetFile>";
  const struct {
    std::vector<std::string> edits;
    std::string line;
  } cases[] = {
      {{"Header/Comments=Web, 2027"}, "Header/Comments=Web, 2027\n"},
      {{"Header/FourCC=mp42"}, "Header/FourCC=mp42\n"},
      {{"WriterPreferences/(vault version)=2"}, "WriterPreferences/(vault version)=2\n"},
      {{"Muxer/Target[T]/(vault version)=1"}, "Muxer/Target[T]/(vault version)=1\n"},
      {{"Muxer/Target[T]/ID=3"}, "Muxer/Target[T]/ID=3\n"},
      {{"-Header/Name", "Header/Name=Again"}, "Header/Name=Again\n"},
      {{"-Muxer/(vault version)", "Muxer/(vault version)=4"}, "Muxer/(vault version)=4\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = dir.File("lacking.kpreset");
    ktest::WriteFile(file, ktest::Utf16LeWithBom(lacking));
    const ProcessResult set = Kpreset(Joined({"set", file}, c.edits));
    EXPECT_EQ(set.exitCode, 0) << c.edits.back() << ": " << set.err;
    EXPECT_TRUE(Contains(Kpreset({"show", "--paths", file}).out, c.line)) << c.edits.back();
  }
}

TEST(KpresetSet, RefusesValuesAndPathsThatDoNotFit) {
  // Values are checked as the JSON form checks them; nothing is written for any of these.
  const struct {
    std::string edit;
    std::string message;
  } cases[] = {
      {"Media[Video]/Codec/Bitrate=fast",
       "Media[Video]/Codec/Bitrate: \"fast\" is not a value of a LONG property"},
      {"WriterPreferences/FastStart=true", "WriterPreferences/FastStart: \"true\" is not a value of a BOOL"},
      {"Muxer/Target[MP4 file]/ID=4294967296",
       "Muxer/Target[MP4 file]/ID: \"4294967296\" is not an integer from"},
      {"Header/Name=tab\x01", "Header/Name: control characters cannot be stored"},
      {"WriterPreferences/OutputFolder.optional=yes",
       "WriterPreferences/OutputFolder.optional: \"yes\" is not \"on\" or \"off\""},
      {"WriterPreferences/Nothing=1",
       "WriterPreferences/Nothing: names nothing in this preset (kpreset show --paths lists its paths)"},
      // A mistyped path gets the nearest one the preset has.
      {"Header/Nme=x", "Header/Nme: names nothing in this preset; did you mean \"Header/Name\"?"},
      {"Media[Vidoe]/Width=1",
       "Media[Vidoe]/Width: names nothing in this preset; did you mean \"Media[Video]/Width\"?"},
      {"+Media[Vidoe]/Codec/Tune:WSTRING=film",
       "Media[Vidoe]/Codec: names no vault in this preset, so Tune cannot be added to it; did you mean "
       "\"Media[Video]/Codec\"?"},
      {"-WriterPreferences/Nothing", "WriterPreferences/Nothing: names nothing in this preset"},
      {"+WriterPreferences/FastStart:BOOL=1", "WriterPreferences/FastStart: is there already"},
      {"+MetaData/Standard/Title:WSTRING=x", "MetaData/Standard: names no vault in this preset"},
      {"-Media[Video]", "Media[Video]: cannot be removed"},
      {"Media[Video]=x", "Media[Video]: has no value of its own"},
      {"WriterPreferences/OutputFolder.size=3",
       "WriterPreferences/OutputFolder.size: the size follows from the data"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = CopyOf(dir, "web-video");
    const ProcessResult set = Kpreset({"set", file, c.edit});
    EXPECT_EQ(set.exitCode, 1) << c.edit;
    EXPECT_TRUE(Contains(set.err, "kpreset: " + file + ": " + c.message)) << c.edit << ": " << set.err;
    EXPECT_EQ(ktest::ReadFile(file), ktest::ReadFile(ktest::ExampleFile("web-video", ".kpreset"))) << c.edit;
  }
}

TEST(KpresetSet, BadEditsAreUsageErrorsBeforeAnyFileIsRead) {
  TempDir dir;
  const std::string file = CopyOf(dir, "web-video");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"set", file}, "expected FILE... PATH=VALUE..."},
      {{"set", "Header/Name=x"}, "expected FILE... PATH=VALUE..."},
      // A path without '=' would be taken for a file: say what an edit looks like.
      {{"set", file, "Header/Name"}, "\"Header/Name\" has no value: an edit is PATH=VALUE"},
      {{"set", file, "+WriterPreferences/Overwrite=1"}, "a property is added with its type"},
      {{"set", file, "+WriterPreferences/Overwrite:bool=1"},
       "unknown data type \"bool\": type names are upper case (\"BOOL\")"},
      {{"set", file, "+WriterPreferences/Overwrite:BOOL#x=1"}, "\"x\" is not a property ID"},
      {{"set", file, "-Header/Name=x"}, "a removal takes no value"},
      {{"set", file, "+Header/Custom[New]"}, "an addition takes a value: +PATH:TYPE=VALUE"},
      {{"set", file, "+WriterPreferences/Overwrite:BOOL"}, "an addition takes a value: +PATH:TYPE=VALUE"},
      {{"set", file, "-Nowhere/Name"}, "a path starts with a section"},
      {{"set", file, "Nowhere/Name=x"}, "\"Nowhere/Name=x\" is no edit: a PATH starts with a section"},
      {{"set", file, "Header/Name=x", dir.File("other.kpreset")}, "the files come first"},
      {{"set", file, "--force", "Header/Name=x"}, "unknown option --force"},
      {{"set", dir.File("missing.kpreset"), "+X:bool=1"}, "unknown data type"},
      // A quoted path or value is one JSON string, whole.
      {{"set", file, "Header/Name=\"unclosed"}, "starts with '\"' is a JSON string"},
      {{"set", file, "Header/Name=\"bad \\q\""}, "starts with '\"' is a JSON string"},
      {{"set", file, "Header/Name=\"a\" b"}, "unexpected text after the quoted value"},
      {{"set", file, "\"Header/Name\"x=1"}, "unexpected \"x\" after the quoted path"},
      {{"set", file, "-\"Header/Name\"=1"}, "a removal takes no value"},
  };
  for (const auto& c : cases) {
    const ProcessResult set = Kpreset(c.args);
    EXPECT_EQ(set.exitCode, 64) << c.message;
    EXPECT_TRUE(Contains(set.err, "kpreset: ")) << set.err;
    EXPECT_TRUE(Contains(set.err, c.message)) << c.message << ": " << set.err;
  }
  EXPECT_EQ(ktest::ReadFile(file), ktest::ReadFile(ktest::ExampleFile("web-video", ".kpreset")));
}

TEST(KpresetSet, DryRunPrintsTheDifferencesAndWritesNothing) {
  TempDir dir;
  const std::string file = CopyOf(dir, "web-video");
  const ProcessResult dry = Kpreset({"set", "--dry-run", file, "WriterPreferences/OutputFolder=/srv/out ",
                                     "+WriterPreferences/Overwrite:BOOL=1"});
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_EQ(dry.out, "--- " + file + "\n+++ " + file +
                         " (edited)\n"
                         "WriterPreferences/OutputFolder: \"/home/user/Videos/Web\" -> \"/srv/out \"\n"
                         "WriterPreferences/Overwrite: (none) -> \"1\" (BOOL, ID 4)\n");
  EXPECT_EQ(ktest::ReadFile(file), ktest::ReadFile(ktest::ExampleFile("web-video", ".kpreset")));
  // A dry run reports what a real one would refuse: a value that does not fit, a preset check rejects.
  EXPECT_EQ(Kpreset({"set", "-n", file, "Media[Video]/Codec/Bitrate=fast"}).exitCode, 1);
  const ProcessResult rejected = Kpreset({"set", "-n", file, "-Header/WriterFormatName"});
  EXPECT_EQ(rejected.exitCode, 1);
  EXPECT_TRUE(Contains(rejected.err, "[required-attribute]")) << rejected.err;
  EXPECT_EQ(rejected.out, "");
}

#if !defined(_WIN32)  // POSIX permission bits
TEST(KpresetSet, KeepsTheFilesPermissionsAndLeavesNothingBeside) {
  TempDir dir;
  const std::string file = CopyOf(dir, "podcast-audio");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(Kpreset({"set", file, "Header/Name=Private"}).exitCode, 0);
  EXPECT_EQ(ktest::PermissionBits(file), 0600);
  EXPECT_EQ(ktest::FolderEntries(dir.path()), std::vector<std::string>{"podcast-audio.kpreset"});
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "Name:               \"Private\""));
}
#endif

// Content the reader cannot reach: a second video stream, an attribute it never reads, an element it never
// looks at. An edit made in place keeps it as it is, with a warning; an edit that would write its place
// anew (the vault around it, or the whole file) is refused unless --allow-loss.
class KpresetSetUnreachable : public ::testing::Test {
 protected:
  const std::string media =
      "<Media MediaFormat=\"Video\"><PropertyVault Version=\"1\"><Property Data=\"5\" ID=\"1\" "
      "Name=\"W\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault></Media>";
  const std::string xml =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault Version=\"1\"><Property Data=\"5\" "
      "ID=\"1\" Name=\"P\" Size=\"4\" Type=\"KDataType_LONG\" Extra=\"e\"/></PropertyVault>"
      "</WriterPreferences><MediaList>" +
      media + media +
      "</MediaList><Muxer><PropertyVault Version=\"1\"/></Muxer><Unknown/></KestrunePresetFile>";
  TempDir dir;
  const std::string file = dir.File("two-video.kpreset");
  void SetUp() override { ktest::WriteFile(file, ktest::Utf16LeWithBom(xml)); }
  bool Untouched() const { return ktest::ReadFile(file) == ktest::Utf16LeWithBom(xml); }
  // The file holds `part` as written.
  bool Holds(const std::string& part) const {
    return Contains(ktest::ReadFile(file), ktest::Utf16LeWithBom(part).substr(2));
  }
};

TEST_F(KpresetSetUnreachable, AnEditInPlaceKeepsItAndSaysSo) {
  for (const bool dryRun : {true, false}) {
    std::vector<std::string> args = {"set", file, "Header/Name=A longer name", "Media[Video]/W=6"};
    if (dryRun) args.insert(args.begin() + 1, "--dry-run");
    const ProcessResult set = Kpreset(args);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    for (const char* rule : {"[second-stream]", "[unread-attribute]"})
      EXPECT_TRUE(Contains(set.err, rule)) << set.err;
    EXPECT_TRUE(Contains(set.err, "kpreset: warning: " + file +
                                      ": edited in place; what the reader cannot "
                                      "reach stays in the file unread:"))
        << set.err;
    EXPECT_EQ(Untouched(), dryRun);
  }
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "ID 1       LONG           6\n"));
  EXPECT_TRUE(Holds(media + "</MediaList>")) << "the second stream as it was";
  EXPECT_TRUE(Holds("Extra=\"e\""));  // the attributes in the order the library writes them
  EXPECT_TRUE(Holds("<Unknown/>"));
  const std::string check = Kpreset({"check", file}).out;
  EXPECT_TRUE(Contains(check, "(3 errors")) << check;
}

TEST_F(KpresetSetUnreachable, AnEditThatWritesItsPlaceAnewIsRefusedUnlessAllowed) {
  const struct {
    std::string edit;
    std::string output;  // what would leave it out
    std::vector<std::string> lost;
  } cases[] = {
      // The vault that holds the attribute is written anew; the rest stays.
      {"WriterPreferences/P=7", "this edit", {"[unread-attribute]"}},
      // Removing a header text rebuilds the whole file.
      {"-Header/Version", "a rewrite", {"[unread-attribute]", "[second-stream]"}},
  };
  for (const auto& c : cases) {
    for (const bool dryRun : {true, false}) {
      std::vector<std::string> args = {"set", file, c.edit};
      if (dryRun) args.insert(args.begin() + 1, "--dry-run");
      const ProcessResult set = Kpreset(args);
      EXPECT_EQ(set.exitCode, 1) << c.edit;
      EXPECT_TRUE(Contains(set.err, "kpreset: " + file + " holds content the reader cannot reach, which " +
                                        c.output + " would leave out (--allow-loss accepts the loss):"))
          << set.err;
      for (const auto& rule : c.lost) EXPECT_TRUE(Contains(set.err, rule)) << c.edit << ": " << set.err;
      EXPECT_EQ(Contains(set.err, "[second-stream]"), c.lost.size() > 1) << set.err;
      EXPECT_TRUE(Untouched()) << c.edit;
    }
  }
  // Asked to, it edits all the same and says what goes.
  const ProcessResult allowed = Kpreset({"set", "--allow-loss", file, "WriterPreferences/P=7"});
  EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
  EXPECT_TRUE(Contains(allowed.err, "kpreset: warning: " + file + ":1:")) << allowed.err;
  EXPECT_FALSE(Holds("Extra=\"e\""));
  EXPECT_TRUE(Holds(media + "</MediaList>"));
}

// A vault the reader refuses has no paths: an edit of it names nothing, and says why, so that the
// property the file plainly holds is mended by hand.
TEST(KpresetSet, APathIntoAVaultTheReaderRefusesSaysWhy) {
  TempDir dir;
  const std::string file = dir.File("refused.kpreset");
  const std::string xml =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault Version=\"1\"><Property Data=\"5px\" "
      "ID=\"1\" Name=\"P\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault></WriterPreferences>"
      "<MediaList/><Muxer><PropertyVault Version=\"1\"/></Muxer></KestrunePresetFile>";
  ktest::WriteFile(file, ktest::Utf16LeWithBom(xml));
  for (const std::string edit : {"WriterPreferences/P=5", "+WriterPreferences/Q:LONG=1"}) {
    const ProcessResult set = Kpreset({"set", file, edit});
    EXPECT_EQ(set.exitCode, 1) << edit;
    EXPECT_TRUE(Contains(set.err, "names no")) << edit << ": " << set.err;
    EXPECT_TRUE(Contains(set.err,
                         "; the reader refuses a vault of this file, so no edit reaches its "
                         "properties: 1:170: Property \"P\": \"5px\" is not a value of a LONG property"))
        << edit << ": " << set.err;
    EXPECT_EQ(ktest::ReadFile(file), ktest::Utf16LeWithBom(xml)) << edit;
  }
}

TEST(KpresetSet, EditsAHandWrittenFileInPlaceKeepingItsLayoutAndComments) {
  // The edits go through the setters into the loaded document: outside the vault written anew, the
  // file's layout and comments stay.
  TempDir dir;
  const std::string file = dir.File("hand.kpreset");
  const std::string hand =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">\n  <!-- by hand -->\n"
      "  <Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\">\n    <Custom Name=\"k\" Value=\"v\"/>\n"
      "  </Header>\n  <WriterPreferences>\n    <PropertyVault Version=\"1\">\n      <Property Data=\"5\" "
      "ID=\"1\" Name=\"A\" Size=\"4\" Type=\"KDataType_LONG\"/>\n    </PropertyVault>\n"
      "  </WriterPreferences>\n  <MediaList>\n    <!-- no streams yet -->\n  </MediaList>\n"
      "  <Muxer>\n    <PropertyVault Version=\"1\"/>\n  </Muxer>\n</KestrunePresetFile>\n";
  ktest::WriteFile(file, ktest::Utf16LeWithBom(hand));
  const ProcessResult set = Kpreset({"set", file, "WriterPreferences/A=6", "Header/Name=M"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.err, "");
  const std::string saved = ktest::U8(ktest::Utf16LeUnits(ktest::ReadFile(file).substr(2)));
  for (const char* kept :
       {"\n  <!-- by hand -->\n  <Header Name=\"M\"", "\n    <Custom Name=\"k\" Value=\"v\"/>\n",
        "<MediaList>\n    <!-- no streams yet -->\n  </MediaList>\n  <Muxer>\n"})
    EXPECT_TRUE(Contains(saved, kept)) << kept << "\n" << saved;
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "ID 1       LONG           6\n"));

  // An edit no setter makes in place rewrites the file as the library writes it, and says so.
  const ProcessResult removal = Kpreset({"set", file, "-Header/Custom[k]"});
  EXPECT_EQ(removal.exitCode, 0) << removal.err;
  EXPECT_TRUE(Contains(removal.err, "kpreset: note: " + file + ": rewritten as the library writes it"))
      << removal.err;
  EXPECT_FALSE(Contains(ktest::U8(ktest::Utf16LeUnits(ktest::ReadFile(file).substr(2))), "by hand"));
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "ID 1       LONG           6\n"));

  // A file the library wrote gets no such note.
  const ProcessResult again = Kpreset({"set", file, "WriterPreferences/A=7"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.err, "");
}

TEST(KpresetSet, EveryKindOfEditTheSettersMakeInPlaceKeepsWhatSurroundsIt) {
  // A comment after the root's start tag marks the file: it stays only when the edits are made in the
  // loaded document. The result must read as the same edits made to a copy rebuilt from the JSON form.
  TempDir dir;
  const std::string original = ktest::ReadFile(ktest::ExampleFile("broadcast-archive", ".kpreset"));
  std::string text = ktest::U8(ktest::Utf16LeUnits(original.substr(2)));
  const std::string root = "KestrunePresetSchema.xml\">";
  text.insert(text.find(root) + root.size(), "<!-- mark -->");
  const std::string file = dir.File("marked.kpreset");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(text));
  const std::vector<std::string> edits = {
      "Header/Name=Archive",
      "+Header/Custom[Owner]=ops",
      "WriterPreferences/OutputFolder=/srv/out",
      "Media[Video]/Width=720",
      "Media[Audio]/Codec/CompressionLevel=5",
      "Muxer/Cues=0",
      "Muxer/Target[Checksum sidecar]/Algorithm=1",
      "PreFilters/State=0",
      "PreFilters/PreFilter[20]/Gamma=1.2",
      "PostEncodeCmds/State=0",
      "+PostEncodeCmds/PostEncodeCmd[7]/Retries:LONG=3",
  };
  const ProcessResult set = Kpreset(Joined({"set", file}, edits));
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.err, "");
  EXPECT_TRUE(Contains(ktest::U8(ktest::Utf16LeUnits(ktest::ReadFile(file).substr(2))), "<!-- mark -->"));

  const std::string copy = CopyOf(dir, "broadcast-archive");
  ASSERT_EQ(Kpreset(Joined({"set", copy, "-Header/Custom[Retention]", "+Header/Custom[Retention]=permanent"},
                           edits))
                .exitCode,
            0);
  const ProcessResult diff = Kpreset({"diff", copy, file});
  EXPECT_EQ(diff.exitCode, 0) << diff.out;
}

TEST(KpresetSet, SaysWhenAFileIsSavedInTheLibrarysEncoding) {
  TempDir dir;
  const std::string file = dir.File("utf8.kpreset");
  ktest::WriteFile(file,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><!-- kept -->"
                   "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/><WriterPreferences>"
                   "<PropertyVault Version=\"1\"/></WriterPreferences><MediaList/><Muxer><PropertyVault "
                   "Version=\"1\"/></Muxer></KestrunePresetFile>\n");
  const ProcessResult set = Kpreset({"set", file, "Header/Name=M"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.err, "kpreset: note: " + file + ": saved in UTF-16, the encoding the library writes\n");
  EXPECT_TRUE(Contains(ktest::U8(ktest::Utf16LeUnits(ktest::ReadFile(file).substr(2))), "<!-- kept -->"));
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "Name:               \"M\""));
}

#if defined(KTEST_NO_FILE_LOCKS)
// Where the file system gives no locks, nothing is written unlocked: set and every output refuse, say why
// and what to do instead, and leave the file as it was.
TEST(KpresetSet, AFileSystemWithoutLocksIsRefusedWithTheWayOut) {
  TempDir dir;
  const std::string file = CopyOf(dir, "web-video");
  const std::string json = dir.File("web.json");
  ASSERT_EQ(Kpreset({"json", file, "-o", json}).exitCode, 0);
  auto unlocked = [&](const std::string& command) {
    return KpresetScript("LD_PRELOAD=" + ShellQuoted(KTEST_NO_FILE_LOCKS) +
                         " ASAN_OPTIONS=verify_asan_link_order=0:$ASAN_OPTIONS \"$K\" " + command);
  };
  const ProcessResult set = unlocked("set " + ShellQuoted(file) + " Header/Name=x");
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_TRUE(Contains(
      set.err, "kpreset: cannot lock " + file + ": its file system gives no file locks (No locks available)"))
      << set.err;
  EXPECT_TRUE(Contains(set.err, "edit a copy on a file system that has them (a local disk) and put it back"))
      << set.err;
  for (const std::string& command : {"build " + ShellQuoted(json) + " -o " + ShellQuoted(file),
                                     "copy " + ShellQuoted(file) + " " + ShellQuoted(file)}) {
    const ProcessResult write = unlocked(command);
    EXPECT_EQ(write.exitCode, 1) << command;
    EXPECT_TRUE(Contains(write.err, "cannot lock " + file + ": its file system gives no file locks"))
        << write.err;
    EXPECT_TRUE(Contains(write.err, "write to a file on a file system that has them")) << write.err;
  }
  EXPECT_EQ(ktest::ReadFile(file), ktest::ReadFile(ktest::ExampleFile("web-video", ".kpreset")));
  // A new file is locked too while it is written.
  const ProcessResult fresh =
      unlocked("build " + ShellQuoted(json) + " -o " + ShellQuoted(dir.File("new.kpreset")));
  EXPECT_EQ(fresh.exitCode, 1) << fresh.err;
  EXPECT_TRUE(Contains(fresh.err, "its file system gives no file locks")) << fresh.err;
  EXPECT_FALSE(fs::exists(dir.File("new.kpreset")));
}
#endif

// Runs `kpreset set file edit` for each edit at once; the exit statuses in the same order, and what the
// runs that failed said.
std::vector<int> SetAtOnce(const std::string& file, const std::vector<std::string>& edits,
                           std::string& said) {
  std::vector<int> statuses;
#if defined(_WIN32)
  TempDir errors;
  std::vector<void*> runs;
  for (std::size_t i = 0; i < edits.size(); ++i)
    runs.push_back(
        ktest::StartProcess(KPRESET_PATH, {"set", file, edits[i]}, errors.File(std::to_string(i))));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    statuses.push_back(ktest::FinishProcess(runs[i], 120000));
    if (statuses.back() != 0) said += ktest::ReadFile(errors.File(std::to_string(i)));
  }
#else
  std::string script;
  for (std::size_t i = 0; i < edits.size(); ++i)
    script += "\"$K\" set " + ktest::ShellQuoted(file) + " " + ktest::ShellQuoted(edits[i]) + " & pids[" +
              std::to_string(i) + "]=$!\n";
  script += "for p in \"${pids[@]}\"; do wait \"$p\"; echo $?; done\n";
  const ProcessResult run = ktest::KpresetScript(script);
  said = run.err;
  std::istringstream lines(run.out);
  for (int status = 0; lines >> status;) statuses.push_back(status);
#endif
  return statuses;
}

TEST(KpresetSet, ConcurrentEditsOfOneFileAreAllKept) {
  // Eight runs at once, each changing another property, several rounds: every run reports success and
  // every edit is in the file afterwards. Without the lock most of them were lost.
  TempDir dir;
  const std::string file = CopyOf(dir, "web-video");
  const std::vector<std::string> paths = {"Header/Name",
                                          "Header/Comments",
                                          "Header/FourCC",
                                          "WriterPreferences/OutputFolder",
                                          "WriterPreferences/FileNamePattern",
                                          "Media[Video]/Width",
                                          "Media[Video]/Height",
                                          "Media[Video]/Codec/Bitrate"};
  for (int round = 1; round <= 3; ++round) {
    std::vector<std::string> edits;
    for (std::size_t i = 0; i < paths.size(); ++i)
      edits.push_back(paths[i] + "=" + std::to_string(round * 100 + i));
    std::string said;
    ASSERT_EQ(SetAtOnce(file, edits, said), std::vector<int>(paths.size(), 0)) << "round " << round << "\n"
                                                                               << said;

    const ProcessResult diff = Kpreset({"diff", "--json", ktest::ExampleFile("web-video", ".kpreset"), file});
    const Json report = Json::parse(diff.out);
    std::vector<std::string> changed;
    for (const auto& d : report["differences"])
      changed.push_back(d["path"].get<std::string>() + "=" + d["after"].get<std::string>());
    ASSERT_EQ(changed.size(), paths.size()) << diff.out;
    for (const std::string& edit : edits)
      EXPECT_NE(std::find(changed.begin(), changed.end(), edit), changed.end())
          << "round " << round << ": " << edit << " lost\n"
          << diff.out;
  }
  EXPECT_EQ(ktest::FolderEntries(dir.path()), std::vector<std::string>{"web-video.kpreset"});
}

#if !defined(_WIN32)  // the other program is a POSIX shell holding flock
TEST(KpresetSet, EveryReplacementWaitsForTheLockAnotherProgramHolds) {
  // A shell's flock(1) takes the lock kpreset takes: set, and build and copy onto an existing file, wait
  // for it to be given up before they replace the file.
  TempDir dir;
  const std::string file = CopyOf(dir, "web-video");
  const std::string json = dir.File("web.json");
  ktest::WriteFile(json, ktest::ReadFile(ktest::ExampleFile("web-video", ".json")));
  const std::string commands[] = {
      "\"$K\" set " + ktest::ShellQuoted(file) + " Header/Name=Locked",
      "\"$K\" build " + ktest::ShellQuoted(json) + " -o " + ktest::ShellQuoted(file),
      "\"$K\" copy " + ktest::ShellQuoted(ktest::ExampleFile("podcast-audio", ".kpreset")) + " " +
          ktest::ShellQuoted(file),
  };
  for (const std::string& command : commands) {
    const std::string log = ktest::ShellQuoted(dir.File("log"));
    const ProcessResult run = ktest::KpresetScript(
        "rm -f " + log + "; flock -x " + ktest::ShellQuoted(file) + " sh -c 'sleep 0.5; echo holder >> " +
        log + "' & sleep 0.1; " + command + " && echo kpreset >> " + log + "; wait; cat " + log);
    EXPECT_EQ(run.out, "holder\nkpreset\n") << command << "\n" << run.err;
  }
}
#endif

TEST(KpresetSet, RefusesAnEditThatCheckWouldReject) {
  // The edited preset is checked in memory with check's rules before anything is written.
  const struct {
    std::string edit;
    std::string rule;
  } cases[] = {
      {"-Header/WriterFormatName", "[required-attribute]"},
      {"+Header/Custom[]=1", "[required-attribute]"},
      // Without a version the reader reads no property, so the preset would not read back either: the
      // rule is what says why.
      {"-Header/Version", "[no-preset-version]"},
      {"Header/Version=", "[no-preset-version]"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = CopyOf(dir, "web-video");
    const ProcessResult set = Kpreset({"set", file, c.edit});
    EXPECT_EQ(set.exitCode, 1) << c.edit;
    EXPECT_TRUE(Contains(set.err, "kpreset: " + file + ": ")) << c.edit << ": " << set.err;
    EXPECT_TRUE(Contains(set.err, c.rule)) << c.edit << ": " << set.err;
    EXPECT_TRUE(Contains(set.err, "(left unchanged)")) << c.edit << ": " << set.err;
    EXPECT_TRUE(ktest::ReadFile(file) == ktest::ReadFile(ktest::ExampleFile("web-video", ".kpreset")))
        << c.edit;
  }
}

}  // namespace
}  // namespace ktest
