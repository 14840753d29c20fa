#pragma once
// The outlines the head (smallest X) and the tail (largest X) of a piece show along its bar
// axis: the faces that face each end are projected beyond it, extruded outwards, fused and cut
// by a plane parallel to the end. Three variants of projecting and fusing; a developer's
// experiment on the loaded piece, its results shown in the view and in a report.
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct HeadTailFaces {
  std::vector<TopoDS_Shape> head, quasiHead, tail, quasiTail;
};

// Sorts the faces of the solid into the four lists (a face in at most one).
HeadTailFaces ClassifyHeadTailFaces(const TopoDS_Shape& solid);

struct HeadTailRun {
  int variant = 1;  // 1 simple projections, 2 fused groups, 3 end faces moved onto the end plane
  HeadTailFaces faces;
  // Projections of each list (tests 1 and 2), head ones first in the joined sequences.
  TopTools_SequenceOfShape headProjected, quasiHeadProjected, tailProjected, quasiTailProjected;
  TopTools_SequenceOfShape headProjection, tailProjection;
  TopoDS_Shape headBody, tailBody;
  std::vector<TopoDS_Shape> headEdges, tailEdges;
  int headNull = -1, tailNull = -1;
  // The outline seen along +X (tests 1 and 3) and its copy turned to face Z.
  TopoDS_Shape outline, turnedOutline;
  int turnedOutlineEdges = 0;
  std::string facesTime, headTime, tailTime;
  uint32_t facesMs = 0, headMs = 0, tailMs = 0;
};

// Runs one variant on the solid; a null solid gives an empty run.
HeadTailRun RunHeadTailTest(int variant, const TopoDS_Shape& solid);

// The report of the run for the profile's name, as the message box shows it.
std::string HeadTailReport(const HeadTailRun& run, const std::string& profileName);
// The line of edge counts of tests 1 and 3 (empty for test 2).
std::string HeadTailEdgeCounts(const HeadTailRun& run);

}  // namespace ui
