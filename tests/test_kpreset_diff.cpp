// kpreset diff driven as a process: what counts as a difference (values, fields, order), how each is
// shown, and the report forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

// Path of the example preset, used as the before side in most tests. It also appears word for word
// in the expected "--- " header, so the same string has to reach both the command line and the
// expectation.
const std::string kWebVideo = ExampleFile("web-video", ".kpreset");

// Parses the source anew on each call, so a test can edit the result freely without affecting
// another test.
Json WebVideoSource() { return Json::parse(ktest::ReadFile(ExampleFile("web-video", ".json"))); }

// The web-video example changed by `change`, built into `dir` as changed.kpreset.
std::string BuildChanged(const TempDir& dir, void (*change)(Json&)) {
  // `change` is a plain function pointer, so the lambdas passed in must not capture anything; they
  // edit this local copy in place.
  Json source = WebVideoSource();
  change(source);
  ktest::WriteFile(dir.File("changed.json"), source.dump());
  // The changed preset goes through the tool's own build command, so a failure there shows up here
  // before any diff runs. EXPECT is used because an ASSERT macro returns without a value and
  // cannot stand in a function that returns a string; the path is returned even when the build
  // failed.
  const ProcessResult build = Kpreset({"build", dir.File("changed.json"), "-o", dir.File("changed.kpreset")});
  EXPECT_EQ(build.exitCode, 0) << build.err;
  return dir.File("changed.kpreset");
}

// Ends every line with a newline, the last one included, and gives an empty string for an empty
// list. The expected outputs rely on that final newline because they are compared whole.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The header every report of differing files starts with.
std::string FileLines(const std::string& changed) { return "--- " + kWebVideo + "\n+++ " + changed + "\n"; }

// Also resets the variable when the test ends early.
class EnvironmentVariable {
 public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the object. String
  // literals meet that.
  EnvironmentVariable(const char* name, const char* value) : m_name(name) {
    ktest::SetEnvironment(name, value);
  }
  // Passes null instead of an earlier value, which the class does not store.
  ~EnvironmentVariable() { ktest::SetEnvironment(m_name, nullptr); }
  // A copy would have a destructor of its own and would reset the variable while the original is
  // still in scope.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* m_name;
};

// A change of the example and the lines its differences read as.
struct ChangeCase {
  // Label added to failure messages, since the cases of one table share the same assertions.
  const char* what;
  void (*change)(Json&);
  // Expected report lines after the two header lines, in order and without their newlines.
  std::vector<std::string> lines;
};

// Compares the complete output, not fragments, so a surplus line fails as much as a missing one.
// Exit code 1 means that the files differ.
void ExpectDifferences(const std::string& changed, const ChangeCase& c) {
  const ProcessResult diff = Kpreset({"diff", kWebVideo, changed});
  EXPECT_EQ(diff.exitCode, 1) << c.what;
  EXPECT_EQ(diff.out, FileLines(changed) + Lines(c.lines)) << c.what;
}

TEST(KpresetDiff, NamesEachDifferenceBySectionAndProperty) {
  // One edit per case. A value with no counterpart reads (none) on the other side, and for
  // properties the line then also gives type and ID. Removing a container lists what was inside it
  // too: dropping the audio stream yields a "removed" line, then its vault version, its
  // properties, its codec and the codec's own contents.
  const ChangeCase cases[] = {
      {"codec value",
       [](Json& j) { j["media"][0]["codec"]["vault"]["properties"][0]["data"] = "3000"; },
       {"Media[Video]/Codec/Bitrate: \"2500\" -> \"3000\""}},
      {"added property",
       [](Json& j) {
         // Appended at the end, so no existing property changes position and the report holds the
         // addition alone.
         j["writerPreferences"]["properties"].push_back(
             {{"name", "Threads"}, {"id", 9}, {"type", "LONG"}, {"data", "4"}});
       },
       {"WriterPreferences/Threads: (none) -> \"4\" (LONG, ID 9)"}},
      {"removed property",
       [](Json& j) { j["muxer"]["vault"]["properties"].erase(0); },
       {"Muxer/Brand: \"mp42\" -> (none) (WSTRING, ID 300)"}},
      {"type",
       [](Json& j) { j["media"][1]["vault"]["properties"][0]["type"] = "LONG"; },
       {"Media[Audio]/SampleRate.type: \"DWORD\" -> \"LONG\""}},
      {"switched",
       [](Json& j) { j["writerPreferences"]["properties"][0]["optional"] = "off"; },
       {"WriterPreferences/FastStart.optional: (none) -> \"off\""}},
      {"target codec",
       [](Json& j) { j["muxer"]["targets"][0]["codecs"].erase(1); },
       {"Muxer/Target[MP4 file]/Codec[Video]: \"H.264 / AVC\" -> (none)",
        "Muxer/Target[MP4 file]/Codec[Video]/TrackID: \"1\" -> (none) (DWORD, ID 410)"}},
      {"header", [](Json& j) { j["header"]["fourCC"] = "avc1"; }, {"Header/FourCC: \"mp42\" -> \"avc1\""}},
      {"vault version",
       [](Json& j) { j["muxer"]["vault"]["version"] = "7"; },
       {"Muxer/(vault version): \"1\" -> \"7\""}},
      {"stream",
       [](Json& j) { j["media"].erase(1); },
       {"Media[Audio]: removed", "Media[Audio]/(vault version): \"1\" -> (none)",
        "Media[Audio]/SampleRate: \"48000\" -> (none) (DWORD, ID 110)",
        "Media[Audio]/Channels: \"2\" -> (none) (LONG, ID 111)", "Media[Audio]/Codec: \"AAC-LC\" -> (none)",
        "Media[Audio]/Codec/(vault version): \"1\" -> (none)",
        "Media[Audio]/Codec/Bitrate: \"128\" -> (none) (LONG, ID 210)",
        "Media[Audio]/Codec/Quality: \"0.6\" -> (none) (FLOAT, ID 211)"}},
  };
  for (const auto& c : cases) {
    // A new directory per case, because BuildChanged uses the same two file names every time.
    TempDir dir;
    const std::string changed = BuildChanged(dir, c.change);
    ExpectDifferences(changed, c);
  }
}

// A property whose name is spelt like another part's key (the key of a repeated name, a codec, a
// vault version, a target, another vault's property) has a path of its own: the preset builds, equals
// itself, and an edit by that path changes that property and nothing else.
TEST(KpresetDiff, APropertyNamedLikeAnotherPartHasAPathOfItsOwn) {
  struct Case {
    const char* vault;  // JSON pointer
    // Property names appended to the vault in this order. The dup case mixes a repeated name with
    // one spelt like the suffix for repeats: "dup", "dup", "dup#2", "dup" must give four distinct
    // paths, namely dup, dup#2, dup#2#2 and dup#3.
    std::vector<std::string> names;
    // Paths that must each address exactly one of the added properties. Where a name collides with
    // a real part, such as Codec or ID, the real part keeps the plain path and the property takes
    // the #2.
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"/writerPreferences",
       {"dup", "dup", "dup#2", "dup"},
       {"WriterPreferences/dup", "WriterPreferences/dup#2", "WriterPreferences/dup#2#2",
        "WriterPreferences/dup#3"}},
      {"/media/0/vault",
       {"Codec", "Codec/Bitrate", "(vault version)"},
       {"Media[Video]/Codec#2", "Media[Video]/Codec/Bitrate#2", "Media[Video]/(vault version)#2"}},
      {"/muxer/vault", {"Target[MP4 file]"}, {"Muxer/Target[MP4 file]#2"}},
      {"/muxer/targets/0/vault", {"ID"}, {"Muxer/Target[MP4 file]/ID#2"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Json source = WebVideoSource();
    // A reference into `source`, so the properties pushed below land in the document that is
    // dumped afterwards.
    Json& properties = source[Json::json_pointer(c.vault)]["properties"];
    // IDs run from 900 upwards, 900 to 903 for the four dup names, so properties with equal names
    // still have different IDs. All of them hold "1", which is why the expected old value further
    // down is the same for every path.
    for (std::size_t i = 0; i < c.names.size(); ++i)
      properties.push_back({{"name", c.names[i]}, {"id", 900 + i}, {"type", "LONG"}, {"data", "1"}});
    ktest::WriteFile(dir.File("odd.json"), source.dump());
    const std::string preset = dir.File("odd.kpreset");
    const ProcessResult built = Kpreset({"build", dir.File("odd.json"), "-o", preset});
    EXPECT_EQ(built.exitCode, 0) << c.vault << ": " << built.err;
    // Skips just this case. Without a built preset, the set and diff steps would add nothing but
    // follow-on failures, while the remaining vaults can still be tested.
    if (built.exitCode != 0) continue;
    const ProcessResult same = Kpreset({"diff", preset, preset});
    EXPECT_EQ(same.exitCode, 0) << c.vault << ": " << same.out;
    for (const std::string& path : c.paths) {
      const std::string edited = dir.File("edited.kpreset");
      // Starts again from the unedited preset for every path, because set changes the file in
      // place. Otherwise the second path would report two differences.
      ktest::WriteFile(edited, ktest::ReadFile(preset));
      const ProcessResult set = Kpreset({"set", edited, path + "=7"});
      EXPECT_EQ(set.exitCode, 0) << path << ": " << set.err;
      const ProcessResult diff = Kpreset({"diff", preset, edited});
      // The whole output is compared, so an edit that reached a second property, or a different
      // one, would fail here.
      EXPECT_EQ(diff.out, "--- " + preset + "\n+++ " + edited + "\n" + path + ": \"1\" -> \"7\"\n") << path;
    }
  }
}

// A target whose name spells another target's codec ("MP4 file]/Codec[Audio"), before or after that
// target, has a path of its own: the preset builds and equals itself, and an edit by either path
// changes that part alone.
TEST(KpresetDiff, ATargetNamedLikeAnotherTargetsCodecHasAPathOfItsOwn) {
  // The extra brace level around the property makes "properties" an array holding one object.
  // Json::array() is spelt out because an empty brace list would not be read as an array.
  const Json odd = {
      {"name", "MP4 file]/Codec[Audio"},
      {"id", 2},
      {"vault", {{"properties", {{{"name", "TrackID"}, {"id", 410}, {"type", "DWORD"}, {"data", "1"}}}}}},
      {"codecs", Json::array()}};
  // Runs with the odd target placed after and then before the real one. The expected paths and old
  // values are the same both times, so the suffix must go to the odd target whatever the order.
  for (const bool first : {false, true}) {
    TempDir dir;
    Json source = WebVideoSource();
    Json& targets = source["muxer"]["targets"];
    targets.insert(first ? targets.begin() : targets.end(), odd);
    ktest::WriteFile(dir.File("odd.json"), source.dump());
    const std::string preset = dir.File("odd.kpreset");
    const ProcessResult built = Kpreset({"build", dir.File("odd.json"), "-o", preset});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const ProcessResult same = Kpreset({"diff", preset, preset});
    EXPECT_EQ(same.exitCode, 0) << same.out;
    for (const std::string path :
         {"Muxer/Target[MP4 file]/Codec[Audio]/TrackID", "Muxer/Target[MP4 file]/Codec[Audio#2]/TrackID"}) {
      const std::string edited = dir.File("edited.kpreset");
      ktest::WriteFile(edited, ktest::ReadFile(preset));
      const ProcessResult set = Kpreset({"set", edited, path + "=7"});
      EXPECT_EQ(set.exitCode, 0) << path << ": " << set.err;
      // The old value shows which part a path reached: the real audio codec's TrackID is "2",
      // while the odd target's own TrackID was set to "1" above. The path with #2 must therefore
      // lead to the odd target.
      const std::string before = path.find("#2") == std::string::npos ? "2" : "1";
      const ProcessResult diff = Kpreset({"diff", preset, edited});
      EXPECT_EQ(diff.out,
                "--- " + preset + "\n+++ " + edited + "\n" + path + ": \"" + before + "\" -> \"7\"\n")
          << path;
    }
  }
}

TEST(KpresetDiff, ValuesAreQuotedSoThatSeparatorsAndSpacesShow) {
  TempDir dir;
  const std::string changed = BuildChanged(dir, [](Json& j) {
    // Contains the report's own separator. The quotes are what show where the old value ends and
    // the new one begins.
    j["header"]["name"] = "B -> C";
    // Quotes, tab and newline must come out escaped, which keeps the difference on a single line.
    j["header"]["comments"] = "Web \"fast\"\tstart\n";
    // Differs from the original by a trailing space alone, visible in the report just before the
    // closing quote.
    j["header"]["custom"][0]["value"] = "Kestrune presets ";
  });
  const ProcessResult diff = Kpreset({"diff", kWebVideo, changed});
  EXPECT_EQ(diff.exitCode, 1);
  EXPECT_EQ(diff.out,
            FileLines(changed) +
                Lines({"Header/Name: \"Web video 720p (H.264 + AAC)\" -> \"B -> C\"",
                       "Header/Comments: \"Progressive MP4 for web players, starts playing while it "
                       "downloads\" -> \"Web \\\"fast\\\"\\tstart\\n\"",
                       "Header/Custom[Author]: \"Kestrune presets\" -> \"Kestrune presets \""}));
}

TEST(KpresetDiff, ListsDifferencesInDocumentOrder) {
  // What only the second file has comes where it stands in that file, not after everything else.
  TempDir dir;
  // The edits are made out of document order, with the writer property before the custom entry, so
  // the expected order cannot come from the order of editing.
  const std::string changed = BuildChanged(dir, [](Json& j) {
    j["header"]["version"] = "2.0";
    auto& properties = j["writerPreferences"]["properties"];
    // Inserted at index 1, which pushes the later properties back by one. No move is expected for
    // them: a shift caused by an insertion does not count as a change of order.
    properties.insert(properties.begin() + 1,
                      Json{{"name", "Threads"}, {"id", 9}, {"type", "LONG"}, {"data", "4"}});
    j["header"]["custom"].push_back({{"name", "Owner"}, {"value", "ops"}});
    j["muxer"]["vault"]["properties"][1]["data"] = "1";
  });
  const ProcessResult diff = Kpreset({"diff", kWebVideo, changed});
  EXPECT_EQ(diff.exitCode, 1);
  EXPECT_EQ(diff.out, FileLines(changed) + Lines({"Header/Version: \"1.2\" -> \"2.0\"",
                                                  "Header/Custom[Owner]: (none) -> \"ops\"",
                                                  "WriterPreferences/Threads: (none) -> \"4\" (LONG, ID 9)",
                                                  "Muxer/Fragmented: \"0\" -> \"1\""}));
}

// Order is part of a preset: the host reads streams, entries and properties in the file's order.
TEST(KpresetDiff, ReportsMovesUnlessOrderIsIgnored) {
  // Entries that merely shift because another one moved are not listed. Swapping two streams gives
  // one line, for Audio going from 1 to 0. Reversing three properties gives two, as the middle one
  // stays at 1. Taking the first of six to the end gives one line, 0 to 5, although the other five
  // each slide forward by one.
  const ChangeCase cases[] = {
      {"media order",
       [](Json& j) { std::swap(j["media"][0], j["media"][1]); },
       {"Media[Audio]: moved from position 1 to 0"}},
      {"custom entries",
       [](Json& j) { std::swap(j["header"]["custom"][0], j["header"]["custom"][1]); },
       {"Header/Custom[Category]: moved from position 1 to 0"}},
      {"a vault's properties",
       [](Json& j) {
         auto& properties = j["writerPreferences"]["properties"];
         std::reverse(properties.begin(), properties.end());
       },
       {"WriterPreferences/FastStart: moved from position 0 to 2",
        "WriterPreferences/FileNamePattern: moved from position 2 to 0"}},
      {"one property moved to the end",
       [](Json& j) {
         auto& properties = j["media"][0]["codec"]["vault"]["properties"];
         // A copy, not a reference, because the erase on the next line would invalidate a
         // reference to the element.
         const Json first = properties[0];
         properties.erase(0);
         properties.push_back(first);
       },
       {"Media[Video]/Codec/Bitrate: moved from position 0 to 5"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string changed = BuildChanged(dir, c.change);
    ExpectDifferences(changed, c);

    // These cases differ in order alone, so with the option the files count as equal: exit code 0
    // and no output, not even the header lines.
    const ProcessResult ignored = Kpreset({"diff", "--ignore-order", kWebVideo, changed});
    EXPECT_EQ(ignored.exitCode, 0) << c.what << ": " << ignored.out;
    EXPECT_EQ(ignored.out, "") << c.what;
  }
}

TEST(KpresetDiff, ASizeThatFollowsFromTheDataIsNoDifferenceOfItsOwn) {
  // The export carries each property's byte size; a new text changes it, and saying so twice is noise.
  TempDir dir;
  const std::string changed = BuildChanged(dir, [](Json& j) {
    auto& folder = j["writerPreferences"]["properties"][1];
    folder["data"] = "/srv/out";
    // The size in the source belongs to the old text, 21 characters against 8 for the new one, so
    // it is dropped instead of being built in with the new data.
    folder.erase("size");
  });
  const ProcessResult diff = Kpreset({"diff", kWebVideo, changed});
  EXPECT_EQ(diff.exitCode, 1);
  EXPECT_EQ(diff.out,
            FileLines(changed) +
                Lines({"WriterPreferences/OutputFolder: \"/home/user/Videos/Web\" -> \"/srv/out\""}));
  // The JSON form must leave out the size as well, so it is counted separately from the text
  // report.
  const Json report = Json::parse(Kpreset({"diff", "--json", kWebVideo, changed}).out);
  EXPECT_EQ(report["differences"].size(), 1u) << report.dump();
}

TEST(KpresetDiff, JsonOutputForMachines) {
  TempDir dir;
  const std::string changed = BuildChanged(dir, [](Json& j) {
    j["media"][0]["codec"]["vault"]["properties"][0]["data"] = "3000";
    // Made after the bitrate edit but expected first in the report, since the header precedes the
    // media in the document.
    std::swap(j["header"]["custom"][0], j["header"]["custom"][1]);
  });
  const ProcessResult differ = Kpreset({"diff", "--json", kWebVideo, changed});
  EXPECT_EQ(differ.exitCode, 1);
  const Json report = Json::parse(differ.out);
  EXPECT_EQ(report["equal"], false);
  // ASSERT, because the checks below index elements 0 and 1 of a const document, and reading past
  // the end of a const array is undefined.
  ASSERT_EQ(report["differences"].size(), 2u) << report.dump();
  // Positions are numbers while property values are strings, and the comparison distinguishes the
  // two. The outer parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(report["differences"][0],
            (Json{{"path", "Header/Custom[Category]"}, {"change", "moved"}, {"before", 1}, {"after", 0}}));
  EXPECT_EQ(report["differences"][1], (Json{{"path", "Media[Video]/Codec/Bitrate"},
                                            {"change", "changed"},
                                            {"before", "2500"},
                                            {"after", "3000"}}));

  // Equal files still produce a complete JSON document, unlike the text form, which prints
  // nothing, so a caller can parse the output in either case.
  const ProcessResult same = Kpreset({"diff", "--json", kWebVideo, kWebVideo});
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_EQ(Json::parse(same.out), (Json{{"equal", true}, {"differences", Json::array()}}));
}

TEST(KpresetDiff, StatCountsEachSectionAndQuietPrintsNothing) {
  TempDir dir;
  // Two header edits, one stream swap and one removed property: 2 + 1 + 1 = 4 differences in 3
  // sections. The swap counts once, under Media[Audio], as in the full report. Section names are
  // padded to the longest one, and a kind that did not occur, here "added", is left out of the
  // total line.
  const std::string changed = BuildChanged(dir, [](Json& j) {
    j["header"]["name"] = "Renamed";
    j["header"]["fourCC"] = "avc1";
    std::swap(j["media"][0], j["media"][1]);
    j["muxer"]["vault"]["properties"].erase(1);
  });
  const ProcessResult stat = Kpreset({"diff", "--stat", kWebVideo, changed});
  EXPECT_EQ(stat.exitCode, 1);
  EXPECT_EQ(stat.out,
            FileLines(changed) +
                Lines({" Header       | 2 changed", " Media[Audio] | 1 moved", " Muxer        | 1 removed",
                       "4 differences in 3 sections: 2 changed, 1 removed, 1 moved"}));

  // With --quiet the exit code is the whole answer.
  const ProcessResult quiet = Kpreset({"diff", "--quiet", kWebVideo, changed});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.out, "");
  // For equal files --stat prints nothing either, not a total of zero.
  for (const char* option : {"--stat", "--quiet", "-q"}) {
    const ProcessResult same = Kpreset({"diff", option, kWebVideo, kWebVideo});
    EXPECT_EQ(same.exitCode, 0) << option;
    EXPECT_EQ(same.out, "") << option;
  }
  // Asking for silence and for JSON together is refused with a code of its own, distinct from 0
  // for equal and 1 for different.
  EXPECT_EQ(Kpreset({"diff", "--quiet", "--json", kWebVideo, changed}).exitCode, 64);
}

#if !defined(_WIN32)  // a terminal here is a pseudo-terminal (POSIX)
TEST(KpresetDiff, ColoursOnlyATerminalThatTakesThem) {
  TempDir dir;
  const std::string changed = BuildChanged(dir, [](Json& j) {
    j["header"]["fourCC"] = "avc1";
    j["muxer"]["vault"]["properties"].erase(1);
  });
  // Captured through a pipe: plain text.
  EXPECT_EQ(Kpreset({"diff", kWebVideo, changed}).out.find('\x1b'), std::string::npos);

  {
    ktest::PseudoTerminal terminal;
    // The process writes to the pseudo-terminal here, so the text is read back with Drain instead
    // of from the returned result.
    ASSERT_EQ(Kpreset({"diff", kWebVideo, changed}, {terminal.device(), ""}).exitCode, 1);
    const std::string shown = terminal.Drain();
    EXPECT_TRUE(Contains(shown, "\x1b[1m--- " + kWebVideo)) << shown;
    // A changed value colours just the two values, the old one red and the new one green, and
    // leaves the path and arrow plain.
    EXPECT_TRUE(Contains(shown, "Header/FourCC: \x1b[31m\"mp42\"\x1b[m -> \x1b[32m\"avc1\"\x1b[m")) << shown;
    // A removal has no new value to set apart, so the entire line is red.
    EXPECT_TRUE(Contains(shown, "\x1b[31mMuxer/Fragmented: \"0\" -> (none) (BOOL, ID 301)\x1b[m")) << shown;
  }
  for (const char* variable : {"NO_COLOR", "TERM"}) {
    // Lives for one pass of the loop, so NO_COLOR is already reset when TERM is tried and each
    // variable has to switch colours off by itself.
    const EnvironmentVariable set(variable, std::string(variable) == "TERM" ? "dumb" : "1");
    ktest::PseudoTerminal terminal;
    ASSERT_EQ(Kpreset({"diff", kWebVideo, changed}, {terminal.device(), ""}).exitCode, 1);
    const std::string shown = terminal.Drain();
    // Makes sure the report arrived at all; empty output would also pass the check for escape
    // characters below.
    EXPECT_TRUE(Contains(shown, "Header/FourCC")) << variable << ": " << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << variable << ": " << shown;
  }
}
#endif

TEST(KpresetDiff, FormattingIsIgnored) {
  // The same preset in UTF-8 with an XML declaration, attributes in another order and on lines of their
  // own, other quotes and an end tag for an empty element.
  TempDir dir;
  const std::string plain =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
      "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/><WriterPreferences><PropertyVault>"
      "<Property Data=\"5\" ID=\"1\" Name=\"A\" Size=\"4\" "
      "Type=\"KDataType_LONG\"/></PropertyVault></WriterPreferences>"
      "<MediaList/><Muxer/></KestrunePresetFile>";
  const std::string formatted =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<KestrunePresetFile xmlns='x-schema:KestrunePresetSchema.xml'>"
      "<Header\n  WriterFormatName='W'\n  Version='1'\n  Name='N'></Header><WriterPreferences><PropertyVault>"
      "<Property Type='KDataType_LONG'\n Size='4' Name='A' ID='1' "
      "Data='5'></Property></PropertyVault></WriterPreferences>"
      "<MediaList></MediaList><Muxer></Muxer></KestrunePresetFile>\n";
  // This side is written as UTF-16 with a byte order mark and the other as UTF-8, so the encoding
  // differs along with the layout.
  ktest::WriteFile(dir.File("a.kpreset"), ktest::Utf16LeWithBom(plain));
  ktest::WriteFile(dir.File("b.kpreset"), formatted);
  // Confirms that the property was really read from the reformatted file. Without this, two files
  // that both came out empty would also compare as equal.
  ASSERT_TRUE(Contains(Kpreset({"show", dir.File("b.kpreset")}).out, "ID 1       LONG           5"));
  const ProcessResult diff = Kpreset({"diff", dir.File("a.kpreset"), dir.File("b.kpreset")});
  EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;
  EXPECT_EQ(diff.out, "");
}

}  // namespace
}  // namespace ktest
