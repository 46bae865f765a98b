// JSON text read with the place of every value, so that a message can point into the file.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kpreset {

/// The JSON form needs a handful of levels; deeper input is refused before it can exhaust anything.
constexpr std::size_t kMaxJsonDepth = 16;

/// A parsed JSON text, the name it came from, and where each of its values begins.
class JsonSource {
 public:
  nlohmann::ordered_json value;

  /// "NAME:LINE:COLUMN: " for the value at a JSON path ("media[0].kind"; "" for the top level), or for
  /// the nearest enclosing value that has a place.
  std::string PlaceOf(const std::string& path) const;
  /// The place of the longest JSON path that `message` begins with ("media[0].codec: ..."), or an
  /// empty text when it begins with none.
  std::string PlaceOfMessage(const std::string& message) const;
  /// The text of the number at a JSON path exactly as the source writes it ("29.970", "1e3"); empty when
  /// no number is there.
  std::string NumberTextOf(const std::string& path) const;

 private:
  friend JsonSource ParseJsonSource(const std::string& text, const std::string& name);
  std::string PlaceAt(std::size_t offset) const;

  std::string m_name;
  std::string m_text;
  std::vector<std::size_t> m_lineStarts;         // byte offset of each line
  std::map<std::string, std::size_t> m_offsets;  // JSON path -> byte offset of its key or element
  std::map<std::string, std::string> m_numbers;  // JSON path -> a number's own text
};

/// Parses JSON text strictly (one value, nothing after it). Throws ToolError "NAME:LINE:COLUMN: ..." for
/// text that is not JSON, nesting deeper than kMaxJsonDepth, and a key given twice in one object, each
/// with the JSON path where it happens.
JsonSource ParseJsonSource(const std::string& text, const std::string& name);

/// "a.b" or "a[3]": the JSON path of a member or an element below `path`.
std::string JsonMemberPath(const std::string& path, const std::string& key);
std::string JsonElementPath(const std::string& path, std::size_t index);

}  // namespace kpreset
