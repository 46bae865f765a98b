// A host that builds a small preset from scratch and saves it: an audio stream with its codec, a
// muxer with one target, and the writer's preferences.
//   example_host_build OUTPUT
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "KXMLPresetReader.h"
#include "example_main.h"
#include "ruvofoundation/KStrings.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKServicesRegistry.h"
#include "ruvoproperties/CKWStringProperty.h"

using namespace Kestrune;

namespace {

// A property for a vault: the vault takes a reference of its own, the one made here is released.
KResult AddLong(CKPropertyVault& vault, const char* name, std::uint32_t id, std::int32_t value) {
  auto property = KComPtr<CKLongProperty>::Adopt(new CKLongProperty(nullptr, nullptr));
  property->SetPropertyName(name);
  property->SetPropertyID(id);
  property->SetCurValue(value);
  return vault.AddProperty(property.Get());
}

KResult AddText(CKPropertyVault& vault, const char* name, std::uint32_t id, const char16_t* value) {
  auto property = KComPtr<CKWStringProperty>::Adopt(new CKWStringProperty(nullptr, nullptr));
  property->SetPropertyName(name);
  property->SetPropertyID(id);
  property->SetCurString(value);
  return vault.AddProperty(property.Get());
}

// Stops at the first step that fails and says which.
bool Check(const char* step, KResult result) {
  if (Succeeded(result)) return true;
  std::fprintf(stderr, "%s: %s (%s)\n", step, KResultText::Of(result).meaning, KResultText::Of(result).name);
  return false;
}

}  // namespace

const char kExampleUsage[] = "usage: example_host_build OUTPUT";

int RunExample(const char16_t* path) {
  auto services = KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry());
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, services.Get()) != ResultOk) return 1;
  auto first = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader) return 1;
  reader->Initialize();  // before the first building operation

  // The vaults stay the host's: the setters copy what they hold into the document.
  CKPropertyVault preferences(services.Get());
  CKPropertyVault stream(services.Get());
  CKPropertyVault codec(services.Get());
  CKPropertyVault muxer(services.Get());
  CKPropertyVault target(services.Get());
  AddText(preferences, "Output folder", 1, u"/srv/podcasts");
  AddLong(stream, "Channels", 10, 2);
  AddLong(stream, "Sample rate", 11, 48000);
  AddLong(codec, "Bitrate", 20, 128000);
  AddText(muxer, "Brand", 30, u"M4A ");
  AddLong(target, "Chunk seconds", 40, 6);

  KCustomData author;
  author.SetName(u"Author");
  author.SetData(u"Example host");

  // A preset's sections are found by position, so they are built in this order: the header (its
  // version is required for its vaults to read back), the stream and its codec, the muxer's own vault,
  // then its targets.
  const bool built = Check("SetPresetName", reader->SetPresetName(u"Podcast (example)")) &&
                     Check("SetPresetComments", reader->SetPresetComments(u"Built by example_host_build")) &&
                     Check("SetWriterFormatName", reader->SetWriterFormatName(u"MPEG-4 Audio")) &&
                     Check("SetFourCC", reader->SetFourCC(u"mp4a")) &&
                     Check("SetPresetVersion", reader->SetPresetVersion(u"1")) &&
                     Check("SetCustomData", reader->SetCustomData(&author, 1)) &&
                     Check("SetWriterPreferences", reader->SetWriterPreferences(&preferences)) &&
                     Check("AddMediaEntries", reader->AddMediaEntries(1)) &&
                     Check("SetMediaFormat", reader->SetMediaFormat(0, KMediaKind_Audio)) &&
                     Check("SetMediaProperties", reader->SetMediaProperties(KMediaKind_Audio, &stream)) &&
                     Check("SetCodecName", reader->SetCodecName(KMediaKind_Audio, u"AAC")) &&
                     Check("SetCodecProperties", reader->SetCodecProperties(KMediaKind_Audio, &codec)) &&
                     Check("SetMuxerProperties", reader->SetMuxerProperties(&muxer)) &&
                     Check("AddTarget", reader->AddTarget(1, u"Streaming")) &&
                     Check("SetTargetProperties", reader->SetTargetProperties(0, &target));
  if (!built) return 1;

  if (!Check("SavePresetFile", reader->SavePresetFile(path))) return 1;
  std::string shown;
  ruvo::KUTF16ToUTF8(path, shown);
  std::printf("saved %s\n", shown.c_str());
  return 0;
}
