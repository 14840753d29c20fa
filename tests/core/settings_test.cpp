// INI access: limits, reals, sections, the sorted rewrite, the redirect and the per-user lookup.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "core_test_support.h"
#include "platform/paths.h"

namespace core_test {
namespace {

// Checks INI reading and writing against small files whose text each test spells out. A test
// writes a file, reads it through the functions under test, and for rewrites also looks at the raw
// text, because reads of a single value are limited in length. The section tests use sizes chosen
// to lie just at or beyond the buffer limits. The last test uses the shared per-user and Windows
// folders and removes its files again.
class SettingsTest : public CoreTest {
 protected:
  // Writes the text under `dir` and returns the full path. A test that needs several files at once
  // must pass different names, as the same name replaces the earlier file.
  std::string Ini(const std::string& text, const std::string& name = "a.ini") {
    WriteFile(dir / name, text);
    return (dir / name).string();
  }
};

TEST_F(SettingsTest, StringsRealsIntegers) {
  std::string f = Ini("[S]\nlong=" + std::string(1500, 'x') + "\ncomma=3,5\nempty=\nabc=abc\n"
                      "int=-12ab\nword=yes\nbig=99999999999\nsigns=--5\n");
  // A single value is read into 1024 characters including the closing zero, so 1023 of the 1500
  // remain.
  EXPECT_EQ(ReadIniString(f, "S", "long").size(), 1023u);
  EXPECT_EQ(ReadIniString(f, "S", "missing", "def"), "def");
  EXPECT_DOUBLE_EQ(ReadIniReal(f, "S", "comma", 0), 3.5);
  // An empty value gives the default, but text that is no number, as in the next check, gives 0.
  EXPECT_DOUBLE_EQ(ReadIniReal(f, "S", "empty", 7.25), 7.25);
  EXPECT_DOUBLE_EQ(ReadIniReal(f, "S", "abc", 7.25), 0.0);
  EXPECT_DOUBLE_EQ(ReadIniReal(f, "s", "COMMA", 0), 3.5);  // names ignore case
  // Reading stops at the first character that does not fit: "-12ab" gives -12, while "word" and
  // "--5" have no leading number and give 0.
  EXPECT_EQ(ReadIniInt(f, "S", "int", 5), -12);
  EXPECT_EQ(ReadIniInt(f, "S", "word", 5), 0);
  EXPECT_EQ(ReadIniInt(f, "S", "signs", 5), 0);
  // 99999999999 less 23 times 4294967296 is 1215752191.
  EXPECT_EQ(ReadIniInt(f, "S", "big", 5), 1215752191);  // wrapped to 32 bits like the platform's
  EXPECT_EQ(ReadIniInt(f, "S", "empty", 5), 5);
  EXPECT_EQ(ReadIniInt(f, "S", "missing", 5), 5);

  EXPECT_TRUE(WriteIniReal(f, "S", "r", 2.5));
  EXPECT_EQ(ReadIniString(f, "S", "r"), "2.500000");
  EXPECT_TRUE(WriteIniInt(f, "T", "i", -3));
  EXPECT_EQ(ReadIniInt(f, "T", "i", 0), -3);
  EXPECT_TRUE(DeleteIniKey(f, "T", "i"));
  EXPECT_FALSE(IniKeyExists(f, "T", "i"));
}

TEST_F(SettingsTest, BranchId) {
  std::string f = Ini("[GENERAL]\nBRANCH_ID=not a guid\n");
  CMGuid def = CMGuid::New();
  // Text that is no GUID counts like a missing one: the caller's default comes back.
  EXPECT_EQ(ReadBranchIdFromIni(f, def), def);
  CMGuid g = CMGuid::New();
  ASSERT_TRUE(WriteBranchIdToIni(g, f));
  EXPECT_EQ(ReadBranchIdFromIni(f, def), g);
  // 32 hex digits and 4 hyphens, so the GUID is stored without braces.
  EXPECT_EQ(ReadIniString(f, "GENERAL", "BRANCH_ID").size(), 36u);
}

TEST_F(SettingsTest, SectionReads) {
  // Keys are out of order on purpose. The line without '=' and the one with an empty name must not
  // be counted.
  std::string text = "[S]\nK10=c\nK2=b\nNoEquals\nK1=a\n=skip\n[Big]\nNoEquals\n";
  for (int i = 0; i < 20; ++i) text += "key" + std::to_string(i) + "=" + std::string(1200, 'v') + "\n";
  std::string f = Ini(text);
  std::vector<std::string> keys, values;
  // -9 is no expected status, so a call that left the variable alone would be noticed.
  int status = -9;
  EXPECT_EQ(ReadIniSection(f, "S", keys, values, 8000, true, &status), 3);
  EXPECT_EQ(status, 0);
  // Natural order puts K10 after K2, where plain text order would put it before. The values move
  // along with their keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"K1", "K2", "K10"}));
  EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "c"}));
  // A section of some 24000 characters read with 8000: every key, read one by one.
  EXPECT_EQ(ReadIniSection(f, "Big", keys, values, 8000, false, &status), 20);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(keys[0], "key0");  // a line without '=' is no key, read whole or key by key
  // Read key by key, each value falls under the single-value limit, so 1200 characters become
  // 1023.
  EXPECT_EQ(values[0].size(), 1023u);
  // The size is clamped to 1000..32760.
  EXPECT_EQ(ReadIniSection(f, "S", keys, values, 10, false, &status), 3);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadIniSection(f, "Big", keys, values, 100000, false, &status), 20);
  EXPECT_EQ(status, 0);
  // 100000 is lowered to 32760, which still holds the whole section of about 24000 characters. It
  // is read in one go, and the values keep their full length.
  EXPECT_EQ(values[0].size(), 1200u);
  EXPECT_EQ(ReadIniSection(f, "None", keys, values), 0);

  std::vector<std::string> names;
  EXPECT_EQ(ReadIniSectionNames(f, names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"S", "Big"}));
  EXPECT_EQ(ReadIniSectionNames((dir / "missing.ini").string(), names), 0);
}

TEST_F(SettingsTest, SectionNamesFillTheirListToTheEdge) {
  // 43 names of 90 characters and one of 85 take up 3999 characters of the 4000 with their
  // zeros: the list is full, the later names are left out; "[]" is not the end of the list.
  auto name = [](int i, size_t length) {
    std::string n = "S" + std::to_string(100 + i);
    return n + std::string(length - n.size(), 'x');
  };
  std::string text = "[]\nk=v\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 46; ++i) {
    // 43 names take 91 characters each with their zero, 3913 in all; the 44th adds 86 and brings
    // the total to 3999.
    const std::string n = name(i, i == 43 ? 85 : 90);
    text += "[" + n + "]\nk=v\n";
    if (i < 44) expected.push_back(n);
  }
  std::string f = Ini(text);
  std::vector<std::string> names;
  EXPECT_EQ(ReadIniSectionNames(f, names), 44);
  EXPECT_EQ(names, expected);

  // A key list cut at the end of the larger buffer keeps only whole names.
  std::string big = "[Big]\n";
  // The names alone need 4000 times 11 characters with their zeros, 44000 in all, so even the key
  // list does not fit.
  for (int i = 0; i < 4000; ++i) big += "key_" + std::to_string(100000 + i) + "=1\n";
  f = Ini(big, "big.ini");
  std::vector<std::string> keys, values;
  int status = -9;
  const int count = ReadIniSection(f, "Big", keys, values, 8000, false, &status);
  EXPECT_EQ(status, kIniSectionKeysCut);
  ASSERT_GT(count, 0);
  // The keys returned must be an unbroken run from the first one. A name cut in the middle would
  // differ here.
  for (int i = 0; i < count; ++i) ASSERT_EQ(keys[i], "key_" + std::to_string(100000 + i));
  EXPECT_EQ(values.back(), "1");
}

TEST_F(SettingsTest, SortIniFileRewritesInNaturalOrder) {
  std::string f = Ini("; comment\n[b]\nx=1\nK10=ten\nNoEquals\nK2=two\n[a]\nlong=" + std::string(1500, 'L') +
                      "\n[S10]\n[S9]\n");
  ASSERT_TRUE(SortIniFile(f));
  std::string text = ReadFile(f);
  // The rewrite keeps only sections and keys that have '='; comments and other lines are lost.
  EXPECT_EQ(text.find("comment"), std::string::npos);
  EXPECT_EQ(text.find("NoEquals"), std::string::npos);
  size_t a = text.find("[a]"), b = text.find("[b]"), s9 = text.find("[S9]"), s10 = text.find("[S10]");
  EXPECT_LT(a, b);
  EXPECT_LT(b, s9);
  EXPECT_LT(s9, s10);
  // Keys are written back as "key = value" with CR LF line ends.
  EXPECT_NE(text.find("x = 1\r\n"), std::string::npos);
  EXPECT_LT(text.find("K2 = two"), text.find("K10 = ten"));
  // Long values survive the rewrite whole.
  EXPECT_EQ(ReadIniString(f, "a", "long").size(), 1023u);
  // ReadIniString cannot show more than 1023 characters, so the full length is checked in the raw
  // text.
  EXPECT_NE(text.find(std::string(1500, 'L')), std::string::npos);

  // The content would be sortable, but under a .txt name the call refuses and leaves the file as
  // it was.
  std::string other = Ini("[b]\nx=1\n[a]\n", "list.txt");
  EXPECT_FALSE(SortIniFile(other));
  EXPECT_EQ(ReadFile(other), "[b]\nx=1\n[a]\n");
}

TEST_F(SettingsTest, RedirectIsFollowedOnce) {
  std::string target = Ini("[REDIRECT]\nREALINIFILE=" + (dir / "third.ini").string() + "\n", "real.ini");
  std::string ini = Ini("[REDIRECT]\nREALINIFILE=" + target + "\n", "Tornix.INI");
  // real.ini itself points on to third.ini. The result is real.ini, so the second redirect is not
  // followed.
  EXPECT_EQ(ResolveIniRedirect(ini), target);
  std::string plain = Ini("[GENERAL]\nUNIT=1\n", "plain.ini");
  EXPECT_EQ(ResolveIniRedirect(plain), plain);
}

TEST_F(SettingsTest, DesignProductIniLookup) {
  fs::path perUser = platform::UserAppData() / "BREVANTA" / "QV_PRO" / "QV_PRO.INI";
  fs::path windows = platform::WindowsFolder() / "QV_PRO.INI";
  WriteFile(windows, "[PATHS]\nSTART_PATH=windows\n");
  char buffer[64];
  // Only the copy in the Windows folder exists yet, so a bare file name falls back to it.
  unsigned n = windows_alias::GetPrivateProfileString("PATHS", "START_PATH", "", buffer, 64, "QV_PRO.INI");
  EXPECT_EQ(std::string(buffer, n), "windows");
  WriteFile(perUser, "[PATHS]\nSTART_PATH=user\n");
  // The same call now finds the per-user file, which goes before the Windows one.
  n = windows_alias::GetPrivateProfileString("PATHS", "START_PATH", "", buffer, 64, "QV_PRO.INI");
  EXPECT_EQ(std::string(buffer, n), "user");
  // A full path skips the lookup.
  std::string full = "C:\\Other\\QV_PRO.INI";
  WriteFile(platform::ToHostPath(full), "[PATHS]\nSTART_PATH=full\n");
  n = windows_alias::GetPrivateProfileString("PATHS", "START_PATH", "", buffer, 64, full.c_str());
  EXPECT_EQ(std::string(buffer, n), "full");
  // A size of 4 leaves room for three characters and the closing zero, so "user" becomes "use" and
  // the returned length is 3.
  n = windows_alias::GetPrivateProfileString("PATHS", "START_PATH", "", buffer, 4, "QV_PRO.INI");
  EXPECT_EQ(std::string(buffer, n), "use");
  // Both lookup places are emptied so that no later test finds these files.
  fs::remove(perUser);
  fs::remove(windows);
}

}  // namespace
}  // namespace core_test
