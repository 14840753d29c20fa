// The view's drawings, snaps, camera rules and keys that need no window.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <Qt>

#include "ui/view3d_camera.h"
#include "ui/view3d_keyboard.h"
#include "ui/view3d_menu.h"
#include "ui/view3d_preview_pick.h"
#include "ui/view3d_presentations.h"
#include "ui/view3d_scene.h"

namespace {

using namespace view3d;

// Counts the segments that run along X, or with alongX false the segments that do not. Equal Y at
// both ends, within 1e-9, is the whole test, and its result is compared with the flag and added as
// 0 or 1.
int CountAlong(const std::vector<GridSegment>& lines, bool alongX) {
  int n = 0;
  for (const auto& [a, b] : lines) n += (std::fabs(a.Y() - b.Y()) < 1e-9) == alongX;
  return n;
}

TEST(ViewGrid, PieceGridCoversTheBarWithOneSpacingAround) {
  const auto lines = GridLines(GridKind::Piece, 2350, 70, 60, 0, false);
  // Steps of 100 from Y 100 down to -200 make 4 lines, and from X -100 to 2400 make 26. These are
  // assertions because the indices below depend on the counts.
  ASSERT_EQ(CountAlong(lines, true), 4);
  ASSERT_EQ(CountAlong(lines, false), 26);
  const double ys[] = {100, 0, -100, -200};
  // The lines along X come first, in falling Y, so indices 0 to 3 are theirs and index 4 is the
  // first line across.
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(lines[i].first.Y(), ys[i]);
    EXPECT_DOUBLE_EQ(lines[i].first.X(), -100);
    EXPECT_DOUBLE_EQ(lines[i].second.X(), 2400);
  }
  EXPECT_DOUBLE_EQ(lines[4].first.X(), -100);
  EXPECT_DOUBLE_EQ(lines.back().first.X(), 2400);
  EXPECT_DOUBLE_EQ(lines.back().first.Y(), 100);
  EXPECT_DOUBLE_EQ(lines.back().second.Y(), -200);
}

TEST(ViewGrid, RotatedProfileInchesGenericAndIndustrial) {
  // A rotated section 70 high, 120 wide: the grid lies on z = 120, shifted by d = 30.
  auto rotated = GridLines(GridKind::Piece, 1000, 70, 120, 180, false);
  EXPECT_DOUBLE_EQ(rotated.front().first.Z(), 120);
  // 30 is the shift and 100 the Y of the first line in the unrotated grid, so the line lies at
  // 130.
  EXPECT_DOUBLE_EQ(rotated.front().first.Y(), 30 + 100);
  EXPECT_NEAR(GridLines(GridKind::Piece, 1000, 70, 60, 0, true)[1].first.Y(), 0, 1e-9);
  EXPECT_NEAR(GridLines(GridKind::Piece, 1000, 70, 60, 0, true)[2].first.Y(), -50.8, 1e-9);
  EXPECT_EQ(GridLines(GridKind::Generic, 5000, 70, 60, 0, false).size(), 18u);
  const auto industrial = GridLines(GridKind::Industrial, 2350, 70, 60, 0, false);
  EXPECT_EQ(CountAlong(industrial, true), 5);  // -200..200
  // The last segment is a line across and starts at the upper edge, Y 200.
  EXPECT_DOUBLE_EQ(industrial.back().first.Y(), 200);
  CTornixAxes axes(-70, 120, 180);
  EXPECT_TRUE(axes.Origin().IsEqual(gp_Pnt(0, -70, 120), 1e-12));
}

TEST(ViewDrawings, CrossDirectionsAndRubberBand) {
  struct Case {
    gp_Dir n, u, v;
  } cases[] = {
      {gp_Dir(0, 0, -1), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)},
      {gp_Dir(0, 1, 0), gp_Dir(1, 0, 0), gp_Dir(0, 0, 1)},
      {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)},
      {gp_Dir(0.6, 0.8, 0), gp_Dir(0, 0, 1), gp_Dir(gp_Vec(0.6, 0.8, 0).Crossed(gp_Vec(0, 0, 1)))},
  };
  for (const Case& c : cases) {
    // A normal along an axis gives the two other axes whatever its sign, so u x v may point
    // against n: for (0, 0, -1) it is +Z. An oblique normal gives Z and n x Z, here (0.8, -0.6,
    // 0).
    const auto [u, v] = CrossDirections(c.n);
    EXPECT_TRUE(u.IsEqual(c.u, 1e-9));
    EXPECT_TRUE(v.IsEqual(c.v, 1e-9));
  }
  EXPECT_FALSE(CRubberBand(gp_Pnt(0, 0, 0), gp_Pnt(0.005, 0, 0), Quantity_NOC_RED).Drawable());
  EXPECT_TRUE(CRubberBand(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), Quantity_NOC_RED).Drawable());
  // One long leg is not enough: the first two points are about 1.41 apart, but the last two only
  // 0.001.
  EXPECT_FALSE(CRubberBand(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1.001, 0), Quantity_NOC_RED).Drawable());
  // Colours by their older numbers.
  EXPECT_EQ(LegacyColour(516).Name(), Quantity_NOC_WHITE);
  // Name returns the nearest named colour, so this does not check the exact components.
  EXPECT_EQ(LegacyColour(412).Name(), Quantity_NOC_RED);
  EXPECT_EQ(LegacyColour(22).Name(), Quantity_NOC_BLUE1);
}

TEST(ViewSnaps, PointOfVertexEdgeMiddleAndCircleCentre) {
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex();
  const TopoDS_Shape endEdge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, -80, 0)).Edge();
  const TopoDS_Shape longEdge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1000, 0, 0)).Edge();
  const TopoDS_Shape circle =
      BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(300, -20, 60), gp_Dir(0, 0, 1)), 4)).Edge();
  struct Case {
    // Points to the shapes declared above, which must outlive the table.
    const TopoDS_Shape* shape;
    int mode;
    bool any;
    std::optional<gp_Pnt> want;
  } cases[] = {
      {&vertex, 16, false, gp_Pnt(1, 2, 3)},
      {&vertex, 32, false, std::nullopt},
      {&endEdge, 32, false, gp_Pnt(0, -40, 0)},
      {&longEdge, 32, false, std::nullopt},  // a middle inside the bar needs the snap flag
      {&longEdge, 32, true, gp_Pnt(500, 0, 0)},
      {&circle, 128, false, gp_Pnt(300, -20, 60)},
      {&endEdge, 128, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // 1000 is the bar's length. The middle of endEdge lies on the end face x = 0 and snaps without
    // the flag, while the middle of longEdge at x = 500 lies inside the bar and needs it.
    const auto p = SnapPointOf(*c.shape, c.mode, 1000, c.any);
    // Once both sides agree on having a value, c.want can be dereferenced whenever p is set.
    ASSERT_EQ(p.has_value(), c.want.has_value()) << c.mode;
    if (p) {
      EXPECT_TRUE(p->IsEqual(*c.want, 1e-9)) << p->X() << " " << p->Y() << " " << p->Z();
    }
  }
}

TEST(ViewClamps, DragStopsAtTheMinimumDistanceFromItsNeighbour) {
  // Positions and distances are in thousandths of a millimetre, so this is 120 mm.
  const int dmin = 120000;
  struct Case {
    // p is where the clamp stands and d the move asked for; want is the allowed move, not the
    // final position.
    int p, d;
    // An empty value means that there is no neighbour on that side, and so no limit there.
    std::optional<int> left, right;
    int want;
  } cases[] = {
      {500000, -100000, 300000, std::nullopt, -80000},  // to 420000, 120 mm right of 300000
      {500000, -50000, 300000, std::nullopt, -50000},
      {500000, 200000, std::nullopt, 800000, 180000},   // to 680000
      {500000, 200000, 300000, std::nullopt, 200000},   // nothing on the right
      {500000, -900000, std::nullopt, 800000, -900000},
      {500000, 0, 450000, std::nullopt, 70000},         // already too close: pushed out to 570000
  };
  // A move is limited by the neighbour it approaches: with the right one at 800000 the clamp may
  // reach 680000, so from 500000 a move of 200000 becomes 180000. Even a zero move is corrected
  // when the clamp starts too close.
  for (const Case& c : cases) EXPECT_EQ(LimitClampMove(c.p, c.d, c.left, c.right, dmin), c.want) << c.p << " " << c.d;
}

TEST(ViewMenu, OpensOnAStillRightClickInTheIdleModeOnly) {
  EXPECT_TRUE(OpensContextMenu(10, 20, 10, 20, 0));
  EXPECT_FALSE(OpensContextMenu(10, 20, 11, 20, 0));  // a right drag rotated the view
  // The last argument is the mode: anywhere but in the idle mode 0 a still click opens nothing.
  EXPECT_FALSE(OpensContextMenu(10, 20, 10, 20, 1));
  EXPECT_FALSE(OpensContextMenu(-1, -1, 10, 20, 0));
  const auto& items = ContextMenuItems();
  EXPECT_EQ(items.front().id, 57643);
  EXPECT_EQ(items.back().id, 32816);
  // Entries are checked by position, so inserting one earlier in the menu shifts these indices.
  EXPECT_EQ(items[4].key, "IDS_VISTA");
  ASSERT_EQ(items[6].items.size(), 4u);
  EXPECT_EQ(items[6].items[2].id, 32829);
}

TEST(PreviewPick, NamesOfEntitiesObjectsAndTheNearestHit) {
  struct Case {
    // The low 11 bits hold the entity, up to 2047; 2048 marks the other axis, 4096 the second end
    // and 8192 the far end. So 4096 + 2048 + 3 is entity 3 with two flags set.
    uint32_t name;
    int entity;
    bool far, second, other;
  } cases[] = {{5, 5, false, false, false}, {8192 + 7, 7, true, false, false},
               {4096 + 2048 + 3, 3, false, true, true}, {8192 + 4096 + 2047, 2047, true, true, false}};
  for (const Case& c : cases) {
    const auto e = DecodeProfileEntityName(c.name);
    ASSERT_TRUE(e.has_value()) << c.name;
    EXPECT_EQ(e->entity, c.entity);
    EXPECT_EQ(e->farEnd, c.far);
    EXPECT_EQ(e->secondEnd, c.second);
    EXPECT_EQ(e->otherAxis, c.other);
  }
  // Object names start at 65536, above the bits of a profile entity, so the decoder can refuse
  // them.
  EXPECT_FALSE(DecodeProfileEntityName(ObjectPickName(12)).has_value());
  EXPECT_EQ(ObjectPickName(12), 65548u);
  EXPECT_EQ(PositionPickName(12, 0, 0), ObjectPickName(12));
  // The second argument is stored plus one, in units of 65536, and the third in units of 4096.
  // With both at 0 the name equals the plain object name, 65536 + 12.
  EXPECT_EQ(PositionPickName(12, 2, 3), 12u + 3 * 65536u + 3 * 4096u);
  const std::vector<PickHit> hits = {{500, 900, 70000}, {100, 950, 65548}, {300, 400, 3}};
  // The first number of a hit decides: 100 is the smallest, although the hit named 3 has the
  // smaller second number, 400.
  EXPECT_EQ(PickedName(hits, false), 65548u);
  EXPECT_EQ(PickedName(hits, true), 70000u);
  EXPECT_EQ(PickedName({}, false), 0u);  // a click on empty space
  EXPECT_EQ(PickBoxSize(8192), 10);
  EXPECT_EQ(PickBoxSize(0), 4);
}

TEST(ViewCamera, ElevationAndWheelSpeed) {
  EXPECT_DOUBLE_EQ(NormalisedElevation(95), 89.99);
  // The angle is wrapped before it is limited; limiting -200 first would give -89.99, the opposite
  // side.
  EXPECT_DOUBLE_EQ(NormalisedElevation(-200), 89.99);  // 160, then the limit
  EXPECT_DOUBLE_EQ(NormalisedElevation(-30), -30);
  EXPECT_DOUBLE_EQ(NormalisedElevation(-95), -89.99);
  // Settings outside the range fall back to 10 instead of the nearest bound: 25 gives 10, not 20.
  // The first entry names std::pair so that the type of the braced list can be deduced.
  for (auto [setting, speed] : {std::pair{0, 10}, {25, 10}, {1, 1}, {20, 20}, {7, 7}})
    EXPECT_EQ(WheelSpeed(setting), speed);
  EXPECT_TRUE(StandardViewDirection(32849, true).IsEqual(gp_Dir(1, 1, -1), 1e-12));
  EXPECT_TRUE(StandardViewDirection(32824, false).IsEqual(gp_Dir(-1, 0, 0), 1e-12));
}

TEST(ViewKeys, AdministratorCodeIsASaltedHashAndOffWithoutOne) {
  AdminAccess none;
  EXPECT_FALSE(none.Enabled());
  // With no code stored, even an empty entry must fail.
  EXPECT_FALSE(none.Check(""));
  EXPECT_FALSE(none.Check("4927136508821"));  // no code is built in
  const std::string stored = AdminAccess::NewHash("2468");
  EXPECT_EQ(stored.find("2468"), std::string::npos);
  AdminAccess set(stored);
  EXPECT_TRUE(set.Enabled());
  // Check has to use the salt kept in the stored text, since hashing the same code anew gives a
  // different text.
  EXPECT_TRUE(set.Check("2468"));
  EXPECT_FALSE(set.Check("2469"));
  EXPECT_FALSE(set.Check(""));
  EXPECT_NE(AdminAccess::NewHash("2468"), stored);  // a fresh salt each time
  // With the salt given, the hash is repeatable, which comparing an entered code relies on.
  EXPECT_EQ(AdminAccess::HashCode("2468", "ab"), AdminAccess::HashCode("2468", "ab"));
  EXPECT_FALSE(AdminAccess("$abc").Enabled());
}

TEST(ViewKeys, DebugLevelNeedsCtrlDJustBefore) {
  DebugKeys keys;
  std::string text;
  EXPECT_EQ(keys.Press(Qt::Key_2, true, &text), -1);
  // -1 means that no level was chosen, so Ctrl+D returns it too; only Armed shows that the key was
  // taken.
  EXPECT_EQ(keys.Press(Qt::Key_D, true, &text), -1);
  EXPECT_TRUE(keys.Armed());
  EXPECT_EQ(keys.Press(Qt::Key_2, true, &text), 2);
  EXPECT_EQ(text, "DebugLevel = 2 -  Debug.log");
  // Arms the latch again, so that the final -1 is due to the X pressed in between.
  EXPECT_EQ(keys.Press(Qt::Key_D, true, &text), -1);
  EXPECT_EQ(keys.Press(Qt::Key_X, false, &text), -1);
  EXPECT_EQ(keys.Press(Qt::Key_2, true, &text), -1);  // the latch went with the other key
}

}  // namespace
