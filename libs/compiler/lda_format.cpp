/*
 * Turns the plain structs of a machine program into fixed-size byte records and, side by side,
 * into lines of a text listing. The encoders place each field at a literal byte offset and return
 * the record as a string, so a caller can write it, join it or patch it later. Bars and pieces
 * come in two layouts, and the same newLayout value must go to a bar, its pieces and the listing,
 * because the bar record states the piece size. The listing owns its C file handle and remembers a
 * failed write until it is closed.
 */
#include "libs/compiler/lda_format.h"

#include <cstdarg>
#include <limits>

#include "platform/fixed_record.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace compiler {
namespace {

using Record = platform::FixedRecordOut;

// Shared by EncodeCut and SetEncodedCutNumber, so that the later patch hits the field the encoder
// wrote. The field takes bytes 249 and 250.
constexpr size_t kCutNumberAt = 249;

// Numbers of the listing in the C form whatever the locale: six decimals, or the shortest form.
std::string Fixed6(double v) { return platform::FormatFixed(v); }
std::string General(double v) { return platform::FormatGeneral(v); }

}  // namespace

// Pulls an angle within 0.09 degrees of 45 or 135 degrees onto the exact value, while 4490 and
// 4510 stay as they are. Other values are narrowed to 16 bits, so they must lie within -32768 to
// 32767.
int16_t SnapBarAngle(int value) {
  if (value >= 4491 && value <= 4509) return 4500;
  if (value >= 13491 && value <= 13509) return 13500;
  return static_cast<int16_t>(value);
}

// A correction of 0 or 90 leaves the angle unscaled; otherwise angle 4500 with correction 150
// gives 4500 x 10000 + 15 = 45000015. When the result does not fit, `out` keeps the value it had
// before the call.
bool CombineOldAngle(int32_t angle, int32_t correction, int32_t& out) {
  if (correction == 0 || correction == 90) {
    out = angle;
    return true;
  }
  // Widened before the multiplication, since an angle of 300000 would already give 3000000000 and
  // overflow 32 bits. The division drops the last digit towards zero, so -155 counts as -15.
  const int64_t combined = int64_t{angle} * 10000 + correction / 10;
  if (combined < std::numeric_limits<int32_t>::min() || combined > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(combined);
  return true;
}

// The format letter goes in twice, at 5 and 59, and also decides the bar record size at 62. The
// format must therefore be set before encoding, or the reader would step over the bars with the
// wrong length.
std::string EncodeHeader(const LdaHeader& h) {
  return Record(kLdaHeaderSize)
      .Text(0, 4, "LDA\x1A")
      .U8(4, 1)
      .U8(5, static_cast<uint8_t>(h.format))
      .Text(10, 40, h.programName)
      .I16(50, h.barCount)
      .I16(56, h.build)
      .U8(58, h.orderedMode)
      .U8(59, static_cast<uint8_t>(h.format))
      .I16(62, h.BarRecordSize())
      .Bytes();
}

std::string EncodeInfo(const LdaInfo& info) {
  return Record(kLdaInfoSize)
      .Text(0, 19, info.dateTime)
      .Text(19, 20, info.user)
      .Text(40, 15, info.computer)   // 16 bytes with the terminating zero
      .U8(63, info.slicing ? 'E' : 0)
      .Bytes();
}

// Both layouts share the offsets up to byte 250; the new one adds three texts and two flags beyond
// that. The record also states the sizes of the cut and piece records (at 166 and 193), which must
// match what EncodeCut and EncodePiece return.
std::string EncodeBar(const LdaBar& b, bool newLayout) {
  Record r(newLayout ? kLdaBarSizeNew : kLdaBarSizeOld);
  r.Text(0, 20, b.serie).Text(20, 20, b.code).Text(40, 20, b.color);
  r.I32(60, b.minW).I32(64, b.maxW).I32(68, b.minH).I32(72, b.maxH).I32(76, b.len);
  r.I16(80, SnapBarAngle(b.dx)).I16(82, SnapBarAngle(b.sx));
  // Sixteen slots of five bytes fill 84 to 163 exactly, so the cut count at 164 follows without a
  // gap. More or longer slots would run into it.
  for (int i = 0; i < kLdaToolSlots; ++i) r.Text(84 + 5 * i, 5, b.drill[i]);
  r.I16(164, b.nCuts).I16(166, kLdaCutSize).I16(168, b.rep).U8(170, b.posDrill);
  r.Text(171, 20, b.name).I16(191, b.nPieces);
  r.I16(193, newLayout ? kLdaPieceSizeNew : kLdaPieceSizeOld);
  r.F32(195, b.alphaPro).U8(207, b.tipoTaglio).I32(208, b.altezzaPezzo).U8(212, b.gMirror);
  r.Text(213, 20, b.text213).I16(233, 1);
  for (int i = 0; i < 4; ++i) r.I32(235 + 4 * i, b.values[i]);
  if (newLayout) {
    for (int i = 0; i < 3; ++i) r.Text(251 + 20 * i, 20, b.extraTexts[i]);
    r.U8(549, b.pieceInfoFollows).U8(559, b.orientation);
  }
  return r.Bytes();
}

// The new layout keeps angles and corrections in fields of their own, while the old one has room
// for one number per side and folds them together.
std::string EncodePiece(const LdaPiece& p, bool newLayout) {
  if (newLayout) {
    Record r(kLdaPieceSizeNew);
    r.Text(0, 20, p.name).Text(20, 20, p.text4).I32(40, p.len).I16(44, p.nCuts);
    r.I32(46, p.ang1Dx).I32(50, p.ang1Sx).I32(54, p.rightCorrection).I32(58, p.leftCorrection);
    r.I32(62, p.further[0]).I32(66, p.further[1]).I32(70, p.ang2Dx).I32(74, p.ang2Sx);
    r.Text(78, 20, p.info);
    for (int i = 0; i < 3; ++i) r.Text(98 + 20 * i, 20, p.texts[i]);
    return r.Bytes();
  }
  // Both start as the plain angle, which is what stays if a combination does not fit. The results
  // are not looked at here, so the caller tests them beforehand, as LdaRoute::CompileBar does.
  int32_t dx = p.ang1Dx, sx = p.ang1Sx;
  CombineOldAngle(p.ang1Dx, p.rightCorrection, dx);
  CombineOldAngle(p.ang1Sx, p.leftCorrection, sx);
  return Record(kLdaPieceSizeOld)
      .I32(0, p.len).I32(4, dx).I32(8, sx)
      .Text(12, 20, p.name).I16(32, p.nCuts).Text(34, 20, p.info)
      .I32(54, p.further[0]).I32(58, p.further[1])
      .Bytes();
}

std::string EncodePieceInfo(const std::string (&texts)[4]) {
  Record r(kLdaPieceInfoSize);
  for (int i = 0; i < 4; ++i) r.Text(20 * i, 20, texts[i]);
  return r.Bytes();
}

// Returns 320 bytes, or 800 when the cut has depth steps. The field at 80 holds the size of the
// block that follows, or 0, so it must agree with what is appended at the end.
std::string EncodeCut(const LdaCut& c) {
  Record r(kLdaCutSize);
  r.I16(0, c.macro).Text(3, 13, c.lav).Text(16, 40, c.nameLav).F32(56, c.alpha);
  r.I32(60, c.x).I32(64, c.y).I32(68, c.z).I32(72, c.stepCount).I32(76, c.step);
  r.I16(80, c.hasDepthSteps ? kLdaDepthStepSize : 0).U8(82, c.head).U8(83, c.mode);
  r.I32(84, c.links[3]).I32(88, c.links[4]).I32(92, c.links[5]);
  r.I16(96, c.linkCount).I16(98, c.linkOption);
  r.I32(100, c.links[0]).I32(104, c.links[1]).I32(108, c.links[2]);
  r.I32(112, c.dis).U8(116, c.svuot).Text(118, 10, c.drill).I32(128, c.diam);
  r.F32(132, c.alphaLav).I32(136, c.minX).I32(140, c.maxX).I32(144, c.minY).I32(148, c.maxY);
  r.I16(152, c.numVar);
  for (int i = 0; i < kLdaCutVariables; ++i) r.I32(154 + 4 * i, c.vars[i]);
  r.I32(234, c.group).I16(238, c.prior);
  r.U8(240, c.cAxis).U8(241, c.option).U8(242, c.rotAngle).U8(243, c.afterSeparation);
  r.U8(244, c.manualObstruction).U8(245, c.stop).U8(246, c.zeroDisengage);
  r.I16(kCutNumberAt, c.codCut).U8(251, c.perc).U8(252, c.sgrossMid).U8(253, c.sgrossEnd);
  r.I32(254, c.maxDrill).I32(258, c.vr).I32(262, c.va).I32(266, c.vf);
  r.U8(270, c.sideCode).U8(271, c.reference).I16(272, c.optionValue1).I16(274, c.optionValue2);
  r.F32(276, c.angleC);
  // A long name keeps 36 characters plus three dots, 39 in all, which leaves the last byte of the
  // field unused. A name of 39 characters is written whole.
  if (c.ldtName.size() >= 40)
    r.Text(280, 40, c.ldtName.substr(0, 36) + "...");
  else
    r.Text(280, 40, c.ldtName);
  std::string bytes = r.Bytes();
  if (!c.hasDepthSteps) return bytes;
  Record d(kLdaDepthStepSize);
  d.I16(0, c.depthFlag);
  for (int i = 0; i < kLdaDepthSteps; ++i) {
    const LdaDepthStep& s = c.steps[i];
    // Steps lie 42 bytes apart, of which 26 are filled here: step 3 starts at 128, and step 9 at
    // 380, so the last one ends at 422, inside the 480 of the block.
    const uint64_t at = 2 + 42 * i;
    d.I32(at, s.depth).I32(at + 4, s.zr).I32(at + 8, s.za).I32(at + 12, s.zf);
    d.I16(at + 16, s.value16).I16(at + 18, s.value18).I32(at + 20, s.zm).I16(at + 24, s.value24);
  }
  return bytes + d.Bytes();
}

// Writes the low byte first, as the records are little-endian. Going through an unsigned value
// keeps the sign out of the shift: -2 becomes 0xFFFE and is stored as FE FF. Nothing checks `at`,
// which must be the start of a cut record inside `records`.
void SetEncodedCutNumber(std::string& records, size_t at, int16_t codCut) {
  const uint16_t v = static_cast<uint16_t>(codCut);
  records[at + kCutNumberAt] = static_cast<char>(v & 0xFF);
  records[at + kCutNumberAt + 1] = static_cast<char>(v >> 8);
}

LdaListing::~LdaListing() { Close(); }

bool LdaListing::Open(const std::string& hostPath) {
  Close();
  file_ = std::fopen(hostPath.c_str(), "wb");
  ok_ = file_ != nullptr;
  return ok_;
}

// The flush brings out errors still waiting in the buffer, and the handle is closed even if it
// fails. A listing that was never opened gives true, one whose Open failed gives false.
bool LdaListing::Close() {
  if (file_) {
    if (std::fflush(file_) != 0 || std::ferror(file_)) ok_ = false;
    if (std::fclose(file_) != 0) ok_ = false;
  }
  file_ = nullptr;
  return ok_;
}

// A short write clears ok_, which stays cleared until the next Open, so callers need not check
// each line.
void LdaListing::Printf(const char* fmt, ...) {
  if (!file_) return;
  va_list args;
  va_start(args, fmt);
  const std::string text = platform::FormatV(fmt, args);  // numbers in the C form
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ok_ = false;
  va_end(args);
}

void LdaListing::Header(const LdaHeader& h) {
  Printf("LDA from CAM Ver %d\nName=\"%.40s\" Lungh.Bar=%d\n", h.format, h.programName.c_str(),
         h.BarRecordSize());
}

void LdaListing::Info(const LdaInfo& info) {
  Printf("LDA INFO di compilazione\n Data %s\nUtente %s\nComputer %s\n", info.dateTime.c_str(),
         info.user.c_str(), info.computer.c_str());
}

void LdaListing::Bar(int index, const LdaBar& b, bool newLayout) {
  // Printf would return as well, but its arguments, with their string copies, would be built
  // first.
  if (!file_) return;
  Printf("\nBAR #%d\n", index);
  Printf("Profile Serie=%.20s Code=%.20s Color=%.20s\n", b.serie.c_str(), b.code.c_str(),
         b.color.c_str());
  Printf("MinW=%ld MaxW=%ld MinH=%ld MaxH=%ld Len=%ld Dx=%d Sx=%d\n", long{b.minW}, long{b.maxW},
         long{b.minH}, long{b.maxH}, long{b.len}, SnapBarAngle(b.dx), SnapBarAngle(b.sx));
  // Cut to five characters like the slot in the record, so the listing shows what the machine
  // gets.
  for (int i = 0; i < kLdaToolSlots; ++i) Printf("Drill#%d=%.10s\n", i, b.drill[i].substr(0, 5).c_str());
  Printf("NCuts=%d LenCut=%d Rep=%d PosDrill=%d Name=%.20s NPieces=%d LenPiece=%d\n", b.nCuts,
         int{kLdaCutSize}, b.rep, b.posDrill, b.name.c_str(), b.nPieces,
         static_cast<int>(newLayout ? kLdaPieceSizeNew : kLdaPieceSizeOld));
  Printf("AlphaPro=%s Gx=%ld Gy=%ld Gmirror=%i\n", Fixed6(b.alphaPro).c_str(), 0L, 0L, b.gMirror);
  Printf("TipoTaglio=%d AltezzaPezzo=%d\n", b.tipoTaglio, b.altezzaPezzo);
}

void LdaListing::Piece(int index, const LdaPiece& p, bool newLayout) {
  if (!file_) return;
  // The same folding of angles as in EncodePiece, to list the numbers that the old layout really
  // holds.
  int32_t dx = p.ang1Dx, sx = p.ang1Sx;
  if (!newLayout) {
    CombineOldAngle(p.ang1Dx, p.rightCorrection, dx);
    CombineOldAngle(p.ang1Sx, p.leftCorrection, sx);
  }
  Printf("\n\tPIECE #%d\n", index);
  Printf("\tLen=%ld Dx=%ld Sx=%ld Name=%.20s Info=%.20s NCuts=%d\n", long{p.len}, long{dx},
         long{sx}, p.name.c_str(), p.info.c_str(), p.nCuts);
}

void LdaListing::Cut(int index, int side, const LdaCut& c) {
  // Without a listing nothing is formatted: the program's writer runs on one thread.
  if (!file_) return;
  Printf("\n\t\tCUT #%d (Side %d)\n", index, side);
  Printf("\t\tLav=%.13s NameLav=%.40s\n", c.lav.c_str(), c.nameLav.c_str());
  Printf("\t\tAlpha=%s X=%ld Y=%ld Z=%ld\n", General(c.alpha).c_str(), long{c.x}, long{c.y},
         long{c.z});
  Printf("\t\tStepZ #%ld x %ld\n", long{c.stepCount}, long{c.step});
  Printf("\t\tDis=%ld Svuot=%d Flags=%d Drill=%.10s Diam=%ld\n", long{c.dis}, c.svuot, 0,
         c.drill.c_str(), long{c.diam});
  Printf("\t\tAlphaLav=%s MinX=%ld MaxX=%ld MinY=%ld MaxY=%ld Numvar=%d\n",
         General(c.alphaLav).c_str(), long{c.minX}, long{c.maxX}, long{c.minY}, long{c.maxY},
         c.numVar);
  // The count comes from the cut itself, so the second bound keeps the loop inside the 20
  // variables.
  for (int i = 0; i < c.numVar && i < kLdaCutVariables; ++i)
    Printf("\t\tVar #%d=%ld\n", i, long{c.vars[i]});
  const std::string ldt = c.ldtName.size() >= 40 ? c.ldtName.substr(0, 36) + "..." : c.ldtName;
  Printf("\t\tGroup=%ld Prior=%d LdtName=%.8s CodCut=%d Perc=%d SgrossMid=%d SgrossEnd=%d "
         "Reference=%d MaxDrill=%ld\n",
         long{c.group}, c.prior, ldt.c_str(), c.codCut, c.perc, c.sgrossMid, c.sgrossEnd,
         c.reference, long{c.maxDrill});
}

}  // namespace compiler
