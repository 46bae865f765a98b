// kpreset's JSON form as a user edits it: derived sizes left out and computed, empty texts, and JSON
// sources that are broken, nested too deeply or repeat a key, reported by line, column and JSON path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

const char* const kExamples[] = {"web-video", "podcast-audio", "broadcast-archive", "optional-settings"};

// Every property of a JSON form, wherever it sits.
void CollectProperties(const Json& value, std::vector<Json>& found) {
  if (value.is_object() && value.contains("properties") && value["properties"].is_array())
    for (const auto& property : value["properties"])
      if (property.is_object()) found.push_back(property);
  if (value.is_structured())
    for (const auto& item : value) CollectProperties(item, found);
}

// ---- editable JSON ------------------------------------------------------------------------------

TEST(KpresetJsonEditing, SizesThatFollowFromTheValueAreLeftOut) {
  for (const char* example : kExamples) {
    const ProcessResult json = Kpreset({"json", ExampleFile(example, ".kpreset")});
    ASSERT_EQ(json.exitCode, 0) << example << ": " << json.err;
    std::vector<Json> properties;
    CollectProperties(Json::parse(json.out), properties);
    ASSERT_FALSE(properties.empty()) << example;
    for (const auto& property : properties)
      EXPECT_FALSE(property.contains("size")) << example << ": " << property;
  }
}

// The edits a user makes with jq or an editor: a new value, a cleared comment, a stale size left in.
TEST(KpresetJsonEditing, NaturalEditsBuild) {
  const struct {
    const char* what;
    void (*edit)(Json&);
    const char* shownLine;  // in `show` of the result
    const char* note;       // on standard error; empty: none
  } cases[] = {
      {"new folder", [](Json& j) { j["writerPreferences"]["properties"][0]["data"] = "/srv/out"; },
       "  OutputFolder             ID 2       FOLDER     on  \"/srv/out\"", ""},
      {"stale size left in",
       [](Json& j) {
         auto& folder = j["writerPreferences"]["properties"][0];
         folder["size"] = 40;
         folder["data"] = "/srv/out";
       },
       "  OutputFolder             ID 2       FOLDER     on  \"/srv/out\"",
       "WriterPreferences/OutputFolder.size: \"40\" -> \"18\" (the size follows from the value; \"size\" can "
       "be left "
       "out)"},
      {"cleared comment", [](Json& j) { j["header"]["comments"] = ""; },
       "  Name:               \"Screen capture", ""},
      {"empty value", [](Json& j) { j["writerPreferences"]["properties"][1]["data"] = ""; },
       "  FileNamePattern          ID 3       WSTRING    off \"\"", ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Json source = Json::parse(ktest::ReadFile(ExampleFile("optional-settings", ".json")));
    c.edit(source);
    ktest::WriteFile(dir.File("edited.json"), source.dump(2));
    const ProcessResult build = Kpreset({"build", dir.File("edited.json"), "-o", dir.File("edited.kpreset")});
    ASSERT_EQ(build.exitCode, 0) << c.what << ": " << build.err;
    if (*c.note == '\0') {
      EXPECT_EQ(build.err, "") << c.what;
    } else {
      EXPECT_TRUE(Contains(build.err, std::string("kpreset: note: ") + c.note))
          << c.what << ": " << build.err;
    }
    const ProcessResult shown = Kpreset({"show", dir.File("edited.kpreset")});
    EXPECT_TRUE(Contains(shown.out, std::string("\n") + c.shownLine)) << c.what << ": " << shown.out;
  }
  // A cleared comment reads as no comment.
  TempDir dir;
  Json source = Json::parse(ktest::ReadFile(ExampleFile("optional-settings", ".json")));
  source["header"]["comments"] = "";
  ktest::WriteFile(dir.File("cleared.json"), source.dump());
  ASSERT_EQ(Kpreset({"build", dir.File("cleared.json"), "-o", dir.File("cleared.kpreset")}).exitCode, 0);
  EXPECT_FALSE(
      Json::parse(Kpreset({"json", dir.File("cleared.kpreset")}).out)["header"].contains("comments"));
}

// A source saved by an editor that puts a UTF-8 byte-order mark first and ends lines with CR LF
// (Notepad, PowerShell's Set-Content -Encoding UTF8) builds the preset the plain source builds.
TEST(KpresetJsonEditing, ASourceWithAByteOrderMarkAndCrLfBuilds) {
  TempDir dir;
  std::string source = "\xEF\xBB\xBF";
  for (const char c : ktest::ReadFile(ExampleFile("web-video", ".json")))
    source += c == '\n' ? "\r\n" : std::string(1, c);
  ktest::WriteFile(dir.File("notepad.json"), source);
  const ProcessResult build = Kpreset({"build", dir.File("notepad.json"), "-o", dir.File("out.kpreset")});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(build.err, "");
  EXPECT_EQ(ktest::ReadFile(dir.File("out.kpreset")), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
}

// What jq writes for `.data = 5000`: a JSON number or boolean where the type is numeric or boolean
// builds the preset the string form builds, the number taken as written; `json` still writes strings.
TEST(KpresetJsonEditing, NumbersAndBooleansStandForTheirText) {
  const std::string source = ktest::ReadFile(ExampleFile("optional-settings", ".json"));
  auto replaced = [&](const std::vector<std::pair<std::string, std::string> >& edits) {
    std::string text = source;
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  const std::vector<std::pair<std::string, std::string> > asStrings = {
      {R"("type": "LONG", "data": "4000")", R"("type": "LONG", "data": "5000")"},
      {R"("type": "FLOAT", "optional": "on", "data": "30")",
       R"("type": "FLOAT", "optional": "on", "data": "29.97")"},
      {R"("type": "BOOL", "optional": "off", "data": "1")",
       R"("type": "BOOL", "optional": "off", "data": "0")"},
      {R"("type": "DWORD", "optional": "on", "data": "6000")",
       R"("type": "DWORD", "optional": "on", "data": "7000")"},
  };
  const std::vector<std::pair<std::string, std::string> > asNumbers = {
      {R"("type": "LONG", "data": "4000")", R"("type": "LONG", "data": 5000)"},
      {R"("type": "FLOAT", "optional": "on", "data": "30")",
       R"("type": "FLOAT", "optional": "on", "data": 29.97)"},
      {R"("type": "BOOL", "optional": "off", "data": "1")",
       R"("type": "BOOL", "optional": "off", "data": false)"},
      {R"("type": "DWORD", "optional": "on", "data": "6000")",
       R"("type": "DWORD", "optional": "on", "data": 7000)"},
  };
  TempDir dir;
  std::string built[2];
  const std::vector<std::pair<std::string, std::string> >* forms[2] = {&asStrings, &asNumbers};
  for (int i = 0; i < 2; ++i) {
    const std::string json = dir.File("form" + std::to_string(i) + ".json");
    const std::string preset = dir.File("form" + std::to_string(i) + ".kpreset");
    ktest::WriteFile(json, replaced(*forms[i]));
    const ProcessResult build = Kpreset({"build", json, "-o", preset});
    ASSERT_EQ(build.exitCode, 0) << i << ": " << build.err;
    built[i] = Kpreset({"json", preset}).out;
  }
  EXPECT_EQ(built[1], built[0]);
  EXPECT_TRUE(Contains(built[1], R"("data": "29.97")")) << built[1];
  EXPECT_TRUE(Contains(built[1], R"("type": "LONG", "data": "5000")")) << built[1];

  // Where the type takes text, or a number is no boolean, the value must be a string as before.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } refused[] = {
      {R"("type": "WSTRING", "optional": "off", "data": "capture_%time%")",
       R"("type": "WSTRING", "optional": "off", "data": 5)",
       "writerPreferences.properties[1].data: expected a string (a number or true/false only for a numeric "
       "or "
       "BOOL property)"},
      {R"("type": "LONG", "data": "4000")", R"("type": "LONG", "data": true)",
       "media[0].codec.vault.properties[0].data: expected a string or a number"},
      // Taken as written, not as the double it parses to: the trailing zero does not read back.
      {R"("type": "FLOAT", "optional": "on", "data": "30")",
       R"("type": "FLOAT", "optional": "on", "data": 29.970)",
       "Media[Video]/FrameRate: \"29.970\" -> \"29.97\""},
  };
  for (const auto& r : refused) {
    const std::string json = dir.File("refused.json");
    ktest::WriteFile(json, replaced({{r.from, r.to}}));
    const ProcessResult build = Kpreset({"build", json, "-o", dir.File("refused.kpreset")});
    EXPECT_EQ(build.exitCode, 1) << r.to;
    EXPECT_TRUE(Contains(build.err, r.message)) << r.to << ": " << build.err;
  }
}

// ---- broken sources -----------------------------------------------------------------------------

// A source spread over lines as `json` writes it, so that the line and column of a fault can be seen.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(KpresetJsonSource, FaultsNameTheFileLineColumnAndPath) {
  const std::string head = R"({"kpreset": 1, "header": {"version": "1"},)";
  auto property = [](const std::string& fields) {
    return R"(  "writerPreferences": {"properties": [)"
           "\n"
           "    {" +
           fields + "}]}}";
  };
  const struct {
    const char* what;
    std::string json;
    const char* place;  // LINE:COLUMN
    std::string message;
  } cases[] = {
      {"syntax", Lines({head, R"(  "media": [,])", "}"}), "2:13", "not valid JSON: unexpected ','"},
      {"duplicate key",
       Lines({head, property(R"("name": "a", "id": 220, "id": 999, "type": "LONG", "data": "1")")}), "3:30",
       "writerPreferences.properties[0].id: \"id\" is given twice in one object"},
      {"duplicate section", Lines({head, R"(  "media": [],)", R"(  "media": []})"}), "3:3",
       "media: \"media\" is given twice"},
      {"unknown key", Lines({head, property(R"("name": "a", "id": 1, "typ": "LONG", "data": "1")")}), "3:28",
       "writerPreferences.properties[0].typ: unknown key (the keys here are name, id, type, optional, size, "
       "data)"},
      {"type in lower case", Lines({head, property(R"("name": "a", "id": 1, "type": "bool", "data": "1")")}),
       "3:28",
       "writerPreferences.properties[0].type: unknown data type \"bool\": type names are upper case "
       "(\"BOOL\")"},
      {"unknown type", Lines({head, property(R"("name": "a", "id": 1, "type": "LONGER", "data": "1")")}),
       "3:28",
       "unknown data type \"LONGER\" (the types are BOOL, DWORD, ENUM, FLOAT, GROUP, LONG, ENUMLONG, "
       "WSTRING, "
       "FOLDER, CUSTOMDATA, RATIO, EXENUM, UNKNOWN; or the type's number)"},
      {"BOOL value", Lines({head, property(R"("name": "On", "id": 1, "type": "BOOL", "data": "true")")}),
       "3:5",
       "writerPreferences.properties[0] (On): \"true\" is not a value of a BOOL property (expected 0 or 1)"},
      {"LONG out of range",
       Lines({head, property(R"("name": "N", "id": 1, "type": "LONG", "data": "3000000000")")}), "3:5",
       "\"3000000000\" is not a value of a LONG property (expected a whole number from -2147483648 to "
       "2147483647)"},
      // Valid JSON, but beyond any double: the parser stops there, and the message says why.
      {"number beyond a double",
       Lines({head, property(R"("name": "a", "id": 1, "type": "FLOAT", "data": 1e400)")}), "3:53",
       "writerPreferences.properties[0].data: the number 1e400 is too large to be read (JSON numbers are "
       "read up to about 1.8e308)"},
      {"kind", Lines({head, R"(  "media": [{"kind": "video"}]})"}), "2:14",
       "media[0].kind: expected \"Audio\", \"Video\" or \"Unknown\""},
      {"binary junk", "{\"kpreset\": 1, \"header\": \xFF}", "1:26", "not valid JSON: "},
      // The byte-order mark an editor may put first is no character of the text.
      {"after a byte-order mark", "\xEF\xBB\xBF{\"kpreset\": 1, \"media\": [,]}", "1:26",
       "not valid JSON: unexpected ','"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ktest::WriteFile(dir.File("bad.json"), c.json);
    const ProcessResult build = Kpreset({"build", dir.File("bad.json"), "-o", dir.File("out.kpreset")});
    EXPECT_EQ(build.exitCode, 1) << c.what;
    EXPECT_TRUE(Contains(build.err, "kpreset: " + dir.File("bad.json") + ":" + c.place + ": "))
        << c.what << ": " << build.err;
    EXPECT_TRUE(Contains(build.err, c.message)) << c.what << ": " << build.err;
    EXPECT_FALSE(Contains(build.err, "json.exception")) << c.what << ": " << build.err;
    EXPECT_FALSE(Contains(build.err, "\xFF")) << c.what << ": " << build.err;
    EXPECT_EQ(ktest::FolderEntries(dir.path()), std::vector<std::string>{"bad.json"}) << c.what;
  }
}

// Nesting far beyond what the form needs is refused at the depth bound, wherever it sits, and never
// exhausts the stack.
TEST(KpresetJsonSource, DeepNestingIsRefusedWithItsPath) {
  const std::size_t depth = 100000;
  const struct {
    const char* what;
    std::string json;
    const char* message;
  } cases[] = {
      {"array in media, another key after it",
       R"({"kpreset": 1, "header": {"version": "1"}, "media": )" + std::string(depth, '[') +
           std::string(depth, ']') + R"(, "muxer": {}})",
       "media[0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested more than 16 levels deep"},
      {"objects in a property",
       [&] {
         std::string json =
             R"({"kpreset": 1, "header": {"version": "1"}, "writerPreferences": {"properties": [{"name": )";
         for (std::size_t i = 0; i < depth; ++i) json += R"({"a": )";
         return json + "1" + std::string(depth, '}') + "}]}}";
       }(),
       "nested more than 16 levels deep"},
      {"unclosed", std::string(depth, '['),
       "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested more than 16"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ktest::WriteFile(dir.File("deep.json"), c.json);
    const ProcessResult build = Kpreset({"build", dir.File("deep.json"), "-o", dir.File("out.kpreset")});
    EXPECT_EQ(build.exitCode, 1) << c.what << ": " << build.err;
    EXPECT_TRUE(Contains(build.err, "kpreset: " + dir.File("deep.json") + ":1:"))
        << c.what << ": " << build.err;
    EXPECT_TRUE(Contains(build.err, c.message)) << c.what << ": " << build.err;
  }
}

}  // namespace
}  // namespace ktest
