// schema: the schema file beside presets, so that their xmlns reference resolves.
#include <cerrno>
#include <cstring>
#include <memory>

#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "files/output_file.h"
#include "format/KPresetSchema.h"
#include "platform/KFileKind.h"

namespace kpreset {

int RunSchema(const std::string& folder) {
  int error = 0;
  const Kestrune::KFileKind kind = Kestrune::KKindOfFile(folder, &error);
  // Missing is tested first because only this branch uses `error` as its reason; a path that
  // exists but is no folder gets a fixed text instead.
  if (kind == Kestrune::KFileKind::kMissing) throw ToolError(folder + ": " + std::strerror(error));
  if (kind != Kestrune::KFileKind::kFolder) throw ToolError(folder + ": not a folder");
  WriteOutput(folder + "/" + Kestrune::kSchemaFileName, Kestrune::SchemaFileBytes());
  return kExitOk;
}

Command DeclareSchema(CLI::App& app) {
  // The parser fills this string after DeclareSchema has returned, and the command reads it later
  // still, so the lambda shares ownership; a plain local would be gone by then.
  auto folder = std::make_shared<std::string>();
  CLI::App* schema = app.add_subcommand("schema", "Write KestrunePresetSchema.xml into a folder");
  schema->add_option("DIR", *folder, "Folder to write into")->required();
  schema->footer("Example: kpreset schema presets/");
  return {schema, [folder](const PluginHost&) { return RunSchema(*folder); }, {}};
}

}  // namespace kpreset
