// A property object whose answers a test scripts and whose calls it records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IKOptionalProperty.h"
#include "IKProperty.h"
#include "IKPropertyPresetInfo.h"
#include "IKPropertySerializer.h"

namespace ktest {

using namespace Kestrune;

/// Stands in for a property of the host's library where a test must see the codec's or the vault
/// writer's calls, or needs answers no real class gives (a failing size query, a wrapper that answers the
/// optional type twice). Reference-counted; deletes itself at the last Release. Each call is logged by
/// name, setters with their argument ("SetPropertyID(5)").
class KScriptedProperty final : public IKProperty,
                                public IKPropertySerializer,
                                public IKOptionalProperty,
                                public IKPropertyPresetInfo {
 public:
  /// The answers; the defaults describe a savable long-value property.
  struct Script {
    bool answersSerializer = true;
    bool answersOptional = false;
    bool answersPresetInfo = false;
    KDataType type = KDataType_LONG;          // GetPropertyDataType
    KDataType optionalType = KDataType_LONG;  // GetOptionalDataType
    std::uint8_t state = 0;                   // GetOptionalState
    std::u16string name = u"scripted";
    std::uint32_t id = 0;
    std::uint32_t flags = KPropertyFlags_Default;
    KResult flagsResult = ResultOk;
    std::uint32_t presetFlags = 0;
    std::uint32_t dataSize = 4;  // GetDataSize and GetPropertyData with a null buffer
    KResult dataSizeResult = ResultOk;
    std::u16string dataText = u"7";
    KResult dataTextLengthResult = ResultOk;  // GetPropertyDataToSave with a null buffer
    KResult dataTextResult = ResultOk;        // GetPropertyDataToSave with a buffer
    KResult loadResult = ResultOk;            // LoadDirectDataFromPreset
    bool throwsOnDataText = false;            // GetPropertyDataToSave throws std::bad_alloc
  };

  /// A new object with one reference, logging into `log` (which must outlive it).
  KScriptedProperty(const Script& script, std::vector<std::string>& log);
  KScriptedProperty(const KScriptedProperty&) = delete;
  KScriptedProperty& operator=(const KScriptedProperty&) = delete;

  /// The main pointer, as a vault and the codec take it.
  IKProperty* Main() { return static_cast<IKProperty*>(this); }
  /// Scripted objects alive now.
  static int Live();

  KResult QueryInterface(const _KGUID& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) override;
  KResult GetPropertyDescription(char16_t* buffer, std::uint32_t* length) override;
  KResult GetPropertyID(std::uint32_t* id) override;
  KResult GetPropertyGroupID(std::uint32_t* groupId) override;
  KResult GetPropertyDataType(KDataType* type) override;
  KResult GetPropertyDefaultData(void* buffer, std::uint32_t* size) override;
  KResult GetPropertyData(void* buffer, std::uint32_t* size) override;
  KResult SetPropertyData(const void* buffer, std::uint32_t size) override;
  KResult GetPropertyFlags(std::uint32_t* flags) override;
  KResult GetCapabilities(std::uint32_t* capabilities) override;
  KResult CloneProperty(IKProperty** out) override;
  KResult SetProperyMediator(IKPropertyMediator* mediator) override;
  KResult GetObjectId(std::uint32_t* id) override;
  KResult Reset() override;

  KResult GetDataSize(std::uint32_t* size) override;
  KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) override;
  KResult SetPropertyName(const char* name) override;
  KResult SetPropertyID(std::uint32_t id) override;
  KResult SetPropertyDataType(KDataType type) override;
  KResult SetDataSize(std::uint32_t size) override;
  KResult SetPropertyFlag(std::uint32_t flags) override;
  KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) override;

  KResult GetOptionalText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) override;
  KResult SetOptionalText(std::uint32_t index, const char16_t* text) override;
  KResult GetOptionalDataType(KDataType* type) override;
  KResult GetOptionalState(std::uint8_t* state) override;
  KResult SetOptionalState(std::uint8_t state) override;

  KResult SetPresetFlags(std::uint32_t flags) override;
  KResult GetPresetFlags(std::uint32_t* flags) override;

 private:
  ~KScriptedProperty();
  void Log(const std::string& call) { m_log.push_back(call); }

  Script m_script;
  std::vector<std::string>& m_log;
  std::uint32_t m_references = 1;
};

}  // namespace ktest
