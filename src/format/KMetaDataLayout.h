// The `MetaData` element's `Value`: which of the two metadata vaults it holds.
#pragma once

namespace Kestrune {

/// The `Value` texts of `MetaData`.
namespace MetaDataLayoutText {
inline constexpr char16_t kStandard[] = u"StandardMetaData";
inline constexpr char16_t kCustom[] = u"CustomMetaData";
inline constexpr char16_t kStandardAndCustom[] = u"StandardAndCustomMetaData";
}  // namespace MetaDataLayoutText

/// The vaults a `MetaData` holds. With both, the standard vault is its first child and the custom vault
/// its last.
struct KMetaDataLayout {
  bool standard = false;
  bool custom = false;
};

/// The layout a `Value` text names; neither vault for any other text or null.
KMetaDataLayout LayoutOfValue(const char16_t* text);

/// The `Value` text of a layout that holds at least one vault; the custom text when it holds none.
const char16_t* ValueOfLayout(KMetaDataLayout layout);

}  // namespace Kestrune
