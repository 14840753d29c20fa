#pragma once
// The entries of a binary piece or bar list as the compile routes and the print export use them:
// a bar with its pieces (list of bars) or a piece (list of pieces), each piece with the LDT
// entries that make it and each entry with its variable table. Read and written through the
// records of dlw_records.h.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "print/lists/dlw_records.h"

namespace lists {

// One variable of an LDT entry: a number, or for names ending in "$" a text.
struct ListVariable {
  static constexpr size_t kNameWidth = 40;
  std::string name;   // at most 40 characters
  double value = 0;
  std::string text;   // at most 8 characters (10 for "[T$]")
  // A text variable: its name ends in "$", inside its brackets ("[T$]") or not.
  bool IsText() const {
    const size_t n = name.size();
    return (n >= 1 && name[n - 1] == '$') ||
           (n >= 2 && name[n - 2] == '$' && (name[n - 1] == ']' || name[n - 1] == ')'));
  }
};

// An LDT entry of a piece (type 281).
struct QBinListLDT {
  static constexpr size_t kNameWidth = 40;
  std::string name;       // LDT name, at most 40 characters used
  bool zud = false;
  int mirror = 0;         // mirror mode: 1 flip X, 2 flip V, 3 both
  int head = 0;           // head number; 0 the machining's own
  std::string label;
  bool noRootLookup = false;
  std::vector<ListVariable> variables;
};

// A piece of a bar (type 280).
struct QBinListPieces {
  std::string name, info;        // 20 characters each
  std::string texts[4];          // the fourth goes to the program's piece record at byte 20
  double length = 0;
  // Angle values in thousandths of a degree.
  int32_t ang1Dx = 0, ang1Sx = 0, ang2Dx = 0, ang2Sx = 0;
  int32_t rightCorrection = 0, leftCorrection = 0;
  int32_t further[2] = {};
  std::vector<QBinListLDT> ldts;
};

// A list entry (type 279): a bar with its pieces, or a piece with its LDT entries.
struct QBinEdtBar {
  std::string name, series, code, colour;  // 20 characters each used
  std::string profileFile;                 // DXF file the entry names; empty: series and code
  double length = 0;
  int32_t quantity = 0;
  int32_t rightAngle = 0, leftAngle = 0;   // hundredths of a degree
  int32_t values[4] = {};
  double ang1Sx = 0, ang1Dx = 0, ang2Sx = 0, ang2Dx = 0;  // pre-cut piece (degrees)
  std::string texts[4];                    // four additional texts
  std::string programText;                 // goes to the program's bar record at byte 213
  int cutType = 0;
  int32_t pieceHeight = 0;                 // -1: pieceHeightReal holds it
  double pieceHeightReal = 0;
  double extra1 = 0, extra2 = 0;
  uint8_t orientation = 0xFF;
  std::vector<QBinListPieces> pieces;      // list of bars
  std::vector<QBinListLDT> ldts;           // list of pieces

  // One entry from the list at the reader's position; false when it cannot be read whole.
  bool Read(bool barMode, platform::BinaryReader& in, int listVersion);
  // The entry's records (counts taken from the vectors).
  void Write(bool barMode, platform::BinaryWriter& out) const;
};

// A whole list.
struct BinList {
  DlwHeader header;
  std::vector<QBinEdtBar> entries;
  bool barMode = false;

  // Header version "DLW 102", format word, the entry count in the field of the mode.
  static BinList Make(bool barMode, std::string_view format = "Direct LDA");
  // Writes the list; false (and `error`) when the file cannot be written.
  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;
  std::string Bytes() const;
};

}  // namespace lists
