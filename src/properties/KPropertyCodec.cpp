// The Property element codec: one `Property` element read into a new property object, and one property
// object written into an empty `Property` element.
#include "properties/KPropertyCodec.h"

#include <cstdint>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include "IKOptionalProperty.h"
#include "IKPropertySerializer.h"
#include "KComPtr.h"
#include "format/KDataTypeNames.h"
#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "properties/KPropertyClasses.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"
#include "support/KTwoCallText.h"

using namespace xercesc;

namespace Kestrune {

namespace {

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
  if (AttributeText(node, PresetAttribute::kFlags) != nullptr)
    result = ReadNumber(node, PresetAttribute::kFlags, fields.flags);
  const XMLCh* type = AttributeText(node, PresetAttribute::kType);
  fields.name = AttributeText(node, PresetAttribute::kName);
  if (Succeeded(result) && (type == nullptr || fields.name == nullptr)) result = ErrorFailure;
  if (Succeeded(result)) result = ReadNumber(node, PresetAttribute::kID, fields.id);
  if (Succeeded(result)) result = ReadNumber(node, PresetAttribute::kSize, fields.size);
  if (Failed(result)) return result;
  // The writer leaves out an empty data text.
  if (const XMLCh* data = AttributeText(node, PresetAttribute::kData)) fields.data = data;
  fields.type = DataTypeOfTypeText(type);
  return ResultOk;
}

}  // namespace

KResult ReadPropertyElement(const DOMNode* node, IKServicesManager* services, KPropertyMaker make,
                            IKProperty** out) {
  KPropertyFields fields;
  const KResult readable = ReadFields(node, fields);
  if (Failed(readable)) return readable;
  const KLocalText name(fields.name);

  const bool optional = fields.flags == kFlagsSwitchedOn || fields.flags == kFlagsSwitchedOff;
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
      step(switchable->SetOptionalState(fields.flags == kFlagsSwitchedOn ? 1 : 0));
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

KResult ReadLibraryProperty(const DOMNode* node, IKServicesManager* services, IKProperty** out) noexcept {
  return GuardedCall(ErrorFailure, ErrorOutOfMemory, [&]() -> KResult {
    return ReadPropertyElement(node, services, MakeLibraryProperty, out);
  });
}

KResult WritePropertyElement(IKProperty* property, DOMElement* element, bool* refused) {
  if (property == nullptr || element == nullptr) return ErrorFailure;
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
  if (!serializer) return ErrorFailure;

  // The property is asked in its usual order; the texts are checked before anything is written, so a
  // refused property leaves the element as it was.
  const KTwoCallText name = ReadTwoCallText(
      [&](char16_t* buffer, std::uint32_t* length) { return serializer->GetPropertyName(buffer, length); });

  std::uint32_t id = 0;
  serializer->GetPropertyID(&id);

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
      typeName = TypeTextOf(type);
    }
  } else {
    typeName = TypeTextOf(type);
  }

  std::uint8_t state = 0;
  if (optional && switchable) switchable->GetOptionalState(&state);

  std::uint32_t size = 0;
  serializer->GetDataSize(&size);

  // The data text's query decides the result; an empty text is left out.
  const KTwoCallText data = ReadTwoCallText([&](char16_t* buffer, std::uint32_t* length) {
    return serializer->GetPropertyDataToSave(buffer, length);
  });
  if (!FileCarries(element, name.text.c_str()) || !FileCarries(element, data.text.c_str())) {
    if (refused != nullptr) *refused = true;
    return ErrorFailure;
  }

  element->setAttribute(PresetAttribute::kName, name.text.c_str());
  SetDecimalAttribute(element, PresetAttribute::kID, static_cast<std::int32_t>(id));
  element->setAttribute(PresetAttribute::kType, typeName);
  if (optional)
    SetDecimalAttribute(element, PresetAttribute::kFlags, state != 0 ? kFlagsSwitchedOn : kFlagsSwitchedOff);
  SetDecimalAttribute(element, PresetAttribute::kSize, static_cast<std::int32_t>(size));
  if (data.fetched) element->setAttribute(PresetAttribute::kData, data.text.c_str());
  return data.result;
}

}  // namespace Kestrune
