// The two directions between `MetaData` `Value` texts and the vaults they announce.
#include "format/KMetaDataLayout.h"

#include <string_view>

namespace Kestrune {

KMetaDataLayout LayoutOfValue(const char16_t* text) {
  if (text == nullptr) return {};
  const std::u16string_view value(text);
  const bool both = value == MetaDataLayoutText::kStandardAndCustom;
  return {both || value == MetaDataLayoutText::kStandard, both || value == MetaDataLayoutText::kCustom};
}

const char16_t* ValueOfLayout(KMetaDataLayout layout) {
  if (layout.standard && layout.custom) return MetaDataLayoutText::kStandardAndCustom;
  return layout.standard ? MetaDataLayoutText::kStandard : MetaDataLayoutText::kCustom;
}

}  // namespace Kestrune
