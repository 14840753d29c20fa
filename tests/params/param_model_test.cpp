// The parameter record and table: names, content texts, value texts, renaming and merging.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/params/param_model.h"

using namespace CAMParam;

namespace {

// Appends each row with an empty formula, then lets SetContentText in strict mode decide whether
// the content is a value list or a formula. Names go in unchecked and the result code is dropped,
// which the merge test relies on to build tables with a repeated "Q" or the name "9x".
CParamTable Table(std::initializer_list<std::pair<const char*, const char*>> rows) {
  CParamTable t;
  for (const auto& [name, content] : rows) AppendNewParameter(t, name, "")->SetContentText(content, false, 0);
  return t;
}

}  // namespace

// "max" and "Ang2Dx" are well-formed words and still refused, while "MAXI" passes, so a reserved
// word counts only as the whole name.
TEST(ParamNames, ValidityAndUniqueDefaults) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"Width", true}, {"_1_2", true}, {"a9", true}, {"9a", false}, {"a-b", false},
               {"a b", false}, {"", false},    {"max", false}, {"Ang2Dx", false}, {"MAXI", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidParamName(c.name), c.valid) << c.name;

  // An empty base falls back to "Param", and names compare without case: Param0 and PARAM1 are
  // both taken, so the first free number is 2.
  CParamTable t = Table({{"Param0", "1"}, {"PARAM1", "2"}});
  EXPECT_EQ(MakeUniqueParamName("", t.Parameters), (std::pair<bool, std::string>{true, "Param2"}));
  EXPECT_FALSE(MakeUniqueName("1x", {}).first);
  std::vector<std::string> all;
  // With P0 to P99 taken the search reports failure instead of going on to P100.
  for (int i = 0; i < 100; ++i) all.push_back("P" + std::to_string(i));
  EXPECT_FALSE(MakeUniqueName("P", all).first);
  EXPECT_FALSE(IsNameAvailable(t.Parameters, "param0"));
  EXPECT_TRUE(IsNameAvailable(t.Parameters, "Other"));
}

TEST(ParamContent, ValueListsFormulasAndValueAt) {
  CParameter p;
  EXPECT_EQ(p.Id.size(), 36u);
  EXPECT_EQ(p.SetContentText("1.5;2;3", false, 0), 0);
  EXPECT_EQ(p.ContentType, 1);
  EXPECT_EQ(p.GetContentText(), "1.500; 2.000; 3.000");
  p.DefaultValue = 7;
  // Index 2 is the last of the three values; index 3 lies past the end and falls back to
  // DefaultValue.
  EXPECT_EQ(p.GetValueAt(2), 3);
  EXPECT_EQ(p.GetValueAt(3), 7);
  // Strict refusal keeps the old content; lenient mode puts the default in.
  EXPECT_EQ(p.SetContentText("1;x;3", false, 0), -1);
  EXPECT_EQ(p.Values, (std::vector<double>{1.5, 2, 3}));
  // The trailing separator leaves an empty last item, which strict mode refuses like any other
  // text that is no number.
  EXPECT_EQ(p.SetContentText("1;", false, 0), -1);
  // The 9 put in for "x" is the argument of this call, not the DefaultValue of 7 set above. The
  // result 1 tells a repaired list from a clean 0.
  EXPECT_EQ(p.SetContentText("1;x;3", true, 9), 1);
  EXPECT_EQ(p.Values, (std::vector<double>{1, 9, 3}));
  // A formula empties the value list, so even index 0 now gives DefaultValue.
  EXPECT_EQ(p.SetContentText("A*2", false, 0), 0);
  EXPECT_EQ(p.ContentType, 0);
  EXPECT_TRUE(p.Values.empty());
  EXPECT_EQ(p.GetValueAt(0), 7);
  // Reset clears the contents but keeps the Id, so whatever refers to the parameter by Id still
  // finds it.
  const std::string id = p.Id;
  p.Reset();
  EXPECT_EQ(p.Id, id);
  EXPECT_EQ(p.DefaultValue, 0);
}

TEST(ParamTexts, NumbersBoolsAndLists) {
  EXPECT_EQ(FormatNumber(2.5), "2.500");
  EXPECT_EQ(FormatNumber(0.0004), "0.000");
  EXPECT_EQ(FormatNumber(-1), "-1.000");
  EXPECT_EQ(FormatDecimal(2, 3.14159), "3.14");
  EXPECT_EQ(FormatDecimal(4, 1), "1.0000");
  EXPECT_EQ(ParseNumber(" 12.25 "), (std::pair<bool, double>{true, 12.25}));
  // Parsing must use up the whole text and give a finite number; a decimal comma is refused.
  // ParseIntDefault below is looser and takes the leading digits of "12abc".
  for (const char* bad : {"", "12x", "inf", "-inf", "1,5"}) EXPECT_FALSE(ParseNumber(bad).first) << bad;
  EXPECT_EQ(ParseBool(" true "), (std::pair<bool, bool>{true, true}));
  EXPECT_FALSE(ParseBool("yes").first);
  EXPECT_EQ(ParseIntDefault("12abc"), 12);
  EXPECT_EQ(ParseIntDefault("abc"), 0);
  // Empty text gives no items at all, but a separator at the end does add an empty one.
  EXPECT_TRUE(SplitValueList("").empty());
  EXPECT_EQ(SplitValueList("1;2;"), (std::vector<std::string>{"1", "2", ""}));
}

// Code 0 is a name in brackets with an optional number, 1 a name followed by text that is no
// number, and -1 no usable name. A unit after the number is skipped without conversion, so "3 in"
// stays 3.
TEST(ParamValueTexts, BracketedNames) {
  struct Case {
    const char* text;
    int code;
    const char* name;
    double number;
  } cases[] = {
      {"[Depth] 5mm", 0, "Depth", 5},  {"[ Depth ]", 0, "Depth", 0},  {"[Depth]+2.5", 0, "Depth", 2.5},
      {"[Depth] 3 in", 0, "Depth", 3}, {"[Depth]abc", 1, "Depth", 0}, {"Depth", -1, "", 0},
      {"[]", -1, "", 0},               {"[D", -1, "", 0},
  };
  for (const Case& c : cases) {
    const ParamValueText v = ParseParamValueText(c.text);
    EXPECT_EQ(v.code, c.code) << c.text;
    if (c.code >= 0) EXPECT_EQ(v.name, c.name) << c.text;
    EXPECT_EQ(v.number, c.number) << c.text;
  }
  // The default stands in for the number only where the text after the brackets cannot be read, as
  // with code 1.
  EXPECT_EQ(ParseParamValueTextDefault("[Depth]abc", 4).number, 4);
}

TEST(ParamTable, RenameMoveRemoveAndCopies) {
  CParamTable t = Table({{"A", "1"}, {"X", "A+AB*A_1+a"}});
  // The count is of replaced occurrences, not of formulas: the first "A" and the last "a" of one
  // formula make 2. AB and A_1 are whole names of their own and stay.
  EXPECT_EQ(RenameInAllFormulas(t.Parameters, "A", "B"), 2);
  EXPECT_EQ(t.At(1).Formula, "B+AB*A_1+B");
  const std::string first = t.At(0).Id;
  EXPECT_TRUE(MoveParameterDown(t.Parameters, first));
  // In a table of two rows the first move already made it the last, so there is nowhere further to
  // go.
  EXPECT_FALSE(MoveParameterDown(t.Parameters, first));
  EXPECT_FALSE(MoveParameterDown(t.Parameters, "absent"));
  // The copy constructor makes new records but keeps their Ids, whereas CopyParameters with false
  // gives each copy a new Id.
  CParamTable copy(t);
  EXPECT_EQ(copy.At(1).Id, first);
  EXPECT_NE(&copy.At(1), &t.At(1));
  EXPECT_TRUE(RemoveParameterById(t, first));
  EXPECT_FALSE(RemoveParameterById(t, first));
  EXPECT_EQ(t.Size(), 1u);
  // Removal must shrink the owning list together with the visible one.
  EXPECT_EQ(t.Owned.size(), 1u);
  CParamTable fresh;
  CopyParameters(fresh, copy.Parameters, false);
  EXPECT_NE(fresh.At(0).Id, copy.At(0).Id);
  EXPECT_EQ(fresh.At(0).Name, copy.At(0).Name);
}

TEST(ParamTable, MergeRenamesClashesAndRefusesDuplicates) {
  CParamTable target = Table({{"W", "10"}});
  CParamTable source = Table({{"W", "5"}, {"H", "W*2"}});
  CParamTable renamed;
  MergeParameterTables(target, source, &renamed);
  ASSERT_EQ(target.Size(), 3u);
  EXPECT_EQ(target.At(1).Name, "W__0");
  // The formula follows the rename, so H still doubles the W it came with (5) and not the target's
  // W (10).
  EXPECT_EQ(target.At(2).Formula, "W__0*2");
  EXPECT_NE(target.At(1).Id, source.At(0).Id);
  ASSERT_EQ(renamed.Size(), 1u);
  EXPECT_EQ(renamed.At(0).Id, target.At(1).Id);

  // The target is empty here, so the clash lies within the source itself, and that is refused
  // rather than renamed.
  CParamTable twice = Table({{"Q", "1"}, {"Q", "2"}});
  CParamTable other;
  EXPECT_THROW(MergeParameterTables(other, twice, nullptr), std::runtime_error);
  CParamTable digit = Table({{"9x", "1"}});
  EXPECT_THROW(MergeParameterTables(other, digit, nullptr), std::runtime_error);
}

TEST(ParamTable, UpdateOrAppendByName) {
  CParamTable table = Table({{"A", "1"}, {"B", "2"}});
  const std::string idA = table.At(0).Id;
  CParamTable source = Table({{"a", "7"}, {"C", "3"}});
  CParamTable replaced;
  // "a" matches "A" without regard to case: the row keeps its Id and takes the new content, and
  // its old content goes to replaced. "C" has no match and is appended under a new Id.
  UpdateOrAppendByName(table, source.Parameters, replaced);
  ASSERT_EQ(table.Size(), 3u);
  EXPECT_EQ(table.At(0).Id, idA);
  EXPECT_EQ(table.At(0).Formula, "7");
  EXPECT_EQ(table.At(2).Name, "C");
  EXPECT_NE(table.At(2).Id, source.At(1).Id);
  ASSERT_EQ(replaced.Size(), 1u);
  EXPECT_EQ(replaced.At(0).Formula, "1");
}
