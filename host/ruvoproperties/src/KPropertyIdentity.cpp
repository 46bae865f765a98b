// The one QueryInterface of every property class.
#include "KPropertyIdentity.h"

namespace Kestrune::property_identity {

KResult Answer(const _KGUID& iid, void** out, IKProperty* main, const _KGUID& typeIid,
               IKPropertySerializer* serializer, IKPropertyPresetInfo* presetInfo) {
  if (out == nullptr) return ErrorInvalidPointer;
  void* answer = nullptr;
  if (iid == iidOf<IKUnknown>()) {
    answer = static_cast<IKUnknown*>(main);
  } else if (iid == iidOf<IKProperty>() || iid == typeIid) {
    answer = main;
  } else if (iid == iidOf<IKPropertySerializer>()) {
    answer = serializer;
  } else if (iid == iidOf<IKPropertyPresetInfo>()) {
    answer = presetInfo;
  }
  *out = answer;
  if (answer == nullptr) return InfoNoInterface;
  main->AddRef();
  return ResultOk;
}

}  // namespace Kestrune::property_identity
