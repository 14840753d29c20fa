#pragma once
// Contours of faces: each inner contour of a planar face as a pocket, slot, lock-cylinder slot,
// arc slot or hole machining (or a milled shape through the shape driver), and the test that
// tells an end face of the bar (the solid lies wholly on one side of its plane).
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <string>
#include <vector>

#include "recognition/recognition_records.h"
#include "recognition/sketch_contour.h"

namespace recognition {

class RecognitionRun;
struct RunOptions;

// Every contour of the face but its outer boundary (unless IGNORE_EXT is 0) goes to
// AnalyzeFaceContour; the result texts are appended to `resultText`. `progress` (optional) sees
// the position 0..10.
void RecognizeInnerContoursOfFace(RecognitionRun& run, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                  const TopoDS_Face& face, std::string& resultText,
                                  void (*progress)(int position) = nullptr);

// 1 when a machining was made for the contour (its edges, of `face`), else 0; `text` receives
// the result text. The edges become the run's current face set: the group of `face` they bound
// gives the direction (`contourNumber`, 1 for the first contour of a face, goes to the
// classification), the faces beside them along it are its side faces (also handed back in
// `faces`, optional) and their sections decide the feature's two ends, of which the one the
// contour opens at is machined.
int AnalyzeFaceContour(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const TopoDS_Face& face,
                       std::string& text, int contourNumber, std::vector<TopoDS_Face>* faces = nullptr);

// 1 when the planar face bounds the solid (all of it on one side of the face's plane); `out`
// receives the normal pointing away from the solid. `point` and `normal` are the plane's when the
// caller knows them (both or neither). End faces and faces set aside (parallel to the bar axis)
// are recorded in the run's head and tail list by their face index.
int CheckHeadTailFace(const gp_Pnt* point, RecognitionRun& run, const TopoDS_Shape& solid, const TopoDS_Face& face,
                      gp_Dir& out, const gp_Dir* normal);

// The record of a classified contour; false (with `notFeature` 1 for kinds -1 and -2) when the
// contour is no standard feature. `depth` is the contour's depth along its direction.
bool MakeFeatureFromContour(uint8_t& notFeature, const SketchContourInput& contour, double depth,
                            const RunOptions& options, RecognisedFeature& record);

// The rotation of an in-plane direction of a feature: degrees from the X axis turned about Z by
// the C angle, about the feature's direction, thousandths; folded into [0, 180) for pockets and
// slots, 0 for holes.
double FeatureRotation(int kind, const gp_Dir& direction, const gp_Dir& refDirection, double cAngle);

}  // namespace recognition
