#pragma once
// Meshes built in code for the collision tests and benchmarks.
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "libs/mimpact/mimpact.h"

namespace mimpact_test {

using Tri = std::array<float, 9>;

inline std::unique_ptr<CollisionObject> MakeModel(const std::vector<Tri>& tris,
                                                  bool finalize = true) {
  std::unique_ptr<CollisionObject> m(CreateCollisionObject(false));
  m->SetTriangleCount(static_cast<int>(tris.size()));
  for (const Tri& t : tris) m->AddTriangle(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
  if (finalize) m->Finalize();
  return m;
}

// Axis-parallel box surface, 12 triangles.
inline std::vector<Tri> BoxMesh(float x0, float y0, float z0, float x1, float y1, float z1) {
  const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                         {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  const int f[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 5, 1}, {0, 4, 5},
                        {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4}, {1, 5, 6}, {1, 6, 2}};
  std::vector<Tri> out;
  for (const auto& t : f)
    out.push_back({c[t[0]][0], c[t[0]][1], c[t[0]][2], c[t[1]][0], c[t[1]][1], c[t[1]][2],
                   c[t[2]][0], c[t[2]][1], c[t[2]][2]});
  return out;
}

// A flat grid of 2 n^2 triangles over [x0, x0 + n cell] x [y0, y0 + n cell] at height z.
inline std::vector<Tri> GridMesh(int n, float cell, float x0, float y0, float z) {
  std::vector<Tri> out;
  out.reserve(static_cast<size_t>(2 * n * n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float ax = x0 + i * cell, ay = y0 + j * cell, bx = ax + cell, by = ay + cell;
      out.push_back({ax, ay, z, bx, ay, z, bx, by, z});
      out.push_back({ax, ay, z, bx, by, z, ax, by, z});
    }
  return out;
}

// A closed sphere-like surface of about `count` triangles (latitude-longitude), radius r.
inline std::vector<Tri> SphereMesh(int count, float r, float cx, float cy, float cz) {
  int rings = std::max(2, static_cast<int>(std::sqrt(count / 2.0)));
  int segs = std::max(3, count / (2 * rings));
  std::vector<Tri> out;
  auto point = [&](int i, int j, float* p) {
    double th = M_PI * i / rings, ph = 2 * M_PI * j / segs;
    p[0] = cx + r * static_cast<float>(std::sin(th) * std::cos(ph));
    p[1] = cy + r * static_cast<float>(std::sin(th) * std::sin(ph));
    p[2] = cz + r * static_cast<float>(std::cos(th));
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      float a[3], b[3], c[3], d[3];
      point(i, j, a), point(i + 1, j, b), point(i + 1, j + 1, c), point(i, j + 1, d);
      // The poles close each ring with one triangle per segment (no zero-area triangles).
      if (i != rings - 1) out.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
      if (i != 0) out.push_back({a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
    }
  return out;
}

// A torus of about `count` triangles around the z axis through (cx, cy, cz): tube radius r at
// distance big from the axis.
inline std::vector<Tri> TorusMesh(int count, float big, float r, float cx, float cy, float cz) {
  const int around = std::max(3, static_cast<int>(std::sqrt(count * big / (2.0 * r)))),
            tube = std::max(3, count / (2 * around));
  std::vector<Tri> out;
  out.reserve(static_cast<size_t>(2 * around * tube));
  auto point = [&](int i, int j, float* p) {
    const double u = 2 * M_PI * i / around, w = 2 * M_PI * j / tube, d = big + r * std::cos(w);
    p[0] = cx + static_cast<float>(d * std::cos(u));
    p[1] = cy + static_cast<float>(d * std::sin(u));
    p[2] = cz + static_cast<float>(r * std::sin(w));
  };
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < tube; ++j) {
      float a[3], b[3], c[3], d[3];
      point(i, j, a), point(i + 1, j, b), point(i + 1, j + 1, c), point(i, j + 1, d);
      out.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
      out.push_back({a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
    }
  return out;
}

// The walls of a closed polygon (x, y pairs) extruded along z from 0 to `length` in `slices`
// pieces, as a window profile bar is: long thin quads, two triangles each.
inline std::vector<Tri> ExtrudedMesh(const std::vector<std::array<float, 2>>& outline,
                                     float length, int slices) {
  std::vector<Tri> out;
  const size_t n = outline.size();
  for (int s = 0; s < slices; ++s) {
    const float z0 = length * s / slices, z1 = length * (s + 1) / slices;
    for (size_t i = 0; i < n; ++i) {
      const auto& p = outline[i];
      const auto& q = outline[(i + 1) % n];
      out.push_back({p[0], p[1], z0, q[0], q[1], z0, q[0], q[1], z1});
      out.push_back({p[0], p[1], z0, q[0], q[1], z1, p[0], p[1], z1});
    }
  }
  return out;
}

// A drill: a cone of `height` with its tip at the origin pointing down -z, widening to
// `radius`, then a cylinder of `shank` up to a flat top; `segs` facets around.
inline std::vector<Tri> DrillMesh(float radius, float height, float shank, int segs) {
  std::vector<Tri> out;
  for (int j = 0; j < segs; ++j) {
    const double a = 2 * M_PI * j / segs, b = 2 * M_PI * (j + 1) / segs;
    const float ax = radius * static_cast<float>(std::cos(a)),
                ay = radius * static_cast<float>(std::sin(a)),
                bx = radius * static_cast<float>(std::cos(b)),
                by = radius * static_cast<float>(std::sin(b));
    const float top = height + shank;
    out.push_back({0, 0, 0, bx, by, height, ax, ay, height});
    out.push_back({ax, ay, height, bx, by, height, bx, by, top});
    out.push_back({ax, ay, height, bx, by, top, ax, ay, top});
    out.push_back({0, 0, top, ax, ay, top, bx, by, top});
  }
  return out;
}

inline std::vector<Tri> RandomMesh(std::mt19937& rng, int count, float spread, float size) {
  std::uniform_real_distribution<float> at(0.0f, spread), off(-size, size);
  std::vector<Tri> out;
  for (int k = 0; k < count; ++k) {
    float cx = at(rng), cy = at(rng), cz = at(rng);
    out.push_back({cx + off(rng), cy + off(rng), cz + off(rng), cx + off(rng), cy + off(rng),
                   cz + off(rng), cx + off(rng), cy + off(rng), cz + off(rng)});
  }
  return out;
}

// A rigid transform (column-major): rotation by `angle` about the unit axis, then a move.
inline std::array<float, 16> RigidTransform(float ax, float ay, float az, float angle, float tx,
                                            float ty, float tz) {
  float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  std::array<float, 16> m = {ax * ax * k + c,      ay * ax * k + az * s, az * ax * k - ay * s, 0,
                             ax * ay * k - az * s, ay * ay * k + c,      az * ay * k + ax * s, 0,
                             ax * az * k + ay * s, ay * az * k - ax * s, az * az * k + c,      0,
                             tx,                   ty,                   tz,                   1};
  return m;
}

}  // namespace mimpact_test
