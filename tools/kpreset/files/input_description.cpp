// Looks only at the first characters and the root element: enough to tell the usual mix-ups apart.
#include "files/input_description.h"

#include "files/xml_encoding.h"
#include "format/KPresetFormat.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

// Turns bytes that a command could not read into a sentence for the user; an empty result passes
// the question on to the caller. FindXmlEncoding gives the width, byte order and mark length, and
// Narrow uses them to make plain characters that the other checks can search. DescribeNonPreset
// tries the causes in turn: a contradicting declaration, content that is not XML, a foreign root,
// then a general text.
constexpr const char* kWhitespace = " \t\r\n";

bool IsBlank(const std::string& text) { return text.find_first_not_of(kWhitespace) == std::string::npos; }

// The bytes as ASCII characters, wide ones narrowed, whatever else replaced by '?'.
std::string Narrow(const std::string& bytes, const XmlEncoding& encoding) {
  std::string text;
  const std::size_t step = encoding.wide ? 2 : 1;
  // A last odd byte of wide text is dropped: with a 2-byte mark and 5 bytes, i = 2 is read and i =
  // 4 stops, as 5 < 5 fails.
  for (std::size_t i = encoding.bomLength; i + step - 1 < bytes.size(); i += step) {
    const auto low = static_cast<unsigned char>(bytes[encoding.wide && encoding.bigEndian ? i + 1 : i]);
    const bool ascii = !encoding.wide || bytes[encoding.bigEndian ? i : i + 1] == 0;
    text += ascii && low < 0x80 ? static_cast<char>(low) : '?';
  }
  return text;
}

// The name of the first element, skipping the declaration, comments and a document type.
std::string RootName(const std::string& text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    // Tested before "<!", which a comment also begins with: ending `<!-- a > b -->` at its first
    // '>' would resume the search inside the comment.
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at);
    } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
      at = text.find('>', at);
    } else {
      const std::size_t end = text.find_first_of(" \t\r\n/>", at + 1);
      // For `<Foo/>`, at = 0 and end = 4 give 3 characters, "Foo"; a name cut off by the end of
      // the text is taken as far as it goes.
      return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    if (at == std::string::npos) break;
  }
  return {};
}

bool HasControlBytes(const std::string& text) {
  for (const unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

}  // namespace

std::string DescribeNonXml(const std::string& bytes) {
  if (bytes.empty()) return "the file is empty";
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  const std::string text = Narrow(bytes, encoding);
  // A file of nothing but a byte-order mark lands here too. Past this check the search below must
  // find a character, so its index is valid.
  if (IsBlank(text)) return "the file holds only white space";
  const char first = text[text.find_first_not_of(kWhitespace)];
  if (first == '{' && text.find("\"kpreset\"") != std::string::npos)
    return "this is kpreset's JSON form: use kpreset build to make a preset file of it";
  if (first == '{' || first == '[') return "this is JSON, not a preset file";
  if (first != '<') {
    // Wide text that gets here has a byte-order mark, since without one only a leading '<' counts
    // as wide; it is called text whatever control characters it holds.
    if (!encoding.wide && HasControlBytes(text)) return "binary data, not a preset file";
    return "a text file, not a preset file (a preset is XML, beginning with '<')";
  }
  return {};
}

std::string DescribeNonPreset(const std::string& bytes) {
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  // The parser passes over a name that leaves the byte order open, so such a declaration does not
  // explain the failure.
  if (!ReadByItsBytes(encoding)) {
    const std::string contradiction = EncodingContradiction(encoding);
    if (!contradiction.empty()) return contradiction;
  }
  const std::string notXml = DescribeNonXml(bytes);
  if (!notXml.empty()) return notXml;
  const std::string foreign = DescribeForeignRoot(bytes);
  if (!foreign.empty()) return foreign;
  return "not a preset the reader can parse (kpreset check shows where)";
}

std::string DescribeForeignRoot(const std::string& bytes) {
  const std::string root = RootName(Narrow(bytes, FindXmlEncoding(bytes)));
  const std::string presetRoot = ToUtf8(Kestrune::PresetElement::kRoot);
  if (root.empty() || root == presetRoot) return {};
  return "XML whose root element is <" + root + ">, not a preset file (<" + presetRoot + ">)";
}

std::string DescribeNonJson(const std::string& bytes) {
  if (IsBlank(bytes)) return bytes.empty() ? "the file is empty" : "the file holds only white space";
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  const std::string text = Narrow(bytes, encoding);
  const std::size_t first = text.find_first_not_of(kWhitespace);
  const char opening = first != std::string::npos ? text[first] : '\0';
  // Must come before the test below, which takes any other wide text for a preset.
  if (encoding.wide && (opening == '{' || opening == '['))
    return "this is JSON in UTF-16; kpreset reads its JSON form in UTF-8 (convert it first: iconv -f UTF-16 "
           "-t UTF-8)";
  // A UTF-8 byte-order mark says nothing of its own: the JSON reader passes over it.
  if (encoding.wide || opening == '<')
    return "this is a preset file, not kpreset's JSON form: use kpreset json to get its JSON form";
  return {};
}

}  // namespace kpreset
