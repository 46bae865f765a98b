// Colours follow git's: red for what goes, green for what comes, and the header bold.
#include "text/difference_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "model/edit_text.h"
#include "platform/KFileIO.h"

namespace kpreset {
namespace {

// Renders a list of differences either as a line each or as counts per section, both below the
// same two-line header. FormatDifference gives the plain wording, and DifferenceLines reuses it,
// except that a coloured change is put together anew so that its two values can differ in colour.
// Colour is decided by the caller's TextStyle and applied in Painted alone.
constexpr const char* kBold = "\x1b[1m";
constexpr const char* kRed = "\x1b[31m";
constexpr const char* kGreen = "\x1b[32m";
constexpr const char* kCyan = "\x1b[36m";
// With no number the sequence means 0, which ends bold and colour together.
constexpr const char* kReset = "\x1b[m";

// Callers add the line feed after the painted text, so the reset comes before the line ends and no
// colour runs into the next one.
std::string Painted(const std::string& text, const char* colour, const TextStyle& style) {
  return style.colour ? colour + text + kReset : text;
}

// An empty string is still a value and goes through Quoted; "(none)" stands for an absent side.
std::string Side(const std::optional<std::string>& value) { return value ? Quoted(*value) : "(none)"; }

// The section a path belongs to: its first component ("Media[Video]", "Muxer", "Header").
std::string SectionOf(const std::string& path) {
  // Without either sign the search gives npos, and substr then takes the whole path, as for
  // "Media[Video#2]".
  const auto end = path.find_first_of("/.");
  return path.substr(0, end);
}

std::string FileHeader(const std::string& a, const std::string& b, const TextStyle& style) {
  return Painted("--- " + a, kBold, style) + "\n" + Painted("+++ " + b, kBold, style) + "\n";
}

struct Counts {
  // Indexed by the number of the DifferenceKind, which must stay within 0 to 3. A new kind needs a
  // slot here and a place in the list in Text.
  std::size_t of[4] = {0, 0, 0, 0};

  void Add(DifferenceKind kind) { ++of[static_cast<int>(kind)]; }
  std::string Text() const {
    std::string text;
    for (const DifferenceKind kind :
         {DifferenceKind::Changed, DifferenceKind::Added, DifferenceKind::Removed, DifferenceKind::Moved}) {
      const std::size_t count = of[static_cast<int>(kind)];
      // Kinds that did not occur are left out, so the text is empty when nothing was counted.
      if (count == 0) continue;
      if (!text.empty()) text += ", ";
      text += std::to_string(count) + " " + DifferenceKindName(kind);
    }
    return text;
  }
};

}  // namespace

std::string FormatDifference(const Difference& d) {
  // Written as set takes it: a name's control characters are escaped, never sent to the terminal.
  const std::string path = EditPathText(d.path);
  const std::string detail = d.detail.empty() ? "" : " (" + d.detail + ")";
  switch (d.kind) {
    case DifferenceKind::Moved:
      // For a move the two sides hold positions, not values, so they are printed without quotes.
      return path + ": moved from position " + d.before.value_or("") + " to " + d.after.value_or("");
    case DifferenceKind::Added:
      // A marker stands for a part as a whole, so the line has no value to show. The detail is
      // printed for additions and removals, not for changes.
      return path + (d.marker ? ": added" : ": (none) -> " + Side(d.after) + detail);
    case DifferenceKind::Removed:
      return path + (d.marker ? ": removed" : ": " + Side(d.before) + " -> (none)" + detail);
    case DifferenceKind::Changed:
      break;
  }
  return path + ": " + Side(d.before) + " -> " + Side(d.after);
}

bool ColourOnStandardOutput() {
  const char* noColour = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as unset.
  if (noColour != nullptr && noColour[0] != '\0') return false;
  const char* term = std::getenv("TERM");
  // A missing TERM does not rule colours out; the terminal test below then decides.
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return Kestrune::KIsTerminal(Kestrune::kStandardOutput);
}

std::string DifferenceLines(const std::string& a, const std::string& b,
                            const std::vector<Difference>& differences, const TextStyle& style) {
  std::string text = FileHeader(a, b, style);
  for (const auto& d : differences) {
    if (!style.colour) {
      text += FormatDifference(d) + "\n";
    } else if (d.kind == DifferenceKind::Changed) {
      // The wording must match the last line of FormatDifference, or coloured and plain output
      // would drift apart.
      text += EditPathText(d.path) + ": " + Painted(Side(d.before), kRed, style) + " -> " +
              Painted(Side(d.after), kGreen, style) + "\n";
    } else {
      const char* colour = d.kind == DifferenceKind::Added     ? kGreen
                           : d.kind == DifferenceKind::Removed ? kRed
                                                               : kCyan;
      text += Painted(FormatDifference(d), colour, style) + "\n";
    }
  }
  return text;
}

std::string DifferenceStat(const std::string& a, const std::string& b,
                           const std::vector<Difference>& differences, const TextStyle& style) {
  // The map sorts by name, so this list keeps the sections in the order they first appear.
  std::vector<std::string> sections;
  std::map<std::string, Counts> bySection;
  Counts total;
  std::size_t width = 0;
  for (const auto& d : differences) {
    const std::string section = SectionOf(d.path);
    if (bySection.count(section) == 0) {
      sections.push_back(section);
      width = std::max(width, section.size());
    }
    bySection[section].Add(d.kind);
    total.Add(d.kind);
  }
  std::string text = FileHeader(a, b, style);
  for (const auto& section : sections)
    text +=
        " " + section + std::string(width - section.size(), ' ') + " | " + bySection[section].Text() + "\n";
  // One change gives "1 difference in 1 section: " and its count; an empty list gives "0
  // differences in 0 sections" with no colon.
  const std::size_t count = differences.size();
  text += std::to_string(count) + (count == 1 ? " difference" : " differences") + " in " +
          std::to_string(sections.size()) + (sections.size() == 1 ? " section" : " sections") +
          (count == 0 ? "" : ": " + total.Text()) + "\n";
  return text;
}

}  // namespace kpreset
