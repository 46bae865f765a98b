// The custom-data record: its strings are allocated and freed here, never by the host.
#include "KCustomData.h"

#include <cstddef>
#include <limits>

#include "ruvofoundation/KStrings.h"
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

// The record's lifetime ends with its destructor, so an optimizer may drop plain stores made there;
// hosts rely on a destroyed record holding null fields (a second destruction then frees nothing), so
// the destructor stores through a volatile access, which must be carried out.
void FreeForGood(char16_t*& field) noexcept {
  delete[] field;
  *static_cast<char16_t* volatile*>(&field) = nullptr;
}

// Hands the other field's string over and leaves that field null.
char16_t* TakeFrom(char16_t*& field) noexcept {
  char16_t* taken = field;
  field = nullptr;
  return taken;
}

// `text` may point into the field's own string (a host trimming a value), so the copy is made before
// the old string is freed. A failed allocation (std::bad_alloc) still leaves the field null, never
// dangling.
void Replace(char16_t*& field, const char16_t* text) {
  if (text == nullptr) return Free(field);
  char16_t* copy = nullptr;
  try {
    copy = new char16_t[UnitsFor(ruvo::KWLen(text))];
  } catch (...) {
    Free(field);
    throw;
  }
  ruvo::KWCopy(copy, text, 0);
  delete[] field;
  field = copy;
}

}  // namespace

KCustomData::KCustomData() : m_name(nullptr), m_data(nullptr) {}

KCustomData::~KCustomData() {
  FreeForGood(m_name);
  FreeForGood(m_data);
}

KCustomData::KCustomData(KCustomData&& other) noexcept
    : m_name(TakeFrom(other.m_name)), m_data(TakeFrom(other.m_data)) {}

KCustomData& KCustomData::operator=(KCustomData&& other) noexcept {
  if (&other == this) return *this;
  Free(m_data);
  Free(m_name);
  m_name = TakeFrom(other.m_name);
  m_data = TakeFrom(other.m_data);
  return *this;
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
