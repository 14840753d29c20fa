#pragma once
// The tool path of a machining from its geometry: the contour its LAV program draws, placed and
// turned as the machining's solid is, at each of its depth passes and at every repetition.
#include <vector>

#include "ldt/tool_move.h"

class QCut;

namespace machine {

struct PathSettings {
  double clearance = 5;  // mm above the surface for approach and retract (the machining's own when set)
  double stepOver = 0.6; // of the tool diameter, between the rings that clear a pocket
  double chord = 0.05;   // mm: the largest distance of a chord from its arc
};

// How a contour is machined: a point is drilled; a closed outline (hole, pocket) is cleared
// inside with the tool kept the tool radius inside it; an open line or a free contour is
// followed by the tool centre.
enum class PathShape { Drill, Clear, Follow };

// The depths of the passes, in mm into the material and increasing: the depth of the machining
// split into its passes, or its depth levels. A machining without depth still cuts the surface.
std::vector<double> PassDepths(QCut& cut);
// The radius of the machining's tool (its first tool, else the LAV's largest tool).
double ToolRadius(const QCut& cut);

// The tool centre's moves relative to the machining's base point, in the bar's frame (x along the
// bar, y the height, z across), with head angles `b` and `c`: for every repetition a rapid above
// the surface, the passes at each depth and a rapid back out. Empty when the machining has no
// contour to follow (muted, not compiled, a machine-path machining or a blade cut).
std::vector<CToolMove> MachiningToolPath(QCut& cut, double b, double c, const PathSettings& settings = {});

}  // namespace machine
