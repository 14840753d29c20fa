#pragma once
// A shape from the segments of a sketch: the segments ordered into one chain from the shape's
// start point, and the chain streamed to the shape driver, which writes the shape file. The
// coordinates are those of the shape's frame (its plane is z = 0), in millimetres.
#include <functional>
#include <string>
#include <vector>

class CCAMDoc;
class QCut;

namespace wizard {

class CUISagomix;

struct SketchPoint {
  double x = 0, y = 0, z = 0;
};

struct SketchSegment {
  int kind = 2;  // 2, 4 and 5 lines, 3 an arc through `third`
  SketchPoint start, end, third;
};

// One link of a chain: the segment's index in the list it was ordered from and whether it runs
// end first.
struct ChainLink {
  size_t index = 0;
  bool reversed = false;
};
// The chain from `start` through `segments` (each within 0.001 of the previous end; one met end
// first is turned round), pass after pass until a pass finds nothing; `end` gets the chain's end
// point. The indexes missing from it are the segments not connected to the chain.
std::vector<ChainLink> ChainSketchSegments(const std::vector<SketchSegment>& segments, const SketchPoint& start,
                                           SketchPoint& end);

// Moves the segments that chain from `start` (each within 0.001 of the previous end; one met
// end first is turned round) out of `segments` into `ordered`, pass after pass until a pass
// moves nothing. What stays in `segments` is not connected to the chain. The chain's end point.
SketchPoint OrderSketchSegments(std::vector<SketchSegment>& segments, const SketchPoint& start,
                                std::vector<SketchSegment>& ordered);
// The chain the other way round: the order reversed, each segment's start and end swapped.
void ReverseSketchSegments(std::vector<SketchSegment>& ordered);

// The centre of the arc from p through m to e in the plane, and its sense (1 counter-clockwise,
// -1 clockwise); false for three points on one line.
bool ArcCentre(const SketchPoint& p, const SketchPoint& m, const SketchPoint& e, SketchPoint& centre, int& sense);

struct ShapeRequest {
  std::string shapeFolder;  // SHP_DIR
  std::string prefix;       // the name prefix
  double toolDiameter = 0;  // mm
  SketchPoint reference;    // the shape's reference point
};

// Streams the ordered chain to `driver`: Init, Begin, the notes, the reference and start points,
// one line or arc per segment (a line shorter than 0.001 is not sent), End. The result: the
// driver's end result (1 or more: the shape file is written) or SHAPE_DRIVER_MISSING when the
// driver could not be initialised or begun; `name` gets the shape's name.
int StreamSketchShape(CUISagomix& driver, const ShapeRequest& request, const std::vector<SketchSegment>& ordered,
                      std::string& name);

// The cut wizard on the pending shape machining of a sketch: it edits `cut` (in the piece's second
// list) where it is and, when the definition ends, calls `ended` once, with true when its
// positioning or drilling page finished (the sketch then writes the shape file again and makes the
// machining anew from it) and false when it was cancelled (the sketch puts back the machining as
// it was). The opener answers false when no wizard opened. The machining wizard installs it.
using ShapeWizardOpener = std::function<bool(CCAMDoc& doc, QCut& cut, std::function<void(bool finished)> ended)>;
void SetShapeWizardOpener(ShapeWizardOpener opener);
// False when no opener is installed or it opened nothing.
bool OpenShapeWizard(CCAMDoc& doc, QCut& cut, std::function<void(bool finished)> ended);

}  // namespace wizard
