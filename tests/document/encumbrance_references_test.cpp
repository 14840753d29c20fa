// Encumbrances measured from different references are different stretches of the bar: joining
// keeps them apart.
#include <gtest/gtest.h>

#include "document/encumbrances.h"

namespace {

using document::CEncumbrance;

CEncumbrance Zone(int16_t reference, const char* line, double xmin, double xmax) {
  CEncumbrance e;
  e.reference = reference;
  e.refName = line;
  e.xmin = xmin;
  e.xmax = xmax;
  return e;
}

TEST(EncumbranceReferences, OnlyZonesOfOneReferenceJoin) {
  std::vector<CEncumbrance> z = {Zone(1, "", 0, 100),     Zone(3, "", 120, 200),   Zone(1, "", 110, 150),
                                 Zone(0, "X1", 10, 50),   Zone(0, "X2", 20, 40),   Zone(0, "X1", 10, 50),
                                 Zone(2, "", 0, 100)};
  document::JoinEncumbrances(z, 30);
  // Bar start: 0..100 and 110..150 joined; the end's 120..200 and the middle's 0..100 apart; the
  // duplicate of line X1 dropped, line X2's zone inside it kept.
  ASSERT_EQ(z.size(), 5u);
  const struct {
    int16_t reference;
    const char* line;
    double xmin, xmax;
  } want[] = {{1, "", 0, 150}, {2, "", 0, 100}, {0, "X1", 10, 50}, {0, "X2", 20, 40}, {3, "", 120, 200}};
  for (size_t i = 0; i < z.size(); ++i) {
    EXPECT_EQ(z[i].reference, want[i].reference) << i;
    EXPECT_EQ(z[i].refName, want[i].line) << i;
    EXPECT_DOUBLE_EQ(z[i].xmin, want[i].xmin) << i;
    EXPECT_DOUBLE_EQ(z[i].xmax, want[i].xmax) << i;
  }
}

}  // namespace
