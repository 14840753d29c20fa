#pragma once
// The property grid of the recognition parameters: hole, union, angle, complete-cut, shape and
// slot values under nine categories, shown in the user's length unit and stored in millimetres
// in the runtime data and the recognition INI. A value whose text the user did not change keeps
// its stored value exactly (a length shown in inches is not rounded by being shown).
#include <array>
#include <string>

#include "ui/property_list.h"

class CTornixRuntimeData;

namespace ui {

// The display texts of the grid's values (the yes/no one as its index).
struct CMyData {
  static constexpr int kCount = 30;
  explicit CMyData(const CTornixRuntimeData& data);
  // Stores the texts into the runtime data and writes the recognition INI; a complete-cut
  // safe distance under 3 mm becomes 3 mm, with a warning.
  bool Save(CTornixRuntimeData& data) const;

  std::array<std::string, kCount> texts;  // in the order of the grid's rows
  std::array<std::string, kCount> shown;  // the texts as first shown
  int checkMidDiagonal = 1;
};

class CMyStaticPropertyItemManager : public CPropertyItemManager {
 public:
  CMyStaticPropertyItemManager();
  void SetData(const CMyData& data);
  void GetData(CMyData& data) const;
};

}  // namespace ui
