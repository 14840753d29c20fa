#pragma once
// The end cuts of a bar solid: effective angles, the two turned cutting boxes and the subtraction.
// One routine serves the general bar solid and the extrusion of CAD-import sections.
#include <TopoDS_Shape.hxx>

#include <vector>

#include "profiles/bar_shape.h"

namespace profiles {

struct EndCutAngles {
  double tl = 90, bl = 90, tr = 90, br = 90;
  bool AllSquare() const { return tl == 90 && bl == 90 && tr == 90 && br == 90; }
};

// The bar's four angles as the cuts use them. With a mark system, `angleIntern` is first brought
// into [0, 360) (stored back); an inside direction of 270 replaces both B angles by 180 minus
// themselves, one of 180 both T angles.
EndCutAngles EffectiveEndCutAngles(const BarShapeValues& bar, bool qvPro, double& angleIntern);

// The compound of the left and right cutting boxes, each turned by its T and then its B rotation
// (straight or bent bar); an end whose two angles are 90 has no box. Null when neither end cuts.
TopoDS_Shape MakeEndCutters(const BarShapeValues& bar, const EndCutAngles& angles,
                            double angleIntern);

struct EndCutResult {
  TopoDS_Shape solid;   // the cut solid, or the uncut one when nothing was cut or the cut failed
  bool cut = false;     // a Boolean cut was made
  bool failed = false;  // the kernel failed: `solid` is the uncut input
};

// Cuts the ends of `solid`. With `cutFilled` every filled solid is replaced by its own cut too
// (a failure there keeps the ones already replaced).
EndCutResult CutBarEnds(const TopoDS_Shape& solid, const BarShapeValues& bar, bool qvPro,
                        double& angleIntern, bool cutFilled,
                        std::vector<TopoDS_Shape>* filledSolids);

// Depth (minus the position along the bar) of the end cut through the section point (x, y):
// `end` 2 the start, any other the far end. `sectionHeight`/`sectionWidth` are the extents of
// the section's limits.
double EndCutDepth(const BarShapeValues& bar, const EndCutAngles& angles, double sectionHeight,
                   double sectionWidth, double x, double y, int end);

}  // namespace profiles
