/*
 * Reads a loaded preset section by section and writes what it reads into one text, so two walks
 * can be compared as strings. A Walker carries the tally through its section methods: Count
 * records a result, ReadText a string, and Take a vault, which it also describes and destroys. Run
 * calls the sections in a fixed order, which the comparison depends on. DescribeVault also works
 * alone, on a vault the caller keeps.
 */
#include "ktest/KPresetWalk.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "IKPropertySerializer.h"
#include "KComPtr.h"
#include "KCropRect.h"
#include "KCustomData.h"
#include "ruvoproperties/IKProperty.h"

namespace ktest {

using namespace Kestrune;

namespace {

// The two-call convention: the length first, then room for it and the terminator. Appends the text and a
// separator to `out` ("!" for a failed call, nothing for an absent value) and returns the calls' result.
template <class Getter>
KResult AppendText(std::u16string& out, Getter get) {
  // A reported length of 5 gives a buffer of 6, filled with U+FFFF so that only a terminator the
  // getter wrote ends the text; without one, the filler shows up in the output. A length of zero
  // or above 1048576 skips the second call, and the first call's result stands.
  std::uint32_t length = 0;
  KResult result = get(nullptr, &length);
  if (Succeeded(result) && length != 0 && length <= (1u << 20)) {
    std::vector<char16_t> buffer(length + 1, u'\xFFFF');
    result = get(buffer.data(), &length);
    out.append(buffer.begin(), std::find(buffer.begin(), buffer.end(), u'\0'));
  }
  out += Failed(result) ? u"!|" : u"|";
  return result;
}

void AppendNumber(std::u16string& out, std::int64_t number) {
  for (char c : std::to_string(number)) out.push_back(static_cast<char16_t>(c));
  out.push_back(u'|');
}

void AppendRecordText(std::u16string& out, const char16_t* text) {
  if (text != nullptr) out += text;
  out += u"|";
}

// What a property would be saved as: name, identifier, type, size and data text.
void AppendProperty(std::u16string& out, IKProperty& property) {
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(&property);
  if (!serializer) {
    out += u"<no serializer>|";
    return;
  }
  AppendText(out, [&](char16_t* buffer, std::uint32_t* length) {
    return serializer->GetPropertyName(buffer, length);
  });
  // Results of these getters are not recorded. The starting values make a getter that fails
  // without writing leave the same text on every walk instead of an indeterminate number.
  std::uint32_t id = 0, size = 0;
  KDataType type = KDataType_UNKNOWN;
  serializer->GetPropertyID(&id);
  serializer->GetPropertyDataType(&type);
  serializer->GetDataSize(&size);
  AppendNumber(out, id);
  AppendNumber(out, static_cast<std::uint32_t>(type));
  AppendNumber(out, size);
  AppendText(out, [&](char16_t* buffer, std::uint32_t* length) {
    return serializer->GetPropertyDataToSave(buffer, length);
  });
}

class Walker {
 public:
  Walker(IKPresetFileParser4& reader, std::uint32_t limit) : m_reader(reader), m_limit(limit) {}

  KWalkTally Run() {
    Header();
    Take(m_reader.GetWriterPreferences(VaultSlot()));
    Media();
    Muxer();
    MetaData();
    Lists();
    Filters();
    return m_tally;
  }

 private:
  // Every result goes into the text with the values it gave, so two walks compare answer by answer.
  void Count(KResult result) {
    // The result code itself is appended, so two walks that fail with different errors differ in
    // text even when their failure counts agree.
    ++m_tally.operations;
    if (Failed(result)) ++m_tally.failures;
    AppendNumber(m_tally.text, result);
  }
  template <class... Values>
  void Count(KResult result, Values... values) {
    Count(result);
    (AppendNumber(m_tally.text, values), ...);
  }

  // A vault getter's out slot; Take() reads and destroys what lands there.
  CKPropertyVault** VaultSlot() {
    // Cleared before each getter runs, so one that fails without writing leaves null and Drain
    // does not see an earlier vault. There is a single slot, so each VaultSlot() call must be
    // paired with a Take().
    m_vault = nullptr;
    return &m_vault;
  }
  void Take(KResult result) {
    Count(result);
    // The member is emptied before Drain destroys the vault, so no pointer to a deleted object
    // stays in the walker.
    Drain(std::exchange(m_vault, nullptr));
  }
  void Drain(CKPropertyVault* handedOut) {
    const std::unique_ptr<CKPropertyVault> vault(handedOut);
    if (vault == nullptr) return;
    std::uint32_t count = 0;
    vault->GetPropertyCount(&count);
    m_tally.properties += count;
    m_tally.text += DescribeVault(*vault);
  }

  template <class Getter>
  void ReadText(Getter get) {
    Count(AppendText(m_tally.text, get));
  }

  // The loops run up to and including this value. A count of 3 visits indices 0 to 3, the last
  // being one past the end; with a limit of 64, a count of 1000 visits 0 to 64.
  std::uint32_t Cut(std::uint32_t count) const { return std::min(count, m_limit); }

  void Header() {
    using Getter = KResult (IKPresetFileParser4::*)(char16_t*, std::uint32_t*);
    for (Getter getter : {&IKPresetFileParser4::GetPresetName, &IKPresetFileParser4::GetPresetComments,
                          &IKPresetFileParser4::GetWriterFormatName, &IKPresetFileParser4::GetFourCC,
                          &IKPresetFileParser4::GetPresetVersion})
      ReadText([&](char16_t* buffer, std::uint32_t* length) { return (m_reader.*getter)(buffer, length); });

    KCustomData* none = nullptr;
    std::uint32_t count = 0;
    const KResult counted = m_reader.GetCustomData(&none, &count);
    Count(counted);
    // Unlike the indexed sections, a count above the limit skips the records altogether instead of
    // being cut, because the array is filled by one call and not item by item.
    if (Failed(counted) || count == 0 || count > m_limit) return;
    std::unique_ptr<KCustomData[]> records(new KCustomData[count]);
    KCustomData* array = records.get();
    Count(m_reader.GetCustomData(&array, &count), count);
    for (std::uint32_t i = 0; i < count; ++i) {
      AppendRecordText(m_tally.text, array[i].m_name);
      AppendRecordText(m_tally.text, array[i].m_data);
    }
  }

  void Media() {
    std::uint32_t count = 0;
    Count(m_reader.GetMediaCount(&count), count);
    for (std::uint32_t i = 0; i <= Cut(count); ++i) {
      std::int32_t kind = -1;
      Count(m_reader.GetMediaFormat(i, &kind), kind);
    }
    // All three kinds are asked for whatever the stream count was, so the answers for absent
    // streams are compared too.
    for (std::int32_t kind : {0, 1, 2}) {
      Take(m_reader.GetMediaProperties(kind, VaultSlot()));
      ReadText([&](char16_t* buffer, std::uint32_t* length) {
        return m_reader.GetCodecName(kind, buffer, length);
      });
      Take(m_reader.GetCodecProperties(kind, VaultSlot()));
    }
  }

  void Muxer() {
    Take(m_reader.GetMuxerProperties(VaultSlot()));
    std::int32_t count = 0;
    Count(m_reader.GetTargetCount(&count), count);
    // This count is signed. A negative one becomes 0 before the conversion, since -1 would
    // otherwise turn into 4294967295; index 0 is still tried.
    const std::uint32_t targets = Cut(static_cast<std::uint32_t>(std::max(count, 0)));
    for (std::uint32_t i = 0; i <= targets; ++i) {
      std::int32_t id = 0;
      ReadText([&](char16_t* buffer, std::uint32_t* length) {
        return m_reader.GetTargetNameAndID(i, &id, buffer, length);
      });
      AppendNumber(m_tally.text, id);
      Take(m_reader.GetTargetProperties(i, VaultSlot()));
      for (std::int32_t kind : {0, 1}) {
        // The name is copied without a capacity, so its length is learnt by a call without a buffer.
        std::uint32_t length = 0;
        // The length call has a vault slot as well, so whatever vault it hands out must be drained
        // like that of the second call. Properties are therefore tallied from both calls when both
        // deliver a vault.
        Take(m_reader.GetTargetCodecProperties(i, kind, nullptr, &length, VaultSlot()));
        if (length == 0 || length > (1u << 20)) continue;
        // The elements start as zero and one extra is reserved, so a name of at most the reported
        // length stays terminated for AppendRecordText.
        std::vector<char16_t> name(length + 1);
        Take(m_reader.GetTargetCodecProperties(i, kind, name.data(), &length, VaultSlot()));
        AppendRecordText(m_tally.text, name.data());
      }
    }
  }

  void MetaData() {
    CKPropertyVault* standard = nullptr;
    CKPropertyVault* custom = nullptr;
    // Two vaults come from one call, so the shared slot does not serve. The call counts as one
    // operation and each vault is drained separately; either may be null.
    Count(m_reader.GetMetaData(&standard, &custom));
    Drain(standard);
    Drain(custom);
  }

  void Lists() {
    std::int32_t state = 0;
    std::uint32_t count = 0;
    Count(m_reader.GetPreFiltersState(&state), state);
    Count(m_reader.GetPreFilterCount(&count), count);
    for (std::uint32_t i = 0; i <= Cut(count); ++i) {
      std::int32_t value = 0;
      Count(m_reader.GetPreFilterID(i, &value), value);
      Count(m_reader.GetPreFilterState(i, &value), value);
      Take(m_reader.GetPreFilterProperties(i, VaultSlot()));
    }
    // Reset so that the pre-filter values cannot pass for command values when a getter fails
    // without writing.
    count = 0;
    state = 0;
    Count(m_reader.GetPostEncodeCmdsState(&state), state);
    Count(m_reader.GetPostEncodeCmdCount(&count), count);
    for (std::uint32_t i = 0; i <= Cut(count); ++i) {
      std::int32_t id = 0;
      Count(m_reader.GetPostEncodeCmdID(i, &id), id);
      Take(m_reader.GetPostEncodeCmdProperties(i, VaultSlot()));
    }
  }

  void Filters() {
    std::uint8_t apply = 0;
    std::uint8_t zoom = 0;
    KCropRect rect{};
    Count(m_reader.GetDeinterlace(&apply), apply);
    // The flag is shared by three getters and cleared between them for the same reason.
    apply = 0;
    Count(m_reader.GetCrop(&apply, &rect, &zoom), apply, rect.left, rect.top, rect.right, rect.bottom, zoom);
    apply = 0;
    Count(m_reader.GetEmulateVideo(&apply), apply);
  }

  IKPresetFileParser4& m_reader;
  const std::uint32_t m_limit;
  CKPropertyVault* m_vault = nullptr;
  KWalkTally m_tally;
};

}  // namespace

std::u16string DescribeVault(CKPropertyVault& vault) {
  std::u16string out;
  AppendText(out,
             [&](char16_t* buffer, std::uint32_t* length) { return vault.GetVaultVersion(buffer, length); });
  std::uint32_t count = 0;
  vault.GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    IKProperty* raw = nullptr;
    if (Failed(vault.GetPropertyAt(i, &raw)) || raw == nullptr) {
      // The marker keeps the place of an index that gave nothing, so a missing property changes
      // the text instead of silently shortening it.
      out += u"<no property>|";
      continue;
    }
    // Takes over the reference GetPropertyAt handed out, which is released at the end of each
    // pass.
    const auto property = KComPtr<IKProperty>::Adopt(raw);
    AppendProperty(out, *property.Get());
  }
  return out;
}

KWalkTally WalkPreset(IKPresetFileParser4& reader, std::uint32_t limit) {
  return Walker(reader, limit).Run();
}

}  // namespace ktest
