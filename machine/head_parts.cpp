/*
 * Supplies the collision pass with part models and machine-type rules, and the clamp display with
 * positions. CollisionPassAngles first normalises and adjusts the angles, and CollisionChainGoesOn
 * then decides from that result, not from the stored angles, whether the check continues past the
 * tool head. Clamp positions stay in thousandths in the runtime table and are divided by 1000 only
 * in ClampLocation.
 */
#include "machine/head_parts.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

namespace machine {

std::unique_ptr<CollisionObject> BuildPartCollisionModel(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return nullptr;
  std::unique_ptr<CollisionObject> model(CreateCollisionObject(false));
  if (!model) return nullptr;
  int added = 0;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    // The 3.0 is an absolute deflection, not relative to the face size. The mesher stores its
    // triangulation on the face, where the next call reads it.
    BRepMesh_IncrementalMesh mesher(face, 3.0, Standard_False, 0.5, Standard_False);
    TopLoc_Location where;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, where);
    if (mesh.IsNull()) continue;
    const gp_Trsf t = where.Transformation();
    for (int i = mesh->NbTriangles(); i >= 1; --i) {
      int n[3];
      mesh->Triangle(i).Get(n[0], n[1], n[2]);
      float v[9];
      for (int k = 0; k < 3; ++k) {
        // Mesh nodes are in the face's local frame; without its location, faces of a moved part
        // would land in the wrong place.
        const gp_Pnt p = mesh->Node(n[k]).Transformed(t);
        v[3 * k] = static_cast<float>(p.X());
        v[3 * k + 1] = static_cast<float>(p.Y());
        v[3 * k + 2] = static_cast<float>(p.Z());
      }
      model->AddTriangle(v, v + 3, v + 6);
      ++added;
    }
  }
  if (added == 0) return nullptr;
  model->Finalize();
  return model;
}

// rel is the first angle relative to the profile and is taken before any flip, so it doesn't
// follow later changes to A. With type 7, R = 0, A = 30 and B = 0 the result is a = 150, b = 180
// and rel = 30.
CollisionAngles CollisionPassAngles(int T, double angle1, double angle2, int profileRotation, bool reversed,
                                    bool autoC, int showStructure) {
  CollisionAngles r;
  const double R = profileRotation;
  double A = std::fmod(angle1, 360.0);
  if (A < 0) A += 360;
  double B = angle2;
  double rel = A - R;
  while (rel > 360) rel -= 360;
  while (rel < 0) rel += 360;
  int show = showStructure;
  const bool outside = rel < 90 || rel > 270;
  if (T == 2 || T == 7 || T == 16) {
    // Brings a 2 left by an earlier pass back to 1, so the automatic turn is decided afresh.
    if (show > 0) show = 1;
    if (rel == 90 && show != 0) {
      if (B == 0) {
        B = autoC ? R - 90 : R + 90;
        show = 2;
      } else if (B == 90 || B == -90) {
        show = 1;
      }
    }
    if (outside) A = 180 - A, B = B + 180;
    // Excludes the flip above, since 270 doesn't count as outside. A becomes -90 here and isn't
    // brought back into 0 to 360.
    if ((T == 7 || T == 16) && rel == 270 && reversed) A = 180 - A, B = B + 180;
  } else if (T == 8) {
    if (outside) A = 180 - A, B = B + 180;
    if (rel == 270 && reversed) A = 180 - A, B = B + 180;
  }
  r.a = A, r.b = B, r.rel = rel, r.showStructure = show;
  return r;
}

// B is already adjusted: type 2 at rel 90 with a stored second angle of 0 arrives with B at 90 or
// -90 when R is 0 and the structure is shown, so the first test then passes only with enableC.
bool CollisionChainGoesOn(int T, const CollisionAngles& g, bool toolHead, bool enableC, bool enableSpinB, int) {
  const double A = g.a, B = g.b, rel = g.rel;
  if (T == 0 || (T == 1 && B == 0) || T == 9 || T == 10 || T == 14 || (rel == 90 && (B == 0 || enableC)))
    return true;
  if (!toolHead)
    return rel >= 0 && rel <= 180 && enableSpinB && (B == 0 || enableC || B == 180 || T == 8);
  return ((rel == 0 || rel >= 180) && enableSpinB && (B == 0 || B == 180)) || A == 0 || A == 180;
}

void CopyStepClampPositions(const std::vector<int32_t>* step, int clampsNumber, std::vector<int32_t>& positions) {
  if (!step || clampsNumber <= 0) return;
  // The table only grows, with new entries at 0; a longer one keeps its tail.
  if (static_cast<int>(positions.size()) < clampsNumber) positions.resize(clampsNumber, 0);
  for (int i = 0; i < clampsNumber && i < static_cast<int>(step->size()); ++i) positions[i] = (*step)[i];
}

// Position 1250500 with offset (10, 5, 0), turned, width 80 and height 60 gives (1260.5, 85, 60).
std::array<double, 3> ClampLocation(int32_t position, const double offset[3], bool rotated, double width,
                                    double height) {
  const double r = rotated ? 1 : 0;
  return {position / 1000.0 + offset[0], r * width + offset[1], r * height + offset[2]};
}

}  // namespace machine
