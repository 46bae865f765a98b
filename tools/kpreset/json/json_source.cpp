// nlohmann's SAX parser does the reading; an iterator that counts what it has read tells each event
// where it is, and the events build the value with a depth bound and a duplicate-key check.
#include "json/json_source.h"

#include <algorithm>
#include <iterator>

#include "command_line/tool_error.h"
#include "text/affixes.h"

namespace kpreset {
namespace {

using Json = nlohmann::ordered_json;

// Reads `text` for the parser and counts the characters it has taken.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, std::size_t* taken) : m_at(at), m_taken(taken) {}
  reference operator*() const { return *m_at; }
  CountingIterator& operator++() {
    ++m_at;
    ++*m_taken;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return m_at == other.m_at; }
  bool operator!=(const CountingIterator& other) const { return m_at != other.m_at; }

 private:
  const char* m_at;
  std::size_t* m_taken;
};

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

struct Failure {
  std::size_t offset = 0;
  std::string message;
};

// The parts of nlohmann's message that say what is wrong, without its prefix and the raw bytes it
// quotes ("syntax error while parsing value - invalid literal; last read: '<byte>'").
std::string SyntaxProblem(const std::string& what) {
  std::string problem = what;
  const std::size_t column = problem.find(", column ");
  if (column != std::string::npos) problem = problem.substr(problem.find(": ", column) + 2);
  const std::size_t dash = problem.find(" - ");
  if (StartsWith(problem, "syntax error") && dash != std::string::npos) problem = problem.substr(dash + 3);
  const std::size_t lastRead = problem.find("; last read: ");
  if (lastRead != std::string::npos) problem.erase(lastRead);
  return problem;
}

class Builder final : public nlohmann::json_sax<Json> {
 public:
  Builder(const std::string& text, const std::size_t& taken, std::map<std::string, std::size_t>& offsets,
          std::map<std::string, std::string>& numbers)
      : m_text(text), m_taken(taken), m_offsets(offsets), m_numbers(numbers) {}

  Json& root() { return m_root; }
  const Failure& failure() const { return m_failure; }

  bool null() override { return Scalar(nullptr, m_taken - 4); }
  bool boolean(bool value) override { return Scalar(value, m_taken - (value ? 4 : 5)); }
  bool number_integer(number_integer_t value) override { return Number(value); }
  bool number_unsigned(number_unsigned_t value) override { return Number(value); }
  bool number_float(number_float_t value, const string_t&) override { return Number(value); }
  bool string(string_t& value) override { return Scalar(std::move(value), StringStart()); }
  bool binary(binary_t&) override { return false; }  // JSON text has none

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& object = m_stack.back();
    const std::string path = JsonMemberPath(object.path, key);
    const std::size_t start = StringStart();
    if (object.value->contains(key))
      return Fail(start, path + ": \"" + key + "\" is given twice in one object (keys must be unique)");
    m_offsets.emplace(path, start);
    m_member = &(*object.value)[key];
    m_memberPath = path;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    // A number beyond any double is valid JSON, but the parser stops at it all the same.
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {
      const std::string path = NextPath();
      return Fail(position > token.size() ? position - token.size() : 0,
                  (path.empty() ? std::string("(top level)") : path) + ": the number " + token +
                      " is too large to be read (JSON numbers are read up to about 1.8e308)");
    }
    return Fail(position > 0 ? position - 1 : 0, "not valid JSON: " + SyntaxProblem(error.what()));
  }

 private:
  struct Frame {
    Json* value;
    std::string path;
  };

  bool Fail(std::size_t offset, std::string message) {
    if (m_failure.message.empty()) m_failure = {offset, std::move(message)};
    return false;
  }

  // A string or key ends at the quote just read; it begins at the quote before that no backslash
  // escapes.
  std::size_t StringStart() const {
    std::size_t at = m_taken >= 2 ? m_taken - 2 : 0;
    for (; at > 0; --at) {
      if (m_text[at] != '"') continue;
      std::size_t backslashes = 0;
      while (backslashes < at && m_text[at - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) break;
    }
    return at;
  }
  // The parser reads one character past a number unless the text ends there.
  std::size_t NumberStart() const {
    std::size_t at = m_taken;
    if (at > 0 && (at >= m_text.size() || !IsNumberCharacter(m_text[at - 1]))) --at;
    while (at > 0 && IsNumberCharacter(m_text[at - 1])) --at;
    return at;
  }

  // The path of the value the parse reads next: the top level (empty), the next element of an array,
  // or the member whose key came last.
  std::string NextPath() const {
    if (m_stack.empty()) return {};
    const Frame& parent = m_stack.back();
    return parent.value->is_array() ? JsonElementPath(parent.path, parent.value->size()) : m_memberPath;
  }

  // Puts a value where the parse stands (see NextPath). Returns it and its path.
  std::pair<Json*, std::string> Place(Json&& value, std::size_t start) {
    if (m_stack.empty()) {
      m_root = std::move(value);
      m_offsets.emplace("", start);
      return {&m_root, ""};
    }
    Frame& parent = m_stack.back();
    if (parent.value->is_array()) {
      std::string path = NextPath();
      m_offsets.emplace(path, start);
      parent.value->push_back(std::move(value));
      return {&parent.value->back(), std::move(path)};
    }
    *m_member = std::move(value);
    return {m_member, m_memberPath};
  }
  bool Scalar(Json&& value, std::size_t start) {
    Place(std::move(value), start);
    return true;
  }
  // A number keeps its own text as well: the value would turn 29.970 into 29.97.
  bool Number(Json&& value) {
    const std::size_t start = NumberStart();
    std::size_t end = start;
    while (end < m_text.size() && IsNumberCharacter(m_text[end])) ++end;
    m_numbers[Place(std::move(value), start).second] = m_text.substr(start, end - start);
    return true;
  }
  bool Open(Json&& container) {
    const std::size_t start = m_taken > 0 ? m_taken - 1 : 0;
    if (m_stack.size() == kMaxJsonDepth)
      return Fail(start, (m_stack.back().path.empty() ? std::string("(top level)") : m_stack.back().path) +
                             ": nested more than " + std::to_string(kMaxJsonDepth) +
                             " levels deep (the JSON form of a preset needs far fewer)");
    auto placed = Place(std::move(container), start);
    m_stack.push_back({placed.first, std::move(placed.second)});
    return true;
  }
  bool Close() {
    m_stack.pop_back();
    return true;
  }

  const std::string& m_text;
  const std::size_t& m_taken;
  std::map<std::string, std::size_t>& m_offsets;
  std::map<std::string, std::string>& m_numbers;
  Json m_root;
  std::vector<Frame> m_stack;
  Json* m_member = nullptr;
  std::string m_memberPath;
  Failure m_failure;
};

}  // namespace

std::string JsonMemberPath(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string JsonElementPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string JsonSource::PlaceAt(std::size_t offset) const {
  offset = std::min(offset, m_text.size());
  const auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) - 1;
  std::size_t column = 1;
  for (std::size_t i = *line; i < offset; ++i)
    if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80) ++column;  // characters, not bytes
  const std::string place =
      std::to_string(line - m_lineStarts.begin() + 1) + ":" + std::to_string(column) + ": ";
  return m_name.empty() ? place : m_name + ":" + place;
}

std::string JsonSource::PlaceOf(const std::string& path) const {
  std::string at = path;
  for (;;) {
    const auto found = m_offsets.find(at);
    if (found != m_offsets.end()) return PlaceAt(found->second);
    if (at.empty()) return PlaceAt(0);
    const std::size_t cut = at.find_last_of(".[");
    at = cut == std::string::npos ? std::string() : at.substr(0, cut);
  }
}

std::string JsonSource::PlaceOfMessage(const std::string& message) const {
  const std::string* longest = nullptr;
  for (const auto& entry : m_offsets) {
    const std::string& path = entry.first;
    if (path.empty() || !StartsWith(message, path) || message.size() == path.size()) continue;
    const char next = message[path.size()];
    if ((next == ':' || next == ' ') && (longest == nullptr || path.size() > longest->size()))
      longest = &path;
  }
  return longest != nullptr ? PlaceOf(*longest) : std::string();
}

std::string JsonSource::NumberTextOf(const std::string& path) const {
  const auto found = m_numbers.find(path);
  return found != m_numbers.end() ? found->second : std::string();
}

JsonSource ParseJsonSource(const std::string& text, const std::string& name) {
  JsonSource source;
  source.m_name = name;
  // A UTF-8 byte-order mark, which some editors write first, is no character of the text: places
  // count from after it.
  constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  source.m_text = StartsWith(text, kByteOrderMark) ? text.substr(sizeof kByteOrderMark - 1) : text;
  source.m_lineStarts.push_back(0);
  for (std::size_t i = 0; i < source.m_text.size(); ++i)
    if (source.m_text[i] == '\n') source.m_lineStarts.push_back(i + 1);

  std::size_t taken = 0;
  Builder builder(source.m_text, taken, source.m_offsets, source.m_numbers);
  const char* begin = source.m_text.data();
  const bool parsed = Json::sax_parse(CountingIterator(begin, &taken),
                                      CountingIterator(begin + source.m_text.size(), &taken), &builder);
  if (!parsed) {
    const Failure& failure = builder.failure();
    throw ToolError(source.PlaceAt(failure.offset) +
                    (failure.message.empty() ? "not valid JSON" : failure.message));
  }
  source.value = std::move(builder.root());
  return source;
}

}  // namespace kpreset
