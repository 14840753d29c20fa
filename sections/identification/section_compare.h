#pragma once
// Two profile sections compared element by element: each outline becomes a closed ring of
// vertices and edges (distance from the centre, length, kind), walked against the other from
// every start in both directions. A match gives the rotation about the bar axis, and the mirror,
// that carry the first section onto the second.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

#include "sections/section_identification.h"

namespace sections {

struct SectionElement {
  double distance = 0;  // from the centre, 2 decimals
  double length = 0;    // 2 decimals, 0 for a vertex
  std::string kind;     // "0" vertex, "1" line, "2" arc, "3" ellipse, "4" parabola, "5" hyperbola, "7" B-spline
  std::string KeyText() const;
  bool Matches(const SectionElement& other, double tolerance) const;
};

struct SectionDescriptor {
  TopoDS_Shape shape;
  gp_Pnt projectedCentre;
  double length = 0;
  double staticMoments[3] = {0, 0, 0};
  double principalMoments[3] = {0, 0, 0};
  int pass = 0;
  std::vector<SectionElement> elements;
  std::vector<gp_Pnt> contour;  // one point per element
  double farthest = -1;
  int farthestIndex = -1;  // 1-based
  gp_Pnt farthestPoint;
  std::vector<int> startIndices;  // 1-based
  std::vector<gp_Pnt> startPoints;
  bool valid = false;
};

// The descriptor of `shape`, or of the outer wire of the drawing at `dxfPath`; false when
// neither gives a shape.
bool BuildSectionDescriptor(SectionDescriptor& d, const TopoDS_Shape& shape, const std::string& dxfPath);

// The full result of a comparison; the alignment record the builder keeps is filled from it.
struct SectionPairResult {
  gp_Trsf transform;  // A onto B: rotated first, then mirrored
  int candidateCount = 0;
  double rotationDeg = 0, mirrorDeg = 0, symmetryStepDeg = 0;
  int rotationIsSymmetryStep = 0, needsTransform = 1, symmetric = 0, samePosition = 0;
  int severalCandidates = 0, reversed = 0, tieUnresolved = 0, tiedMatches = 0;
  void ToAlignment(PieceAlignmentData& out) const;
};

// 1 when A and B are the same section, with `result` carrying A onto B. A side is its shape, or
// when null the outer wire of its drawing; `wiresA`/`wiresB` (all wires) settle a tie.
int CompareSectionPair(SectionPairResult& result, const TopoDS_Shape& shapeA, const TopoDS_Shape& shapeB,
                       const std::string& fileA, const std::string& fileB, const TopTools_ListOfShape* wiresA,
                       const TopTools_ListOfShape* wiresB, int noTieBreak);

}  // namespace sections
