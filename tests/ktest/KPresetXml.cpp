/*
 * Builds small preset documents for tests and cuts pieces out of saved ones by plain text search,
 * without an XML parser. The results are exact substrings, so white space and attribute order
 * count in comparisons.
 */
#include "ktest/KPresetXml.h"

namespace ktest {

std::string PresetXml(const std::string& sections) {
  return "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">" + sections +
         "</KestrunePresetFile>";
}

std::string RootElement(const std::string& xml) {
  const std::size_t root = xml.find("<KestrunePresetFile");
  return root == std::string::npos ? xml : xml.substr(root);
}

std::string ElementText(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name;
  std::size_t start = xml.find(open);
  // Skip longer names that begin the same way (PreFilter inside PreFilters).
  while (start != std::string::npos) {
    // Looking for PreFilter in "<PreFilters><PreFilter/>", the first hit is followed by 's' and
    // rejected, the second by '/' and accepted. A hit at the very end of the text yields '\0' and
    // is rejected too.
    const char next = start + open.size() < xml.size() ? xml[start + open.size()] : '\0';
    if (next == ' ' || next == '>' || next == '/') break;
    start = xml.find(open, start + 1);
  }
  if (start == std::string::npos) return std::string();
  const std::size_t tagEnd = xml.find('>', start);
  if (tagEnd == std::string::npos) return std::string();
  if (xml[tagEnd - 1] == '/') return xml.substr(start, tagEnd + 1 - start);
  const std::string close = "</" + name + ">";
  const std::size_t end = xml.find(close, tagEnd);
  if (end == std::string::npos) return std::string();
  return xml.substr(start, end + close.size() - start);
}

int CountOf(const std::string& text, const std::string& piece) {
  int count = 0;
  // Continues after the whole match, so overlapping occurrences count once: "aa" is found once in
  // "aaa".
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

}  // namespace ktest
