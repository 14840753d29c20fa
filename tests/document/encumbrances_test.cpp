// Encumbrance zones: sorted, without duplicates, joined in two passes, and their file text.
#include <gtest/gtest.h>

#include "document/encumbrances.h"

namespace {

using Zones = std::vector<std::pair<double, double>>;

Zones Joined(const Zones& in) {
  std::vector<document::CEncumbrance> z;
  for (auto [a, b] : in) z.push_back({0, 1, "", a, b});
  document::JoinEncumbrances(z, 30);
  Zones out;
  for (const auto& e : z) out.emplace_back(e.xmin, e.xmax);
  return out;
}

TEST(Encumbrances, ZonesJoinWithinTheTolerance) {
  struct Case {
    Zones in, out;
  };
  for (const Case& c : {Case{{{120, 200}, {0, 100}}, {{0, 200}}},
                        {{{0, 100}, {131, 200}}, {{0, 100}, {131, 200}}},
                        {{{0, 100}, {10, 50}}, {{0, 100}}},
                        {{{0, 100}, {50, 100}}, {{0, 100}, {50, 100}}},
                        {{{0, 100}, {0, 100}}, {{0, 100}}},
                        {{{0, 100}, {50, 150}, {100, 200}, {150, 250}, {200, 300}}, {{0, 250}, {200, 300}}}})
    EXPECT_EQ(Joined(c.in), c.out);
}

TEST(Encumbrances, FileText) {
  EXPECT_EQ(document::EncumbranceText({}), "[ENCUMBRANCES]\r\nNUM=0\r\n");
  EXPECT_EQ(document::EncumbranceText({{1, 2, "", 5.04, 14.96}}),
            "[ENCUMBRANCES]\r\nNUM=1\r\n[ENC_1]\r\nTYPE=1\r\nREF_NAME=\r\nREFERENCE=2\r\nXMIN=5.040000\r\n"
            "XMAX=14.960000\r\n");
}

}  // namespace
