#pragma once
// One analysed face contour (or a countersunk hole among the faces of the run's current face set)
// as its machinings: a contour of a standard shape becomes a feature record and its machining; any
// other closed contour, and a round hole too large to drill, is milled as a shape that the shape
// driver writes, split into depth passes. Each call gives a line of result text for the report.
#include <TopoDS_Edge.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geom3d/geom3d_records.h"
#include "recognition/recognition_records.h"

class TopoDS_Face;

namespace recognition {

class RecognitionRun;

// The analysed contour of one face: the plane, the contour edges in chain order with their walls,
// the machining direction (out of the material at the opening), per edge its orientation (1: it
// runs from its first to its last parameter), side and class, the blind state with its measured
// depth, the nominal depth, and the limiting mill diameter (0: none).
struct FeatureContour {
  HoleDepthData hole;
  uint8_t splitFirstEdge = 0;  // restart the contour in the middle of its longest edge
  // The depth the feature is machined to: the measured one of a blind contour, else the nominal.
  bool UsesFirstDepth() const { return hole.isBlind; }
  double FirstDepth() const { return hole.blindDepth; }
  double SecondDepth() const { return hole.depth; }
};

// The contour of the run's current face set (the recognition face of its geometry, analysed by
// sections); false when the face set gives none.
bool ComputeFeatureContour(RecognitionRun& run, FeatureContour& contour);

// Makes the walls of a contour the run's current face set and analyses it by sections: the walls
// are the faces along `direction` of the contour's edges; `opening` and `farEnd` are the two ends
// of the contour's reach, `direction` points out of the material at `opening`, `nominalDepth` is
// their distance. `fromFarEnd` works from the far end instead. 1 for a contour, 2 for the cone
// of a countersink (FeatureOfShape's countersink mode), 0 when no section is found.
int SetContourFaceSet(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const gp_Dir& direction,
                      const gp_Pnt& opening, const gp_Pnt& farEnd, double nominalDepth, bool fromFarEnd);

// 1 when at least one machining was made, else 0. `done` is set to 1 when a feature was handed
// to the machining maker; `text` is cleared, then receives the result lines. `countersinkMode`
// takes the countersink of the face set; `acceptTooDeep` still makes a shape deeper than
// MAX_DEPTH, its passes cut to DEFAULT_DEPTH. `resultCode` (optional) is -1000 at entry, then the
// machining maker's result when it was called.
int FeatureOfShape(uint8_t& done, std::string& text, RecognitionRun& run, bool countersinkMode, bool acceptTooDeep,
                   int* resultCode = nullptr);

// A countersunk hole (kind 10) from a revolution face about `axis`: the group of coaxial cones of
// the face with the bore below it, machined from the cone's wide end; null when the face gives no
// such group or its bore radius is above MAX_DIAM.
std::unique_ptr<RecognisedFeature> MakeRevolutionHoleFeature(RecognitionRun& run, const TopoDS_Face& face,
                                                             const gp_Ax1& axis);

// The countersink feature of the first usable (conical) face of the current face set.
bool FindCountersinkFeature(RecognitionRun& run, RecognisedFeature& record);

// The (start, depth) pairs of `depth` cut into ceil(|depth| / |step|) equal passes: the first one
// starts at |start|, each later one where the one before ended. None when |step| is 0 at 4
// decimals.
std::vector<std::pair<double, double>> SplitDepthIntoPasses(double depth, double start, double step);

}  // namespace recognition
