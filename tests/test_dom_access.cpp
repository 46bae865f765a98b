// Attribute texts as the section accessors read them: the same text as the attribute's own value for
// every shape of attribute, null for what is no attribute.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include "support/KDomAccess.h"
#include "support/KXercesOwned.h"
#include "support/KXercesRuntime.h"

using namespace Kestrune;
using namespace xercesc;

namespace {

class DomAccess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(KXercesRuntime::Start()); }
  static void TearDownTestSuite() { KXercesRuntime::Stop(); }

  void SetUp() override {
    document.reset(DOMImplementationRegistry::getDOMImplementation(u"LS")->createDocument());
    element = static_cast<DOMElement*>(document->appendChild(document->createElement(u"E")));
  }

  // An attribute made of the given text nodes, as a host of the DOM could build one.
  void SetAttributeOfTexts(const XMLCh* name, std::initializer_list<const XMLCh*> texts) {
    DOMAttr* attribute = document->createAttribute(name);
    for (const XMLCh* text : texts) attribute->appendChild(document->createTextNode(text));
    element->setAttributeNode(attribute);
  }

  KXercesOwned<DOMDocument> document;
  DOMElement* element = nullptr;
};

TEST_F(DomAccess, AttributeTextIsTheAttributesValueWhateverItsChildren) {
  element->setAttribute(u"single", u"one");
  element->setAttribute(u"empty", u"");
  SetAttributeOfTexts(u"none", {});
  SetAttributeOfTexts(u"split", {u"one", u"two"});
  SetAttributeOfTexts(u"emptyText", {u""});
  const struct {
    const XMLCh* name;
    const XMLCh* text;
  } cases[] = {
      {u"single", u"one"}, {u"empty", u""}, {u"none", u""}, {u"split", u"onetwo"}, {u"emptyText", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const XMLCh* text = AttributeText(element, c.name);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), std::u16string(c.text));
    EXPECT_EQ(std::u16string(text), std::u16string(element->getAttribute(c.name)));
  }
}

TEST_F(DomAccess, AttributeTextIsNullForNoAttribute) {
  element->setAttribute(u"present", u"x");
  DOMNode* text = element->appendChild(document->createTextNode(u"content"));
  EXPECT_EQ(AttributeText(element, u"absent"), nullptr);
  EXPECT_EQ(AttributeText(text, u"present"), nullptr);
  EXPECT_EQ(AttributeText(nullptr, u"present"), nullptr);
}

}  // namespace
