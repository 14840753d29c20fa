#pragma once
// Hole recognition: a cylindrical wall of the solid as a drillable hole (kind 1), a chain of
// coaxial cylinders of two radii as a tapped hole (kind 11), and the checks of how far a tool
// entering along an axis travels before it meets material.
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

#include "recognition/recognition_records.h"

class COCCGeom3D;

namespace recognition {

class RecognitionRun;

// End, start and marker points of a hole classification.
struct HoleEnds {
  gp_Pnt end, start, marker{0, 0, 0};
  bool markerSet = false;
};

// A new feature of kind 1 (or 11) of a cylindrical wall, of kind 10 of a cone that opens towards
// its axis (a countersink), or null when the face is no hole. The faces a tapped hole's chain or a
// countersink's cones and bore take become the run's used faces.
std::unique_ptr<RecognisedFeature> RecognizeHoles(RecognitionRun& run, const TopoDS_Face& face);

// The axis of a face that is no analytic surface (a B-spline, as exporters write cones) but a cone
// within 0.001: as the surface analysis finds it from the face's two boundary circles, else (a
// pointed cone, whose tip is no circle) the axis through two circles within the face when the
// face's points lie on a cone about it. False for analytic faces.
bool FreeFormConeAxis(const COCCGeom3D& g, const TopoDS_Face& face, gp_Ax1& axis);

// Codes 1 (ends at an end of the wall), 2 (inside it), 10 (beyond its far end), 0 (no
// decision), -1 (no hole), -20 (material on both sides of the entry).
int ClassifyHoleFaces(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir* axis, HoleEnds& out);
int CheckToolIntersection(RecognitionRun& run, const gp_Pnt& a, const gp_Pnt& b, double length,
                          const gp_Dir& u, HoleEnds& out);
int TestFeatureCollision(RecognitionRun& run, const gp_Pnt& origin, const gp_Dir& direction,
                         double depth, HoleEnds& out);
bool IsAxisBlockedAtPoint(const TopoDS_Shape& shape, const gp_Pnt& point, const gp_Dir& direction);

// The chain of coaxial cylinders from `face`: a tapped-hole feature when it shows exactly two
// radii, else null. `faceIndices` (optional) receives the solid's face indices of the chain.
std::unique_ptr<RecognisedFeature> BuildHoleFeatureFromSections(RecognitionRun& run,
                                                                const TopoDS_Face& face,
                                                                std::vector<int>* faceIndices,
                                                                double radius, const gp_Dir& axis,
                                                                const gp_Pnt& axisPoint,
                                                                const HoleEnds& ends);

}  // namespace recognition
