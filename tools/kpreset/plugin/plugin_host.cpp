// Readers come only from the plug-in's factory, as in any host.
#include "plugin/plugin_host.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "KResultText.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_description.h"
#include "files/input_file.h"
#include "files/xml_encoding.h"
#include "platform/KFileInput.h"
#include "plugin/out_of_memory_watch.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Enough for any XML declaration, and for the root element behind a comment or two.
constexpr std::size_t kStartRead = 4096;

// The library reads any path it is given; a folder or a device is refused here with a clear reason.
// The path is opened as the library opens it, so whatever path it loads is read here too.
void RequireRegularFile(const std::string& path) {
  const KFileInput file(path);
  if (file.Error() == EISDIR) throw ToolError(path + ": it is a folder");
  if (file.Error() == EINVAL) throw ToolError(path + ": not a regular file");
  if (file.Error() != 0) throw ToolError(path + ": " + std::strerror(file.Error()));
}

std::string FirstBytes(const std::string& path) {
  KFileInput file(path);
  std::string bytes(kStartRead, '\0');
  const long long got = file.Read(&bytes[0], bytes.size());
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

// What the reader takes without complaint but is not what it seems: a declaration the parser overrules
// by the bytes.
void WarnOfSurprises(const std::string& name, const std::string& start) {
  const std::string warning = DeclarationWarning(FindXmlEncoding(start));
  if (!warning.empty()) ReportWarning(name + ": " + warning);
}

}  // namespace

std::string ResultText(KResult result) { return KResultText::Of(result).meaning; }

PluginHost::PluginHost() : m_services(KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry())) {}

KComPtr<IKPresetFileParser4> PluginHost::NewReader() const {
  KComPtr<IKPresetFileParser> first;
  const KResult made = KGetPresetReader(first.Put(), m_services.Get());
  if (Failed(made) || !first) throw ToolError("the plug-in gives no reader: " + ResultText(made));
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader) throw ToolError("the plug-in's reader does not answer IKPresetFileParser4");
  const KResult started = reader->Initialize();
  if (Failed(started)) throw ToolError("the reader cannot start: " + ResultText(started));
  return reader;
}

KComPtr<IKPresetFileParser4> PluginHost::Load(const std::string& path, const LoadStart& started) const {
  if (IsStreamInput(path)) return LoadBytes(InputName(path), ReadInput(path), started);
  RequireRegularFile(path);
  RequireWithinInputLimit(path);
  std::u16string widePath;
  try {
    widePath = ToUtf16(path);
  } catch (const ToolError&) {
    // The library takes UTF-16 names; a file whose name has no UTF-16 form is read here instead.
    return LoadBytes(path, ReadInput(path), started);
  }
  auto reader = NewReader();
  if (started) started();
  const AllocationWatch allocations;
  const KResult loaded = reader->LoadPresetFile(widePath.c_str());
  if (Failed(loaded)) {
    if (loaded == ErrorOutOfMemory || allocations.Failed()) throw ToolError(path + ": out of memory");
    throw ToolError(path + ": " + DescribeNonPreset(ReadInput(path)));
  }
  WarnOfSurprises(path, FirstBytes(path));
  return reader;
}

KComPtr<IKPresetFileParser4> PluginHost::LoadBytes(const std::string& name, const std::string& bytes,
                                                   const LoadStart& started) const {
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  // Bytes their declaration contradicts are refused as a file load refuses them.
  if (RefusedForItsDeclaration(encoding)) throw ToolError(name + ": " + DescribeNonPreset(bytes));
  std::u16string text;
  try {
    text = DecodeXml(bytes, encoding);
  } catch (const ToolError& error) {
    throw ToolError(name + ": " + error.what());
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw ToolError(name + ": too large for the reader");
  auto reader = NewReader();
  if (started) started();
  const AllocationWatch allocations;
  const KResult loaded = reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size()));
  if (Failed(loaded)) {
    if (loaded == ErrorOutOfMemory || allocations.Failed()) throw ToolError(name + ": out of memory");
    throw ToolError(name + ": " + DescribeNonPreset(bytes));
  }
  WarnOfSurprises(name, bytes.substr(0, kStartRead));
  return reader;
}

}  // namespace kpreset
