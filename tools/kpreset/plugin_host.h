// The tool as a host of the plug-in: its service registry, its readers, loading and saving presets.
#pragma once

#include <string>

#include "CKServicesRegistry.h"
#include "KXMLPresetReader.h"

namespace kpreset {

/// A result code with its name, for messages ("0xC0060002 ErrorLoadFailed").
std::string ResultText(Kestrune::KResult result);

/// Owns the service registry every reader and property of the tool is made with.
class PluginHost {
 public:
  PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  Kestrune::IKServicesManager* services() const { return m_services.Get(); }
  /// A new, initialized reader; throws ToolError.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> NewReader() const;
  /// A reader holding the preset file at `path`; throws ToolError naming the file and the reason.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> Load(const std::string& path) const;

 private:
  Kestrune::KComPtr<Kestrune::CKServicesRegistry> m_services;
};

}  // namespace kpreset
