#pragma once
// The texts of the measure and inspect dialog for picked points, distances and edges: lines
// joined by CR LF, points shown as X, W = -y, H = z, millimetres with two decimals or inches with
// four.
#include <TopoDS_Edge.hxx>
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
// A straight or circular edge (points measured from `origin`); empty for other curves.
std::string EdgeText(const TopoDS_Edge& edge, const gp_Pnt& origin, const InspectUnits& u);

}  // namespace import3d
