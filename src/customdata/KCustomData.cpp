// Placeholder: the custom-data record.
#include "KCustomData.h"

namespace Kestrune {

KCustomData::KCustomData() : m_name(nullptr), m_data(nullptr) {}
KCustomData::~KCustomData() = default;
KCustomData& KCustomData::operator=(const KCustomData&) { return *this; }
void KCustomData::SetName(const char16_t*) {}
void KCustomData::SetData(const char16_t*) {}
void KCustomData::GetName(char16_t*, std::uint32_t*) const {}
void KCustomData::GetData(char16_t*, std::uint32_t*) const {}

}  // namespace Kestrune
