// Every rule `check` applies, with what it finds in a line: the help, the manual page and --deviation
// read this one list.
#include "check_rules.h"

namespace kpreset {

// Builds two lists that live until the program ends: the table of rules, and the names of those
// rules whose kind is Deviation. The second is filtered out of the first, so a rule's kind is set
// in one place and the two lists cannot disagree. Each is made on the first call to its function,
// and later calls return the same object by const reference. The functions may be called in either
// order, since KnownDeviationRules fetches the table itself.
const std::vector<CheckRule>& CheckRules() {
  using K = FindingKind;
  // An entry's kind has an effect beyond its wording: marking it K::Deviation also puts its name
  // into the list KnownDeviationRules returns. Entries need not be grouped by kind; kTypeName, a
  // Loss, stands among Plain ones. The kind does not tell a warning from the rest: kFlagBits and
  // kUndeclaredElement are both Plain, and only the wording of the first says "(warning)".
  static const std::vector<CheckRule> rules = {
      {Rule::kUnreadableFile, K::Plain, "the file cannot be read"},
      {Rule::kNoPresets, K::Plain, "a path named on the command line holds no *.kpreset file"},
      {Rule::kNotWellFormed, K::Plain, "the file is no XML document (or is kpreset's JSON form, JSON, text)"},
      {Rule::kNotLoadable, K::Plain,
       "XML the reader refuses to load (another root element, a document type, too deep)"},
      {Rule::kEncodingDeclaration, K::Plain,
       "a declared encoding the bytes overrule; read as the bytes say (warning)"},
      {Rule::kUndeclaredElement, K::Plain, "an element the schema does not declare"},
      {Rule::kUndeclaredAttribute, K::Plain, "an attribute the schema does not declare for its element"},
      {Rule::kRequiredAttribute, K::Plain, "an element lacks an attribute the schema requires"},
      {Rule::kAttributeType, K::Plain, "an attribute is not a number of the schema's type (ui4, int, i4)"},
      {Rule::kChildNotAllowed, K::Plain, "a child element its parent's content model does not allow"},
      {Rule::kChildOrder, K::Plain, "child elements in another order than the schema's"},
      {Rule::kMissingChild, K::Plain, "an element lacks a child the schema requires"},
      {Rule::kTooMany, K::Plain, "more children of one kind than the schema allows"},
      {Rule::kOneOf, K::Plain, "an element that must hold exactly one of its declared children"},
      {Rule::kTypeName, K::Loss, "a Property Type the reader does not know, whose name a save does not keep"},
      {Rule::kNamelessType, K::Plain, "a Property Type written for a data type without a name (warning)"},
      {Rule::kFlagBits, K::Plain, "a flag above 8 bits, of which the reader keeps the low 8 (warning)"},
      {Rule::kPlainFlags, K::Plain,
       "Property Flags other than 1 or 2, or on a type without a switchable form: read as a plain property "
       "(warning)"},
      {Rule::kMediaFormat, K::Plain, "a MediaFormat other than Audio or Video (warning)"},
      {Rule::kRootXmlns, K::Deviation,
       "the root's xmlns, which the library writes and its schema does not declare"},
      {Rule::kWrittenUndeclared, K::Deviation,
       "an element the library writes that its schema does not declare"},
      {Rule::kRepeatedByLibrary, K::Deviation,
       "a further MetaData, Deinterlace or Crop, appended on every call"},
      {Rule::kBuiltWithoutChildren, K::Deviation,
       "a Media the library built without its vault and codec yet"},
      {Rule::kEmptyData, K::Deviation, "a Property without Data, as the library writes an empty value"},
      {Rule::kNegativeUnsigned, K::Deviation, "a negative ui4, as the library writes numbers from 2^31 up"},
      {Rule::kUnreadElement, K::Loss, "an element the reader never reads"},
      {Rule::kFurtherSection, K::Loss, "a second section of one kind; the reader reads the first"},
      {Rule::kSecondStream, K::Loss,
       "a second Audio or Video stream; the reader reaches the first of each kind"},
      {Rule::kUnreadStream, K::Loss, "a Media whose MediaFormat the reader does not recognise"},
      {Rule::kSecondTargetCodec, K::Loss, "a second codec entry of one kind in a Target"},
      {Rule::kUnreadCodec, K::Loss, "a Target codec entry without a vault"},
      {Rule::kDroppedProperty, K::Loss,
       "a Property the reader cannot make, for which it hands out none of the vault; another element it "
       "leaves out of a vault"},
      {Rule::kUnreadNumber, K::Loss, "a number attribute the reader cannot read as a number"},
      {Rule::kUnreadValue, K::Loss,
       "a Property Data its type cannot take, for which the reader hands out none of the vault"},
      {Rule::kUnreadText, K::Loss, "text inside an element; the reader reads only elements and attributes"},
      {Rule::kUnreadAttribute, K::Loss, "an attribute of a read element that the reader never reads"},
      {Rule::kNoPresetVersion, K::Loss, "properties in a preset whose Header has no Version; none is read"},
      {Rule::kUnsavedProperty, K::Loss,
       "a Property whose value holds no data (empty custom data), which no save writes again"},
  };
  // The vector is static, so the reference stays valid after the return and callers need no copy.
  return rules;
}

// Keeps the table's order and holds its own copies of the names as strings. A new Deviation entry
// in the table appears here with no change to this function.
const std::vector<std::string>& KnownDeviationRules() {
  // The lambda runs once, when the static is first initialised, which lets the finished list be
  // const.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> found;
    // Only the kind is tested, not the place in the table. As the table stands this yields six
    // names, from kRootXmlns to kNegativeUnsigned.
    for (const CheckRule& rule : CheckRules())
      if (rule.kind == FindingKind::Deviation) found.push_back(rule.name);
    return found;
  }();
  return names;
}

}  // namespace kpreset
