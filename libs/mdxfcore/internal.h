#pragma once
// Helpers shared by the library's sources; not part of what it offers.
#include <cstring>

#include "numeric.h"

namespace mdxf {

// Copies at most 255 characters and terminates; null gives an empty field.
inline void CopyName(char* target, const char* source) {
  if (!source) {
    target[0] = 0;
    return;
  }
  size_t n = strnlen(source, 255);
  std::memcpy(target, source, n);
  target[n] = 0;
}

inline bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
inline bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace mdxf

namespace mdxf {

// The circular doubly linked ring shared by 2D and 3D lists.
template <class E>
void RingLink(E*& first, E*& last, int& count, E* e) {
  if (!first) {
    first = last = e;
    e->next = e->prev = e;
  } else {
    e->prev = last;
    e->next = first;
    last->next = e;
    first->prev = e;
    last = e;
  }
  ++count;
}

template <class E>
void RingUnlink(E*& first, E*& last, int& count, E* e) {
  if (count == 1) {
    first = last = nullptr;
  } else {
    e->prev->next = e->next;
    e->next->prev = e->prev;
    if (e == first) first = e->next;
    if (e == last) last = e->prev;
  }
  e->next = e->prev = nullptr;
  --count;
}

template <class E>
void RingFree(E*& first, E*& last, int& count) {
  E* e = first;
  for (int i = 0; i < count; ++i) {
    E* n = e->next;
    delete e;
    e = n;
  }
  first = last = nullptr;
  count = 0;
}

// Visits every entity from `first`, or with a layer the last contiguous run of that layer
// (walking back from `last`). `visit` returns true to stop; the result says whether it did.
template <class E, class F>
bool VisitLayer(E* first, E* last, int count, const char* layer, F&& visit) {
  if (!layer) {
    E* e = first;
    for (int i = 0; i < count; ++i, e = e->next)
      if (visit(e)) return true;
    return false;
  }
  bool inRun = false;
  E* e = last;
  for (int i = 0; i < count; ++i, e = e->prev) {
    if (!SameName(e->layer, layer)) {
      if (inRun) break;
      continue;
    }
    inRun = true;
    if (visit(e)) return true;
  }
  return false;
}

}  // namespace mdxf

namespace mdxf {

// Points of an arc's (or a circle's) curve that widen its limits beyond its end points: the
// whole circle for circles and closed arcs, else the quarter-turn points it passes.
template <class F>
void CurveExtremes(bool circle, double x1, double y1, double x2, double y2, double xc, double yc,
                   double r, F&& include) {
  if (circle || Distance(x1, y1, x2, y2) < kNear) {
    include(xc - r, yc - r);
    include(xc + r, yc + r);
    return;
  }
  double a1 = AngleAround(xc, yc, x1, y1);
  double a2 = AngleAround(xc, yc, x2, y2);
  if (a2 < a1) a2 += kDrawingTwoPi;
  for (int k = 1; k <= 8; ++k) {
    double q = k * kDrawingHalfPi;
    if ((a1 < q && q < a2) || Near(q, a1) || Near(q, a2))
      include(xc + r * std::cos(q), yc + r * std::sin(q));
  }
}

}  // namespace mdxf
