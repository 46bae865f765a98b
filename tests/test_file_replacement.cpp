// Replacing a file: private while written, nothing left behind by a killed process, links followed only
// where a protected-symlinks kernel would follow them, and the refusals, each leaving everything as it was.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "format/KPresetSchema.h"
#include "ktest/KFileTesting.h"
#include "ktest/KPresetXml.h"
#include "ktest/KProcess.h"
#include "ktest/KTestReader.h"
#include "platform/KFileReplacement.h"
#include "platform/posix/KNewFileNames.h"

using namespace Kestrune;
using ktest::FolderEntries;
using ktest::ReadFile;
using ktest::WriteFile;

namespace {

constexpr KNewFile kForms[] = {KNewFile::kUnnamedWherePossible, KNewFile::kNamed};
const char* FormName(KNewFile form) { return form == KNewFile::kNamed ? "named" : "unnamed"; }

struct Entry {
  std::string name;
  mode_t mode;
};

std::vector<Entry> EntriesBut(const std::string& folder, const std::string& except) {
  std::vector<Entry> entries;
  for (const std::string& name : FolderEntries(folder)) {
    struct stat info;
    if (name != except && ::lstat((folder + "/" + name).c_str(), &info) == 0)
      entries.push_back({name, info.st_mode & 07777});
  }
  return entries;
}

// Sets the umask for one scope.
class Umask {
 public:
  explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
  ~Umask() { ::umask(m_previous); }

 private:
  mode_t m_previous;
};

class FileReplacement : public ::testing::Test {
 protected:
  std::string Target(const std::string& name = "preset.kpreset") const { return dir.File(name); }
  ktest::TempDir dir;
};

TEST_F(FileReplacement, TheNewFileIsPrivateWhileWrittenAndGetsTheTargetsModeAtTheEnd) {
  const Umask mask(022);
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    WriteFile(Target(), "old");
    ASSERT_EQ(::chmod(Target().c_str(), 0640), 0);
    {
      KFileReplacement file(Target(), form);
      file.Write("new content", 11);
      ASSERT_FALSE(file.Failed());
      const std::vector<Entry> pending = EntriesBut(dir.path(), "preset.kpreset");
      for (const Entry& entry : pending) EXPECT_EQ(entry.mode, 0600u) << entry.name << " readable by others";
      // Where the file system has unnamed files, nothing can be seen at all.
      EXPECT_EQ(pending.size(), form == KNewFile::kNamed ? 1u : 0u);
      EXPECT_EQ(ReadFile(Target()), "old");
      ASSERT_EQ(file.Commit(), ResultOk);
    }
    EXPECT_EQ(ReadFile(Target()), "new content");
    EXPECT_EQ(ktest::PermissionBits(Target()), 0640);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.kpreset"});

    // A new file gets what any created file gets: 0666 narrowed by the umask.
    const Umask narrower(027);
    const std::string fresh = Target(std::string("new-") + FormName(form));
    KFileReplacement created(fresh, form);
    created.Write("x", 1);
    ASSERT_EQ(created.Commit(), ResultOk);
    EXPECT_EQ(ktest::PermissionBits(fresh), 0640);
    ASSERT_EQ(::unlink(fresh.c_str()), 0);
  }
}

// The superuser saving a user's preset leaves it that user's, with its mode: the user can still open it.
TEST_F(FileReplacement, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  constexpr uid_t kUser = 54325;
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    WriteFile(Target(), "the user's");
    ASSERT_EQ(::chown(Target().c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(Target().c_str(), 0600), 0);
    KFileReplacement file(Target(), form);
    file.Write("new", 3);
    ASSERT_EQ(file.Commit(), ResultOk);
    struct stat info;
    ASSERT_EQ(::stat(Target().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_gid, kUser);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
  }
}

// What a shell command prints, or nullopt with its error output when it fails.
std::optional<std::string> Shell(const std::string& command, std::string& error) {
  const ktest::ProcessResult run = ktest::RunProcess("/bin/sh", {"-c", command});
  error = run.err;
  if (run.exitCode != 0) return std::nullopt;
  return run.out;
}

// An access list and extended attributes are part of what a file grants and carries: a replacement
// keeps exactly them (the owning group gains no write from the mask, uid 65534 keeps its access), and
// what the folder's default list would give a new file does not widen a replaced one.
TEST_F(FileReplacement, TheAccessListAndExtendedAttributesAreKept) {
  const std::string folderDefaults = dir.File("defaults");
  ASSERT_EQ(::mkdir(folderDefaults.c_str(), 0755), 0);
  std::string error;
  const std::string probe = dir.File("probe");
  if (!Shell("touch " + probe + " && setfacl -m u:65534:rw- " + probe + " && setfattr -n user.x -v y " +
                 probe + " && setfacl -d -m u:65534:rwx " + folderDefaults + " && rm " + probe,
             error))
    GTEST_SKIP() << "no access lists or user attributes here: " << error;
  const struct {
    const char* name;
    std::string target;
    std::string setup;
  } cases[] = {
      {"access list and attribute", Target(),
       "setfacl -m u:65534:rw-,g::r--,m::rw- {} && setfattr -n user.origin -v camera {}"},
      {"plain file in a folder with a default list", folderDefaults + "/preset.kpreset", "chmod 0640 {}"},
  };
  const auto metadata = [&](const std::string& path) {
    return Shell("getfacl -cp " + path + " && getfattr -d " + path + " | tail -n +2 && stat -c %a " + path,
                 error)
        .value_or("getfacl failed: " + error);
  };
  for (const auto& c : cases) {
    for (const KNewFile form : kForms) {
      SCOPED_TRACE(std::string(c.name) + ", " + FormName(form));
      WriteFile(c.target, "old");
      ASSERT_EQ(::chmod(c.target.c_str(), 0640), 0);
      std::string setup = c.setup;
      for (std::size_t at = 0; (at = setup.find("{}", at)) != std::string::npos; at += c.target.size())
        setup.replace(at, 2, c.target);
      ASSERT_TRUE(Shell(setup, error)) << error;
      const std::string before = metadata(c.target);
      KFileReplacement file(c.target, form);
      file.Write("new", 3);
      ASSERT_EQ(file.Commit(), ResultOk);
      EXPECT_EQ(ReadFile(c.target), "new");
      EXPECT_EQ(metadata(c.target), before);
      ASSERT_EQ(::unlink(c.target.c_str()), 0);
    }
  }
  // The plug-in's save is such a replacement.
  WriteFile(Target(), "old");
  ASSERT_TRUE(Shell("setfacl -m u:65534:rw-,g::r--,m::rw- " + Target(), error)) << error;
  const std::string before = metadata(Target());
  KComPtr<CKXercesPresetFileParser> reader = ktest::NewReader();
  ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk);
  ASSERT_EQ(reader->SavePresetFile(ktest::U16(Target()).c_str()), ResultOk);
  EXPECT_EQ(metadata(Target()), before);
}

// An attribute the saving user can read but not give (a security label only the superuser sets) cannot
// go to the new file: the save fails and the target stays as it was, with nothing beside it.
TEST_F(FileReplacement, AnAttributeTheSaverCannotGiveFailsTheSave) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs the superuser to set a security attribute and become uid 65534";
  constexpr uid_t kUser = 65534;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string folder = dir.File("user");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
  const std::string target = folder + "/preset.kpreset";
  WriteFile(target, "old");
  ASSERT_EQ(::chown(target.c_str(), kUser, kUser), 0);
  std::string error;
  if (!Shell("setfattr -n security.kxml -v label " + target, error))
    GTEST_SKIP() << "no security attributes here: " << error;
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    const int status = ktest::RunInChild([&] {
      if (!ktest::BecomeUser(kUser)) return ktest::kChildSkipped;
      KFileReplacement file(target, form);
      file.Write("new", 3);
      return file.Commit() == ErrorFailure && file.Error() == EPERM ? 0 : 1;
    });
    if (status == ktest::kChildSkipped) GTEST_SKIP() << "cannot become uid 65534";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"preset.kpreset"});
  }
}

TEST_F(FileReplacement, ALegalNameOfAnyLengthCanBeReplaced) {
  for (const KNewFile form : kForms) {
    for (const std::size_t length : {std::size_t{250}, std::size_t{255}}) {
      SCOPED_TRACE(std::string(FormName(form)) + " " + std::to_string(length));
      const std::string target = Target(std::string(length, 'n'));
      for (const char* content : {"first", "second"}) {  // once new, once replacing
        ASSERT_EQ(KReplaceFile(target, content, 5), 0);
        EXPECT_EQ(ReadFile(target), std::string(content, 5));
      }
      ASSERT_EQ(::unlink(target.c_str()), 0);
    }
  }
}

// A process killed in the middle of a replacement: the unnamed form leaves nothing; the named form leaves
// a file that the next replacement of the same target removes, and that nothing else is mistaken for.
TEST_F(FileReplacement, WhatAKilledProcessLeftIsGoneAfterTheNextReplacement) {
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    ktest::TempDir folder;
    const std::string target = folder.File("preset.kpreset");
    WriteFile(target, "old");
    const int status = ktest::RunInChild([&] {
      KFileReplacement file(target, form);
      file.Write("half of it", 10);
      ::kill(::getpid(), SIGKILL);
      return 0;
    });
    ASSERT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(ReadFile(target), "old");
    const std::vector<Entry> left = EntriesBut(folder.path(), "preset.kpreset");
    if (form != KNewFile::kNamed) {
      EXPECT_TRUE(left.empty());
      continue;
    }
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = left[0].name;
    EXPECT_EQ(left[0].mode, 0600u);
    EXPECT_LE(leftover.size(), 32u) << leftover;
    EXPECT_EQ(leftover, NewFileName("preset.kpreset", 0));

    // Under the other names of the target: a file a live writer holds locked, a link, a FIFO. They stay.
    const std::string held = folder.File(NewFileName("preset.kpreset", 1));
    WriteFile(held, "a live save's");
    KDescriptor holder(::open(held.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(LockNewFile(holder.Get()));
    const std::string linkName = folder.File(NewFileName("preset.kpreset", 2));
    ASSERT_EQ(::symlink(target.c_str(), linkName.c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.File(NewFileName("preset.kpreset", 3)).c_str(), 0600), 0);

    ASSERT_EQ(KReplaceFile(folder.File("other.kpreset"), "other", 5), 0);
    EXPECT_TRUE(ktest::PermissionBits(folder.File(leftover)) >= 0) << "another target's save removed it";
    ASSERT_EQ(KReplaceFile(target, "new", 3), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ktest::PermissionBits(folder.File(leftover)), -1) << "left behind";
    EXPECT_EQ(ReadFile(held), "a live save's");
    struct stat info;
    EXPECT_EQ(::lstat(linkName.c_str(), &info), 0);
    EXPECT_EQ(::lstat(folder.File(NewFileName("preset.kpreset", 3)).c_str(), &info), 0);
  }
}

// A live save's new file is alive by its lock, not by its process id: a save in another process-id
// namespace (a container sharing the folder), where the writer's id names no process or another one,
// leaves it alone, and the live save completes.
TEST_F(FileReplacement, ALiveSaveInAnotherProcessNamespaceIsNoLeftover) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make a process-id namespace";
  const std::string target = Target();
  WriteFile(target, "old");
  KFileReplacement live(target, KNewFile::kNamed);
  live.Write("the live save's", 15);
  ASSERT_FALSE(live.Failed());
  const int status = ktest::RunInChild([&] {
    if (::unshare(CLONE_NEWPID) != 0) return ktest::kChildSkipped;
    // The first child of the namespace is its process 1; this test's id names nothing there.
    return ktest::RunInChild([&] { return KReplaceFile(target, "other save", 10); });
  });
  if (status == ktest::kChildSkipped) GTEST_SKIP() << "no process-id namespace: " << std::strerror(errno);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(target), "other save");
  ASSERT_EQ(live.Commit(), ResultOk) << std::strerror(live.Error());
  EXPECT_EQ(ReadFile(target), "the live save's");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.kpreset"});
}

// A folder its user may write but not list (0300): saves work there, and what a killed save left is
// found and removed without a listing. The superuser reads any folder, so the saves run as uid 65534.
TEST_F(FileReplacement, AFolderThatCannotBeListedIsNoDifferent) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as uid 65534, for whom 0300 binds";
  constexpr uid_t kUser = 65534;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string folder = dir.File("drop");
  ASSERT_EQ(::mkdir(folder.c_str(), 0300), 0);
  ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
  const std::string target = folder + "/preset.kpreset";
  const int killed = ktest::RunInChild([&] {
    if (!ktest::BecomeUser(kUser)) return ktest::kChildSkipped;
    KFileReplacement file(target, KNewFile::kNamed);
    file.Write("half of it", 10);
    ::kill(::getpid(), SIGKILL);
    return 0;
  });
  if (killed == ktest::kChildSkipped) GTEST_SKIP() << "cannot become uid 65534";
  ASSERT_EQ(killed, 128 + SIGKILL);
  ASSERT_EQ(FolderEntries(folder).size(), 1u) << "the killed save left nothing to find";
  const int saved = ktest::RunInChild([&] {
    if (!ktest::BecomeUser(kUser)) return ktest::kChildSkipped;
    for (const KNewFile form : kForms) {
      KFileReplacement file(target, form);
      file.Write(FormName(form), std::strlen(FormName(form)));
      if (file.Commit() != ResultOk) return file.Error();
    }
    return 0;
  });
  EXPECT_EQ(saved, 0) << std::strerror(saved);
  EXPECT_EQ(ReadFile(target), "named");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"preset.kpreset"});
}

// Whatever is refused is refused before anything is created, and nothing it names changes.
TEST_F(FileReplacement, RefusesWhatIsNoFileToReplace) {
  ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  WriteFile(dir.File("file"), "kept");
  ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
  const std::vector<std::string> before = FolderEntries(dir.path());
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("folder"), EISDIR},      {dir.File("folder/"), EISDIR},
      {dir.File("fifo"), EINVAL},        {dir.File("file/"), ENOTDIR},
      {dir.File("file/child"), ENOTDIR}, {dir.File("missing/child"), ENOENT},
      {dir.File("loop-a"), ELOOP},       {"", ENOENT},
      {dir.path() + "/..", EISDIR},      {"/", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(KReplaceFile(c.path, "new", 3), c.error);
    KFileReplacement file(c.path);
    EXPECT_TRUE(file.Failed());
    file.Write("new", 3);
    EXPECT_EQ(file.Commit(), ErrorFailure);
    EXPECT_EQ(file.Error(), c.error);
  }
  EXPECT_EQ(FolderEntries(dir.path()), before);
  EXPECT_EQ(ReadFile(dir.File("file")), "kept");
  EXPECT_EQ(KFileReplacement(u"\xD800.kpreset").Error(), EILSEQ);
}

// A file of this process's own user that is read-only is not replaced, as writing it would be refused.
TEST_F(FileReplacement, AReadOnlyFileOfOnesOwnIsNotReplaced) {
  constexpr uid_t kOther = 54329;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string target = Target();
  WriteFile(target, "read-only");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), kOther, kOther), 0);
  }
  const int status = ktest::RunInChild([&] {
    if (::geteuid() == 0 && !ktest::BecomeUser(kOther)) return ktest::kChildSkipped;
    return KReplaceFile(target, "new", 3) == EACCES ? 0 : 1;
  });
  if (status == ktest::kChildSkipped) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(target), "read-only");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.kpreset"});
}

TEST_F(FileReplacement, ALinkIsFollowedAsWritingThroughItWould) {
  ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0700), 0);
  WriteFile(dir.File("real/preset.kpreset"), "old");
  ASSERT_EQ(::chmod(dir.File("real/preset.kpreset").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("real/preset.kpreset", dir.File("relative").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("relative").c_str(), dir.File("chain").c_str()), 0);
  ASSERT_EQ(::symlink("real", dir.File("folder-link").c_str()), 0);
  ASSERT_EQ(::symlink("real/new.kpreset", dir.File("dangling").c_str()), 0);
  for (const std::string path : {"relative", "chain", "folder-link/preset.kpreset", "real/../relative"}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(KReplaceFile(dir.File(path), path.data(), path.size()), 0);
    EXPECT_EQ(ReadFile(dir.File("real/preset.kpreset")), path);
    EXPECT_EQ(ktest::PermissionBits(dir.File("real/preset.kpreset")), 0604);
  }
  // A dangling link names the file it points to, which the replacement creates.
  ASSERT_EQ(KReplaceFile(dir.File("dangling"), "created", 7), 0);
  EXPECT_EQ(ReadFile(dir.File("real/new.kpreset")), "created");
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::vector<std::string>{"chain", "dangling", "folder-link", "real", "real/new.kpreset",
                                      "real/preset.kpreset", "relative"}));
}

// In a sticky folder that everyone may write (/tmp), another user can plant a link under a name a
// privileged process will save to. Like the kernel's protected-symlinks rule, such a link is followed
// only when the saving user or the folder's owner owns it, wherever it stands in the path.
TEST_F(FileReplacement, ALinkInASharedStickyFolderIsFollowedOnlyWhenItsOwnerIsTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give files to other users";
  constexpr uid_t kAttacker = 54321;
  constexpr uid_t kSaver = 54322;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string vault = dir.File("vault");  // the saver's own folder, or one only the superuser writes
  const std::string secret = vault + "/secret";
  const std::string shared = dir.File("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(vault.c_str(), 0755), 0);
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t linkOwner;
    uid_t saver;  // 0: the superuser
    bool followed;
  } cases[] = {
      {"another user's link, superuser saves", 01777, kAttacker, 0, false},
      {"another user's link, a user saves", 01777, kAttacker, kSaver, false},
      {"the saver's own link", 01777, kSaver, kSaver, true},
      {"the folder owner's link", 01777, 0, kSaver, true},
      {"not sticky", 0777, kAttacker, 0, true},
      {"sticky, writable by its owner only", 01755, kAttacker, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(secret, "secret");
    ASSERT_EQ(::chmod(secret.c_str(), 0644), 0);
    ASSERT_EQ(::chown(secret.c_str(), c.saver, c.saver), 0);
    ASSERT_EQ(::chown(vault.c_str(), c.saver, c.saver), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    // The link as the last component, and a link to a folder on the way.
    ASSERT_EQ(::symlink(secret.c_str(), (shared + "/preset.kpreset").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/preset.kpreset").c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::symlink(vault.c_str(), (shared + "/folder").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/folder").c_str(), c.linkOwner, c.linkOwner), 0);

    for (const std::string& path :
         std::vector<std::string>{shared + "/preset.kpreset", shared + "/folder/secret"}) {
      SCOPED_TRACE(path);
      const int status = ktest::RunInChild([&] {
        if (c.saver != 0 && !ktest::BecomeUser(c.saver)) return ktest::kChildSkipped;
        KComPtr<CKXercesPresetFileParser> reader = ktest::NewReader();
        if (reader->EnsureDocument(kSchemaNamespace) != ResultOk) return 2;
        const KResult saved = reader->SavePresetFile(ktest::U16(path).c_str());
        return saved == (c.followed ? ResultOk : ErrorFailure) ? 0 : 1;
      });
      ASSERT_NE(status, ktest::kChildSkipped);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ReadFile(secret) == "secret", !c.followed);
      WriteFile(secret, "secret");
    }
    EXPECT_EQ(FolderEntries(shared), (std::vector<std::string>{"folder", "preset.kpreset"}));
    ASSERT_EQ(::unlink((shared + "/preset.kpreset").c_str()), 0);
    ASSERT_EQ(::unlink((shared + "/folder").c_str()), 0);
  }
}

// A preset of a few MB, saved again and again by a child that is killed at a random moment each round:
// the target is always one complete version, old or new, and after the next save nothing else is left.
TEST_F(FileReplacement, ASaverKilledAtARandomMomentNeverTearsTheFile) {
  std::string properties;
  for (int i = 0; i < 12000; ++i)
    properties += "<Property Data=\"" + std::string(64, static_cast<char>('a' + i % 26)) + "\" ID=\"" +
                  std::to_string(i) + "\" Name=\"p" + std::to_string(i) +
                  "\" Size=\"64\" Type=\"KDataType_STRING\"/>";
  std::vector<KComPtr<CKXercesPresetFileParser>> readers;
  std::vector<std::string> versions;
  for (const char* name : {"old", "new"}) {
    const std::string xml = ktest::PresetXml(std::string("<Header Name=\"") + name +
                                             "\" Version=\"1\"/><WriterPreferences><PropertyVault>" +
                                             properties + "</PropertyVault></WriterPreferences><MediaList/>");
    readers.push_back(ktest::NewReader());
    ASSERT_EQ(ktest::LoadXml(readers.back().Get(), dir, xml), ResultOk);
    ASSERT_EQ(readers.back()->SavePresetFile(ktest::U16(dir.File("version.xml")).c_str()), ResultOk);
    versions.push_back(ReadFile(dir.File("version.xml")));
  }
  ASSERT_GT(versions[0].size(), 2u << 20);
  ktest::TempDir folder;
  const std::string target = folder.File("preset.kpreset");
  // The child saves as the plug-in does, or, for the named form, the same bytes through that form; the
  // next save after each kill is a plain replacement with the bytes, which finds what the kill left.
  const auto saveAs = [&](KNewFile form, std::size_t version) {
    if (form != KNewFile::kNamed)
      return readers[version]->SavePresetFile(ktest::U16(target).c_str()) == ResultOk ? 0 : EIO;
    KFileReplacement file(target, KNewFile::kNamed);
    file.Write(versions[version].data(), versions[version].size());
    return file.Commit() == ResultOk ? 0 : file.Error();
  };
  const auto saveAgain = [&](std::size_t version) {
    return KReplaceFile(target, versions[version].data(), versions[version].size());
  };

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(saveAs(form, 0), 0);
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::uniform_int_distribution<long> delay(0, 3 * saveTime.count() / 2);
    for (int round = 0; round < 15; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      std::fflush(nullptr);
      const pid_t child = ::fork();
      if (child == 0) {
        for (std::size_t i = 1;; ++i) saveAs(form, i % 2);
      }
      ASSERT_GT(child, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      const std::string bytes = ReadFile(target);
      EXPECT_TRUE(bytes == versions[0] || bytes == versions[1]) << "torn: " << bytes.size() << " bytes";
      ASSERT_EQ(saveAgain(round % 2), 0);
      EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"preset.kpreset"});
    }
  }
}

// Eight processes replacing one target at once, each with a version of its own: at the end the target
// is one of the versions whole, and nothing else is left beside it.
TEST_F(FileReplacement, ConcurrentReplacementsEndWithOneCompleteVersion) {
  constexpr int kSavers = 8;
  constexpr int kRounds = 10;
  for (const KNewFile form : kForms) {
    SCOPED_TRACE(FormName(form));
    const std::string target = Target();
    std::vector<std::string> versions;
    for (int i = 0; i < kSavers; ++i)
      versions.push_back(std::string(512 * 1024 + i, static_cast<char>('a' + i)));
    std::vector<pid_t> savers;
    std::fflush(nullptr);
    for (int i = 0; i < kSavers; ++i) {
      const pid_t child = ::fork();
      if (child == 0) {
        int failures = 0;
        for (int round = 0; round < kRounds; ++round) {
          KFileReplacement file(target, form);
          file.Write(versions[i].data(), versions[i].size());
          failures += file.Commit() == ResultOk ? 0 : 1;
        }
        ::_exit(failures);
      }
      ASSERT_GT(child, 0);
      savers.push_back(child);
    }
    for (const pid_t saver : savers) {
      int status = -1;
      ASSERT_EQ(::waitpid(saver, &status, 0), saver);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saver failed";
    }
    const std::string bytes = ReadFile(target);
    bool whole = false;
    for (const std::string& version : versions) whole = whole || bytes == version;
    EXPECT_TRUE(whole) << bytes.size() << " bytes";
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.kpreset"});
  }
}

}  // namespace
