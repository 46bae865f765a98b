// Helpers for tests of the property library.
#include "ktest/KPropertyTesting.h"

namespace ktest {

using namespace Kestrune;

// Release returns the count left after undoing the AddRef, so the object ends as it began. The
// caller must hold a reference.
std::uint32_t RefCount(IKUnknown* object) {
  object->AddRef();
  return object->Release();
}

std::vector<std::uint8_t> DataBytes(IKProperty* property) {
  std::uint32_t size = 0;
  EXPECT_EQ(property->GetPropertyData(nullptr, &size), ResultOk);
  std::vector<std::uint8_t> bytes(size);
  // Empty data needs no second call; the size query alone settles it.
  if (size != 0) {
    EXPECT_EQ(property->GetPropertyData(bytes.data(), &size), ResultOk);
  }
  return bytes;
}

KComPtr<IKPropertySerializer> SerializerOf(IKProperty* property) {
  auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
  // The expectation does not stop the test, so callers must still check for null.
  EXPECT_TRUE(serializer) << "no IKPropertySerializer";
  return serializer;
}

std::u16string SavedText(IKProperty* property) {
  auto serializer = SerializerOf(property);
  if (!serializer) return u"<no serializer>";
  std::uint32_t length = 0;
  EXPECT_EQ(serializer->GetPropertyDataToSave(nullptr, &length), ResultOk);
  // The U+FFFF filler lets the terminator check below prove that the getter wrote the zero itself.
  std::u16string text(length + 1, u'\xFFFF');
  EXPECT_EQ(serializer->GetPropertyDataToSave(text.data(), &length), ResultOk);
  if (length != 0) {
    EXPECT_EQ(text[length], u'\0') << "no terminator";
  }
  text.resize(length);
  return text;
}

KResult LoadText(IKProperty* property, const std::u16string& text) {
  auto serializer = SerializerOf(property);
  if (!serializer) return ErrorFailure;
  // The length passed leaves out the terminator: u"12" gives 2.
  return serializer->LoadDirectDataFromPreset(text.c_str(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace ktest
