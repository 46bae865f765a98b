// The pre-filter and post-encode command lists: states, entries by position, building and resets.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ktest/KPresetXml.h"
#include "ktest/KSectionReader.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::ElementText;
using ktest::NewReader;
using ktest::PresetXml;

namespace {

// The base is built without arguments here, so the text given to Load stands directly under the
// root element, beside Muxer. The two lists are children of the root and need no enclosing
// section.
class FilterLists : public ktest::SectionReader {};

TEST_F(FilterLists, WithoutListsTheCountsAreZeroAndTheOtherGettersFail) {
  // Both variables start at 9, so a count of 0 must have been written by the getter, and a value
  // still at 9 shows that a failing getter wrote nothing.
  std::uint32_t count = 9;
  std::int32_t value = 9;
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  count = 9;
  EXPECT_EQ(reader->GetPostEncodeCmdCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(reader->GetPreFiltersState(&value), ErrorFailure);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ErrorFailure);
  EXPECT_EQ(reader->GetPreFilterID(0, &value), ErrorFailure);
  EXPECT_EQ(reader->GetPreFilterState(0, &value), ErrorFailure);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ErrorFailure);
  // The same variable went through all five failing getters, so one check covers them all.
  EXPECT_EQ(value, 9);

  // Null outs: the list getters and counts say invalid pointer, the entry getters null argument.
  EXPECT_EQ(reader->GetPreFiltersState(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetPreFilterCount(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetPostEncodeCmdCount(nullptr), ErrorInvalidPointer);
  // With a valid pointer these calls gave ErrorFailure for the absent list. The different code
  // shows that the pointer is checked before the list is looked for.
  EXPECT_EQ(reader->GetPreFilterID(0, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetPreFilterState(0, nullptr), ErrorNullArgument);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, nullptr), ErrorNullArgument);
}

TEST_F(FilterLists, BuildsBothListsAtTheEndOfTheRootAndReadsThemBack) {
  ASSERT_EQ(reader->SetPreFiltersState(5), ResultOk);
  ASSERT_EQ(reader->SetPreFiltersState(7), ResultOk);  // the same element, State replaced
  ASSERT_EQ(reader->AddPreFilter(12, 1), ResultOk);
  ASSERT_EQ(reader->AddPreFilter(13, 0), ResultOk);
  // The second list is built the other way round: the entry creates the list while it has no
  // State, and the state is then set on that same element. Either call may come first.
  ASSERT_EQ(reader->AddPostEncodeCmd(4), ResultOk);
  ASSERT_EQ(reader->SetPostEncodeCmdsState(2), ResultOk);

  const std::string xml = Saved();
  // The expected text runs without a gap from Muxer to the closing root tag. It therefore fixes
  // the order of the two lists, the order of the entries and the absence of anything after them,
  // which separate searches would not.
  EXPECT_NE(
      xml.find("<Muxer/><PreFilters State=\"7\"><PreFilter ID=\"12\" State=\"1\"/>"
               "<PreFilter ID=\"13\" State=\"0\"/></PreFilters>"
               "<PostEncodeCmds State=\"2\"><PostEncodeCmd ID=\"4\"/></PostEncodeCmds></KestrunePresetFile>"),
      std::string::npos)
      << xml;

  std::uint32_t count = 0;
  std::int32_t value = 0;
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(reader->GetPreFiltersState(&value), ResultOk);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(reader->GetPreFilterID(0, &value), ResultOk);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(reader->GetPreFilterID(1, &value), ResultOk);
  EXPECT_EQ(value, 13);
  EXPECT_EQ(reader->GetPreFilterState(0, &value), ResultOk);
  EXPECT_EQ(value, 1);
  // Two entries make 0 and 1 the valid indexes. Index 2 is the first one past the end, and
  // 0xFFFFFFFF would be -1 if taken as signed, so it would slip past a signed comparison with the
  // count. Both give ErrorNullArgument, not the ErrorFailure of an absent list, and leave 99 in
  // place.
  value = 99;
  EXPECT_EQ(reader->GetPreFilterID(2, &value), ErrorNullArgument);
  EXPECT_EQ(reader->GetPreFilterState(0xFFFFFFFFu, &value), ErrorNullArgument);
  EXPECT_EQ(value, 99);

  EXPECT_EQ(reader->GetPostEncodeCmdCount(&count), ResultOk);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ResultOk);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ResultOk);
  EXPECT_EQ(value, 2);
}

TEST_F(FilterLists, NumbersAreWrittenAsSigned32BitDecimalsAndReadBackSo) {
  // Each row pairs a 32-bit pattern with the decimal text of its signed reading: 2147483648 has
  // only the top bit set and is written as -2147483648. The last two rows reach the same pattern
  // from different literals.
  const struct {
    std::uint32_t bits;
    const char* text;
  } cases[] = {{0, "0"},
               {2147483647u, "2147483647"},
               {2147483648u, "-2147483648"},
               {4294967295u, "-1"},
               {static_cast<std::uint32_t>(-1), "-1"}};
  for (const auto& c : cases) {
    // A new reader for each row keeps the lists at one entry. AddPreFilter appends, so with a
    // shared reader index 0 would still be the entry of the first row.
    auto built = NewReader();
    // The conversion keeps the bits and changes only how they are read, so 4294967295 becomes -1.
    // The unsigned casts at the end of the loop undo it.
    const auto value = static_cast<std::int32_t>(c.bits);
    ASSERT_EQ(built->SetPreFiltersState(value), ResultOk);
    ASSERT_EQ(built->AddPreFilter(value, value), ResultOk);
    ASSERT_EQ(built->AddPostEncodeCmd(value), ResultOk);
    const std::string xml = ktest::SaveToXml(built.Get(), dir);
    const std::string t = c.text;
    EXPECT_EQ(ElementText(xml, "PreFilter"), "<PreFilter ID=\"" + t + "\" State=\"" + t + "\"/>") << c.bits;
    EXPECT_EQ(ElementText(xml, "PostEncodeCmd"), "<PostEncodeCmd ID=\"" + t + "\"/>") << c.bits;

    // A fresh reader of the saved file gives the same 32 bits back.
    auto loaded = NewReader();
    // This reads the file that SaveToXml has just left in the directory, so it has to come after
    // the save and before the next row writes its own.
    ASSERT_EQ(loaded->LoadPresetFile(ktest::U16(dir.File("saved.xml")).c_str()), ResultOk);
    std::int32_t state = 0, id = 0, state2 = 0, cmd = 0;
    EXPECT_EQ(loaded->GetPreFiltersState(&state), ResultOk);
    EXPECT_EQ(loaded->GetPreFilterID(0, &id), ResultOk);
    EXPECT_EQ(loaded->GetPreFilterState(0, &state2), ResultOk);
    EXPECT_EQ(loaded->GetPostEncodeCmdID(0, &cmd), ResultOk);
    // Comparing as unsigned compares the bits themselves: a state read as -1 turns back into
    // 4294967295.
    EXPECT_EQ(static_cast<std::uint32_t>(state), c.bits);
    EXPECT_EQ(static_cast<std::uint32_t>(id), c.bits);
    EXPECT_EQ(static_cast<std::uint32_t>(state2), c.bits);
    EXPECT_EQ(static_cast<std::uint32_t>(cmd), c.bits);
  }
}

TEST_F(FilterLists, UnreadableNumbersFailAndLeaveTheOutputAlone) {
  // Texts no 32-bit reader accepts, including an unsigned value past the signed range.
  for (const char* text : {"abc", "4294967295", "2147483648", "", "1 2"}) {
    const std::string t = text;
    // The same text goes into all five number attributes, so each getter below meets it in its own
    // attribute. The document itself is well formed and loads; only reading a number fails.
    ASSERT_EQ(Load("<PreFilters State=\"" + t + "\"><PreFilter ID=\"" + t + "\" State=\"" + t +
                   "\"/></PreFilters><PostEncodeCmds State=\"" + t + "\"><PostEncodeCmd ID=\"" + t +
                   "\"/></PostEncodeCmds>"),
              ResultOk);
    // One variable serves all five getters, and its final check at 77 shows that none of them
    // stored a partly parsed number, such as the 1 of "1 2".
    std::int32_t value = 77;
    EXPECT_EQ(reader->GetPreFiltersState(&value), ErrorFailure) << text;
    EXPECT_EQ(reader->GetPreFilterID(0, &value), ErrorFailure) << text;
    EXPECT_EQ(reader->GetPreFilterState(0, &value), ErrorFailure) << text;
    EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ErrorFailure) << text;
    EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ErrorFailure) << text;
    EXPECT_EQ(value, 77) << text;
    ASSERT_EQ(reader->Initialize(), ResultOk);
  }
}

TEST_F(FilterLists, OnlyTheElementsOfAHandEditedListAreEntries) {
  // Line breaks, comments, processing instructions, CDATA and stray text between the entries are layout.
  ASSERT_EQ(Load("<PreFilters State=\"3\">\n  <PreFilter ID=\"21\" State=\"4\"/>\n  <!-- note -->"
                 "<?editor fold?><![CDATA[x]]>stray<PreFilter ID=\"22\"/>\n</PreFilters>"),
            ResultOk);
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  // The comment, the processing instruction, the CDATA section and the text are sibling nodes of
  // the entries, so a count of all child nodes would be higher than 2.
  EXPECT_EQ(count, 2u);
  // One result column serves both getters. In row 1 the missing State still gives ResultOk and
  // leaves the output at -1, so success alone does not tell a caller that a state was read.
  const struct {
    std::uint32_t index;
    KResult idResult;
    std::int32_t id;
    std::int32_t state;
  } cases[] = {
      {0, ResultOk, 21, 4},
      {1, ResultOk, 22, -1},  // no State attribute
      {2, ErrorNullArgument, -1, -1},
  };
  for (const auto& c : cases) {
    // Reset for every row, so that an expected -1 means the getter left the output untouched.
    std::int32_t id = -1, state = -1;
    EXPECT_EQ(reader->GetPreFilterID(c.index, &id), c.idResult) << c.index;
    EXPECT_EQ(reader->GetPreFilterState(c.index, &state), c.idResult) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
    EXPECT_EQ(state, c.state) << c.index;
  }
}

TEST_F(FilterLists, ListWithoutStateLeavesTheOutputAlone) {
  ASSERT_EQ(Load("<PostEncodeCmds><PostEncodeCmd/></PostEncodeCmds>"), ResultOk);
  std::int32_t value = 31;
  // A missing attribute is not an error, unlike the empty one in
  // UnreadableNumbersFailAndLeaveTheOutputAlone, which gives ErrorFailure. A caller that needs to
  // notice the difference has to preset the output.
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ResultOk);
  EXPECT_EQ(reader->GetPostEncodeCmdID(0, &value), ResultOk);
  EXPECT_EQ(value, 31);
}

TEST_F(FilterLists, ResetForgetsTheListButTheDocumentKeepsIt) {
  ASSERT_EQ(reader->AddPreFilter(12, 1), ResultOk);
  ASSERT_EQ(reader->ResetPreFilters(), ResultOk);
  std::uint32_t count = 9;
  std::int32_t value = 0;
  // After the reset the getters answer as if there had never been a list: a count of 0 and
  // ErrorFailure from the others.
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(reader->GetPreFiltersState(&value), ErrorFailure);
  EXPECT_EQ(reader->GetPreFilterID(0, &value), ErrorFailure);
  // The reset drops only the reader's hold on the list. The element stays in the document and is
  // still saved.
  EXPECT_NE(Saved().find("<PreFilter ID=\"12\" State=\"1\"/>"), std::string::npos);

  // A second list after the forgotten one would be saved and never read again, since a load reads the
  // first: as in a loaded document, nothing is written to either list any more.
  const std::string afterReset = Saved();
  EXPECT_EQ(reader->SetPreFiltersState(6), ErrorFailure);
  EXPECT_EQ(reader->AddPreFilter(13, 0), ErrorFailure);
  // Comparing the whole saved text shows that the refused calls neither changed the old list nor
  // added an empty new one.
  EXPECT_EQ(Saved(), afterReset);
  // Resetting one list blocks only that one: the command list can still be created, until its own
  // reset blocks it too.
  ASSERT_EQ(reader->AddPostEncodeCmd(4), ResultOk);
  ASSERT_EQ(reader->ResetPostEncodeCmds(), ResultOk);
  const std::string withCommands = Saved();
  EXPECT_EQ(reader->SetPostEncodeCmdsState(6), ErrorFailure);
  EXPECT_EQ(reader->AddPostEncodeCmd(5), ErrorFailure);
  EXPECT_EQ(Saved(), withCommands);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
}

TEST_F(FilterLists, ALoadedDocumentGainsAMissingListWhereTheFormatPutsIt) {
  // Created under the root as in a built document, but in the format's place, before what follows it.
  const struct {
    // In the first row PreFilters has to go in before the PostEncodeCmds already there, while in
    // the second nothing follows and it ends up last.
    std::string loaded;
    std::string expected;
  } cases[] = {
      {"<Muxer/><PostEncodeCmds/>",
       "<Muxer/><PreFilters State=\"3\"><PreFilter ID=\"6\" State=\"2\"/></PreFilters>"
       "<PostEncodeCmds/>"},
      {"<Muxer/>", "<Muxer/><PreFilters State=\"3\"><PreFilter ID=\"6\" State=\"2\"/></PreFilters>"},
  };
  for (const auto& c : cases) {
    reader = NewReader();
    ASSERT_EQ(Load(c.loaded), ResultOk);
    ASSERT_EQ(reader->AddPreFilter(6, 2), ResultOk);
    ASSERT_EQ(reader->SetPreFiltersState(3), ResultOk);
    std::uint32_t count = 0;
    EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ktest::RootElement(Saved()), PresetXml(c.expected)) << c.loaded;
  }
  reader = NewReader();
  // This file has PreFilters ahead of Muxer, the reverse of a built document. The new list is
  // added at the end and the existing elements are not rearranged.
  ASSERT_EQ(Load("<PreFilters/><Muxer/>"), ResultOk);
  ASSERT_EQ(reader->SetPostEncodeCmdsState(4), ResultOk);
  EXPECT_EQ(ktest::RootElement(Saved()), PresetXml("<PreFilters/><Muxer/><PostEncodeCmds State=\"4\"/>"));
}

TEST_F(FilterLists, ALoadedDocumentKeepsItsLists) {
  ASSERT_EQ(Load("<Muxer/><PreFilters State=\"1\"><PreFilter ID=\"5\" State=\"0\"/></PreFilters>"), ResultOk);
  std::uint32_t count = 9;

  // The loaded list takes new entries and a new state; the other list stays absent.
  ASSERT_EQ(reader->AddPreFilter(6, 2), ResultOk);
  ASSERT_EQ(reader->SetPreFiltersState(8), ResultOk);
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  auto reloaded = NewReader();
  ASSERT_EQ(ktest::LoadXml(reloaded.Get(), dir, Saved()), ResultOk);
  std::int32_t state = 0, id = 0, entryState = 0;
  EXPECT_EQ(reloaded->GetPreFiltersState(&state), ResultOk);
  // Index 1 is the entry added after loading. Reading it through a second reader shows that it was
  // saved behind the loaded one.
  EXPECT_EQ(reloaded->GetPreFilterID(1, &id), ResultOk);
  EXPECT_EQ(reloaded->GetPreFilterState(1, &entryState), ResultOk);
  EXPECT_EQ(state, 8);
  EXPECT_EQ(id, 6);
  EXPECT_EQ(entryState, 2);

  // After a reset the loaded document has no list to write to any more.
  ASSERT_EQ(reader->ResetPreFilters(), ResultOk);
  const std::string afterReset = Saved();
  EXPECT_EQ(reader->AddPreFilter(7, 0), ErrorFailure);
  EXPECT_EQ(reader->SetPreFiltersState(1), ErrorFailure);
  EXPECT_EQ(Saved(), afterReset);
}

// The getters remember where the last index walk stood; every edit and every new document is seen.
TEST_F(FilterLists, AnIndexWalkSeesEveryEditAndEveryNewDocument) {
  // Reads all the ids in index order into one text, such as "1 2 ", and then asks for one index
  // past the end. That leaves the remembered position beyond the last entry, the hardest place
  // from which to notice an entry appended afterwards.
  auto ids = [&] {
    std::string walked;
    std::uint32_t count = 0;
    EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int32_t id = 0;
      EXPECT_EQ(reader->GetPreFilterID(i, &id), ResultOk);
      walked += std::to_string(id) + " ";
    }
    std::int32_t past = 0;
    EXPECT_EQ(reader->GetPreFilterID(count, &past), ErrorNullArgument);
    return walked;
  };
  ASSERT_EQ(reader->AddPreFilter(1, 0), ResultOk);
  ASSERT_EQ(reader->AddPreFilter(2, 0), ResultOk);
  EXPECT_EQ(ids(), "1 2 ");
  ASSERT_EQ(reader->AddPreFilter(3, 0), ResultOk);
  EXPECT_EQ(ids(), "1 2 3 ");
  std::int32_t id = 0;
  EXPECT_EQ(reader->GetPreFilterID(0, &id), ResultOk);  // backwards after the walk
  EXPECT_EQ(id, 1);
  ASSERT_EQ(reader->ResetPreFilters(), ResultOk);
  std::uint32_t count = 9;
  EXPECT_EQ(reader->GetPreFilterCount(&count), ResultOk);
  EXPECT_EQ(count, 0u) << "the forgotten list is walked no more";

  // Loading gives the reader a list again after the reset. The ids differ from the earlier ones,
  // so a position kept from the old document would show in the walk.
  ASSERT_EQ(Load("<Muxer/><PreFilters State=\"1\"><PreFilter ID=\"5\"/><!-- c --><PreFilter ID=\"6\"/>"
                 "</PreFilters>"),
            ResultOk);
  EXPECT_EQ(ids(), "5 6 ");
  ASSERT_EQ(reader->AddPreFilter(7, 0), ResultOk);
  EXPECT_EQ(ids(), "5 6 7 ");
}

TEST_F(FilterLists, SettingOneListsStateLeavesTheOtherList) {
  ASSERT_EQ(Load("<PreFilters State=\"1\"><PreFilter ID=\"5\"/></PreFilters><PostEncodeCmds State=\"2\"/>"),
            ResultOk);
  // Only the second list is written. Its State is replaced in the element already there, and the
  // first list must come out exactly as loaded.
  ASSERT_EQ(reader->SetPostEncodeCmdsState(-3), ResultOk);
  const std::string xml = Saved();
  EXPECT_EQ(ElementText(xml, "PostEncodeCmds"), "<PostEncodeCmds State=\"-3\"/>");
  EXPECT_EQ(ElementText(xml, "PreFilters"), "<PreFilters State=\"1\"><PreFilter ID=\"5\"/></PreFilters>");
}

TEST_F(FilterLists, WritesNeedAStartedReader) {
  IKPresetFileParser* raw = nullptr;
  ASSERT_EQ(KGetPresetReader(&raw, nullptr), ResultOk);
  auto fresh = KComPtr<IKPresetFileParser>::Adopt(raw);
  // The list methods belong to the derived interface. The pointer is only borrowed, so fresh has
  // to outlive its use.
  auto* lists = static_cast<IKPresetFileParser2*>(fresh.Get());
  // Without Initialize there is no DOM implementation, so no document can be made.
  EXPECT_EQ(lists->AddPreFilter(1, 1), ErrorFailure);
  EXPECT_EQ(lists->SetPostEncodeCmdsState(1), ErrorFailure);
  std::int32_t value = 0;
  EXPECT_EQ(lists->GetPreFiltersState(&value), ErrorFailure);
}

}  // namespace
