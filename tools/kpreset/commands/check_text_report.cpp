// check's text report: findings as FILE:LINE:COLUMN lines while the files are checked, a summary in
// words, a progress line on a terminal.
#include <iostream>

#include "command_line/console.h"
#include "commands/check_report.h"
#include "platform/KFileIO.h"

namespace kpreset {
namespace {

// Fewer files than this finish before a progress line would help.
constexpr std::size_t kProgressFrom = 20;
// A file that is wrong throughout says so in its first findings; the summary counts them all.
constexpr std::size_t kFindingsShown = 100;

class Progress {
 public:
  Progress(bool wanted, std::size_t total)
      : m_shown(wanted && total >= kProgressFrom && Kestrune::KIsTerminal(Kestrune::kStandardError)),
        m_total(total) {}
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void Show(std::size_t done, const std::string& path) {
    if (!m_shown) return;
    std::string line = "checking " + std::to_string(done + 1) + "/" + std::to_string(m_total) + ": " + path;
    if (line.size() > 100) line = line.substr(0, 97) + "...";
    std::cerr << "\r\033[K" << Printable(line) << std::flush;
  }
  void Clear() {
    if (m_shown) std::cerr << "\r\033[K" << std::flush;
  }

 private:
  bool m_shown;
  std::size_t m_total;
};

const char* SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

class TextReport final : public CheckReport {
 public:
  TextReport(bool progress, std::size_t total) : m_progress(progress, total) {}

  void Unchecked(const std::string&, const char*, const std::string&) override { m_progress.Clear(); }

  void Starting(std::size_t index, const std::string& path) override {
    m_progress.Show(index, path);
    m_printed = 0;
    m_held = 0;
  }

  void Found(const std::string& path, const Finding& f) override {
    if (m_printed == kFindingsShown) {
      ++m_held;
      return;
    }
    if (m_printed++ == 0) m_progress.Clear();
    std::cout << Printable(path) << ':' << f.line << ':' << f.column << ": " << SeverityName(f.severity)
              << ": " << Printable(f.message) << " [" << f.rule << "]\n";
  }

  void FileDone(const std::string& path) override {
    if (m_held > 0) std::cout << Printable(path) << ": " << m_held << " more findings not shown\n";
  }

  void Finish(const CheckSummary& s) override {
    m_progress.Clear();
    // Deviations alone are the library's own output as it always is: not worth a word. Beside other
    // findings they are counted once for the run, with what they are.
    if (s.hiddenDeviations > 0 && s.errors + s.warnings + s.unreadable + s.withoutPresets > 0)
      std::cout << "Not shown: " << s.hiddenDeviations
                << (s.hiddenDeviations == 1 ? " known deviation (" : " known deviations (")
                << kKnownDeviationMeaning << ")\n";
    std::cout << s.files << (s.files == 1 ? " file" : " files") << " checked: " << s.valid << " valid, "
              << s.invalid << " invalid, " << s.unreadable << " unreadable (" << s.errors
              << (s.errors == 1 ? " error, " : " errors, ") << s.warnings
              << (s.warnings == 1 ? " warning" : " warnings") << ")" << std::endl;
  }

 private:
  Progress m_progress;
  std::size_t m_printed = 0;
  std::size_t m_held = 0;
};

}  // namespace

std::unique_ptr<CheckReport> TextCheckReport(bool progress, std::size_t total) {
  return std::make_unique<TextReport>(progress, total);
}

}  // namespace kpreset
