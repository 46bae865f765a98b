// The filter settings: deinterlacing, cropping and video emulation under FilterSettings.
#include <string_view>
#include <utility>

#include <xercesc/dom/DOM.hpp>

#include "KCropRect.h"
#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KCachedSection.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// A setting held in one flag attribute of its own element.
struct FlagSetting {
  const XMLCh* element;
  const XMLCh* attribute;
};

constexpr FlagSetting kDeinterlace{PresetElement::kDeinterlace, PresetAttribute::kApplyDeinterlace};
constexpr FlagSetting kEmulateVideo{PresetElement::kEmulateVideo, PresetAttribute::kDoEmulateVideo};

// The first element child called `name`. Loaded elements carry a local name; those the setters create
// without namespaces have only a node name, and must be found too so that a setting reads back in one
// reader.
DOMElement* FindSetting(const DOMElement* settings, std::u16string_view name) {
  for (DOMElement* child = FirstElementChild(settings); child != nullptr; child = NextElementSibling(child)) {
    const XMLCh* childName = child->getLocalName();
    if (childName == nullptr) childName = child->getNodeName();
    if (childName != nullptr && name == childName) return child;
  }
  return nullptr;
}

// A setter writes its attributes into the element of its name that the getters read: one appended
// behind it would never be read. That element keeps its place and what it holds (a hand-edited file's
// comments); later elements of the name stay as they are. A setting the section lacks is appended.
template <class Fill>
KResult PutSetting(const KCachedSection& settings, const XMLCh* name, Fill fill) {
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* parent = settings.Open();
    if (parent == nullptr) return ErrorFailure;
    if (DOMElement* earlier = FindSetting(parent, name)) {
      fill(earlier);
      return ResultOk;
    }
    DOMElement* child = CreatePresetElement(settings.document, name);
    fill(child);
    parent->appendChild(child);
    settings.Commit(parent);
    return ResultOk;
  });
}

// Reads a flag attribute's low 8 bits into `flag`; absent leaves it as it is.
KResult ReadFlag(const DOMNode* setting, const XMLCh* attribute, std::uint8_t& flag) {
  const XMLCh* text = AttributeText(setting, attribute);
  if (text == nullptr) return ResultOk;
  std::int32_t value = 0;
  if (Failed(ParseDecimal(text, value))) return ErrorFailure;
  flag = static_cast<std::uint8_t>(value);
  return ResultOk;
}

KResult SetFlagSetting(const KCachedSection& settings, const FlagSetting& setting, std::uint8_t flag) {
  return PutSetting(settings, setting.element,
                    [&](DOMElement* child) { SetDecimalAttribute(child, setting.attribute, flag); });
}

KResult GetFlagSetting(const DOMElement* settings, const FlagSetting& setting, std::uint8_t* flag) {
  if (flag == nullptr) return ErrorInvalidPointer;
  *flag = 0;
  if (settings == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const DOMNode* match = FindSetting(settings, setting.element);
    if (match == nullptr || AttributeText(match, setting.attribute) == nullptr) return InfoNotFound;
    return ReadFlag(match, setting.attribute, *flag);
  });
}

}  // namespace

KResult CKXercesPresetFileParser::SetDeinterlace(std::uint8_t apply) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  return SetFlagSetting(Section(m_filterSettings, PresetElement::kFilterSettings), kDeinterlace, apply);
}

KResult CKXercesPresetFileParser::GetDeinterlace(std::uint8_t* apply) {
  return GetFlagSetting(m_filterSettings, kDeinterlace, apply);
}

KResult CKXercesPresetFileParser::SetEmulateVideo(std::uint8_t emulate) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  return SetFlagSetting(Section(m_filterSettings, PresetElement::kFilterSettings), kEmulateVideo, emulate);
}

KResult CKXercesPresetFileParser::GetEmulateVideo(std::uint8_t* emulate) {
  return GetFlagSetting(m_filterSettings, kEmulateVideo, emulate);
}

KResult CKXercesPresetFileParser::SetCrop(std::uint8_t apply, const KCropRect* rect, std::uint8_t zoom) {
  if (rect == nullptr) return ErrorInvalidPointer;
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  // The attribute order (rectangle, zoom, apply) is the stored files' order, not the argument order.
  return PutSetting(Section(m_filterSettings, PresetElement::kFilterSettings), PresetElement::kCrop,
                    [&](DOMElement* crop) {
                      SetDecimalAttribute(crop, PresetAttribute::kLeft, rect->left);
                      SetDecimalAttribute(crop, PresetAttribute::kTop, rect->top);
                      SetDecimalAttribute(crop, PresetAttribute::kRight, rect->right);
                      SetDecimalAttribute(crop, PresetAttribute::kBottom, rect->bottom);
                      SetDecimalAttribute(crop, PresetAttribute::kZoom, zoom);
                      SetDecimalAttribute(crop, PresetAttribute::kApplyCrop, apply);
                    });
}

KResult CKXercesPresetFileParser::GetCrop(std::uint8_t* apply, KCropRect* rect, std::uint8_t* zoom) {
  if (apply == nullptr || rect == nullptr || zoom == nullptr) return ErrorInvalidPointer;
  *apply = 0;
  *rect = KCropRect{0, 0, 0, 0};
  *zoom = 0;
  if (m_filterSettings == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const DOMNode* crop = FindSetting(m_filterSettings, PresetElement::kCrop);
    if (crop == nullptr) return InfoNotFound;
    // Read everything first so that one unreadable attribute leaves every output at its zero.
    KCropRect margins{0, 0, 0, 0};
    std::uint8_t zoomFlag = 0;
    std::uint8_t applyFlag = 0;
    const std::pair<const XMLCh*, std::int32_t*> sides[] = {{PresetAttribute::kLeft, &margins.left},
                                                            {PresetAttribute::kTop, &margins.top},
                                                            {PresetAttribute::kRight, &margins.right},
                                                            {PresetAttribute::kBottom, &margins.bottom}};
    for (const auto& [name, side] : sides) {
      const XMLCh* text = AttributeText(crop, name);
      if (text != nullptr && Failed(ParseDecimal(text, *side))) return ErrorFailure;
    }
    if (Failed(ReadFlag(crop, PresetAttribute::kZoom, zoomFlag)) ||
        Failed(ReadFlag(crop, PresetAttribute::kApplyCrop, applyFlag)))
      return ErrorFailure;
    *rect = margins;
    *zoom = zoomFlag;
    *apply = applyFlag;
    return ResultOk;
  });
}

}  // namespace Kestrune
