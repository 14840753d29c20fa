/*
 * Answers the document's requests that need the user: opening editors, asking questions, choosing
 * a profile or a password. It also holds the work behind two commands, moving the selected
 * machinings and enabling muted probings again. OpenEditor checks what each editor needs and
 * either shows it or refuses with a message. Modeless dialogs share one slot, modeless_, so
 * opening one through ShowModeless deletes the one before; CloseModelessInput empties that slot
 * and also ends the measure and probing dialogs, which live outside it.
 */
#include "ui/program_services.h"

#include "ui/add_to_kpx_dlg.h"
#include "ui/model3d_commands.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/piece_order.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "recognition/reverse_side.h"
#include "ui/change_profile_dlg.h"
#include "ui/clamp_positions_dlg.h"
#include "ui/controls/answer_boxes.h"
#include "ui/copy_machining_dlg.h"
#include "ui/guide_dialogs.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/measure_dialog.h"
#include "ui/probe_assignment_dlg.h"
#include "ui/options_sheet.h"
#include "ui/profile_definition_dlg.h"
#include "ui/resting_orientation_dlg.h"
#include "ui/view3d_view.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/small_dialogs.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

constexpr const char* kMoveSection = "DLGSPOSTALAV";

// The answer boxes' results go back to the document unconverted, so differing values have to stop
// the build.
static_assert(kAnswerYesToAll == document::kYesToAll && kAnswerNoToAll == document::kNoToAll);

// The title of an editor, for the message that refuses it.
const char* EditorTitleKey(document::Editor editor) {
  using document::Editor;
  switch (editor) {
    case Editor::Machining: return "IDS_WIZARD_TAGLIO";
    case Editor::GuideY:
    case Editor::GuideX:
    case Editor::GuideAbsolute: return "IDS_PROPRIETA";
    case Editor::ClampPositions: return "IDS_POSIZIONI_MORSE";
    case Editor::CopyDialog: return "IDS_COPIA_LAV";
    case Editor::MoveDialog: return "RIB_LAV_SPOSTA";
    case Editor::ProfileDefinition:
    case Editor::Resting3D: return "IDS_DEFPRO";
    case Editor::Options: return "IDS_OPZIONI";
    case Editor::KeyboardShortcuts: return "IDS_KEYBOARD_SHORTCUTS";
  }
  // Reached only by a value outside the listed editors, which gets the same title as the guides.
  return "IDS_PROPRIETA";
}

}  // namespace

// ---- move dialog ---------------------------------------------------------------------------

CSpostaLavDlg::CSpostaLavDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CSpostaLavDlg");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const int unit = doc.settings.unit;
  // The start text is "0.0000" for a nonzero unit and "0.00" for unit 0.
  const QString zero = QString::fromStdString(platform::FormatFixed(0, unit != 0 ? 4 : 2));
  // Pointers to the members let one loop create the edits and store them; their object names 1404
  // to 1406 are the ids that Edit() maps back.
  QLineEdit** edits[] = {&x_, &w_, &h_};
  const char* labels[] = {"X", "W", "H"};
  for (int i = 0; i < 3; ++i) {
    *edits[i] = new QLineEdit(zero, this);
    (*edits[i])->setObjectName(QString::number(1404 + i));
    grid->addWidget(new QLabel(labels[i], this), i, 0);
    grid->addWidget(*edits[i], i, 1);
  }
  layout->addLayout(grid);
  FinishToolDialog(*this, *layout, "RIB_LAV_SPOSTA");
  // The document stays in this function until accept or reject resets it, so both ways out must
  // call ResetFunction.
  doc_.SetFunction(FUNCTION_SPOSTA_LAV);
  PlaceToolDialog(*this, parent, kMoveSection);
}

QLineEdit* CSpostaLavDlg::Edit(int id) const {
  switch (id) {
    case 1404: return x_;
    case 1405: return w_;
    case 1406: return h_;
    default: return nullptr;
  }
}

void CSpostaLavDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Names the same section as PlaceToolDialog in the constructor; the two must stay alike for the
  // dialog to come back where it was left.
  RememberToolDialogPlace(*this, event->pos(), placed_, kMoveSection);
}

void CSpostaLavDlg::accept() {
  const int unit = doc_.settings.unit;
  // The result is not needed: with three zeros nothing moves and the dialog ends all the same.
  MoveSelectedMachinings(doc_, TypedLength(FromQt(x_->text()), unit), TypedLength(FromQt(w_->text()), unit),
                         TypedLength(FromQt(h_->text()), unit));
  // Ends the interaction, which closes this dialog.
  doc_.ResetFunction();
}

void CSpostaLavDlg::reject() { doc_.ResetFunction(); }

bool MoveSelectedMachinings(CCAMDoc& doc, double x, double w, double h) {
  // Leaves before PushUndo, so a move by nothing adds no undo step and does not mark the document
  // modified.
  if (x == 0 && w == 0 && h == 0) return false;
  // The undo step is pushed before the first cut changes, while the old offsets are still in
  // place.
  doc.PushUndo(GetMessageText("RIB_LAV_SPOSTA"));
  // Walks a copy of the selection, so a change to m_selection while cuts are compiled and shown
  // cannot invalidate the loop.
  for (CyberSpace* o : std::vector<CyberSpace*>(doc.m_selection)) {
    // Other selected objects stay where they are; the check also makes the cast below valid.
    if (o->GetType() != OT_QCUT) continue;
    auto* cut = static_cast<QCut*>(o);
    // In modes 1 and 2 the end offset takes the same x: a start of 100 and an end of 900 moved by
    // 25 become 125 and 925, so the distance of 800 is kept. In other modes only the start moves.
    cut->position.start.offset += x;
    // A row of repetitions moves as a whole.
    if (cut->position.mode == 1 || cut->position.mode == 2) cut->position.endV.offset += x;
    cut->offsetW.offset += w;
    cut->offsetH.offset += h;
    // Each cut is compiled after all its offsets are set and before it is shown, so that the view
    // gets the shape at the new place.
    doc.m_shapes.CompileCut(*cut);
    doc.Present(document::Presentation::ShowObject, cut);
  }
  doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, document::kHintAll);
  return true;
}

// ---- probings ------------------------------------------------------------------------------

void EnableProbingsOf(CCAMDoc& doc, QCut& cut) {
  // A cut with no probe link and no angular group depends on no probing, so there is nothing to
  // ask and the views are not updated.
  const bool referenced = cut.probeLinks[0] || cut.probeLinks[1] || cut.probeLinks[2] || cut.angularGroup;
  if (!referenced || !doc.m_currentBar) return;
  // The muted probings this cut uses are gathered first, so that one question covers them all and
  // none is asked when the list is empty. The cut itself is left out.
  std::vector<QCut*> muted;
  for (QCut* c : doc.m_currentBar->cuts)
    if (c != &cut && c->IsMuted() && document::IsProbing(*c) && document::UsesProbing(cut, *c, false)) muted.push_back(c);
  if (!muted.empty() &&
      platform::Ui().MessageBox(GetMessageText("IDS_RIABILITA_TASTATURE"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
    for (QCut* c : muted) {
      c->muted = 0;
      doc.m_shapes.CompileCut(*c);
      doc.Present(document::Presentation::ShowObject, c);
    }
    doc.SetModifiedFlag(true);
  }
  // Also runs after a No and when nothing was muted; only the early return skips it.
  doc.UpdateAllViewsEx(nullptr, document::kHintAll);
}

// ---- services ------------------------------------------------------------------------------

ProgramServices::ProgramServices(LogSink log) : log_(std::move(log)) { InstallLotExportDialog(); }

ProgramServices::~ProgramServices() {
  if (modeless_) delete modeless_.data();
}

// The text goes to the log as well as to the message box, so a refusal leaves a trace there.
void ProgramServices::Refuse(const std::string& what) {
  const std::string text = platform::Format(GetMessageText("IDS_FUNZIONE_NON_DISPONIBILE").c_str(), what.c_str());
  WriteAppLog(text);
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
}

int ProgramServices::ShowYtaMessageBox(const std::string& text) {
  // Without a display no box can be answered, so the base class decides.
  if (!HasDisplay()) return DocServices::ShowYtaMessageBox(text);
  return ui::ShowYtaMessageBox(text, DialogOwner());
}

int ProgramServices::ShowNtaMessageBox(const std::string& text) {
  if (!HasDisplay()) return DocServices::ShowNtaMessageBox(text);
  return ui::ShowNtaMessageBox(text, DialogOwner());
}

// Takes over a dialog made with new: from here on Qt deletes it when it closes. The caller has
// already constructed it when the previous one is deleted, so its constructor's work, such as
// SetFunction in CSpostaLavDlg, comes before the old dialog's destructor.
bool ProgramServices::ShowModeless(QDialog* dialog) {
  if (modeless_) delete modeless_.data();
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  modeless_ = dialog;
  dialog->show();
  return true;
}

bool ProgramServices::OpenEditor(CCAMDoc& doc, document::Editor editor, CyberSpace* object, int mode) {
  using document::Editor;
  // Inside the switch a break means refused: it leads to the message and the false at the end. A
  // case that opened its editor, or whose editor has told the user itself, returns directly.
  switch (editor) {
    case Editor::Machining:
      // The wizard defines one machining at a time, from no other running mode; it keeps its
      // own life and is the open modeless dialog while it is up.
      if (doc.m_nFunction != FUNCTION_NONE && doc.m_nFunction != FUNCTION_PICK) break;
      if (CCutWizard* wizard = OpenCutWizard(doc, object, mode, DialogOwner())) {
        // Stored directly instead of through ShowModeless, which would also set delete-on-close
        // and show the dialog.
        modeless_ = wizard;
        return true;
      }
      // The wizard has told why it did not open, or the user gave up choosing its file.
      return false;
    case Editor::MoveDialog: return ShowModeless(new CSpostaLavDlg(doc, DialogOwner()));
    case Editor::GuideY:
    case Editor::GuideX:
      // The type check is what makes the cast valid; an absolute guide has its own type and its
      // own case.
      if (!object || object->GetType() != OT_QRLINE) break;
      return ShowModeless(new CRlineDialog(doc, *static_cast<QRLine*>(object), DialogOwner()));
    case Editor::GuideAbsolute:
      if (!object || object->GetType() != OT_QRLINEABS) break;
      return ShowModeless(new CRlineWizardAbs(doc, *static_cast<QRLineAbs*>(object), DialogOwner()));
    case Editor::CopyDialog: return ShowModeless(new CCopiaLav(doc, DialogOwner()));
    case Editor::ProfileDefinition:
      if (!doc.m_currentBar || !doc.m_currentBar->profile) break;
      return ShowModeless(new CDefProDlg(doc, DialogOwner()));
    case Editor::Resting3D: {
      // The isSolid flag alone is not enough: the solid itself must be there too.
      if (!doc.m_currentBar || !doc.m_currentBar->isSolid || import3d::BarSolid(*doc.m_currentBar).IsNull()) break;
      QWidget* owner = DialogOwner();
      // Stays null without an owner window or without a 3D view in it, and is handed on like that.
      auto* view = owner ? owner->findChild<view3d::CCAMOpenCascadeView*>() : nullptr;
      return ShowModeless(new CDefAppoggio3D(doc, view, owner));
    }
    case Editor::Options:
      if (cpdata && RunOptionsSheet(*cpdata, &doc)) return true;
      break;
    case Editor::ClampPositions: {
      if (!HasDisplay() || !doc.m_currentBar) break;
      // Modal and on the stack, so it is gone when the call returns. True means that the editor
      // was shown, not that anything was changed.
      CPosMorseDlg dialog(doc, DialogOwner());
      dialog.exec();
      return true;
    }
    case Editor::KeyboardShortcuts: {
      if (!HasDisplay()) break;
      CKeyboardShortcutsDlg dialog(DialogOwner());
      dialog.exec();
      return true;
    }
    default: break;
  }
  Refuse(GetMessageText(EditorTitleKey(editor)));
  return false;
}

int ProgramServices::ChangeProfile(CCAMDoc& doc, std::string& dxfPath) {
  if (!HasDisplay() || !doc.m_currentBar) {
    Refuse(GetMessageText("IDS_CAMBIA_PROFILO"));
    return document::kChangeProfileCancel;
  }
  CCambiaProfiloDlg dialog(doc, DialogOwner());
  const int answer = dialog.exec();
  // The dialog's own cancel code and Qt's Rejected both count as cancel, and dxfPath then keeps
  // the caller's value. Other codes go back unchanged together with the chosen path.
  if (answer == CCambiaProfiloDlg::kCancel || answer == QDialog::Rejected) return document::kChangeProfileCancel;
  dxfPath = dialog.GetResultPath();
  return answer;
}

bool ProgramServices::AskPassword(const std::string& storedPassword) {
  if (!HasDisplay()) {
    WriteAppLog("edit password not asked without a display: the piece opens read-only");
    return false;
  }
  CAskPasswordDlg dialog(storedPassword, {}, {}, {}, DialogOwner());
  return dialog.exec() == QDialog::Accepted;
}

QCut* ProgramServices::JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection) {
  return DocServices::JoinMachinings(doc, selection);
}

// Gathers the settings for the recognition, which does the work on the cut. Without runtime data
// only the machine type is filled in and the rest keeps its defaults; of the results only 1 counts
// as success.
bool ProgramServices::ReverseCutSide(CCAMDoc& doc, QCut& cut) {
  recognition::ReverseSettings engine;
  engine.machineType = doc.settings.machineType;
  if (cpdata) {
    engine.startDepth = cpdata->CadImportSettings.ManualHoleStartDepth;
    engine.machineSideTool = platform::IniReadString(cpdata->RecognitionIniPath, "TOOLS", "MACHINE_SIDE_TOOL", "");
    engine.operatorSideTool = platform::IniReadString(cpdata->RecognitionIniPath, "TOOLS", "OPERATOR_SIDE_TOOL", "");
    // The tool names of the list, apart by commas, semicolons or blanks.
    std::string name;
    // The comma added at the end closes the last name, which would otherwise be lost. Empty names
    // are dropped, so "A, B;C" gives A, B and C although a comma and a blank stand side by side.
    for (char ch : cpdata->CadImportSettings.RecognitionToolList + ",") {
      if (ch == ',' || ch == ';' || ch == ' ') {
        if (!name.empty()) engine.toolList.push_back(name);
        name.clear();
      } else {
        name += ch;
      }
    }
  }
  return recognition::ReverseCutSide(cut, engine, 0) == 1;
}

std::unique_ptr<QBar> ProgramServices::ImportDlw(CCAMDoc& doc, const std::string& path, int source) {
  return DocServices::ImportDlw(doc, path, source);
}

bool ProgramServices::LoadProgram(CCAMDoc& doc, const std::string& path) {
  return DocServices::LoadProgram(doc, path);
}

bool ProgramServices::LoadStepModel(CCAMDoc& doc, const std::string& path) {
  return LoadModelIntoDocument(doc, path, false);
}

bool ProgramServices::LoadPieceModel(CCAMDoc& doc, QBar& bar) {
  return LoadPieceFileModel(doc, bar);
}

void ProgramServices::WriteAppLog(const std::string& line) {
  // The sink may be empty; the line is then dropped.
  if (log_) log_(line);
}

void ProgramServices::CloseModelessInput() {
  // The measure dialog keeps its own slot beside the services' one.
  if (COCCInspectDialog* inspect = OpenInspectDialog()) inspect->CloseInspection();
  // So does the probing assignment: it must not outlive the pieces it assigns.
  if (CAssegnaTastaturaDlg* probe = OpenedProbeAssignment()) probe->Drop();
  // The two dialogs above are dealt with before this return because they can be open while the
  // slot is empty.
  if (!modeless_) return;
  QDialog* dialog = modeless_;
  // Cleared before the dialog is hidden, so a call that comes back here meanwhile finds an empty
  // slot and does not handle the dialog twice.
  modeless_.clear();
  // Closed from its own button's handler too: deleted once that handler has returned.
  dialog->hide();
  dialog->deleteLater();
}

std::optional<std::string> ProgramServices::RunSaveWizard(CCAMDoc& doc, bool settingsOnly) {
  return SaveServices::RunSaveWizard(doc, settingsOnly);
}

// The ui:: prefix is needed: the bare name would find this member and call itself without end.
void ProgramServices::EnableProbingsOf(CCAMDoc& doc, QCut& cut) { ui::EnableProbingsOf(doc, cut); }

}  // namespace ui
