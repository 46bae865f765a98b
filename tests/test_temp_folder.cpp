// The private temporary folder and the unique temporary files in it. Each test points TMPDIR (which the
// foundation library honours) at a folder of its own.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KProcess.h"
#include "ktest/KTestReader.h"
#include "ruvofoundation/ruvofoundation.h"

using namespace Kestrune;
using ktest::ReadFile;
using ktest::TempDir;
using ktest::U8;
using ktest::WriteFile;

namespace {

// The defaults describe a path where nothing exists; Inspect returns them unchanged when the
// lookup fails.
struct FileInfo {
  bool exists = false;
  bool isDirectory = false;
  bool isRegular = false;
  uid_t owner = 0;
  mode_t mode = 0;
  off_t size = 0;
};

// Uses lstat, so a symbolic link is reported as itself, neither folder nor regular file, and a
// dangling one still exists. The mask 07777 drops the file type and keeps the permission bits,
// with sticky and set-id, so modes compare directly with values such as 0700.
FileInfo Inspect(const std::string& path) {
  struct stat st {};
  FileInfo info;
  if (::lstat(path.c_str(), &st) != 0) return info;
  info = {true, S_ISDIR(st.st_mode), S_ISREG(st.st_mode), st.st_uid, st.st_mode & 07777, st.st_size};
  return info;
}

// Throws when the path does not exist, so callers first make sure that the folder is there.
bool IsEmptyFolder(const std::string& path) { return std::filesystem::is_empty(path); }

// Points TMPDIR at a fresh folder for one test and puts the old value back afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stays unset when TMPDIR was not defined, so TearDown can tell "remove it" from "restore an
    // empty value".
    if (const char* old = std::getenv("TMPDIR")) m_saved = old;
    m_base.emplace();
    SetBase(m_base->path());
  }
  // TMPDIR is put back before the base goes, so the variable does not name a folder that is being
  // removed.
  void TearDown() override {
    if (m_saved)
      ::setenv("TMPDIR", m_saved->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    m_base.reset();
  }
  // Changing the environment while another thread reads it is a data race, so call this while no
  // worker threads run, as the tests here do.
  static void SetBase(const std::string& base) { ::setenv("TMPDIR", base.c_str(), 1); }
  const std::string& Base() const { return m_base->path(); }
  // The name expected when nothing blocks it, without a trailing separator: tests append "/" for
  // the normal folder or "-" for the start of a fallback name.
  std::string SharedName() const { return Base() + "/kestrune-" + std::to_string(::geteuid()); }
  static std::string Folder() { return U8(ruvo::RuvoGetTempFolder()); }

  // The folder handed out is a real folder of ours that nobody else can enter.
  static void ExpectPrivate(const std::string& folder) {
    // An empty string has no back(), so the helper has to stop here. ASSERT leaves just this
    // helper; the calling test goes on.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The trailing separator is cut off because lstat would follow a symbolic link named with one,
    // and a link would pass for a folder.
    const FileInfo info = Inspect(folder.substr(0, folder.size() - 1));
    EXPECT_TRUE(info.isDirectory) << folder;
    EXPECT_EQ(info.owner, ::geteuid()) << folder;
    EXPECT_EQ(info.mode, 0700u) << folder;
  }

 private:
  std::optional<std::string> m_saved;
  std::optional<TempDir> m_base;
};

}  // namespace

TEST_F(TempFolder, IsCreatedPrivateUnderTMPDIRAndStaysTheSame) {
  const std::string folder = Folder();
  EXPECT_EQ(folder, SharedName() + "/");
  ExpectPrivate(folder);
  EXPECT_EQ(Folder(), folder);

  SetBase(Base() + "//");  // trailing separators add none to the result
  EXPECT_EQ(Folder(), folder);
}

TEST_F(TempFolder, KeepsANonAsciiTMPDIR) {
  // The bytes are UTF-8 for an accented letter and for a character outside the 16-bit range, which
  // takes a surrogate pair in the UTF-16 path the library returns. Both must survive the way there
  // and back.
  const std::string base = Base() + "/caf\xC3\xA9-\xF0\x9F\x98\x80";
  ASSERT_TRUE(std::filesystem::create_directory(base));
  SetBase(base);
  const std::string folder = Folder();
  EXPECT_EQ(folder, base + "/kestrune-" + std::to_string(::geteuid()) + "/");
  ExpectPrivate(folder);
}

TEST_F(TempFolder, FallsBackToTmpForARelativeTMPDIR) {
  SetBase("relative/dir");
  const std::string folder = Folder();
  // Compares just the start, because /tmp is shared: if the plain name is already taken there, a
  // fallback name with a suffix is a correct answer too.
  EXPECT_EQ(folder.rfind("/tmp/kestrune-" + std::to_string(::geteuid()), 0), 0u) << folder;
  ExpectPrivate(folder);
}

// Unlike a relative TMPDIR, an absolute one that does not exist gives no folder at all: there is
// no move to /tmp, and the missing base is not created.
TEST_F(TempFolder, IsEmptyWhenNoFolderCanBeMade) {
  SetBase(Base() + "/does-not-exist");
  EXPECT_EQ(Folder(), "");
  EXPECT_EQ(U8(ruvo::RuvoGetTempFileName()), "");
  EXPECT_FALSE(std::filesystem::exists(Base() + "/does-not-exist"));
}

TEST_F(TempFolder, TakesBackReadAccessOfOthersOnItsOwnFolder) {
  ASSERT_EQ(::mkdir(SharedName().c_str(), 0700), 0);
  // mkdir's mode is cut by the umask, so chmod sets the exact bits. Read access for others is
  // repaired in place; write access for group or others makes the folder unusable, as the next
  // test shows.
  ASSERT_EQ(::chmod(SharedName().c_str(), 0755), 0);
  EXPECT_EQ(Folder(), SharedName() + "/");
  EXPECT_EQ(Inspect(SharedName()).mode, 0700u);
}

// Anyone can create the shared name first. Whatever sits there, it is never followed, written into or
// changed, and loads still get a private folder: one of this process's own.
TEST_F(TempFolder, NeverUsesANameSomeoneElseCouldControl) {
  struct Case {
    const char* name;
    bool needsRoot;
    void (*plant)(const std::string& shared, const std::string& decoy);
  };
  const Case cases[] = {
      {"symlink to a folder", false,
       [](const std::string& shared, const std::string& decoy) {
         ASSERT_EQ(::mkdir(decoy.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(decoy.c_str(), 0755), 0);  // a followed link would take these bits back
         ASSERT_EQ(::symlink(decoy.c_str(), shared.c_str()), 0);
       }},
      {"dangling symlink", false,
       [](const std::string& shared, const std::string& decoy) {
         ASSERT_EQ(::symlink(decoy.c_str(), shared.c_str()), 0);
       }},
      {"regular file", false, [](const std::string& shared, const std::string&) { WriteFile(shared, "x"); }},
      {"folder writable by everyone", false,
       [](const std::string& shared, const std::string&) {
         ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
       }},
      {"folder writable by the group", false,
       [](const std::string& shared, const std::string&) {
         ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
       }},
      {"folder of another user", true,
       [](const std::string& shared, const std::string&) {
         ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
         ASSERT_EQ(::chown(shared.c_str(), 54321, 54321), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a folder away
    // TMPDIR still names the previous row's base, which ended with that row, so it is pointed back
    // at the test's folder before a new TempDir is made.
    SetBase(Base());  // each case gets a base of its own inside the test's folder
    TempDir base;
    SetBase(base.path());
    const std::string shared = base.path() + "/kestrune-" + std::to_string(::geteuid());
    const std::string decoy = base.path() + "/decoy";
    c.plant(shared, decoy);
    // A failed ASSERT inside plant returns from that lambda alone, so the loop has to check for
    // it.
    if (HasFatalFailure()) return;
    const FileInfo before = Inspect(shared);
    const bool decoyExisted = Inspect(decoy).exists;

    const std::string folder = Folder();
    ExpectPrivate(folder);
    EXPECT_NE(folder, shared + "/");
    // The fallback sits beside the blocked name and starts with it plus "-".
    EXPECT_EQ(folder.rfind(shared + "-", 0), 0u) << folder;
    // The name is still blocked, so a second call must return the remembered fallback rather than
    // make another.
    EXPECT_EQ(Folder(), folder) << "one folder for the whole process";
    const std::string file = U8(ruvo::RuvoGetTempFileName());
    EXPECT_EQ(file.rfind(folder, 0), 0u) << file;

    const FileInfo after = Inspect(shared);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.owner, before.owner);
    // Links and the regular file are skipped here; lstat reports neither as a folder.
    if (after.isDirectory) {
      EXPECT_TRUE(IsEmptyFolder(shared));
    }
    // For the dangling link the decoy must still be missing: making a folder or file through the
    // link would have created it.
    EXPECT_EQ(Inspect(decoy).exists, decoyExisted) << "created through the symlink";
    if (decoyExisted) {
      EXPECT_TRUE(IsEmptyFolder(decoy)) << "written through the symlink";
      // Following the link and tightening its target would have turned 0755 into 0700.
      EXPECT_EQ(Inspect(decoy).mode, 0755u);
    }
  }
}

TEST_F(TempFolder, ReplacesItsOwnFallbackFolderWhenItGoes) {
  WriteFile(SharedName(), "squatter");
  const std::string first = Folder();
  ExpectPrivate(first);
  // The remembered path is now stale. The next call has to notice that and make a folder again,
  // whose name may or may not equal the first.
  std::filesystem::remove_all(first);
  const std::string second = Folder();
  ExpectPrivate(second);
  EXPECT_EQ(second.rfind(SharedName() + "-", 0), 0u) << second;
}

TEST_F(TempFolder, TempFilesAreNewEmptyPrivateAndUnique) {
  const std::string folder = Folder();
  std::set<std::string> names;
  for (int i = 0; i < 500; ++i) {
    const std::string name = U8(ruvo::RuvoGetTempFileName());
    ASSERT_EQ(name.rfind(folder, 0), 0u) << name;
    const FileInfo info = Inspect(name);
    // The file is created along with its name, which keeps the name taken. The loop deletes
    // nothing, so 500 files end up side by side.
    ASSERT_TRUE(info.isRegular) << name << " must exist once its name is handed out";
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.mode, 0600u);
    EXPECT_TRUE(names.insert(name).second) << "handed out twice: " << name;
  }
}

TEST_F(TempFolder, TempFilesAreUniqueAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::mutex lock;
  std::vector<std::string> names;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::vector<std::string> mine;
      // Each thread collects into a vector of its own and takes the lock just to merge, so the
      // mutex does not serialize the calls under test.
      for (int i = 0; i < kPerThread; ++i) mine.push_back(U8(ruvo::RuvoGetTempFileName()));
      std::lock_guard<std::mutex> hold(lock);
      names.insert(names.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
  // A failed call returns an empty name. Two of them would already show as duplicates above; this
  // catches a single one.
  EXPECT_EQ(distinct.count(""), 0u);
  // The folder is new for this test, so its entries must match the 8 * 200 = 1600 names exactly,
  // with no stray files.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Folder()),
                                                   std::filesystem::directory_iterator())),
            names.size());
}

TEST_F(TempFolder, TempFileCanBeWrittenThroughAPortAndDeleted) {
  const mirel::KWString name = ruvo::RuvoGetTempFileName();
  ASSERT_FALSE(name.empty());
  ruvo::CFilePort port(1, false);
  ASSERT_EQ(port.Open(name.c_str()), ResultOk);
  // The length is given as 3 bytes, and exactly these must come back, with no terminator and no
  // conversion.
  ASSERT_EQ(port.Write("\xFF\xFE<", 3), ResultOk);
  ASSERT_EQ(port.Close(), ResultOk);
  EXPECT_EQ(ReadFile(U8(name)), "\xFF\xFE<");
  EXPECT_EQ(ruvo::RuvoDeleteFile(name.c_str()), ResultOk);
  EXPECT_FALSE(Inspect(U8(name)).exists);
}

TEST_F(TempFolder, AFallbackFolderIsRemovedWhenTheProcessEnds) {
  WriteFile(SharedName(), "squatter");
  const std::string report = Base() + "/report";
  // Removal happens at process exit, so a child has to make the folder and end while the parent
  // looks on.
  const int status = ktest::RunInChild([&] {
    const std::string folder = Folder();
    // Also makes a temporary file, so the folder to be removed at exit is not empty.
    if (folder.rfind(SharedName() + "-", 0) != 0 || U8(ruvo::RuvoGetTempFileName()).empty()) return 1;
    // The child's variables do not reach the parent, so the path travels through a file outside
    // the folder that will go.
    WriteFile(report, folder);
    std::exit(0);  // runs the exit handlers, as a normal end does
  });
  ASSERT_EQ(status, 0);
  const std::string folder = ReadFile(report);
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(Inspect(folder).exists) << folder;
  EXPECT_EQ(ReadFile(SharedName()), "squatter");
}

// A temporary folder is handed out by path; in a folder where another user may create, rename or remove
// entries, that user could swap what the path names after it was checked. Such a TMPDIR is not used:
// the folder goes to /tmp instead, and nothing is made in it.
TEST_F(TempFolder, ABaseOthersCanChangeIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as two users";
  constexpr uid_t kUser = 54323;
  constexpr uid_t kOther = 54324;
  // The child runs as another user and must be able to pass through this folder to reach the bases
  // inside it.
  ASSERT_EQ(::chmod(Base().c_str(), 0755), 0);
  const struct {
    const char* name;
    mode_t mode;
    uid_t owner;
    bool used;
  } cases[] = {
      {"writable by everyone", 0777, 0, false}, {"writable by the group", 0775, 0, false},
      {"another user's", 0755, kOther, false},  {"sticky and writable by everyone, as /tmp", 01777, 0, true},
      {"the user's own", 0700, kUser, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = Base() + "/" + std::to_string(&c - cases);
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(base.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(base.c_str(), c.owner, c.owner), 0);
    // Switching the user and TMPDIR happens in a child, so the parent stays root for the next row
    // and for the clean-up.
    const int status = ktest::RunInChild([&] {
      if (!ktest::BecomeUser(kUser)) return ktest::kChildSkipped;
      SetBase(base + "/");
      const std::string folder = Folder();
      const std::string file = U8(ruvo::RuvoGetTempFileName());
      // The exact name is expected in both places, without a fallback suffix, so
      // /tmp/kestrune-54323 must not be blocked when the test starts.
      const std::string expected = (c.used ? base : "/tmp") + "/kestrune-" + std::to_string(kUser) + "/";
      if (folder != expected || file.rfind(expected, 0) != 0) return 1;
      // Exit code 2 tells a failed delete from the wrong path, which gives 1.
      return ruvo::RuvoDeleteFile(ktest::U16(file).c_str()) == ResultOk ? 0 : 2;
    });
    ASSERT_NE(status, ktest::kChildSkipped);
    EXPECT_EQ(status, 0);
    if (!c.used) {
      EXPECT_TRUE(IsEmptyFolder(base));
    }
  }
  // The folder under /tmp carries the plain name and outlives the child, so the test removes it.
  std::filesystem::remove_all("/tmp/kestrune-" + std::to_string(kUser));
}
