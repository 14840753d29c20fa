#pragma once
// The values of a bar that shape its profile solid, side faces and collision model, and the
// Open CASCADE shapes the profile builds for the bar.
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

class QBar;

namespace profiles {

// Lengths in millimetres, angles in degrees. T angles turn the cut about the bar's y direction
// (plane of axis and section height), B angles about its z direction (axis and section width).
struct BarShapeValues {
  double length = 500;       // L
  double bend = 0;           // A; 0 for a straight bar
  double angleTR = 90, angleTL = 90, angleBR = 90, angleBL = 90;
  double offsetLeft = 0, offsetRight = 0;  // oL, oR
  double height = 0, width = 0;            // H, W
  double posX = 0, posY = 0, posZ = 0;     // placement of the bar in the machine
};

// Reads the values of `bar`, its bend and cut offsets too (defaults of a new bar for null).
BarShapeValues ReadBarShapeValues(const QBar* bar);

// Shapes of the bar built by its profile.
struct BarSolids {
  TopoDS_Shape profileSolid;
  std::vector<TopoDS_Shape> filledSolids;
  std::vector<std::string> filledNames;
  // A bar made from a 3D model: its solid as loaded and placed (the profile solid is then the
  // working copy). The profile's own rebuilds leave it alone.
  TopoDS_Shape importedSolid;
  std::string modelPath;  // the model file it came from
  void Clear() {
    profileSolid.Nullify();
    filledSolids.clear();
    filledNames.clear();
  }
};

}  // namespace profiles
