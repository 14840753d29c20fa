#include "platform/ini.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/paths.h"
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
      {"Main", "NoEquals", ""},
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
  TempDir dir;
  const auto file = (dir / "a.ini").string();
  WriteFile(file, kSample);
  EXPECT_EQ(IniReadInt(file, "Main", "Number", 7), -42);
  EXPECT_EQ(IniReadInt(file, "Main", "NotNumber", 7), 7);
  EXPECT_EQ(IniReadInt(file, "Main", "Empty", 7), 7);
  EXPECT_EQ(IniReadInt(file, "Main", "Missing", 7), 7);
  EXPECT_EQ(IniReadInt(file, "Other", "k", 7), 1);
}

TEST(Ini, ListsSectionsAndKeys) {
  TempDir dir;
  const auto file = (dir / "a.ini").string();
  WriteFile(file, kSample);
  EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(IniKeyNames(file, "main"),
            (std::vector<std::string>{"Name", "Quoted", "Single", "Mismatch", "LoneQuote", "Empty",
                                      "NoEquals", "Number", "NotNumber", "Dup", "Dup"}));
  EXPECT_TRUE(IniHasSection(file, "OTHER"));
  EXPECT_TRUE(IniHasKey(file, "Main", "empty"));
  EXPECT_FALSE(IniHasKey(file, "Main", "absent"));
}

TEST(Ini, LfAndCrlfFilesReadAlike) {
  TempDir dir;
  WriteFile(dir / "crlf.ini", "[S]\r\na=1\r\nb = two \r\n");
  WriteFile(dir / "lf.ini", "[S]\na=1\nb = two \n");
  WriteFile(dir / "noeol.ini", "[S]\na=1\nb = two ");
  for (const char* name : {"crlf.ini", "lf.ini", "noeol.ini"}) {
    SCOPED_TRACE(name);
    const auto file = (dir / name).string();
    EXPECT_EQ(IniReadString(file, "S", "a"), "1");
    EXPECT_EQ(IniReadString(file, "S", "b"), "two");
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

TEST(Ini, WindowsPathsReachTheMappedFile) {
  TempDir root;
  setenv("TORNIX_ROOT", root.path().c_str(), 1);
  WriteFile(root / "C/cnc/tornix.ini", "[Main]\r\nk=v\r\n");
  EXPECT_EQ(IniReadString("C:\\CNC\\TORNIX.INI", "MAIN", "K"), "v");
  unsetenv("TORNIX_ROOT");
}

TEST(IniDocument, ParseAndSerializeKeepBytes) {
  const std::string inputs[] = {"", "a", "[S]\r\nk=v", "\n\n\r\n", "[S]\nk=v\r\n;c\n"};
  for (const auto& in : inputs) EXPECT_EQ(IniDocument::Parse(in).Serialize(), in);
}
