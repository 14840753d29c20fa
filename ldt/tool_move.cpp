/*
 * Builds, copies and serialises one step of a machine path, whose kind selects which of three
 * payloads is in use: coordinates, a command text or an index pair. Constructors and assignments
 * fill that payload and leave the others at their defaults. WriteRecord and ReadRecord mirror each
 * other over a fixed 112-byte layout, so an offset or field order changed in one must be changed
 * in the other.
 */
#include "ldt/tool_move.h"

#include <cmath>

#include "core/app_log.h"
#include "core/reals.h"
#include "platform/binary.h"
#include "platform/text.h"

namespace {
// Coordinates are stored in thousandths, truncated toward zero.
int32_t Thousandths(double v) {
  // For example 12.3456 gives 12345 and -0.0019 gives -1. Values beyond the int32 range are
  // clamped before the conversion.
  const double t = std::trunc(v * 1000.0);
  if (t > 2147483647.0) return 2147483647;
  if (t < -2147483648.0) return -2147483647 - 1;
  return TruncToInt32(t);  // NaN gives INT32_MIN
}
}  // namespace

CToolMove::CToolMove(uint16_t kind, int32_t index, int32_t moveCode, double x, double y, double z,
                     double b, double c, double speed, int16_t secondCode)
    : kind_(kind), index_(index) {
  pos_.moveCode = moveCode;
  pos_.x = x;
  pos_.y = y;
  pos_.z = z;
  pos_.b = b;
  pos_.c = c;
  pos_.speed = speed;
  pos_.secondCode = secondCode;
}

CToolMove::CToolMove(double x, double y, double z, double xv, double yv, double zv, double speed)
    : kind_(kPathPoint), index_(0) {
  pos_.moveCode = 3;
  pos_.x = x;
  pos_.y = y;
  pos_.z = z;
  pos_.xv = xv;
  pos_.yv = yv;
  pos_.zv = zv;
  pos_.speed = speed;
}

CToolMove::CToolMove(int32_t index, std::string_view text) : kind_(kCommand), index_(index) {
  cmd_.text = std::string(text.substr(0, 9));
}

CToolMove::CToolMove(int32_t index, std::string_view text, int16_t value) : CToolMove(index, text) {
  cmd_.value = value;
}

CToolMove CToolMove::ClampMove(int32_t index, int16_t clamp, int32_t position) {
  CToolMove m;
  m.kind_ = kIndexPair;
  m.index_ = index;
  m.pair_ = {clamp, position};
  return m;
}

CToolMove::CToolMove(const CToolMove& other) : kind_(other.kind_), index_(other.index_) {
  CopyPayload(other);
}

CToolMove& CToolMove::operator=(const CToolMove& other) {
  if (this != &other) {
    kind_ = other.kind_;
    index_ = other.index_;
    // Payloads of the previous kind are cleared first, because CopyPayload writes just the one
    // that the new kind uses. The self-assignment test above matters here: without it this would
    // wipe the source.
    pos_ = {};
    cmd_ = {};
    pair_ = {};
    CopyPayload(other);
  }
  return *this;
}

CToolMove::CToolMove(CToolMove&& other) noexcept : kind_(other.kind_), index_(other.index_) {
  if (other.IsPosition()) pos_ = other.pos_;
  else if (other.kind_ == kCommand) cmd_ = std::move(other.cmd_);
  else if (other.kind_ == kIndexPair) pair_ = other.pair_;
}

CToolMove& CToolMove::operator=(CToolMove&& other) noexcept {
  if (this != &other) {
    kind_ = other.kind_;
    index_ = other.index_;
    pos_ = other.IsPosition() ? other.pos_ : ToolMoveCoordinates{};
    cmd_ = other.kind_ == kCommand ? std::move(other.cmd_) : ToolMoveCommand{};
    pair_ = other.kind_ == kIndexPair ? other.pair_ : ToolMoveIndexPair{};
  }
  return *this;
}

// Expects the target's payloads to be at their defaults already. A kind outside the enum copies
// nothing.
void CToolMove::CopyPayload(const CToolMove& other) {
  if (other.IsPosition()) pos_ = other.pos_;
  else if (other.kind_ == kCommand) cmd_ = other.cmd_;
  else if (other.kind_ == kIndexPair) pair_ = other.pair_;
}

int CToolMove::WriteRecord(platform::BinaryWriter& out) const {
  platform::BinaryWriter rec;
  // The whole record is zeroed first, so bytes that the kind doesn't use are written as zeros. The
  // index has no place in the record.
  rec.Zeros(kToolMoveRecordSize);
  rec.Seek(0);
  rec.U16(kind_);
  if (IsPosition()) {
    rec.Seek(4);
    rec.I32(pos_.moveCode);
    // Eight int32 values fill offsets 8 to 39. Direction components lose precision here too:
    // 0.70711 is stored as 707 and read back as 0.707.
    for (double v : {pos_.x, pos_.y, pos_.z, pos_.xv, pos_.yv, pos_.zv, pos_.b, pos_.c})
      rec.I32(Thousandths(v));
    rec.Seek(40);
    rec.F64(pos_.speed);
    rec.I16(pos_.firstCode);
    rec.Seek(68);
    rec.I16(pos_.secondCode);
  } else if (kind_ == kCommand) {
    // The command occupies offsets 50 to 61 and the index pair 62 to 67, between the position's
    // first code at 48 and its second code at 68.
    rec.Seek(50);
    rec.FixedText(cmd_.text.substr(0, 9), 10);
    rec.I16(cmd_.value);
  } else if (kind_ == kIndexPair) {
    rec.Seek(62);
    rec.I16(pair_.first);
    rec.I32(pair_.second);
  }
  out.Bytes(rec.Data().substr(0, kToolMoveRecordSize));
  return out.Ok() ? 1 : 0;
}

int CToolMove::ReadRecord(platform::BinaryReader& in) {
  const std::string bytes = in.Bytes(kToolMoveRecordSize);
  // A short read returns before the object is touched, so the move keeps its old contents.
  if (bytes.size() != kToolMoveRecordSize) return 0;
  platform::BinaryReader r(bytes);
  *this = CToolMove();
  // The kind must be read first, since IsPosition and the branches below depend on it. An unknown
  // kind still returns 1, with empty payloads and index 0.
  kind_ = r.U16();
  if (IsPosition()) {
    r.Seek(4);
    pos_.moveCode = r.I32();
    // Same order as the list in WriteRecord.
    double* fields[] = {&pos_.x, &pos_.y, &pos_.z, &pos_.xv, &pos_.yv, &pos_.zv, &pos_.b, &pos_.c};
    for (double* f : fields) *f = r.I32() / 1000.0;
    r.Seek(40);
    pos_.speed = r.F64();
    pos_.firstCode = r.I16();
    r.Seek(68);
    pos_.secondCode = r.I16();
    WriteDebugLogSpeed(pos_.speed);
  } else if (kind_ == kCommand) {
    r.Seek(50);
    cmd_.text = r.FixedText(10).substr(0, 9);
    cmd_.value = r.I16();
  } else if (kind_ == kIndexPair) {
    r.Seek(62);
    pair_.first = r.I16();
    pair_.second = r.I32();
  }
  return 1;
}

void CToolMove::LogMove() const {
  WriteDebugLogString(platform::Format("X%.1f,Y%.1f,Z%.1f, Xv%.5f,Yv%.5f,Zv%.5f, B%.1f,C%.1f, Speed%.1f", pos_.x,
                              pos_.y, pos_.z, pos_.xv, pos_.yv, pos_.zv, pos_.b, pos_.c, pos_.speed));
}
