#pragma once
// The .machpath file of a machine path: a 160-byte header (text "MACHPATH", version 100, the
// path's reserved values, move count and flags) and one 112-byte record per move, in the
// machine-path folder under the path's name. Files of bare records without the header, written
// by earlier versions of the piece-file writer, are still read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ldt/tool_move.h"

class CMachPath;

namespace ldt {

constexpr int32_t kMachPathVersion = 100;
constexpr size_t kMachPathHeaderSize = 160;
// No real machine path holds more moves than fit in this: a larger file is refused unread.
constexpr size_t kMaxMachPathBytes = 16u << 20;

// A name a piece file gives for a file of the work folders (a LAV, a machine path, a model):
// a bare file name, never a path.
bool IsBareFileName(std::string_view name);

// The file of path `name` in `folder`.
std::string MachPathFileName(std::string_view folder, std::string_view name);

// The header values of a machine-path file besides its text, version and move count.
struct MachPathHeader {
  double reserved[3] = {0, 0, 0};
  int16_t secondValue = 0;
  uint16_t flags = 0;  // bit 0: retract moves added
};

// The bytes of a machine-path file: header and records (each move logged as it is written).
std::string EncodeMachPathFile(const MachPathHeader& header, const std::vector<CToolMove>& moves);
// Reads a file's bytes into `header` and `moves` (cleared first). False when the bytes are no
// version-100 machine-path file with a count of zero or more, nor one of bare records of known
// kinds, when they are empty or larger than kMaxMachPathBytes, or when a record is short (the
// moves before it stay).
bool DecodeMachPathFile(std::string_view bytes, MachPathHeader& header, std::vector<CToolMove>& moves);

// The file of path `name` in `folder`: false when the name is no bare file name or the file
// cannot be written (the old one then stays) or read.
bool WriteMachPathFile(std::string_view folder, std::string_view name, const MachPathHeader& header,
                       const std::vector<CToolMove>& moves);
bool ReadMachPathFile(std::string_view folder, std::string_view name, MachPathHeader& header,
                      std::vector<CToolMove>& moves);

// The same file for the model's path (its moves' end values): what the piece-file reader and
// writer use.
bool ReadMachPath(std::string_view folder, CMachPath& path);
bool WriteMachPath(std::string_view folder, const CMachPath& path);

}  // namespace ldt
