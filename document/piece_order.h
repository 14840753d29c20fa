#pragma once
// The execution order of a piece's machinings: renumbering, sorting groups and by X, the probing dependencies, and how the spans of two machinings lie on one line.
#include <cstdint>
#include <string>
#include <vector>

class QBar;
class QCut;

namespace document {

// Probing kinds of machinings.
bool IsProbing(const QCut& cut);
// True when `cut` depends on the probing `probing` (a probe link or the probe-group link).
bool DependsOn(const QCut& cut, const QCut& probing);
// Order number (from 1) and group number (0 = none) of a machining.
uint16_t OrderNumber(const QCut& cut);
void SetOrderNumber(QCut& cut, uint16_t order);
uint16_t GroupNumber(const QCut& cut);
void SetGroupNumber(QCut& cut, uint16_t group);
// The piece keeps its machinings in execution order.
bool IsOrdered(const QBar& bar);

// Sorts the cut list by order number and numbers it 1, 2, 3 ...; an ordered piece keeps only
// probing groups.
void RenumberCuts(QBar& bar);
// Sorts the members of group `group` within the places they hold; `listKind` 1 is the cut list,
// 2 the guide list. 0 after sorting, else `listKind` (nothing done).
int SortCutGroup(QBar& bar, int listKind, uint16_t group, bool keepIds, bool modLavOrdinate);
void SortCutGroups(const std::vector<uint16_t>& groups, QBar& bar, bool modLavOrdinate);
// Orders the machinings by the X of their base position.
void SortCutsByX(QBar& bar, bool renumber);
// 1: second's span covers first's; 2: first's covers second's; 0: they overlap in part or lie
// apart; -1 when neither has a span.
int CompareMachiningSpans(const QCut* first, const QCut* second);

}  // namespace document
