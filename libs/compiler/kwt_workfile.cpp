/*
 * Turns bar, piece and machining records into the text blocks of a KW-T work file, appended to the
 * caller's string. The job header comes first, then each bar, its cuts, and the machinings of each
 * cut, and the numbering relies on that order: a new bar restarts the cut number and a cut
 * restarts the work number. A machining is first converted into a Work in millimetres and degrees;
 * its position lines yield the height reference V, from which the height, depth and step lines are
 * then computed.
 */
#include "libs/compiler/kwt_workfile.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "libs/compiler/workfile_text.h"
#include "platform/numbers.h"

namespace compiler {
namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * kPi / 180.0; }

std::string G(double v) { return platform::FormatGeneral(v); }
std::string F2(double v) { return platform::FormatFixed(v, 2); }
std::string D(long v) { return std::to_string(v); }

// The lines of one block, all at the block's indentation.
class Block {
 public:
  // Keeps a reference to the output, so that string must outlive the block.
  Block(std::string& out, int indent) : out_(out), indent_(static_cast<size_t>(indent), ' ') {}
  void Line(std::string_view text) {
    out_ += indent_;
    out_ += text;
    out_ += "\r\n";
  }
  void Empty() { out_ += "\r\n"; }
  void Value(std::string_view key, std::string_view value) {
    out_ += indent_;
    out_ += key;
    out_ += " = ";
    out_ += value;
    out_ += "\r\n";
  }
  void Text(std::string_view key, std::string_view value) { Value(key, "\"" + std::string(value) + "\""); }
  // A comment line: its quoted value is followed by one blank.
  void Comment(std::string_view value) { Value("WComment", "\"" + std::string(value) + "\" "); }

 private:
  std::string& out_;
  std::string indent_;
};

// A cut angle brought into 0..180.
double NormCut(double v) {
  // Corrects by 180 once, which is enough for -180 to 360: -45 becomes 135, 200 becomes 20, and
  // 180 stays.
  if (v < 0) v += 180;
  if (v > 180) v -= 180;
  return v;
}

// The four cut-angle lines from the left and right angle (degrees) and the orientation angle.
void CutAngles(Block& b, double left, double right, double orientation) {
  // At orientation 0 or 180 the angles go to the LH/RH pair, otherwise to LV/RV, and the other
  // pair is a square 90. Orientation 180, or one other than 90 in the second case, mirrors them: a
  // left angle of 30 is written as 150.
  if (orientation == 0 || orientation == 180) {
    const bool flip = orientation == 180;
    b.Value("CAngleLH", F2(NormCut(flip ? 180 - left : left)));
    b.Value("CAngleRH", F2(NormCut(flip ? 180 - right : right)));
    b.Value("CAngleLV", F2(90));
    b.Value("CAngleRV", F2(90));
  } else {
    const bool flip = orientation != 90;
    b.Value("CAngleLV", F2(NormCut(flip ? 180 - left : left)));
    b.Value("CAngleRV", F2(NormCut(flip ? 180 - right : right)));
    b.Value("CAngleLH", F2(90));
    b.Value("CAngleRH", F2(90));
  }
}

// The angle must match exactly; another one gives 0, mirrored or not. Mirroring moves the codes to
// 4..7 and swaps the quarter turns: 90 gives 7 and 270 gives 5.
int CRotation(const LdaBar& bar) {
  const float a = bar.alphaPro;
  const int column = a == 0 ? 0 : a == 90 ? 1 : a == 180 ? 2 : a == 270 ? 3 : -1;
  if (column < 0) return 0;
  static const int plain[4] = {0, 1, 2, 3}, mirrored[4] = {4, 7, 6, 5};
  return bar.gMirror ? mirrored[column] : plain[column];
}

// Unless the whole name is wanted, the first 13 characters are dropped, so a name of 13 or fewer
// gives an empty description.
std::string CDescription(const std::string& name, int wholeName) {
  if (wholeName == 1) return name;
  return name.size() > 13 ? name.substr(13) : std::string();
}

// Alpha brought into 0..360 (360 itself stays).
double NormAlpha(double a) {
  while (a > 360) a -= 360;
  while (a < 0) a += 360;
  // 450 comes out as 90 and -90 as 270. Since 360 is kept, Position has to test for it beside 0.
  return a;
}

// What the blocks of one machining share: the values of its record in millimetres and degrees.
struct Work {
  // References to the caller's records: a Work must not outlive them.
  const LdaCut& c;
  const LdaBar& bar;
  double alpha, t, x, y, z, w, h, d;
  int n;
  double s;
  bool steps;  // has a depth-step block
  // The extents are widened to 64 bits before subtracting, so that two 32-bit bounds cannot
  // overflow.
  Work(const LdaCut& cut, const LdaBar& b)
      : c(cut), bar(b), alpha(NormAlpha(cut.alpha)), t(cut.angleC), x(Mm(cut.x)), y(Mm(cut.y)), z(Mm(cut.z)),
        w(Mm(int64_t{b.maxW} - b.minW)), h(Mm(int64_t{b.maxH} - b.minH)), d(Mm(cut.dis)),
        n(cut.stepCount), s(Mm(cut.step)), steps(cut.depthFlag != 0) {}
  // Y measured from the far edge of the width: bounds 0 and 60000 with y = 20000 give 40 mm.
  double TransY() const { return Mm(int64_t{bar.maxW} - c.y - bar.minW); }
  // Entries count from 0. There is no range check here; the writers refuse a step count that would
  // lead outside the block.
  double StepDepth(int entry) const { return Mm(c.steps[entry].depth); }
};

enum class Tilted { kMinusT, kMilledHole };

// The position lines; returns V, the height reference. `shift` moves WX1/WY1 of sides 1, 2, 3, 6.
double Position(Block& b, const Work& k, Tilted tilted, double shiftX = 0, double shiftY = 0) {
  // A free plane placed by angles and a translation. The plane already sits at the machining's
  // height, so the reference returned is 0.
  auto side7 = [&](double angleZ, double transZ, bool corners) {
    b.Value("WSide", "7");
    b.Value("WPAngleX", G(k.alpha));
    b.Value("WPAngleZ", G(angleZ));
    b.Value("WPTransX", G(k.x));
    b.Value("WPTransY", G(k.TransY()));
    b.Value("WPTransZ", G(transZ));
    if (corners)
      for (const char* key : {"WX1", "WY1", "WX2", "WY2"}) b.Value(key, "0");
    return 0.0;
  };
  // A tilt overrides the choice of side by alpha. The milled hole turns by +T and takes its Z from
  // the top of the profile; the other kinds turn by -T and use z minus the height.
  if (k.t != 0) {
    if (tilted == Tilted::kMilledHole) return side7(k.t, Mm(int64_t{k.bar.maxH} - k.c.z - k.bar.minH), true);
    return side7(-k.t, k.z - k.h, true);
  }
  auto plain = [&](const char* side, double wx1, double wy1, double v) {
    b.Value("WSide", side);
    b.Value("WX1", G(wx1 + shiftX));
    b.Value("WY1", G(wy1 + shiftY));
    return v;
  };
  // V is the entry height relative to the chosen side: on side 1, z = 40 on a profile 50 high
  // gives V = -10.
  if (k.alpha == 0 || k.alpha == 360) return plain("1", k.x, k.TransY(), k.z - k.h);
  if (k.alpha == 270) return plain("2", k.x, k.z - k.h, k.y - k.w);
  if (k.alpha == 90) return plain("3", k.x, Mm(int64_t{k.bar.maxH} - k.c.z - k.bar.minH), -k.y);
  if (k.alpha == 180) return plain("6", k.x, k.y - k.w, -k.z);
  // An alpha off the quarter turns has no fixed side, so it takes the free plane without corner
  // lines.
  return side7(0, k.z - k.h, false);
}

void ToolLine(Block& b, const LdaCut& c, int withoutTool) {
  if (!c.drill.empty() && withoutTool == 0) b.Text("WToolID", c.drill);
}

void PriorityLines(Block& b, const LdaCut& c, bool withContour) {
  b.Value("WPriority", c.prior > 0 ? D(c.prior) : "0");
  // Taken as a signed 8-bit value before printing, so a byte of 255 is written as -1.
  b.Value("WBroach", D(static_cast<int8_t>(c.svuot)));
  const float l = c.alphaLav;
  if (withContour && l != 0 && l != 90 && l != 180 && l != 270) b.Value("WContour", "1");
  // A negative value carries a feed rate in hundredths: -150 is written as 1.5. Zero or a positive
  // value writes no line.
  if (c.va < 0) b.Value("WFeedrate", G(-c.va / 100.0));
}

// M and F lines of step i from entry e of the depth-step block.
void StepEntryLines(Block& b, int i, const LdaDepthStep& e) {
  // The flag is inverted: zm = 0 writes 1, and any other value writes 0.
  b.Value("WDT" + D(i) + "M", D(e.zm == 0 ? 1 : 0));
  // Again only negative values carry a factor: -50 gives 0.5, otherwise it is 1.0.
  b.Value("WDT" + D(i) + "F", e.zr < 0 ? G(-e.zr / 100.0) : "1.0");
}

// The depth-step lines; `slot` the two-pass form of the milled hole's slot.
void DepthSteps(Block& b, const Work& k, double v, bool slot) {
  // When the bottom d lies above V, step 0 is the whole distance r and each later step is r less
  // the depth so far. With V = -10, d = 5, n = 3 and s = 5 the lines read 15, 10, 5.
  if (v < k.d) {
    const double r = k.d - v;
    b.Value("WDT0D", G(r));
    b.Value("WDT0M", "0");
    b.Value("WDT0F", "1");
    if (k.steps) {
      for (int i = 1; i <= k.n - 1; ++i) {
        // WDT0 is taken by r, so entry i - 1 of the block belongs to step i.
        b.Value("WDT" + D(i) + "D", G(r - k.StepDepth(i - 1)));
        StepEntryLines(b, i, k.c.steps[i - 1]);
      }
    } else if (slot) {
      b.Value("WDT1D", G(r - k.s));
      b.Value("WDT1M", "1");
      b.Value("WDT1F", "1");
    } else {
      for (int i = 1; i <= k.n - 1; ++i) {
        b.Value("WDT" + D(i) + "D", G(r - i * k.s));
        b.Value("WDT" + D(i) + "M", "1.0");
        b.Value("WDT" + D(i) + "F", "1.0");
      }
    }
  } else if (k.steps) {
    // Here no line is taken by r, so entries and step numbers both start at 0. Without a
    // depth-step block nothing is written.
    for (int i = 0; i <= k.n - 2; ++i) {
      b.Value("WDT" + D(i) + "D", G(-k.StepDepth(i)));
      StepEntryLines(b, i, k.c.steps[i]);
    }
  }
}

// WHeight and WDepth; `passes` the steps of the depth without a depth-step block.
void HeightAndDepth(Block& b, const Work& k, double v, double passes) {
  b.Value("WHeight", G(std::max(k.d, v)));
  // Entry n - 2 is the last one in use, hence the callers' demand for n >= 2. Without a block, V =
  // -10, d = 5, s = 5 and two passes give 15 - 10 = 5, the same as the last step line of
  // DepthSteps.
  b.Value("WDepth", G(k.steps ? -k.StepDepth(k.n - 2) : (k.d - v) - passes * k.s));
}

}  // namespace

// Only builds the text; the writers return it in place of the empty string that means success.
std::string MachiningRefused(std::string_view reason, const LdaCut& cut) {
  return std::string(reason) + "\n" + GetMessageText("IDS_LAVORAZIONE") + ": " + cut.nameLav + " (" + cut.lav +
         ")\nLDT: " + cut.ldtName + "\n";
}

void KwtWorkFile::WriteKwtJobHeader(std::string& out, const LdaHeader& header) {
  std::string id = FieldText(header.programName, 40);
  for (const char* ext : {".ncw", ".NCW", ".lda", ".LDA"})
    for (size_t at; (at = id.find(ext)) != std::string::npos;) id.erase(at, 4);
  Block b(out, 0);
  b.Line(":OPTIONS");
  b.Value("OScale", "1");
  b.Value("OSecSurf", "0");
  b.Value("OSecIntr", "0");
  b.Value("OSecExtr", "0");
  b.Value("OVendorID", "2100");
  b.Empty();
  b.Line(":JOB");
  b.Value("cncdriver", "109");
  b.Text("info", "QVCAM->KW-T");
  b.Value("JNo", "1");
  // Cut to ten characters only after the extensions are gone: "JOB12345.ncw" gives "JOB12345",
  // where cutting first would leave "JOB12345.n".
  b.Text("JIdentNo", id.substr(0, 10));
  b.Empty();
}

void KwtWorkFile::WriteKwtBar(std::string& out, bool barList, const LdaBar& bar, double orientation) {
  const std::string serie = FieldText(bar.serie, 20), code = FieldText(bar.code, 20);
  // The test on barNumber_ keeps a first bar with empty series and code from matching the empty
  // start values and losing its block. A merged bar goes on with the cut numbers of the previous
  // one.
  const bool merged = s_.notOptimizedMulticutOnBar != 0 && serie == lastSerie_ && code == lastCode_ &&
                      barNumber_ > 0;
  if (!merged) {
    lastSerie_ = serie;
    lastCode_ = code;
    Block b(out, 3);
    b.Line(":BAR");
    cutNumber_ = 0;
    b.Value("BNo", D(++barNumber_));
    b.Text("BDescription", serie);
    b.Text("BIdentNo", code);
    b.Text("BSurface", FieldText(bar.color, 20));
    b.Value("BLength", G(Mm(bar.len)));
    // For a list of pieces the repetitions go into the cut's CCount instead, so the bar counts
    // once.
    b.Value("BCount", barList ? D(bar.rep) : "1");
    const double wExtent = Mm(int64_t{bar.maxW} - bar.minW), hExtent = Mm(int64_t{bar.maxH} - bar.minH);
    // A profile lying at another angle swaps its extents: 60 wide and 40 high is written as width
    // 40 and height 60.
    const bool straight = bar.alphaPro == 0 || bar.alphaPro == 180;
    b.Value("BWidth", G(straight ? wExtent : hExtent));
    b.Value("BHeight", G(straight ? hExtent : wExtent));
  }
  // The pieces of a bar list follow through WriteKwtCut, so no cut is written here.
  if (barList) {
    out += "\r\n";
    workNumber_ = 0;
    return;
  }
  const std::string name = FieldText(bar.name, 20);
  std::string partNo = FieldText(bar.text213, 20).substr(0, 5);
  // The last six of the first twelve characters: "ABCDEFGHIJKLMN" gives "GHIJKL". Requiring more
  // than six characters keeps the subtraction below from going under zero.
  if (s_.cPartNoLast6CharCComNo != 0 && name.size() > 6) {
    const std::string first12 = name.substr(0, 12);
    partNo = first12.substr(first12.size() - 6);
  }
  // The bar holds its angles in hundredths of a degree, so 4500 is 45. A piece holds thousandths,
  // see WriteKwtCut.
  CutBlock(out, {D(bar.rep), name, name.substr(0, 12), partNo, bar.len, bar.sx / 100.0, bar.dx / 100.0}, bar,
           orientation);
}

void KwtWorkFile::WriteKwtCut(std::string& out, const LdaPiece& piece, const LdaBar& bar, double orientation) {
  const std::string name = FieldText(piece.name, 20);
  std::string partNo = FieldText(piece.text4, 20).substr(0, 5);
  if (s_.cPartNoProgressivo == 1) {
    // CutBlock raises the number only later, so the one added here makes the part number agree
    // with CNo. Bar 3 and cut 7 give "307", cut 12 gives "312".
    std::string cut = D(cutNumber_ + 1);
    if (cut.size() < 2) cut.insert(0, 2 - cut.size(), '0');
    partNo = D(barNumber_) + cut;
  }
  CutBlock(out, {"1", name, name, partNo, piece.len, piece.ang1Sx / 1000.0, piece.ang1Dx / 1000.0}, bar,
           orientation);
}

void KwtWorkFile::CutBlock(std::string& out, const CutFields& f, const LdaBar& bar, double orientation) {
  Block b(out, 6);
  b.Empty();
  b.Line(":CUT");
  b.Value("CNo", D(++cutNumber_));
  b.Value("CCount", f.count);
  b.Text("CDescription", CDescription(f.name, s_.pieceNameToCDescription));
  b.Text("CComNo", f.comNo);
  b.Value("CStation", D(s_.cutStationDefault));
  b.Value("CPartNo", f.partNo);
  b.Value("CRotation", D(CRotation(bar)));
  b.Value("CLength", G(Mm(f.length)));
  CutAngles(b, f.left, f.right, orientation);
  b.Empty();
  // The machinings that follow belong to this cut and count from 1 again.
  workNumber_ = 0;
}

// Collects the blocks in a local text and appends it only at the end, and both refusals come
// before the work number is raised. A refused machining therefore leaves neither text nor a gap in
// the numbering.
std::string KwtWorkFile::WriteKwtHoleWorks(std::string& out, const LdaCut& c, const LdaBar& bar) {
  if (c.macro == 7) return WriteKwtBladeWork(out, c, bar);
  const Work k(c, bar);
  // The depth rules read entry n - 2 of the block, which holds ten entries.
  if (k.steps && (k.n < 2 || k.n > kLdaDepthSteps + 1))
    return MachiningRefused(GetMessageText("ERR_ZSPEC_NOTENABLED") + " (StepZ " + D(k.n) + ")", c);
  // Macro 7 has already gone to the blade writer, so only 1 to 4 remain valid here.
  if (c.macro < 1 || c.macro > 4) return MachiningRefused(GetMessageText("IDS_LAVORAZIONE_NON_GESTITA"), c);
  std::string text;
  Block b(text, 9);
  const double var0 = Mm(c.vars[0]), var1 = Mm(c.vars[1]), var2 = Mm(c.vars[2]);
  // This kind becomes two numbered blocks, a milled hole of type C and then a slot of type L, each
  // with its own position, height and steps.
  if (c.macro == 4) {
    // Both blocks open with the tool before the kind and the parameters before the position.
    auto head = [&](const char* comment, const char* type) {
      b.Line(":WORK");
      b.Value("WNo", D(++workNumber_));
      ToolLine(b, c, s_.withoutTool);
      b.Comment(comment);
      b.Text("WType", type);
      b.Line("// Parametri ");
    };
    head("Foro di fresa", "C");
    b.Value("WW1", G(var1));
    ToolLine(b, c, s_.withoutTool);
    b.Line("// Posizione ");
    double v = Position(b, k, Tilted::kMilledHole);
    HeightAndDepth(b, k, v, 1);
    PriorityLines(b, c, false);
    DepthSteps(b, k, v, false);
    // The slot along the hole.
    const double a = var0, bb = var1, cc = var2;
    // How far the slot's centre lies from the hole along the slot's angle. With a = 40 and bb = 8
    // it is (40 - 2) / 2 - 2 = 17, and the slot is 38 long; at angle 0 the shift is 17 in X and 0
    // in Y, at 90 the reverse.
    const double hs = (a - bb / 4) / 2 - bb / 4;
    b.Empty();
    head("Asola", "L");
    b.Value("WAngle", G(c.alphaLav));
    b.Value("WW1", G(a - bb / 4));
    b.Value("WW2", G(cc));
    ToolLine(b, c, s_.withoutTool);
    b.Line("// Posizione ");
    v = Position(b, k, Tilted::kMinusT, std::cos(Rad(c.alphaLav)) * hs, std::sin(Rad(c.alphaLav)) * hs);
    HeightAndDepth(b, k, v, 1);
    PriorityLines(b, c, false);
    // The slot form writes at most one further step, r - s, which matches the single pass given to
    // HeightAndDepth.
    DepthSteps(b, k, v, true);
    b.Empty();
    out += text;
    return {};
  }
  b.Line(":WORK");
  b.Value("WNo", D(++workNumber_));
  if (c.macro == 1) {
    // The mode matters for this macro only; a value other than 10 and 11 is plain drilling.
    const bool deburr = c.mode == 10, tapping = c.mode == 11;
    b.Comment(deburr ? "Deburr" : tapping ? "Tapping" : "Drilling");
    b.Text("WType", deburr ? "B" : tapping ? "T" : "D");
    b.Value("WW1", G(var0));
  } else if (c.macro == 2) {
    b.Comment("Rettangolo");
    b.Text("WType", "R");
    b.Value("WW1", G(var0));
    b.Value("WW2", G(var1));
    b.Value("WW3", G(var2));
  } else {
    b.Comment("Asola");
    b.Text("WType", "L");
    b.Value("WW1", G(var0));
    b.Value("WW2", G(var1));
  }
  ToolLine(b, c, s_.withoutTool);
  b.Line("// Posizione ");
  const double v = Position(b, k, Tilted::kMinusT);
  // The first cut is not counted as a pass, so n steps leave n - 1 of them to subtract.
  HeightAndDepth(b, k, v, k.n - 1);
  b.Line("// Parametri ");
  b.Value("WAngle", G(c.alphaLav));
  PriorityLines(b, c, true);
  DepthSteps(b, k, v, false);
  b.Empty();
  out += text;
  return {};
}

// Can be called directly as well as through WriteKwtHoleWorks, so it checks the step count itself.
// It too appends only a finished block.
std::string KwtWorkFile::WriteKwtBladeWork(std::string& out, const LdaCut& c, const LdaBar& bar) {
  const Work k(c, bar);
  if (k.steps && (k.n < 2 || k.n > kLdaDepthSteps + 1))
    return MachiningRefused(GetMessageText("ERR_ZSPEC_NOTENABLED") + " (StepZ " + D(k.n) + ")", c);
  std::string text;
  Block b(text, 9);
  b.Line(":WORK");
  b.Value("WNo", D(++workNumber_));
  b.Comment("Lama");
  b.Text("WType", "S");
  ToolLine(b, c, s_.withoutTool);
  b.Line("// Posizione ");
  // Dividing by 2000 halves and turns micrometres into millimetres in one go. A length of 300000
  // with maxDrill 100000 gives hl = 100, so the written line is shorter than the cut by maxDrill.
  const double hw = c.vars[1] / 2000.0, hl = (int64_t{c.vars[0]} - c.maxDrill) / 2000.0;
  const double sn = std::sin(Rad(c.alphaLav)), cs = std::cos(Rad(c.alphaLav));
  b.Value("WSide", "7");
  b.Value("WPAngleX", G(k.alpha));
  if (k.t == 0) b.Value("WPAngleZ", "0");
  else b.Value("WPAngleZ", G(k.alpha == 0 || k.alpha == 180 ? -0.0 : -k.t));
  b.Value("WPTransX", G(k.x));
  b.Value("WPTransY", G(k.TransY()));
  b.Value("WPTransZ", G(k.z - k.h));
  // The two ends of the blade line, turned by alphaLav and set off sideways by hw. At angle 0 with
  // hl = 100 and hw = 2 it runs from (-100, -2) to (100, -2).
  b.Value("WX1", G(sn * hw - cs * hl));
  b.Value("WY1", G(-cs * hw - sn * hl));
  b.Value("WX2", G(sn * hw + cs * hl));
  b.Value("WY2", G(sn * hl - cs * hw));
  if (k.t == 0) b.Line("WW1 =-1");
  // The cut is always placed on the free plane of side 7, whose height reference is 0, so depths
  // count from the plane itself.
  const double v = 0;
  HeightAndDepth(b, k, v, k.n - 1);
  b.Line("// Parametri ");
  b.Value("WAngle", "0");
  PriorityLines(b, c, true);
  DepthSteps(b, k, v, false);
  b.Empty();
  out += text;
  return {};
}

}  // namespace compiler
