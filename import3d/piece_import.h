#pragma once
// One 3D model file becomes the solid of one bar: read (STEP, or IGES and SAT converted to STEP
// first), turned by the optional initial matrix, placed on the support by its bounding box,
// sized, given a profile and named in the temporary folder's LDT.ini.
//
// Also the rigid transform of a bar's solid with the same placement, used by the load steps and
// the tools that turn a piece.
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <string>

class QBar;

namespace import3d {

// The bar's working solid and its solid as loaded (null when it has none).
const TopoDS_Shape& BarSolid(const QBar& bar);
const TopoDS_Shape& BarImportedSolid(const QBar& bar);
void SetBarSolid(QBar& bar, const TopoDS_Shape& solid);
void SetBarImportedSolid(QBar& bar, const TopoDS_Shape& solid);

// The fixed initial matrix of the program INI (section INITIAL_ROT, m11 .. m34, whole numbers);
// false when the matrix is singular (then `trsf` is the identity).
bool InitialMatrix(gp_Trsf& trsf);
// The initial matrix applied when APPLY_ON_3DLOAD is set.
TopoDS_Shape ApplyInitialMatrix(const TopoDS_Shape& solid);

// Moves the solid so that its box lies in X >= 0, Y <= 0, Z >= 0 with the corner (xmin, ymax,
// zmin) on `reference`.
TopoDS_Shape PlaceOnSupport(const TopoDS_Shape& solid, double refX = 0, double refY = 0, double refZ = 0);
// The support placement applies unless the bar keeps its position or the support is disabled.
bool PlacementApplies(const QBar& bar);

// Length, height and width of the bar from its solid's box: the length is |xmax| when the
// solid keeps its position, else xmax - xmin.
void SetSizesFromSolid(QBar& bar, bool keptInPlace);

// The DXF of the same folder and title as `path` (extension ".DXF", any case) when it exists.
bool CompanionDxf(const std::string& path, std::string& dxfPath);

// Message shown for a file whose kind no reader takes.
std::string FileTypeNotManagedText(const std::string& path);

// The key and value of LDT.ini [STEP] in the temporary folder: profile name = model file name.
void WriteStepEntry(const std::string& profileName, const std::string& modelFileName);

// While one is alive, WriteStepEntry gathers the entries and they reach LDT.ini in one write,
// in order, when it ends or is flushed: each write of the file replaces it whole. Flush before
// anything outside may read the file.
class StepEntryBatch {
 public:
  StepEntryBatch();
  ~StepEntryBatch();
  StepEntryBatch(const StepEntryBatch&) = delete;
  StepEntryBatch& operator=(const StepEntryBatch&) = delete;
  static void Flush();
};

// A bounding-box profile of the bar's section in `series`, or the profile of `dxfPath` when it
// exists; named (STEP key) after the bar's model file name. The bar owns it.
void GiveBarProfile(QBar& bar, const std::string& series, const std::string& dxfPath);

// The model file of a bar into its solid. False after a failure, which is shown; a model that
// cannot be read, holds no solid or a solid without volume leaves the bar as it was.
bool Import3DFile(const char* series, const char* profileCode, QBar* bar, const char* path);

// The rigid transform of the bar's solid: `trsf` applied, folded into `accumulated` when asked,
// the solid placed on the support again, the sizes taken from it; with `rebuildProfile` a new
// profile (the companion DXF of `dxfPath`, else a bounding-box profile in the dummy series, or
// in the current profile's series unless `useDummySeries`). The views are the caller's.
void TransformPiece3D(const gp_Trsf& trsf, QBar& bar, bool rebuildProfile, bool accumulate,
                      gp_Trsf& accumulated, bool useDummySeries, std::string dxfPath);

}  // namespace import3d
