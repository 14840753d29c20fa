/*
 * Two independent helpers without shared state: a range lookup for codes and a font setter that
 * ignores a null window.
 */
#include "ui/small_functions.h"

#include <QFont>
#include <QWidget>

namespace ui {

bool IsKnownRuleDataCode(int32_t code) {
  struct Range {
    int32_t from, to;
  };
  // Both ends are inclusive, so 19 passes and 20 fails; a single code is a range with equal ends.
  static constexpr Range kKnown[] = {{0, 0},     {10, 19},   {101, 106}, {110, 113}, {120, 123}, {130, 132},
                                     {140, 140}, {150, 150}, {200, 203}, {300, 303}, {500, 501}, {10501, 10501}};
  for (const Range& r : kKnown)
    if (code >= r.from && code <= r.to) return true;
  return false;
}

void SetWindowFont(const QFont* font, QWidget* window) {
  if (!window) return;
  window->setFont(font ? *font : QFont());
  window->update();
}

}  // namespace ui
