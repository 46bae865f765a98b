// A property is carried by its text form, so that every class round-trips without the tool knowing the
// class's value layout.
#include "plugin/property_objects.h"

#include "IKOptionalProperty.h"
#include "IKPropertySerializer.h"
#include "KComPtr.h"
#include "command_line/tool_error.h"
#include "model/data_type_names.h"
#include "model/value_syntax.h"
#include "properties/KPropertyClasses.h"
#include "support/KTwoCallText.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Converts properties and vaults between the tool's model and the library's objects, in both
// directions. VaultModelOf walks a vault by index and reads each object through ReadProperty;
// MakeVault goes the other way, building each object with MakeProperty and adding it to a new
// vault. Values are loaded from text, so a wrong value shows up as a failed load. WhyNotAValue and
// SaveLeavesOut use ReadAsValue, which answers null where MakeProperty throws, while CheckProperty
// and SizeOfData build an object only to learn something from it.
std::string TypeLabel(KDataType type) {
  const std::string name = DataTypeName(type);
  return name.empty() ? "number " + std::to_string(type) : name;
}

std::string NotAValue(KDataType type, const std::string& data) {
  return "\"" + data + "\" is not a value of a " + TypeLabel(type) + " property" +
         (ValueForm(type).empty() ? "" : " (expected " + ValueForm(type) + ")");
}

std::optional<Property> ReadProperty(IKProperty* object) {
  // An object without a serializer cannot be read at all, and the empty result lets the caller
  // keep its place in the list.
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(object);
  if (!serializer) return std::nullopt;
  Property property;
  const auto name = ReadTwoCallText([&](char16_t* b, std::uint32_t* l) {
                      return serializer->GetPropertyName(b, l);
                    }).Value();
  if (name) property.name = ToUtf8(*name);
  serializer->GetPropertyID(&property.id);
  serializer->GetPropertyDataType(&property.type);
  if (property.type == KDataType_OPTIONAL) {
    // A switchable property answers OPTIONAL and names the type it wraps when asked; one that cannot
    // be asked is saved switched off.
    std::uint8_t state = 0;
    if (auto switchable = KComPtr<IKOptionalProperty>::QueryFrom(object)) {
      switchable->GetOptionalDataType(&property.type);
      switchable->GetOptionalState(&state);
    }
    // This is set only for an OPTIONAL property, so having a value at all is what marks a property
    // as switchable. A switched-off one that wraps a FLOAT ends as type FLOAT with switchedOn
    // false; one that cannot be asked keeps the type OPTIONAL.
    property.switchedOn = state != 0;
  }
  std::uint32_t size = 0;
  serializer->GetDataSize(&size);
  property.size = size;
  const auto data = ReadTwoCallText([&](char16_t* b, std::uint32_t* l) {
                      return serializer->GetPropertyDataToSave(b, l);
                    }).Value();
  if (data) property.data = ToUtf8(*data);
  return property;
}

KComPtr<IKProperty> MakeProperty(const Property& model, IKServicesManager* services,
                                 const std::string& where) {
  // Both type checks run before an object exists, so their messages can name the type. UNKNOWN is
  // let through although it has no text form of its own.
  if (!HasTypeText(model.type) && model.type != KDataType_UNKNOWN)
    throw ToolError(where + ": a property of type " + TypeLabel(model.type) +
                    " cannot be stored in a preset");
  const bool switchable = model.switchedOn.has_value();
  if (switchable && !CanBeSwitchable(model.type))
    throw ToolError(where + ": a property of type " + TypeLabel(model.type) + " cannot be switchable");
  auto object = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(model.type, switchable, services));
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(object.Get());
  if (!serializer) throw ToolError(where + ": the property library's object has no serializer");

  // The order a preset read uses: type, state, name, identifier, size, value.
  serializer->SetPropertyDataType(model.type);
  if (switchable) {
    auto state = KComPtr<IKOptionalProperty>::QueryFrom(object.Get());
    if (state) state->SetOptionalState(*model.switchedOn ? 1 : 0);
  }
  ToUtf16(model.name);  // refuses a name that is not UTF-8, the 8-bit form names take
  serializer->SetPropertyName(model.name.c_str());
  serializer->SetPropertyID(model.id);
  // An absent size is not set. SizeOfData depends on this: it clears the size so that GetDataSize
  // answers for the loaded value and not for a stored number.
  if (model.size) serializer->SetDataSize(*model.size);
  const std::u16string data = ToUtf16(model.data);
  // The length is counted in UTF-16 units, not in the bytes of the model's string: "é" is two
  // bytes in the model but one unit here.
  if (Failed(serializer->LoadDirectDataFromPreset(data.c_str(), static_cast<std::uint32_t>(data.size()))))
    throw ToolError(where + ": " + NotAValue(model.type, model.data));
  serializer->SetPropertyFlag(KPropertyFlags_Default);
  return object;
}

}  // namespace

Vault VaultModelOf(CKPropertyVault& vault) {
  Vault model;
  const auto version =
      ReadTwoCallText([&](char16_t* b, std::uint32_t* l) { return vault.GetVaultVersion(b, l); }).Value();
  if (version) model.version = ToUtf8(*version);
  std::uint32_t count = 0;
  vault.GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    KComPtr<IKProperty> object;
    vault.GetPropertyAt(i, object.Put());
    // A slot with no object, or with one that cannot be read, stays as an empty entry, so index i
    // in the model is still index i in the vault. MakeVault skips such entries.
    model.properties.push_back(object ? ReadProperty(object.Get()) : std::nullopt);
  }
  return model;
}

namespace {

// The object a preset read makes of a `Property` of `type` and `data`, or null when it makes none or the
// object does not take `data` as its value: the type and the state come first, as in the read.
KComPtr<IKProperty> ReadAsValue(KDataType type, std::optional<bool> switchedOn, const std::string& data) {
  // No name, identifier or size is set and no service manager is passed, since only the fit of
  // type, state and text is in question. The type checks of MakeProperty are not made here either.
  auto object = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(type, switchedOn.has_value(), nullptr));
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(object.Get());
  if (!serializer) return {};
  serializer->SetPropertyDataType(type);
  if (switchedOn) {
    if (auto state = KComPtr<IKOptionalProperty>::QueryFrom(object.Get()))
      state->SetOptionalState(*switchedOn ? 1 : 0);
  }
  const std::u16string text = ToUtf16(data);
  if (!Succeeded(serializer->LoadDirectDataFromPreset(text.c_str(), static_cast<std::uint32_t>(text.size()))))
    return {};
  return object;
}

}  // namespace

std::optional<std::string> WhyNotAValue(KDataType type, std::optional<bool> switchedOn,
                                        const std::string& data) {
  if (ReadAsValue(type, switchedOn, data)) return std::nullopt;
  return NotAValue(type, data);
}

bool SaveLeavesOut(KDataType type, std::optional<bool> switchedOn, const std::string& data) {
  const KComPtr<IKProperty> object = ReadAsValue(type, switchedOn, data);
  return object && !HoldsSavedData(object.Get());
}

void CheckProperty(const Property& model, IKServicesManager* services, const std::string& where) {
  // The object is dropped at once. Going through MakeProperty makes the answer and the message the
  // same as those MakeVault would give for this property.
  MakeProperty(model, services, where);
}

std::optional<std::uint32_t> SizeOfData(const Property& model, IKServicesManager* services) {
  // The size is cleared on a copy, as a stored one would be set on the object before its value is
  // loaded.
  Property unsized = model;
  unsized.size.reset();
  try {
    auto object = MakeProperty(unsized, services, unsized.name);
    // MakeProperty has already thrown if the object has no serializer, so the query is not tested
    // again.
    auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(object.Get());
    std::uint32_t size = 0;
    serializer->GetDataSize(&size);
    return size;
  } catch (const ToolError&) {
    return std::nullopt;
  }
}

std::unique_ptr<CKPropertyVault> MakeVault(const Vault& model, IKServicesManager* services,
                                           const std::string& where) {
  auto vault = std::make_unique<CKPropertyVault>(services);
  for (std::size_t i = 0; i < model.properties.size(); ++i) {
    const auto& property = model.properties[i];
    // An entry the reader could not make has nothing that could be written.
    if (!property) continue;
    // The index is the position in the model, skipped entries included. With entry 0 unreadable, a
    // fault in the next one is reported under ".properties[1]", followed by the name in brackets
    // if it has one.
    std::string name = where + ".properties[" + std::to_string(i) + "]";
    if (!property->name.empty()) name += " (" + property->name + ")";
    auto object = MakeProperty(*property, services, name);
    if (Failed(vault->AddProperty(object.Get())))
      throw ToolError(name + ": the vault does not take the property");
  }
  // Without a version in the model the new vault keeps whatever its constructor gave it.
  if (model.version) vault->SetVaultVersion(ToUtf16(*model.version).c_str());
  return vault;
}

}  // namespace kpreset
