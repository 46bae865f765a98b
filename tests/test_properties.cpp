// The property classes of the host library: values, byte and text forms, identity, flags, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IKOptionalProperty.h"
#include "KComPtr.h"
#include "ktest/KPropertyTesting.h"
#include "ruvoproperties/ruvoproperties.h"

namespace {

using namespace Kestrune;
using ktest::CountingMediator;
using ktest::DataBytes;
using ktest::LoadText;
using ktest::RefCount;
using ktest::SavedText;
using ktest::SerializerOf;

using PropertyPtr = KComPtr<IKProperty>;

class PropertyTest : public ::testing::Test {};

// --- Every class ---------------------------------------------------------------------------------

struct ClassCase {
  const char* name;
  // Returns a new object with one reference, which the caller has to adopt or release.
  IKProperty* (*make)(IKPropertyMediator* mediator);
  // The type the class reports until SetPropertyDataType is called.
  KDataType natural;
  // The interface of the class itself, which must answer with the same pointer as IKProperty.
  const _KGUID* typeIid;
};

// The tests that loop over this table hold for each class in it, so a new property class gets
// those checks by adding a row here.
const ClassCase kClasses[] = {
    {"CKProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKProperty(nullptr, m); },
     KDataType_CUSTOMDATA, &IKProperty::kIID},
    {"CKBoolProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKBoolProperty(nullptr, m); },
     KDataType_BOOL, &IKBoolProperty::kIID},
    {"CKLongProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKLongProperty(nullptr, m); },
     KDataType_LONG, &IKLongProperty::kIID},
    {"CKEnumProperty",
     [](IKPropertyMediator* m) -> IKProperty* { return new CKEnumProperty(nullptr, m, KDataType_DWORD); },
     KDataType_DWORD, &IKEnumProperty::kIID},
    {"CKFloatProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKFloatProperty(nullptr, m); },
     KDataType_FLOAT, &IKFloatProperty::kIID},
    {"CKGroupProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKGroupProperty(nullptr, m); },
     KDataType_GROUP, &IKGroupProperty::kIID},
    {"CKEnumLongProperty",
     [](IKPropertyMediator* m) -> IKProperty* { return new CKEnumLongProperty(nullptr, m); },
     KDataType_ENUMLONG, &IKEnumLongProperty::kIID},
    {"CKWStringProperty",
     [](IKPropertyMediator* m) -> IKProperty* { return new CKWStringProperty(nullptr, m); },
     KDataType_WSTRING, &IKWStringProperty::kIID},
    {"CKRatioProperty", [](IKPropertyMediator* m) -> IKProperty* { return new CKRatioProperty(nullptr, m); },
     KDataType_RATIO, &IKRatioProperty::kIID},
    {"CKExEnumProperty",
     [](IKPropertyMediator* m) -> IKProperty* { return new CKExEnumProperty(nullptr, m); }, KDataType_EXENUM,
     &IKExEnumProperty::kIID},
};

// On success the returned pointer carries a reference that the caller must release, which is why
// the tests count their calls to it. The start value 1 is neither null nor a real object, so a
// refused query has to write the null that the caller compares with.
void* Query(IKUnknown* object, const _KGUID& iid, KResult expected = ResultOk) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(iid, &out), expected);
  return out;
}

TEST_F(PropertyTest, NewObjectsCarryOneReferenceSavableFlagsAndTheirNaturalType) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    // Live objects are compared with this starting count, taken anew for each class, so a leak
    // shows up under the name of the class that caused it.
    const std::int64_t liveBefore = KLivePropertyObjects();
    IKProperty* property = c.make(nullptr);
    EXPECT_EQ(KLivePropertyObjects(), liveBefore + 1);
    EXPECT_EQ(RefCount(property), 1u);

    std::uint32_t flags = 0;
    ASSERT_EQ(property->GetPropertyFlags(&flags), ResultOk);
    EXPECT_EQ(flags, KPropertyFlag_SaveInPreset | KPropertyFlag_SaveInMetadata);
    KDataType type = KDataType_UNKNOWN;
    ASSERT_EQ(property->GetPropertyDataType(&type), ResultOk);
    EXPECT_EQ(type, c.natural);

    // The data type is whatever was set last, through either table.
    auto serializer = SerializerOf(property);
    EXPECT_EQ(serializer->SetPropertyDataType(KDataType_UNKNOWN), ResultOk);
    EXPECT_EQ(property->GetPropertyDataType(&type), ResultOk);
    EXPECT_EQ(type, KDataType_UNKNOWN);
    EXPECT_EQ(serializer->GetPropertyDataType(&type), ResultOk);
    EXPECT_EQ(type, KDataType_UNKNOWN);
    // The serializer holds a reference to the property, so it must be dropped before the Release
    // below can report 0.
    serializer.Reset();

    EXPECT_EQ(property->Release(), 0u);
    EXPECT_EQ(KLivePropertyObjects(), liveBefore);
  }
}

TEST_F(PropertyTest, QueryInterfaceAnswersOneIdentityAndCountsEveryAnswer) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    PropertyPtr property = PropertyPtr::Adopt(c.make(nullptr));
    IKProperty* main = property.Get();
    auto* identity = static_cast<IKUnknown*>(Query(main, IKUnknown::kIID));
    EXPECT_EQ(identity, static_cast<IKUnknown*>(main));
    EXPECT_EQ(Query(main, IKProperty::kIID), main);
    EXPECT_EQ(Query(main, *c.typeIid), main);
    auto* serializer = static_cast<IKPropertySerializer*>(Query(main, IKPropertySerializer::kIID));
    auto* presetInfo = static_cast<IKPropertyPresetInfo*>(Query(main, IKPropertyPresetInfo::kIID));
    // One reference from creation plus the five successful queries above.
    EXPECT_EQ(RefCount(main), 6u);

    // The other tables lead back to the same identity.
    EXPECT_EQ(Query(serializer, IKUnknown::kIID), identity);
    EXPECT_EQ(Query(presetInfo, IKUnknown::kIID), identity);
    // A refused query sets the pointer to null and adds no reference, and neither does the call
    // with a null out pointer.
    EXPECT_EQ(Query(main, IKOptionalProperty::kIID, InfoNoInterface), nullptr);
    EXPECT_EQ(main->QueryInterface(IKUnknown::kIID, nullptr), ErrorInvalidPointer);

    // Starts at 1 so that the 0 expected of a new object has to come from the call.
    std::uint32_t presetFlags = 1;
    EXPECT_EQ(presetInfo->GetPresetFlags(&presetFlags), ResultOk);
    EXPECT_EQ(presetFlags, 0u);
    EXPECT_EQ(presetInfo->SetPresetFlags(KPresetFlag_NotInSomeVaults), ResultOk);
    EXPECT_EQ(presetInfo->GetPresetFlags(&presetFlags), ResultOk);
    EXPECT_EQ(presetFlags, KPresetFlag_NotInSomeVaults);

    // Five queries on main and two through the other tables took seven references. Giving them
    // back leaves the one that property itself releases at the end of the round.
    for (int i = 0; i < 7; ++i) main->Release();
    EXPECT_EQ(RefCount(main), 1u);
  }
}

TEST_F(PropertyTest, ClonesAreIndependentCopiesThatOutliveTheirSource) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    IKProperty* source = c.make(nullptr);
    auto serializer = SerializerOf(source);
    ASSERT_EQ(serializer->SetPropertyName("Bitrate"), ResultOk);
    ASSERT_EQ(serializer->SetPropertyID(4294967295u), ResultOk);
    ASSERT_EQ(serializer->SetPropertyFlag(KPropertyFlag_SaveInPreset), ResultOk);
    // No class in the table has this as its natural type, so the clone can report it only if the
    // type was copied and not set afresh by the constructor.
    ASSERT_EQ(serializer->SetPropertyDataType(KDataType_FOLDER), ResultOk);
    auto presetInfo = KComPtr<IKPropertyPresetInfo>::QueryFrom(source);
    ASSERT_EQ(presetInfo->SetPresetFlags(0x30), ResultOk);
    presetInfo.Reset();
    serializer.Reset();
    // Bytes and text are recorded after the type is set, because the type can decide the text: the
    // same 32 bits read "-1" as a LONG and "4294967295" as a DWORD.
    const std::vector<std::uint8_t> bytes = DataBytes(source);
    const std::u16string text = SavedText(source);

    IKProperty* clone = nullptr;
    ASSERT_EQ(source->CloneProperty(&clone), ResultOk);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, source);
    EXPECT_EQ(RefCount(clone), 1u);
    std::uint32_t sourceObject = 0, cloneObject = 0;
    source->GetObjectId(&sourceObject);
    clone->GetObjectId(&cloneObject);
    EXPECT_NE(sourceObject, cloneObject);

    // The clone changes alone; then the source goes and the clone keeps everything.
    auto cloneSerializer = SerializerOf(clone);
    ASSERT_EQ(cloneSerializer->SetPropertyName("Other"), ResultOk);
    std::uint32_t length = 0;
    ASSERT_EQ(source->GetPropertyName(nullptr, &length), ResultOk);
    // "Bitrate" has 7 characters, counted without a terminator. The clone's new name "Other" would
    // give 5 if the two shared their name.
    EXPECT_EQ(length, 7u);
    // Reports 0 because presetInfo and serializer were reset above. From here on the clone has to
    // answer without its source.
    EXPECT_EQ(source->Release(), 0u);

    std::uint32_t id = 0, flags = 0, presetFlags = 0;
    KDataType type = KDataType_BOOL;
    EXPECT_EQ(clone->GetPropertyID(&id), ResultOk);
    EXPECT_EQ(id, 4294967295u);
    EXPECT_EQ(clone->GetPropertyFlags(&flags), ResultOk);
    EXPECT_EQ(flags, KPropertyFlag_SaveInPreset);
    EXPECT_EQ(cloneSerializer->GetPropertyDataType(&type), ResultOk);
    EXPECT_EQ(type, KDataType_FOLDER);
    // The queried pointer is a temporary that gives its reference back at the end of the
    // statement, so it does not count in the last Release.
    EXPECT_EQ(KComPtr<IKPropertyPresetInfo>::QueryFrom(clone)->GetPresetFlags(&presetFlags), ResultOk);
    EXPECT_EQ(presetFlags, 0x30u);
    EXPECT_EQ(DataBytes(clone), bytes);
    EXPECT_EQ(SavedText(clone), text);
    cloneSerializer.Reset();
    EXPECT_EQ(clone->Release(), 0u);
  }
}

TEST_F(PropertyTest, ByteFormsAreCheckedAndHandedOutWithinTheRoomGiven) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    CountingMediator mediator;
    PropertyPtr property = PropertyPtr::Adopt(c.make(&mediator));
    const std::vector<std::uint8_t> before = DataBytes(property.Get());
    EXPECT_EQ(property->GetPropertyData(nullptr, nullptr), ErrorInvalidPointer);
    EXPECT_EQ(property->SetPropertyData(nullptr, 4), ErrorInvalidPointer);

    // New custom data is empty, and there is no room smaller than zero bytes to offer it.
    if (!before.empty()) {
      std::vector<std::uint8_t> small(before.size() - 1, 0xEE);
      // The size goes in as the room and comes out as the need: a LONG offered 3 bytes refuses,
      // reports 4 and writes nothing into the buffer.
      auto room = static_cast<std::uint32_t>(small.size());
      EXPECT_EQ(property->GetPropertyData(small.data(), &room), ErrorFailure);
      EXPECT_EQ(room, before.size());
      EXPECT_EQ(small, std::vector<std::uint8_t>(before.size() - 1, 0xEE));
    }
    // Three bytes are a value only of the classes with free-size data.
    const std::uint8_t odd[3] = {1, 2, 3};
    // The other classes have a form that three bytes cannot fill: a string is made of two-byte
    // units, and an extended choice starts with a four-byte selection.
    const bool freeSize = c.natural == KDataType_CUSTOMDATA;
    EXPECT_EQ(property->SetPropertyData(odd, 3), freeSize ? ResultOk : ErrorFailure);
    EXPECT_EQ(DataBytes(property.Get()), freeSize ? std::vector<std::uint8_t>(odd, odd + 3) : before);
    EXPECT_EQ(mediator.changes, freeSize ? 1 : 0);

    // Reset puts the value of construction back and is a public change.
    EXPECT_EQ(property->Reset(), ResultOk);
    EXPECT_EQ(DataBytes(property.Get()), before);
    // Reset tells the mediator even when the value is already the original one: the fixed-size
    // classes refused the three bytes and still count 1, while custom data counts its write and
    // the reset.
    EXPECT_EQ(mediator.changes, freeSize ? 2 : 1);
    EXPECT_EQ(mediator.last, property.Get());
  }
}

// --- Values and their text forms ------------------------------------------------------------------

template <class P, class Setup>
IKProperty* Made(P* property, Setup setup) {
  // The setup receives the concrete class, so it can call setters that IKProperty lacks. The same
  // pointer is then handed on with its single reference, and the setters' results are not checked
  // here.
  setup(property);
  return property;
}

struct ValueCase {
  const char* what;
  IKProperty* (*make)();   // a property holding the value
  IKProperty* (*blank)();  // a fresh property of the same class and data type
  // Used in both directions: it is the text that saving must give and the text loaded into the
  // blank property.
  std::u16string text;
  // Bytes of the binary form, which GetDataSize must report as well.
  std::uint32_t size;
};

// The same class as a LONG, but the data type makes its text unsigned: stored as -1, it is saved
// as "4294967295".
IKProperty* NewDword() {
  auto* p = new CKLongProperty(nullptr, nullptr);
  p->SetPropertyDataType(KDataType_DWORD);
  return p;
}
IKProperty* NewBool() { return new CKBoolProperty(nullptr, nullptr); }
IKProperty* NewLong() { return new CKLongProperty(nullptr, nullptr); }
IKProperty* NewFloat() { return new CKFloatProperty(nullptr, nullptr); }
IKProperty* NewGroup() { return new CKGroupProperty(nullptr, nullptr); }
IKProperty* NewString() { return new CKWStringProperty(nullptr, nullptr); }
IKProperty* NewEnum() { return new CKEnumProperty(nullptr, nullptr, KDataType_DWORD); }
IKProperty* NewEnumLong() { return new CKEnumLongProperty(nullptr, nullptr); }
IKProperty* NewRatio() { return new CKRatioProperty(nullptr, nullptr); }
IKProperty* NewExEnum() { return new CKExEnumProperty(nullptr, nullptr); }
IKProperty* NewCustom() { return new CKProperty(nullptr, nullptr); }

template <class P>
P* As(IKProperty* property) {
  // An unchecked downcast, so P must be the class that the matching New function creates.
  return static_cast<P*>(property);
}

// make and blank must agree in class and data type, or the text would be read by other rules than
// it was written by. Rows whose value is the default use the same function for both.
const ValueCase kValues[] = {
    {"bool off", NewBool, NewBool, u"0", 4},
    {"bool on", [] { return Made(As<CKBoolProperty>(NewBool()), [](auto* p) { p->SetCurValue(true); }); },
     NewBool, u"1", 4},
    {"long negative", [] { return Made(As<CKLongProperty>(NewLong()), [](auto* p) { p->SetCurValue(-5); }); },
     NewLong, u"-5", 4},
    {"long smallest",
     [] { return Made(As<CKLongProperty>(NewLong()), [](auto* p) { p->SetCurValue(INT32_MIN); }); }, NewLong,
     u"-2147483648", 4},
    {"dword all bits",
     [] { return Made(As<CKLongProperty>(NewDword()), [](auto* p) { p->SetCurValue(-1); }); }, NewDword,
     u"4294967295", 4},
    {"float tenth",
     [] { return Made(As<CKFloatProperty>(NewFloat()), [](auto* p) { p->SetCurValue(0.1); }); }, NewFloat,
     u"0.1", 8},
    {"float third",
     [] { return Made(As<CKFloatProperty>(NewFloat()), [](auto* p) { p->SetCurValue(1.0 / 3); }); }, NewFloat,
     u"0.3333333333333333", 8},
    {"float negative zero",
     [] { return Made(As<CKFloatProperty>(NewFloat()), [](auto* p) { p->SetCurValue(-0.0); }); }, NewFloat,
     u"-0", 8},
    {"float large",
     [] { return Made(As<CKFloatProperty>(NewFloat()), [](auto* p) { p->SetCurValue(1e300); }); }, NewFloat,
     u"1e+300", 8},
    {"float smallest subnormal",
     [] {
       return Made(As<CKFloatProperty>(NewFloat()),
                   [](auto* p) { p->SetCurValue(std::numeric_limits<double>::denorm_min()); });
     },
     NewFloat, u"5e-324", 8},
    {"group state",
     [] { return Made(As<CKGroupProperty>(NewGroup()), [](auto* p) { p->SetGroupState(0xFFFFFFFFu); }); },
     NewGroup, u"4294967295", 4},
    {"string empty", NewString, NewString, u"", 2},
    {"string as it stands",
     [] {
       // Here the semicolon is ordinary text, not a separator as in ratios and extended choices.
       // The 16 characters and the terminating zero make 17 units of two bytes, 34 in all; by the
       // same rule an empty string takes 2.
       return Made(As<CKWStringProperty>(NewString()),
                   [](auto* p) { p->SetCurString(u"C:\\Clips\\caf\u00E9 ;1"); });
     },
     NewString, u"C:\\Clips\\caf\u00E9 ;1", 34},
    {"enum without choices",
     [] { return Made(As<CKEnumProperty>(NewEnum()), [](auto* p) { p->SetCurSel(7); }); }, NewEnum, u"7", 4},
    {"enum long without choices",
     [] { return Made(As<CKEnumLongProperty>(NewEnumLong()), [](auto* p) { p->SetCurSelIndex(3); }); },
     NewEnumLong, u"3", 4},
    {"ratio default", NewRatio, NewRatio, u"0;1:1", 12},
    {"ratio free",
     [] {
       // The selection comes first, then numerator and denominator: three 32-bit numbers make the
       // 12 bytes. A new ratio property already holds 0;1:1.
       return Made(As<CKRatioProperty>(NewRatio()), [](auto* p) {
         p->SetCurSel(2);
         p->SetCustomRatio(16, 9);
       });
     },
     NewRatio, u"2;16:9", 12},
    {"exenum without custom data",
     [] { return Made(As<CKExEnumProperty>(NewExEnum()), [](auto* p) { p->SetCurSel(1); }); }, NewExEnum,
     u"1", 4},
    {"exenum with custom data",
     [] {
       // Four bytes of selection and three of custom data make the size 7. In the text each byte
       // is two upper-case digits, so the leading 0x00 is kept as "00".
       return Made(As<CKExEnumProperty>(NewExEnum()), [](auto* p) {
         const std::uint8_t custom[] = {0x00, 0xFF, 0x7A};
         p->SetCurSel(3);
         p->SetCustomData(custom, 3);
       });
     },
     NewExEnum, u"3;00FF7A", 7},
    {"custom data empty", NewCustom, NewCustom, u"", 0},
    {"custom data bytes",
     [] {
       return Made(As<CKProperty>(NewCustom()), [](auto* p) {
         const std::uint8_t bytes[] = {0xDE, 0xAD, 0x01};
         p->SetPropertyData(bytes, 3);
       });
     },
     NewCustom, u"DEAD01", 3},
};

TEST_F(PropertyTest, EveryValueHasOneTextThatReadsBackToTheSameBytes) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.what);
    PropertyPtr source = PropertyPtr::Adopt(c.make());
    const std::vector<std::uint8_t> bytes = DataBytes(source.Get());
    EXPECT_EQ(bytes.size(), c.size);
    // No row has this size, so the recorded size must come from the call.
    std::uint32_t recorded = 12345;
    EXPECT_EQ(SerializerOf(source.Get())->GetDataSize(&recorded), ResultOk);
    EXPECT_EQ(recorded, c.size);
    EXPECT_EQ(SavedText(source.Get()), c.text);

    PropertyPtr copy = PropertyPtr::Adopt(c.blank());
    EXPECT_EQ(LoadText(copy.Get(), c.text), ResultOk);
    EXPECT_EQ(DataBytes(copy.Get()), bytes);
    // Saving the copy again must give the text that was loaded, so a file does not change merely
    // by being loaded and saved.
    EXPECT_EQ(SavedText(copy.Get()), c.text);
  }
}

TEST_F(PropertyTest, FloatTextsKeepEveryBit) {
  // Values whose neighbours are very close: 0.1 + 0.2 is 0.30000000000000004, and the last one is
  // the next double after 1. Dropping a digit would read back a different number.
  const double values[] = {0.1 + 0.2, -123456.789e-30, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(), std::nextafter(1.0, 2.0)};
  for (double value : values) {
    // The object lives on the stack and keeps its first reference. Helpers may take and return
    // further ones, but the count must not reach zero, where Release would delete it.
    CKFloatProperty source(nullptr, nullptr);
    ASSERT_EQ(source.SetCurValue(value), ResultOk);
    PropertyPtr copy = PropertyPtr::Adopt(NewFloat());
    ASSERT_EQ(LoadText(copy.Get(), SavedText(&source)), ResultOk);
    double back = 0;
    As<CKFloatProperty>(copy.Get())->GetCurValue(&back);
    // Compares the bits, because == also takes values with different bits as equal, such as 0 and
    // -0.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
  }
}

// Files hold a DWORD in the signed form of their other numbers too; it reads as the same 32 bits and is
// saved in the DWORD's own form.
TEST_F(PropertyTest, ADwordInTheSignedFormReadsAsTheSameBits) {
  const struct {
    std::u16string text;
    // The bits stay while the reading changes: -1 is 2^32 - 1, and -2147483648 is 2^31.
    std::u16string saved;
  } cases[] = {{u"-1", u"4294967295"}, {u"-2147483648", u"2147483648"}};
  for (const auto& c : cases) {
    // Narrowing unit by unit is enough for a trace label, since these texts are plain ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    PropertyPtr property = PropertyPtr::Adopt(NewDword());
    EXPECT_EQ(LoadText(property.Get(), c.text), ResultOk);
    EXPECT_EQ(SavedText(property.Get()), c.saved);
  }
}

struct RefusedCase {
  const char* what;
  IKProperty* (*make)();
  std::u16string text;
};

// The property texts are stricter than ParseDecimal, which takes a plus sign and surrounding
// blanks that a LONG refuses here. A DWORD spans both readings of its bits, from -2147483648 to
// 4294967295, and the two DWORD rows lie one step outside. The text with a zero unit needs its
// length given, or the string would end after "a".
const RefusedCase kRefused[] = {
    {"bool empty", NewBool, u""},
    {"bool two", NewBool, u"2"},
    {"bool word", NewBool, u"true"},
    {"bool padded", NewBool, u" 1"},
    {"long empty", NewLong, u""},
    {"long letters", NewLong, u"abc"},
    {"long plus sign", NewLong, u"+1"},
    {"long trailing blank", NewLong, u"1 "},
    {"long fraction", NewLong, u"1.5"},
    {"long too large", NewLong, u"2147483648"},
    {"dword below the signed range", NewDword, u"-2147483649"},
    {"dword too large", NewDword, u"4294967296"},
    {"long full-width digit", NewLong, u"\uFF11"},
    {"float empty", NewFloat, u""},
    {"float nan", NewFloat, u"nan"},
    {"float infinity", NewFloat, u"inf"},
    {"float overflow", NewFloat, u"1e999"},
    {"float comma", NewFloat, u"1,5"},
    {"float hexadecimal", NewFloat, u"0x1p3"},
    {"group negative", NewGroup, u"-1"},
    {"string with zero unit", NewString, std::u16string(u"a\0b", 3)},
    {"enum negative", NewEnum, u"-1"},
    {"enum long empty", NewEnumLong, u""},
    {"ratio without ratio", NewRatio, u"2"},
    {"ratio without denominator", NewRatio, u"2;16"},
    {"ratio empty denominator", NewRatio, u"2;16:"},
    {"ratio empty selection", NewRatio, u";1:1"},
    {"ratio extra part", NewRatio, u"2;16:9:1"},
    {"exenum empty", NewExEnum, u""},
    {"exenum empty custom part", NewExEnum, u"3;"},
    {"exenum odd digits", NewExEnum, u"3;0"},
    {"exenum bad digits", NewExEnum, u"3;GG"},
    {"custom odd digits", NewCustom, u"ABC"},
    {"custom not hexadecimal", NewCustom, u"XY"},
};

TEST_F(PropertyTest, TextsThatDoNotParseAreRefusedAndChangeNothing) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.what);
    CountingMediator mediator;
    PropertyPtr property = PropertyPtr::Adopt(c.make());
    // Attached after creation, so the count covers the refused load and nothing from construction.
    property->SetProperyMediator(&mediator);
    const std::vector<std::uint8_t> before = DataBytes(property.Get());
    EXPECT_EQ(LoadText(property.Get(), c.text), ErrorFailure);
    // A text is taken whole or not at all: "2;16" starts with a valid selection, yet the selection
    // must not move to 2.
    EXPECT_EQ(DataBytes(property.Get()), before);
    EXPECT_EQ(mediator.changes, 0);
  }
}

TEST_F(PropertyTest, LoadingTakesExactlyTheGivenLengthAndReadsLowerCaseHexadecimal) {
  PropertyPtr custom = PropertyPtr::Adopt(NewCustom());
  auto serializer = SerializerOf(custom.Get());
  // The length counts characters: four of them give the two bytes BE EF. The XX behind them is not
  // hexadecimal and would have the text refused if reading went on.
  EXPECT_EQ(serializer->LoadDirectDataFromPreset(u"beefXX", 4), ResultOk);
  EXPECT_EQ(SavedText(custom.Get()), u"BEEF");
  // Null with length 0 is an empty text and clears the data; null with a length above 0 is a
  // pointer error.
  EXPECT_EQ(serializer->LoadDirectDataFromPreset(nullptr, 0), ResultOk);
  EXPECT_EQ(DataBytes(custom.Get()).size(), 0u);
  EXPECT_EQ(serializer->LoadDirectDataFromPreset(nullptr, 2), ErrorInvalidPointer);

  PropertyPtr text = PropertyPtr::Adopt(NewString());
  // The text is not terminated after "abc", so the length alone ends the string.
  EXPECT_EQ(SerializerOf(text.Get())->LoadDirectDataFromPreset(u"abcdef", 3), ResultOk);
  EXPECT_EQ(SavedText(text.Get()), u"abc");
}

// --- Setters, the mediator and the limits of each class -------------------------------------------

TEST_F(PropertyTest, PublicSettersTellTheMediatorAndDirectOnesDoNot) {
  // Declared before the properties that point to it, so it is destroyed after them.
  CountingMediator mediator;
  CKLongProperty number(nullptr, &mediator);
  EXPECT_EQ(number.SetCurValue(3), ResultOk);
  EXPECT_EQ(mediator.changes, 1);
  EXPECT_EQ(mediator.last, static_cast<IKProperty*>(&number));
  EXPECT_EQ(number.SetDirectCurValue(4), ResultOk);
  // Loading a stored value is silent like the direct setters: the value becomes 5 and the count
  // stays at 1.
  EXPECT_EQ(LoadText(&number, u"5"), ResultOk);
  EXPECT_EQ(mediator.changes, 1);
  std::int32_t value = 0;
  number.GetCurValue(&value);
  EXPECT_EQ(value, 5);

  CKWStringProperty text(nullptr, &mediator);
  text.SetDirectCurString(u"quiet");
  text.SetCurString(u"loud");
  CKGroupProperty group(nullptr, &mediator);
  group.SetDirectGroupState(1);
  group.SetGroupState(2);
  CKBoolProperty flag(nullptr, &mediator);
  flag.SetDirectCurValue(true);
  flag.SetCurValue(false);
  CKExEnumProperty choice(nullptr, &mediator);
  const std::uint8_t data[] = {9};
  choice.SetDirectCustomData(data, 1);
  choice.SetCustomData(data, 1);
  CKProperty custom(nullptr, &mediator);
  custom.SetDirectData(data, 1);
  custom.SetPropertyData(data, 1);
  // One change from the number and one from the public setter of each of the five properties
  // above; their direct calls add nothing.
  EXPECT_EQ(mediator.changes, 6);

  // Without a mediator nothing is told; SetProperyMediator(null) removes one.
  number.SetProperyMediator(nullptr);
  number.SetCurValue(8);
  EXPECT_EQ(mediator.changes, 6);
}

// Without choices a selection index is stored unchecked, as the 7 in kValues shows, but there is
// no id or string to report. Once entries exist, setters and loading accept an existing index
// alone.
TEST_F(PropertyTest, ChoicesLimitTheSelectionOnceTheyExist) {
  CKEnumProperty quality(nullptr, nullptr, KDataType_DWORD);
  std::uint32_t id = 0, index = 0, length = 0;
  EXPECT_EQ(quality.GetCurSelId(&id), ErrorBadIndex);
  EXPECT_EQ(quality.GetCurSelString(nullptr, &length), ErrorBadIndex);
  ASSERT_EQ(quality.AddEnumEntry(u"Low", 10), ResultOk);
  ASSERT_EQ(quality.AddEnumEntry(u"High", 20), ResultOk);

  EXPECT_EQ(quality.SetCurSelById(20), ResultOk);
  EXPECT_EQ(quality.GetCurSel(&index), ResultOk);
  EXPECT_EQ(index, 1u);
  // The saved text holds the position 1, not the id 20, so the order of the entries is part of
  // what a stored value means.
  EXPECT_EQ(SavedText(&quality), u"1");
  EXPECT_EQ(quality.GetCurSelString(nullptr, &length), ResultOk);
  EXPECT_EQ(length, 4u);
  char16_t text[5] = {};
  EXPECT_EQ(quality.GetEnumString64(0, text, &length), ResultOk);
  EXPECT_EQ(std::u16string(text), u"Low");
  // The low 32 bits of 2^32 are 0, which is a valid index. The call must check the full 64-bit
  // value before narrowing it, or it would return "Low".
  EXPECT_EQ(quality.GetEnumString64(std::uint64_t{1} << 32, text, &length), ErrorBadIndex);

  EXPECT_EQ(quality.SetCurSel(2), ErrorBadIndex);
  EXPECT_EQ(quality.SetCurSelById(30), ErrorBadIndex);
  EXPECT_EQ(quality.SetCurSelString(u"Medium"), ErrorBadIndex);
  // The setter answers a position past the end with ErrorBadIndex, while loading reports the same
  // position as ErrorFailure, like other text it cannot take.
  EXPECT_EQ(LoadText(&quality, u"2"), ErrorFailure);
  EXPECT_EQ(quality.SetCurSelString(u"Low"), ResultOk);
  EXPECT_EQ(quality.GetCurSelId(&id), ResultOk);
  EXPECT_EQ(id, 10u);

  CKEnumLongProperty rate(nullptr, nullptr);
  std::int32_t value = 0;
  EXPECT_EQ(rate.GetCurSelLongValue(&value), ErrorBadIndex);
  rate.AddEnumLongValue(44100);
  rate.AddEnumLongValue(48000);
  // Selects by value, but what is stored and saved is the position: 48000 is the second entry, so
  // the text is "1".
  EXPECT_EQ(rate.SetCurSelLongValue(48000), ResultOk);
  EXPECT_EQ(rate.GetCurSelLongValue(&value), ResultOk);
  EXPECT_EQ(value, 48000);
  EXPECT_EQ(SavedText(&rate), u"1");
  EXPECT_EQ(rate.SetCurSelIndex(2), ErrorBadIndex);
  EXPECT_EQ(LoadText(&rate, u"2"), ErrorFailure);
}

TEST_F(PropertyTest, TheFreePartsOfRatiosAndExtendedChoicesStayWithTheirSelection) {
  CKRatioProperty aspect(nullptr, nullptr);
  aspect.AddEnumEntry(u"4:3", 1);
  aspect.AddEnumEntry(u"Custom", 9);
  aspect.SetCustomEnumId(9);
  // Set while the first entry is still selected, and kept when the selection moves to "Custom" in
  // the next step.
  EXPECT_EQ(aspect.SetCustomRatio(21, 9), ResultOk);
  EXPECT_EQ(aspect.SetCurSelString(u"Custom"), ResultOk);
  std::uint32_t numerator = 0, denominator = 0, customId = 0;
  EXPECT_EQ(aspect.GetCustomRatio(&numerator, &denominator), ResultOk);
  EXPECT_EQ(numerator, 21u);
  EXPECT_EQ(denominator, 9u);
  EXPECT_EQ(aspect.GetCustomEuumId(&customId), ResultOk);
  EXPECT_EQ(customId, 9u);
  // Position 1 and the ratio as it was given: 21:9 is not reduced to 7:3.
  EXPECT_EQ(SavedText(&aspect), u"1;21:9");

  CKExEnumProperty layout(nullptr, nullptr);
  const std::uint8_t stereo[] = {2, 0};
  const std::uint8_t custom[] = {6, 1, 5};
  layout.AddEnumEntry(u"Stereo", 1, stereo, 2);
  layout.AddEnumEntry(u"Custom", 7, nullptr, 0);
  // Marks the entry with id 7 as the one answered from the property's custom data instead of from
  // sub-data of its own.
  layout.SetCustomEnumId(7);
  ASSERT_EQ(layout.SetCustomData(custom, 3), ResultOk);
  std::uint8_t out[4] = {};
  std::uint32_t size = sizeof out;
  // The custom data is already stored, but entry 0 is still selected, so the call gives the 2
  // bytes of "Stereo".
  EXPECT_EQ(layout.GetCurSelSubData(out, &size), ResultOk);  // "Stereo": its own sub-data
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + size), std::vector<std::uint8_t>(stereo, stereo + 2));
  ASSERT_EQ(layout.SetCurSelById(7), ResultOk);
  // The call before replaced the room with the 2 bytes it returned, so the full room has to be
  // given again for the 3 custom bytes.
  size = sizeof out;
  EXPECT_EQ(layout.GetCurSelSubData(out, &size), ResultOk);  // the custom choice: the custom data
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + size), std::vector<std::uint8_t>(custom, custom + 3));
  EXPECT_EQ(SavedText(&layout), u"1;060105");
  std::uint32_t textLength = 0;
  size = 0;
  // Null buffers ask for both lengths at once: 6 characters for "Stereo" and 2 bytes of sub-data.
  EXPECT_EQ(layout.GetEnumStringAndSubData(0, nullptr, &textLength, nullptr, &size), ResultOk);
  EXPECT_EQ(textLength, 6u);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(layout.GetEnumStringAndSubData(2, nullptr, &textLength, nullptr, &size), ErrorBadIndex);
}

TEST_F(PropertyTest, RangesAndLengthLimitsHoldForEverySetter) {
  CKLongProperty level(nullptr, nullptr);
  level.SetCurValue(50);
  // Narrowing the range moves the current value to the nearest limit, here from 50 to 10. A setter
  // given a value outside the range refuses it and does not clamp.
  ASSERT_EQ(level.SetRange(0, 10), ResultOk);
  std::int32_t value = 0;
  level.GetCurValue(&value);
  EXPECT_EQ(value, 10);  // brought into the new range
  EXPECT_EQ(level.SetCurValue(11), ErrorFailure);
  // The direct setter skips the mediator but not the range check, and loading below is held to the
  // same limits.
  EXPECT_EQ(level.SetDirectCurValue(-1), ErrorFailure);
  EXPECT_EQ(LoadText(&level, u"11"), ErrorFailure);
  // The limits belong to the range, so 0 is taken.
  EXPECT_EQ(LoadText(&level, u"0"), ResultOk);
  EXPECT_EQ(level.SetRange(5, 4), ErrorFailure);

  CKFloatProperty gain(nullptr, nullptr);
  // Not-a-number and infinity are refused before a range is set, and below an infinite limit is
  // refused as well.
  EXPECT_EQ(gain.SetCurValue(std::nan("")), ErrorFailure);
  EXPECT_EQ(gain.SetCurValue(HUGE_VAL), ErrorFailure);
  ASSERT_EQ(gain.SetRange(-1.0, 1.0), ResultOk);
  EXPECT_EQ(gain.SetCurValue(1.5), ErrorFailure);
  EXPECT_EQ(LoadText(&gain, u"-1"), ResultOk);
  EXPECT_EQ(gain.SetRange(0.0, HUGE_VAL), ErrorFailure);

  CKWStringProperty name(nullptr, nullptr);
  name.SetCurString(u"abc");
  // Unlike SetRange, a limit shorter than the present text is refused and the text is not cut. A
  // limit of exactly its 3 characters is accepted.
  EXPECT_EQ(name.SetMaxStringLength(2), ErrorFailure);
  ASSERT_EQ(name.SetMaxStringLength(3), ResultOk);
  EXPECT_EQ(name.SetCurString(u"abcd"), ErrorFailure);
  EXPECT_EQ(LoadText(&name, u"abcd"), ErrorFailure);
  // The setter and the load both refused four characters, and the earlier text is still there.
  EXPECT_EQ(SavedText(&name), u"abc");
}

}  // namespace
