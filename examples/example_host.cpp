// A minimal host: creates a reader, asks it for every interface, initializes it and lets it go.
#include <cstdio>

#include "KXMLPresetReader.h"

using namespace Kestrune;

int main() {
  IKPresetFileParser* reader = nullptr;
  if (KGetPresetReader(&reader, nullptr) != ResultOk) {
    std::fprintf(stderr, "KGetPresetReader failed\n");
    return 1;
  }
  const struct {
    const char* name;
    const _KGUID& iid;
  } interfaces[] = {
      {"IKPresetFileParser", iidOf<IKPresetFileParser>()},   {"IKPresetFileParser2", iidOf<IKPresetFileParser2>()},
      {"IKPresetFileParser3", iidOf<IKPresetFileParser3>()}, {"IKPresetFileParser4", iidOf<IKPresetFileParser4>()},
      {"IKUnknown", iidOf<IKUnknown>()},
  };
  for (const auto& entry : interfaces) {
    void* answered = nullptr;
    const KResult r = reader->QueryInterface(entry.iid, &answered);
    std::printf("%-20s %s\n", entry.name, r == ResultOk ? "answered" : "not answered");
    if (r == ResultOk) static_cast<IKUnknown*>(answered)->Release();
  }
  std::printf("Initialize: 0x%08X\n", static_cast<unsigned>(reader->Initialize()));
  reader->Release();
  return 0;
}
