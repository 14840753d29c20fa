// Reference guides of the current piece: the start of a new guide's definition or of a guide's
// edit, and the end of its dialog.
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_services.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"

using namespace document;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The guides are placed on a piece with a profile and while no other interaction runs.
bool GuideStartAllowed(const CCAMDoc& d) {
  // The order matters: the current piece is checked before its profile is read.
  return !d.m_vBar.empty() && d.m_currentBar && d.m_currentBar->profile && d.m_nFunction == FUNCTION_NONE;
}

}  // namespace

// Selects the guide and notifies the views before the editor opens. On false the function and
// selection are reset, but the guide itself is left to the caller, which must restore or delete
// it.
bool CCAMDoc::StartGuide(Editor editor, CyberSpace* guide, int mode, int dialogTemplate, bool editing) {
  SetFunction(mode);
  m_pSelectedObject = guide;
  UpdateAllViewsEx(nullptr, editing ? kHintObjectChanged : kHintObjectAdded, guide->id);
  if (services && services->OpenEditor(*this, editor, guide, dialogTemplate)) {
    app.modelessDialog = true;
    return true;
  }
  // Refused by the program: nothing of the definition stays.
  m_pSelectedObject = nullptr;
  SetFunction(FUNCTION_NONE);
  return false;
}

// Runs before the guide is created or changed, so the undo snapshot holds the state without it.
bool CCAMDoc::PrepareGuide() {
  if (!GuideStartAllowed(*this)) return false;
  SetModifiedFlag(true);
  PushUndo(GetMessageText("IDS_NEW_RLINEH"));
  // A backup that exists is what marks an edit for InsertGuide, so one left from an earlier
  // definition must not survive.
  m_guideBackup.reset();
  m_guideReferencePoint = nullptr;
  return true;
}

// An existing guide is copied to the backup and keeps its own kind; `kind` is for new guides only.
// A new guide is held by m_newGuide and joins the piece's objects only when InsertGuide accepts
// it.
QRLine* CCAMDoc::BeginGuide(QRLine* edit, uint8_t kind) {
  if (!PrepareGuide()) return nullptr;
  if (edit) {
    m_guideBackup = std::make_unique<QRLine>(*edit);
    return edit;
  }
  auto* guide = new QRLine(m_currentBar);
  guide->kind = kind;
  m_newGuide = guide;
  return guide;
}

// Returns 1 when the dialog is open, and 0 when the start was not allowed or the editor was
// refused.
int CCAMDoc::NewRLineY(QRLine* edit) {
  QRLine* guide = BeginGuide(edit, 1);
  if (!guide) return 0;
  // The double fmod also brings negative angles into 0 to 360: -30 becomes 330, and 750 becomes
  // 30.
  if (edit && m_head.present) {
    // The head takes the guide's angle in its own range, and the guide follows the head.
    m_head.angle1 = std::fmod(std::fmod(edit->angle * 180 / kPi, 360) + 360, 360);
    edit->angle = m_head.angle1 * kPi / 180;
  } else if (!edit) {
    const QProfileBase& p = *m_currentBar->profile;
    // The new guide hangs on a point at X 0 in the middle of the profile's box: with y from 0 to
    // 80 the point gets y 40. The point joins the piece at once and is remembered so that a cancel
    // can take it out again.
    auto* point = new QPoint3d(m_currentBar, 0, (p.ymin + p.ymax) / 2, (p.zmin + p.zmax) / 2);
    m_currentBar->AddObject(point);
    m_guideReferencePoint = point;
    guide->position.start.SetReference(point);
    guide->position.endV.SetReference(point);
    if (m_head.present) guide->angle = m_head.angle1 * kPi / 180;
  }
  if (StartGuide(Editor::GuideY, guide, FUNCTION_RLINE_H, 5199, edit != nullptr)) return 1;
  // A refused dialog is treated as a cancel: an edited guide gets its old values back, and a new
  // one is deleted with its reference point.
  InsertGuide(guide, true);
  return 0;
}

int CCAMDoc::NewRLineX(QRLine* edit) {
  QRLine* guide = BeginGuide(edit, 2);
  if (!guide) return 0;
  // Set on an edited guide too. BeginGuide has already made the backup, so a cancel brings back
  // the earlier position.
  guide->position.start.SetDirection(1, 0, 0);
  if (StartGuide(Editor::GuideX, guide, FUNCTION_RLINE_V, 1188, edit != nullptr)) return 1;
  InsertGuide(guide, true);
  return 0;
}

int CCAMDoc::NewRLineAbs(QRLineAbs* edit) {
  if (!PrepareGuide()) return 0;
  QRLineAbs* line = edit ? edit : new QRLineAbs(m_currentBar);
  // -1 marks a line that is not yet in the piece. EndNewRLineAbs relies on it to tell a new line
  // from an edited one.
  line->number = edit ? 0 : -1;
  if (!edit) m_newGuide = line;
  if (StartGuide(Editor::GuideAbsolute, line, FUNCTION_RLINE_A, 1069, edit != nullptr)) return 1;
  // Only a line created here is deleted; an edited one belongs to the piece.
  if (!edit) delete line;
  m_newGuide = nullptr;
  return 0;
}

void CCAMDoc::EndNewRLineAbs(int cancel) {
  auto* line = m_pSelectedObject && m_pSelectedObject->GetType() == OT_QRLINEABS
                   ? static_cast<QRLineAbs*>(m_pSelectedObject)
                   : nullptr;
  // Only a new line is added or deleted here. m_newGuide lets go of it first, so that
  // DropGuideDefinition can't delete it a second time. An edited line goes straight to the closing
  // steps.
  if (line && line->number == -1) {
    m_newGuide = nullptr;
    if (cancel) {
      delete line;
    } else {
      line->number = 0;
      m_currentBar->AddObject(line);
      Present(Presentation::ShowObject, line);
      UpdateAllViewsEx(nullptr, kHintObjectAdded, line->id);
    }
  }
  m_pSelectedObject = nullptr;
  CloseModelessInput();
  m_nFunction = FUNCTION_NONE;
  m_bPickPending = false;
  RedrawCurrentObject(0, true, kHintEditedChanged);
}

// Ends a guide's dialog in one of four ways: a cancelled edit gets its old values back, a
// cancelled new guide is deleted, an accepted new one joins the piece, and an accepted edit stays
// as it is.
void CCAMDoc::InsertGuide(QRLine* guide, bool cancelled) {
  // Read now, because the backup is dropped further down.
  const bool editing = m_guideBackup != nullptr;
  if (guide == m_newGuide) m_newGuide = nullptr;
  if (guide && cancelled && editing) {
    // The guide keeps its place and identity, so that whatever refers to it sees its old values.
    guide->position.CopyFrom(m_guideBackup->position);
    guide->angle = m_guideBackup->angle;
    guide->name = m_guideBackup->name;
    guide->kind = m_guideBackup->kind;
  } else if (guide && cancelled) {
    if (m_guideReferencePoint) {
      auto& objects = m_currentBar->objects;
      // The piece must lose its pointer before the point is deleted, or its object list would
      // refer to freed memory.
      objects.erase(std::remove(objects.begin(), objects.end(), m_guideReferencePoint), objects.end());
      delete m_guideReferencePoint;
    }
    delete guide;
    guide = nullptr;
  } else if (guide && !editing) {
    m_currentBar->AddObject(guide);
  }
  if (guide) {
    Present(Presentation::ShowObject, guide);
    // Machinings placed from this guide, by their start or by either offset, are compiled again
    // because the guide may have moved, or moved back.
    for (QCut* c : m_currentBar->cuts)
      if (c->position.start.reference == guide || c->offsetW.reference == guide || c->offsetH.reference == guide)
        m_shapes.CompileCut(*c);
  }
  m_guideBackup.reset();
  m_guideReferencePoint = nullptr;
  m_pSelectedObject = nullptr;
  CloseModelessInput();
  SetFunction(FUNCTION_NONE);
  m_bPickPending = false;
  RedrawCurrentObject(0, true, kHintEditedChanged);
}

bool CCAMDoc::EditingGuide() const { return m_guideBackup != nullptr; }

// Deletes only a new guide; an edited one is never held in m_newGuide. The reference point is just
// forgotten, as it is in the piece's objects.
void CCAMDoc::DropGuideDefinition() {
  delete m_newGuide;
  m_newGuide = nullptr;
  m_guideBackup.reset();
  m_guideReferencePoint = nullptr;
}
