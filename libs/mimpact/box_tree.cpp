#include "libs/mimpact/box_tree.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/threads.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mimpact {

namespace {

// Four lanes of doubles, held as two pairs (as SSE2 works them). Each lane is worked as a lone
// double would be (no operation is fused or reordered), so that the principal axes of four nodes
// found together are each node's own.
constexpr int kLanes = 4;
using Double2 = double __attribute__((vector_size(16)));
using Bits2 = int64_t __attribute__((vector_size(16)));

struct Mask4 {
  Bits2 h[2];
};
Mask4 operator&(Mask4 a, Mask4 b) { return {a.h[0] & b.h[0], a.h[1] & b.h[1]}; }
Mask4 operator|(Mask4 a, Mask4 b) { return {a.h[0] | b.h[0], a.h[1] | b.h[1]}; }
Mask4 operator~(Mask4 a) { return {~a.h[0], ~a.h[1]}; }

struct Double4 {
  Double2 h[2];
  Double4() = default;
  Double4(Double2 low, Double2 high) : h{low, high} {}
  Double4(double d) : h{Double2{d, d}, Double2{d, d}} {}  // a number in a formula: every lane
  double operator[](int i) const { return h[i / 2][i % 2]; }
  static Double4 Load(const double* p) {
    Double4 v;
    std::memcpy(v.h, p, sizeof v.h);
    return v;
  }
  Bits2 Bits(int i) const { return std::bit_cast<Bits2>(h[i]); }
};
Double4 FromBits(Bits2 low, Bits2 high) {
  return {std::bit_cast<Double2>(low), std::bit_cast<Double2>(high)};
}
Double4 operator+(Double4 a, Double4 b) { return {a.h[0] + b.h[0], a.h[1] + b.h[1]}; }
Double4 operator-(Double4 a, Double4 b) { return {a.h[0] - b.h[0], a.h[1] - b.h[1]}; }
Double4 operator*(Double4 a, Double4 b) { return {a.h[0] * b.h[0], a.h[1] * b.h[1]}; }
Double4 operator/(Double4 a, Double4 b) { return {a.h[0] / b.h[0], a.h[1] / b.h[1]}; }
Mask4 operator<(Double4 a, Double4 b) { return {a.h[0] < b.h[0], a.h[1] < b.h[1]}; }
Mask4 operator>(Double4 a, Double4 b) { return {a.h[0] > b.h[0], a.h[1] > b.h[1]}; }
Mask4 operator<=(Double4 a, Double4 b) { return {a.h[0] <= b.h[0], a.h[1] <= b.h[1]}; }
Mask4 operator>=(Double4 a, Double4 b) { return {a.h[0] >= b.h[0], a.h[1] >= b.h[1]}; }
Mask4 operator==(Double4 a, Double4 b) { return {a.h[0] == b.h[0], a.h[1] == b.h[1]}; }

Double4 Sqrt(Double4 v) {
#ifdef __SSE2__
  return {_mm_sqrt_pd(v.h[0]), _mm_sqrt_pd(v.h[1])};
#else
  for (auto& half : v.h) half = Double2{std::sqrt(half[0]), std::sqrt(half[1])};
  return v;
#endif
}
constexpr int64_t kSign = INT64_MIN;
Double4 Abs(Double4 v) { return FromBits(v.Bits(0) & ~kSign, v.Bits(1) & ~kSign); }
Double4 CopySign(Double4 magnitude, Double4 sign) {
  return FromBits((magnitude.Bits(0) & ~kSign) | (sign.Bits(0) & kSign),
                  (magnitude.Bits(1) & ~kSign) | (sign.Bits(1) & kSign));
}
// a where m is set, else b.
Double4 Select(Mask4 m, Double4 a, Double4 b) {
  return FromBits((m.h[0] & a.Bits(0)) | (~m.h[0] & b.Bits(0)),
                  (m.h[1] & a.Bits(1)) | (~m.h[1] & b.Bits(1)));
}

// Vectors of four lanes, whose small helpers are always inlined: called, each would pass its
// lanes through memory.
struct D3 {
  Double4 x, y, z;
};
[[gnu::always_inline]] inline D3 Cross(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[gnu::always_inline]] inline Double4 Dot(const D3& a, const D3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
[[gnu::always_inline]] inline D3 Unit(const D3& a) {
  const Double4 k = 1 / Sqrt(Dot(a, a));
  return {a.x * k, a.y * k, a.z * k};
}
[[gnu::always_inline]] inline D3 Times(const Double4 a[3][3], const D3& v) {
  return {a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z,
          a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z,
          a[2][0] * v.x + a[2][1] * v.y + a[2][2] * v.z};
}
[[gnu::always_inline]] inline D3 Select(Mask4 m, const D3& a, const D3& b) {
  return {Select(m, a.x, b.x), Select(m, a.y, b.y), Select(m, a.z, b.z)};
}

// A frame a box may be fitted along: unit axes.
struct Frame {
  Vec3 axis[3];
};

// Orthonormal eigenvectors of four symmetric 3x3 matrices, a lane each, in closed form and
// without trigonometry: the eigenvalue standing furthest from the others gives the first vector
// (from the rows of A - l I), the plane across it a 2x2 problem solved by one rotation. Every
// case is worked in every lane and the lane's own picked, so that no lane waits on a branch.
void PrincipalAxes(const Double4 a[3][3], Frame frames[kLanes]) {
  const Double4 zero = 0.0, one = 1.0;
  const Double4 off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  const Double4 q = (a[0][0] + a[1][1] + a[2][2]) / 3;
  const Double4 p2 = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) +
                     (a[2][2] - q) * (a[2][2] - q) + 2 * off;
  const Mask4 solved = (off > 1e-30 * p2) & (p2 > 0);
  const Mask4 diagonal = ~solved & ((off == 0) | (p2 == 0));  // the model's axes already
  const Double4 p = Sqrt(p2 / 6);
  const Double4 b00 = a[0][0] - q, b11 = a[1][1] - q, b22 = a[2][2] - q;
  const Double4 det = b00 * (b11 * b22 - a[1][2] * a[2][1]) -
                      a[0][1] * (a[1][0] * b22 - a[1][2] * a[2][0]) +
                      a[0][2] * (a[1][0] * a[2][1] - b11 * a[2][0]);
  // With B = (A - q I) / p the eigenvalues are q + 2 p c for the roots c of 4 c^3 - 3 c =
  // det B / 2. The largest stands furthest from the others when det B > 0, the smallest
  // otherwise; either is q +- 2 p c for the largest root of 4 c^3 - 3 c = |det B / 2|, which
  // lies in [0.866, 1]. A parabola through its values at 0, 1/2 and 1 starts Halley's method
  // within 1e-3 of it, and two steps then reach it in double.
  const Double4 ratio = Abs(det / (2 * p * p * p));
  const Double4 beta = Select(1.0 < ratio, one, ratio);
  Double4 root = 0.8660254037844386 + beta * (0.1606941 - 0.0267195 * beta);
  for (int i = 0; i < 2; ++i) {
    const Double4 f = 4 * root * root * root - 3 * root - beta, slope = 12 * root * root - 3;
    root = root - 2 * f * slope / (2 * slope * slope - 24 * f * root);
  }
  const Double4 l = Select(det > 0, q + 2 * p * root, q - 2 * p * root);
  const D3 r0{a[0][0] - l, a[0][1], a[0][2]}, r1{a[1][0], a[1][1] - l, a[1][2]},
      r2{a[2][0], a[2][1], a[2][2] - l};
  const D3 c1 = Cross(r0, r2), c2 = Cross(r1, r2);
  D3 best = Cross(r0, r1);
  Double4 most = Dot(best, best);
  for (const D3& c : {c1, c2}) {
    const Double4 size = Dot(c, c);
    const Mask4 larger = size > most;
    best = Select(larger, c, best);
    most = Select(larger, size, most);
  }
  const D3 v = Select(solved & (most > 0), Unit(best), D3{one, zero, zero});

  // A basis of the plane across v, then the rotation in it that diagonalises A there.
  const Double4 ax = Abs(v.x), ay = Abs(v.y), az = Abs(v.z);
  const Mask4 ex = (ax <= ay) & (ax <= az), ey = ~ex & (ay <= az);
  const D3 e{Select(ex, one, zero), Select(ey, one, zero), Select(ex | ey, zero, one)};
  const D3 s = Unit(Cross(v, e)), t = Cross(v, s);
  const D3 as = Times(a, s), at = Times(a, t);
  const Double4 m00 = Dot(s, as), m01 = Dot(s, at), m11 = Dot(t, at);
  // The rotation by half the angle of (m00 - m11, 2 m01), by the half-angle formulas; of its
  // cosine and sine the larger is taken first, so that neither cancels.
  const Double4 d = m00 - m11, e2 = 2 * m01, r = Sqrt(d * d + e2 * e2);
  const Mask4 turns = r > 0, cosineFirst = d >= 0;
  const Double4 root2 = Sqrt(Select(cosineFirst, (1 + d / r) / 2, (1 - d / r) / 2));
  const Double4 larger = Select(cosineFirst, root2, CopySign(root2, e2));
  const Double4 smaller = e2 / (2 * r * larger);
  const Double4 cs = Select(turns, Select(cosineFirst, larger, smaller), one);
  const Double4 sn = Select(turns, Select(cosineFirst, smaller, larger), zero);
  const D3 u{cs * s.x + sn * t.x, cs * s.y + sn * t.y, cs * s.z + sn * t.z};
  const D3 w = Cross(v, u);
  const D3 axes[3] = {Select(diagonal, D3{one, zero, zero}, u),
                      Select(diagonal, D3{zero, one, zero}, w),
                      Select(diagonal, D3{zero, zero, one}, v)};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < kLanes; ++i)
      frames[i].axis[k] = Vec3(float(axes[k].x[i]), float(axes[k].y[i]), float(axes[k].z[i]));
}

Vec3 Centroid3(const BoxedTriangle& t) { return t.v[0] + t.v[1] + t.v[2]; }  // three times it

// A triangle's own frame: its longest edge, the normal, and the direction across both. False for
// a degenerate triangle.
bool TriangleAxes(const Vec3 v[3], Vec3 axes[3]) {
  const Vec3 n = Cross(v[1] - v[0], v[2] - v[0]);
  Vec3 edge;
  float longest = 0;
  for (int i = 0; i < 3; ++i) {
    const Vec3 e = v[(i + 1) % 3] - v[i];
    const float l = Dot(e, e);
    if (l > longest) longest = l, edge = e;
  }
  const float n2 = Dot(n, n);
  if (!(n2 > 0) || !(longest > 0)) return false;
  axes[2] = n * (1 / std::sqrt(n2));
  axes[0] = edge * (1 / std::sqrt(longest));
  axes[1] = Cross(axes[2], axes[0]);
  return true;
}

// Up to this many triangles are boxed along their own frames instead of principal axes.
constexpr int kOwnFramesUpTo = 2;

Vec3 Min(const Vec3& a, const Vec3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(const Vec3& a, const Vec3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Sum and second moments of a node's vertices about a fixed point of the model, in double, and
// their bounds along the model's axes: those of two children simply add up (no pass over the
// vertices for them).
struct VertexSums {
  double count = 0, s[3] = {}, q[6] = {};
  Vec3 lo{3.4e38f, 3.4e38f, 3.4e38f}, hi{-3.4e38f, -3.4e38f, -3.4e38f};
  void Add(const Vec3& p, const Vec3& origin) {
    const Vec3 d = p - origin;
    count += 1;
    s[0] += d.x, s[1] += d.y, s[2] += d.z;
    q[0] += double(d.x) * d.x, q[1] += double(d.x) * d.y, q[2] += double(d.x) * d.z;
    q[3] += double(d.y) * d.y, q[4] += double(d.y) * d.z, q[5] += double(d.z) * d.z;
    lo = Min(lo, p);
    hi = Max(hi, p);
  }
  void Add(const VertexSums& o) {
    count += o.count;
    for (int i = 0; i < 3; ++i) s[i] += o.s[i];
    for (int i = 0; i < 6; ++i) q[i] += o.q[i];
    lo = Min(lo, o.lo);
    hi = Max(hi, o.hi);
  }
};

// The vertices of the triangles in the tree's order, one array per model axis: those of the
// triangle at i are at 3 i to 3 i + 2, so that a node's vertices lie side by side and its
// fitting pass reads them four at a time.
struct Vertices {
  std::vector<float> axis[3];
  explicit Vertices(size_t count)
      : axis{std::vector<float>(count), std::vector<float>(count), std::vector<float>(count)} {}
  Vec3 operator[](int32_t i) const { return {axis[0][i], axis[1][i], axis[2][i]}; }
};

using Float4 = float __attribute__((vector_size(16)));
Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Float4 Splat(float f) { return Float4{f, f, f, f}; }
// As Min and Max pick, lane by lane.
Float4 Min4(Float4 a, Float4 b) { return b < a ? b : a; }
Float4 Max4(Float4 a, Float4 b) { return a < b ? b : a; }
// The least and the largest lane, picked from the first lane on as std::min and std::max pick
// (without the branches of a search).
float Least(Float4 v) {
  float least = v[0];
  for (int i = 1; i < 4; ++i) least = std::min(least, v[i]);
  return least;
}
float Most(Float4 v) {
  float most = v[0];
  for (int i = 1; i < 4; ++i) most = std::max(most, v[i]);
  return most;
}

// The bounds, lane by lane, of points along the axes of a frame.
struct LaneBounds {
  Float4 ax, ay, az, bx, by, bz, cx, cy, cz;  // the axes, a lane each
  Float4 low0 = Splat(3.4e38f), low1 = low0, low2 = low0;
  Float4 high0 = Splat(-3.4e38f), high1 = high0, high2 = high0;
  LaneBounds() = default;
  explicit LaneBounds(const Frame& f)
      : ax(Splat(f.axis[0].x)), ay(Splat(f.axis[0].y)), az(Splat(f.axis[0].z)),
        bx(Splat(f.axis[1].x)), by(Splat(f.axis[1].y)), bz(Splat(f.axis[1].z)),
        cx(Splat(f.axis[2].x)), cy(Splat(f.axis[2].y)), cz(Splat(f.axis[2].z)) {}
  // Four points less the origin, as Dot(axis, p - origin) takes them.
  void Take(Float4 dx, Float4 dy, Float4 dz) {
    const Float4 p0 = ax * dx + ay * dy + az * dz;
    const Float4 p1 = bx * dx + by * dy + bz * dz;
    const Float4 p2 = cx * dx + cy * dy + cz * dz;
    low0 = Min4(low0, p0), high0 = Max4(high0, p0);
    low1 = Min4(low1, p1), high1 = Max4(high1, p1);
    low2 = Min4(low2, p2), high2 = Max4(high2, p2);
  }
  void Bounds(Vec3& lo, Vec3& hi) const {
    lo = Vec3(Least(low0), Least(low1), Least(low2));
    hi = Vec3(Most(high0), Most(high1), Most(high2));
  }
};

// The extents of vertices [first, last) (four or more) relative to `origin` along the axes of
// each of `frames`, four vertices at a time; a pass for them all.
template <int kFrames>
void Extents(const Vertices& vertices, int32_t first, int32_t last, const Frame* frames,
             const Vec3& origin, Vec3* lo, Vec3* hi) {
  const float* x = vertices.axis[0].data();
  const float* y = vertices.axis[1].data();
  const float* z = vertices.axis[2].data();
  const Float4 ox = Splat(origin.x), oy = Splat(origin.y), oz = Splat(origin.z);
  LaneBounds bounds[kFrames];
  for (int f = 0; f < kFrames; ++f) bounds[f] = LaneBounds(frames[f]);
  const int32_t end = last - 4;
  for (int32_t i = first;; i += 4) {
    if (i > end) i = end;  // the last four again over some already seen, which changes nothing
    const Float4 dx = Load4(x + i) - ox, dy = Load4(y + i) - oy, dz = Load4(z + i) - oz;
    for (LaneBounds& b : bounds) b.Take(dx, dy, dz);
    if (i == end) break;
  }
  for (int f = 0; f < kFrames; ++f) bounds[f].Bounds(lo[f], hi[f]);
}

constexpr Vec3 kModelAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// What decides between frames: the smallest box wins; flat ones are compared by area, with a
// trace of thickness.
float Volume(const Vec3& lo, const Vec3& hi) {
  const Vec3 e = hi - lo;
  return (e.x + 1e-30f) * (e.y + 1e-30f) * (e.z + 1e-30f);
}

// The box along `axes` of the extents [lo, hi] about `ref`, padded a little so that float
// rounding and the contact tolerance never separate what the triangle test finds touching.
// Inlined, so that the box is made in its node.
[[gnu::always_inline]] inline Box PaddedBox(const Vec3 axes[3], const Vec3& lo, const Vec3& hi,
                                            const Vec3& ref) {
  Box box;
  std::copy(axes, axes + 3, box.axis);
  const Vec3 mid = (lo + hi) * 0.5f;
  box.centre = ref + box.axis[0] * mid.x + box.axis[1] * mid.y + box.axis[2] * mid.z;
  const Vec3 size = hi - lo;
  const float largest = std::max({size.x, size.y, size.z}) * 0.5f;
  const Vec3 far = Abs(box.centre);
  const float pad = 4e-6f * largest + 4e-7f * std::max({far.x, far.y, far.z});
  box.half = size * 0.5f + Vec3(pad, pad, pad);
  return box;
}

// The box of one triangle: along its own frame `own` (null when it has none) or the model's
// axes, whichever is smaller; [lo, hi] are the bounds of its vertices.
Box TriangleBox(const Vec3 v[3], const Vec3& lo, const Vec3& hi, const Frame* own) {
  const Vec3 ref = v[0];  // as for the nodes, the first vertex
  Vec3 low = lo - ref, high = hi - ref;
  const Vec3* axes = kModelAxes;
  if (own) {
    Vec3 ownLow(3.4e38f, 3.4e38f, 3.4e38f), ownHigh(-3.4e38f, -3.4e38f, -3.4e38f);
    for (int i = 0; i < 3; ++i) {
      const Vec3 d = v[i] - ref;
      const Vec3 p(Dot(own->axis[0], d), Dot(own->axis[1], d), Dot(own->axis[2], d));
      ownLow = Min(ownLow, p);
      ownHigh = Max(ownHigh, p);
    }
    if (Volume(ownLow, ownHigh) < Volume(low, high)) axes = own->axis, low = ownLow, high = ownHigh;
  }
  return PaddedBox(axes, low, high, ref);
}

// The box of the triangles [first, last) of the tree's order, fitted to their vertices along the
// best of the `count` `frames` (the principal axes of the vertices, or for two triangles the own
// frames of those that have one) and the model's axes (which suit the axis-parallel walls of a
// profile bar); `sums` are those of the vertices.
Box FitBox(const Vertices& vertices, int32_t first, int32_t last, const VertexSums& sums,
           const Frame* frames, int count) {
  // Extents about a point of the node, so that far coordinates lose nothing. Along the model's
  // axes they follow from the bounds, as subtracting keeps the order of coordinates.
  const Vec3 ref = vertices[3 * first];
  Vec3 los[kOwnFramesUpTo + 1], his[kOwnFramesUpTo + 1];
  los[0] = sums.lo - ref, his[0] = sums.hi - ref;
  if (count == 2)
    Extents<2>(vertices, 3 * first, 3 * last, frames, ref, los + 1, his + 1);
  else if (count == 1)
    Extents<1>(vertices, 3 * first, 3 * last, frames, ref, los + 1, his + 1);

  int chosen = 0;
  float best = Volume(los[0], his[0]);
  for (int f = 1; f <= count; ++f) {
    const float volume = Volume(los[f], his[f]);
    if (volume < best) best = volume, chosen = f;
  }
  return PaddedBox(chosen == 0 ? kModelAxes : frames[chosen - 1].axis, los[chosen], his[chosen],
                   ref);
}

// Nodes over more than two triangles whose boxes wait for their principal axes, which are found
// for four nodes at once.
struct PendingFits {
  int count = 0;
  int32_t at[kLanes], first[kLanes], last[kLanes];
  VertexSums sums[kLanes];
};

// A tree over n triangles has this many nodes (each leaf holds one triangle).
static_assert(kLeafTriangles == 1, "NodeCount counts the nodes of a tree of single triangles");
int32_t NodeCount(int32_t n) { return 2 * n - 1; }

// Spans of at least this many triangles may hand one of their halves to another thread: below
// it a thread costs more than it saves.
constexpr int32_t kParallelSpan = 4096;

// A triangle as the splits move it: three times its centroid and its place in the model's array,
// which its leaf replaces with the triangle's index.
struct SplitItem {
  Vec3 centroid3;
  int32_t id;
};

// The state of a build. The splits order the triangles' centroids alone; a leaf then puts its
// triangle's vertices in the tree's order, where the boxes above it are fitted once their
// subtrees are built (those over more than two triangles four at a time, as a thread finishes
// them). The model's triangles are only read until the tree is done. Every subtree
// owns its range of these and of the nodes (the size of a subtree follows from its triangle
// count), so the halves of a node can be built on two threads and the tree is the same whatever
// the threads.
struct Builder {
  const BoxedTriangle* triangles;
  Vec3 origin;  // the point the moments are taken about
  std::vector<SplitItem> items;
  Vertices vertices;
  BoxTreeNode* nodes;

  Builder(const std::vector<BoxedTriangle>& model, BoxTreeNode* treeNodes)
      : triangles(model.data()),
        origin(model[0].v[0]),
        items(model.size()),
        vertices(3 * model.size()),
        nodes(treeNodes) {
    for (int32_t i = 0; i < static_cast<int32_t>(model.size()); ++i)
      items[i] = {Centroid3(model[i]), i};
  }

  // Builds the subtree of [first, last) at node `at` and the nodes after it, but for the boxes
  // of nodes left in `pending`; the sums of its vertices. `threads` more threads may be started
  // below it.
  VertexSums Build(int32_t first, int32_t last, int32_t at, int threads, PendingFits& pending) {
    if (last - first <= kOwnFramesUpTo) return BuildSmall(first, last, at);
    BoxTreeNode& node = nodes[at];
    VertexSums sums;
    Split(first, last);
    const int32_t middle = first + (last - first) / 2;
    const int32_t second = at + 1 + NodeCount(middle - first);
    node.next = second;
    if (threads > 0 && last - first >= kParallelSpan) {
      // The second half on a new thread, the first here; the threads left are shared out.
      const int theirs = (threads - 1) / 2, mine = threads - 1 - theirs;
      VertexSums upper;
      std::thread helper;
      try {
        helper = std::thread([&] {
          PendingFits own;
          upper = Build(middle, last, second, theirs, own);
          Fit(own);
        });
      } catch (const std::system_error&) {
        // No thread to be had: this one builds both.
        upper = Build(middle, last, second, 0, pending);
      }
      sums = Build(first, middle, at + 1, mine, pending);
      if (helper.joinable()) helper.join();
      sums.Add(upper);
    } else {
      sums = Build(first, middle, at + 1, threads, pending);
      sums.Add(Build(middle, last, second, threads, pending));
    }
    const int lane = pending.count++;
    pending.at[lane] = at, pending.first[lane] = first, pending.last[lane] = last;
    pending.sums[lane] = sums;
    if (pending.count == kLanes) Fit(pending);
    return sums;
  }

  // Boxes the nodes of `pending` along the best of their principal axes and the model's.
  void Fit(PendingFits& pending) {
    if (pending.count == 0) return;
    // The covariances of the vertices, a node to a lane; lanes left over repeat the first node.
    alignas(16) double count[kLanes], sum[3][kLanes], moment[6][kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
      const VertexSums& sums = pending.sums[lane < pending.count ? lane : 0];
      count[lane] = sums.count;
      for (int i = 0; i < 3; ++i) sum[i][lane] = sums.s[i];
      for (int i = 0; i < 6; ++i) moment[i][lane] = sums.q[i];
    }
    const Double4 k = 1 / Double4::Load(count);
    Double4 m[3], q[6];
    for (int i = 0; i < 3; ++i) m[i] = Double4::Load(sum[i]) * k;
    for (int i = 0; i < 6; ++i) q[i] = Double4::Load(moment[i]);
    Double4 cov[3][3] = {{q[0] * k - m[0] * m[0], q[1] * k - m[0] * m[1], q[2] * k - m[0] * m[2]},
                         {{}, q[3] * k - m[1] * m[1], q[4] * k - m[1] * m[2]},
                         {{}, {}, q[5] * k - m[2] * m[2]}};
    cov[1][0] = cov[0][1], cov[2][0] = cov[0][2], cov[2][1] = cov[1][2];
    Frame frames[kLanes];
    PrincipalAxes(cov, frames);
    for (int lane = 0; lane < pending.count; ++lane)
      static_cast<Box&>(nodes[pending.at[lane]]) =
          FitBox(vertices, pending.first[lane], pending.last[lane], pending.sums[lane],
                 &frames[lane], 1);
    pending.count = 0;
  }

  // A subtree boxed along its triangles' own frames too: a leaf, or a node over two leaves.
  VertexSums BuildSmall(int32_t first, int32_t last, int32_t at) {
    static_assert(kLeafTriangles == 1 && kOwnFramesUpTo == 2, "a leaf or a node over two");
    Frame own[kOwnFramesUpTo];
    int owned = 0;
    if (last - first == 1) return Leaf(first, at, own, owned);
    Split(first, last);
    VertexSums sums = Leaf(first, at + 1, own, owned);
    sums.Add(Leaf(first + 1, at + 2, own, owned));
    BoxTreeNode& node = nodes[at];
    static_cast<Box&>(node) = FitBox(vertices, first, last, sums, own, owned);
    node.next = at + 2;
    return sums;
  }

  // The leaf of the triangle at `t` at node `at`: the triangle's vertices go to the tree's order
  // and its own frame, when it has one, after the `owned` ones of `own`. The sums of its
  // vertices.
  VertexSums Leaf(int32_t t, int32_t at, Frame* own, int& owned) {
    const BoxedTriangle& triangle = triangles[items[t].id];
    VertexSums sums;
    for (int i = 0; i < 3; ++i) {
      for (int a = 0; a < 3; ++a) vertices.axis[a][3 * t + i] = triangle.v[i][a];
      sums.Add(triangle.v[i], origin);
    }
    const Frame* mine = TriangleAxes(triangle.v, own[owned].axis) ? &own[owned++] : nullptr;
    items[t].id = triangle.index;
    BoxTreeNode& node = nodes[at];
    static_cast<Box&>(node) = TriangleBox(triangle.v, sums.lo, sums.hi, mine);
    node.next = t;
    node.count = 1;
    return sums;
  }

  // Puts the lower half of [first, last) before its upper half: split at the median of the
  // centroids along the model axis where they spread widest.
  void Split(int32_t first, int32_t last) {
    // An item read whole: its centroid in three lanes (the fourth, its id, is not looked at).
    static_assert(sizeof(SplitItem) == sizeof(Float4), "an item is four lanes");
    Float4 lo = Splat(3.4e38f), hi = Splat(-3.4e38f);
    for (int32_t i = first; i < last; ++i) {
      Float4 c;
      std::memcpy(&c, &items[i], sizeof c);
      lo = Min4(lo, c), hi = Max4(hi, c);
    }
    const Float4 spread = hi - lo;
    const Vec3 h(spread[0], spread[1], spread[2]);
    const auto begin = items.begin() + first, middle = begin + (last - first) / 2,
               end = items.begin() + last;
    if (h.x >= h.y && h.x >= h.z)
      std::nth_element(begin, middle, end, [](const SplitItem& a, const SplitItem& b) {
        return a.centroid3.x < b.centroid3.x;
      });
    else if (h.y >= h.z)
      std::nth_element(begin, middle, end, [](const SplitItem& a, const SplitItem& b) {
        return a.centroid3.y < b.centroid3.y;
      });
    else
      std::nth_element(begin, middle, end, [](const SplitItem& a, const SplitItem& b) {
        return a.centroid3.z < b.centroid3.z;
      });
  }
};

}  // namespace

std::vector<BoxTreeNode> BuildBoxTree(std::vector<BoxedTriangle>& triangles) {
  std::vector<BoxTreeNode> nodes;
  if (triangles.empty()) return nodes;
  const int32_t n = static_cast<int32_t>(triangles.size());
  nodes.resize(static_cast<size_t>(NodeCount(n)));
  Builder builder(triangles, nodes.data());
  PendingFits pending;
  builder.Build(0, n, 0, platform::WorkerThreads() - 1, pending);
  builder.Fit(pending);
  for (int32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) triangles[i].v[k] = builder.vertices[3 * i + k];
    triangles[i].index = builder.items[i].id;
  }
  return nodes;
}

BoxPairTest::BoxPairTest(const Placement& p) : p_(p) {
  for (int k = 0; k < 3; ++k) column_[k] = p.Column(k);
  // R^T R = s^2 I when the placement keeps angles.
  const float g00 = Dot(column_[0], column_[0]), g11 = Dot(column_[1], column_[1]),
              g22 = Dot(column_[2], column_[2]);
  const float s2 = (g00 + g11 + g22) / 3.0f;
  scale_ = std::sqrt(s2);
  const float limit = 1e-4f * s2;
  similar_ = std::fabs(g00 - s2) <= limit && std::fabs(g11 - s2) <= limit &&
             std::fabs(g22 - s2) <= limit && std::fabs(Dot(column_[0], column_[1])) <= limit &&
             std::fabs(Dot(column_[0], column_[2])) <= limit &&
             std::fabs(Dot(column_[1], column_[2])) <= limit;
  // Otherwise only the first box's axes are tried, which stays sound for any placement.
}

bool BoxPairTest::Overlap(const Box& a, const Box& b) const {
  // The other box's centre in this box's frame, and its edges there: M[i][k] = a_i . R b_k.
  const Vec3 c = p_.Apply(b.centre) - a.centre;
  const Vec3& ha = a.half;
  const Vec3& hb = b.half;
  float d[3], m[3][3], am[3][3];
  constexpr float kParallel = 1e-6f;  // keeps cross axes of near-parallel edges conservative
  const float eps = kParallel * scale_;
  for (int i = 0; i < 3; ++i) {
    d[i] = Dot(a.axis[i], c);
    const Vec3 u(Dot(column_[0], a.axis[i]), Dot(column_[1], a.axis[i]),
                 Dot(column_[2], a.axis[i]));  // R^T a_i
    float rb = 0;
    for (int k = 0; k < 3; ++k) {
      m[i][k] = Dot(u, b.axis[k]);
      am[i][k] = std::fabs(m[i][k]) + eps;
      rb += hb[k] * am[i][k];
    }
    if (std::fabs(d[i]) > ha[i] + rb) return false;
  }
  if (!similar_) return true;
  const float s = scale_, s2 = s * s;
  for (int k = 0; k < 3; ++k) {
    const float t = d[0] * m[0][k] + d[1] * m[1][k] + d[2] * m[2][k];
    const float ra = ha.x * am[0][k] + ha.y * am[1][k] + ha.z * am[2][k];
    if (std::fabs(t) > ra + s2 * hb[k]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int k = 0; k < 3; ++k) {
      const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
      const float t = d[i2] * m[i1][k] - d[i1] * m[i2][k];
      const float ra = ha[i1] * am[i2][k] + ha[i2] * am[i1][k];
      const float rb = s * (hb[k1] * am[i][k2] + hb[k2] * am[i][k1]);
      if (std::fabs(t) > ra + rb) return false;
    }
  }
  return true;
}

bool RayMayHitBox(const Vec3& origin, const Vec3& dir, float tMax, const Box& box) {
  const Vec3 w = origin - box.centre;
  float t0 = 0, t1 = tMax;
  for (int i = 0; i < 3; ++i) {
    const float o = Dot(box.axis[i], w), d = Dot(box.axis[i], dir), h = box.half[i];
    if (d == 0.0f) {
      if (std::fabs(o) > h) return false;
      continue;
    }
    float ta = (-h - o) / d, tb = (h - o) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool SphereTouchesBox(const Vec3& centre, float radius, const Box& box) {
  const Vec3 w = centre - box.centre;
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float e = std::fabs(Dot(box.axis[i], w)) - box.half[i];
    if (e > 0) d2 += e * e;
  }
  return d2 <= radius * radius;
}

}  // namespace mimpact
