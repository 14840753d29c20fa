/*
 * Covers three areas: placing shapes by their coordinate system markers, building strokes for
 * text, ellipses and arrows, and drawing a list through MPainter. The placement and stroke tests
 * read the changed list back. The drawing tests hand Draw a RecordingPainter, which turns the
 * calls it gets into strings, so that order, pixel positions and pen settings can be compared
 * without a screen. Pixel values follow from x / scale and from bottom - 1 - y / scale, as y grows
 * upwards in the drawing and downwards on the device.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <map>
#include <fstream>
#include <sstream>

#include "stroke_font.h"
#include "test_util.h"

using namespace mdxftest;

namespace {

// --- Local coordinate systems ---

TEST(CoordinateSystem, RotoTrasBetweenSystems) {
  // The constructor takes origin, HOT and INTERN points in turn. Mirroring in both axes is a half
  // turn, so the first case is a quarter turn plus a half turn. An origin away from (0, 0), as in
  // Standard, must not influence these three fields.
  struct Case {
    const char* name;
    MCoordinateSystem target;
    int rotate90, mirrorX, mirrorY;
  };
  for (const Case& k : std::vector<Case>{
           {"HotUpInternLeft", MCoordinateSystem(0, 0, 0, 10, -10, 0), 1, 1, 1},
           {"Standard", MCoordinateSystem(5, 5, 15, 5, 5, 15), 0, 0, 0},
           {"MirroredY", MCoordinateSystem(0, 0, 10, 0, 0, -10), 0, 0, 1},
           // Markers a hair off the axis, as drawings exported elsewhere carry them.
           {"StandardOffByAHair", MCoordinateSystem(12.5, 3, 22.5, 3, 12.4999999999, 13), 0, 0, 0},
           {"MirroredXOffByAHair", MCoordinateSystem(0, 0, -10, 1e-9, 0, 10), 0, 1, 0},
       }) {
    SCOPED_TRACE(k.name);
    MCoordinateSystem standard;
    MCoordinateSystem target = k.target;
    ROTOTRAS p;
    standard.GetRotoTras(&p, &target);
    EXPECT_EQ(p.rotate90, k.rotate90);
    EXPECT_EQ(p.mirrorX, k.mirrorX);
    EXPECT_EQ(p.mirrorY, k.mirrorY);
  }
}

TEST(CoordinateSystem, RelativeToGlobalAfterAQuarterTurn) {
  // HOT along +y, INTERN along -x, turned by a further quarter: a half turn from the standard.
  MCoordinateSystem system(0, 0, 0, 10, -10, 0);
  ROTOTRAS first, second, out;
  second.rotate90 = 1;
  // Two quarter turns are not counted as 2 in rotate90. The sum is expressed as both mirrors with
  // rotate90 back at 0.
  system.RelativeToGlobalRotoTras(&first, &second, &out);
  EXPECT_EQ(out.rotate90, 0);
  EXPECT_EQ(out.mirrorX, 1);
  EXPECT_EQ(out.mirrorY, 1);
}

TEST(CoordinateSystem, Markers) {
  MEntitiesList list;
  AddLine(list, 20, 5, 80, 45, "P");
  // Puts three markers at the lower left limit of the layer: the origin at (20, 5), HOT 10 to its
  // right and INTERN 10 above it.
  list.AddLocalCoordinateSystem("P");
  MCoordinateSystem cs;
  ASSERT_EQ(list.GetLocalCoordinateSystem(&cs, "P"), 1);
  EXPECT_EQ(cs.originX, 20);
  EXPECT_EQ(cs.originY, 5);
  EXPECT_EQ(cs.hotX, 30);
  EXPECT_EQ(cs.internY, 15);
  list.AddLocalCoordinateSystem("P");  // complete already
  EXPECT_EQ(list.count, 4);
  // Takes away the three markers and leaves the line.
  list.DeleteLocalCoordinateSystem("P");
  EXPECT_EQ(list.count, 1);

  MEntitiesList twice;
  AddTyped(twice, MENTITY_ATTDEF, 0, 0, "QV_LCS_ORIG");
  AddTyped(twice, MENTITY_ATTDEF, 1, 0, "QV_LCS_ORIG");
  AddTyped(twice, MENTITY_ATTDEF, 1, 0, "QV_LCS_HOT");
  AddTyped(twice, MENTITY_ATTDEF, 0, 1, "QV_LCS_INTERN");
  // Two origin markers are ambiguous, so no system is reported even though HOT and INTERN are
  // present.
  EXPECT_EQ(twice.GetLocalCoordinateSystem(&cs, nullptr), 0);

  MEntitiesList texts;
  AddTyped(texts, MENTITY_TEXT, 1, 1, "QV_LCS_ORIG");
  AddTyped(texts, MENTITY_TEXT, 2, 1, "QV_LCS_HOT");
  AddTyped(texts, MENTITY_TEXT, 1, 2, "QV_LCS_INTERN");
  // Plain texts serve as markers just as attribute definitions do.
  EXPECT_EQ(texts.GetLocalCoordinateSystem(&cs, nullptr), 1);
}

TEST(CoordinateSystem, LocateWithoutSystemUsesStandard) {
  MEntitiesList list;
  AddLine(list, 10, 10, 20, 10, "P");
  ROTOTRAS first, second;
  second.mirrorX = 1;
  // Neither layer has markers, so the standard system stands in for both. The mirror turns x from
  // 10..20 into -20..-10, and placement then brings the line to 0..10.
  list.Locate("NONE", "P", &first, &second);
  list.GetLimits();
  EXPECT_EQ(list.minX, 0);  // mirrored and back at the origin
  EXPECT_EQ(list.maxX, 10);
}

// --- Stroke font, ellipses, arrows ---

TEST(StrokeFont, GlyphTableIsGolden) {
  // Compares the strokes of each character with a stored table, in order and bit for bit. A line
  // of the table holds a character and the two end points of one stroke, for the size of 6 used
  // below.
  std::ifstream in(std::string(TORNIX_TEST_DATA) + "/mdxfcore/stroke_font.golden");
  ASSERT_TRUE(in);
  std::map<char, std::vector<std::array<double, 4>>> golden;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    char c;
    std::array<double, 4> v;
    s >> c >> v[0] >> v[1] >> v[2] >> v[3];
    golden[c].push_back(v);
  }
  ASSERT_EQ(golden.size(), 37u);
  // Starts at 1 because a zero byte would end the text before it began.
  for (int ch = 1; ch < 256; ++ch) {
    char c = static_cast<char>(ch);
    // Small letters are drawn with the strokes of the capitals, so they are looked up under those.
    char key = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    MEntitiesList list;
    char text[2] = {c, 0};
    list.CreateText(0, 0, text, "F", 6, 3, 0);
    auto it = golden.find(key);
    SCOPED_TRACE(std::string("char ") + std::to_string(ch));
    // A character without strokes in the table must draw nothing at all, not a replacement glyph.
    if (it == golden.end()) {
      EXPECT_EQ(list.count, 0);
      continue;
    }
    auto e = Entities(list);
    ASSERT_EQ(e.size(), it->second.size());
    for (size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(e[i]->x1, it->second[i][0]);
      EXPECT_EQ(e[i]->y1, it->second[i][1]);
      EXPECT_EQ(e[i]->x2, it->second[i][2]);
      EXPECT_EQ(e[i]->y2, it->second[i][3]);
      EXPECT_EQ(e[i]->colour, 3);
      EXPECT_STREQ(e[i]->layer, "F");
    }
  }
}

TEST(StrokeFont, Placement) {
  MEntitiesList h;
  // At size 12 the letter is 6 wide and 12 high, with its crossbar at half the height.
  h.CreateText(0, 0, "H", "0", 12, 0, 1);
  auto e = Entities(h);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1]->x1, 6);
  EXPECT_EQ(e[1]->y2, 12);
  EXPECT_EQ(e[2]->y1, 6);
  MEntitiesList ab;
  ab.CreateText(0, 0, "A B", "0", 6, 0, 1);
  // At size 6 a letter is 3 wide and the next one starts 4 further on, with the blank taking a
  // full step too. B is the third character and so spans 8 to 11. The limits are read without
  // GetLimits, so CreateText must have set them.
  EXPECT_EQ(ab.maxX, 8 + 3);  // B starts at 8u
  EXPECT_EQ(ab.minX, 0);
}

TEST(StrokeFont, EllipseOfTangentArcs) {
  MEntitiesList list;
  // Half axes of 20 in x and 10 in y about (5, 5), built from 36 arcs. The first arc starts at the
  // top, (5, 15).
  ASSERT_EQ(list.CreateEllipse(10, 20, 36, 0, 5, 5), 1);
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 36u);
  EXPECT_NEAR(e[0]->x1, 5, 1e-9);
  EXPECT_NEAR(e[0]->y1, 15, 1e-9);
  for (size_t i = 0; i + 1 < e.size(); ++i) {
    MEntity* a = e[i];
    MEntity* b = e[i + 1];
    EXPECT_NEAR(a->x2, b->x1, 1e-6);
    EXPECT_NEAR(a->y2, b->y1, 1e-6);
    // Common tangent: both centres lie on one line through the shared point (to the
    // construction's 0.01 flatness rule for nearly axis-parallel normals).
    double cross = (a->xc - a->x2) * (b->yc - a->y2) - (a->yc - a->y2) * (b->xc - a->x2);
    // Dividing by both radii leaves the sine of the angle between the normals, so the tolerance
    // does not depend on the size of the arcs.
    EXPECT_NEAR(cross / (a->value * b->value), 0, 1e-3);
  }
  EXPECT_NEAR(e.back()->x2, e.front()->x1, 1e-6);
  EXPECT_NEAR(e.back()->y2, e.front()->y1, 1e-6);
  list.GetLimits();
  EXPECT_NEAR((list.minX + list.maxX) / 2, 5, 1e-6);
  EXPECT_NEAR((list.minY + list.maxY) / 2, 5, 1e-6);
  EXPECT_NEAR(list.maxX - list.minX, 40, 0.5);
  EXPECT_NEAR(list.maxY - list.minY, 20, 0.5);
  // An ellipse of no arcs is refused.
  EXPECT_EQ(MEntitiesList().CreateEllipse(1, 2, 0, 0, 0, 0), 0);
}

TEST(StrokeFont, Arrow) {
  MEntitiesList list;
  // The head strokes are 2 long and lean 20 degrees off the shaft: 10 - 2 * cos 20 = 8.12 along it
  // and 2 * sin 20 = 0.68 to either side.
  list.CreateArrow(0, 0, 10, 0, 2, "A");
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0]->x2, 10);
  EXPECT_NEAR(e[1]->x2, 8.12, 0.005);
  EXPECT_NEAR(std::fabs(e[1]->y2), 0.68, 0.005);
  EXPECT_NEAR(e[2]->y2, -e[1]->y2, 1e-9);
  EXPECT_EQ(e[3]->x2, 10);
}

// --- Drawing ---

class RecordingPainter : public MPainter {
 public:
  std::vector<std::string> calls;
  void Line(int x1, int y1, int x2, int y2, const MPen& p) override {
    calls.push_back(Format("line %d %d %d %d s%d w%d %d,%d,%d", x1, y1, x2, y2, p.style, p.width,
                           p.colour.red, p.colour.green, p.colour.blue));
  }
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye, const MPen&) override {
    calls.push_back(Format("arc %d %d %d %d %d %d %d %d", l, t, r, b, xs, ys, xe, ye));
  }
  void Ellipse(int l, int t, int r, int b, const MPen&, const MColour*) override {
    calls.push_back(Format("dot %d %d %d %d", l, t, r, b));
  }
  void Rectangle(int l, int t, int r, int b, const MPen&, const MColour* fill) override {
    calls.push_back(Format("square %d %d %d %d %s", l, t, r, b, fill ? "filled" : "open"));
  }
  int LineHeight() override { return 0; }
  // A fixed height keeps the text positions the same on any machine.
  int FontHeight() override { return 10; }
  void Text(int x, int y, const char* text, const MTextStyle& s) override {
    calls.push_back(Format("text %d %d %s h%d v%d arial%d e%d c%d", x, y, text, s.hAlign, s.vAlign,
                           s.arial ? 1 : 0, s.escapement, s.colour.blue));
  }

 private:
  static std::string Format(const char* f, ...) {
    // Longer texts are cut to fit the buffer, so expected strings must stay under 256 characters.
    char buf[256];
    va_list a;
    va_start(a, f);
    vsnprintf(buf, sizeof buf, f, a);
    va_end(a);
    return buf;
  }
};

TEST(Drawing, MappingAndPens) {
  MEntitiesList list;
  list.scale = 0.5;
  tagRECT rect{0, 0, 100, 100};
  AddLine(list, 10, 10, 20, 10);
  list.AddEntity(MENTITY_LINE, 0, 0, 5, 0, 0, 0, 0, 0.0, "", "0", 0, 0, 0, 0, 10, 2.0, 0, 0);
  list.AddEntity(MENTITY_LINE, 0, 0, 5, 0, 0, 0, 0, 0.0, "", "0", 0, 0, 0, 0, 8, 0.0, 0, 0);
  // Both ends fall on pixel 2 at scale 0.5, so nothing is drawn. Though selected, the line is not
  // counted in selectedDrawn either.
  AddLine(list, 1, 1, 1.1, 1);  // the same pixel
  list.last->selected = 1;
  RecordingPainter p;
  list.Draw(&p, rect, 0, 0, nullptr);
  ASSERT_EQ(p.calls.size(), 2u);
  // At scale 0.5, x = 10 lands on 10 / 0.5 = 20 and y = 10 on 100 - 1 - 20 = 79.
  EXPECT_EQ(p.calls[0], "line 20 79 40 79 s0 w1 0,0,0");
  EXPECT_EQ(p.calls[1], "line 0 99 10 99 s0 w1 255,0,0");  // drawn normally after the invisible one
  EXPECT_EQ(list.selectedDrawn, 0);
}

TEST(Drawing, SelectionChainsAndTexts) {
  MEntitiesList list;
  tagRECT rect{0, 0, 99, 99};
  AddLine(list, 0, 0, 50, 0);
  list.first->selected = 1;
  list.first->lineWidth = 3;
  AddLine(list, 0, 10, 50, 10);
  list.last->chained = 1;
  // The bar splits the text into two lines, each drawn by its own call. The angle of 90 reaches
  // the painter as 900, in tenths of a degree.
  list.AddEntity(MENTITY_TEXT, 10, 20, 0, 0, 0, 0, 90.0, "UP|DOWN", "T", 0, 1, 2, 0, 0, 0.0, 0, 0);
  // An angle of 45 is not passed on: the text is drawn level, with escapement 0.
  list.AddEntity(MENTITY_TEXT, 10, 30, 0, 0, 0, 0, 45.0, "SLANT", "T", 0, 0, 0, 0, 0, 0.0, 0, 0);
  RecordingPainter p;
  list.Draw(&p, rect, 0, 2, nullptr);
  EXPECT_EQ(list.selectedDrawn, 1);
  // The selected line gets squares of 8 pixels around its ends and its own pen. The chained one is
  // green with an arrow head at its end, whose strokes are 20 pixels long and 20 degrees off the
  // line.
  std::vector<std::string> expected = {
      "square -4 94 4 102 open", "square 46 94 54 102 open", "line 0 98 50 98 s2 w3 0,0,0",
      "line 0 88 50 88 s0 w1 0,255,0",
      "line 50 88 31 95 s0 w1 0,255,0", "line 50 88 31 81 s0 w1 0,255,0",
      "text 10 83 UP h1 v1 arial1 e900 c255", "text 10 101 DOWN h1 v1 arial1 e900 c255",
      "text 10 68 SLANT h0 v0 arial0 e0 c255"};
  EXPECT_EQ(p.calls, expected);

  RecordingPainter numbers;
  list.DrawNumbers(&numbers, rect, 1);
  // The two lines are numbered and the texts are not. The second number stands at the middle of
  // its line, x = 25.
  ASSERT_EQ(numbers.calls.size(), 2u);
  EXPECT_EQ(numbers.calls[1].substr(0, 14), "text 25 88 2 h");
}

TEST(Drawing, ArcsAndEntityHighlight) {
  MEntitiesList list;
  tagRECT rect{0, 0, 99, 99};
  AddArc(list, 20, 10, 10, 20, 10, 10, 10);
  list.AddEntity(MENTITY_CIRCLE, 40, 50, 60, 50, 50, 50, 1, 10.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  RecordingPainter p;
  list.Draw(&p, rect, 0, 0, nullptr);
  // The circle takes two calls, one for each half, so neither has coinciding start and end points.
  ASSERT_EQ(p.calls.size(), 3u);
  EXPECT_EQ(p.calls[0], "arc 0 78 20 98 20 88 10 78");
  EXPECT_EQ(p.calls[1], "arc 40 38 60 58 40 48 60 48");
  EXPECT_EQ(p.calls[2], "arc 40 38 60 58 60 48 40 48");
  RecordingPainter h;
  list.DrawEntity(list.first, &h, rect, 1, 0);
  // arc, two arrow strokes, red start square, green end square, two dots
  ASSERT_EQ(h.calls.size(), 7u);
  // Start pixel (20, 88) and end pixel (10, 78), each with 4 pixels around it.
  EXPECT_EQ(h.calls[3], "square 16 84 24 92 filled");
  EXPECT_EQ(h.calls[4], "square 6 74 14 82 filled");
}

TEST(Drawing, ZoomAndAutoScale) {
  MEntitiesList list;
  AddLine(list, 0, 0, 100, 50);
  list.GetLimits();
  tagRECT rect{0, 0, 99, 99};
  // Spare room of 10 percent makes 110 units across 100 pixels, a scale of 1.1, with half of the
  // extra 10 units on the left.
  list.AutoScale(rect, 90);
  EXPECT_NEAR(list.scale, 1.1, 1e-12);
  EXPECT_NEAR(list.viewLeft, -5, 1e-12);
  // The width needs 200 / 100 = 2 units per pixel and the height only 1. The larger scale wins so
  // that the whole area fits, and the top then lies at 100 * 2 = 200.
  list.SetZoomArea(rect, 0, 0, 200, 100);
  EXPECT_EQ(list.scale, 2);
  EXPECT_EQ(list.viewTop, 200);
  MEntitiesList other;
  // The limits are copied along with the scale, so even an empty list can be drawn in the same
  // view.
  other.CopyScalingDataFrom(&list);
  EXPECT_EQ(other.scale, 2);
  EXPECT_EQ(other.maxX, 100);
}

}  // namespace
