// Fuzzed JSON through `kpreset build`'s reader and writer: a text the reader accepts must build in a
// reader, save, and come out of the JSON writer as a text that reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "KFuzzHost.h"
#include "json_codec.h"
#include "preset_writer.h"
#include "support/KSinkDouble.h"
#include "tool_error.h"

using namespace Kestrune;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  __builtin_trap();
}

// Whether the JSON text (as the JSON writer puts it) holds a character that XML 1.0 cannot carry: a C0
// control other than tab, line feed and carriage return, or U+FFFE / U+FFFF. The setters take such texts,
// and the save then fails, which is reported; for any other preset a failed save is a fault.
bool HasTextXmlCannotCarry(const std::string& json) {
  for (std::size_t i = 0; i + 1 < json.size(); ++i) {
    if (json[i] == '\\') {
      const char next = json[i + 1];
      if (next == 'b' || next == 'f') return true;
      if (next == 'u' && json.compare(i + 2, 2, "00") == 0 && i + 5 < json.size()) {
        const int code = std::stoi(json.substr(i + 4, 2), nullptr, 16);
        if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) return true;
      }
      ++i;  // the escaped character is not an escape of its own
    } else if (json.compare(i, 3, "\xEF\xBF\xBE") == 0 || json.compare(i, 3, "\xEF\xBF\xBF") == 0) {
      return true;
    }
  }
  return false;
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
  if ((Failed(saved) || sink.received.empty()) && !HasTextXmlCannotCarry(json))
    Fail("a built preset does not save", json);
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
