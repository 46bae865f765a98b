// A whole preset built section by section in the documented order, saved, loaded into a new reader and
// read back value by value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IKPropertySerializer.h"
#include "ktest/KTestReader.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "ruvoproperties/CKWStringProperty.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::U16;
using ktest::U8;

namespace {

// One property of a test vault: a number when `text` is null, else a text.
struct PropertySeed {
  const char* name;
  std::uint32_t id;
  std::int32_t number;
  const char16_t* text = nullptr;
};

using VaultPtr = std::unique_ptr<CKPropertyVault>;

VaultPtr MakeVault(const std::vector<PropertySeed>& seeds, const char16_t* version = nullptr) {
  VaultPtr vault = std::make_unique<CKPropertyVault>(nullptr);
  for (const PropertySeed& seed : seeds) {
    IKProperty* property = nullptr;
    if (seed.text == nullptr) {
      auto* number = new CKLongProperty(nullptr, nullptr);
      EXPECT_EQ(number->SetCurValue(seed.number), ResultOk);
      property = number;
    } else {
      auto* text = new CKWStringProperty(nullptr, nullptr);
      EXPECT_EQ(text->SetCurString(seed.text), ResultOk);
      property = text;
    }
    auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
    EXPECT_TRUE(serializer);
    serializer->SetPropertyName(seed.name);
    serializer->SetPropertyID(seed.id);
    EXPECT_EQ(vault->AddProperty(property), ResultOk);
    property->Release();  // the vault holds its own reference
  }
  if (version != nullptr) vault->SetVaultVersion(version);
  return vault;
}

std::string Text(IKPropertySerializer* serializer,
                 KResult (IKPropertySerializer::*get)(char16_t*, std::uint32_t*)) {
  std::uint32_t length = 0;
  if ((serializer->*get)(nullptr, &length) != ResultOk) return "<error>";
  std::u16string buffer(length + 1, u'\0');
  if ((serializer->*get)(buffer.data(), &length) != ResultOk) return "<error>";
  buffer.resize(length);
  return U8(buffer);
}

// A vault as comparable text: its version, then each property's name, identifier, type and saved value.
std::vector<std::string> Describe(CKPropertyVault* vault) {
  std::vector<std::string> lines;
  if (vault == nullptr) return {"<no vault>"};
  std::uint32_t length = 0;
  vault->GetVaultVersion(nullptr, &length);
  std::u16string version(length + 1, u'\0');
  if (length != 0) vault->GetVaultVersion(version.data(), &length);
  version.resize(length);
  lines.push_back("version " + U8(version));
  std::uint32_t count = 0;
  EXPECT_EQ(vault->GetPropertyCount(&count), ResultOk);
  for (std::uint32_t i = 0; i < count; ++i) {
    IKProperty* raw = nullptr;
    EXPECT_EQ(vault->GetPropertyAt(i, &raw), ResultOk);
    auto property = KComPtr<IKProperty>::Adopt(raw);
    auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(raw);
    if (!serializer) {
      lines.push_back("<not serializable>");
      continue;
    }
    std::uint32_t id = 0;
    KDataType type{};
    serializer->GetPropertyID(&id);
    serializer->GetPropertyDataType(&type);
    lines.push_back(Text(serializer.Get(), &IKPropertySerializer::GetPropertyName) + " #" +
                    std::to_string(id) + " type " + std::to_string(static_cast<int>(type)) + " = " +
                    Text(serializer.Get(), &IKPropertySerializer::GetPropertyDataToSave));
  }
  return lines;
}

// Takes a getter's vault into a unique_ptr so that every vault handed out is destroyed.
struct VaultOut {
  VaultPtr vault;
  CKPropertyVault* raw = nullptr;
  /// The out slot for a getter.
  CKPropertyVault** Slot() { return &raw; }
  std::vector<std::string> Take() {
    vault.reset(raw);
    raw = nullptr;
    return Describe(vault.get());
  }
};

std::string CodecName(IKPresetFileParser* reader, std::int32_t kind) {
  std::uint32_t length = 0;
  if (reader->GetCodecName(kind, nullptr, &length) != ResultOk || length == 0) return "<none>";
  std::u16string buffer(length + 1, u'#');
  reader->GetCodecName(kind, buffer.data(), &length);
  return U8(buffer.substr(0, length));
}

TEST(CompletePreset, BuildsSavesLoadsAndReadsBackEverySection) {
  // The vaults of every section, kept to compare with what the new reader reads.
  const VaultPtr writer = MakeVault({{"Quality", 1, 90}, {"Title", 2, 0, u"Evening news"}}, u"3");
  const VaultPtr muxer = MakeVault({{"Container", 10, 2}, {"Interleave", 11, -1}}, u"1");
  const VaultPtr video = MakeVault({{"Width", 20, 1920}, {"Height", 21, 1080}});
  const VaultPtr videoCodec = MakeVault({{"Bitrate", 30, 8000000}, {"Profile", 31, 0, u"High"}}, u"2.1");
  const VaultPtr audio = MakeVault({{"Channels", 40, 2}});
  const VaultPtr audioCodec = MakeVault({{"SampleRate", 50, 48000}});
  const VaultPtr mainTarget = MakeVault({{"Path", 60, 0, u"C:\\out\\main.mov"}});
  const VaultPtr mainVideo = MakeVault({{"Bitrate", 61, 6000000}});
  const VaultPtr mainAudio = MakeVault({{"Bitrate", 62, 192000}});
  const VaultPtr backupTarget = MakeVault({{"Path", 70, 0, u"D:\\backup.mov"}}, u"7");
  const VaultPtr denoise = MakeVault({{"Strength", 80, 3}});
  const VaultPtr sharpen = MakeVault({{"Amount", 81, -4}});
  const VaultPtr upload = MakeVault({{"Server", 90, 0, u"ftp://example.invalid"}});
  const VaultPtr standardMeta = MakeVault({{"Author", 100, 0, u"Newsroom"}});
  const VaultPtr customMeta = MakeVault({{"Tape", 110, 42}, {"Reel", 111, 0, u"B"}});
  const KCropRect crop{8, 4, 8, 4};

  ktest::TempDir dir;
  {
    auto reader = NewReader();
    ASSERT_EQ(reader->SetPresetName(u"Broadcast"), ResultOk);
    ASSERT_EQ(reader->SetPresetVersion(u"5"), ResultOk);
    ASSERT_EQ(reader->SetWriterPreferences(writer.get()), ResultOk);
    // The muxer's own vault before its targets, so that target i stays child i + 1.
    ASSERT_EQ(reader->SetMuxerProperties(muxer.get()), ResultOk);
    // Formats before codec names; per stream: media properties, codec name, codec properties.
    ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);
    ASSERT_EQ(reader->SetMediaFormat(0, KMediaKind_Video), ResultOk);
    ASSERT_EQ(reader->SetMediaFormat(1, KMediaKind_Audio), ResultOk);
    ASSERT_EQ(reader->SetMediaProperties(KMediaKind_Video, video.get()), ResultOk);
    ASSERT_EQ(reader->SetCodecName(KMediaKind_Video, u"H.264"), ResultOk);
    ASSERT_EQ(reader->SetCodecProperties(KMediaKind_Video, videoCodec.get()), ResultOk);
    ASSERT_EQ(reader->SetMediaProperties(KMediaKind_Audio, audio.get()), ResultOk);
    ASSERT_EQ(reader->SetCodecName(KMediaKind_Audio, u"AAC"), ResultOk);
    ASSERT_EQ(reader->SetCodecProperties(KMediaKind_Audio, audioCodec.get()), ResultOk);
    // Each target: add, its vault, then its codecs.
    ASSERT_EQ(reader->AddTarget(7, u"Main"), ResultOk);
    ASSERT_EQ(reader->SetTargetProperties(0, mainTarget.get()), ResultOk);
    ASSERT_EQ(reader->SetTargetCodecProperties(0, KMediaKind_Video, u"H.264", mainVideo.get()), ResultOk);
    ASSERT_EQ(reader->SetTargetCodecProperties(0, KMediaKind_Audio, u"AAC", mainAudio.get()), ResultOk);
    ASSERT_EQ(reader->AddTarget(-2, u"Backup"), ResultOk);
    ASSERT_EQ(reader->SetTargetProperties(1, backupTarget.get()), ResultOk);
    // Each list entry before its vault.
    ASSERT_EQ(reader->SetPreFiltersState(1), ResultOk);
    ASSERT_EQ(reader->AddPreFilter(12, 1), ResultOk);
    ASSERT_EQ(reader->SetPreFilterProperties(0, denoise.get()), ResultOk);
    ASSERT_EQ(reader->AddPreFilter(13, static_cast<std::int32_t>(4294967295u)), ResultOk);
    ASSERT_EQ(reader->SetPreFilterProperties(1, sharpen.get()), ResultOk);
    ASSERT_EQ(reader->SetPostEncodeCmdsState(3), ResultOk);
    ASSERT_EQ(reader->AddPostEncodeCmd(4), ResultOk);
    ASSERT_EQ(reader->SetPostEncodeCmdProperties(0, upload.get()), ResultOk);
    ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
    ASSERT_EQ(reader->SetCrop(1, &crop, 0), ResultOk);
    ASSERT_EQ(reader->SetEmulateVideo(1), ResultOk);
    ASSERT_EQ(reader->SetMetaData(standardMeta.get(), customMeta.get()), ResultOk);
    ASSERT_EQ(reader->SavePresetFile(U16(dir.File("complete.xml")).c_str()), ResultOk);
  }

  auto reader = NewReader();
  ASSERT_EQ(reader->LoadPresetFile(U16(dir.File("complete.xml")).c_str()), ResultOk);

  std::uint32_t length = 0;
  char16_t name[32] = {};
  ASSERT_EQ(reader->GetPresetName(name, &length), ResultOk);
  EXPECT_EQ(U8(name), "Broadcast");
  ASSERT_EQ(reader->GetPresetVersion(name, &length), ResultOk);
  EXPECT_EQ(U8(name), "5");
  VaultOut out;
  EXPECT_EQ(reader->GetWriterPreferences(out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(writer.get()));

  // Media and codecs.
  std::uint32_t count = 0;
  std::int32_t kind = -1;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(reader->GetMediaFormat(0, &kind), ResultOk);
  EXPECT_EQ(kind, KMediaKind_Video);
  EXPECT_EQ(reader->GetMediaFormat(1, &kind), ResultOk);
  EXPECT_EQ(kind, KMediaKind_Audio);
  EXPECT_EQ(CodecName(reader.Get(), KMediaKind_Video), "H.264");
  EXPECT_EQ(CodecName(reader.Get(), KMediaKind_Audio), "AAC");
  EXPECT_EQ(reader->GetMediaProperties(KMediaKind_Video, out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(video.get()));
  EXPECT_EQ(reader->GetCodecProperties(KMediaKind_Video, out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(videoCodec.get()));
  EXPECT_EQ(reader->GetMediaProperties(KMediaKind_Audio, out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(audio.get()));
  EXPECT_EQ(reader->GetCodecProperties(KMediaKind_Audio, out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(audioCodec.get()));

  // Muxer and targets.
  EXPECT_EQ(reader->GetMuxerProperties(out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(muxer.get()));
  std::int32_t targets = 0;
  EXPECT_EQ(reader->GetTargetCount(&targets), ResultOk);
  EXPECT_EQ(targets, 2);
  const struct {
    std::int32_t id;
    const char* name;
    CKPropertyVault* vault;
  } expectedTargets[] = {{7, "Main", mainTarget.get()}, {-2, "Backup", backupTarget.get()}};
  for (std::uint32_t i = 0; i < 2; ++i) {
    std::int32_t id = 0;
    char16_t targetName[16] = {};
    EXPECT_EQ(reader->GetTargetNameAndID(i, &id, targetName, &length), ResultOk);
    EXPECT_EQ(id, expectedTargets[i].id);
    EXPECT_EQ(U8(targetName), expectedTargets[i].name);
    EXPECT_EQ(reader->GetTargetProperties(i, out.Slot()), ResultOk);
    EXPECT_EQ(out.Take(), Describe(expectedTargets[i].vault));
  }
  const struct {
    std::int32_t kind;
    const char* codec;
    CKPropertyVault* vault;
  } targetCodecs[] = {{KMediaKind_Video, "H.264", mainVideo.get()},
                      {KMediaKind_Audio, "AAC", mainAudio.get()}};
  for (const auto& codec : targetCodecs) {
    char16_t codecName[16] = {};
    EXPECT_EQ(reader->GetTargetCodecProperties(0, codec.kind, codecName, &length, out.Slot()), ResultOk);
    EXPECT_EQ(U8(codecName), codec.codec);
    EXPECT_EQ(out.Take(), Describe(codec.vault));
  }

  // Pre-filters and post-encode commands.
  std::int32_t value = 0;
  EXPECT_EQ(reader->GetPreFiltersState(&value), ResultOk);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  const struct {
    std::int32_t id, state;
    CKPropertyVault* vault;
  } preFilters[] = {{12, 1, denoise.get()}, {13, -1, sharpen.get()}};
  for (std::uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reader->GetPreFilterID(i, &value), ResultOk);
    EXPECT_EQ(value, preFilters[i].id);
    EXPECT_EQ(reader->GetPreFilterState(i, &value), ResultOk);
    EXPECT_EQ(value, preFilters[i].state);
    EXPECT_EQ(reader->GetPreFilterProperties(i, out.Slot()), ResultOk);
    EXPECT_EQ(out.Take(), Describe(preFilters[i].vault));
  }
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ResultOk);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(reader->GetPostEncodeCmdCount(&count), ResultOk);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ResultOk);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(reader->GetPostEncodeCmdProperties(0, out.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(upload.get()));

  // Filter settings.
  std::uint8_t flag = 0, apply = 0, zoom = 9;
  KCropRect rect{};
  EXPECT_EQ(reader->GetDeinterlace(&flag), ResultOk);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(reader->GetEmulateVideo(&flag), ResultOk);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(reader->GetCrop(&apply, &rect, &zoom), ResultOk);
  EXPECT_EQ(apply, 1);
  EXPECT_EQ(zoom, 0);
  EXPECT_EQ(rect.left, 8);
  EXPECT_EQ(rect.top, 4);
  EXPECT_EQ(rect.right, 8);
  EXPECT_EQ(rect.bottom, 4);

  // Metadata: the standard vault first, the custom one last.
  VaultOut custom;
  EXPECT_EQ(reader->GetMetaData(out.Slot(), custom.Slot()), ResultOk);
  EXPECT_EQ(out.Take(), Describe(standardMeta.get()));
  EXPECT_EQ(custom.Take(), Describe(customMeta.get()));
}

}  // namespace
