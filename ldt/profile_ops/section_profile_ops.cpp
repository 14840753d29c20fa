#include "ldt/profile_ops/section_profile_ops.h"

#include <cmath>

#include "core/app_log.h"
#include "profiles/qprofile.h"

namespace ldt {
namespace {
profiles::QProfile* Section(QProfile& p) { return dynamic_cast<profiles::QProfile*>(&p); }
const profiles::QProfile* Section(const QProfile& p) { return dynamic_cast<const profiles::QProfile*>(&p); }
}  // namespace

QProfile* SectionProfileOps::FromDxf(QBar* bar, const std::string& path) {
  auto* p = new profiles::QProfile(bar, path.c_str(), buildSolids_);
  if (p->lstOutline.count == 0) {
    // An unreadable drawing would give a section without outline that looks loaded.
    DebugTrace("LoadLDT: " + p->LoadError());
    delete p;
    return nullptr;
  }
  if (!buildSolids_) p->BuildExtrusion();
  return p;
}

QProfile* SectionProfileOps::Empty(QBar* bar) { return new profiles::QProfile(bar); }

ProfileFacts SectionProfileOps::Facts(const QProfile& profile) const {
  const profiles::QProfile* p = Section(profile);
  if (!p) return ProfileOps::Facts(profile);
  ProfileFacts f;
  f.minX = p->dMinX, f.minY = p->dMinY, f.maxX = p->dMaxX, f.maxY = p->dMaxY;
  // Placement turns the outline about the centre of its extents before the placement.
  f.rawCentreX = (p->dRawMinX + p->dRawMaxX) / 2;
  f.rawCentreY = (p->dRawMinY + p->dRawMaxY) / 2;
  f.placeRot = p->dPlaceRot, f.placeDX = p->dPlaceDX, f.placeDY = p->dPlaceDY;
  f.placeMirror = p->bPlaceMirror;
  f.viewAngle = p->dViewAngle;
  f.hasReferencePoints = p->bQVPro != 0;
  f.series = p->sSeries, f.code = p->sCode, f.stepKey = p->sStepKey;
  return f;
}

void SectionProfileOps::SetViewAngle(QProfile& profile, double degrees) {
  if (profiles::QProfile* p = Section(profile)) {
    if (buildSolids_) {
      p->SetViewAngle(degrees);
    } else {
      p->dViewAngle = std::fmod(degrees, 360.0);
      if (p->dViewAngle < 0) p->dViewAngle += 360;
      p->BuildExtrusion();
    }
  }
}

void SectionProfileOps::SetLdtValues(QProfile& profile, double width, double height, const double* minXY) {
  profiles::QProfile* p = Section(profile);
  if (!p) return;
  p->dLdtWidth = width, p->dLdtHeight = height;
  p->dLdtHalfWidth = width / 2, p->dLdtHalfHeight = height / 2;
  if (minXY) {
    p->dLdtMinX = minXY[0], p->dLdtMinY = minXY[1];
    p->dDxfOffsetX = p->dDxfOffsetY = 0;
  }
}

void SectionProfileOps::BuildExtrusion(QProfile& profile) {
  if (profiles::QProfile* p = Section(profile)) p->BuildExtrusion();
}

CollisionObject* SectionProfileOps::Collision(const QProfile& profile) const {
  const profiles::QProfile* p = Section(profile);
  return p ? p->pCollision : nullptr;
}

}  // namespace ldt
