// The muxer's targets: counting, reading and adding them.
#include <xercesc/dom/DOM.hpp>

#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"
#include "support/KStringOut.h"

using namespace xercesc;

namespace Kestrune {

// Targets are addressed by position among the Muxer's element children: the first is taken to be its
// own PropertyVault, so target i is element child i + 1, and a Muxer without elements counts -1. The
// stored files and the target vault operations share this rule.

KResult CKXercesPresetFileParser::GetTargetCount(std::int32_t* count) {
  if (count == nullptr) return ErrorNullArgument;
  if (m_muxer == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    *count = static_cast<std::int32_t>(m_targetCursor.Count(m_muxer)) - 1;
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::GetTargetNameAndID(std::uint32_t index, std::int32_t* id, char16_t* buffer,
                                                     std::uint32_t* length) {
  if (length == nullptr) return ErrorNullArgument;
  if (m_muxer == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const DOMElement* target = m_targetCursor.At(m_muxer, std::uint64_t{index} + 1);
    if (target == nullptr) return ErrorNullArgument;
    // The identifier is read before the name is handed out, so an unreadable one changes nothing.
    std::int32_t targetId = 0;
    const XMLCh* idText = id != nullptr ? AttributeText(target, PresetAttribute::kID) : nullptr;
    const bool hasId = idText != nullptr && *idText != 0;
    if (hasId && Failed(ParseDecimal(idText, targetId))) return ErrorFailure;
    const XMLCh* name = AttributeText(target, PresetAttribute::kName);
    CopyStringOut(name, buffer, length);
    if (hasId) *id = targetId;
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::AddTarget(std::int32_t id, const char16_t* name) {
  if (name == nullptr || m_muxer == nullptr || !FileCarries(m_muxer, name)) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* target = CreatePresetElement(m_document, PresetElement::kTarget);
    target->setAttribute(PresetAttribute::kName, name);
    SetDecimalAttribute(target, PresetAttribute::kID, id);
    m_muxer->appendChild(target);
    return ResultOk;
  });
}

}  // namespace Kestrune
