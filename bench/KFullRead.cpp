// Every getter of a loaded preset.
#include "KFullRead.h"

#include <cstdint>
#include <string>

#include "support/KTwoCallText.h"

using namespace Kestrune;

namespace kbench {

namespace {

// Reads a loaded preset from end to end and tallies what came out. ReadWholePreset runs the
// sections of one KReadSession in turn, and all of them write into the same KReadPreset. Text,
// Vault and Keep do the counting, while Check notes the first failure without stopping the read.
// Values such as identifiers, states and the crop are fetched and dropped, since only the calls
// matter. The counts let MakeInput and MakeListInput tell whether a file came back whole.
class KReadSession {
 public:
  KReadSession(IKPresetFileParser4& reader, KReadPreset& out) : m_reader(reader), m_out(out) {}

  // Records a failure; informational results (no such setting, no codec of a kind) are successes.
  void Check(KResult result) {
    // Later failures do not replace the first one, which is nearest to the cause.
    if (Failed(result) && m_out.firstFailure == ResultOk) m_out.firstFailure = result;
  }

  template <class Getter>
  void Text(Getter&& get) {
    // The getter goes in as a callable taking buffer and length, so one helper serves texts with
    // differing extra arguments, such as the codec kind or the target index.
    const KTwoCallText text = ReadTwoCallText(get);
    Check(text.result);
    if (text.fetched) ++m_out.texts;
  }

  template <class Getter>
  void Vault(Getter&& get) {
    // Stays null when the getter hands out nothing, which Keep accepts.
    CKPropertyVault* vault = nullptr;
    Check(get(&vault));
    Keep(vault);
  }

  void Keep(CKPropertyVault* vault) {
    if (vault == nullptr) return;
    // The result owns the vault from here on and deletes it, so a getter's vault must be passed to
    // Keep once only.
    m_out.vaults.emplace_back(vault);
    std::uint32_t count = 0;
    vault->GetPropertyCount(&count);
    m_out.properties += count;
  }

  void Header() {
    IKPresetFileParser4& r = m_reader;
    Text([&](char16_t* b, std::uint32_t* l) { return r.GetPresetName(b, l); });
    Text([&](char16_t* b, std::uint32_t* l) { return r.GetPresetComments(b, l); });
    Text([&](char16_t* b, std::uint32_t* l) { return r.GetWriterFormatName(b, l); });
    Text([&](char16_t* b, std::uint32_t* l) { return r.GetFourCC(b, l); });
    Text([&](char16_t* b, std::uint32_t* l) { return r.GetPresetVersion(b, l); });
    // The first call has no array to fill and just asks for the count; the second fills an array
    // of that size.
    KCustomData* none = nullptr;
    std::uint32_t count = 0;
    Check(r.GetCustomData(&none, &count));
    if (count == 0) return;
    std::unique_ptr<KCustomData[]> records(new KCustomData[count]);
    KCustomData* array = records.get();
    Check(r.GetCustomData(&array, &count));
    // A custom entry counts as one text, although it has a name and a value.
    m_out.texts += count;
  }

  void Media() {
    IKPresetFileParser4& r = m_reader;
    Vault([&](CKPropertyVault** v) { return r.GetWriterPreferences(v); });
    std::uint32_t count = 0;
    Check(r.GetMediaCount(&count));
    for (std::uint32_t i = 0; i < count; ++i) {
      // The codec name and both vaults are looked up by kind, not by index, so the kind has to be
      // fetched first.
      std::int32_t kind = -1;
      Check(r.GetMediaFormat(i, &kind));
      Text([&](char16_t* b, std::uint32_t* l) { return r.GetCodecName(kind, b, l); });
      Vault([&](CKPropertyVault** v) { return r.GetMediaProperties(kind, v); });
      Vault([&](CKPropertyVault** v) { return r.GetCodecProperties(kind, v); });
    }
  }

  void Muxer() {
    IKPresetFileParser4& r = m_reader;
    Vault([&](CKPropertyVault** v) { return r.GetMuxerProperties(v); });
    std::int32_t targets = 0;
    Check(r.GetTargetCount(&targets));
    for (std::int32_t t = 0; t < targets; ++t) {
      const auto index = static_cast<std::uint32_t>(t);
      std::int32_t id = 0;
      Text([&](char16_t* b, std::uint32_t* l) { return r.GetTargetNameAndID(index, &id, b, l); });
      Vault([&](CKPropertyVault** v) { return r.GetTargetProperties(index, v); });
      // Both kinds are asked for on each target, even one that lacks a codec: BuildPreset gives
      // its second target no audio codec. Check lets the informational result pass, and the null
      // vault adds nothing.
      for (std::int32_t kind : {0, 1}) {
        // One call: codec names are short, and a second call would read the whole vault again.
        char16_t name[256] = {};
        std::uint32_t length = 0;
        CKPropertyVault* vault = nullptr;
        Check(r.GetTargetCodecProperties(index, kind, name, &length, &vault));
        if (length != 0) ++m_out.texts;
        Keep(vault);
      }
    }
  }

  void Lists() {
    IKPresetFileParser4& r = m_reader;
    // Shared by the identifier and state getters below, each of which overwrites the last value.
    std::int32_t value = 0;
    std::uint32_t count = 0;
    Check(r.GetPreFiltersState(&value));
    Check(r.GetPreFilterCount(&count));
    for (std::uint32_t i = 0; i < count; ++i) {
      Check(r.GetPreFilterID(i, &value));
      Check(r.GetPreFilterState(i, &value));
      Vault([&](CKPropertyVault** v) { return r.GetPreFilterProperties(i, v); });
    }
    Check(r.GetPostEncodeCmdsState(&value));
    Check(r.GetPostEncodeCmdCount(&count));
    for (std::uint32_t i = 0; i < count; ++i) {
      Check(r.GetPostEncodeCmdID(i, &value));
      Vault([&](CKPropertyVault** v) { return r.GetPostEncodeCmdProperties(i, v); });
    }
  }

  void Settings() {
    IKPresetFileParser4& r = m_reader;
    std::uint8_t flag = 0, zoom = 0;
    KCropRect crop{};
    Check(r.GetDeinterlace(&flag));
    Check(r.GetCrop(&flag, &crop, &zoom));
    Check(r.GetEmulateVideo(&flag));
    CKPropertyVault* standard = nullptr;
    CKPropertyVault* custom = nullptr;
    Check(r.GetMetaData(&standard, &custom));
    // One call hands out two vaults, so Vault, which takes a single one, does not fit here.
    Keep(standard);
    Keep(custom);
  }

 private:
  IKPresetFileParser4& m_reader;
  KReadPreset& m_out;
};

}  // namespace

KReadPreset ReadWholePreset(IKPresetFileParser4& reader) {
  KReadPreset out;
  // The session holds references to the reader and to out, so it must not outlive this call.
  KReadSession session(reader, out);
  session.Header();
  session.Media();
  session.Muxer();
  session.Lists();
  session.Settings();
  return out;
}

}  // namespace kbench
