// Working side (front, rear) and section turn (0, 180 degrees) of the current piece.
#include <cmath>

#include "document/cam_doc.h"
#include "document/doc_angles.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"

using document::Presentation;
using document::SectionTurn;

namespace {

// On these two machine types Side turns the piece itself; on the others it sets the head angles
// instead.
bool TurnsThePiece(int machineType) { return machineType == 13 || machineType == 17; }

}  // namespace

bool CCAMDoc::RotatePiece(double degrees) {
  if (!RotatePiece(0, 0, degrees)) return false;
  UpdateAllViewsEx(nullptr, document::kHintAll);
  return true;
}

// With relative, a is a step added to angle1; otherwise it is the new angle1. The result is 0 only
// when there is neither a head nor a profile.
int CCAMDoc::RotateHeadWithPiece(bool relative, double a) {
  const bool hasProfile = m_currentBar && m_currentBar->profile;
  if (!m_head.present) return hasProfile ? 1 : 0;
  double first = a;
  if (relative) {
    // Without a profile the piece is taken as not turned.
    const bool quarter = SectionTurn(m_currentBar) + m_head.angle1 == 270;
    // The sum is 270 for instance with a section turn of 180 and angle1 at 90. There a positive
    // step only sets reversed and a negative one only clears it: a becomes 0, so angle1 keeps its
    // 90 and the second test cannot undo the first.
    if (quarter && !m_head.reversed && a > 0) m_head.reversed = true, a = 0;
    if (quarter && m_head.reversed && a < 0) m_head.reversed = false, a = 0;
    first = a + m_head.angle1;
  } else if (const int t = settings.machineType; t == 7 || t == 8 || t == 16) {
    // 270 and -90 are the same direction, so on these machine types the way the angle is written
    // decides reversed. Other angles leave it as it was.
    if (a == 270) m_head.reversed = false;
    if (a == -90) m_head.reversed = true;
  }
  m_head.angle1 = first;
  return 1;
}

namespace {

void Side(CCAMDoc& doc, int side) {
  doc.app.editedRibbonBox = -1;
  // Functions 1 to 9 block the command. From 10 up it only redraws, because the next test lets
  // through values below 10 alone.
  if (doc.m_vBar.empty() || (doc.m_nFunction >= 1 && doc.m_nFunction <= 9)) return;
  if (doc.m_nFunction < 10 && doc.m_head.present) {
    const int turn = SectionTurn(doc.m_currentBar);
    const bool rear = side == 2;
    if (TurnsThePiece(doc.settings.machineType)) {
      if (doc.app.shift) {
        doc.RotatePiece(turn);
        doc.SetPieceRotation(false, turn + (rear ? -90 : 90));
      } else {
        // For the rear side with a section turn of 0 this turns by 180 and sets the rotation to
        // 90; with shift held the pair is 0 and -90.
        doc.RotatePiece(turn + 180);
        doc.SetPieceRotation(false, turn + (rear ? 90 : -90));
      }
    } else {
      doc.m_head.angle1 = 0;
      doc.m_head.angle2 = rear ? -90 : 90;
    }
    doc.m_currentBar->defaultSide = side;
  }
  doc.RedrawCurrentObject(0, true, document::kHintEditedChanged);
}

}  // namespace

void CCAMDoc::OnRear() { Side(*this, 2); }
void CCAMDoc::OnFront() { Side(*this, 1); }

// Acts only on a piece turned by 180, the opposite condition to OnRotate180. pieceTurn is cleared
// before RotatePiece here and set after it there, so keep the two orders apart.
void CCAMDoc::OnRotateToZero() {
  if (!m_currentBar || !m_currentBar->profile || SectionTurn(m_currentBar) != 180) return;
  UpdateAllViewsEx(nullptr, document::kHintTurnStarts);
  m_currentBar->profile->pieceTurn = 0;
  RotatePiece(m_head.angle1 - 180);
  const int side = m_currentBar->defaultSide;
  // Sides 1 and 2 go through SetPieceRotation, with 180 when angle2 is -90 and -180 otherwise. For
  // another side the head is mirrored: 90 becomes -90.
  if (side == 1 || side == 2) SetPieceRotation(false, m_head.angle2 == -90 ? 180 : -180);
  else m_head.angle2 = -m_head.angle2;
  if (settings.showClamps) Present(Presentation::ShowClamps);
  Present(Presentation::DrawAxes);
  UpdateAllViewsEx(nullptr, document::kHintAxesRedrawn);
  UpdateAllViewsEx(nullptr, document::kHintHeadAtRest);
  RedrawCurrentObject(0, true, document::kHintEditedChanged);
}

void CCAMDoc::OnRotate180() {
  if (!m_currentBar || !m_currentBar->profile || SectionTurn(m_currentBar) != 0) return;
  UpdateAllViewsEx(nullptr, document::kHintTurnStarts);
  RotatePiece(m_head.angle1 + 180);
  m_currentBar->profile->pieceTurn = 180;
  const int side = m_currentBar->defaultSide;
  // Unlike OnRotateToZero, angle2 keeps its sign on the machine types that turn the piece when the
  // side is neither 1 nor 2.
  if (side == 1 || side == 2) SetPieceRotation(false, m_head.angle2 == -90 ? 180 : -180);
  else if (!TurnsThePiece(settings.machineType)) m_head.angle2 = -m_head.angle2;
  if (settings.showClamps) Present(Presentation::ShowClamps);
  Present(Presentation::DrawAxes);
  UpdateAllViewsEx(nullptr, document::kHintAxesRedrawn);
  UpdateAllViewsEx(nullptr, document::kHintHeadAtRest);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}
