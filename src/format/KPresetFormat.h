// Names of the preset file's elements and attributes, and the element tree they make.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kestrune {

/// Element names of the preset format, UTF-16 like every name handed to Xerces-C.
namespace PresetElement {
inline constexpr char16_t kRoot[] = u"KestrunePresetFile";
inline constexpr char16_t kHeader[] = u"Header";
inline constexpr char16_t kCustom[] = u"Custom";
inline constexpr char16_t kWriterPreferences[] = u"WriterPreferences";
inline constexpr char16_t kMediaList[] = u"MediaList";
inline constexpr char16_t kMedia[] = u"Media";
inline constexpr char16_t kCodecInfo[] = u"CodecInfo";
inline constexpr char16_t kMuxer[] = u"Muxer";
inline constexpr char16_t kTarget[] = u"Target";
inline constexpr char16_t kMetaData[] = u"MetaData";
inline constexpr char16_t kFilterSettings[] = u"FilterSettings";
inline constexpr char16_t kDeinterlace[] = u"Deinterlace";
inline constexpr char16_t kCrop[] = u"Crop";
inline constexpr char16_t kScaleToFit[] = u"ScaleToFit";
inline constexpr char16_t kEmulateVideo[] = u"EmulateVideo";
inline constexpr char16_t kPreFilters[] = u"PreFilters";
inline constexpr char16_t kPreFilter[] = u"PreFilter";
inline constexpr char16_t kPostEncodeCmds[] = u"PostEncodeCmds";
inline constexpr char16_t kPostEncodeCmd[] = u"PostEncodeCmd";
inline constexpr char16_t kPropertyVault[] = u"PropertyVault";
inline constexpr char16_t kProperty[] = u"Property";
}  // namespace PresetElement

/// Attribute names of the preset format. The schema declares each once, for every element that has it.
namespace PresetAttribute {
inline constexpr char16_t kNamespace[] = u"xmlns";  // the root's; the schema does not declare it
inline constexpr char16_t kName[] = u"Name";
inline constexpr char16_t kComments[] = u"Comments";
inline constexpr char16_t kFourCC[] = u"FourCC";
inline constexpr char16_t kWriterFormatName[] = u"WriterFormatName";
inline constexpr char16_t kVersion[] = u"Version";
inline constexpr char16_t kValue[] = u"Value";
inline constexpr char16_t kMediaFormat[] = u"MediaFormat";
inline constexpr char16_t kID[] = u"ID";
inline constexpr char16_t kFlags[] = u"Flags";
inline constexpr char16_t kType[] = u"Type";
inline constexpr char16_t kSize[] = u"Size";
inline constexpr char16_t kData[] = u"Data";
inline constexpr char16_t kState[] = u"State";
inline constexpr char16_t kApplyDeinterlace[] = u"ApplyDeinterlace";
inline constexpr char16_t kLeft[] = u"Left";
inline constexpr char16_t kTop[] = u"Top";
inline constexpr char16_t kRight[] = u"Right";
inline constexpr char16_t kBottom[] = u"Bottom";
inline constexpr char16_t kZoom[] = u"Zoom";
inline constexpr char16_t kApplyCrop[] = u"ApplyCrop";
inline constexpr char16_t kApplyScaleToFit[] = u"ApplyScaleToFit";
inline constexpr char16_t kDoEmulateVideo[] = u"DoEmulateVideo";
}  // namespace PresetAttribute

/// Every attribute name of the format, each once.
inline constexpr const char16_t* kPresetAttributeNames[] = {
    PresetAttribute::kNamespace,
    PresetAttribute::kName,
    PresetAttribute::kComments,
    PresetAttribute::kFourCC,
    PresetAttribute::kWriterFormatName,
    PresetAttribute::kVersion,
    PresetAttribute::kValue,
    PresetAttribute::kMediaFormat,
    PresetAttribute::kID,
    PresetAttribute::kFlags,
    PresetAttribute::kType,
    PresetAttribute::kSize,
    PresetAttribute::kData,
    PresetAttribute::kState,
    PresetAttribute::kApplyDeinterlace,
    PresetAttribute::kLeft,
    PresetAttribute::kTop,
    PresetAttribute::kRight,
    PresetAttribute::kBottom,
    PresetAttribute::kZoom,
    PresetAttribute::kApplyCrop,
    PresetAttribute::kApplyScaleToFit,
    PresetAttribute::kDoEmulateVideo,
};

/// `Flags` of a `Property` that is switchable, switched on or off; any other number is a plain property.
inline constexpr std::int32_t kFlagsSwitchedOn = 1;
inline constexpr std::int32_t kFlagsSwitchedOff = 2;

/// Target and data of the processing instruction that opens every document the library builds (the
/// trailing blank belongs to the data).
inline constexpr char16_t kDeclarationTarget[] = u"xml";
inline constexpr char16_t kDeclarationData[] = u"version='1.0' encoding='UTF-16' standalone='no' ";

/// The encoding every document is saved in, after a byte-order mark.
inline constexpr char16_t kSavedEncoding[] = u"UTF-16LE";

/// One element of the format and the element it sits in (null for the root).
struct KPresetElementInfo {
  const char16_t* name;
  const char16_t* parent;
  bool inSchema;  // false for the one element the library writes without declaring it
};

/// Every element of the format with its parent, in the order the format lists them. Elements that occur
/// under more than one parent (CodecInfo, PropertyVault) are listed once, under the first.
inline constexpr KPresetElementInfo kPresetElements[] = {
    {PresetElement::kRoot, nullptr, true},
    {PresetElement::kHeader, PresetElement::kRoot, true},
    {PresetElement::kCustom, PresetElement::kHeader, true},
    {PresetElement::kWriterPreferences, PresetElement::kRoot, true},
    {PresetElement::kMediaList, PresetElement::kRoot, true},
    {PresetElement::kMedia, PresetElement::kMediaList, true},
    {PresetElement::kCodecInfo, PresetElement::kMedia, true},
    {PresetElement::kMuxer, PresetElement::kRoot, true},
    {PresetElement::kTarget, PresetElement::kMuxer, true},
    {PresetElement::kMetaData, PresetElement::kRoot, true},
    {PresetElement::kFilterSettings, PresetElement::kRoot, true},
    {PresetElement::kDeinterlace, PresetElement::kFilterSettings, true},
    {PresetElement::kCrop, PresetElement::kFilterSettings, true},
    {PresetElement::kScaleToFit, PresetElement::kFilterSettings, true},
    {PresetElement::kEmulateVideo, PresetElement::kFilterSettings, false},
    {PresetElement::kPreFilters, PresetElement::kRoot, true},
    {PresetElement::kPreFilter, PresetElement::kPreFilters, true},
    {PresetElement::kPostEncodeCmds, PresetElement::kRoot, true},
    {PresetElement::kPostEncodeCmd, PresetElement::kPostEncodeCmds, true},
    {PresetElement::kPropertyVault, PresetElement::kWriterPreferences, true},
    {PresetElement::kProperty, PresetElement::kPropertyVault, true},
};

}  // namespace Kestrune
