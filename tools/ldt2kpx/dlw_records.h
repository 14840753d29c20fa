#pragma once
// The records of a binary DLW piece list that the conversion reads: one header, then each piece
// record followed by its machining records, each followed by its variable records.
#include <cstdint>
#include <string>
#include <vector>

namespace ldt2kpx {

inline constexpr size_t kDlwHeaderSize = 954, kDlwPieceSize = 1226, kDlwMachiningSize = 780,
                        kDlwVariableSize = 608;

struct DlwVariable {
  std::string name, value;
  int16_t type = 0;
};

struct DlwMachining {
  std::string name;
  int16_t kind = 0;
  std::vector<DlwVariable> variables;
};

struct DlwPiece {
  std::string id, series, code, colour, info1, barCode, info2, info3, info4;
  double length = 0, angleTSX = 0, angleTDX = 0, angleBSX = 0, angleBDX = 0;
  int32_t quantity = 0;
  std::vector<DlwMachining> machinings;
};

struct DlwList {
  std::string name, date;
  std::vector<DlwPiece> pieces;
};

// Reads a whole list from its bytes. False when the bytes end before the records the counts
// announce, or a count is negative or larger than the bytes left could hold.
bool ParseDlwList(const std::string& bytes, DlwList& out);

// The records of a list, each at its size and offsets (test fixtures and the fuzz seeds).
std::string DlwListBytes(const DlwList& list);

}  // namespace ldt2kpx
