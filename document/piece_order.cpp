/*
 * Keeps the order of a bar's machinings and compares the spans of two of them. The order lives
 * twice, as the position in `bar.cuts` and as a number in each cut, so code that rearranges the
 * list must decide whether to renumber. Group sorting moves cuts only among the places their group
 * already holds. The span comparison is separate and changes nothing.
 */
#include "document/piece_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "model/qbar.h"
#include "model/qcut.h"

namespace document {

bool IsProbing(const QCut& cut) { return cut.Lav.kind >= 27 && cut.Lav.kind <= 29; }

// The order number is kept in `probeNumber`, for machinings that are no probings too.
uint16_t OrderNumber(const QCut& cut) { return cut.probeNumber; }
void SetOrderNumber(QCut& cut, uint16_t order) { cut.probeNumber = order; }
uint16_t GroupNumber(const QCut& cut) { return cut.groupLink; }
void SetGroupNumber(QCut& cut, uint16_t group) { cut.groupLink = group; }
bool IsOrdered(const QBar& bar) { return bar.lavOrdinateMode != 0; }

// Zero means no link, so two zeros never match. Links {0, 5, 0} depend on slots {0, 5, 0} through
// the second axis only; the same number on different axes does not count.
bool DependsOn(const QCut& cut, const QCut& probing) {
  for (int axis = 0; axis < 3; ++axis)
    if (cut.probeLinks[axis] != 0 && cut.probeLinks[axis] == probing.probeSlots[axis]) return true;
  return cut.angularGroup != 0 && static_cast<uint16_t>(cut.angularGroup) == GroupNumber(probing);
}

namespace {

// Numbers follow the present list positions, so callers sort first.
void Renumber(QBar& bar) {
  uint16_t n = 1;
  for (QCut* c : bar.cuts) SetOrderNumber(*c, n++);
  if (IsOrdered(bar))
    for (QCut* c : bar.cuts)
      if (!IsProbing(*c)) SetGroupNumber(*c, 0);
}

}  // namespace

void RenumberCuts(QBar& bar) {
  std::sort(bar.cuts.begin(), bar.cuts.end(),
            [](const QCut* a, const QCut* b) { return OrderNumber(*a) < OrderNumber(*b); });
  Renumber(bar);
}

int SortCutGroup(QBar& bar, int listKind, uint16_t group, bool keepIds, bool modLavOrdinate) {
  if (IsOrdered(bar) || modLavOrdinate || listKind != 1) return listKind;
  // With A (order 3), B of another group and C (order 1), the list becomes C, B, A: B keeps its
  // place.
  std::vector<size_t> places;
  std::vector<int32_t> ids;
  std::vector<QCut*> members;
  for (size_t i = 0; i < bar.cuts.size(); ++i)
    if (GroupNumber(*bar.cuts[i]) == group) {
      places.push_back(i);
      ids.push_back(bar.cuts[i]->id);
      members.push_back(bar.cuts[i]);
    }
  std::stable_sort(members.begin(), members.end(),
                   [](const QCut* a, const QCut* b) { return OrderNumber(*a) < OrderNumber(*b); });
  for (size_t k = 0; k < places.size(); ++k) {
    bar.cuts[places[k]] = members[k];
    // With `keepIds` the ids stay with the places, so C takes the id A had.
    if (keepIds) members[k]->id = ids[k];
  }
  return 0;
}

void SortCutGroups(const std::vector<uint16_t>& groups, QBar& bar, bool modLavOrdinate) {
  for (uint16_t g : groups) SortCutGroup(bar, 1, g, false, modLavOrdinate);
}

void SortCutsByX(QBar& bar, bool renumber) {
  std::vector<std::pair<double, QCut*>> keyed;
  for (QCut* c : bar.cuts) {
    auto p = c->NewBasePnt3d();
    // A machining without a base point sorts as if at X 0; the stable sort keeps equal X values in
    // their former order.
    keyed.emplace_back(p ? p->x : 0.0, c);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) bar.cuts[i] = keyed[i].second;
  if (renumber) Renumber(bar);
}

namespace {

struct P3 {
  double x = 0, y = 0, z = 0;
};

// Cuts toward zero to four decimals, so 1.23456 gives 1.2345. This lets the exact comparisons
// below treat nearly equal positions as ties.
double Cut4(double v) { return std::trunc(v * 1e4) / 1e4; }

// Start and end of a machining's span in the view frame (x, -z, y).
bool Span(const QCut& cut, P3& a, P3& b) {
  auto s = cut.NewAbsolutePnt3d();
  auto e = cut.NewCurrentPnt3d();
  if (!s || !e) return false;
  a = {s->x, -s->z, s->y};
  b = {e->x, -e->z, e->y};
  return true;
}

double Length(const P3& a, const P3& b) {
  return Cut4(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)));
}

}  // namespace

int CompareMachiningSpans(const QCut* first, const QCut* second) {
  if (!second) return first ? 2 : -1;
  if (!first) return 1;
  P3 s0, s1, f0, f1;
  const bool hasSecond = Span(*second, s0, s1);
  const bool hasFirst = Span(*first, f0, f1);
  const double secondLength = hasSecond ? Length(s0, s1) : 0;
  const double firstLength = hasFirst ? Length(f0, f1) : 0;
  if (secondLength == 0) return firstLength != 0 ? 2 : -1;
  if (firstLength == 0) return 1;
  // Not zero here, since the truncated length was already found to be nonzero.
  const double len = std::sqrt((s1.x - s0.x) * (s1.x - s0.x) + (s1.y - s0.y) * (s1.y - s0.y) +
                               (s1.z - s0.z) * (s1.z - s0.z));
  const P3 dir{(s1.x - s0.x) / len, (s1.y - s0.y) / len, (s1.z - s0.z) / len};
  // Signed position along second's direction, measured from its start.
  auto position = [&](const P3& p) {
    const P3 d{p.x - s0.x, p.y - s0.y, p.z - s0.z};
    const double dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist == 0) return 0.0;
    const double cosA = (d.x * dir.x + d.y * dir.y + d.z * dir.z) / dist;
    // The full distance from the start is used, negative only when the point lies almost exactly
    // backwards. The clamp keeps rounding from pushing acos out of its range.
    const bool opposite = std::acos(std::clamp(cosA, -1.0, 1.0)) > M_PI - 0.01;
    return Cut4(opposite ? -dist : dist);
  };
  // Ends 0 and 1 are second's, 2 and 3 first's.
  std::array<std::pair<double, int>, 4> ends{{{position(s0), 0}, {position(s1), 1}, {position(f0), 2}, {position(f1), 3}}};
  std::stable_sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool lowTie = ends[0].first == ends[1].first;
  const bool highTie = ends[2].first == ends[3].first;
  const bool loSecond = ends[0].second < 2, hiSecond = ends[3].second < 2;
  // Equal spans count as second covering first. With one shared end the other end decides: second
  // 0..10 and first 0..6 give 1.
  if (lowTie && highTie) return 1;
  if (lowTie) return hiSecond ? 1 : 2;
  if (highTie) return loSecond ? 1 : 2;
  // Second 0..10 with first 2..5 gives 1, with first -1..12 gives 2, and with first 5..15 gives 0.
  if (loSecond && hiSecond) return 1;
  if (!loSecond && !hiSecond) return 2;
  return 0;
}

}  // namespace document
