/*
 * Converts and inverts placements and tests a triangle against another triangle, a ray or a
 * sphere. Matrices of 16 floats are checked, inverted and reduced to a Placement, and Combine
 * chains two of these so that one model's triangles can be tested in another's coordinates. The
 * triangle pair test works in double: it rejects by plane distances first, then compares intervals
 * on the line where the planes meet, or goes to a two-dimensional test when the triangles are
 * coplanar. The ray and sphere tests work in float, share PointInTriangle and write their results
 * only on a hit. No state is kept between calls.
 */
#include "libs/mimpact/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace mimpact {

// The matrix is stored column by column: row 0, column 2 comes from m[8], and the move from
// entries 12 to 14. The last row (entries 3, 7, 11 and 15) is dropped, so a caller that needs it
// must look at it first.
Placement PlacementOf(const float* m) {
  Placement p;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.r[row][col] = m[col * 4 + row];
  p.t = Vec3(m[12], m[13], m[14]);
  return p;
}

namespace {

// None of the n entries (a multiple of four) is infinite or NaN (exponent bits all set): adding
// one to an all-ones exponent carries into the sign bit. Or-ed and branch-free, four at a time.
template <int n>
bool AllFinite(const float* p) {
  static_assert(n % 4 == 0, "whole groups of four");
  using Bits4 = uint32_t __attribute__((vector_size(16)));
  Bits4 carry = {0, 0, 0, 0};
  for (int i = 0; i < n; i += 4) {
    Bits4 bits;
    // Copied rather than read through a cast pointer, so `p` needs no 16-byte alignment and the
    // aliasing rules hold.
    std::memcpy(&bits, p + i, sizeof bits);
    // The mask drops the sign first, or a negative number would look like a carry. 1.0f gives
    // 0x3f800000 + 0x00800000 = 0x40000000, sign bit clear; infinity gives 0x7f800000 + 0x00800000
    // = 0x80000000.
    carry |= (bits & 0x7f800000u) + 0x00800000u;
  }
  return ((carry[0] | carry[1] | carry[2] | carry[3]) & 0x80000000u) == 0;
}

// The inverse of an affine matrix (last row 0 0 0 1): its 3 by 3 part inverted, the move undone.
// The determinant of the 3 by 3 part, with the cofactors of its first row.
double AffineDet(const double* m, double& c0, double& c1, double& c2) {
  // Reads nothing past m[10], so an array of eleven is enough. The cofactors are handed back
  // because, divided by the determinant, they form the first column of the inverse.
  c0 = m[5] * m[10] - m[9] * m[6];
  c1 = m[9] * m[2] - m[1] * m[10];
  c2 = m[1] * m[6] - m[5] * m[2];
  return m[0] * c0 + m[4] * c1 + m[8] * c2;
}

// Placed straight in `out`: of the inverse's last row (0 0 0 1) nothing can overflow.
bool InvertAffine(const double* m, Placement* out) {
  using T = double;
  T c0, c1, c2;
  const T det = AffineDet(m, c0, c1, c2);
  // Exact zero is refused, with no tolerance: a uniform scale of 1e-10 has a determinant near
  // 1e-30 and is still inverted. In double, a product of three floats neither overflows nor
  // underflows to zero.
  if (det == 0 || !std::isfinite(det)) return false;
  const T k = 1 / det;
  T r[16] = {c0 * k,
             c1 * k,
             c2 * k,
             0,
             (m[8] * m[6] - m[4] * m[10]) * k,
             (m[0] * m[10] - m[8] * m[2]) * k,
             (m[4] * m[2] - m[0] * m[6]) * k,
             0,
             (m[4] * m[9] - m[8] * m[5]) * k,
             (m[8] * m[1] - m[0] * m[9]) * k,
             (m[0] * m[5] - m[4] * m[1]) * k,
             0,
             0,
             0,
             0,
             1};
  // The inverse's move is the old move taken through the inverted linear part and negated: a scale
  // of 2 with a move of 10 along x gives 0.5 and -5.
  for (int row = 0; row < 3; ++row)
    r[12 + row] = -(r[row] * m[12] + r[4 + row] * m[13] + r[8 + row] * m[14]);
  float placed[12];  // the rows of the linear part, then the move
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) placed[row * 3 + col] = static_cast<float>(r[col * 4 + row]);
    placed[9 + row] = static_cast<float>(r[12 + row]);
  }
  // A finite double may still be too large for float, which shows only after the conversion. `out`
  // is untouched on failure.
  if (!AllFinite<12>(placed)) return false;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out->r[row][col] = placed[row * 3 + col];
  out->t = Vec3(placed[9], placed[10], placed[11]);
  return true;
}

}  // namespace

// Returns false, leaving `out` alone, for an infinite or NaN entry, a zero determinant or an
// inverse that does not fit in float.
bool InvertTransform(const float* mf, Placement* out) {
  if (!AllFinite<16>(mf)) return false;
  const bool affine = mf[3] == 0 && mf[7] == 0 && mf[11] == 0 && mf[15] == 1;
  // Worked in double: as fast as float here, and no cancellation test is needed first.
  if (affine) {
    // Fifteen entries suffice: InvertAffine reads no further than m[14], the end of the move.
    const double m[15] = {mf[0], mf[1], mf[2],  0,      mf[4],  mf[5],  mf[6], 0,
                          mf[8], mf[9], mf[10], 0,      mf[12], mf[13], mf[14]};
    return InvertAffine(m, out);
  }
  // With any other last row the full 4 by 4 inverse is needed: `inv` first receives the adjugate,
  // which is divided by the determinant below.
  double m[16], inv[16];
  for (int i = 0; i < 16; ++i) m[i] = mf[i];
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
  // Expansion along the first column of `m`, reusing the cofactors already in the first row of
  // `inv`.
  double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0.0 || !std::isfinite(det)) return false;
  float result[16];
  for (int i = 0; i < 16; ++i) {
    result[i] = static_cast<float>(inv[i] / det);
    if (!std::isfinite(result[i])) return false;
  }
  *out = PlacementOf(result);
  return true;
}

// Cheaper than InvertTransform for an affine matrix, but weaker: it does not check that the
// inverse fits in float. A uniform scale of 1e-39 passes here, yet its inverse of 1e39 exceeds
// float's 3.4e38, so InvertTransform can still refuse what this accepts.
bool TransformLooksInvertible(const float* mf) {
  if (!AllFinite<16>(mf)) return false;
  const bool affine = mf[3] == 0 && mf[7] == 0 && mf[11] == 0 && mf[15] == 1;
  if (!affine) {
    Placement inv;
    return InvertTransform(mf, &inv);
  }
  // Only the 3 by 3 part decides; the last column is finite and needs no widening.
  const double m[11] = {mf[0], mf[1], mf[2], 0, mf[4], mf[5], mf[6], 0, mf[8], mf[9], mf[10]};
  double c0, c1, c2;
  const double det = AffineDet(m, c0, c1, c2);
  return det != 0 && std::isfinite(det);
}

// Returns the uniform scale of an affine matrix whose columns are nearly perpendicular and equally
// long, or 0 for any other matrix. Mirrored placements qualify too, since the determinant's sign
// is not looked at. NaN fails the comparisons and gives 0.
float AngleKeepingScale(const float* m) {
  if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return 0;
  const Vec3 c0(m), c1(m + 4), c2(m + 8);
  const float g00 = Dot(c0, c0), g11 = Dot(c1, c1), g22 = Dot(c2, c2);
  const float s2 = (g00 + g11 + g22) / 3.0f;
  // The tolerance is relative to the squared scale: at scale 2 the squared lengths must be within
  // 0.0004 of their mean, 4, and the columns' dot products within 0.0004 of 0.
  const float limit = 1e-4f * s2;
  const bool keeps = std::fabs(g00 - s2) <= limit && std::fabs(g11 - s2) <= limit &&
                     std::fabs(g22 - s2) <= limit && std::fabs(Dot(c0, c1)) <= limit &&
                     std::fabs(Dot(c0, c2)) <= limit && std::fabs(Dot(c1, c2)) <= limit;
  // These bounds keep the inverse within float: the smallest scale, 1e-18, with moves of 1e18
  // gives an inverse move of about 1.7e36 at most.
  const bool moderate = s2 >= 1e-36f && s2 <= 1e36f && std::fabs(m[12]) <= 1e18f &&
                        std::fabs(m[13]) <= 1e18f && std::fabs(m[14]) <= 1e18f;
  return keeps && moderate ? std::sqrt(s2) : 0;
}

// The product b * a: a point goes through `a` first, then `b`. The result is built in `r`, so
// `out` may be the same array as either input.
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

// The placement that applies `inner` first and `outer` second, as when Collides takes the other
// model into the world and then into this model's coordinates.
Placement Combine(const Placement& outer, const Placement& inner) {
  Placement p;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col)
      p.r[row][col] = outer.r[row][0] * inner.r[0][col] + outer.r[row][1] * inner.r[1][col] +
                      outer.r[row][2] * inner.r[2][col];
  }
  // `inner` sends the origin to its move, so `outer` must carry that point on in full, its own
  // move included.
  p.t = outer.Apply(inner.t);
  return p;
}

namespace {

using D3 = double[3];

inline void Sub(const D3 a, const D3 b, D3 out) {
  out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}
inline double Dot3(const D3 a, const D3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// `out` must not be `a` or `b`: out[0] is written while the inputs are still being read.
inline void Cross3(const D3 a, const D3 b, D3 out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Two-dimensional crossing of the edge (v0, v0 + a) with (u0, u1), end points included.
bool EdgeEdge(double ax, double ay, const double v0[2], const double u0[2], const double u1[2]) {
  double bx = u0[0] - u1[0], by = u0[1] - u1[1];
  double cx = v0[0] - u0[0], cy = v0[1] - u0[1];
  // d / f is the position along the first edge and e / f along the second; comparing with f, by
  // its sign, avoids dividing. The edge (0,0)-(2,0) against (1,-1)-(1,1) gives f = 4, d = 2, e =
  // 2: both cross at one half.
  double f = ay * bx - ax * by;
  double d = by * cx - bx * cy;
  if ((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f)) {
    double e = ax * cy - ay * cx;
    if (f > 0) return e >= 0 && e <= f;
    return e <= 0 && e >= f;
  }
  // Parallel edges (f is 0) do not count as crossing, even when they overlap; a neighbouring edge
  // that is not parallel finds that contact at its end point.
  return false;
}

// Strictly inside (all three side values of one sign).
bool PointInTriangle2d(const double p[2], const double u[3][2]) {
  double side[3];
  for (int i = 0; i < 3; ++i) {
    const double* a = u[i];
    const double* b = u[(i + 1) % 3];
    double nx = b[1] - a[1], ny = -(b[0] - a[0]);
    double c = -nx * a[0] - ny * a[1];
    side[i] = nx * p[0] + ny * p[1] + c;
  }
  // Only agreement of the signs matters, so either winding of the triangle works.
  return side[0] * side[1] > 0.0 && side[0] * side[2] > 0.0;
}

// Expects both triangles in one plane with normal `n`, which need not be a unit vector.
bool CoplanarIntersect(const D3 n, const double v[3][3], const double u[3][3]) {
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  int i0, i1;  // the two coordinates kept
  // Drop the coordinate in which the normal is largest, so that the projection cannot flatten the
  // triangles to a line: a normal of (0, 0, 5) keeps x and y.
  if (ax > ay && ax > az) {
    i0 = 1, i1 = 2;
  } else if (ay >= ax && ay >= az) {
    i0 = 0, i1 = 2;
  } else {
    i0 = 0, i1 = 1;
  }
  double pv[3][2], pu[3][2];
  for (int i = 0; i < 3; ++i) {
    pv[i][0] = v[i][i0], pv[i][1] = v[i][i1];
    pu[i][0] = u[i][i0], pu[i][1] = u[i][i1];
  }
  for (int i = 0; i < 3; ++i) {
    const double* p0 = pv[i];
    const double* p1 = pv[(i + 1) % 3];
    double ax2 = p1[0] - p0[0], ay2 = p1[1] - p0[1];
    for (int j = 0; j < 3; ++j)
      if (EdgeEdge(ax2, ay2, p0, pu[j], pu[(j + 1) % 3])) return true;
  }
  // With no edges crossing, one triangle either holds the other whole or misses it, so one corner
  // of each is enough.
  return PointInTriangle2d(pv[0], pu) || PointInTriangle2d(pu[0], pv);
}

// Signed distances of `u` to the plane through `v0` with normal `n` (not unit), those within
// the tolerance `limit2` (squared, in the same scale as the squared distances) made zero.
void PlaneDistances(const D3 n, const D3 v0, const double u[3][3], double limit2, double out[3]) {
  for (int i = 0; i < 3; ++i) {
    D3 w;
    Sub(u[i], v0, w);
    out[i] = Dot3(n, w);
    // Snapping to zero makes near contact count as contact, since the callers reject only on
    // strictly equal signs.
    if (out[i] * out[i] < limit2) out[i] = 0.0;
  }
}

// The interval of one triangle on the intersection line, as (a, b, c, x0, x1): its ends are
// a + b / x0 and a + c / x1. False when the triangle lies in the other plane.
bool IntervalTerms(const double p[3], const double d[3], double& a, double& b, double& c,
                   double& x0, double& x1) {
  // Vertex k is alone on its side, and the two edges leaving it cross the other plane. With p =
  // (0, 4, 8) and d = (2, -2, -2), k is 0 and the ends are 0 + 8 / 4 = 2 and 0 + 16 / 4 = 4.
  auto lone = [&](int k, int i, int j) {
    a = p[k];
    b = (p[i] - p[k]) * d[k];
    c = (p[j] - p[k]) * d[k];
    x0 = d[k] - d[i];
    x1 = d[k] - d[j];
  };
  // The order of the cases keeps x0 and x1 from being zero, provided the caller has ruled out
  // three distances of one sign: the vertex picked differs from both others in sign, or one side
  // of the comparison is zero.
  if (d[0] * d[1] > 0.0) {
    lone(2, 0, 1);
  } else if (d[0] * d[2] > 0.0) {
    lone(1, 0, 2);
  } else if (d[1] * d[2] > 0.0 || d[0] != 0.0) {
    lone(0, 1, 2);
  } else if (d[1] != 0.0) {
    lone(1, 0, 2);
  } else if (d[2] != 0.0) {
    lone(2, 0, 1);
  } else {
    return false;
  }
  return true;
}

// Squared length of the longest edge.
double LongestEdge2(const double t[3][3]) {
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    D3 e;
    Sub(t[(i + 1) % 3], t[i], e);
    best = std::max(best, Dot3(e, e));
  }
  return best;
}

}  // namespace

// Touching counts as intersecting. Both triangles must be in the same coordinates.
bool TrianglesIntersect(const double v[3][3], const double u[3][3]) {
  const double size2 = std::max(LongestEdge2(v), LongestEdge2(u));
  // The tolerance grows with the longest edge of the pair, so scaling both triangles together does
  // not change it relative to their size. Multiplying by the normal's squared length below matches
  // the unnormalized distances.
  const double tol2 = kContactTolerance * kContactTolerance * size2;
  D3 e1, e2, n1, n2;
  Sub(v[1], v[0], e1);
  Sub(v[2], v[0], e2);
  Cross3(e1, e2, n1);
  double du[3];
  PlaneDistances(n1, v[0], u, tol2 * Dot3(n1, n1), du);
  // All of `u` lies strictly on one side of v's plane. A distance snapped to zero makes a product
  // zero and lets the test go on.
  if (du[0] * du[1] > 0.0 && du[0] * du[2] > 0.0) return false;

  Sub(u[1], u[0], e1);
  Sub(u[2], u[0], e2);
  Cross3(e1, e2, n2);
  double dv[3];
  PlaneDistances(n2, u[0], v, tol2 * Dot3(n2, n2), dv);
  if (dv[0] * dv[1] > 0.0 && dv[0] * dv[2] > 0.0) return false;

  // Both intervals lie along this line. Projecting onto its largest coordinate instead of the line
  // itself keeps the order of points and saves work.
  D3 dir;
  Cross3(n1, n2, dir);
  const double ax = std::fabs(dir[0]), ay = std::fabs(dir[1]), az = std::fabs(dir[2]);
  int index = 0;
  double best = ax;
  if (ay > best) best = ay, index = 1;
  if (az > best) index = 2;
  const double vp[3] = {v[0][index], v[1][index], v[2][index]};
  const double up[3] = {u[0][index], u[1][index], u[2][index]};

  double a, b, c, x0, x1;
  if (!IntervalTerms(vp, dv, a, b, c, x0, x1)) return CoplanarIntersect(n1, v, u);
  double d, e, f, y0, y1;
  if (!IntervalTerms(up, du, d, e, f, y0, y1)) return CoplanarIntersect(n1, v, u);

  // Both intervals scaled by x0 x1 y0 y1, which keeps the overlap test free of divisions.
  const double xx = x0 * x1, yy = y0 * y1, xxyy = xx * yy;
  // x0 and x1 share a sign, as do y0 and y1, so the common factor is positive. Multiplying b / x0
  // by it leaves b * x1 * yy, and the other ends follow the same way.
  double i1[2] = {a * xxyy + b * x1 * yy, a * xxyy + c * x0 * yy};
  double i2[2] = {d * xxyy + e * xx * y1, d * xxyy + f * xx * y0};
  if (i1[0] > i1[1]) std::swap(i1[0], i1[1]);
  if (i2[0] > i2[1]) std::swap(i2[0], i2[1]);
  // Closed intervals: [2, 4] and [4, 6] meet at 4 and count as contact.
  return !(i1[1] < i2[0] || i2[1] < i1[0]);
}

bool TrianglesIntersect(const Vec3 v[3], const Vec3 u[3]) {
  double dv[3][3], du[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) dv[i][k] = v[i][k], du[i][k] = u[i][k];
  return TrianglesIntersect(dv, du);
}

// For each edge, `p` must lie on the same side as the opposite corner; points on an edge are
// inside. A part of `p` off the plane does not affect the result, so in effect its projection is
// tested.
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

// `t` is in lengths of `dir`, which need not be a unit vector: from z = 5 with dir (0, 0, -2), a
// triangle at z = 0 is hit at t = 2.5. Both faces can be hit.
bool RayHitsTriangle(const Vec3& origin, const Vec3& dir, float tMax, const Vec3 v[3], float* t,
                     Vec3* point) {
  const Vec3 n = Normalized(Cross(v[1] - v[0], v[2] - v[0]));
  const float denom = Dot(dir, n);
  // Nearly parallel rays are refused before the division; the negated comparison also refuses NaN.
  if (!(std::fabs(denom) >= 1e-8f)) return false;
  const float tt = Dot(n, v[0] - origin) / denom;
  if (!(tt > 0.0f && tt <= tMax)) return false;
  const Vec3 p = origin + dir * tt;
  if (!PointInTriangle(p, v)) return false;
  *t = tt;
  *point = p;
  return true;
}

// Tries the face first, then the edges. On an edge hit, `point` is from the first edge close
// enough, not necessarily the nearest one.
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
    // Keeps the point on the edge: k = 1.4 becomes 1, the far corner. An edge of no length uses
    // its start.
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
  // The vertex with the others across the plane: distances (1, -2, 3) make both products negative
  // and pick 1, while (-1, 2, 3) pick 0.
  const int k = (p < 0 && q < 0) ? 1 : (p < 0 ? 0 : 2);
  for (int other : {(k + 1) % 3, (k + 2) % 3}) {
    const float s0 = Dot(sn, b[other]) + sd, s1 = Dot(sn, b[k]) + sd;
    if (s0 == s1) continue;
    // The plane's value changes linearly from s0 at `other` to s1 at k: with 3 and -1 it reaches
    // zero three quarters of the way. Equal values, skipped above, would divide by zero.
    const Vec3 pt = b[other] + (b[k] - b[other]) * (s0 / (s0 - s1));
    if (PointInTriangle(pt, inside)) {
      *out = pt;
      return true;
    }
  }
  return false;
}

}  // namespace

// Gives one representative point for a pair already found to meet, in the coordinates of its
// inputs. The edges of `b` are tried inside `a` first, then the reverse; if neither yields a point
// the result is a default Vec3, with no flag to tell it apart.
Vec3 TrianglesCollisionPoint(const Vec3 a[3], const Vec3 b[3]) {
  const Vec3 n1 = Normalized(Cross(a[1] - a[0], a[2] - a[0]));
  const Vec3 n2 = Normalized(Cross(b[1] - b[0], b[2] - b[0]));
  const float d1 = -Dot(n1, a[0]), d2 = -Dot(n2, b[0]);
  // Adding the two unit plane equations gives a plane on which the signed distances to both
  // triangles' planes cancel out.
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
