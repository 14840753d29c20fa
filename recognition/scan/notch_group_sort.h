#pragma once
// The groups of the notch cuts a scan run made are put in machining order when the run closes.
// The document does the sorting; it installs itself here so that the run need not know it.
#include <cstdint>
#include <functional>
#include <vector>

class QBar;

namespace recognition::scan {

using CutGroupSorter = std::function<void(const std::vector<uint16_t>& groups, QBar& piece)>;
// An empty sorter leaves the groups as they are.
void SetCutGroupSorter(CutGroupSorter sorter);

// Sorts the groups on the piece's machining list through the installed sorter; false when none is
// installed or there are no groups.
bool SortNotchGroups(const std::vector<int>& groups, QBar& piece);

}  // namespace recognition::scan
