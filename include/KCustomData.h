/// \file
/// One custom name/value entry of a preset header, as it crosses the plug-in boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "KExport.h"

namespace Kestrune {

/// A record whose strings are always allocated and freed by the plug-in's own code.
/// Two pointer fields and no virtual table: hosts build arrays of it and read the fields directly.
struct KXML_EXPORT KCustomData {
  /// Both fields null.
  KCustomData();
  /// Frees both strings and leaves both fields null, so a record destroyed twice frees nothing twice.
  ~KCustomData();
  /// Copies the other record's strings into strings of this record's own.
  KCustomData& operator=(const KCustomData& other);
  /// Takes the other record's strings; the other record is left with both fields null.
  KCustomData(KCustomData&& other) noexcept;
  /// Frees this record's strings and takes the other's; the other is left with both fields null.
  KCustomData& operator=(KCustomData&& other) noexcept;
  // Not exported: an implicit copy would share the strings and free them twice.
  KCustomData(const KCustomData&) = delete;

  /// Replaces the name with a copy of `text`; null empties it. `text` may point into this record's own
  /// strings (the copy is made before the old string is freed).
  void SetName(const char16_t* text);
  /// Replaces the data with a copy of `text`; null empties it.
  void SetData(const char16_t* text);
  /// Two-call read of the name: length (without terminator) and/or a copy with its terminator.
  void GetName(char16_t* buffer, std::uint32_t* length) const;
  /// Two-call read of the data.
  void GetData(char16_t* buffer, std::uint32_t* length) const;

  char16_t* m_name;  ///< Owned, zero-terminated, or null.
  char16_t* m_data;  ///< Owned, zero-terminated, or null.
};

// Hosts index arrays of records and read the two fields at these places.
static_assert(std::is_standard_layout<KCustomData>::value, "KCustomData has no virtual table and no base");
static_assert(sizeof(KCustomData) == 2 * sizeof(void*), "KCustomData is two pointers and nothing else");
static_assert(offsetof(KCustomData, m_name) == 0 && offsetof(KCustomData, m_data) == sizeof(void*),
              "the name comes first, the data second");

}  // namespace Kestrune
