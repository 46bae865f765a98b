// Preset files made to do harm: document types, entities, outside resources, deep nesting. Each load
// fails (or ignores the request) without reading another file, opening a connection or running long.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "ktest/KPresetXml.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"
#include "support/KGuardedCall.h"
#include "support/KSafeParse.h"
#include "support/KXercesOwned.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::PresetXml;
using ktest::U16;

namespace {

// A TCP listener on 127.0.0.1 that counts the connections made to it and closes each at once, so a
// parser that does connect gets an answer instead of hanging the test.
class LoopbackListener {
 public:
  LoopbackListener() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_socket, 16) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackListener() {
    m_stop = true;
    m_thread.join();
    ::close(m_socket);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::string Url(const std::string& file) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + file;
  }
  int Connections() const { return m_connections; }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd waiting{m_socket, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(m_socket, nullptr, nullptr);
      if (client < 0) continue;
      ++m_connections;
      ::close(client);
    }
  }

  int m_socket = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::thread m_thread;
};

class HostileFile : public ::testing::Test {
 protected:
  KResult Load(const std::string& xml) { return ktest::LoadXml(reader.Get(), dir, xml); }

  ktest::TempDir dir;
  LoopbackListener listener;
  KComPtr<CKXercesPresetFileParser> reader = NewReader();
};

const char kXsi[] = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

TEST_F(HostileFile, OutsideResourcesAreNeverFetched) {
  struct Case {
    const char* what;
    std::string xml;
    KResult expected;
  };
  const Case cases[] = {
      {"external DTD",
       "<!DOCTYPE KestrunePresetFile SYSTEM \"" + listener.Url("preset.dtd") + "\"><KestrunePresetFile/>",
       ErrorLoadFailed},
      {"external entity",
       "<!DOCTYPE KestrunePresetFile [<!ENTITY e SYSTEM \"" + listener.Url("e") +
           "\">]><KestrunePresetFile>&e;</KestrunePresetFile>",
       ErrorLoadFailed},
      {"external parameter entity",
       "<!DOCTYPE KestrunePresetFile [<!ENTITY % p SYSTEM \"" + listener.Url("p") +
           "\"> %p;]><KestrunePresetFile/>",
       ErrorLoadFailed},
      // Hints are ignored: the preset loads, and nothing is fetched.
      {"schema location hint",
       std::string("<KestrunePresetFile xmlns=\"urn:k\" ") + kXsi + " xsi:schemaLocation=\"urn:k " +
           listener.Url("k.xsd") + "\"><Header Name=\"hinted\"/></KestrunePresetFile>",
       ResultOk},
      {"no-namespace schema location hint",
       std::string("<KestrunePresetFile ") + kXsi + " xsi:noNamespaceSchemaLocation=\"" +
           listener.Url("n.xsd") + "\"><Header Name=\"hinted\"/></KestrunePresetFile>",
       ResultOk},
      {"XInclude",
       "<KestrunePresetFile xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" +
           listener.Url("x.xml") + "\"/></KestrunePresetFile>",
       ResultOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.xml), c.expected);
    reader->Initialize();
  }
  // Give a late connection the time to arrive before counting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(HostileFile, DocumentTypesAreRefusedSoEntitiesNeverExpand) {
  const std::string secret = dir.File("secret.txt");
  ktest::WriteFile(secret, "password");
  const std::string internalEntity =
      "<!DOCTYPE KestrunePresetFile [<!ENTITY n \"named\">]>" + PresetXml("<Header Name=\"&n;\"/>");
  const std::string localFile = "<!DOCTYPE KestrunePresetFile [<!ENTITY s SYSTEM \"file://" + secret +
                                "\">]>" + PresetXml("<Header>&s;</Header>");
  EXPECT_EQ(Load(internalEntity), ErrorLoadFailed);
  EXPECT_EQ(Load(localFile), ErrorLoadFailed);
  // A billion characters from half a kilobyte; fails at once instead of filling the memory.
  EXPECT_EQ(reader->LoadPresetFile(U16(ktest::DataPath("hostile_entity_expansion.xml")).c_str()),
            ErrorLoadFailed);
  EXPECT_EQ(reader->Initialize(), ResultOk);
  EXPECT_EQ(reader->LoadPresetFile(U16(ktest::DataPath("preset_full.xml")).c_str()), ResultOk);
}

std::string Nested(std::size_t depth) {
  std::string xml;
  for (std::size_t i = 1; i < depth; ++i) xml += "<d>";
  for (std::size_t i = 1; i < depth; ++i) xml += "</d>";
  return PresetXml(xml);
}

TEST_F(HostileFile, NestingIsBoundedFarAboveWhatTheFormatNeeds) {
  EXPECT_EQ(Load(Nested(kMaxPresetDepth)), ResultOk);  // the root counts as the first level
  EXPECT_EQ(Load(Nested(kMaxPresetDepth + 1)), ErrorLoadFailed);
  // Without the limit this file keeps the parser busy for many seconds.
  EXPECT_EQ(Load(Nested(200000)), ErrorLoadFailed);
  // Siblings do not add up: a wide document of shallow elements loads.
  std::string wide;
  for (int i = 0; i < 2000; ++i) wide += "<Media MediaFormat=\"Audio\"><PropertyVault/></Media>";
  EXPECT_EQ(Load(PresetXml("<MediaList>" + wide + "</MediaList>")), ResultOk);
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 2000u);
}

// An element carrying `count` attributes.
std::string Wide(std::size_t count) {
  std::string xml = "<Wide";
  for (std::size_t i = 0; i < count; ++i) xml += " a" + std::to_string(i) + "=\"\"";
  return xml + "/>";
}

TEST_F(HostileFile, AttributesPerElementAreBoundedFarAboveWhatTheFormatNeeds) {
  EXPECT_EQ(Load(PresetXml(Wide(kMaxPresetAttributes))), ResultOk);
  EXPECT_EQ(Load(PresetXml(Wide(kMaxPresetAttributes + 1))), ErrorLoadFailed);
  // Without the limit this element keeps the parser busy for seconds.
  EXPECT_EQ(Load(PresetXml(Wide(20000))), ErrorLoadFailed);
}

// Each safeguard behind the refusal of document types holds on its own: with document types allowed
// again, the resolver, the turned-off resource loading and the entity limit still stop the parse.
class SafeguardsBehindTheDoctypeRefusal : public HostileFile {
 protected:
  using Adjustment = std::function<void(xercesc::DOMConfiguration&)>;

  // Parses `xml` with every safeguard on, then document types allowed and `adjust` applied.
  KResult ParseWith(const std::string& xml, const Adjustment& adjust = nullptr) {
    const std::string path = dir.File("layer.xml");
    ktest::WriteFile(path, ktest::Utf16LeWithBom(xml));
    auto* ls = static_cast<xercesc::DOMImplementationLS*>(
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS"));
    KXercesOwned<xercesc::DOMLSParser> parser(
        ls->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    parser->getDomConfig()->setParameter(xercesc::XMLUni::fgXercesSchema, true);
    parser->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMNamespaces, true);
    KSafeParse parse(*parser);
    parser->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMDisallowDoctype, false);
    if (adjust) adjust(*parser->getDomConfig());
    xercesc::DOMDocument* document = nullptr;
    return parse.Parse(U16(path).c_str(), &document);
  }
};

void Switch(xercesc::DOMConfiguration& config, const XMLCh* name, bool value) {
  config.setParameter(name, value);
}

TEST_F(SafeguardsBehindTheDoctypeRefusal, TheResolverRefusesWhatTheOtherSwitchesWouldLetThrough) {
  using xercesc::XMLUni;
  struct Case {
    const char* what;
    std::string xml;
    Adjustment adjust;
    KResult expected;
  };
  const std::string entity = "<!DOCTYPE KestrunePresetFile [<!ENTITY e SYSTEM \"" + listener.Url("e") +
                             "\">]><KestrunePresetFile>&e;</KestrunePresetFile>";
  const std::string dtd =
      "<!DOCTYPE KestrunePresetFile SYSTEM \"" + listener.Url("d.dtd") + "\"><KestrunePresetFile/>";
  const std::string hint = std::string("<KestrunePresetFile ") + kXsi + " xsi:noNamespaceSchemaLocation=\"" +
                           listener.Url("n.xsd") + "\"/>";
  const Case cases[] = {
      {"external entity, default resolution on", entity,
       [](auto& config) { Switch(config, XMLUni::fgXercesDisableDefaultEntityResolution, false); },
       ErrorLoadFailed},
      // With external DTD loading off the DTD is skipped altogether.
      {"external DTD, loading off", dtd, nullptr, ResultOk},
      {"external DTD, loading and default resolution on", dtd,
       [](auto& config) {
         Switch(config, XMLUni::fgXercesLoadExternalDTD, true);
         Switch(config, XMLUni::fgXercesDisableDefaultEntityResolution, false);
       },
       ErrorLoadFailed},
      {"schema hint, schema loading on", hint,
       [](auto& config) { Switch(config, XMLUni::fgXercesLoadSchema, true); }, ErrorLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseWith(c.xml, c.adjust), c.expected);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(SafeguardsBehindTheDoctypeRefusal, AParserWithoutThemConnectsWhereXercesCHasNetworkAccess) {
  // The check on the listener: the same kind of file through a parser set up as it comes does connect,
  // with a Xerces-C built with network access (Debian's). The project's own is built without: no
  // parser of it can connect at all.
  const int expected = xercesc::XMLPlatformUtils::fgNetAccessor != nullptr ? 1 : 0;
  const std::string path = dir.File("plain.xml");
  ktest::WriteFile(path, ktest::Utf16LeWithBom("<!DOCTYPE KestrunePresetFile SYSTEM \"" +
                                               listener.Url("d.dtd") + "\"><KestrunePresetFile/>"));
  auto* ls = static_cast<xercesc::DOMImplementationLS*>(
      xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS"));
  KXercesOwned<xercesc::DOMLSParser> parser(
      ls->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
  const KResult parsed = GuardedCall(ErrorFailure, [&] {
    parser->parseURI(U16(path).c_str());
    return ResultOk;
  });
  EXPECT_EQ(parsed, ResultOk);
  if (expected == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int i = 0; i < 50 && listener.Connections() < expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(listener.Connections(), expected);
}

TEST_F(SafeguardsBehindTheDoctypeRefusal, DefaultResolutionStaysOffWithoutTheResolver) {
  // The resolver is taken off again; Xerces-C must still not fetch the entity itself.
  EXPECT_EQ(ParseWith("<!DOCTYPE KestrunePresetFile [<!ENTITY e SYSTEM \"" + listener.Url("e") +
                          "\">]><KestrunePresetFile>&e;</KestrunePresetFile>",
                      [](xercesc::DOMConfiguration& config) {
                        config.setParameter(xercesc::XMLUni::fgDOMResourceResolver,
                                            static_cast<const void*>(nullptr));
                      }),
            ErrorLoadFailed);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(SafeguardsBehindTheDoctypeRefusal, TheEntityLimitStopsNestedExpansion) {
  const std::string laughs = ktest::ReadFile(ktest::DataPath("hostile_entity_expansion.xml"));
  ASSERT_GT(laughs.size(), 2u);
  std::string xml;
  for (std::size_t i = 2; i + 1 < laughs.size(); i += 2) xml.push_back(laughs[i]);
  EXPECT_EQ(ParseWith(xml), ErrorLoadFailed);
  // A document type with a few entities stays within the limit: the limit is not what refuses it.
  EXPECT_EQ(ParseWith("<!DOCTYPE KestrunePresetFile [<!ENTITY n \"named\">]><KestrunePresetFile>&n;&n;"
                      "</KestrunePresetFile>"),
            ResultOk);
}

}  // namespace
