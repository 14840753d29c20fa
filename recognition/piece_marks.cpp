/*
 * Keeps one grouping callback for the whole process; installing another replaces it, and the bool
 * tells whether one was there to call.
 */
#include "recognition/piece_marks.h"

#include <utility>

namespace recognition {

namespace {
PatternGrouper& Installed() {
  static PatternGrouper grouper;
  return grouper;
}
}  // namespace

void SetPatternGrouper(PatternGrouper grouper) { Installed() = std::move(grouper); }

bool GroupPiecePatterns(QBar& piece, int drawResults) {
  if (!Installed()) return false;
  Installed()(piece, drawResults);
  return true;
}

}  // namespace recognition
