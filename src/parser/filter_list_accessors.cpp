// The pre-filter and post-encode command lists: their states, entry numbers and building.
#include <xercesc/dom/DOM.hpp>

#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KCachedSection.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// A list without the attribute still gives ResultOk and leaves *state as the caller set it, so the
// result alone does not tell whether a number was read; a text ParseDecimal refuses gives its
// error.
KResult GetListState(const DOMElement* list, std::int32_t* state) {
  if (state == nullptr) return ErrorInvalidPointer;
  if (list == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const XMLCh* text = AttributeText(list, PresetAttribute::kState);
    return text != nullptr ? ParseDecimal(text, *state) : ResultOk;
  });
}

KResult GetEntryCount(KChildCursor& entries, const DOMElement* list, std::uint32_t* count) {
  if (count == nullptr) return ErrorInvalidPointer;
  // A missing list counts as an empty one here, whereas the state and entry getters answer
  // ErrorFailure for it.
  if (list == nullptr) {
    *count = 0;
    return ResultOk;
  }
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    *count = static_cast<std::uint32_t>(entries.Count(list));
    return ResultOk;
  });
}

// ErrorNullArgument has two causes: a null value pointer, and an index for which the cursor finds
// no entry. An entry that lacks the attribute gives ResultOk with *value untouched.
KResult GetEntryNumber(KChildCursor& entries, const DOMElement* list, std::uint32_t index,
                       const XMLCh* attribute, std::int32_t* value) {
  if (value == nullptr) return ErrorNullArgument;
  if (list == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const DOMElement* entry = entries.At(list, index);
    if (entry == nullptr) return ErrorNullArgument;
    const XMLCh* text = AttributeText(entry, attribute);
    return text != nullptr ? ParseDecimal(text, *value) : ResultOk;
  });
}

KResult SetListState(const KCachedSection& list, std::int32_t state) {
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* element = list.Open();
    if (element == nullptr) return ErrorFailure;
    SetDecimalAttribute(element, PresetAttribute::kState, state);
    // Reached only once the attribute is set: a null element from Open or an exception on the way
    // leaves before the commit.
    list.Commit(element);
    return ResultOk;
  });
}

// Appends an entry with its "ID" and, for pre-filters, its "State"; a new list gets no "State".
KResult AddEntry(const KCachedSection& list, const XMLCh* entryName, std::int32_t id,
                 const std::int32_t* state) {
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* element = list.Open();
    if (element == nullptr) return ErrorFailure;
    // The entry gets its attributes before it is appended, so an exception while they are set
    // leaves no half-filled entry in the list.
    DOMElement* entry = CreatePresetElement(list.document, entryName);
    SetDecimalAttribute(entry, PresetAttribute::kID, id);
    // Presence goes by the pointer and not the number, so a state of 0 is still written.
    if (state != nullptr) SetDecimalAttribute(entry, PresetAttribute::kState, *state);
    element->appendChild(entry);
    list.Commit(element);
    return ResultOk;
  });
}

}  // namespace

// ---- Pre-filters

KResult CKXercesPresetFileParser::GetPreFiltersState(std::int32_t* state) {
  return GetListState(m_preFilters, state);
}

KResult CKXercesPresetFileParser::GetPreFilterCount(std::uint32_t* count) {
  // GetPreFilterID and GetPreFilterState go through this same cursor; the post-encode list has one
  // of its own.
  return GetEntryCount(m_preFilterCursor, m_preFilters, count);
}

KResult CKXercesPresetFileParser::GetPreFilterID(std::uint32_t index, std::int32_t* id) {
  return GetEntryNumber(m_preFilterCursor, m_preFilters, index, PresetAttribute::kID, id);
}

KResult CKXercesPresetFileParser::GetPreFilterState(std::uint32_t index, std::int32_t* state) {
  return GetEntryNumber(m_preFilterCursor, m_preFilters, index, PresetAttribute::kState, state);
}

// Afterwards GetPreFilterCount gives 0 and GetPreFiltersState fails. On a following write Section
// finds the old element by name and passes on no root to build a new list under.
KResult CKXercesPresetFileParser::ResetPreFilters() {
  // Only forgotten: the element stays in the document and is saved with it.
  m_preFilters = nullptr;
  return ResultOk;
}

KResult CKXercesPresetFileParser::SetPreFiltersState(std::int32_t state) {
  // The document has to exist before Section looks into it; with none held this builds the
  // skeleton, and a failure is returned before the list is touched.
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  return SetListState(Section(m_preFilters, PresetElement::kPreFilters), state);
}

KResult CKXercesPresetFileParser::AddPreFilter(std::int32_t id, std::int32_t state) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  return AddEntry(Section(m_preFilters, PresetElement::kPreFilters), PresetElement::kPreFilter, id, &state);
}

// ---- Post-encode commands

KResult CKXercesPresetFileParser::GetPostEncodeCmdsState(std::int32_t* state) {
  return GetListState(m_postEncodeCmds, state);
}

KResult CKXercesPresetFileParser::GetPostEncodeCmdCount(std::uint32_t* count) {
  return GetEntryCount(m_postEncodeCursor, m_postEncodeCmds, count);
}

KResult CKXercesPresetFileParser::GetPostEncodeCmdID(std::uint32_t index, std::int32_t* id) {
  return GetEntryNumber(m_postEncodeCursor, m_postEncodeCmds, index, PresetAttribute::kID, id);
}

// Works as ResetPreFilters does: only the field is cleared, and the element stays in the document.
KResult CKXercesPresetFileParser::ResetPostEncodeCmds() {
  m_postEncodeCmds = nullptr;
  return ResultOk;
}

KResult CKXercesPresetFileParser::SetPostEncodeCmdsState(std::int32_t state) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  return SetListState(Section(m_postEncodeCmds, PresetElement::kPostEncodeCmds), state);
}

KResult CKXercesPresetFileParser::AddPostEncodeCmd(std::int32_t id) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  // The null state leaves the entry with its ID alone: AddPostEncodeCmd(7) sets ID to 7, while
  // AddPreFilter(7, 0) sets ID to 7 and State to 0.
  return AddEntry(Section(m_postEncodeCmds, PresetElement::kPostEncodeCmds), PresetElement::kPostEncodeCmd,
                  id, nullptr);
}

}  // namespace Kestrune
