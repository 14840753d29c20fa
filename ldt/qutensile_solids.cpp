/*
 * Builds two forms of a tool from its stack of sections: solids for display, and a triangle model
 * that is tested for collisions. Both treat the last two sections as shank and holder by their
 * position and those before them as cutting parts, with the tip at z = 0 and the tool growing
 * along +Z. BuildSolid returns the full height, whereas CheckCollisions leaves out the holder in
 * both its model and its result. Results of the test are left in the scene, which also keeps the
 * last tool model built.
 */
#include "ldt/qutensile_solids.h"

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>

#include "libs/mimpact/mimpact.h"
#include "model/qbar.h"
#include "ldt/ldt_env.h"
#include "platform/reals.h"

namespace {

using platform::kPi;
// Open CASCADE refuses cylinders and cones without height or radius, so sizes are raised to this
// minimum.
constexpr double kMinSize = 0.1;

double AtLeast(double v) { return std::max(v, kMinSize); }

// A solid of revolution made at the origin about +Z and moved up by z.
TopoDS_Shape Lifted(const TopoDS_Shape& shape, double z) {
  gp_Trsf t;
  t.SetTranslation(gp_Vec(0, 0, z));
  return shape.Moved(TopLoc_Location(t));
}

TopoDS_Shape Cylinder(double r, double h) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(), AtLeast(r), AtLeast(h)).Shape();
}

// Radii as given (0 for a pointed tip), height raised to the minimum.
TopoDS_Shape Cone(double bottom, double top, double h) {
  return BRepPrimAPI_MakeCone(gp_Ax2(), bottom, top, AtLeast(h)).Shape();
}

// The side of a cylinder about +Z from z0 to z1 in `steps` equal steps, two triangles a step;
// with `bottom` also the disc at z0.
void AddCylinderSide(CollisionObject& o, double r, double z0, double z1, int steps, bool bottom) {
  // With 8 steps each covers 45 degrees. The side triangles are wound to face outwards and the
  // disc triangles to face down; the top stays open.
  const double step = 2 * kPi / steps;
  for (int k = 0; k < steps; ++k) {
    const float x0 = static_cast<float>(r * std::cos(k * step)), y0 = static_cast<float>(r * std::sin(k * step));
    const float x1 = static_cast<float>(r * std::cos((k + 1) * step));
    const float y1 = static_cast<float>(r * std::sin((k + 1) * step));
    const float lo = static_cast<float>(z0), hi = static_cast<float>(z1);
    o.AddTriangle(x0, y0, lo, x1, y1, lo, x0, y0, hi);
    o.AddTriangle(x1, y1, lo, x1, y1, hi, x0, y0, hi);
    if (bottom) o.AddTriangle(0, 0, lo, x1, y1, lo, x0, y0, lo);
  }
}

// The matrix translated along its own Z, as the head's matrix is before the extension is drawn.
std::array<float, 16> TranslatedZ(const std::array<float, 16>& m, double dz) {
  std::array<float, 16> out = m;
  // The matrix is stored by columns: elements 8 to 10 are its Z axis and 12 to 14 its position.
  // With an identity matrix and dz = -5 only element 14 changes, to -5.
  for (int i = 0; i < 3; ++i) out[12 + i] = static_cast<float>(m[12 + i] + dz * m[8 + i]);
  return out;
}

CollisionObject* ProfileCollision(const QBar* bar) {
  if (!bar) return nullptr;
  return bar->profile ? ldt::Profiles().Collision(*bar->profile) : nullptr;
}

// A clamp already marked is not tested again, and the marks are not cleared here, so hits add up
// over several calls.
void MarkDummyClamps(ToolCollisionScene& scene, CollisionObject& tool) {
  if (!scene.dummyClamps) return;
  for (DummyClamp& d : *scene.dummyClamps)
    if (!d.hit && d.collision && d.collision->Collides(&tool)) d.hit = true;
}

}  // namespace

double QUtensile::BuildSolid(std::vector<ToolPiece>& pieces, int highlight) const {
  pieces.clear();
  if (!ldt::Settings().viewerExists) return 0;
  const int n = sectionCount;
  if (n < 2) return 0;  // a usable tool has at least a shank and a holder
  // Both lambdas raise small values to the minimum, so the solids and the returned height can be
  // slightly larger than the stored sizes.
  auto R = [&](int i) { return AtLeast(diameters[i] / 2); };
  auto L = [&](int i) { return AtLeast(lengths[i]); };
  double z = 0;
  // `z` is captured by reference: a piece lands at the height reached so far, so `z` must be
  // advanced after the call, not before.
  auto add = [&](const TopoDS_Shape& s, int material) { pieces.push_back({Lifted(s, z), material}); };
  const int firstMaterial = highlight == 1 ? kToolSteel : kToolSatin;

  if (kind == kToolCountersink) {
    // Without a second cutting part the head is a single cone running from the shank side's radius
    // R(1) at the tip to R(0) above. Otherwise a cylinder comes first and a cone leads from R(0)
    // to R(1).
    if (sectionKinds[1] != kCutting || lengths[1] <= kMinSize) {
      add(R(0) == R(1) ? Cylinder(R(0), L(0)) : Cone(R(1), R(0), L(0)), firstMaterial);
      z = L(0);
    } else {
      add(Cylinder(R(0), L(0)), firstMaterial);
      z = L(0);
      add(R(1) == R(0) ? Cylinder(R(1), L(1)) : Cone(R(0), R(1), L(1)), firstMaterial);
      z += L(1);
    }
  } else {
    double tip = 0;
    if (kind == kToolDrill) {
      // The point of a drill is as high as its radius times tan 30 degrees, about 2.89 for a
      // radius of 5.
      tip = R(0) * std::tan(30 * kPi / 180);
      add(Cone(0, R(0), tip), firstMaterial);
      z = tip;
    }
    for (int i = 0; i <= n - 3; ++i) {
      // The point is part of the first section's length, so the cylinder above it is shortened by
      // the same amount; the minimum covers a section shorter than its point.
      const double h = AtLeast(i == 0 ? L(i) - tip : L(i));
      add(Cylinder(R(i), h), i + 1 == highlight ? kToolSteel : kToolSatin);
      z += h;
    }
    if (tipExtension > 0) {
      // The extension hangs below the tip, from -tipExtension to 0. Restoring `z` keeps it out of
      // the returned height and lets the shank continue where the cutting parts ended.
      const double keep = z;
      z = -tipExtension;
      add(Cylinder(R(n - 2), tipExtension), kToolSteel);
      z = keep;
    }
  }
  add(Cylinder(R(n - 2), L(n - 2)), kToolPewter);
  z += L(n - 2);
  add(Cylinder(R(n - 1), L(n - 1)), kToolSteel);
  z += L(n - 1);
  if (holder2Diameter > 0 && holder2Length > 0) {
    add(Cylinder(holder2Diameter / 2, holder2Length), kToolSteel);
    // Raised just as Cylinder raises it, so that the height matches the solid.
    z += AtLeast(holder2Length);
  }
  return z;
}

double QUtensile::CheckCollisions(int flags, ToolCollisionScene& scene) const {
  const int n = sectionCount;
  if (n < 2) return 0;
  double S = 0;
  // Stops before the last section, the holder. These are the stored lengths, without the minimum
  // that BuildSolid applies.
  for (int i = 0; i <= n - 2; ++i) S += lengths[i];
  const bool model = scene.checking && !(flags & kToolNoModel);
  const double shankR = diameters[n - 2] / 2;
  // These flags start afresh on each call, but toolCollision is only ever set here; the caller
  // must clear it.
  scene.drawExtension = scene.extensionHit = false;

  if (kind != kToolCountersink && tipExtension > 0) {
    // The extension below the tip: the head's matrix moved down by its length meanwhile.
    const std::array<float, 16> below = TranslatedZ(scene.toolMatrix, -tipExtension);
    if (model) {
      scene.toolObject.reset(CreateCollisionObject(false));
      if (scene.toolObject) {
        AddCylinderSide(*scene.toolObject, shankR, 0, tipExtension, 8, false);
        scene.toolObject->Finalize();
        scene.toolObject->SetTransform(below.data());
        // The workpieces are tested against the extension alone; the tool body further down is
        // tested against clamps and dummy clamps.
        for (const QBar* bar : scene.pieces) {
          CollisionObject* piece = ProfileCollision(bar);
          if (piece && piece->Collides(scene.toolObject.get())) {
            scene.toolCollision = true;
            scene.extensionHit = true;
          }
        }
        MarkDummyClamps(scene, *scene.toolObject);
      }
    }
    // The extension is shown on request, and also unasked when it has hit a workpiece.
    scene.drawExtension = (flags & kToolDrawExtension) || scene.extensionHit;
  }

  scene.clampCollision = false;
  if (model) {
    // Replaces the extension's model, whose tests are finished by now.
    scene.toolObject.reset(CreateCollisionObject(false));
    if (!scene.toolObject) return S;
    // Each section from where the one below it ends: the tool as drawn, not every part at the tip.
    double z = 0;
    for (int i = 0; i <= n - 3; ++i) {
      // The tip is closed with a disc only when the first diameter exceeds 20. With two sections
      // this loop does not run and the shank starts at 0.
      AddCylinderSide(*scene.toolObject, diameters[i] / 2, z, z + lengths[i], 18, i == 0 && diameters[0] > 20);
      z += lengths[i];
    }
    AddCylinderSide(*scene.toolObject, shankR, z, z + lengths[n - 2], 8, false);
    scene.toolObject->Finalize();
    scene.toolObject->SetTransform(scene.toolMatrix.data());
    for (const SceneClamp& clamp : scene.clamps) {
      if (!clamp.collision) continue;
      // A pure shift along X in the same column layout: a position of 2500 gives 2.5. It is set
      // before each test because the clamp may have moved since the last one.
      const float at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(clamp.position / 1000.0), 0, 0, 1};
      clamp.collision->SetTransform(at);
      if (clamp.collision->Collides(scene.toolObject.get())) scene.toolCollision = scene.clampCollision = true;
    }
    MarkDummyClamps(scene, *scene.toolObject);
  }
  return S;
}
