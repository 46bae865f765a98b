// The reader object's identity, reference count, start-up and destruction.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include "parser/CKXercesPresetFileParser.h"
#include "ruvoproperties/IKServicesManager.h"
#include "support/KGuardedCall.h"

namespace Kestrune {

namespace {

// QueryInterface tests the identifiers in this order.
constexpr const _KGUID* kAnsweredInterfaces[] = {
    &iidOf<IKPresetFileParser>(),  &iidOf<IKPresetFileParser2>(), &iidOf<IKPresetFileParser3>(),
    &iidOf<IKPresetFileParser4>(), &iidOf<IKUnknown>(),
};

}  // namespace

CKXercesPresetFileParser::CKXercesPresetFileParser(IKServicesManager* servicesManager)
    : m_servicesManager(KComPtr<IKServicesManager>::Share(servicesManager)) {}

// Every field gives back what it holds; the document goes before the XML library's start-up, by the
// order of the fields.
CKXercesPresetFileParser::~CKXercesPresetFileParser() = default;

KResult CKXercesPresetFileParser::QueryInterface(const _KGUID& iid, void** out) {
  if (out == nullptr) return ErrorInvalidPointer;
  // Taking the lock is the one step here that can throw.
  return GuardedCall(ErrorFailure, [&] {
    ruvo::KLockGuard guard(m_lock);
    for (const _KGUID* answered : kAnsweredInterfaces) {
      if (iid == *answered) {
        *out = static_cast<IKPresetFileParser4*>(this);
        AddRef();
        return ResultOk;
      }
    }
    *out = nullptr;
    return InfoNoInterface;
  });
}

std::uint32_t CKXercesPresetFileParser::AddRef() { return ++m_refCount; }

std::uint32_t CKXercesPresetFileParser::Release() {
  const std::uint32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

KResult CKXercesPresetFileParser::Initialize() {
  ReleaseDocument();
  m_implementation = nullptr;
  // A missing DOM implementation shows up as the failure of the operation that needs it.
  if (m_xmlStartup.Restart()) static_cast<void>(EnsureImplementation());
  return ResultOk;
}

bool CKXercesPresetFileParser::EnsureImplementation() {
  if (m_implementation != nullptr) return true;
  if (!m_xmlStartup.Held()) return false;  // the XML library is not started by this reader
  GuardedCall(ErrorFailure, [&] {
    XMLCh* feature = xercesc::XMLString::transcode("LS");
    m_implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(feature);
    xercesc::XMLString::release(&feature);
    return ResultOk;
  });
  return m_implementation != nullptr;
}

}  // namespace Kestrune
