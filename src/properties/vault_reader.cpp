// The vault reader: one `PropertyVault` element into a new vault object.
#include <new>

#include <xercesc/dom/DOM.hpp>

#include "KComPtr.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KDomAccess.h"
#include "properties/KVaultTransfer.h"

using namespace xercesc;

namespace Kestrune {

KVaultRead ReadVault(CKXercesPresetFileParser& reader, IKServicesManager* services, DOMNode* vaultElement) {
  KVaultRead read;
  if (vaultElement == nullptr || vaultElement->getNodeType() != DOMNode::ELEMENT_NODE) return read;
  read.vault = std::make_unique<CKPropertyVault>(services);
  // Sibling links keep the walk linear; an indexed child list is rescanned on every item. White space
  // and comments of a hand-edited file are no properties.
  for (DOMNode* child = vaultElement->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    // A failed element is handed on as null; the vault decides what an empty entry means. A shortage
    // of memory is no property of the file: the vault would lack what the file holds, so none is made.
    KComPtr<IKProperty> property;
    if (reader.CreatePropertyFromElement(child, property.Put()) == ErrorOutOfMemory ||
        read.vault->AddProperty(property.Get()) == ErrorOutOfMemory)
      throw std::bad_alloc();
  }
  read.result = ResultOk;
  const XMLCh* version = AttributeText(vaultElement, u"Version");
  if (version != nullptr && *version != 0) {
    read.result = read.vault->SetVaultVersion(version);
    read.versioned = true;
  }
  return read;
}

}  // namespace Kestrune
