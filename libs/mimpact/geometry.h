#pragma once
// Single-precision vectors, boxes and triangles of the collision models, and the geometric tests
// the queries use.
#include <cmath>

namespace mimpact {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  explicit Vec3(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
};

inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Abs(const Vec3& a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}; }
inline Vec3 Normalized(const Vec3& a) {
  float len = std::sqrt(Dot(a, a));
  return {a.x / len, a.y / len, a.z / len};
}

struct Triangle {
  Vec3 v[3];
  Vec3 centroid;
  Triangle() = default;
  Triangle(const Vec3& a, const Vec3& b, const Vec3& c)
      : v{a, b, c}, centroid((a + b + c) * 0.33333334f) {}
};

// A rotation-and-scale part R (R[row][col]) and a translation T: p -> R p + T.
struct Placement {
  float r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;
  Vec3 Apply(const Vec3& p) const {
    return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z + t.x,
            r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z + t.y,
            r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z + t.z};
  }
  Vec3 ApplyLinear(const Vec3& p) const {
    return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
            r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
            r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z};
  }
  Vec3 Column(int c) const { return {r[0][c], r[1][c], r[2][c]}; }
};

// The placement of a 16-float column-major matrix.
Placement PlacementOf(const float* m);
// The placement of the inverse of a 16-float matrix (adjugate over determinant, in double). False,
// and `out` untouched, when an entry of the matrix or of its inverse is not finite or the matrix
// cannot be inverted.
bool InvertTransform(const float* m, Placement* out);
// The cheap part of that test: finite entries and a non-zero determinant of an affine matrix (a
// projective one is inverted whole). Only a matrix whose inverse overflows float passes it and
// still fails InvertTransform.
bool TransformLooksInvertible(const float* m);
// The scale of an affine 16-float matrix that keeps angles (its columns orthogonal and of one
// length, to 1e-4) with a scale between 1e-18 and 1e18 and a move below 1e18, whose inverse
// therefore fits in float; 0 for any other.
float AngleKeepingScale(const float* m);
// a then b: the matrix of p -> b (a p), both column-major.
void MultiplyTransforms(const float* b, const float* a, float* out);

// `outer` after `inner`: p -> outer(inner(p)).
Placement Combine(const Placement& outer, const Placement& inner);

// Triangles closer than this times the longest edge of the two count as touching, so that the
// answer does not depend on the unit of length.
constexpr double kContactTolerance = 1e-6;
// Möller interval-overlap test, worked in double: a vertex nearer the other triangle's plane than
// the contact tolerance lies in it; closed intervals.
bool TrianglesIntersect(const Vec3 v[3], const Vec3 u[3]);
bool TrianglesIntersect(const double v[3][3], const double u[3][3]);
// Same-side test of the point against each edge (0 counts as the same side).
bool PointInTriangle(const Vec3& p, const Vec3 v[3]);
// Crossing of a ray with a triangle at 0 < t <= tMax (t in lengths of `dir`).
bool RayHitsTriangle(const Vec3& origin, const Vec3& dir, float tMax, const Vec3 v[3], float* t,
                     Vec3* point);
// Contact of a sphere with a triangle: the projected centre inside, else the nearest point of
// the first edge closer than the radius.
bool SphereHitsTriangle(const Vec3& centre, float radius, const Vec3 v[3], Vec3* point);
// A point on the intersection of two intersecting triangles (both in one frame), or the origin.
Vec3 TrianglesCollisionPoint(const Vec3 a[3], const Vec3 b[3]);

}  // namespace mimpact
