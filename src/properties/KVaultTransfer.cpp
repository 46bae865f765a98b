// The vault transfer: one `PropertyVault` element into a new vault object, and one vault object as a
// new `PropertyVault` element.
#include "properties/KVaultTransfer.h"

#include <cstdint>
#include <new>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLString.hpp>

#include "KComPtr.h"
#include "format/KPresetFormat.h"
#include "properties/KPropertyClasses.h"
#include "properties/KPropertyCodec.h"
#include "ruvoproperties/IKPropertyPresetInfo.h"
#include "support/KDomAccess.h"
#include "support/KTwoCallText.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// A Property element that says something: attributes, elements or text, which the codec did not make into
// a property.
bool IsUnmadeProperty(const DOMNode* element) {
  if (!XMLString::equals(element->getNodeName(), PresetElement::kProperty)) return false;
  if (element->hasAttributes()) return true;
  for (const DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type == DOMNode::ELEMENT_NODE) return true;
    if ((type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE) &&
        !XMLChar1_0::isAllSpaces(child->getNodeValue(), XMLString::stringLen(child->getNodeValue())))
      return true;
  }
  return false;
}

}  // namespace

KVaultRead ReadVault(bool presetHasVersion, IKServicesManager* services, DOMNode* vaultElement) {
  KVaultRead read;
  if (vaultElement == nullptr || vaultElement->getNodeType() != DOMNode::ELEMENT_NODE) return read;
  // Without a preset version every element would be refused, and an empty vault would stand for
  // settings the file holds.
  if (FirstElementChild(vaultElement) != nullptr && !presetHasVersion) return read;
  read.vault = std::make_unique<CKPropertyVault>(services);
  // Sibling links keep the walk linear; an indexed child list is rescanned on every item. White space
  // and comments of a hand-edited file are no properties.
  for (DOMNode* child = vaultElement->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    // A shortage of memory is no property of the file: the vault would lack what the file holds, so
    // none is made.
    KComPtr<IKProperty> property;
    const KResult made = ReadLibraryProperty(child, services, property.Put());
    if (made == ErrorOutOfMemory) throw std::bad_alloc();
    // A property handed out with a failure could not take its Data as its value: it holds a value the
    // file does not give. A Property made into nothing would be missing from a vault reported as read.
    // Either way the vault is not the file's.
    if (Failed(made) && (property || IsUnmadeProperty(child))) return KVaultRead{};
    // Other elements that make no property (another role's element, as a one-element Media's codec
    // vault) and an empty Property, as a writer leaves one it could not fill, hold no setting here:
    // handed on as null, which the vault passes over.
    if (read.vault->AddProperty(property.Get()) == ErrorOutOfMemory) throw std::bad_alloc();
  }
  read.result = ResultOk;
  const XMLCh* version = AttributeText(vaultElement, PresetAttribute::kVersion);
  if (version != nullptr && *version != 0) {
    read.result = read.vault->SetVaultVersion(version);
    read.versioned = true;
  }
  return read;
}

// ---- Writing

namespace {

bool IsPresetExcluded(IKProperty* property) {
  auto info = KComPtr<IKPropertyPresetInfo>::QueryFrom(property);
  if (!info) return false;
  std::uint32_t presetFlags = 0;
  info->GetPresetFlags(&presetFlags);
  return (presetFlags & KPresetFlag_NotInSomeVaults) != 0;
}

// False when the version is a text the file cannot carry; nothing is written then.
bool CopyVersion(CKPropertyVault& vault, DOMElement* vaultElement) {
  const KTwoCallText version = ReadTwoCallText(
      [&](char16_t* buffer, std::uint32_t* length) { return vault.GetVaultVersion(buffer, length); });
  if (!FileCarries(vaultElement, version.text.c_str())) return false;
  if (version.fetched) vaultElement->setAttribute(PresetAttribute::kVersion, version.text.c_str());
  return true;
}

// A vault with a text no file of the document carries is taken out again whole.
KResult Refuse(DOMElement* owner, DOMElement* vaultElement, bool* refused) {
  owner->removeChild(vaultElement)->release();
  if (refused != nullptr) *refused = true;
  return ErrorFailure;
}

}  // namespace

KResult WriteVault(DOMElement* owner, CKPropertyVault& vault, const KVaultRule& rule, bool* refused,
                   DOMNode* before) {
  DOMDocument* document = owner->getOwnerDocument();
  auto* vaultElement = static_cast<DOMElement*>(
      owner->insertBefore(CreatePresetElement(document, PresetElement::kPropertyVault), before));

  std::uint32_t count = 0;
  KResult status = vault.GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    KComPtr<IKProperty> property;
    status = vault.GetPropertyAt(i, property.Put());
    if (rule.exclusion == KPresetExclusion::Honoured && property && IsPresetExcluded(property.Get()))
      continue;
    std::uint32_t flags = 0;
    if (status == ResultOk && property) status = property->GetPropertyFlags(&flags);
    if (!property) continue;
    if (!HoldsSavedData(property.Get(), &status) || (flags & rule.requiredFlags) != rule.requiredFlags)
      continue;

    DOMElement* element = CreatePresetElement(document, PresetElement::kProperty);
    const bool attach = rule.attach == KAttach::Always || status == ResultOk;
    if (attach) vaultElement->appendChild(element);
    bool textRefused = false;
    status = WritePropertyElement(property.Get(), element, &textRefused);
    // The element of a property whose size query failed is filled but kept out of the file.
    if (!attach) element->release();
    if (textRefused) return Refuse(owner, vaultElement, refused);
  }

  if (!CopyVersion(vault, vaultElement)) return Refuse(owner, vaultElement, refused);
  if (rule.result == KVaultResult::Raw) return status;
  return status == ResultOk ? ResultOk : ErrorFailure;
}

}  // namespace Kestrune
