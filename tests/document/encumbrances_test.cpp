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

// Zones measured from different references are never joined or dropped against each other.
TEST(Encumbrances, OnlyZonesOfOneReferenceJoin) {
  std::vector<document::CEncumbrance> z = {
      {0, 1, "", 120, 200}, {0, 0, "L", 0, 100}, {0, 1, "", 0, 100}, {0, 0, "M", 10, 50}, {0, 0, "L", 110, 150}};
  document::JoinEncumbrances(z, 30);
  ASSERT_EQ(z.size(), 3u);
  EXPECT_EQ(z[0].reference, 1);
  EXPECT_EQ(z[0].xmin, 0);
  EXPECT_EQ(z[0].xmax, 200);
  EXPECT_EQ(z[1].refName, "L");
  EXPECT_EQ(z[1].xmax, 150);
  EXPECT_EQ(z[2].refName, "M");
  EXPECT_EQ(z[2].xmin, 10);
}

TEST(Encumbrances, FileText) {
  EXPECT_EQ(document::EncumbranceText({}), "[ENCUMBRANCES]\r\nNUM=0\r\n");
  EXPECT_EQ(document::EncumbranceText({{1, 2, "", 5.04, 14.96}}),
            "[ENCUMBRANCES]\r\nNUM=1\r\n[ENC_1]\r\nTYPE=1\r\nREF_NAME=\r\nREFERENCE=2\r\nXMIN=5.040000\r\n"
            "XMAX=14.960000\r\n");
}

}  // namespace

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

std::string Zones(QBar& bar, bool join = false) { return document::EncumbranceFileText(bar, join, 30); }

std::string Zone(int n, int reference, const std::string& line, const char* xmin, const char* xmax) {
  return "[ENC_" + std::to_string(n) + "]\r\nTYPE=0\r\nREF_NAME=" + line + "\r\nREFERENCE=" +
         std::to_string(reference) + "\r\nXMIN=" + xmin + "\r\nXMAX=" + xmax + "\r\n";
}

// JAMB: three holes measured from the guide HINGE, a slot 900 from the start of the bar.
TEST_F(DocTest, ZonesOfTheMachiningsFromTheirGuideOrTheBar) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  EXPECT_EQ(Zones(bar), "[ENCUMBRANCES]\r\nNUM=4\r\n" + Zone(1, 0, "HINGE", "-9.960000", "9.960000") +
                            Zone(2, 0, "HINGE", "30.040000", "49.960000") + Zone(3, 0, "HINGE", "70.040000", "89.960000") +
                            Zone(4, 1, "", "881.040000", "918.960000"));
  // Joined: the holes of the guide become one zone; the slot, measured from elsewhere, stays.
  EXPECT_EQ(Zones(bar, true), "[ENCUMBRANCES]\r\nNUM=2\r\n" + Zone(1, 0, "HINGE", "-9.960000", "89.960000") +
                                  Zone(2, 1, "", "881.040000", "918.960000"));
  // The first hole repeated every 100 up to 300: four zones, each shifted by its distance.
  {
    QCut& hole = *bar.cuts[0];
    hole.position.mode = 1;
    hole.position.stepV.offset = 100;
    hole.position.endV.offset = 300;
    hole.position.endV.reference = hole.position.start.reference;
    std::vector<document::CEncumbrance> z = document::BuildEncumbrances(bar);
    ASSERT_EQ(z.size(), 7u) << Zones(bar);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(z[k].refName, "HINGE");
      EXPECT_NEAR(z[k].xmin, -9.96 + 100 * k, 1e-9) << k;
    }
    hole.position.mode = 0;
  }
  // A guide laid in the section plane before HINGE hides nothing.
  auto* plane = new QRLine(&bar);
  plane->kind = 1;
  plane->name = "PLANE";
  bar.objects.insert(bar.objects.begin(), plane);
  EXPECT_EQ(Zones(bar, true), "[ENCUMBRANCES]\r\nNUM=2\r\n" + Zone(1, 0, "HINGE", "-9.960000", "89.960000") +
                                  Zone(2, 1, "", "881.040000", "918.960000"));
  // The slot 10 after the middle of the bar.
  QCut& slot = *bar.cuts[3];
  slot.position.start.numerator = 1;
  slot.position.start.denominator = 2;
  slot.position.start.offset = 10;
  EXPECT_NE(Zones(bar).find(Zone(4, 2, "", "-8.960000", "28.960000")), std::string::npos) << Zones(bar);
  // Disabled, turned (angle C 5) and blade machinings stand in no zone.
  bar.cuts[0]->muted = 1;
  bar.cuts[1]->beta = 5;
  bar.cuts[2]->cutFlags |= CUT_BLADE;
  slot.muted = 1;
  EXPECT_EQ(Zones(bar), "[ENCUMBRANCES]\r\nNUM=0\r\n");
}

}  // namespace
}  // namespace doc_test
