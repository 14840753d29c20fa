/*
 * Finds what a click in the preview hits by computation on recorded geometry. PickProfilePoint
 * records the scene again in selecting mode, PickHits projects the vertices of named batches to
 * the window and clips them against the pick box, and PickedHit chooses among the resulting depth
 * ranges. The chosen hit's name and owner then lead back to a profile entity, guide or machining,
 * from which points or objects are appended to the caller's array. Inside, window Y runs upwards;
 * it is flipped where points enter or leave.
 */
#include "ui/preview_pick.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "document/cam_doc.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "profiles/qprofile.h"
#include "ui/view3d_modes.h"
#include "platform/reals.h"

namespace preview {

namespace {

struct W {
  double x, y, z;  // window x and y (OpenGL's, Y upwards), depth 0..1
};

struct Box {
  double x0, y0, x1, y1;
  bool Inside(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Applies a column-major matrix, divides by w and maps -1..1 to the viewport. In a viewport 800
// wide starting at 0, a normalised x of 0.5 lands at (0.5 + 1) / 2 * 800 = 600.
W ToWindow(const Matrix& m, const Viewport& vp, const Vertex& v) {
  const double cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
  const double cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
  const double cz = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
  const double cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
  // Keeps the division defined when w is zero.
  const double w = cw != 0 ? cw : 1;
  return {vp.x + (cx / w + 1) / 2 * vp.width, vp.y + (cy / w + 1) / 2 * vp.height, (cz / w + 1) / 2};
}

// Depth range of a hit, widened by each part of a primitive that meets the box.
struct Range {
  // Starts inverted, so Any() is false until a depth has been accepted, and the first one sets
  // both ends.
  double lo = 2, hi = -1;
  void Add(double z) {
    if (z < 0 || z > 1) return;  // clipped by the near or far plane
    lo = std::min(lo, z), hi = std::max(hi, z);
  }
  bool Any() const { return hi >= lo; }
};

// The part of segment a-b inside the box (Liang-Barsky); its two ends' depths.
void ClipSegment(const W& a, const W& b, const Box& box, Range& r) {
  // t0 and t1 bound the part still inside. For x from 0 to 10 and a box from 2 to 6, the left side
  // raises t0 to 0.2 and the right side lowers t1 to 0.6, and the depths are taken there.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: either wholly outside it, or not limited by it, and dividing must be
    // avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  r.Add(a.z + (b.z - a.z) * t0);
  r.Add(a.z + (b.z - a.z) * t1);
}

// Edges alone would miss a triangle that covers the whole box, so the box corners are tested as
// well.
void HitTriangle(const W& a, const W& b, const W& c, const Box& box, Range& r) {
  ClipSegment(a, b, box, r);
  ClipSegment(b, c, box, r);
  ClipSegment(c, a, box, r);
  // The box's corners inside the triangle, at the triangle's depth there.
  const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  // A triangle seen edge-on has no area to divide by; its edges have already been tested.
  if (std::fabs(d) < 1e-12) return;
  for (double x : {box.x0, box.x1})
    for (double y : {box.y0, box.y1}) {
      // Barycentric weights of the corner. None is negative when the corner lies inside, and they
      // then blend the three depths.
      const double l1 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
      const double l2 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
      const double l3 = 1 - l1 - l2;
      if (l1 >= 0 && l2 >= 0 && l3 >= 0) r.Add(l1 * a.z + l2 * b.z + l3 * c.z);
    }
}

void HitBatch(const Batch& batch, const std::vector<W>& w, const Box& box, Range& r) {
  const size_t n = w.size();
  auto segment = [&](size_t i, size_t j) { ClipSegment(w[i], w[j], box, r); };
  auto triangle = [&](size_t i, size_t j, size_t k) {
    // A wireframe triangle is hit on its edges only, so a click through its middle reaches what
    // lies behind.
    if (batch.state.wireframe) {
      segment(i, j), segment(j, k), segment(k, i);
    } else {
      HitTriangle(w[i], w[j], w[k], box, r);
    }
  };
  switch (batch.prim) {
    case Prim::Points:
      for (const W& p : w)
        if (box.Inside(p.x, p.y)) r.Add(p.z);
      break;
    case Prim::Lines:
      for (size_t i = 0; i + 1 < n; i += 2) segment(i, i + 1);
      break;
    case Prim::LineStrip:
      for (size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
      break;
    case Prim::LineLoop:
      for (size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
      // With two points the closing segment would only repeat the first.
      if (n > 2) segment(n - 1, 0);
      break;
    case Prim::Triangles:
      for (size_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2);
      break;
    case Prim::TriangleStrip:
      for (size_t i = 0; i + 2 < n; ++i) triangle(i, i + 1, i + 2);
      break;
    case Prim::Quads:
      for (size_t i = 0; i + 3 < n; i += 4) triangle(i, i + 1, i + 2), triangle(i, i + 2, i + 3);
      break;
    case Prim::Polygon:
      if (batch.state.wireframe) {
        for (size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
        if (n > 2) segment(n - 1, 0);
      } else {
        // A filled polygon is tested as a fan from its first vertex, which covers it exactly when
        // it is convex.
        for (size_t i = 1; i + 1 < n; ++i) HitTriangle(w[0], w[i], w[i + 1], box, r);
      }
      break;
  }
}

Matrix PickMatrix(const Projection& p) { return Multiply(p.Ortho(), p.ModelView()); }

// Spreads 0..1 over the full 32-bit range, so 0.5 gives 2147483647. The clamp keeps the conversion
// within range.
uint32_t DepthWord(double z) { return static_cast<uint32_t>(std::clamp(z, 0.0, 1.0) * 4294967295.0); }

}  // namespace

void WindowPoint(const Projection& projection, const Viewport& viewport, double x, double y, double z, double& wx,
                 double& wy) {
  Vertex v;
  v.x = x, v.y = y, v.z = z;
  const W w = ToWindow(PickMatrix(projection), viewport, v);
  wx = w.x;
  // Mirrors Y within the viewport: with y 10 and height 100, the bottom edge at 10 becomes 110.
  wy = viewport.y * 2 + viewport.height - w.y;
}

std::vector<view3d::PickHit> PickHits(const Recorder& scene, const Projection& projection, const Viewport& viewport,
                                      int wx, int wy, int box) {
  const Matrix m = PickMatrix(projection);
  // The half pixel aims at the pixel's centre. With a viewport at 0 and height 600, row 100
  // becomes 499.5, and a box of 5 spans 497 to 502.
  const double cx = wx + 0.5, cy = viewport.y * 2 + viewport.height - (wy + 0.5);
  const Box b{cx - box / 2.0, cy - box / 2.0, cx + box / 2.0, cy + box / 2.0};
  std::vector<view3d::PickHit> hits;
  // One record per run of batches under the same name, as the selection buffer keeps them.
  Range run;
  const Batch* runStart = nullptr;
  auto flush = [&] {
    if (runStart && run.Any()) hits.push_back({DepthWord(run.lo), DepthWord(run.hi), runStart->name, runStart->owner});
    run = Range{};
  };
  for (const Batch& batch : scene.Batches()) {
    // Unnamed batches cannot be picked, and they do not end a run either.
    if (!batch.named) continue;
    if (!runStart || batch.name != runStart->name || batch.owner != runStart->owner) {
      flush();
      runStart = &batch;
    }
    std::vector<W> w;
    w.reserve(batch.vertices.size());
    for (const Vertex& v : batch.vertices) w.push_back(ToWindow(m, viewport, v));
    HitBatch(batch, w, b, run);
  }
  // The last run has no following batch to close it.
  flush();
  return hits;
}

namespace {

// The points of the picked section entity that the request asks for, in section coordinates.
std::vector<std::pair<double, double>> EntityPoints(const MEntity& e, const view3d::ProfileEntityName& n,
                                                    uint32_t request) {
  std::vector<std::pair<double, double>> out;
  const bool second = n.secondEnd;
  if (request & kPickEndPoint) {
    if (e.type == MENTITY_LINE || e.type == MENTITY_ARC)
      out.emplace_back(second ? e.x2 : e.x1, second ? e.y2 : e.y1);
  }
  if (request & kPickMiddlePoint) {
    if (e.type == MENTITY_LINE) {
      out.emplace_back((e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2);
    } else if (e.type == MENTITY_ARC) {
      // The arc is copied to a scratch list and split in two; the end of the first half is the
      // middle, and the entity itself stays unchanged.
      MEntitiesList halves;
      halves.AddEntity(e.type, e.x1, e.y1, e.x2, e.y2, e.xc, e.yc, e.direction, e.value, "", e.layer, 0, 0, 3, 0, 0,
                       0, 0, 0);
      halves.SplitEntity(halves.first, 2, 0);
      if (halves.first) out.emplace_back(halves.first->x2, halves.first->y2);
    }
  }
  if ((request & kPickCentre) && (e.type == MENTITY_ARC || e.type == MENTITY_CIRCLE)) out.emplace_back(e.xc, e.yc);
  if ((request & kPickAxisPoint) && (e.type == MENTITY_ARC || e.type == MENTITY_CIRCLE)) {
    // Picks one of four axis points. With centre (10, 20) and radius 5, both flags set give index
    // 3, the point (10, 15).
    const int q = (n.secondEnd ? 2 : 0) + (n.otherAxis ? 1 : 0);
    const double r = e.value;
    const double dx[4] = {r, 0, -r, 0}, dy[4] = {0, r, 0, -r};
    out.emplace_back(e.xc + dx[q], e.yc + dy[q]);
  }
  return out;
}

}  // namespace

int PickProfilePoint(const PreviewFrame& frame, std::vector<CyberSpace*>& array, const PickRequest& request,
                     int& created) {
  created = 0;
  if (!frame.bar) return static_cast<int>(array.size());
  QBar& bar = *frame.bar;
  SceneOptions options = frame.options;
  // Set on a copy, so the frame's own options stay as they are.
  options.selecting = true;
  const Recorder scene = RecordPieceScene(frame.context, bar, frame.projection, options);
  const int filter = frame.doc ? frame.doc->m_nSelectionFilter : 0;
  const std::vector<view3d::PickHit> hits =
      PickHits(scene, frame.projection, frame.viewport, request.x, request.y, view3d::PickBoxSize(filter));
  const int best = view3d::PickedHit(hits, frame.invertedDepth);
  const uint32_t name = best < 0 ? 0 : hits[best].name;
  // Stored on a miss too, as 0, so the document does not keep the name of an earlier pick.
  if (frame.doc) frame.doc->m_nPickedName = name;
  if (best < 0) return static_cast<int>(array.size());
  // A negative index means no owner, so the branches that use the owner test this pointer first.
  const NameOwner* owner = hits[best].owner >= 0 ? &scene.Owners()[hits[best].owner] : nullptr;
  auto* profile = dynamic_cast<profiles::QProfile*>(bar.profile);

  if ((request.objects & kPickObjectsProfile) && profile && name < 16384) {
    if (request.request & kPickReferencePoint) {
      // Here the name itself is the index into the reference points. The profile's own point is
      // handed out, so created stays 0.
      if (name >= 1 && name <= 16 && profile->refPoint[name]) array.push_back(profile->refPoint[name]);
    } else if (const auto decoded = view3d::DecodeProfileEntityName(name); decoded && owner && owner->kind == 1) {
      const auto* entity = static_cast<const MEntity*>(owner->object);
      const double x = decoded->farEnd ? bar.L() : 0;
      for (const auto& [sx, sy] : EntityPoints(*entity, *decoded, request.request)) {
        // Section x becomes the bar's z and section y its y; x is 0 or the bar's length, depending
        // on the end picked.
        array.push_back(new QPoint3d(&bar, x, sy, sx));
        created = 1;
      }
    }
  }
  if ((request.objects & kPickObjectsGuides) && owner && owner->kind == 2) {
    auto* guide = static_cast<CyberSpace*>(const_cast<void*>(owner->object));
    if (request.objects & kPickObjectsPoints) {
      if (std::unique_ptr<QPoint3d> p = guide->NewReferenceQPoint3d()) {
        array.push_back(p.release());
        created = 1;
      }
    } else if ((request.request == 512 || request.request == 1024) && guide->GetType() == OT_QRLINEABS && frame.doc) {
      const auto* abs = static_cast<QRLineAbs*>(guide);
      // Brought into 0 to below 180, so both drawing directions of a line give one angle. From (0,
      // 0) to (1, 1) the result is -135, which becomes 45, or 135 once request 512 has taken off
      // 90.
      double angle = std::atan2(abs->startPoint.y - abs->endPoint.y, abs->startPoint.x - abs->endPoint.x) * 180 / platform::kPi;
      if (request.request == 512) angle -= 90;
      while (angle < 0) angle += 180;
      while (angle >= 180) angle -= 180;
      // Added after the angle is normalised, since the loop above would undo the half turn.
      if (request.shift) angle += 180;
      frame.doc->RotatePiece(angle + (bar.profile ? bar.profile->rotationValue : 0));
      frame.doc->RedrawCurrentObject(1, true, 8);
    } else if (request.request == 0 && guide->GetType() == OT_QRLINE) {
      view3d::CollectGuideDependents(*static_cast<QRLine*>(guide), request.shift, array);
    }
  }
  if ((request.objects & kPickObjectsMachinings) && owner && owner->kind == 4) {
    auto* cut = static_cast<QCut*>(const_cast<void*>(owner->object));
    if (request.objects & kPickObjectsPoints) {
      // Without any repetition the base point is the position; otherwise the owner's two indices
      // say which repeat was clicked.
      const bool single = cut->position.mode == 0 && cut->sectionRepeat.mode == 0;
      std::unique_ptr<QPoint3d> p = single ? cut->NewBaseQPoint3d() : cut->NewRepetitionQPoint3d(owner->ip, owner->is);
      if (p) {
        array.push_back(p.release());
        created = 1;
      }
    } else {
      array.push_back(cut);
    }
  }
  return static_cast<int>(array.size());
}

}  // namespace preview
