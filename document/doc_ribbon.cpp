// The ribbon's boxes of the piece length, the cut angles and the head angles, and the buttons
// that put the head on one face of the profile.
#include <cmath>

#include "document/cam_doc.h"
#include "document/doc_angles.h"
#include "document/doc_edit_limits.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"

using namespace document;

namespace {

// The number a box holds, 0 when it holds none.
bool PositiveNumber(const std::string& text, double& value) {
  // The value is written even when the result is false, so a caller may use it only after true;
  // zero, negative numbers and NaN all give false.
  value = platform::ParseRealPrefix(text);
  return !text.empty() && value > 0;
}

// The comparison is exact and relative to the section: with a section turn of 30 the head is
// vertical at angle1 = 120.
bool Vertical(const CCAMDoc& doc) { return doc.m_head.angle1 - SectionTurn(doc.m_currentBar) == 90; }

}  // namespace

// The degree sign is appended as the single byte 0xB0, which is not valid text in every code page;
// with the chinese setting the number stands alone.
std::string CCAMDoc::AngleText(double degrees) const {
  std::string text = platform::FormatFixed(degrees, 2);
  if (!settings.chinese) text += '\xB0';
  return text;
}

// With `unit` set the box holds inches while the piece keeps millimetres: 10 typed is checked and
// stored as 254. The work is skipped while another function is active, since it rebuilds the
// piece.
void CCAMDoc::OnLengthChange() {
  if (!m_currentBar || m_nFunction != FUNCTION_NONE) return;
  const std::string typed = RibbonText(ID_LENGTH);
  double value = platform::ParseRealPrefix(typed);
  // A length out of range (NaN included) changes nothing, not even the undo list.
  if (!typed.empty() && !(value <= 0) &&
      !CheckTypedValue(TypedField::PieceLength, settings.unit ? value * 25.4 : value, settings.unit != 0, typed)) {
    // The refused text is replaced by the stored length, converted back to the unit of the box.
    SetRibbonText(ID_LENGTH, platform::FormatGeneral(settings.unit ? m_currentBar->length / 25.4 : m_currentBar->length));
    app.editedRibbonBox = -1;
    return;
  }
  PushUndo("LENGTH_CHANGE");
  if (!PositiveNumber(typed, value)) return;
  if (settings.unit) value *= 25.4;
  // The rebuild is costly, so retyping the present length changes neither the piece nor the
  // modified flag.
  if (value != m_currentBar->length) {
    ScopedBusy busy;
    m_currentBar->length = value;
    m_dProfileTestLength = value;
    // The machinings follow the new length before their solids are built again.
    for (QCut* c : m_currentBar->cuts) c->EvaluateLav(0);
    RicostruisciPezzo();
    SetModifiedFlag(true);
  }
  app.editedRibbonBox = -1;
}

// Handles the four end angle boxes: the command id picks the field of the current piece and the
// name of the undo step. Empty, zero or negative text leaves before anything is touched.
void CCAMDoc::OnAngleChange(int commandId) {
  if (!m_currentBar || m_nFunction != FUNCTION_NONE) return;
  double value;
  const std::string typed = RibbonText(commandId);
  if (!PositiveNumber(typed, value)) return;
  double* angle = nullptr;
  const char* description = "";
  switch (commandId) {
    case ID_ANG1SX: angle = &m_currentBar->endAngle1, description = "ANG1SX_CHANGE"; break;
    case ID_ANG1DX: angle = &m_currentBar->endAngle2, description = "ANG1DX_CHANGE"; break;
    case ID_ANG2SX: angle = &m_currentBar->endAngle3, description = "ANG2SX_CHANGE"; break;
    case ID_ANG2DX: angle = &m_currentBar->endAngle4, description = "ANG2DX_CHANGE"; break;
    default: return;
  }
  if (!CheckTypedValue(TypedField::CutAngle, value, false, typed)) {
    SetRibbonText(commandId, platform::FormatGeneral(*angle));
    app.editedRibbonBox = -1;
    return;
  }
  // The undo step comes before the write so that it holds the old angle. `angle` points into the
  // current piece, so that object must stay in place across this call.
  PushUndo(description);
  if (value != *angle) {
    ScopedBusy busy;
    *angle = value;
    SetModifiedFlag(true);
    RicostruisciPezzo();
  }
  app.editedRibbonBox = -1;
}

// The box counts from the vertical head, so 0 typed means 90 relative to the section. The limits
// apply to that relative angle, and the section turn is added only afterwards.
void CCAMDoc::OnAngoloB() {
  const std::string typed = RibbonText(ID_ANGOLO_B);
  if (!CheckTypedValue(TypedField::HeadAngle, platform::ParseRealPrefix(typed), false, typed)) {
    // Cleared first, because UpdateRibbonBoxes leaves the box being edited alone and the refused
    // text would stay.
    app.editedRibbonBox = -1;
    UpdateRibbonBoxes();
    return;
  }
  double value = platform::ParseRealPrefix(typed) + 90;
  // Less than a full turn of travel clamps: with limits 0 and 180, typing 120 gives 210, cut to
  // 180, and the box then shows 90. With a full turn the angle wraps instead: with limits -180 and
  // 180, 210 becomes -150.
  if (settings.maxB - settings.minB != 360) {
    value = std::clamp(value, settings.minB, settings.maxB);
  } else if (value > settings.maxB) {
    value -= 360;
  } else if (value < settings.minB) {
    value += 360;
  }
  RotatePiece(value + SectionTurn(m_currentBar));
  // The box shows the angle as it now stands, brought back into one turn.
  SetRibbonText(ID_ANGOLO_B, AngleText(Wrap180(value - 90)));
  RedrawCurrentObject(0, true, kHintEditedChanged);
}

// What a typed angle becomes depends on the machine type and on whether the head is vertical: some
// cases snap to quarter turns, one caps at 180, and the rest take the value as it is.
void CCAMDoc::OnAngoloC() {
  const std::string typed = RibbonText(ID_ANGOLO_C);
  double v = platform::ParseRealPrefix(typed);
  if (!CheckTypedValue(TypedField::HeadAngle, v, false, typed)) {
    app.editedRibbonBox = -1;
    UpdateRibbonBoxes();
    return;
  }
  const int type = settings.machineType;
  const bool vertical = Vertical(*this);
  if ((type == 2 || type == 7 || type == 16) && vertical) {
    // Only -90, 0 and 90 are left here: 30 becomes 90 and -10 becomes -90, but exactly 85 or -85
    // goes to 0.
    v = (v == 85 || v == -85) ? 0 : v > 0 ? 90 : v < 0 ? -90 : 0;
  } else if ((type == 13 || type == 17) && vertical) {
    // Below 1 the angle snaps to the quarter turn beneath it, otherwise to the one above: 45 gives
    // 0 or 90, and -135 gives 180 (the same direction as -180) or -90. Exact quarter turns up to
    // 180 stay.
    if (app.cSpinState < 1) {
      if (v > 0 && v < 90) v = 0;
      else if (v > 90 && v < 180) v = 90;
      else if (v > -90 && v < 0) v = -90;
      else if (v > -180 && v < -90) v = 180;
    } else {
      if (v > 0 && v < 90) v = 90;
      else if (v > 90 && v < 180) v = 180;
      else if (v > -90 && v < 0) v = 0;
      else if (v > -180 && v < -90) v = -90;
      else if (v > 180) v = -90;
    }
  } else if (type == 13 || type == 17) {
    if (v > 180) v = 180;
  } else if (v > 90 || v < -90) {
    // Beyond 90 either way the call gets the difference from the present angle, not the angle
    // itself: with angle2 at 30, typing 120 passes 90.
    SetPieceRotation(true, v - m_head.angle2);
    RedrawCurrentObject(0, true, kHintEditedChanged);
    return;
  }
  SetPieceRotation(false, v);
  RedrawCurrentObject(0, true, kHintEditedChanged);
}

// Faces are angles from the section turn: 90 top, 270 bottom, 0 or 180 for the two sides. Types 13
// and 17 can also reach a side with the second angle at 180, chosen by Shift. An unknown command
// leaves without a redraw.
void CCAMDoc::OnHeadFace(int commandId) {
  if (!m_currentBar) return;
  const int type = settings.machineType;
  if (type == 1 && (m_currentBar->defaultSide == 1 || m_currentBar->defaultSide == 2)) return;
  app.editedRibbonBox = -1;
  const double t = SectionTurn(m_currentBar);
  const bool shift = app.shift, ctrl = app.ctrl;
  const bool turning = type == 13 || type == 17;
  switch (commandId) {
    case ID_HEAD_TOP:
      RotatePiece(t + 90);
      if (type == 2 || type == 7 || type == 16) SetPieceRotation(false, 0);
      else if (turning) SetPieceRotation(false, shift && ctrl ? 180 : shift ? -90 : ctrl ? 90 : 0);
      break;
    case ID_HEAD_BOTTOM:
      RotatePiece(t + 270);
      // Types 13 and 17 keep their second angle here; the others are brought to 0.
      if (!turning) SetPieceRotation(false, 0);
      break;
    case ID_HEAD_OPERATOR:
      // Shift works in opposite senses: type 13 takes the 180/180 pose without it, type 17 with
      // it.
      if ((type == 13 && !shift) || (type == 17 && shift)) {
        RotatePiece(t + 180);
        SetPieceRotation(false, 180);
      } else {
        RotatePiece(t);
        SetPieceRotation(false, 0);
      }
      break;
    case ID_HEAD_OPPOSITE:
      if (turning && shift) {
        RotatePiece(t);
        SetPieceRotation(false, 180);
      } else {
        RotatePiece(t + 180);
        SetPieceRotation(false, 0);
      }
      break;
    default: return;
  }
  RedrawCurrentObject(0, true, kHintEditedChanged);
}

// Besides filling the boxes this can set `m_head.angle2` to 0, so a refresh may change the head's
// state. A box being edited normally keeps its text.
void CCAMDoc::UpdateRibbonBoxes() {
  const bool usable = m_currentBar && m_currentBar->profile && m_head.present && m_nFunction != FUNCTION_SIMULATE &&
                      m_currentBar->defaultSide != 3;
  if (!usable) {
    SetRibbonText(ID_ANGOLO_B, {});
    SetRibbonText(ID_ANGOLO_C, {});
    return;
  }
  const int turn = SectionTurn(m_currentBar);
  if (app.editedRibbonBox != ID_ANGOLO_B && settings.enableB) {
    double b = Wrap180(m_head.angle1 - 90 - turn);
    // 180 and -180 are the same direction; the sign shown follows the head's `reversed` state.
    if (b == 180 && m_head.reversed) b = -180;
    SetRibbonText(ID_ANGOLO_B, AngleText(b));
  }
  if (!settings.enableC) {
    SetRibbonText(ID_ANGOLO_C, {});
    return;
  }
  const int type = settings.machineType;
  const bool bladeEdited = type == 1 && m_pSelectedObject && m_pSelectedObject->GetType() == OT_QCUT &&
                           static_cast<const QCut*>(m_pSelectedObject)->IsBlade();
  if (bladeEdited) {
    if (app.editedRibbonBox != ID_ANGOLO_C) SetRibbonText(ID_ANGOLO_C, AngleText(m_head.angle2));
    return;
  }
  const bool vertical = Vertical(*this);
  if (app.editedRibbonBox == ID_ANGOLO_C) {
    // Even during editing, a vertical head of these types goes back to AUTO unless the axis is
    // forced. An angle already 0 with text in the box is left as it is, so typing is not
    // overwritten.
    if ((type == 2 || type == 7 || type == 16) && vertical && !settings.forceCAxis &&
        (m_head.angle2 != 0 || RibbonText(ID_ANGOLO_C).empty())) {
      m_head.angle2 = 0;
      SetRibbonText(ID_ANGOLO_C, "AUTO");
    }
    return;
  }
  if ((type == 2 || type == 16) && vertical) {
    if (settings.forceCAxis && m_head.angle2 != 0) {
      // Only the sign of the angle counts: 35 is shown as 90.0 and -35 as -90.0.
      SetRibbonText(ID_ANGOLO_C, m_head.angle2 > 0 ? (settings.chinese ? "90.0" : "90.0\xB0")
                                                   : (settings.chinese ? "-90.0" : "-90.0\xB0"));
    } else if (m_head.angle2 != 0 || RibbonText(ID_ANGOLO_C).empty()) {
      m_head.angle2 = 0;
      SetRibbonText(ID_ANGOLO_C, "AUTO");
    }
    return;
  }
  SetRibbonText(ID_ANGOLO_C, AngleText(m_head.angle2));
}
