// The custom-data record: its strings are allocated and freed here, never by the host.
#include "KCustomData.h"

#include <cstddef>
#include <limits>

#include "KStrings.h"
#include "support/KStringOut.h"

namespace Kestrune {

namespace {

// Units for `count` characters and a terminator. When the block's byte size would not fit a size value,
// an impossible size is asked for so that the allocation fails instead of wrapping around to a small one.
std::size_t UnitsFor(std::uint32_t count) {
  constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();
  if (std::size_t{count} >= kMaxSize / sizeof(char16_t)) return kMaxSize;
  return std::size_t{count} + 1;
}

void Free(char16_t*& field) noexcept {
  delete[] field;
  field = nullptr;
}

// The field is emptied first, so a failed allocation (std::bad_alloc) leaves it null, never dangling.
void Replace(char16_t*& field, const char16_t* text) {
  Free(field);
  if (text == nullptr) return;
  field = new char16_t[UnitsFor(ruvo::KWLen(text))];
  ruvo::KWCopy(field, text, 0);
}

}  // namespace

KCustomData::KCustomData() : m_name(nullptr), m_data(nullptr) {}

KCustomData::~KCustomData() {
  Free(m_name);
  Free(m_data);
}

KCustomData& KCustomData::operator=(const KCustomData& other) {
  if (&other == this) return *this;
  Free(m_data);
  Free(m_name);
  SetName(other.m_name);
  SetData(other.m_data);
  return *this;
}

void KCustomData::SetName(const char16_t* text) { Replace(m_name, text); }
void KCustomData::SetData(const char16_t* text) { Replace(m_data, text); }
void KCustomData::GetName(char16_t* buffer, std::uint32_t* length) const {
  CopyHeldStringOut(m_name, buffer, length);
}
void KCustomData::GetData(char16_t* buffer, std::uint32_t* length) const {
  CopyHeldStringOut(m_data, buffer, length);
}

}  // namespace Kestrune
