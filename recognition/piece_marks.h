#pragma once
// What the closing step of a run leaves on the piece: its recognised mark, and its machinings
// grouped into patterns (rows of equal machinings evenly spaced along the bar). The document does
// the grouping; it installs itself here so that a run can ask for it without knowing the document.
#include <cstdint>
#include <functional>

#include "model/qbar.h"

namespace recognition {

// 1 once a recognition run has closed on the piece (a document-state word of the piece that
// nothing else uses; the piece file does not keep it).
inline int32_t& RecognisedMark(QBar& bar) { return bar.docState[1]; }
inline int32_t RecognisedMark(const QBar& bar) { return bar.docState[1]; }

// Groups the machinings of the piece's machining list; `drawResults` 1 shows the grouped ones.
using PatternGrouper = std::function<void(QBar& piece, int drawResults)>;
void SetPatternGrouper(PatternGrouper grouper);

// Asks the installed grouper; false (nothing done) when none is installed.
bool GroupPiecePatterns(QBar& piece, int drawResults);

}  // namespace recognition
