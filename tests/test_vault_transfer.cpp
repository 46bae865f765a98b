// Whole property vaults between the sections of a preset and vault objects: the eighteen operations.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KPresetXml.h"
#include "ktest/KPropertyTesting.h"
#include "ktest/KPropertyText.h"
#include "ktest/KScriptedProperty.h"
#include "ktest/KTestReader.h"
#include "properties/KPropertyClasses.h"
#include "properties/KPropertyCodec.h"
#include "ruvoproperties/ruvoproperties.h"

using namespace Kestrune;
using ktest::KScriptedProperty;
using ktest::U16;
using ktest::U8;

namespace {

using Reader = CKXercesPresetFileParser;
using VaultPtr = std::unique_ptr<CKPropertyVault>;

// ---- Properties and vaults --------------------------------------------------------------------------

KComPtr<IKProperty> Prop(const std::string& name, std::uint32_t flags = KPropertyFlags_Default,
                         std::uint32_t presetFlags = 0) {
  // Adopt takes over the reference the new object is created with, so no further AddRef is needed
  // here and the returned pointer is the sole owner.
  auto property = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(KDataType_LONG, false, nullptr));
  auto serializer = ktest::SerializerOf(property.Get());
  serializer->SetPropertyName(name.c_str());
  // The identifier is just the length of the name, so names of equal length share one: "flags0"
  // and "flags1" both get 6. Tests built on this helper tell properties apart by name, not by
  // identifier.
  serializer->SetPropertyID(static_cast<std::uint32_t>(name.size()));
  serializer->SetPropertyFlag(flags);
  EXPECT_EQ(ktest::LoadText(property.Get(), u"5"), ResultOk);
  // Preset flags sit behind a separate interface and are touched only when a test asks for some.
  // The query result is used unchecked, so this relies on the library's LONG property offering
  // that interface.
  if (presetFlags != 0) KComPtr<IKPropertyPresetInfo>::QueryFrom(property.Get())->SetPresetFlags(presetFlags);
  return property;
}

// A property of any class, plain (state < 0) or switchable and switched on (1) or off (0).
KComPtr<IKProperty> TypedProp(const std::string& name, KDataType type, const std::u16string& text,
                              int state = -1) {
  // The second argument asks for a switchable property. State -1 makes it false, while 0 and 1
  // both make it true and differ only in the switch set below.
  auto property = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(type, state >= 0, nullptr));
  auto serializer = ktest::SerializerOf(property.Get());
  serializer->SetPropertyDataType(type);
  // A property without the optional interface yields a null pointer and skips the switch. Only
  // state 0 turns it off; any other value is passed on as 1.
  if (auto optional = KComPtr<IKOptionalProperty>::QueryFrom(property.Get()))
    optional->SetOptionalState(state != 0 ? 1 : 0);
  serializer->SetPropertyName(name.c_str());
  // The identifier lies at the top of the 32-bit range on purpose. A type of value 3 would give
  // 0xFFFFFF03, which is 4294967043 unsigned and -253 as a signed number, so the round trip also
  // shows that identifiers beyond the signed range come back unchanged.
  serializer->SetPropertyID(0xFFFFFF00u + type);
  EXPECT_EQ(ktest::LoadText(property.Get(), text), ResultOk) << name;
  return property;
}

// Builds a vault that holds the properties in the order given. The vault has to keep its own hold
// on them, because callers such as Named let their list go out of scope as soon as the vault is
// returned. A null version leaves the vault's version unset.
VaultPtr Vault(const std::vector<KComPtr<IKProperty>>& properties, const char16_t* version = nullptr) {
  auto vault = std::make_unique<CKPropertyVault>(nullptr);
  for (const auto& property : properties) vault->AddProperty(property.Get());
  if (version != nullptr) vault->SetVaultVersion(version);
  return vault;
}

// A vault of one long-value property per name.
VaultPtr Named(const std::vector<std::string>& names) {
  std::vector<KComPtr<IKProperty>> properties;
  for (const std::string& name : names) properties.push_back(Prop(name));
  return Vault(properties);
}

std::string NameOf(IKProperty* property) { return U8(ktest::PropertyName(property)); }

// Turns a vault into its list of names in index order, so one comparison checks content, order and
// count together. A null vault and a null property become marker texts instead of crashing, which
// lets a failed getter show up as a readable mismatch.
std::vector<std::string> Names(CKPropertyVault* vault) {
  std::vector<std::string> names;
  if (vault == nullptr) return {"<no vault>"};
  // The result of the count query is ignored. Starting from 0 means a query that fails without
  // writing gives an empty list, not a loop over a random count.
  std::uint32_t count = 0;
  vault->GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A new pointer for each index makes Put start empty, so a lookup that hands out nothing shows
    // as the null marker and not as the property before it.
    KComPtr<IKProperty> property;
    vault->GetPropertyAt(i, property.Put());
    names.push_back(property ? NameOf(property.Get()) : "<null>");
  }
  return names;
}

// Everything the file keeps of a property: name, identifier, data type, state and value.
std::string Describe(IKProperty* property) {
  std::uint32_t id = 0;
  property->GetPropertyID(&id);
  KDataType type = KDataType_UNKNOWN;
  property->GetPropertyDataType(&type);
  std::string text = NameOf(property) + "#" + std::to_string(id) + " type " + std::to_string(type);
  // Only a switchable property answers this query, so a plain one gets no bracketed part. The text
  // therefore also differs when a property comes back plain that was saved as switchable. The type
  // variable is reused for the inner data type, after the outer one has already gone into the
  // text.
  if (auto optional = KComPtr<IKOptionalProperty>::QueryFrom(property)) {
    std::uint8_t state = 0;
    optional->GetOptionalState(&state);
    optional->GetOptionalDataType(&type);
    text += "(" + std::to_string(type) + (state != 0 ? " on)" : " off)");
  }
  // The separator before the value matters to
  // NoGetterHandsOutAVaultHoldingAValueItsFileDoesNotGive, which cuts the line at its first
  // occurrence and compares the rest. A property "a" with identifier 1 and value 5 ends in "= 5".
  return text + " = " + U8(ktest::SavedText(property));
}

// Unlike Names, this has no marker for a null vault or a null property, so callers must check the
// vault before they call it.
std::vector<std::string> Describe(CKPropertyVault* vault) {
  std::vector<std::string> lines;
  std::uint32_t count = 0;
  vault->GetPropertyCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    KComPtr<IKProperty> property;
    vault->GetPropertyAt(i, property.Put());
    lines.push_back(Describe(property.Get()));
  }
  return lines;
}

std::string VersionOf(CKPropertyVault* vault) { return U8(ktest::VaultVersion(vault)); }

// A vault whose count query fails, so that a setter's result for an empty walk shows.
class CountFailingVault final : public CKPropertyVault {
 public:
  CountFailingVault() : CKPropertyVault(nullptr) {}
  // Reports zero properties along with the error, so a setter that walks the vault makes no
  // property call at all. What the setter then returns can come only from this query.
  KResult GetPropertyCount(std::uint32_t* count) override {
    *count = 0;
    // This code differs from ErrorFailure, which is what lets a test tell a setter that passes a
    // status through from one that maps it to the general failure.
    return ErrorBadIndex;
  }
};

// ---- Fixtures ---------------------------------------------------------------------------------------

// Marks an out pointer that must stay untouched; never dereferenced.
CKPropertyVault* const kUntouched = reinterpret_cast<CKPropertyVault*>(std::uintptr_t{0x10});

// The order and spacing of the attributes after ID are relied on: a test further down searches
// kFullPreset for exactly that stretch of text and replaces it. Changing the text here without
// changing it there leaves that test with nothing to replace.
std::string P(const std::string& name) {
  return "<Property Name=\"" + name + "\" ID=\"1\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"1\"/>";
}
// The attributes text is put straight behind the element name, so it must begin with a space, as
// in " Version=\"1\"". With both arguments empty the result is a vault element without children.
std::string PV(const std::string& names, const std::string& attributes = "") {
  return "<PropertyVault" + attributes + ">" + names + "</PropertyVault>";
}
// The Version stated here is the first such text in kFullPreset, ahead of the equal text on the
// writer preferences' vault. WithoutAPresetVersionNoGetterHandsOutAVaultOfUnreadProperties
// replaces only the first occurrence and so depends on the header coming first.
const std::string kHeader = "<Header Name=\"n\" WriterFormatName=\"w\" Version=\"1\"/>";

// Every section with a vault whose property names say where it comes from.
const std::string kFullPreset =
    ktest::PresetXml(kHeader + "<WriterPreferences>" + PV(P("wp1") + P("wp2") + P("wp3"), " Version=\"1\"") +
                     "</WriterPreferences><MediaList>"
                     "<Media MediaFormat=\"Audio\">" +
                     PV(P("audio")) + "<CodecInfo Name=\"AAC\">" + PV(P("audioCodec")) +
                     "</CodecInfo></Media>"
                     "<Media MediaFormat=\"Video\">" +
                     PV(P("video")) + "<CodecInfo Name=\"H264\">" + PV(P("videoCodec")) +
                     "</CodecInfo></Media></MediaList>"
                     "<Muxer>" +
                     PV(P("muxer")) + "<Target Name=\"t0\" ID=\"1\">" + PV(P("target0")) +
                     "<CodecInfo Name=\"A\" MediaFormat=\"Audio\">" + PV(P("t0audio")) +
                     "</CodecInfo><CodecInfo Name=\"V\" MediaFormat=\"Video\">" + PV(P("t0video")) +
                     "</CodecInfo></Target>"
                     "<Target Name=\"t1\" ID=\"2\">" +
                     PV(P("target1")) +
                     "</Target>"
                     "<Target Name=\"t2\" ID=\"3\">" +
                     PV("") + "<CodecInfo Name=\"Vonly\" MediaFormat=\"Video\">" + PV(P("t2video")) +
                     "</CodecInfo></Target>"
                     "<Target Name=\"t3\" ID=\"4\">" +
                     PV("") + "<CodecInfo Name=\"\" MediaFormat=\"\">" + PV(P("t3any")) +
                     "</CodecInfo></Target></Muxer>"
                     "<MetaData Value=\"StandardAndCustomMetaData\">" +
                     PV(P("std1") + P("std2")) + PV(P("c1") + P("c2") + P("c3")) +
                     "</MetaData>"
                     "<PreFilters State=\"1\"><PreFilter ID=\"5\" State=\"1\">" +
                     PV(P("pre0")) + "</PreFilter><PreFilter ID=\"6\" State=\"0\">" + PV(P("pre1")) +
                     "</PreFilter></PreFilters>"
                     "<PostEncodeCmds State=\"1\"><PostEncodeCmd ID=\"7\">" +
                     PV(P("post0")) + "</PostEncodeCmd></PostEncodeCmds>");

// Holds the temporary directory and the one current reader. Load, Fresh and Reload each replace
// that reader and return a reference to the new one. A reference obtained earlier must not be used
// afterwards, since the fixture held the object it points to.
class VaultTransfer : public ::testing::Test {
 protected:
  Reader& Load(const std::string& xml) {
    m_reader = ktest::NewReader();
    // A function that returns a value cannot use the ASSERT macros of GoogleTest, so a failed load
    // is recorded here and the test runs on with a reader that may hold no document.
    EXPECT_EQ(ktest::LoadXml(m_reader.Get(), m_dir, xml), ResultOk);
    return *m_reader.Get();
  }
  Reader& Fresh() {
    m_reader = ktest::NewReader();
    return *m_reader.Get();
  }
  // Saves what the reader built and loads it into a new reader, which becomes the current one.
  Reader& Reload() {
    // The text must be complete before Load runs, because Load drops the reader it was saved from.
    const std::string xml = ktest::SaveToXml(m_reader.Get(), m_dir);
    return Load(xml);
  }

  // Members are destroyed in reverse order, so the reader goes before the directory its files were
  // saved to and loaded from.
  ktest::TempDir m_dir;
  KComPtr<Reader> m_reader;
};

// ---- Getters ----------------------------------------------------------------------------------------

using Get = std::function<KResult(Reader&, CKPropertyVault**)>;

// One row per section that can be read. The names are those kFullPreset puts in that section, so a
// getter that looks in the wrong place returns a vault with visibly wrong names.
struct GetterCase {
  const char* name;  // the key the other tables find it by
  Get get;
  std::vector<std::string> names;
};

// This table must stay above kSetters, which copies getters out of it while it is being
// initialised. Objects in one source file are initialised in the order of their definitions, so
// moving it below would make Getter search a table that is not built yet.
const GetterCase kGetters[] = {
    {"writer preferences",
     [](Reader& r, CKPropertyVault** v) { return r.GetWriterPreferences(v); },
     {"wp1", "wp2", "wp3"}},
    {"audio",
     [](Reader& r, CKPropertyVault** v) { return r.GetMediaProperties(KMediaKind_Audio, v); },
     {"audio"}},
    {"video",
     [](Reader& r, CKPropertyVault** v) { return r.GetMediaProperties(KMediaKind_Video, v); },
     {"video"}},
    {"audio codec",
     [](Reader& r, CKPropertyVault** v) { return r.GetCodecProperties(KMediaKind_Audio, v); },
     {"audioCodec"}},
    {"video codec",
     [](Reader& r, CKPropertyVault** v) { return r.GetCodecProperties(KMediaKind_Video, v); },
     {"videoCodec"}},
    {"muxer", [](Reader& r, CKPropertyVault** v) { return r.GetMuxerProperties(v); }, {"muxer"}},
    {"target 0", [](Reader& r, CKPropertyVault** v) { return r.GetTargetProperties(0, v); }, {"target0"}},
    {"target 1", [](Reader& r, CKPropertyVault** v) { return r.GetTargetProperties(1, v); }, {"target1"}},
    {"target 0 audio codec",
     [](Reader& r, CKPropertyVault** v) {
       // The two null arguments are the buffer and the length for the entry's name. Both may be
       // left out when only the vault is wanted.
       return r.GetTargetCodecProperties(0, KMediaKind_Audio, nullptr, nullptr, v);
     },
     {"t0audio"}},
    {"target 0 video codec",
     [](Reader& r, CKPropertyVault** v) {
       return r.GetTargetCodecProperties(0, KMediaKind_Video, nullptr, nullptr, v);
     },
     {"t0video"}},
    {"target 3 codec of no kind, asked for audio",
     [](Reader& r, CKPropertyVault** v) {
       // Target 3 has a single codec entry with empty Name and MediaFormat. An entry that states
       // no kind matches whatever kind is asked for, so this row and the next expect the same
       // vault.
       return r.GetTargetCodecProperties(3, KMediaKind_Audio, nullptr, nullptr, v);
     },
     {"t3any"}},
    {"target 3 codec of no kind, asked for video",
     [](Reader& r, CKPropertyVault** v) {
       return r.GetTargetCodecProperties(3, KMediaKind_Video, nullptr, nullptr, v);
     },
     {"t3any"}},
    {"pre-filter 0", [](Reader& r, CKPropertyVault** v) { return r.GetPreFilterProperties(0, v); }, {"pre0"}},
    {"pre-filter 1", [](Reader& r, CKPropertyVault** v) { return r.GetPreFilterProperties(1, v); }, {"pre1"}},
    {"post-encode command 0",
     [](Reader& r, CKPropertyVault** v) { return r.GetPostEncodeCmdProperties(0, v); },
     {"post0"}},
    {"standard metadata",
     [](Reader& r, CKPropertyVault** v) { return r.GetMetaData(v, nullptr); },
     {"std1", "std2"}},
    {"custom metadata from the last child",
     [](Reader& r, CKPropertyVault** v) { return r.GetMetaData(nullptr, v); },
     {"c1", "c2", "c3"}},
};

// The getter of kGetters whose name is `name`.
const Get& Getter(const std::string& name) {
  // A linear search by text, returning a reference into the static table. A misspelled key throws
  // instead of returning an empty function: inside a test GoogleTest reports the exception, while
  // during the initialisation of kSetters it ends the program before the first test.
  for (const GetterCase& c : kGetters)
    if (name == c.name) return c.get;
  throw std::invalid_argument("no getter named \"" + name + "\"");
}

TEST_F(VaultTransfer, EveryGetterReadsTheVaultOfItsSection) {
  Reader& reader = Load(kFullPreset);
  for (const GetterCase& c : kGetters) {
    SCOPED_TRACE(c.name);
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(c.get(reader, &out), ResultOk);
    // A getter hands its vault over to the caller, so each result goes into a VaultPtr at once and
    // is released even when a check below fails.
    VaultPtr vault(out);
    EXPECT_EQ(Names(vault.get()), c.names);
  }
  CKPropertyVault* out = nullptr;
  // The vaults of the loop are gone by now, so the preferences are fetched once more for their
  // version. The expected "1" is the Version attribute on that vault element, not the one in the
  // header.
  ASSERT_EQ(reader.GetWriterPreferences(&out), ResultOk);
  VaultPtr preferences(out);
  EXPECT_EQ(VersionOf(preferences.get()), "1");
}

TEST_F(VaultTransfer, GettersWithoutOutPointerFailBeforeLooking) {
  Reader& reader = Load(kFullPreset);
  for (const GetterCase& c : kGetters) {
    SCOPED_TRACE(c.name);
    // The document holds every vault asked for, so the error can come only from the missing
    // pointer. For the two metadata rows this means that both pointers are null; one null pointer
    // alone is a valid request there.
    EXPECT_EQ(c.get(reader, nullptr), ErrorNullArgument);
  }
}

TEST_F(VaultTransfer, GettersThatFindNoVaultHandOutNone) {
  // The first Media states an unknown format and the second is a Video stream with a vault. The
  // other sections are empty or missing, so each row on this document fails for a different
  // reason.
  const std::string sparse = ktest::PresetXml(
      kHeader + "<WriterPreferences/><MediaList><Media MediaFormat=\"Unknown\">" + PV(P("unknown")) +
      "<CodecInfo Name=\"x\">" + PV(P("unknownCodec")) + "</CodecInfo></Media><Media MediaFormat=\"Video\">" +
      PV(P("video")) + "<CodecInfo Name=\"y\"/></Media></MediaList><Muxer/>");
  struct Case {
    const char* what;
    Get get;
    KResult expected;
  };
  // Both the audio and the video row fail although a Video stream with a vault follows. A first
  // Media whose kind is not recognised therefore ends the lookup, and the later entry is not used
  // as a fallback.
  const Case onSparse[] = {
      {"no vault under the writer preferences", Getter("writer preferences"), ErrorFailure},
      {"first Media of no kind, audio", Getter("audio"), ErrorFailure},
      {"first Media of no kind, video", Getter("video"), ErrorFailure},
      {"codec of the first Media of no kind", Getter("video codec"), ErrorFailure},
      {"no vault under the Muxer", Getter("muxer"), ErrorFailure},
      {"no target", Getter("target 0"), ErrorFailure},
      {"no target for a codec", Getter("target 0 audio codec"), ErrorFailure},
      {"no PreFilters", Getter("pre-filter 0"), ErrorFailure},
      {"no PostEncodeCmds", Getter("post-encode command 0"), ErrorFailure},
      {"no MetaData", Getter("standard metadata"), ErrorFailure},
  };
  // These rows use the full document, where the sections exist and only the index or the kind is
  // wrong. It has targets 0 to 3, so 4 is the first bad index. The largest index is tried because
  // adding one to it, to step over the Muxer's own vault, would wrap to 0.
  const Case onFull[] = {
      {"media kind 2", [](Reader& r, CKPropertyVault** v) { return r.GetMediaProperties(2, v); },
       ErrorFailure},
      {"codec of media kind 2", [](Reader& r, CKPropertyVault** v) { return r.GetCodecProperties(2, v); },
       ErrorFailure},
      {"target past the last", [](Reader& r, CKPropertyVault** v) { return r.GetTargetProperties(4, v); },
       ErrorFailure},
      {"target at the largest index",
       [](Reader& r, CKPropertyVault** v) { return r.GetTargetProperties(~0u, v); }, ErrorFailure},
      {"pre-filter past the last",
       [](Reader& r, CKPropertyVault** v) { return r.GetPreFilterProperties(2, v); }, ErrorFailure},
      {"command past the last",
       [](Reader& r, CKPropertyVault** v) { return r.GetPostEncodeCmdProperties(1, v); }, ErrorFailure},
      {"target holding only its vault",
       [](Reader& r, CKPropertyVault** v) {
         // Target 1 has a vault but no codec entry at all, which gives ErrorNotFound. That is a
         // different answer from having entries of which none matches.
         return r.GetTargetCodecProperties(1, KMediaKind_Video, nullptr, nullptr, v);
       },
       ErrorNotFound},
      {"no codec of the kind",
       [](Reader& r, CKPropertyVault** v) {
         // Target 2 has one codec entry, and it is for video. Asking for audio finds entries but
         // no match, which is reported as InfoNoMatch and hands out no vault.
         return r.GetTargetCodecProperties(2, KMediaKind_Audio, nullptr, nullptr, v);
       },
       InfoNoMatch},
  };
  // The two tables have different lengths and so different array types. Copying each into a vector
  // gives both pairs one type, which the braced list needs.
  for (const auto& [fixture, cases] :
       {std::make_pair(sparse, std::vector<Case>(std::begin(onSparse), std::end(onSparse))),
        std::make_pair(kFullPreset, std::vector<Case>(std::begin(onFull), std::end(onFull)))}) {
    Reader& reader = Load(fixture);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // A marker that is not null shows more than a null start would: a getter that clears the
      // pointer on failure would be caught by the second check below.
      CKPropertyVault* out = kUntouched;
      EXPECT_EQ(c.get(reader, &out), c.expected);
      EXPECT_EQ(out, kUntouched);
    }
  }
  // Without any document, every getter finds nothing.
  Reader& empty = Fresh();
  for (const GetterCase& c : kGetters) {
    SCOPED_TRACE(std::string("no document: ") + c.name);
    CKPropertyVault* out = kUntouched;
    EXPECT_EQ(c.get(empty, &out), ErrorFailure);
    EXPECT_EQ(out, kUntouched);
  }
}

TEST_F(VaultTransfer, TheVaultReaderSkipsWhatHoldsNoPropertyAndTakesTheVersion) {
  struct Case {
    const char* what;
    std::string vault;
    std::vector<std::string> names;
    std::string version;
  };
  // Each row wraps its vault in an otherwise minimal preset. In the nested row the inner vault is
  // skipped whole: its property "b" neither joins the outer list nor makes the read fail. The last
  // row shows that a vault without properties is still handed out as an object, unlike a missing
  // vault.
  const Case cases[] = {
      {"white space and comments",
       "<PropertyVault Version=\"2.5\">\n  " + P("a") + "\n  <!-- note -->" + P("b") + "\n</PropertyVault>",
       {"a", "b"},
       "2.5"},
      // A Property that says anything but makes no property refuses the vault (below).
      {"a Property that says nothing",
       PV(P("a") + "<Property>\n <!-- none --> </Property>" + P("c")),
       {"a", "c"},
       ""},
      {"an element of another role", PV(P("a") + PV(P("b"))), {"a"}, ""},
      {"an empty Version", PV(P("a"), " Version=\"\""), {"a"}, ""},
      {"no properties", PV(""), {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader& reader = Load(ktest::PresetXml(kHeader + "<WriterPreferences>" + c.vault +
                                           "</WriterPreferences><MediaList/><Muxer/>"));
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(reader.GetWriterPreferences(&out), ResultOk);
    VaultPtr vault(out);
    // The pointer is already owned here, so leaving the test at this line leaks nothing. The check
    // has to come before VersionOf, which has no marker for a null vault as Names does.
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Names(vault.get()), c.names);
    EXPECT_EQ(VersionOf(vault.get()), c.version);
  }
}

// A property whose Data the property library cannot take as its value would go out holding a value the
// file does not, and a Property it cannot make at all would be missing from a vault reported as read: the
// whole vault is refused, by every getter, as without a preset version. Forms the stored files hold (a
// DWORD in the signed form of the file's other numbers, a type the library does not know, kept as written,
// an empty Property as a writer leaves one it could not fill) still read.
TEST_F(VaultTransfer, NoGetterHandsOutAVaultHoldingAValueItsFileDoesNotGive) {
  // Must equal the end of what P writes, character for character, since it is the text searched
  // for in kFullPreset.
  const std::string good = "Type=\"KDataType_LONG\" Size=\"4\" Data=\"1\"";
  // Keeps every property and puts a Property of `attributes` after it.
  const auto beside = [&](const std::string& attributes) { return good + "/><Property " + attributes; };
  struct Case {
    const char* what;
    std::string attributes;  // in place of `good` in every property of every section
    std::string value;       // the value every vault holds; empty when none may be handed out
  };
  // A row made with beside closes the original property and opens a second one, which the closing
  // mark already in the preset then ends; beside of an empty text gives a Property without
  // attributes. Among the values, 2147483648 is one more than the largest signed 32-bit number,
  // and -1 read as a DWORD is 4294967295. An empty value marks a vault that must be refused,
  // except in the string row.
  const Case cases[] = {
      {"a Property without Type", beside("Name=\"x\" ID=\"1\" Size=\"4\" Data=\"1\""), ""},
      {"a Property without Name", beside("ID=\"1\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"1\""), ""},
      {"a Property without ID", beside("Name=\"x\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"1\""), ""},
      {"a Property without Size", beside("Name=\"x\" ID=\"1\" Type=\"KDataType_LONG\" Data=\"1\""), ""},
      {"an ID that is no number", beside("Name=\"x\" ID=\"one\" Type=\"KDataType_LONG\" Size=\"4\""), ""},
      {"an ID beyond the signed numbers",
       beside("Name=\"x\" ID=\"4294967295\" Type=\"KDataType_LONG\" Size=\"4\""), ""},
      {"a Size that is no number", beside("Name=\"x\" ID=\"1\" Type=\"KDataType_LONG\" Size=\"4.5\""), ""},
      {"Flags that are no number",
       beside("Flags=\"on\" Name=\"x\" ID=\"1\" Type=\"KDataType_LONG\" Size=\"4\""), ""},
      {"an empty Property", beside(""), "1"},
      {"a type the library does not know", "Type=\"KDataType_Long\" Size=\"4\" Data=\"wide\"", "wide"},
      {"long word", "Type=\"KDataType_LONG\" Size=\"4\" Data=\"wide\"", ""},
      {"long with a unit", "Type=\"KDataType_LONG\" Size=\"4\" Data=\"720px\"", ""},
      {"long out of range", "Type=\"KDataType_LONG\" Size=\"4\" Data=\"2147483648\"", ""},
      {"float with a decimal comma", "Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"29,97\"", ""},
      {"bool word", "Type=\"KDataType_BOOL\" Size=\"4\" Data=\"yes\"", ""},
      {"ratio without its selection", "Type=\"KDataType_RATIO\" Size=\"12\" Data=\"16:9\"", ""},
      {"long without Data", "Type=\"KDataType_LONG\" Size=\"4\"", ""},
      {"dword in the signed form", "Type=\"KDataType_DWORD\" Size=\"4\" Data=\"-1\"", "4294967295"},
      {"dword in the unsigned form", "Type=\"KDataType_DWORD\" Size=\"4\" Data=\"4294967295\"", "4294967295"},
      {"string without Data", "Type=\"KDataType_WSTRING\" Size=\"2\"", ""},
  };
  for (const Case& c : cases) {
    std::string preset = kFullPreset;
    // The search resumes behind the inserted text. Rows made with beside contain the searched text
    // themselves, so starting again at the same place would find it there and the loop would never
    // end.
    for (std::size_t at = preset.find(good); at != std::string::npos;
         at = preset.find(good, at + c.attributes.size()))
      preset.replace(at, good.size(), c.attributes);
    Reader& reader = Load(preset);
    // An empty expected value normally means that the vault is refused. The string without Data is
    // the exception: it reads as an empty text, so it is recognised by its type name and counted
    // as readable.
    const bool readable = !c.value.empty() || c.attributes.find("WSTRING") != std::string::npos;
    for (const GetterCase& g : kGetters) {
      SCOPED_TRACE(std::string(c.what) + ": " + g.name);
      CKPropertyVault* out = kUntouched;
      const KResult result = g.get(reader, &out);
      // A refusal is complete: the status is a failure and the pointer keeps its marker, so the
      // properties ahead of the bad one do not go out either.
      if (!readable) {
        EXPECT_EQ(result, ErrorFailure);
        EXPECT_EQ(out, kUntouched);
        continue;
      }
      EXPECT_EQ(result, ResultOk);
      // This must stop the test before the pointer is wrapped. A VaultPtr holding the marker would
      // delete an address that is no object.
      ASSERT_NE(out, kUntouched);
      VaultPtr vault(out);
      // The unchanged list of names also shows that an empty Property beside each good one adds
      // nothing to the vault.
      EXPECT_EQ(Names(vault.get()), g.names);
      // Takes what follows the separator in each line, three characters long with its spaces, and
      // compares it with the one value that the replaced attributes give to the whole document.
      for (const std::string& line : Describe(vault.get()))
        EXPECT_EQ(line.substr(line.find(" = ") + 3), c.value) << line;
    }
  }
}

// Every Property element is refused while the header states no preset version, so a vault read then
// would look empty although the file holds settings: no getter reports that as a vault.
TEST_F(VaultTransfer, WithoutAPresetVersionNoGetterHandsOutAVaultOfUnreadProperties) {
  const std::string versioned = "Version=\"1\"";
  ASSERT_NE(kFullPreset.find(versioned), std::string::npos);
  // Covers a header without the attribute and one with an empty value; both count as stating no
  // version.
  for (const std::string version : {"", "Version=\"\""}) {
    std::string preset = kFullPreset;
    // Replaces the first occurrence only, which is the header's. The equal text on the writer
    // preferences' vault stays, so a vault version does not stand in for the preset version.
    preset.replace(preset.find(versioned), versioned.size(), version);
    Reader& reader = Load(preset);
    for (const GetterCase& c : kGetters) {
      SCOPED_TRACE(std::string(c.name) + " with [" + version + "]");
      CKPropertyVault* out = kUntouched;
      EXPECT_EQ(c.get(reader, &out), ErrorFailure);
      EXPECT_EQ(out, kUntouched);
    }
  }
  // A vault without Property elements holds nothing to refuse.
  Reader& reader = Load(ktest::PresetXml("<Header Name=\"n\"/><WriterPreferences>" + PV("\n<!-- none -->\n") +
                                         "</WriterPreferences><MediaList/><Muxer/>"));
  // Counter-check without a preset version: white space and a comment are no Property elements, so
  // the vault is read and comes back empty.
  CKPropertyVault* out = nullptr;
  EXPECT_EQ(reader.GetWriterPreferences(&out), ResultOk);
  VaultPtr vault(out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Names(vault.get()), std::vector<std::string>{});
}

TEST_F(VaultTransfer, TargetCodecNamesFollowTheTwoCallConvention) {
  Reader& reader = Load(kFullPreset);
  std::uint32_t length = 0;
  CKPropertyVault* out = nullptr;
  // First call of the pair: no buffer, only a place for the length. The vault is handed out on
  // this call as well, so it needs an owner of its own.
  ASSERT_EQ(reader.GetTargetCodecProperties(2, KMediaKind_Video, nullptr, &length, &out), ResultOk);
  VaultPtr first(out);
  // The length counts the five characters of "Vonly" without the terminator, so the caller must
  // add one for its buffer.
  EXPECT_EQ(length, 5u);
  // Filled with a visible character so that the terminator must really be written. With length 5
  // the buffer has 6 units, and the comparison below covers the sixth too.
  std::u16string name(length + 1, u'#');
  ASSERT_EQ(reader.GetTargetCodecProperties(2, KMediaKind_Video, name.data(), nullptr, &out), ResultOk);
  VaultPtr second(out);
  EXPECT_EQ(name, std::u16string(u"Vonly") + u'\0');

  // An empty name leaves length and buffer alone.
  length = 77;
  // Starts from a length and a buffer with known content, because an entry with an empty name must
  // write neither, not even a 0 or a terminator.
  std::u16string untouched(u"##");
  ASSERT_EQ(reader.GetTargetCodecProperties(3, KMediaKind_Audio, untouched.data(), &length, &out), ResultOk);
  VaultPtr third(out);
  EXPECT_EQ(length, 77u);
  EXPECT_EQ(untouched, u"##");

  // No vault goes out, and no name either, when nothing matches.
  length = 77;
  // The pointer still holds the vault that the third owner releases. Nothing new is handed out
  // here, so it must not be wrapped again.
  EXPECT_EQ(reader.GetTargetCodecProperties(2, KMediaKind_Audio, untouched.data(), &length, &out),
            InfoNoMatch);
  EXPECT_EQ(length, 77u);

  // Nor when the entry's vault cannot be read.
  Reader& unreadable = Load(ktest::PresetXml(
      "<Header Version=\"1\"/><WriterPreferences/><MediaList/><Muxer><PropertyVault/><Target ID=\"1\" "
      "Name=\"t\"><PropertyVault/><CodecInfo MediaFormat=\"Audio\" Name=\"AAC\">" +
      PV("<Property Name=\"p\" ID=\"1\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"wide\"/>") +
      "</CodecInfo></Target></Muxer>"));
  // The marker is put back because the variable still points to a vault owned above. Without it an
  // untouched pointer could not be told from a newly written one.
  out = kUntouched;
  // Eight units leave room for "AAC" and its terminator, so a name written by mistake would show
  // in the comparison and not run past the buffer.
  std::u16string room(u"########");
  EXPECT_EQ(unreadable.GetTargetCodecProperties(0, KMediaKind_Audio, room.data(), &length, &out),
            ErrorFailure);
  EXPECT_EQ(out, kUntouched);
  EXPECT_EQ(length, 77u);
  EXPECT_EQ(room, u"########");
}

TEST_F(VaultTransfer, GetMetaDataHandsOutTheVaultsItsValueNames) {
  const std::string two = PV(P("s1") + P("s2")) + PV(P("c1") + P("c2") + P("c3"));
  struct Case {
    const char* what;
    std::string metaData;
    bool askStandard;
    bool askCustom;
    KResult expected;
    std::vector<std::string> standard;  // {"<untouched>"} when it must stay as it was
    std::vector<std::string> custom;
  };
  const std::vector<std::string> untouched = {"<untouched>"};
  // The Value decides which vaults exist and where they are: the custom vault is the last child
  // when both are named but the first child when only the custom one is. Value is compared with
  // its exact case. Asking only for a kind the section does not name still returns ResultOk with
  // the pointer untouched, so a caller must not judge by the status alone.
  const Case cases[] = {
      {"both",
       "<MetaData Value=\"StandardAndCustomMetaData\">" + two + "</MetaData>",
       true,
       true,
       ResultOk,
       {"s1", "s2"},
       {"c1", "c2", "c3"}},
      {"both, custom only asked",
       "<MetaData Value=\"StandardAndCustomMetaData\">" + two + "</MetaData>",
       false,
       true,
       ResultOk,
       untouched,
       {"c1", "c2", "c3"}},
      {"custom from the first child",
       "<MetaData Value=\"CustomMetaData\">" + two + "</MetaData>",
       true,
       true,
       ResultOk,
       untouched,
       {"s1", "s2"}},
      {"standard only",
       "<MetaData Value=\"StandardMetaData\">" + two + "</MetaData>",
       true,
       true,
       ResultOk,
       {"s1", "s2"},
       untouched},
      {"standard, custom asked only", "<MetaData Value=\"StandardMetaData\">" + two + "</MetaData>", false,
       true, ResultOk, untouched, untouched},
      {"a Value of another text", "<MetaData Value=\"standardmetadata\">" + two + "</MetaData>", true, true,
       ErrorFailure, untouched, untouched},
      {"no Value", "<MetaData>" + two + "</MetaData>", true, true, ErrorFailure, untouched, untouched},
      {"no vault at all", "<MetaData Value=\"StandardAndCustomMetaData\"/>", true, true, ErrorFailure,
       untouched, untouched},
      // One vault for two: its properties would be handed out as the custom ones too.
      {"both named, one held",
       "<MetaData Value=\"StandardAndCustomMetaData\">" + PV(P("s1")) + "<!-- only -->\n</MetaData>", true,
       true, ErrorFailure, untouched, untouched},
      {"both named, one held, custom asked",
       "<MetaData Value=\"StandardAndCustomMetaData\">" + PV(P("s1")) + "</MetaData>", false, true,
       ErrorFailure, untouched, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader& reader =
        Load(ktest::PresetXml(kHeader + "<WriterPreferences/><MediaList/><Muxer/>" + c.metaData));
    CKPropertyVault* standard = kUntouched;
    CKPropertyVault* custom = kUntouched;
    EXPECT_EQ(reader.GetMetaData(c.askStandard ? &standard : nullptr, c.askCustom ? &custom : nullptr),
              c.expected);
    // The marker becomes null before it reaches an owner, since a VaultPtr would otherwise delete
    // it. The raw pointers stay usable below because the owners live to the end of this pass.
    VaultPtr standardVault(standard != kUntouched ? standard : nullptr);
    VaultPtr customVault(custom != kUntouched ? custom : nullptr);
    EXPECT_EQ(standard == kUntouched ? untouched : Names(standard), c.standard);
    EXPECT_EQ(custom == kUntouched ? untouched : Names(custom), c.custom);
  }
}

// ---- Setters ----------------------------------------------------------------------------------------

using Set = std::function<KResult(Reader&, CKPropertyVault*)>;
using Step = std::function<void(Reader&)>;

// One setter with the building steps that give it its owner, the getter that reads its vault back, and
// its rules: the names of kFilterVault it saves, whether it reports the raw status, whether it attaches
// a property whose size query failed.
struct SetterCase {
  const char* what;
  // May be empty when the setter needs no preparation, so it has to be tested before it is called.
  Step before;
  Set set;
  Get get;
  // Lists what passes the section's own filter, in vault order. The rules differ between sections,
  // as the lists below show.
  std::vector<std::string> saved;
  // When true the setter returns the status of the last property call unchanged; when false any
  // failure is turned into ErrorFailure.
  bool raw;
  bool attachesAlways;
  // Holds for every row but the standard metadata. There a null vault makes both arguments of
  // SetMetaData null, which is answered with ErrorInvalidPointer.
  KResult nullVault = ErrorFailure;  // the answer to a null vault
  // True for the codecs of a target. Calling such a setter again adds a second entry behind the
  // first, and the getter keeps finding the first one.
  bool addsEntry = false;            // each call adds an entry of its own instead of setting one vault
};

// Records a failure without stopping the test, so it can be used in the building lambdas. The
// failure is reported at this line, and the surrounding trace tells which case it belongs to.
void Ok(KResult result) { EXPECT_EQ(result, ResultOk); }

// The filter vault: "size0" has no data, the others differ in property flags and preset flags.
VaultPtr FilterVault() {
  // Given flags 9, which every section lets through, and no data. It is absent from every list of
  // saved names, so its missing data alone must keep it out.
  auto empty = KComPtr<IKProperty>::Adopt(MakeLibraryProperty(KDataType_CUSTOMDATA, false, nullptr));
  ktest::SerializerOf(empty.Get())->SetPropertyName("size0");
  ktest::SerializerOf(empty.Get())->SetPropertyFlag(9);
  return Vault({empty, Prop("flags0", 0), Prop("flags1", 1), Prop("flags8", 8), Prop("flags9", 9),
                Prop("flags9preset10", 9, 0x10), Prop("flags1preset1", 1, 0x01)});
}

// The writer preferences take any of the property flags tried, even 0. They drop only the property
// with preset flag 0x10.
const std::vector<std::string> kSavedByWriterPreferences = {"flags0", "flags1", "flags8", "flags9",
                                                            "flags1preset1"};
// The sections using this list need the lowest bit of the property flags: 1 and 9 have it, 0 and 8
// do not. Preset flags play no part, so the property with 0x10 stays in. The post-encode command
// also drops that one, and the standard metadata keeps only the properties with flags 9.
const std::vector<std::string> kSavedInPresets = {"flags1", "flags9", "flags9preset10", "flags1preset1"};

// The order of the rows matters, because the preparing steps build on one another in a single
// document. The audio row creates both streams and the video row then sets the format of the
// second; the rows of targets and pre-filters add their entries in index order. A row moved ahead
// of the one it depends on would find no owner.
const std::vector<SetterCase> kSetters = {
    {"writer preferences", nullptr, [](Reader& r, CKPropertyVault* v) { return r.SetWriterPreferences(v); },
     Getter("writer preferences"), kSavedByWriterPreferences, false, true},
    {"audio",
     [](Reader& r) {
       // The preset version belongs to no section, but one preparing step has to set it: without
       // it, no getter would hand out the properties once the saved file is loaded.
       Ok(r.SetPresetVersion(u"1"));
       Ok(r.AddMediaEntries(2));
       Ok(r.SetMediaFormat(0, KMediaKind_Audio));
     },
     [](Reader& r, CKPropertyVault* v) { return r.SetMediaProperties(KMediaKind_Audio, v); }, Getter("audio"),
     kSavedInPresets, false, true},
    {"audio codec", [](Reader& r) { Ok(r.SetCodecName(KMediaKind_Audio, u"AAC")); },
     [](Reader& r, CKPropertyVault* v) { return r.SetCodecProperties(KMediaKind_Audio, v); },
     Getter("audio codec"), kSavedInPresets, true, false},
    {"video", [](Reader& r) { Ok(r.SetMediaFormat(1, KMediaKind_Video)); },
     [](Reader& r, CKPropertyVault* v) { return r.SetMediaProperties(KMediaKind_Video, v); }, Getter("video"),
     kSavedInPresets, false, true},
    {"video codec", [](Reader& r) { Ok(r.SetCodecName(KMediaKind_Video, u"H264")); },
     [](Reader& r, CKPropertyVault* v) { return r.SetCodecProperties(KMediaKind_Video, v); },
     Getter("video codec"), kSavedInPresets, true, false},
    {"muxer", nullptr, [](Reader& r, CKPropertyVault* v) { return r.SetMuxerProperties(v); }, Getter("muxer"),
     kSavedInPresets, false, false},
    {"target 0", [](Reader& r) { Ok(r.AddTarget(1, u"t0")); },
     [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(0, v); }, Getter("target 0"),
     kSavedInPresets, true, false},
    {"target 0 audio codec", nullptr,
     [](Reader& r, CKPropertyVault* v) { return r.SetTargetCodecProperties(0, KMediaKind_Audio, u"A", v); },
     Getter("target 0 audio codec"), kSavedInPresets, true, false, ErrorFailure, true},
    {"target 0 video codec", nullptr,
     [](Reader& r, CKPropertyVault* v) { return r.SetTargetCodecProperties(0, KMediaKind_Video, u"V", v); },
     Getter("target 0 video codec"), kSavedInPresets, true, false, ErrorFailure, true},
    {"target 1", [](Reader& r) { Ok(r.AddTarget(2, u"t1")); },
     [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(1, v); }, Getter("target 1"),
     kSavedInPresets, true, false},
    {"pre-filter 0", [](Reader& r) { Ok(r.AddPreFilter(5, 1)); },
     [](Reader& r, CKPropertyVault* v) { return r.SetPreFilterProperties(0, v); }, Getter("pre-filter 0"),
     kSavedInPresets, true, false},
    {"pre-filter 1", [](Reader& r) { Ok(r.AddPreFilter(6, 0)); },
     [](Reader& r, CKPropertyVault* v) { return r.SetPreFilterProperties(1, v); }, Getter("pre-filter 1"),
     kSavedInPresets, true, false},
    {"post-encode command 0",
     [](Reader& r) { Ok(r.AddPostEncodeCmd(7)); },
     [](Reader& r, CKPropertyVault* v) { return r.SetPostEncodeCmdProperties(0, v); },
     Getter("post-encode command 0"),
     {"flags1", "flags9", "flags1preset1"},
     true,
     false},
    {"standard metadata",
     nullptr,
     [](Reader& r, CKPropertyVault* v) { return r.SetMetaData(v, nullptr); },
     Getter("standard metadata"),
     {"flags9", "flags9preset10"},
     false,
     true,
     ErrorInvalidPointer},
};

// Builds the whole skeleton every setter needs, with an empty vault of the Muxer's own in front of the
// targets, so that target i is child i + 1.
void BuildSkeleton(Reader& reader) {
  CKPropertyVault empty(nullptr);
  Ok(reader.SetMuxerProperties(&empty));
  // Runs only the preparing steps and none of the setters. The result has two streams with codec
  // entries, two targets, two pre-filters and one command. Later tests rely on these counts for
  // their first bad index and for the expected two targets.
  for (const SetterCase& c : kSetters)
    if (c.before) c.before(reader);
}

TEST_F(VaultTransfer, EachSetterSavesWhatItsFilterLetsThrough) {
  VaultPtr filter = FilterVault();
  Reader& builder = Fresh();
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    // Preparation and setter alternate, so each vault is written into a document that is still
    // growing, and later entries must not disturb vaults already in place.
    if (c.before) c.before(builder);
    EXPECT_EQ(c.set(builder, filter.get()), ResultOk);
  }
  // Reads from a saved and loaded file, so the lists show what was really stored and not what the
  // building reader may still hold in memory.
  Reader& reader = Reload();
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(c.get(reader, &out), ResultOk);
    VaultPtr vault(out);
    EXPECT_EQ(Names(vault.get()), c.saved);
  }
}

TEST_F(VaultTransfer, SettersReportTheLastPropertyCallRawOrMapped) {
  // The scripted properties are given this log when they are made. It is declared before them so
  // that it outlives them.
  std::vector<std::string> log;
  KScriptedProperty::Script failing;
  // A status other than ErrorFailure is needed, or the raw and the mapped answers would look the
  // same.
  failing.dataTextResult = ErrorOutOfMemory;  // the property's text query fails, after its text was given
  auto bad = KComPtr<IKProperty>::Adopt((new KScriptedProperty(failing, log))->Main());
  auto good = KComPtr<IKProperty>::Adopt((new KScriptedProperty(KScriptedProperty::Script(), log))->Main());
  // The same two properties in both orders separate "the last call decides" from "any failure
  // decides": with the bad one last the setter fails, with the bad one first the good one's status
  // replaces it.
  VaultPtr failsLast = Vault({good, bad});
  VaultPtr failsFirst = Vault({bad, good});
  CountFailingVault countFails;
  CKPropertyVault emptyVault(nullptr);

  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    Reader& reader = Fresh();
    BuildSkeleton(reader);
    EXPECT_EQ(c.set(reader, failsLast.get()), c.raw ? ErrorOutOfMemory : ErrorFailure);
    EXPECT_EQ(c.set(reader, failsFirst.get()), ResultOk) << "only the last property call counts";
    // The count query is the last call made here, as the vault reports no properties. The raw
    // setters pass on its ErrorBadIndex, and the others map it.
    EXPECT_EQ(c.set(reader, &countFails), c.raw ? ErrorBadIndex : ErrorFailure);
    EXPECT_EQ(c.set(reader, &emptyVault), ResultOk);
    EXPECT_EQ(c.set(reader, nullptr), c.nullVault);
  }
}

TEST_F(VaultTransfer, APropertyWhoseSizeQueryFailsReachesOnlyTheVaultsThatAttachAlways) {
  std::vector<std::string> log;
  KScriptedProperty::Script shaky;
  shaky.name = u"shaky";
  // The query fails yet still gives a usable size. The property thus passes the size filter, and
  // only the failed status can keep its element out of the vault.
  shaky.dataSizeResult = ErrorFailure;  // still reports 4 bytes
  auto property = KComPtr<IKProperty>::Adopt((new KScriptedProperty(shaky, log))->Main());
  VaultPtr vault = Vault({property});
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    Reader& reader = Fresh();
    BuildSkeleton(reader);
    // Drops the calls made for earlier rows, so the count below belongs to this one setter.
    log.clear();
    EXPECT_EQ(c.set(reader, vault.get()), ResultOk) << "the element's own write decides the status";
    // The setter reports success in both cases. Whether the element was attached shows only in the
    // saved text, so a caller cannot learn from the status that a property was left out.
    EXPECT_EQ(ktest::CountOf(ktest::SaveToXml(&reader, m_dir), "Name=\"shaky\""), c.attachesAlways ? 1 : 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GetPropertyDataToSave(length)"), 1)
        << "the element is written either way";
  }
}

TEST_F(VaultTransfer, AnExceptionInASetterBecomesAFailureAndKeepsWhatWasWritten) {
  std::vector<std::string> log;
  KScriptedProperty::Script throwing;
  throwing.name = u"throwing";
  throwing.throwsOnDataText = true;
  auto bad = KComPtr<IKProperty>::Adopt((new KScriptedProperty(throwing, log))->Main());
  // The throwing property stands between two good ones, so the saved text shows how far the setter
  // came: the first is kept and the last is never reached.
  VaultPtr vault = Vault({Prop("before"), bad, Prop("after")});
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    Reader& reader = Fresh();
    BuildSkeleton(reader);
    EXPECT_EQ(c.set(reader, vault.get()), ErrorFailure);
    const std::string xml = ktest::SaveToXml(&reader, m_dir);
    EXPECT_EQ(ktest::CountOf(xml, "Name=\"before\""), 1);
    EXPECT_EQ(ktest::CountOf(xml, "Name=\"after\""), 0);
    // The Muxer's earlier vault is gone with the throw too, or it would pass for a target.
    std::int32_t targets = 0;
    Ok(reader.GetTargetCount(&targets));
    // The skeleton has two targets, and the Muxer's children after the first count as targets. If
    // the old empty vault stayed beside the partly written one, the children would be two vaults
    // and two targets, and the count would be 3.
    EXPECT_EQ(targets, 2) << xml;
  }
}

// A vault whose texts no preset file can carry is refused whole, before the save would fail on it.
TEST_F(VaultTransfer, ASetterRefusesAVaultWithTextNoFileCanCarryAndWritesNothing) {
  std::vector<std::string> log;
  auto Scripted = [&](const std::u16string& name, const std::u16string& data) {
    KScriptedProperty::Script script;
    script.name = name;
    script.dataText = data;
    return KComPtr<IKProperty>::Adopt((new KScriptedProperty(script, log))->Main());
  };
  struct Case {
    const char* what;
    VaultPtr vault;
  };
  // A plain array is used because a Case owns its vault and cannot be copied, which filling a
  // vector from a braced list would require. XML 1.0 allows none of these characters. Two rows
  // place a good property before or after the bad text, so a setter that wrote while checking
  // would leave a trace.
  Case cases[4] = {
      {"a name with a control character", Vault({Prop("before"), Scripted(u"bell\x07", u"7")})},
      {"data with a lone surrogate", Vault({Scripted(u"fine", u"7\xD800"), Prop("after")})},
      {"data with U+FFFF", Vault({Scripted(u"fine", u"\xFFFF")})},
      {"a vault version with a control character", Vault({Prop("before")}, u"1\x1B")},
  };
  for (const SetterCase& setter : kSetters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(setter.what) + ", " + c.what);
      Reader& reader = Fresh();
      BuildSkeleton(reader);
      // The saved text is the reference: any element, attribute or entry left behind by the
      // refused call would make the second save differ. This also covers the codec setters of a
      // target, which must not leave a named entry without its vault.
      const std::string before = ktest::SaveToXml(&reader, m_dir);
      EXPECT_EQ(setter.set(reader, c.vault.get()), ErrorFailure);
      EXPECT_EQ(ktest::SaveToXml(&reader, m_dir), before);
    }
  }
}

TEST_F(VaultTransfer, SettersWithoutOwnerWriteNothing) {
  VaultPtr vault = Named({"x"});
  struct Case {
    const char* what;
    Set set;
    KResult expected;
  };
  // The skeleton has targets 0 and 1, pre-filters 0 and 1 and command 0, so the indexes here are
  // the first ones past the end. A bad index or media kind gives ErrorBadIndex, while a missing
  // codec name gives ErrorFailure.
  const Case afterSkeleton[] = {
      {"target past the last", [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(2, v); },
       ErrorBadIndex},
      {"target at the largest index",
       [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(~0u, v); }, ErrorBadIndex},
      {"codec of a target past the last",
       [](Reader& r, CKPropertyVault* v) { return r.SetTargetCodecProperties(2, KMediaKind_Audio, u"A", v); },
       ErrorBadIndex},
      // A codec entry is named: without a name there is nothing to write.
      {"codec of a target without a name",
       [](Reader& r, CKPropertyVault* v) {
         return r.SetTargetCodecProperties(0, KMediaKind_Audio, nullptr, v);
       },
       ErrorFailure},
      {"pre-filter past the last",
       [](Reader& r, CKPropertyVault* v) { return r.SetPreFilterProperties(2, v); }, ErrorBadIndex},
      {"command past the last",
       [](Reader& r, CKPropertyVault* v) { return r.SetPostEncodeCmdProperties(1, v); }, ErrorBadIndex},
      {"media kind 2", [](Reader& r, CKPropertyVault* v) { return r.SetMediaProperties(2, v); },
       ErrorBadIndex},
      {"codec of media kind 2", [](Reader& r, CKPropertyVault* v) { return r.SetCodecProperties(2, v); },
       ErrorBadIndex},
  };
  Reader& reader = Fresh();
  BuildSkeleton(reader);
  const std::string before = ktest::SaveToXml(&reader, m_dir);
  for (const Case& c : afterSkeleton) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.set(reader, vault.get()), c.expected);
  }
  // One reader served all the rows, so this single comparison shows that none of them changed the
  // document.
  EXPECT_EQ(ktest::SaveToXml(&reader, m_dir), before);

  // A Media without children has no codec entry to hold the vault; no Media at all matches nothing.
  Reader& bare = Fresh();
  // The stream is given a format but no codec name, so it matches the kind asked for and fails
  // only for want of a codec entry.
  Ok(bare.AddMediaEntries(1));
  Ok(bare.SetMediaFormat(0, KMediaKind_Video));
  EXPECT_EQ(bare.SetCodecProperties(KMediaKind_Video, vault.get()), ErrorBadIndex);
  Reader& noMedia = Fresh();
  // Setting the Muxer's vault creates a document without any stream. The two calls below therefore
  // fail for the missing stream, not for a missing document, which would give ErrorFailure.
  Ok(noMedia.SetMuxerProperties(vault.get()));
  EXPECT_EQ(noMedia.SetMediaProperties(KMediaKind_Audio, vault.get()), ErrorBadIndex);
  EXPECT_EQ(noMedia.SetCodecProperties(KMediaKind_Audio, vault.get()), ErrorBadIndex);
  // The one vault left is the Muxer's, so the two failed calls added none.
  EXPECT_EQ(ktest::CountOf(ktest::SaveToXml(&noMedia, m_dir), "<PropertyVault"), 1);

  // Setters that create no document need one; those that do create it.
  const Case withoutDocument[] = {
      {"codec", [](Reader& r, CKPropertyVault* v) { return r.SetCodecProperties(KMediaKind_Audio, v); },
       ErrorFailure},
      {"target", [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(0, v); }, ErrorFailure},
      {"target codec",
       [](Reader& r, CKPropertyVault* v) { return r.SetTargetCodecProperties(0, KMediaKind_Audio, u"A", v); },
       ErrorFailure},
      {"pre-filter", [](Reader& r, CKPropertyVault* v) { return r.SetPreFilterProperties(0, v); },
       ErrorFailure},
      {"command", [](Reader& r, CKPropertyVault* v) { return r.SetPostEncodeCmdProperties(0, v); },
       ErrorFailure},
      {"writer preferences", [](Reader& r, CKPropertyVault* v) { return r.SetWriterPreferences(v); },
       ResultOk},
      {"muxer", [](Reader& r, CKPropertyVault* v) { return r.SetMuxerProperties(v); }, ResultOk},
      {"metadata", [](Reader& r, CKPropertyVault* v) { return r.SetMetaData(nullptr, v); }, ResultOk},
  };
  for (const Case& c : withoutDocument) {
    SCOPED_TRACE(std::string("no document: ") + c.what);
    // A new reader for each row is essential: the setters that succeed create a document, and the
    // next row would then no longer start without one.
    EXPECT_EQ(c.set(Fresh(), vault.get()), c.expected);
  }
}

TEST_F(VaultTransfer, OnALoadedDocumentAVaultSetterReplacesTheVaultItsGetterReads) {
  // Appended behind it, as in a document being built, a new vault would never be read: the write would
  // be lost behind ResultOk. It takes the old one's place instead, and everything else stays.
  VaultPtr vault = Named({"added"});
  using Set = std::function<KResult(Reader&, CKPropertyVault*)>;
  // Each row pairs a setter with the key of the getter that must see the change. The remaining
  // getters must keep returning what kFullPreset holds.
  const struct {
    const char* getter;
    Set set;
  } cases[] = {
      {"writer preferences", [](Reader& r, CKPropertyVault* v) { return r.SetWriterPreferences(v); }},
      {"audio", [](Reader& r, CKPropertyVault* v) { return r.SetMediaProperties(KMediaKind_Audio, v); }},
      {"video codec",
       [](Reader& r, CKPropertyVault* v) { return r.SetCodecProperties(KMediaKind_Video, v); }},
      {"muxer", [](Reader& r, CKPropertyVault* v) { return r.SetMuxerProperties(v); }},
      {"target 1", [](Reader& r, CKPropertyVault* v) { return r.SetTargetProperties(1, v); }},
      {"pre-filter 1", [](Reader& r, CKPropertyVault* v) { return r.SetPreFilterProperties(1, v); }},
      {"post-encode command 0",
       [](Reader& r, CKPropertyVault* v) { return r.SetPostEncodeCmdProperties(0, v); }},
  };
  // Counts opening tags only, since a closing tag has a slash after its bracket. Replacing a vault
  // must keep this number, while appending one would raise it by one.
  const int vaults = ktest::CountOf(kFullPreset, "<PropertyVault");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.getter);
    ASSERT_EQ(c.set(Load(kFullPreset), vault.get()), ResultOk);
    // In the reader that made the change, and after a save and a load.
    for (int pass = 0; pass < 2; ++pass) {
      // The first pass reads from the changed document in memory. The second saves it, compares
      // the number of vaults and reads everything again from the loaded file.
      if (pass == 1) {
        EXPECT_EQ(ktest::CountOf(ktest::SaveToXml(m_reader.Get(), m_dir), "<PropertyVault"), vaults);
        Reload();
      }
      for (const GetterCase& g : kGetters) {
        CKPropertyVault* out = nullptr;
        EXPECT_EQ(g.get(*m_reader.Get(), &out), ResultOk) << g.name;
        VaultPtr read(out);
        // Converting one side to a string makes this compare the text of the names and not the
        // addresses of two literals.
        EXPECT_EQ(Names(read.get()),
                  g.name == std::string(c.getter) ? std::vector<std::string>{"added"} : g.names)
            << g.name;
      }
    }
  }
  // A whole MetaData section is no vault of its own to replace.
  EXPECT_EQ(Load(kFullPreset).SetMetaData(vault.get(), nullptr), ErrorFailure);
}

TEST_F(VaultTransfer, ASetterCalledAgainForTheSameOwnerReplacesTheVaultItWrote) {
  // Appended behind the first, a second vault would be saved where no getter reads it, and a second one of
  // the Muxer's would pass for a target.
  VaultPtr first = Named({"first"});
  // Has two names where the first vault has one, so a leftover, a merge of both vaults and a
  // proper replacement give three different lists.
  VaultPtr second = Named({"second", "again"});
  Reader& builder = Fresh();
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before(builder);
    EXPECT_EQ(c.set(builder, first.get()), ResultOk);
  }
  const std::string once = ktest::SaveToXml(&builder, m_dir);
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    // The codec setters of a target would add a second entry by design and raise the number of
    // vaults, so they are left out of the second round.
    if (c.addsEntry) continue;
    EXPECT_EQ(c.set(builder, second.get()), ResultOk);
  }
  const std::string twice = ktest::SaveToXml(&builder, m_dir);
  EXPECT_EQ(ktest::CountOf(twice, "<PropertyVault"), ktest::CountOf(once, "<PropertyVault")) << twice;
  EXPECT_EQ(ktest::CountOf(twice, "<MetaData"), 1) << twice;

  Reader& reader = Reload();
  std::int32_t targets = 0;
  Ok(reader.GetTargetCount(&targets));
  // A second vault under the Muxer would be counted as a target, giving 3.
  EXPECT_EQ(targets, 2);
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(c.get(reader, &out), ResultOk);
    VaultPtr read(out);
    // Rows skipped in the second round must still hold the first vault; the others must hold only
    // the second.
    EXPECT_EQ(Names(read.get()), c.addsEntry ? Names(first.get()) : Names(second.get()));
  }
}

TEST_F(VaultTransfer, AVaultSetAfterTheEntriesThatFollowItIsStillTheOneItsGetterReads) {
  // A section's vault is its first element child whenever it is set: targets, codec entries and a
  // stream's codec follow it.
  VaultPtr own = Named({"own1", "own2"});
  VaultPtr entry = Named({"entry"});
  // In each row an entry is created first and the vault of the section around it is set
  // afterwards. Reading back both the section's own vault and the entry's shows that neither has
  // taken the other's place.
  const struct {
    const char* what;
    std::function<void(Reader&)> build;
    const char* ownGetter;
    Get entryGetter;
  } cases[] = {
      {"muxer after a target",
       [&](Reader& r) {
         // The target exists before the Muxer has a vault. Index 0 must still mean this target
         // after the vault has moved in ahead of it, or the next call would write to the wrong
         // element.
         Ok(r.AddTarget(1, u"t0"));
         Ok(r.SetMuxerProperties(own.get()));
         Ok(r.SetTargetProperties(0, entry.get()));
       },
       "muxer", Getter("target 0")},
      {"target after its codec",
       [&](Reader& r) {
         // The Muxer gets a vault first in this row, so the only thing out of order is the
         // target's codec entry coming before the target's own vault.
         Ok(r.SetMuxerProperties(entry.get()));
         Ok(r.AddTarget(1, u"t0"));
         Ok(r.SetTargetCodecProperties(0, KMediaKind_Video, u"V", entry.get()));
         Ok(r.SetTargetProperties(0, own.get()));
       },
       "target 0", Getter("target 0 video codec")},
      {"stream after its codec",
       [&](Reader& r) {
         Ok(r.AddMediaEntries(1));
         Ok(r.SetMediaFormat(0, KMediaKind_Video));
         Ok(r.SetCodecName(KMediaKind_Video, u"H264"));
         Ok(r.SetCodecProperties(KMediaKind_Video, entry.get()));
         Ok(r.SetMediaProperties(KMediaKind_Video, own.get()));
       },
       "video", Getter("video codec")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reader& builder = Fresh();
    Ok(builder.SetPresetVersion(u"1"));
    c.build(builder);
    Reader& reader = Reload();
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(Getter(c.ownGetter)(reader, &out), ResultOk);
    VaultPtr ownRead(out);
    EXPECT_EQ(Names(ownRead.get()), Names(own.get()));
    // Cleared so that a second getter that fails leaves null behind. Otherwise the pointer already
    // owned above would get a second owner and be deleted twice.
    out = nullptr;
    EXPECT_EQ(c.entryGetter(reader, &out), ResultOk);
    VaultPtr entryRead(out);
    EXPECT_EQ(Names(entryRead.get()), Names(entry.get()));
  }
}

TEST_F(VaultTransfer, CodecPropertiesNeedTheStreamsCodecEntry) {
  // Without SetCodecName the stream's last element is its own vault, which is no codec entry.
  VaultPtr own = Named({"own"});
  VaultPtr codec = Named({"codec"});
  Reader& builder = Fresh();
  Ok(builder.SetPresetVersion(u"1"));
  Ok(builder.AddMediaEntries(1));
  Ok(builder.SetMediaFormat(0, KMediaKind_Video));
  Ok(builder.SetMediaProperties(KMediaKind_Video, own.get()));
  // The stream is found, but it has no codec entry. The call must fail instead of putting the
  // codec's vault inside the stream's own vault, its only child.
  EXPECT_EQ(builder.SetCodecProperties(KMediaKind_Video, codec.get()), ErrorBadIndex);
  Reader& reader = Reload();
  CKPropertyVault* out = nullptr;
  EXPECT_EQ(Getter("video")(reader, &out), ResultOk);
  VaultPtr ownRead(out);
  EXPECT_EQ(Names(ownRead.get()), Names(own.get()));
  const std::string xml = ktest::SaveToXml(&reader, m_dir);
  // The search is case-sensitive: the lower-case name belongs to the rejected property, and an
  // element called CodecInfo would not match it.
  EXPECT_EQ(xml.find("codec"), std::string::npos) << xml;
}

TEST_F(VaultTransfer, MediaOfNoKindTakeEveryKindAtTheFirst) {
  VaultPtr audio = Named({"a"});
  VaultPtr video = Named({"v"});
  Reader& reader = Fresh();
  // No format is set for either stream, so both state no kind and the first one matches whichever
  // kind is asked for.
  Ok(reader.AddMediaEntries(2));
  EXPECT_EQ(reader.SetMediaProperties(KMediaKind_Audio, audio.get()), ResultOk);
  EXPECT_EQ(reader.SetMediaProperties(KMediaKind_Video, video.get()), ResultOk);
  const std::string xml = ktest::SaveToXml(&reader, m_dir);
  // Both calls found the first stream: the second vault took the place of the first.
  const std::string first = ktest::ElementText(xml, "Media");
  EXPECT_EQ(ktest::CountOf(first, "<PropertyVault"), 1) << xml;
  EXPECT_EQ(ktest::CountOf(first, "Name=\"v\""), 1) << xml;
  // Counted over the whole document: the second stream received nothing, although two different
  // kinds were set.
  EXPECT_EQ(ktest::CountOf(xml, "<PropertyVault"), 1) << xml;
}

TEST_F(VaultTransfer, TargetCodecEntriesCarryNameAndKindText) {
  VaultPtr vault = Named({"c"});
  Reader& reader = Fresh();
  Ok(reader.SetPresetVersion(u"1"));
  Ok(reader.SetMuxerProperties(vault.get()));
  Ok(reader.AddTarget(1, u"t"));
  Ok(reader.SetTargetProperties(0, vault.get()));
  // Kind 2 is neither audio nor video, yet the entry is written with an empty MediaFormat.
  // SetMediaProperties refuses the same kind with ErrorBadIndex.
  Ok(reader.SetTargetCodecProperties(0, 2, u"Neither", vault.get()));
  Ok(reader.SetTargetCodecProperties(0, KMediaKind_Video, u"Second", vault.get()));
  const std::string xml = ktest::SaveToXml(&reader, m_dir);
  const std::string first = ktest::ElementText(xml, "CodecInfo");
  EXPECT_EQ(ktest::CountOf(first, "Name=\"Neither\""), 1) << xml;
  EXPECT_EQ(ktest::CountOf(first, "MediaFormat=\"\""), 1) << xml;
  EXPECT_EQ(ktest::CountOf(xml, "MediaFormat=\"Video\""), 1) << xml;
  // The entry of no kind comes first and matches either kind.
  Reader& loaded = Reload();
  // For video the later entry named "Second" would fit exactly, but the search takes the first
  // entry that matches, and one without a kind does. Entries without a kind thus hide those behind
  // them.
  for (std::int32_t kind : {0, 1}) {
    // Sixteen zeroed units hold the seven characters of "Neither" and the terminator, and the text
    // below is cut at that terminator.
    std::u16string name(16, u'\0');
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(loaded.GetTargetCodecProperties(0, kind, name.data(), nullptr, &out), ResultOk);
    VaultPtr read(out);
    EXPECT_EQ(U8(name.c_str()), "Neither");
  }
}

TEST_F(VaultTransfer, SetMetaDataReplacesTheSectionItWroteAndTheSameReaderReadsTheNewOne) {
  VaultPtr first = Named({"old"});
  VaultPtr standard = Named({"s1", "s2"});
  VaultPtr custom = Named({"c1", "c2", "c3"});
  Reader& reader = Fresh();
  Ok(reader.SetPresetVersion(u"1"));
  Ok(reader.SetMetaData(nullptr, first.get()));
  // SetMetaData writes the section as a whole. The earlier custom vault is not merged with the new
  // ones but disappears with its section, even though the first call set only one of the two.
  Ok(reader.SetMetaData(standard.get(), custom.get()));
  const std::string xml = ktest::SaveToXml(&reader, m_dir);
  EXPECT_EQ(ktest::CountOf(xml, "<MetaData"), 1) << xml;
  EXPECT_EQ(ktest::CountOf(xml, "Name=\"old\""), 0) << xml;
  // The Value follows from which arguments were given; with both vaults present it names both, and
  // GetMetaData relies on that to find the custom one.
  EXPECT_NE(xml.find("<MetaData Value=\"StandardAndCustomMetaData\">"), std::string::npos);
  CKPropertyVault* standardOut = nullptr;
  CKPropertyVault* customOut = nullptr;
  ASSERT_EQ(reader.GetMetaData(&standardOut, &customOut), ResultOk);
  VaultPtr s(standardOut), c(customOut);
  EXPECT_EQ(Names(s.get()), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(Names(c.get()), (std::vector<std::string>{"c1", "c2", "c3"}));
}

TEST_F(VaultTransfer, AVaultVersionIsWrittenOnlyWhenItHasText) {
  VaultPtr versioned = Named({"a"});
  versioned->SetVaultVersion(u"2.5");
  VaultPtr plain = Named({"b"});
  Reader& reader = Fresh();
  Ok(reader.SetWriterPreferences(versioned.get()));
  Ok(reader.SetMuxerProperties(plain.get()));
  const std::string xml = ktest::SaveToXml(&reader, m_dir);
  EXPECT_NE(ktest::ElementText(xml, "WriterPreferences").find("<PropertyVault Version=\"2.5\">"),
            std::string::npos)
      << xml;
  // The first property follows the bare opening tag directly, so a vault without a version gets no
  // Version attribute at all, not even an empty one.
  EXPECT_NE(ktest::ElementText(xml, "Muxer").find("<PropertyVault><Property"), std::string::npos) << xml;
}

// ---- Round trip -------------------------------------------------------------------------------------

TEST_F(VaultTransfer, APresetBuiltWithEverySectionsVaultReadsBackTheSame) {
  // Each section gets its own mix of classes and states, so a vault read from the wrong place shows.
  const std::vector<std::tuple<KDataType, std::u16string>> classes = {
      {KDataType_BOOL, u"1"},          {KDataType_DWORD, u"4294967295"}, {KDataType_ENUM, u"2"},
      {KDataType_FLOAT, u"0.1"},       {KDataType_GROUP, u"3"},          {KDataType_LONG, u"-5"},
      {KDataType_ENUMLONG, u"1"},      {KDataType_WSTRING, u"a & <b>"},  {KDataType_FOLDER, u"C:\\P"},
      {KDataType_CUSTOMDATA, u"00FF"}, {KDataType_RATIO, u"2;16:9"},     {KDataType_EXENUM, u"1;00FF"},
  };
  std::vector<VaultPtr> vaults;
  // One vault more than there are setters: the last is for the custom metadata, which has no row
  // in kSetters.
  for (std::size_t section = 0; section < kSetters.size() + 1; ++section) {
    std::vector<KComPtr<IKProperty>> properties;
    for (std::size_t i = 0; i < 3; ++i) {
      // Steps of five through the twelve classes give each section three different ones: section 0
      // takes entries 0, 5 and 10, and section 8 takes 8, 1 and 6, as 13 and 18 wrap around.
      const auto& [type, text] = classes[(section + i * 5) % classes.size()];
      // Runs through -1, 0 and 1, so each section holds one plain property, one switched off and
      // one switched on. Section 0 has them in that order, and section 1 starts with the one
      // switched off.
      const int state = static_cast<int>((section + i) % 3) - 1;
      // The section number in the name keeps sections apart where the mix repeats: section 12 has
      // the classes and states of section 0. No flags are set here, so the properties' initial
      // flags must pass the filter of every section.
      properties.push_back(
          TypedProp("s" + std::to_string(section) + "p" + std::to_string(i), type, text, state));
    }
    // Only every second vault has a version, so a version read from a neighbouring section would
    // show as well.
    vaults.push_back(Vault(properties, section % 2 == 0 ? u"v1.0" : nullptr));
  }
  CKPropertyVault* custom = vaults.back().get();

  Reader& builder = Fresh();
  for (std::size_t i = 0; i < kSetters.size(); ++i) {
    SCOPED_TRACE(kSetters[i].what);
    if (kSetters[i].before) kSetters[i].before(builder);
    // Both metadata vaults must go in with one call. The setter in the table passes null for the
    // custom one, and a later call for it would replace the whole section and lose the standard
    // vault.
    if (std::string(kSetters[i].what) == "standard metadata")
      EXPECT_EQ(builder.SetMetaData(vaults[i].get(), custom), ResultOk);
    else
      EXPECT_EQ(kSetters[i].set(builder, vaults[i].get()), ResultOk);
  }
  Reader& reader = Reload();
  for (std::size_t i = 0; i < kSetters.size() + 1; ++i) {
    const bool isCustom = i == kSetters.size();
    SCOPED_TRACE(isCustom ? "custom metadata" : kSetters[i].what);
    CKPropertyVault* out = nullptr;
    EXPECT_EQ(isCustom ? reader.GetMetaData(nullptr, &out) : kSetters[i].get(reader, &out), ResultOk);
    VaultPtr read(out);
    ASSERT_NE(out, nullptr);
    // Compares names, identifiers, types, switch states and values in order against the vault that
    // was saved, so a loss in any of them is shown with the line of the property concerned.
    EXPECT_EQ(Describe(read.get()), Describe(vaults[i].get()));
    EXPECT_EQ(VersionOf(read.get()), VersionOf(vaults[i].get()));
  }
}

}  // namespace
