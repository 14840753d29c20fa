#pragma once
// The profile operations of the piece-file reader and writer on the sections of the profile
// library: extents, placement and view angle of a profiles::QProfile, its 3D forms, its
// collision model and the section size the piece file records. The piece-file library does not
// link the profile library: this small library above both is what the program, the compiler
// library and the tests install (ldt::SetProfileOps).
#include "ldt/ldt_env.h"

namespace ldt {

class SectionProfileOps : public ProfileOps {
 public:
  // `buildSolids` false leaves out the bar solid when a section is read (tools, benchmarks);
  // the triangulated extrusion is built either way.
  explicit SectionProfileOps(bool buildSolids = true) : buildSolids_(buildSolids) {}

  // Null when the drawing cannot be read or holds no outline.
  QProfileBase* FromDxf(QBar* bar, const std::string& path) override;
  QProfileBase* Empty(QBar* bar) override;
  ProfileFacts Facts(const QProfileBase& profile) const override;
  void SetViewAngle(QProfileBase& profile, double degrees) override;
  void SetLdtValues(QProfileBase& profile, double width, double height, const double* minXY) override;
  void BuildExtrusion(QProfileBase& profile) override;
  CollisionObject* Collision(const QProfileBase& profile) const override;

 private:
  bool buildSolids_;
};

}  // namespace ldt
