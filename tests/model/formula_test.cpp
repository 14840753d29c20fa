/*
 * Runs formula texts through a machining's evaluator and checks the number, or the error left in
 * lastErrorKey, Lav.formulaError and a message box. A table covers grammar, functions and names;
 * further tests cover limits, usage flags and extents. GoogleTest builds a new fixture for each
 * test, so each starts with a fresh cut holding the same six parameters, on a bar of length 1000
 * with H 60 and W 80. Within a test the cut keeps its state between calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model_fixture.h"

namespace {

// In failing rows value is not read: the loop compares the result with a literal 0.
struct FormulaCase {
  const char* text;
  double value;
  const char* error;  // nullptr: success
};

class FormulaTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // The fixture base is constructed before this member, so the bar already exists here, and cut is
  // destroyed before the bar.
  FormulaTest() : cut(bar.get()) {
    AddParam(cut, "D", -10, 2);
    AddParam(cut, "R2", 3);
    AddParam(cut, "R", 4);
    AddParam(cut, "HALF", 100, 5);
    AddParam(cut, "WP", 1, 3);
    AddParam(cut, "HP", 1, 4);
    cut.EvaluateFormula();
  }
  QCut cut;
};

TEST_F(FormulaTest, TableOfFormulas) {
  // Worked groupings: 8-2-1 is 8-(2-1) = 7, 8/4*2 is 8/(4*2) = 1, 2+3^2 is (2+3)^2 = 25. By type
  // code, D is -10+1000 = 990 and HALF is 100+1000/2 = 600.
  const FormulaCase cases[] = {
      // Numbers and the missing unary minus.
      {"1.5", 1.5, nullptr},
      {"0-5", -5, nullptr},
      {"-5", 0, "ERR_SINTASSI_FORMULA"},
      {"2*(-5)", 0, "ERR_SINTASSI_FORMULA"},
      {".", 0, "ERR_VAL_NUM"},
      {"2R", 0, "ERR_VAL_NUM_FORMULA"},
      {"R2", 3, nullptr},
      {"R2*R", 12, nullptr},
      // Grouping to the right, power takes everything on its left.
      {"8-2-1", 7, nullptr},
      {"8/4/2", 4, nullptr},
      {"8/4*2", 1, nullptr},
      {"2+3*4", 14, nullptr},
      {"2*3+4", 10, nullptr},
      {"2+3^2", 25, nullptr},
      {"2^3+1", 16, nullptr},
      {"(2+3)*4", 20, nullptr},
      {"(5)", 0, "ERR_PARENTESI"},
      {"(2", 0, "ERR_PARENTESI"},
      {"2+3)", 0, "ERR_PARENTESI"},
      {"2+", 0, "ERR_SINTASSI_FORMULA"},
      // Functions by their first three letters.
      {"SIN[30]", 0.5, nullptr},
      {"COS[0]*XMAX", 1000, nullptr},
      {"SQR[16]", 4, nullptr},
      {"ATA[1]", 0.7853981633974483, nullptr},
      {"ATAN[1]", 0, "ERR_FUNZ_SCONOSCIUTA"},
      {"XMI[7]", 7, nullptr},
      {"XMIN[7]", 0, "ERR_FUNZ_SCONOSCIUTA"},
      {"EXT[3]", 3, nullptr},
      {"X[1]", 0, "ERR_FUNZ_SCONOSCIUTA"},
      {"SIN[SIN[90]*30]", 0.5, nullptr},
      {"SIN[30", 0, "ERR_PAR_QUADRE"},
      // Built-in names of the bar and profile.
      {"XMIN", 0, nullptr},
      {"xmax-20", 980, nullptr},
      {"HMAX", 60, nullptr},
      {"WMAX", 80, nullptr},
      {"HEXT", 60, nullptr},
      {"WEXT", 80, nullptr},
      // Parameters by type code: 2 +L, 5 +L/2, 3 +W, 4 +H.
      {"D", 990, nullptr},
      {"D+5", 995, nullptr},
      {"HALF", 600, nullptr},
      {"WP", 81, nullptr},
      {"HP", 61, nullptr},
      // Lexical errors.
      {"2 + 3", 0, "ERR_OP_SCONOSCIUTO_FORMULA"},
      {"2,3", 0, "ERR_OP_SCONOSCIUTO_FORMULA"},
      {"ABCDEFGHIJK", 0, "ERR_ID_LUNGO_FORMULA"},
      {"FOO", 0, "ERR_VAR_NON_DEF_FORMULA"},
      // A division by zero gives no number for a contour.
      {"1/0", 0, "ERR_VAL_NUM_FORMULA"},
      {"0-1^0.5", 0, "ERR_VAL_NUM_FORMULA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A key left by a failing row would make the next good row fail. formulaError is not cleared
    // here, so the evaluation itself must reset it.
    cut.lastErrorKey.clear();
    double v = cut.EvaluateFormula(c.text);
    if (c.error) {
      EXPECT_EQ(cut.lastErrorKey, c.error);
      EXPECT_EQ(cut.Lav.formulaError, 1);
      EXPECT_EQ(v, 0);
    } else {
      EXPECT_EQ(cut.lastErrorKey, "");
      EXPECT_EQ(cut.Lav.formulaError, 0);
      EXPECT_NEAR(v, c.value, 1e-9);
    }
  }
}

TEST_F(FormulaTest, ErrorsShowTheKeyInAWarningBoxWithTheLavCaption) {
  cut.EvaluateFormula("FOO");
  auto b = boxes->Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].text, "ERR_VAR_NON_DEF_FORMULA");
  EXPECT_EQ(b[0].caption, "ERR_FILE_LAV");
  EXPECT_EQ(b[0].style & platform::MB_ICONMASK, platform::MB_ICONWARNING);
}

TEST_F(FormulaTest, LimitsOfBracketsCallsNumbersAndCells) {
  std::string longBracket = "SIN[" + std::string(127, '1') + "]";
  cut.EvaluateFormula(longBracket);
  EXPECT_EQ(cut.lastErrorKey, "ERR_FORMULA_LUNGA");

  std::string calls;
  // 49 calls fit and a 50th is refused. This text has 344 characters with its final 0, so the 127
  // digits refused above hit a limit on the bracket, not on the whole text.
  for (int i = 0; i < 49; ++i) calls += "XMI[1]+";
  cut.lastErrorKey.clear();
  EXPECT_EQ(cut.EvaluateFormula(calls + "0"), 49);
  EXPECT_EQ(cut.Lav.tempCount, 49);
  cut.EvaluateFormula(calls + "XMI[1]");
  EXPECT_EQ(cut.lastErrorKey, "ERR_FUNZ_ECCESSO");

  cut.EvaluateFormula("1+" + std::string(80, '1'));
  EXPECT_EQ(cut.lastErrorKey, "ERR_VAL_NUM_FORMULA");

  std::string cells;
  for (int i = 0; i < 100; ++i) cells += "1+";
  cut.EvaluateFormula(cells + "1");
  EXPECT_EQ(cut.lastErrorKey, "ERR_FORMULA_LUNGA");
}

TEST_F(FormulaTest, UsageFlagsTellLengthAndProfileDependence) {
  cut.Lav.usageFlags = 0;
  cut.EvaluateFormula("XMAX");
  EXPECT_EQ(cut.Lav.usageFlags, LAV_USES_LENGTH);
  // The length flag from the call before is still set: flags add up until the caller zeroes them.
  cut.EvaluateFormula("HEXT");
  EXPECT_EQ(cut.Lav.usageFlags, LAV_USES_LENGTH | LAV_USES_PROFILE);
}

TEST_F(FormulaTest, ExtentsFollowTheAngleOfTheMachining) {
  cut.alpha = 90;
  // The call without a text follows each change of alpha, before the extents are asked for again.
  cut.EvaluateFormula();
  EXPECT_NEAR(cut.EvaluateFormula("EXTMIN"), 0, 1e-9);
  EXPECT_NEAR(cut.EvaluateFormula("EXTMAX"), 80, 1e-9);
  cut.alpha = 0;
  cut.EvaluateFormula();
  EXPECT_NEAR(cut.EvaluateFormula("EXTMAX"), 60, 1e-9);
}

}  // namespace
