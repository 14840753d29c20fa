/*
 * Carries out the profile operations on profiles::QProfile sections. The interface passes the base
 * class, so each operation on an existing profile first casts it; a profile of another type is
 * left alone or gets the base class's answer. The buildSolids_ flag decides whether the section
 * builds its own solids or whether this code builds just the extrusion.
 */
#include "ldt/profile_ops/section_profile_ops.h"

#include <cmath>

#include "core/app_log.h"
#include "profiles/qprofile.h"

namespace ldt {
namespace {
// Null for a profile that is no QProfile; the callers below test for it.
profiles::QProfile* Section(QProfileBase& p) { return dynamic_cast<profiles::QProfile*>(&p); }
const profiles::QProfile* Section(const QProfileBase& p) { return dynamic_cast<const profiles::QProfile*>(&p); }
}  // namespace

QProfileBase* SectionProfileOps::FromDxf(QBar* bar, const std::string& path) {
  auto* p = new profiles::QProfile(bar, path.c_str(), buildSolids_);
  if (p->outlineEntities.count == 0) {
    // An unreadable drawing would give a section without outline that looks loaded.
    DebugTrace("LoadLDT: " + p->LoadError());
    delete p;
    return nullptr;
  }
  // Without solids the extrusion has to be asked for here, so that a section has it in both modes.
  if (!buildSolids_) p->BuildExtrusion();
  return p;
}

QProfileBase* SectionProfileOps::Empty(QBar* bar) { return new profiles::QProfile(bar); }

ProfileFacts SectionProfileOps::Facts(const QProfileBase& profile) const {
  const profiles::QProfile* p = Section(profile);
  if (!p) return ProfileOps::Facts(profile);
  ProfileFacts f;
  f.minX = p->extentMinX, f.minY = p->extentMinY, f.maxX = p->extentMaxX, f.maxY = p->extentMaxY;
  // Placement turns the outline about the centre of its extents before the placement.
  f.rawCentreX = (p->rawMinX + p->rawMaxX) / 2;
  f.rawCentreY = (p->rawMinY + p->rawMaxY) / 2;
  f.placeRot = p->placementRotation, f.placeDX = p->placementDX, f.placeDY = p->placementDY;
  f.placeMirror = p->placementMirror;
  f.viewAngle = p->viewAngleDeg;
  f.hasReferencePoints = p->fromQvPro != 0;
  f.series = p->profileSeries, f.code = p->profileCode, f.stepKey = p->profileStepKey;
  return f;
}

void SectionProfileOps::SetViewAngle(QProfileBase& profile, double degrees) {
  if (profiles::QProfile* p = Section(profile)) {
    if (buildSolids_) {
      p->SetViewAngle(degrees);
    } else {
      // fmod keeps the sign of its argument, hence the correction: 450 becomes 90, and -90 becomes
      // 270. The extrusion is rebuilt afterwards because this path bypasses the section's own
      // SetViewAngle.
      p->viewAngleDeg = std::fmod(degrees, 360.0);
      if (p->viewAngleDeg < 0) p->viewAngleDeg += 360;
      p->BuildExtrusion();
    }
  }
}

void SectionProfileOps::SetLdtValues(QProfileBase& profile, double width, double height, const double* minXY) {
  profiles::QProfile* p = Section(profile);
  if (!p) return;
  p->ldtWidth = width, p->ldtHeight = height;
  p->ldtHalfWidth = width / 2, p->ldtHalfHeight = height / 2;
  // `minXY` points to two doubles or is null; when null, the stored minimum and the drawing
  // offsets keep their values.
  if (minXY) {
    p->ldtMinX = minXY[0], p->ldtMinY = minXY[1];
    p->dxfOffsetX = p->dxfOffsetY = 0;
  }
}

void SectionProfileOps::BuildExtrusion(QProfileBase& profile) {
  if (profiles::QProfile* p = Section(profile)) p->BuildExtrusion();
}

// Hands out the section's own model, not a copy; it may be null, so callers must test it.
CollisionObject* SectionProfileOps::Collision(const QProfileBase& profile) const {
  const profiles::QProfile* p = Section(profile);
  return p ? p->collisionModel : nullptr;
}

}  // namespace ldt
