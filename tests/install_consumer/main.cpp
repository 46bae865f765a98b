// A host built against the installed package: reads the writer preferences of the preset named on
// the command line, counts their properties and deletes the vault it was handed.
#include <cstdio>

#include "KXMLPresetReader.h"
#include "ruvofoundation/KStrings.h"
#include "ruvoproperties/CKServicesRegistry.h"

using namespace Kestrune;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto services = KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry());
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, services.Get()) != ResultOk) return 1;
  auto reader = KComPtr<IKPresetFileParser>::Adopt(raw);
  reader->Initialize();
  const KResult loaded = reader->LoadPresetFile(ruvo::KAsciiToUTF16(argv[1]).c_str());
  if (loaded != ResultOk) {
    std::fprintf(stderr, "load: %s\n", KResultText::Of(loaded).meaning);
    return 1;
  }
  CKPropertyVault* preferences = nullptr;
  if (reader->GetWriterPreferences(&preferences) != ResultOk || preferences == nullptr) return 1;
  std::uint32_t count = 0;
  preferences->GetPropertyCount(&count);
  delete preferences;
  std::printf("%u writer preferences\n", static_cast<unsigned>(count));
  return count != 0 ? 0 : 1;
}
