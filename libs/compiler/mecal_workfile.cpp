/*
 * Turns bar and cut records into the text lines of a MECAL work file. The bar line carries the
 * names, the length, the end-angle type and the section size. A machining is first checked for a
 * form the format can hold, then its angle is brought into -90..90 with the coordinates mirrored
 * to match, and last it is written as one or two lines. Nothing is kept between calls, and a
 * refused machining leaves the output text untouched.
 */
#include "libs/compiler/mecal_workfile.h"

#include <cmath>

#include "core/messages.h"
#include "libs/compiler/workfile_text.h"
#include "platform/numbers.h"

namespace compiler {
namespace {

std::string F2(double v) { return platform::FormatFixed(v, 2); }

// The cut type of a left and right angle pair (whole degrees); -1 when the pair has none.
int CutType(int left, int right) {
  auto column = [](int a) { return a == 45 ? 0 : a == 90 ? 1 : a == 135 ? 2 : -1; };
  // Rows follow the left angle in the order 90, 45, 135, columns the right one in the order 45,
  // 90, 135: left 45 with right 90 is row 1, column 1 and gives type 2.
  const int row = left == 90 ? 0 : left == 45 ? 1 : left == 135 ? 2 : -1;
  const int col = column(right);
  if (row < 0 || col < 0) return -1;
  static const int table[3][3] = {{1, 0, 4}, {3, 2, 8}, {7, 5, 6}};
  return table[row][col];
}

// An angle brought into 0..360 (0 stays, 360 becomes 0).
double Norm(double a) {
  while (a <= 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

// The first tool whose name (first 40 characters) equals the machining's tool exactly.
const QUtensile* MatchTool(const ToolArray& tools, const std::string& drill) {
  // Empty slots are skipped, and the array keeps ownership of the tool returned.
  for (const auto& t : tools)
    if (t && t->name.substr(0, 40) == drill) return t.get();
  return nullptr;
}

}  // namespace

void WriteMclBarLine(std::string& out, const LdaBar& bar) {
  const double left = bar.sx / 100.0, right = bar.dx / 100.0;
  const int type = CutType(static_cast<int>(left), static_cast<int>(right));
  const double wExtent = Mm(int64_t{bar.maxW} - bar.minW), hExtent = Mm(int64_t{bar.maxH} - bar.minH);
  // At 0 or 180 the height extent is written as TK and the width extent as WT; at another rotation
  // the two change places.
  const bool straight = bar.alphaPro == 0 || bar.alphaPro == 180;
  std::string line = "#" + FieldText(bar.name, 20) + " PRF=" + FieldText(bar.serie, 20) + "\\" +
                     FieldText(bar.code, 20) + " LEN=" + F2(Mm(bar.len));
  if (type >= 0) line += " TT=" + std::to_string(type) + " TTSX1=" + F2(left) + " TTDX1=" + F2(right);
  line += " NUM=" + std::to_string(bar.rep) + " TK=" + F2(straight ? hExtent : wExtent) +
          " WT=" + F2(straight ? wExtent : hExtent) + " MY=" + std::to_string(static_cast<int8_t>(bar.gMirror)) +
          " FLD=SN\r\n";
  out += line;
}

std::string WriteMclWorkLines(std::string& out, const ToolArray& tools, const LdaBar& bar, const LdaCut& c,
                              bool keepProfileRotation) {
  // The format has no tool inclination: leaving the machining out would lose it at the machine.
  if (c.angleC != 0) return MachiningRefused(GetMessageText("IDS_5o_ASSE_NON_GESTITO"), c);
  const char* hole = nullptr;
  if (c.macro == 1) {
    const QUtensile* tool = MatchTool(tools, c.drill);
    const int kind = tool ? tool->kind : 0;
    // A tool that is not found counts as kind 0 and still gives HOLE; a kind other than 0, 1 or 4
    // has no word and is refused.
    hole = kind == 1 ? "DRILL" : kind == 4 ? "TAP" : kind == 0 ? "HOLE" : nullptr;
    if (!hole) return MachiningRefused(GetMessageText("IDS_LAVORAZIONE_NON_GESTITA") + " (" + c.drill + ")", c);
  } else if (c.macro < 2 || c.macro > 4) {
    return MachiningRefused(GetMessageText("IDS_LAVORAZIONE_NON_GESTITA"), c);
  }
  const double wExtent = Mm(int64_t{bar.maxW} - bar.minW), hExtent = Mm(int64_t{bar.maxH} - bar.minH);
  const bool turned = bar.alphaPro == 90 || bar.alphaPro == 270;
  const double p = turned ? wExtent : hExtent, q = turned ? hExtent : wExtent;
  double ang = bar.alphaPro;
  if (!keepProfileRotation && bar.gMirror != 0 && turned) ang += 180;
  ang = Norm(ang);
  double a = Norm(c.alpha);
  double x1 = Mm(c.x), y1 = Mm(c.y), z1 = Mm(c.z);
  // Between 90 and 270 the profile is taken as turned by half: Y and Z count from the opposite
  // edges and ANG gains 180. Alpha 135 with p 100 and Y 30 gives Y1 70 and A 45. In the branches
  // below, alpha 45 gives -45 and 315 gives 45.
  if (a > 90 && a < 270) {
    y1 = p - y1;
    z1 = q - z1;
    ang += 180;
    while (ang >= 360) ang -= 360;
    a = 180 - a;
  } else if (a > 0 && a <= 90) {
    a = -a;
  } else if (a >= 270 && a < 360) {
    a = 360 - a;
  }
  // A step count of 3 with a step of 5 mm gives -10; a count of 1 gives 0.
  const double par1 = -(c.stepCount - 1) * Mm(c.step);
  const std::string head = "#" + FieldText(bar.name, 20) + " WRK=";
  auto line = [&](const char* kind, std::initializer_list<double> pars, double x) {
    std::string l = head + kind + " QTA=0 TOOL=" + c.drill + " PAR1=" + F2(par1);
    int k = 2;
    for (double v : pars) l += " PAR" + std::to_string(k++) + "=" + F2(v);
    l += " X1=" + F2(x) + " Y1=" + F2(y1) + " Z1=" + F2(z1) + " H=2 ANG=" + F2(ang) + " A=" + F2(a) + "\r\n";
    return l;
  };
  const double var0 = Mm(c.vars[0]), var1 = Mm(c.vars[1]), var2 = Mm(c.vars[2]);
  switch (c.macro) {
    case 1: out += line(hole, {var0}, x1); break;
    case 2: out += line("RECTANGLE", {var0, var1, var2}, x1); break;
    case 3: out += line("SLOT", {var0, var1}, x1); break;
    default: {
      // With var0 40 and var1 20 the SLOT starts its parameters with 30 and lies 15 from the HOLE,
      // on the negative side when alphaLav is 180.
      const double along = (var0 / 2 - var1 / 4) * (c.alphaLav == 180 ? -1 : 1);
      out += line("HOLE", {var1}, x1) + line("SLOT", {var0 - var1 / 2, var2}, x1 + along);
    }
  }
  return {};
}

}  // namespace compiler
