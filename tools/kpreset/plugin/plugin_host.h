// The tool as a host of the plug-in: its service registry, its readers, loading and saving presets.
#pragma once

#include <functional>
#include <string>

#include "KXMLPresetReader.h"
#include "ruvoproperties/CKServicesRegistry.h"

namespace kpreset {

/// What a result code means, in words only, for messages ("a file the operation needs cannot be created").
std::string ResultText(Kestrune::KResult result);

/// Called once a load's reader is made and initialized, just before it loads: what is to run beside the
/// load starts there, with Xerces-C already started.
using LoadStart = std::function<void()>;

/// Owns the service registry every reader and property of the tool is made with.
class PluginHost {
 public:
  PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  Kestrune::IKServicesManager* services() const { return m_services.Get(); }
  /// A new, initialized reader; throws ToolError.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> NewReader() const;
  /// A reader holding the preset at `path` (`-`: standard input); throws ToolError naming the input and
  /// saying what it looks like when it is not a preset. `started`, if given, is called as LoadStart says.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> Load(const std::string& path,
                                                        const LoadStart& started = {}) const;
  /// A reader holding the preset whose file content is `bytes`; `name` is the input's name for messages.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> LoadBytes(const std::string& name,
                                                             const std::string& bytes,
                                                             const LoadStart& started = {}) const;

 private:
  Kestrune::KComPtr<Kestrune::CKServicesRegistry> m_services;
};

}  // namespace kpreset
