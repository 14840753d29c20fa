// Turning and tilting the machining head about the current piece, the snapping of head angles
// and the selection flags of the copy commands.
#include "document/current_piece.h"

#include <algorithm>
#include <cmath>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_angles.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"

using document::Presentation;

namespace document {

// The comparison is strict: with a tolerance of 0.5, 89.6 becomes 90 while 89.5 stays as it is. An
// angle of -179.8 also stays, since no negative square angle but -90 is tested.
double SnapAngleWithin(double a, double t) {
  if (std::fabs(a) < t) return 0;
  for (double square : {90.0, 180.0, 270.0, 360.0})
    if (std::fabs(a - square) < t) return square;
  if (std::fabs(a + 90) < t) return -90;
  return a;
}

// Adding 360 first means a small negative angle lands on the far end of the turn: -0.2 becomes
// 359.8 and snaps to 360, not to 0, and -90 comes back as 270. Without cpdata the tolerance is
// 0.5.
double SnapAnglePositive(double angle) {
  const double t = cpdata ? cpdata->CadImportSettings.BAnglePrecision : 0.5;
  return SnapAngleWithin(angle < 0 ? angle + 360 : angle, t);
}

double SnapAngle(double angle) {
  const double t = cpdata ? cpdata->CadImportSettings.CAnglePrecision : 0.5;
  return SnapAngleWithin(angle, t);
}

// The angles are compared exactly, so a head at 89.99 matches no square case and keeps `current`.
// A zero second angle gives side 0 whatever the first angle is.
int WorkingSideFromHead(double first, double second, int current) {
  if ((first == 0 && second == 90) || (first == 180 && second == -90)) return 1;
  if ((first == 0 && second == -90) || (first == 180 && second == 90)) return 2;
  if (second == 0) return 0;
  return current;
}

// Muted machinings are left out before anything is judged. Both flags stay false when no machining
// remains or when one of the rest is a probing.
SelectionFlags ComputeSelectionFlags(const CCAMDoc& doc) {
  std::vector<const QCut*> cuts;
  int guides = 0;
  for (const CyberSpace* o : doc.m_selection) {
    if (o->GetType() == OT_QRLINE) ++guides;
    if (o->GetType() != OT_QCUT) continue;
    const auto* c = static_cast<const QCut*>(o);
    if (!c->IsMuted()) cuts.push_back(c);
  }
  SelectionFlags f;
  if (cuts.empty()) return f;
  if (std::any_of(cuts.begin(), cuts.end(), [](const QCut* c) { return IsProbing(*c); })) return f;
  f.copy = f.copyWithGuide = true;
  // The first machining's depth direction is the measure for the others: one component that
  // differs, or a blade, rules out the plain copy but leaves the copy with guide open.
  const double* z = cuts.front()->depthRepeat.start.dir;
  for (const QCut* c : cuts) {
    const double* d = c->depthRepeat.start.dir;
    if (d[0] != z[0] || d[1] != z[1] || d[2] != z[2] || c->IsBlade()) f.copy = false;
    if (c->position.mode != 0) f.copyWithGuide = false;
    // A machining placed from a guide of kind 2 can be copied with it only when the document still
    // holds that guide and no more than one guide is selected.
    const CyberSpace* ref = c->position.start.reference;
    if (ref && ref->GetType() == OT_QRLINE && static_cast<const QRLine*>(ref)->kind == 2 &&
        (doc.FindObjectIndex(ref) < 0 || guides > 1))
      f.copyWithGuide = false;
  }
  return f;
}

}  // namespace document

namespace {

bool TurnsThePiece(int machineType) { return machineType == 13 || machineType == 17; }

bool HeadModeAllowed(int f) { return f == 0 || f == 1 || f == 2 || f == 17 || f == 18; }

// 0 .. 360, both ends kept.
double IntoTurn(double a) {
  while (a > 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

}  // namespace

QCut* CCAMDoc::CurrentMachining() const {
  return m_pSelectedObject && m_pSelectedObject->GetType() == OT_QCUT ? static_cast<QCut*>(m_pSelectedObject)
                                                                       : nullptr;
}

// The caller must have checked m_currentBar, which is dereferenced here. The bar's default side is
// updated even when no machining is selected.
void CCAMDoc::HeadAnglesToCurrentObject() {
  QBar& bar = *m_currentBar;
  bar.defaultSide = document::WorkingSideFromHead(m_head.angle1, m_head.angle2, bar.defaultSide);
  if (QCut* cut = CurrentMachining()) {
    cut->alpha = m_head.angle1;
    cut->beta = m_head.angle2;
    cut->UpdateAxisDirections(false);
    cut->sideCode = bar.defaultSide;
    // The old shape leaves the display before CompileCut rebuilds it from the new angles, and the
    // result is shown afterwards.
    Present(Presentation::RemoveObject, cut);
    m_shapes.CompileCut(*cut);
    Present(Presentation::ShowObject, cut);
  }
}

// Returns 1 when the head was turned and 0 when the turn was refused. An absolute call passes the
// wanted angle on unchanged, while a relative one may have its step shortened.
int CCAMDoc::RotatePiece(int relative, int freeStep, double angle) {
  QBar* bar = m_currentBar;
  if (!HeadModeAllowed(m_nFunction) || !bar || !m_head.present) return 0;
  if (!settings.enableC && bar->defaultSide != 0) return 0;
  if (!bar->doc) bar->doc = this;
  if (!IsSelectedGuideFree()) return 0;
  const int type = settings.machineType;
  const double t = document::SectionTurn(bar);
  const double minB = t + settings.minB, maxB = t + settings.maxB;
  while (m_head.angle1 > 360) m_head.angle1 -= 360;
  const double h = m_head.angle1;
  // The target angle measured from the section's own turn, brought into one turn: a head at 350
  // turned by 20 on an unturned section gives 10.
  const double r = IntoTurn((relative ? h + angle : angle) - t);
  const bool current = m_pSelectedObject != nullptr;
  const bool holdsCut = CurrentMachining() != nullptr;
  double step = angle;
  // A head with a full turn of travel skips these limits, except on machine type 7.
  if (std::fabs(maxB - minB) < 360 || type == 7) {
    if (!relative) {
      if (!TurnsThePiece(type) && t + angle == 90) SetPieceRotation(false, 0);
      if (type == 7 && current && holdsCut && (angle == 90 || angle == 0 || angle == 180)) return 0;
      if (current && !settings.enableB) return 0;
      if (holdsCut && angle == 90) return 0;
      if (angle < minB || angle > maxB) return 0;
    } else {
      if (!TurnsThePiece(type) && r == 90) SetPieceRotation(false, 0);
      if (type == 7) {
        if (!current && (r < 0 || r > 180)) SetPieceRotation(false, 0);
        if (current && !holdsCut && (r < 0 || r > 180)) return 0;
        if (current && holdsCut && !(r > 180 && r < 360)) return 0;
      } else {
        // Without freeStep the turn stops at the limit instead of being refused: from 80, a step
        // of 20 with maxB at 90 becomes 10.
        if (!freeStep) step = std::clamp(h + angle, minB, maxB) - h;
        // Tested after the clamp, so a step that the limits cut to 0 still passes.
        if (type == 8 && holdsCut && step != 0 && step != 180) return 0;
      }
    }
  }
  if (!RotateHeadWithPiece(relative != 0, step)) return 0;
  HeadAnglesToCurrentObject();
  return 1;
}

int CCAMDoc::SetPieceRotation(bool relative, double degrees) {
  QBar* bar = m_currentBar;
  if (!HeadModeAllowed(m_nFunction) || !bar || !m_head.present) return 0;
  if (!bar->doc) bar->doc = this;
  if (m_pSelectedObject && m_pSelectedObject->GetType() == OT_QRLINE) return 0;
  const int type = settings.machineType;
  if (type == 7 && CurrentMachining()) return 0;
  // fmod keeps the sign, so 450 becomes 90 and -450 becomes -90.
  double second = std::fmod(relative ? m_head.angle2 + degrees : degrees, 360.0);
  if (TurnsThePiece(type)) {
    if (second > 180) second -= 360;
    if (second < -180) second += 360;
  } else if (second > 90 || second < -90) {
    // A tilt beyond 90 is replaced by its opposite while the first angle is mirrored: 120 with a
    // first angle of 30 becomes -60 with 150.
    second += second > 90 ? -180 : 180;
    m_head.angle1 = 180 - m_head.angle1;
    if (QCut* cut = CurrentMachining()) {
      // This alpha serves EvaluateLav; HeadAnglesToCurrentObject at the end writes m_head.angle1
      // over it.
      cut->alpha = IntoTurn(cut->alpha - 180);
      if (cut->alpha == 360) cut->alpha = 0;
      cut->EvaluateLav(0);
    }
  }
  m_head.angle2 = second;
  // The C box: on a head square to the section only some machines show the angle.
  const double square = m_head.angle1 - document::SectionTurn(bar);
  const bool autoC = type == 2 || type == 16;
  if (square != 90 || ((autoC || TurnsThePiece(type)) && settings.forceCAxis)) {
    // With the C axis forced on a square head, types 2 and 16 take 90 or -90 by the sign, so 35
    // becomes 90. Zero stays and is shown as AUTO.
    if (square == 90 && autoC && second != 0) m_head.angle2 = second = second > 0 ? 90 : -90;
    SetRibbonText(document::ID_ANGOLO_C, square == 90 && autoC && second == 0 ? "AUTO" : AngleText(second));
  }
  HeadAnglesToCurrentObject();
  return 1;
}

void CCAMDoc::UpdateSelectionFlags() {
  const document::SelectionFlags f = document::ComputeSelectionFlags(*this);
  m_bCopyFlag = f.copy;
  m_bCopyWithGuideFlag = f.copyWithGuide;
}

// The display calls need the selection, so it is cleared last. m_pSelectedObject is left as it
// was.
void CCAMDoc::RefreshObjectsDisplay() {
  for (CyberSpace* o : m_selection) {
    if (o->GetType() == OT_QCUT) Present(document::Presentation::ShowObject, o);
    else if (o->GetType() == OT_QRLINE) Present(document::Presentation::RemoveObject, o);
  }
  m_selection.clear();
}
