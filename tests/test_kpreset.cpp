// kpreset driven as a process: the bundled examples, the conversions between the forms of a preset,
// comparison, the schema file, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

// Every example is a pair: the JSON source and the preset file built from it.
std::vector<std::string> ExampleNames() {
  // Called while the tests are registered, before any of them runs, so a new pair in the folder
  // becomes a set of tests without a change here.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KPRESET_EXAMPLES_DIR))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // A directory iterator promises no order; sorting keeps the order of the tests the same on each
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

// `show` names the file on its first line; the rest is the preset's content.
std::string Content(const std::string& shown) { return shown.substr(shown.find('\n') + 1); }

// Names of files and folders directly inside the folder, sorted so that a test can compare the
// whole list and notice a stray or temporary file. It does not descend into subfolders.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- the examples --------------------------------------------------------------------------------

class KpresetExample : public ::testing::TestWithParam<std::string> {
 protected:
  // The parameter is the name both files share: "web-video" gives web-video.json here and
  // web-video.kpreset below.
  std::string Source() const { return ExampleFile(GetParam(), ".json"); }
  std::string Preset() const { return ExampleFile(GetParam(), ".kpreset"); }
  // GoogleTest makes a new fixture object for each test, so no test sees another's output files.
  TempDir dir;
};

TEST_P(KpresetExample, CheckedInFilesAreInStep) {
  // The preset file is what building the JSON source gives, byte for byte, and the JSON source is what
  // the preset file reads as.
  const std::string built = dir.File("built.kpreset");
  // Building goes to the temporary folder, so a failing comparison leaves the checked-in pair as
  // it was.
  const ProcessResult build = Kpreset({"build", Source(), "-o", built});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(ktest::ReadFile(built), ktest::ReadFile(Preset()))
      << "rebuild the examples: cmake --build <build> --target kpreset-update-examples";

  // Without -o the JSON goes to standard output. It is compared as raw text, so key order,
  // indentation and the final line end count too.
  const ProcessResult json = Kpreset({"json", Preset()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.out, ktest::ReadFile(Source()));
}

// Takes the JSON through a freshly built file and back. Unlike the test above it does not read the
// checked-in preset, so it still tells something when only that file is out of date.
TEST_P(KpresetExample, JsonBuildJsonIsIdentical) {
  const std::string built = dir.File("round.kpreset");
  ASSERT_EQ(Kpreset({"build", Source(), "-o", built}).exitCode, 0);
  const ProcessResult again = Kpreset({"json", built, "-o", dir.File("round.json")});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // With -o the JSON goes to the file and standard output stays empty.
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(ktest::ReadFile(dir.File("round.json")), ktest::ReadFile(Source()));
}

TEST_P(KpresetExample, BuiltFileShowsAsTheExample) {
  const std::string built = dir.File("shown.kpreset");
  ASSERT_EQ(Kpreset({"build", Source(), "-o", built}).exitCode, 0);
  const ProcessResult original = Kpreset({"show", Preset()});
  const ProcessResult rebuilt = Kpreset({"show", built});
  ASSERT_EQ(original.exitCode, 0) << original.err;
  ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
  // The first line is the path exactly as it was given. The two paths differ, which is why the
  // comparison below goes through Content.
  EXPECT_EQ(original.out.substr(0, original.out.find('\n')), Preset());
  EXPECT_EQ(Content(rebuilt.out), Content(original.out));
}

TEST_P(KpresetExample, CopyLoadsWithTheSameContent) {
  const std::string copy = dir.File("copy.kpreset");
  const ProcessResult copied = Kpreset({"copy", Preset(), copy});
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  // Equal presets give exit code 0 and no output at all, so a script can rely on either.
  const ProcessResult diff = Kpreset({"diff", Preset(), copy});
  EXPECT_EQ(diff.exitCode, 0) << diff.out;
  EXPECT_EQ(diff.out, "");
  // Compared with the source as well, so the result does not rest on diff alone.
  EXPECT_EQ(Kpreset({"json", copy}).out, ktest::ReadFile(Source()));
}

TEST_P(KpresetExample, PassesCheck) {
  const ProcessResult check = Kpreset({"check", Preset()});
  EXPECT_EQ(check.exitCode, 0) << check.out;
  // Asks for no errors rather than no output: the test leaves room for lines of another severity.
  EXPECT_FALSE(Contains(check.out, ": error: ")) << check.out;
  EXPECT_TRUE(Contains(check.out, "1 file checked: 1 valid, 0 invalid, 0 unreadable")) << check.out;
}

INSTANTIATE_TEST_SUITE_P(Examples, KpresetExample, ::testing::ValuesIn(ExampleNames()), [](const auto& info) {
  // GoogleTest allows only letters, digits and underscores in a test name, so "web-video" becomes
  // web_video. Two examples that differ only in "-" and "_" would collide.
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

// Each example shows what it is there for.
TEST(KpresetExamples, ShowWhatEachIsFor) {
  // The expected lines are whole lines of output with their indentation and column padding. A
  // change to the layout of show has to be repeated here.
  const struct {
    const char* example;
    std::vector<const char*> lines;
  } cases[] = {
      {"web-video",
       {"  Stream 0: Video, codec \"H.264 / AVC\"", "  Stream 1: Audio, codec \"AAC-LC\"",
        "      Bitrate                  ID 200     LONG           2500", "  Target 0: \"MP4 file\", ID 1",
        "    Video codec \"H.264 / AVC\"", "  Custom:             \"Author\" = \"Kestrune presets\""}},
      {"podcast-audio", {"  Stream 0: Audio, codec \"MP3 (LAME)\"", "    Audio codec \"MP3 (LAME)\""}},
      {"broadcast-archive",
       {"Metadata", "  Standard (vault version 1)", "  Custom (vault version 1)", "Filter settings",
        "  Deinterlace:   on", "  Crop:          on, left 8, top 0, right 8, bottom 0, zoom off",
        "  Emulate video: off", "Pre-filters (state 1)", "  Pre-filter 0, ID 12, state 1",
        "Post-encode commands (state 1)", "  Command 1, ID 7",
        "    Fingerprint              ID 602     CUSTOMDATA     4B45535452554E45"}},
      {"optional-settings",
       {"  OutputFolder             ID 2       FOLDER     on  \"/home/user/Captures\"",
        "  OpenWhenDone             ID 5       BOOL       off 1",
        "      FrameRate                ID 102     FLOAT      on  30",
        "      PixelAspectRatio         ID 103     RATIO      off 0;1:1",
        "      MaxBitrate               ID 251     DWORD      on  6000",
        "      Speed                    ID 253     ENUMLONG   off 4",
        "      TileColumns              ID 254     EXENUM     on  1;0200",
        "      RateControl              ID 255     GROUP      on  1",
        "    Title                    ID 330     WSTRING    off \"\""}},
  };
  for (const auto& c : cases) {
    const ProcessResult shown = Kpreset({"show", ExampleFile(c.example, ".kpreset")});
    ASSERT_EQ(shown.exitCode, 0) << c.example << ": " << shown.err;
    // The line breaks on both sides make this a match of the full line, so "ID 1" cannot pass on
    // the strength of "ID 12". The first line of the output could not be matched this way, as no
    // break precedes it.
    for (const char* line : c.lines)
      EXPECT_TRUE(Contains(shown.out, std::string("\n") + line + "\n")) << c.example << ": " << line;
  }
  // The audio-only example has no video stream anywhere.
  EXPECT_FALSE(Contains(Kpreset({"show", ExampleFile("podcast-audio", ".kpreset")}).out, "Video"));
}

// ---- show ---------------------------------------------------------------------------------------

TEST(KpresetShow, ReportsAnUnreadableFileAndShowsTheOthers) {
  TempDir dir;
  ktest::WriteFile(dir.File("junk.kpreset"), "this is not XML");
  // The two bad files stand between two good ones, so the last preset appears only if show carries
  // on after a failure.
  const ProcessResult shown =
      Kpreset({"show", ExampleFile("web-video", ".kpreset"), dir.File("missing.kpreset"),
               dir.File("junk.kpreset"), ExampleFile("podcast-audio", ".kpreset")});
  // One unreadable file is enough for exit code 1, even though the others were shown.
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_TRUE(Contains(shown.out, "Web video 720p")) << shown.out;
  EXPECT_TRUE(Contains(shown.out, "Podcast (MP3, 128 kbit/s)")) << shown.out;
  EXPECT_TRUE(Contains(shown.err, "kpreset: " + dir.File("missing.kpreset") + ": No such file or directory"))
      << shown.err;
  // Only the prefix is fixed here; the wording for input that is not XML is checked in
  // KpresetMessages.
  EXPECT_TRUE(Contains(shown.err, "kpreset: " + dir.File("junk.kpreset") + ": ")) << shown.err;
}

TEST(KpresetShow, HandsOutTheWriterFormatNameAsTheLibraryDoes) {
  // A legacy writer name is stored as given and handed out under its current name, which json and show
  // carry; build says so.
  TempDir dir;
  Json source = Json::parse(ktest::ReadFile(ExampleFile("podcast-audio", ".json")));
  // The rest of the example stays as it is, so the writer name is the one difference from a source
  // known to build.
  source["header"]["writerFormatName"] = "Norvane Glint Video 2";
  ktest::WriteFile(dir.File("legacy.json"), source.dump());
  const ProcessResult build = Kpreset({"build", dir.File("legacy.json"), "-o", dir.File("legacy.kpreset")});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // The note goes to standard error while the build still succeeds: the replaced name is reported
  // and not refused.
  EXPECT_TRUE(
      Contains(build.err, "note: Header/WriterFormatName: \"Norvane Glint Video 2\" -> \"GLT | G4T\""))
      << build.err;
  // The preset is UTF-16, so the name is searched for in that form. The first two bytes are the
  // byte order mark, which stands only at the start of a file and would never match in the middle.
  EXPECT_TRUE(Contains(ktest::ReadFile(dir.File("legacy.kpreset")),
                       ktest::Utf16LeWithBom("Norvane Glint Video 2").substr(2)));
  EXPECT_TRUE(
      Contains(Kpreset({"show", dir.File("legacy.kpreset")}).out, "Writer format name: \"GLT | G4T\""));
  // json hands out the current name too, so JSON made from a legacy preset does not bring the old
  // name back.
  EXPECT_EQ(Json::parse(Kpreset({"json", dir.File("legacy.kpreset")}).out)["header"]["writerFormatName"],
            "GLT | G4T");
}

// Quotes, backslashes and line breaks inside a value are escaped as diff escapes them, so that a value's
// own quotes and separators cannot be taken for the quoting.
TEST(KpresetShow, EscapesValuesAsDiffDoes) {
  TempDir dir;
  Json source = Json::parse(ktest::ReadFile(ExampleFile("optional-settings", ".json")));
  // Holds the three things to escape: quotes, a backslash and a line break. Unescaped, the break
  // would split the value over two lines of output.
  source["header"]["comments"] = "a \"b\" c\\d\ne";
  // The second writer preference of this example is a text property that is switched off, hence
  // the "off" in the line expected below.
  source["writerPreferences"]["properties"][1]["data"] = "say \"hi\"";
  ktest::WriteFile(dir.File("quoted.json"), source.dump());
  ASSERT_EQ(Kpreset({"build", dir.File("quoted.json"), "-o", dir.File("quoted.kpreset")}).exitCode, 0);
  const std::string shown = Kpreset({"show", dir.File("quoted.kpreset")}).out;
  EXPECT_TRUE(Contains(shown, R"(Comments:           "a \"b\" c\\d\ne")")) << shown;
  EXPECT_TRUE(Contains(shown, R"(WSTRING    off "say \"hi\"")")) << shown;
  // The example comes first, so the changed text stands on the right of the arrow.
  const std::string diff =
      Kpreset({"diff", ExampleFile("optional-settings", ".kpreset"), dir.File("quoted.kpreset")}).out;
  EXPECT_TRUE(Contains(diff, R"(-> "a \"b\" c\\d\ne")")) << diff;
}

// An XML 1.1 preset may hold control characters as references (an XML 1.0 one holds C1 controls as
// they are); in names, and in the attribute values messages quote, they are escaped as in a value, so
// that a file cannot send the terminal escape sequences (clear the screen, retitle the window), with
// ESC or with the one-character CSI and OSC of C1.
TEST(KpresetShow, ControlCharactersInAPresetReachNoTerminal) {
  TempDir dir;
  const std::string preset = dir.File("escapes.kpreset");
  // Written directly, because build refuses control characters in its JSON source. The characters
  // sit in a custom entry's name and value, in a property's name, and in an ID, which is therefore
  // no number.
  ktest::WriteFile(
      preset,
      ktest::Utf16LeWithBom(
          "<?xml version=\"1.1\"?><KestrunePresetFile><Header Version=\"1\"><Custom Name=\"k&#x1B;[2J\" "
          "Value=\"v\"/><Custom Name=\"c1\" "
          "Value=\"&#x9B;2J&#x9D;0;t&#x9C;\"/></Header><WriterPreferences><PropertyVault "
          "Version=\"1\"><Property Data=\"1\" "
          "ID=\"1\" "
          "Name=\"n&#x1B;]0;title&#x7;\" Size=\"4\" "
          "Type=\"KDataType_LONG\"/></PropertyVault></WriterPreferences>"
          "<Muxer><PropertyVault Version=\"1\"><Property Data=\"1\" ID=\"2&#x1B;[5m\" Name=\"m\" Size=\"4\" "
          "Type=\"KDataType_LONG\"/></PropertyVault></Muxer></KestrunePresetFile>"));
  struct Case {
    std::vector<std::string> command;
    std::vector<std::string> shown;  // each escaped text, on either stream
  };
  // Each command prints a different part of the preset, so each row lists the escaped texts that
  // command has to show. check is matched by the ID it quotes in its message.
  const Case cases[] = {
      {{"show", preset},
       {"Custom:             \"k\\u001B[2J\"", "\"n\\u001B]0;title\\u0007\"", "2\\u001B[5m",
        "\\u009B2J\\u009D0;t\\u009C"}},
      {{"show", "--paths", preset}, {"k\\u001B[2J", "n\\u001B]0;title\\u0007"}},
      {{"diff", preset, ExampleFile("web-video", ".kpreset")}, {"k\\u001B[2J", "2\\u001B[5m", "\\u009B2J"}},
      {{"check", preset}, {"ID=\"2\\u001B[5m\""}},
  };
  for (const Case& c : cases) {
    const ProcessResult run = Kpreset(c.command);
    // ESC is a single byte, while U+009B and U+009D take two bytes in UTF-8, C2 9B and C2 9D. The
    // search is for those pairs, since 9B or 9D alone can be part of another character.
    for (const char* control : {"\x1B", "\xC2\x9B", "\xC2\x9D"})
      EXPECT_FALSE(Contains(run.out + run.err, control)) << c.command[0] << ": " << run.out << run.err;
    // Looking for the escaped text as well keeps the test from passing when a command leaves the
    // part out altogether.
    for (const std::string& text : c.shown)
      EXPECT_TRUE(Contains(run.out + run.err, text)) << c.command[0] << ": " << text << "\n"
                                                     << run.out << run.err;
  }
}

// `show --paths` lists what set can change, in the form set takes: every line given back to set on a
// copy changes nothing, and each one names its part (a changed value shows in diff at that path).
TEST(KpresetShow, PathsAreTheEditsSetTakes) {
  // The first example has optional switches, the second metadata, filters and commands, so between
  // them the paths cover many kinds of part.
  for (const char* example : {"optional-settings", "broadcast-archive"}) {
    TempDir dir;
    const std::string original = ExampleFile(example, ".kpreset");
    const ProcessResult paths = Kpreset({"show", "--paths", original});
    ASSERT_EQ(paths.exitCode, 0) << paths.err;
    std::vector<std::string> lines;
    std::istringstream in(paths.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Keeps the round trip from passing on an empty or nearly empty list, which would change
    // nothing either.
    ASSERT_GT(lines.size(), 20u) << paths.out;

    const std::string copy = dir.File("copy.kpreset");
    // set edits the file in place, so it gets a copy and the checked-in example stays as it is.
    fs::copy_file(original, copy);
    std::vector<std::string> args = {"set", copy};
    // All the lines go into one command, each as one argument, just as show printed them.
    args.insert(args.end(), lines.begin(), lines.end());
    const ProcessResult same = Kpreset(args);
    ASSERT_EQ(same.exitCode, 0) << example << ": " << same.err;
    EXPECT_EQ(Kpreset({"diff", original, copy}).exitCode, 0) << example;

    // A property's value line is its path in diff.
    const std::string& property = *std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      // Picks a codec property's value and passes over the vault version and the optional
      // switches, which are also edits but not values. Both examples need at least one such line,
      // since the result is used at once.
      return line.rfind("Media[", 0) == 0 && line.find("/Codec/") != std::string::npos &&
             line.find("(vault version)") == std::string::npos &&
             line.find(".optional=") == std::string::npos;
    });
    // Cut at the first equals sign, which works because the names in these two examples contain
    // none.
    const std::string path = property.substr(0, property.find('='));
    // The copy still equals the original at this point, so the difference found next comes from
    // this one edit. The property picked has to accept 7 and must not hold it already.
    ASSERT_EQ(Kpreset({"set", copy, path + "=7"}).exitCode, 0) << property;
    EXPECT_TRUE(Contains(Kpreset({"diff", original, copy}).out, "\n" + path + ": ")) << property;
  }
  // Several files: each block under its file's name, as show prints them.
  const ProcessResult two = Kpreset(
      {"show", "--paths", ExampleFile("web-video", ".kpreset"), ExampleFile("podcast-audio", ".kpreset")});
  // With rfind limited to position 0 this is a test for the start of the output: the file name
  // comes first, then its lines.
  EXPECT_EQ(two.out.rfind(ExampleFile("web-video", ".kpreset") + "\nHeader/Name=", 0), 0u) << two.out;
  // A blank line separates the blocks, and the name of the second file follows it.
  EXPECT_TRUE(Contains(two.out, "\n\n" + ExampleFile("podcast-audio", ".kpreset") + "\nHeader/Name="))
      << two.out;
}

// Awkward texts come out of show --paths in a form set takes back unchanged: each part is one line, and
// setting the lines of one preset onto another of the same shape makes the two equal.
TEST(KpresetShow, PathLinesCarryAwkwardTextsBackToSet) {
  // Line ends, outer blanks, quotes, a backslash, an equals sign and an empty text could each be
  // cut, split or taken for syntax on the way through a line.
  const std::vector<std::string> texts = {"two\nlines",
                                          "cr\r\nlf",
                                          "lone\rcr",
                                          "tab\there",
                                          "  padded  ",
                                          "\"quoted\"",
                                          "say \"hi\" \\ bye",
                                          "Vid\u00e9o \u2013 \u65e5\u672c",
                                          "a=b",
                                          ""};
  // Names become part of a path, so these contain the characters the path itself uses: the equals
  // sign, the slash and the brackets, besides a line break and letters outside ASCII.
  const std::vector<std::string> names = {"Rate=Fast", "Audio/Video", "Line\nbreak", "Br[ack]et",
                                          "\u00dcn\u00efcode"};
  // Builds the same preset twice with different texts. The names, IDs and number of entries do not
  // depend on the flag; if they did, the paths of one preset would not fit the other.
  auto form = [&](bool awkward) {
    Json json = Json::parse(ktest::ReadFile(ExampleFile("optional-settings", ".json")));
    // The index wraps around the list, so the shifted uses below need no bounds of their own: i +
    // 7 with i = 3 is 10 and takes the first text again.
    auto text = [&](std::size_t i) { return awkward ? texts[i % texts.size()] : std::string("x"); };
    json["header"]["name"] = text(0);
    json["header"]["comments"] = text(1);
    json["header"]["custom"] = Json::array();
    auto& properties = json["writerPreferences"]["properties"];
    for (std::size_t i = 0; i < names.size(); ++i) {
      json["header"]["custom"].push_back({{"name", names[i]}, {"value", text(i + 2)}});
      // IDs run from 20 to 24 here and from 40 to 49 in the next loop, so the two groups of added
      // properties cannot share one.
      properties.push_back({{"name", names[i]}, {"id", 20 + i}, {"type", "WSTRING"}, {"data", text(i + 7)}});
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      properties.push_back(
          {{"name", "Text" + std::to_string(i)}, {"id", 40 + i}, {"type", "WSTRING"}, {"data", text(i)}});
    return json.dump(2);
  };
  TempDir dir;
  // Both presets have to exist before the edits: the awkward one supplies the lines, the plain one
  // receives them.
  for (const bool awkward : {true, false}) {
    const std::string name = awkward ? "awkward" : "plain";
    ktest::WriteFile(dir.File(name + ".json"), form(awkward));
    const ProcessResult build =
        Kpreset({"build", dir.File(name + ".json"), "-o", dir.File(name + ".kpreset")});
    ASSERT_EQ(build.exitCode, 0) << build.err;
  }
  const ProcessResult paths = Kpreset({"show", "--paths", dir.File("awkward.kpreset")});
  ASSERT_EQ(paths.exitCode, 0) << paths.err;
  std::vector<std::string> args = {"set", dir.File("plain.kpreset")};
  std::istringstream in(paths.out);
  // Splitting at line breaks is itself part of the check. A raw break in a name or value would
  // turn one edit into two broken arguments.
  for (std::string line; std::getline(in, line);) args.push_back(line);
  const ProcessResult set = Kpreset(args);
  ASSERT_EQ(set.exitCode, 0) << set.err << paths.out;
  // The plain preset held "x" for each text, so equality here means that each one was set, the
  // empty one included.
  const ProcessResult diff = Kpreset({"diff", dir.File("awkward.kpreset"), dir.File("plain.kpreset")});
  EXPECT_EQ(diff.exitCode, 0) << diff.out << paths.out;
  // Plain values stay as they are, for grep and for the eye; the others are JSON strings, as diff quotes.
  EXPECT_TRUE(Contains(paths.out, "\nHeader/Custom[Audio/Video]=\"tab\\there\"\n")) << paths.out;
  // Text8 holds "a=b" and is printed unquoted: the first equals sign ends the path, and the rest
  // is the value.
  EXPECT_TRUE(Contains(paths.out, "\nWriterPreferences/Text8=a=b\n")) << paths.out;
  EXPECT_TRUE(Contains(paths.out, "\nWriterPreferences/Text7=Vid\u00e9o \u2013 \u65e5\u672c\n")) << paths.out;
}

// A folder stands for every preset below it, as check takes it, whatever its name; one without presets is
// an error.
TEST(KpresetSet, AFolderEditsEveryPresetBelowIt) {
  TempDir dir;
  // The second folder name is outside ASCII, given as UTF-8 bytes, and goes through the same
  // steps.
  for (const std::string folder :
       {"presets", "\xD0\x9F\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD1\x82\xD1\x8B-\xE9\xA2\x84"}) {
    SCOPED_TRACE(folder);
    // u8path reads the name as UTF-8. A path made from a plain string would go through the ANSI
    // code page on Windows and name another folder.
    const auto in = [&](const std::string& name) { return fs::u8path(dir.File(folder + "/" + name)); };
    fs::create_directories(in("audio"));
    fs::copy_file(ExampleFile("web-video", ".kpreset"), in("web.kpreset"));
    // Lies one level down and has its extension in capitals, so it is edited only if the search
    // descends and ignores case.
    fs::copy_file(ExampleFile("podcast-audio", ".kpreset"), in("audio/podcast.KPRESET"));
    // A file that is not a preset has to be passed over in silence: the run below must succeed and
    // leave its bytes alone.
    ktest::WriteFile(dir.File(folder + "/notes.txt"), "not a preset");
    const ProcessResult run = Kpreset({"set", dir.File(folder), "Media[Audio]/Codec/Bitrate=192"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* file : {"/web.kpreset", "/audio/podcast.KPRESET"})
      EXPECT_TRUE(Contains(Kpreset({"show", "--paths", dir.File(folder + file)}).out,
                           "\nMedia[Audio]/Codec/Bitrate=192\n"))
          << file;
    EXPECT_EQ(ktest::ReadFile(dir.File(folder + "/notes.txt")), "not a preset");
  }
  fs::create_directories(dir.File("empty"));

  // The edit itself is well formed, so the failure is about the folder: finding nothing to edit is
  // an error and not a success with no work.
  const ProcessResult none = Kpreset({"set", dir.File("empty"), "Header/Name=x"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(Contains(none.err, dir.File("empty") + ": no presets found")) << none.err;
}

// help set says how a path is built, with examples of each kind of edit.
TEST(KpresetSet, HelpGivesThePathGrammar) {
  const ProcessResult help = Kpreset({"help", "set"});
  ASSERT_EQ(help.exitCode, 0);
  // The parts are matched as literal text, so rewording the help for set means changing this list
  // too.
  for (const char* part :
       {"kpreset show --paths", "Media[Video#2]", "Muxer/Target[TARGET]/Codec[KIND]", "Header/Custom[ENTRY]",
        "PATH.optional", "a PATH or VALUE that starts with a double quote is a JSON string",
        "Example: kpreset set web.kpreset 'Media[Video]/Codec/Bitrate=5000'"})
    EXPECT_TRUE(Contains(help.out, part)) << part;
}

// ---- what the input looks like ------------------------------------------------------------------

// A file that is not what the command reads gets a message saying what it looks like and what to run,
// with no result code in it.
TEST(KpresetMessages, SayWhatTheInputIsAndWhatToRun) {
  TempDir dir;
  // A complete preset without an XML declaration, so that a case can put a contradicting one in
  // front or cut off the end tag.
  const std::string body =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault/></WriterPreferences><MediaList/><Muxer/>"
      "</KestrunePresetFile>";
  const struct {
    const char* command;
    const char* file;
    std::string bytes;
    int exitCode;
    const char* message;
  } cases[] = {
      {"show", "form.json", ktest::ReadFile(ExampleFile("web-video", ".json")), 1,
       "this is kpreset's JSON form: use kpreset build"},
      {"show", "empty.kpreset", "", 1, "the file is empty"},
      {"show", "notes.txt", "Bitrate 2500\nSize 720p\n", 1, "a text file, not a preset file"},
      {"show", "other.xml", "<?xml version=\"1.0\"?>\n<!-- drawing -->\n<svg width=\"1\"/>", 1,
       "XML whose root element is <svg>, not a preset file (<KestrunePresetFile>)"},
      {"show", "utf8-on-utf16.kpreset",
       ktest::Utf16LeWithBom("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body), 1,
       "the XML declaration names encoding \"UTF-8\", but the file is UTF-16"},
      {"json", "utf8-on-utf16.kpreset",
       ktest::Utf16LeWithBom("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body), 1,
       "the XML declaration names encoding \"UTF-8\", but the file is UTF-16"},
      // A UTF-16 name on 8-bit bytes is read as UTF-8, so it is not why this one fails: the broken tag is.
      {"show", "broken-utf16-on-utf8.kpreset",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body.substr(0, body.rfind("</")) + "</Kestrune>", 1,
       "not a preset the reader can parse (kpreset check shows where)"},
      {"build", "preset.kpreset", ktest::ReadFile(ExampleFile("web-video", ".kpreset")), 1,
       "this is a preset file, not kpreset's JSON form: use kpreset json"},
      {"build", "empty.json", "", 1, "the file is empty"},
      // What Windows PowerShell's `>` makes of `kpreset json`.
      {"build", "utf16.json", ktest::Utf16LeWithBom(ktest::ReadFile(ExampleFile("web-video", ".json"))), 1,
       "this is JSON in UTF-16; kpreset reads its JSON form in UTF-8"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.file);
    ktest::WriteFile(path, c.bytes);
    std::vector<std::string> args{c.command, path};
    // build cannot run without an output, so it gets one; show and json take the file alone.
    if (std::string(c.command) == "build") args.insert(args.end(), {"-o", dir.File("out.kpreset")});
    const ProcessResult run = Kpreset(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.command << " " << c.file << ": " << run.err;
    // The message has to follow the path directly. More text may come after it.
    EXPECT_TRUE(Contains(run.err, "kpreset: " + path + ": " + c.message))
        << c.command << " " << c.file << ": " << run.err;
    // Result codes never reach the user (the temporary folder's random name may hold "0x").
    std::string words = run.err;
    // Takes out each occurrence of the folder's path, not just the first, because a message may
    // name it more than once. Each pass shortens the text, so the loop ends.
    for (std::size_t at = words.find(dir.path()); at != std::string::npos; at = words.find(dir.path()))
      words.erase(at, dir.path().size());
    EXPECT_FALSE(Contains(words, "0x")) << c.command << " " << c.file << ": " << run.err;
    EXPECT_FALSE(Contains(words, "ErrorLoadFailed")) << c.command << " " << c.file << ": " << run.err;
    // A refused source leaves no output behind. In the rows for show and json this holds anyway,
    // as they are not given the name.
    EXPECT_FALSE(fs::exists(dir.File("out.kpreset"))) << c.command << " " << c.file;
  }
  // The reader reads this one by its bytes; the contradiction is a warning.
  ktest::WriteFile(dir.File("utf16-on-utf8.kpreset"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body);
  // The reverse contradiction, UTF-8 named on a UTF-16 file, is an error in the table above. Here
  // the preset is shown and the exit code stays 0.
  const ProcessResult warned = Kpreset({"show", dir.File("utf16-on-utf8.kpreset")});
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_TRUE(Contains(warned.err, "kpreset: warning: " + dir.File("utf16-on-utf8.kpreset") +
                                       ": the XML declaration names encoding \"UTF-16\", but the file has "
                                       "8-bit characters (UTF-8)"))
      << warned.err;
}

// ---- schema, version, help ----------------------------------------------------------------------

TEST(KpresetSchema, WritesTheLibrarysSchemaFile) {
  TempDir dir;
  // The argument is the folder; the command chooses the file name itself.
  const ProcessResult written = Kpreset({"schema", dir.path()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const std::string bytes = ktest::ReadFile(dir.File("KestrunePresetSchema.xml"));
  // The size gives a short message when the lengths differ. A change to the schema has to be made
  // here as well as in the data file.
  EXPECT_EQ(bytes.size(), 11406u);
  EXPECT_EQ(bytes, ktest::ReadFile(ktest::DataPath("KestrunePresetSchema.xml")));
  // The list has one entry, so nothing else was left in the folder.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"KestrunePresetSchema.xml"});
}

TEST(KpresetCommandLine, VersionAndHelpForEveryCommand) {
  const ProcessResult version = Kpreset({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kpreset ", 0), 0u) << version.out;
  // The list is written out, so a new command is covered only once it is added here.
  for (const char* command : {"show", "json", "build", "copy", "diff", "set", "check", "schema"}) {
    const ProcessResult help = Kpreset({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_TRUE(Contains(help.out, "Usage: kpreset " + std::string(command))) << command << ": " << help.out;
  }
  EXPECT_TRUE(Contains(Kpreset({"--help"}).out, "Exit codes:"));
}

// ---- bad input ----------------------------------------------------------------------------------

// Broken JSON sources: each gets a message naming the place, a failure, and no output file.
TEST(KpresetBuild, RefusesBadJsonNamingThePlace) {
  // A property that is valid in itself, so the case that uses it fails because of the stream it
  // belongs to and for no other reason.
  const std::string property = R"({"name": "Bitrate", "id": 1, "type": "LONG", "data": "5"})";
  // Adds the format marker and a header, so that a case has nothing wrong but its own part. The
  // body begins with a comma because it continues the object.
  auto preset = [](const std::string& body) {
    return R"({"kpreset": 1, "header": {"version": "1"})" + body + "}";
  };
  // The expected messages give the place as a path of keys and indexes counted from 0: the second
  // stream is media[1]. A property's name follows in parentheses when its value is at fault.
  const struct {
    const char* what;
    std::string json;
    const char* message;
  } cases[] = {
      {"not JSON", "{\"kpreset\": 1,", "not valid JSON"},
      {"not an object", "[1, 2]", "(top level): expected an object"},
      {"no format marker", R"({"header": {}})", "kpreset: required"},
      {"other format version", R"({"kpreset": 2, "header": {}})", "kpreset: expected 1"},
      {"misspelt key", R"({"kpreset": 1, "header": {"nmae": "x"}})", "header.nmae: unknown key"},
      {"wrong type", R"({"kpreset": 1, "header": {"name": 5}})", "header.name: expected a string"},
      {"bad kind", preset(R"(, "media": [{"kind": "Sideways"}])"),
       "media[0].kind: expected \"Audio\", \"Video\" or \"Unknown\""},
      {"id out of range",
       preset(
           R"(, "writerPreferences": {"properties": [{"name": "A", "id": -1, "type": "LONG", "data": "1"}]})"),
       "writerPreferences.properties[0].id: expected an integer from 0 to 4294967295"},
      {"unknown type",
       preset(
           R"(, "writerPreferences": {"properties": [{"name": "A", "id": 1, "type": "LONGER", "data": "1"}]})"),
       "writerPreferences.properties[0].type: unknown data type \"LONGER\""},
      {"value the class refuses",
       preset(
           R"(, "media": [{"kind": "Video", "codec": {"name": "c", "vault": {"properties": [{"name": "Bitrate", "id": 1, "type": "LONG", "data": "fast"}]}}}])"),
       "media[0].codec.vault.properties[0] (Bitrate): \"fast\" is not a value of a LONG property"},
      {"type a file cannot carry",
       preset(
           R"(, "writerPreferences": {"properties": [{"name": "A", "id": 1, "type": "DOUBLE", "data": "1"}]})"),
       "a property of type DOUBLE cannot be stored in a preset"},
      {"custom data switchable",
       preset(
           R"(, "writerPreferences": {"properties": [{"name": "A", "id": 1, "type": "CUSTOMDATA", "optional": "on", "data": "00"}]})"),
       "a property of type CUSTOMDATA cannot be switchable"},
      {"second stream of a kind with a vault",
       preset(R"(, "media": [{"kind": "Audio"}, {"kind": "Audio", "vault": {"properties": [)" + property +
              "]}}]"),
       "media[1]: only the first Audio stream can carry a vault or a codec"},
      {"two target codecs of a kind",
       preset(
           R"(, "muxer": {"targets": [{"name": "t", "codecs": [{"kind": "Video", "vault": {"properties": []}}, {"kind": "Video", "vault": {"properties": []}}]}]})"),
       "muxer.targets[0].codecs[1]: a second Video codec"},
      {"flag beyond 8 bits", preset(R"(, "filterSettings": {"deinterlace": 256})"),
       "filterSettings.deinterlace: expected an integer from 0 to 255"},
      {"zero character", R"({"kpreset": 1, "header": {"name": "a\u0000b"}})",
       "header.name: a zero character cannot be stored"},
      {"control character", R"({"kpreset": 1, "header": {"comments": "a\u000cb"}})",
       "header.comments: control characters cannot be stored in a preset"},
      {"non-character", R"({"kpreset": 1, "header": {"fourCC": "\uffff"}})",
       "header.fourCC: U+FFFE and U+FFFF cannot be stored in a preset"},
  };
  for (const auto& c : cases) {
    // A folder for each case, so the listing at the end shows what this one build left behind.
    TempDir dir;
    ktest::WriteFile(dir.File("bad.json"), c.json);
    const ProcessResult build = Kpreset({"build", dir.File("bad.json"), "-o", dir.File("out.kpreset")});
    EXPECT_EQ(build.exitCode, 1) << c.what;
    EXPECT_TRUE(Contains(build.err, "kpreset: " + dir.File("bad.json") + ":1:"))
        << c.what << ": " << build.err;
    // The JSON library puts this marker at the start of its own exception texts; a user should get
    // kpreset's wording instead.
    EXPECT_FALSE(Contains(build.err, "json.exception")) << c.what << ": " << build.err;
    EXPECT_TRUE(Contains(build.err, c.message)) << c.what << ": " << build.err;
    EXPECT_EQ(build.out, "") << c.what;
    // Neither an output nor a temporary file may remain beside the source.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"bad.json"}) << c.what;
  }
}

TEST(KpresetBuild, AFailedBuildLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string out = dir.File("out.kpreset");
  ktest::WriteFile(out, "old content");
  // Fails on the type of a key, while the source is being read. The second source is well formed
  // as far as the data, where 2 is not a BOOL value, so the two builds stop at different points.
  ktest::WriteFile(dir.File("bad.json"), R"({"kpreset": 1, "header": {"name": 7}})");
  EXPECT_EQ(Kpreset({"build", dir.File("bad.json"), "-o", out}).exitCode, 1);
  ktest::WriteFile(
      dir.File("refused.json"),
      R"({"kpreset": 1, "header": {"version": "1"}, "writerPreferences": {"properties": [{"name": "A", "id": 1, "type": "BOOL", "data": "2"}]}})");
  EXPECT_EQ(Kpreset({"build", dir.File("refused.json"), "-o", out}).exitCode, 1);
  EXPECT_EQ(ktest::ReadFile(out), "old content");
  // The extra parentheses are needed: the macro would otherwise split the braced list at its
  // commas.
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"bad.json", "out.kpreset", "refused.json"}));

  // A good build replaces it.
  ASSERT_EQ(Kpreset({"build", ExampleFile("web-video", ".json"), "-o", out}).exitCode, 0);
  // The old text is gone altogether, since the result equals the checked-in preset byte for byte.
  EXPECT_EQ(ktest::ReadFile(out), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
}

// A CUSTOMDATA or UNKNOWN property without data has no bytes, and the library saves no such property:
// the file written would lack it, which is a loss and no empty text that reads back as none. One a file
// holds is refused as check reports it, before anything is saved; one a source or an edit makes, when
// the saved preset does not read back.
TEST(KpresetCommands, APropertyWithoutBytesIsALossThatIsRefused) {
  // Opens the properties list and leaves it open. A row adds one more property and then closes the
  // list, the preferences and the whole object with "]}}".
  const std::string head =
      R"({"kpreset": 1, "header": {"name": "N", "writerFormatName": "W", "version": "1"}, "writerPreferences": )"
      R"({"version": "1", "properties": [{"name": "Level", "id": 1, "type": "LONG", "data": "3"}, )";
  // One byte of data, 0A, so this property can be saved. The rows that use it start from a good
  // preset and lose the bytes, or add a property without any, through the edit.
  const std::string blob = R"({"name": "Blob", "id": 2, "type": "CUSTOMDATA", "data": "0A"})";
  // Written out by hand, since build refuses to make such a file: Blob has Size 0 and no Data
  // attribute.
  const std::string withoutBytes =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault Version=\"1\"><Property Data=\"3\" ID=\"1\" "
      "Name=\"Level\" Size=\"4\" Type=\"KDataType_LONG\"/><Property ID=\"2\" Name=\"Blob\" Size=\"0\" "
      "Type=\"KDataType_CUSTOMDATA\"/></PropertyVault></WriterPreferences><MediaList/><Muxer><PropertyVault "
      "Version=\"1\"/></Muxer></KestrunePresetFile>";
  const char* kNotReadBack = "would not read back as given";
  const char* kUnsaved = "Property \"Blob\" holds no data";
  // In the last row the new property is reported with ID 3, the next one after Level with 1 and
  // Blob with 2.
  const struct {
    const char* what;
    std::string json;  // a source to build, or empty: the file above
    std::vector<std::string> args;
    std::vector<std::string> said;  // in the refusal
  } cases[] = {
      {"build, custom data",
       head + R"({"name": "Blob", "id": 2, "type": "CUSTOMDATA", "data": ""}]}})",
       {"build", "in.json", "-o", "out.kpreset"},
       {kNotReadBack, "WriterPreferences/Blob: \"\" -> (none) (CUSTOMDATA, ID 2)"}},
      {"build, unknown type",
       head + R"({"name": "Raw", "id": 2, "type": "UNKNOWN", "data": ""}]}})",
       {"build", "in.json", "-o", "out.kpreset"},
       {kNotReadBack, "WriterPreferences/Raw: \"\" -> (none) (UNKNOWN, ID 2)"}},
      {"copy", "", {"copy", "in.kpreset", "out.kpreset"}, {kUnsaved, "--allow-loss"}},
      {"set, another property of its vault",
       "",
       {"set", "in.kpreset", "WriterPreferences/Level=4"},
       {kUnsaved, "--allow-loss"}},
      {"set, data cleared",
       head + blob + "]}}",
       {"set", "in.kpreset", "WriterPreferences/Blob="},
       {kNotReadBack, "WriterPreferences/Blob: \"\" -> (none) (CUSTOMDATA, ID 2)"}},
      {"set, added without data",
       head + blob + "]}}",
       {"set", "in.kpreset", "+WriterPreferences/New:UNKNOWN="},
       {kNotReadBack, "WriterPreferences/New: \"\" -> (none) (UNKNOWN, ID 3)"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.json.empty()) {
      ktest::WriteFile(dir.File("in.kpreset"), ktest::Utf16LeWithBom(withoutBytes));
    } else {
      ktest::WriteFile(dir.File("in.json"), c.json);
      // A row for set needs a preset to edit, so its source is built first. That has to succeed,
      // or the refusal expected later would prove nothing.
      if (c.args[0] == "set") {
        ASSERT_EQ(Kpreset({"build", dir.File("in.json"), "-o", dir.File("in.kpreset")}).exitCode, 0)
            << c.what;
      }
    }
    // The three file names stand for files in this row's folder and are replaced by full paths;
    // options and edits go through as they are.
    std::vector<std::string> args;
    for (const auto& arg : c.args)
      args.push_back(arg == "in.json" || arg == "in.kpreset" || arg == "out.kpreset" ? dir.File(arg) : arg);
    // Stays empty for the build rows, which have no preset as input, and the comparison at the end
    // is then skipped.
    const std::string before =
        fs::exists(dir.File("in.kpreset")) ? ktest::ReadFile(dir.File("in.kpreset")) : "";
    const ProcessResult run = Kpreset(args);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    for (const std::string& text : c.said) EXPECT_TRUE(Contains(run.err, text)) << c.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out.kpreset"))) << c.what;
    if (!before.empty()) {
      // set works on this very file, so a refused edit must leave it as it was, byte for byte.
      EXPECT_EQ(ktest::ReadFile(dir.File("in.kpreset")), before) << c.what;
    }
  }
}

#if !defined(_WIN32)  // a full device (/dev/full) is a Linux device
// Each write to /dev/full fails as it would on a disk without space, so a command that ignores the
// result would still report success.
TEST(KpresetCommands, OutputThatCannotBeWrittenIsAFailure) {
  // Covers help and version as well as the commands that read a preset, since a script may
  // redirect those too.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"json", ExampleFile("web-video", ".kpreset")},
        {"show", ExampleFile("web-video", ".kpreset")},
        {"check", ExampleFile("web-video", ".kpreset")},
        {"help"},
        {"help", "show"},
        {"--help"},
        {"diff", "--help"},
        {"--version"}}) {
    // Standard output goes to the full device, while standard error is still captured for the
    // check of the message.
    const ProcessResult run = ktest::RunProcess(KPRESET_PATH, args, {"/dev/full", ""});
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_TRUE(Contains(run.err, "kpreset: cannot write standard output")) << args[0] << ": " << run.err;
  }
}
#endif

// A name outside ASCII reaches the files as it is given: on Windows through the UTF-16 command line and
// UTF-16 paths, where the ANSI code page would have spelled another name.
TEST(KpresetCommands, NonAsciiFileNamesAreReadAndWrittenAsGiven) {
  TempDir dir;
  // UTF-8 bytes for two accented letters and a Chinese character, with a space between them that
  // must not split the argument.
  const std::string name = "pr\xC3\xA9set-\xC3\xBC \xE6\x98\xA0.kpreset";
  ASSERT_EQ(Kpreset({"copy", ExampleFile("web-video", ".kpreset"), dir.File(name)}).exitCode, 0);
  // FilesIn would not serve here: on Windows its string() goes through the ANSI code page, which
  // may not have these characters.
  EXPECT_EQ(ktest::FolderEntries(dir.path()), std::vector<std::string>{name});
  const ProcessResult shown = Kpreset({"show", dir.File(name)});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // show repeats the name on its first line, so this checks that it is also printed as it was
  // given.
  EXPECT_TRUE(Contains(shown.out, dir.File(name) + "\n")) << shown.out;
  EXPECT_TRUE(Contains(shown.out, "Web video 720p")) << shown.out;
}

// An output that names the input would put one form in place of the other: json over the preset it reads,
// build over its JSON source, whatever the file's name. Refused before anything is written; copy rebuilds a
// file in place as asked.
TEST(KpresetCommands, AnOutputOverItsOwnInputInAnotherFormIsRefused) {
  TempDir dir;
  const std::string preset = dir.File("web.kpreset");
  const std::string json = dir.File("web.json");
  ktest::WriteFile(preset, ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  ktest::WriteFile(json, ktest::ReadFile(ExampleFile("web-video", ".json")));
  // Named outside ASCII (and outside any ANSI code page), made by kpreset itself.
  const std::string otherPreset =
      dir.File("\xD0\x9F\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD1\x82-\xE9\xA2\x84.kpreset");
  // Both forms get such a name, so json and build are each tried on one.
  const std::string otherJson =
      dir.File("\xD0\x9F\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD1\x82-\xE9\xA2\x84.json");
  // The second pair is made by kpreset, so the refusals below work on names it has already written
  // once.
  ASSERT_EQ(Kpreset({"copy", preset, otherPreset}).exitCode, 0);
  ASSERT_EQ(Kpreset({"json", preset, "-o", otherJson}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"json", preset, "-o", preset}, "json: the output " + preset + " is the preset it reads"},
      {{"build", json, "-o", json}, "build: the output " + json + " is the JSON source it reads"},
      {{"json", otherPreset, "-o", otherPreset},
       "json: the output " + otherPreset + " is the preset it reads"},
      {{"build", otherJson, "-o", otherJson},
       "build: the output " + otherJson + " is the JSON source it reads"},
  };
  // Windows gives symbolic links only to some users, and Wine none.
  std::error_code noLinks;
  fs::create_symlink(preset, dir.File("link.kpreset"), noLinks);
  // The link has another name but is the same file, so comparing the two paths as text would miss
  // it.
  if (!noLinks)
    cases.push_back({{"json", preset, "-o", dir.File("link.kpreset")},
                     "json: the output " + dir.File("link.kpreset") + " is the preset it reads"});
  for (const auto& c : cases) {
    const ProcessResult run = Kpreset(c.args);
    // The exit code is the one for a wrong command line, as in the usage cases of
    // BadInputFailsCleanly, and not the 1 of a failed read or write.
    EXPECT_EQ(run.exitCode, 64) << c.message;
    EXPECT_TRUE(Contains(run.err, "kpreset: " + c.message)) << run.err;
  }
  // Compared after all the refused runs, so a single one that had written something would show
  // here.
  EXPECT_EQ(ktest::ReadFile(preset), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  EXPECT_EQ(ktest::ReadFile(json), ktest::ReadFile(ExampleFile("web-video", ".json")));
  EXPECT_EQ(Kpreset({"diff", preset, otherPreset}).exitCode, 0) << "the preset is still a preset";
  EXPECT_EQ(Kpreset({"json", otherPreset}).out, Kpreset({"json", preset}).out);
  EXPECT_EQ(Kpreset({"build", otherJson, "-o", dir.File("rebuilt.kpreset")}).exitCode, 0) << "still JSON";
  // Input and output are both presets here, so the same name twice is allowed. The example comes
  // out byte for byte as it was.
  EXPECT_EQ(Kpreset({"copy", preset, preset}).exitCode, 0);
  EXPECT_EQ(ktest::ReadFile(preset), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
}

// Bad files, paths and command lines for every command: a message on standard error, the documented
// exit code, and nothing written.
TEST(KpresetCommands, BadInputFailsCleanly) {
  TempDir dir;
  ktest::WriteFile(dir.File("junk.kpreset"), "<<<not xml");
  ktest::WriteFile(dir.File("junk.json"), "{}");
  // Serves as an input and as an output that is a folder, and has to be empty after each run.
  fs::create_directory(dir.File("folder"));
  const std::string example = ExampleFile("web-video", ".kpreset");
  // A data file that json and copy both have to refuse, with its path in the message.
  const std::string hostile = ktest::DataPath("hostile_entity_expansion.xml");
  // Several levels are missing, not just one. The message names the whole folder path, and nothing
  // on the way to it is created.
  const std::string missingFolder = dir.File("no/such/folder/out.kpreset");
  const std::string noFolder =
      "cannot write " + missingFolder + ": there is no folder " + dir.File("no/such/folder");
  struct Case {
    std::vector<std::string> args;
    // A failed run gives 1, except for diff, which gives 2 when it cannot read an input. A command
    // line that cannot be carried out gives 64.
    int exitCode;
    std::string message;
  };
  // A vector and not an array, because the Windows build adds a row to it below.
  std::vector<Case> cases = {
      {{"json", dir.File("missing.kpreset")}, 1, dir.File("missing.kpreset") + ": No such file or directory"},
      {{"json", dir.File("folder")}, 1, "it is a folder"},
      {{"json", dir.File("junk.kpreset")}, 1, dir.File("junk.kpreset") + ": "},
      {{"json", hostile}, 1, hostile + ": "},
      {{"json", example, "-o", missingFolder}, 1, noFolder},
      {{"json", example, "-o", dir.File("folder")}, 1, "it is a folder"},
      {{"build", dir.File("missing.json"), "-o", dir.File("x.kpreset")},
       1,
       "cannot read " + dir.File("missing.json")},
      {{"build", ExampleFile("web-video", ".json"), "-o", missingFolder}, 1, noFolder},
      {{"copy", hostile, dir.File("copy.kpreset")}, 1, hostile + ": "},
      {{"copy", example, missingFolder}, 1, noFolder},
      {{"diff", example, dir.File("missing.kpreset")}, 2, "No such file or directory"},
      {{"diff", dir.File("junk.kpreset"), example}, 2, dir.File("junk.kpreset")},
      {{"schema", dir.File("missing")}, 1, "No such file or directory"},
      {{"schema", example}, 1, "not a folder"},
      {{"frobnicate"}, 64, "kpreset: unknown command \"frobnicate\""},
      {{"build", ExampleFile("web-video", ".json")}, 64, "--output is required"},
      {{"show"}, 64, "FILE is required"},
      {{}, 64, "kpreset: a command is required"},
  };
#if defined(_WIN32)
  // A Windows user separates the folders with backslashes.
  const std::string backslashed = dir.path() + "\\no\\such\\out.kpreset";
  cases.push_back({{"copy", example, backslashed},
                   1,
                   "cannot write " + backslashed + ": there is no folder " + dir.path() + "\\no\\such"});
#endif
  for (const auto& c : cases) {
    // Puts the command line together for the failure text, since many rows share an exit code.
    std::string line = "kpreset";
    for (const auto& arg : c.args) line += " " + arg;
    const ProcessResult run = Kpreset(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << line << "\n" << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << line << "\n" << run.err;
    // All rows share one folder, so the three entries made at the start must be the whole list
    // after each run. A stray file would make the row that wrote it fail first.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"folder", "junk.json", "junk.kpreset"})) << line;
    // Checked on its own because FilesIn does not look inside subfolders, and a row above names
    // this folder as its output.
    EXPECT_TRUE(fs::is_empty(dir.File("folder"))) << line;
  }
}

}  // namespace
}  // namespace ktest
