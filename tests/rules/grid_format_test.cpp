// Cell texts of the rules grids and the folder scan of the rule list's filters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "rules/data/folder_scanner.h"
#include "rules/data/grid_format.h"

using namespace BVT_Lib;

namespace {

struct FormatCase {
  int kind;
  const char* format;
  DbValue nullValue;
  DbValue value;
  const char* text;
};

TEST(GridFormat, ValuesByKindFormatAndNull) {
  const FormatCase cases[] = {
      {kGridBool, "Yes|No", {}, DbValue::Bool(true), "Yes"},
      {kGridBool, "Yes|No", {}, DbValue::Int(0), "No"},
      {kGridBool, "Yes", {}, DbValue::Bool(true), "True"},
      {kGridBool, "a|b|c", {}, DbValue::Bool(false), "False"},
      {kGridBool, "Yes|No", {}, DbValue::Text("true"), "Yes"},
      {kGridInt, "%05ld", {}, DbValue::Int(42), "00042"},
      {kGridInt, "", {}, DbValue::Int(42), "42"},
      {kGridInt, "  %d mm ", {}, DbValue::Real(41.6), "42 mm"},
      {kGridInt, "%s", {}, DbValue::Int(7), "7"},          // not a number placeholder: plain
      {kGridInt, "%d %d", {}, DbValue::Int(7), "7"},       // two placeholders: plain
      {kGridInt, "%*d", {}, DbValue::Int(7), "7"},         // width from an argument: plain
      {kGridInt, "100%% %d", {}, DbValue::Int(7), "100% 7"},
      {kGridImage, "", {}, DbValue::Int(2), "2"},
      {kGridReal, "", {}, DbValue::Real(1.5), "1.500000"},
      {kGridReal, "%.2f", {}, DbValue::Text("2.345"), "2.35"},
      {kGridReal, "%ld", {}, DbValue::Real(1.5), "1.500000"},  // an integer placeholder for a real
      {kGridText, "%d", {}, DbValue::Int(3), "3"},
      {kGridText, "", DbValue::Text("<N>"), DbValue::Null(), "<N>"},
      {kGridText, "", {}, DbValue::Null(), ""},
      {kGridText, "", DbValue::Int(5), DbValue::Null(), ""},
      {kGridInt, "%03d", DbValue::Int(5), DbValue::Null(), "005"},
      {kGridInt, "", DbValue::Text("-"), DbValue::Null(), "-"},
      {kGridInt, "", {}, DbValue::Null(), ""},
      {kGridBool, "on|off", DbValue::Int(1), DbValue::Null(), "on"},
      {kGridReal, "", DbValue::Bool(true), DbValue::Null(), "-1.000000"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatGridValue(c.kind, c.format, c.nullValue, c.value), c.text)
        << "kind " << c.kind << " format '" << c.format << "'";
}

TEST(GridFormat, NumbersIgnoreTheProcessLocale) {
  const char* was = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = was ? was : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "it_IT.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  EXPECT_EQ(FormatGridValue(kGridReal, "%.1f", {}, DbValue::Real(2.25)), "2.2");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(GridFormat, WordInANumberColumnIsAConversionError) {
  EXPECT_THROW(FormatGridValue(kGridInt, "", {}, DbValue::Text("abc")), DbValueConversionError);
  EXPECT_THROW(FormatGridValue(kGridBool, "", {}, DbValue::Text("maybe")), DbValueConversionError);
  // A null value that does not convert shows nothing instead.
  EXPECT_EQ(FormatGridValue(kGridInt, "", DbValue::Bool(true), DbValue::Null()), "-1");
}

TEST(GridFormat, SplitAtSeparator) {
  struct Case {
    const char* text;
    const char* marker;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a|b", "", {"a", "b"}},
      {"a|b|", "", {"a", "b", ""}},
      {"|", "", {"", ""}},
      {"", "", {}},
      {"", "x", {}},
      {"abc", "abc", {}},
      {"a||b", "", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out{"old"};
    StringArray_FromStream(c.text, "|", c.marker, &out);
    EXPECT_EQ(out, c.pieces) << "'" << c.text << "'";
  }
  std::vector<std::string> out;
  EXPECT_THROW(StringArray_FromStream("a", "", "", &out), std::invalid_argument);
  EXPECT_THROW(StringArray_FromStream("a", "|", "", nullptr), std::invalid_argument);
}

class FolderScan : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("tornix_scan_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    Make("A.ldt");
    Make("b.DXF");
    Make(".hidden.ldt");
    Make("ro.ldt");
    ::chmod((root_ / "ro.ldt").c_str(), 0444);
    Make("S1/p1.ldt");
    Make("S1/deep/p2.ldt");
    Make("S2.x/q.ldt");
    std::filesystem::create_directories(root_ / ".cache");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Make(const std::string& name) {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << "x";
  }
  std::vector<std::string> Scan(const FolderFileScanner& s, bool recursive) {
    std::vector<std::string> out{"stale"};
    s.Scan(root_.string(), recursive, out);
    return out;
  }
  std::filesystem::path root_;
};

TEST_F(FolderScan, FilesFoldersMaskAndAttributes) {
  FolderFileScanner files;
  EXPECT_EQ(Scan(files, false), (std::vector<std::string>{".hidden.ldt", "A.ldt", "b.DXF", "ro.ldt"}));
  EXPECT_EQ(Scan(files, true), (std::vector<std::string>{".hidden.ldt", "A.ldt", "p2.ldt", "p1.ldt", "q.ldt",
                                                         "b.DXF", "ro.ldt"}));
  FolderFileScanner folders;
  folders.folders = true;
  EXPECT_EQ(Scan(folders, true), (std::vector<std::string>{".cache", "S1", "deep", "S2.x"}));
  folders.hidden = FolderFileScanner::kMustNotHave;
  EXPECT_EQ(Scan(folders, false), (std::vector<std::string>{"S1", "S2.x"}));

  FolderFileScanner masked;
  masked.mask = "*.LDT";
  masked.hidden = FolderFileScanner::kMustNotHave;
  EXPECT_EQ(Scan(masked, false), (std::vector<std::string>{"A.ldt", "ro.ldt"}));
  masked.readOnly = FolderFileScanner::kMustNotHave;
  EXPECT_EQ(Scan(masked, false), (std::vector<std::string>{"A.ldt"}));
  FolderFileScanner readOnly;
  readOnly.readOnly = FolderFileScanner::kMustHave;
  EXPECT_EQ(Scan(readOnly, false), (std::vector<std::string>{"ro.ldt"}));
  FolderFileScanner normal;
  normal.normal = FolderFileScanner::kMustHave;
  normal.mask = "?.*";
  EXPECT_EQ(Scan(normal, false), (std::vector<std::string>{"A.ldt", "b.DXF"}));
  FolderFileScanner archive;  // no file here carries it
  archive.archive = FolderFileScanner::kMustHave;
  EXPECT_TRUE(Scan(archive, true).empty());
}

TEST_F(FolderScan, BlankOrMissingFolderListsNothing) {
  FolderFileScanner s;
  std::vector<std::string> out{"stale"};
  s.Scan("  ", true, out);
  EXPECT_TRUE(out.empty());
  out = {"stale"};
  s.Scan((root_ / "none").string(), true, out);
  EXPECT_TRUE(out.empty());
  out = {"stale"};
  s.Scan((root_ / "A.ldt").string(), true, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
