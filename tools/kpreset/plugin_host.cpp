// Readers come only from the plug-in's factory, as in any host.
#include "plugin_host.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text.h"
#include "tool_error.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Hands out initialized readers and turns result codes into message text. Load checks the path,
// gets a reader from NewReader and then loads the file; NewReader asks the factory for the base
// interface, queries the newer one and initializes it. A failure at one of these steps throws a
// ToolError, with the wording for result codes looked up in the table by ResultText.
struct ResultName {
  KResult code;
  const char* name;
  const char* meaning;
};

constexpr ResultName kResultNames[] = {
    {ResultOk, "ResultOk", "success"},
    {InfoNoInterface, "InfoNoInterface", "interface not answered"},
    {InfoNotFound, "InfoNotFound", "not present"},
    {InfoNoMatch, "InfoNoMatch", "no entry of that kind"},
    {ErrorInvalidPointer, "ErrorInvalidPointer", "invalid pointer"},
    {ErrorBadIndex, "ErrorBadIndex", "no such entry"},
    {ErrorNullArgument, "ErrorNullArgument", "missing argument"},
    {ErrorFailure, "ErrorFailure", "failure"},
    {ErrorLoadFailed, "ErrorLoadFailed", "not a preset the reader can parse"},
    {ErrorNotFound, "ErrorNotFound", "not found"},
    {ErrorFileCreate, "ErrorFileCreate", "a file cannot be created"},
    {ErrorOutOfMemory, "ErrorOutOfMemory", "out of memory"},
};

// The library reads any path it is given; a folder or a device is refused here with a clear reason.
void RequireRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes the checks below.
  if (stat(path.c_str(), &info) != 0) throw ToolError(path + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw ToolError(path + ": it is a folder");
  if (!S_ISREG(info.st_mode)) throw ToolError(path + ": not a regular file");
  // Opening the file shows whether this process may read it, which the file type alone does not
  // tell.
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) throw ToolError(path + ": " + std::strerror(errno));
  std::fclose(probe);
}

}  // namespace

std::string ResultText(KResult result) {
  char hex[16];
  // "0x", eight digits and the ending zero take 11 of the 16 characters. A listed code reads like
  // "not found (0x... ErrorNotFound)", an unlisted one "result 0x...".
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
  for (const auto& entry : kResultNames)
    if (entry.code == result) return std::string(entry.meaning) + " (" + hex + " " + entry.name + ")";
  return std::string("result ") + hex;
}

PluginHost::PluginHost() : m_services(KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry())) {}

KComPtr<IKPresetFileParser4> PluginHost::NewReader() const {
  KComPtr<IKPresetFileParser> first;
  const KResult made = KGetPresetReader(first.Put(), m_services.Get());
  // The pointer is tested as well as the code, so a success code without an object is still an
  // error.
  if (Failed(made) || !first) throw ToolError("the plug-in gives no reader: " + ResultText(made));
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader) throw ToolError("the plug-in's reader does not answer IKPresetFileParser4");
  const KResult started = reader->Initialize();
  if (Failed(started)) throw ToolError("the reader cannot start: " + ResultText(started));
  return reader;
}

KComPtr<IKPresetFileParser4> PluginHost::Load(const std::string& path) const {
  RequireRegularFile(path);
  auto reader = NewReader();
  const std::u16string widePath = ToUtf16(path);
  const KResult loaded = reader->LoadPresetFile(widePath.c_str());
  // On a throw the local pointer gives up the reader, so no caller gets one whose load failed.
  if (Failed(loaded)) throw ToolError(path + ": " + ResultText(loaded));
  return reader;
}

}  // namespace kpreset
