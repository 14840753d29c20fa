/*
 * Turns lists of moves into the bytes of a .machpath file and back, and stores those bytes in a
 * folder under the path's name. EncodeMachPathFile and DecodeMachPathFile work on bytes alone;
 * WriteMachPathFile and ReadMachPathFile add the name check, the size limit and the disk access.
 * ReadMachPath and WriteMachPath sit on top and convert between the model's moves and the records.
 * Decoding tells the two file forms apart by the leading text.
 */
#include "ldt/machpath_file.h"

#include <filesystem>

#include "core/files.h"
#include "model/cmachpath.h"
#include "platform/binary.h"
#include "platform/paths.h"

namespace ldt {

namespace {

// The length is given because the closing zero byte belongs to the comparison. Bare records cannot
// be mistaken for this text: their first byte is at most 4, while 'M' is 77.
const std::string_view kMagic("MACHPATH\0", 9);

// Bytes of the older form: whole records whose kinds the system writes (0..4), padding zero.
bool AreBareRecords(std::string_view bytes) {
  // Zero bytes would pass as zero records; the caller has refused empty input before.
  if (bytes.size() % kToolMoveRecordSize != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += kToolMoveRecordSize) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
    if (b(1) != 0 || b(0) > 4 || b(2) != 0 || b(3) != 0) return false;
  }
  return true;
}

// Only the first two angles go into the record. Kind 1 carries 3 as its third argument, other
// kinds 0, just as in EncodeMoveRecords.
CToolMove ToToolMove(const MachPathMove& m) {
  return CToolMove(static_cast<uint16_t>(m.kind), 0, m.kind == 1 ? 3 : 0, m.end[0], m.end[1], m.end[2],
                   m.angles[0], m.angles[1], m.value5, 0);
}

MachPathMove ToModelMove(const CToolMove& t) {
  MachPathMove m;
  m.kind = t.Kind();
  const ToolMoveCoordinates c = t.GetCoordinates();
  m.end[0] = c.x, m.end[1] = c.y, m.end[2] = c.z;
  m.angles[0] = c.b, m.angles[1] = c.c;
  m.value5 = c.speed;
  return m;
}

}  // namespace

// The colon is refused along with the separators, so a drive prefix cannot lead out of the work
// folder either. Dots inside a name are allowed.
bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string MachPathFileName(std::string_view folder, std::string_view name) {
  return AddTrailingBackslash(folder) + std::string(name) + ".machpath";
}

// The fields before the records must add up to kMachPathHeaderSize: 9 + 3 + 4 + 16 = 32, three
// doubles make 56, count, second value and flags make 64, and 96 zeros make 160.
std::string EncodeMachPathFile(const MachPathHeader& header, const std::vector<CToolMove>& moves) {
  platform::BinaryWriter out;
  out.FixedText("MACHPATH", 9);
  out.Zeros(3);
  out.I32(kMachPathVersion);
  out.Zeros(16);
  for (double r : header.reserved) out.F64(r);
  out.I32(static_cast<int32_t>(moves.size()));
  out.I16(header.secondValue);
  out.U16(header.flags);
  out.Zeros(96);
  for (const CToolMove& m : moves) {
    m.LogMove();
    m.WriteRecord(out);
  }
  return out.Data();
}

bool DecodeMachPathFile(std::string_view bytes, MachPathHeader& header, std::vector<CToolMove>& moves) {
  moves.clear();
  header = MachPathHeader{};
  if (bytes.empty() || bytes.size() > kMaxMachPathBytes) return false;
  // Without the leading text the bytes can only be bare records; `header` then keeps its default
  // values.
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    if (!AreBareRecords(bytes)) return false;
    platform::BinaryReader in{std::string(bytes)};
    CToolMove m;
    while (m.ReadRecord(in)) moves.push_back(m);
    return true;
  }
  if (bytes.size() < kMachPathHeaderSize) return false;
  platform::BinaryReader in{std::string(bytes)};
  in.Seek(12);
  if (in.I32() != kMachPathVersion) return false;
  // Offset 32 skips the 16 zero bytes after the version; the count follows the three doubles at
  // offset 56.
  in.Seek(32);
  for (double& r : header.reserved) r = in.F64();
  const int32_t count = in.I32();
  header.secondValue = in.I16();
  header.flags = in.U16();
  if (count < 0) return false;
  in.Seek(kMachPathHeaderSize);
  // Moves are appended one by one and no space is reserved from the count, so a huge count simply
  // ends at the first record that cannot be read. Bytes after the last counted record are ignored.
  for (int32_t i = 0; i < count; ++i) {
    CToolMove m;
    if (!m.ReadRecord(in)) return false;
    moves.push_back(m);
  }
  return true;
}

bool WriteMachPathFile(std::string_view folder, std::string_view name, const MachPathHeader& header,
                       const std::vector<CToolMove>& moves) {
  if (!IsBareFileName(name)) return false;
  return platform::WriteFileAtomic(platform::ToHostPath(MachPathFileName(folder, name)),
                                   EncodeMachPathFile(header, moves));
}

bool ReadMachPathFile(std::string_view folder, std::string_view name, MachPathHeader& header,
                      std::vector<CToolMove>& moves) {
  moves.clear();
  if (!IsBareFileName(name)) return false;
  const auto host = platform::ToHostPath(MachPathFileName(folder, name));
  // The size is asked for first, so an oversized file is refused before it takes up memory; a
  // missing file ends here through `ec`.
  std::error_code ec;
  const auto size = std::filesystem::file_size(host, ec);
  if (ec || size > kMaxMachPathBytes) return false;
  std::string bytes;
  if (!platform::ReadFileBytes(host, bytes)) return false;
  return DecodeMachPathFile(bytes, header, moves);
}

bool ReadMachPath(std::string_view folder, CMachPath& path) {
  path.moves.clear();
  MachPathHeader header;
  std::vector<CToolMove> moves;
  const bool ok = ReadMachPathFile(folder, path.name, header, moves);
  // Moves read before a failure are handed over too, so the result must be checked before the path
  // is used.
  for (const CToolMove& m : moves) path.moves.push_back(ToModelMove(m));
  return ok;
}

bool WriteMachPath(std::string_view folder, const CMachPath& path) {
  std::vector<CToolMove> moves;
  for (const MachPathMove& m : path.moves) moves.push_back(ToToolMove(m));
  // A default header is written: reserved values, second value and flags of a file read earlier
  // are not carried over.
  return WriteMachPathFile(folder, path.name, MachPathHeader{}, moves);
}

}  // namespace ldt
