/*
 * Converts the list records between structs and their fixed byte layout. Encode places the fields
 * at their offsets in a record of constant size, Write hands those bytes to the writer, and Read
 * takes the same number of bytes and picks the fields out at the same offsets, so an offset
 * changed on one side must change on the other. Counts of following records are only carried as
 * numbers; the caller writes and reads the records they announce.
 */
#include "print/lists/dlw_records.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "platform/fixed_record.h"

namespace lists {
namespace {

using RecordOut = platform::FixedRecordOut;
using RecordIn = platform::FixedRecordIn;

// Pads a short read with zero bytes up to `size`, so the decoders can still address each offset
// and only the result tells that data was missing.
bool ReadRecord(platform::BinaryReader& in, size_t size, std::string& bytes) {
  bytes = in.Bytes(size);
  if (!in.Ok() || bytes.size() != size) {
    bytes.resize(size, '\0');
    return false;
  }
  return true;
}

}  // namespace

// Builds the number digit by digit: "DLW 102" gives 1, 10, 102. A single non-digit makes the
// result 0, as in "DLW 1", whose last three characters are "W 1".
int DlwHeader::Version() const {
  if (versionText.size() < 3) return 0;
  int value = 0;
  for (char c : std::string_view(versionText).substr(versionText.size() - 3)) {
    // isdigit is undefined for negative arguments, which a char of an 8-bit text can be, hence the
    // cast.
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string Encode(const DlwHeader& r) {
  return RecordOut(kDlwHeaderSize)
      .Text(0, 260, r.format)
      .Text(260, 81, r.name)
      .Text(341, 11, r.date)
      .Text(352, 8, r.versionText)
      .I32(434, r.barCount)
      .I32(438, r.pieceCount)
      .I16(442, r.origin)
      .Bytes();
}

// The fields lie back to back with no alignment gaps (the first real starts at 682), so copying
// the struct's memory could not replace this. The last field ends at 1176; the 50 bytes after it
// get no value here.
std::string Encode(const DlwPiece& r) {
  RecordOut out(kDlwPieceSize);
  out.Text(0, 81, r.id).Text(81, 260, r.series).Text(341, 260, r.code).Text(601, 81, r.colour);
  out.F64(682, r.length).F64(690, r.angle1Left).F64(698, r.angle1Right);
  out.I32(706, r.quantity).I32(710, r.followCount);
  out.F64(714, r.angle2Left).F64(722, r.angle2Right);
  out.Text(730, 40, r.info);
  out.F64(770, r.extra1).F64(778, r.extra2);
  out.Text(786, 4, r.barCode);
  for (int i = 0; i < 4; ++i) out.I32(790 + 4 * i, r.values[i]);
  out.F64(806, r.value806).F64(814, r.value814);
  for (int i = 0; i < 4; ++i) out.Text(822 + 20 * i, 20, r.texts[i]);
  out.Text(902, 260, r.profileFile);
  out.U8(1162, r.cutType).U8(1163, r.orientation).I32(1164, r.pieceHeight);
  out.F64(1168, r.pieceHeightReal);
  return out.Bytes();
}

// The variable mode and count go out as the caller set them, so both must match the variable
// records written next.
std::string Encode(const DlwMachining& r) {
  return RecordOut(kDlwMachiningSize)
      .Text(0, 260, r.name)
      .I32(260, r.variableMode)
      .I32(264, r.variableCount)
      .I16(268, r.head)
      .I16(270, r.mirror)
      .Text(272, 40, r.label)
      .I16(312, r.noRootLookup)
      .I16(314, r.zud)
      .Bytes();
}

std::string Encode(const DlwVariable& r) {
  return RecordOut(kDlwVariableSize)
      .Text(0, 81, r.name)
      .Text(81, 11, r.value)
      .I32(92, r.type)
      .Bytes();
}

void Write(platform::BinaryWriter& out, const DlwHeader& r) { out.Bytes(Encode(r)); }
void Write(platform::BinaryWriter& out, const DlwPiece& r) { out.Bytes(Encode(r)); }
void Write(platform::BinaryWriter& out, const DlwMachining& r) { out.Bytes(Encode(r)); }
void Write(platform::BinaryWriter& out, const DlwVariable& r) { out.Bytes(Encode(r)); }

// The fields of `r` are overwritten even after a short read, so its earlier contents are lost and
// the caller must test the result.
bool Read(platform::BinaryReader& in, DlwHeader& r) {
  std::string bytes;
  const bool ok = ReadRecord(in, kDlwHeaderSize, bytes);
  RecordIn rec(std::move(bytes));
  r.format = rec.Text(0, 260);
  r.name = rec.Text(260, 81);
  r.date = rec.Text(341, 11);
  r.versionText = rec.Text(352, 8);
  r.barCount = rec.At(434).I32();
  r.pieceCount = rec.At(438).I32();
  r.origin = rec.At(442).I16();
  return ok;
}

bool Read(platform::BinaryReader& in, DlwPiece& r) {
  std::string bytes;
  const bool ok = ReadRecord(in, kDlwPieceSize, bytes);
  RecordIn rec(std::move(bytes));
  r.id = rec.Text(0, 81);
  r.series = rec.Text(81, 260);
  r.code = rec.Text(341, 260);
  r.colour = rec.Text(601, 81);
  // Each read continues where the one before ended, so the order here must follow the offsets:
  // 682, 690, 698, 706, 710, 714, 722.
  auto& v = rec.At(682);
  r.length = v.F64();
  r.angle1Left = v.F64();
  r.angle1Right = v.F64();
  r.quantity = v.I32();
  r.followCount = v.I32();
  r.angle2Left = v.F64();
  r.angle2Right = v.F64();
  r.info = rec.Text(730, 40);
  r.extra1 = rec.At(770).F64();
  r.extra2 = rec.At(778).F64();
  r.barCode = rec.Text(786, 4);
  // Four integers fill 790 to 805, which leaves the run at 806 for the two reals.
  auto& f = rec.At(790);
  for (int32_t& value : r.values) value = f.I32();
  r.value806 = f.F64();
  r.value814 = f.F64();
  for (int i = 0; i < 4; ++i) r.texts[i] = rec.Text(822 + 20 * i, 20);
  r.profileFile = rec.Text(902, 260);
  auto& t = rec.At(1162);
  r.cutType = t.U8();
  r.orientation = t.U8();
  r.pieceHeight = t.I32();
  r.pieceHeightReal = t.F64();
  return ok;
}

bool Read(platform::BinaryReader& in, DlwMachining& r) {
  std::string bytes;
  const bool ok = ReadRecord(in, kDlwMachiningSize, bytes);
  RecordIn rec(std::move(bytes));
  r.name = rec.Text(0, 260);
  auto& v = rec.At(260);
  r.variableMode = v.I32();
  r.variableCount = v.I32();
  r.head = v.I16();
  r.mirror = v.I16();
  r.label = rec.Text(272, 40);
  r.noRootLookup = rec.At(312).I16();
  r.zud = rec.At(314).I16();
  return ok;
}

bool Read(platform::BinaryReader& in, DlwVariable& r) {
  std::string bytes;
  const bool ok = ReadRecord(in, kDlwVariableSize, bytes);
  RecordIn rec(std::move(bytes));
  r.name = rec.Text(0, 81);
  r.value = rec.Text(81, 11);
  r.type = rec.At(92).I32();
  return ok;
}

// Keeps six significant digits whatever the locale: 1234.5678 becomes "1234.57" and 1234567
// becomes "1.23457e+06", so a value does not always read back exactly.
std::string FormatListNumber(double value) {
  char buffer[64];
  auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, res.ptr);
}

// Reads "12,5" as 12.5 and stops at the first character that no longer belongs to the number. On
// failure, including a number too large for a double, `value` keeps what it held.
bool ParseListNumber(std::string_view text, double& value) {
  std::string s(text);
  for (char& c : s) if (c == ',') c = '.';
  size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const char* first = s.data() + start;
  // from_chars accepts a minus sign but no plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  auto res = std::from_chars(first, s.data() + s.size(), value);
  return res.ec == std::errc();
}

}  // namespace lists
