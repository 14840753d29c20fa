/*
 * Converts between plain move values and a run of 112-byte move records without any header,
 * passing each move through CToolMove, which knows the record layout.
 */
#include "ldt/machpath_records.h"

#include "ldt/tool_move.h"
#include "platform/binary.h"

namespace ldt {

// Reading stops at the first record that cannot be read in full, without reporting it: 230 bytes
// give two moves and the last 6 bytes are dropped. The last two angles stay 0.
std::vector<MoveValues> DecodeMoveRecords(std::string_view bytes) {
  std::vector<MoveValues> out;
  platform::BinaryReader in{std::string(bytes)};
  CToolMove move;
  while (move.ReadRecord(in)) {
    MoveValues v;
    v.kind = move.Kind();
    const ToolMoveCoordinates c = move.GetCoordinates();
    v.end[0] = c.x, v.end[1] = c.y, v.end[2] = c.z;
    v.angles[0] = c.b, v.angles[1] = c.c;
    v.speed = c.speed;
    out.push_back(v);
  }
  return out;
}

std::string EncodeMoveRecords(const std::vector<MoveValues>& moves) {
  platform::BinaryWriter out;
  for (const MoveValues& v : moves) {
    CToolMove move(static_cast<uint16_t>(v.kind), 0, v.kind == 1 ? 3 : 0, v.end[0], v.end[1],
                   v.end[2], v.angles[0], v.angles[1], v.speed, 0);
    move.WriteRecord(out);
  }
  return out.Data();
}

}  // namespace ldt
