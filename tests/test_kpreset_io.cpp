// kpreset's inputs and outputs: standard input and output, pipes and process substitutions, and outputs
// that are written through the library's file replacement or, for pipes and devices, directly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) { return ktest::FolderEntries(folder); }

// `show` names its input on the first line; the rest is the preset.
std::string Content(const std::string& shown) { return shown.substr(shown.find('\n') + 1); }

// ---- input --------------------------------------------------------------------------------------

TEST(KpresetInput, StandardInputPipesAndProcessSubstitutionsReadAsTheFile) {
  const std::string preset = ShellQuoted(ExampleFile("web-video", ".kpreset"));
  const std::string source = ShellQuoted(ExampleFile("web-video", ".json"));
  const ProcessResult direct = Kpreset({"show", ExampleFile("web-video", ".kpreset")});
  ASSERT_EQ(direct.exitCode, 0) << direct.err;
  const struct {
    const char* what;
    std::string script;
    const char* firstLine;
  } cases[] = {
      {"- redirected", "\"$K\" show - < " + preset, "standard input"},
      {"- from a pipe", "cat " + preset + " | \"$K\" show -", "standard input"},
      {"/dev/stdin from a pipe", "cat " + preset + " | \"$K\" show /dev/stdin", "/dev/stdin"},
      {"process substitution", "\"$K\" show <(cat " + preset + ")", "/dev/fd/"},
  };
  for (const auto& c : cases) {
    const ProcessResult shown = KpresetScript(c.script);
    EXPECT_EQ(shown.exitCode, 0) << c.what << ": " << shown.err;
    EXPECT_EQ(shown.out.rfind(c.firstLine, 0), 0u) << c.what << ": " << shown.out;
    EXPECT_EQ(Content(shown.out), Content(direct.out)) << c.what;
  }

  // json and build read standard input too, and json writes standard output for -o -.
  const ProcessResult json = KpresetScript("cat " + preset + " | \"$K\" json - -o -");
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.out, ktest::ReadFile(ExampleFile("web-video", ".json")));
  TempDir dir;
  const ProcessResult built =
      KpresetScript("cat " + source + " | \"$K\" build - -o " + ShellQuoted(dir.File("built.kpreset")));
  EXPECT_EQ(built.exitCode, 0) << built.err;
  EXPECT_EQ(ktest::ReadFile(dir.File("built.kpreset")),
            ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
}

TEST(KpresetInput, CheckReadsStandardInputAndPipes) {
  const std::string preset = ShellQuoted(ExampleFile("web-video", ".kpreset"));
  for (const std::string& script :
       {"cat " + preset + " | \"$K\" check -", "cat " + preset + " | \"$K\" check /dev/stdin",
        "\"$K\" check <(cat " + preset + ")"}) {
    const ProcessResult check = KpresetScript(script);
    EXPECT_EQ(check.exitCode, 0) << script << "\n" << check.out << check.err;
    EXPECT_TRUE(Contains(check.out, "1 file checked: 1 valid, 0 invalid, 0 unreadable")) << script << "\n"
                                                                                         << check.out;
  }
}

// A piped preset is decoded as its bytes and declaration say, so it reads as the same file would.
TEST(KpresetInput, PipedPresetsInOtherEncodingsReadAsTheirFiles) {
  const std::string body =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"Caf\xC3\xA9\" "
      "Version=\"1\" WriterFormatName=\"W\"/><WriterPreferences><PropertyVault/></WriterPreferences>"
      "<MediaList/><Muxer/></KestrunePresetFile>";
  std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body;
  latin1.replace(latin1.find("\xC3\xA9"), 2, "\xE9");
  auto declared = [&](const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
  };
  const struct {
    const char* what;
    std::string bytes;
    bool loads = true;
  } cases[] = {
      {"UTF-16 with a byte-order mark", ktest::Utf16LeWithBom(body)},
      {"UTF-16, big-endian",
       [&] {
         std::string bytes = ktest::Utf16LeWithBom(body);
         for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
         return bytes;
       }()},
      {"UTF-8 without a declaration", body},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body},
      {"Latin-1 declared", latin1},
      // On 8-bit bytes the parser passes over the names of UTF-16 and UTF-32 that leave the byte order
      // open, in all their spellings, and takes an explicit byte order at its word.
      {"UTF16 on 8-bit bytes", declared("UTF16")},
      {"UTF-32 on 8-bit bytes", declared("utf-32")},
      {"UTF-16LE on 8-bit bytes", declared("UTF-16LE"), false},
      {"UCS-2BE on 8-bit bytes", declared("UCS-2BE"), false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ktest::WriteFile(dir.File("p.kpreset"), c.bytes);
    const ProcessResult file = Kpreset({"show", dir.File("p.kpreset")});
    if (!c.loads) {
      EXPECT_EQ(file.exitCode, 1) << c.what;
      const ProcessResult piped =
          KpresetScript("cat " + ShellQuoted(dir.File("p.kpreset")) + " | \"$K\" show -");
      EXPECT_EQ(piped.exitCode, 1) << c.what << ": " << piped.out;
      EXPECT_EQ(piped.err.substr(piped.err.find(": ", 9)), file.err.substr(file.err.find(": ", 9))) << c.what;
      continue;
    }
    ASSERT_EQ(file.exitCode, 0) << c.what << ": " << file.err;
    EXPECT_TRUE(Contains(file.out, "Name:               \"Caf\xC3\xA9\"")) << c.what << ": " << file.out;
    const ProcessResult piped =
        KpresetScript("cat " + ShellQuoted(dir.File("p.kpreset")) + " | \"$K\" show -");
    EXPECT_EQ(piped.exitCode, 0) << c.what << ": " << piped.err;
    EXPECT_EQ(Content(piped.out), Content(file.out)) << c.what;
  }
}

// ---- output -------------------------------------------------------------------------------------

// Each command that writes a file, with the arguments that write it into `dir` under `name`.
struct Writer {
  const char* command;
  std::vector<std::string> (*args)(const std::string& out);
};

const Writer kWriters[] = {
    {"build",
     [](const std::string& out) {
       return std::vector<std::string>{"build", ExampleFile("web-video", ".json"), "-o", out};
     }},
    {"copy",
     [](const std::string& out) {
       return std::vector<std::string>{"copy", ExampleFile("web-video", ".kpreset"), out};
     }},
    {"json -o",
     [](const std::string& out) {
       return std::vector<std::string>{"json", ExampleFile("web-video", ".kpreset"), "-o", out};
     }},
};

TEST(KpresetOutput, AReplacedFileKeepsItsPermissions) {
  for (const Writer& writer : kWriters) {
    for (const int mode : {0600, 0640, 0664}) {
      TempDir dir;
      const std::string out = dir.File("out");
      ktest::WriteFile(out, "old");
      ASSERT_EQ(chmod(out.c_str(), static_cast<mode_t>(mode)), 0);
      const ProcessResult run = Kpreset(writer.args(out));
      ASSERT_EQ(run.exitCode, 0) << writer.command << ": " << run.err;
      EXPECT_NE(ktest::ReadFile(out), "old") << writer.command;
      EXPECT_EQ(ktest::PermissionBits(out), mode) << writer.command;
      EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"out"}) << writer.command;
    }
  }
  // The schema file too.
  TempDir dir;
  const std::string schema = dir.File("KestrunePresetSchema.xml");
  ktest::WriteFile(schema, "old");
  ASSERT_EQ(chmod(schema.c_str(), 0600), 0);
  ASSERT_EQ(Kpreset({"schema", dir.path()}).exitCode, 0);
  EXPECT_EQ(ktest::PermissionBits(schema), 0600);
  EXPECT_EQ(ktest::ReadFile(schema), ktest::ReadFile(ktest::DataPath("KestrunePresetSchema.xml")));
}

// A read-only file of the user's own is not replaced, as the library refuses it. The superuser runs
// the tool as nobody, for whom the permission bits bind.
TEST(KpresetOutput, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const std::string out = dir.File("locked.kpreset");
  ktest::WriteFile(out, "old");
  const bool superuser = geteuid() == 0;
  if (superuser) {
    ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(out.c_str(), 0444), 0);
  const std::string asUser = superuser ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  for (const Writer& writer : kWriters) {
    std::string line = asUser + "\"$K\"";
    for (const auto& arg : writer.args(out)) line += " " + ShellQuoted(arg);
    const ProcessResult run = KpresetScript(line);
    if (superuser && Contains(run.err, "setpriv")) GTEST_SKIP() << "cannot run as nobody: " << run.err;
    EXPECT_EQ(run.exitCode, 1) << writer.command << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, "kpreset: cannot write " + out + ": Permission denied"))
        << writer.command << ": " << run.err;
    EXPECT_EQ(ktest::ReadFile(out), "old") << writer.command;
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"locked.kpreset"}) << writer.command;
  }
}

// A pipe, a character device and the process's own descriptors are written into, never replaced.
TEST(KpresetOutput, PipesAndDevicesAreWrittenDirectly) {
  const std::string json = ktest::ReadFile(ExampleFile("web-video", ".json"));
  const std::string preset = ShellQuoted(ExampleFile("web-video", ".kpreset"));
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const ProcessResult viaFifo =
      KpresetScript("timeout 20 cat " + ShellQuoted(fifo) + " > " + ShellQuoted(dir.File("got")) +
                    " & \"$K\" json " + preset + " -o " + ShellQuoted(fifo) + "; s=$?; wait; exit $s");
  EXPECT_EQ(viaFifo.exitCode, 0) << viaFifo.err;
  EXPECT_EQ(ktest::ReadFile(dir.File("got")), json);
  struct stat info {};
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  for (const std::string out : {"/dev/fd/1", "/proc/self/fd/1"}) {
    const ProcessResult run = Kpreset({"json", ExampleFile("web-video", ".kpreset"), "-o", out});
    EXPECT_EQ(run.exitCode, 0) << out << ": " << run.err;
    EXPECT_EQ(run.out, json) << out;
  }
  // Standard output sent to a file by the shell: the descriptor is written, the file is not replaced
  // (which would leave the shell's file empty).
  const ProcessResult redirected = KpresetScript("\"$K\" json " + preset + " -o /dev/fd/1 > " +
                                                 ShellQuoted(dir.File("redirected")) + " && echo done");
  EXPECT_EQ(redirected.exitCode, 0) << redirected.err;
  EXPECT_EQ(ktest::ReadFile(dir.File("redirected")), json);
  const ProcessResult substituted =
      KpresetScript("\"$K\" json " + preset + " -o >(cat > " + ShellQuoted(dir.File("sub")) + "); wait");
  EXPECT_EQ(substituted.exitCode, 0) << substituted.err;

  // A character device of the test's own stands for /dev/null, which a failure would replace.
  const std::string device = dir.File("null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    const ProcessResult run = Kpreset({"build", ExampleFile("web-video", ".json"), "-o", device});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
}

TEST(KpresetOutput, SocketsAndSymlinkLoopsAreRefused) {
  TempDir dir;
  const std::string socketPath = dir.File("sock");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(symlink("loop-b", dir.File("loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", dir.File("loop-b").c_str()), 0);
  const std::vector<std::string> before = FilesIn(dir.path());
  const struct {
    std::string out;
    const char* reason;
  } cases[] = {
      {socketPath, "it is a socket"},
      {dir.File("loop-a"), "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    for (const Writer& writer : kWriters) {
      const ProcessResult run = Kpreset(writer.args(c.out));
      EXPECT_EQ(run.exitCode, 1) << writer.command << " " << c.out;
      EXPECT_TRUE(Contains(run.err, "kpreset: cannot write " + c.out + ": " + c.reason))
          << writer.command << ": " << run.err;
      EXPECT_EQ(FilesIn(dir.path()), before) << writer.command << " " << c.out;
    }
  }
  struct stat info {};
  ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  ASSERT_EQ(lstat(dir.File("loop-a").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  close(fd);
}

// In a folder everyone may write (sticky, as /tmp), what another user planted under an output's name is
// written through by no command that writes: neither a link (to a pipe, in a folder only the superuser
// may enter) nor a pipe of theirs, which would hand them the output (or block the run until they read).
TEST(KpresetOutput, WhatAnotherUserPlantedInASharedFolderIsNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to plant as uid 65534";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string vault = dir.File("vault");
  ASSERT_EQ(mkdir(vault.c_str(), 0700), 0);
  const std::string fifo = vault + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string shared = dir.File("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::vector<std::pair<std::string, std::vector<std::string> > > runs;
  for (const Writer& writer : kWriters) runs.emplace_back(shared + "/out", writer.args(shared + "/out"));
  runs.emplace_back(shared + "/KestrunePresetSchema.xml", std::vector<std::string>{"schema", shared});
  for (const bool link : {true, false}) {
    for (const auto& [out, args] : runs) {
      SCOPED_TRACE(args[0] + (link ? " through a link" : " into a pipe"));
      ASSERT_EQ(link ? symlink(fifo.c_str(), out.c_str()) : mkfifo(out.c_str(), 0666), 0);
      ASSERT_EQ(lchown(out.c_str(), 65534, 65534), 0);
      // A reader waits on the pipe, so that a write would not block but arrive.
      const int reader = open(link ? fifo.c_str() : out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      const ProcessResult run = Kpreset(args);
      EXPECT_EQ(run.exitCode, 1) << run.err;
      const std::string why = link ? "it goes through a link another user" : "it is a pipe another user owns";
      EXPECT_TRUE(Contains(run.err, "kpreset: cannot write " + out + ": " + why)) << run.err;
      char byte = 0;
      EXPECT_LE(read(reader, &byte, 1), 0) << "written";
      close(reader);
      ASSERT_EQ(unlink(out.c_str()), 0);
    }
  }
}

// Saving over one name of a file with several (hard links) gives that name a new file, as every save
// here does so as to be whole or nothing; the other names keep the old content, and kpreset says so.
TEST(KpresetOutput, ReplacingAFileWithOtherHardLinksWarns) {
  TempDir dir;
  const std::string out = dir.File("out.kpreset");
  ktest::WriteFile(out, "old");
  ASSERT_EQ(link(out.c_str(), dir.File("other-name").c_str()), 0);
  const ProcessResult run = Kpreset({"copy", ExampleFile("web-video", ".kpreset"), out});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, out + " had 1 other hard link(s); they keep the old content")) << run.err;
  EXPECT_EQ(ktest::ReadFile(out), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  EXPECT_EQ(ktest::ReadFile(dir.File("other-name")), "old");
  const ProcessResult again = Kpreset({"copy", ExampleFile("web-video", ".kpreset"), out});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(Contains(again.err, "hard link")) << again.err;
}

// A file the user may write in a folder the user may not: the message names the folder, and why a save
// needs it. The superuser runs the tool as uid 65534, for whom the folder's mode binds.
TEST(KpresetOutput, AFolderThatIsNotWritableIsNamed) {
  TempDir dir;
  const std::string folder = dir.File("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string out = folder + "/out.kpreset";
  ktest::WriteFile(out, "old");
  ASSERT_EQ(chmod(out.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const bool superuser = geteuid() == 0;
  const std::string asUser = superuser ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const ProcessResult run = KpresetScript(
      asUser + "\"$K\" copy " + ShellQuoted(ExampleFile("web-video", ".kpreset")) + " " + ShellQuoted(out));
  if (superuser && Contains(run.err, "setpriv")) GTEST_SKIP() << "cannot run as uid 65534: " << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, "kpreset: cannot write " + out + ": the folder " + folder +
                                    " is not writable (Permission denied)"))
      << run.err;
  EXPECT_EQ(ktest::ReadFile(out), "old");
}

// show and the other readers reach a file whose path is longer than PATH_MAX, as a save reaches it.
TEST(KpresetInput, APathLongerThanPathMaxIsRead) {
  TempDir dir;
  const std::string deep = ktest::MakeDeepFolder(dir.path(), PATH_MAX);
  ASSERT_FALSE(deep.empty());
  const std::string path = deep + "/p.kpreset";
  const ProcessResult copied = Kpreset({"copy", ExampleFile("web-video", ".kpreset"), path});
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  const ProcessResult shown = Kpreset({"show", path});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(Content(shown.out), Content(Kpreset({"show", ExampleFile("web-video", ".kpreset")}).out));
  const ProcessResult checked = Kpreset({"check", path});
  EXPECT_EQ(checked.exitCode, 0) << checked.err;
  ktest::RemoveTree(dir.File(std::string(200, 'f')));
}

// Standard input redirected from the very file named as the output is that file: json and build refuse
// it as they refuse the file by its name, instead of putting one form in place of the other.
TEST(KpresetInput, StandardInputFromTheOutputIsItsOwnInput) {
  TempDir dir;
  const std::string preset = dir.File("web.kpreset");
  const std::string json = dir.File("web.json");
  ktest::WriteFile(preset, ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  ktest::WriteFile(json, ktest::ReadFile(ExampleFile("web-video", ".json")));
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"\"$K\" json - -o " + ShellQuoted(preset) + " < " + ShellQuoted(preset),
       "json: the output " + preset + " is the preset it reads"},
      {"\"$K\" build - -o " + ShellQuoted(json) + " < " + ShellQuoted(json),
       "build: the output " + json + " is the JSON source it reads"},
  };
  for (const auto& c : cases) {
    const ProcessResult run = KpresetScript(c.script);
    EXPECT_EQ(run.exitCode, 64) << c.script << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, "kpreset: " + c.message)) << c.script << ": " << run.err;
  }
  EXPECT_TRUE(ktest::ReadFile(preset) == ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  EXPECT_TRUE(ktest::ReadFile(json) == ktest::ReadFile(ExampleFile("web-video", ".json")));
}

// Inputs are bounded (1 GiB unless --max-input-size says otherwise): a device that never ends is an
// unreadable input, not a run that fills the memory, and so is a file over the limit.
TEST(KpresetInput, InputsLargerThanTheLimitAreRefused) {
  const ProcessResult zero = KpresetScript("timeout 120 \"$K\" check /dev/zero");
  EXPECT_EQ(zero.exitCode, 2) << zero.err;
  EXPECT_TRUE(Contains(zero.err, "cannot read /dev/zero: it is larger than the input limit of 1 GiB"))
      << zero.err;
  const std::string preset = ExampleFile("web-video", ".kpreset");
  const ProcessResult small = Kpreset({"--max-input-size", "1K", "show", preset});
  EXPECT_EQ(small.exitCode, 2) << small.err;
  EXPECT_TRUE(Contains(small.err, "it is larger than the input limit of 1 KiB")) << small.err;
  // An edit reads its file whole too, so it is bounded alike (a 100 GB sparse file would fill the memory).
  TempDir dir;
  const std::string edited = dir.File("edited.kpreset");
  ktest::WriteFile(edited, ktest::ReadFile(preset));
  for (const std::vector<std::string>& set : {std::vector<std::string>{"set", edited, "Header/Name=x"},
                                              {"set", "--dry-run", edited, "Header/Name=x"}}) {
    std::vector<std::string> args{"--max-input-size", "1K"};
    args.insert(args.end(), set.begin(), set.end());
    const ProcessResult refused = Kpreset(args);
    EXPECT_EQ(refused.exitCode, 1) << set[1] << ": " << refused.err;
    EXPECT_TRUE(
        Contains(refused.err, "cannot read " + edited + ": it is larger than the input limit of 1 KiB"))
        << set[1] << ": " << refused.err;
  }
  EXPECT_TRUE(ktest::ReadFile(edited) == ktest::ReadFile(preset)) << "the file was edited";
  const ProcessResult piped =
      KpresetScript("cat " + ShellQuoted(preset) + " | \"$K\" --max-input-size 1K show -");
  EXPECT_EQ(piped.exitCode, 2) << piped.err;
  EXPECT_TRUE(Contains(piped.err, "cannot read standard input: it is larger than the input limit"))
      << piped.err;
  EXPECT_EQ(Kpreset({"--max-input-size", "64K", "show", preset}).exitCode, 0);
  // Given after the command, as a command's own option would be, it is told where it goes.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--max-input-size", "64K", preset},
        std::vector<std::string>{"set", preset, "--max-input-size", "64K", "Header/Name=N"}}) {
    const ProcessResult after = Kpreset(args);
    EXPECT_EQ(after.exitCode, 64) << args[0];
    EXPECT_TRUE(Contains(after.err,
                         "unknown option --max-input-size: it is kpreset's own, given before the "
                         "command (kpreset --max-input-size SIZE " +
                             args[0] + " ...)"))
        << after.err;
  }
  for (const char* size : {"0", "1X", "-5", "G"}) {
    const ProcessResult bad = Kpreset({"--max-input-size", size, "show", preset});
    EXPECT_EQ(bad.exitCode, 64) << size << ": " << bad.err;
    // The option is the tool's, not the command's: its help is the tool's.
    EXPECT_TRUE(Contains(bad.err, "\nRun 'kpreset --help' for the usage.")) << size << ": " << bad.err;
  }
}

// A folder below a named one that cannot be searched is named with the reason, not passed over: the
// presets in it are neither checked nor edited. The superuser runs the tool as uid 65534.
TEST(KpresetInput, AFolderThatCannotBeSearchedIsNamed) {
  TempDir dir;
  const std::string locked = dir.File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  ktest::WriteFile(dir.File("a.kpreset"), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  ktest::WriteFile(locked + "/b.kpreset", ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const bool superuser = geteuid() == 0;
  const std::string asUser = superuser ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  for (const std::string command : {"check", "set --dry-run"}) {
    const ProcessResult run = KpresetScript(asUser + "\"$K\" " + command + " " + ShellQuoted(dir.path()) +
                                            (command == "check" ? "" : " Header/Name=x"));
    if (superuser && Contains(run.err, "setpriv")) GTEST_SKIP() << "cannot run as uid 65534: " << run.err;
    EXPECT_EQ(run.exitCode, command == "check" ? 2 : 1) << command << ": " << run.out << run.err;
    EXPECT_TRUE(Contains(run.out + run.err, locked + ": cannot search the folder: Permission denied"))
        << command << ": " << run.out << run.err;
  }
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
}

// A folder's walk checks files; a pipe or device named like a preset, or a link to nothing, is named
// as not checked rather than passed over in silence.
TEST(KpresetInput, CheckSaysWhichPresetNamesInAFolderAreNoFiles) {
  TempDir dir;
  ktest::WriteFile(dir.File("real.kpreset"), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  ASSERT_EQ(mkfifo(dir.File("pipe.kpreset").c_str(), 0600), 0);
  fs::create_symlink(dir.File("gone.kpreset"), dir.File("link.kpreset"));
  const ProcessResult run = Kpreset({"check", dir.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, dir.File("link.kpreset") + ": not checked: a link to nothing")) << run.err;
  EXPECT_TRUE(Contains(run.err, dir.File("pipe.kpreset") + ": not checked: it is a pipe, device or socket"))
      << run.err;
  EXPECT_TRUE(Contains(run.out, "1 file checked")) << run.out;
}

TEST(KpresetOutput, LongAndNonUtf8NamesAreTheUsersNames) {
  TempDir dir;
  const std::string longName = dir.File(std::string(242, 'n') + ".kpreset");  // 250 bytes, the most but 5
  const ProcessResult built = Kpreset({"build", ExampleFile("web-video", ".json"), "-o", longName});
  EXPECT_EQ(built.exitCode, 0) << built.err;
  EXPECT_EQ(ktest::ReadFile(longName), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));

  // A name that is not UTF-8 is a name like any other on this system; a failure names it as given.
  const std::string latin1Name = dir.File("caf\xE9.kpreset");
  const ProcessResult written = Kpreset({"build", ExampleFile("web-video", ".json"), "-o", latin1Name});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(ktest::ReadFile(latin1Name), ktest::ReadFile(ExampleFile("web-video", ".kpreset")));
  const ProcessResult shown = Kpreset({"show", latin1Name});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out.rfind(latin1Name + "\n", 0), 0u);
  // JSON holds UTF-8 only: such a name is reported with U+FFFD in place of each byte that is not.
  const ProcessResult checked = Kpreset({"check", "--json", "--all", latin1Name});
  EXPECT_EQ(checked.exitCode, 0) << checked.err;
  const auto findings = nlohmann::json::parse(checked.out, nullptr, false);
  ASSERT_TRUE(findings.is_object()) << checked.out << checked.err;
  EXPECT_EQ(findings["findings"][0]["file"], dir.File("caf\xEF\xBF\xBD.kpreset")) << checked.out;
  const std::string lossy = dir.File("lossy\xE9.kpreset");
  ktest::WriteFile(
      lossy, ktest::Utf16LeWithBom(
                 "<KestrunePresetFile><Header Version=\"1\"/><WriterPreferences><PropertyVault "
                 "Version=\"1\"><Property Data=\"29,97\" ID=\"1\" Name=\"Rate\" Size=\"8\" "
                 "Type=\"KDataType_FLOAT\"/></PropertyVault></WriterPreferences></KestrunePresetFile>"));
  const ProcessResult compared = Kpreset({"diff", "--json", lossy, lossy});
  EXPECT_EQ(compared.exitCode, 2) << compared.err;
  const auto unseen = nlohmann::json::parse(compared.out, nullptr, false);
  ASSERT_TRUE(unseen.is_object()) << compared.out << compared.err;
  EXPECT_EQ(unseen["notCompared"][0]["file"], dir.File("lossy\xEF\xBF\xBD.kpreset")) << compared.out;
  const std::string unwritable = dir.File("missing\xE9/caf\xE9.kpreset");
  const ProcessResult refused = Kpreset({"copy", ExampleFile("web-video", ".kpreset"), unwritable});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(
      refused.err, "kpreset: cannot write " + unwritable + ": there is no folder " + dir.File("missing\xE9")))
      << refused.err;
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{fs::path(latin1Name).filename().string(),
                                                           fs::path(lossy).filename().string(),
                                                           fs::path(longName).filename().string()}));
}

// ---- running out of memory ----------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve more address space than any limit leaves
#else
constexpr bool kSanitized = false;
#endif

// A large preset read under address-space limits from tight to roomy: wherever the memory runs out (the
// load, the tool's own work), the message says so, and nothing ends in a crash or another diagnosis.
TEST(KpresetMemory, RunningOutOfMemorySaysSo) {
  if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under the sanitizers";
  TempDir dir;
  std::string body =
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"N\" Version=\"1\" "
      "WriterFormatName=\"W\"/><WriterPreferences><PropertyVault Version=\"1\">";
  for (int i = 0; i < 20000; ++i)
    body += "<Property Data=\"" + std::string(1000, 'x') + "\" Flags=\"1\" ID=\"" + std::to_string(i) +
            "\" Name=\"P" + std::to_string(i) + "\" Size=\"4\" Type=\"KDataType_WSTRING\"/>";
  body += "</PropertyVault></WriterPreferences><MediaList/><Muxer/></KestrunePresetFile>";
  const std::string preset = dir.File("large.kpreset");
  ktest::WriteFile(preset, ktest::Utf16LeWithBom(body));
  int outOfMemory = 0;
  for (const int limit : {90000, 130000, 200000}) {
    for (const std::string& input : {ShellQuoted(preset), "- < " + ShellQuoted(preset)}) {
      const ProcessResult run =
          KpresetScript("ulimit -v " + std::to_string(limit) + "; \"$K\" show " + input + " > /dev/null");
      if (Contains(run.err, "error while loading shared libraries")) continue;  // too tight to start
      const std::string where = "limit " + std::to_string(limit) + " KiB, show " + input + ": ";
      if (run.exitCode == 0) continue;
      EXPECT_EQ(run.exitCode, 1) << where << run.err;
      EXPECT_TRUE(run.err.rfind("kpreset: ", 0) == 0 && Contains(run.err, "out of memory\n"))
          << where << run.err;
      EXPECT_FALSE(Contains(run.err, "not a preset")) << where << run.err;
      EXPECT_FALSE(Contains(run.err, "unexpected failure")) << where << run.err;
      outOfMemory += Contains(run.err, "out of memory") ? 1 : 0;
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit made the tool run out of memory";
}

}  // namespace
}  // namespace ktest
