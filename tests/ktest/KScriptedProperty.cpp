/*
 * Answers property calls from a script held in the object, so a test decides what the caller sees
 * and reads the order of its calls from the log. Calls such as GetCapabilities and Reset have a
 * fixed answer and leave no entry. The logged setters record their argument but change no later
 * answer. Constructor, destructor and Live share one count of objects across the program.
 */
#include "ktest/KScriptedProperty.h"

#include <new>

namespace ktest {

using namespace Kestrune;

namespace {

int g_live = 0;

// The length excludes the terminator and is given with or without a buffer. The incoming value is
// not read, so the buffer must hold one unit more than the query reported: for u"7" the query
// gives 1 and the copy writes two units.
KResult CopyOut(const std::u16string& text, char16_t* buffer, std::uint32_t* length) {
  if (length == nullptr) return ErrorInvalidPointer;
  *length = static_cast<std::uint32_t>(text.size());
  if (buffer != nullptr) {
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
  }
  return ResultOk;
}

}  // namespace

// The script is copied, so later changes to the test's own Script do not reach this object.
KScriptedProperty::KScriptedProperty(const Script& script, std::vector<std::string>& log)
    : m_script(script), m_log(log) {
  ++g_live;
}

KScriptedProperty::~KScriptedProperty() { --g_live; }

int KScriptedProperty::Live() { return g_live; }

KResult KScriptedProperty::QueryInterface(const _KGUID& iid, void** out) {
  Log("QueryInterface");
  // Only these three interfaces can be turned off. With the default script the serializer is
  // answered, the other two are not.
  const bool turnedOff = (iid == iidOf<IKPropertySerializer>() && !m_script.answersSerializer) ||
                         (iid == iidOf<IKOptionalProperty>() && !m_script.answersOptional) ||
                         (iid == iidOf<IKPropertyPresetInfo>() && !m_script.answersPresetInfo);
  // A null `out` is left to the base class, so the refusal below can write through the pointer.
  if (!turnedOff || out == nullptr) return KUnknownObject::QueryInterface(iid, out);
  *out = nullptr;
  return InfoNoInterface;
}

KResult KScriptedProperty::GetPropertyName(char16_t* buffer, std::uint32_t* length) {
  Log("GetPropertyName");
  return CopyOut(m_script.name, buffer, length);
}
KResult KScriptedProperty::GetPropertyDescription(char16_t* buffer, std::uint32_t* length) {
  return CopyOut(u"", buffer, length);
}
KResult KScriptedProperty::GetPropertyID(std::uint32_t* id) {
  Log("GetPropertyID");
  *id = m_script.id;
  return ResultOk;
}
KResult KScriptedProperty::GetPropertyGroupID(std::uint32_t* groupId) {
  *groupId = 0;
  return ResultOk;
}
KResult KScriptedProperty::GetPropertyDataType(KDataType* type) {
  Log("GetPropertyDataType");
  *type = m_script.type;
  return ResultOk;
}
KResult KScriptedProperty::GetPropertyDefaultData(void*, std::uint32_t* size) {
  *size = 0;
  return ResultOk;
}
// The buffer is ignored and no data is copied. The size is written even when the scripted result
// is a failure, so callers must go by the result.
KResult KScriptedProperty::GetPropertyData(void*, std::uint32_t* size) {
  Log("GetPropertyData");
  *size = m_script.dataSize;
  return m_script.dataSizeResult;
}
KResult KScriptedProperty::SetPropertyData(const void*, std::uint32_t) { return ResultOk; }
KResult KScriptedProperty::GetPropertyFlags(std::uint32_t* flags) {
  Log("GetPropertyFlags");
  *flags = m_script.flags;
  return m_script.flagsResult;
}
KResult KScriptedProperty::GetCapabilities(std::uint32_t* capabilities) {
  *capabilities = 0;
  return ResultOk;
}
KResult KScriptedProperty::CloneProperty(IKProperty**) { return ErrorFailure; }
KResult KScriptedProperty::SetProperyMediator(IKPropertyMediator*) { return ResultOk; }
KResult KScriptedProperty::GetObjectId(std::uint32_t* id) {
  *id = 0;
  return ResultOk;
}
KResult KScriptedProperty::Reset() { return ResultOk; }

// Always succeeds: dataSizeResult applies to GetPropertyData alone, so a test can fail one size
// query and not the other.
KResult KScriptedProperty::GetDataSize(std::uint32_t* size) {
  Log("GetDataSize");
  *size = m_script.dataSize;
  return ResultOk;
}
KResult KScriptedProperty::GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) {
  Log(buffer == nullptr ? "GetPropertyDataToSave(length)" : "GetPropertyDataToSave(text)");
  // Comes after the log entry and before the null check, so the length query already throws and is
  // still recorded.
  if (m_script.throwsOnDataText) throw std::bad_alloc();
  if (buffer == nullptr) {
    CopyOut(m_script.dataText, nullptr, length);  // also on failure: a failed query must not count
    return m_script.dataTextLengthResult;
  }
  // The text is copied even when the scripted result is a failure.
  CopyOut(m_script.dataText, buffer, length);
  return m_script.dataTextResult;
}
// `name` must not be null, since it is appended to a std::string.
KResult KScriptedProperty::SetPropertyName(const char* name) {
  Log(std::string("SetPropertyName(") + name + ")");
  return ResultOk;
}
// Records only: after SetPropertyID(5), GetPropertyID still gives the scripted id.
KResult KScriptedProperty::SetPropertyID(std::uint32_t id) {
  Log("SetPropertyID(" + std::to_string(id) + ")");
  return ResultOk;
}
KResult KScriptedProperty::SetPropertyDataType(KDataType type) {
  Log("SetPropertyDataType(" + std::to_string(type) + ")");
  return ResultOk;
}
KResult KScriptedProperty::SetDataSize(std::uint32_t size) {
  Log("SetDataSize(" + std::to_string(size) + ")");
  return ResultOk;
}
KResult KScriptedProperty::SetPropertyFlag(std::uint32_t) { return ResultOk; }
// `length` alone bounds the text, so no terminator is needed. Each unit is cut to its low byte for
// the log, which keeps ASCII readable: u"7" with length 1 logs "LoadDirectDataFromPreset(7)".
KResult KScriptedProperty::LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) {
  std::string narrow;
  for (std::uint32_t i = 0; i < length; ++i) narrow.push_back(static_cast<char>(text[i]));
  Log("LoadDirectDataFromPreset(" + narrow + ")");
  return m_script.loadResult;
}

KResult KScriptedProperty::GetOptionalText(std::uint32_t, char16_t*, std::uint32_t* length) {
  *length = 0;
  return ResultOk;
}
KResult KScriptedProperty::SetOptionalText(std::uint32_t, const char16_t*) { return ResultOk; }
KResult KScriptedProperty::GetOptionalDataType(KDataType* type) {
  Log("GetOptionalDataType");
  *type = m_script.optionalType;
  return ResultOk;
}
KResult KScriptedProperty::GetOptionalState(std::uint8_t* state) {
  Log("GetOptionalState");
  *state = m_script.state;
  return ResultOk;
}
KResult KScriptedProperty::SetOptionalState(std::uint8_t state) {
  Log("SetOptionalState(" + std::to_string(state) + ")");
  return ResultOk;
}

// Unlike the other setters this one changes a later answer, that of GetPresetFlags, and it is not
// logged.
KResult KScriptedProperty::SetPresetFlags(std::uint32_t flags) {
  m_script.presetFlags = flags;
  return ResultOk;
}
KResult KScriptedProperty::GetPresetFlags(std::uint32_t* flags) {
  Log("GetPresetFlags");
  *flags = m_script.presetFlags;
  return ResultOk;
}

}  // namespace ktest
