/*
 * Loads 3D models from a chosen file or a whole folder into the document. The commands ask the
 * user first, then let the import code fill a staging sink, and only a successful load is
 * committed to the document's piece list. Commit either replaces the pieces or appends to them,
 * depending on the document's mode, while a load that keeps the cuts works directly on the current
 * piece. The folder and type last used are remembered in the runtime settings and the program ini.
 * After a load the views are refreshed in a fixed order.
 */
#include "ui/model3d_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/new_piece.h"
#include "import3d/load_steps.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "import3d/step_parts.h"
#include "ldt/tool_tables.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/about_dlg.h"
#include "ui/ribbon_bar.h"
#include "ui/step_piece_selector_dlg.h"

namespace ui {

namespace {

std::string BrowseModelFolder(const std::string& initial, const std::string& title) {
  return BrowseForFolder(initial, title);
}

// Holds the installed chooser for the whole run of the program, starting with the browse dialog.
FolderChooser& Chooser() {
  static FolderChooser chooser = BrowseModelFolder;
  return chooser;
}

// The pieces a load makes wait here until the load succeeded; with `into` the model's solid goes
// into that piece of the document.
class StagedPieces : public import3d::PieceSink {
 public:
  // The sink owns the pieces it makes until Commit hands them over; `into` stays the document's
  // and is never deleted here.
  StagedPieces(CCAMDoc& doc, QBar* into) : doc_(doc), into_(into) {}
  ~StagedPieces() override {
    // After a failed or abandoned load the pieces are still staged and are freed here; after
    // Commit the list is empty.
    for (QBar* bar : staged_) doc_.DeleteBar(bar);
  }
  std::vector<QBar*> Bars() const override { return into_ ? std::vector<QBar*>{into_} : staged_; }
  QBar* CurrentBar() const override { return into_ ? into_ : current_; }
  void SetCurrentBarPointer(QBar* bar) override { current_ = bar; }
  // With `into` set a new piece is still staged, but Bars and CurrentBar go on reporting `into`.
  // Commit then skips the staged one and the destructor frees it.
  QBar* NewBar() override {
    staged_.push_back(new QBar(&doc_));
    // quantities_ runs parallel to staged_, so both must grow together.
    quantities_.push_back(1);
    return current_ = staged_.back();
  }
  // A quantity below 1 is raised to 1, and a piece that was not staged here is ignored.
  void SetQuantity(QBar* bar, int quantity) override {
    for (size_t i = 0; i < staged_.size(); ++i)
      if (staged_[i] == bar) quantities_[i] = std::max(1, quantity);
  }
  bool OperationsMode() const override { return doc_.app.operationsMode; }
  void SetMultiPart(bool on) override { doc_.m_multiPart = on ? 1 : 0; }
  void SetMultiPiecePath(const std::string& path) override { multiPiecePath_ = path; }

  // The staged pieces replace (or, `append`, join) the document's.
  void Commit(bool append) {
    // With `append`, a document of 2 pieces and 3 staged ones ends with 5, the quantities going to
    // indexes 2, 3 and 4. Without it the old pieces are deleted first and the indexes are 0 to 2.
    if (!into_ && !staged_.empty()) {
      if (!append) doc_.DeleteAllBars();
      for (size_t i = 0; i < staged_.size(); ++i) {
        doc_.AddBar(staged_[i]);
        doc_.Extras(doc_.BarCount() - 1).quantity = quantities_[i];
      }
      // The document owns the pieces now; without this the destructor would delete them a second
      // time.
      staged_.clear();
    }
    // The path is kept only for a document of two or more pieces and emptied otherwise. If the
    // load never set one, the document's path stays as it is.
    if (multiPiecePath_) doc_.m_multiPiecePath = doc_.BarCount() >= 2 ? *multiPiecePath_ : std::string();
  }
  bool Empty() const { return !into_ && staged_.empty(); }

 private:
  CCAMDoc& doc_;
  QBar* into_;
  QBar* current_ = nullptr;
  std::vector<QBar*> staged_;
  std::vector<int> quantities_;
  std::optional<std::string> multiPiecePath_;
};

bool Ask(const std::string& key) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

// The tool table is read from the work folder only when the document has none yet. If that fails
// too, the user is warned and the caller must stop.
bool ToolsReady(CCAMDoc& doc) {
  if (!doc.m_tools.empty() || ldt::LoadMachineTools(doc.settings.workFolder, doc.m_tools, &doc, 1)) return true;
  platform::Ui().MessageBox(GetMessageText("IDS_EMPTY_TOOLTABLE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  return false;
}

// Does nothing when no program ini is known, so callers need no check of their own.
void WriteProgramIni(const char* section, const char* key, const std::string& value) {
  if (cpdata && !cpdata->IniPath.empty()) platform::IniWriteString(cpdata->IniPath, section, key, value);
}

// The type a chosen path names (after its first character), else `type`.
int TypeOfChosenPath(const std::string& path, int type) {
  const std::string upper = platform::ToUpper(path.size() > 1 ? path.substr(1) : std::string());
  if (upper.find(".SAT") != std::string::npos) return 3;
  if (upper.find(".IGS") != std::string::npos || upper.find(".IGES") != std::string::npos) return 2;
  if (upper.find(".STP") != std::string::npos || upper.find(".STEP") != std::string::npos) return 1;
  return type;
}

// What the window shows after pieces were loaded.
void ShowLoadedPieces(CCAMDoc& doc, bool eraseProfileFirst) {
  if (!doc.m_currentBar) return;
  doc.Present(document::Presentation::DrawAxes);
  // The old profile is erased only for a piece without a machined solid.
  if (eraseProfileFirst && doc.m_shapes.MachinedSolid(*doc.m_currentBar).IsNull())
    doc.Present(document::Presentation::EraseProfile);
  doc.Present(document::Presentation::ShowProfile);
  doc.Present(document::Presentation::ShowHead);
  if (doc.settings.showClamps) doc.Present(document::Presentation::ShowClamps);
  // With several pieces, or with automatic feature recognition on, the first piece is made current
  // again through the document.
  if (doc.BarCount() >= 2 || (cpdata && cpdata->CadImportSettings.AutomaticFeatureRecognition)) doc.SetCurrentBar(0);
  doc.m_selection.clear();
  // The selection is emptied before the views are told, so they do not redraw objects picked
  // before the load.
  doc.UpdateAllViewsEx(nullptr, document::kHintObjectAdded);
  doc.UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
}

// Opening needs an idle document. One that already holds 2 pieces qualifies only in operations or
// program mode, where a load appends instead of replacing.
document::CommandState OpenEnabled(const CCAMDoc* d) {
  return document::CommandState{d && d->m_nFunction == FUNCTION_NONE && (d->app.operationsMode || d->app.programMode || d->BarCount() <= 1) &&
                                !d->app.machiningWizard && !d->m_bCheckProcedure &&
                                !(d->m_currentBar && d->m_currentBar->defaultSide == 3)};
}

}  // namespace

// Each entry ends with a bar and one more bar closes the list. Type 2 puts IGES first, then STEP
// and SAT; any type other than 2 or 3 puts STEP first.
std::string Model3dFilter(int type) {
  const std::string step = "STEP Files (*.stp;*.step)|*.stp;*.step|", iges = "IGES Files (*.igs;*.iges)|*.igs;*.iges|",
                    sat = "ACIS-SAT Files (*.sat)|*.sat|";
  if (type == 3) return sat + step + iges + "|";
  if (type == 2) return iges + step + sat + "|";
  return step + iges + sat + "|";
}

// An empty function brings back the browse dialog, so Chooser always holds something callable.
void SetModel3dFolderChooser(FolderChooser chooser) { Chooser() = chooser ? std::move(chooser) : BrowseModelFolder; }

std::string ChooseModel3dFolder(const std::string& initial, const std::string& title) { return Chooser()(initial, title); }

bool LoadModelIntoDocument(CCAMDoc& doc, const std::string& path, bool keepCuts) {
  // keepCuts without a current piece gives a null target, and the model is then staged as new
  // pieces.
  StagedPieces staged(doc, keepCuts ? doc.m_currentBar : nullptr);
  int whole = 0;
  doc.app.busy = true;
  platform::Ui().SetBusy(true);
  // The first step fills `whole`, which the second one needs, so the order is fixed. A first step
  // that reports success but stages no piece counts as a failure.
  bool ok = import3d::Load3DMultiplo(staged, path, whole, keepCuts, false) != 0 && !staged.Empty();
  if (ok) ok = import3d::Load3DPieces(staged, path, whole);
  if (ok) staged.Commit(doc.app.operationsMode || doc.app.programMode);
  platform::Ui().SetBusy(false);
  doc.app.busy = false;
  if (ok && keepCuts && doc.m_currentBar && !doc.m_currentBar->cuts.empty()) doc.SetModifiedFlag(true);
  return ok;
}

bool LoadPieceFileModel(CCAMDoc& doc, QBar& bar) {
  const std::string model = platform::AppendBackslash(doc.settings.tmpFolder) + bar.stepFile;
  // Copied into strings so that the pointers passed on stay valid during the call; a piece without
  // a profile passes empty texts.
  const std::string series = bar.profile ? bar.profile->series : "", code = bar.profile ? bar.profile->code : "";
  return import3d::Import3DFile(series.c_str(), code.c_str(), &bar, model.c_str());
}

// Returns 0 on every cancelled question or failed step. Cuts are kept only if Shift is held, the
// current piece has cuts and the user agrees.
int File3DOpen(CCAMDoc& doc, int type) {
  doc.PushUndo("File3DOpen");
  bool keep = false;
  if (doc.app.shift && doc.m_currentBar && !doc.m_currentBar->cuts.empty() && Ask("IDS_CUTS_PRESENT_CHANGE_PIECE")) {
    keep = true;
    if (cpdata && cpdata->CadImportSettings.Enable3dWhOffsets)
      doc.m_currentBar->preservePosition = Ask("IDS_PRESERVE_WH_POSITION") ? 1 : 0;
  }
  if (!ToolsReady(doc)) return 0;
  // Stored before the dialog and again after it. If the IGES command (2) is used but a .stp file
  // is chosen, 2 is written first and then replaced by 1.
  WriteProgramIni("GENERAL", "LAST3DTYPE", std::to_string(type));
  platform::FileChoice choice;
  choice.filter = Model3dFilter(type);
  choice.initialPath = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
  choice.title = GetMessageText("IDS_3D_PIECE_OPEN");
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen || chosen->empty()) return 0;
  // Cancel keeps the document as it is and loads nothing.
  if (doc.IsModified() && !doc.SaveModified()) return 0;
  const std::string folder = platform::GetFolder(*chosen);
  // The folder is remembered before loading, so it is offered next time even if the model fails to
  // load.
  if (cpdata) cpdata->WorkFolders.Model3dFolder = folder;
  WriteProgramIni("CAM", "MODEL3D_DIR", folder);
  const int chosenType = TypeOfChosenPath(*chosen, type);
  if (cpdata) cpdata->CadImportSettings.Last3dType = chosenType;
  WriteProgramIni("GENERAL", "LAST3DTYPE", std::to_string(chosenType));
  if (keep && doc.m_currentBar) {
    doc.m_currentBar->markedFaceKinds.clear();
    doc.m_currentBar->autoProcessingState = 10;
  }
  const bool ok = LoadModelIntoDocument(doc, *chosen, keep);
  // New pieces no longer stand for the file the document came from, so its path is dropped; with
  // kept cuts it remains.
  if (ok && !keep) doc.SetPathName("");
  return ok ? 1 : 0;
}

void LoadPieceModel3D(CCAMDoc& doc, const std::string& folder, const std::string& listName) {
  if (folder.empty() || !doc.SaveModified()) return;
  if (!ToolsReady(doc)) return;
  StagedPieces staged(doc, nullptr);
  doc.app.busy = true;
  platform::Ui().SetBusy(true);
  const int loaded = import3d::LoadModelFolder(staged, folder, listName);
  platform::Ui().SetBusy(false);
  doc.app.busy = false;
  if (cpdata) cpdata->WorkFolders.Model3dFolder = platform::AppendBackslash(folder);
  WriteProgramIni("CAM", "MODEL3D_DIR", platform::AppendBackslash(folder));
  // Nothing was loaded: the document keeps its pieces, and the folder is remembered all the same.
  if (loaded == 0) return;
  // The document is emptied only after the load succeeded. The staged pieces are not in its list
  // yet, so they survive this and are added next.
  doc.OnNewDocument(false);
  staged.Commit(false);
  doc.SetPathName("");
  doc.SetCurrentBar(0);
  ShowLoadedPieces(doc, true);
}

void InstallModel3dCommands(CRibbonBar& ribbon, std::function<CCAMDoc*()> document) {
  import3d::SetPartSelector(ShowStepPieceSelector);
  const auto enabled = [document] { return OpenEnabled(document()); };
  const struct {
    int id, type;
  } opens[] = {{ID_3D_PIECE_OPEN, 1}, {ID_3D_OPEN_SAT, 3}, {ID_3D_OPEN_IGES, 2}};
  // Each handler copies its row, because the table is gone once this function returns.
  for (const auto& o : opens)
    ribbon.Router().SetHandler(
        o.id,
        [document, o] {
          // In program mode the STEP command passes 1, while the SAT and IGES commands both pass
          // 3.
          CCAMDoc* d = document();
          // On the table of several pieces the model comes as a piece of its own.
          if (d && d->app.programMode) return document::NewPieceFromProfileDxf(*d, o.type == 1 ? 1 : 3);
          if (!d || !File3DOpen(*d, o.type) || !d->m_currentBar) return;
          ShowLoadedPieces(*d, o.id == ID_3D_PIECE_OPEN);
        },
        enabled, true);
  ribbon.Router().SetHandler(
      ID_3D_FROM_FOLDER,
      [document] {
        CCAMDoc* d = document();
        if (!d) return;
        const std::string folder =
            ChooseModel3dFolder(cpdata ? cpdata->WorkFolders.Model3dFolder : "", GetMessageText("IDS_IMPORT_3D_FROM_FOLDER"));
        // An empty folder means the choice was cancelled.
        if (!folder.empty()) LoadPieceModel3D(*d, folder, "");
      },
      enabled, true);
}

}  // namespace ui
