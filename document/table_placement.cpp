#include "document/table_placement.h"

#include <cmath>
#include <cstring>
#include <map>

namespace document {

namespace {

template <class T>
void Put(PlacementRecord& r, size_t offset, T value) {
  std::memcpy(r.data() + offset, &value, sizeof value);
}

// The last confirmed placement of each configuration: the next piece usually goes beside it.
std::map<std::string, TablePlacement>& LastPlacements() {
  static std::map<std::string, TablePlacement> last;
  return last;
}

}  // namespace

std::string CheckPlacement(const TablePlacement& p) {
  if (p.xMode < 0 || p.xMode > 2 || (p.yMode != 0 && p.yMode != 3)) return "IDS_PLACEMENT_BAD_MODE";
  for (double v : {p.xBase, p.xOffset, p.y, p.extraY, p.extraZ})
    if (!std::isfinite(v)) return "IDS_PLACEMENT_BAD_NUMBER";
  if (p.name.size() > kPlacementNameMax) return "IDS_PLACEMENT_NAME_TOO_LONG";
  for (unsigned char c : p.name)
    if (c < 0x20) return "IDS_PLACEMENT_NAME_TOO_LONG";
  return {};
}

void WritePlacementRecord(const TablePlacement& p, int unit, PlacementRecord& record) {
  const double mm = unit == 1 ? 25.4 : 1.0;
  Put(record, 8, p.xBase * mm);
  Put(record, 16, p.xOffset * mm);
  Put(record, 24, static_cast<int32_t>(p.xMode));
  Put(record, 32, p.y * mm);
  Put(record, 40, static_cast<int32_t>(p.yMode));
  std::memset(record.data() + 44, 0, kPlacementNameMax);
  std::memcpy(record.data() + 44, p.name.data(), std::min(p.name.size(), kPlacementNameMax));
  Put(record, 96, p.extraY * mm);
  Put(record, 104, p.extraZ * mm);
}

int PlaceOnTable(const std::string& configuration, int unit, PlacementRecord& record, const PlacementAsker& ask) {
  TablePlacement values = LastPlacements()[configuration];
  values.name.clear();
  if (!ask || !ask(values, unit) || !CheckPlacement(values).empty()) return 0;
  WritePlacementRecord(values, unit, record);
  LastPlacements()[configuration] = values;
  return kPlacementConfirmed;
}

}  // namespace document
