// The foundation library: string conversions, files on UTF-16 paths, the file port and write stream.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KTestReader.h"
#include "ruvofoundation/ruvofoundation.h"

using namespace Kestrune;
using ktest::ReadFile;
using ktest::TempDir;
using ktest::U16;
using ktest::WriteFile;

namespace {

// Keeps the set-id and sticky bits along with the nine permission bits. A path that stat cannot
// resolve gives 0, the same as a file with no permissions at all, so a comparison with a nonzero
// mode also proves that the file exists.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The iterator itself holds a descriptor on the folder it lists, so the result is higher than what
// the test opened. Only the difference between two calls means anything.
int OpenDescriptorCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Bytes that differ from one position to the next, so a lost, doubled or moved block shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Xorshift needs a nonzero start, because a state of 0 would stay 0 and give a block of equal
  // bytes. The fixed start makes each run produce the same bytes, so a failure can be repeated.
  std::uint32_t state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

}  // namespace

// ---- Strings ----

TEST(Strings, UTF16ToUTF8JoinsPairsAndRejectsLoneSurrogates) {
  const char16_t highAtEnd[] = {u'a', 0xD83D, 0};
  const char16_t highThenLetter[] = {0xD83D, u'a', 0};
  const char16_t lowAlone[] = {u'a', 0xDE00, u'b', 0};
  const char16_t pairReversed[] = {0xDE00, 0xD83D, 0};
  const char16_t twoHighsThenLow[] = {0xD83D, 0xD83D, 0xDE00, 0};
  struct Case {
    const char* name;
    const char16_t* text;
    KResult result;
    std::string utf8;
  };
  // For the surrogate pair, 0xD83D gives 0x3D << 10 = 0xF400 and 0xDE00 gives 0x200. With 0x10000
  // added, that is U+1F600, four bytes in UTF-8. The two- and three-byte rows sit on the range
  // limits U+07FF, U+0800 and U+FFFF.
  const Case cases[] = {
      {"null", nullptr, ResultOk, ""},
      {"empty", u"", ResultOk, ""},
      {"ASCII", u"Preset 1", ResultOk, "Preset 1"},
      {"two-byte", u"\u00E9\u07FF", ResultOk, "\xC3\xA9\xDF\xBF"},
      {"three-byte BMP", u"\u0800\u20AC\uFFFF", ResultOk, "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
      {"surrogate pair", u"x\U0001F600y", ResultOk, "x\xF0\x9F\x98\x80y"},
      {"last code point", u"\U0010FFFF", ResultOk, "\xF4\x8F\xBF\xBF"},
      {"lone high at end", highAtEnd, ErrorFailure, ""},
      {"lone high before a letter", highThenLetter, ErrorFailure, ""},
      {"lone low", lowAlone, ErrorFailure, ""},
      {"low before high", pairReversed, ErrorFailure, ""},
      {"high before a pair", twoHighsThenLow, ErrorFailure, ""},
  };
  for (const Case& c : cases) {
    // Starting from old content shows that the output is replaced in every case. On failure it
    // must end up without the part already converted, such as the leading "a" of the lone low
    // case.
    std::string out = "stale";
    EXPECT_EQ(ruvo::KUTF16ToUTF8(c.text, out), c.result) << c.name;
    EXPECT_EQ(out, c.utf8) << c.name;
  }
}

TEST(Strings, Utf8ToUtf16AcceptsOnlyStrictUtf8) {
  struct Case {
    const char* name;
    const char* text;
    KResult result;
    std::u16string utf16;
  };
  // The Latin-1 literal is split before its last letter, since a hex escape takes in every hex
  // digit that follows and "e" is one. The overlong pair C0 AF would decode to 0x2F, a plain
  // slash, and ED A0 80 to the surrogate U+D800; a strict decoder takes neither.
  const Case cases[] = {
      {"null", nullptr, ResultOk, u""},
      {"ASCII", "Preset 1", ResultOk, u"Preset 1"},
      {"two- and three-byte", "\xC3\xA9\xE2\x82\xAC", ResultOk, u"\u00E9\u20AC"},
      {"four-byte becomes a pair", "x\xF0\x9F\x98\x80", ResultOk, u"x\U0001F600"},
      {"Latin-1 byte",
       "Gr\xFC\xDF"
       "e",
       ErrorFailure, u""},
      {"overlong slash", "\xC0\xAF", ErrorFailure, u""},
      {"encoded surrogate", "\xED\xA0\x80", ErrorFailure, u""},
      {"truncated sequence", "\xE2\x82", ErrorFailure, u""},
  };
  for (const Case& c : cases) {
    // The old content must be gone after a failure too, just as in the other direction.
    mirel::KWString out = u"stale";
    EXPECT_EQ(ruvo::KUTF8ToUTF16(c.text, out), c.result) << c.name;
    EXPECT_EQ(out, c.utf16) << c.name;
  }
}

TEST(Strings, LengthCountsUnitsBeforeTheTerminator) {
  EXPECT_EQ(ruvo::KWLen(nullptr), 0u);
  EXPECT_EQ(ruvo::KWLen(u""), 0u);
  EXPECT_EQ(ruvo::KWLen(u"abc"), 3u);
  EXPECT_EQ(ruvo::KWLen(u"a\U0001F600"), 3u);  // a pair is two units
}

TEST(Strings, CopyBringsTheTerminatorAndStopsAtTheCount) {
  // Fills the destination beforehand, so that a unit the copy did not write can be told from one
  // it did.
  constexpr char16_t kUntouched = 0xAAAA;
  struct Case {
    const char* name;
    const char16_t* source;
    std::uint32_t count;
    std::u16string expected;
  };
  // A count of 0 means no limit, not nothing to copy. Any other count is an upper bound: 3 cuts
  // "abcdef" to "abc", while 10 on "ab" still stops at the source's own terminator and pads
  // nothing.
  const Case cases[] = {
      {"whole string with count 0", u"Name\U0001F600", 0, u"Name\U0001F600"},
      {"empty source", u"", 0, u""},
      {"null source", nullptr, 0, u""},
      {"count below the length", u"abcdef", 3, u"abc"},
      {"count above the length", u"ab", 10, u"ab"},
  };
  for (const Case& c : cases) {
    // 16 units leave room for the longest expected text, 6 units, plus its terminator and the
    // guard unit checked behind it.
    std::vector<char16_t> dest(16, kUntouched);
    EXPECT_EQ(ruvo::KWCopy(dest.data(), c.source, c.count), dest.data()) << c.name;
    const std::size_t n = c.expected.size();
    EXPECT_EQ(std::u16string(dest.data(), n), c.expected) << c.name;
    // The terminator is written even when the count cuts the source short, so a caller needs room
    // for count + 1 units.
    EXPECT_EQ(dest[n], u'\0') << c.name;
    EXPECT_EQ(dest[n + 1], kUntouched) << c.name << ": wrote past the terminator";
  }
  EXPECT_EQ(ruvo::KWCopy(nullptr, u"abc", 0), nullptr);
}

TEST(Strings, AsciiWidensEachByteToOneUnit) {
  EXPECT_EQ(ruvo::KAsciiToUTF16(nullptr), u"");
  EXPECT_EQ(ruvo::KAsciiToUTF16(""), u"");
  EXPECT_EQ(ruvo::KAsciiToUTF16("x-schema:KestrunePresetSchema.xml"), u"x-schema:KestrunePresetSchema.xml");
  // Where char is signed, 0xE9 is -23, and widening it directly would give 0xFFE9 instead of
  // 0x00E9.
  EXPECT_EQ(ruvo::KAsciiToUTF16("\xE9\xFF"), u"\u00E9\u00FF");  // bytes above 0x7F are not sign-extended
}

TEST(Strings, NativePathIsUTF8AndEmptyWhenThePathHasNoUTF8Form) {
  // The lone surrogate comes after valid characters, so a conversion that kept the good prefix
  // would return "/a" and name a different file.
  const char16_t lone[] = {u'/', u'a', 0xD800, 0};
  EXPECT_EQ(ruvo::KNativePath(u"/tmp/caf\u00E9/\U0001F600.xml"), "/tmp/caf\xC3\xA9/\xF0\x9F\x98\x80.xml");
  EXPECT_EQ(ruvo::KNativePath(lone), "");
  EXPECT_EQ(ruvo::KNativePath(nullptr), "");
}

// ---- Files on UTF-16 paths ----

TEST(Files, CFileRoundTripOnANonAsciiPathAndDeletion) {
  TempDir dir;
  const std::string path = dir.File("caf\xC3\xA9-\xF0\x9F\x98\x80.bin");
  const std::u16string wide = U16(path);

  std::FILE* file = ruvo::OpenAsCFile(wide.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // These two bytes are not valid UTF-8 and would be changed by any text conversion, so finding
  // them again proves that the content passes through as raw bytes.
  ASSERT_EQ(std::fwrite("\xFF\xFE", 1, 2, file), 2u);
  // The C library buffers the two bytes, so the file may only be read back once the close has
  // flushed them.
  EXPECT_EQ(ruvo::CloseCFile(file), ResultOk);
  EXPECT_EQ(ReadFile(path), "\xFF\xFE");

  EXPECT_EQ(ruvo::KWChmod(wide.c_str(), 0600), 0);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ruvo::KWChmod(wide.c_str(), 0400), 0);
  EXPECT_EQ(ModeOf(path), 0400u);

  // The file is read-only by now. Deleting still works because it depends on write permission for
  // the folder, not for the file.
  EXPECT_EQ(ruvo::RuvoDeleteFile(wide.c_str()), ResultOk);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(ruvo::RuvoDeleteFile(wide.c_str()), ErrorFailure) << "deleting a missing file";
}

TEST(Files, FailuresAreReportedNotHidden) {
  TempDir dir;
  const std::u16string missing = U16(dir.File("no-such-folder/file.xml"));
  // Only the last unit is bad. The folder exists, so the open can fail only because the path has
  // no UTF-8 form.
  const char16_t lone[] = {u'/', u't', u'm', u'p', u'/', 0xDC00, 0};
  EXPECT_EQ(ruvo::OpenAsCFile(missing.c_str(), "wb"), nullptr);
  EXPECT_EQ(ruvo::OpenAsCFile(missing.c_str(), "rb"), nullptr);
  EXPECT_EQ(ruvo::OpenAsCFile(lone, "wb"), nullptr);
  EXPECT_EQ(ruvo::OpenAsCFile(nullptr, "rb"), nullptr);
  EXPECT_EQ(ruvo::CloseCFile(nullptr), ErrorInvalidPointer);
  EXPECT_EQ(ruvo::KWChmod(missing.c_str(), 0600), -1);
  EXPECT_EQ(ruvo::KWChmod(nullptr, 0600), -1);
  EXPECT_EQ(ruvo::RuvoDeleteFile(nullptr), ErrorInvalidPointer);
  // A plain remove() would delete an empty folder as well. The check after this one confirms that
  // the folder is still there.
  EXPECT_EQ(ruvo::RuvoDeleteFile(U16(dir.path()).c_str()), ErrorFailure) << "a folder is not a file";
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// ---- File port ----

TEST(FilePort, WritingTruncatesOrCreatesAPrivateFile) {
  TempDir dir;
  const std::string existing = dir.File("existing.tmp");
  // This content is longer than the three bytes written later, so without truncation its tail
  // would still follow "new".
  WriteFile(existing, "a much longer earlier content");
  const std::string fresh = dir.File("fresh.tmp");

  for (const std::string& path : {existing, fresh}) {
    // Access mode 1 opens for writing and 0 for reading, as the other port tests show.
    ruvo::CFilePort port(1, false);
    ASSERT_EQ(port.Open(U16(path).c_str()), ResultOk) << path;
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Write("new", 3), ResultOk);
    EXPECT_EQ(port.Close(), ResultOk);
    // A closed port reports that it is not open, and closing it again is a harmless success, so
    // cleanup code need not track whether it has already closed.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Close(), ResultOk) << "closing twice";
    EXPECT_EQ(ReadFile(path), "new") << path;
  }
  // The mask 077 picks the bits for group and others. The owner's bits are left out of the check.
  EXPECT_EQ(ModeOf(fresh) & 077, 0u) << "a new file is for its owner only";
}

TEST(FilePort, OpenFailuresGiveTheFileCreateCode) {
  TempDir dir;
  const std::string target = dir.File("target.txt");
  WriteFile(target, "keep");
  const std::string link = dir.File("link.tmp");
  // The link points to an existing file that could be written, so nothing but the port's own
  // refusal of links can make this open fail.
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  const char16_t lone[] = {u'/', u't', u'm', u'p', u'/', 0xD800, 0};

  struct Case {
    const char* name;
    std::int32_t accessMode;
    std::u16string path;
  };
  // Every cause of failure gives the same code, so a caller cannot tell from the result whether
  // the folder, the link, the mode or the path was at fault.
  const Case cases[] = {
      {"folder that does not exist", 1, U16(dir.File("missing/x.tmp"))},
      {"symlink (would redirect the write)", 1, U16(link)},
      {"reading a missing file", 0, U16(dir.File("absent.tmp"))},
      {"unknown access mode", 7, U16(dir.File("other.tmp"))},
      {"path without a UTF-8 form", 1, lone},
  };
  for (const Case& c : cases) {
    ruvo::CFilePort port(c.accessMode, false);
    EXPECT_EQ(port.Open(c.path.c_str()), ErrorFileCreate) << c.name;
    EXPECT_FALSE(port.IsOpen()) << c.name;
  }
  // This port fails once on a null path and is then opened successfully below, so a failed open
  // leaves the port usable.
  ruvo::CFilePort port(1, false);
  EXPECT_EQ(port.Open(nullptr), ErrorFileCreate);
  EXPECT_EQ(ReadFile(target), "keep") << "the symlink's target must stay untouched";
  // The unknown access mode has to be refused before the file system is touched, otherwise an
  // empty file would be left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("other.tmp")));

  ASSERT_EQ(port.Open(U16(dir.File("once.tmp")).c_str()), ResultOk);
  // A second open on an open port is refused before the new file is created. The caller has to
  // close the port first.
  EXPECT_EQ(port.Open(U16(dir.File("twice.tmp")).c_str()), ErrorFileCreate) << "already open";
  EXPECT_FALSE(std::filesystem::exists(dir.File("twice.tmp")));
}

TEST(FilePort, WriteFailuresGiveTheFailureCode) {
  ruvo::CFilePort closed(1, false);
  EXPECT_EQ(closed.Write("x", 1), ErrorFailure) << "not open";

  ruvo::CFilePort full(1, false);
  // On Linux, /dev/full opens normally but fails each write with "no space left", which gives a
  // full disk without filling one.
  ASSERT_EQ(full.Open(u"/dev/full"), ResultOk);
  EXPECT_EQ(full.Write("x", 1), ErrorFailure);
  // The pointer is checked only when there are bytes to write: null with a size of 1 is an invalid
  // pointer, null with a size of 0 succeeds.
  EXPECT_EQ(full.Write(nullptr, 1), ErrorInvalidPointer);
  EXPECT_EQ(full.Write(nullptr, 0), ResultOk);

  ruvo::CFilePort reading(0, false);
  ASSERT_EQ(reading.Open(u"/dev/null"), ResultOk);
  EXPECT_EQ(reading.Write("x", 1), ErrorFailure) << "a port opened for reading";
}

namespace {

// Changed inside a signal handler, where hardly anything but a lock-free atomic may be touched.
std::atomic<int> g_interruptions{0};
void CountInterruption(int) { ++g_interruptions; }

}  // namespace

// A slow reader on a pipe and a stream of signals make write() return early or fail with EINTR; every
// byte must still arrive once and in order.
TEST(FilePort, InterruptedAndShortWritesLoseNothing) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // More than 3 MiB, far beyond what a pipe holds, so the writer has to block again and again, and
  // a blocked write is one that a signal can interrupt. The odd 17 bytes keep the total off any
  // block boundary.
  const std::string sent = Pattern(3 * 1024 * 1024 + 17);

  struct sigaction action {};
  action.sa_handler = CountInterruption;  // no SA_RESTART: blocked writes are interrupted
  struct sigaction previous {};
  // The earlier action is kept so that the test can put it back for the tests that follow.
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

  // Only this thread takes the signal; the helpers start with it blocked.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // A new thread inherits the signal mask of the thread that creates it, so the block has to be in
  // place before either helper is started.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, nullptr), 0);
  std::string received;
  // Opening a pipe for reading waits until someone opens it for writing, and the other way round.
  // Both ends therefore need their own thread, or the test would hang in the first open.
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char chunk[1000];
    // read() returns 0 once the last writer has closed its end, so this loop finishes only after
    // the port is closed.
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
      if (n > 0) received.append(chunk, static_cast<std::size_t>(n));
      // Giving up the processor after some chunks makes the reader uneven, which varies how much
      // room the writer finds in the pipe.
      if (received.size() % 7 == 0) std::this_thread::yield();
    }
    ::close(fd);
  });
  std::atomic<bool> done{false};
  // Taken here because pthread_self() inside the lambda would name the interrupter's own thread.
  const pthread_t writerThread = pthread_self();
  std::thread interrupter([&] {
    while (!done) {
      pthread_kill(writerThread, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  // Both helpers exist now, so from here on the signals reach the writing thread alone.
  ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr), 0);

  // Both results start as failures, so if the port cannot be opened the checks at the end report
  // it.
  KResult portResult = ErrorFailure;
  KResult streamResult = ErrorFailure;
  {
    // The port lives in this inner block so that its destructor closes the pipe before
    // reader.join(). If it were still open there, the reader would never see the end of the data.
    ruvo::CFilePort port(1, false);
    if (port.Open(U16(fifo).c_str()) == ResultOk) {
      portResult = port.Write(sent.data(), sent.size() / 2);  // one large write: short writes
      // The stream does not own the port (last argument false), so the pipe stays open when the
      // stream goes and is closed by the port itself.
      ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
      streamResult = ResultOk;
      const std::string rest = sent.substr(sent.size() / 2);
      // The second half has 1,572,873 bytes and goes out in pieces of 1000 through a 4096-byte
      // buffer, so pieces keep straddling the buffer's end. The last piece is 873 bytes, which is
      // why its length is taken from substr.
      for (std::size_t at = 0; at < rest.size() && streamResult == ResultOk; at += 1000)
        streamResult =
            stream.Write(rest.data() + at, static_cast<std::uint32_t>(rest.substr(at, 1000).size()));
      if (streamResult == ResultOk) streamResult = stream.Flush(true);
    }
    // The interrupter is stopped and joined while this thread still exists and with the signal
    // blocked. A last signal may stay pending.
    pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
    done = true;
    interrupter.join();
  }
  reader.join();
  // Unblocking delivers such a pending signal at once, so it must come before the old action is
  // restored: the default action for SIGUSR1 ends the process.
  pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
  ::sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_EQ(portResult, ResultOk);
  EXPECT_EQ(streamResult, ResultOk);
  EXPECT_GT(g_interruptions.load(), 0) << "the writes were never interrupted; the test proves nothing";
  ASSERT_EQ(received.size(), sent.size());
  // Compared as a bool, because EXPECT_EQ would print both multi-megabyte strings on a mismatch.
  EXPECT_TRUE(received == sent);
}

// ---- Write stream ----

TEST(WriteStream, WritesOfEverySizeLandByteExact) {
  // The sizes lie around the 4096-byte buffer: 1 + 4095 fills it exactly, 4096 equals it, 4097
  // goes one over, 65536 is many times larger, and 0 must change nothing. Together they make
  // 96,040 bytes.
  const std::uint32_t pieces[] = {1, 4095, 1, 4096, 4097, 3, 10000, 0, 8192, 17, 65536, 2};
  std::size_t total = 0;
  for (std::uint32_t piece : pieces) total += piece;
  const std::string sent = Pattern(total);

  // With a buffer of 7 most pieces exceed it. A size of 0 must also work and lose nothing.
  for (std::uint32_t bufferSize : {4096u, 7u, 0u}) {
    TempDir dir;
    const std::string path = dir.File("stream.bin");
    ruvo::CFilePort port(1, false);
    ASSERT_EQ(port.Open(U16(path).c_str()), ResultOk);
    {
      ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, bufferSize, 0, false);
      std::size_t at = 0;
      for (std::uint32_t piece : pieces) {
        ASSERT_EQ(stream.Write(sent.data() + at, piece), ResultOk) << "buffer " << bufferSize;
        at += piece;
      }
      EXPECT_EQ(stream.Flush(true), ResultOk);
    }
    EXPECT_EQ(port.Close(), ResultOk);
    EXPECT_TRUE(ReadFile(path) == sent) << "buffer " << bufferSize;
  }
}

// The destructor writes what is still buffered, but it cannot return a result. Code that has to
// know whether the data arrived must call Flush itself.
TEST(WriteStream, UnflushedBytesAreWrittenWhenTheStreamGoes) {
  TempDir dir;
  const std::string path = dir.File("tail.bin");
  ruvo::CFilePort port(1, false);
  ASSERT_EQ(port.Open(U16(path).c_str()), ResultOk);
  {
    ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
    ASSERT_EQ(stream.Write("tail", 4), ResultOk);
    EXPECT_EQ(ReadFile(path), "") << "still buffered";
  }
  // The port is still open here. The bytes are visible because the stream handed them to the port
  // when it was destroyed.
  EXPECT_EQ(ReadFile(path), "tail");
}

TEST(WriteStream, AFailureSticksAndIsReported) {
  ruvo::CFilePort port(1, false);
  ASSERT_EQ(port.Open(u"/dev/full"), ResultOk);
  ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
  EXPECT_EQ(stream.Write("abc", 3), ResultOk) << "buffered, nothing sent yet";
  EXPECT_EQ(stream.Flush(true), ErrorFailure);
  // One byte would fit into the buffer, yet the earlier error comes back. A caller may therefore
  // make many writes and check only the last result.
  EXPECT_EQ(stream.Write("d", 1), ErrorFailure);
  EXPECT_EQ(stream.Flush(false), ErrorFailure);

  const std::string large = Pattern(10000);
  ruvo::CWriteStream direct(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
  // 10,000 bytes do not fit into the 4096-byte buffer, so part of them has to reach the port
  // during this call and the failure shows without a flush.
  EXPECT_EQ(direct.Write(large.data(), static_cast<std::uint32_t>(large.size())), ErrorFailure);
}

TEST(WriteStream, MisuseIsRefused) {
  TempDir dir;
  const std::string path = dir.File("misuse.bin");
  ruvo::CFilePort port(1, false);
  ASSERT_EQ(port.Open(U16(path).c_str()), ResultOk);

  ruvo::CWriteStream ended(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
  ASSERT_EQ(ended.Write("a", 1), ResultOk);
  ASSERT_EQ(ended.Flush(true), ResultOk);
  EXPECT_EQ(ended.Write("b", 1), ErrorFailure) << "writing after the final flush";
  // Repeating the final flush is allowed; only further data is refused.
  EXPECT_EQ(ended.Flush(true), ResultOk);

  // The stream writes in native order only. The constructor has no result, so the refusal shows at
  // the first write.
  ruvo::CWriteStream swapped(&port, 2, 4096, 0, false);
  EXPECT_EQ(swapped.Write("c", 1), ErrorFailure) << "a byte order this library cannot write";

  ruvo::CWriteStream portless(nullptr, ruvo::KestByteOrder_Native, 4096, 0, false);
  EXPECT_EQ(portless.Write("d", 1), ErrorInvalidPointer);
  EXPECT_EQ(portless.Flush(true), ErrorInvalidPointer);

  ruvo::CWriteStream stream(&port, ruvo::KestByteOrder_Native, 4096, 0, false);
  EXPECT_EQ(stream.Write(nullptr, 1), ErrorInvalidPointer);
  // Unlike a failed write to the port, a refused null pointer does not stick: the stream still
  // flushes successfully.
  EXPECT_EQ(stream.Flush(true), ResultOk);
  EXPECT_EQ(port.Close(), ResultOk);
  // Only the byte from before the final flush is in the file, so none of the refused writes left
  // anything behind.
  EXPECT_EQ(ReadFile(path), "a");
}

TEST(WriteStream, AnOwnedPortIsFlushedClosedAndDeletedWithTheStream) {
  TempDir dir;
  const std::string path = dir.File("owned.bin");
  // Counted before the port is opened, so that the count after the block shows whether its
  // descriptor was closed.
  const int descriptors = OpenDescriptorCount();
  {
    // Allocated with new because the stream, told to own the port by its last argument, deletes
    // it. A port on the stack must be passed with false.
    auto* port = new ruvo::CFilePort(1, false);
    ASSERT_EQ(port->Open(U16(path).c_str()), ResultOk);
    ruvo::CWriteStream stream(port, ruvo::KestByteOrder_Native, 4096, 0, true);
    ASSERT_EQ(stream.Write("owned", 5), ResultOk);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  // Nothing was flushed by hand, so the text can be here only if the stream wrote its buffer
  // before closing the port.
  EXPECT_EQ(ReadFile(path), "owned");
}
