// Variable values in the output list fit their field: a value whose "%lg" text is longer is
// written with fewer digits instead of being cut into another number.
#include <gtest/gtest.h>

#include <cmath>

#include "document/program_output.h"
#include "print/lists/dlw_records.h"

namespace {

TEST(ListValues, EveryValueFitsItsFieldAndReadsBackClose) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1850, "1850"},          {0.5, "0.5"},          {-2.25, "-2.25"},       {1234.5678, "1234.57"},
      {-1.23457e-05, "-1.235e-05"}, {123456789, "1.2346e+08"}, {-0.000123456, "-0.0001235"}, {0, "0"},
  };
  for (const auto& c : cases) {
    const std::string text = document::ListValueText(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_LE(text.size(), 10u);
    double back = 0;
    ASSERT_TRUE(lists::ParseListNumber(text, back)) << text;
    EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-3) << text;
  }
}

}  // namespace
