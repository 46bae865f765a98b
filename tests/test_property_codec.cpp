// One Property element into one property object and back: classes, data types, states, number forms.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include "format/KDataTypeNames.h"
#include "ktest/KPresetXml.h"
#include "ktest/KPropertyTesting.h"
#include "ktest/KPropertyText.h"
#include "ktest/KScriptedProperty.h"
#include "ktest/KTestReader.h"
#include "properties/CKOptionalProperty.h"
#include "properties/KPropertyClasses.h"
#include "properties/KPropertyCodec.h"
#include "ruvoproperties/ruvoproperties.h"

using namespace Kestrune;
using namespace xercesc;
using ktest::KScriptedProperty;
using ktest::U16;
using ktest::U8;

namespace {

using Attributes = std::vector<std::pair<std::u16string, std::u16string>>;

// The header goes in front of the other children and may be empty, which gives a preset with no
// Header element at all.
std::string PresetWithHeader(const std::string& header) {
  return ktest::PresetXml(header + "<WriterPreferences/><MediaList/><Muxer/>");
}

// The Version attribute matters: without it the reader refuses to create properties, as
// APresetWithoutVersionReadsNoProperty checks.
const std::string kVersionedHeader = "<Header Name=\"n\" WriterFormatName=\"w\" Version=\"1\"/>";

// Text of an attribute, or "<absent>".
std::string Attr(const DOMElement* element, const char16_t* name) {
  // getAttribute returns an empty string for a missing attribute too, so only hasAttribute can
  // tell "absent" from "present but empty".
  if (!element->hasAttribute(name)) return "<absent>";
  return U8(element->getAttribute(name));
}

// A reader whose preset has a version, and a document of the test's own to make elements in.
class PropertyCodec : public ::testing::Test {
 protected:
  // The live count is taken before the reader exists. The document starts without a root, so
  // PropertyVault becomes its root element and the parent of what Element() makes.
  void SetUp() override {
    m_live = KLivePropertyObjects();
    m_reader = ktest::NewReader();
    ASSERT_EQ(ktest::LoadXml(m_reader.Get(), m_dir, PresetWithHeader(kVersionedHeader)), ResultOk);
    m_document = DOMImplementationRegistry::getDOMImplementation(u"LS")->createDocument();
    m_vault = static_cast<DOMElement*>(m_document->appendChild(m_document->createElement(u"PropertyVault")));
  }
  // Releasing the document frees the elements the tests made, attached or not, because a DOM
  // document owns its nodes. No test may keep an element beyond this point.
  void TearDown() override {
    m_document->release();
    m_reader.Reset();
  }

  // The element is attached to the vault element, as in a real preset. The document owns it, so
  // callers never release it.
  DOMElement* Element(const Attributes& attributes) {
    DOMElement* element = m_document->createElement(u"Property");
    for (const auto& [name, value] : attributes) element->setAttribute(name.c_str(), value.c_str());
    m_vault->appendChild(element);
    return element;
  }
  // A detached element without attributes, used as a target for writing; the document owns it as
  // well.
  DOMElement* Empty() { return m_document->createElement(u"Property"); }

  // Reads `attributes` through the reader's operation; the object, or empty when none was handed out.
  KComPtr<IKProperty> Read(const Attributes& attributes, KResult expected = ResultOk) {
    // A wrong result code is recorded but does not stop the test, so callers check the returned
    // pointer before they use it.
    KComPtr<IKProperty> property;
    EXPECT_EQ(m_reader->CreatePropertyFromElement(Element(attributes), property.Put()), expected);
    return property;
  }

  ktest::TempDir m_dir;
  KComPtr<CKXercesPresetFileParser> m_reader;
  DOMDocument* m_document = nullptr;
  DOMElement* m_vault = nullptr;
  // Property objects alive before the test; the broken-element test returns to this number after
  // each refusal.
  std::int64_t m_live = 0;
};

// ---- Reading: classes and data types -----------------------------------------------------------------

// The classes each type of the format's table is read as; the type texts come from that table.
struct TypeRow {
  // Serves both as the expected type number and, through TypeTextOf, as the source of the Type
  // attribute and the test's name.
  KDataType number;
  const char16_t* data;  // a text the class reads
  const std::type_info* plain;
  // A type with no switchable class repeats the plain class here, as KDataType_CUSTOMDATA does,
  // and the tests then expect no optional interface.
  const std::type_info* optional;  // the class made for Flags 1 and 2
};

// Some types share a class: DWORD and LONG both give CKLongProperty, WSTRING and FOLDER both give
// CKWStringProperty. The class alone therefore does not identify the type, and the tests check the
// number as well.
const TypeRow kTypeRows[] = {
    {KDataType_BOOL, u"1", &typeid(CKBoolProperty), &typeid(CKOptionalProperty<CKBoolProperty>)},
    {KDataType_DWORD, u"4294967295", &typeid(CKLongProperty), &typeid(CKOptionalProperty<CKLongProperty>)},
    {KDataType_ENUM, u"2", &typeid(CKEnumProperty), &typeid(CKOptionalProperty<CKEnumProperty>)},
    {KDataType_FLOAT, u"0.1", &typeid(CKFloatProperty), &typeid(CKOptionalProperty<CKFloatProperty>)},
    {KDataType_GROUP, u"3", &typeid(CKGroupProperty), &typeid(CKOptionalProperty<CKGroupProperty>)},
    {KDataType_LONG, u"-5", &typeid(CKLongProperty), &typeid(CKOptionalProperty<CKLongProperty>)},
    {KDataType_ENUMLONG, u"1", &typeid(CKEnumLongProperty), &typeid(CKOptionalProperty<CKEnumLongProperty>)},
    {KDataType_WSTRING, u"H.264 \u00e9t\u00e9", &typeid(CKWStringProperty),
     &typeid(CKOptionalProperty<CKWStringProperty>)},
    {KDataType_FOLDER, u"C:\\Presets", &typeid(CKWStringProperty),
     &typeid(CKOptionalProperty<CKWStringProperty>)},
    {KDataType_CUSTOMDATA, u"00FF7A", &typeid(CKProperty), &typeid(CKProperty)},
    {KDataType_RATIO, u"2;16:9", &typeid(CKRatioProperty), &typeid(CKOptionalProperty<CKRatioProperty>)},
    {KDataType_EXENUM, u"1;00FF", &typeid(CKExEnumProperty), &typeid(CKOptionalProperty<CKExEnumProperty>)},
};

// GoogleTest finds this by argument-dependent lookup and prints the type text instead of the raw
// bytes of the row.
void PrintTo(const TypeRow& row, std::ostream* out) { *out << U8(TypeTextOf(row.number)); }

// A type text added to the format's table without a row in kTypeRows fails here, so it cannot slip
// past the table-driven tests. Entries without a type text are skipped.
TEST(TypeRows, CoverEveryTypeTextOfTheFormat) {
  for (const KDataTypeInfo& info : kDataTypes) {
    if (!info.hasTypeText) continue;
    const bool covered = std::any_of(std::begin(kTypeRows), std::end(kTypeRows),
                                     [&](const TypeRow& row) { return row.number == info.type; });
    EXPECT_TRUE(covered) << U8(info.name);
  }
}

// PropertyCodec already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring in a second Test base.
class TypeTable : public PropertyCodec, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(TypeTable, MakesTheRowsClassWithItsNumberAndState) {
  const TypeRow& row = GetParam();
  // Flags absent, 0 and 3 give the plain class; 1 and 2 the switchable one where the row has it.
  const std::vector<std::u16string> flagTexts = {u"", u"0", u"3", u"1", u"2"};
  for (const std::u16string& flags : flagTexts) {
    SCOPED_TRACE("Flags \"" + U8(flags) + "\"");
    Attributes attributes = {{u"Name", u"Bitrate"},
                             {u"ID", u"12"},
                             {u"Type", TypeTextOf(row.number)},
                             {u"Size", u"4"},
                             {u"Data", row.data}};
    if (!flags.empty()) attributes.push_back({u"Flags", flags});
    KComPtr<IKProperty> property = Read(attributes);
    ASSERT_TRUE(property);
    // For KDataType_LONG this is true with "1" and "2" and false with the other three texts. For
    // KDataType_CUSTOMDATA it is false for all five, because both class pointers are the same.
    const bool switchable = (flags == u"1" || flags == u"2") && row.optional != row.plain;
    const std::type_info& made = typeid(*property.Get());
    EXPECT_EQ(made, switchable ? *row.optional : *row.plain) << made.name();

    auto serializer = ktest::SerializerOf(property.Get());
    KDataType type = KDataType_UNKNOWN;
    serializer->GetPropertyDataType(&type);
    auto optional = KComPtr<IKOptionalProperty>::QueryFrom(property.Get());
    EXPECT_EQ(bool(optional), switchable);
    if (optional) {
      // A wrapper reports OPTIONAL as its own type. The wrapped type is then read into the same
      // variable, so the comparison with row.number below serves both the plain and the wrapped
      // case.
      EXPECT_EQ(type, KDataType_OPTIONAL);
      optional->GetOptionalDataType(&type);
      // The start value is neither on nor off as the format writes it, and being non-zero it fails
      // the Flags "2" case if the call leaves it untouched.
      std::uint8_t state = 99;
      optional->GetOptionalState(&state);
      EXPECT_EQ(state != 0, flags == u"1");
    }
    EXPECT_EQ(type, row.number);
    EXPECT_EQ(ktest::PropertyName(property.Get()), u"Bitrate");
    std::uint32_t id = 0;
    property->GetPropertyID(&id);
    EXPECT_EQ(id, 12u);
  }
}

// GoogleTest needs unique suffixes made of letters, digits and underscores, which the type texts
// satisfy, so a failure names its type.
INSTANTIATE_TEST_SUITE_P(EveryTypeText, TypeTable, ::testing::ValuesIn(kTypeRows),
                         [](const ::testing::TestParamInfo<TypeRow>& info) {
                           return U8(TypeTextOf(info.param.number));
                         });

TEST_F(PropertyCodec, TextsThatAreNoTypeNameGiveAPlainGenericPropertyOfTheUnknownType) {
  // The match is exact: a missing or extra letter, different case, or a space at either end is
  // enough to miss. DOUBLE and OPTIONAL are numbers in the code, yet their names are not accepted
  // as Type texts.
  const char16_t* nearMisses[] = {u"KDataType_BOO",
                                  u"KDataType_BOOLL",
                                  u"kDataType_BOOL",
                                  u"KDataType_Bool",
                                  u"KDataType_LONG ",
                                  u" KDataType_LONG",
                                  u"",
                                  u"InValid",
                                  u"KDataType_DOUBLE",
                                  u"KDataType_OPTIONAL"};
  for (const char16_t* text : nearMisses) {
    // Flags "1" and "2" ask for a switchable object, but the unknown type has none, so all three
    // values must give the same plain class.
    for (const char16_t* flags : {u"1", u"2", u"0"}) {
      SCOPED_TRACE("Type \"" + U8(text) + "\" Flags " + U8(flags));
      KComPtr<IKProperty> property = Read({{u"Name", u"x"},
                                           {u"ID", u"1"},
                                           {u"Type", text},
                                           {u"Flags", flags},
                                           {u"Size", u"2"},
                                           {u"Data", u"ABCD"}});
      ASSERT_TRUE(property);
      EXPECT_EQ(typeid(*property.Get()), typeid(CKProperty));
      EXPECT_FALSE(KComPtr<IKOptionalProperty>::QueryFrom(property.Get()));
      // Starting from a real type shows that UNKNOWN was written by the call and was not simply
      // left in place.
      KDataType type = KDataType_BOOL;
      property->GetPropertyDataType(&type);
      EXPECT_EQ(type, KDataType_UNKNOWN);
      // The data text survives although its type is not understood, so saving such a property does
      // not lose its value.
      EXPECT_EQ(ktest::SavedText(property.Get()), u"ABCD");
    }
  }
}

// ---- Reading: the calls the property object sees ------------------------------------------------------

std::vector<std::string> g_log;
// MakeScripted is a plain function with no context argument, so its script and records live at
// namespace scope. Each entry here is the type and optional flag of one factory call.
// CodecCalls::SetUp resets all three variables.
std::vector<std::pair<KDataType, bool>> g_made;
KScriptedProperty::Script g_script;

// The returned interface carries the object's first reference, which passes to the caller; the
// codec must hand it out or release it.
IKProperty* MakeScripted(KDataType type, bool optional, IKServicesManager*) {
  g_made.push_back({type, optional});
  return (new KScriptedProperty(g_script, g_log))->Main();
}

// The calls that change the object, in order (identity questions left out).
std::vector<std::string> Changes() {
  std::vector<std::string> changes;
  for (const std::string& call : g_log)
    if (call.rfind("Set", 0) == 0 || call.rfind("Load", 0) == 0) changes.push_back(call);
  return changes;
}

class CodecCalls : public PropertyCodec {
 protected:
  // The script goes back to its defaults because tests change it, for example by making the load
  // fail. The object answers the optional interface from the start, so that state calls can show
  // up in the log.
  void SetUp() override {
    PropertyCodec::SetUp();
    g_log.clear();
    g_made.clear();
    g_script = KScriptedProperty::Script();
    g_script.answersOptional = true;
  }
  void TearDown() override {
    // This runs after the test body's smart pointers are gone, so a scripted object still alive
    // means a reference was leaked, also on the paths where reading fails.
    EXPECT_EQ(KScriptedProperty::Live(), 0);
    PropertyCodec::TearDown();
  }
  // Goes to ReadPropertyElement directly instead of through the reader, because that function lets
  // the test pass its own factory.
  KResult ReadScripted(const Attributes& attributes, KComPtr<IKProperty>& out) {
    return ReadPropertyElement(Element(attributes), nullptr, MakeScripted, out.Put());
  }
};

TEST_F(CodecCalls, TypeThenStateThenNameIdSizeAndDataLast) {
  struct Case {
    const char16_t* flags;
    std::vector<std::string> expected;
  };
  // Flags "1" and "2" differ only in the state that is set. With "3" the state call is missing
  // although the scripted object would answer the optional interface: the Flags value decides, not
  // what the object can do.
  const Case cases[] = {
      {u"1",
       {"SetPropertyDataType(7)", "SetOptionalState(1)", "SetPropertyName(Quality)",
        "SetPropertyID(4294967295)", "SetDataSize(4)", "LoadDirectDataFromPreset(2)"}},
      {u"2",
       {"SetPropertyDataType(7)", "SetOptionalState(0)", "SetPropertyName(Quality)",
        "SetPropertyID(4294967295)", "SetDataSize(4)", "LoadDirectDataFromPreset(2)"}},
      {u"3",
       {"SetPropertyDataType(7)", "SetPropertyName(Quality)", "SetPropertyID(4294967295)", "SetDataSize(4)",
        "LoadDirectDataFromPreset(2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Flags " + U8(c.flags));
    g_log.clear();
    g_made.clear();
    KComPtr<IKProperty> property;
    // The attributes are given with Data first and Name last, so the expected call order cannot
    // come from the order in which they were added. The ID "-1" arrives as 4294967295.
    EXPECT_EQ(ReadScripted({{u"Data", u"2"},
                            {u"Size", u"4"},
                            {u"Type", u"KDataType_ENUM"},
                            {u"ID", u"-1"},
                            {u"Flags", c.flags},
                            {u"Name", u"Quality"}},
                           property),
              ResultOk);
    EXPECT_EQ(Changes(), c.expected);
    ASSERT_EQ(g_made.size(), 1u);
    EXPECT_EQ(g_made[0].first, KDataType_ENUM);
    // Turning one side into a u16string makes this compare the texts; two char16_t pointers would
    // be compared by address.
    EXPECT_EQ(g_made[0].second, c.flags != std::u16string(u"3"));
  }
}

// Without a Data attribute the load call is still made, with an empty text, and reading succeeds.
// The unrecognised Type reaches the factory as UNKNOWN.
TEST_F(CodecCalls, AMissingDataAttributeLoadsTheEmptyText) {
  KComPtr<IKProperty> property;
  EXPECT_EQ(ReadScripted({{u"Name", u"n"}, {u"ID", u"0"}, {u"Type", u"Whatever"}, {u"Size", u"0"}}, property),
            ResultOk);
  ASSERT_TRUE(property);
  EXPECT_EQ(Changes().back(), "LoadDirectDataFromPreset()");
  EXPECT_EQ(g_made.at(0).first, KDataType_UNKNOWN);
}

TEST_F(CodecCalls, AFailedDataLoadStillHandsTheObjectOutWithTheLoadsCode) {
  // A code different from plain ErrorFailure shows that the load's own result is passed on and not
  // replaced by a general one.
  g_script.loadResult = ErrorFailure + 7;
  KComPtr<IKProperty> property;
  EXPECT_EQ(
      ReadScripted(
          {{u"Name", u"n"}, {u"ID", u"3"}, {u"Type", u"KDataType_LONG"}, {u"Size", u"4"}, {u"Data", u"x"}},
          property),
      ErrorFailure + 7);
  EXPECT_TRUE(property);
}

TEST_F(CodecCalls, AnObjectWithoutSerializerIsReleasedAndNothingHandedOut) {
  // The factory has run by the time the serializer is found missing, so the codec must release the
  // new object itself. The empty pointer here and the live count in TearDown check the two halves
  // of that.
  g_script.answersSerializer = false;
  KComPtr<IKProperty> property;
  EXPECT_EQ(
      ReadScripted({{u"Name", u"n"}, {u"ID", u"3"}, {u"Type", u"KDataType_LONG"}, {u"Size", u"4"}}, property),
      ErrorFailure);
  EXPECT_FALSE(property);
  EXPECT_EQ(g_made.size(), 1u);
}

// ---- Reading: number forms and broken elements -------------------------------------------------------

TEST_F(PropertyCodec, NumbersAreSigned32BitTextsHandedOnAsTheirBitPattern) {
  // Both ends of the signed range are covered. "-2147483648" has the bit pattern 0x80000000 and so
  // becomes 2147483648 unsigned. Spaces around the digits are accepted.
  const std::pair<const char16_t*, std::uint32_t> ids[] = {{u"-1", 4294967295u},
                                                           {u"2147483647", 2147483647u},
                                                           {u"-2147483648", 2147483648u},
                                                           {u"0", 0u},
                                                           {u" 42 ", 42u}};
  for (const auto& [text, expected] : ids) {
    SCOPED_TRACE(U8(text));
    KComPtr<IKProperty> property = Read(
        {{u"Name", u"n"}, {u"ID", text}, {u"Type", u"KDataType_WSTRING"}, {u"Size", u"2"}, {u"Data", u""}});
    ASSERT_TRUE(property);
    // The start value 1 is not among the expected identifiers, so a call that writes nothing fails
    // in each row.
    std::uint32_t id = 1;
    property->GetPropertyID(&id);
    EXPECT_EQ(id, expected);
  }
}

TEST_F(PropertyCodec, BrokenElementsFailWithoutMakingAnything) {
  // A complete, readable element; each case below changes or drops just one attribute of it, so
  // the refusal has a single cause.
  const Attributes good = {{u"Name", u"n"},  {u"ID", u"1"},   {u"Type", u"KDataType_LONG"},
                           {u"Flags", u"1"}, {u"Size", u"4"}, {u"Data", u"5"}};
  struct Case {
    const char* why;
    std::u16string attribute;
    const char16_t* value;  // null: the attribute is left out
  };
  // The limits are those of a signed 32-bit number: an ID of "2147483648" is one past the top and
  // fails, although it would fit unsigned; the writer spells that value "-2147483648". An empty
  // Flags fails too, while a missing one is allowed.
  const Case cases[] = {
      {"no Type", u"Type", nullptr},
      {"no Name", u"Name", nullptr},
      {"no ID", u"ID", nullptr},
      {"no Size", u"Size", nullptr},
      {"empty ID", u"ID", u""},
      {"letters in ID", u"ID", u"abc"},
      {"trailing letters", u"ID", u"12x"},
      {"ID above 32 bits", u"ID", u"4294967296"},
      {"ID past signed", u"ID", u"2147483648"},
      {"ID far past", u"ID", u"99999999999999999999"},
      {"Flags of letters", u"Flags", u"on"},
      {"empty Flags", u"Flags", u""},
      {"empty Size", u"Size", u""},
      {"Size below 32 bits", u"Size", u"-2147483649"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Attributes attributes;
    // Copies the attributes except the one under test, which is added again below with its broken
    // value, or stays out when the value is null.
    for (const auto& attribute : good)
      if (attribute.first != c.attribute) attributes.push_back(attribute);
    if (c.value != nullptr) attributes.push_back({c.attribute, c.value});
    IKProperty* out = nullptr;
    EXPECT_EQ(m_reader->CreatePropertyFromElement(Element(attributes), &out), ErrorFailure);
    EXPECT_EQ(out, nullptr);
    // The live count is back at its starting value although `out` stayed null, so a refused
    // element leaves no object behind that nobody could release.
    EXPECT_EQ(KLivePropertyObjects(), m_live);
  }
  IKProperty* out = nullptr;
  // Nodes that are not elements give ErrorFailure, even a comment whose text is "Property". A null
  // node or null result pointer gives ErrorNullArgument instead, so callers can tell the two kinds
  // of mistake apart.
  EXPECT_EQ(m_reader->CreatePropertyFromElement(m_document->createTextNode(u"  "), &out), ErrorFailure);
  EXPECT_EQ(m_reader->CreatePropertyFromElement(m_document->createComment(u"Property"), &out), ErrorFailure);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(m_reader->CreatePropertyFromElement(nullptr, &out), ErrorNullArgument);
  EXPECT_EQ(m_reader->CreatePropertyFromElement(Element(good), nullptr), ErrorNullArgument);
  // Without this check the cases above could all fail for some unrelated reason and the test would
  // still pass.
  KComPtr<IKProperty> control = Read(good);
  EXPECT_TRUE(control) << "the unbroken element reads";
}

TEST_F(PropertyCodec, APresetWithoutVersionReadsNoProperty) {
  const Attributes good = {
      {u"Name", u"n"}, {u"ID", u"1"}, {u"Type", u"KDataType_LONG"}, {u"Size", u"4"}, {u"Data", u"5"}};
  // Version missing, Version empty, and no Header at all. The preset itself loads with ResultOk
  // each time; only creating a property is refused.
  for (const std::string header : {"<Header Name=\"n\" WriterFormatName=\"w\"/>",
                                   "<Header Name=\"n\" WriterFormatName=\"w\" Version=\"\"/>", ""}) {
    SCOPED_TRACE(header);
    auto reader = ktest::NewReader();
    ASSERT_EQ(ktest::LoadXml(reader.Get(), m_dir, PresetWithHeader(header)), ResultOk);
    IKProperty* out = nullptr;
    // The same attributes read well elsewhere, and the element belongs to the fixture's document,
    // so the refusal depends on the preset this reader has loaded and not on the element.
    EXPECT_EQ(reader->CreatePropertyFromElement(Element(good), &out), ErrorFailure);
    EXPECT_EQ(out, nullptr);
  }
  // A reader that has loaded nothing answers with the same code as one whose preset has no
  // version.
  auto fresh = ktest::NewReader();
  IKProperty* out = nullptr;
  EXPECT_EQ(fresh->CreatePropertyFromElement(Element(good), &out), ErrorFailure) << "no document at all";
}

// ---- Writing ----------------------------------------------------------------------------------------

TEST_F(PropertyCodec, WritesEveryAttributeOfAPlainPropertyWithoutFlags) {
  // The codec is given a real library object here, and its fields are filled through the
  // serializer just as reading does. Adopt takes over the reference that MakeLibraryProperty
  // returns.
  KComPtr<IKProperty> property =
      KComPtr<IKProperty>::Adopt(MakeLibraryProperty(KDataType_LONG, false, nullptr));
  auto serializer = ktest::SerializerOf(property.Get());
  serializer->SetPropertyName("Bitrate");
  serializer->SetPropertyID(4294967295u);
  serializer->SetPropertyDataType(KDataType_LONG);
  ASSERT_EQ(serializer->LoadDirectDataFromPreset(u"-20", 3), ResultOk);
  DOMElement* element = Empty();
  EXPECT_EQ(WritePropertyElement(property.Get(), element), ResultOk);
  EXPECT_EQ(Attr(element, u"Name"), "Bitrate");
  EXPECT_EQ(Attr(element, u"ID"), "-1");
  EXPECT_EQ(Attr(element, u"Type"), "KDataType_LONG");
  EXPECT_EQ(Attr(element, u"Flags"), "<absent>");
  // No size was set, and the text "-20" has three characters, so the 4 is the object's own data
  // size and not the length of the text.
  EXPECT_EQ(Attr(element, u"Size"), "4");
  EXPECT_EQ(Attr(element, u"Data"), "-20");
  // Name, ID, Type, Size and Data make five; a sixth attribute would mean something unexpected was
  // written.
  EXPECT_EQ(element->getAttributes()->getLength(), 5u);
}

TEST_F(PropertyCodec, IdentifiersAreWrittenSigned) {
  // The reverse of the reading rule: an identifier with its top bit set comes out negative.
  // 2147483648 has the bits 0x80000000 and is written "-2147483648", a text the reader accepts
  // again.
  const std::pair<std::uint32_t, const char*> ids[] = {
      {4294967295u, "-1"}, {2147483647u, "2147483647"}, {2147483648u, "-2147483648"}, {0u, "0"}};
  for (const auto& [id, text] : ids) {
    std::vector<std::string> log;
    KScriptedProperty::Script script;
    script.id = id;
    auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
    DOMElement* element = Empty();
    static_cast<void>(WritePropertyElement(property.Get(), element));  // only the attribute counts here
    EXPECT_EQ(Attr(element, u"ID"), text);
  }
}

TEST_F(PropertyCodec, TypeNamesOfEveryNumber) {
  // Two numbers share one text: DOUBLE is written under the FLOAT name, so the mapping cannot be
  // reversed for it.
  const std::pair<KDataType, const char*> named[] = {
      {KDataType_BOOL, "KDataType_BOOL"},
      {KDataType_DWORD, "KDataType_DWORD"},
      {KDataType_ENUM, "KDataType_ENUM"},
      {KDataType_FLOAT, "KDataType_FLOAT"},
      {KDataType_DOUBLE, "KDataType_FLOAT"},
      {KDataType_GROUP, "KDataType_GROUP"},
      {KDataType_LONG, "KDataType_LONG"},
      {KDataType_ENUMLONG, "KDataType_ENUMLONG"},
      {KDataType_WSTRING, "KDataType_WSTRING"},
      {KDataType_FOLDER, "KDataType_FOLDER"},
      {KDataType_CUSTOMDATA, "KDataType_CUSTOMDATA"},
      {KDataType_RATIO, "KDataType_RATIO"},
      {KDataType_EXENUM, "KDataType_EXENUM"},
  };
  // The range runs through numbers that have no entry above as well, since a property may report a
  // type the format has no name for.
  for (std::uint32_t number = 0; number < 40; ++number) {
    if (number == KDataType_OPTIONAL) continue;  // a wrapper's own case, below
    // "InValid" holds unless the table names the number, so KDataType_UNKNOWN is expected to be
    // written this way too.
    std::string expected = "InValid";
    for (const auto& [type, text] : named)
      if (type == number) expected = text;
    std::vector<std::string> log;
    KScriptedProperty::Script script;
    script.type = static_cast<KDataType>(number);
    auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
    DOMElement* element = Empty();
    static_cast<void>(WritePropertyElement(property.Get(), element));  // only the attribute counts here
    EXPECT_EQ(Attr(element, u"Type"), expected) << number;
    EXPECT_EQ(Attr(element, u"Flags"), "<absent>") << number;
  }
}

TEST_F(PropertyCodec, AWrapperIsWrittenWithItsWrappedTypeAndItsState) {
  struct Case {
    const char* why;
    bool answersOptional;
    KDataType optionalType;
    std::uint8_t state;
    const char* type;
    const char* flags;
  };
  // The state 0x80 shows that the test is for non-zero, not for 1 or the lowest bit. A wrapper
  // without the optional interface still succeeds, with a Type that is present but empty and Flags
  // "2". A wrapped type of OPTIONAL is not unwrapped again and has no name, hence "InValid".
  const Case cases[] = {
      {"on", true, KDataType_LONG, 1, "KDataType_LONG", "1"},
      {"any non-zero state is on", true, KDataType_ENUM, 0x80, "KDataType_ENUM", "1"},
      {"off", true, KDataType_DWORD, 0, "KDataType_DWORD", "2"},
      {"no optional interface", false, KDataType_LONG, 1, "", "2"},
      {"optional type again, asked once", true, KDataType_OPTIONAL, 1, "InValid", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> log;
    KScriptedProperty::Script script;
    script.type = KDataType_OPTIONAL;
    script.answersOptional = c.answersOptional;
    script.optionalType = c.optionalType;
    script.state = c.state;
    auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
    DOMElement* element = Empty();
    EXPECT_EQ(WritePropertyElement(property.Get(), element), ResultOk);
    EXPECT_EQ(Attr(element, u"Type"), c.type);
    EXPECT_EQ(Attr(element, u"Flags"), c.flags);
    int typeQueries = 0;
    // Each matching log entry adds one. A writer that kept unwrapping when it met OPTIONAL inside
    // OPTIONAL would be counted more than once here.
    for (const std::string& call : log) typeQueries += call == "GetOptionalDataType";
    EXPECT_EQ(typeQueries, c.answersOptional ? 1 : 0);
  }
}

TEST_F(PropertyCodec, TheDataTextDecidesTheDataAttributeAndTheResult) {
  struct Case {
    const char* why;
    std::u16string text;
    KResult lengthResult;
    KResult textResult;
    const char* data;
    KResult expected;
  };
  // The length is asked for before the text. If that fails, no Data is written and its code is
  // returned; an informational code such as InfoNotFound neither stops the write nor becomes the
  // result. If the text query fails, Data is still written but the error is returned. An empty
  // text leaves Data out, which reads back as an empty text.
  const Case cases[] = {
      {"a text", u"12", ResultOk, ResultOk, "12", ResultOk},
      {"empty text", u"", ResultOk, ResultOk, "<absent>", ResultOk},
      {"length query fails", u"12", ErrorFailure, ResultOk, "<absent>", ErrorFailure},
      {"informational length answer", u"12", InfoNotFound, ResultOk, "12", ResultOk},
      {"text query fails", u"12", ResultOk, ErrorOutOfMemory, "12", ErrorOutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> log;
    KScriptedProperty::Script script;
    script.dataText = c.text;
    script.dataTextLengthResult = c.lengthResult;
    script.dataTextResult = c.textResult;
    // 9 matches the length of none of the texts, so a Size of "9" must come from the property's
    // reported size.
    script.dataSize = 9;
    auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
    DOMElement* element = Empty();
    EXPECT_EQ(WritePropertyElement(property.Get(), element), c.expected);
    EXPECT_EQ(Attr(element, u"Data"), c.data);
    EXPECT_EQ(Attr(element, u"Size"), "9") << "everything before the data is written";
    EXPECT_EQ(Attr(element, u"Name"), "scripted");
  }
}

TEST_F(PropertyCodec, NothingIsWrittenWithoutPropertyElementOrSerializer) {
  std::vector<std::string> log;
  KScriptedProperty::Script script;
  script.answersSerializer = false;
  auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
  DOMElement* element = Empty();
  EXPECT_EQ(WritePropertyElement(property.Get(), element), ErrorFailure);
  // The serializer is looked for before the first attribute is set, so a failed write leaves the
  // element untouched and not half filled.
  EXPECT_EQ(element->getAttributes()->getLength(), 0u);
  EXPECT_EQ(WritePropertyElement(nullptr, element), ErrorFailure);
  EXPECT_EQ(WritePropertyElement(property.Get(), nullptr), ErrorFailure);
}

TEST_F(PropertyCodec, TheDoubleTypeAndUnknownTypesReadBackAsTheirTextSays) {
  // DOUBLE is saved under the FLOAT name and comes back as FLOAT.
  std::vector<std::string> log;
  // A scripted property can claim the DOUBLE type; reading cannot produce one, because no Type
  // text stands for it.
  KScriptedProperty::Script script;
  script.type = KDataType_DOUBLE;
  script.dataText = u"0.25";
  auto scripted = KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
  DOMElement* element = Empty();
  ASSERT_EQ(WritePropertyElement(scripted.Get(), element), ResultOk);
  KComPtr<IKProperty> back;
  ASSERT_EQ(m_reader->CreatePropertyFromElement(element, back.Put()), ResultOk);
  // The float class and type follow from the written text alone; nothing in the element records
  // that the value was once DOUBLE.
  EXPECT_EQ(typeid(*back.Get()), typeid(CKFloatProperty));
  KDataType type = KDataType_UNKNOWN;
  back->GetPropertyDataType(&type);
  EXPECT_EQ(type, KDataType_FLOAT);

  // A property read from an unknown text is written as "InValid", which reads as unknown again.
  KComPtr<IKProperty> unknown =
      Read({{u"Name", u"n"}, {u"ID", u"1"}, {u"Type", u"KDataType_HDR"}, {u"Size", u"1"}, {u"Data", u"7F"}});
  DOMElement* again = Empty();
  // The text "KDataType_HDR" is not kept: it reads as UNKNOWN and is written as "InValid". Only
  // the data, "7F", passes unchanged through both steps.
  EXPECT_EQ(WritePropertyElement(unknown.Get(), again), ResultOk);
  EXPECT_EQ(Attr(again, u"Type"), "InValid");
  KComPtr<IKProperty> twice;
  ASSERT_EQ(m_reader->CreatePropertyFromElement(again, twice.Put()), ResultOk);
  EXPECT_EQ(typeid(*twice.Get()), typeid(CKProperty));
  twice->GetPropertyDataType(&type);
  EXPECT_EQ(type, KDataType_UNKNOWN);
  EXPECT_EQ(ktest::SavedText(twice.Get()), u"7F");
}

// ---- Round trip -------------------------------------------------------------------------------------

class RoundTrip : public PropertyCodec, public ::testing::WithParamInterface<TypeRow> {};

// One property of every class, plain and switched on and off, written and read back.
TEST_P(RoundTrip, KeepsValueNameIdTypeStateAndSize) {
  const TypeRow& row = GetParam();
  // The top bit makes the signed form negative and the low part differs by type. For ENUM, number
  // 7, the identifier is 0x80000007 and is written "-2147483641".
  const std::uint32_t id = 0x80000000u + row.number;  // written negative
  // Variant 0 is plain, 1 is switched on and 2 is switched off.
  for (int variant = 0; variant < 3; ++variant) {
    const bool optional = variant > 0;
    const std::uint8_t state = variant == 1 ? 1 : 0;
    SCOPED_TRACE(optional ? (state != 0 ? "on" : "off") : "plain");
    auto original = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(row.number, optional, nullptr));
    auto serializer = ktest::SerializerOf(original.Get());
    serializer->SetPropertyDataType(row.number);
    // Empty for the plain variant, and also for a type without a switchable class, whose three
    // variants all give the same plain object. The checks on this pointer below depend on that.
    auto switchable = KComPtr<IKOptionalProperty>::QueryFrom(original.Get());
    if (switchable) switchable->SetOptionalState(state);
    serializer->SetPropertyName(
        "Qualit\xC3\xA9 vid\xC3\xA9o \xE6\x98\xA0\xE5\x83\x8F");  // UTF-8, as names arrive
    serializer->SetPropertyID(id);
    const std::u16string data(row.data);
    ASSERT_EQ(serializer->LoadDirectDataFromPreset(data.c_str(), static_cast<std::uint32_t>(data.size())),
              ResultOk);

    DOMElement* element = Element({});
    ASSERT_EQ(WritePropertyElement(original.Get(), element), ResultOk);
    KComPtr<IKProperty> copy;
    ASSERT_EQ(m_reader->CreatePropertyFromElement(element, copy.Put()), ResultOk);

    EXPECT_EQ(typeid(*copy.Get()), typeid(*original.Get()));
    // The stored bytes are compared, not the texts, so a value that changed on its way through the
    // text form would be noticed even if it printed alike.
    EXPECT_EQ(ktest::DataBytes(copy.Get()), ktest::DataBytes(original.Get()));
#if defined(_WIN32)
    // SetPropertyName takes the local code page, the ANSI one on Windows: what it cannot spell is lost
    // on the way to the property (the interface has no other form).
    EXPECT_EQ(ktest::PropertyName(copy.Get()), u"Qualit\u00E9 vid\u00E9o ??");
#else
    EXPECT_EQ(ktest::PropertyName(copy.Get()), u"Qualit\u00E9 vid\u00E9o \u6620\u50CF");
#endif
    std::uint32_t copyId = 0;
    copy->GetPropertyID(&copyId);
    EXPECT_EQ(copyId, id);
    // Each pair of variables starts with different values, here and for the sizes, so getters that
    // write nothing cannot make the two sides look equal.
    KDataType originalType = KDataType_UNKNOWN, copyType = KDataType_BOOL;
    original->GetPropertyDataType(&originalType);
    copy->GetPropertyDataType(&copyType);
    // For wrappers both sides report OPTIONAL, so this says nothing about the type inside; the
    // GetOptionalDataType check below covers that.
    EXPECT_EQ(copyType, originalType);
    std::uint32_t originalSize = 1, copySize = 2;
    serializer->GetDataSize(&originalSize);
    ktest::SerializerOf(copy.Get())->GetDataSize(&copySize);
    EXPECT_EQ(copySize, originalSize);
    auto copySwitchable = KComPtr<IKOptionalProperty>::QueryFrom(copy.Get());
    // This has to stop the test on a mismatch, because the block below uses copySwitchable after
    // testing only `switchable`.
    ASSERT_EQ(bool(copySwitchable), bool(switchable));
    if (switchable) {
      KDataType wrapped = KDataType_UNKNOWN;
      copySwitchable->GetOptionalDataType(&wrapped);
      EXPECT_EQ(wrapped, row.number);
      std::uint8_t copyState = 9;
      copySwitchable->GetOptionalState(&copyState);
      EXPECT_EQ(copyState, state);
    }
  }
}

// Uses the same rows as TypeTable, so a type added to kTypeRows gets its reading test and its
// round trip together.
INSTANTIATE_TEST_SUITE_P(EveryClass, RoundTrip, ::testing::ValuesIn(kTypeRows),
                         [](const ::testing::TestParamInfo<TypeRow>& info) {
                           return U8(TypeTextOf(info.param.number));
                         });

}  // namespace
