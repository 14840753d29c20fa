/*
 * Turns three picked vertices into a blade cut: the first two give the cut's line, the third its
 * plane and height. Reset arms the picking, Pick counts the points, and the third one runs Build,
 * which squares them, places a new reference at the middle of the line and works out the sizes,
 * the head angles and the blade's turn. Resize, ChooseDirection and SwapSide then alter that same
 * cut. `pointsDone` tells them whether there is a cut to show, and `resizeApplied` decides whether
 * Next may leave the page.
 */
#include "wizard/three_point_blade.h"

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>

#include <cmath>

#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"

namespace wizard {

namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;
constexpr uint32_t kCornerBits = BLADE_AT_ORIGIN | BLADE_ALONG_Y | BLADE_BEFORE_ORIGIN | BLADE_BEFORE_X;
constexpr int kFeatureNoPath = 4;
constexpr uint32_t kAnchorBits = 7u << 3;

// A component that is practically zero beside two that are not.
double Clean(double v, double a, double b) {
  return std::fabs(v) < 1e-8 && std::fabs(a) > 1e-4 && std::fabs(b) > 1e-4 ? 0 : v;
}

// Whether `v` equals `w` within a thousandth (the truncated difference is 0).
bool Near(double v, double w) { return static_cast<long long>(1000 * (v - w)) == 0; }

// With Units set the typed figure is taken as inches, so 2 gives 50.8; without runtime data it
// stays as typed.
double Typed(const std::string& text) {
  const double v = platform::ParseReal(platform::Trim(text));
  return cpdata && cpdata->Units ? v * 25.4 : v;
}

void Unanchor(Vector& v) {
  v.offset = 0;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~kAnchorBits;
}

}  // namespace

// Expects a unit normal in the bar's frame. (0,0,1) gives 0 and 0, (0,1,0) gives 90 and 0; along
// the bar, (1,0,0), atan2 has nothing to work on and the first angle is set to 90, the second
// being 90. The first angle runs from -90 to 270.
void HeadAnglesFromNormal(const gp_Vec& normal, double& first, double& second) {
  const double x = Clean(normal.X(), normal.Y(), normal.Z());
  const double y = Clean(normal.Y(), normal.X(), normal.Z());
  const double z = Clean(normal.Z(), normal.X(), normal.Y());
  first = 90 + ((y == 0 && z == 0) ? 0 : std::atan2(-z, y) * kDeg);
  // Rounding can carry x just past 1, where asin would give NaN, hence the clamp.
  second = std::asin(std::max(-1.0, std::min(1.0, x))) * kDeg;
  if (std::fabs(second) < 1e-9) second = 0;
}

std::string ThreePointBladePage::Title() const { return GetMessageText("IDS_CONFIG_LAV"); }

void ThreePointBladePage::Say(const char* key, int breaks) {
  prompt += GetMessageText(key);
  for (int i = 0; i < breaks; ++i) prompt += "\r\n";
}

// Coming back with the points done keeps them and the cut, but clears the flag so that Next
// applies the resize once more.
void ThreePointBladePage::Load() {
  resizeApplied = false;
  if (!pointsDone) Reset();
}

void ThreePointBladePage::Reset() {
  count = 0;
  left = right = bottom = top = "0";
  resizeEnabled = false;
  nextEnabled = false;
  CCAMDoc& doc = Doc();
  doc.SetFunction(FUNCTION_PICK);
  doc.m_nSnapMode = doc.m_nSelectionFilter = 16;
  // The cut stays muted and out of view while points are picked; Build shows it again once the
  // angles are accepted.
  Cut().muted = 1;
  doc.Present(document::Presentation::RemoveObject, &Cut());
  prompt.clear();
  Say("IDS_SELEZIONARE_LINEA", 1);
  Say("IDS_SEL_LINEVERTEX1", 1);
}

// Makes the corner at p2 a right angle by sliding along the line. With p1 (0,0) and p2 (10,0), a
// p3 at (14,5) moves p2 to (14,0), while a p3 at (7,5) is itself moved to (10,5). The line is
// never shortened.
void ThreePointBladePage::Square() {
  gp_Vec a(p1, p2);
  const gp_Vec b(p2, p3);
  const gp_Vec u = a.Normalized();
  const double s = u.Dot(b);
  if (s > 0) p2 = p1.Translated(u * (a.Magnitude() + s));
  else if (s < 0) p3 = p3.Translated(u * -s);
}

// `count` is the number of the point being given; a refused point sets it back so that the same
// one is picked again.
void ThreePointBladePage::Pick(const gp_Pnt& vertex) {
  ++count;
  if (count == 1) {
    p1 = vertex;
    Say("IDS_SEL_LINEVERTEX2", 2);
  } else if (count == 2) {
    if (static_cast<long long>(10000 * p1.Distance(vertex)) == 0) {
      count = 1;
      Say("IDS_NOT_VALID_PNT", 1);
      Say("IDS_SEL_LINEVERTEX2", 1);
      return;
    }
    p2 = vertex;
    Say("IDS_SEL_OTHER_VERTEX", 2);
  } else if (count == 3) {
    p3 = vertex;
    const gp_Vec a(p1, p2), b(p2, p3);
    const char* refusal = nullptr;
    if (a.Magnitude() < 0.001 || b.Magnitude() < 0.001) refusal = "IDS_PUNTO3_GIA_SELEZIONATO";
    else if (a.IsParallel(b, 1e-12)) refusal = "IDS_PUNTO3_ALLINEATO";
    if (refusal) {
      count = 2;
      platform::Ui().MessageBox(GetMessageText(refusal), "", platform::MB_OK);
      return;
    }
    // On a refusal Build has already called Reset, so the page must not enable Next below.
    if (!Build()) return;
  } else if (count == 4) {
    if (p1.Distance(p2) < 0.001 || p2.Distance(p3) < 0.001) {
      count = 2;
      platform::Ui().MessageBox(GetMessageText("IDS_PUNTO3_NON_VALIDO"), "", platform::MB_OK);
      return;
    }
    Square();
    Doc().SetFunction(FUNCTION_LAV_NO_INPUT);
  } else {
    count = 4;
  }
  nextEnabled = true;
}

QPoint3d* ThreePointBladePage::NewReference(const gp_Pnt& at) {
  // The view's axes are changed to the bar's here: view (100, -20, 30) becomes (100, 30, 20).
  QBar* bar = Doc().m_currentBar;
  auto* point = new QPoint3d(bar, at.X(), at.Z(), -at.Y());
  QCut& cut = Cut();
  Unanchor(cut.offsetW);
  Unanchor(cut.offsetH);
  sheet_.Rereference({&cut.offsetW, &cut.offsetH, &cut.position.start}, point);
  cut.position.start.SetFromText("0", false);
  reference_ = point;
  return point;
}

void ThreePointBladePage::SetDimensions(double w, double h) {
  QCut& cut = Cut();
  if (LavParam* p = cut.FindParam("W")) p->type = 1, p->value = w;
  if (LavParam* p = cut.FindParam("H")) p->type = 1, p->value = h;
  cut.valueTexts[0] = platform::Format("%lf", w).substr(0, 31);
  cut.valueTexts[1] = platform::Format("%lf", h).substr(0, 31);
}

bool ThreePointBladePage::Build() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  gp_Vec a(p1, p2);
  const gp_Vec b(p2, p3);
  // Taken before Square, which is harmless: the points slide along the line within the plane, so
  // the normal keeps its direction.
  const gp_Vec n = a.Crossed(b).Normalized();
  Square();
  resizeEnabled = true;
  if (cut.position.mode == -1) {
    cut.position.mode = 0;
    cut.sectionRepeat.mode = 0;
  }
  NewReference(p1.Translated(gp_Vec(p1, p2) / 2));
  SetDimensions(p1.Distance(p2), p2.Distance(p3));
  cut.bladeMargin = 3.0;
  cut.cutFlags &= ~kCornerBits;
  cut.EvaluateLav(0);
  const bool noPath = cpdata && (cpdata->MachineDescription.Features & kFeatureNoPath);
  cut.passModes[0] = noPath ? 0 : (cpdata ? cpdata->Percorso : 1);
  cut.bladeArrowCode = direction;
  doc.SetFunction(FUNCTION_LAV_NO_INPUT);
  pointsDone = true;
  resizeApplied = true;

  double a1 = 0, a2 = 0;
  // The normal in the bar's frame: the view's (x, y, z) is the bar's (x, -z, y).
  HeadAnglesFromNormal(gp_Vec(n.X(), n.Z(), -n.Y()), a1, a2);
  LavParam* alpha = cut.FindParam("ALPHALAV");
  const double rotation = alpha ? alpha->value : 0;
  const int type = doc.settings.machineType;
  const char* refusal = nullptr;
  if (type == 1) {
    const bool square = Near(a1, 0) || Near(a1, 180);
    const bool quarter = Near(rotation, 0) || Near(rotation, 90) || Near(rotation, 180) || Near(rotation, 270);
    if (!square || !quarter) refusal = "IDS_LUNESTA_BLADE_ANGLE_NOT_ENABLED";
  } else if (cpdata && cpdata->MachineDescription.EnableC == 0) {
    if (a2 != 0 && (std::fabs(a2) != 90 || (a1 != 0 && a1 != 180))) refusal = "IDS_WORK_ANGLE_NOT_ENABLED";
  }
  if (refusal) {
    platform::Ui().MessageBox(GetMessageText(refusal), "", platform::MB_OK);
    pointsDone = false;
    Reset();
    return false;
  }
  // The blade's turn in its plane: from the line's perpendicular to the head's X direction.
  const gp_Vec xTurned = gp_Vec(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), a2 / kDeg);
  const double g = gp_Vec(p2, p3).AngleWithRef(xTurned, n) * kDeg;
  double c = -(g + 90);
  // With the first angle at a quarter turn the tilt a2 is moved into the blade's own turn, and the
  // head's second angle depends on the half of the bar: for a length of 6000, a reference at 1000
  // gives -90, one at 4000 gives 90.
  if (Near(a1, -90) || Near(a1, 270) || Near(a1, 90) || Near(a1, -270)) {
    c = Near(a1, -90) || Near(a1, 270) ? c - a2 : c + a2;
    a2 = doc.m_currentBar->L() / 2 > reference_->x ? -90 : 90;
  }
  double alphaLav = TruncateReal(c, 0);
  const QProfileBase* profile = doc.m_currentBar->profile;
  const bool turned = profile && profile->rotation != 0;
  const double low = turned ? 180 : 0;
  // Each half turn of the head mirrors the blade's turn. On an unturned profile, a1 -30 with a
  // turn of 20 becomes 150 with 160.
  if (a1 < low) a1 += 180, alphaLav = 180 - alphaLav;
  if (a1 >= low + 180) a1 -= 180, alphaLav = 180 - alphaLav;
  cut.alpha = a1;
  cut.beta = a2;
  if (alpha) alpha->value = alphaLav;
  cut.SaveDefaultValues();
  doc.m_head.angle1 = a1;
  doc.m_head.angle2 = a2;
  doc.m_nSnapMode = doc.m_nSelectionFilter = 0;
  cut.muted = 0;
  cut.UpdateAxisDirections(false);
  // Evaluated a second time because the angles and the turn were set after the first.
  cut.EvaluateLav(0);
  doc.Present(document::Presentation::ShowObject, &cut);
  prompt.clear();
  return true;
}

// Works from the picked points, not from the last size, so applying it twice does not add up. On a
// line of 100, left 10 and right 30 give a width of 140 and move the middle by 10 towards p2.
void ThreePointBladePage::Resize() {
  if (!pointsDone) return;
  const double l1 = Typed(left), l2 = Typed(right), s1 = Typed(bottom), s2 = Typed(top);
  const gp_Vec a(p1, p2), b(p2, p3);
  const gp_Vec n = a.Crossed(b).Normalized();
  const gp_Vec u = a.Normalized();
  gp_Pnt m = p1.Translated(a / 2 + u * ((l2 - l1) / 2));
  // This direction points away from p3, so `bottom` lowers the line as well as adding to the
  // height, whereas `top` adds to the height alone.
  if (std::fabs(s1) > 0) m.Translate(a.Crossed(n).Normalized() * s1);
  NewReference(m);
  SetDimensions(p1.Distance(p2) + l1 + l2, p2.Distance(p3) + s1 + s2);
  Cut().EvaluateLav(0);
  Doc().Present(document::Presentation::ShowObject, &Cut());
  resizeApplied = true;
}

void ThreePointBladePage::ChooseDirection(int index) {
  direction = index;
  Cut().bladeArrowCode = index;
  if (pointsDone) Doc().Present(document::Presentation::ShowObject, &Cut());
}

void ThreePointBladePage::SwapSide() {
  QCut& cut = Cut();
  if (cut.alpha != 0 && cut.alpha != 180 && cut.alpha != -180) return;
  cut.alpha = 180 - cut.alpha;
  // The same mirroring as in Build: a turn of 30 becomes 150.
  if (LavParam* a = cut.FindParam("ALPHALAV")) a->value = 180 - a->value;
  cut.EvaluateLav(0);
  Doc().m_head.angle1 = cut.alpha;
  Doc().m_head.angle2 = cut.beta;
  if (pointsDone) Doc().Present(document::Presentation::ShowObject, &cut);
}

Leave ThreePointBladePage::Next() {
  CCAMDoc& doc = Doc();
  if (doc.m_nFunction != FUNCTION_LAV && doc.m_nFunction != FUNCTION_LAV_NO_INPUT) return Leave::Stay;
  QCut& cut = Cut();
  cut.bladeArrowCode = direction;
  if (doc.settings.machineType == 1) {
    LavParam* alpha = cut.FindParam("ALPHALAV");
    if (alpha) {
      // Brought into one turn before the tests below, so that 360 is recognised as 0 and -180 as
      // 180.
      if (alpha->value < 0) alpha->value += 360;
      else if (alpha->value >= 360) alpha->value -= 360;
      if (alpha->value == 0 || alpha->value == 180) {
        const auto at = cut.NewCurrentPnt3d();
        const LavParam* h = cut.FindParam("H");
        const bool corner = cut.cutFlags & (BLADE_AT_ORIGIN | BLADE_BEFORE_X);
        // With a corner flag set the height is taken off first: y 40 and H 50 give -10, which is
        // refused.
        const double second = (at ? at->y : 0) - (corner && h ? h->value : 0);
        if (second <= 0) {
          platform::Ui().MessageBox(GetMessageText("IDS_COMPLETE_CUTS_NOT_POSSIBLE"), "", platform::MB_OK);
          return Leave::Stay;
        }
      }
    }
  }
  if (resizeApplied) return Leave::Go;
  // The resize typed last is applied and shown before the page goes on.
  Resize();
  // Set here too, since Resize returns early without points; the next press can then leave.
  resizeApplied = true;
  nextEnabled = true;
  return Leave::Stay;
}

}  // namespace wizard
