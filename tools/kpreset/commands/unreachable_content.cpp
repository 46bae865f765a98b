/*
 * Turns findings about content the reader cannot reach into warnings, a refusal, text lines or
 * JSON, and matches findings between two versions of a file. The warnings, the refusal and the
 * "not compared" lines take their wording from LocatedFinding, so a place reads the same in each.
 * Matching compares messages only after WithoutPlaces has masked the positions in them.
 */
#include "commands/unreachable_content.h"

#include <iostream>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"

namespace kpreset {
namespace {

constexpr std::size_t kFindingsListed = 10;

// A message with each place it names ("(1:284)") as "(place)".
std::string WithoutPlaces(const std::string& message) {
  std::string out;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const std::size_t end = message.find(')', i);
    // "(1:284)" is masked: digits on both sides of a single colon. "(12)", "(:5)", "(1:2:3)" and
    // "(a:1)" stay as they are. On a mismatch only the current character is copied, so in "((1:2)"
    // the inner place is still found.
    if (message[i] == '(' && end != std::string::npos) {
      const std::string inside = message.substr(i + 1, end - i - 1);
      const std::size_t colon = inside.find(':');
      if (colon != std::string::npos && colon > 0 && colon + 1 < inside.size() &&
          inside.find_first_not_of("0123456789:") == std::string::npos &&
          inside.find(':', colon + 1) == std::string::npos) {
        out += "(place)";
        // Leaves i on the closing parenthesis; the loop's own increment then steps past it.
        i = end;
        continue;
      }
    }
    out += message[i];
  }
  return out;
}

}  // namespace

bool TakeSameFinding(std::vector<Finding>& findings, const Finding& finding) {
  const std::string message = WithoutPlaces(finding.message);
  for (auto it = findings.begin(); it != findings.end(); ++it) {
    if (it->rule != finding.rule || WithoutPlaces(it->message) != message) continue;
    // Each match is used up, so duplicates are counted: two equal findings looked up in a list
    // holding one give true, then false.
    findings.erase(it);
    return true;
  }
  return false;
}

std::vector<Finding> UnreachableInFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadInput(path);
  } catch (const ToolError&) {
    return {};
  }
  return UnreachableContent(bytes, path);
}

std::string NotComparedLines(const std::vector<UnreachablePart>& parts) {
  std::string lines;
  for (const auto& part : parts) lines += "not compared: " + LocatedFinding(part.file, part.finding) + "\n";
  return lines;
}

nlohmann::ordered_json NotComparedJson(const std::vector<UnreachablePart>& parts) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& [file, f] : parts)
    out.push_back(
        {{"file", file}, {"line", f.line}, {"column", f.column}, {"rule", f.rule}, {"message", f.message}});
  return out;
}

std::string LocatedFinding(const std::string& path, const Finding& finding) {
  return Printable(path) + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
         Printable(finding.message) + " [" + finding.rule + "]";
}

void WarnOfUnreachable(const std::string& path, const std::vector<Finding>& unreachable) {
  for (const auto& finding : unreachable)
    std::cerr << "kpreset: warning: " << LocatedFinding(path, finding) << '\n';
}

void RefuseUnreachable(const std::string& path, const std::vector<Finding>& unreachable,
                       const std::string& output, bool allowLoss) {
  if (unreachable.empty()) return;
  if (allowLoss) {
    WarnOfUnreachable(path, unreachable);
    return;
  }
  std::string message = path + " holds content the reader cannot reach, which " + output +
                        " would leave out (--allow-loss accepts the loss):";
  // The refusal lists at most kFindingsListed findings and counts the rest: 12 give ten lines and
  // "... and 2 more". The warnings given under allowLoss are not cut short.
  for (std::size_t i = 0; i < unreachable.size() && i < kFindingsListed; ++i)
    message += "\n  " + LocatedFinding(path, unreachable[i]);
  if (unreachable.size() > kFindingsListed)
    message += "\n  ... and " + std::to_string(unreachable.size() - kFindingsListed) + " more";
  throw ToolError(message);
}

}  // namespace kpreset
