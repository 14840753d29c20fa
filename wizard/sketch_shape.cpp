// Sketch segments into a shape through the shape driver.
#include "wizard/sketch_shape.h"

#include <cmath>

#include "wizard/shape_driver.h"

namespace wizard {

namespace {

constexpr double kJoin = 0.001;

double Distance(const SketchPoint& a, const SketchPoint& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
bool IsLine(int kind) { return kind == 2 || kind == 4 || kind == 5; }
// Coordinates nearer to zero than 0.0001 go to the driver as a plain 0: -0.00003 becomes 0, while
// 0.0002 is kept.
double Clean(double v) { return std::fabs(v) < 0.0001 ? 0 : v; }

}  // namespace

std::vector<ChainLink> ChainSketchSegments(const std::vector<SketchSegment>& segments, const SketchPoint& start,
                                           SketchPoint& end) {
  std::vector<ChainLink> chain;
  std::vector<bool> used(segments.size(), false);
  SketchPoint p = start;
  // Every pass looks at each remaining segment, and the passes go on while one of them still
  // finds a segment: a chain of any length drawn in any order comes out whole.
  for (bool moved = true; moved && chain.size() < segments.size();) {
    moved = false;
    for (size_t i = 0; i < segments.size(); ++i) {
      const SketchSegment& s = segments[i];
      if (used[i] || (!IsLine(s.kind) && s.kind != 3)) continue;
      bool reversed = false;
      // When both ends lie within reach of p the segment keeps its drawn direction; it is turned
      // only if its end alone touches.
      if (Distance(s.end, p) <= kJoin && Distance(s.start, p) > kJoin) reversed = true;
      else if (Distance(s.start, p) > kJoin) continue;
      used[i] = true;
      chain.push_back({i, reversed});
      // p moves on at once, so later indexes can join in the same pass. From 0, the list 10-20,
      // 0-10 gives index 1 in the first pass and index 0 in the second.
      p = reversed ? s.start : s.end;
      moved = true;
    }
  }
  end = p;
  return chain;
}

SketchPoint OrderSketchSegments(std::vector<SketchSegment>& segments, const SketchPoint& start,
                                std::vector<SketchSegment>& ordered) {
  ordered.clear();
  SketchPoint end;
  // The links index the list as it stands, so `segments` must stay untouched until the copies and
  // the rest are taken.
  const std::vector<ChainLink> chain = ChainSketchSegments(segments, start, end);
  std::vector<bool> used(segments.size(), false);
  for (const ChainLink& link : chain) {
    SketchSegment s = segments[link.index];
    if (link.reversed) std::swap(s.start, s.end);
    ordered.push_back(s);
    used[link.index] = true;
  }
  std::vector<SketchSegment> rest;
  for (size_t i = 0; i < segments.size(); ++i)
    if (!used[i]) rest.push_back(segments[i]);
  segments = std::move(rest);
  return end;
}

void ReverseSketchSegments(std::vector<SketchSegment>& ordered) {
  std::vector<SketchSegment> reversed(ordered.rbegin(), ordered.rend());
  // `third` is left alone: an arc passes through the same middle point whichever way it is run.
  for (SketchSegment& s : reversed) std::swap(s.start, s.end);
  ordered = std::move(reversed);
}

bool ArcCentre(const SketchPoint& p, const SketchPoint& m, const SketchPoint& e, SketchPoint& centre, int& sense) {
  // The perpendicular bisectors of p-m and m-e cross at the centre.
  const double ax = m.x - p.x, ay = m.y - p.y, bx = e.x - m.x, by = e.y - m.y;
  const double det = ax * by - ay * bx;
  // det is zero for points in line and also when two of them coincide, so an arc whose p equals
  // its e has no centre here.
  if (std::fabs(det) < 1e-12) return false;
  const double ca = (ax * (p.x + m.x) + ay * (p.y + m.y)) / 2, cb = (bx * (m.x + e.x) + by * (m.y + e.y)) / 2;
  centre.x = (ca * by - ay * cb) / det;
  centre.y = (ax * cb - ca * bx) / det;
  centre.z = 0;
  // The sign tells on which side of p-e the middle point lies. For p (1,0), m (0,1), e (-1,0) the
  // centre is (0,0), cross is 2 and the sense 1.
  const double cross = (m.x - p.x) * (e.y - p.y) - (m.y - p.y) * (e.x - p.x);
  sense = cross < 0 ? -1 : 1;
  return true;
}

int StreamSketchShape(CUISagomix& driver, const ShapeRequest& request, const std::vector<SketchSegment>& ordered,
                      std::string& name) {
  if (ordered.empty() || !driver.Init(request.shapeFolder, -1, request.toolDiameter)) return SHAPE_DRIVER_MISSING;
  if (driver.SeqBegin(request.prefix, name) == SHAPE_DRIVER_MISSING) return SHAPE_DRIVER_MISSING;
  driver.ShpNotes(name);
  driver.RefPoint(Clean(request.reference.x), Clean(request.reference.y));
  SketchPoint p = ordered.front().start;
  driver.IniPoint(Clean(p.x), Clean(p.y));
  for (const SketchSegment& s : ordered) {
    const SketchPoint e{Clean(s.end.x), Clean(s.end.y), Clean(s.end.z)};
    if (IsLine(s.kind)) {
      // p stays put when a line is skipped, so tiny steps add up: of three 0.0004 lines in a row
      // the third is sent, being 0.0012 from p.
      if (Distance(e, p) <= kJoin) continue;
      driver.SeqLine(e.x, e.y);
    } else if (s.kind == 3) {
      SketchPoint c;
      int sense = 1;
      // The arc is measured from p, the last point kept, because s.start may differ from it by the
      // joining gap.
      if (ArcCentre(p, s.third, e, c, sense))
        driver.SeqArc(e.x, e.y, c.x, c.y, sense);
      else
        driver.SeqLine(e.x, e.y);  // three points on one line: the arc is its chord
    } else {
      continue;
    }
    p = e;
  }
  return driver.SeqEnd();
}

namespace {
ShapeWizardOpener& Opener() {
  // Built on the first call, so an opener can be installed even while other files' statics are
  // being initialised.
  static ShapeWizardOpener opener;
  return opener;
}
}  // namespace

void SetShapeWizardOpener(ShapeWizardOpener opener) { Opener() = std::move(opener); }

bool OpenShapeWizard(CCAMDoc& doc, QCut& cut, std::function<void(bool finished)> ended) {
  return Opener() && Opener()(doc, cut, std::move(ended));
}

}  // namespace wizard
