// A property object whose answers a test scripts and whose calls it records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IKOptionalProperty.h"
#include "IKPropertySerializer.h"
#include "ruvoproperties/IKProperty.h"
#include "ruvoproperties/IKPropertyPresetInfo.h"
#include "support/KUnknownObject.h"

namespace ktest {

/// Stands in for a property of the host's library where a test must see the codec's or the vault
/// writer's calls, or needs answers no real class gives (a failing size query, a wrapper that answers the
/// optional type twice). Reference-counted; deletes itself at the last Release. Each call is logged by
/// name, setters with their argument ("SetPropertyID(5)").
class KScriptedProperty final
    : public Kestrune::KUnknownObject<Kestrune::KRefCounting::kOwning, Kestrune::IKProperty,
                                      Kestrune::IKPropertySerializer, Kestrune::IKOptionalProperty,
                                      Kestrune::IKPropertyPresetInfo> {
 public:
  /// The answers; the defaults describe a savable long-value property.
  struct Script {
    bool answersSerializer = true;
    bool answersOptional = false;
    bool answersPresetInfo = false;
    Kestrune::KDataType type = Kestrune::KDataType_LONG;          // GetPropertyDataType
    Kestrune::KDataType optionalType = Kestrune::KDataType_LONG;  // GetOptionalDataType
    std::uint8_t state = 0;                                       // GetOptionalState
    std::u16string name = u"scripted";
    std::uint32_t id = 0;
    std::uint32_t flags = Kestrune::KPropertyFlags_Default;
    Kestrune::KResult flagsResult = Kestrune::ResultOk;
    std::uint32_t presetFlags = 0;
    std::uint32_t dataSize = 4;  // GetDataSize and GetPropertyData with a null buffer
    Kestrune::KResult dataSizeResult = Kestrune::ResultOk;
    std::u16string dataText = u"7";
    Kestrune::KResult dataTextLengthResult = Kestrune::ResultOk;  // GetPropertyDataToSave with a null buffer
    Kestrune::KResult dataTextResult = Kestrune::ResultOk;        // GetPropertyDataToSave with a buffer
    Kestrune::KResult loadResult = Kestrune::ResultOk;            // LoadDirectDataFromPreset
    bool throwsOnDataText = false;  // GetPropertyDataToSave throws std::bad_alloc
  };

  /// A new object with one reference, logging into `log` (which must outlive it).
  KScriptedProperty(const Script& script, std::vector<std::string>& log);
  KScriptedProperty(const KScriptedProperty&) = delete;
  KScriptedProperty& operator=(const KScriptedProperty&) = delete;

  /// The main pointer, as a vault and the codec take it.
  Kestrune::IKProperty* Main() { return static_cast<Kestrune::IKProperty*>(this); }
  /// Scripted objects alive now.
  static int Live();

  /// Logged; the interfaces the script turns off are not answered.
  Kestrune::KResult QueryInterface(const Kestrune::_KGUID& iid, void** out) override;

  Kestrune::KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) override;
  Kestrune::KResult GetPropertyDescription(char16_t* buffer, std::uint32_t* length) override;
  Kestrune::KResult GetPropertyID(std::uint32_t* id) override;
  Kestrune::KResult GetPropertyGroupID(std::uint32_t* groupId) override;
  Kestrune::KResult GetPropertyDataType(Kestrune::KDataType* type) override;
  Kestrune::KResult GetPropertyDefaultData(void* buffer, std::uint32_t* size) override;
  Kestrune::KResult GetPropertyData(void* buffer, std::uint32_t* size) override;
  Kestrune::KResult SetPropertyData(const void* buffer, std::uint32_t size) override;
  Kestrune::KResult GetPropertyFlags(std::uint32_t* flags) override;
  Kestrune::KResult GetCapabilities(std::uint32_t* capabilities) override;
  Kestrune::KResult CloneProperty(Kestrune::IKProperty** out) override;
  Kestrune::KResult SetProperyMediator(Kestrune::IKPropertyMediator* mediator) override;
  Kestrune::KResult GetObjectId(std::uint32_t* id) override;
  Kestrune::KResult Reset() override;

  Kestrune::KResult GetDataSize(std::uint32_t* size) override;
  Kestrune::KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) override;
  Kestrune::KResult SetPropertyName(const char* name) override;
  Kestrune::KResult SetPropertyID(std::uint32_t id) override;
  Kestrune::KResult SetPropertyDataType(Kestrune::KDataType type) override;
  Kestrune::KResult SetDataSize(std::uint32_t size) override;
  Kestrune::KResult SetPropertyFlag(std::uint32_t flags) override;
  Kestrune::KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) override;

  Kestrune::KResult GetOptionalText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) override;
  Kestrune::KResult SetOptionalText(std::uint32_t index, const char16_t* text) override;
  Kestrune::KResult GetOptionalDataType(Kestrune::KDataType* type) override;
  Kestrune::KResult GetOptionalState(std::uint8_t* state) override;
  Kestrune::KResult SetOptionalState(std::uint8_t state) override;

  Kestrune::KResult SetPresetFlags(std::uint32_t flags) override;
  Kestrune::KResult GetPresetFlags(std::uint32_t* flags) override;

 private:
  ~KScriptedProperty() override;
  void Log(const std::string& call) { m_log.push_back(call); }

  Script m_script;
  std::vector<std::string>& m_log;
};

}  // namespace ktest
