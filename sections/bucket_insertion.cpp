// Segments and arcs entered into the builder's buckets, merged on request with a stored piece
// that they continue.
#include <Geom_Line.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "sections/section_builder.h"
#include "sections/segment_merging.h"

namespace sections {

// Files each segment or arc under a key made from its geometry, so pieces that may continue one
// another share a bucket. With merging requested, the stored pieces of that bucket are tried in
// order and the first that fits is extended in place; otherwise a new entry is appended. Both
// methods return 1 only when the key had no bucket yet, and the code output stays -1 unless a
// merge took place.
int CProfileSectionBuilder::AddLineToBuckets(std::string* keyOut, const gp_Pnt& p1, const gp_Pnt& p2,
                                             const Handle(Geom_Curve)& curve, int merge, int* codeOut,
                                             double first, double last) {
  if (codeOut) *codeOut = -1;
  gp_Pnt foot(0, 0, 0);
  gp_Dir direction(1, 0, 0);
  const std::string key = MakeLineKey(p1, p2, foot, direction);
  if (keyOut) *keyOut = key;
  auto it = buckets.lines.find(key);
  if (it != buckets.lines.end() && merge) {
    for (EdgeBucketLine& e : it->second) {
      // The merge works on copies, so a failed try leaves the stored entry as it was. On success
      // the joined segment runs from a1 to b2.
      gp_Pnt a1 = e.start, a2 = e.end, b1 = p1, b2 = p2;
      double f = e.first, l = e.last;
      if (MergeCollinearSegments(a1, a2, b1, b2, e.foot, f, l) != 0) continue;
      if (codeOut) *codeOut = e.kind;
      e.start = a1;
      e.end = b2;
      e.first = f;
      e.last = l;
      // The merged range runs from the new start: the line is laid through it.
      if (a1.Distance(b2) > 0) e.curve = new Geom_Line(a1, gp_Dir(gp_Vec(a1, b2)));
      return 0;
    }
  }
  // Must be settled before the indexing below, which creates the bucket for a new key.
  const bool created = it == buckets.lines.end();
  EdgeBucketLine entry;
  entry.curve = curve;
  entry.first = first;
  entry.last = last;
  entry.key = key;
  entry.start = p1;
  entry.end = p2;
  entry.foot = foot;
  entry.direction = direction;
  buckets.lines[key].push_back(entry);
  return created ? 1 : 0;
}

int CProfileSectionBuilder::AddArcToBuckets(const gp_Pnt& middle, const gp_Pnt& centre, const gp_Pnt& start,
                                            const gp_Pnt& end, const TopoDS_Shape* edge,
                                            const gp_Pnt* reference, int merge, int* codeOut,
                                            std::string* keyOut, double radius, double angle) {
  if (codeOut) *codeOut = -1;
  const std::string key = MakeCircleKey(centre, radius);
  if (keyOut) *keyOut = key;
  EdgeBucketArc entry;
  if (edge) entry.edge = *edge;
  entry.key = key;
  entry.centre = centre;
  entry.radius = radius;
  entry.angle = angle;
  // The angle is in degrees: 359.995 counts as a full circle, 359.98 does not.
  entry.fullCircle = std::fabs(angle - 360.0) < 0.01 ? 1 : 0;
  entry.start = start;
  entry.middle = middle;
  entry.end = end;
  auto it = buckets.arcs.find(key);
  if (it != buckets.arcs.end() && reference && merge) {
    // The arcs' plane, seen from the reference point's side.
    gp_Vec n = gp_Vec(centre, start).Crossed(gp_Vec(centre, middle));
    // When centre, start and middle lie on one line they define no plane, and gp_Dir would throw
    // on the null vector. The arc is then stored unmerged.
    if (n.Magnitude() > 1e-12) {
      gp_Dir normal(n);
      if (gp_Vec(*reference, centre).Dot(gp_Vec(normal)) < 0) normal.Reverse();
      for (EdgeBucketArc& stored : it->second) {
        EdgeBucketArc merged;
        if (MergeArcPair(stored, entry, merged, normal) != 0) continue;
        if (codeOut) *codeOut = stored.kind;
        stored.CopyGeometry(merged);
        return 0;
      }
    }
  }
  const bool created = it == buckets.arcs.end();
  buckets.arcs[key].push_back(entry);
  return created ? 1 : 0;
}

}  // namespace sections
