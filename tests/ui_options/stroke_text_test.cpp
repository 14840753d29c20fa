// The stroke-font labels: where the glyphs land (pen advance, unit, lower case, the point), one
// batch per character, and characters without glyph drawing nothing but counting.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/stroke_text.h"

namespace {

struct Drawn {
  int batches = 0;
  std::vector<ui::StrokeSegment> segments;
};

Drawn Draw(const char* text, double height, int* count = nullptr) {
  Drawn d;
  const int n = ui::StrokeText(text, height, [&] { ++d.batches; }, [&](const ui::StrokeSegment& s) { d.segments.push_back(s); }, {});
  if (count) *count = n;
  return d;
}

bool Has(const Drawn& d, ui::StrokeSegment s) {
  for (const auto& g : d.segments)
    if (g.x1 == s.x1 && g.y1 == s.y1 && g.x2 == s.x2 && g.y2 == s.y2) return true;
  return false;
}

TEST(StrokeText, GlyphsAndPen) {
  int n = 0;
  // "a1" at height 12: the glyphs of A and 1, the 1 four units (8) to the right; its stem at 11.
  const Drawn a1 = Draw("a1", 12, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(a1.batches, 2);
  EXPECT_EQ(a1.segments.size(), Draw("A", 12).segments.size() + 2);
  EXPECT_TRUE(Has(a1, {11, 0, 11, 12}));
  EXPECT_TRUE(Has(a1, {8, 8, 11, 12}));
  // Height 6: unit 1.
  const Drawn seven = Draw("7", 6);
  ASSERT_EQ(seven.segments.size(), 2u);
  EXPECT_TRUE(Has(seven, {0, 6, 3, 6}));
  EXPECT_TRUE(Has(seven, {3, 6, 0, 0}));
  // The point sits below the baseline; "O" is drawn as "0".
  EXPECT_TRUE(Has(Draw("1.", 6), {5.5, 0, 5, -1}));
  EXPECT_EQ(Draw("O", 6).segments.size(), Draw("0", 6).segments.size());
}

TEST(StrokeText, CharactersWithoutGlyph) {
  int n = -1;
  const Drawn spaces = Draw("   ", 6, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(spaces.batches, 3);
  EXPECT_TRUE(spaces.segments.empty());
  EXPECT_EQ(Draw("", 6, &n).batches, 0);
  EXPECT_EQ(n, 0);
  // A character without glyph still moves the pen.
  EXPECT_TRUE(Has(Draw("-1", 6), {5.5, 0, 5.5, 6}));
}

}  // namespace
