/*
 * Computes a back-and-forth tool path over an arc of the piece and stores it as the machining's
 * moves. Leaving takes two steps: Next checks the texts, builds the path and stays on the page
 * with Finish enabled, and Finish then closes it. Changed and Load reverse that switch, so the
 * path has to be computed again.
 */
#include "wizard/facing_page.h"

#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/cmachpath.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"

namespace wizard {

namespace {
constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr double kSpeed = 100;
double Real(const std::string& text) { return platform::ParseReal(platform::Trim(text)); }
}  // namespace

std::string FacingPage::Title() const { return GetMessageText("RIB_SPIANATURA_CILINDRICA"); }

void FacingPage::Load() {
  nextEnabled = true;
  finishEnabled = false;
  // The defaults are filled in once and not while an existing machining is edited; the button
  // states above are reset on each entry.
  if (filled_ || sheet_.Editing()) return;
  filled_ = true;
  axis = 0;
  radius = "30.0";
  start = "-90";
  end = "0";
  // Starting with the tool's diameter as width gives a single pass.
  width = platform::FormatGeneral(Cut().tools[0].diameter, 6);
  overlap = 1;
}

void FacingPage::Changed() {
  nextEnabled = true;
  finishEnabled = false;
}

Leave FacingPage::Next() {
  const double r = Real(radius), a0 = Real(start), a1 = Real(end), w = Real(width);
  QCut& cut = Cut();
  // The conditions below are tried in order and only the first failure is reported; the !(v > 0)
  // form refuses NaN as well.
  const double d = cut.tools[0].diameter;
  // A tool without diameter would give passes without end.
  const char* refusal = !(r > 0)     ? "IDS_INSERT_VALID_RADIUS"
                        : a0 == a1   ? "IDS_INSERT_VALID_ANG_RANGE"
                        : !(w > 0)   ? "IDS_INSERT_VALID_WIDTH"
                        : !(d > 0)   ? "ERR_TOOL_DIAM_ZERO"
                                     : nullptr;
  if (refusal) {
    platform::Ui().MessageBox(GetMessageText(refusal), "", platform::MB_OK);
    return Leave::Stay;
  }
  int passes = 1;
  double step = 0;
  if (d < w) {
    const int g = 10 / (10 - std::clamp(overlap, 0, 9));
    passes = std::max(1, static_cast<int>(w / (d / g)));
    step = w / passes;
  }
  if (CMachPath* path = cut.Lav.machPath.get()) {
    // Next can run repeatedly; without clearing, the new moves would be appended to the old path.
    path->moves.clear();
    // Whole degrees from start to end, the odd passes back; none for a start past the end.
    const int degrees = a1 >= a0 ? static_cast<int>(std::floor(a1 - a0 + 1e-9)) : -1;
    // From -90 to 0 each pass has 91 moves. The first runs up to 0 and the second starts there and
    // returns to -90, shifted by one step.
    for (int k = 0; k < passes; ++k)
      for (int i = 0; i <= degrees; ++i) {
        const double a = k % 2 == 0 ? a0 + i : a1 - i;
        MachPathMove m;
        m.kind = 1;
        m.end[0] = k * step;
        // Axis 0 stores the angle itself and ignores the radius; otherwise the move is a point on
        // the circle, with radius 30 (30, 0) at 0 degrees and (0, -30) at -90.
        if (axis == 0) {
          m.end[2] = a;
        } else {
          m.end[1] = r * std::cos(a * kRad);
          m.end[2] = r * std::sin(a * kRad);
        }
        m.value5 = kSpeed;
        path->moves.push_back(m);
      }
  }
  CCAMDoc& doc = Doc();
  // Turns the piece to the start angle: -90 gives 0.
  doc.RotatePiece(a0 + 90);
  doc.SetPieceRotation(false, 0);
  cut.UpdateAxisDirections(false);
  doc.UpdateAllViewsEx(nullptr, 0);
  nextEnabled = false;
  finishEnabled = true;
  return Leave::Stay;
}

// Besides a computed path, the document must still be in the machining function.
Leave FacingPage::Finish() {
  return finishEnabled && Doc().m_nFunction == FUNCTION_LAV ? Leave::Go : Leave::Stay;
}

}  // namespace wizard
