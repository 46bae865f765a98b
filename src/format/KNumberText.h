// The decimal text forms in which preset files store numbers.
#pragma once

#include <cstdint>

#include <xercesc/util/XercesDefs.hpp>

#include "KResult.h"

namespace Kestrune {

/// Decimal text of a 32-bit value taken as signed, as every number attribute is written (so 4294967295
/// passed as unsigned reads "-1"). Holds its own buffer; valid while the object lives.
class KDecimalText {
 public:
  explicit KDecimalText(std::int32_t value) noexcept;
  KDecimalText(const KDecimalText&) = delete;
  KDecimalText& operator=(const KDecimalText&) = delete;
  /// The zero-terminated text.
  const XMLCh* get() const noexcept { return m_text; }

 private:
  XMLCh m_text[64 + 1];
};

/// Reads decimal text (surrounding white space allowed) as a signed 32-bit number. Text that is not a
/// number, or a number outside the signed 32-bit range, gives ErrorFailure and leaves `value` unchanged.
/// Allocates nothing.
[[nodiscard]] KResult ParseDecimal(const XMLCh* text, std::int32_t& value) noexcept;

}  // namespace Kestrune
