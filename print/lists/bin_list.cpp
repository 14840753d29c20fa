/*
 * Converts between the flat records of a binary list and nested entries in memory. An entry is one
 * record followed by followCount others: LDT records with their variables in piece mode, or piece
 * records, each with its own LDTs, in bar mode. The caller's barMode alone picks the layout, so
 * reading and writing a list must use the same one. Counts are rebuilt from the vectors when
 * writing, and a failed read can leave an entry partly filled.
 */
#include "print/lists/bin_list.h"

#include <cmath>
#include <cstdint>

#include "platform/paths.h"

namespace lists {
namespace {

// Saturated (NaN to the lowest value): a value out of range must not wrap into a plausible one.
int32_t Scaled(double degrees, double factor) {
  // 45.5 degrees with factor 100 gives 4550. The negated test on the next line also catches NaN,
  // for which a plain greater-than is false.
  const double v = degrees * factor;
  if (!(v > INT32_MIN)) return INT32_MIN;
  if (v >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(std::lround(v));
}

std::string Cut(const std::string& text, size_t width) { return text.substr(0, width); }

ListVariable FromRecord(const DlwVariable& record) {
  ListVariable v;
  v.name = Cut(record.name, ListVariable::kNameWidth);
  // Only the name is filled in yet, so it alone decides between text and number. A number that
  // cannot be parsed becomes 0 and the record is still accepted.
  if (v.IsText()) {
    v.text = Cut(record.value, v.name == "[T$]" ? 10 : 8);
  } else if (!ParseListNumber(record.value, v.value)) {
    v.value = 0;
  }
  return v;
}

DlwVariable ToRecord(const ListVariable& v) {
  DlwVariable record;
  record.name = v.name;
  record.value = v.IsText() ? v.text : FormatListNumber(v.value);
  return record;
}

// A negative count fails. The vectors grow only as records are read, so a huge count in a short
// file ends at the first failed read. LDTs read before a failure stay in `out`.
bool ReadLdts(platform::BinaryReader& in, int count, std::vector<QBinListLDT>& out) {
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    DlwMachining m;
    if (!Read(in, m) || m.variableCount < 0) return false;
    QBinListLDT ldt;
    ldt.name = m.name;
    ldt.zud = m.zud != 0;
    ldt.mirror = m.mirror;
    ldt.head = m.head;
    ldt.label = m.label;
    ldt.noRootLookup = m.noRootLookup != 0;
    for (int k = 0; k < m.variableCount; ++k) {
      DlwVariable v;
      if (!Read(in, v)) return false;
      ldt.variables.push_back(FromRecord(v));
    }
    out.push_back(std::move(ldt));
  }
  return true;
}

void WriteLdts(platform::BinaryWriter& out, const std::vector<QBinListLDT>& ldts) {
  for (const QBinListLDT& ldt : ldts) {
    DlwMachining m;
    m.name = ldt.name;
    // 1 goes with an LDT without variables, 2 with one that has some; ReadLdts ignores this field
    // and goes by variableCount.
    m.variableMode = ldt.variables.empty() ? 1 : 2;
    m.variableCount = static_cast<int32_t>(ldt.variables.size());
    m.head = static_cast<int16_t>(ldt.head);
    m.mirror = static_cast<int16_t>(ldt.mirror);
    m.label = ldt.label;
    m.noRootLookup = ldt.noRootLookup ? 1 : 0;
    m.zud = ldt.zud ? 1 : 0;
    Write(out, m);
    for (const ListVariable& v : ldt.variables) Write(out, ToRecord(v));
  }
}

// The fields of records older than version 102 that readers must not trust.
void ClearNewerFields(DlwPiece& r) {
  r.barCode.clear();
  for (int32_t& v : r.values) v = 0;
  r.value806 = r.value814 = 0;
  for (int i = 0; i < 3; ++i) r.texts[i].clear();
}

bool ReadPieceRecord(platform::BinaryReader& in, int listVersion, DlwPiece& r) {
  if (!Read(in, r)) return false;
  // The record is read whole whatever the version, and the fields are blanked only afterwards.
  if (listVersion < 102) ClearNewerFields(r);
  return r.followCount >= 0;
}

}  // namespace

bool QBinEdtBar::Read(bool barMode, platform::BinaryReader& in, int listVersion) {
  DlwPiece r;
  if (!ReadPieceRecord(in, listVersion, r)) return false;
  name = Cut(r.id, 20);
  series = Cut(r.series, 20);
  code = Cut(r.code, 20);
  colour = Cut(r.colour, 20);
  profileFile = r.profileFile;
  length = r.length;
  quantity = r.quantity;
  // Rounded copies in hundredths of a degree. The unrounded angles are kept below and Write uses
  // those, so a change to these copies alone does not reach the file.
  rightAngle = Scaled(r.angle1Right, 100);
  leftAngle = Scaled(r.angle1Left, 100);
  for (int i = 0; i < 4; ++i) values[i] = r.values[i];
  ang1Sx = r.angle1Left;
  ang1Dx = r.angle1Right;
  ang2Sx = r.angle2Left;
  ang2Dx = r.angle2Right;
  for (int i = 0; i < 4; ++i) texts[i] = r.texts[i];
  programText = Cut(r.info, 20);
  cutType = r.cutType;
  pieceHeight = r.pieceHeight;
  pieceHeightReal = r.pieceHeightReal;
  extra1 = r.extra1;
  extra2 = r.extra2;
  orientation = r.orientation;
  pieces.clear();
  ldts.clear();
  if (!barMode) return ReadLdts(in, r.followCount, ldts);
  for (int i = 0; i < r.followCount; ++i) {
    DlwPiece p;
    if (!ReadPieceRecord(in, listVersion, p)) return false;
    QBinListPieces piece;
    piece.name = Cut(p.id, 20);
    piece.info = Cut(p.info, 20);
    for (int k = 0; k < 4; ++k) piece.texts[k] = p.texts[k];
    piece.length = p.length;
    // Thousandths of a degree here, unlike the hundredths of the entry: 22.5 becomes 22500, and
    // Write divides by 1000.0 to get 22.5 back.
    piece.ang1Dx = Scaled(p.angle1Right, 1000);
    piece.ang1Sx = Scaled(p.angle1Left, 1000);
    piece.ang2Dx = Scaled(p.angle2Right, 1000);
    piece.ang2Sx = Scaled(p.angle2Left, 1000);
    // A piece spreads the record's four values over its corrections and further values; Write must
    // keep the same order.
    piece.rightCorrection = p.values[0];
    piece.leftCorrection = p.values[1];
    piece.further[0] = p.values[2];
    piece.further[1] = p.values[3];
    if (!ReadLdts(in, p.followCount, piece.ldts)) return false;
    pieces.push_back(std::move(piece));
  }
  return true;
}

void QBinEdtBar::Write(bool barMode, platform::BinaryWriter& out) const {
  DlwPiece r;
  r.id = name;
  r.series = series;
  r.code = code;
  r.colour = colour;
  r.profileFile = profileFile;
  r.length = length;
  r.quantity = quantity;
  r.angle1Left = ang1Sx;
  r.angle1Right = ang1Dx;
  r.angle2Left = ang2Sx;
  r.angle2Right = ang2Dx;
  for (int i = 0; i < 4; ++i) r.values[i] = values[i];
  for (int i = 0; i < 4; ++i) r.texts[i] = texts[i];
  r.info = programText;
  r.cutType = static_cast<uint8_t>(cutType);
  r.pieceHeight = pieceHeight;
  r.pieceHeightReal = pieceHeightReal;
  r.extra1 = extra1;
  r.extra2 = extra2;
  r.orientation = orientation;
  // Must equal the number of records written below, since Read takes them by this count.
  r.followCount = static_cast<int32_t>(barMode ? pieces.size() : ldts.size());
  // Qualified because the member Write hides the namespace's function of that name.
  lists::Write(out, r);
  if (!barMode) {
    WriteLdts(out, ldts);
    return;
  }
  for (const QBinListPieces& piece : pieces) {
    DlwPiece p;
    p.id = piece.name;
    p.info = piece.info;
    for (int k = 0; k < 4; ++k) p.texts[k] = piece.texts[k];
    p.length = piece.length;
    p.angle1Right = piece.ang1Dx / 1000.0;
    p.angle1Left = piece.ang1Sx / 1000.0;
    p.angle2Right = piece.ang2Dx / 1000.0;
    p.angle2Left = piece.ang2Sx / 1000.0;
    p.values[0] = piece.rightCorrection;
    p.values[1] = piece.leftCorrection;
    p.values[2] = piece.further[0];
    p.values[3] = piece.further[1];
    p.quantity = 1;
    p.followCount = static_cast<int32_t>(piece.ldts.size());
    lists::Write(out, p);
    WriteLdts(out, piece.ldts);
  }
}

BinList BinList::Make(bool barMode, std::string_view format) {
  BinList list;
  list.barMode = barMode;
  list.header.format = std::string(format);
  // 102 is the lowest version for which ReadPieceRecord keeps the newer fields.
  list.header.versionText = "DLW 102";
  return list;
}

std::string BinList::Bytes() const {
  platform::BinaryWriter out;
  // The count goes into a copy, so `header` itself keeps its old value; only the count of the
  // current mode is set.
  DlwHeader h = header;
  (barMode ? h.barCount : h.pieceCount) = static_cast<int32_t>(entries.size());
  Write(out, h);
  for (const QBinEdtBar& e : entries) e.Write(barMode, out);
  return out.Data();
}

bool BinList::Save(const std::filesystem::path& file, std::string* error) const {
  // Whole or not at all: a list cut short would be compiled as a shorter one.
  return platform::WriteFileAtomic(file, Bytes(), error);
}

}  // namespace lists
