#include "platform/ini.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <thread>

#include "platform/paths.h"
#include "platform/poll_ring.h"
#include "test_support.h"

using namespace platform;
using platform_test::ReadFile;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {
const char* kSample =
    "orphan=before any section\r\n"
    "; a comment\r\n"
    "[Main]\r\n"
    "  Name = Tornix  \r\n"
    "Quoted=\"  spaced value  \"\r\n"
    "Single='x'\r\n"
    "Mismatch=\"abc'\r\n"
    "LoneQuote=\"\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    ";Hidden=1\r\n"
    "Number=  -42abc\r\n"
    "NotNumber=abc\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "k=1\r\n"
    "[main]\r\n"
    "Late=from the duplicate section\r\n";
// Whether this kernel lets a thread learn of changes without a system call (a sandbox may not).
bool RingsOffered() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const bool offered = PollRing::Open(fds[0]) != nullptr;
  ::close(fds[0]);
  ::close(fds[1]);
  return offered;
}
}  // namespace

TEST(Ini, ReadsValuesWithTheWin32Rules) {
  TempDir dir;
  const auto file = (dir / "a.ini").string();
  WriteFile(file, kSample);
  struct Case { const char* section; const char* key; const char* expected; };
  const Case cases[] = {
      {"Main", "Name", "Tornix"},
      {"MAIN", "name", "Tornix"},
      {"Main", "Quoted", "  spaced value  "},
      {"Main", "Single", "x"},
      {"Main", "Mismatch", "\"abc'"},
      {"Main", "LoneQuote", "\""},
      {"Main", "Empty", ""},
      {"Main", "NoEquals", "<default>"},  // a line without '=' is no key
      {"Main", "Dup", "first"},
      {"Main", "Late", "<default>"},      // the first of duplicate sections wins
      {"Main", ";Hidden", "<default>"},   // comments are not keys
      {"Main", "Missing", "<default>"},
      {"Other", "k", "1"},
      {"Nowhere", "k", "<default>"},
      {"", "orphan", "before any section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(IniReadString(file, c.section, c.key, "<default>"), c.expected);
  }
  EXPECT_EQ(IniReadString(file, "Main", "Missing", "trailing   "), "trailing");
}

TEST(Ini, IntegerReader) {
  // Leading digits with a sign, wrapped to 32 bits; 0 without digits; the default only when
  // nothing is read.
  struct Case { const char* value; int expected; };
  const Case cases[] = {
      {"-42abc", -42},
      {"+17", 17},
      {"  8 9", 8},
      {"\"5\"", 5},          // quotes go first, as for every read
      {"abc", 0},
      {"--5", 0},
      {"+", 0},
      {"-", 0},
      {"- 5", 0},
      {"0x1F", 0},
      {"99999999999", 1215752191},
      {"-99999999999", -1215752191},
      {"4294967296", 0},
      {"4294967295", -1},
      {"2147483648", -2147483647 - 1},
      {"-2147483648", -2147483647 - 1},
      {"", 7},
  };
  TempDir dir;
  const auto file = (dir / "a.ini").string();
  std::string text = "[S]\r\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
  WriteFile(file, text);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    EXPECT_EQ(IniReadInt(file, "S", "k" + std::to_string(i), 7), cases[i].expected);
  }
  EXPECT_EQ(IniReadInt(file, "S", "Missing", 7), 7);
  EXPECT_EQ(IniReadInt(file, "None", "k0", 7), 7);
  EXPECT_EQ(IniReadInt((dir / "none.ini").string(), "S", "k0", 7), 7);
}

TEST(Ini, ListsSectionsAndKeys) {
  TempDir dir;
  const auto file = (dir / "a.ini").string();
  WriteFile(file, kSample);
  EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(IniKeyNames(file, "main"),
            (std::vector<std::string>{"Name", "Quoted", "Single", "Mismatch", "LoneQuote", "Empty",
                                      "Number", "NotNumber", "Dup", "Dup"}));
  std::vector<std::string> paired;
  for (const auto& [k, v] : IniSectionEntries(file, "Main")) paired.push_back(k);
  EXPECT_EQ(paired, (std::vector<std::string>{"Name", "Quoted", "Single", "Mismatch", "LoneQuote",
                                              "Empty", "Number", "NotNumber", "Dup", "Dup"}));
  EXPECT_TRUE(IniHasSection(file, "OTHER"));
  EXPECT_TRUE(IniHasKey(file, "Main", "empty"));
  EXPECT_FALSE(IniHasKey(file, "Main", "absent"));
  EXPECT_FALSE(IniHasKey(file, "Main", "NoEquals"));
}

TEST(Ini, CrLfAndCrlfFilesReadAndWriteAlike) {
  TempDir dir;
  struct Case { const char* name; const char* text; const char* afterWrite; };
  const Case cases[] = {
      {"crlf.ini", "[S]\r\na=1\r\nb = two \r\n", "[S]\r\na=5\r\nb = two \r\n"},
      {"lf.ini", "[S]\na=1\nb = two \n", "[S]\na=5\nb = two \n"},
      {"cr.ini", "[S]\ra=1\rb = two \r", "[S]\ra=5\rb = two \r"},
      {"mixed.ini", "[S]\ra=1\nb = two \r\n", "[S]\ra=5\nb = two \r\n"},
      {"noeol.ini", "[S]\na=1\nb = two ", "[S]\na=5\nb = two "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = (dir / c.name).string();
    WriteFile(file, c.text);
    EXPECT_EQ(IniReadString(file, "S", "a"), "1");
    EXPECT_EQ(IniReadString(file, "S", "b"), "two");
    EXPECT_EQ(IniKeyNames(file, "S"), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(IniWriteString(file, "S", "a", "5"));
    EXPECT_EQ(ReadFile(file), c.afterWrite);  // the key changed in place, every other byte kept
  }
}

TEST(Ini, MissingOrUnreadableFileGivesDefaults) {
  TempDir dir;
  EXPECT_EQ(IniReadString((dir / "none.ini").string(), "S", "k", "d"), "d");
  EXPECT_EQ(IniReadInt((dir / "none.ini").string(), "S", "k", 5), 5);
  std::filesystem::create_directory(dir / "folder.ini");
  EXPECT_EQ(IniReadString((dir / "folder.ini").string(), "S", "k", "d"), "d");
  EXPECT_TRUE(IniSectionNames((dir / "none.ini").string()).empty());
}

TEST(Ini, VeryLongLinesAndEightBitText) {
  TempDir dir;
  const std::string longValue(100000, 'v');
  WriteFile(dir / "a.ini", "[S]\r\nlong=" + longValue + "\r\nname=Caf\xE9\r\n");
  const auto file = (dir / "a.ini").string();
  EXPECT_EQ(IniReadString(file, "S", "long"), longValue);
  EXPECT_EQ(IniReadString(file, "s", "NAME"), "Caf\xE9");
}

TEST(Ini, BufferFormTruncatesLikeWin32) {
  TempDir dir;
  WriteFile(dir / "a.ini", "[First]\r\nkey=abcdef\r\nother=1\r\n[Second]\r\n");
  const auto file = (dir / "a.ini").string();
  char buf[16];
  EXPECT_EQ(IniReadToBuffer("First", "key", "", buf, 4, file), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(IniReadToBuffer("First", "key", "", buf, sizeof buf, file), 6u);
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_EQ(IniReadToBuffer("First", "none", "dflt  ", buf, sizeof buf, file), 4u);
  EXPECT_STREQ(buf, "dflt");

  // key names: "key\0other\0\0"
  EXPECT_EQ(IniReadToBuffer("First", nullptr, "", buf, sizeof buf, file), 10u);
  EXPECT_EQ(std::string(buf, 11), std::string("key\0other\0\0", 11));
  // a list that does not fit: size - 2, ending with two zeros
  EXPECT_EQ(IniReadToBuffer("First", nullptr, "", buf, 7, file), 5u);
  EXPECT_EQ(std::string(buf, 7), std::string("key\0o\0\0", 7));
  // section names
  EXPECT_EQ(IniReadToBuffer(nullptr, nullptr, "", buf, sizeof buf, file), 13u);
  EXPECT_EQ(std::string(buf, 14), std::string("First\0Second\0\0", 14));
  EXPECT_EQ(IniReadToBuffer("First", "key", "", nullptr, 10, file), 0u);
}

TEST(Ini, ListFormsAtEveryBufferSize) {
  // "[]" has no place in a list of zero-terminated names: it is left out, not read as the end.
  TempDir dir;
  WriteFile(dir / "a.ini",
            "[First]\r\nkey=1\r\nlonger_key=2\r\nNoEquals\r\nk=3\r\n[]\r\nx=1\r\n"
            "[Second]\r\n[T]\r\n[Empty]\r\n");
  const auto file = (dir / "a.ini").string();
  struct Case { const char* section; std::string list; };
  const Case cases[] = {
      {nullptr, std::string("First\0Second\0T\0Empty\0", 21)},
      {"First", std::string("key\0longer_key\0k\0", 17)},
      {"Empty", ""},
  };
  constexpr size_t kGuard = 8;
  for (const auto& c : cases) {
    const size_t full = c.list.size();
    for (size_t size = 0; size <= full + 2; ++size) {
      SCOPED_TRACE(std::string(c.section ? c.section : "sections") + " size " + std::to_string(size));
      std::string buf(size + kGuard, '\x7F');
      const uint32_t got = IniReadToBuffer(c.section, nullptr, "", buf.data(),
                                           static_cast<uint32_t>(size), file);
      EXPECT_EQ(buf.substr(size), std::string(kGuard, '\x7F')) << "written past the buffer";
      if (size == 0) {
        EXPECT_EQ(got, 0u);
      } else if (size == 1) {
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(buf[0], '\0');
      } else if (size >= full + 2 || full == 0) {
        // The whole list with its final zero.
        EXPECT_EQ(got, full);
        EXPECT_EQ(buf.substr(0, full + 1), c.list + '\0');
      } else {
        // Cut: as much of the list as leaves two bytes, and those two are zeros.
        EXPECT_EQ(got, size - 2);
        EXPECT_EQ(buf.substr(0, size - 2), c.list.substr(0, size - 2));
        EXPECT_EQ(buf.substr(size - 2, 2), std::string(2, '\0'));
      }
    }
  }
}

TEST(Ini, WritingAKeyChangesOnlyThatLine) {
  TempDir dir;
  const auto path = dir / "a.ini";
  const std::string before =
      "; header comment\n[A]\r\nx = 1   \r\n  y=2\r\n\r\n[B]\nz=3\n";
  WriteFile(path, before);
  const auto file = path.string();
  ASSERT_TRUE(IniWriteString(file, "a", "Y", "20"));
  EXPECT_EQ(ReadFile(path), "; header comment\n[A]\r\nx = 1   \r\ny=20\r\n\r\n[B]\nz=3\n");
  // a new key goes after the last line of its section, before the blank line
  ASSERT_TRUE(IniWriteString(file, "A", "w", "4"));
  EXPECT_EQ(ReadFile(path), "; header comment\n[A]\r\nx = 1   \r\ny=20\r\nw=4\r\n\r\n[B]\nz=3\n");
  EXPECT_EQ(IniReadString(file, "A", "w"), "4");
  // a new section at the end
  ASSERT_TRUE(IniWriteString(file, "C", "k", "v v"));
  EXPECT_EQ(IniReadString(file, "C", "k"), "v v");
  EXPECT_NE(ReadFile(path).find("z=3\n[C]\r\nk=v v\r\n"), std::string::npos);
}

TEST(Ini, DeletesKeysAndSections) {
  TempDir dir;
  const auto path = dir / "a.ini";
  WriteFile(path, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  const auto file = path.string();
  ASSERT_TRUE(IniDeleteKey(file, "A", "x"));
  EXPECT_EQ(ReadFile(path), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(IniDeleteSection(file, "a"));
  EXPECT_EQ(ReadFile(path), "[B]\r\nz=3\r\n");
  EXPECT_TRUE(IniDeleteKey(file, "B", "absent"));  // nothing to do is not an error
  EXPECT_FALSE(IniWrite(file, nullptr, "k", "v"));
}

TEST(Ini, CreatesTheFileOnWriteAndFailsWhereItCannot) {
  TempDir dir;
  const auto file = (dir / "new.ini").string();
  ASSERT_TRUE(IniWriteString(file, "S", "k", "v"));
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(IniWriteString((dir / "no/such/folder.ini").string(), "S", "k", "v"));
}

// A DOS end-of-file byte ends the text: nothing behind it is read, and a write keeps it as it was.
TEST(Ini, DosEndOfFileByteEndsTheText) {
  TempDir dir;
  const auto path = dir / "a.ini";
  WriteFile(path, std::string("[S]\r\nk=v\x1A\r\n[T]\r\nx=1\r\n"));
  const auto file = path.string();
  EXPECT_EQ(IniReadString(file, "S", "k"), "v");
  EXPECT_EQ(IniKeyNames(file, "S"), (std::vector<std::string>{"k"}));
  EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"S"}));
  EXPECT_EQ(IniReadString(file, "T", "x", "<default>"), "<default>");

  WriteFile(path, std::string("[S]\r\nk=v\r\n\x1A"));
  EXPECT_EQ(IniKeyNames(file, "S"), (std::vector<std::string>{"k"}));
  ASSERT_TRUE(IniWriteString(file, "S", "n", "2"));
  ASSERT_TRUE(IniWriteString(file, "U", "m", "3"));
  EXPECT_EQ(ReadFile(path), std::string("[S]\r\nk=v\r\nn=2\r\n[U]\r\nm=3\r\n\x1A"));
  EXPECT_EQ(IniKeyNames(file, "S"), (std::vector<std::string>{"k", "n"}));
}

// A read-only file is not rewritten, although the folder would allow the replacement.
TEST(Ini, ReadOnlyFileIsNotWritten) {
  TempDir dir;
  const auto path = dir / "a.ini";
  const std::string before = "[S]\r\nk=1\r\n";
  WriteFile(path, before);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const auto file = path.string();
  EXPECT_FALSE(IniWriteString(file, "S", "k", "2"));
  EXPECT_FALSE(IniDeleteKey(file, "S", "k"));
  EXPECT_FALSE(IniDeleteSection(file, "S"));
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(IniReadString(file, "S", "k"), "1");
  // Through a link too: the target decides.
  std::filesystem::create_symlink("a.ini", dir / "link.ini");
  EXPECT_FALSE(IniWriteString((dir / "link.ini").string(), "S", "k", "3"));
  EXPECT_EQ(ReadFile(path), before);
  std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(IniWriteString(file, "S", "k", "2"));
  EXPECT_EQ(IniReadString(file, "S", "k"), "2");
}

TEST(Ini, RefusesTextThatWouldNotReadBackAsWritten) {
  TempDir dir;
  const auto path = dir / "a.ini";
  const std::string before = "[S]\r\nk=old\r\n";
  WriteFile(path, before);
  const auto file = path.string();
  EXPECT_EQ(IniReadString(file, "S", "k"), "old");  // cached now
  struct Case { const char* section; const char* key; const char* value; };
  const Case cases[] = {
      {"S", "k", "a\r\nb=injected"},
      {"S", "k", "a\nb=injected"},
      {"S", "k", "a\rb=injected"},
      {"S", "k\r\nb", "injected"},
      {"S]\r\n[b", "k", "v"},
      {"S", "", "v"},
      {"S", "   ", "v"},
      {"S", "a=b", "v"},
      {"S", ";k", "v"},
      {"S", "[b]", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value);
    EXPECT_FALSE(IniWrite(file, c.section, c.key, c.value));
    EXPECT_EQ(ReadFile(path), before);
    // What the process reads still agrees with the file.
    EXPECT_EQ(IniReadString(file, "S", "k"), "old");
    EXPECT_EQ(IniKeyNames(file, "S"), (std::vector<std::string>{"k"}));
    EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"S"}));
  }
  // Blanks around a key, quotes and brackets inside a value are fine.
  ASSERT_TRUE(IniWriteString(file, "S", " k ", "[v] \"q\""));
  EXPECT_EQ(ReadFile(path), "[S]\r\nk=[v] \"q\"\r\n");
  ASSERT_TRUE(IniWriteString(file, "S]x", "k", "v"));  // a header's name ends at its last ']'
  EXPECT_EQ(IniReadString(file, "S]x", "k"), "v");
}

TEST(Ini, WritesThroughASymlinkToItsTarget) {
  TempDir dir;
  WriteFile(dir / "real/target.ini", "[S]\r\nk=1\r\n");
  std::filesystem::create_symlink("real/target.ini", dir / "link.ini");
  std::filesystem::create_symlink(dir / "link.ini", dir / "chain.ini");
  ASSERT_TRUE(IniWriteString((dir / "link.ini").string(), "S", "k", "2"));
  ASSERT_TRUE(IniWriteString((dir / "chain.ini").string(), "S", "n", "3"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain.ini"));
  EXPECT_EQ(ReadFile(dir / "real/target.ini"), "[S]\r\nk=2\r\nn=3\r\n");
  EXPECT_EQ(IniReadString((dir / "link.ini").string(), "S", "n"), "3");
  // Nothing is left beside either name (temporary or lock files).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);

  // A loop of links cannot be written, and stays as it was.
  std::filesystem::create_symlink("loop2.ini", dir / "loop1.ini");
  std::filesystem::create_symlink("loop1.ini", dir / "loop2.ini");
  EXPECT_FALSE(IniWriteString((dir / "loop1.ini").string(), "S", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop1.ini"));
}

TEST(Ini, WritesFromTwoProcessesAtOnceAreAllKept) {
  TempDir dir;
  const auto file = (dir / "shared.ini").string();
  constexpr int kKeys = 1000;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      char byte;
      ::close(go[1]);
      if (::read(go[0], &byte, 1) != 0) ::_exit(100);  // both start when the pipe closes
      int failures = 0;
      for (int i = 0; i < kKeys; ++i)
        if (!IniWriteString(file, "S", "p" + std::to_string(c) + "_" + std::to_string(i), "v"))
          ++failures;
      ::_exit(failures > 99 ? 99 : failures);
    }
  }
  ::close(go[0]);
  ::close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes reported as failed";
  }
  EXPECT_EQ(IniKeyNames(file, "S").size(), 2u * kKeys);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Ini, CacheSeesChangesMadeBehindItsBack) {
  TempDir dir;
  const auto path = dir / "a.ini";
  WriteFile(path, "[S]\r\nk=1\r\n");
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
  WriteFile(path, "[S]\r\nk=22\r\n");  // another size
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "22");
  WriteFile(path, "[S]\r\nk=33\r\n");  // same size: the time (or inode) tells
  struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "33");
}

// Both processes read from their caches between the writes, and each sees the other's write as
// soon as the writer says it is done.
TEST(Ini, TwoProcessesSeeEachOthersWritesAtOnce) {
  TempDir dir;
  const auto file = (dir / "shared.ini").string();
  ASSERT_TRUE(IniWriteString(file, "S", "k", "0"));
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  constexpr int kRounds = 200;
  // Enough lone reads before the fork that the parent reads through its ring on the watch's
  // queue; the child, which inherits a copy of it, must make its own.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(IniReadString(file, "S", "k"), "0");
  const uint64_t quickBefore = IniReadsWithoutSystemCall();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int wrong = 0;
    ::close(toChild[1]);  // the parent's end: a parent that fails early ends the child's reads
    char byte;
    const uint64_t childQuick = IniReadsWithoutSystemCall();
    for (int i = 1; i < 2 * kRounds; i += 2) {
      if (::read(toChild[0], &byte, 1) != 1) ::_exit(100);
      wrong += IniReadString(file, "S", "k") != std::to_string(i);
      wrong += IniReadString(file, "S", "k") != std::to_string(i);  // cached
      IniWriteString(file, "S", "k", std::to_string(i + 1));
      if (::write(toParent[1], "x", 1) != 1) ::_exit(101);
    }
    if (wrong == 0 && RingsOffered() && IniReadsWithoutSystemCall() == childQuick) ::_exit(98);
    ::_exit(wrong > 97 ? 97 : wrong);
  }
  const auto rounds = [&] {
    char byte;
    for (int i = 0; i < 2 * kRounds; i += 2) {
      ASSERT_EQ(IniReadString(file, "S", "k"), std::to_string(i));
      ASSERT_EQ(IniReadString(file, "S", "k"), std::to_string(i));
      ASSERT_TRUE(IniWriteString(file, "S", "k", std::to_string(i + 1)));
      ASSERT_EQ(::write(toChild[1], "x", 1), 1);
      ASSERT_EQ(::read(toParent[0], &byte, 1), 1);
    }
  };
  rounds();
  ::close(toChild[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 98) << "the child asked the kernel at every read";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child read stale values";
  EXPECT_EQ(IniReadString(file, "S", "k"), std::to_string(2 * kRounds));
  if (RingsOffered()) EXPECT_GT(IniReadsWithoutSystemCall(), quickBefore);
  for (int fd : {toChild[0], toParent[0], toParent[1]}) ::close(fd);
}

// A thread that has read alone often enough to learn of changes without a system call still
// sees every change made beside it at its next read: by the same thread, by another thread,
// and after it made its way through a read sequence.
TEST(Ini, AThreadReadingWithoutSystemCallsSeesEveryChangeAtOnce) {
  TempDir dir;
  const auto path = dir / "a.ini";
  const std::string file = path.string();
  WriteFile(path, "[S]\r\nk=1\r\n");
  struct stat kept {};
  ASSERT_EQ(::stat(path.c_str(), &kept), 0);
  auto inPlace = [&](const char* value) {  // same size, time put back: only the watch tells
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, value, 1, 7), 1);
    ::close(fd);
    struct timespec times[2] = {kept.st_atim, kept.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  auto replaced = [&](const char* value) {
    WriteFile(dir / "new.ini", std::string("[S]\r\nk=") + value + "\r\n");
    std::filesystem::rename(dir / "new.ini", path);
  };
  auto removedAndBack = [&](const char* value) {
    std::filesystem::remove(path);
    EXPECT_EQ(IniReadString(file, "S", "k", "none"), "none");
    WriteFile(path, std::string("[S]\r\nk=") + value + "\r\n");
  };
  const struct {
    const char* what;
    std::function<void(const char*)> change;
  } changes[] = {{"in place", inPlace}, {"replaced", replaced}, {"removed and back", removedAndBack}};

  std::thread reader([&] {
    const uint64_t quickBefore = IniReadsWithoutSystemCall();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(IniReadString(file, "S", "k"), "1");
    if (RingsOffered())
      EXPECT_GT(IniReadsWithoutSystemCall(), quickBefore) << "no read went without a system call";
    char value[2] = "2";
    for (const auto& c : changes) {
      SCOPED_TRACE(c.what);
      c.change(value);
      EXPECT_EQ(IniReadString(file, "S", "k"), value);
      ++value[0];
      std::thread other([&] { c.change(value); });
      other.join();
      EXPECT_EQ(IniReadString(file, "S", "k"), value);
      ++value[0];
      {
        const IniReadSequence sequence;
        EXPECT_EQ(IniReadString(file, "S", "k"), std::string(1, static_cast<char>(value[0] - 1)));
      }
      c.change(value);
      EXPECT_EQ(IniReadString(file, "S", "k"), value);
      ++value[0];
    }
  });
  reader.join();
}

// Rewritten in place with the same size and its time put back: nothing of the file's stat
// changed, yet the cache sees the new text.
TEST(Ini, CacheSeesAnInPlaceRewriteThatKeepsTheFileTime) {
  TempDir dir;
  const auto path = dir / "a.ini";
  WriteFile(path, "[S]\r\nk=1\r\n");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "2", 1, 7), 1);
  ::close(fd);
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "2");
}

// Inside a read sequence an outside change made after its first read waits for the sequence's
// end, while the process's own writes show at once; a file read without a watch is checked at
// every read even there.
TEST(Ini, AReadSequenceLooksForOutsideChangesAtItsFirstRead) {
  TempDir dir;
  const auto path = dir / "a.ini";
  WriteFile(path, "[S]\r\nk=1\r\n");
  const auto link = dir / "link.ini";
  WriteFile(dir / "target.ini", "[S]\r\nk=1\r\n");
  std::filesystem::create_symlink(dir / "target.ini", link);
  auto rewrite = [](const std::filesystem::path& file, const char* value) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, value, 1, 7), 1);  // in place, as another program would
    ::close(fd);
  };
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
  {
    const IniReadSequence sequence;
    EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
    rewrite(path, "2");
    EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
    {
      const IniReadSequence inner;
      EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
    }
    EXPECT_EQ(IniReadString(path.string(), "S", "k"), "1");
    ASSERT_TRUE(IniWriteString(path.string(), "S", "j", "own"));
    EXPECT_EQ(IniReadString(path.string(), "S", "j"), "own");
    EXPECT_EQ(IniReadString(path.string(), "S", "k"), "2");  // the write read the file again
    rewrite(path, "3");
    EXPECT_EQ(IniReadString(path.string(), "S", "k"), "2");
  }
  EXPECT_EQ(IniReadString(path.string(), "S", "k"), "3");
  {
    const IniReadSequence sequence;
    EXPECT_EQ(IniReadString(link.string(), "S", "k"), "1");
    rewrite(dir / "target.ini", "2");
    EXPECT_EQ(IniReadString(link.string(), "S", "k"), "2");  // no watch: checked every time
  }
}

TEST(Ini, WindowsPathsReachTheMappedFile) {
  TempDir root;
  setenv("TORNIX_ROOT", root.path().c_str(), 1);
  WriteFile(root / "C/cnc/tornix.ini", "[Main]\r\nk=v\r\n");
  EXPECT_EQ(IniReadString("C:\\CNC\\TORNIX.INI", "MAIN", "K"), "v");
  unsetenv("TORNIX_ROOT");
}

// Inside a read sequence a name maps to its file once; a name whose file is missing is mapped
// again, so that the file shows once it comes (in whatever case).
TEST(Ini, ASequenceMapsEachNameToItsFile) {
  TempDir root;
  setenv("TORNIX_ROOT", root.path().c_str(), 1);
  WriteFile(root / "C/cnc/a.ini", "[S]\r\nk=a\r\n");
  {
    const IniReadSequence sequence;
    EXPECT_EQ(IniReadString("C:\\CNC\\A.INI", "S", "k"), "a");
    EXPECT_EQ(IniReadString("C:\\CNC\\B.INI", "S", "k", "none"), "none");
    WriteFile(root / "C/cnc/b.INI", "[S]\r\nk=b\r\n");
    EXPECT_EQ(IniReadString("C:\\CNC\\B.INI", "S", "k", "none"), "b");
    EXPECT_EQ(IniReadString("C:\\CNC\\A.INI", "S", "k"), "a");
    EXPECT_EQ(IniReadString("C:\\CNC\\B.INI", "S", "k"), "b");
  }
  unsetenv("TORNIX_ROOT");
}

TEST(IniDocument, ParseAndSerializeKeepBytes) {
  const std::string inputs[] = {"",         "a",    "[S]\r\nk=v", "\n\n\r\n", "[S]\nk=v\r\n;c\n",
                                "[S]\rk=v\r", "\r\r\n", "\n\r",      "a\r"};
  for (const auto& in : inputs) EXPECT_EQ(IniDocument::Parse(in).Serialize(), in);
}
