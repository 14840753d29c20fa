/*
 * Turns plain numbers (a colour number, piece sizes, a rotation, a plane normal, two or three
 * points) into line drawings for an Open CASCADE viewer. The free functions work out colours, grid
 * segments and directions without touching a viewer. The drawing classes keep their constructor
 * inputs and do the sums when the viewer calls Compute. The strokes go through StdPrs_Curve with
 * the object's own drawer, so the colour and line type set in the CLineDrawing constructor hold
 * for all of them.
 */
#include "ui/view3d_presentations.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Prs3d_LineAspect.hxx>
#include <StdPrs_Curve.hxx>

#include <cmath>

#include "core/runtime_data.h"

namespace view3d {

namespace {

constexpr double kParallel = 1e-12;

// Angle lies between 0 and pi, so a normal pointing the opposite way comes out near pi and has to
// count as parallel too. The tolerance is in radians.
bool ParallelTo(const gp_Dir& n, const gp_Dir& axis) {
  const double a = n.Angle(axis);
  return a <= kParallel || M_PI - a <= kParallel;
}

// Without runtime data the grids fall back to the metric spacing.
bool Inches() { return cpdata && cpdata->Units != 0; }

}  // namespace

Quantity_Color LegacyColour(int number) {
  // The numbers the view and the document use, in the older enumeration's order.
  struct Entry {
    int number;
    Quantity_NameOfColor name;
  };
  static const Entry kTable[] = {
      {0, Quantity_NOC_BLACK},   {22, Quantity_NOC_BLUE1}, {54, Quantity_NOC_CORAL2},
      {412, Quantity_NOC_RED},   {416, Quantity_NOC_RED4}, {510, Quantity_NOC_YELLOW},
      {516, Quantity_NOC_WHITE},
  };
  for (const Entry& e : kTable)
    if (e.number == number) return Quantity_Color(e.name);
  return Quantity_Color(Quantity_NOC_WHITE);
}

std::vector<GridSegment> GridLines(GridKind kind, double length, double height, double width,
                                   double rotation, bool inches) {
  const double s = inches ? 50.8 : 100.0;
  const double L = std::fabs(length), H = std::fabs(height), W = std::fabs(width);
  std::vector<GridSegment> lines;
  // Running values compared with a little slack, so that a limit reached by repeated adding
  // of the spacing is not lost to rounding.
  const double eps = s * 1e-9;
  // The sizes and the rotation play no part here: with a spacing of 100 it is nine lines each way,
  // from -400 to 400.
  if (kind == GridKind::Generic) {
    for (double y = -4 * s; y <= 4 * s + eps; y += s) lines.push_back({gp_Pnt(-4 * s, y, 0), gp_Pnt(4 * s, y, 0)});
    for (double x = -4 * s; x <= 4 * s + eps; x += s) lines.push_back({gp_Pnt(x, -4 * s, 0), gp_Pnt(x, 4 * s, 0)});
    return lines;
  }
  // The grid reaches past the piece: with s = 100 a length of 1250 gives 12 + 1 = 13 spacings, so
  // 1300, and a height of 250 gives 2 + 2 = 4, so 400. A length of exactly 1200 also ends at 1300.
  const double xmax = (std::floor(L / s) + 1) * s;
  const double ymax = (std::floor(H / s) + 2) * s;
  if (rotation != 0) {
    // d shifts the grid so that one line falls on y = -H in the plane z = W, where CTornixAxes has
    // its origin for a rotated piece. For H = 250 and s = 100, d is 300 - 250 = 50, and the line
    // with t = 300 lies at 50 - 300 = -250.
    const double d = (std::trunc(H / s) + 1) * s - H;
    for (double t = -s; t <= ymax + eps; t += s) lines.push_back({gp_Pnt(-s, d - t, W), gp_Pnt(xmax, d - t, W)});
    for (double x = -s; x <= xmax + eps; x += s) lines.push_back({gp_Pnt(x, d + s, W), gp_Pnt(x, d - ymax, W)});
    return lines;
  }
  // The industrial grid is symmetric about y = 0: for H = 250 it spans 400 to -400, the piece grid
  // 100 to -400. tStart and yTop must stay in step, or the two sets of lines no longer end on each
  // other.
  const double tStart = kind == GridKind::Industrial ? -ymax : -s;
  for (double t = tStart; t <= ymax + eps; t += s) lines.push_back({gp_Pnt(-s, -t, 0), gp_Pnt(xmax, -t, 0)});
  const double yTop = kind == GridKind::Industrial ? ymax : s;
  for (double x = -s; x <= xmax + eps; x += s) lines.push_back({gp_Pnt(x, yTop, 0), gp_Pnt(x, -ymax, 0)});
  return lines;
}

std::pair<gp_Dir, gp_Dir> CrossDirections(const gp_Dir& n) {
  const gp_Dir X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  if (ParallelTo(n, Z)) return {X, Y};
  if (ParallelTo(n, Y)) return {X, Z};
  if (ParallelTo(n, X)) return {Y, Z};
  gp_Dir u;
  // A component under 0.01 means that this axis lies nearly in the plane, so it serves as the
  // first direction and the cross product gives the second. For n = (0.6, 0.8, 0), u is Z and the
  // second direction is (0.8, -0.6, 0).
  if (std::fabs(n.X()) < 0.01) u = X;
  else if (std::fabs(n.Y()) < 0.01) u = Y;
  else if (std::fabs(n.Z()) < 0.01) u = Z;
  else return {X, X};
  return {u, n.Crossed(u)};
}

CLineDrawing::CLineDrawing(const Quantity_Color& colour, Aspect_TypeOfLine type) {
  myDrawer->SetLineAspect(new Prs3d_LineAspect(colour, type, 1.0));
  myDrawer->SetWireAspect(new Prs3d_LineAspect(colour, type, 1.0));
}

void CLineDrawing::AddLine(const Handle(Prs3d_Presentation)& prs, const gp_Pnt& p, const gp_Dir& d) {
  // The curve has no ends of its own; StdPrs_Curve cuts it at the drawer's maximal parameter
  // value.
  GeomAdaptor_Curve curve(new Geom_Line(p, d));
  StdPrs_Curve::Add(prs, curve, myDrawer);
}

void CLineDrawing::AddSegment(const Handle(Prs3d_Presentation)& prs, const gp_Pnt& a, const gp_Pnt& b) {
  const double len = a.Distance(b);
  // gp_Dir raises an exception for a zero vector, so coinciding points must leave here. The
  // direction has unit length, which makes the parameters 0 to len run from a to b.
  if (len <= 0) return;
  GeomAdaptor_Curve curve(new Geom_Line(a, gp_Dir(gp_Vec(a, b))), 0, len);
  StdPrs_Curve::Add(prs, curve, myDrawer);
}

CTornixAxes::CTornixAxes(double height, double width, double rotation)
    : CLineDrawing(LegacyColour(516), Aspect_TOL_DASH),
      height_(std::fabs(height)), width_(std::fabs(width)), rotation_(rotation) {}

gp_Pnt CTornixAxes::Origin() const {
  return rotation_ == 0 ? gp_Pnt(0, 0, 0) : gp_Pnt(0, -height_, width_);
}

void CTornixAxes::Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
                          const Standard_Integer) {
  const gp_Pnt o = Origin();
  AddLine(prs, o, gp_Dir(0, 0, -1));
  AddLine(prs, o, gp_Dir(0, 1, 0));
  AddLine(prs, o, gp_Dir(1, 0, 0));
  prs->SetInfiniteState(true);
}

CTornixGenericGrid::CTornixGenericGrid(double length, double height, double width, double rotation)
    : CTornixGenericGrid(GridKind::Generic, length, height, width, rotation) {}

CTornixGenericGrid::CTornixGenericGrid(GridKind kind, double length, double height, double width,
                                       double rotation)
    : CLineDrawing(LegacyColour(516), Aspect_TOL_SOLID),
      kind_(kind), length_(std::fabs(length)), height_(std::fabs(height)), width_(std::fabs(width)),
      rotation_(rotation) {}

// The unit is read at each call, so a change of units shows at the next Compute.
std::vector<GridSegment> CTornixGenericGrid::Lines() const {
  return GridLines(kind_, length_, height_, width_, rotation_, Inches());
}

void CTornixGenericGrid::Compute(const Handle(PrsMgr_PresentationManager)&,
                                 const Handle(Prs3d_Presentation)& prs, const Standard_Integer) {
  for (const GridSegment& s : Lines()) AddSegment(prs, s.first, s.second);
  prs->SetInfiniteState(true);
}

CCrossAxes::CCrossAxes(const gp_Pnt& point, const gp_Dir& normal)
    : CLineDrawing(LegacyColour(22), Aspect_TOL_DASH), point_(point), normal_(normal) {}

void CCrossAxes::Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
                         const Standard_Integer) {
  const auto [u, v] = CrossDirections(normal_);
  AddLine(prs, point_, u);
  AddLine(prs, point_, v);
  prs->SetInfiniteState(true);
}

// c_ repeats b_ just to hold a value; kind_ 0 keeps it out of Drawable and Compute.
CRubberBand::CRubberBand(const gp_Pnt& a, const gp_Pnt& b, Quantity_NameOfColor colour)
    : CLineDrawing(Quantity_Color(colour), Aspect_TOL_DOT), a_(a), b_(b), c_(b), kind_(0) {}

CRubberBand::CRubberBand(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, Quantity_NameOfColor colour)
    : CLineDrawing(Quantity_Color(colour), Aspect_TOL_DOT), a_(a), b_(b), c_(c), kind_(1) {}

bool CRubberBand::Drawable() const {
  if (kind_ == 0) return a_.Distance(b_) > 0.01;
  return a_.Distance(b_) > 0.01 && b_.Distance(c_) > 0.01 && a_.Distance(c_) > 0.01;
}

void CRubberBand::Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
                          const Standard_Integer) {
  // Set before the early returns, so that a band with nothing to draw is marked as well.
  prs->SetInfiniteState(true);
  if (!Drawable()) return;
  if (kind_ == 0) {
    AddSegment(prs, a_, b_);
    return;
  }
  // The arc starts at a_, passes through b_ and ends at c_.
  GC_MakeArcOfCircle arc(a_, b_, c_);
  if (!arc.IsDone()) return;  // three points on one line make no arc
  GeomAdaptor_Curve curve(arc.Value());
  StdPrs_Curve::Add(prs, curve, myDrawer);
}

}  // namespace view3d
