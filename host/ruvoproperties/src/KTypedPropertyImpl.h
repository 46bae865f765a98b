// Definitions of the typed-property base templates; each class's source instantiates them for itself.
#pragma once

#include <utility>

#include "CKChoiceProperty.h"
#include "CKTypedProperty.h"
#include "KGuarded.h"
#include "KPropertyForms.h"
#include "KPropertyIdentity.h"

namespace Kestrune {

// --- CKTypedProperty ------------------------------------------------------------------------------

template <class D, class I>
CKTypedProperty<D, I>::CKTypedProperty(IKPropertyMediator* mediator, KDataType natural,
                                       const std::vector<std::uint8_t>& initial)
    : m_mediator(mediator), m_presetInfo(static_cast<IKProperty*>(this)), m_inner(nullptr, nullptr) {
  const auto size = static_cast<std::uint32_t>(initial.size());
  m_inner.SetPropertyDataType(natural);
  // The same bytes become both current value and default, so Reset on a fresh property returns to
  // `initial`. They go straight to m_inner instead of through StoreValue, because D is not
  // constructed yet and its AcceptValue must not run here. A constructor has no KResult to return,
  // so a failed store is thrown.
  if (Failed(m_inner.SetDirectData(initial.data(), size)) ||
      Failed(m_inner.SetDefaultData(initial.data(), size)))
    throw std::bad_alloc();
}

// Copies the value store but not the ties to other objects. The copy starts without a mediator, so
// its changes are reported to nobody until SetProperyMediator is called. m_presetInfo is built
// anew because it refers to its owner, which must be this object and not `other`.
template <class D, class I>
CKTypedProperty<D, I>::CKTypedProperty(const CKTypedProperty& other)
    : I(),
      IKPropertySerializer(),
      m_mediator(nullptr),
      m_presetInfo(static_cast<IKProperty*>(this)),
      m_inner(other.m_inner) {
  // The flags are the one part of the source's preset info that has to be carried over by hand.
  m_presetInfo.SetPresetFlags(other.m_presetInfo.Flags());
}

template <class D, class I>
CKTypedProperty<D, I>::~CKTypedProperty() = default;

template <class D, class I>
KResult CKTypedProperty<D, I>::QueryInterface(const _KGUID& iid, void** out) {
  // m_presetInfo is a member, so it lives exactly as long as this object; that is why its
  // references have to be counted through the main object.
  return property_identity::Answer(iid, out, this, iidOf<I>(), this, &m_presetInfo);
}

template <class D, class I>
std::uint32_t CKTypedProperty<D, I>::AddRef() {
  return ++m_references;
}

template <class D, class I>
std::uint32_t CKTypedProperty<D, I>::Release() {
  const std::uint32_t remaining = --m_references;
  // The cast to D makes the delete run the most derived destructor. No member may be touched after
  // this line, so the count is returned from a local.
  if (remaining == 0) delete static_cast<D*>(this);
  return remaining;
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyName(char16_t* buffer, std::uint32_t* length) {
  return m_inner.GetPropertyName(buffer, length);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyDescription(char16_t* buffer, std::uint32_t* length) {
  return m_inner.GetPropertyDescription(buffer, length);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyID(std::uint32_t* id) {
  return m_inner.GetPropertyID(id);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyGroupID(std::uint32_t* groupId) {
  return m_inner.GetPropertyGroupID(groupId);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyDataType(KDataType* type) {
  return m_inner.GetPropertyDataType(type);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyDefaultData(void* buffer, std::uint32_t* size) {
  return m_inner.GetPropertyDefaultData(buffer, size);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyData(void* buffer, std::uint32_t* size) {
  return m_inner.GetPropertyData(buffer, size);
}

// Raw bytes pass D's AcceptValue before they are stored, and a successful store is reported to the
// mediator. A null buffer is accepted with size 0 and means an empty value, which AcceptValue may
// still refuse.
template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyData(const void* buffer, std::uint32_t size) {
  if (buffer == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory,
                     [&] { return StoreValue(property_forms::BytesOf(buffer, size), true); });
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyFlags(std::uint32_t* flags) {
  return m_inner.GetPropertyFlags(flags);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetCapabilities(std::uint32_t* capabilities) {
  return m_inner.GetCapabilities(capabilities);
}

// Copies through D's copy constructor, so the clone has the full derived type and whatever state D
// copies. `*out` is assigned once construction has succeeded; if it throws, the caller's pointer
// is left as it was.
template <class D, class I>
KResult CKTypedProperty<D, I>::CloneProperty(IKProperty** out) {
  if (out == nullptr) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    *out = new D(static_cast<const D&>(*this));
    return ResultOk;
  });
}

// Null switches change reports off while values are still stored. Setting a mediator does not
// itself report a change.
template <class D, class I>
KResult CKTypedProperty<D, I>::SetProperyMediator(IKPropertyMediator* mediator) {
  m_mediator = mediator;
  return ResultOk;
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetObjectId(std::uint32_t* id) {
  return m_inner.GetObjectId(id);
}

// Asks for the default's size first, then fetches the bytes and stores them like any other value.
// The default is therefore checked by AcceptValue again, and the mediator is told even when the
// value was already the default.
template <class D, class I>
KResult CKTypedProperty<D, I>::Reset() {
  return GuardedCall(ErrorOutOfMemory, [&] {
    std::uint32_t size = 0;
    m_inner.GetPropertyDefaultData(nullptr, &size);
    std::vector<std::uint8_t> initial(size);
    m_inner.GetPropertyDefaultData(initial.data(), &size);
    return StoreValue(initial, true);
  });
}

template <class D, class I>
KResult CKTypedProperty<D, I>::GetDataSize(std::uint32_t* size) {
  return m_inner.GetDataSize(size);
}

// The text comes from D's ValueText; LoadDirectDataFromPreset takes the opposite way through D's
// ParseValueText.
template <class D, class I>
KResult CKTypedProperty<D, I>::GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    return property_forms::CopyTextOut(static_cast<const D*>(this)->ValueText(), buffer, length);
  });
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyName(const char* name) {
  return m_inner.SetPropertyName(name);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyID(std::uint32_t id) {
  return m_inner.SetPropertyID(id);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyDataType(KDataType type) {
  return m_inner.SetPropertyDataType(type);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetDataSize(std::uint32_t size) {
  return m_inner.SetDataSize(size);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyFlag(std::uint32_t flags) {
  return m_inner.SetPropertyFlag(flags);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) {
  if (text == nullptr && length != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    std::vector<std::uint8_t> value;
    // Exactly `length` units are taken, so the text needs no terminator. The empty literal stands
    // in for null, which gets here with length 0 alone.
    const std::u16string whole(text == nullptr ? u"" : text, length);
    if (!static_cast<const D*>(this)->ParseValueText(whole, value)) return ErrorFailure;
    // Loading a preset does not notify the mediator, unlike SetPropertyData and Reset. The old
    // value stays in place unless the text parses and AcceptValue agrees.
    return StoreValue(value, false);
  });
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetPropertyDescription(const char16_t* text) {
  return m_inner.SetPropertyDescription(text);
}

template <class D, class I>
void CKTypedProperty<D, I>::SetPropertyGroupID(std::uint32_t groupId) {
  m_inner.SetPropertyGroupID(groupId);
}

template <class D, class I>
void CKTypedProperty<D, I>::SetCapabilities(std::uint32_t capabilities) {
  m_inner.SetCapabilities(capabilities);
}

template <class D, class I>
KResult CKTypedProperty<D, I>::SetDefaultData(const void* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    // A default must meet the same test as a value, since Reset later sends it through StoreValue.
    if (!static_cast<const D*>(this)->AcceptValue(property_forms::BytesOf(data, size))) return ErrorFailure;
    return m_inner.SetDefaultData(data, size);
  });
}

// The common path for SetPropertyData, Reset, preset loading, StorePod and Select: check, store,
// then notify. The mediator is called after the store, so it can read the new value back. Nothing
// compares old and new, so storing an equal value notifies again.
template <class D, class I>
KResult CKTypedProperty<D, I>::StoreValue(const std::vector<std::uint8_t>& value, bool notify) {
  if (!static_cast<const D*>(this)->AcceptValue(value)) return ErrorFailure;
  const KResult result = m_inner.SetDirectData(value.data(), static_cast<std::uint32_t>(value.size()));
  if (result == ResultOk && notify && m_mediator != nullptr) m_mediator->PropertyChanged(this);
  return result;
}

template <class D, class I>
template <class Pod>
KResult CKTypedProperty<D, I>::StorePod(const Pod& value, bool notify) {
  // PodBytes runs inside the guard as well, because building the byte vector can itself fail.
  return GuardedCall(ErrorOutOfMemory, [&] { return StoreValue(property_forms::PodBytes(value), notify); });
}

// --- CKChoiceProperty -----------------------------------------------------------------------------

template <class D, class I>
CKChoiceProperty<D, I>::CKChoiceProperty(IKPropertyMediator* mediator, KDataType natural,
                                         const std::vector<std::uint8_t>& initial)
    : CKTypedProperty<D, I>(mediator, natural, initial) {}

// The selection is not cached: it is the 32-bit index at offset 0 of the stored value. A change
// made through SetPropertyData, Reset or a preset load is therefore seen at once.
template <class D, class I>
std::uint32_t CKChoiceProperty<D, I>::Selection() const {
  return property_forms::ReadPod<std::uint32_t>(this->Value(), 0);
}

// Gives null when the stored index has no entry, as with an empty list. The pointer leads into
// m_choices, so do not keep it across AddChoice.
template <class D, class I>
const KPropertyChoice* CKChoiceProperty<D, I>::SelectedChoice() const {
  const std::uint32_t index = Selection();
  return index < m_choices.size() ? &m_choices[index] : nullptr;
}

// With three choices, 0 to 2 pass and 3 is refused. An empty list accepts every index, so a
// selection can be stored before the choices are added; index 2 then names an entry once the third
// choice is in.
template <class D, class I>
bool CKChoiceProperty<D, I>::AcceptsSelection(std::uint32_t index) const {
  return m_choices.empty() || index < m_choices.size();
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::ChoiceText(std::uint32_t index, char16_t* buffer,
                                           std::uint32_t* length) const {
  if (length == nullptr) return ErrorInvalidPointer;
  if (index >= m_choices.size()) return ErrorBadIndex;
  return property_forms::CopyTextOut(m_choices[index].text, buffer, length);
}

// The new choice's index is the old list size. The stored selection is not touched, and duplicate
// texts or ids are not refused.
template <class D, class I>
KResult CKChoiceProperty<D, I>::AddChoice(KPropertyChoice choice) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_choices.push_back(std::move(choice));
    return ResultOk;
  });
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::AddEnumEntry(const char16_t* text, std::uint32_t id) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    return AddChoice(KPropertyChoice{text == nullptr ? std::u16string() : std::u16string(text), id, {}});
  });
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::Select(std::uint32_t index) {
  if (!AcceptsSelection(index)) return ErrorBadIndex;
  return GuardedCall(ErrorOutOfMemory, [&] {
    // Starts from a copy of the whole value and overwrites just the index at its front, so bytes
    // that follow it are kept.
    std::vector<std::uint8_t> value = this->Value();
    property_forms::WritePod(value, 0, index);
    return this->StoreValue(value, true);
  });
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::GetEnumCount(std::uint32_t* count) {
  if (count == nullptr) return ErrorInvalidPointer;
  *count = static_cast<std::uint32_t>(m_choices.size());
  return ResultOk;
}

// Reports the stored index even when no choice stands behind it, where GetCurSelString and
// GetCurSelId give ErrorBadIndex.
template <class D, class I>
KResult CKChoiceProperty<D, I>::GetCurSel(std::uint32_t* index) {
  if (index == nullptr) return ErrorInvalidPointer;
  *index = Selection();
  return ResultOk;
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::GetCurSelString(char16_t* buffer, std::uint32_t* length) {
  if (length == nullptr) return ErrorInvalidPointer;
  const KPropertyChoice* choice = SelectedChoice();
  if (choice == nullptr) return ErrorBadIndex;
  return property_forms::CopyTextOut(choice->text, buffer, length);
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::SetCurSel(std::uint32_t index) {
  return Select(index);
}

// The match is exact, case included, and the first of several equal texts wins. An empty list
// matches nothing, although Select would accept any index then.
template <class D, class I>
KResult CKChoiceProperty<D, I>::SetCurSelString(const char16_t* text) {
  if (text == nullptr) return ErrorInvalidPointer;
  for (std::size_t i = 0; i < m_choices.size(); ++i)
    if (m_choices[i].text == text) return Select(static_cast<std::uint32_t>(i));
  return ErrorBadIndex;
}

template <class D, class I>
KResult CKChoiceProperty<D, I>::GetCurSelId(std::uint32_t* id) {
  if (id == nullptr) return ErrorInvalidPointer;
  const KPropertyChoice* choice = SelectedChoice();
  if (choice == nullptr) return ErrorBadIndex;
  *id = choice->id;
  return ResultOk;
}

// Translates an id into a position, which is what gets stored: with ids 10, 20 and 30, id 20
// stores index 1, and GetCurSelId then answers 20. For duplicate ids the first entry is selected;
// an unknown id leaves the value alone.
template <class D, class I>
KResult CKChoiceProperty<D, I>::SetCurSelById(std::uint32_t id) {
  for (std::size_t i = 0; i < m_choices.size(); ++i)
    if (m_choices[i].id == id) return Select(static_cast<std::uint32_t>(i));
  return ErrorBadIndex;
}

}  // namespace Kestrune
