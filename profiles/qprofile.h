#pragma once
// QProfile: the cross-section of one bar, read from a profile DXF and placed by DPROFILE.INI,
// with its reference marks and points, its extents, the triangulated side faces and collision
// model, and the Open CASCADE solid of the whole bar with its end cuts.
//
// It extends the part of the section that the piece model reads (model/qprofile.h) and keeps the
// model's fields in step with its own.
#include <Standard_Transient.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

#include "libs/mdxfcore/mentities3d_list.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qprofile.h"
#include "profiles/bar_shape.h"
#include "profiles/end_cuts.h"

class CollisionObject;
class QPoint3d;

namespace profiles {

// What the 3D view does for a profile's presentations; implemented by the view. The profile
// builds its shapes headless and hands the view only what it shows.
class ProfilePresenter {
 public:
  virtual ~ProfilePresenter() = default;
  // Replaces the shown reference points by these (bar coordinates, both ends of the bar).
  virtual void ShowReferencePoints(const std::vector<gp_Pnt>& points) = 0;
};

class QProfile : public ::QProfile {
 public:
  // The empty profile, to be filled by the piece-file reader.
  explicit QProfile(QBar* bar);
  // Reads the DXF and builds the profile; with `compile` also its 3D forms.
  QProfile(QBar* bar, const char* dxfPath, bool compile);
  // The rectangle of the bar's section size, written as a DXF into the profile folder.
  QProfile(QBar* bar, const char* name);
  ~QProfile() override;

  ::QProfile* Clone(QBar* newBar) const override;
  void GetRotatedExtent(double& upper, double& lower, double angleDeg) const override;
  QPoint3d* GetReferencePoint(int index) const override;

  // ---- Extents for the machining formulas
  // Smallest and largest x of the outline turned by -angle about the origin (null: not written).
  void GetRotatedExtent(double angle, double* pMin, double* pMax) const;
  // Largest y of the outline moved by (-px, -py) and turned by -angle.
  double GetExtentFromPoint(double angle, double py, double px) const;

  // ---- Triangulated extrusion and collision model
  void BuildExtrusion();
  void SetViewAngle(double degrees);
  void AddSideFaces(MEntities3DList& list3D, MEntitiesList& outline);
  void BuildCollision();
  // Depth of the end cut through section point (x, y): end 2 the start, else the far end.
  double GetCutX(double x, double y, int end);

  // ---- Open CASCADE bar solid
  // The presenter (null: headless) is told what to show of the new solid.
  void CompileOCC(ProfilePresenter* presenter, int flag);
  void BuildSkinFaces(ProfilePresenter* presenter);
  TopoDS_Shape BuildEdgeSkin();
  // Reference marks 1..8 at both ends of the bar; only for profiles with reference data.
  std::vector<gp_Pnt> ReferencePointsOnBar() const;
  void ShowReferencePoints(ProfilePresenter* presenter) const;
  // The CAD-import route: face with holes, prism, shared end cuts. 1 when the bar got a solid.
  int CompileOCC_ExtrudeSOLID(ProfilePresenter* presenter);

  // ---- The bar's values and shapes
  // The section size is the outline's own: the bar's stored size may not follow the profile yet.
  BarShapeValues BarValues() const;
  // The bar's bend and cut offsets (not held by the bar record).
  BarBendValues barBend;
  // The bar's profile solid and filled solids built here.
  BarSolids barSolids;
  // Why the last construction could not use its DXF or its placement record; empty when fine.
  const std::string& LoadError() const { return sLoadError; }

  // Copies the limits, placement and names into the fields the piece model reads.
  void SyncModelFields();

  // ---- Fields
  CollisionObject* pCollision = nullptr;
  double dAngleHot = 0;
  double dAngleIntern = 0;
  int nHand = 1;
  unsigned char bQVPro = 0;
  unsigned char bTagged = 0;
  unsigned char bGalvorn = 0;
  int bFrontView = 0;
  int nOrientKind = -1;
  double dSpanOffset = 0;
  double dSpanWidth = 0;
  double dSpanEndFromMid = 0;
  QPoint3d* pRefPoint[17] = {};
  int nTurn = 0;
  std::string sDxfPath;
  std::string sStepKey;
  std::string sSeries;
  std::string sCode;
  int nFaceVerts = 0, nSkinVerts = 0;
  float* pFaceNormals = nullptr;
  float* pFaceVertices = nullptr;
  float* pSkinVertices = nullptr;
  float* pFaceTexCoords = nullptr;
  unsigned char bProfileView = 0;
  Handle(Standard_Transient) hShapeA, hShapeB, hShapeC;
  double dDxfOffsetX = 0, dDxfOffsetY = 0;
  double dLdtMinX = 0, dLdtMinY = 0;
  double dLdtWidth = 0, dLdtHeight = 0, dLdtHalfWidth = 0, dLdtHalfHeight = 0;
  double dViewAngle = 0;
  int nReserved1 = 0;
  double dRawMinY = 0, dRawMaxY = 0, dRawMinX = 0, dRawMaxX = 0;
  double dMinY = 0, dMaxY = 0, dMinX = 0, dMaxX = 0;
  double dPlaceRot = 0;
  double dPlaceDX = 0, dPlaceDY = 0;
  int bPlaceMirror = 0;
  double dArchRise = 0;
  int nReserved2 = 0, nReserved3 = 0;
  double dReserved1 = 0, dReserved2 = 0, dReserved3 = 0;
  MEntitiesList lstOutline;
  MEntities3DList lstSolid3D;

 private:
  void ScanMarks();
  void ComputeReferencePoints();
  void ApplyPlacement();
  void FreeArrays();
  // The one end-cut routine on `solid`, stored as the bar's profile solid.
  void StoreWithEndCuts(const TopoDS_Shape& solid);
  bool OutlineIsStraight() const;
  std::string sLoadError;
  bool hasAilf_ = false;
  double ailf_[2] = {0, 0};
};

// Installs the factory the piece model uses to rebuild a bar's profile from its DXF.
void InstallProfileFactory();

}  // namespace profiles
