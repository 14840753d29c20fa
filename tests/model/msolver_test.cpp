/*
 * Tests a solver that works on a formula text with named variables and returns 1 with a number in
 * result, or -1. The first table checks values and refusals, the second test follows variables
 * through several formulas on one solver, and the third reads the trace lines written when a zero
 * stands in for a missing number. That last test swaps the global runtime data and the debug sink
 * and has to put both back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "model/msolver.h"

namespace {

// value is compared only in rows whose result is 1.
struct SolveCase {
  const char* formula;
  int result;
  double value;
};

double Solve(const char* f, int* r, std::initializer_list<std::pair<const char*, double>> vars = {}) {
  MSolver s;
  s.SetFormula(f, true);
  for (auto [n, v] : vars) s.SetVariable(n, v);
  *r = s.Solve();
  // After solving, the solver must still return the whole text in upper case, so the reduction may
  // not eat into the stored formula.
  EXPECT_EQ(s.GetFormula(), [&] {
    std::string u = f;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }());
  return s.result;
}

TEST(MSolverTest, TableOfFormulas) {
  // Equal operators group to the left, so 2**3**2 is (2**3)**2 = 64, not 512. PI is a function
  // that multiplies its argument, so a bare PI*2 fails, yet (1)+PI*2 takes the argument as 0 and
  // gives 1. In 2*(3-) the missing operand is 0, which gives 2*3 = 6.
  const SolveCase cases[] = {
      {"2+3*4", 1, 14},
      {"2**3**2", 1, 64},
      {"8//3", 1, 2},
      {"-2*3", 1, -6},
      {"3-2*4", 1, -5},
      {"2*-3", 1, -6},
      {"5--3", 1, 8},
      {"(1+2)*(3+4)", 1, 21},
      {"SIN(30)", 1, 0.5},
      {"cos(60)", 1, 0.5},
      {"ACOS(0.5)", 1, 60},
      {"PI(2)", 1, 6.283185307179586},
      {"ABS(-3)", 1, 3},
      {"SQRT(16)", 1, 4},
      {"SIN(COS(0))", 1, std::sin(0.017453292)},
      {"PI*2", -1, 0},
      {"1,5+1", -1, 0},
      {"(1+2", -1, 0},
      {")1(", -1, 0},
      {"FOO+1", -1, 0},
      // Stored piece parameters rely on these zeros.
      {"10/0", 1, 0},
      {"(1)+PI*2", 1, 1},
      {"*5", 1, 0},
      {"5*", 1, 0},
      {"2*(3-)", 1, 6},
      // An infinite or unprintable value, and a text no step can shorten.
      {"10**400", -1, 0},
      {"10**300", -1, 0},
      {"+-5", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    int r;
    double v = Solve(c.formula, &r);
    EXPECT_EQ(r, c.result);
    if (r == 1) {
      EXPECT_NEAR(v, c.value, 1e-5);  // the degree factor has 9 digits
    }
  }
}

TEST(MSolverTest, VariablesAndUnknownNames) {
  MSolver s;
  // Names are trimmed and put in upper case, and they are matched whole, so L does not answer for
  // L2 below. Variables survive a change of formula: L is still 100 in SIN(A)+L, which gives 1+100
  // for A = 90.
  s.SetVariable("  l ", 100);
  s.SetFormula("L/2", true);
  ASSERT_EQ(s.Solve(), 1);
  EXPECT_EQ(s.result, 50);
  s.SetFormula("L2/2", true);
  EXPECT_EQ(s.Solve(), -1);
  EXPECT_EQ(s.GetFirstUnknownVariable(), "L2");
  s.SetFormula("SIN(A)+L", true);
  EXPECT_EQ(s.GetFirstUnknownVariable(), "A");
  s.SetVariable("A", 90);
  EXPECT_EQ(s.GetFirstUnknownVariable(), std::nullopt);
  ASSERT_EQ(s.Solve(), 1);
  EXPECT_NEAR(s.result, 101, 1e-6);
  s.SetVariable("A", 30);  // an existing name takes the new value
  ASSERT_EQ(s.Solve(), 1);
  EXPECT_NEAR(s.result, 100.5, 1e-6);
  s.SetFormula("", true);  // an empty text keeps the formula
  EXPECT_EQ(s.GetFormula(), "SIN(A)+L");
  s.SetVariable("T", 1e-40);
  s.SetFormula("T+1", true);
  ASSERT_EQ(s.Solve(), 1);
  EXPECT_EQ(s.result, 1);  // printed with 30 decimals, 1e-40 is 0
  std::vector<std::string> names;
  MSolver::GetFunctionNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"ACOS", "ASIN", "ATAN", "COS", "SIN", "TAN", "PI",
                                             "SQRT", "ABS"}));
}

// A zero taken where the formula gave no number leaves a trace line naming the formula.
TEST(MSolverTest, ZerosInPlaceOfMissingNumbersAreTraced) {
  CTornixRuntimeData data("/tmp/", "/tmp/none.ini");
  // The trace lines are expected with the debug level at 1.
  data.DebugLevel = 1;
  CTornixRuntimeData* previous = cpdata;
  cpdata = &data;
  std::vector<std::string> lines;
  SetDebugOutputSink([&](std::string_view t) { lines.emplace_back(t); });
  const struct {
    const char* formula;
    std::vector<std::string> lines;
  } cases[] = {
      {"10/0", {"MSolver: 10/0: division by zero gives 0"}},
      {"(1)+PI*2", {"MSolver: (1)+PI*2: function argument taken as 0"}},
      {"5*", {"MSolver: 5*: missing operand taken as 0"}},
      {"*5", {"MSolver: *5: no number left, taken as 0"}},
      {"+-5",
       {"MSolver: +-5: missing operand taken as 0", "MSolver: +-5: missing operand taken as 0",
        "MSolver: +-5: cannot be reduced"}},
      {"2*(3+4)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // The sink keeps appending to the same vector, so each row starts by emptying it.
    lines.clear();
    MSolver s;
    s.SetFormula(c.formula, true);
    s.Solve();
    EXPECT_EQ(lines, c.lines);
  }
  // The sink holds a reference to the local vector, and cpdata points to a local object; both must
  // be released before the test ends. The loop uses EXPECT, so a failing row still gets here.
  SetDebugOutputSink(nullptr);
  cpdata = previous;
}

}  // namespace
