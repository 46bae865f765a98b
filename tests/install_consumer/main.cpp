// Creates a reader through the installed headers and library.
#include "KXMLPresetReader.h"

int main() {
  Kestrune::IKPresetFileParser* reader = nullptr;
  if (KGetPresetReader(&reader, nullptr) != Kestrune::ResultOk) return 1;
  const Kestrune::KResult r = reader->Initialize();
  reader->Release();
  return r == Kestrune::ResultOk ? 0 : 1;
}
