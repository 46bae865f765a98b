// Reading an open file into the parser.
#include "support/KFileInputSource.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using namespace xercesc;

namespace Kestrune {

namespace {

class KFileStream : public BinInputStream {
 public:
  explicit KFileStream(KFileInput& file) : m_file(file) {}
  XMLFilePos curPos() const override { return m_position; }
  XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override {
    const long long got = m_file.Read(toFill, maxToRead);
    // A read error is not the end of the file: the parse fails rather than take the part read so far.
    if (got < 0)
      ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::File_CouldNotReadFromFile, manager());
    m_position += static_cast<XMLFilePos>(got);
    return static_cast<XMLSize_t>(got);
  }
  const XMLCh* getContentType() const override { return nullptr; }

 private:
  static MemoryManager* manager() { return XMLPlatformUtils::fgMemoryManager; }
  KFileInput& m_file;
  XMLFilePos m_position = 0;
};

}  // namespace

KFileInputSource::KFileInputSource(KFileInput& file, const XMLCh* name)
    : InputSource(name, XMLPlatformUtils::fgMemoryManager), m_file(file) {}

BinInputStream* KFileInputSource::makeStream() const { return new (getMemoryManager()) KFileStream(m_file); }

}  // namespace Kestrune
