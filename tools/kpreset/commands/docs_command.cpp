// generate-docs: the build runs the tool to write its manual pages and completions, which are installed.
#include <cerrno>
#include <cstring>
#include <memory>

#include "check/preset_check.h"
#include "command_line/command_docs.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "files/output_file.h"
#include "platform/KFileIO.h"

namespace kpreset {

namespace {

void MakeFolder(const std::string& folder) {
  if (const int error = Kestrune::KMakeFolder(folder))
    throw ToolError("cannot make " + folder + ": " + std::strerror(error));
}

// What check's page adds: every rule it applies, one line each, by the kind of finding it makes.
ManualSection CheckRulesSection() {
  ManualSection section{
      "Rules",
      "Each finding ends with its rule in brackets. Errors make a file invalid; warnings do not; "
      "a known deviation is a warning shown only with --all or --deviation RULE; what the "
      "reader cannot reach is an error, since json, copy and set would lose it.",
      {}};
  for (const CheckRule& rule : CheckRules()) {
    const char* kind = rule.kind == FindingKind::Deviation ? "known deviation: "
                       : rule.kind == FindingKind::Loss    ? "not reached by the reader: "
                                                           : "";
    section.items.push_back({rule.name, kind + std::string(rule.summary)});
  }
  return section;
}

}  // namespace

int RunGenerateDocs(const CLI::App& app, const std::string& folder) {
  MakeFolder(folder);
  const ManualExtras extras = {{"check", {CheckRulesSection()}}};
  for (const GeneratedFile& file : GenerateDocs(app, KPRESET_VERSION, extras)) {
    const std::string path = folder + "/" + file.path;
    MakeFolder(path.substr(0, path.rfind('/')));
    WriteOutput(path, file.text);
  }
  return kExitOk;
}

Command DeclareGenerateDocs(CLI::App& app) {
  auto folder = std::make_shared<std::string>();
  // Hidden: the build writes the manual pages and completions with it, so they follow the declarations.
  CLI::App* docs =
      app.add_subcommand("generate-docs", "Write the manual pages and shell completions")->group("");
  docs->add_option("DIR", *folder, "Folder to write into")->required();
  const CLI::App* tool = &app;
  return {docs, {}, [tool, folder] { return RunGenerateDocs(*tool, *folder); }};
}

}  // namespace kpreset
