/*
 * Turns the bytes of a DLW list into nested structs and back, with one set of offsets per record
 * kind serving both directions. Parsing walks the bytes once: a record is cut off the front, its
 * count field tells how many child records follow, and that count is checked against the bytes
 * left before the loop starts. Bytes of a record that no offset covers are ignored on reading.
 * Reader and writer must visit the records in the same order, since position alone tells which
 * kind comes next.
 */
#include "tools/ldt2kpx/dlw_records.h"

#include <optional>

#include "platform/fixed_record.h"

namespace ldt2kpx {

namespace {

// A text field runs to the next field of its record.
struct TextField {
  size_t at, width;
};
constexpr TextField kListName{0, 341}, kListDate{341, 97};
constexpr size_t kListCount = 438;
constexpr TextField kId{0, 81}, kSeries{81, 260}, kCode{341, 260}, kColour{601, 81},
    kInfo1{730, 56}, kBarCode{786, 36}, kInfo2{822, 20}, kInfo3{842, 20}, kInfo4{862, 20};
// The numbers start where the colour text ends, at 601 + 81 = 682, and each double takes eight
// bytes, which leads to 690, 698 and 706. The B angles come after the two counts, apart from the T
// angles.
constexpr size_t kLength = 682, kTSX = 690, kTDX = 698, kQuantity = 706, kMachiningCount = 710,
                 kBSX = 714, kBDX = 722;
constexpr TextField kMachiningName{0, 260};
constexpr size_t kKind = 260, kVariableCount = 264;
constexpr TextField kVariableName{0, 81}, kVariableValue{81, 11};
constexpr size_t kVariableType = 92;

// Holds only a reference to the caller's bytes, which must outlive the stream. pos_ never passes
// the end, so the unsigned subtractions below cannot wrap.
class RecordStream {
 public:
  explicit RecordStream(const std::string& bytes) : bytes_(bytes) {}
  // The next record, or false when the bytes end inside it.
  std::optional<std::string> Next(size_t size) {
    if (bytes_.size() - pos_ < size) return std::nullopt;
    pos_ += size;
    return bytes_.substr(pos_ - size, size);
  }
  // Whether `count` records of at least `size` bytes each can still follow.
  bool Holds(int32_t count, size_t size) const {
    // The sign is tested before the cast, since -1 would become a huge unsigned number. Dividing
    // the rest avoids an overflowing product: with 2000 bytes left and 1226 per piece the quotient
    // is 1, so a count of 2 is refused.
    return count >= 0 && static_cast<uint64_t>(count) <= (bytes_.size() - pos_) / size;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

std::string Text(platform::FixedRecordIn& r, TextField f) { return r.Text(f.at, f.width); }

}  // namespace

bool ParseDlwList(const std::string& bytes, DlwList& out) {
  RecordStream in(bytes);
  auto head = in.Next(kDlwHeaderSize);
  if (!head) return false;
  platform::FixedRecordIn hr(std::move(*head));
  DlwList list;
  list.name = Text(hr, kListName);
  list.date = Text(hr, kListDate);
  const int32_t pieces = hr.At(kListCount).I32();
  // This is only a first limit, because machinings and variables take bytes from the same rest.
  // The result of each Next in the loop still has to be tested.
  if (!in.Holds(pieces, kDlwPieceSize)) return false;
  for (int32_t i = 0; i < pieces; ++i) {
    auto pieceBytes = in.Next(kDlwPieceSize);
    if (!pieceBytes) return false;
    platform::FixedRecordIn r(std::move(*pieceBytes));
    DlwPiece p;
    p.id = Text(r, kId), p.series = Text(r, kSeries), p.code = Text(r, kCode);
    p.colour = Text(r, kColour), p.info1 = Text(r, kInfo1), p.barCode = Text(r, kBarCode);
    p.info2 = Text(r, kInfo2), p.info3 = Text(r, kInfo3), p.info4 = Text(r, kInfo4);
    p.length = r.At(kLength).F64(), p.angleTSX = r.At(kTSX).F64(), p.angleTDX = r.At(kTDX).F64();
    p.quantity = r.At(kQuantity).I32();
    const int32_t machinings = r.At(kMachiningCount).I32();
    p.angleBSX = r.At(kBSX).F64(), p.angleBDX = r.At(kBDX).F64();
    if (!in.Holds(machinings, kDlwMachiningSize)) return false;
    for (int32_t m = 0; m < machinings; ++m) {
      auto machBytes = in.Next(kDlwMachiningSize);
      if (!machBytes) return false;
      platform::FixedRecordIn mr(std::move(*machBytes));
      DlwMachining mach;
      mach.name = Text(mr, kMachiningName);
      mach.kind = mr.At(kKind).I16();
      const int32_t variables = mr.At(kVariableCount).I32();
      if (!in.Holds(variables, kDlwVariableSize)) return false;
      for (int32_t v = 0; v < variables; ++v) {
        auto varBytes = in.Next(kDlwVariableSize);
        if (!varBytes) return false;
        platform::FixedRecordIn vr(std::move(*varBytes));
        mach.variables.push_back({Text(vr, kVariableName), Text(vr, kVariableValue), vr.At(kVariableType).I16()});
      }
      p.machinings.push_back(std::move(mach));
    }
    list.pieces.push_back(std::move(p));
  }
  // The caller's list is replaced only here, so every earlier return leaves it unchanged.
  out = std::move(list);
  return true;
}

std::string DlwListBytes(const DlwList& list) {
  // Cuts a text to one character less than its field: a variable value, 11 bytes wide, keeps at
  // most 10 characters.
  auto text = [](platform::FixedRecordOut& r, TextField f, const std::string& t) {
    // Room for the end mark.
    r.Text(f.at, f.width, t.substr(0, f.width - 1));
  };
  std::string bytes;
  platform::FixedRecordOut head(kDlwHeaderSize);
  text(head, kListName, list.name);
  text(head, kListDate, list.date);
  // Counts are taken from the vectors and not stored in the structs, so they match the records
  // written after them.
  head.I32(kListCount, static_cast<int32_t>(list.pieces.size()));
  bytes += head.Bytes();
  for (const DlwPiece& p : list.pieces) {
    platform::FixedRecordOut r(kDlwPieceSize);
    text(r, kId, p.id), text(r, kSeries, p.series), text(r, kCode, p.code), text(r, kColour, p.colour);
    text(r, kInfo1, p.info1), text(r, kBarCode, p.barCode);
    text(r, kInfo2, p.info2), text(r, kInfo3, p.info3), text(r, kInfo4, p.info4);
    r.F64(kLength, p.length).F64(kTSX, p.angleTSX).F64(kTDX, p.angleTDX);
    r.I32(kQuantity, p.quantity).I32(kMachiningCount, static_cast<int32_t>(p.machinings.size()));
    r.F64(kBSX, p.angleBSX).F64(kBDX, p.angleBDX);
    bytes += r.Bytes();
    for (const DlwMachining& m : p.machinings) {
      platform::FixedRecordOut mr(kDlwMachiningSize);
      text(mr, kMachiningName, m.name);
      mr.I16(kKind, m.kind).I32(kVariableCount, static_cast<int32_t>(m.variables.size()));
      bytes += mr.Bytes();
      for (const DlwVariable& v : m.variables) {
        platform::FixedRecordOut vr(kDlwVariableSize);
        text(vr, kVariableName, v.name), text(vr, kVariableValue, v.value);
        vr.I16(kVariableType, v.type);
        bytes += vr.Bytes();
      }
    }
  }
  return bytes;
}

}  // namespace ldt2kpx
