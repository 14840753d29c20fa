#pragma once
// The texts of the measure and inspect dialog for picked points, distances and edges: lines
// joined by CR LF, points shown as X, W = -y, H = z, millimetres with two decimals or inches with
// four.
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>

#include <string>

namespace import3d {

struct InspectUnits {
  bool inches = false;
  bool chinese = false;  // the loaded language writes no degree sign
  int digits = 2;        // decimals of circle radii and diameters (DIGITS_PREC)
  bool hash = false;     // the shape key line (HASH of DLG_INSPECT)
};

// "<label> \t(x, -y, z)" in the units.
std::string PointLine(const char* key, const gp_Pnt& p, const InspectUnits& u);
// The three angles of the direction from `p` to `q` with the bar's planes, and a blank line.
std::string FormatAxisAngles(const gp_Pnt& p, const gp_Pnt& q, const InspectUnits& u);
// The first point of a distance: its line and the request for the second.
std::string FirstPointText(const gp_Pnt& a, const InspectUnits& u);
// A distance between two points with its components.
std::string DistanceText(const gp_Pnt& a, const gp_Pnt& b, const InspectUnits& u);
// The normal of the plane a distance dimension is drawn in.
gp_Dir DistancePlaneNormal(const gp_Pnt& a, const gp_Pnt& b);
// The dimension of a measured distance P1-P2 drawn in the plane that `n` fixes: two extension
// lines and the dimension line, and the value's text placed at the dimension line's middle,
// running along P1-P2 (its frame's main direction -n).
struct DistanceDimension {
  gp_Pnt lines[3][2];
  std::string text;
  gp_Ax3 textFrame;
};
DistanceDimension MakeDistanceDimension(const gp_Pnt& p1, const gp_Pnt& p2, gp_Dir n, bool inches);
// A straight or circular edge (points measured from `origin`); empty for other curves.
std::string EdgeText(const TopoDS_Edge& edge, const gp_Pnt& origin, const InspectUnits& u);
// The lines of a cone: its two diameters and height (those of negative radii left out), the
// angle and a blank line.
std::string FormatConeData(double r1, double r2, double h, double angle, const InspectUnits& u);
// A face of another surface class (`kind` its name's message key) as the shape analysis sees it:
// a plane, cylinder or cone with its measures, else a surface with an axis or a tapered one;
// `handled` false (the kind and area only) when nothing was recognised. `key` is the shape key
// line or empty.
std::string DescribeAnalysedFace(const TopoDS_Face& face, const char* kind, bool& handled, const std::string& key,
                                 const InspectUnits& u);
// A cylindrical, planar or conical face: kind, area and the measures of the kind; other
// surfaces as the shape analysis recognises them, B-spline faces between two circles as a
// cylinder or cone, swept surfaces with their kind (an extrusion with its direction and curve).
std::string FaceText(const TopoDS_Face& face, const InspectUnits& u);

// What the measure dialog shows for each pick: in the distance mode picked vertices (and the
// middles or centres of picked edges) pair into distances, otherwise vertices give their point,
// edges and faces their description.
class InspectSession {
 public:
  enum class Mode { Distance, Edge, Surface };
  void SetMode(Mode mode);
  Mode CurrentMode() const { return mode_; }
  bool HasFirstPoint() const { return hasFirst_; }
  // The text of a pick of `kind` (7 vertex, 6 edge, 4 face) of `shape`, points measured from
  // `origin`; empty when the pick is not one the dialog shows. `snapMode` 128 snaps edges to
  // their centres. A completed distance sets `distance` to its two points (model frame).
  std::string Picked(int kind, const TopoDS_Shape& shape, const gp_Pnt& origin, int snapMode, const InspectUnits& u,
                     std::pair<gp_Pnt, gp_Pnt>* distance = nullptr);

 private:
  std::string DistancePoint(const gp_Pnt& p, const gp_Pnt& origin, const InspectUnits& u,
                            std::pair<gp_Pnt, gp_Pnt>* distance);
  Mode mode_ = Mode::Distance;
  bool hasFirst_ = false;
  gp_Pnt first_;
};

}  // namespace import3d
