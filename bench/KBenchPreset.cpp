// Building the generated presets through the reader's setters.
#include "KBenchPreset.h"

#include <cstdint>
#include <functional>
#include <string>

#include "IKPropertySerializer.h"
#include "properties/CKOptionalProperty.h"
#include "ruvoproperties/ruvoproperties.h"

using namespace Kestrune;

namespace kbench {

namespace {

// Generates a preset's properties from their index alone, so the same count gives the same content
// on each run. MakePresetVaults creates the vaults and deals the properties out, MakeValue
// choosing type and value and AddProperty the name and identifier. NewReader supplies an
// initialized reader, and BuildPreset passes the vaults to its setters section by section. The
// vaults are only read from there, so one set can serve many builds.
std::u16string Digits(std::size_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// Property number `i` of a preset; the type cycles so that every vault mixes them.
IKProperty* MakeValue(std::size_t i, IKServicesManager* services) {
  // Spreads the values between -1000000 and 1000002, well inside 32 bits: i = 8 gives 63352 -
  // 1000000 = -936648, and i = 1000 gives 1918991 - 1000000 = 918991.
  const auto number = static_cast<std::int32_t>(i * 7919 % 2000003) - 1000000;
  switch (i % 8) {
    case 0: {
      auto* p = new CKLongProperty(services, nullptr);
      p->SetCurValue(number);
      return p;
    }
    case 1: {
      auto* p = new CKLongProperty(services, nullptr);
      p->SetPropertyDataType(KDataType_DWORD);
      p->SetCurValue(static_cast<std::int32_t>(i));
      return p;
    }
    case 2: {
      auto* p = new CKBoolProperty(services, nullptr);
      p->SetCurValue(i % 3 == 0);
      return p;
    }
    case 3: {
      auto* p = new CKFloatProperty(services, nullptr);
      // Dividing by 1024 alone leaves at most ten binary places; 0.1 has no finite binary form and
      // fills the rest. For i = 3 the value is about -976243 / 1024 + 0.1 = -953.2623.
      p->SetCurValue(static_cast<double>(number) / 1024.0 + 0.1);
      return p;
    }
    case 4: {
      auto* p = new CKWStringProperty(services, nullptr);
      p->SetCurString((u"Encoder setting text " + Digits(i)).c_str());
      return p;
    }
    case 5: {
      auto* p = new CKProperty(services, nullptr);
      std::uint8_t bytes[12];
      // The cast keeps the low eight bits: for i = 5 the bytes start 155, 172 and the last is 155
      // + 187 = 342, stored as 86.
      for (std::size_t b = 0; b < sizeof bytes; ++b) bytes[b] = static_cast<std::uint8_t>(i * 31 + b * 17);
      p->SetDirectData(bytes, sizeof bytes);
      return p;
    }
    case 6: {
      auto* p = new CKRatioProperty(services, nullptr);
      // The first number runs from 16 to 20: i = 6 gives 17:9, i = 14 gives 20:9 and i = 30 gives
      // 16:9.
      p->SetCustomRatio(16 + static_cast<std::uint32_t>(i % 5), 9);
      return p;
    }
    default: {
      auto* p = new CKOptionalProperty<CKLongProperty>(services, nullptr);
      p->SetOptionalState(i % 2 == 0 ? 1 : 0);
      p->SetCurValue(number);
      return p;
    }
  }
}

void AddProperty(CKPropertyVault& vault, std::size_t i, IKServicesManager* services) {
  // Takes charge of the raw pointer from MakeValue, which nothing else releases. Name and
  // identifier are set before the vault gets the property, and both count over the whole preset,
  // not per vault: property 9 is "Setting9" with identifier 1009.
  auto property = KComPtr<IKProperty>::Adopt(MakeValue(i, services));
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property.Get());
  serializer->SetPropertyName(("Setting" + std::to_string(i)).c_str());
  serializer->SetPropertyID(static_cast<std::uint32_t>(1000 + i));
  vault.AddProperty(property.Get());
}

}  // namespace

KPresetVaults MakePresetVaults(std::size_t properties, IKServicesManager* services) {
  KPresetVaults preset;
  // Each slot gets a vault even when no property falls to it, since BuildPreset passes all of them
  // on. The versions run from "1.0" to "1.15".
  for (std::size_t slot = 0; slot < kVaultSlots; ++slot) {
    preset.vaults[slot] = std::make_unique<CKPropertyVault>(services);
    preset.vaults[slot]->SetVaultVersion((u"1." + Digits(slot)).c_str());
  }
  for (std::size_t i = 0; i < properties; ++i) {
    // Even numbers go to slot 0, odd ones round slots 1 to 15: 1 goes to slot 1, 3 to slot 2, 29
    // to slot 15 and 31 to slot 1 again. As the type depends on i % 8, the even cases of MakeValue
    // land in the writer preferences and the odd ones in the other vaults.
    const std::size_t slot = i % 2 == 0 ? kWriterPreferences : 1 + (i / 2) % (kVaultSlots - 1);
    AddProperty(*preset.vaults[slot], i, services);
  }
  preset.properties = properties;
  return preset;
}

KComPtr<IKPresetFileParser4> NewReader(IKServicesManager* services) {
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, services) != ResultOk) return {};
  auto first = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  // The reader must be initialized before a caller sees it, so a failure here gives an empty
  // pointer too.
  if (!reader || reader->Initialize() != ResultOk) return {};
  return reader;
}

KResult BuildPreset(IKPresetFileParser4& r, const KPresetVaults& preset) {
  const auto vault = [&](KVaultSlot slot) { return preset.vaults[slot].get(); };
  KCustomData custom[4];
  const char16_t* const customNames[] = {u"Department", u"Channel", u"Approved", u"Note"};
  const char16_t* const customValues[] = {u"News", u"Two", u"yes", u"Evening bulletin, 1080p50"};
  for (int i = 0; i < 4; ++i) {
    custom[i].SetName(customNames[i]);
    custom[i].SetData(customValues[i]);
  }
  const KCropRect crop{8, 4, 8, 4};

  // Each lambda has its own type; std::function lets them share one array. An entry must be added
  // before a step addresses it by index, and a stream's kind set before its properties are given
  // by kind. Each vault slot is passed exactly once: MakeInput compares the total read back with
  // the number dealt out, so a slot left out or passed twice would upset that count.
  const std::function<KResult()> steps[] = {
      [&] { return r.SetPresetName(u"Broadcast master"); },
      [&] { return r.SetPresetComments(u"Generated for the benchmarks"); },
      [&] { return r.SetWriterFormatName(u"QuickTime Movie"); },
      [&] { return r.SetFourCC(u"MooV"); },
      [&] { return r.SetPresetVersion(u"5"); },
      [&] { return r.SetCustomData(custom, 4); },
      [&] { return r.SetWriterPreferences(vault(kWriterPreferences)); },
      // The muxer's own vault before its targets, so that target i stays child i + 1.
      [&] { return r.SetMuxerProperties(vault(kMuxer)); },
      [&] { return r.AddMediaEntries(2); },
      [&] { return r.SetMediaFormat(0, KMediaKind_Video); },
      [&] { return r.SetMediaFormat(1, KMediaKind_Audio); },
      [&] { return r.SetMediaProperties(KMediaKind_Video, vault(kVideoMedia)); },
      [&] { return r.SetCodecName(KMediaKind_Video, u"H.264"); },
      [&] { return r.SetCodecProperties(KMediaKind_Video, vault(kVideoCodec)); },
      [&] { return r.SetMediaProperties(KMediaKind_Audio, vault(kAudioMedia)); },
      [&] { return r.SetCodecName(KMediaKind_Audio, u"AAC"); },
      [&] { return r.SetCodecProperties(KMediaKind_Audio, vault(kAudioCodec)); },
      [&] { return r.AddTarget(7, u"Main"); },
      [&] { return r.SetTargetProperties(0, vault(kMainTarget)); },
      [&] { return r.SetTargetCodecProperties(0, KMediaKind_Video, u"H.264", vault(kMainTargetVideo)); },
      [&] { return r.SetTargetCodecProperties(0, KMediaKind_Audio, u"AAC", vault(kMainTargetAudio)); },
      [&] { return r.AddTarget(8, u"Backup"); },
      [&] { return r.SetTargetProperties(1, vault(kBackupTarget)); },
      [&] { return r.SetTargetCodecProperties(1, KMediaKind_Video, u"H.264", vault(kBackupTargetVideo)); },
      [&] { return r.SetPreFiltersState(1); },
      [&] { return r.AddPreFilter(12, 1); },
      [&] { return r.SetPreFilterProperties(0, vault(kDenoisePreFilter)); },
      [&] { return r.AddPreFilter(13, 0); },
      [&] { return r.SetPreFilterProperties(1, vault(kSharpenPreFilter)); },
      [&] { return r.SetPostEncodeCmdsState(1); },
      [&] { return r.AddPostEncodeCmd(4); },
      [&] { return r.SetPostEncodeCmdProperties(0, vault(kUploadCommand)); },
      [&] { return r.SetDeinterlace(1); },
      [&] { return r.SetCrop(1, &crop, 0); },
      [&] { return r.SetEmulateVideo(1); },
      [&] { return r.SetMetaData(vault(kStandardMetaData), vault(kCustomMetaData)); },
  };
  // Stops at the first failure, because later steps build on entries that earlier ones added.
  for (const auto& step : steps) {
    const KResult result = step();
    if (result != ResultOk) return result;
  }
  return ResultOk;
}

}  // namespace kbench
