// Gathering entities into a connected chain and ordering a contour in traversal order.
#include <cmath>
#include <deque>

#include "internal.h"
#include "mentities_list.h"

using namespace mdxf;

namespace {

// Gathers touching entities into one chain and puts the ring of a contour into traversal order.
// ExtractChain empties this list into copies held in a deque, then hands them to the target, or
// links them back here when the chain is incomplete. OrderFrom, behind both OrderList methods,
// keeps the entities in the ring, moves each next one behind the last placed and marks it through
// `chained`. Repeated calls therefore add further contours after the block already marked.
bool SamePoint(double ax, double ay, double bx, double by) { return Near(ax, bx) && Near(ay, by); }

}  // namespace

// Succeeds only if the entire list forms one chain, closed when `mustClose` is set. The entities
// are replaced by copies either way, so pointers to them, `start` included, must not be used
// afterwards. Both output points are written on failure too.
int MEntitiesList::ExtractChain(MEntitiesList* target, MEntity* start, int mustClose,
                                DPOINT* endOut, DPOINT* startOut) {
  if (!target || !start || target == this) return 0;
  std::deque<MEntity*> chain;
  MEntity* head = start->Duplicate();
  chain.push_back(head);
  DPOINT end{start->x2, start->y2}, begin{start->x1, start->y1};
  DeleteEntity(start);

  bool ok = true;
  while (count > 0) {
    MEntity* f = first;
    MEntity* b = last;
    MEntity* match = nullptr;
    bool atEnd = false;
    // Walks from both ends of the ring at once. With 5 entities there are 3 steps, so the middle
    // one is reached as well.
    for (int s = 0, steps = count / 2 + 1; s < steps && !match; ++s, f = f->next, b = b->prev) {
      if (SamePoint(end.x, end.y, f->x1, f->y1)) { match = f; atEnd = true; end = {f->x2, f->y2}; }
      else if (SamePoint(end.x, end.y, f->x2, f->y2)) { match = f; atEnd = true; end = {f->x1, f->y1}; }
      else if (SamePoint(begin.x, begin.y, b->x2, b->y2)) { match = b; begin = {b->x1, b->y1}; }
      else if (SamePoint(begin.x, begin.y, b->x1, b->y1)) { match = b; begin = {b->x2, b->y2}; }
      else if (SamePoint(begin.x, begin.y, f->x1, f->y1)) { match = f; begin = {f->x2, f->y2}; }
      else if (SamePoint(begin.x, begin.y, f->x2, f->y2)) { match = f; begin = {f->x1, f->y1}; }
      else if (SamePoint(end.x, end.y, b->x1, b->y1)) { match = b; atEnd = true; end = {b->x2, b->y2}; }
      else if (SamePoint(end.x, end.y, b->x2, b->y2)) { match = b; atEnd = true; end = {b->x1, b->y1}; }
    }
    if (!match) {
      ok = false;
      break;
    }
    MEntity* copy = match->Duplicate();
    if (atEnd) chain.push_back(copy);
    else chain.push_front(copy);
    DeleteEntity(match);
  }
  if (ok && mustClose && !SamePoint(end.x, end.y, begin.x, begin.y)) ok = false;
  if (endOut) *endOut = end;
  if (startOut) *startOut = begin;

  if (!ok) {
    // Give the chain back, in chain order, and leave the target as it was.
    for (MEntity* e : chain) Link(e);
    return 0;
  }
  // The target's part starts at the copy of `start`.
  size_t at = 0;
  while (chain[at] != head) ++at;
  // Goes around the deque from the copy of `start`: a chain A, S, B grown from S reaches the
  // target as S, B, A.
  for (size_t i = 0; i < chain.size(); ++i) target->Link(chain[(at + i) % chain.size()]);
  return 1;
}

void MEntitiesList::OrderList(MEntity* start, int) { OrderFrom(start, 0.01); }

// The comparison is strict on each axis, so a precision of 0 finds no neighbour and only `start`
// is marked.
void MEntitiesList::OrderListPrecision(MEntity* start, double precision) {
  OrderFrom(start, precision);
}

void MEntitiesList::OrderFrom(MEntity* start, double t) {
  if (!start || start->chained || count == 0) return;
  if (!FirstNotChainedEntity()) {
    // No chained block at the head: turn the ring so that `start` leads.
    first = start;
    // The list is a ring, so moving both pointers changes the leader without relinking any entity.
    last = start->prev;
  } else {
    MEntity* blockEnd = first;
    while (blockEnd->next != first && blockEnd->next->chained == 1) blockEnd = blockEnd->next;
    if (blockEnd->next != start) {
      Unlink(start);
      InsertAfter(blockEnd, start);
    }
  }
  start->chained = 1;
  bool reversedArc = start->type == MENTITY_ARC && start->direction == -1;
  // A reversed arc keeps its stored end points, so it is left at its first point instead of its
  // second.
  double cx = reversedArc ? start->x1 : start->x2;
  double cy = reversedArc ? start->y1 : start->y2;
  MEntity* placed = start;

  for (int guard = 0; guard <= count; ++guard) {
    MEntity* match = nullptr;
    bool atFirst = false;
    MEntity* e = first;
    for (int i = 0; i < count && !match; ++i, e = e->next) {
      if (e == placed) continue;
      if (std::fabs(e->x1 - cx) < t && std::fabs(e->y1 - cy) < t) { match = e; atFirst = true; }
      else if (std::fabs(e->x2 - cx) < t && std::fabs(e->y2 - cy) < t) match = e;
    }
    // In a closed contour the search arrives back at an entity already chained, which ends the
    // walk.
    if (!match || match->chained) return;
    bool round = match->type == MENTITY_ARC || match->type == MENTITY_CIRCLE;
    if (atFirst) {
      if (round && match->direction == -1) match->InvertEntity();
      cx = match->x2;
      cy = match->y2;
    } else if (round) {
      // An arc entered at its second point is marked as reversed and left at x1. A line in the
      // same position is inverted instead and left at x2.
      if (match->direction == 1) match->InvertEntity();
      cx = match->x1;
      cy = match->y1;
    } else {
      match->InvertEntity();
      cx = match->x2;
      cy = match->y2;
    }
    match->chained = 1;
    if (placed->next != match) {
      Unlink(match);
      InsertAfter(placed, match);
    }
    placed = match;
  }
}
