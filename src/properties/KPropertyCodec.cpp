// The Property element codec: one `Property` element read into a new property object, and one property
// object written into an empty `Property` element.
#include <cstdint>
#include <string_view>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include "IKOptionalProperty.h"
#include "IKPropertySerializer.h"
#include "KComPtr.h"
#include "format/KNumberText.h"
#include "parser/CKXercesPresetFileParser.h"
#include "properties/CKOptionalProperty.h"
#include "properties/KPropertyCodec.h"
#include "ruvoproperties.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// ---- Data-type table --------------------------------------------------------------------------------

using KPropertyFactory = IKProperty* (*)(IKServicesManager*);

template <class T>
IKProperty* Make(IKServicesManager* services) {
  return new T(services, nullptr);
}

// Enumerations are always built on the DWORD data type; the number read from the file follows.
template <>
IKProperty* Make<CKEnumProperty>(IKServicesManager* services) {
  return new CKEnumProperty(services, nullptr, KDataType_DWORD);
}

struct KTypeRow {
  KDataType type;
  const char16_t* name;
  KPropertyFactory plain;     // null: the name is only written for this number
  KPropertyFactory optional;  // null: the class is never wrapped, whatever the Flags say
};

// Reading takes the first row with a factory whose name matches, so the DOUBLE row (written under the
// FLOAT name) must stay after FLOAT and never gets a factory.
constexpr KTypeRow kTypeRows[] = {
    {KDataType_BOOL, u"KDataType_BOOL", Make<CKBoolProperty>, Make<CKOptionalProperty<CKBoolProperty>>},
    {KDataType_DWORD, u"KDataType_DWORD", Make<CKLongProperty>, Make<CKOptionalProperty<CKLongProperty>>},
    {KDataType_ENUM, u"KDataType_ENUM", Make<CKEnumProperty>, Make<CKOptionalProperty<CKEnumProperty>>},
    {KDataType_FLOAT, u"KDataType_FLOAT", Make<CKFloatProperty>, Make<CKOptionalProperty<CKFloatProperty>>},
    {KDataType_DOUBLE, u"KDataType_FLOAT", nullptr, nullptr},
    {KDataType_GROUP, u"KDataType_GROUP", Make<CKGroupProperty>, Make<CKOptionalProperty<CKGroupProperty>>},
    {KDataType_LONG, u"KDataType_LONG", Make<CKLongProperty>, Make<CKOptionalProperty<CKLongProperty>>},
    {KDataType_ENUMLONG, u"KDataType_ENUMLONG", Make<CKEnumLongProperty>,
     Make<CKOptionalProperty<CKEnumLongProperty>>},
    {KDataType_WSTRING, u"KDataType_WSTRING", Make<CKWStringProperty>,
     Make<CKOptionalProperty<CKWStringProperty>>},
    {KDataType_FOLDER, u"KDataType_FOLDER", Make<CKWStringProperty>,
     Make<CKOptionalProperty<CKWStringProperty>>},
    {KDataType_CUSTOMDATA, u"KDataType_CUSTOMDATA", Make<CKProperty>, nullptr},
    {KDataType_RATIO, u"KDataType_RATIO", Make<CKRatioProperty>, Make<CKOptionalProperty<CKRatioProperty>>},
    {KDataType_EXENUM, u"KDataType_EXENUM", Make<CKExEnumProperty>,
     Make<CKOptionalProperty<CKExEnumProperty>>},
};

// What a `Type` text without a row reads as; its name is what numbers without a row are written as.
constexpr KTypeRow kUnknownRow = {KDataType_UNKNOWN, u"InValid", Make<CKProperty>, nullptr};

const KTypeRow& RowOfName(const char16_t* text) {
  const std::u16string_view name(text);
  for (const KTypeRow& row : kTypeRows)
    if (row.plain != nullptr && name == row.name) return row;
  return kUnknownRow;
}

const KTypeRow& ReadableRow(KDataType type) {
  for (const KTypeRow& row : kTypeRows)
    if (row.plain != nullptr && row.type == type) return row;
  return kUnknownRow;
}

// ---- Reading ----------------------------------------------------------------------------------------

// An 8-bit copy of an attribute text in the local code page, as the property library takes names.
class KLocalText {
 public:
  explicit KLocalText(const XMLCh* text) : m_text(XMLString::transcode(text)) {}
  ~KLocalText() { XMLString::release(&m_text); }
  KLocalText(const KLocalText&) = delete;
  KLocalText& operator=(const KLocalText&) = delete;
  const char* get() const { return m_text != nullptr ? m_text : ""; }

 private:
  char* m_text;
};

// Everything a `Property` element says, checked before any object is made so that a bad element
// leaves nothing behind.
struct KPropertyFields {
  std::int32_t flags = 0;
  KDataType type = KDataType_UNKNOWN;
  const XMLCh* name = nullptr;
  std::int32_t id = 0;
  std::int32_t size = 0;
  const XMLCh* data = u"";
};

// ResultOk, or ErrorFailure for an absent or unreadable number.
KResult ReadNumber(const DOMNode* element, const XMLCh* attribute, std::int32_t& value) {
  const XMLCh* text = AttributeText(element, attribute);
  return text != nullptr ? ParseDecimal(text, value) : ErrorFailure;
}

// ResultOk when the element has what a property needs, else ErrorFailure.
KResult ReadFields(const DOMNode* node, KPropertyFields& fields) {
  if (node->getNodeType() != DOMNode::ELEMENT_NODE) return ErrorFailure;
  KResult result = ResultOk;
  if (AttributeText(node, u"Flags") != nullptr) result = ReadNumber(node, u"Flags", fields.flags);
  const XMLCh* type = AttributeText(node, u"Type");
  fields.name = AttributeText(node, u"Name");
  if (Succeeded(result) && (type == nullptr || fields.name == nullptr)) result = ErrorFailure;
  if (Succeeded(result)) result = ReadNumber(node, u"ID", fields.id);
  if (Succeeded(result)) result = ReadNumber(node, u"Size", fields.size);
  if (Failed(result)) return result;
  // The writer leaves out an empty data text.
  if (const XMLCh* data = AttributeText(node, u"Data")) fields.data = data;
  fields.type = DataTypeOfName(type);
  return ResultOk;
}

// ---- Writing ----------------------------------------------------------------------------------------

// A string read from a property by the two-call convention, zero-terminated (empty when there is none).
template <class Getter>
std::vector<char16_t> TwoCallText(Getter&& get) {
  std::uint32_t length = 0;
  get(nullptr, &length);
  std::vector<char16_t> text(std::size_t{length} + 1, u'\0');
  if (length != 0) get(text.data(), &length);
  text.back() = u'\0';
  return text;
}

}  // namespace

const char16_t* DataTypeName(KDataType type) {
  for (const KTypeRow& row : kTypeRows)
    if (row.type == type) return row.name;
  return kUnknownRow.name;
}

KDataType DataTypeOfName(const char16_t* text) { return RowOfName(text).type; }

IKProperty* MakeLibraryProperty(KDataType type, bool optional, IKServicesManager* services) {
  const KTypeRow& row = ReadableRow(type);
  return (optional && row.optional != nullptr ? row.optional : row.plain)(services);
}

KResult ReadPropertyElement(const DOMNode* node, IKServicesManager* services, KPropertyMaker make,
                            IKProperty** out) {
  KPropertyFields fields;
  const KResult readable = ReadFields(node, fields);
  if (Failed(readable)) return readable;
  const KLocalText name(fields.name);

  const bool optional = fields.flags == 1 || fields.flags == 2;
  auto property = KComPtr<IKProperty>::Adopt(make(fields.type, optional, services));
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property.Get());
  if (!serializer) return ErrorFailure;

  // The order matters to the property library: the state is applied before the name, the size before
  // the data. Other failures leave the property as the library left it, but one that ran out of memory
  // holds less than the element says and is not handed out.
  bool shortOfMemory = false;
  auto step = [&](KResult result) {
    shortOfMemory = shortOfMemory || result == ErrorOutOfMemory;
    return result;
  };
  step(serializer->SetPropertyDataType(fields.type));
  if (optional) {
    if (auto switchable = KComPtr<IKOptionalProperty>::QueryFrom(property.Get()))
      step(switchable->SetOptionalState(fields.flags == 1 ? 1 : 0));
  }
  step(serializer->SetPropertyName(name.get()));
  step(serializer->SetPropertyID(static_cast<std::uint32_t>(fields.id)));
  step(serializer->SetDataSize(static_cast<std::uint32_t>(fields.size)));
  const KResult loaded = step(serializer->LoadDirectDataFromPreset(
      fields.data, static_cast<std::uint32_t>(XMLString::stringLen(fields.data))));
  if (shortOfMemory) return ErrorOutOfMemory;
  *out = property.Detach();
  return loaded;
}

KResult CKXercesPresetFileParser::CreatePropertyFromElement(DOMNode* element, IKProperty** out) {
  if (element == nullptr || out == nullptr) return ErrorNullArgument;
  return GuardedCall(ErrorFailure, ErrorOutOfMemory, [&]() -> KResult {
    // Only the presence of a preset version matters here, not its text.
    std::uint32_t versionLength = 0;
    if (Failed(GetPresetVersion(nullptr, &versionLength)) || versionLength == 0) return ErrorFailure;
    return ReadPropertyElement(element, m_servicesManager, MakeLibraryProperty, out);
  });
}

KResult WritePropertyElement(IKProperty* property, DOMElement* element) {
  if (property == nullptr || element == nullptr) return ErrorFailure;
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
  if (!serializer) return ErrorFailure;

  const std::vector<char16_t> name = TwoCallText(
      [&](char16_t* buffer, std::uint32_t* length) { serializer->GetPropertyName(buffer, length); });
  element->setAttribute(u"Name", name.data());

  std::uint32_t id = 0;
  serializer->GetPropertyID(&id);
  SetDecimalAttribute(element, u"ID", static_cast<std::int32_t>(id));

  // A wrapper answers the optional type; the file names the wrapped type instead. It is asked once, so a
  // wrapper that answers the optional type again is written as "InValid".
  KDataType type = KDataType_UNKNOWN;
  serializer->GetPropertyDataType(&type);
  KComPtr<IKOptionalProperty> switchable;
  const bool optional = type == KDataType_OPTIONAL;
  const char16_t* typeName = u"";
  if (optional) {
    switchable = KComPtr<IKOptionalProperty>::QueryFrom(property);
    if (switchable) {
      switchable->GetOptionalDataType(&type);
      typeName = DataTypeName(type);
    }
  } else {
    typeName = DataTypeName(type);
  }
  element->setAttribute(u"Type", typeName);

  if (optional) {
    std::uint8_t state = 0;
    if (switchable) switchable->GetOptionalState(&state);
    element->setAttribute(u"Flags", state != 0 ? u"1" : u"2");
  }

  std::uint32_t size = 0;
  serializer->GetDataSize(&size);
  SetDecimalAttribute(element, u"Size", static_cast<std::int32_t>(size));

  std::uint32_t dataLength = 0;
  KResult result = serializer->GetPropertyDataToSave(nullptr, &dataLength);
  if (Succeeded(result) && dataLength > 0) {
    std::vector<char16_t> data(std::size_t{dataLength} + 1, u'\0');
    result = serializer->GetPropertyDataToSave(data.data(), &dataLength);
    data.back() = u'\0';
    element->setAttribute(u"Data", data.data());
  }
  return result;
}

}  // namespace Kestrune
