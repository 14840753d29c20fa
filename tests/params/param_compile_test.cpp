// Compilation of parameter tables: keywords of the piece, earlier parameters only, the range
// check, statuses that spread downwards, and feet and inch notation.
#include <gtest/gtest.h>

#include "model/params/param_compile.h"
#include "model/qbar.h"

using namespace CAMParam;

namespace {

// One parameter as a test writes it down. Both pointers refer to string literals, so a Row owns no
// text.
struct Row {
  const char* name;
  const char* content;
};

// Appends after whatever the table already holds, so filling row by row gives the same table as
// one call. The order of the rows matters, because a formula can only use parameters above it.
void Fill(CParamTable& t, std::initializer_list<Row> rows) {
  for (const Row& r : rows) AppendNewParameter(t, r.name, "")->SetContentText(r.content, false, 0);
}

}  // namespace

TEST(ParamCompile, OrderKeywordsAndStatuses) {
  QBar bar;  // length 500, angles 90
  bar.width = 60;
  bar.height = 80;
  // The results and statuses are read by row index, so each must have as many entries as rows.
  // With the bar, W is 30 + 80 + 90 = 200; without one, MAX/2 still compiles and gives 0.
  struct Case {
    std::vector<Row> rows;
    bool owned;           // compiled for the bar
    bool ok;
    std::vector<double> results;
    std::vector<unsigned> statuses;
  } cases[] = {
      {{{"A", "10"}, {"B", "A*2"}}, false, true, {10, 20}, {1, 1}},
      {{{"B", "A*2"}, {"A", "10"}}, false, false, {0, 10}, {100, 1}},
      {{{"S", "S+1"}}, false, false, {0}, {100}},
      {{{"H", "MAX/2"}, {"M", "mid"}, {"W", "WMID+HMAX+ANG1SX"}}, true, true, {250, 250, 200}, {1, 1, 1}},
      {{{"H", "MAX/2"}, {"A", "ANG2DX"}}, false, true, {0, 0}, {1, 1}},
      {{{"L", "3; 4"}}, false, true, {3}, {1}},
      {{{"E", ""}}, false, false, {0}, {100}},
      {{{"E", "  "}, {"F", "E+1"}}, false, false, {0, 0}, {100, 100}},
      {{{"U", "Unknown*2"}}, false, false, {0}, {100}},
      {{{"F", "1' + 6\""}}, false, true, {457.2}, {1}},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    CParamTable t(c.owned ? &bar : nullptr);
    for (const Row& r : c.rows) Fill(t, {r});
    EXPECT_EQ(CompileParams(t), c.ok) << k;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_NEAR(t.At(i).Result, c.results[i], 1e-9) << k << " " << i;
      EXPECT_EQ(t.At(i).Status, c.statuses[i]) << k << " " << i;
    }
  }
}

// C gives 120, above its limit of 100, so its result becomes the default 50, and D computes 50 + 1
// = 51 from that replacement and takes over the violation status. A violation does not make the
// compilation fail.
TEST(ParamCompile, RangeCheckUsesDefaultAndSpreads) {
  CParamTable t;
  Fill(t, {{"C", "120"}, {"D", "C+1"}, {"Edge", "100"}, {"L", "500"}});
  for (size_t i : {0u, 2u}) {
    CParameter& p = t.At(i);
    p.ConstraintsEnabled = true;
    p.MinValue = 0, p.MaxValue = 100, p.DefaultValue = 50;
  }
  // Replaces the formula with a one-value list. No limits are set for it, so a range check would
  // have refused 500.
  t.At(3).SetValues({500});
  t.At(3).ConstraintsEnabled = true;  // lists are never range-checked
  EXPECT_TRUE(CompileParams(t));
  EXPECT_EQ(t.At(0).Status, kConstraintsViolation);
  EXPECT_EQ(t.At(0).Result, 50);
  EXPECT_EQ(t.At(1).Status, kConstraintsViolation);
  EXPECT_EQ(t.At(1).Result, 51);
  EXPECT_EQ(t.At(2).Status, kCompiled);  // equal to the limit passes
  EXPECT_EQ(t.At(3).Status, kCompiled);
  // An unknown content type fails without a status.
  t.At(2).ContentType = 5;
  EXPECT_FALSE(CompileParams(t));
  // Edge was compiled in the first run, so this also shows that a second run does not keep the old
  // status.
  EXPECT_EQ(t.At(2).Status, kNotCompiled);
}

// Text goes in and text comes out, with no table involved. A number directly followed by a mark
// becomes millimetres with two decimals, so 1.5' gives 1.5 * 304.8 = 457.20, and the rest of the
// formula stays as typed. A mark after a name, or one with digits right behind it as in 5'6, is
// left alone.
TEST(ParamCompile, ImperialNotation) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"2'", "609.60"}, {"10\"", "254.00"}, {"5'6", "5'6"},
               {"1' + 6\"", "304.80 + 152.40"}, {"A+3", "A+3"}, {"x'", "x'"}, {"1.5'*2", "457.20*2"}};
  for (const Case& c : cases) EXPECT_EQ(ConvertImperialNotation(c.in), c.out) << c.in;
}
