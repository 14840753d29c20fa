// Walk of the path graph into closed, open and null paths.
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "geom3d/occ_geom3d.h"
#include "sections/section_builder.h"
#include "platform/reals.h"

namespace sections {
namespace {

using platform::kPi;

bool EdgeEnds(const TopoDS_Shape& shape, gp_Pnt& a, gp_Pnt& b) {
  if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return false;
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(shape), f, l);
  if (c.IsNull()) return false;
  a = c->Value(f);
  b = c->Value(l);
  return true;
}

bool IsFullCircle(CProfileSectionBuilder& builder, const PathEdge& e) {
  if (e.kind != 2 || e.edge.IsNull()) return false;
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e.edge), f, l);
  Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(c);
  if (circle.IsNull()) return false;
  double len = builder.Toolkit().GetLength(e.edge);
  return std::fabs(2 * kPi * circle->Radius() - len) < 1e-4;
}

}  // namespace

int IsClosedEdgeSequence(const EdgePath& path) {
  if (path.IsEmpty()) return -1;
  gp_Pnt p1, p2, q1, q2;
  if (!EdgeEnds(path.First(), p1, p2) || !EdgeEnds(path.Last(), q1, q2)) return 0;
  auto meet = [](const gp_Pnt& a, const gp_Pnt& b) { return a.Distance(b) <= 0.01; };
  if (path.Length() == 1) return meet(p1, p2) ? 1 : 0;
  int pairs = meet(q1, p1) + meet(q2, p1) + meet(q1, p2) + meet(q2, p2);
  if (path.Length() == 2) return pairs == 2 ? 1 : 0;
  return pairs > 0 ? 1 : 0;
}

int FindDxfPathsSimple(CProfileSectionBuilder& builder) {
  EdgePathGraph& g = builder.graph;
  size_t used = 0;
  auto markUsed = [&](PathVertex* v) {
    if (v && !v->used) {
      v->used = 1;
      ++used;
    }
  };
  auto store = [](std::vector<std::unique_ptr<EdgePath>>& to, std::unique_ptr<EdgePath>& path) {
    to.push_back(std::move(path));
  };
  for (int pass = 0; pass < 10 && used < g.vertices.size(); ++pass) {
    for (auto& [startKey, start] : g.vertices) {
      if (start.used) continue;
      auto path = std::make_unique<EdgePath>();
      PathVertex* c = &start;
      const PathEdge* previous = nullptr;
      // Every step marks a vertex used, so a walk is never longer than the vertex count.
      for (size_t steps = 0; steps <= g.vertices.size(); ++steps) {
        int n = static_cast<int>(c->edgeKeys.size());
        if (n == 0) {
          store(g.null, path);
          break;
        }
        PathVertex *closeTo = nullptr, *next = nullptr, *single = nullptr;
        PathEdge *closeEdge = nullptr, *nextEdge = nullptr, *singleEdge = nullptr;
        for (int k = n - 1; k >= 0; --k) {
          PathEdge* e = nullptr;
          PathVertex* o = builder.FindOtherEnd(*c, k, &e);
          if (n == 1) {
            PathEdge* only = e ? e : builder.EdgeMapLookupSwapped(c->edgeKeys[k]);
            if (only && only->kind != 2 && o) {
              single = o, singleEdge = only;
              break;
            }
            if (only && IsFullCircle(builder, *only)) {
              markUsed(o);
              closeTo = c, closeEdge = only;
              break;
            }
          }
          if (!o || !e || e == previous) continue;
          bool atStart = c->point.Distance(start.point) <= 0.001;
          if (o->key != start.key || atStart) {
            if (!o->used && o->edgeKeys.size() > 1) next = o, nextEdge = e;
          }
          if (o->key == start.key && !atStart) closeTo = o, closeEdge = e;
        }
        if (closeEdge) {
          markUsed(closeTo);
          markUsed(c);
          path->Append(closeEdge->edge);
          store(g.closed, path);
          break;
        }
        if (nextEdge) {
          markUsed(c);
          path->Append(nextEdge->edge);
          previous = nextEdge;
          c = next;
          continue;
        }
        if (singleEdge) {
          markUsed(single);
          markUsed(c);
          path->Append(singleEdge->edge);
          store(g.open, path);
          break;
        }
        markUsed(c);
        store(g.null, path);
        break;
      }
      if (path) store(g.null, path);
    }
  }
  return static_cast<int>(g.closed.size());
}

}  // namespace sections
