/*
 * Holds one process-wide sorter and hands it the group numbers that fit sixteen unsigned bits.
 */
#include "recognition/scan/notch_group_sort.h"

#include <utility>

namespace recognition::scan {

namespace {

CutGroupSorter& Sorter() {
  static CutGroupSorter sorter;
  return sorter;
}

}  // namespace

void SetCutGroupSorter(CutGroupSorter sorter) { Sorter() = std::move(sorter); }

bool SortNotchGroups(const std::vector<int>& groups, QBar& piece) {
  if (groups.empty() || !Sorter()) return false;
  std::vector<uint16_t> numbers;
  // Numbers outside 1 to 65535 are dropped, since the cast would turn 65537 into 1.
  for (int g : groups)
    if (g > 0 && g <= UINT16_MAX) numbers.push_back(static_cast<uint16_t>(g));
  if (numbers.empty()) return false;
  Sorter()(numbers, piece);
  return true;
}

}  // namespace recognition::scan
