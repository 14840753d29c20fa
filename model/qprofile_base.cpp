/*
 * Answers the model's questions about a section from its bounding box alone, for use where no
 * derived class supplies the real outline. The extent queries turn the four box corners and keep
 * the extreme heights, so they read nothing but the y and z limits. Copies carry the section data
 * to another bar, and a single factory slot shared by the whole program holds the builder for
 * sections from files.
 */
#include "qprofile_base.h"

#include <algorithm>
#include <cmath>

#include "model_math.h"

namespace {
// A static inside the function is built on first use, so the factory can be installed during
// static initialisation of another file.
QProfileBase::Factory& FactorySlot() {
  static QProfileBase::Factory f;
  return f;
}
}  // namespace

QProfileBase::QProfileBase(QBar* bar_) : CyberSpace(bar_) {}
QProfileBase::~QProfileBase() = default;

// The reference points are left out because they belong to the source bar's object list; the copy
// starts with none.
QProfileBase* QProfileBase::Clone(QBar* newBar) const {
  auto* p = new QProfileBase(newBar);
  p->ymin = ymin, p->ymax = ymax, p->zmin = zmin, p->zmax = zmax;
  p->cDimension = cDimension;
  p->rotationValue = rotationValue;
  p->rotation = rotation;
  p->mirrored = mirrored;
  p->pieceTurn = pieceTurn;
  p->legacyOffset = legacyOffset;
  for (int i = 0; i < 2; ++i) {
    p->placementOffset[i] = placementOffset[i];
    p->drawnExtent[i] = drawnExtent[i];
    p->drawingMax[i] = drawingMax[i];
    p->rotationCentre[i] = rotationCentre[i];
    p->sectionOffset[i][0] = sectionOffset[i][0], p->sectionOffset[i][1] = sectionOffset[i][1];
  }
  p->code = code, p->series = series, p->stepKey = stepKey;
  return p;
}

void QProfileBase::GetRotatedExtent(double& upper, double& lower, double angleDeg) const {
  // Without an outline the section's box stands for it.
  double a = model_math::DegToRad(-angleDeg);
  double c = std::cos(a), s = std::sin(a);
  // The limits start reversed so that the first corner replaces both. For y 0 to 50, z 0 to 100
  // and 90 degrees, ry is -z, giving upper 0 and lower -100.
  upper = -1e300, lower = 1e300;
  for (double z : {zmin, zmax})
    for (double y : {ymin, ymax}) {
      double ry = y * c + z * s;
      upper = std::max(upper, ry);
      lower = std::min(lower, ry);
    }
}

// The result is measured from the point: at angle 0, ymax 50 and py 20 give 30. It is negative
// when the whole box lies below the point.
double QProfileBase::GetExtentFromPoint(double angle, double py, double pz) const {
  double a = model_math::DegToRad(-angle);
  double c = std::cos(a), s = std::sin(a), upper = -1e300;
  for (double z : {zmin, zmax})
    for (double y : {ymin, ymax}) upper = std::max(upper, (z - pz) * s + (y - py) * c);
  return upper;
}

QPoint3d* QProfileBase::GetReferencePoint(int index) const {
  if (index < 1 || index > static_cast<int>(referencePoints.size())) return nullptr;
  return referencePoints[index - 1];
}

void QProfileBase::SetFactory(Factory factory) { FactorySlot() = std::move(factory); }
const QProfileBase::Factory& QProfileBase::GetFactory() { return FactorySlot(); }
