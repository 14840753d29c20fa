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

#include <optional>
#include <string>
#include <vector>

#include "libs/mdxfcore/mentities3d_list.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qprofile_base.h"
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

class QProfile : public ::QProfileBase {
 public:
  // The empty profile, to be filled by the piece-file reader.
  explicit QProfile(QBar* bar);
  // Reads the DXF and builds the profile; with `compile` also its 3D forms.
  QProfile(QBar* bar, const char* dxfPath, bool compile);
  // The rectangle of the bar's section size, written as a DXF into the profile folder.
  QProfile(QBar* bar, const char* name);
  ~QProfile() override;

  ::QProfileBase* Clone(QBar* newBar) const override;
  void GetRotatedExtent(double& upper, double& lower, double angleDeg) const override;
  QPoint3d* GetReferencePoint(int index) const override;
  void MoveBarShape(const double offset[3]) override;

  // ---- Extents for the machining formulas
  // Smallest and largest x of the outline turned by -angle about the origin (null: not written).
  void GetRotatedExtent(double angle, double* minOut, double* maxOut) const;
  // Largest y of the outline moved by (-px, -py) and turned by -angle.
  double GetExtentFromPoint(double angle, double py, double px) const override;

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
  // CompileOCC without the cache of built solids.
  void BuildSolids(ProfilePresenter* presenter);
  void BuildSkinFaces(ProfilePresenter* presenter);
  TopoDS_Shape BuildEdgeSkin();
  bool InMaterial(double u, double v) const;
  TopoDS_Shape OrientedOutward(const TopoDS_Shape& skin) const;
  // Reference marks 1..8 at both ends of the bar; only for profiles with reference data.
  std::vector<gp_Pnt> ReferencePointsOnBar() const;
  void ShowReferencePoints(ProfilePresenter* presenter) const;
  // The CAD-import route: face with holes, prism, shared end cuts. 1 when the bar got a solid.
  int CompileOCC_ExtrudeSOLID(ProfilePresenter* presenter);

  // ---- The bar's values and shapes
  // The section size is the outline's own: the bar's stored size may not follow the profile yet.
  BarShapeValues BarValues() const;
  // The bar's profile solid and filled solids built here, kept by the bar (by the profile when
  // it has no bar).
  BarSolids& Solids();
  const BarSolids& Solids() const { return const_cast<QProfile*>(this)->Solids(); }
  // Why the last construction could not use its DXF or its placement record; empty when fine.
  const std::string& LoadError() const { return loadError_; }

  // Copies the limits, placement and names into the fields the piece model reads.
  void SyncModelFields();

  // Values the profile reserves: zero (the handles null) from construction on.
  struct Reserved {
    int int1 = 0, int2 = 0, int3 = 0;
    double real1 = 0, real2 = 0, real3 = 0;
    Handle(Standard_Transient) shapeB, shapeC;
  };

  // ---- Fields
  Reserved reserved;
  CollisionObject* collisionModel = nullptr;
  double angleHot = 0;
  double internalAngle = 0;
  int handedness = 1;
  unsigned char fromQvPro = 0;
  unsigned char tagged = 0;
  unsigned char galvornFlag = 0;
  int frontView = 0;
  int orientKind = -1;
  double spanOffset = 0;
  double spanWidth = 0;
  double spanEndFromMid = 0;
  QPoint3d* refPoint[17] = {};
  int sectionTurn = 0;
  std::string dxfFilePath;
  std::string profileStepKey;
  std::string profileSeries;
  std::string profileCode;
  int faceVertexCount = 0, skinVertexCount = 0;
  float* faceNormals = nullptr;
  float* faceVertices = nullptr;
  float* skinVertices = nullptr;
  float* faceTexCoords = nullptr;
  unsigned char profileView = 0;
  Handle(Standard_Transient) referencePointShape;
  double dxfOffsetX = 0, dxfOffsetY = 0;
  double ldtMinX = 0, ldtMinY = 0;
  double ldtWidth = 0, ldtHeight = 0, ldtHalfWidth = 0, ldtHalfHeight = 0;
  double viewAngleDeg = 0;
  double rawMinY = 0, rawMaxY = 0, rawMinX = 0, rawMaxX = 0;
  double extentMinY = 0, extentMaxY = 0, extentMinX = 0, extentMaxX = 0;
  double placementRotation = 0;
  double placementDX = 0, placementDY = 0;
  int placementMirror = 0;
  double archRise = 0;
  MEntitiesList outlineEntities;
  MEntities3DList solidEntities3D;

 private:
  BarSolids ownSolids_;
  void ScanMarks();
  void ComputeReferencePoints();
  void ApplyPlacement();
  void FreeArrays();
  // The one end-cut routine on `solid`, stored as the bar's profile solid.
  void StoreWithEndCuts(const TopoDS_Shape& solid);
  bool OutlineIsStraight() const;
  std::string loadError_;
  // The bar values of a profile built ahead without a bar (see BuildSolidsAhead).
  std::optional<BarShapeValues> valuesWithoutBar_;
  friend bool BuildSolidsAhead(const std::string& dxfPath, const BarShapeValues& values);
  bool hasAilf_ = false;
  double ailf_[2] = {0, 0};
};

// Installs the factory the piece model uses to rebuild a bar's profile from its DXF.
void InstallProfileFactory();

}  // namespace profiles
