// schema: the schema file beside presets, so that their xmlns reference resolves.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "files/output_file.h"
#include "format/KPresetSchema.h"

namespace kpreset {

int RunSchema(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) throw ToolError(folder + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw ToolError(folder + ": not a folder");
  WriteOutput(folder + "/" + Kestrune::kSchemaFileName, Kestrune::SchemaFileBytes());
  return kExitOk;
}

Command DeclareSchema(CLI::App& app) {
  auto folder = std::make_shared<std::string>();
  CLI::App* schema = app.add_subcommand("schema", "Write KestrunePresetSchema.xml into a folder");
  schema->add_option("DIR", *folder, "Folder to write into")->required();
  schema->footer("Example: kpreset schema presets/");
  return {schema, [folder](const PluginHost&) { return RunSchema(*folder); }, {}};
}

}  // namespace kpreset
