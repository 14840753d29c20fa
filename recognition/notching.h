#pragma once
// Notches near the ends of a bar: a planar face that a saw blade can cut from its open side
// becomes one or two blade cuts, and blade end cuts on one line are united into one.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

namespace recognition {

class RecognitionRun;

// The notch cuts of one face within MAX_DIST_FROM_END of a bar end. Kernel failures are caught
// and logged; the face is then left.
void FindNotching(RecognitionRun& run, const TopoDS_Face& face, const TopoDS_Shape& solid);

// A blade cut in the rectangle A-B-C (A to B the cut edge, B to C towards the depth of the
// face) with the face normal; `depth` 0: one pass of the blade's thickness. 1 when staged or an
// equal cut exists; 0 when refused (no blade, material in the blade's way, angles, machine of
// kind 1).
int BuildNotchingBladeCut(const gp_Dir& normal, RecognitionRun& run, gp_Pnt a, gp_Pnt b, gp_Pnt c, double depth);

// Unites the staged blade cuts that lie on one line with equal angles; the united ones are
// marked as duplicates. Returns 1.
int JoinEndCuts(RecognitionRun& run);

// Which sides of the quadrilateral q[0..3] (in outline order) touch the solid in front of the
// face (along `front`): 1 exactly one (q reordered to start on it), 2 two opposite ones, else 0.
int QuadTouchingSides(const TopoDS_Shape& solid, gp_Pnt q[4], const gp_Dir& front);

}  // namespace recognition
