/*
 * Owns the pieces of the open document and keeps their state, the selection and the views in step.
 * Each piece in m_vBar has a slot at the same index in slots_ with its flags, file and list data,
 * so both must grow and shrink together. Changes reach the views through registered observers,
 * either as update hints or as presentation requests. Pieces are destroyed through DeleteBar,
 * which first drops what the document remembers by their address.
 */
#include "document/cam_doc.h"
#include "document/params/param_table_file.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "core/app_log.h"
#include "core/messages.h"
#include "document/prg_archive.h"
#include "ldt/tool_tables.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using document::Presentation;

CCAMDoc::CCAMDoc()
    : settings(document::DocSettings::Current()),
      services(std::make_shared<document::DocServices>()) {
  document::RegisterProgramCommands();
  CAMParam::RegisterParamTableReader();
}

CCAMDoc::~CCAMDoc() {
  DebugTrace("~CCAMDoc() INIZIO");
  // Must come before DeleteAllBars, which would otherwise send RemoveAll to the observers.
  observers_.clear();  // the views may be gone already
  DropGuideDefinition();
  DeleteAllBars();
  ClearUndoRedo();
  m_tools.clear();
  DebugTrace("~CCAMDoc()  FINE");
}

// ---- life cycle -------------------------------------------------------------------------------

bool CCAMDoc::OnNewDocument(bool loadTools) {
  // The old pieces go first, while the document's state still belongs to them; the views are told
  // only at the end, when the new state is complete.
  DeleteContents();
  ClearUndoRedo();
  m_clampSelection.clear();
  m_strPathName.clear();
  m_bCheckProcedure = false;
  m_sketchCounter = 0;
  if (loadTools) {
    const int loaded = ldt::LoadMachineTools(settings.workFolder, m_tools, this, 1);
    // An empty tool table only warns: the new document is still valid and the result stays true.
    if (!loaded || m_tools.empty())
      platform::Ui().MessageBox(GetMessageText("IDS_EMPTY_TOOLTABLE"), "Tornix", platform::MB_ICONWARNING);
  }
  UpdateAllViewsEx(nullptr, document::kHintAll);
  return true;
}

// Leaves the path name, the tools and the undo history alone; OnNewDocument resets those it needs
// to.
void CCAMDoc::DeleteContents() {
  DebugTrace("CCAMDoc::DeleteContents()");
  // A dialog open on the old pieces must not outlive them.
  CloseModelessInput();
  DropGuideDefinition();
  m_currentBar = nullptr;
  DeleteAllBars();
  m_selection.clear();
  m_selection.shrink_to_fit();
  m_nFunction = FUNCTION_NONE;
  m_pSelectedObject = nullptr;
  m_newCutReference = nullptr;
  m_pBarToSave = nullptr;
  DebugTrace("CCAMDoc::DeleteContents() FINE");
}

bool CCAMDoc::IsModified() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const PieceSlot& s) { return s.modified; });
}

// Asks about each modified piece in turn. False means that closing must stop, either because the
// user cancelled or because a save failed; pieces saved before that stay saved.
bool CCAMDoc::SaveModified() {
  if (!IsModified()) return true;
  for (size_t i = 0; i < m_vBar.size(); ++i) {
    if (!slots_[i].modified) continue;
    // Brings the piece in question to the screen before the box appears. SetCurrentBar does
    // nothing while most functions are active, which is why CanCloseFrame deals with the function
    // first.
    if (m_vBar[i] != m_currentBar) SetCurrentBar(static_cast<int>(i));
    std::string question;
    if (m_vBar.size() > 1) {
      question = GetMessageText("IDS_PEZZO") + ": " + platform::GetFileTitle(m_vBar[i]->label) + " - " +
                 GetMessageText("IDS_SAVE_CHANGES");
    } else {
      const std::string name = m_strPathName.empty() ? std::string("Untitled") : platform::GetFileName(m_strPathName);
      question = name + "  " + GetMessageText("IDS_SAVE_CHANGES");
    }
    // Several pieces: the box carries "No to all" (107).
    const int answer = m_vBar.size() < 2
        ? platform::Ui().MessageBox(question, "Tornix", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)
        : services->ShowNtaMessageBox(question);
    if (answer == platform::IDCANCEL) return false;
    // Ends the questions for the remaining pieces too, and lets the close go on.
    if (answer == document::kNoToAll) return true;
    if (answer != platform::IDYES) continue;
    if (!SavePiece(static_cast<int>(i))) return false;
  }
  return true;
}

// A running function blocks closing, except a sketch pick, which is simply dropped. Otherwise the
// message names what has to be ended first: the simulation, the machining, the line being edited
// or, failing these, the current function.
bool CCAMDoc::CanCloseFrame() {
  if (m_nFunction == FUNCTION_NONE) return SaveModified();
  if (m_nFunction == FUNCIONT_SKETCH_PICK) {
    m_nFunction = FUNCTION_NONE;
    return SaveModified();
  }
  const std::string caption = GetMessageText("IDS_CANT_CLOSE_APPLICATION");
  std::string key = "IDS_PLEASE_EXIT_CURRENT_FUNCTION";
  if (m_nFunction == FUNCTION_SIMULATE_ALL) key = "IDS_PLEASE_STOP_SIMULATION";
  else if (m_pSelectedObject && m_pSelectedObject->GetType() == OT_QCUT) key = "IDS_PLEASE_FIRST_END_MACHINING_EDITING";
  else if (m_pSelectedObject && m_pSelectedObject->GetType() == OT_QRLINE) key = "IDS_PLEASE_FIRST_END_RLINE_EDITING";
  platform::Ui().MessageBox(GetMessageText(key), caption, platform::MB_ICONWARNING);
  return false;
}

// ---- pieces -----------------------------------------------------------------------------------

QBar* CCAMDoc::NewBar() {
  // The nothrow form gives null when memory runs out, so the user gets a message and callers must
  // check the result.
  QBar* bar = new (std::nothrow) QBar(this);
  if (!bar) {
    platform::Ui().MessageBox(GetMessageText("ERR_ALLOC_PEZZO"), "Tornix", platform::MB_ICONWARNING);
    return nullptr;
  }
  AddBar(bar);
  return bar;
}

// The document takes ownership. Add a piece only once, since DeleteAllBars deletes every entry of
// the list. The first piece added while none is current becomes the current one.
void CCAMDoc::AddBar(QBar* bar) {
  if (!bar) return;
  bar->doc = this;
  m_vBar.push_back(bar);
  slots_.emplace_back();
  if (!m_currentBar) m_currentBar = bar;
}

// Does not touch m_vBar, slots_ or m_currentBar; the caller has to clear or replace those
// pointers. The cuts are forgotten before the delete because the loops still read them from the
// piece.
void CCAMDoc::DeleteBar(QBar* bar) {
  if (!bar) return;
  for (const QCut* c : bar->cuts) m_shapes.Forget(c);
  for (const QCut* c : bar->cuts2) m_shapes.Forget(c);
  m_shapes.Forget(bar);
  // A later piece may take the same address.
  if (m_lastPlacement.bar == bar) m_lastPlacement = LastPlacement{};
  delete bar;
}

void CCAMDoc::DeleteAllBars() {
  // Sent while the pieces still exist, so an observer can let go of them before they are deleted.
  if (!m_vBar.empty()) Present(Presentation::RemoveAll);
  for (PieceSlot& s : slots_) ClearSlot(s);
  for (QBar* b : m_vBar) DeleteBar(b);
  m_vBar.clear();
  slots_.clear();
  m_currentBar = nullptr;
  m_pBarToSave = nullptr;
  m_selection.clear();
}

// Later pieces move down by one, so indices held elsewhere must be adjusted. Removing the current
// piece leaves none current, and the caller has to choose the next.
bool CCAMDoc::RemoveBarAt(int index) {
  if (index < 0 || index >= BarCount()) return false;
  QBar* bar = m_vBar[index];
  // The slot goes with its piece, so that slot i keeps belonging to the piece at index i.
  ClearSlot(slots_[index]);
  slots_.erase(slots_.begin() + index);
  m_vBar.erase(m_vBar.begin() + index);
  if (m_pBarToSave == bar) m_pBarToSave = nullptr;
  if (m_currentBar == bar) {
    m_currentBar = nullptr;
    m_selection.clear();
    m_pSelectedObject = nullptr;
  }
  DeleteBar(bar);
  return true;
}

int CCAMDoc::IndexOf(const QBar* bar) const {
  for (size_t i = 0; i < m_vBar.size(); ++i)
    if (m_vBar[i] == bar) return static_cast<int>(i);
  return -1;
}

// Gives 0 when no piece is current, even in an empty document. Use IndexOf where "none" must be
// told apart from the first piece.
int CCAMDoc::GetCurrentBarIndex() const { return std::max(0, IndexOf(m_currentBar)); }

void CCAMDoc::SetCurrentBar(int index) {
  DebugTrace("======= SetCurrentBar =========");
  constexpr int kPieceChoiceMode = 36;
  // Returns silently, so a caller that depends on the change has to compare m_currentBar
  // afterwards.
  if (m_nFunction != FUNCTION_NONE && m_nFunction != kPieceChoiceMode) return;
  if (index < 0 || index >= BarCount()) return;
  // Choosing the current piece again keeps its selection but still runs the resets and the redraw
  // below.
  if (m_vBar[index] != m_currentBar) {
    m_selection.clear();
    m_pSelectedObject = nullptr;
  }
  m_currentBar = m_vBar[index];
  // The chosen piece stands unturned, the head at rest over it.
  if (m_currentBar->profile) m_currentBar->profile->pieceTurn = 0;
  if (m_head.present) m_head.angle1 = 90;
  // The piece's 3D model, where the compiler and the model loaders look for it by profile.
  if (m_currentBar->profile && !m_currentBar->profile->stepKey.empty())
    platform::IniWriteString(TempFolder() + "LDT.ini", "STEP", m_currentBar->profile->stepKey, m_currentBar->stepFile);
  RedrawCurrentObject(0, true, document::kHintAll);
  DebugTrace("======= SetCurrentBar ====FINE=====");
}

// Acts on the current piece. With none current, false clears the flag of every piece and true has
// no effect.
void CCAMDoc::SetModifiedFlag(bool modified) {
  const int i = IndexOf(m_currentBar);
  if (i >= 0) slots_[i].modified = modified;
  else if (!modified)
    for (PieceSlot& s : slots_) s.modified = false;
}

bool CCAMDoc::IsBarModified(int index) const {
  return index >= 0 && index < BarCount() && slots_[index].modified;
}

void CCAMDoc::SetBarModified(int index, bool modified) {
  if (index >= 0 && index < BarCount()) slots_[index].modified = modified;
}

bool CCAMDoc::IsBarDisabled(int index) const {
  return index >= 0 && index < BarCount() && slots_[index].disabled;
}

// Swaps the piece in place and destroys the old one, while the slot stays: the replacement
// inherits the modified, disabled and file entries. It must be a different object from the current
// piece, and the document owns it from here on.
void CCAMDoc::ReplaceCurrentBar(QBar* replacement) {
  const int index = IndexOf(m_currentBar);
  if (index < 0 || !replacement) return;
  if (m_pBarToSave == m_currentBar) m_pBarToSave = replacement;
  DeleteBar(m_currentBar);
  m_vBar[index] = replacement;
  m_currentBar = replacement;
  m_selection.clear();
  m_pSelectedObject = nullptr;
  m_newCutReference = nullptr;
}

void CCAMDoc::SetBarDisabled(int index, bool disabled) {
  if (index >= 0 && index < BarCount()) slots_[index].disabled = disabled;
}

// An index out of range yields a shared blank record, reset at each such call, so writes to it
// reach no piece. Don't keep the reference across adding or removing pieces.
CCAMDoc::PieceExtras& CCAMDoc::Extras(int index) {
  static PieceExtras none;
  if (index < 0 || index >= BarCount()) return none = PieceExtras{};
  return slots_[index].list;
}

const CCAMDoc::PieceExtras& CCAMDoc::Extras(int index) const {
  static const PieceExtras none;
  return index >= 0 && index < BarCount() ? slots_[index].list : none;
}

const std::string& CCAMDoc::PieceFile(int index) const {
  static const std::string none;
  return index >= 0 && index < BarCount() ? slots_[index].file : none;
}

void CCAMDoc::SetPieceFile(int index, const std::string& path) {
  if (index >= 0 && index < BarCount()) slots_[index].file = path;
}

// Only a sole piece takes over the document's path; with several, each keeps its own file.
void CCAMDoc::SetPathName(const std::string& path) {
  m_strPathName = path;
  if (BarCount() == 1) slots_[0].file = path;
}

// The piece's own file comes first. Without one, a document path such as "A.LDT" yields an empty
// string, the extension being compared in lower case, while any other path is shown for each
// piece.
std::string CCAMDoc::PieceFileShown(int index) const {
  if (index < 0 || index >= BarCount()) return {};
  if (!slots_[index].file.empty()) return slots_[index].file;
  // A piece file names the piece it holds; an archive or a model names all its pieces.
  return platform::ToLower(platform::GetExtension(m_strPathName)) == ".ldt" ? std::string() : m_strPathName;
}

std::string CCAMDoc::GetTitle() const {
  // With no current piece the index is -1, which gives an empty name and so "Untitled".
  const std::string file = PieceFileShown(IndexOf(m_currentBar));
  return file.empty() ? std::string("Untitled") : platform::GetFileName(file);
}

bool CCAMDoc::IsBarLocked(int index) const {
  return index >= 0 && index < BarCount() && slots_[index].locked;
}

// ---- observers --------------------------------------------------------------------------------

void CCAMDoc::AddObserver(document::CDocObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CCAMDoc::RemoveObserver(document::CDocObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Print mode and galvornMode silence these updates, but not the requests sent by Present. An
// observer removed during the round is still called from the copy, so it must stay alive until the
// round ends.
void CCAMDoc::UpdateAllViewsEx(const void* sender, int hint, intptr_t object) {
  if (app.printMode || app.galvornMode) return;
  // A copy: an observer may unregister itself while it is told.
  const auto observers = observers_;
  for (document::CDocObserver* o : observers) o->OnDocumentUpdate(*this, sender, hint, object);
}

void CCAMDoc::Present(Presentation what, CyberSpace* object) {
  const auto observers = observers_;
  for (document::CDocObserver* o : observers) o->OnPresentation(*this, what, object);
}

std::string CCAMDoc::RibbonText(int commandId) const {
  for (const auto& [id, text] : ribbon_)
    if (id == commandId) return text;
  return {};
}

// Keeps one entry for each command, so the search in RibbonText can stop at the first match.
void CCAMDoc::SetRibbonText(int commandId, std::string text) {
  for (auto& [id, t] : ribbon_)
    if (id == commandId) {
      t = std::move(text);
      return;
    }
  ribbon_.emplace_back(commandId, std::move(text));
}

// Callers append file names directly, as SetCurrentBar does with "LDT.ini". The fallback therefore
// adds a separator, and settings.tmpFolder has to end in one already.
std::string CCAMDoc::TempFolder() const {
  if (!settings.tmpFolder.empty()) return settings.tmpFolder;
  return platform::PrivateTempFolder().string() + "/";
}
