#include "libs/mimpact/box_tree.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/threads.h"

namespace mimpact {

namespace {

struct D3 {
  double x, y, z;
};
D3 Cross(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Unit(const D3& a) {
  const double k = 1 / std::sqrt(Dot(a, a));
  return {a.x * k, a.y * k, a.z * k};
}
D3 Times(const double a[3][3], const D3& v) {
  return {a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z,
          a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z,
          a[2][0] * v.x + a[2][1] * v.y + a[2][2] * v.z};
}

// Orthonormal eigenvectors of a symmetric 3x3 matrix, in closed form: the eigenvalue standing
// furthest from the others gives the first vector (from the rows of A - l I), the plane across it
// a 2x2 problem solved by one rotation.
void PrincipalAxes(const double a[3][3], Vec3 axes[3]) {
  const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  const double q = (a[0][0] + a[1][1] + a[2][2]) / 3;
  const double p2 = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) +
                    (a[2][2] - q) * (a[2][2] - q) + 2 * off;
  D3 v{1, 0, 0};
  if (off > 1e-30 * p2 && p2 > 0) {
    const double p = std::sqrt(p2 / 6);
    double b[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) b[i][j] = (a[i][j] - (i == j ? q : 0)) / p;
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                       b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                       b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
    const double high = q + 2 * p * std::cos(phi), low = q + 2 * p * std::cos(phi + 2.0943951023931957);
    const double middle = 3 * q - high - low;
    const double l = high - middle > middle - low ? high : low;
    const D3 r0{a[0][0] - l, a[0][1], a[0][2]}, r1{a[1][0], a[1][1] - l, a[1][2]},
        r2{a[2][0], a[2][1], a[2][2] - l};
    const D3 c[3] = {Cross(r0, r1), Cross(r0, r2), Cross(r1, r2)};
    int best = 0;
    for (int i = 1; i < 3; ++i)
      if (Dot(c[i], c[i]) > Dot(c[best], c[best])) best = i;
    if (Dot(c[best], c[best]) > 0) v = Unit(c[best]);
  } else if (off == 0 || p2 == 0) {
    for (int k = 0; k < 3; ++k) axes[k] = Vec3(k == 0, k == 1, k == 2);
    return;
  }
  // A basis of the plane across v, then the rotation in it that diagonalises A there.
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  const D3 e = ax <= ay && ax <= az ? D3{1, 0, 0} : (ay <= az ? D3{0, 1, 0} : D3{0, 0, 1});
  const D3 s = Unit(Cross(v, e)), t = Cross(v, s);
  const D3 as = Times(a, s), at = Times(a, t);
  const double m00 = Dot(s, as), m01 = Dot(s, at), m11 = Dot(t, at);
  const double theta = 0.5 * std::atan2(2 * m01, m00 - m11);
  const double cs = std::cos(theta), sn = std::sin(theta);
  const D3 u{cs * s.x + sn * t.x, cs * s.y + sn * t.y, cs * s.z + sn * t.z};
  const D3 w = Cross(v, u);
  axes[0] = Vec3(float(u.x), float(u.y), float(u.z));
  axes[1] = Vec3(float(w.x), float(w.y), float(w.z));
  axes[2] = Vec3(float(v.x), float(v.y), float(v.z));
}

Vec3 Centroid3(const BoxedTriangle& t) { return t.v[0] + t.v[1] + t.v[2]; }  // three times it

// The box of triangles [first, last): along the principal axes of their vertices, fitted to
// them, and padded a little so that float rounding and the contact tolerance never separate
// what the triangle test finds touching.
// A triangle's own frame: its longest edge, the normal, and the direction across both. False for
// a degenerate triangle.
bool TriangleAxes(const BoxedTriangle& t, Vec3 axes[3]) {
  const Vec3 n = Cross(t.v[1] - t.v[0], t.v[2] - t.v[0]);
  Vec3 edge;
  float longest = 0;
  for (int i = 0; i < 3; ++i) {
    const Vec3 e = t.v[(i + 1) % 3] - t.v[i];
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

// Triangles [first, last) of a node, side by side in the array being ordered.
struct Span {
  const BoxedTriangle* first;
  const BoxedTriangle* last;
};

// Sum and second moments of a node's vertices about a fixed point of the model, in double so
// that those of two children simply add up (no pass over the vertices for them).
struct Moments {
  double count = 0, s[3] = {}, q[6] = {};
  void Add(const Vec3& d) {
    count += 1;
    s[0] += d.x, s[1] += d.y, s[2] += d.z;
    q[0] += double(d.x) * d.x, q[1] += double(d.x) * d.y, q[2] += double(d.x) * d.z;
    q[3] += double(d.y) * d.y, q[4] += double(d.y) * d.z, q[5] += double(d.z) * d.z;
  }
  void Add(const Moments& o) {
    count += o.count;
    for (int i = 0; i < 3; ++i) s[i] += o.s[i];
    for (int i = 0; i < 6; ++i) q[i] += o.q[i];
  }
};

Vec3 Min(const Vec3& a, const Vec3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(const Vec3& a, const Vec3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The extents of the span's vertices relative to `origin` in one pass: along the model's axes
// (lo[0], hi[0]) and along each of the `count` other frames.
template <int count>
void Extents(const Span& span, const Vec3 (*frames)[3], const Vec3& origin, Vec3* lo, Vec3* hi) {
  for (int f = 0; f <= count; ++f)
    lo[f] = Vec3(3.4e38f, 3.4e38f, 3.4e38f), hi[f] = Vec3(-3.4e38f, -3.4e38f, -3.4e38f);
  for (const BoxedTriangle* t = span.first; t != span.last; ++t)
    for (const Vec3& p : t->v) {
      const Vec3 d = p - origin;
      lo[0] = Min(lo[0], d);
      hi[0] = Max(hi[0], d);
      for (int f = 0; f < count; ++f) {
        const Vec3 x(Dot(frames[f][0], d), Dot(frames[f][1], d), Dot(frames[f][2], d));
        lo[f + 1] = Min(lo[f + 1], x);
        hi[f + 1] = Max(hi[f + 1], x);
      }
    }
}

// The box of the triangles of `span`, fitted to their vertices along the best of a few frames:
// the principal axes of the vertices from `moments` (or, for one or two triangles, each
// triangle's own frame) and the model's axes (which suit the axis-parallel walls of a profile
// bar). It is padded a little so that float rounding and the contact tolerance never separate
// what the triangle test finds touching.
Box FitBox(const Span& span, const Moments& moments) {
  const int32_t n = static_cast<int32_t>(span.last - span.first);
  Vec3 frames[kOwnFramesUpTo][3];
  int count = 0;
  if (n <= kOwnFramesUpTo) {
    for (const BoxedTriangle* t = span.first; t != span.last; ++t)
      if (TriangleAxes(*t, frames[count])) ++count;
  } else {
    const double k = 1 / moments.count;
    const double m[3] = {moments.s[0] * k, moments.s[1] * k, moments.s[2] * k};
    const double* q = moments.q;
    double cov[3][3] = {{q[0] * k - m[0] * m[0], q[1] * k - m[0] * m[1], q[2] * k - m[0] * m[2]},
                        {0, q[3] * k - m[1] * m[1], q[4] * k - m[1] * m[2]},
                        {0, 0, q[5] * k - m[2] * m[2]}};
    cov[1][0] = cov[0][1], cov[2][0] = cov[0][2], cov[2][1] = cov[1][2];
    PrincipalAxes(cov, frames[count++]);
  }

  // Extents about a point of the node, so that far coordinates lose nothing.
  const Vec3 ref = span.first->v[0];
  Vec3 los[kOwnFramesUpTo + 1], his[kOwnFramesUpTo + 1];
  if (count == 0)
    Extents<0>(span, frames, ref, los, his);
  else if (count == 1)
    Extents<1>(span, frames, ref, los, his);
  else
    Extents<2>(span, frames, ref, los, his);
  // The smallest box wins; flat ones are compared by area, with a trace of thickness.
  int chosen = 0;
  float best = 3.4e38f;
  for (int f = 0; f <= count; ++f) {
    const Vec3 e = his[f] - los[f];
    const float volume = (e.x + 1e-30f) * (e.y + 1e-30f) * (e.z + 1e-30f);
    if (f == 0 || volume < best) best = volume, chosen = f;
  }
  Box box;
  if (chosen == 0) {
    box.axis[0] = Vec3(1, 0, 0), box.axis[1] = Vec3(0, 1, 0), box.axis[2] = Vec3(0, 0, 1);
  } else {
    std::copy(frames[chosen - 1], frames[chosen - 1] + 3, box.axis);
  }
  const Vec3 lo = los[chosen], hi = his[chosen];
  const Vec3 mid = (lo + hi) * 0.5f;
  box.centre = ref + box.axis[0] * mid.x + box.axis[1] * mid.y + box.axis[2] * mid.z;
  const Vec3 size = hi - lo;
  const float largest = std::max({size.x, size.y, size.z}) * 0.5f;
  const Vec3 far = Abs(box.centre);
  const float pad = 4e-6f * largest + 4e-7f * std::max({far.x, far.y, far.z});
  box.half = size * 0.5f + Vec3(pad, pad, pad);
  return box;
}

// A tree over n triangles has this many nodes (each leaf holds one triangle).
static_assert(kLeafTriangles == 1, "NodeCount counts the nodes of a tree of single triangles");
int32_t NodeCount(int32_t n) { return 2 * n - 1; }

// Spans of at least this many triangles may hand one of their halves to another thread: below
// it a thread costs more than it saves.
constexpr int32_t kParallelSpan = 4096;

// The state of a build: the triangles being put in the tree's order, their centroids in the same
// order, the split keys and room to permute a node's triangles. The triangles of a node stay
// side by side, so its passes read memory in order. Every subtree owns its range of these and
// of the nodes (the size of a subtree follows from its triangle count), so the halves of a node
// can be built on two threads and the tree is the same whatever the threads.
struct Builder {
  BoxedTriangle* triangles;
  Vec3 origin;  // the point the moments are taken about
  std::vector<Vec3> centroids3;
  std::vector<std::pair<float, int32_t>> keys;
  std::vector<BoxedTriangle> spareTriangles;
  std::vector<Vec3> spareCentroids;
  BoxTreeNode* nodes;

  // Builds the subtree of [first, last) at node `at` and the nodes after it; the moments of its
  // vertices. `threads` more threads may be started below it.
  Moments Build(int32_t first, int32_t last, int32_t at, int threads) {
    BoxTreeNode& node = nodes[at];
    const Span span{triangles + first, triangles + last};
    Moments moments;
    if (last - first <= kLeafTriangles) {
      for (const BoxedTriangle* t = span.first; t != span.last; ++t)
        for (const Vec3& p : t->v) moments.Add(p - origin);
      static_cast<Box&>(node) = FitBox(span, moments);
      node.next = first;
      node.count = last - first;
      return moments;
    }
    Split(first, last);
    const int32_t middle = first + (last - first) / 2;
    const int32_t second = at + 1 + NodeCount(middle - first);
    node.next = second;
    if (threads > 0 && last - first >= kParallelSpan) {
      // The second half on a new thread, the first here; the threads left are shared out.
      const int theirs = (threads - 1) / 2, mine = threads - 1 - theirs;
      Moments upper;
      std::thread helper;
      try {
        helper = std::thread([&] { upper = Build(middle, last, second, theirs); });
      } catch (const std::system_error&) {
        upper = Build(middle, last, second, 0);  // no thread to be had: this one builds both
      }
      moments = Build(first, middle, at + 1, mine);
      if (helper.joinable()) helper.join();
      moments.Add(upper);
    } else {
      moments = Build(first, middle, at + 1, threads);
      moments.Add(Build(middle, last, second, threads));
    }
    static_cast<Box&>(node) = FitBox(span, moments);
    return moments;
  }

  // Puts the lower half of [first, last) before its upper half: split at the median of the
  // centroids along the model axis where they spread widest.
  void Split(int32_t first, int32_t last) {
    Vec3 lo(3.4e38f, 3.4e38f, 3.4e38f), hi(-3.4e38f, -3.4e38f, -3.4e38f);
    for (int32_t i = first; i < last; ++i) {
      lo = Min(lo, centroids3[i]);
      hi = Max(hi, centroids3[i]);
    }
    const Vec3 h = hi - lo;
    const int k = h.x >= h.y && h.x >= h.z ? 0 : (h.y >= h.z ? 1 : 2);
    const int32_t middle = first + (last - first) / 2;
    for (int32_t i = first; i < last; ++i) keys[i] = {centroids3[i][k], i};
    std::nth_element(keys.begin() + first, keys.begin() + middle, keys.begin() + last,
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int32_t i = first; i < last; ++i) {
      spareTriangles[i] = triangles[keys[i].second];
      spareCentroids[i] = centroids3[keys[i].second];
    }
    std::copy(spareTriangles.begin() + first, spareTriangles.begin() + last, triangles + first);
    std::copy(spareCentroids.begin() + first, spareCentroids.begin() + last,
              centroids3.begin() + first);
  }
};

}  // namespace

std::vector<BoxTreeNode> BuildBoxTree(std::vector<BoxedTriangle>& triangles) {
  std::vector<BoxTreeNode> nodes;
  if (triangles.empty()) return nodes;
  const int32_t n = static_cast<int32_t>(triangles.size());
  nodes.resize(static_cast<size_t>(NodeCount(n)));
  Builder builder{triangles.data(),
                  triangles[0].v[0],
                  std::vector<Vec3>(n),
                  std::vector<std::pair<float, int32_t>>(n),
                  std::vector<BoxedTriangle>(n),
                  std::vector<Vec3>(n),
                  nodes.data()};
  for (int32_t i = 0; i < n; ++i) builder.centroids3[i] = Centroid3(triangles[i]);
  builder.Build(0, n, 0, platform::WorkerThreads() - 1);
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
