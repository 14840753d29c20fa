#pragma once
// Encumbrances: the stretches of the piece's length that machinings occupy, written as
// "encumbrance.txt" for the programs that read the LDT package.
#include <cstdint>
#include <string>
#include <vector>

class QBar;

namespace document {

struct CEncumbrance {
  int16_t type = 0;       // 1 when the machining interferes with the screws of a PVC reinforcement
  int16_t reference = 0;  // 0 a reference line (refName), 1 bar start, 2 bar middle, 3 bar end
  std::string refName;    // at most 40 characters
  double xmin = 0, xmax = 0;
};

// The zones of the piece's machinings that stand square to the bar (enabled, angle C exactly 0,
// no blade cut): from each reference line every X repetition, then from the bar's start, middle
// or end. Unjoined, in building order. A reference line laid in the section plane (kind 1) is
// passed over; it does not hide the lines after it.
std::vector<CEncumbrance> BuildEncumbrances(QBar& bar);

// Sorts by xmin, drops exact duplicates and joins zones whose gap is at most `tolerance`, in two
// passes; zones with equal xmin are never joined, a zone inside another is dropped. Only zones
// measured from the same reference (and line) are compared: their numbers mean nothing to
// each other otherwise.
void JoinEncumbrances(std::vector<CEncumbrance>& zones, double tolerance);

// The text of encumbrance.txt for the piece: built, then joined when `join`.
std::string EncumbranceFileText(QBar& bar, bool join, double tolerance);

// The text of encumbrance.txt: [ENCUMBRANCES] NUM, then [ENC_n] TYPE, REF_NAME, REFERENCE, XMIN,
// XMAX (six decimals, a dot) for n = 1, 2, ...
std::string EncumbranceText(const std::vector<CEncumbrance>& zones);

}  // namespace document
