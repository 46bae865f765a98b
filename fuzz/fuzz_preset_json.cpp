// Fuzzed JSON through `kpreset build`'s reader and writer: a text the reader accepts must build in a
// reader, save, and come out of the JSON writer as a text that reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "KFuzzHost.h"
#include "command_line/tool_error.h"
#include "json/json_codec.h"
#include "ktest/KSinkDouble.h"
#include "plugin/preset_writer.h"

using namespace Kestrune;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  __builtin_trap();
}

void Build(const kpreset::Preset& preset, const std::string& json) {
  kfuzz::KFuzzHost& host = kfuzz::KFuzzHost::Get();
  auto reader = host.NewReader();
  try {
    kpreset::WritePreset(preset, *reader.Get(), host.Services());
  } catch (const kpreset::ToolError&) {
    return;  // a model the setters refuse is reported, which is all that is asked
  }
  ktest::SinkDouble sink;
  const KResult saved = reader->SavePresetToStream(&sink);
  // The setters refuse every text a file cannot carry, so whatever they took saves.
  if (Failed(saved) || sink.received.empty()) Fail("a built preset does not save", json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    kpreset::Preset preset;
    try {
      preset = kpreset::PresetFromJson(text);
    } catch (const kpreset::ToolError&) {
      return 0;
    }
    const std::string json = kpreset::PresetToJson(preset);
    try {
      if (kpreset::PresetToJson(kpreset::PresetFromJson(json)) != json)
        Fail("JSON changes on a second pass", json);
    } catch (const kpreset::ToolError& error) {
      Fail(error.what(), json);
    }
    Build(preset, json);
  }
  kfuzz::KFuzzHost::Get().CheckNoneLive();
  return 0;
}
