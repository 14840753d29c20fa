// Natural order, text lists, reals, plane geometry, the stream cipher and GUID texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/guid.h"
#include "core/plane_geometry.h"
#include "core/reals.h"
#include "core/stream_cipher.h"
#include "core/string_lists.h"

namespace {

// Compares small calculation and text functions with tables of inputs and exact results, most of
// them edge cases such as ties, empty input, zero lengths and values outside the integer range.
// The functions take all their data as arguments, apart from the number generator and the cipher,
// which remember their last vector and installed key between calls. In those two tests the order
// of the calls matters.
TEST(SourceRef, Forms) {
  EXPECT_EQ(FormatSourceRef("Bad value", "", -1), "Bad value");
  EXPECT_EQ(FormatSourceRef("Bad value", "f", 12), "Bad value [f, line 12]");
  EXPECT_EQ(FormatSourceRef("Bad value", "", 0), "Bad value [, line 0]");
  EXPECT_EQ(FormatMethodError("Load", "not found"), "Load: not found");
  EXPECT_EQ(FormatErrorText("Run", "x", "r.cpp", 3), "Run: x [r.cpp, line 3]");
}

TEST(NaturalOrder, Comparisons) {
  struct Case {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"x2", "x10", -1}, {"x10", "x2", 1}, {"A_1", "A_2", -1}, {"A_2", "A_1", 1},
      {"abc", "ABC", 0}, {"a 1", "a1", 0}, {"x_1", "xa", -1}, {"X1", "x1", 0},
      {"1.05", "1.5", -1}, {"", "", 0}, {"a", "", 1}, {"\xE9", "e", -1},  // above 127 sorts first
  };
  // The result must be exactly -1, 0 or 1. Case and blanks are ignored, and 1.05 sorts before 1.5
  // although 05 and 5 are the same number.
  for (const Case& c : cases) EXPECT_EQ(strnatcmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(NaturalOrder, SortArray) {
  std::vector<std::string> v = {"S10", "S9", "S_1"};
  SortStringArrayNatural(v);
  // The underscore sorts ahead of digits, though its character code is higher than theirs.
  EXPECT_EQ(v, (std::vector<std::string>{"S_1", "S9", "S10"}));
}

TEST(TextLists, TokenizeJoinSplit) {
  std::vector<std::string> out;
  // A separator at the end adds an empty last item. The second argument is the text that stands
  // for an empty list, as the "-" case below shows.
  TokenizeString(";", "-", out, "a;b;");
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", ""}));
  TokenizeString(";", "-", out, ";");
  EXPECT_EQ(out, (std::vector<std::string>{"", ""}));
  TokenizeString(";", "-", out, "-");
  EXPECT_TRUE(out.empty());
  // An empty separator cannot split, so the whole text is the only item.
  TokenizeString("", "-", out, "a;b");
  EXPECT_EQ(out, (std::vector<std::string>{"a;b"}));
  TokenizeString("::", "-", out, "a::b");
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TokenizeStringSafe("a", ";", "-", nullptr), 0);

  // The separator is added only once the result holds text, so the leading empty item vanishes
  // while the middle one below stays visible.
  EXPECT_EQ(JoinStringArray({"", "b"}, ",", "d"), "b");
  EXPECT_EQ(JoinStringArray({}, ",", "d"), "d");
  EXPECT_EQ(JoinStringArray({"a", "", "c"}, ",", ""), "a,,c");

  EXPECT_EQ(SplitString("a||b", "|", out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitString("   ", "|", out), 0);
  // Unlike TokenizeString, the items are trimmed and the separator at the end adds none.
  EXPECT_EQ(SplitString(" x : y: ", ":", out), 2);
  EXPECT_EQ(out, (std::vector<std::string>{"x", "y"}));
  std::vector<double> reals;
  // With true, empty and non-numeric items count as 0 and keep their places; with false the empty
  // item is left out.
  EXPECT_EQ(SplitStringToReals("1.5||abc|2", "|", reals, true), 4);
  EXPECT_EQ(reals, (std::vector<double>{1.5, 0, 0, 2}));
  EXPECT_EQ(SplitStringToReals("1.5||2", "|", reals, false), 2);

  // The exact spelling at index 1 is returned, not "A" at index 0, which differs only in case.
  EXPECT_EQ(FindStringNoCase({"A", "a", "B"}, "a"), 1);
  EXPECT_EQ(FindStringNoCase({"A"}, "c"), -1);
  EXPECT_TRUE(StringArrayContains({"A", "b"}, "b"));
  EXPECT_FALSE(StringArrayContains({"A", "b"}, "a"));
}

TEST(TextLists, NextFreeNumber) {
  int ok = 0;
  std::vector<int> used = {1, 2, 3, 5};
  EXPECT_EQ(GetNextFreeNumber(ok, &used), 4);
  EXPECT_EQ(ok, 1);
  // A null vector continues with the numbers given before: 4 has just been handed out and 5 is in
  // use, so 6 follows.
  EXPECT_EQ(GetNextFreeNumber(ok, nullptr), 6);
  std::vector<int> none;
  // The third argument is the number to start after, so the first candidate is 11.
  EXPECT_EQ(GetNextFreeNumber(ok, &none, 10), 11);
  // A run of more than 100000 used numbers exhausts the generator until a new vector comes.
  std::vector<int> full;
  for (int i = 1; i <= 100002; ++i) full.push_back(i);
  EXPECT_EQ(GetNextFreeNumber(ok, &full), 0);
  EXPECT_EQ(ok, 0);
  // Asking again without a vector does not start a new search; the failure stays until the next
  // call brings one.
  EXPECT_EQ(GetNextFreeNumber(ok, nullptr), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(GetNextFreeNumber(ok, &used), 4);
  EXPECT_EQ(ok, 1);
}

TEST(Reals, ComparisonTable) {
  // n is a number of decimals and gives the tolerance: 4 means 0.0001, 0 means 1, and -1 means 10,
  // so 100 and 109 are equal. NaN equals nothing, and the large values show that the difference is
  // not squeezed into 32 bits.
  struct Case {
    int n;
    double a, b;
    bool equal;
  } cases[] = {
      {4, 1.0, 1.00009, true}, {4, 1.0, 1.00011, false}, {4, 1.0, 1.0001, true},
      {-1, 100, 109, true},    {0, 0.2, 0.9, true},      {4, 1e300, 0, false},
      {4, NAN, 0, false},      {9, 1e-10, 0, true},      {4, 3e9, -3e9, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RealEqual(c.n, c.a, c.b), c.equal) << c.n << " " << c.a << " " << c.b;
  EXPECT_TRUE(RealLessOrEqual(4, 2.00001, 2.0));
  // 1.99999 is smaller than 2, but within the tolerance the two count as equal, so "less" is false
  // and "less or equal" is true.
  EXPECT_FALSE(RealLess(4, 1.99999, 2.0));
  EXPECT_FALSE(RealLess(4, 1.00001, 1.00002));
  EXPECT_TRUE(RealLessOrEqual(4, 1.00002, 1.00001));
  EXPECT_TRUE(RealGreater(4, 2.1, 2.0));
  EXPECT_TRUE(RealGreaterOrEqual(4, 1.99999, 2.0));
  EXPECT_TRUE(RealNearlyEqual(2, 1.239, 1.241));
  EXPECT_FALSE(RealNearlyEqual(2, 1.239, 1.251));
  // The sign of the decimals is ignored here, unlike in RealEqual.
  EXPECT_TRUE(RealNearlyEqual(-2, 1.239, 1.241));
  EXPECT_TRUE(IsRealMultiple(0, 5));
  // Nothing is a multiple of a zero step, while 0 is a multiple of 5.
  EXPECT_FALSE(IsRealMultiple(5, 0));
  EXPECT_TRUE(IsRealMultiple(7.5, 2.5));
  EXPECT_TRUE(IsRealMultiple(-7.5, 2.5));
  EXPECT_FALSE(IsRealMultiple(7, 2.5));
}

TEST(Reals, RoundingAndTexts) {
  // A negative number of decimals means no rounding at all.
  EXPECT_DOUBLE_EQ(RoundToDecimals(-1, 3.14159), 3.14159);
  EXPECT_DOUBLE_EQ(RoundToDecimals(2, 0.004), 0.0);
  // Halves go away from zero, for negative values too.
  EXPECT_DOUBLE_EQ(RoundToDecimals(2, -1.235), -1.24);
  EXPECT_DOUBLE_EQ(TruncateReal(1.99999999, 1), 2.0);
  // The value is cut after three decimals; rounding would have given -1.235.
  EXPECT_DOUBLE_EQ(TruncateReal(-1.23456, 0), -1.234);
  EXPECT_DOUBLE_EQ(RoundTo2Decimals(-2.345), -2.35);
  EXPECT_DOUBLE_EQ(RoundTo4Decimals(1.23456), 1.2346);
  // Beyond the 32-bit range the rounding still holds.
  EXPECT_DOUBLE_EQ(RoundTo2Decimals(123456789.125), 123456789.13);
  EXPECT_DOUBLE_EQ(RoundTo4Decimals(1e6 + 0.00004), 1e6);
  double v = 2.00001;
  EXPECT_TRUE(SnapReal(v, 2.0));
  EXPECT_EQ(v, 2.0);
  EXPECT_EQ(BuildFixedFormat(3), "%.3lf");
  EXPECT_EQ(BuildFixedFormat(-2), "%.0lf");
  char buffer[52];
  // The return value tells the form: 2 for text with decimals, 1 for a whole number, 0 when there
  // is no buffer. Decimals of -1 give three places.
  EXPECT_EQ(FormatReal(-1, buffer, 3.14159), 2);
  EXPECT_STREQ(buffer, "3.142");
  EXPECT_EQ(FormatReal(2, buffer, 7.00001), 1);
  EXPECT_STREQ(buffer, "7");
  EXPECT_EQ(FormatReal(2, buffer, 12.5), 2);
  EXPECT_STREQ(buffer, "12.50");
  EXPECT_EQ(FormatReal(2, nullptr, 1), 0);
  std::string text = "old";
  // A tiny negative value becomes plain "0", without a minus sign.
  EXPECT_EQ(FormatRealToString(text, 1, -0.00001), 1);
  EXPECT_EQ(text, "0");
  // The second argument is divided by the first: 5 by 2.
  EXPECT_EQ(FormatRatio(2.0f, 5.0), "2.5000");
}

TEST(Reals, SortsAndClassifications) {
  std::vector<double> values = {3, 1, 2};
  std::vector<int> idx;
  EXPECT_EQ(SortRealArray(values, &idx, false, 4), 3);
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  // Each entry is the old position of the value now standing there: 1 came from position 1, 2 from
  // position 2, 3 from position 0.
  EXPECT_EQ(idx, (std::vector<int>{1, 2, 0}));
  values = {1.00001, 1.00002, 0};
  SortRealArray(values, &idx, false, 4);
  EXPECT_EQ(idx, (std::vector<int>{2, 0, 1}));  // ties keep their order
  values = {1.00001, 1.00002, 0};
  // The flag does not turn the sort round: 0 from position 2 still comes first. Only the two
  // values equal at 4 decimals change places.
  SortRealArray(values, &idx, true, 4);
  EXPECT_EQ(idx, (std::vector<int>{2, 1, 0}));  // ties end reversed
  std::vector<int> ints = {5, -1, 3};
  SortIntArray(ints);
  EXPECT_EQ(ints, (std::vector<int>{-1, 3, 5}));

  EXPECT_EQ(GetAngleSector(0), 1);
  EXPECT_EQ(GetAngleSector(M_PI / 2), 2);
  EXPECT_EQ(GetAngleSector(M_PI), 3);
  EXPECT_EQ(GetAngleSector(3 * M_PI / 2), 0);
  // An angle exactly between two sectors belongs to the later one.
  EXPECT_EQ(GetAngleSector(M_PI / 4), 2);
  // The midpoint (10, 0) lies to the right of the centre and gives 0. Top, left and bottom follow
  // as 1, 2 and 3, a different numbering from the angle sectors.
  EXPECT_EQ(GetMidpointSide(10, -1, 10, 1, 0, 0), 0);
  EXPECT_EQ(GetMidpointSide(-1, 10, 1, 10, 0, 0), 1);
  EXPECT_EQ(GetMidpointSide(-10, -1, -10, 1, 0, 0), 2);
  EXPECT_EQ(GetMidpointSide(-1, -10, 1, -10, 0, 0), 3);
  EXPECT_EQ(GetNearestRectangleSide(0, 0, 0, 0, 10, 10), "C");
  // With the centre at 0,0 and sides of 10 the edges lie at 5, so this point is 1 from the left
  // edge.
  EXPECT_EQ(GetNearestRectangleSide(-4, 1, 0, 0, 10, 10), "L");
  EXPECT_EQ(GetNearestRectangleSide(1, 4.5, 0, 0, 10, 10), "T");
  EXPECT_EQ(GetNearestRectangleSide(4, -1, 0, 0, 10, 10), "R");
  EXPECT_EQ(GetNearestRectangleSide(0, -3, 0, 0, 10, 10), "B");
  EXPECT_EQ(GetNearestRectangleSide(4, 4, 0, 0, 10, 10), "R");  // ties go to the side

  EXPECT_EQ(SnapToDecadeStep(0, 0.02, 2000), 0);
  EXPECT_EQ(SnapToDecadeStep(5000, 0.02, 2000), 2000);
  EXPECT_EQ(SnapToDecadeStep(0.01, 0.02, 2000), 0.02);
  EXPECT_EQ(SnapToDecadeStep(20, 0.02, 2000), 20);
  // Steps are 2 times a power of ten, and values between two steps go down: 50 to 20, 0.5 to 0.2.
  // Results stay within the two limits, except that 0 remains 0.
  EXPECT_EQ(SnapToDecadeStep(50, 0.02, 2000), 20);
  EXPECT_DOUBLE_EQ(SnapToDecadeStep(0.5, 0.02, 2000), 0.2);
  EXPECT_EQ(SnapToDecadeStep(2, 0.02, 2000), 2);
}

TEST(PlaneGeometry, SegmentsLinesRotations) {
  PolarSegment2d s;
  InitPolarSegment(s, 1, 1, 1, 1);
  // With equal end points there is no direction; the cosine stays 0 instead of coming from a
  // division by zero.
  EXPECT_EQ(s.length, 0);
  EXPECT_EQ(s.cosine, 0);
  EXPECT_EQ(s.x, 1);
  InitPolarSegment(s, 0, 0, 3, 4);
  EXPECT_DOUBLE_EQ(s.length, 5);
  EXPECT_DOUBLE_EQ(s.cosine, 0.6);
  EXPECT_DOUBLE_EQ(s.sine, 0.8);
  EXPECT_NEAR(GetPolarSegmentAngle(s), 0.9273, 1e-4);
  // The cosine alone cannot tell the upper from the lower half plane. A negative sine turns the
  // angle into 2 pi minus it.
  s.sine = -0.8;
  EXPECT_NEAR(GetPolarSegmentAngle(s), 2 * M_PI - 0.9273, 1e-4);
  InitPolarSegmentFromAngle(s, 0, 0, -2, 0);
  // The length of -2 does not reverse the direction, which comes from the angle 0.
  EXPECT_DOUBLE_EQ(s.cosine, 1);

  LineEquation2d a, b;
  InitLineEquation(a, 0, 0, 0.005, 0.005);
  EXPECT_EQ(a.kind, 0);
  // An x difference of 0.005 still counts as vertical, and both ends move to the mean, 2.0025.
  InitLineEquation(a, 2, 0, 2.005, 5);
  EXPECT_EQ(a.kind, 1);
  EXPECT_DOUBLE_EQ(a.x1, 2.0025);
  EXPECT_DOUBLE_EQ(a.x2, 2.0025);
  InitLineEquation(b, 0, 1, 4, 3);
  EXPECT_EQ(b.kind, 3);
  EXPECT_DOUBLE_EQ(b.slope, 0.5);
  EXPECT_DOUBLE_EQ(b.intercept, 1);
  double x = 0, y = 0;
  EXPECT_EQ(IntersectLineEquations(b, a, x, y), 1);
  EXPECT_NEAR(x, 2.0025, 1e-9);
  // 0.5 times 2.0025 plus 1 is 2.00125.
  EXPECT_NEAR(y, 2.00125, 1e-9);
  LineEquation2d h1, h2;
  InitLineEquation(h1, 0, 0, 5, 0);
  InitLineEquation(h2, 0, 1, 5, 1);
  EXPECT_EQ(IntersectLineEquations(h1, h2, x, y), 0);
  LineEquation2d s1, s2;
  InitLineEquation(s1, 0, 0, 1, 0.5);
  InitLineEquation(s2, 0, 1, 1, 1.505);
  // Slopes of 0.5 and 0.505 are close enough to count as parallel, so there is no intersection.
  EXPECT_EQ(IntersectLineEquations(s1, s2, x, y), 0);

  XYZ p{1, 0, 0}, q;
  RotateXYZAboutZ(p, q, M_PI / 2);
  EXPECT_NEAR(q.x, 0, 1e-12);
  EXPECT_NEAR(q.y, 1, 1e-12);
  XYZ r{0, 1, 0};
  // Input and output are the same object, so the old y must be read before it is overwritten, as
  // the new z depends on it.
  RotateXYZAboutX(r, r, M_PI / 2);  // in place
  EXPECT_NEAR(r.y, 0, 1e-12);
  EXPECT_NEAR(r.z, 1, 1e-12);
  // A vector of length zero stays zero instead of being divided by its length.
  NormalizeXYZ(XYZ{0, 0, 0}, q);
  EXPECT_EQ(q.x + q.y + q.z, 0);
  NormalizeXYZ(XYZ{0, 3, 4}, q);
  EXPECT_DOUBLE_EQ(q.y, 0.6);
  EXPECT_DOUBLE_EQ(q.z, 0.8);
  EXPECT_DOUBLE_EQ(Distance3d(0, 0, 0, 1, 2, 2), 3);
}

TEST(StreamCipher, StandardVectorAndRoundTrip) {
  unsigned char text[] = "Plaintext";
  EXPECT_EQ(Rc4Crypt(text, 9, "Key"), 9);
  const unsigned char expected[] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
  EXPECT_EQ(std::memcmp(text, expected, 9), 0);

  EXPECT_EQ(StoredTextKey(), "quilbarost");
  // The zero bytes show that the given length, not a terminator, decides how much is encrypted.
  char buffer[6] = {'a', 0, 'b', 'c', 0, 'd'};
  char copy[6];
  std::memcpy(copy, buffer, 6);
  Rc4Crypt(buffer, 6);
  EXPECT_NE(std::memcmp(buffer, copy, 6), 0);
  // The cipher XORs the data with a key stream that starts afresh on every call, so a second run
  // with the same key restores the text.
  Rc4Crypt(buffer, 6);
  EXPECT_EQ(std::memcmp(buffer, copy, 6), 0);
  EXPECT_EQ(Rc4Crypt(buffer, 0), 0);
  EXPECT_EQ(std::memcmp(buffer, copy, 6), 0);

  // Another installed key gives another stream; restoring gives the default again.
  SetStoredTextKey("otherkey10");
  Rc4Crypt(buffer, 6);
  SetStoredTextKey("");
  char withDefault[6];
  std::memcpy(withDefault, copy, 6);
  // The installed key is shared state, so it is put back before this second encryption. Both
  // buffers held the same plain bytes, so any difference comes from the key.
  Rc4Crypt(withDefault, 6);
  EXPECT_NE(std::memcmp(buffer, withDefault, 6), 0);
}

TEST(Guid, TextForms) {
  auto g = CMGuid::FromString("6f9619ff-8b86-d011-b42d-00c04fc964ff");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Data1, 0x6F9619FFu);
  // Lower-case digits are accepted, but the output is always upper case without braces.
  EXPECT_EQ(g->ToString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
  EXPECT_TRUE(CMGuid::FromString("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
  // One digit short, and in the next check a wrong separator: both are refused.
  EXPECT_FALSE(CMGuid::FromString("6F9619FF-8B86-D011-B42D-00C04FC964F"));
  EXPECT_FALSE(CMGuid::FromString("6F9619FF+8B86-D011-B42D-00C04FC964FF"));
  EXPECT_TRUE(CMGuid{}.IsNull());
  CMGuid n = CMGuid::New();
  EXPECT_FALSE(n.IsNull());
  EXPECT_EQ(CMGuid::FromBytes(n.Bytes().data()), n);
}

}  // namespace

TEST(Reals, TruncToInt32GivesTheProcessorsValueOutsideTheRange) {
  // Values in range lose their fraction towards zero. Anything that does not fit in 32 bits, NaN
  // included, gives INT32_MIN, whatever its sign.
  const struct { double x; int32_t expected; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {2147483647.0, 2147483647}, {-2147483648.0, INT32_MIN},
      {2147483648.0, INT32_MIN}, {-1e300, INT32_MIN}, {std::nan(""), INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt32(c.x), c.expected) << c.x;
  // A 16-bit field keeps the low bits of the 32-bit conversion.
  const struct { double x; int16_t expected; } shorts[] = {
      {-2.9, -2}, {32767.5, 32767}, {70000.0, 4464}, {-32769.0, 32767}, {1e11, 0}, {std::nan(""), 0},
  };
  // 70000 less 65536 is 4464, and -32769 has the low bits 7FFF, which is 32767. 1e11 and NaN first
  // become INT32_MIN, whose low 16 bits are 0.
  for (const auto& c : shorts) EXPECT_EQ(TruncToInt16(c.x), c.expected) << c.x;
}
