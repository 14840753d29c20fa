/*
 * Runs the number parsers and formatters on the same input as strtod, strtol, sscanf and snprintf
 * and compares the results, so most expected values come from the host's C library at run time.
 * Whole-string and ini parsing have no such counterpart and are checked against literals, as are
 * the tolerance comparisons, rounding and sorting. Nothing here calls setlocale, so the process
 * keeps the C locale it starts in, with a point as decimal separator.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/numbers.h"
#include "platform/reals.h"

namespace {

using namespace platform;

// The C library's own answers in the C locale are the reference.
TEST(Numbers, ParsingFollowsStrtodAndStrtol) {
  const char* texts[] = {"12.5",  "  -7.25xyz", "+3",   ".5",       "1.",     "1e3",
                         "1e",    "1.5e+",      "-0",   "abc",      "",       "+-1",
                         "0x1p3", "0x",         "inf",  "-Infinity", "1e400", "-1e400",
                         "1e-400", "4.9e-324",  "\t\n 8", "2,5"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    char* end = nullptr;
    const double expected = std::strtod(t, &end);
    size_t used = 0;
    const double got = ParseRealPrefix(t, &used);
    // The length counts leading white space and is 0 when nothing converts: "  -7.25xyz" gives 7,
    // "1e" gives 1 because an exponent without digits stays unread, and "2,5" stops at the comma.
    EXPECT_EQ(used, static_cast<size_t>(end - t));
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, expected);
      // -0 and 0 compare equal, so only the sign bit shows that "-0" kept its sign.
      EXPECT_EQ(std::signbit(got), std::signbit(expected));
    }
  }
  EXPECT_TRUE(std::isnan(ParseReal("nan")));
  const char* integers[] = {"42", "  -17 apples", "+8", "x", "", "- 1", "99999999999999999999",
                            "-99999999999999999999", "2147483648", "12.9"};
  for (const char* t : integers) {
    SCOPED_TRACE(t);
    char* end = nullptr;
    const long expected = std::strtol(t, &end, 10);
    size_t used = 0;
    // Out of range, strtol clamps to LONG_MAX or LONG_MIN yet still consumes every digit, and the
    // parser must do both. "- 1" consumes nothing, as the sign has to touch the digits.
    EXPECT_EQ(ParseLongPrefix(t, &used), expected);
    EXPECT_EQ(used, static_cast<size_t>(end - t));
  }
}

TEST(Numbers, DottedIntegersAsSscanfReadsThem) {
  for (const char* text : {"5.0.12", "6.1.0-18-amd64", "5.0", "5 .0.1", "x", " 4. 2.1", "-3.+4.7"}) {
    SCOPED_TRACE(text);
    int parts[3] = {0, 0, 0}, expected[3] = {0, 0, 0};
    const int read = std::sscanf(text, "%d.%d.%d", &expected[0], &expected[1], &expected[2]);
    // sscanf returns a negative EOF when input ends before the first conversion; the parser
    // reports 0 instead. "5 .0.1" reads one part, because the literal point does not skip a space,
    // while " 4. 2.1" reads three, because %d does.
    EXPECT_EQ(ParseDottedIntegers(text, parts, 3), read < 0 ? 0 : read);
    EXPECT_EQ(std::vector<int>(parts, parts + 3), std::vector<int>(expected, expected + 3));
  }
}

TEST(Numbers, WholeAndIniReals) {
  double v = 0;
  EXPECT_TRUE(ParseWholeReal(" 1.25 ", v));
  EXPECT_EQ(v, 1.25);
  EXPECT_FALSE(ParseWholeReal("1.25x", v));
  EXPECT_FALSE(ParseWholeReal("", v));
  // Empty text yields the default, but text that is no number yields 0, not the default.
  EXPECT_EQ(ParseIniReal("", 4.5), 4.5);
  EXPECT_EQ(ParseIniReal("2,75", 0), 2.75);
  EXPECT_EQ(ParseIniReal("x", 4.5), 0);
  EXPECT_EQ(ParseIniReal(std::string(127, ' ') + "9", 1), 0);  // beyond the reader's buffer
}

TEST(Numbers, FormattingMatchesPrintf) {
  const double values[] = {0.0, -0.0, 1.5, -2.25, 12.5, 0.1, 1e-7, 123456789.125, 1e21, -1e300,
                           DBL_MAX, DBL_MIN, 2.5, 0.125, 1e15, 123456.0, INFINITY, -INFINITY};
  // The longest result is DBL_MAX with 30 decimals: 309 digits, the point and 30 more make 340
  // characters.
  char buffer[400];
  for (double x : values) {
    SCOPED_TRACE(x);
    for (int decimals : {0, 2, 3, 4, 6, 30}) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
      EXPECT_EQ(FormatFixed(x, decimals), buffer);
    }
    for (int precision : {0, 1, 6, 15, 17}) {
      std::snprintf(buffer, sizeof buffer, "%.*g", precision, x);
      EXPECT_EQ(FormatGeneral(x, precision), buffer);
      std::snprintf(buffer, sizeof buffer, "%+.*g", precision, x);
      EXPECT_EQ(FormatGeneral(x, precision, true), buffer);
    }
  }
  std::snprintf(buffer, sizeof buffer, "%f", 7.0);
  EXPECT_EQ(FormatFixed(7.0), buffer);
  // printf treats a negative precision as if it were left out, so -1 means six decimals.
  std::snprintf(buffer, sizeof buffer, "%.*f", -1, 7.0);
  EXPECT_EQ(FormatFixed(7.0, -1), buffer);
}

TEST(Reals, ComparisonsRoundingAndSorting) {
  EXPECT_TRUE(RealEqual(4, 1.00001, 1.0));
  EXPECT_FALSE(RealEqual(4, 1.0002, 1.0));
  EXPECT_TRUE(RealEqual(-1, 14, 10));  // a negative count widens the tolerance
  // Subtracting equal infinities gives NaN, so a test on the difference alone would fail here.
  EXPECT_TRUE(RealEqual(4, INFINITY, INFINITY));
  EXPECT_FALSE(RealEqual(4, NAN, 0));
  EXPECT_TRUE(RealLess(2, 1.0, 1.02));
  EXPECT_FALSE(RealLess(2, 1.0, 1.001));
  EXPECT_EQ(RoundToDecimals(2, 2.675), 2.67);  // the stored binary value is below 2.675
  EXPECT_EQ(RoundToDecimals(2, -2.505001), -2.51);
  EXPECT_EQ(RoundToDecimals(3, 0.0004), 0.0);
  EXPECT_EQ(PowerOfTen(-3), 1000.0);
  std::vector<double> v{3, 1, 2};
  std::vector<int> order;
  EXPECT_EQ(SortRealArray(v, &order, false, 4), 3);
  // The order holds each sorted value's former index: 1 came from index 1, 2 from index 2 and 3
  // from index 0.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
}

}  // namespace
