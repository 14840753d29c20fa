#pragma once
// The part of a profile section that the model reads. The profile library derives the full
// section (outline, solids) from it and installs a factory for sections built from a DXF file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cyberspace.h"

class QProfileBase : public CyberSpace {
 public:
  explicit QProfileBase(QBar* bar);
  ~QProfileBase() override;

  // A copy of the section for another bar (the undo copy when no factory is installed).
  virtual QProfileBase* Clone(QBar* newBar) const;
  // Upper and lower Y limit of the outline turned by minus `angleDeg` about the origin.
  virtual void GetRotatedExtent(double& upper, double& lower, double angleDeg) const;
  // Upper Y limit of the outline moved by (-z, -y) and turned by minus `angle` degrees: how far
  // the section reaches from a point in that direction.
  virtual double GetExtentFromPoint(double angle, double py, double pz) const;
  // The reference point of a 1-based index, or null.
  virtual QPoint3d* GetReferencePoint(int index) const;
  // Moves the bar's built shapes by `offset` (x, y, z of the 3D view) and builds the bar's
  // extrusion again; the piece model itself keeps no shapes.
  virtual void MoveBarShape(const double offset[3]) { (void)offset; }

  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_QPROFILE; }
  void Reset() override {}
  const char* GetClassName() const override { return "QProfile"; }

  // Section limits of the placed section (Y height direction, Z width direction).
  double ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  // C dimension of the reference layers (anchor -C).
  double cDimension = 0;
  // Placement rotation (real degrees) and its integer form; mirrored placement.
  double rotationValue = 0;
  int rotation = 0;
  int mirrored = 0;
  // Placement offsets of the section (z, y).
  double placementOffset[2] = {0, 0};
  // The drawing as drawn, before its placement: its two extents, its largest X and Y, the
  // rotation centre (z, y) and the two section offsets (the second of a pair used when not 0).
  double drawnExtent[2] = {0, 0};
  double drawingMax[2] = {0, 0};
  double rotationCentre[2] = {0, 0};
  double sectionOffset[2][2] = {{0, 0}, {0, 0}};
  // Offset of older piece files' section points (their W coordinate was measured from it).
  double legacyOffset = 0;
  // Turn of the piece (0 or 180).
  int pieceTurn = 0;
  // Reference points, 1-based in GetReferencePoint; owned by the bar's object list.
  std::vector<QPoint3d*> referencePoints;
  std::string code, series, stepKey;

  // Builds a section from a DXF file (bar, path, flag); installed by the profile library.
  using Factory = std::function<QProfileBase*(QBar*, const std::string&, int)>;
  static void SetFactory(Factory factory);
  static const Factory& GetFactory();
};
