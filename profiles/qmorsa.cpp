/*
 * Builds a clamp in its constructor from the definition ReadBlockDB fills in: a box there becomes
 * a solid, a packed colour, two section triangles and twelve collision triangles. The other
 * methods hand the stored boxes to a ClampPresenter or look them up. Shapes and colours are
 * parallel lists, so an entry added to one needs its partner in the other. The position is kept in
 * thousandths of a millimetre and divided by 1000 on its way to the view.
 */
#include "profiles/qmorsa.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

#include "core/app_log.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "libs/mimpact/mimpact.h"
#include "platform/ui_service.h"

namespace profiles {
namespace {

// Keeps the low eight bits of the truncated value, so out-of-range input wraps instead of
// saturating: 256 becomes 0 and -1 becomes 255.
uint32_t Byte(double c) { return static_cast<uint32_t>(TruncToInt32(c)) & 0xFF; }

// The twelve triangles of a box, two per face, corners given as (x, z, y).
void AddBoxTriangles(CollisionObject& c, const MSingleBlock& b) {
  const double xs[2] = {b.x1, b.x2}, ys[2] = {b.y1, b.y2}, zs[2] = {b.z1, b.z2};
  auto corner = [&](int i, int j, int k, float* out) {
    out[0] = static_cast<float>(xs[i]);
    out[1] = static_cast<float>(zs[k]);
    out[2] = static_cast<float>(ys[j]);
  };
  // Each face: the axis it is normal to, its side, and its four corners in order.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      int idx[4][3];
      // The corners run round the edge of the face, so cutting it from corner 0 to corner 2 gives
      // two triangles that cover it without overlap.
      const int quad[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int q = 0; q < 4; ++q) {
        int a = quad[q][0], bb = quad[q][1];
        int ijk[3];
        ijk[axis] = side;
        ijk[(axis + 1) % 3] = a;
        ijk[(axis + 2) % 3] = bb;
        idx[q][0] = ijk[0], idx[q][1] = ijk[1], idx[q][2] = ijk[2];
      }
      float p[4][3];
      for (int q = 0; q < 4; ++q) corner(idx[q][0], idx[q][1], idx[q][2], p[q]);
      c.AddTriangle(p[0], p[1], p[2]);
      c.AddTriangle(p[0], p[2], p[3]);
    }
}

}  // namespace
}  // namespace profiles

using namespace profiles;

QMorsa::QMorsa(QBar* owner, const std::string& clampPath, const std::string& blockPath,
               double pos, double yd, double zd)
    : CyberSpace(owner) {
  position = TruncToInt32(pos);
  ReadBlockDB(blockDefinition, clampPath, blockPath, yd, zd);
  std::unique_ptr<CollisionObject> model(CreateCollisionObject(false));
  int triangles = 0;
  bool failed = blockDefinition.countsDisagree;
  if (!failed) {
    for (const MSingleBlock& b : blockDefinition.boxes) {
      TopoDS_Shape box;
      try {
        // The solid takes Y with its sign turned, while the section and collision triangles below
        // keep the sign of the definition.
        BRepPrimAPI_MakeBox mk(gp_Pnt(b.x1, -b.y1, b.z1), gp_Pnt(b.x2, -b.y2, b.z2));
        box = mk.Shape();
      } catch (const Standard_Failure&) {
        // Boxes stored before the failing one stay in the lists; buildFailed tells that they are
        // not the whole clamp.
        failed = true;
        break;
      }
      minX = std::min({minX, b.x1, b.x2});
      maxX = std::max({maxX, b.x1, b.x2});
      boxShapes.push_back(box);
      // Red 255, green 128 and blue 0 pack to 255 + 256 * 128 = 33023; Colours takes the bytes
      // apart again.
      boxColours.push_back(Byte(b.red) + 256 * Byte(b.green) + 65536 * Byte(b.blue));
      SectionTriangle t1, t2;
      const float y1 = static_cast<float>(b.y1), y2 = static_cast<float>(b.y2);
      const float z1 = static_cast<float>(b.z1), z2 = static_cast<float>(b.z2);
      const float a[3][3] = {{0, z1, y1}, {0, z2, y1}, {0, z2, y2}};
      const float c[3][3] = {{0, z1, y1}, {0, z2, y2}, {0, z1, y2}};
      std::copy(&a[0][0], &a[0][0] + 9, &t1.v[0][0]);
      std::copy(&c[0][0], &c[0][0] + 9, &t2.v[0][0]);
      sectionTriangles.push_back(t1);
      sectionTriangles.push_back(t2);
      if (model) {
        AddBoxTriangles(*model, b);
        triangles += 12;
      }
    }
  }
  if (failed) {
    buildFailed = true;
    platform::Ui().MessageBox("Morsa XML non costruita", "", platform::MB_OK);
  }
  // A model is only ever kept finalised, and only when it holds something to collide with.
  if (model && triangles > 0 && model->Finalize()) collision = model.release();
  if (cpdata) DebugTrace("___Costruttore QMorsa");
}

QMorsa::~QMorsa() {
  delete collision;
  if (cpdata) DebugTrace("___Distruttore QMorsa");
}

std::vector<std::array<double, 3>> QMorsa::Colours(bool highlighted) const {
  std::vector<std::array<double, 3>> out;
  for (uint32_t c : boxColours) {
    if (highlighted)
      out.push_back({1, 0, 0});
    else
      out.push_back({(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0});
  }
  return out;
}

void QMorsa::UpdatePresentation(ClampPresenter& view, int newPosition, int flags) {
  // Without kClampUpdateOnly the presentations are made anew, and kClampMove is not looked at.
  if (!(flags & kClampUpdateOnly)) {
    view.Rebuild(boxShapes, Colours((flags & kClampHighlighted) != 0));
    if (newPosition != kClampKeepPosition) position = newPosition;
    view.MoveTo(position / 1000.0);
    return;
  }
  if (flags & kClampMove) {
    // Steps of up to 100 units, 0.1 mm, are dropped: from 5000, a request for 5100 does nothing
    // and 5101 moves the clamp.
    if (newPosition <= -3000000 || std::abs(newPosition - position) <= 100) return;
    position = newPosition;
    view.MoveTo(position / 1000.0);
    return;
  }
  if (flags & kClampHighlighted)
    view.Recolour(std::vector<std::array<double, 3>>(boxShapes.size(), {1, 1, 0}));
  else
    view.Recolour(Colours(false));
}

void QMorsa::RemovePresentation(ClampPresenter& view) { view.Remove(); }

void QMorsa::ActivateSelection(ClampPresenter& view) { view.ActivateSelection(); }

int QMorsa::OwnsShape(const TopoDS_Shape& shape) const {
  for (const TopoDS_Shape& s : boxShapes)
    if (s.IsEqual(shape)) return 1;
  return 0;
}

void QMorsa::AnimateMove(ClampPresenter& view, int target) {
  if (target == position) return;
  const int p0 = position;
  const double d = target - p0;
  // The fractions lie closer together at both ends, so the clamp starts and stops gently. A move
  // from 0 to 100000 shows 1000, then 4000.
  for (double f : {0.01, 0.04, 0.12, 0.2, 0.4, 0.6, 0.8, 0.88, 0.96, 0.99}) {
    position = static_cast<int32_t>(p0 + f * d);
    // Flag 1 holds none of the named bits, so each frame is a full rebuild in the boxes' own
    // colours, placed at the position just set.
    UpdatePresentation(view, kClampKeepPosition, 1);
    view.Redraw(10);
  }
  position = target;
  UpdatePresentation(view, kClampKeepPosition, 1);
  view.Redraw(0);
}
