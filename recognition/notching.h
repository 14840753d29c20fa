#pragma once
// Notches near the ends of a bar: a planar face that a saw blade can cut from its open side
// becomes one or two blade cuts, and blade end cuts on one line are united into one.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

class QCut;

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

// The scan pipeline's notch search, with the blade's reach and blade-path tests; 1 when blade
// cuts were made. `status` gets the status code (0, 1, -1, -2, -3, -5 .. -10, -100),
// `sideCode` the quadrilateral's side code and `cutCount` the cuts the notch needs; `shapes` and
// `solids` (optional) receive the profile shapes and the solid of every blade path tried. With
// `testOnly` the paths are only tested.
int FindNotching_2(const TopoDS_Shape& solid, std::vector<TopoDS_Shape>* shapes, RecognitionRun& run,
                   const TopoDS_Face& face, int testOnly, std::vector<TopoDS_Shape>* solids, int* status,
                   int* sideCode, int* cutCount);

// The blade path A-B-C tested against the piece (rays, then the path's solid); 1 when free, and
// then (unless `testOnly`) the cut staged (`made`) or the equal machining found (`equal`, with
// `list` 0 staged, 1 the piece's). Every out argument may be null.
int CheckBladePathCollisions(const QCut** equal, int* list, RecognitionRun& run, const gp_Dir& normal, int testOnly,
                             QCut** made, gp_Dir* feed, gp_Pnt* entry, TopoDS_Shape* profile1, TopoDS_Shape* profile2,
                             TopoDS_Shape* pathSolid, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, double depth);

// Copies of a notch's blade cut between the bar end and the notch, one blade radius (or
// CUSTOM_CUT_STEP) apart; the number kept, -1 when none could be made.
int AddIntermediateNotchCuts(RecognitionRun& run, QCut& cut, double distanceToEnd, double bladeRadius,
                             int startGroup, int& groupOut, int& nextOrder, int* allDone);

// Unites the staged blade cuts that lie on one line with equal angles; the united ones are
// marked as duplicates. Returns 1.
int JoinEndCuts(RecognitionRun& run);

// Which sides of the quadrilateral q[0..3] (in outline order) touch the solid in front of the
// face (along `front`): 1 exactly one (q reordered to start on it), 2 two opposite ones, else 0.
int QuadTouchingSides(const TopoDS_Shape& solid, gp_Pnt q[4], const gp_Dir& front);

}  // namespace recognition
