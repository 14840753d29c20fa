#pragma once
// The binary piece and bar lists (DLW layout): a 954-byte header, then per entry a 1226-byte
// piece record followed by what it announces. The main program writes these lists for the
// compiler library; the compiler, the print export and the converters read them.
//
// Layout of an entry:
//   list of pieces: piece record (count at 710 = LDT records), each LDT record followed by its
//                   variable records (count at 264);
//   list of bars:   piece record of the bar (count at 710 = pieces of the bar), each piece as a
//                   piece record (count at 710 = its LDT records), each LDT record followed by its
//                   variable records.
// All numbers little-endian; texts 8-bit, zero-padded, cut at their field.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/binary.h"

namespace lists {

constexpr size_t kDlwHeaderSize = 954;
constexpr size_t kDlwPieceSize = 1226;
constexpr size_t kDlwMachiningSize = 780;
constexpr size_t kDlwVariableSize = 608;

struct DlwHeader {
  std::string format;       // 0, 260 bytes: "Direct LDA", "Direct KWT" or a list's description
  std::string name;         // 260, 81 bytes: list name
  std::string date;         // 341, 11 bytes: the lot's date text
  std::string versionText;  // 352, 8 bytes: "DLW 100", "DLW 102"
  int32_t barCount = 0;     // 434: entries of a list of bars
  int32_t pieceCount = 0;   // 438: entries of a list of pieces
  int16_t origin = 0;       // 442: origin value of the CAD add-in

  // The number written by the last three characters of the version text (0 when none).
  int Version() const;
};

// A bar of a list of bars, a piece of a bar, or a piece of a list of pieces.
struct DlwPiece {
  std::string id;             // 0, 81: identifier / name
  std::string series;         // 81, 260
  std::string code;           // 341, 260
  std::string colour;         // 601, 81
  double length = 0;          // 682 (mm)
  double angle1Left = 0;      // 690 (degrees)
  double angle1Right = 0;     // 698
  int32_t quantity = 0;       // 706: repetitions
  int32_t followCount = 0;    // 710: pieces of a bar, or LDT records of a piece
  double angle2Left = 0;      // 714
  double angle2Right = 0;     // 722
  std::string info;           // 730, 40: info text of a piece; the bar's program text
  double extra1 = 0;          // 770: two further values of the section
  double extra2 = 0;          // 778
  std::string barCode;        // 786, 4
  int32_t values[4] = {};     // 790..802: four further values; for a piece of a bar the right
                              // and left angle corrections and two further values
  double value806 = 0;        // 806 and 814: two further reals of the design environment
  double value814 = 0;
  std::string texts[4];       // 822, 842, 862, 882: 20 each
  std::string profileFile;    // 902, 260: the section file (DXF) the entry names, if any
  uint8_t cutType = 0;        // 1162
  uint8_t orientation = 0;    // 1163: 0xFF none
  int32_t pieceHeight = 0;    // 1164: -1 when the real form at 1168 holds it
  double pieceHeightReal = 0; // 1168
};

struct DlwMachining {
  std::string name;           // 0, 260: LDT name without extension
  int32_t variableMode = 1;   // 260: 1 without variables, 2 with
  int32_t variableCount = 0;  // 264: variable records that follow
  int16_t head = 0;           // 268: head number (0: the machining's own)
  int16_t mirror = 0;         // 270: flip X + 2 x flip V
  std::string label;          // 272, 40
  int16_t noRootLookup = 0;   // 312: non-zero forbids the database lookup of the LDT root
  int16_t zud = 0;            // 314: the entry names a ZUD file
};

struct DlwVariable {
  std::string name;   // 0, 81
  std::string value;  // 81, 11: value text ("%lg" of a number, or a text)
  int32_t type = 0;   // 92
};

// Each record as its exact bytes, and back. Decoding takes exactly the record's size.
std::string Encode(const DlwHeader& r);
std::string Encode(const DlwPiece& r);
std::string Encode(const DlwMachining& r);
std::string Encode(const DlwVariable& r);
void Write(platform::BinaryWriter& out, const DlwHeader& r);
void Write(platform::BinaryWriter& out, const DlwPiece& r);
void Write(platform::BinaryWriter& out, const DlwMachining& r);
void Write(platform::BinaryWriter& out, const DlwVariable& r);
// False on a short read (the record is then partly default).
bool Read(platform::BinaryReader& in, DlwHeader& r);
bool Read(platform::BinaryReader& in, DlwPiece& r);
bool Read(platform::BinaryReader& in, DlwMachining& r);
bool Read(platform::BinaryReader& in, DlwVariable& r);

// A number as the lists write it ("%lg", always with a dot) and read back (a comma counts as a
// dot); nullopt-like false when the text holds no number.
std::string FormatListNumber(double value);
bool ParseListNumber(std::string_view text, double& value);

}  // namespace lists
