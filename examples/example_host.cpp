// A host that loads the preset named on its command line and prints every section and property.
//   example_host PRESET
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KXMLPresetReader.h"
#include "example_main.h"
#include "ruvofoundation/KStrings.h"
#include "ruvoproperties/CKServicesRegistry.h"

using namespace Kestrune;

namespace {

std::string Utf8(const std::u16string& text) {
  std::string out;
  ruvo::KUTF16ToUTF8(text.c_str(), out);
  return out;
}

// The data type's name, or its number when the property library gives it none.
std::string TypeName(KDataType type) {
  const std::string name = Utf8(KDataTypeName(type));
  return name.empty() ? std::to_string(static_cast<unsigned>(type)) : name;
}

// The two-call convention: ask for the length, then pass room for it and the terminator. An absent or
// empty value leaves the length untouched, so it starts at 0.
template <typename Getter>
std::string ReadText(Getter get) {
  std::uint32_t length = 0;
  if (Failed(get(nullptr, &length)) || length == 0) return "";
  std::u16string text(length, u'\0');
  if (Failed(get(text.data(), &length))) return "";
  return Utf8(text);
}

// A vault handed out is the caller's to delete.
using Vault = std::unique_ptr<CKPropertyVault>;

// The vault a getter hands out, or null. Informational codes pass Succeeded() but hand out nothing.
template <typename Getter>
Vault ReadVault(Getter get) {
  CKPropertyVault* vault = nullptr;
  const KResult result = get(&vault);
  if (result != ResultOk) delete vault;
  return Vault(result == ResultOk ? vault : nullptr);
}

void PrintProperty(IKProperty& property) {
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(&property);
  if (!serializer) return;
  std::uint32_t id = 0;
  KDataType type = KDataType_BOOL;
  serializer->GetPropertyID(&id);
  serializer->GetPropertyDataType(&type);
  const std::string name =
      ReadText([&](char16_t* b, std::uint32_t* n) { return serializer->GetPropertyName(b, n); });
  const std::string value =
      ReadText([&](char16_t* b, std::uint32_t* n) { return serializer->GetPropertyDataToSave(b, n); });
  std::printf("    %s (ID %u, type %s) = %s", name.c_str(), static_cast<unsigned>(id), TypeName(type).c_str(),
              value.c_str());
  // A switchable property says "optional" as its own type; the wrapped value's type is its real one.
  if (auto optional = KComPtr<IKOptionalProperty>::QueryFrom(&property)) {
    KDataType real = KDataType_BOOL;
    std::uint8_t on = 0;
    optional->GetOptionalDataType(&real);
    optional->GetOptionalState(&on);
    std::printf("  [switchable, type %s, %s]", TypeName(real).c_str(), on != 0 ? "on" : "off");
  }
  std::printf("\n");
}

void PrintVault(const char* title, const Vault& vault) {
  if (!vault) return;
  std::uint32_t count = 0;
  vault->GetPropertyCount(&count);
  std::printf("  %s: %u properties\n", title, static_cast<unsigned>(count));
  for (std::uint32_t i = 0; i < count; ++i) {
    IKProperty* raw = nullptr;
    if (vault->GetPropertyAt(i, &raw) != ResultOk || raw == nullptr) continue;
    auto property = KComPtr<IKProperty>::Adopt(raw);
    PrintProperty(*property.Get());
  }
}

void PrintHeader(IKPresetFileParser4& reader) {
  std::printf("Header\n");
  std::printf("  name: %s\n",
              ReadText([&](char16_t* b, std::uint32_t* n) { return reader.GetPresetName(b, n); }).c_str());
  std::printf("  comments: %s\n", ReadText([&](char16_t* b, std::uint32_t* n) {
                                    return reader.GetPresetComments(b, n);
                                  }).c_str());
  std::printf("  writer: %s\n", ReadText([&](char16_t* b, std::uint32_t* n) {
                                  return reader.GetWriterFormatName(b, n);
                                }).c_str());
  std::printf("  FourCC: %s\n",
              ReadText([&](char16_t* b, std::uint32_t* n) { return reader.GetFourCC(b, n); }).c_str());
  std::printf("  version: %s\n",
              ReadText([&](char16_t* b, std::uint32_t* n) { return reader.GetPresetVersion(b, n); }).c_str());
  // Custom entries: a counting call, then the reader fills an array the host made.
  KCustomData* none = nullptr;
  std::uint32_t count = 0;
  if (reader.GetCustomData(&none, &count) != ResultOk || count == 0) return;
  std::vector<KCustomData> records(count);
  KCustomData* first = records.data();
  if (reader.GetCustomData(&first, &count) != ResultOk) return;
  for (const KCustomData& record : records) {
    const std::string name = ReadText([&](char16_t* b, std::uint32_t* n) {
      record.GetName(b, n);
      return ResultOk;
    });
    const std::string data = ReadText([&](char16_t* b, std::uint32_t* n) {
      record.GetData(b, n);
      return ResultOk;
    });
    std::printf("  custom %s = %s\n", name.c_str(), data.c_str());
  }
}

// Media vaults and codecs are addressed by media kind: the first stream of each kind.
void PrintMedia(IKPresetFileParser4& reader) {
  std::uint32_t count = 0;
  reader.GetMediaCount(&count);
  std::printf("Media: %u streams\n", static_cast<unsigned>(count));
  for (std::int32_t kind : {KMediaKind_Audio, KMediaKind_Video}) {
    const char* label = kind == KMediaKind_Audio ? "audio" : "video";
    Vault media = ReadVault([&](CKPropertyVault** v) { return reader.GetMediaProperties(kind, v); });
    if (!media) continue;
    std::printf("  %s stream, codec %s\n", label, ReadText([&](char16_t* b, std::uint32_t* n) {
                                                    return reader.GetCodecName(kind, b, n);
                                                  }).c_str());
    PrintVault("stream", media);
    PrintVault("codec", ReadVault([&](CKPropertyVault** v) { return reader.GetCodecProperties(kind, v); }));
  }
}

// A target's codec entry of one kind: its name by the two-call convention, each call handing out a vault.
void PrintTargetCodec(IKPresetFileParser4& reader, std::uint32_t target, std::int32_t kind) {
  std::uint32_t length = 0;
  Vault vault = ReadVault([&](CKPropertyVault** v) {
    return reader.GetTargetCodecProperties(target, kind, nullptr, &length, v);
  });
  if (!vault) return;  // InfoNoMatch: no codec entry of this kind
  std::u16string name(length, u'\0');
  if (length != 0)
    ReadVault([&](CKPropertyVault** v) {
      return reader.GetTargetCodecProperties(target, kind, name.data(), &length, v);
    });
  const std::string title =
      std::string(kind == KMediaKind_Audio ? "audio" : "video") + " codec " + Utf8(name);
  PrintVault(title.c_str(), vault);
}

void PrintMuxer(IKPresetFileParser4& reader) {
  std::printf("Muxer\n");
  PrintVault("muxer", ReadVault([&](CKPropertyVault** v) { return reader.GetMuxerProperties(v); }));
  std::int32_t count = 0;
  reader.GetTargetCount(&count);  // -1 for a muxer without even its own vault
  for (std::int32_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    std::int32_t id = 0;
    const std::string name =
        ReadText([&](char16_t* b, std::uint32_t* n) { return reader.GetTargetNameAndID(index, &id, b, n); });
    std::printf("  target %u: %s (ID %d)\n", static_cast<unsigned>(index), name.c_str(),
                static_cast<int>(id));
    PrintVault("target",
               ReadVault([&](CKPropertyVault** v) { return reader.GetTargetProperties(index, v); }));
    for (std::int32_t kind : {KMediaKind_Audio, KMediaKind_Video}) PrintTargetCodec(reader, index, kind);
  }
}

void PrintMetaData(IKPresetFileParser4& reader) {
  CKPropertyVault* standard = nullptr;
  CKPropertyVault* custom = nullptr;
  if (reader.GetMetaData(&standard, &custom) != ResultOk) return;  // ErrorFailure: no MetaData
  const Vault standardVault(standard), customVault(custom);
  std::printf("MetaData\n");
  PrintVault("standard", standardVault);
  PrintVault("custom", customVault);
}

// The pre-filter and post-encode lists; entries are counted and addressed by position.
void PrintFilterLists(IKPresetFileParser4& reader) {
  std::int32_t state = 0;
  std::uint32_t count = 0;
  if (reader.GetPreFiltersState(&state) == ResultOk && reader.GetPreFilterCount(&count) == ResultOk) {
    std::printf("PreFilters: state %d, %u entries\n", static_cast<int>(state), static_cast<unsigned>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int32_t id = 0, on = 0;
      reader.GetPreFilterID(i, &id);
      reader.GetPreFilterState(i, &on);
      std::printf("  pre-filter %d, state %d\n", static_cast<int>(id), static_cast<int>(on));
      PrintVault("pre-filter",
                 ReadVault([&](CKPropertyVault** v) { return reader.GetPreFilterProperties(i, v); }));
    }
  }
  if (reader.GetPostEncodeCmdsState(&state) == ResultOk && reader.GetPostEncodeCmdCount(&count) == ResultOk) {
    std::printf("PostEncodeCmds: state %d, %u entries\n", static_cast<int>(state),
                static_cast<unsigned>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int32_t id = 0;
      reader.GetPostEncodeCmdID(i, &id);
      std::printf("  command %d\n", static_cast<int>(id));
      PrintVault("command",
                 ReadVault([&](CKPropertyVault** v) { return reader.GetPostEncodeCmdProperties(i, v); }));
    }
  }
}

// Filter settings: InfoNotFound (a success code) when the preset has no such setting.
void PrintFilterSettings(IKPresetFileParser4& reader) {
  std::uint8_t deinterlace = 0, crop = 0, zoom = 0, emulate = 0;
  KCropRect rect{};
  std::printf("FilterSettings\n");
  if (reader.GetDeinterlace(&deinterlace) == ResultOk) std::printf("  deinterlace: %u\n", deinterlace);
  if (reader.GetCrop(&crop, &rect, &zoom) == ResultOk)
    std::printf("  crop: %u (%d %d %d %d), zoom %u\n", crop, static_cast<int>(rect.left),
                static_cast<int>(rect.top), static_cast<int>(rect.right), static_cast<int>(rect.bottom),
                zoom);
  if (reader.GetEmulateVideo(&emulate) == ResultOk) std::printf("  emulate video: %u\n", emulate);
}

}  // namespace

const char kExampleUsage[] = "usage: example_host PRESET";

int RunExample(const char16_t* path) {
  // The host's service registry; every property the reader makes is given it.
  auto services = KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry());
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, services.Get()) != ResultOk) return 1;
  auto first = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader) return 1;

  reader->Initialize();  // before every load
  const KResult loaded = reader->LoadPresetFile(path);
  if (loaded != ResultOk) {
    std::fprintf(stderr, "%s: %s (%s)\n", Utf8(path).c_str(), KResultText::Of(loaded).meaning,
                 KResultText::Of(loaded).name);
    return 1;
  }
  PrintHeader(*reader.Get());
  std::printf("WriterPreferences\n");
  PrintVault("preferences", ReadVault([&](CKPropertyVault** v) { return reader->GetWriterPreferences(v); }));
  PrintMedia(*reader.Get());
  PrintMuxer(*reader.Get());
  PrintMetaData(*reader.Get());
  PrintFilterLists(*reader.Get());
  PrintFilterSettings(*reader.Get());
  return 0;
}
