// A host written against the installed headers only: what each operation of the reader's interfaces
// returns and hands out, its error paths, ownership, reference counts and thread rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "KXMLPresetReader.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKServicesRegistry.h"
#include "ruvoproperties/KLiveObjects.h"

using namespace Kestrune;

namespace {

// Matches none of the five identifiers a reader answers, so a query with it must end in
// InfoNoInterface and a nulled out pointer.
const _KGUID kUnknownIid = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};

// A sink that keeps what it is sent; `stopAfter` chunks in, it asks the library to stop.
class RecordingSink final : public IKPresetSink {
 public:
  // Answers no identifier and nulls the out pointer, so code that asks the sink for another
  // interface gets nothing to call or release.
  KResult QueryInterface(const _KGUID&, void** out) override {
    *out = nullptr;
    return InfoNoInterface;
  }
  // The sinks here are local variables of the tests, so the count is a constant 1 and no Release
  // can destroy one; its scope ends it.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  // Records the size, copies the bytes and then decides whether to go on. The bytes are copied
  // because the tests inspect them after the save has returned, when the caller's buffer need not
  // exist any more.
  KResult WriteChunk(std::uint32_t size, const void* bytes) override {
    chunks.push_back(size);
    const auto* p = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), p, p + size);
    // The chunk is counted before the comparison, so stopAfter 1 refuses the very first chunk
    // after keeping it. With 0 the comparison never holds, because at least one chunk is listed by
    // now.
    return chunks.size() == stopAfter ? ErrorFailure : ResultOk;
  }
  // Keeps the flag of each call in a list instead of one bool, so a test comparing it with {true}
  // also proves that Finish came exactly once.
  KResult Finish(bool complete) override {
    finished.push_back(complete);
    return finishResult;
  }
  std::vector<std::uint32_t> chunks;
  std::vector<unsigned char> data;
  std::vector<bool> finished;
  std::size_t stopAfter = 0;
  // Handed back by Finish; a test sets it to an unusual code to see whether that code comes out of
  // the save.
  KResult finishResult = ResultOk;
};

// Gives each test an initialized reader on its own service registry and checks afterwards that
// nothing leaked. A test must give back the references it takes on `reader` and destroy the vaults
// it receives, or TearDown reports it even when its own checks passed.
class InterfaceContract : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count is taken before the test makes any property, so TearDown compares with a baseline
    // instead of zero and is not disturbed by objects that were alive earlier.
    liveBefore = KLivePropertyObjects();
    reader = NewReader();
    ASSERT_EQ(reader->Initialize(), ResultOk);
  }
  void TearDown() override {
    if (reader != nullptr) {
      // The fixture holds one reference, so this Release must reach 0. A higher number means the
      // test kept a reference from AddRef or QueryInterface.
      EXPECT_EQ(reader->Release(), 0u);
    }
    // The registry goes after the reader that was created with it, and the live count is read
    // last, when both have had their chance to let go of property objects.
    services->Release();
    EXPECT_EQ(KLivePropertyObjects(), liveBefore) << "property objects left alive";
  }

  // Creates a reader through the factory's oldest interface and returns its newest one with
  // exactly one reference. It is not initialized: callers run Initialize themselves, and one test
  // leaves it out on purpose.
  IKPresetFileParser4* NewReader() {
    IKPresetFileParser* first = nullptr;
    EXPECT_EQ(KGetPresetReader(&first, services), ResultOk);
    void* newest = nullptr;
    EXPECT_EQ(first->QueryInterface(IKPresetFileParser4::kIID, &newest), ResultOk);
    // The query has already taken a reference, so the count goes 1, 2, 1. Releasing before the
    // query would destroy the reader while it is still needed.
    first->Release();
    return static_cast<IKPresetFileParser4*>(newest);
  }

  // The text carries its own byte-order mark, as a host's buffer must for the parser to see one.
  KResult LoadText(IKPresetFileParser4* into, const std::u16string& xml) {
    const std::u16string text = u"\xFEFF" + xml;
    // The size is given in UTF-16 units, not bytes, and includes the mark: u"<doc/>" is passed as
    // 7. An empty text still passes 1.
    return into->LoadPresetFromBuffer(text.c_str(), static_cast<std::uint32_t>(text.size()));
  }

  // A LONG property the vault setters of every section write (property flags 1).
  IKProperty* NewLong(const char* name, std::uint32_t id, std::int32_t value) {
    auto* property = new CKLongProperty(services, nullptr);
    property->SetCurValue(value);
    // Name, id and flags are reached through the property's serializer interface, not the property
    // itself. The query adds a reference that is released below, so the caller receives the
    // property with the single reference from its construction and has to release it.
    void* serializer = nullptr;
    EXPECT_EQ(property->QueryInterface(IKPropertySerializer::kIID, &serializer), ResultOk);
    auto* s = static_cast<IKPropertySerializer*>(serializer);
    s->SetPropertyName(name);
    s->SetPropertyID(id);
    s->SetPropertyFlag(1);
    s->Release();
    return property;
  }

  // Builds a vault of LONG properties that share one name and are numbered from 100: {1, 2} gives
  // id 100 with value 1 and id 101 with value 2. The caller owns the vault and ends it with
  // delete, as vaults have no Release here.
  CKPropertyVault* NewVault(std::initializer_list<std::int32_t> values, const char16_t* version = u"1") {
    auto* vault = new CKPropertyVault(services);
    std::uint32_t id = 100;
    for (std::int32_t value : values) {
      IKProperty* p = NewLong("Value", id++, value);
      vault->AddProperty(p);
      // The vault keeps the property alive from here on. Without this Release the property would
      // outlive the vault and show up in TearDown's live count.
      p->Release();
    }
    vault->SetVaultVersion(version);
    return vault;
  }

  CKServicesRegistry* services = new CKServicesRegistry();
  IKPresetFileParser4* reader = nullptr;
  std::int64_t liveBefore = 0;
};

// The values of a vault's LONG properties, in order; the vault is destroyed.
std::vector<std::int32_t> TakeValues(CKPropertyVault* vault) {
  std::vector<std::int32_t> values;
  // Null gives the same empty list as a vault without properties, so a test that must tell them
  // apart checks the pointer or the result code first.
  if (vault == nullptr) return values;
  std::uint32_t count = 0;
  vault->GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    IKProperty* p = nullptr;
    vault->GetPropertyAt(i, &p);
    std::int32_t value = 0;
    // The size goes in as the capacity of `value`. A property that is missing or cannot be read is
    // left out, which shortens the list and makes the caller's comparison fail.
    std::uint32_t size = sizeof value;
    if (p != nullptr && p->GetPropertyData(&value, &size) == ResultOk) values.push_back(value);
    // GetPropertyAt hands out a reference of its own, which has to be returned before the vault is
    // deleted.
    if (p != nullptr) p->Release();
  }
  // The caller's pointer dangles after this, so anything else wanted from the vault, such as
  // VersionOf, must be read first. The tests reuse the variable only as the target of the next
  // getter.
  delete vault;
  return values;
}

// Asks for the length, then for the text, and leaves the vault intact. The length counts no
// terminator: a version u"7" gives 1, and a string holding an extra null would not compare equal
// to it. Length 0 skips the second call.
std::u16string VersionOf(CKPropertyVault* vault) {
  std::uint32_t length = 0;
  vault->GetVaultVersion(nullptr, &length);
  std::u16string text(length, u'\0');
  if (length != 0) vault->GetVaultVersion(&text[0], &length);
  return text;
}

// Asks a two-call getter for its length with no buffer, then fills a buffer of length + 1.
template <class Getter>
std::u16string TwoCall(Getter get) {
  std::uint32_t length = 0;
  // Getters write no length for an empty or absent value, so the starting 0 stands for it. A
  // failing getter also yields the empty string, hence tests of error codes call the getter
  // directly.
  if (get(nullptr, &length) != ResultOk || length == 0) return u"";
  // The filler makes the terminator check meaningful: for u"Demo" the length is 4, the buffer has
  // 5 places, and text[4] can only be null if the getter wrote it. The resize then cuts it off
  // again.
  std::u16string text(length + 1, u'#');
  std::uint32_t again = 0;
  EXPECT_EQ(get(&text[0], &again), ResultOk);
  EXPECT_EQ(again, length);
  EXPECT_EQ(text[length], u'\0') << "the copy brings its terminator";
  text.resize(length);
  return text;
}

// A preset with every section the getters are tested on. The Data numbers differ throughout (11
// and 12 for the writer, 21 and 22 for Video, 31 for a target's codec, 41 to 43 for metadata), so
// a getter that reads the wrong section returns a recognisable wrong value. Video stands first
// although its kind is 1, which separates list position from kind.
const char16_t kLoaded[] =
    u"<?xml version='1.0' encoding='UTF-16' standalone='no' ?>"
    u"<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
    u"<Header Name=\"Loaded\" WriterFormatName=\"Old Norvane Glint Video file\" FourCC=\"mp4v\" "
    u"Version=\"2\">"
    u"<Custom Name=\"A\" Value=\"1\"/><Custom Value=\"only value\"/></Header>"
    u"<WriterPreferences><PropertyVault Version=\"7\">"
    u"<Property Data=\"11\" ID=\"1\" Name=\"P\" Size=\"4\" Type=\"KDataType_LONG\"/>"
    u"<Property Data=\"12\" ID=\"2\" Name=\"Q\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault>"
    u"</WriterPreferences>"
    u"<MediaList><Media MediaFormat=\"Video\"><PropertyVault><Property Data=\"21\" ID=\"3\" Name=\"W\" "
    u"Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault><CodecInfo Name=\"VideoCodec\"><PropertyVault>"
    u"<Property Data=\"22\" ID=\"4\" Name=\"B\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault>"
    u"</CodecInfo></Media>"
    u"<Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"AudioCodec\"><PropertyVault/>"
    u"</CodecInfo></Media></MediaList>"
    u"<Muxer><PropertyVault/><Target ID=\"-5\" Name=\"First\"><PropertyVault/></Target>"
    u"<Target ID=\"7\" Name=\"\"><PropertyVault/><CodecInfo MediaFormat=\"Video\" Name=\"TC\"><PropertyVault>"
    u"<Property Data=\"31\" ID=\"5\" Name=\"T\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault>"
    u"</CodecInfo></Target></Muxer>"
    u"<MetaData Value=\"StandardAndCustomMetaData\"><PropertyVault><Property Data=\"41\" ID=\"6\" "
    u"Name=\"S\" Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault><PropertyVault><Property Data=\"42\" "
    u"ID=\"7\" Name=\"C\" Size=\"4\" Type=\"KDataType_LONG\"/><Property Data=\"43\" ID=\"8\" Name=\"D\" "
    u"Size=\"4\" Type=\"KDataType_LONG\"/></PropertyVault></MetaData>"
    u"<FilterSettings><Deinterlace ApplyDeinterlace=\"257\"/><Crop Left=\"-20\" "
    u"Bottom=\"4\"/></FilterSettings>"
    u"<PreFilters State=\"5\"><PreFilter ID=\"12\" State=\"1\"><PropertyVault/></PreFilter>"
    u"<PreFilter ID=\"13\"><PropertyVault/></PreFilter></PreFilters>"
    u"<PostEncodeCmds State=\"-1\"><PostEncodeCmd ID=\"4\"><PropertyVault/></PostEncodeCmd></PostEncodeCmds>"
    u"</KestrunePresetFile>";

// Counts lookups in the registry to see when the factory asks for the memory service, and checks
// that each reader starts with one reference of its own.
TEST(Factory, NullOutOrNullServicesAndOneOwnedReference) {
  auto* services = new CKServicesRegistry();
  EXPECT_EQ(KGetPresetReader(nullptr, services), ErrorInvalidPointer);
  EXPECT_EQ(services->AcquireCount("Kest Memory Service"), 0u) << "a null out makes no call";

  IKPresetFileParser* withoutServices = nullptr;
  // A registry is optional: without one the factory still delivers a reader, which is released
  // like the others at the end.
  ASSERT_EQ(KGetPresetReader(&withoutServices, nullptr), ResultOk);
  IKPresetFileParser* a = nullptr;
  IKPresetFileParser* b = nullptr;
  ASSERT_EQ(KGetPresetReader(&a, services), ResultOk);
  ASSERT_EQ(KGetPresetReader(&b, services), ResultOk);
  EXPECT_NE(a, b);
  // Nothing is registered yet, so each of the two calls with this registry looked and found
  // nothing, giving 2.
  EXPECT_EQ(services->AcquireCount("Kest Memory Service"), 2u) << "a lookup that found nothing is repeated";
  // Any address will do as the service, since the test only counts lookups. The first round of the
  // loop finds it and raises the count to 3; the second round adds none.
  int memory = 0;
  services->RegisterService("Kest Memory Service", &memory);
  for (int i = 0; i < 2; ++i) {
    IKPresetFileParser* more = nullptr;
    ASSERT_EQ(KGetPresetReader(&more, services), ResultOk);
    EXPECT_EQ(more->Release(), 0u);
  }
  EXPECT_EQ(services->AcquireCount("Kest Memory Service"), 3u) << "one that found the service is not";
  // AddRef and Release both return the new count. The chain 2, 1, 0 shows that the factory had
  // handed out exactly one reference.
  EXPECT_EQ(a->AddRef(), 2u);
  EXPECT_EQ(a->Release(), 1u);
  EXPECT_EQ(a->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
  EXPECT_EQ(withoutServices->Release(), 0u);
  services->Release();
}

TEST_F(InterfaceContract, QueryInterfaceAnswersFiveIdentifiersWithOnePointer) {
  const _KGUID iids[] = {IKPresetFileParser::kIID, IKPresetFileParser2::kIID, IKPresetFileParser3::kIID,
                         IKPresetFileParser4::kIID, IKUnknown::kIID};
  // The fixture's reference is 1 and the first query makes it 2, so the probing AddRef returns 3,
  // which is ++expected. That probe is released at once while the query's reference stays, so the
  // next round expects 4, and after five rounds six references are held.
  std::uint32_t expected = 2;
  for (const _KGUID& iid : iids) {
    void* out = nullptr;
    EXPECT_EQ(reader->QueryInterface(iid, &out), ResultOk);
    EXPECT_EQ(out, static_cast<void*>(reader));
    EXPECT_EQ(reader->AddRef(), ++expected) << "the answer took one reference";
    reader->Release();
  }
  // Starting from a valid pointer shows that the refused query really writes null. The five
  // releases below return what the loop took, and the final AddRef giving 2 proves that the
  // refusal took no reference.
  void* out = reader;
  EXPECT_EQ(reader->QueryInterface(kUnknownIid, &out), InfoNoInterface);
  EXPECT_EQ(out, nullptr);
  for (std::size_t i = 0; i < 5; ++i) reader->Release();
  EXPECT_EQ(reader->AddRef(), 2u);
  reader->Release();
}

#if defined(__GNUC__)
// Under the Itanium C++ ABI (GCC, Clang, MinGW) a pointer to a virtual member holds 1 + its byte
// offset in the table; the table's order is what a host compiled elsewhere calls by.
template <class M>
std::ptrdiff_t Slot(M member) {
  // Only the first word of the member pointer is copied, as it alone carries the offset. With
  // 8-byte pointers the third function is stored as 17, and (17 - 1) / 8 gives slot 2.
  std::uintptr_t raw = 0;
  std::memcpy(&raw, &member, sizeof raw);
  return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
}

// Each operation must sit at the slot equal to its place in the list. Inserting, removing or
// moving a virtual function shifts those behind it, and a host built against the former order
// would then call the wrong one.
TEST(InterfaceTables, OperationsStandInTheirPublishedOrder) {
  using P = IKPresetFileParser4;
  const std::ptrdiff_t slots[] = {
      Slot(&P::QueryInterface), Slot(&P::AddRef), Slot(&P::Release), Slot(&P::Initialize),
      Slot(&P::GetPresetName), Slot(&P::SetPresetName), Slot(&P::GetPresetComments),
      Slot(&P::SetPresetComments), Slot(&P::GetWriterFormatName), Slot(&P::SetWriterFormatName),
      Slot(&P::GetFourCC), Slot(&P::SetFourCC), Slot(&P::GetPresetVersion), Slot(&P::SetPresetVersion),
      Slot(&P::GetCustomData), Slot(&P::SetCustomData), Slot(&P::GetWriterPreferences),
      Slot(&P::SetWriterPreferences), Slot(&P::GetMediaCount), Slot(&P::AddMediaEntries),
      Slot(&P::GetMediaFormat), Slot(&P::SetMediaFormat), Slot(&P::GetMediaProperties),
      Slot(&P::SetMediaProperties), Slot(&P::GetCodecName), Slot(&P::SetCodecName),
      Slot(&P::GetCodecProperties), Slot(&P::SetCodecProperties), Slot(&P::GetMuxerProperties),
      Slot(&P::SetMuxerProperties), Slot(&P::GetTargetCount), Slot(&P::GetTargetNameAndID),
      Slot(&P::AddTarget), Slot(&P::GetTargetProperties), Slot(&P::SetTargetProperties),
      Slot(&P::GetMetaData), Slot(&P::SetMetaData), Slot(&P::LoadPresetFromBuffer), Slot(&P::SavePresetFileA),
      Slot(&P::SavePresetToStream), Slot(&P::LoadPresetFile),
      // IKPresetFileParser2
      Slot(&P::GetPreFiltersState), Slot(&P::GetPreFilterCount), Slot(&P::GetPreFilterID),
      Slot(&P::GetPreFilterState), Slot(&P::GetPreFilterProperties), Slot(&P::ResetPreFilters),
      Slot(&P::SetPreFiltersState), Slot(&P::AddPreFilter), Slot(&P::SetPreFilterProperties),
      Slot(&P::GetTargetCodecProperties), Slot(&P::SetTargetCodecProperties),
      Slot(&P::GetPostEncodeCmdsState), Slot(&P::GetPostEncodeCmdCount), Slot(&P::GetPostEncodeCmdID),
      Slot(&P::GetPostEncodeCmdProperties), Slot(&P::ResetPostEncodeCmds), Slot(&P::SetPostEncodeCmdsState),
      Slot(&P::AddPostEncodeCmd), Slot(&P::SetPostEncodeCmdProperties),
      // IKPresetFileParser3, IKPresetFileParser4
      Slot(&P::SetDeinterlace), Slot(&P::GetDeinterlace), Slot(&P::SetCrop), Slot(&P::GetCrop),
      Slot(&P::SetEmulateVideo), Slot(&P::GetEmulateVideo), Slot(&P::SavePresetFile)};
  // The parts are the three reference-counting operations and then those added by the first,
  // second, third and fourth interface: 67 in all, slots 0 to 66. A new operation belongs at the
  // end of the list and in this sum.
  ASSERT_EQ(std::size(slots), 3u + 38 + 19 + 4 + 3);
  for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(i)) << i;
  // The sink is implemented by the host and called by the library, so its order matters in the
  // other direction: Finish must directly follow WriteChunk.
  EXPECT_EQ(Slot(&IKPresetSink::WriteChunk) + 1, Slot(&IKPresetSink::Finish));
}
#endif

// The reader is initialized but has neither loaded nor built a preset. Out values start with odd
// numbers such as 77 so that the test sees which calls write on failure and which leave the
// caller's value alone.
TEST_F(InterfaceContract, WithoutDocumentGettersFailAndNothingIsCreated) {
  std::uint32_t length = 77;
  EXPECT_EQ(reader->GetPresetName(nullptr, &length), ErrorFailure);
  EXPECT_EQ(length, 77u);
  std::int32_t count = 9;
  EXPECT_EQ(reader->GetTargetCount(&count), ErrorFailure);
  EXPECT_EQ(reader->AddTarget(1, u"t"), ErrorFailure);
  std::uint32_t filters = 9;
  // Unlike the other getters tried here, the filter count succeeds without a document and reports
  // an empty list, while the list's state fails.
  EXPECT_EQ(reader->GetPreFilterCount(&filters), ResultOk);
  EXPECT_EQ(filters, 0u);
  std::int32_t state = 3;
  EXPECT_EQ(reader->GetPreFiltersState(&state), ErrorFailure);
  EXPECT_EQ(reader->SetWriterFormatName(nullptr), ErrorFailure);
  KCropRect rect{};
  EXPECT_EQ(reader->SetCrop(1, nullptr, 0), ErrorInvalidPointer);
  // A null path serves as a probe for a document: the save fails when there is none and returns
  // ResultOk when there is one, as the test of the built preset shows.
  EXPECT_EQ(reader->SavePresetFile(nullptr), ErrorFailure) << "no document was made by the calls above";
  CKPropertyVault* vault = nullptr;
  EXPECT_EQ(reader->GetWriterPreferences(&vault), ErrorFailure);
  EXPECT_EQ(vault, nullptr);
  std::uint8_t apply = 1, zoom = 1;
  EXPECT_EQ(reader->GetCrop(&apply, &rect, &zoom), ErrorFailure);
  // GetCrop clears its outputs before it finds that there is no document, so the 1 set above is
  // gone. With a null pointer among its arguments it behaves differently and writes nothing.
  EXPECT_EQ(apply, 0u);
}

TEST_F(InterfaceContract, NullOutPointersAreRefusedWithTheirCodes) {
  // A full preset is loaded and the indexes are valid, so the null pointer is the only possible
  // cause of each refusal. Which of the two codes comes back depends on the operation, and hosts
  // may compare against it.
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  EXPECT_EQ(reader->GetMediaCount(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetMediaFormat(0, nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetCodecName(0, nullptr, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetTargetCount(nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetTargetNameAndID(0, nullptr, nullptr, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetPreFiltersState(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetPreFilterCount(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetPreFilterID(0, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetCustomData(nullptr, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetWriterPreferences(nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetMetaData(nullptr, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetTargetCodecProperties(1, 1, nullptr, nullptr, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetDeinterlace(nullptr), ErrorInvalidPointer);
  KCropRect rect{1, 1, 1, 1};
  std::uint8_t apply = 9;
  EXPECT_EQ(reader->GetCrop(&apply, &rect, nullptr), ErrorInvalidPointer);
  // The three pointers are checked before the outputs are cleared, so one null pointer protects
  // the other two from being overwritten.
  EXPECT_EQ(apply, 9u) << "nothing is written, not even the zeros";
  EXPECT_EQ(reader->SavePresetToStream(nullptr), ErrorFailure);
}

TEST_F(InterfaceContract, HeaderStringsFollowTheTwoCallRule) {
  // No preset was loaded: the first setter on an initialized reader creates the document that the
  // getters below read.
  ASSERT_EQ(reader->SetPresetName(u"Demo"), ResultOk);
  ASSERT_EQ(reader->SetPresetComments(u""), ResultOk);
  // Seven characters go in and seven come back, so the value is not cut to the four that the name
  // suggests.
  ASSERT_EQ(reader->SetFourCC(u"sevench"), ResultOk);
  std::uint32_t length = 0;
  EXPECT_EQ(reader->GetPresetName(nullptr, &length), ResultOk);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return reader->GetPresetName(b, n); }), u"Demo");
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return reader->GetFourCC(b, n); }), u"sevench");
  char16_t untouched[4] = {u'x', u'y', u'z', 0};
  // For an empty or absent value the getter returns ResultOk and leaves both buffer and length as
  // they were. A host therefore has to set the length to 0 itself before asking, or it takes the
  // old number for an answer.
  length = 55;
  EXPECT_EQ(reader->GetPresetComments(untouched, &length), ResultOk);
  EXPECT_EQ(length, 55u) << "an empty value writes nothing";
  EXPECT_EQ(std::u16string(untouched), u"xyz");
  EXPECT_EQ(reader->GetPresetVersion(untouched, &length), ResultOk) << "an absent one neither";
  EXPECT_EQ(length, 55u);
  char16_t name[5] = {};
  EXPECT_EQ(reader->GetPresetName(name, nullptr), ResultOk) << "the length pointer may be null";
  EXPECT_EQ(std::u16string(name), u"Demo");
}

TEST_F(InterfaceContract, CustomDataIsAppendedAndCountedWithTheTwoCallRule) {
  // A null array pointer asks for the count alone, the first half of the two-call rule.
  KCustomData* none = nullptr;
  std::uint32_t count = 42;
  ASSERT_EQ(reader->SetCustomData(nullptr, 0), ResultOk) << "count 0 still builds the skeleton";
  EXPECT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, 42u) << "no Custom element: count not written";
  KCustomData records[2];
  records[0].SetName(u"Key");
  records[0].SetData(u"Value");
  records[1].SetData(u"only data");
  ASSERT_EQ(reader->SetCustomData(records, 2), ResultOk);
  // The same two records are sent again, and the count of 4 below shows that a call appends to the
  // records in place instead of replacing them.
  ASSERT_EQ(reader->SetCustomData(records, 2), ResultOk);
  EXPECT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, 4u);
  // The caller supplies the array, sized by the count from the first call, and the getter fills
  // the existing records. Presetting a name in one of them shows what happens to an attribute that
  // the document lacks.
  std::vector<KCustomData> read(count);
  read[1].SetName(u"kept");
  KCustomData* array = read.data();
  EXPECT_EQ(reader->GetCustomData(&array, &count), ResultOk);
  // One buffer serves all reads, so characters of an earlier, longer text can remain behind the
  // new one. Only the first `length` characters are compared.
  std::u16string text(16, u'\0');
  std::uint32_t length = 0;
  read[0].GetName(&text[0], &length);
  EXPECT_EQ(text.substr(0, length), u"Key");
  read[1].GetName(&text[0], &length);
  EXPECT_EQ(text.substr(0, length), u"kept") << "an absent Name leaves the record's own";
  read[1].GetData(&text[0], &length);
  EXPECT_EQ(text.substr(0, length), u"only data");
}

TEST_F(InterfaceContract, LoadedPresetReadsBackSectionBySection) {
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  // The file holds an old long format name, and the getter returns the current short form. A host
  // never sees the old text by this call.
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return reader->GetWriterFormatName(b, n); }),
            u"GLT | G4T");
  std::uint32_t media = 0;
  EXPECT_EQ(reader->GetMediaCount(&media), ResultOk);
  EXPECT_EQ(media, 2u);
  std::int32_t kind = 9;
  // GetMediaFormat goes by position in the list, so index 1 is the second Media, whose Audio reads
  // as kind 0. With two entries, index 2 is past the end.
  EXPECT_EQ(reader->GetMediaFormat(1, &kind), ResultOk);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(reader->GetMediaFormat(2, &kind), ErrorBadIndex);
  // The codec and property getters take the kind instead of the position: 0 finds the Audio entry
  // although it stands second, and 1 finds Video with the values 21 and 22.
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return reader->GetCodecName(0, b, n); }),
            u"AudioCodec");

  CKPropertyVault* vault = nullptr;
  ASSERT_EQ(reader->GetWriterPreferences(&vault), ResultOk);
  EXPECT_EQ(VersionOf(vault), u"7");
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{11, 12}));
  ASSERT_EQ(reader->GetMediaProperties(1, &vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{21}));
  ASSERT_EQ(reader->GetCodecProperties(1, &vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{22}));

  CKPropertyVault* custom = nullptr;
  // Either vault may be left out by passing null for it, as long as one is asked for. Both calls
  // hand out new vaults, so each must be taken and destroyed separately.
  ASSERT_EQ(reader->GetMetaData(nullptr, &custom), ResultOk);
  EXPECT_EQ(TakeValues(custom), (std::vector<std::int32_t>{42, 43})) << "the custom vault is the last child";
  CKPropertyVault* standard = nullptr;
  ASSERT_EQ(reader->GetMetaData(&standard, &custom), ResultOk);
  EXPECT_EQ(TakeValues(standard), (std::vector<std::int32_t>{41}));
  EXPECT_EQ(TakeValues(custom), (std::vector<std::int32_t>{42, 43}));
}

TEST_F(InterfaceContract, TargetsAreAddressedAfterTheMuxerVault) {
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  std::int32_t count = 0;
  EXPECT_EQ(reader->GetTargetCount(&count), ResultOk);
  EXPECT_EQ(count, 2);
  std::int32_t id = 0;
  std::uint32_t length = 0;
  // Index 0 means the first Target, although the Muxer's first child is its vault. The name
  // pointer is null, so only the id and the length are delivered: u"First" gives 5.
  EXPECT_EQ(reader->GetTargetNameAndID(0, &id, nullptr, &length), ResultOk);
  EXPECT_EQ(id, -5);
  EXPECT_EQ(length, 5u);
  length = 99;
  EXPECT_EQ(reader->GetTargetNameAndID(1, &id, nullptr, &length), ResultOk);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(length, 99u) << "an empty name writes no length";
  EXPECT_EQ(reader->GetTargetNameAndID(2, &id, nullptr, &length), ErrorNullArgument) << "past the end";

  CKPropertyVault* vault = nullptr;
  // Two kinds of absence are told apart: target 0 has no CodecInfo at all, while target 1 has one
  // for Video but was asked for kind 0. Neither hands out a vault.
  EXPECT_EQ(reader->GetTargetCodecProperties(0, 1, nullptr, nullptr, &vault), ErrorNotFound);
  EXPECT_EQ(reader->GetTargetCodecProperties(1, 0, nullptr, nullptr, &vault), InfoNoMatch);
  EXPECT_EQ(vault, nullptr);
  char16_t name[8] = {};
  length = 0;
  ASSERT_EQ(reader->GetTargetCodecProperties(1, 1, name, &length, &vault), ResultOk);
  EXPECT_EQ(std::u16string(name), u"TC");
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{31}));

  ASSERT_EQ(reader->AddTarget(3, u"Added"), ResultOk) << "targets are added to a loaded Muxer too";
  EXPECT_EQ(reader->GetTargetCount(&count), ResultOk);
  EXPECT_EQ(count, 3);
}

TEST_F(InterfaceContract, ListsAndFilterSettingsOfALoadedPreset) {
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  std::int32_t value = 0;
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetPreFiltersState(&value), ResultOk);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(reader->GetPreFilterID(1, &value), ResultOk);
  EXPECT_EQ(value, 13);
  // The second PreFilter carries no State. The call still succeeds, so the caller's starting value
  // acts as the default and has to be set beforehand.
  value = 66;
  EXPECT_EQ(reader->GetPreFilterState(1, &value), ResultOk);
  EXPECT_EQ(value, 66) << "an absent State leaves the value";
  EXPECT_EQ(reader->GetPreFilterID(2, &value), ErrorNullArgument);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ResultOk);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ResultOk);
  EXPECT_EQ(value, 4);

  std::uint8_t flag = 9;
  EXPECT_EQ(reader->GetDeinterlace(&flag), ResultOk);
  // 257 is 256 + 1, so only the 1 survives in a byte. By the same arithmetic a stored 256 would
  // read as 0.
  EXPECT_EQ(flag, 1u) << "the low eight bits of 257";
  flag = 9;
  // A setting missing from an existing FilterSettings gives an Info code and a cleared flag,
  // unlike the State above, which keeps the caller's value.
  EXPECT_EQ(reader->GetEmulateVideo(&flag), InfoNotFound);
  EXPECT_EQ(flag, 0u);
  // The nines show that attributes absent from Crop are written as 0 instead of being skipped:
  // only Left and Bottom are in the file, yet top, apply and zoom come back 0.
  KCropRect rect{9, 9, 9, 9};
  std::uint8_t apply = 9, zoom = 9;
  EXPECT_EQ(reader->GetCrop(&apply, &rect, &zoom), ResultOk);
  EXPECT_EQ(rect.left, -20);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(apply, 0u);
  EXPECT_EQ(zoom, 0u);

  EXPECT_EQ(reader->ResetPreFilters(), ResultOk);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  // With the list itself gone the code is ErrorFailure, whereas an index past the end of an
  // existing list gave ErrorNullArgument above.
  EXPECT_EQ(reader->GetPreFilterID(0, &value), ErrorFailure);
}

TEST_F(InterfaceContract, TargetCountOfANewMuxerCountsItsMissingVault) {
  ASSERT_EQ(reader->SetPresetName(u"x"), ResultOk);
  std::int32_t count = 77;
  EXPECT_EQ(reader->GetTargetCount(&count), ResultOk);
  // The count is the number of the Muxer's children less one for its vault: no child gives -1, and
  // a lone target gives 0. Builders therefore set the Muxer's properties before the first target,
  // or that target is taken for the vault and cannot be addressed.
  EXPECT_EQ(count, -1) << "an empty Muxer: no vault, no target";
  ASSERT_EQ(reader->AddTarget(1, u"t"), ResultOk);
  EXPECT_EQ(reader->GetTargetCount(&count), ResultOk);
  EXPECT_EQ(count, 0) << "the first child is taken for the Muxer's vault";
  std::uint32_t length = 0;
  EXPECT_EQ(reader->GetTargetNameAndID(0, nullptr, nullptr, &length), ErrorNullArgument);
}

// A hand-formatted file: line breaks between elements are no entries, and the setters that need a
// section the file lacks create it, while the media builders still refuse a loaded preset.
TEST_F(InterfaceContract, HandFormattedLoadedPresetIsReadAndEditedByElements) {
  ASSERT_EQ(
      LoadText(reader,
               u"<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Version=\"1\"/>\n"
               u" <WriterPreferences><PropertyVault/></WriterPreferences><MediaList><Media "
               u"MediaFormat=\"Audio\"><PropertyVault/></Media></MediaList><Muxer><PropertyVault/>\n"
               u"  <Target ID=\"3\" Name=\"a\"><PropertyVault/></Target>\n</Muxer><PreFilters>\n"
               u" <PreFilter ID=\"1\" State=\"2\"/>\n</PreFilters></KestrunePresetFile>"),
      ResultOk);
  std::int32_t targets = 0;
  std::uint32_t count = 0;
  // The Muxer holds a vault, one Target and line breaks between them. Counting elements gives 2 -
  // 1 = 1; counting the line breaks as well would give more and shift the indexes.
  EXPECT_EQ(reader->GetTargetCount(&targets), ResultOk);
  EXPECT_EQ(targets, 1);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 1u);
  std::int32_t id = 0;
  EXPECT_EQ(reader->GetPreFilterID(0, &id), ResultOk);
  EXPECT_EQ(id, 1);

  EXPECT_EQ(reader->AddMediaEntries(1), ErrorFailure);
  EXPECT_EQ(reader->SetMediaFormat(0, 1), ErrorFailure);
  EXPECT_EQ(reader->SetCodecName(0, u"c"), ErrorFailure);
  ASSERT_EQ(reader->AddPostEncodeCmd(4), ResultOk);
  EXPECT_EQ(reader->GetPostEncodeCmdCount(&count), ResultOk);
  EXPECT_EQ(count, 1u) << "the missing list was created";
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
  std::uint8_t flag = 9;
  EXPECT_EQ(reader->GetDeinterlace(&flag), ResultOk) << "the missing FilterSettings was created";
  EXPECT_EQ(flag, 1u);
}

// A Property with Flags 1 or 2 is handed out as a switchable property, and written back as it came.
TEST_F(InterfaceContract, SwitchablePropertiesKeepTheirStateBothWays) {
  ASSERT_EQ(
      LoadText(
          reader,
          u"<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Version=\"1\"/>"
          u"<WriterPreferences><PropertyVault>"
          u"<Property Data=\"7\" Flags=\"1\" ID=\"1\" Name=\"On\" Size=\"4\" Type=\"KDataType_LONG\"/>"
          u"<Property Data=\"-1\" Flags=\"2\" ID=\"-1\" Name=\"Off\" Size=\"4\" Type=\"KDataType_DWORD\"/>"
          u"</PropertyVault></WriterPreferences><MediaList/><Muxer><PropertyVault/></Muxer>"
          u"</KestrunePresetFile>"),
      ResultOk);
  CKPropertyVault* vault = nullptr;
  ASSERT_EQ(reader->GetWriterPreferences(&vault), ResultOk);
  std::uint32_t count = 0;
  ASSERT_EQ(vault->GetPropertyCount(&count), ResultOk);
  ASSERT_EQ(count, 2u);
  // Flags 1 reads as state 1 (on) and Flags 2 as state 0 (off). The expected values follow the
  // wrapped type: Data -1 read as a DWORD is 4294967295, and the ID -1 comes back as the same
  // unsigned number.
  const std::uint8_t states[] = {1, 0};
  const KDataType wrapped[] = {KDataType_LONG, KDataType_DWORD};
  const std::uint32_t values[] = {7, 4294967295u};
  for (std::uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    IKProperty* property = nullptr;
    ASSERT_EQ(vault->GetPropertyAt(i, &property), ResultOk);
    // The type starts as one that fits neither property, so a getter that returned ResultOk
    // without writing would be caught.
    KDataType type = KDataType_BOOL;
    EXPECT_EQ(property->GetPropertyDataType(&type), ResultOk);
    EXPECT_EQ(type, KDataType_OPTIONAL);
    void* optional = nullptr;
    void* unknown = nullptr;
    ASSERT_EQ(property->QueryInterface(IKOptionalProperty::kIID, &optional), ResultOk);
    ASSERT_EQ(property->QueryInterface(IKUnknown::kIID, &unknown), ResultOk);
    EXPECT_EQ(unknown, optional) << "the wrapper answers IKUnknown with its IKOptionalProperty";
    auto* o = static_cast<IKOptionalProperty*>(optional);
    std::uint8_t state = 9;
    EXPECT_EQ(o->GetOptionalState(&state), ResultOk);
    EXPECT_EQ(state, states[i]);
    EXPECT_EQ(o->GetOptionalDataType(&type), ResultOk);
    EXPECT_EQ(type, wrapped[i]);
    std::uint32_t length = 0;
    // The valid text indexes end before 2, so this one is refused.
    EXPECT_EQ(o->GetOptionalText(2, nullptr, &length), ErrorBadIndex);
    std::uint32_t value = 0;
    std::uint32_t size = sizeof value;
    // The wrapper passes on the inner value whatever its state: the second property is off and
    // still yields its number.
    EXPECT_EQ(property->GetPropertyData(&value, &size), ResultOk);
    EXPECT_EQ(value, values[i]);
    std::uint32_t id = 0;
    EXPECT_EQ(property->GetPropertyID(&id), ResultOk);
    EXPECT_EQ(id, i == 0 ? 1u : 4294967295u);
    // Three references were taken in this round, one by GetPropertyAt and one by each query. All
    // are returned here, otherwise the property would outlive its vault.
    o->Release();
    static_cast<IKUnknown*>(unknown)->Release();
    property->Release();
  }

  IKPresetFileParser4* builder = NewReader();
  builder->Initialize();
  ASSERT_EQ(builder->SetPresetVersion(u"1"), ResultOk);
  ASSERT_EQ(builder->SetWriterPreferences(vault), ResultOk);
  // The setter has written the properties into the builder's document, so the vault can go before
  // the save and the text still contains them.
  delete vault;
  RecordingSink sink;
  ASSERT_EQ(builder->SavePresetToStream(&sink), ResultOk);
  EXPECT_EQ(builder->Release(), 0u);
  // The sink holds bytes, and two of them make one UTF-16 unit, hence the halved size. The leading
  // mark is part of the string but does not disturb a search.
  const std::u16string saved(reinterpret_cast<const char16_t*>(sink.data.data()), sink.data.size() / 2);
  EXPECT_NE(saved.find(u"Data=\"7\" Flags=\"1\" ID=\"1\""), std::u16string::npos);
  EXPECT_NE(saved.find(u"Flags=\"2\" ID=\"-1\" Name=\"Off\" Size=\"4\" Type=\"KDataType_DWORD\""),
            std::u16string::npos);
}

// Builds a preset in the order the getters read it back, streams it and reads it in a second reader.
TEST_F(InterfaceContract, BuiltPresetStreamsAndLoadsBack) {
  // The vaults carry different values, so what is read back shows which one went where: 1 and 2
  // for the writer, 5 for the Muxer and the audio codec, 6 for the remaining sections.
  CKPropertyVault* preferences = NewVault({1, 2}, u"3");
  CKPropertyVault* muxer = NewVault({5});
  CKPropertyVault* one = NewVault({6});
  ASSERT_EQ(reader->SetPresetName(u"Built"), ResultOk);
  ASSERT_EQ(reader->SetPresetVersion(u"1"), ResultOk);
  ASSERT_EQ(reader->SetWriterPreferences(preferences), ResultOk);
  ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);
  ASSERT_EQ(reader->SetMediaFormat(0, 1), ResultOk);
  ASSERT_EQ(reader->SetMediaFormat(1, 0), ResultOk);
  EXPECT_EQ(reader->SetMediaFormat(2, 0), ErrorBadIndex);
  ASSERT_EQ(reader->SetMediaProperties(0, one), ResultOk);
  ASSERT_EQ(reader->SetCodecName(0, u"Audio codec"), ResultOk);
  ASSERT_EQ(reader->SetCodecProperties(0, muxer), ResultOk);
  EXPECT_EQ(reader->SetCodecName(2, u"none"), ErrorBadIndex);
  // This comes before AddTarget so that the vault becomes the Muxer's first child and target 0 is
  // the one added next.
  ASSERT_EQ(reader->SetMuxerProperties(muxer), ResultOk);
  ASSERT_EQ(reader->AddTarget(-5, u"T"), ResultOk);
  ASSERT_EQ(reader->SetTargetProperties(0, one), ResultOk);
  ASSERT_EQ(reader->SetTargetCodecProperties(0, 1, u"TV", one), ResultOk);
  ASSERT_EQ(reader->SetMetaData(nullptr, one), ResultOk);
  EXPECT_EQ(reader->SetMetaData(nullptr, nullptr), ErrorInvalidPointer);
  const KCropRect rect{8, 0, 8, 0};
  ASSERT_EQ(reader->SetCrop(1, &rect, 0), ResultOk);
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(1), ResultOk);
  std::uint8_t own = 7;
  EXPECT_EQ(reader->GetDeinterlace(&own), ResultOk) << "a setting just written is read back";
  EXPECT_EQ(own, 1u);
  std::uint32_t listed = 7;
  EXPECT_EQ(reader->GetMediaCount(&listed), ResultOk);
  EXPECT_EQ(listed, 0u) << "the Media list is the last load's";
  CKPropertyVault* early = nullptr;
  EXPECT_EQ(reader->GetMediaProperties(0, &early), ErrorFailure);
  EXPECT_EQ(early, nullptr);
  ASSERT_EQ(reader->AddPreFilter(12, 1), ResultOk);
  ASSERT_EQ(reader->SetPreFiltersState(5), ResultOk);
  ASSERT_EQ(reader->SetPreFilterProperties(0, one), ResultOk);
  ASSERT_EQ(reader->AddPostEncodeCmd(4), ResultOk);
  ASSERT_EQ(reader->SetPostEncodeCmdsState(-1), ResultOk);
  EXPECT_EQ(reader->SetWriterPreferences(nullptr), ErrorFailure);
  // The vaults are destroyed before the save, which proves that the setters wrote their contents
  // into the document instead of keeping the pointers.
  delete preferences;
  delete muxer;
  delete one;

  RecordingSink sink;
  ASSERT_EQ(reader->SavePresetToStream(&sink), ResultOk);
  ASSERT_GE(sink.data.size(), 2u);
  // FF FE is the byte-order mark of little-endian UTF-16, needed by whoever parses the stream
  // later.
  EXPECT_EQ(sink.data[0], 0xFF);
  EXPECT_EQ(sink.data[1], 0xFE);
  // Only the last chunk may be shorter than 100 bytes. Writing the bound as i + 1 < size keeps it
  // right for an empty list, where size - 1 would wrap around to a huge number.
  for (std::size_t i = 0; i + 1 < sink.chunks.size(); ++i) EXPECT_EQ(sink.chunks[i], 100u);
  EXPECT_EQ(sink.finished, std::vector<bool>{true});
  EXPECT_EQ(reader->SavePresetFile(nullptr), ResultOk) << "a null path writes nothing";

  IKPresetFileParser4* second = NewReader();
  second->Initialize();
  // The saved bytes already begin with a byte-order mark, so they are passed directly; LoadText
  // would put a second one in front.
  ASSERT_EQ(second->LoadPresetFromBuffer(reinterpret_cast<const char16_t*>(sink.data.data()),
                                         static_cast<std::uint32_t>(sink.data.size() / 2)),
            ResultOk);
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return second->GetPresetName(b, n); }), u"Built");
  CKPropertyVault* vault = nullptr;
  ASSERT_EQ(second->GetWriterPreferences(&vault), ResultOk);
  EXPECT_EQ(VersionOf(vault), u"3");
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(second->GetMediaProperties(0, &vault), ResultOk) << "kind 0 is the second Media, read Audio";
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(TwoCall([&](char16_t* b, std::uint32_t* n) { return second->GetCodecName(0, b, n); }),
            u"Audio codec");
  ASSERT_EQ(second->GetMuxerProperties(&vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{5}));
  std::int32_t id = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(second->GetTargetNameAndID(0, &id, nullptr, &length), ResultOk);
  EXPECT_EQ(id, -5);
  ASSERT_EQ(second->GetTargetProperties(0, &vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{6}));
  ASSERT_EQ(second->GetTargetCodecProperties(0, 1, nullptr, nullptr, &vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{6}));
  // A recognisable address stands in for a vault and is only compared, not followed. Finding it
  // unchanged shows that the getter did not even write null, so a host has to null the pointer
  // itself before asking.
  CKPropertyVault* standard = reinterpret_cast<CKPropertyVault*>(&id);
  ASSERT_EQ(second->GetMetaData(&standard, &vault), ResultOk);
  EXPECT_EQ(standard, reinterpret_cast<CKPropertyVault*>(&id)) << "custom only: standard untouched";
  EXPECT_EQ(TakeValues(vault), std::vector<std::int32_t>{}) << "metadata keeps property flags 1 and 8 only";
  KCropRect read{};
  std::uint8_t apply = 0, zoom = 9, flag = 0;
  ASSERT_EQ(second->GetCrop(&apply, &read, &zoom), ResultOk);
  EXPECT_EQ(read.left, 8);
  EXPECT_EQ(read.right, 8);
  EXPECT_EQ(apply, 1u);
  EXPECT_EQ(zoom, 0u);
  EXPECT_EQ(second->GetDeinterlace(&flag), ResultOk);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(second->GetEmulateVideo(&flag), ResultOk);
  std::int32_t state = 0;
  EXPECT_EQ(second->GetPreFiltersState(&state), ResultOk);
  EXPECT_EQ(state, 5);
  ASSERT_EQ(second->GetPreFilterProperties(0, &vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(second->GetPostEncodeCmdsState(&state), ResultOk);
  EXPECT_EQ(state, -1);
  EXPECT_EQ(second->Release(), 0u);
}

TEST_F(InterfaceContract, SinkThatRefusesIsSentNothingMoreButFinished) {
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  RecordingSink sink;
  // The saved preset is longer than 1000 bytes and goes out in pieces of 100, so a save that
  // ignored the refusal would deliver many more chunks than one.
  sink.stopAfter = 1;
  sink.finishResult = 0x80004444u;
  EXPECT_EQ(reader->SavePresetToStream(&sink), 0x80004444u) << "Finish's result is the save's";
  EXPECT_EQ(sink.chunks.size(), 1u);
  // Finish receives true although the sink had refused a chunk, so the flag does not tell that the
  // whole preset arrived; a sink has to remember its own refusal.
  EXPECT_EQ(sink.finished, std::vector<bool>{true});
}

TEST_F(InterfaceContract, FailedLoadsLeaveAReaderThatLoadsAgain) {
  // Covers text that ends too early, text with nothing behind the mark LoadText adds, a document
  // type declaration and a foreign root element.
  const std::u16string refused[] = {
      u"<KestrunePresetFile><Header>",  // truncated
      u"",
      u"<!DOCTYPE KestrunePresetFile [<!ENTITY e 'x'>]><KestrunePresetFile/>",
      u"<doc/>",
  };
  for (const std::u16string& text : refused) {
    EXPECT_TRUE(Failed(LoadText(reader, text))) << std::string(text.begin(), text.end());
    std::uint32_t length = 0;
    EXPECT_EQ(reader->GetPresetName(nullptr, &length), ErrorFailure) << "no document is held";
    // A failed load leaves no document behind, and the reader is initialized again before the next
    // attempt.
    EXPECT_EQ(reader->Initialize(), ResultOk);
  }
  EXPECT_TRUE(Failed(reader->LoadPresetFromBuffer(nullptr, 10)));
  EXPECT_TRUE(Failed(reader->LoadPresetFile(u"/nonexistent/folder/preset.kpreset")));
  EXPECT_EQ(reader->Initialize(), ResultOk);
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  // Without emptying the list here, the entries of the second load would join those of the first
  // and the count would be 4.
  ASSERT_EQ(reader->Initialize(), ResultOk);
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  std::uint32_t media = 0;
  EXPECT_EQ(reader->GetMediaCount(&media), ResultOk);
  EXPECT_EQ(media, 2u) << "Initialize empties the Media list before a second load";
}

// Each reader holds its own start of the XML library: the last Release of one leaves a sibling's
// document whole, and a reader that was never initialized neither loads nor builds anything.
TEST_F(InterfaceContract, ReadersStartAndStopTheXmlLibraryEachForItself) {
  IKPresetFileParser4* sibling = NewReader();
  ASSERT_EQ(sibling->Initialize(), ResultOk);
  ASSERT_EQ(sibling->SetPresetName(u"sibling"), ResultOk);
  ASSERT_EQ(LoadText(reader, kLoaded), ResultOk);
  // This ends the sibling's document and its hold on the XML library. The reads and the save below
  // work on the other reader's document and would fail if the library had been shut down for both.
  EXPECT_EQ(sibling->Release(), 0u);
  CKPropertyVault* vault = nullptr;
  ASSERT_EQ(reader->GetWriterPreferences(&vault), ResultOk);
  EXPECT_EQ(TakeValues(vault), (std::vector<std::int32_t>{11, 12}));
  RecordingSink sink;
  EXPECT_EQ(reader->SavePresetToStream(&sink), ResultOk);
  EXPECT_GT(sink.data.size(), 1000u);

  // Initialize is left out on purpose. The setters that otherwise create a document are refused
  // here, and so is the load, which leaves the save with nothing to write.
  IKPresetFileParser4* never = NewReader();
  EXPECT_EQ(LoadText(never, kLoaded), ErrorFailure);
  EXPECT_EQ(never->SetPresetName(u"x"), ErrorFailure);
  EXPECT_EQ(never->AddPreFilter(1, 1), ErrorFailure);
  EXPECT_EQ(never->SetDeinterlace(1), ErrorFailure);
  EXPECT_EQ(never->SavePresetToStream(&sink), ErrorFailure) << "nothing was built";
  EXPECT_EQ(never->Release(), 0u);
  EXPECT_EQ(LoadText(reader, kLoaded), ResultOk) << "and the other readers' releases stopped nothing of ours";
}

// Readers on separate threads share nothing; one reader's identifier lookups may run side by side.
TEST_F(InterfaceContract, ThreadRules) {
  std::vector<std::thread> threads;
  // Each thread increments only its own element, so no lock is needed. The index is captured by
  // value because the loop variable changes while the threads run.
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        // Each round creates, uses and destroys a reader within one thread; what the threads have
        // in common is the fixture's registry, which is passed to the factory from several of them
        // at once.
        IKPresetFileParser4* own = NewReader();
        own->Initialize();
        std::uint32_t media = 0;
        if (LoadText(own, kLoaded) == ResultOk && own->GetMediaCount(&media) == ResultOk && media == 2)
          ++ok[t];
        own->Release();
      }
    });
  }
  // Again one list per thread. References are only collected here and returned after the join, so
  // the lookups compete with each other without releases in between.
  std::vector<std::vector<void*>> answers(4);
  std::vector<std::thread> lookups;
  for (int t = 0; t < 4; ++t) {
    lookups.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        void* out = nullptr;
        if (reader->QueryInterface(IKPresetFileParser2::kIID, &out) == ResultOk) answers[t].push_back(out);
      }
    });
  }
  // Both groups were running at the same time. The results and lists may be read only after their
  // threads have been joined.
  for (auto& th : threads) th.join();
  for (auto& th : lookups) th.join();
  EXPECT_EQ(ok, std::vector<int>(4, 5));
  for (const auto& list : answers) {
    EXPECT_EQ(list.size(), 500u);
    // 4 threads with 500 lookups each hold 2000 references. Returning them must leave the
    // fixture's single one, which the AddRef below confirms by giving 2.
    for (void* out : list) static_cast<IKUnknown*>(out)->Release();
  }
  EXPECT_EQ(reader->AddRef(), 2u) << "every lookup took exactly one reference";
  reader->Release();
}

TEST(CustomDataRecord, OwnsItsCopies) {
  KCustomData a;
  std::uint32_t length = 9;
  a.SetName(u"");
  a.GetName(nullptr, &length);
  // An empty name does write its length, replacing the 9 with 0, in contrast to the reader's
  // header getters, which leave the length alone.
  EXPECT_EQ(length, 0u);
  a.SetName(u"first");
  a.SetName(u"second");
  a.SetData(u"d");
  KCustomData b;
  b = a;
  // Changing the source after the assignment shows that b holds its own text: it still reads
  // u"second", 6 characters, while a no longer has a name.
  a.SetName(nullptr);
  EXPECT_EQ(a.m_name, nullptr);
  char16_t text[8] = {};
  b.GetName(text, &length);
  EXPECT_EQ(std::u16string(text), u"second");
  EXPECT_EQ(length, 6u);
  // An assignment that freed its own text before copying would destroy the source here. The data
  // is read afterwards to see that it survived.
  b = b;
  b.GetData(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"d");
  b = a;
  EXPECT_EQ(b.m_name, nullptr) << "a null name is copied as null";
  // With no name stored and neither pointer given, the call has nothing to write and must simply
  // return.
  b.GetName(nullptr, nullptr);
}

}  // namespace
