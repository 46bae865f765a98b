// The filter settings: deinterlacing, cropping and video emulation.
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

class FilterSettings : public ktest::SectionReader {
 protected:
  // Load puts these tags around the text it is given, so the tests below write only what stands
  // inside the section. Tests that need a document without the section, or with neighbours beside
  // it, call ktest::LoadXml with PresetXml instead.
  FilterSettings() : SectionReader("<FilterSettings>", "</FilterSettings>") {}
};

// Everything the three getters report, read in one go.
struct Readout {
  // Each getter has its own result because one setting can be missing while another is read.
  KResult deinterlaceResult, emulateResult, cropResult;
  std::uint8_t deinterlace, emulate, apply, zoom;
  KCropRect rect;
};

Readout ReadAll(IKPresetFileParser4* reader) {
  Readout r{};
  // The outputs start at 99 rather than 0, so a zero in the returned Readout was written by a
  // getter and is not left over from the initialization.
  r.deinterlace = r.emulate = r.apply = r.zoom = 99;
  r.rect = {99, 99, 99, 99};
  r.deinterlaceResult = reader->GetDeinterlace(&r.deinterlace);
  r.emulateResult = reader->GetEmulateVideo(&r.emulate);
  r.cropResult = reader->GetCrop(&r.apply, &r.rect, &r.zoom);
  return r;
}

TEST_F(FilterSettings, ReadsLoadedSettings) {
  // A missing setting is reported as InfoNotFound with its outputs at 0, never at the 99 that
  // ReadAll put there. In the row on low bits 257 is 256 + 1 and reads 1, 258 reads 2, and -1 has
  // all bits set and reads 255.
  const struct {
    const char* settings;
    KResult deinterlaceResult, emulateResult, cropResult;
    std::uint8_t deinterlace, emulate, apply, zoom;
    KCropRect rect;
  } cases[] = {
      {"<Deinterlace ApplyDeinterlace=\"1\"/>",
       ResultOk,
       InfoNotFound,
       InfoNotFound,
       1,
       0,
       0,
       0,
       {0, 0, 0, 0}},
      {"<EmulateVideo DoEmulateVideo=\"1\"/><Crop Left=\"8\" Top=\"2\" Right=\"8\" Bottom=\"4\" Zoom=\"1\" "
       "ApplyCrop=\"1\"/>",
       InfoNotFound,
       ResultOk,
       ResultOk,
       0,
       1,
       1,
       1,
       {8, 2, 8, 4}},
      // A partial Crop still counts as found; missing attributes read 0.
      {"<Crop Left=\"-20\" Bottom=\"5\"/>", InfoNotFound, InfoNotFound, ResultOk, 0, 0, 0, 0, {-20, 0, 0, 5}},
      {"<Crop/>", InfoNotFound, InfoNotFound, ResultOk, 0, 0, 0, 0, {0, 0, 0, 0}},
      // Only the first element of a name is read; without its attribute the setting is not there.
      {"<Deinterlace/><Deinterlace ApplyDeinterlace=\"1\"/>",
       InfoNotFound,
       InfoNotFound,
       InfoNotFound,
       0,
       0,
       0,
       0,
       {0, 0, 0, 0}},
      {"<Deinterlace ApplyDeinterlace=\"0\"/><Deinterlace ApplyDeinterlace=\"1\"/>",
       ResultOk,
       InfoNotFound,
       InfoNotFound,
       0,
       0,
       0,
       0,
       {0, 0, 0, 0}},
      // Flags keep their low 8 bits.
      {"<Deinterlace ApplyDeinterlace=\"257\"/><Crop Zoom=\"258\" ApplyCrop=\"-1\"/>",
       ResultOk,
       InfoNotFound,
       ResultOk,
       1,
       0,
       255,
       2,
       {0, 0, 0, 0}},
      // Names match exactly; text and comments between hand-edited settings are passed over.
      {"\n  <deinterlace ApplyDeinterlace=\"1\"/>\n  <!-- Crop -->\n  <EmulateVideo DoEmulateVideo=\"3\"/>\n",
       InfoNotFound,
       ResultOk,
       InfoNotFound,
       0,
       3,
       0,
       0,
       {0, 0, 0, 0}},
      {"", InfoNotFound, InfoNotFound, InfoNotFound, 0, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The reader is shared by all rows, so it is initialized again before each load.
    ASSERT_EQ(reader->Initialize(), ResultOk);
    ASSERT_EQ(Load(c.settings), ResultOk) << c.settings;
    const Readout r = ReadAll(reader.Get());
    SCOPED_TRACE(c.settings);
    EXPECT_EQ(r.deinterlaceResult, c.deinterlaceResult);
    EXPECT_EQ(r.emulateResult, c.emulateResult);
    EXPECT_EQ(r.cropResult, c.cropResult);
    EXPECT_EQ(r.deinterlace, c.deinterlace);
    EXPECT_EQ(r.emulate, c.emulate);
    EXPECT_EQ(r.apply, c.apply);
    EXPECT_EQ(r.zoom, c.zoom);
    EXPECT_EQ(r.rect.left, c.rect.left);
    EXPECT_EQ(r.rect.top, c.rect.top);
    EXPECT_EQ(r.rect.right, c.rect.right);
    EXPECT_EQ(r.rect.bottom, c.rect.bottom);
  }
}

TEST_F(FilterSettings, UnreadableNumbersFailWithTheOutputsAtZero) {
  // The number has to fit a signed 32-bit integer before it is cut to 8 bits. Otherwise 4294967295
  // would come out as 255 instead of failing.
  for (const char* text : {"yes", "4294967295", ""}) {
    const std::string t = text;
    ASSERT_EQ(reader->Initialize(), ResultOk);
    // In Crop only Top is unreadable, between a readable Left and a readable Zoom. This shows
    // whether the getter hands out a rectangle in part.
    ASSERT_EQ(Load("<Deinterlace ApplyDeinterlace=\"" + t + "\"/><EmulateVideo DoEmulateVideo=\"" + t +
                   "\"/><Crop Left=\"3\" Top=\"" + t + "\" Zoom=\"1\"/>"),
              ResultOk);
    const Readout r = ReadAll(reader.Get());
    SCOPED_TRACE(text);
    EXPECT_EQ(r.deinterlaceResult, ErrorFailure);
    EXPECT_EQ(r.emulateResult, ErrorFailure);
    EXPECT_EQ(r.cropResult, ErrorFailure);
    EXPECT_EQ(r.deinterlace, 0);
    EXPECT_EQ(r.emulate, 0);
    // Zoom holds a readable 1 but is reported as 0, since a single unreadable attribute fails the
    // whole Crop.
    EXPECT_EQ(r.zoom, 0);
    EXPECT_EQ(r.rect.left, 0) << "a readable Left must not be handed out when Top is unreadable";
  }
}

TEST_F(FilterSettings, WithoutFilterSettingsTheGettersFailAfterZeroing) {
  // The first round asks a reader that has no document yet, the second one whose document lacks
  // the section. Both give the same answer.
  for (bool loaded : {false, true}) {
    if (loaded) {
      ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, PresetXml("<Muxer/>")), ResultOk);
    }
    const Readout r = ReadAll(reader.Get());
    // A missing section is ErrorFailure, while a missing setting inside an existing section is
    // InfoNotFound, as in ReadsLoadedSettings.
    EXPECT_EQ(r.deinterlaceResult, ErrorFailure);
    EXPECT_EQ(r.emulateResult, ErrorFailure);
    EXPECT_EQ(r.cropResult, ErrorFailure);
    // The bytes are added as int, so the sum cannot wrap and is 0 only if all four are. The signed
    // rectangle sides are joined with OR instead, because in a sum 5 and -5 would cancel out.
    EXPECT_EQ(r.deinterlace + r.emulate + r.apply + r.zoom, 0);
    EXPECT_EQ(r.rect.left | r.rect.top | r.rect.right | r.rect.bottom, 0);
  }
}

TEST_F(FilterSettings, NullPointersWriteNothing) {
  // The loaded Crop could be read, so a getter that stored or zeroed anything before checking all
  // three pointers would change one of these sevens.
  std::uint8_t apply = 7, zoom = 7;
  KCropRect rect{7, 7, 7, 7};
  ASSERT_EQ(Load("<Crop Left=\"1\"/>"), ResultOk);
  EXPECT_EQ(reader->GetCrop(nullptr, &rect, &zoom), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetCrop(&apply, nullptr, &zoom), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetCrop(&apply, &rect, nullptr), ErrorInvalidPointer);
  EXPECT_EQ(apply, 7);
  EXPECT_EQ(zoom, 7);
  EXPECT_EQ(rect.left, 7);
  EXPECT_EQ(reader->GetDeinterlace(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->GetEmulateVideo(nullptr), ErrorInvalidPointer);

  // A null rectangle is refused before any document is made.
  auto fresh = NewReader();
  EXPECT_EQ(fresh->SetCrop(1, nullptr, 0), ErrorInvalidPointer);
  // Saving fails because the reader has nothing to save. Had SetCrop created a document before
  // looking at its pointer, this call would succeed.
  EXPECT_EQ(fresh->SavePresetFile(ktest::U16(dir.File("none.xml")).c_str()), ErrorFailure)
      << "no document may exist";
}

TEST_F(FilterSettings, SettersBuildOneFilterSettingsWithOneElementPerSetting) {
  // The two rectangles differ on every side, and the flags passed with them are swapped as well,
  // so an attribute left over from the first SetCrop would show in the saved text.
  const KCropRect first{1, 1, 1, 1};
  const KCropRect rect{8, 0, 8, 0};
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
  ASSERT_EQ(reader->SetCrop(0, &first, 1), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(255), ResultOk);
  // A setting set again takes the place of the earlier one, which would otherwise be the one read.
  ASSERT_EQ(reader->SetDeinterlace(0), ResultOk);
  // The second calls change Deinterlace and Crop where they stand. The elements therefore keep the
  // order of their first calls: Deinterlace, Crop, EmulateVideo.
  ASSERT_EQ(reader->SetCrop(1, &rect, 0), ResultOk);
  // The serializer orders attributes by name; each carries the decimal text of its argument.
  EXPECT_EQ(ElementText(Saved(), "FilterSettings"),
            "<FilterSettings><Deinterlace ApplyDeinterlace=\"0\"/>"
            "<Crop ApplyCrop=\"1\" Bottom=\"0\" Left=\"8\" Right=\"8\" Top=\"0\" Zoom=\"0\"/>"
            "<EmulateVideo DoEmulateVideo=\"255\"/></FilterSettings>");
  // ElementText looks at one element, so the count is needed to show that the six calls did not
  // start a second section.
  EXPECT_EQ(ktest::CountOf(Saved(), "<FilterSettings>"), 1);
}

TEST_F(FilterSettings, SettingsReadBackInTheReaderThatWroteThem) {
  // Right and Bottom are the two ends of the signed 32-bit range. The lowest value is written as a
  // subtraction because 2147483648 does not fit an int before the minus sign is applied.
  const KCropRect rect{-4, 3, 2147483647, -2147483647 - 1};
  const KCropRect earlier{1, 1, 1, 1};
  ASSERT_EQ(reader->SetDeinterlace(0), ResultOk);
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);  // what was set last is what is read
  ASSERT_EQ(reader->SetCrop(0, &earlier, 0), ResultOk);
  ASSERT_EQ(reader->SetCrop(2, &rect, 1), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(0), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(1), ResultOk);

  // The first round reads from the reader that wrote the settings. The end of its body then
  // replaces that reader with one loaded from the saved text, so the second round makes the same
  // checks on what was stored.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "same reader" : "after save and load");
    const Readout r = ReadAll(reader.Get());
    EXPECT_EQ(r.deinterlaceResult, ResultOk);
    EXPECT_EQ(r.deinterlace, 1);
    EXPECT_EQ(r.emulateResult, ResultOk);
    EXPECT_EQ(r.emulate, 1);
    EXPECT_EQ(r.cropResult, ResultOk);
    // The flag comes back as the number that was set and is not reduced to 0 or 1.
    EXPECT_EQ(r.apply, 2);
    EXPECT_EQ(r.zoom, 1);
    EXPECT_EQ(r.rect.left, -4);
    EXPECT_EQ(r.rect.top, 3);
    EXPECT_EQ(r.rect.right, 2147483647);
    EXPECT_EQ(r.rect.bottom, -2147483647 - 1);
    const std::string xml = Saved();
    reader = NewReader();
    ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, xml), ResultOk);
  }
}

TEST_F(FilterSettings, ALoadedDocumentWithoutFilterSettingsGainsItWhereTheFormatPutsIt) {
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, PresetXml("<Muxer/><PreFilters/>")), ResultOk);
  const KCropRect rect{1, 2, 3, 4};
  // The first setter creates the missing section and the next two add to it. It must land between
  // Muxer and PreFilters, not at the end of the root.
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
  ASSERT_EQ(reader->SetCrop(1, &rect, 0), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(1), ResultOk);
  const std::string saved = Saved();
  EXPECT_EQ(ktest::RootElement(saved),
            PresetXml("<Muxer/><FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/>"
                      "<Crop ApplyCrop=\"1\" Bottom=\"4\" Left=\"1\" Right=\"3\" Top=\"2\" Zoom=\"0\"/>"
                      "<EmulateVideo DoEmulateVideo=\"1\"/></FilterSettings><PreFilters/>"));
  reader = NewReader();
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, saved), ResultOk);
  const Readout r = ReadAll(reader.Get());
  EXPECT_EQ(r.deinterlaceResult, ResultOk);
  EXPECT_EQ(r.deinterlace, 1);
  EXPECT_EQ(r.emulate, 1);
  EXPECT_EQ(r.rect.bottom, 4);
}

TEST_F(FilterSettings, ALoadedSettingIsChangedInItsPlace) {
  // The loaded Deinterlace is the one every reader reads: a setter writes into it, where it stands, and
  // leaves the rest of the section as it was; a setting the file lacks is added.
  ASSERT_EQ(Load("<!-- tuned --><Deinterlace ApplyDeinterlace=\"1\"><!-- was 0 --></Deinterlace><Crop "
                 "Left=\"2\"/><Deinterlace ApplyDeinterlace=\"7\"/>"),
            ResultOk);
  // Only the first Deinterlace changes. The later one keeps its 7, and the comment inside the
  // first survives because its attribute is rewritten and the element is not replaced.
  ASSERT_EQ(reader->SetDeinterlace(0), ResultOk);
  ASSERT_EQ(reader->SetEmulateVideo(1), ResultOk);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "same reader" : "after save and load");
    // Starts at 9 so that the 0 is seen to be written; the 1 read next then has to replace that 0.
    std::uint8_t flag = 9;
    EXPECT_EQ(reader->GetDeinterlace(&flag), ResultOk);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(reader->GetEmulateVideo(&flag), ResultOk);
    EXPECT_EQ(flag, 1);
    const std::string saved = Saved();
    // The same text is expected in both rounds, so loading and saving again must not move or drop
    // anything, comments included.
    EXPECT_EQ(ElementText(saved, "FilterSettings"),
              "<FilterSettings><!-- tuned --><Deinterlace ApplyDeinterlace=\"0\"><!-- was 0 --></Deinterlace>"
              "<Crop Left=\"2\"/>"
              "<Deinterlace ApplyDeinterlace=\"7\"/><EmulateVideo DoEmulateVideo=\"1\"/></FilterSettings>");
    reader = NewReader();
    ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, saved), ResultOk);
  }
}

TEST_F(FilterSettings, WritesNeedAStartedReader) {
  IKPresetFileParser* raw = nullptr;
  ASSERT_EQ(KGetPresetReader(&raw, nullptr), ResultOk);
  auto fresh = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto* settings = static_cast<IKPresetFileParser4*>(fresh.Get());
  // A valid rectangle is passed so that SetCrop fails for want of a started reader. A null one
  // would give ErrorInvalidPointer and prove nothing here.
  const KCropRect rect{1, 1, 1, 1};
  EXPECT_EQ(settings->SetDeinterlace(1), ErrorFailure);
  EXPECT_EQ(settings->SetCrop(1, &rect, 1), ErrorFailure);
  EXPECT_EQ(settings->SetEmulateVideo(1), ErrorFailure);
}

}  // namespace
