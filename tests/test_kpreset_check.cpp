// kpreset check driven as a process: findings against the schema text the library carries and what the
// reader needs, the library's own deviations as warnings, folders, the summary, exit codes, progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/KProcess.h"
#include "support/KTestPaths.h"
#include "support/KTestReader.h"

#ifndef KPRESET_PATH

TEST(KpresetCheck, NotBuilt) { GTEST_SKIP() << "kpreset is not part of this build (KXML_BUILD_TOOLS=OFF)"; }

#else

namespace {

namespace fs = std::filesystem;
using ktest::ProcessResult;
using ktest::TempDir;

// A sanitizer's report fails the test even where the command is expected to fail anyway.
ProcessResult Kpreset(const std::vector<std::string>& args) {
  ProcessResult run = ktest::RunProcess(KPRESET_PATH, args);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
  return run;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A complete preset on one line; the cases below change one piece of it.
const std::string kValid =
    "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
    "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>"
    "<WriterPreferences><PropertyVault><Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" Size=\"4\" "
    "Data=\"5\"/>"
    "</PropertyVault></WriterPreferences>"
    "<MediaList><Media MediaFormat=\"Video\"><PropertyVault/><CodecInfo "
    "Name=\"c\"><PropertyVault/></CodecInfo></Media>"
    "</MediaList>"
    "<Muxer><PropertyVault/></Muxer></KestrunePresetFile>";

const std::string kNamespaceWarning = "warning: the root's xmlns is not declared in the schema";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture has no " + from);
  return text.replace(at, from.size(), to);
}

std::string BeforeRootEnd(const std::string& xml) {
  return Replace(kValid, "</KestrunePresetFile>", xml + "</KestrunePresetFile>");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The findings of `check` on one file: every line but the summary, without the file name.
std::vector<std::string> Findings(const ProcessResult& run, const std::string& file) {
  std::vector<std::string> findings;
  for (const auto& line : Lines(run.out)) {
    if (line.rfind(file + ":", 0) != 0) continue;
    findings.push_back(line.substr(file.size() + 1));
  }
  return findings;
}

TEST(KpresetCheck, FindingsTable) {
  const std::string property =
      "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>";
  auto withProperty = [&](const std::string& changed) { return Replace(kValid, property, changed); };
  const struct {
    const char* what;
    std::string xml;
    int exitCode;
    std::vector<std::string> findings;  // "severity: start of the message", in order; the xmlns warning aside
  } cases[] = {
      {"valid", kValid, 0, {}},
      {"required attribute",
       Replace(kValid, " Version=\"1\"", ""),
       1,
       {"error: Header lacks its required attribute Version"}},
      {"empty version",
       Replace(kValid, "Version=\"1\"", "Version=\"\""),
       1,
       {"error: Header Version is empty: the reader reads no property of a preset without a version"}},
      {"undeclared attribute",
       Replace(kValid, "<Header ", "<Header Colour=\"red\" "),
       1,
       {"error: attribute Colour is not declared for Header"}},
      {"undeclared element",
       BeforeRootEnd("<Extra/>"),
       1,
       {"error: element Extra is not declared in the schema"}},
      {"wrong root",
       Replace(Replace(kValid, "<KestrunePresetFile ", "<Preset "), "</KestrunePresetFile>", "</Preset>"),
       1,
       {"error: the root element is Preset, not KestrunePresetFile"}},
      {"inside an undeclared element",
       BeforeRootEnd("<Extra><More/><Header/></Extra>"),
       1,
       {"error: element Extra is not declared in the schema"}},
      {"out of order",
       Replace(Replace(kValid, "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>", ""),
               "</WriterPreferences>",
               "</WriterPreferences><Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>"),
       1,
       {"error: Header is out of order in KestrunePresetFile: the schema puts it before WriterPreferences"}},
      {"missing section",
       Replace(kValid, "<Muxer><PropertyVault/></Muxer>", ""),
       1,
       {"error: KestrunePresetFile lacks Muxer (the schema requires 1)"}},
      {"repeated section",
       Replace(kValid, "<WriterPreferences>",
               "<Header Version=\"2\" WriterFormatName=\"W\"/><WriterPreferences>"),
       1,
       {"error: too many Header in KestrunePresetFile: the schema allows 1"}},
      {"child in the wrong parent",
       Replace(kValid, "<WriterPreferences>", "<WriterPreferences><Custom Name=\"a\" Value=\"b\"/>"),
       1,
       {"error: Custom is not allowed in WriterPreferences"}},
      {"empty list",
       BeforeRootEnd("<PreFilters State=\"1\"/>"),
       1,
       {"error: PreFilters lacks PreFilter (the schema requires 1 to any number)"}},
      {"text in an element",
       Replace(kValid, "<Muxer>", "<Muxer>loose text"),
       1,
       {"error: text is not allowed in Muxer"}},
      {"ui4 not a number",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"one\"")),
       1,
       {"error: Property ID=\"one\": not an unsigned 32-bit number (ui4)"}},
      {"ui4 beyond 32 bits",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"4294967296\"")),
       1,
       {"error: Property ID=\"4294967296\": not an unsigned 32-bit number (ui4)"}},
      // The schema's ui4 takes these; the reader reads signed 32-bit numbers and drops the property.
      {"ID beyond the reader's numbers",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"4294967295\"")),
       1,
       {"error: Property ID=\"4294967295\": the reader cannot read this as a number"}},
      {"ID one past the signed range",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"2147483648\"")),
       1,
       {"error: Property ID=\"2147483648\": the reader cannot read this as a number"}},
      {"int not a number",
       withProperty(Replace(property, "Size=\"4\"", "Size=\"4.5\"")),
       1,
       {"error: Property Size=\"4.5\": not a signed 32-bit number (int)"}},
      {"unknown type name",
       withProperty(Replace(property, "KDataType_LONG", "KDataType_Long")),
       1,
       {"error: Property Type=\"KDataType_Long\" is not a data type the reader knows"}},
      {"number the reader cannot read",
       BeforeRootEnd("<FilterSettings><EmulateVideo DoEmulateVideo=\"yes\"/></FilterSettings>"),
       1,
       {"warning: EmulateVideo is not declared in the schema; the library writes and reads it under "
        "FilterSettings",
        "error: EmulateVideo DoEmulateVideo=\"yes\": the reader cannot read this as a number"}},
      {"not well-formed", Replace(kValid, "</Muxer>", "</Muxr>"), 2, {"error: not well-formed XML: "}},

      // The library's own deviations and what the reader tolerates: warnings only.
      {"negative ui4",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"-1\"")),
       0,
       {"warning: Property ID=\"-1\" is negative, not ui4: the library writes unsigned numbers from "
        "2147483648 up"}},
      {"EmulateVideo",
       BeforeRootEnd("<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><EmulateVideo "
                     "DoEmulateVideo=\"1\"/></FilterSettings>"),
       0,
       {"warning: EmulateVideo is not declared in the schema"}},
      {"repeated MetaData, Deinterlace and Crop",
       BeforeRootEnd(
           "<MetaData Value=\"StandardMetaData\"><PropertyVault/></MetaData>"
           "<MetaData Value=\"CustomMetaData\"><PropertyVault/></MetaData>"
           "<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><Deinterlace ApplyDeinterlace=\"0\"/>"
           "<Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\"/>"
           "<Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\"/></FilterSettings>"),
       0,
       {"warning: a further MetaData in KestrunePresetFile: the schema allows 0 to 1; the library appends "
        "one on every call",
        "warning: a further Deinterlace in FilterSettings", "warning: a further Crop in FilterSettings"}},
      {"media built without children",
       Replace(kValid, "</MediaList>", "<Media MediaFormat=\"Unknown\"/></MediaList>"),
       0,
       {"warning: Media MediaFormat=\"Unknown\": the reader recognises only Audio and Video",
        "warning: Media without its PropertyVault: streams are built without children",
        "warning: Media without its CodecInfo: streams are built without children"}},
      {"empty value written without Data",
       withProperty(Replace(property, " Data=\"5\"", "")),
       0,
       {"warning: Property without Data: the library leaves it out for an empty value"}},
      {"InValid type",
       withProperty(Replace(property, "KDataType_LONG", "InValid")),
       0,
       {"warning: Property Type=\"InValid\": written for a data type without a name; read as custom data"}},
      {"Flags neither on nor off",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"1\" Flags=\"3\"")),
       0,
       {"warning: Property Flags=\"3\": read as a plain property"}},
      {"switchable", withProperty(Replace(property, "ID=\"1\"", "ID=\"1\" Flags=\"2\"")), 0, {}},
      {"flag beyond 8 bits",
       BeforeRootEnd("<FilterSettings><Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\" "
                     "ApplyCrop=\"300\"/></FilterSettings>"),
       0,
       {"warning: Crop ApplyCrop=\"300\": the reader keeps only the low 8 bits of this flag"}},
      {"unknown metadata kind",
       BeforeRootEnd("<MetaData Value=\"Other\"><PropertyVault/></MetaData>"),
       0,
       {"warning: MetaData Value=\"Other\": the reader hands out no vault for it"}},
  };
  const std::regex place("^1:[0-9]+: (error|warning): .*");
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = dir.File("case.kpreset");
    ktest::WriteFile(file, ktest::Utf16LeWithBom(c.xml));
    const ProcessResult run = Kpreset({"check", file});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.out << run.err;
    std::vector<std::string> findings;
    for (const auto& finding : Findings(run, file)) {
      EXPECT_TRUE(std::regex_match(finding, place)) << c.what << ": " << finding;
      const std::string text = finding.substr(finding.find(": ") + 2);
      if (text.rfind(kNamespaceWarning, 0) != 0) findings.push_back(text);
    }
    ASSERT_EQ(findings.size(), c.findings.size()) << c.what << "\n" << run.out;
    for (std::size_t i = 0; i < findings.size(); ++i)
      EXPECT_EQ(findings[i].rfind(c.findings[i], 0), 0u)
          << c.what << ": " << findings[i] << "\nexpected: " << c.findings[i];
  }
}

TEST(KpresetCheck, PlacesFindingsByLineAndColumn) {
  TempDir dir;
  const std::string file = dir.File("lines.kpreset");
  const std::string xml =
      Replace(Replace(Replace(kValid, "<WriterPreferences>", "\n<WriterPreferences>"), "<MediaList>",
                      "\n\n<MediaList>"),
              "<Media MediaFormat=\"Video\">", "<Media MediaFormat=\"Video\" Rate=\"9\">");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(xml));
  const ProcessResult run = Kpreset({"check", file});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> findings = Findings(run, file);
  ASSERT_EQ(findings.size(), 3u) << run.out;
  EXPECT_EQ(findings[0].rfind("1:63: " + kNamespaceWarning, 0), 0u) << findings[0];
  // The first line break is the first text between elements, which the reader would count.
  EXPECT_EQ(findings[1].rfind("2:1: warning: white space between elements", 0), 0u) << findings[1];
  // The column is where the start tag ends, as the parser reports it.
  const std::string mediaLine = Lines(xml)[3];
  const std::string tag = "<Media MediaFormat=\"Video\" Rate=\"9\">";
  EXPECT_EQ(findings[2], "4:" + std::to_string(mediaLine.find(tag) + tag.size() + 1) +
                             ": error: attribute Rate is not declared for Media");
}

TEST(KpresetCheck, FoldersSummaryAndExitCodes) {
  TempDir dir;
  fs::create_directories(dir.File("a/b"));
  ktest::WriteFile(dir.File("a/valid.kpreset"), ktest::Utf16LeWithBom(kValid));
  ktest::WriteFile(dir.File("a/b/invalid.kpreset"),
                   ktest::Utf16LeWithBom(Replace(kValid, " Version=\"1\"", "")));
  ktest::WriteFile(dir.File("a/b/notes.txt"), "not a preset, not looked at");
  fs::create_directory_symlink(dir.File("a"), dir.File("a/b/loop"));

  const ProcessResult invalid = Kpreset({"check", dir.File("a")});
  EXPECT_EQ(invalid.exitCode, 1) << invalid.out << invalid.err;
  EXPECT_TRUE(Contains(invalid.out, dir.File("a/b/invalid.kpreset") + ":1:")) << invalid.out;
  EXPECT_FALSE(Contains(invalid.out, "notes.txt"));
  EXPECT_EQ(Lines(invalid.out).back(),
            "2 files checked: 1 valid, 1 invalid, 0 unreadable (1 error, 2 warnings)");

  ktest::WriteFile(dir.File("a/b/broken.kpreset"), ktest::Utf16LeWithBom("<KestrunePresetFile>"));
  const ProcessResult unreadable = Kpreset({"check", dir.File("a"), dir.File("missing.kpreset")});
  EXPECT_EQ(unreadable.exitCode, 2);
  EXPECT_TRUE(Contains(unreadable.err, "kpreset: cannot read " + dir.File("missing.kpreset")))
      << unreadable.err;
  EXPECT_EQ(Lines(unreadable.out).back(),
            "4 files checked: 1 valid, 1 invalid, 2 unreadable (2 errors, 2 warnings)");

  const ProcessResult quiet =
      Kpreset({"check", "--quiet", dir.File("a/valid.kpreset"), dir.File("a/b/invalid.kpreset")});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(Lines(quiet.out).size(), 2u) << quiet.out;
  EXPECT_FALSE(Contains(quiet.out, ": warning: "));

  const ProcessResult valid = Kpreset({"check", dir.File("a/valid.kpreset")});
  EXPECT_EQ(valid.exitCode, 0);
}

TEST(KpresetCheck, ShowsTheFirstHundredFindingsOfAFileAndCountsAll) {
  TempDir dir;
  std::string attributes;
  for (int i = 0; i < 150; ++i) attributes += " A" + std::to_string(i) + "=\"x\"";
  const std::string file = dir.File("many.kpreset");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(Replace(kValid, "<Header ", "<Header" + attributes + " ")));
  const ProcessResult run = Kpreset({"check", "--quiet", file});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[100], file + ": 50 more findings not shown");
  EXPECT_EQ(lines[101], "1 file checked: 0 valid, 1 invalid, 0 unreadable (150 errors, 1 warning)");
}

TEST(KpresetCheck, HostileFileIsUnreadableNotACrash) {
  const std::string hostile = ktest::DataPath("hostile_entity_expansion.xml");
  const ProcessResult run = Kpreset({"check", hostile});
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, hostile + ":")) << run.out;
}

TEST(KpresetCheck, ProgressLineOnlyOnATerminal) {
  TempDir dir;
  for (int i = 0; i < 25; ++i)
    ktest::WriteFile(dir.File("p" + std::to_string(i) + ".kpreset"), ktest::Utf16LeWithBom(kValid));

  ktest::PseudoTerminal terminal;
  const ProcessResult shown =
      ktest::RunProcess(KPRESET_PATH, {"check", "-q", dir.path()}, {"", terminal.device()});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_TRUE(Contains(terminal.Drain(), "checking 25/25: ")) << "no progress line on the terminal";
  EXPECT_EQ(Lines(shown.out).back(),
            "25 files checked: 25 valid, 0 invalid, 0 unreadable (0 errors, 25 warnings)");

  ktest::RunProcess(KPRESET_PATH, {"check", "-q", "--no-progress", dir.path()}, {"", terminal.device()});
  EXPECT_EQ(terminal.Drain(), "");
  // Not a terminal: the captured standard error stays clean.
  EXPECT_EQ(Kpreset({"check", "-q", dir.path()}).err, "");
}

}  // namespace

#endif  // KPRESET_PATH
