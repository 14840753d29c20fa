#pragma once
// The Open CASCADE shapes of a machining (its profile face, the solids placed at every
// repetition, the placed positions) and the machined piece: the bar's solid minus the solids
// of its machinings. Headless; the 3D view and the document hold the shapes built here.
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

class QBar;
class QCut;

// The shapes of one machining, in the frame of the 3D view (a bar point (x, y, z) is the view
// point (x, -z, y)). A failed build leaves them as they were.
struct MachiningShapes {
  TopoDS_Shape cutFace;    // placed profile face of a standard shape
  TopoDS_Shape cutShape;   // compound of the placed solids, one per repetition
  TopoDS_Shape cutPoints;  // compound of one vertex per placed position
  bool faceOfFreeContour = false;  // cutFace is a closed free contour's, made for the cut
};

enum class MachiningBuild {
  Built,     // the shapes are new
  Kept,      // impossible parameters: the previous shapes stay, `errorKey` tells why
  Skipped,   // muted machining, or nothing to build (no compiled contour)
};

struct MachiningBuildResult {
  MachiningBuild status = MachiningBuild::Skipped;
  std::string errorKey;  // message key of a kept build (empty for the silent refusals)
  int placedCount = 0;   // solids placed
};

struct MachiningBuildOptions {
  // Prism of the profile face (true) or of its wire (false); -1 takes the program setting.
  int filled = -1;
};

// Rebuilds the shapes of `cut` from its LAV program, angles and positions, and derives the
// cut's values that follow from them: the evaluated blade program, the twisted repetition
// directions, the contour length, face centre and blade corners. The document's build, when it
// loads or edits a machining. The context handle is only passed on to the machine-path shape
// and may be null.
MachiningBuildResult CompileOCC(QCut& cut, MachiningShapes& shapes, void* context = nullptr,
                                const MachiningBuildOptions& options = {});

// The same shapes for display: the cut is taken as the document last derived it and nothing of
// it changes.
MachiningBuildResult BuildMachiningShapes(const QCut& cut, MachiningShapes& shapes,
                                          const MachiningBuildOptions& options = {});

// The shape of a machine-path machining: a wire through its moves, or their box from the
// program's move threshold on. False when the path has no moves.
bool BuildMachPathShape(const QCut& cut, TopoDS_Shape& shape, void* context = nullptr);

// The solids of the shapes of a machining (what a Boolean cut can take away).
std::vector<TopoDS_Shape> MachiningSolids(const MachiningShapes& shapes);

// The machined piece: `barSolid` minus every solid of `machinings`. Null shape when the
// Boolean operation fails. `machinedVolume`, when given, receives the volume taken away.
// Only solids are cut: build the shapes with `MachiningBuildOptions::filled` 1 (with the
// program's default, unfilled, a hole is only its wall).
TopoDS_Shape BuildMachinedPiece(const TopoDS_Shape& barSolid,
                                const std::vector<const MachiningShapes*>& machinings,
                                double* machinedVolume = nullptr);
// The same cut one machining after the other, leaving out a machining the kernel fails on (the
// way a piece is cut when the cut of all machinings at once fails; benchmarks compare the two).
TopoDS_Shape BuildMachinedPieceByMachining(const TopoDS_Shape& barSolid,
                                           const std::vector<const MachiningShapes*>& machinings);

// True when `other`'s base point lies inside the profile face of `cut` swept along the tool
// direction by the larger of the bar's section sizes; false when the face is missing.
bool IsPointInsideExtrusion(const QCut& cut, const MachiningShapes& shapes, const QCut& other);

// Volume of a shape (0 for a null shape).
double ShapeVolume(const TopoDS_Shape& shape);
