/*
 * Models the head as a cylinder and a box and walks the tool moves, testing those two shapes for
 * collisions. The HeadModel constructor builds both once, in a frame with the tool tip at the
 * origin and the axis along +z. RunCollisionPass then only changes transforms: HeadMatrix gives
 * one matrix per position move, shared by tool and spindle, while index-pair moves shift clamps
 * for all later moves. The order of the moves therefore decides where the clamps stand at each
 * test.
 */
#include "machine/head_collision.h"

#include <cmath>
#include <numbers>

namespace machine {

namespace {

// Column-major product, element (row, col) at col * 4 + row. The result applies b first and then
// a, so swapping the arguments changes the placement.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = s;
    }
  return r;
}

Matrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix4 Translation(double x, double y, double z) {
  Matrix4 m = Identity();
  m[12] = static_cast<float>(x);
  m[13] = static_cast<float>(y);
  m[14] = static_cast<float>(z);
  return m;
}

Matrix4 RotationX(double deg) {
  const double a = deg * std::numbers::pi / 180;
  const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Matrix4 RotationY(double deg) {
  const double a = deg * std::numbers::pi / 180;
  const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

}  // namespace

// The rightmost factor acts first: tilt, then turn, then move to the tip. With b = 0 the axis
// points to +y; with b = 90 and c = 270 the turn is zero and the axis points to -z.
Matrix4 HeadMatrix(double x, double y, double z, double b, double c) {
  // The head's own axis is +z; -90 degrees about x stands it up along +y.
  return Multiply(Translation(x, y, z), Multiply(RotationY(c - 270), RotationX(-90 - b)));
}

void AddBox(CollisionObject& m, const float lo[3], const float hi[3]) {
  // Bits 0, 1 and 2 of a corner number choose the high x, y and z, so corner 5 is (high x, low y,
  // high z). The face table relies on this numbering.
  auto P = [&](int i, float out[3]) {
    out[0] = (i & 1) ? hi[0] : lo[0];
    out[1] = (i & 2) ? hi[1] : lo[1];
    out[2] = (i & 4) ? hi[2] : lo[2];
  };
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : faces) {
    float a[3], b[3], c[3], d[3];
    P(f[0], a), P(f[1], b), P(f[2], c), P(f[3], d);
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
  }
}

void AddCylinder(CollisionObject& m, double r, double z0, double z1, int sides) {
  const auto Z0 = static_cast<float>(z0), Z1 = static_cast<float>(z1);
  // Each side adds two wall triangles and one in each end cap, so 16 sides give 64 triangles. The
  // corners lie on the radius, which puts the flats between them slightly inside the true circle.
  for (int i = 0; i < sides; ++i) {
    const double a0 = 2 * std::numbers::pi * i / sides, a1 = 2 * std::numbers::pi * (i + 1) / sides;
    const auto x0 = static_cast<float>(r * std::cos(a0)), y0 = static_cast<float>(r * std::sin(a0));
    const auto x1 = static_cast<float>(r * std::cos(a1)), y1 = static_cast<float>(r * std::sin(a1));
    m.AddTriangle(x0, y0, Z0, x1, y1, Z0, x1, y1, Z1);
    m.AddTriangle(x0, y0, Z0, x1, y1, Z1, x0, y0, Z1);
    m.AddTriangle(0, 0, Z0, x1, y1, Z0, x0, y0, Z0);
    m.AddTriangle(0, 0, Z1, x0, y0, Z1, x1, y1, Z1);
  }
}

HeadModel::HeadModel(HeadGeometry g) : g_(g) {
  tool_.reset(CreateCollisionObject(false));
  spindle_.reset(CreateCollisionObject(false));
  if (tool_) {
    AddCylinder(*tool_, g.toolRadius, 0, g.toolLength);
    tool_->Finalize();
  }
  if (spindle_) {
    const auto w = static_cast<float>(g.spindleHalfWidth);
    // The box starts where the tool ends: with the default geometry the tool spans z 0 to 100 and
    // the spindle 100 to 250.
    const float lo[3] = {-w, -w, static_cast<float>(g.toolLength)};
    const float hi[3] = {w, w, static_cast<float>(g.toolLength + g.spindleLength)};
    AddBox(*spindle_, lo, hi);
    spindle_->Finalize();
  }
}

// The scene is a copy, so clamp positions changed here don't reach the caller. The models are
// shared through pointers, so head and clamp models keep the last transform set on them.
std::vector<HeadCollision> RunCollisionPass(const ToolMoves& moves, const HeadModel& head,
                                            CollisionScene scene, size_t maxReports) {
  std::vector<HeadCollision> found;
  CollisionObject* tool = head.Tool();
  CollisionObject* spindle = head.Spindle();
  if (!tool || !spindle) return found;
  for (size_t i = 0; i < moves.moves.size() && found.size() < maxReports; ++i) {
    const CToolMove& m = moves.moves[i];
    if (m.Kind() == CToolMove::kIndexPair) {
      const ToolMoveIndexPair p = m.GetIndexPair();
      // A pair naming a clamp outside the scene is ignored.
      if (p.first >= 0 && static_cast<size_t>(p.first) < scene.clamps.size())
        scene.clamps[p.first].position = p.second;
      continue;
    }
    if (!m.IsPosition()) continue;
    const ToolMoveCoordinates c = m.GetCoordinates();
    const Matrix4 h = HeadMatrix(c.x, c.y, c.z, c.b, c.c);
    tool->SetTransform(h.data());
    spindle->SetTransform(h.data());
    // The limit is tested again here because one move can yield several reports, such as tool and
    // spindle both hitting the same clamp.
    auto report = [&](HeadCollision::Part part, HeadCollision::Obstacle what, int index) {
      if (found.size() < maxReports) found.push_back({i, m.Index(), part, what, index});
    };
    for (size_t k = 0; k < scene.pieces.size(); ++k)
      if (scene.pieces[k] && scene.pieces[k]->Collides(spindle))
        report(HeadCollision::kSpindle, HeadCollision::kPiece, static_cast<int>(k));
    for (size_t k = 0; k < scene.clamps.size(); ++k) {
      CollisionObject* clamp = scene.clamps[k].model;
      if (!clamp) continue;
      // Set anew at every position move, since an earlier index pair may have moved the clamp;
      // 250000 places it at x = 250.
      const Matrix4 at = Translation(scene.clamps[k].position / 1000.0, 0, 0);
      clamp->SetTransform(at.data());
      if (clamp->Collides(tool)) report(HeadCollision::kTool, HeadCollision::kClamp, static_cast<int>(k));
      if (clamp->Collides(spindle)) report(HeadCollision::kSpindle, HeadCollision::kClamp, static_cast<int>(k));
    }
  }
  return found;
}

}  // namespace machine
