// kpreset check driven as a process: findings against the schema text the library carries and what the
// reader reaches, the library's own deviations on request, folders, the summary, exit codes, progress;
// and the same findings of what the reader cannot reach in show, json, copy and diff.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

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

// Edits a copy of the text at the first place where from stands and leaves later ones alone.
// kValid holds several empty PropertyVault elements, so callers pass enough neighbouring text to
// pick out one, as in "<PropertyVault/></Muxer>". Calls nest, the inner result being the text of
// the outer call.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // A search text that is no longer in the preset must not pass unnoticed: the unchanged preset
  // would then be tested under the name of the change. The exception fails the test and names the
  // text it looked for.
  if (at == std::string::npos) throw std::logic_error("fixture has no " + from);
  return text.replace(at, from.size(), to);
}

// Puts the XML in as the last child of the root, behind Muxer. The elements before it keep their
// places, so columns worked out for the plain preset still hold for them.
std::string BeforeRootEnd(const std::string& xml) {
  return Replace(kValid, "</KestrunePresetFile>", xml + "</KestrunePresetFile>");
}

// Splits at LF. A line end at the very end of the text gives no extra empty entry, so back() is
// the last line the tool printed, which is where the tests look for the summary. Empty text gives
// an empty list, on which back() must not be called.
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
    // rfind with position 0 can match at the start alone, so this is a prefix test. The colon
    // after the path keeps a file whose name merely begins the same from matching. The line that
    // counts findings not shown also starts with the path and a colon, so it would pass here as
    // well; the test of that line reads Lines instead.
    if (line.rfind(file + ":", 0) != 0) continue;
    // Cuts the path and its colon, so "/tmp/x.kpreset:1:63: error: ..." becomes "1:63: error:
    // ...". The size has to be that of the very string handed to check, because the tool prints
    // the path as it was given.
    findings.push_back(line.substr(file.size() + 1));
  }
  return findings;
}

// Each row is one preset checked by a process of its own, compared by exit code and by its
// findings. The rows show the meaning of the codes: 0 where there are no errors, even with
// warnings; 1 where a file that loads has errors; 2 where the reader cannot load it at all. A new
// row needs every finding it causes, since the number is compared too.
TEST(KpresetCheck, FindingsTable) {
  // Has to repeat the property in kValid letter for letter, because withProperty searches for this
  // text. A change to one of them without the other makes Replace throw.
  const std::string property =
      "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>";
  // Swaps the one property of WriterPreferences. Rows usually build the argument with an inner
  // Replace on property, so a short search text such as ID="1" is looked up in the property alone
  // and cannot hit another element of the preset.
  auto withProperty = [&](const std::string& changed) { return Replace(kValid, property, changed); };
  // A stream with a filled vault and a codec entry. Put in twice behind the Video stream of
  // kValid, the first copy is the one Audio stream the reader reaches and the second is the one
  // the finding is about.
  const std::string audio = "<Media MediaFormat=\"Audio\"><PropertyVault>" + property +
                            "</PropertyVault><CodecInfo Name=\"a\">"
                            "<PropertyVault/></CodecInfo></Media>";
  // The end tag of Target is left off on purpose: withTarget adds it after its own argument, so
  // the extra entries land inside the same Target, behind its first Video codec entry.
  const std::string target =
      "<Target Name=\"t\" ID=\"1\"><PropertyVault/>"
      "<CodecInfo Name=\"v\" MediaFormat=\"Video\"><PropertyVault/></CodecInfo>";
  // Replaces the whole Muxer element with one that has a Target. With an argument that is another
  // Video CodecInfo, the Target holds two entries of one kind and the second is the subject of the
  // finding.
  auto withTarget = [&](const std::string& rest) {
    return Replace(kValid, "<Muxer><PropertyVault/></Muxer>",
                   "<Muxer><PropertyVault/>" + target + rest + "</Target></Muxer>");
  };
  // The places are left out of the expected texts, except where a message quotes one. In the
  // repeated section row the first Header is at 1:63: the root's start tag takes 62 characters, so
  // the next element begins in column 63. A row that shifts text in front of such an element
  // changes the number in its message.
  const struct {
    const char* what;
    std::string xml;
    int exitCode;
    std::vector<std::string> findings;  // "severity: start of the message [rule]" or a start, in order
  } cases[] = {
      {"valid", kValid, 0, {}},
      // Layout the reader passes over: white space, comments, processing instructions.
      {"indented and commented",
       Replace(Replace(Replace(kValid, "<Header ", "\n  <!-- header -->\n  <Header "), "<Muxer>",
                       "\r\n<?pi x?>\t<Muxer>"),
               "<PropertyVault/></Muxer>", "\n    <PropertyVault/>\n  <!-- done --></Muxer>"),
       0,
       {}},
      {"required attribute",
       Replace(kValid, " Version=\"1\"", ""),
       1,
       {"error: Header lacks its required attribute Version [required-attribute]",
        "error: Header without Version: the reader reads no property of a preset without a version "
        "[no-preset-version]"}},
      {"empty version",
       Replace(kValid, "Version=\"1\"", "Version=\"\""),
       1,
       {"error: Header Version is empty: the reader reads no property of a preset without a version"}},
      {"undeclared attribute",
       Replace(kValid, "<Header ", "<Header Colour=\"red\" "),
       1,
       {"error: Header Colour=\"red\": the reader never reads this attribute [unread-attribute]"}},
      {"undeclared element",
       BeforeRootEnd("<Extra/>"),
       1,
       {"error: element Extra is not declared in the schema [undeclared-element]"}},
      {"wrong root",
       Replace(Replace(kValid, "<KestrunePresetFile ", "<Preset "), "</KestrunePresetFile>", "</Preset>"),
       2,
       {"error: the reader cannot load this file: the root element is Preset, not KestrunePresetFile "
        "[not-loadable]"}},
      // Well-formed XML all the same: the reader's load refuses a document type by its own rule.
      {"document type",
       "<!DOCTYPE KestrunePresetFile [<!ENTITY e \"x\">]>" + kValid,
       2,
       {"error: the reader cannot load this file: it has a document type (<!DOCTYPE>), which the reader "
        "refuses [not-loadable]"}},
      {"inside an undeclared element",
       BeforeRootEnd("<Extra><More/><Header/></Extra>"),
       1,
       {"error: element Extra is not declared in the schema",
        "error: Extra in KestrunePresetFile: the reader never looks at it [unread-element]"}},
      {"out of order",
       Replace(Replace(kValid, "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>", ""),
               "</WriterPreferences>",
               "</WriterPreferences><Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>"),
       1,
       {"error: Header is out of order in KestrunePresetFile: the schema puts it before WriterPreferences "
        "[child-order]"}},
      {"missing section",
       Replace(kValid, "<Muxer><PropertyVault/></Muxer>", ""),
       1,
       {"error: KestrunePresetFile lacks Muxer (the schema requires 1) [missing-child]"}},
      {"repeated section",
       Replace(kValid, "<WriterPreferences>",
               "<Header Version=\"2\" WriterFormatName=\"W\"/><WriterPreferences>"),
       1,
       {"error: too many Header in KestrunePresetFile: the schema allows 1 [too-many]",
        "error: a further Header: the reader reads the first one in the file (1:63) only [further-section]"}},
      // The reader takes the first element as the vault, whatever its name, and never reaches the real one.
      {"child in the wrong parent",
       Replace(kValid, "<WriterPreferences>", "<WriterPreferences><Custom Name=\"a\" Value=\"b\"/>"),
       1,
       {"error: Custom is not allowed in WriterPreferences [child-not-allowed]",
        "error: Custom Name=\"a\": the reader never reads this attribute [unread-attribute]",
        "error: Custom Value=\"b\": the reader never reads this attribute [unread-attribute]",
        "error: PropertyVault in WriterPreferences: the reader reads the first element of WriterPreferences "
        "as its vault and nothing after it [unread-element]"}},
      {"empty list",
       BeforeRootEnd("<PreFilters State=\"1\"/>"),
       1,
       {"error: PreFilters lacks PreFilter (the schema requires 1 to any number)"}},
      {"text in an element",
       Replace(kValid, "<Muxer>", "<Muxer>\n  loose text"),
       1,
       {"error: text in Muxer: the reader reads no text, only elements and attributes [unread-text]"}},
      {"ui4 not a number",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"one\"")),
       1,
       {"error: Property ID=\"one\": not an unsigned 32-bit number (ui4) [attribute-type]",
        "error: Property ID=\"one\": the reader cannot read this as a number, so the reader hands out none "
        "of the properties of this WriterPreferences's vault [dropped-property]"}},
      {"ui4 beyond 32 bits",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"4294967296\"")),
       1,
       {"error: Property ID=\"4294967296\": not an unsigned 32-bit number (ui4)",
        "error: Property ID=\"4294967296\": the reader cannot read this as a number"}},
      // The schema's ui4 takes these; the reader reads signed 32-bit numbers and refuses the vault.
      {"ID beyond the reader's numbers",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"4294967295\"")),
       1,
       {"error: Property ID=\"4294967295\": the reader cannot read this as a number, so the reader hands out "
        "none of the properties of this WriterPreferences's vault [dropped-property]"}},
      {"ID one past the signed range",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"2147483648\"")),
       1,
       {"error: Property ID=\"2147483648\": the reader cannot read this as a number"}},
      {"int not a number",
       withProperty(Replace(property, "Size=\"4\"", "Size=\"4.5\"")),
       1,
       {"error: Property Size=\"4.5\": not a signed 32-bit number (int)",
        "error: Property Size=\"4.5\": the reader cannot read this as a number"}},
      {"property without a type",
       withProperty(Replace(property, " Type=\"KDataType_LONG\"", "")),
       1,
       {"error: Property lacks its required attribute Type",
        "error: Property without Type, so the reader hands out none of the properties of this "
        "WriterPreferences's vault [dropped-property]"}},
      {"unknown type name",
       withProperty(Replace(property, "KDataType_LONG", "KDataType_Long")),
       1,
       {"error: Property Type=\"KDataType_Long\" is not a data type the reader knows"}},
      // An empty value of a type whose empty form holds no bytes is read, and no save writes it again.
      {"custom data without data",
       withProperty(Replace(property, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                            "Type=\"KDataType_CUSTOMDATA\" Size=\"0\" Data=\"\"")),
       1,
       {"error: Property \"A\" holds no data (an empty KDataType_CUSTOMDATA value), and a save leaves out "
        "every property without data [unsaved-property]"}},
      {"unknown type without data",
       withProperty(Replace(property, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                            "Type=\"KDataType_Long\" Size=\"0\" Data=\"\"")),
       1,
       {"error: Property \"A\" holds no data (an empty KDataType_Long value), and a save leaves out every "
        "property without data [unsaved-property]",
        "error: Property Type=\"KDataType_Long\" is not a data type the reader knows"}},
      {"empty string",
       withProperty(Replace(property, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                            "Type=\"KDataType_WSTRING\" Size=\"2\" Data=\"\"")),
       0,
       {}},
      {"number the reader cannot read",
       BeforeRootEnd("<FilterSettings><EmulateVideo DoEmulateVideo=\"yes\"/></FilterSettings>"),
       1,
       {"error: EmulateVideo DoEmulateVideo=\"yes\": the reader cannot read this as a number, so the setting "
        "is not read [unread-number]"}},
      {"not well-formed", Replace(kValid, "</Muxer>", "</Muxr>"), 2, {"error: not well-formed XML: "}},

      // What the reader cannot reach is an error, wherever the schema stands on it.
      {"second stream of one kind",
       Replace(kValid, "</MediaList>", audio + audio + "</MediaList>"),
       1,
       {"error: a second Audio Media with a vault or codec: the reader hands out those of the first Audio "
        "stream (1:"}},
      {"stream hidden by one of no known kind",
       Replace(kValid, "<Media MediaFormat=\"Video\">",
               "<Media MediaFormat=\"Other\"/><Media MediaFormat=\"Video\">"),
       1,
       {"warning: Media MediaFormat=\"Other\": the reader recognises only Audio and Video",
        "error: Video Media: the Media at 1:"}},
      {"second codec entry of one kind in a target",
       withTarget("<CodecInfo Name=\"w\" MediaFormat=\"Video\"><PropertyVault/></CodecInfo>"),
       1,
       {"error: a second Video codec entry in Target: the reader reads the first of each kind (1:"}},
      {"codec entry without a kind in a target",
       withTarget("<CodecInfo Name=\"w\"><PropertyVault/></CodecInfo>"),
       1,
       {"error: CodecInfo in Target without MediaFormat: the reader's codec search passes over it"}},
      {"element the reader never looks at",
       BeforeRootEnd("<FilterSettings><ScaleToFit ApplyScaleToFit=\"1\"/></FilterSettings>"),
       1,
       {"error: ScaleToFit in FilterSettings: the reader never looks at it [unread-element]"}},
      {"a second vault",
       Replace(kValid, "</WriterPreferences>",
               "<PropertyVault>" + property + "</PropertyVault></WriterPreferences>"),
       1,
       {"error: too many PropertyVault in WriterPreferences",
        "error: PropertyVault in WriterPreferences: the reader reads the first element"}},
      {"repeated MetaData, Deinterlace and Crop",
       BeforeRootEnd(
           "<MetaData Value=\"StandardMetaData\"><PropertyVault/></MetaData>"
           "<MetaData Value=\"CustomMetaData\"><PropertyVault>" +
           property +
           "</PropertyVault></MetaData>"
           "<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><Deinterlace ApplyDeinterlace=\"0\"/>"
           "<Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\"/>"
           "<Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\"/></FilterSettings>"),
       1,
       {"error: a further MetaData: the reader reads the first one in the file (1:",
        "error: a further Deinterlace in FilterSettings: the reader reads the first (1:",
        "error: a further Crop in FilterSettings: the reader reads the first (1:"}},
      {"unknown metadata kind",
       BeforeRootEnd("<MetaData Value=\"Other\"><PropertyVault>" + property + "</PropertyVault></MetaData>"),
       1,
       {"error: MetaData Value=\"Other\": the reader hands out no vault of it [unread-element]"}},
      {"metadata of both kinds with one vault",
       BeforeRootEnd("<MetaData Value=\"StandardAndCustomMetaData\"><PropertyVault>" + property +
                     "</PropertyVault></MetaData>"),
       1,
       {"error: MetaData Value=\"StandardAndCustomMetaData\" with one vault: the reader hands out neither, "
        "rather than one vault as both [unread-element]"}},

      // The library's own deviations are not shown unless asked for; what the reader tolerates warns.
      {"negative ui4", withProperty(Replace(property, "ID=\"1\"", "ID=\"-1\"")), 0, {}},
      {"EmulateVideo",
       BeforeRootEnd("<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><EmulateVideo "
                     "DoEmulateVideo=\"1\"/></FilterSettings>"),
       0,
       {}},
      {"media built without children",
       Replace(kValid, "</MediaList>", "<Media MediaFormat=\"Unknown\"/></MediaList>"),
       0,
       {"warning: Media MediaFormat=\"Unknown\": the reader recognises only Audio and Video"}},
      {"empty value written without Data",
       withProperty(Replace(property, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                            "Type=\"KDataType_WSTRING\" Size=\"2\"")),
       0,
       {}},
      {"InValid type",
       withProperty(Replace(property, "KDataType_LONG", "InValid")),
       0,
       {"warning: Property Type=\"InValid\": written for a data type without a name; read as custom data "
        "[nameless-type]"}},
      {"Flags neither on nor off",
       withProperty(Replace(property, "ID=\"1\"", "ID=\"1\" Flags=\"3\"")),
       0,
       {"warning: Property Flags=\"3\": read as a plain property"}},
      {"switchable", withProperty(Replace(property, "ID=\"1\"", "ID=\"1\" Flags=\"2\"")), 0, {}},
      // Custom data has no switchable form: the reader makes a plain property of it, switched on or off.
      {"switched custom data",
       withProperty("<Property ID=\"1\" Flags=\"2\" Name=\"A\" Type=\"KDataType_CUSTOMDATA\" Size=\"1\" "
                    "Data=\"0A\"/>"),
       0,
       {"warning: Property Flags=\"2\": a CUSTOMDATA property is never switchable; read as a plain property "
        "[plain-flags]"}},
      {"flag beyond 8 bits",
       BeforeRootEnd("<FilterSettings><Crop Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" Zoom=\"0\" "
                     "ApplyCrop=\"300\"/></FilterSettings>"),
       0,
       {"warning: Crop ApplyCrop=\"300\": the reader keeps only the low 8 bits of this flag [flag-bits]"}},
  };
  // Checks the shape of the whole finding: place, severity, message and a rule name in brackets at
  // the end. Rows whose expected text stops halfway through the message still get their rule
  // suffix checked for form this way.
  const std::regex place("^[0-9]+:[0-9]+: (error|warning): .* \\[[a-z0-9-]+\\]$");
  for (const auto& c : cases) {
    // A fresh folder for each row, so a file from the row before can have no part in the result.
    TempDir dir;
    const std::string file = dir.File("case.kpreset");
    ktest::WriteFile(file, ktest::Utf16LeWithBom(c.xml));
    const ProcessResult run = Kpreset({"check", file});
    // An expectation and not an assertion, so a wrong exit code is reported together with the
    // findings compared below, and the name of the row and the output stand in the message.
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.out << run.err;
    std::vector<std::string> findings;
    for (const auto& finding : Findings(run, file)) {
      EXPECT_TRUE(std::regex_match(finding, place)) << c.what << ": " << finding;
      // Drops the place. The colon between line and column has no blank behind it, so the first ":
      // " is the one after the column: "1:63: error: too many" has it at index 4 and the text kept
      // starts at index 6, with "error".
      findings.push_back(finding.substr(finding.find(": ") + 2));
    }
    // The loop below uses one index for both lists, so their sizes have to agree first. A mismatch
    // ends the test here, and the rows after it are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << c.what << "\n" << run.out;
    // Compares the start of each finding with the row's text, position by position. That makes the
    // order of the findings part of the expectation, while a row may stop before a place or a rule
    // name it does not care about.
    for (std::size_t i = 0; i < findings.size(); ++i)
      EXPECT_EQ(findings[i].rfind(c.findings[i], 0), 0u)
          << c.what << ": " << findings[i] << "\nexpected: " << c.findings[i];
  }
}

// Where `marker` starts in the UTF-8 `text`, as "LINE:COLUMN" the way the parser counts: lines end at LF,
// CR LF or a lone CR, and columns count UTF-16 units from 1.
std::string PlaceOf(const std::string& text, const std::string& marker) {
  // Takes the first occurrence, so the marker must not stand earlier in the text in another role.
  // The result is worked out from the UTF-8 form and then holds for every encoding of the same
  // text, as it counts UTF-16 units and not bytes.
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) throw std::logic_error("fixture has no " + marker);
  // Both counts start at 1, so a marker at the very start of the text is at 1:1.
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A CR with an LF behind it is not counted here, because the LF ends the line one step later;
    // otherwise CR LF would make two lines. The CR then adds a column, which the LF sets back to
    // 1. Looking at i + 1 stays inside the text, since i is below the start of the marker.
    if (c == '\n' || (c == '\r' && text[i + 1] != '\n')) {
      ++line;
      // Bytes of the form 10xxxxxx continue a character and add nothing; its first byte has
      // already been counted. Without this test a two-byte letter would move the column by two.
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      // First bytes from 0xF0 up begin four-byte sequences, which become a surrogate pair in
      // UTF-16. N tilde, e acute, euro and G clef are 2 + 2 + 3 + 4 = 11 bytes but 1 + 1 + 1 + 2 =
      // 5 columns.
      column += c >= 0xF0 ? 2 : 1;  // a character beyond the 16-bit range takes two units
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// The reader's refusal of a document type stands where the document type starts, in any encoding.
TEST(KpresetCheck, PlacesADocumentTypeWhereItStarts) {
  // The document type starts at 2:11: the LF ends the first line, and the comment before it is 5
  // characters, the letter and 4 more, ten columns in all. The letter takes two bytes in UTF-8, so
  // a count of bytes would give 12. The declaration names no encoding, which lets the same text be
  // written in both forms below.
  const std::string text = "<?xml version=\"1.0\"?>\n<!-- \xC3\x91 --><!DOCTYPE KestrunePresetFile>" + kValid;
  TempDir dir;
  const std::string file = dir.File("doctype.kpreset");
  // The expected place comes from the UTF-8 text for both forms. The byte-order mark in front of
  // the UTF-16 form is no part of the text and must not move a column.
  for (const std::string& bytes : {text, ktest::Utf16LeWithBom(text)}) {
    ktest::WriteFile(file, bytes);
    const ProcessResult run = Kpreset({"check", file});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    // Compares the complete list, so the refusal has to be the one finding: nothing about the
    // content behind the document type may be added to it.
    EXPECT_EQ(Findings(run, file),
              std::vector<std::string>{PlaceOf(text, "<!DOCTYPE") +
                                       ": error: the reader cannot load this file: it has a "
                                       "document type (<!DOCTYPE>), which the reader refuses "
                                       "[not-loadable]"})
        << run.out;
  }
}

// Writes each UTF-16 unit as two bytes and adds no byte-order mark; callers that want one put it
// in front. N tilde, U+00D1, becomes 00 D1 in big-endian order and D1 00 in little-endian order.
std::string Utf16Bytes(const std::string& utf8, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : ktest::U16(utf8)) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Keeps the low 8 bits of each UTF-16 unit. ISO-8859-1 has the same numbers as Unicode up to
// U+00FF, so N tilde comes out right as D1, but a euro sign, U+20AC, would become AC, another
// character. Text given to this function must stay within that range.
std::string Latin1Bytes(const std::string& utf8) {
  std::string bytes;
  for (char16_t unit : ktest::U16(utf8)) bytes.push_back(static_cast<char>(unit));
  return bytes;
}

// Where a finding points: the start of the element, attribute or text at fault, over LF, CR LF and lone
// CR line ends and a tag over two lines, after characters of one, two, three and four UTF-8 bytes, in
// every encoding a preset comes in.
TEST(KpresetCheck, PlacesFindingsWhereTheFaultStarts) {
  const std::string wide = "\xC3\x91\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";  // N tilde, e acute, euro, G clef
  // The two characters of wide that ISO-8859-1 can hold. The form in that encoding uses these in
  // place of wide, because Latin1Bytes cuts anything beyond U+00FF.
  const std::string latin = "\xC3\x91\xC3\xA9";
  // The text mixes the three line ends. Header's line ends in CR LF, WriterPreferences' in a lone
  // CR, and the start tag of Media is broken by an LF, so Rate is at 4:7 when nothing stands
  // before the root. The characters beyond ASCII come before or inside the faults on the first and
  // fifth lines, where a wrong width would shift a column.
  auto preset = [](const std::string& other) {
    return "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"" + other +
           "\" Colour=\"" + other +
           "\" Version=\"1\" WriterFormatName=\"W\"/>\r\n"
           "<WriterPreferences><PropertyVault><Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" "
           "Size=\"4\" Data=\"5\"/></PropertyVault></WriterPreferences>\r"
           "  <MediaList><Media MediaFormat=\"Video\"\n      Rate=\"9\"><PropertyVault/><CodecInfo "
           "Name=\"c\">"
           "<PropertyVault/></CodecInfo></Media></MediaList>\n <!--" +
           other + "--><Extra Colour=\"" + other + "\"/>  t" + other +
           "xt\n<Muxer><PropertyVault/></Muxer></KestrunePresetFile>";
  };
  // One row for each way the same characters can be stored. The declaration becomes part of the
  // text and counts for places: the one for ISO-8859-1 ends in LF and moves everything one line
  // down. A byte-order mark is added by encode, after the places are settled, and counts for
  // nothing.
  const struct {
    const char* form;
    std::string declaration;  // UTF-8, as part of the text
    std::string other;        // the characters beyond ASCII the encoding holds
    // A plain function pointer is enough because the lambdas capture nothing, and it lets
    // Latin1Bytes be named directly beside them.
    std::string (*encode)(const std::string&);
  } forms[] = {
      {"UTF-16LE with a byte-order mark", "", wide,
       [](const std::string& t) { return ktest::Utf16LeWithBom(t); }},
      {"UTF-16BE with a byte-order mark", "", wide,
       [](const std::string& t) { return "\xFE\xFF" + Utf16Bytes(t, true); }},
      {"UTF-16LE without one", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", wide,
       [](const std::string& t) { return Utf16Bytes(t, false); }},
      {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", wide, [](const std::string& t) { return t; }},
      {"UTF-8 with a byte-order mark", "", wide, [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", latin, Latin1Bytes},
  };
  TempDir dir;
  const std::string file = dir.File("lines.kpreset");
  for (const auto& form : forms) {
    SCOPED_TRACE(form.form);
    // The text is kept in UTF-8 for PlaceOf, and only its encoded form goes into the file. With
    // wide and no declaration, Extra is at 5:14: a blank and the comment start make 5 columns, the
    // characters 5 and the comment end 3.
    const std::string text = form.declaration + preset(form.other);
    ktest::WriteFile(file, form.encode(text));
    const ProcessResult run = Kpreset({"check", file});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> findings = Findings(run, file);
    // In the order the faults stand in the text. Extra has two findings at one place, and its own
    // Colour attribute gets none. Searching for Colour finds the one in Header because that one
    // comes first, and "t" with the special characters behind it occurs in the loose text alone.
    const std::string expected[] = {
        PlaceOf(text, "Colour") + ": error: Header Colour=",
        PlaceOf(text, "Rate") + ": error: Media Rate=\"9\": the reader never reads this attribute",
        PlaceOf(text, "<Extra") + ": error: element Extra is not declared",
        PlaceOf(text, "<Extra") + ": error: Extra in KestrunePresetFile: the reader never",
        PlaceOf(text, "t" + form.other) + ": error: text in KestrunePresetFile",
    };
    // Stops before the loop when the numbers differ, since the loop indexes expected by the
    // position of a finding.
    ASSERT_EQ(findings.size(), std::size(expected)) << run.out;
    for (std::size_t i = 0; i < findings.size(); ++i)
      EXPECT_EQ(findings[i].rfind(expected[i], 0), 0u) << findings[i] << "\nexpected: " << expected[i];
  }
}

// Text placed before the start tag that comes first in the file with a finding: both still point where
// they start.
TEST(KpresetCheck, PlacesAStartTagWhoseEndTextWasPlacedFirst) {
  // Header without its attributes is at 1:21, after the 20 characters of the root's start tag. The
  // loose text starts at 2:3, as the two blanks in front of it are not part of the fault.
  // WriterPreferences follows the text directly, so the text ends where a start tag begins.
  const std::string text =
      "<KestrunePresetFile><Header/>\n  stray <WriterPreferences><PropertyVault/></WriterPreferences>"
      "<MediaList/><Muxer><PropertyVault/></Muxer></KestrunePresetFile>";
  TempDir dir;
  const std::string file = dir.File("text.kpreset");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(text));
  const ProcessResult run = Kpreset({"check", file});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<std::string> findings = Findings(run, file);
  // front() on an empty list is undefined, so a run without findings has to end the test here.
  ASSERT_FALSE(findings.empty()) << run.out;
  EXPECT_EQ(findings.front().rfind(PlaceOf(text, "<Header") + ": error: Header lacks", 0), 0u) << run.out;
  const std::string stray = PlaceOf(text, "stray") + ": error: text in KestrunePresetFile";
  // Searches the whole list, because the test fixes that the loose text is reported at its place
  // but not how many findings about Header come before it.
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const std::string& f) {
    return f.rfind(stray, 0) == 0;
  })) << run.out;
}

// The library's own deviations stay out of the way unless asked for, and say which rule they are.
TEST(KpresetCheck, KnownDeviationsOnlyWhenAskedFor) {
  // The edited preset departs from the schema in two known ways: the root's xmlns, which kValid
  // has already, and the ID of -1. The four runs on this one file differ only in their options, so
  // the differences in output come from those.
  TempDir dir;
  const std::string file = dir.File("built.kpreset");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(Replace(kValid, "<Property ID=\"1\"", "<Property ID=\"-1\"")));
  const ProcessResult quiet = Kpreset({"check", file});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(Findings(quiet, file), std::vector<std::string>{}) << quiet.out;
  // Nothing else found: the deviations are not worth a word.
  EXPECT_EQ(quiet.out, "1 file checked: 1 valid, 0 invalid, 0 unreadable (0 errors, 0 warnings)\n");

  // The deviations come out as warnings with a place. The root's start tag begins with the name
  // and a blank, 20 characters, which puts xmlns at column 21. The other warning is the one for
  // the ID, in the order of the text.
  const ProcessResult all = Kpreset({"check", "--all", file});
  ASSERT_EQ(Findings(all, file).size(), 2u) << all.out;
  EXPECT_EQ(Findings(all, file)[0].rfind("1:21: warning: the root's xmlns is not declared", 0), 0u);
  EXPECT_TRUE(Contains(Findings(all, file)[0], "[root-xmlns]"));
  EXPECT_TRUE(Contains(Findings(all, file)[1], "[negative-ui4]"));

  // Naming one rule shows that rule and leaves the other deviation hidden, so one finding remains
  // of the two that --all gives.
  const ProcessResult one = Kpreset({"check", "--deviation", "negative-ui4", file});
  ASSERT_EQ(Findings(one, file).size(), 1u) << one.out;
  EXPECT_TRUE(Contains(Findings(one, file)[0], "[negative-ui4]"));

  // The rule is called root-xmlns, and a part of the name is not accepted for it. The wrong option
  // gets an exit code apart from the 0, 1 and 2 that judge files, and the error message has to
  // mention the true name.
  const ProcessResult unknown = Kpreset({"check", "--deviation", "xmlns", file});
  EXPECT_EQ(unknown.exitCode, 64);
  EXPECT_TRUE(Contains(unknown.err, "root-xmlns")) << unknown.err;
}

// Puts a valid file in front of a bad one, so the findings list must name its file and the summary
// must count both. The known deviation of the root is in each of the two files and does not show
// up in the list, which has one entry.
TEST(KpresetCheck, JsonFindingsForMachines) {
  TempDir dir;
  const std::string bad = dir.File("bad.kpreset");
  ktest::WriteFile(bad, ktest::Utf16LeWithBom(Replace(kValid, "<Header ", "<Header Colour=\"red\" ")));
  const std::string good = dir.File("good.kpreset");
  ktest::WriteFile(good, ktest::Utf16LeWithBom(kValid));
  const ProcessResult run = Kpreset({"check", "--json", good, bad});
  EXPECT_EQ(run.exitCode, 1);
  // The whole standard output has to be one JSON document. The parser throws on anything printed
  // beside it, and that fails the test.
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json["findings"].size(), 1u) << run.out;
  // The parts of a text finding are separate fields here, so message has neither the severity nor
  // the rule in brackets, and line and column are numbers. Column 71 is the 62 characters of the
  // root's start tag, the 8 of "<Header " and one more.
  EXPECT_EQ(json["findings"][0],
            nlohmann::json({{"file", bad},
                            {"line", 1},
                            {"column", 71},
                            {"severity", "error"},
                            {"rule", "unread-attribute"},
                            {"message", "Header Colour=\"red\": the reader never reads this attribute"}}));
  EXPECT_EQ(json["summary"]["files"], 2);
  EXPECT_EQ(json["summary"]["invalid"], 1);
  EXPECT_EQ(json["summary"]["errors"], 1);

  // A named path without presets is a finding for machines too.
  const ProcessResult none = Kpreset({"check", "--json", dir.File("missing")});
  // The path that led to nothing is reported in the same findings list, with the path in the field
  // file, and is counted in withoutPresets of the summary. A program reading the JSON needs no
  // look at standard error for it.
  EXPECT_EQ(none.exitCode, 2);
  const auto missing = nlohmann::json::parse(none.out);
  ASSERT_EQ(missing["findings"].size(), 1u) << none.out;
  EXPECT_EQ(missing["findings"][0]["file"], dir.File("missing"));
  EXPECT_EQ(missing["findings"][0]["rule"], "no-presets");
  EXPECT_EQ(missing["summary"]["withoutPresets"], 1);
}

#if !defined(_WIN32)  // a link cycle of folders needs POSIX symlinks
// Builds one folder tree and adds to it between runs, so the numbers in each summary depend on the
// files written up to that point. A file added early changes the expectations of the runs after it
// that name the folder a.
TEST(KpresetCheck, FoldersSummaryAndExitCodes) {
  TempDir dir;
  fs::create_directories(dir.File("a/b"));
  ktest::WriteFile(dir.File("a/valid.kpreset"), ktest::Utf16LeWithBom(kValid));
  ktest::WriteFile(dir.File("a/b/invalid.kpreset"),
                   ktest::Utf16LeWithBom(Replace(kValid, "<Header ", "<Header Colour=\"red\" ")));
  ktest::WriteFile(dir.File("a/b/notes.txt"), "not a preset, not looked at");
  // The link points back to the folder that contains it. A search that followed it without keeping
  // track would go round without end or meet the same presets again; the count of two files below
  // shows that each preset is checked once.
  fs::create_directory_symlink(dir.File("a"), dir.File("a/b/loop"));

  const ProcessResult invalid = Kpreset({"check", dir.File("a")});
  EXPECT_EQ(invalid.exitCode, 1) << invalid.out << invalid.err;
  EXPECT_TRUE(Contains(invalid.out, dir.File("a/b/invalid.kpreset") + ":1:")) << invalid.out;
  EXPECT_FALSE(Contains(invalid.out, "notes.txt"));
  // Beside other findings the deviations left out are counted once for the run, saying what they are.
  const auto lines = Lines(invalid.out);
  // The next checks read the last line and the one before it, so there must be at least two.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "2 files checked: 1 valid, 1 invalid, 0 unreadable (1 error, 0 warnings)");
  // Both presets carry the deviation of the root's xmlns, one each, which makes the two counted
  // here. The error in the invalid one is the reason the line appears at all: a run in which
  // nothing else is found leaves it out, as the test of known deviations shows.
  EXPECT_EQ(lines[lines.size() - 2],
            "Not shown: 2 known deviations (a known deviation is a way in which presets the library itself "
            "writes differ from its own schema; its reader reads them as written, so they are warnings shown "
            "only with --all or --deviation RULE)");
  // Counts lines that contain the word, so a second mention anywhere in the output, for instance
  // one for each file, would fail.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return Contains(line, "deviation"); }),
            1);

  // The extension in any case; a broken file is unreadable.
  ktest::WriteFile(dir.File("a/b/LOUD.KPRESET"), ktest::Utf16LeWithBom(kValid));
  // The root is opened and not closed, so the file is not well-formed. With it the folder has
  // valid and LOUD as valid files, one invalid and one unreadable.
  ktest::WriteFile(dir.File("a/b/broken.kpreset"), ktest::Utf16LeWithBom("<KestrunePresetFile>"));
  // An unreadable file decides the exit code: the result is 2 although there is also an invalid
  // file, which alone would give 1.
  const ProcessResult unreadable = Kpreset({"check", "--quiet", dir.File("a")});
  EXPECT_EQ(unreadable.exitCode, 2);
  EXPECT_TRUE(Contains(unreadable.out, dir.File("a/b/broken.kpreset") + ":1:")) << unreadable.out;
  // The two errors are the undeclared attribute and the broken file. The expected text ends before
  // the number of warnings, so that number is left open.
  EXPECT_EQ(
      Lines(unreadable.out).back().rfind("4 files checked: 2 valid, 1 invalid, 1 unreadable (2 errors, ", 0),
      0u)
      << unreadable.out;

  // A named path without presets is an error and no checked file.
  fs::create_directories(dir.File("empty/sub"));
  ktest::WriteFile(dir.File("empty/sub/readme.txt"), "no presets here");
  // Two ways to find nothing: a path that does not exist, and a folder whose only file is no
  // preset. The valid file named after it is still checked and counted, while the exit code
  // becomes 2 on account of the empty path.
  for (const std::string& nothing : {dir.File("missing.kpreset"), dir.File("empty")}) {
    const ProcessResult none = Kpreset({"check", nothing, dir.File("a/valid.kpreset")});
    EXPECT_EQ(none.exitCode, 2) << nothing;
    EXPECT_TRUE(Contains(none.err, "kpreset: " + nothing + ": no presets found")) << none.err;
    EXPECT_EQ(Lines(none.out).back().rfind("1 file checked: 1 valid, 0 invalid, 0 unreadable", 0), 0u)
        << none.out;
  }

  // --quiet and --all ask for opposite things about warnings. The test fixes that --quiet wins:
  // the two lines that remain are the error for the undeclared attribute and the summary.
  const ProcessResult quiet =
      Kpreset({"check", "--quiet", "--all", dir.File("a/valid.kpreset"), dir.File("a/b/invalid.kpreset")});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(Lines(quiet.out).size(), 2u) << quiet.out;
  EXPECT_FALSE(Contains(quiet.out, ": warning: "));

  const ProcessResult valid = Kpreset({"check", dir.File("a/valid.kpreset")});
  EXPECT_EQ(valid.exitCode, 0);
}
#endif

// One parser serves a whole folder: each file, after one the parser refused or one that stopped the
// check halfway, is judged exactly as when it is checked alone.
TEST(KpresetCheck, EachFileOfAFolderIsJudgedAsWhenCheckedAlone) {
  // Runs the whole folder once and each file alone, then compares the findings of both. The files
  // mix refusals, errors and valid presets, so something kept by the parser from one file would
  // show up as a difference in another. --all is given to both runs, which brings the deviations
  // into the comparison.
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"01-doctype", "<!DOCTYPE KestrunePresetFile>" + kValid},
      {"02-valid", kValid},
      {"03-truncated", kValid.substr(0, kValid.size() / 2)},
      {"04-undeclared-attribute", Replace(kValid, "<Header ", "<Header Colour=\"red\" ")},
      {"05-unbound-prefix", BeforeRootEnd("<p:x/>")},
      {"06-lost-element", BeforeRootEnd("<Muxer><PropertyVault/></Muxer>")},
      {"07-other-root", "<doc/>"},
      {"08-bad-number", Replace(kValid, "ID=\"1\"", "ID=\"one\"")},
      {"09-bad-version", "<?xml version=\"1.0 \"?>" + kValid},
      {"10-valid-utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kValid},
      // The same Data under another type: no answer about one file's value stands for another's.
      {"11-fraction-as-long", Replace(kValid, "Data=\"5\"", "Data=\"1.5\"")},
      {"12-fraction-as-float", Replace(kValid, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                                       "Type=\"KDataType_FLOAT\" Size=\"4\" Data=\"1.5\"")},
  };
  // The file whose name holds utf8 declares that encoding and is written as it is. As UTF-16 it
  // would contradict its own declaration and be refused, and it would no longer be a valid preset
  // among the others.
  for (const auto& [name, xml] : files)
    ktest::WriteFile(dir.File(name + ".kpreset"),
                     name.find("utf8") != std::string::npos ? xml : ktest::Utf16LeWithBom(xml));
  ProcessResult folder = Kpreset({"check", "--all", dir.path()});
  EXPECT_EQ(folder.exitCode, 2) << folder.out << folder.err;
  // A folder's files are named with the system's separator (a backslash on Windows).
  auto slashed = [](std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  // Only the output of the folder run needs this. The findings of a file checked alone start with
  // the path as the test passed it, and the lookup in the folder's output uses the same path with
  // slashes.
  folder.out = slashed(folder.out);
  for (const auto& entry : files) {
    const std::string file = dir.File(entry.first + ".kpreset");
    const ProcessResult alone = Kpreset({"check", "--all", file});
    // Two empty lists would compare as equal below. A file that fails alone therefore has to show
    // at least one finding first, or the comparison would prove nothing about it.
    EXPECT_FALSE(Findings(alone, file).empty() && alone.exitCode != 0) << file << alone.out;
    // Compares places, severities, texts and order, since Findings strips no more than the path.
    EXPECT_EQ(Findings(folder, slashed(file)), Findings(alone, file)) << file;
  }
}

// A folder's presets are found however deep below it they are: past MAX_PATH on Windows, where a folder
// whose own path is short still holds files whose paths are long. set edits them as check finds them.
TEST(KpresetCheck, AFolderIsSearchedToAnyDepth) {
  // Puts one preset near the top of the folder and one far below it. The count of two in the
  // summary shows that both were found, and the later set and show prove that the deep file can
  // also be written and read again.
  TempDir dir;
  fs::create_directory(fs::u8path(dir.File("presets")));
  const std::string deep = ktest::MakeDeepFolder(dir.File("presets"), 300);
  // The path is used to build the next file name, so the test cannot go on without it.
  ASSERT_FALSE(deep.empty());
  // Writing the presets with the tool's own copy command makes the long path a test of writing
  // too. Both must succeed before the check, or its count of two would be wrong for another
  // reason.
  ASSERT_EQ(Kpreset({"copy", ExampleFile("web-video", ".kpreset"), deep + "/deep.kpreset"}).exitCode, 0);
  ASSERT_EQ(
      Kpreset({"copy", ExampleFile("web-video", ".kpreset"), dir.File("presets/near.kpreset")}).exitCode, 0);
  const ProcessResult checked = Kpreset({"check", dir.File("presets")});
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_EQ(Lines(checked.out).back().rfind("2 files checked: 2 valid, 0 invalid, 0 unreadable", 0), 0u)
      << checked.out;
  // Given a folder, set makes the same edit in the presets it finds. The look at the deep file
  // afterwards shows that the edit arrived there, which the exit code alone does not say.
  const ProcessResult set = Kpreset({"set", dir.File("presets"), "Header/Name=deep"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_TRUE(Contains(Kpreset({"show", deep + "/deep.kpreset"}).out, "Name:               \"deep\""));
  ktest::RemoveTree(dir.File("presets"));
}

// A file that is no XML at all is told apart as show tells it: kpreset's JSON form gets the command
// that makes a preset of it, not an XML parser's complaint about its first character.
TEST(KpresetCheck, SaysWhatAFileThatIsNoXmlIs) {
  // Each file is given to check and to show, and both must describe it alike. The names do not
  // decide: the text file has the extension of a preset and is recognised by its content all the
  // same. Being named directly, the two JSON files are checked although their extension is
  // another.
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"form.json", ktest::ReadFile(ktest::ExampleFile("web-video", ".json")),
       "1:1: error: this is kpreset's JSON form: use kpreset build to make a preset file of it "
       "[not-well-formed]"},
      {"other.json", "[1, 2]", "1:1: error: this is JSON, not a preset file [not-well-formed]"},
      {"notes.kpreset", "just some words\n",
       "1:1: error: a text file, not a preset file (a preset is XML, beginning with '<') [not-well-formed]"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.File(c.name);
    ktest::WriteFile(file, c.bytes);
    const ProcessResult run = Kpreset({"check", file});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(Findings(run, file), std::vector<std::string>{c.message}) << run.out;
    const ProcessResult shown = Kpreset({"show", file});
    // The prefix "1:1: error: " is 12 characters long, so the piece starts with the second
    // character of the message. For the second case it is "his is JSON, not a preset file",
    // exactly 30 characters and the end of that message. A longer piece would run into the rule
    // name, which this comparison leaves out.
    EXPECT_TRUE(Contains(shown.err, std::string(c.message).substr(13, 30))) << shown.err;
  }
  // XML keeps the parser's own place and words.
  const std::string broken = dir.File("broken.kpreset");
  // The wrong end tag starts at column 29, after 20 characters for the root's start tag and 8 for
  // Header's. The parser points behind "</", at the name, which gives 1:31.
  ktest::WriteFile(broken, "<KestrunePresetFile><Header></KestrunePresetFile>");
  EXPECT_TRUE(Contains(Kpreset({"check", broken}).out,
                       broken + ":1:31: error: not well-formed XML: expected end of tag"));
}

// Each of the 150 attributes, A0 to A149, is one error of its own. The limit is on what is printed
// and not on what is counted, so the summary has the full number.
TEST(KpresetCheck, ShowsTheFirstHundredFindingsOfAFileAndCountsAll) {
  TempDir dir;
  std::string attributes;
  for (int i = 0; i < 150; ++i) attributes += " A" + std::to_string(i) + "=\"x\"";
  const std::string file = dir.File("many.kpreset");
  ktest::WriteFile(file, ktest::Utf16LeWithBom(Replace(kValid, "<Header ", "<Header" + attributes + " ")));
  const ProcessResult run = Kpreset({"check", "--quiet", file});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = Lines(run.out);
  // 102 lines are the hundred findings shown, the line that counts the rest and the summary. The
  // two indexes below need this length to be right.
  ASSERT_EQ(lines.size(), 102u);
  // Index 100 is the first line after the hundred findings: 150 - 100 = 50 are left out. The line
  // has no place of its own, just the path.
  EXPECT_EQ(lines[100], file + ": 50 more findings not shown");
  EXPECT_EQ(lines[101], "1 file checked: 0 valid, 1 invalid, 0 unreadable (150 errors, 0 warnings)");
}

// Names and values are held in blocks that check uses again from file to file: a file of many blocks,
// a value longer than a block and a small file after them are each quoted as they stand.
TEST(KpresetCheck, QuotesNamesAndValuesWholeFromFileToFile) {
  // Both files are checked in one run, and the second is quite unlike the first in size. Text left
  // from the large file or cut off in it would show in the quoted names and values.
  TempDir dir;
  std::string properties;
  for (int i = 0; i < 3000; ++i)
    properties += "<Property ID=\"" + std::to_string(i) + "\" Name=\"P" + std::to_string(i) +
                  "\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"" + std::to_string(i) + "\"/>";
  // One value of 100000 characters. It is given to an undeclared attribute because the finding
  // about such an attribute quotes the value, which makes it visible in the output.
  const std::string longValue(100000, 'v');
  // The new properties go in behind the one kValid already has. The search text includes the end
  // of WriterPreferences to pick its vault out from the other end tags of that name.
  const std::string large = Replace(Replace(kValid, "</PropertyVault></WriterPreferences>",
                                            properties + "</PropertyVault></WriterPreferences>"),
                                    "<Header ", "<Header Colour=\"" + longValue + "\" ");
  const std::string small = BeforeRootEnd("<Zebra Stripes=\"12\"/>");
  // The digits at the start of the names put the large file ahead of the small one when the folder
  // is taken in order of name.
  ktest::WriteFile(dir.File("1-large.kpreset"), ktest::Utf16LeWithBom(large));
  ktest::WriteFile(dir.File("2-small.kpreset"), ktest::Utf16LeWithBom(small));
  const ProcessResult run = Kpreset({"check", dir.path()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // The expected text includes the closing quote and the words after it, so a value that lost its
  // end or gained something would not match.
  EXPECT_NE(run.out.find("Header Colour=\"" + longValue + "\": the reader never reads this attribute"),
            std::string::npos);
  EXPECT_NE(run.out.find("element Zebra is not declared in the schema"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Zebra in KestrunePresetFile: the reader never looks at it"), std::string::npos)
      << run.out;
}

// The exit code has to be the ordinary one for a file that cannot be loaded, and the output has to
// name the file. A process that was stopped or fell over would give neither.
TEST(KpresetCheck, HostileFileIsUnreadableNotACrash) {
  const std::string hostile = ktest::DataPath("hostile_entity_expansion.xml");
  const ProcessResult run = Kpreset({"check", hostile});
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, hostile + ":")) << run.out;
}

// A UTF-16 file can hold a lone surrogate, which the reader refuses and the parser quotes in its
// message; the check goes on to the next file and the summary.
TEST(KpresetCheck, ALoneSurrogateEndsNoCheck) {
  // Three files in one run, the two broken ones first, so the valid one at the end shows that the
  // run went on past both.
  TempDir dir;
  const std::string loneInName = dir.File("name.kpreset");
  const std::string loneInDeclaration = dir.File("declaration.kpreset");
  const std::string valid = dir.File("valid.kpreset");
  // Writes the units as bytes without a detour through UTF-8. The other helpers start from UTF-8
  // text, and that has no valid form for a lone surrogate.
  auto utf16 = [](const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
  };
  // Widening character by character is correct because kValid is plain ASCII, where each byte is
  // also the UTF-16 unit.
  std::u16string name(kValid.begin(), kValid.end());
  // The 7 is the length of Name="N, so the lone half goes in right behind the N and the closing
  // quote follows it. 0xD800 begins a pair, and a quote cannot complete one.
  name.insert(name.find(u"Name=\"N") + 7, 1, char16_t{0xD800});
  ktest::WriteFile(loneInName, utf16(name));
  ktest::WriteFile(loneInDeclaration, utf16(u"<?xml version=\"1\xD800\"?><KestrunePresetFile/>"));
  ktest::WriteFile(valid, ktest::Utf16LeWithBom(kValid));
  const ProcessResult run = Kpreset({"check", loneInName, loneInDeclaration, valid});
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  // The surrogate is at column 78 and the quote at 79. The parser notices the fault once it has
  // read the quote, and reports the column behind it, 80. The finding is compared whole, so the
  // message must come out as readable text.
  EXPECT_EQ(Findings(run, loneInName),
            std::vector<std::string>{"1:80: error: not well-formed XML: leading surrogate character is not "
                                     "followed by a legal second character [not-well-formed]"})
      << run.out;
  // Here the surrogate is part of the version number. The closing quote is at column 18, and the
  // place given is the one after it. The test stops at the words before the quoted value and
  // leaves open how the surrogate itself is printed.
  EXPECT_TRUE(
      Contains(run.out, loneInDeclaration + ":1:19: error: not well-formed XML: unsupported XML version"))
      << run.out;
  // The summary has to come last and count all three files, which it could not do if the message
  // about a surrogate had ended the run.
  EXPECT_EQ(Lines(run.out).back().rfind("3 files checked: 1 valid, 0 invalid, 2 unreadable", 0), 0u)
      << run.out;
}

#if !defined(_WIN32)  // runs a POSIX shell for its redirection
// A declaration whose encoding name is a long run of non-ASCII bytes is no encoding: check reports the
// file unreadable, and show refuses it from standard input (where the tool decodes it) without a crash.
TEST(KpresetCheck, ADeclarationNamingNoEncodingIsRefusedNotACrash) {
  // 0xC5 announces a second byte from 0x80 to 0xBF, but another 0xC5 or the U follows, so the run
  // of 60 is not valid UTF-8 either. The name ends in the letters of a real encoding, which must
  // not be enough to have it taken for that one.
  TempDir dir;
  const std::string file = dir.File("encoding.kpreset");
  ktest::WriteFile(file,
                   "<?xml version=\"1.0\" encoding=\"" + std::string(60, '\xC5') + "UTF-8\"?>" + kValid);
  const ProcessResult check = Kpreset({"check", file});
  EXPECT_EQ(check.exitCode, 2) << check.out << check.err;
  EXPECT_TRUE(Contains(check.out, file + ":")) << check.out;
  // Standard input takes another way than a named file, so the same bytes are tried there as well.
  // The exit code is 1 and not 2, since show has one code for a file it refuses while check tells
  // unreadable from invalid.
  const ProcessResult show = KpresetScript("\"$K\" show - < " + ShellQuoted(file));
  EXPECT_EQ(show.exitCode, 1) << show.err;
  EXPECT_TRUE(Contains(show.err, "names no encoding")) << show.err;
}
#endif

// check and the reader parse alike: whatever the reader refuses to load, check calls unreadable (exit
// 2) at a place in the file, and a document the reader loads check never calls unreadable.
TEST(KpresetCheck, LoadsOrNotAsTheReaderDoes) {
  std::string deep = "<Deep Z=\"1\">";
  for (int i = 0; i < 300; ++i) deep = "<D>" + deep + "</D>";
  std::string wide = "<Wide";
  // The loop runs up to and including 256 and so makes 257 attributes, a0 to a256. The row that
  // should load cuts the text at the last blank, which takes a256 away and leaves 256. The two
  // rows stand on either side of the limit.
  for (int i = 0; i <= 256; ++i) wide += " a" + std::to_string(i) + "=\"\"";
  // The text of a row is written to the file as it is, without conversion, so rows can hold bytes
  // that contradict their declaration. The expected answer is stated by hand here and checked
  // against the reader before check is run.
  const struct {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"empty DOCTYPE", "<!DOCTYPE KestrunePresetFile>" + kValid, false},
      {"DOCTYPE with an internal entity", "<!DOCTYPE KestrunePresetFile [<!ENTITY e \"x\">]>" + kValid,
       false},
      {"DOCTYPE naming an outside DTD", "<!DOCTYPE KestrunePresetFile SYSTEM \"preset.dtd\">" + kValid,
       false},
      {"version with a trailing blank", "<?xml version=\"1.0 \"?>" + kValid, false},
      {"version 2.0", "<?xml version=\"2.0\"?>" + kValid, false},
      {"declaration its encoding cannot decode",
       "<?xml version=\"1.1\"\xC2\x85"
       "encoding=\"utf-8\"?>" +
           kValid,
       false},
      {"undeclared attribute prefix", Replace(kValid, "<Header ", "<Header p:x=\"1\" "), false},
      {"undeclared element prefix", BeforeRootEnd("<p:Extra/>"), false},
      {"namespaced attribute twice",
       Replace(kValid, "<Header ", "<Header xmlns:a=\"u\" xmlns:b=\"u\" a:x=\"1\" b:x=\"2\" "), false},
      {"name with two colons", Replace(kValid, "<Header ", "<Header a:b:c=\"1\" "), false},
      {"another root element", "<KestrunePreset/>", false},
      {"nesting beyond the reader's depth", BeforeRootEnd(deep + "</Deep>"), false},
      {"more attributes on one element than the reader reads", BeforeRootEnd(wide + "/>"), false},
      {"as many attributes as the reader reads", BeforeRootEnd(wide.substr(0, wide.rfind(' ')) + "/>"), true},
      {"version 1.1", "<?xml version=\"1.1\"?>" + kValid, true},
      {"declared prefix", Replace(kValid, "<Header ", "<Header xmlns:p=\"u\" p:x=\"1\" "), true},
      {"UTF-16 declaration on UTF-8 bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kValid, true},
  };
  TempDir dir;
  const std::string file = dir.File("case.kpreset");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ktest::WriteFile(file, c.bytes);
    // A new reader for each file, so that nothing loaded or refused before has a say in the
    // answer.
    auto reader = ktest::NewReader();
    const Kestrune::KResult loaded = reader->LoadPresetFile(ktest::U16(file).c_str());
    // First makes sure of the reader's own answer. If the table is wrong about the reader, what
    // check says afterwards has nothing to be measured by, so the test ends.
    ASSERT_EQ(loaded == Kestrune::ResultOk, c.loads) << loaded;
    const ProcessResult run = Kpreset({"check", file});
    // A document that loads may still break the schema, like the row with a declared prefix on an
    // unknown attribute. So 0 and 1 are both accepted, and what must not appear is the code or a
    // rule for unreadable files.
    if (c.loads) {
      EXPECT_NE(run.exitCode, 2) << run.out << run.err;
      EXPECT_FALSE(Contains(run.out, "[not-well-formed]") || Contains(run.out, "[not-loadable]")) << run.out;
      continue;
    }
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    const std::vector<std::string> findings = Findings(run, file);
    EXPECT_EQ(findings.size(), 1u) << run.out;
    // Numbers in the place must begin with 1 to 9. A finding at 0:0, which points nowhere in the
    // file, does not match.
    const std::regex placed("[1-9][0-9]*:[1-9][0-9]*: error: .*\\[(not-well-formed|not-loadable)\\]");
    // The expectation on the count lets the test go on, so back() needs its own guard against an
    // empty list.
    EXPECT_TRUE(!findings.empty() && std::regex_match(findings.back(), placed)) << run.out;
  }
}

// The same agreement over many small forms of XML, well-formed or not, in the prolog, in the root's
// start tag, in the content and after the root: every file is loaded by the reader and checked in one run.
TEST(KpresetCheck, LoadsOrNotAsTheReaderDoesOverManyForms) {
  // There is no table of answers in this test: the reader's result for each document is the
  // expected one. New forms can be added to the lists without working out beforehand whether they
  // load. Each form changes one spot of kValid, so a disagreement can be traced to it.
  const std::vector<std::string> prologs = {"<?xml version=\"1.0\"?>",
                                            "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>",
                                            "<?xml version=\"1.0\" standalone=\"maybe\"?>",
                                            "<?xml encoding=\"UTF-8\"?>",
                                            " <?xml version=\"1.0\"?>",
                                            "<?xml version=\"1.0\"?><?xml version=\"1.0\"?>",
                                            "<!-- c -->",
                                            "<!-- a -- b -->",
                                            "<?pi x?>",
                                            "<?XML version=\"1.0\"?>",
                                            "<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?>",
                                            "\xEF\xBB\xBF"};
  const std::vector<std::string> attributes = {" a=\"1\" a=\"2\"",
                                               " xmlns:p=\"\"",
                                               " xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"",
                                               " xmlns:xml=\"u\"",
                                               " xmlns:xmlns=\"u\"",
                                               " xml:lang=\"en\"",
                                               " p:a=\"1\" xmlns:p=\"u\"",
                                               " a=\"<\"",
                                               " a=\"&amp;\"",
                                               " a=\"&unknown;\"",
                                               " a=\"&#0;\"",
                                               " a=\"&#x41;\"",
                                               " a='\"'",
                                               " a=1",
                                               " a"};
  const std::vector<std::string> contents = {"<p:x xmlns:p=\"u\"/>",
                                             "<xmlns:x/>",
                                             "<x:y/>",
                                             "text",
                                             "<![CDATA[x]]>",
                                             "&#x1;",
                                             "&lt;",
                                             "]]>",
                                             "<a></b>",
                                             "<:a/>",
                                             "<a:/>",
                                             "<a b:c=\"1\" xmlns:b=\"u\" xmlns:d=\"u\" d:c=\"2\"/>",
                                             "<?xml x?>",
                                             "<!DOCTYPE x>",
                                             "<a xmlns=\"\"/>",
                                             "&#xFFFE;",
                                             "<a>&#xD800;</a>"};
  const std::vector<std::string> endings = {"<!-- c -->", "x", "<a/>", "<?pi?>", "\n"};
  std::vector<std::string> documents;
  for (const auto& prolog : prologs) documents.push_back(prolog + kValid);
  // The new attribute goes in front of xmlns in the root's start tag. Its text brings its own
  // leading blank, and the one taken by the search is put back behind it.
  for (const auto& attribute : attributes)
    documents.push_back(Replace(kValid, "<KestrunePresetFile ", "<KestrunePresetFile" + attribute + " "));
  for (const auto& content : contents) documents.push_back(BeforeRootEnd(content));
  for (const auto& ending : endings) documents.push_back(kValid + ending);

  TempDir dir;
  std::vector<std::string> files;
  std::vector<bool> loads;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    files.push_back(dir.File("form" + std::to_string(i) + ".kpreset"));
    ktest::WriteFile(files.back(), documents[i]);
    auto reader = ktest::NewReader();
    // Keeps the reader's answer at the same index as the file and the document, which ties the
    // three lists together in the comparison below.
    loads.push_back(reader->LoadPresetFile(ktest::U16(files.back()).c_str()) == Kestrune::ResultOk);
  }
  std::vector<std::string> args = {"check", "--json"};
  // All files go into one command, so a refused document must leave no trace in the judgement of
  // the ones after it.
  args.insert(args.end(), files.begin(), files.end());
  const ProcessResult run = Kpreset(args);
  const auto out = nlohmann::json::parse(run.out);
  std::size_t refused = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file counts as unreadable if at least one finding with its path has one of the two rules
    // for that. Findings about the schema are passed over, because a file that loads can have
    // those as well.
    bool unreadable = false;
    for (const auto& finding : out["findings"])
      if (finding["file"] == files[i] &&
          (finding["rule"] == "not-well-formed" || finding["rule"] == "not-loadable"))
        unreadable = true;
    // Works in both directions: a document check accepts and the reader refuses fails, and so does
    // the reverse. The message prints the document, as the name of the file holds nothing but its
    // index.
    EXPECT_EQ(unreadable, !loads[i]) << documents[i];
    refused += loads[i] ? 0 : 1;
  }
  // The table holds both kinds in numbers.
  EXPECT_GT(refused, 10u);
  // If the files all loaded, or all failed, the comparison would hold even for a check that gives
  // one fixed answer. More than ten of each kind rule that out.
  EXPECT_GT(files.size() - refused, 10u);
}

// A declaration the bytes contradict: check says, as show does, how the reader reads the file, or why
// it does not, at the place the declaration names the encoding.
TEST(KpresetCheck, SaysWhatTheReaderMakesOfADeclarationTheBytesContradict) {
  // The version is the same in every row, so encoding begins at column 21 in each: 6 characters
  // for "<?xml ", 13 for the version and one blank come before it. A byte-order mark in front does
  // not change this.
  auto declared = [](const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + kValid;
  };
  // Whether the file can still be read decides between warning and error. UTF-16 named on 8-bit
  // text is passed over and the file is read as UTF-8, while UTF-16LE on the same text is refused.
  // The code is 0 with the warning and 2 with the error.
  const struct {
    std::string bytes;
    int exitCode;
    std::string finding;  // after the file's name and a colon
  } cases[] = {
      {declared("UTF-16"), 0,
       "1:21: warning: the XML declaration names encoding \"UTF-16\", but the file has 8-bit characters "
       "(UTF-8); it is read as UTF-8 [encoding-declaration]"},
      {ktest::Utf16LeWithBom(declared("UTF-32")), 0,
       "1:21: warning: the XML declaration names encoding \"UTF-32\", but the file is UTF-16 (it begins with "
       "a UTF-16 byte-order mark); it is read as UTF-16 [encoding-declaration]"},
      // After a UTF-8 byte-order mark the parser takes an 8-bit encoding at its word.
      {"\xEF\xBB\xBF" + declared("ISO-8859-1"), 0,
       "1:21: warning: the XML declaration names encoding \"ISO-8859-1\", but the file begins with a UTF-8 "
       "byte-order mark; it is read as ISO-8859-1 [encoding-declaration]"},
      {ktest::Utf16LeWithBom(declared("UTF-8")), 2,
       "1:21: error: the XML declaration names encoding \"UTF-8\", but the file is UTF-16 (it begins with a "
       "UTF-16 byte-order mark) [not-well-formed]"},
      {declared("UTF-16LE"), 2,
       "1:21: error: the XML declaration names encoding \"UTF-16LE\", but the file has 8-bit characters "
       "(UTF-8) [not-well-formed]"},
  };
  TempDir dir;
  const std::string file = dir.File("declared.kpreset");
  for (const auto& c : cases) {
    ktest::WriteFile(file, c.bytes);
    const ProcessResult run = Kpreset({"check", file});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.finding << "\n" << run.out << run.err;
    EXPECT_EQ(Findings(run, file), std::vector<std::string>{c.finding}) << run.out;
    const ProcessResult show = Kpreset({"show", file});
    // show has 0 for a file it could read, with the warning on standard error, and 1 for one it
    // could not. The 2 of check therefore corresponds to a 1 here.
    EXPECT_EQ(show.exitCode, c.exitCode == 0 ? 0 : 1) << show.err;
    // Finds the start of the message behind the place and the severity. In "1:21: warning: the
    // XML" the first ": " is at 4, the search from 6 finds the next at 13, and the message starts
    // at 15. With "error" it starts at 13.
    const std::size_t message = c.finding.find(": ", c.finding.find(": ") + 2) + 2;
    // The piece ends before the rule name, which show need not print. Everything between has to be
    // the same sentence in both commands.
    EXPECT_TRUE(Contains(show.err, c.finding.substr(message, c.finding.rfind(" [") - message))) << show.err;
  }
}

#if !defined(_WIN32)  // a terminal here is a pseudo-terminal (POSIX)
// Runs the same folder with the terminal in place of captured standard error, then with the
// progress turned off, then without a terminal. Standard output is captured in the first run,
// which shows that the summary goes there and the progress does not.
TEST(KpresetCheck, ProgressLineOnlyOnATerminal) {
  TempDir dir;
  for (int i = 0; i < 25; ++i)
    ktest::WriteFile(dir.File("p" + std::to_string(i) + ".kpreset"), ktest::Utf16LeWithBom(kValid));

  ktest::PseudoTerminal terminal;
  const ProcessResult shown =
      ktest::RunProcess(KPRESET_PATH, {"check", "-q", dir.path()}, {"", terminal.device()});
  EXPECT_EQ(shown.exitCode, 0);
  // Looks for the last step of the count, 25 of 25, which can be reached only when each file has
  // been gone through. Drain has to be called before the next run, so that what comes afterwards
  // belongs to that run.
  EXPECT_TRUE(Contains(terminal.Drain(), "checking 25/25: ")) << "no progress line on the terminal";
  EXPECT_EQ(Lines(shown.out).back(),
            "25 files checked: 25 valid, 0 invalid, 0 unreadable (0 errors, 0 warnings)");

  ktest::RunProcess(KPRESET_PATH, {"check", "-q", "--no-progress", dir.path()}, {"", terminal.device()});
  // The device is a terminal as before, so the empty result is due to --no-progress and not to
  // where the output goes.
  EXPECT_EQ(terminal.Drain(), "");
  // Not a terminal: the captured standard error stays clean.
  EXPECT_EQ(Kpreset({"check", "-q", dir.path()}).err, "");
}
#endif

// A Data text the property library does not take as a value of its Type makes the reader refuse the
// whole vault: check reports it where the text stands, as a loss.
TEST(KpresetCheck, ReportsAValueTheReaderCannotReadWhereItsDataStands) {
  // The piece of the property in kValid that each row replaces. ID and Name stand before it and
  // stay, which is why every finding can speak of Property "A".
  const std::string good = "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"";
  // Values fail for different reasons: words, a unit behind the number, a comma for the decimal
  // point, a fraction in a whole number. The last two rows are valid: -1 is accepted for a DWORD,
  // and a string may do without Data. An absent Data is treated as empty text, which a LONG does
  // not accept.
  const struct {
    std::string attributes;
    std::string finding;  // after "LINE:COLUMN: error: Property \"A\"", or empty for a valid file
  } cases[] = {
      {"Type=\"KDataType_LONG\" Size=\"4\" Data=\"wide\"", ": \"wide\" is not a value of a LONG property"},
      {"Type=\"KDataType_LONG\" Size=\"4\" Data=\"720px\"", ": \"720px\" is not a value of a LONG property"},
      {"Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"29,97\"",
       ": \"29,97\" is not a value of a FLOAT property"},
      {"Type=\"KDataType_BOOL\" Size=\"4\" Data=\"yes\"", ": \"yes\" is not a value of a BOOL property"},
      {"Type=\"KDataType_RATIO\" Size=\"12\" Data=\"16:9\"", ": \"16:9\" is not a value of a RATIO property"},
      {"Flags=\"2\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"1.5\"",
       ": \"1.5\" is not a value of a LONG property"},
      {"Type=\"KDataType_LONG\" Size=\"4\"", " without Data: \"\" is not a value of a LONG property"},
      {"Type=\"KDataType_DWORD\" Size=\"4\" Data=\"-1\"", ""},
      {"Type=\"KDataType_WSTRING\" Size=\"2\"", ""},
  };
  TempDir dir;
  const std::string file = dir.File("value.kpreset");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const std::string xml = Replace(kValid, good, c.attributes);
    ktest::WriteFile(file, ktest::Utf16LeWithBom(xml));
    const ProcessResult run = Kpreset({"check", file});
    if (c.finding.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_EQ(Findings(run, file), std::vector<std::string>{}) << run.out;
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // Starts the search at the property's name, so the Data found is the one belonging to it.
    const std::size_t data = xml.find("Data=", xml.find("Name=\"A\""));
    // Without a Data attribute there is no text to point at, and the finding stands at the start
    // tag of the property.
    const std::size_t at = data != std::string::npos ? data : xml.find("<Property ");
    const std::vector<std::string> findings = Findings(run, file);
    ASSERT_EQ(findings.size(), 1u) << run.out;
    // The preset is one line of ASCII, so the offset in the string plus one is the column and the
    // line is 1. The expected start ends with the reason, and the consequence for the vault is
    // checked apart from it.
    EXPECT_EQ(findings[0].rfind("1:" + std::to_string(at + 1) + ": error: Property \"A\"" + c.finding, 0), 0u)
        << findings[0];
    EXPECT_TRUE(Contains(findings[0],
                         "so the reader hands out none of the properties of this "
                         "WriterPreferences's vault [unread-value]"))
        << findings[0];
  }
}

// A vault the reader refuses: show warns and shows the rest, every command that would write the preset
// again refuses unless the loss is accepted, and the file set would rebuild stays as it is; an edit set
// makes in place leaves the vault as it is, and says so.
TEST(KpresetCheck, AVaultTheReaderRefusesIsNotCarriedOnAsRead) {
  // One property with a comma in its number makes the whole vault of WriterPreferences unreadable.
  // The bytes are kept as written, so that the file can be compared with them after each refused
  // command.
  TempDir dir;
  const std::string file = dir.File("frame-rate.kpreset");
  const std::string out = dir.File("out");
  const std::string bytes =
      ktest::Utf16LeWithBom(Replace(kValid, "Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"",
                                    "Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"29,97\""));
  ktest::WriteFile(file, bytes);
  const std::string finding = "Property \"A\": \"29,97\" is not a value of a FLOAT property";

  const ProcessResult shown = Kpreset({"show", file});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_TRUE(Contains(shown.err, "kpreset: warning: " + file + ":1:")) << shown.err;
  EXPECT_TRUE(Contains(shown.err, finding)) << shown.err;

  // The two set commands remove the version from Header, an edit that has the preset written anew,
  // and so they risk the vault although they do not name it. A dry run has to refuse in the same
  // way, or it would promise what the real run does not do.
  const std::vector<std::vector<std::string>> commands = {{"json", file},
                                                          {"copy", file, out},
                                                          {"set", file, "-Header/Version"},
                                                          {"set", "--dry-run", file, "-Header/Version"}};
  for (const auto& command : commands) {
    // Adds the option to the label, as two rows begin with the same word and would be told apart
    // by nothing else in a failure.
    SCOPED_TRACE(command[0] + (command[1] == "--dry-run" ? " --dry-run" : ""));
    const ProcessResult refused = Kpreset(command);
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_TRUE(Contains(refused.err, finding)) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "--allow-loss")) << refused.err;
    // Nothing is printed as a result, no target file is made and the source keeps every byte. The
    // last of these also matters to the loop: the next command works on the same file and needs it
    // as it was.
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(ktest::ReadFile(file), bytes);
  }
  // This edit changes a value that is already there, and it succeeds without --allow-loss. It
  // comes last because it does change the file.
  const ProcessResult kept = Kpreset({"set", file, "Header/Name=x"});
  EXPECT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_TRUE(Contains(kept.err, "kpreset: warning: " + file + ":1:")) << kept.err;
  EXPECT_TRUE(Contains(kept.err, finding)) << kept.err;
  // The file is UTF-16, so the text to look for is converted too. substr(2) cuts the two bytes of
  // the byte-order mark, which stands at the start of the file and not in front of the attribute.
  EXPECT_TRUE(Contains(ktest::ReadFile(file), ktest::Utf16LeWithBom("Data=\"29,97\"").substr(2)));
  EXPECT_TRUE(Contains(Kpreset({"show", file}).out, "Name:               \"x\"\n"));
}

// What a save would not keep: a Type the library does not know loses its name, and a property whose
// value holds no bytes is left out by every vault setter. Every command that would write the preset again
// refuses the loss unless told, show warns of it, and an edit elsewhere leaves the file's text as written.
TEST(KpresetCheck, WhatASaveWouldNotKeepIsNotLostOnTheWay) {
  // Two ways to lose something on a save, each with an edit that has the vault written again and a
  // text that must outlive an edit elsewhere. In the second row the edit is to B, so the loss
  // would hit A, a property the command does not mention.
  const struct {
    const char* what;
    std::string properties;  // in place of the valid preset's property
    std::string finding;
    std::string vaultEdit;  // a set that writes the vault anew
    std::string kept;       // text the file keeps after an edit elsewhere
  } cases[] = {
      {"unknown type", "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_MYSTERY\" Size=\"3\" Data=\"abc\"/>",
       "Type=\"KDataType_MYSTERY\" is not a data type the reader knows", "WriterPreferences/A=abd",
       "KDataType_MYSTERY"},
      {"property without data",
       "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_CUSTOMDATA\" Size=\"0\"/>"
       "<Property ID=\"2\" Name=\"B\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>",
       "Property \"A\" holds no data", "WriterPreferences/B=6", "KDataType_CUSTOMDATA"},
  };
  const std::string property =
      "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder in each round: the accepted copy at the end leaves its target behind, and the
    // next row expects no such file.
    TempDir dir;
    const std::string file = dir.File("lossy.kpreset");
    const std::string out = dir.File("out");
    const std::string bytes = ktest::Utf16LeWithBom(Replace(kValid, property, c.properties));
    ktest::WriteFile(file, bytes);
    // set goes last, and its edit is inside the vault, unlike the Header edit further down. The
    // same command is thus refused or allowed depending on whether the vault has to be written.
    const std::vector<std::vector<std::string>> commands = {
        {"json", file}, {"copy", file, out}, {"set", file, c.vaultEdit}};
    for (const auto& command : commands) {
      SCOPED_TRACE(command[0]);
      const ProcessResult refused = Kpreset(command);
      EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
      EXPECT_TRUE(Contains(refused.err, c.finding)) << refused.err;
      EXPECT_TRUE(Contains(refused.err, "--allow-loss")) << refused.err;
      EXPECT_FALSE(fs::exists(out));
      EXPECT_EQ(ktest::ReadFile(file), bytes);
    }
    const ProcessResult shown = Kpreset({"show", file});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(Contains(shown.err, c.finding)) << shown.err;
    // Changes the header alone. The vault is not written again, so nothing in it is lost and no
    // --allow-loss is needed.
    const ProcessResult kept = Kpreset({"set", file, "Header/Name=x"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_TRUE(Contains(ktest::ReadFile(file), ktest::Utf16LeWithBom(c.kept).substr(2)));
    // Accepting the loss turns the refusal into a warning: the copy is made, and standard error
    // still says what it leaves out.
    const ProcessResult accepted = Kpreset({"copy", "--allow-loss", file, out});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_TRUE(Contains(accepted.err, c.finding)) << accepted.err;
  }
}

// show marks the one vault the reader refused, wherever it stands, and shows every other; check names the
// refusal at the property, whether the reader could not take its value or could not make it at all.
TEST(KpresetCheck, ShowMarksTheVaultTheReaderRefusedWithTheReason) {
  // Puts a numbered mark in place of the properties. The nine vaults are numbered 0 to 8 in the
  // order they stand in the preset, and since each number is one digit, no mark is the beginning
  // of another.
  auto vault = [](int slot) { return "<PropertyVault>@" + std::to_string(slot) + "</PropertyVault>"; };
  const std::string preset =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
      "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/><WriterPreferences>" +
      vault(0) + "</WriterPreferences><MediaList><Media MediaFormat=\"Video\">" + vault(1) +
      "<CodecInfo Name=\"c\">" + vault(2) + "</CodecInfo></Media></MediaList><Muxer>" + vault(3) +
      "<Target Name=\"t\" ID=\"1\">" + vault(4) + "<CodecInfo Name=\"v\" MediaFormat=\"Video\">" + vault(5) +
      "</CodecInfo></Target></Muxer><MetaData Value=\"StandardMetaData\">" + vault(6) +
      "</MetaData><PreFilters State=\"1\"><PreFilter ID=\"1\" State=\"1\">" + vault(7) +
      "</PreFilter></PreFilters><PostEncodeCmds State=\"1\"><PostEncodeCmd ID=\"1\">" + vault(8) +
      "</PostEncodeCmd></PostEncodeCmds></KestrunePresetFile>";
  const std::string good = "<Property ID=\"1\" Name=\"A\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>";
  // Three causes, one for each way to refuse: a value that does not fit its type, an ID that is no
  // number, and a property without a type. show gives the reason in its output and the rule in its
  // warning.
  const struct {
    std::string bad;     // with `good` in the vault the reader refuses
    std::string reason;  // as show gives it
    std::string rule;
  } refusals[] = {
      {"<Property ID=\"1\" Name=\"A\" Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"29,97\"/>",
       "Property \"A\": \"29,97\" is not a value of a FLOAT property", "unread-value"},
      {"<Property ID=\"one\" Name=\"B\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"5\"/>",
       "Property ID=\"one\": the reader cannot read this as a number", "dropped-property"},
      {"<Property ID=\"2\" Name=\"B\" Size=\"4\" Data=\"5\"/>", "Property without Type", "dropped-property"},
  };
  TempDir dir;
  const std::string file = dir.File("refused.kpreset");
  for (const auto& refusal : refusals) {
    const std::string reason = ": unreadable (" + refusal.reason;
    // The entries are in the order of the marks, as the loop uses one index for both. Several
    // vaults are labelled just Properties, so the heading above is part of the expected text to
    // show which one is meant.
    const std::string shown[] = {
        "Writer preferences" + reason,
        "Stream 0: Video, codec \"c\"\n    Properties" + reason,
        "    Codec properties" + reason,
        "Muxer\n  Properties" + reason,
        "Target 0: \"t\", ID 1\n    Properties" + reason,
        "    Video codec" + reason,
        "Metadata" + reason,
        "Pre-filter 0, ID 1, state 1\n    Properties" + reason,
        "Command 0, ID 1\n    Properties" + reason,
    };
    for (int slot = 0; slot < 9; ++slot) {
      SCOPED_TRACE(shown[slot]);
      std::string xml = preset;
      // Fills every mark. The vault under test gets the good property and the bad one, so the
      // refusal covers a vault that also holds something readable; the other eight hold the good
      // property alone.
      for (int other = 0; other < 9; ++other)
        xml = Replace(xml, "@" + std::to_string(other), other == slot ? good + refusal.bad : good);
      ktest::WriteFile(file, ktest::Utf16LeWithBom(xml));
      const ProcessResult run = Kpreset({"show", file});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(Contains(run.out, shown[slot])) << run.out;
      std::size_t unreadable = 0;
      // Counts the word over the whole output. One occurrence means the other eight vaults are
      // shown as read, which the search for the marked one would not reveal.
      for (std::size_t at = run.out.find("unreadable"); at != std::string::npos;
           at = run.out.find("unreadable", at + 1))
        ++unreadable;
      EXPECT_EQ(unreadable, 1u) << run.out;
      EXPECT_TRUE(Contains(run.err, "so the reader hands out none of the properties of this")) << run.err;
      EXPECT_TRUE(Contains(run.err, "[" + refusal.rule + "]")) << run.err;
    }
  }
}

// What the reader cannot reach, through the commands that read presets: show warns and shows, json
// and copy refuse unless the loss is accepted, diff says what it could not compare.

std::string AudioStream(int bitrate) {
  // The bitrate is the one thing that varies, and it stands behind the start tag. A change to it
  // leaves the place of the stream itself where it was.
  return "<Media MediaFormat=\"Audio\"><PropertyVault><Property ID=\"200\" Name=\"Bitrate\" "
         "Type=\"KDataType_LONG\" Size=\"4\" Data=\"" +
         std::to_string(bitrate) +
         "\"/></PropertyVault><CodecInfo Name=\"aac\"><PropertyVault/></CodecInfo></Media>";
}

// A preset with two Audio streams; the reader reaches the vault and codec of the first only.
std::string TwoAudioStreams(int secondBitrate) {
  // The first stream has a fixed bitrate of 128, and the argument sets that of the second. Two
  // presets made with different arguments therefore differ in a part the reader does not reach.
  return "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
         "<Header Name=\"N\" Version=\"1\" WriterFormatName=\"W\"/>"
         "<WriterPreferences><PropertyVault/></WriterPreferences><MediaList>" +
         AudioStream(128) + AudioStream(secondBitrate) +
         "</MediaList><Muxer><PropertyVault/></Muxer></KestrunePresetFile>";
}

// Where the second stream starts: line 1, the column of its start tag.
std::string SecondStreamPlace(const std::string& file) {
  // The second bitrate stands behind the place that is looked for, so 0 serves for files made with
  // any other value. What does matter is the length of the text in front, including the three
  // digits of the first bitrate.
  const std::string xml = TwoAudioStreams(0);
  // The blank in the search text keeps MediaList from being found as a Media. The second search
  // starts one character past the first hit, which gives the second stream; one is added below
  // because columns start at 1.
  const auto second = xml.find("<Media ", xml.find("<Media ") + 1);
  return file + ":1:" + std::to_string(second + 1) + ": a second Audio Media";
}

class KpresetCheckReach : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two files are alike up to the second stream's bitrate, 96 against 320. For the reader
    // they are equal, and the test of diff is built on that.
    ktest::WriteFile(m_file, ktest::Utf16LeWithBom(TwoAudioStreams(96)));
    ktest::WriteFile(m_other, ktest::Utf16LeWithBom(TwoAudioStreams(320)));
  }
  // Has to be declared before the two paths: members are initialised in the order of declaration,
  // and both call File on it.
  TempDir m_dir;
  const std::string m_file = m_dir.File("two-audio.kpreset");
  const std::string m_other = m_dir.File("two-audio-320.kpreset");
};

TEST_F(KpresetCheckReach, ShowWarnsOfWhatItCannotShowAndShowsTheRest) {
  const ProcessResult run = Kpreset({"show", m_file});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "Bitrate")) << run.out;
  EXPECT_TRUE(Contains(run.err, "kpreset: warning: " + SecondStreamPlace(m_file))) << run.err;
  // The warning belongs on standard error alone, so that standard output holds just the preset.
  EXPECT_FALSE(Contains(run.out, "a second Audio Media"));
}

TEST_F(KpresetCheckReach, JsonAndCopyRefuseALossUnlessItIsAccepted) {
  const std::string out = m_dir.File("out");
  // json appears twice, once printing its result and once writing it to a file. A refusal has to
  // hold back both kinds of output.
  const std::vector<std::vector<std::string>> commands = {
      {"json", m_file}, {"json", m_file, "-o", out}, {"copy", m_file, out}};
  for (const auto& command : commands) {
    const ProcessResult refused = Kpreset(command);
    EXPECT_EQ(refused.exitCode, 1) << command[0] << "\n" << refused.out << refused.err;
    EXPECT_TRUE(Contains(refused.err, SecondStreamPlace(m_file))) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "--allow-loss")) << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fs::exists(out)) << command[0];

    // Repeats the very command that was refused with the option added behind the file names, so
    // the change in the result is due to the option.
    std::vector<std::string> accepting = command;
    accepting.push_back("--allow-loss");
    const ProcessResult accepted = Kpreset(accepting);
    EXPECT_EQ(accepted.exitCode, 0) << command[0] << "\n" << accepted.err;
    EXPECT_TRUE(Contains(accepted.err, "kpreset: warning: " + SecondStreamPlace(m_file))) << accepted.err;
    // The command of two words is json without -o, whose result goes to standard output. The other
    // two have to leave the target file.
    EXPECT_TRUE(command.size() == 2 ? !accepted.out.empty() : fs::exists(out)) << command[0];
    // The next round begins by expecting that the refused command made no such file, so the one
    // from this round has to go. Where none was made, the call does nothing.
    fs::remove(out);
  }
}

#if !defined(_WIN32)  // runs a POSIX shell for its pipes and process substitution
// Input that can be read only once is read once for both the load and the search beside it.
TEST_F(KpresetCheckReach, InputReadOnlyOnceIsSearchedAsTheFile) {
  // The place without the path. Read from a pipe, the input has no path and is called "-", but
  // line and column must be those of the file.
  const std::string place = SecondStreamPlace(m_file).substr(m_file.size());
  // The pipe can be read once, so a command that loaded the preset from it and then read it again
  // for the search would find nothing there. The warning with the right place shows that both
  // worked on the same bytes. json and copy get --allow-loss, without which they would refuse.
  for (const char* command : {"show -", "json --allow-loss -", "copy --allow-loss - /dev/null"}) {
    const ProcessResult piped = KpresetScript("cat " + ShellQuoted(m_file) + " | \"$K\" " + command);
    EXPECT_EQ(piped.exitCode, 0) << command << "\n" << piped.err;
    EXPECT_TRUE(Contains(piped.err, "kpreset: warning: -" + place)) << command << "\n" << piped.err;
  }
  // The shell hands the tool a path that behaves like a pipe, so the input is named like a file
  // and still cannot be read twice. The path is chosen by the shell, and so the test looks for the
  // place alone. Without --allow-loss the command refuses.
  const ProcessResult substituted = KpresetScript("\"$K\" json <(cat " + ShellQuoted(m_file) + ")");
  EXPECT_EQ(substituted.exitCode, 1) << substituted.err;
  EXPECT_TRUE(Contains(substituted.err, place)) << substituted.err;
  EXPECT_EQ(substituted.out, "");
}
#endif

TEST_F(KpresetCheckReach, DiffSaysWhatItCouldNotCompare) {
  const ProcessResult text = Kpreset({"diff", m_file, m_other});
  // No difference was found, but a part of both files was not compared. That is neither equal nor
  // different, and it gets a code apart from the 1 for a difference seen.
  EXPECT_EQ(text.exitCode, 2) << text.out << text.err;
  EXPECT_TRUE(Contains(text.out, "not compared: " + SecondStreamPlace(m_file))) << text.out;
  EXPECT_TRUE(Contains(text.out, "not compared: " + SecondStreamPlace(m_other))) << text.out;

  const ProcessResult json = Kpreset({"diff", "--json", m_file, m_other});
  EXPECT_EQ(json.exitCode, 2);
  const auto out = nlohmann::json::parse(json.out);
  // equal is false although the list of differences is empty: equality is not claimed while
  // something was left out. A program has to look at notCompared to tell this case from a real
  // difference.
  EXPECT_EQ(out["equal"], false);
  EXPECT_EQ(out["differences"].size(), 0u);
  ASSERT_EQ(out["notCompared"].size(), 2u) << json.out;
  // The entries follow the order of the arguments, the first file's before the second's.
  EXPECT_EQ(out["notCompared"][0]["file"], m_file);
  EXPECT_EQ(out["notCompared"][0]["rule"], "second-stream");
  EXPECT_EQ(out["notCompared"][1]["file"], m_other);

  // A difference the reader sees still makes exit 1, and the unseen content is still named.
  ktest::WriteFile(m_other,
                   ktest::Utf16LeWithBom(Replace(TwoAudioStreams(320), "Data=\"128\"", "Data=\"192\"")));
  // The bitrate of the first stream, which the reader does reach, is now 192 against 128. The
  // difference found decides the exit code, 1 and no longer 2.
  const ProcessResult both = Kpreset({"diff", m_file, m_other});
  EXPECT_EQ(both.exitCode, 1) << both.out;
  EXPECT_TRUE(Contains(both.out, "Bitrate")) << both.out;
  EXPECT_TRUE(Contains(both.out, "not compared: ")) << both.out;
}

// Every loss that check reports is one the reader has: the JSON form, which holds all the interfaces
// read, does not change when the part check names changes ("@" stands for it), and the part it reaches
// next to it does change.
TEST(KpresetCheckReachModel, WhatCheckCallsUnreachableTheReaderDoesNotRead) {
  // The property for the part that is not reached, with an ID and a name of its own. "@" is the
  // value that changes between two runs, and each preset below must hold it once, since Replace
  // fills the first one it finds.
  const std::string unread = "<Property ID=\"7\" Name=\"U\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"@\"/>";
  const std::string read = "<Property ID=\"8\" Name=\"R\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"@\"/>";
  // The same property with its value settled, for places where a vault must have content without
  // taking part in the comparison, such as the first of two streams.
  const std::string readFixed = Replace(read, "@", "3");
  auto vault = [](const std::string& property) { return "<PropertyVault>" + property + "</PropertyVault>"; };
  auto audio = [&](const std::string& property) {
    return "<Media MediaFormat=\"Audio\">" + vault(property) +
           "<CodecInfo Name=\"a\"><PropertyVault/></CodecInfo></Media>";
  };
  // A Muxer with one Target, whose first codec entry is Video. The argument goes in behind it, so
  // a further Video entry is out of reach while an Audio entry is read.
  auto muxer = [&](const std::string& targetRest) {
    return Replace(kValid, "<Muxer><PropertyVault/></Muxer>",
                   "<Muxer><PropertyVault/><Target Name=\"t\" ID=\"1\"><PropertyVault/><CodecInfo Name=\"v\" "
                   "MediaFormat=\"Video\">" +
                       vault(readFixed) + "</CodecInfo>" + targetRest + "</Target></Muxer>");
  };
  // Each row is a pair. The two presets are kept as close as possible, so the row shows both what
  // is out of reach and what a small change brings back into it. Several rows share a rule, as it
  // is reached in different ways.
  const struct {
    const char* rule;
    std::string unreached;  // "@" in the part check names
    std::string reached;    // "@" in a part the reader does read
  } cases[] = {
      {"second-stream", Replace(kValid, "</MediaList>", audio(readFixed) + audio(unread) + "</MediaList>"),
       Replace(kValid, "</MediaList>", audio(read) + "</MediaList>")},
      {"unread-stream",
       Replace(kValid, "<Media MediaFormat=\"Video\">",
               "<Media MediaFormat=\"Other\"/>" + audio(unread) + "<Media MediaFormat=\"Video\">"),
       Replace(kValid, "<Media MediaFormat=\"Video\">",
               audio(read) + "<Media MediaFormat=\"Other\"/><Media MediaFormat=\"Video\">")},
      {"second-target-codec",
       muxer("<CodecInfo Name=\"w\" MediaFormat=\"Video\">" + vault(unread) + "</CodecInfo>"),
       muxer("<CodecInfo Name=\"w\" MediaFormat=\"Audio\">" + vault(read) + "</CodecInfo>")},
      {"unread-element", muxer("<CodecInfo Name=\"w\">" + vault(unread) + "</CodecInfo>"),
       muxer("<CodecInfo Name=\"w\" MediaFormat=\"Audio\">" + vault(read) + "</CodecInfo>")},
      {"further-section", BeforeRootEnd("<WriterPreferences>" + vault(unread) + "</WriterPreferences>"),
       Replace(kValid, "<WriterPreferences><PropertyVault>", "<WriterPreferences><PropertyVault>" + read)},
      {"unread-element", Replace(kValid, "</WriterPreferences>", vault(unread) + "</WriterPreferences>"),
       Replace(kValid, "<WriterPreferences><PropertyVault>", "<WriterPreferences><PropertyVault>" + read)},
      {"dropped-property",
       Replace(kValid, "<WriterPreferences><PropertyVault>",
               "<WriterPreferences><PropertyVault>" + Replace(unread, "ID=\"7\"", "ID=\"4294967295\"")),
       Replace(kValid, "<WriterPreferences><PropertyVault>", "<WriterPreferences><PropertyVault>" + read)},
      {"unread-element",
       BeforeRootEnd("<FilterSettings><ScaleToFit ApplyScaleToFit=\"@\"/></FilterSettings>"),
       BeforeRootEnd("<FilterSettings><Deinterlace ApplyDeinterlace=\"@\"/></FilterSettings>")},
      {"unread-element",
       BeforeRootEnd(
           "<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><Deinterlace ApplyDeinterlace=\"@\"/>"
           "</FilterSettings>"),
       BeforeRootEnd("<FilterSettings><Deinterlace ApplyDeinterlace=\"@\"/></FilterSettings>")},
      {"unread-element", BeforeRootEnd("<MetaData Value=\"Other\">" + vault(unread) + "</MetaData>"),
       BeforeRootEnd("<MetaData Value=\"CustomMetaData\">" + vault(read) + "</MetaData>")},
      {"unread-element",
       BeforeRootEnd("<MetaData Value=\"StandardAndCustomMetaData\"><PropertyVault/>" + vault(unread) +
                     "<PropertyVault/></MetaData>"),
       BeforeRootEnd("<MetaData Value=\"StandardAndCustomMetaData\"><PropertyVault/>" + vault(read) +
                     "</MetaData>")},
      {"unread-element",
       BeforeRootEnd("<PreFilters State=\"1\"><PreFilter ID=\"1\" State=\"1\"><PropertyVault/>" +
                     vault(unread) + "</PreFilter></PreFilters>"),
       BeforeRootEnd("<PreFilters State=\"1\"><PreFilter ID=\"1\" State=\"1\">" + vault(read) +
                     "</PreFilter></PreFilters>")},
      {"unread-element",
       Replace(kValid, "WriterFormatName=\"W\"/>",
               "WriterFormatName=\"W\"><Custom Name=\"c\" Value=\"d\"/><Extra V=\"@\"/></Header>"),
       Replace(kValid, "WriterFormatName=\"W\"/>",
               "WriterFormatName=\"W\"><Custom Name=\"c\" Value=\"@\"/></Header>")},
      {"unread-text", Replace(kValid, "<Muxer>", "<Muxer>@"), Replace(kValid, "Name=\"N\"", "Name=\"@\"")},
      // A stream's only element is its vault and its codec entry at once; the codec's vault is read.
      {"unread-element", Replace(kValid, "<CodecInfo Name=\"c\">", vault(unread) + "<CodecInfo Name=\"c\">"),
       Replace(kValid, "<PropertyVault/><CodecInfo Name=\"c\"><PropertyVault/></CodecInfo>",
               "<CodecInfo Name=\"c\">" + vault(read) + "</CodecInfo>")},
      {"unread-attribute", Replace(kValid, "<Header ", "<Header Colour=\"@\" "),
       Replace(kValid, "Name=\"N\"", "Name=\"@\"")},
      {"unread-attribute",
       Replace(kValid, "<CodecInfo Name=\"c\">", "<CodecInfo Name=\"c\" MediaFormat=\"Vid@\">"),
       Replace(kValid, "<CodecInfo Name=\"c\">", "<CodecInfo Name=\"c@\">")},
  };
  TempDir dir;
  const std::string file = dir.File("case.kpreset");
  // Fills in the value, writes the file and adds its path behind the arguments. The same path is
  // used each time, so two outputs cannot differ on account of the file name.
  auto run = [&](const std::string& xml, const std::string& value, std::vector<std::string> args) {
    ktest::WriteFile(file, ktest::Utf16LeWithBom(Replace(xml, "@", value)));
    args.push_back(file);
    return Kpreset(args);
  };
  for (const auto& c : cases) {
    const ProcessResult check = run(c.unreached, "1", {"check"});
    EXPECT_EQ(check.exitCode, 1) << c.rule;
    EXPECT_TRUE(Contains(check.out, "[" + std::string(c.rule) + "]")) << c.rule << "\n" << check.out;
    // The value is changed from 1 to 2 and nothing else. Both runs need --allow-loss, because json
    // refuses a preset with such a loss otherwise.
    const ProcessResult one = run(c.unreached, "1", {"json", "--allow-loss"});
    const ProcessResult two = run(c.unreached, "2", {"json", "--allow-loss"});
    EXPECT_EQ(one.exitCode, 0) << c.rule << one.err;
    // Equal output means that no interface handed the changed part out. If the reader did read it,
    // check would be reporting a loss that does not exist.
    EXPECT_EQ(one.out, two.out) << c.rule << ": the reader reads what check calls unreachable";

    const ProcessResult fine = run(c.reached, "1", {"check"});
    // Looks for errors and not for an empty list, as some of these presets still earn a warning,
    // like the Media of kind Other that follows the Audio stream in one of them.
    EXPECT_FALSE(Contains(fine.out, ": error: ")) << c.rule << "\n" << fine.out;
    // Runs without --allow-loss, so success also shows that the command sees no loss in the
    // reached form.
    const ProcessResult readOne = run(c.reached, "1", {"json"});
    const ProcessResult readTwo = run(c.reached, "2", {"json"});
    EXPECT_EQ(readOne.exitCode, 0) << c.rule << readOne.err;
    // The counterpart has to change the output. Without this, the equality above would also hold
    // for a JSON form that leaves out such parts altogether, and would say nothing about the
    // reader.
    EXPECT_NE(readOne.out, readTwo.out) << c.rule << ": the reached counterpart is not read";
  }
}

}  // namespace
}  // namespace ktest
