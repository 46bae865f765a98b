// The schema text, in the twelve chunks the library writes it in.
#include "format/KPresetSchema.h"

namespace Kestrune {

namespace {

// Every character counts: the separators (tabs, line feeds, one stray space) belong to the file's exact
// text, so none of this is reformatted or tidied.
constexpr const char* kChunks[kSchemaChunkCount] = {
    // 1: XML declaration
    "<?xml version = \"1.0\" encoding = \"UTF-16\"?>",
    // 2: schema start tag; header and custom entries
    "<Schema name=\"KestrunePresetSchema\"        xmlns=\"urn:schemas-microsoft-com:xml-data\" "
    "\t\txmlns:dt=\"urn:schemas-microsoft-com:datatypes\">\t\t"
    "<AttributeType name=\"FourCC\" \tdt:type=\"string\" required=\"no\"/>\t\t"
    "<AttributeType name=\"Name\" \tdt:type=\"string\" required=\"no\"/>\t\t"
    "<AttributeType name=\"Value\"\tdt:type=\"string\" required=\"no\"/>\t\t"
    "<AttributeType name=\"Comments\"  dt:type=\"string\" required=\"no\"/>\t\t"
    "<AttributeType name=\"WriterFormatName\" \tdt:type=\"string\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"Version\" \tdt:type=\"string\" required=\"no\"/>\t\t"
    "<ElementType name=\"Custom\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Name\" required=\"yes\"/>\t\t"
    "<attribute type=\"Value\" required=\"yes\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"Header\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Name\"/>\t\t"
    "<attribute type=\"Comments\"/>\t\t"
    "<attribute type=\"FourCC\"/>\t\t"
    "<attribute type=\"WriterFormatName\" />\t\t"
    "<attribute type=\"Version\" required=\"yes\" />\t\t"
    "<element type=\"Custom\" minOccurs=\"0\" maxOccurs=\"*\"/>\t\t"
    "</ElementType>\n",
    // 3: properties, property vaults, writer preferences
    "<AttributeType name=\"ID\" \tdt:type=\"ui4\" \trequired=\"no\"/>\t\t"
    "<AttributeType name=\"Flags\" \tdt:type=\"ui4\" \trequired=\"no\"/>\t\t"
    "<AttributeType name=\"Type\" \tdt:type=\"string\" \trequired=\"yes\"/>\t\t"
    "<AttributeType name=\"Size\" \tdt:type=\"int\" \trequired=\"yes\"/>\t\t"
    "<AttributeType name=\"Data\" \tdt:type=\"string\" required=\"yes\"/>\t\t"
    "<ElementType name=\"Property\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Name\" />\t\t"
    "<attribute type=\"ID\" required=\"yes\" />\t\t"
    "<attribute type=\"Flags\"/>\t\t"
    "<attribute type=\"Type\"/>\t\t"
    "<attribute type=\"Size\"/>\t\t"
    "<attribute type=\"Data\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"PropertyVault\" content=\"eltOnly\">\t\t"
    "<attribute type=\"Version\" required=\"no\" />\t\t"
    "<element type=\"Property\" minOccurs=\"0\" maxOccurs=\"*\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"WriterPreferences\" content=\"eltOnly\">\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "</ElementType>\n",
    // 4: codec entries
    "<AttributeType name=\"MediaFormat\" dt:type=\"string\" required=\"no\"/>\t\t"
    "<ElementType name=\"CodecInfo\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Name\" />\t\t"
    "<attribute type=\"MediaFormat\" required=\"no\" />\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "</ElementType>\n",
    // 5: media, media list, muxer targets
    "<ElementType name=\"Media\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"MediaFormat\" required=\"yes\" />\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"CodecInfo\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"MediaList\" content=\"eltOnly\">\t\t"
    "<element type=\"Media\" minOccurs=\"1\" maxOccurs=\"*\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"Target\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Name\" />\t\t"
    "<attribute type=\"ID\" />\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"CodecInfo\" minOccurs=\"0\" maxOccurs=\"*\" />\t\t"
    "</ElementType>\n",
    // 6: muxer, metadata
    "<ElementType name=\"Muxer\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"Target\" minOccurs=\"0\" maxOccurs=\"*\" />\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"MetaData\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type = \"Value\" required = \"yes\" />\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"*\" />\t\t"
    "</ElementType>\n",
    // 7: deinterlace
    "<AttributeType name=\"ApplyDeinterlace\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<ElementType name=\"Deinterlace\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"ApplyDeinterlace\" />\t\t"
    "</ElementType>\n",
    // 8: crop
    "<AttributeType name=\"Left\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"Top\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"Right\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"Bottom\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"Zoom\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<AttributeType name=\"ApplyCrop\" dt:type=\"ui4\" required=\"no\"/>\t\t"
    "<ElementType name=\"Crop\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"Left\" />\t\t"
    "<attribute type=\"Top\" />\t\t"
    "<attribute type=\"Right\" />\t\t"
    "<attribute type=\"Bottom\" />\t\t"
    "<attribute type=\"Zoom\" />\t\t"
    "<attribute type=\"ApplyCrop\" />\t\t"
    "</ElementType>\n",
    // 9: scale to fit
    "<AttributeType name=\"ApplyScaleToFit\" dt:type=\"ui4\" required=\"yes\"/>\t\t"
    "<ElementType name=\"ScaleToFit\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"ApplyScaleToFit\" />\t\t"
    "</ElementType>\n",
    // 10: filter settings
    "<ElementType name=\"FilterSettings\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<element type=\"Deinterlace\" minOccurs=\"0\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"Crop\" minOccurs=\"0\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"ScaleToFit\" minOccurs=\"0\" maxOccurs=\"1\"/>\t\t"
    "</ElementType>\n",
    // 11: pre-filters (ends without a separator)
    "<AttributeType name=\"State\" dt:type=\"ui4\" required=\"yes\" />\t\t"
    "<ElementType name=\"PreFilter\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"ID\" />\t\t"
    "<attribute type=\"State\"/>\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\" />\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"PreFilters\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"State\"/>\t\t"
    "<element type=\"PreFilter\" minOccurs=\"1\" maxOccurs=\"*\" />\t\t"
    "</ElementType>",
    // 12: post-encode commands, the root element, schema end tag
    "<ElementType name=\"PostEncodeCmd\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"ID\" />\t\t"
    "<element type=\"PropertyVault\" minOccurs=\"1\" maxOccurs=\"1\" />\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"PostEncodeCmds\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<attribute type=\"State\"/>\t\t"
    "<element type=\"PostEncodeCmd\" minOccurs=\"1\" maxOccurs=\"*\"/>\t\t"
    "</ElementType>\t\t"
    "<ElementType name=\"KestrunePresetFile\" content=\"eltOnly\" order=\"seq\">\t\t"
    "<element type=\"Header\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"WriterPreferences\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"MediaList\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"Muxer\" minOccurs=\"1\" maxOccurs=\"1\"/>\t\t"
    "<element type=\"MetaData\" minOccurs=\"0\" maxOccurs=\"1\" />\t\t"
    "<element type=\"FilterSettings\" minOccurs=\"0\" maxOccurs=\"1\" />\t\t"
    "<element type=\"PreFilters\" minOccurs=\"0\" maxOccurs=\"1\" />\t\t"
    "<element type=\"PostEncodeCmds\" minOccurs=\"0\" maxOccurs=\"1\" /> \t\t"
    "</ElementType>\t\t\n\t\t"
    "</Schema>"};

}  // namespace

const char* const* SchemaChunks() { return kChunks; }

std::string SchemaText() {
  std::string text;
  for (const char* chunk : kChunks) text += chunk;
  return text;
}

std::string SchemaFileBytes() {
  std::string bytes = "\xFF\xFE";
  bytes.reserve(kSchemaFileSize);
  for (const char c : SchemaText()) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

}  // namespace Kestrune
