#include "libs/mimpact/geometry.h"

#include <algorithm>
#include <utility>

namespace mimpact {

Placement PlacementOf(const float* m) {
  Placement p;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.r[row][col] = m[col * 4 + row];
  p.t = Vec3(m[12], m[13], m[14]);
  return p;
}

bool InvertTransform(const float* mf, float* out) {
  double m[16], inv[16];
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(mf[i])) return false;
    m[i] = mf[i];
  }
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0.0 || !std::isfinite(det)) return false;
  float result[16];
  for (int i = 0; i < 16; ++i) {
    result[i] = static_cast<float>(inv[i] / det);
    if (!std::isfinite(result[i])) return false;
  }
  std::copy(result, result + 16, out);
  return true;
}

void MultiplyTransforms(const float* b, const float* a, float* out) {
  float r[16];
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += double(b[k * 4 + row]) * a[col * 4 + k];
      r[col * 4 + row] = static_cast<float>(s);
    }
  std::copy(r, r + 16, out);
}

BoxOverlapTest::BoxOverlapTest(const Placement& p) : p_(p) {
  const Vec3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) axisB_[k] = p.Column(k);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      absR_[i][k] = std::fabs(p.r[i][k]);
      absG_[i][k] = std::fabs(Dot(axisB_[i], axisB_[k]));
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      cross_[i][j] = Cross(e[i], axisB_[j]);
      absCross_[i][j] = Abs(cross_[i][j]);
      for (int k = 0; k < 3; ++k) crossB_[i][j][k] = std::fabs(Dot(cross_[i][j], axisB_[k]));
    }
}

bool BoxOverlapTest::Overlap(const Box& a, const Box& b) const {
  const Vec3 ha = a.size * 0.5f, hb = b.size * 0.5f;
  const Vec3 d = p_.Apply(b.centre) - a.centre;
  auto rb = [&](const float* w) { return hb.x * w[0] + hb.y * w[1] + hb.z * w[2]; };
  for (int i = 0; i < 3; ++i)
    if (std::fabs(d[i]) > ha[i] + rb(absR_[i])) return false;
  for (int j = 0; j < 3; ++j) {
    const float ra = ha.x * absR_[0][j] + ha.y * absR_[1][j] + ha.z * absR_[2][j];
    if (std::fabs(Dot(axisB_[j], d)) > ra + rb(absG_[j])) return false;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float ra = Dot(ha, absCross_[i][j]);
      if (std::fabs(Dot(cross_[i][j], d)) > ra + rb(crossB_[i][j])) return false;
    }
  return true;
}

namespace {
// The three cross-product axis tests shared by the ray and the segment test: `w` is the
// direction (or half segment) and `t` the vector from the box centre.
bool CrossAxesApart(const Vec3& w, const Vec3& t, const Vec3& s) {
  const Vec3 c = Cross(w, t), aw = Abs(w);
  return std::fabs(c.x) > s.y * aw.z + s.z * aw.y || std::fabs(c.y) > s.x * aw.z + s.z * aw.x ||
         std::fabs(c.z) > s.x * aw.y + s.y * aw.x;
}
}  // namespace

bool RayMayHitBox(const Vec3& origin, const Vec3& dir, const Box& box) {
  const Vec3 d = origin - box.centre, &s = box.size;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(d[i]) > s[i] && d[i] * dir[i] >= 0.0f) return false;
  return !CrossAxesApart(dir, d, s);
}

bool SegmentMayHitBox(const Vec3& origin, const Vec3& dir, float segMax, const Box& box) {
  const Vec3 h = dir * (segMax * 0.5f);
  const Vec3 t = origin + h - box.centre, &s = box.size;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > std::fabs(h[i]) + s[i]) return false;
  return !CrossAxesApart(h, t, s);
}

bool SphereTouchesBox(const Vec3& c, float radius, const Box& box) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float lo = box.min[i], hi = box.min[i] + box.size[i];
    float e = c[i] < lo ? lo - c[i] : (c[i] > hi ? c[i] - hi : 0.0f);
    d2 += e * e;
  }
  return d2 <= radius * radius;
}

namespace {

constexpr float kSmall = 1e-6f;

// Two-dimensional crossing of the edge (v0, v0 + a) with (u0, u1), end points included.
bool EdgeEdge(float ax, float ay, const float v0[2], const float u0[2], const float u1[2]) {
  float bx = u0[0] - u1[0], by = u0[1] - u1[1];
  float cx = v0[0] - u0[0], cy = v0[1] - u0[1];
  float f = ay * bx - ax * by;
  float d = by * cx - bx * cy;
  if ((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f)) {
    float e = ax * cy - ay * cx;
    if (f > 0) return e >= 0 && e <= f;
    return e <= 0 && e >= f;
  }
  return false;
}

// Strictly inside (all three side values of one sign).
bool PointInTriangle2d(const float p[2], const float u[3][2]) {
  float side[3];
  for (int i = 0; i < 3; ++i) {
    const float* a = u[i];
    const float* b = u[(i + 1) % 3];
    float nx = b[1] - a[1], ny = -(b[0] - a[0]);
    float c = -nx * a[0] - ny * a[1];
    side[i] = nx * p[0] + ny * p[1] + c;
  }
  return side[0] * side[1] > 0.0f && side[0] * side[2] > 0.0f;
}

bool CoplanarIntersect(const Vec3& n, const Vec3 v[3], const Vec3 u[3]) {
  const Vec3 a = Abs(n);
  int i0, i1;  // the two coordinates kept
  if (a.x > a.y && a.x > a.z) {
    i0 = 1, i1 = 2;
  } else if (a.y >= a.x && a.y >= a.z) {
    i0 = 0, i1 = 2;
  } else {
    i0 = 0, i1 = 1;
  }
  float pv[3][2], pu[3][2];
  for (int i = 0; i < 3; ++i) {
    pv[i][0] = v[i][i0], pv[i][1] = v[i][i1];
    pu[i][0] = u[i][i0], pu[i][1] = u[i][i1];
  }
  for (int i = 0; i < 3; ++i) {
    const float* p0 = pv[i];
    const float* p1 = pv[(i + 1) % 3];
    float ax = p1[0] - p0[0], ay = p1[1] - p0[1];
    for (int j = 0; j < 3; ++j)
      if (EdgeEdge(ax, ay, p0, pu[j], pu[(j + 1) % 3])) return true;
  }
  return PointInTriangle2d(pv[0], pu) || PointInTriangle2d(pu[0], pv);
}

// Signed distances of `u` to the plane (n, d), small values made zero.
void PlaneDistances(const Vec3& n, float d, const Vec3 u[3], float out[3]) {
  for (int i = 0; i < 3; ++i) {
    out[i] = Dot(n, u[i]) + d;
    if (std::fabs(out[i]) < kSmall) out[i] = 0.0f;
  }
}

// The interval of one triangle on the intersection line, as (a, b, c, x0, x1): its ends are
// a + b / x0 and a + c / x1. False when the triangle lies in the other plane.
bool IntervalTerms(const float p[3], const float d[3], float& a, float& b, float& c, float& x0,
                   float& x1) {
  auto lone = [&](int k, int i, int j) {
    a = p[k];
    b = (p[i] - p[k]) * d[k];
    c = (p[j] - p[k]) * d[k];
    x0 = d[k] - d[i];
    x1 = d[k] - d[j];
  };
  if (d[0] * d[1] > 0.0f) {
    lone(2, 0, 1);
  } else if (d[0] * d[2] > 0.0f) {
    lone(1, 0, 2);
  } else if (d[1] * d[2] > 0.0f || d[0] != 0.0f) {
    lone(0, 1, 2);
  } else if (d[1] != 0.0f) {
    lone(1, 0, 2);
  } else if (d[2] != 0.0f) {
    lone(2, 0, 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool TrianglesIntersect(const Vec3 v[3], const Vec3 u[3]) {
  const Vec3 n1 = Cross(v[1] - v[0], v[2] - v[0]);
  const float d1 = -Dot(n1, v[0]);
  float du[3];
  PlaneDistances(n1, d1, u, du);
  if (du[0] * du[1] > 0.0f && du[0] * du[2] > 0.0f) return false;

  const Vec3 n2 = Cross(u[1] - u[0], u[2] - u[0]);
  const float d2 = -Dot(n2, u[0]);
  float dv[3];
  PlaneDistances(n2, d2, v, dv);
  if (dv[0] * dv[1] > 0.0f && dv[0] * dv[2] > 0.0f) return false;

  const Vec3 dir = Abs(Cross(n1, n2));
  int index = 0;
  float best = dir.x;
  if (dir.y > best) best = dir.y, index = 1;
  if (dir.z > best) index = 2;
  const float vp[3] = {v[0][index], v[1][index], v[2][index]};
  const float up[3] = {u[0][index], u[1][index], u[2][index]};

  float a, b, c, x0, x1;
  if (!IntervalTerms(vp, dv, a, b, c, x0, x1)) return CoplanarIntersect(n1, v, u);
  float d, e, f, y0, y1;
  if (!IntervalTerms(up, du, d, e, f, y0, y1)) return CoplanarIntersect(n1, v, u);

  // Both intervals scaled by x0 x1 y0 y1, which keeps the overlap test free of divisions.
  const float xx = x0 * x1, yy = y0 * y1, xxyy = xx * yy;
  float i1[2] = {a * xxyy + b * x1 * yy, a * xxyy + c * x0 * yy};
  float i2[2] = {d * xxyy + e * xx * y1, d * xxyy + f * xx * y0};
  if (i1[0] > i1[1]) std::swap(i1[0], i1[1]);
  if (i2[0] > i2[1]) std::swap(i2[0], i2[1]);
  return !(i1[1] < i2[0] || i2[1] < i1[0]);
}

bool PointInTriangle(const Vec3& p, const Vec3 v[3]) {
  for (int i = 0; i < 3; ++i) {
    const Vec3& a = v[i];
    const Vec3& b = v[(i + 1) % 3];
    const Vec3& c = v[(i + 2) % 3];
    const Vec3 edge = c - b;
    if (Dot(Cross(edge, p - b), Cross(edge, a - b)) < 0.0f) return false;
  }
  return true;
}

bool RayHitsTriangle(const Vec3& origin, const Vec3& dir, float tMax, const Vec3 v[3], float* t,
                     Vec3* point) {
  const Vec3 n = Normalized(Cross(v[1] - v[0], v[2] - v[0]));
  const float denom = Dot(dir, n);
  if (!(std::fabs(denom) >= 1e-8f)) return false;
  const float tt = Dot(n, v[0] - origin) / denom;
  if (!(tt > 0.0f && tt <= tMax)) return false;
  const Vec3 p = origin + dir * tt;
  if (!PointInTriangle(p, v)) return false;
  *t = tt;
  *point = p;
  return true;
}

bool SphereHitsTriangle(const Vec3& centre, float radius, const Vec3 v[3], Vec3* point) {
  const Vec3 n = Normalized(Cross(v[1] - v[0], v[2] - v[0]));
  const float d = -Dot(n, v[0]);
  const float s = Dot(n, centre) + d;
  if (!(std::fabs(s) <= radius)) return false;
  const Vec3 projected = centre - n * s;
  if (PointInTriangle(projected, v)) {
    *point = projected;
    return true;
  }
  const float r2 = radius * radius;
  for (int i = 0; i < 3; ++i) {
    const Vec3& a = v[i];
    const Vec3 e = v[(i + 1) % 3] - a;
    const float len2 = Dot(e, e);
    float k = len2 > 0.0f ? Dot(centre - a, e) / len2 : 0.0f;
    k = std::clamp(k, 0.0f, 1.0f);
    const Vec3 q = a + e * k;
    const Vec3 w = q - centre;
    if (Dot(w, w) < r2) {
      *point = q;
      return true;
    }
  }
  return false;
}

namespace {

// One half of the collision point: where the edges from `b`'s lone vertex (against plane (n, d))
// cross the bisecting plane (sn, sd), when that lies inside `inside`. Sets `apart` when `b` lies
// strictly on one side of the plane.
bool EdgeCrossingInside(const Vec3& n, float d, const Vec3 b[3], const Vec3& sn, float sd,
                        const Vec3 inside[3], bool* apart, Vec3* out) {
  float dist[3];
  for (int i = 0; i < 3; ++i) dist[i] = Dot(n, b[i]) + d;
  const float p = dist[0] * dist[1], q = dist[1] * dist[2];
  *apart = p > 0 && q > 0;
  if (*apart) return false;
  const int k = (p < 0 && q < 0) ? 1 : (p < 0 ? 0 : 2);
  for (int other : {(k + 1) % 3, (k + 2) % 3}) {
    const float s0 = Dot(sn, b[other]) + sd, s1 = Dot(sn, b[k]) + sd;
    if (s0 == s1) continue;
    const Vec3 pt = b[other] + (b[k] - b[other]) * (s0 / (s0 - s1));
    if (PointInTriangle(pt, inside)) {
      *out = pt;
      return true;
    }
  }
  return false;
}

}  // namespace

Vec3 TrianglesCollisionPoint(const Vec3 a[3], const Vec3 b[3]) {
  const Vec3 n1 = Normalized(Cross(a[1] - a[0], a[2] - a[0]));
  const Vec3 n2 = Normalized(Cross(b[1] - b[0], b[2] - b[0]));
  const float d1 = -Dot(n1, a[0]), d2 = -Dot(n2, b[0]);
  const Vec3 sn = n1 + n2;
  const float sd = d1 + d2;
  Vec3 result;
  bool apart = false;
  if (EdgeCrossingInside(n1, d1, b, sn, sd, a, &apart, &result)) return result;
  if (apart) return {};
  if (EdgeCrossingInside(n2, d2, a, sn, sd, b, &apart, &result)) return result;
  return {};
}

}  // namespace mimpact
