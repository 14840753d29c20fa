// Gathering of like edges: collinear segments, arcs of one circle, other curves.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <chrono>
#include <cmath>

#include "geom3d/occ_geom3d.h"
#include "sections/section_builder.h"
#include "sections/segment_merging.h"

namespace sections {
namespace {

// A steady clock is unaffected by changes of the system time; the value has meaning only as a
// difference between two calls.
long NowMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The null test comes first so that the length is not asked of a null shape.
bool ZeroLength(CProfileSectionBuilder& b, const TopoDS_Shape& e) {
  return e.IsNull() || std::fabs(b.Toolkit().GetLength(e)) < 1e-4;
}

void Log(CProfileSectionBuilder& b, const char* text) {
  if (b.logFile) std::fputs(text, b.logFile);
}

}  // namespace

// A full circle is built from centre, radius and normal, as its start and end cannot define an
// arc. A partial arc uses its three points alone. Failure gives a null edge, which ClustersMerge
// drops through ZeroLength.
TopoDS_Shape MakeArcEdge(const EdgeBucketArc& a, const gp_Dir& normal) {
  try {
    if (a.fullCircle)
      return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(a.centre, normal), a.radius)).Edge();
    GC_MakeArcOfCircle arc(a.start, a.middle, a.end);
    if (!arc.IsDone()) return {};
    return BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
  } catch (const Standard_Failure&) {
    return {};
  }
}

// Merges within each bucket, then adds the surviving edges to the builder's graph and returns how
// many were added. Lines are merged regardless of mergeSwitch; arcs and other curves need it
// together with their own builder flag. Entries that merge away or fail are marked inactive, not
// erased, so the logged totals still count them.
int ClustersMerge(int* elapsedMs, CProfileSectionBuilder& b, const gp_Dir& normal, int mergeSwitch) {
  Log(b, "\n");
  Log(b, "\nCLUSTERS MERGE\n");
  Log(b, "\n--------------\n\n");
  long t0 = NowMs();
  b.startVertexKey.clear();
  b.spareReal = -1.0;
  long segments = 0, lines = 0, lineTotal = 0, arcs = 0, arcTotal = 0, others = 0;
  char text[256];

  for (auto& [key, bucket] : b.buckets.lines) {
    lineTotal += static_cast<long>(bucket.size());
    for (EdgeBucketLine& i : bucket) {
      if (!i.active) continue;
      bool dropI = false;
      for (EdgeBucketLine& j : bucket) {
        if (&i == &j || !j.active) continue;
        gp_Pnt a1 = i.start, a2 = i.end, b1 = j.start, b2 = j.end;
        double first = i.first, last = i.last;
        int r = MergeCollinearSegments(a1, a2, b1, b2, i.foot, first, last);
        // Zero means one segment replaces both: i takes it over and j retires. A negative result
        // retires j and marks i for dropping, and a positive one leaves both alone.
        if (r == 0) {
          i.start = a1;
          i.end = b2;
          i.first = first;
          i.last = last;
          j.active = 0;
          dropI = false;
        } else if (r < 0) {
          j.active = 0;
          dropI = true;
        }
      }
      // Applied after the inner loop because a later successful merge clears the mark and keeps i.
      if (dropI) i.active = 0;
    }
    for (EdgeBucketLine& i : bucket) {
      if (!i.active) continue;
      // Merging may have changed the ends, so the length is checked again before an edge is built.
      if (i.start.Distance(i.end) <= 0.001) {
        i.active = 0;
        continue;
      }
      TopoDS_Shape edge;
      try {
        edge = BRepBuilderAPI_MakeEdge(i.start, i.end).Edge();
      } catch (const Standard_Failure&) {
      }
      // A line that the graph refuses is retired too, so active lines are those the graph took.
      if (ZeroLength(b, edge) || !b.AddEdgeToGraph(edge, i.kind, i.start, i.end)) {
        i.active = 0;
        continue;
      }
      ++lines, ++segments;
    }
  }
  std::snprintf(text, sizeof text, "\nLines .......... %7ld     TOT [ %7ld ]     clusters = %7ld\n",
                lines, lineTotal, static_cast<long>(b.buckets.lines.size()));
  Log(b, text);

  for (auto& [key, bucket] : b.buckets.arcs) {
    arcTotal += static_cast<long>(bucket.size());
    if (b.mergeArcs && mergeSwitch) {
      if (bucket.size() == 1) {
        EdgeBucketArc& only = bucket.front();
        // A lone arc has no partner to merge with, but it can still be rejected by its own check.
        if (only.active && CheckSingleArc(normal, only) < 0) only.active = 0;
      } else {
        for (EdgeBucketArc& h : bucket) {
          if (!h.active) continue;
          for (EdgeBucketArc& i : bucket) {
            if (&h == &i || !i.active) continue;
            EdgeBucketArc merged;
            if (MergeArcPair(h, i, merged, normal) == 0) {
              // The merged arc is kept in h, so the remaining arcs are compared with the grown
              // one.
              h.CopyGeometry(merged);
              i.active = 0;
              if (h.fullCircle) break;
            }
          }
          // A full circle already covers the arcs of its own radius, so they are retired and the
          // bucket needs no more comparing.
          if (h.fullCircle) {
            for (EdgeBucketArc& o : bucket)
              if (&o != &h && std::fabs(o.radius - h.radius) < 1e-4) o.active = 0;
            break;
          }
        }
      }
    }
    for (EdgeBucketArc& a : bucket) {
      if (!a.active) continue;
      TopoDS_Shape edge = MakeArcEdge(a, normal);
      if (ZeroLength(b, edge)) {
        a.active = 0;
        continue;
      }
      // Replaces the edge stored at intake, which may no longer match the merged geometry.
      a.edge = edge;
      if (!b.AddEdgeToGraph(edge, a.kind, a.start, a.end)) {
        a.active = 0;
        continue;
      }
      ++arcs, ++segments;
      // One full circle stands for the whole bucket in the graph.
      if (a.fullCircle) break;
    }
  }
  std::snprintf(text, sizeof text, "\nArcs ........... %7ld     TOT [ %7ld ]     clusters = %7ld\n",
                arcs, arcTotal, static_cast<long>(b.buckets.arcs.size()));
  Log(b, text);

  // Other curves have no key and sit in one list, so they are merged in a single call instead of
  // bucket by bucket.
  if (mergeSwitch && b.mergeOthers) MergeOtherEdges(b.buckets);
  for (EdgeBucketOther& o : b.buckets.others) {
    if (!o.active) continue;
    if (ZeroLength(b, o.edge) || !b.AddEdgeToGraph(o.edge, o.kind, o.start, o.end)) {
      o.active = 0;
      continue;
    }
    o.active = 1;
    ++others, ++segments;
  }
  std::snprintf(text, sizeof text, "\nOthers ......... %7ld     TOT [ %7ld ]\n\n", others,
                static_cast<long>(b.buckets.others.size()));
  Log(b, text);
  std::snprintf(text, sizeof text, "\nTot Segments ... %7ld\n\n", segments);
  Log(b, text);
  Log(b, "\n--------------\n\n");
  if (elapsedMs) *elapsedMs = static_cast<int>(NowMs() - t0);
  return static_cast<int>(segments);
}

}  // namespace sections
