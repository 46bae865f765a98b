// Which elements the reader reads as the sections of a preset and how each section holds its parts: the
// one rule that the load and kpreset check both follow.
#pragma once

#include <cstddef>

#include "format/KPresetFormat.h"

namespace Kestrune {

/// The sections read once each. A section is the first element of its name anywhere below the root, in
/// document order; a further one is never read. Media is no such section: every Media anywhere below the
/// root is a stream, in document order.
enum KPresetSection : std::size_t {
  KSection_Header,
  KSection_WriterPreferences,
  KSection_Muxer,
  KSection_MetaData,
  KSection_PreFilters,
  KSection_FilterSettings,
  KSection_PostEncodeCmds,
  KSection_Count
};

/// How a section holds its parts. Positions count element children only. A stream (Media) holds its vault
/// as its first element child and its codec entry as its last; a codec entry, a target and a list entry
/// hold their vault as their first element child.
enum class KSectionLayout {
  Header,    ///< attributes, and Custom entries at any depth below it
  Vault,     ///< its first element child is its vault
  Muxer,     ///< its first element child is its vault, every later one a target
  MetaData,  ///< vaults first and last, as its Value says
  Settings,  ///< the first child of each setting's name is that setting
  Entries,   ///< every element child is an entry
};

struct KPresetSectionRule {
  const char16_t* element;
  KSectionLayout layout;
};

/// The rule of each section, by KPresetSection.
inline constexpr KPresetSectionRule kPresetSections[KSection_Count] = {
    {PresetElement::kHeader, KSectionLayout::Header},
    {PresetElement::kWriterPreferences, KSectionLayout::Vault},
    {PresetElement::kMuxer, KSectionLayout::Muxer},
    {PresetElement::kMetaData, KSectionLayout::MetaData},
    {PresetElement::kPreFilters, KSectionLayout::Entries},
    {PresetElement::kFilterSettings, KSectionLayout::Settings},
    {PresetElement::kPostEncodeCmds, KSectionLayout::Entries},
};

/// The section an element called `name` may be; KSection_Count for a name that is none.
inline KPresetSection SectionNamed(const char16_t* name) {
  for (std::size_t s = 0; s < KSection_Count; ++s) {
    const char16_t* a = kPresetSections[s].element;
    const char16_t* b = name;
    while (*a != 0 && *a == *b) ++a, ++b;
    if (*a == *b) return static_cast<KPresetSection>(s);
  }
  return KSection_Count;
}

}  // namespace Kestrune
