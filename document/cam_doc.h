#pragma once
// CCAMDoc: the one document of the program. It owns the pieces of the open piece file, the
// current piece, the undo and redo snapshots of each piece, the modified flags, the selection,
// the machine's tool list and the machining head's angles; it reads and writes piece files,
// answers the commands of its command table and tells its observers (views, panes) what
// changed. Headless: the 3D view attaches as an observer.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/doc_observer.h"
#include "document/doc_services.h"
#include "document/doc_settings.h"
#include "document/piece_shapes.h"
#include "ldt/clamp_file.h"
#include "ldt/qutensile.h"

class CyberSpace;
class QBar;
class QCut;
class QRLine;
class QRLineAbs;

namespace document {
class CommandMap;
struct MergeSource;
// State that a layer above the document keeps per document (the machine's tool paths and
// simulation); the document owns it and deletes it with itself.
struct DocExtension {
  virtual ~DocExtension() = default;
};
}

// Interaction modes (the document's `m_nFunction`); codes 7 to 9 and 36 to 44 have no name.
enum : int {
  FUNCTION_NONE = 0,
  FUNCTION_LAV = 1,
  FUNCTION_RLINE_H = 2,
  FUNCTION_RLINE_V = 3,
  FUNCTION_RLINE_A = 4,
  FUNCTION_COPY_LAV = 5,
  FUNCTION_SEL_TAST = 6,
  FUNCTION_PICK = 10,
  FUNCTION_MEASURE = 11,
  FUNCTION_SIMULATE = 12,
  FUNCTION_SIMULATE_ALL = 13,
  FUNCTION_TEST_DXF = 14,
  FUNCTION_DEFPRO = 15,
  FUNCTION_WIZ_RECOG = 16,
  FUNCTION_MANUAL_MOVE = 17,
  FUNCTION_HORALUX_MOVE = 18,
  FUNCTION_ZOOM_WINDOW = 20,
  FUNCTION_ZONE_MORSE = 21,
  FUNCTION_WIZ_RECOG_IM = 22,
  FUNCTION_AUTO_RECOG = 23,
  FUNCTION_SPOSTA_LAV = 24,
  FUNCTION_LAV_NO_INPUT = 25,
  FUNCIONT_SKETCH_SELECT_PLANE = 26,
  FUNCIONT_SKETCH_PICK = 27,
  FUNCTION_SKETCH_PRJ = 28,
  FUNCTION_SKETCH_DRAW_LINE = 29,
  FUNCTION_SKETCH_DRAW_ARC = 30,
  FUNCTION_SKETCH_PREVIEW = 31,
  FUNCTION_SKETCH_GRIP_MOVE = 32,
  FUNCTION_SKETCH_GRIP_STRETCH = 33,
  FUNCTION_SKETCH_GRIP_ESTENDI = 34,
  FUNCTION_SKETCH_Z_PICK = 35,
  FUNCTION_COUNT = 45,
};
// The name the application log gives a mode; empty for the codes without one and outside 0..44.
const char* FunctionName(int mode);

class CCAMDoc {
 public:
  // The state of the application that the commands read: set by the main window.
  struct AppState {
    bool busy = false;                // a long operation runs
    bool modelessWizard = false;      // a modeless wizard is open
    bool machiningWizard = false;     // that wizard is the machining wizard
    bool modelessDialog = false;      // the one modeless dialog is open
    bool programMode = false;         // an operations list is open
    bool operationsMode = false;      // the document works on the operations list
    bool printMode = false, galvornMode = false;
    bool shift = false, ctrl = false; // keys held when the command runs
    int editedRibbonBox = -1;         // the ribbon box being typed, -1 none
    int cSpinState = 0;               // spin state of the C box's spin button
  };
  // The machining head shown in the 3D view: its two angles in degrees.
  struct HeadState {
    bool present = true;
    double angle1 = 90, angle2 = 0;
    bool reversed = false;
  };

  CCAMDoc();
  ~CCAMDoc();
  CCAMDoc(const CCAMDoc&) = delete;
  CCAMDoc& operator=(const CCAMDoc&) = delete;

  // ---- life cycle --------------------------------------------------------------------------
  // A new empty document: pieces, clamps, undo store and selection emptied; the tools loaded
  // unless `loadTools` is false. Always true.
  bool OnNewDocument(bool loadTools = true);
  // Empties the pieces and the selection; the mode goes back to FUNCTION_NONE.
  void DeleteContents();
  // True when any piece carries unsaved changes.
  bool IsModified() const;
  // Asks to save each modified piece: false when the user cancelled or a save failed.
  bool SaveModified();
  // Whether the main window may close now (asks to save, refuses during a mode).
  bool CanCloseFrame();

  // ---- pieces --------------------------------------------------------------------------------
  // A new piece appended to the document (with its undo slot); null on failure.
  QBar* NewBar();
  // Appends an existing piece (ownership passes to the document); null is ignored.
  void AddBar(QBar* bar);
  // Destroys one piece that the document does not hold (a snapshot, a discarded read) and
  // forgets its shapes.
  void DeleteBar(QBar* bar);
  // Removes every piece; no current piece afterwards.
  void DeleteAllBars();
  // Removes the piece at `index` together with its undo slot and flags (the piece is freed).
  bool RemoveBarAt(int index);
  // Index of the current piece in m_vBar; 0 when none.
  int GetCurrentBarIndex() const;
  // Makes the piece at `index` current (only outside the interaction modes but 36) with the head
  // at its rest angle, and refreshes the views.
  void SetCurrentBar(int index);
  // Ends a selection: the selected machinings are drawn normally again, the selected guides'
  // highlights go, and the selection is emptied.
  void RefreshObjectsDisplay();
  int BarCount() const { return static_cast<int>(m_vBar.size()); }

  // Modified flag of the document (of the current piece) and of one piece.
  void SetModifiedFlag(bool modified = true);
  bool IsBarModified(int index) const;
  void SetBarModified(int index, bool modified);
  // Disabled flag of a piece (skipped by recognition and lot export).
  bool IsBarDisabled(int index) const;
  // A piece opened without its edit password is locked against changes.
  bool IsBarLocked(int index) const;
  void SetBarDisabled(int index, bool disabled);
  // What the document keeps of a piece beside the model: how many of it are wanted (piece
  // lists), its X offset on a stock bar and whether it stands for the remaining end of one (a
  // fragment), and the clamp file that came with its piece file (its clamp steps and layouts).
  struct PieceExtras {
    int quantity = 1;
    double stockOffset = 0;
    bool fragment = false;
    ldt::ClampFile clamps;
  };
  PieceExtras& Extras(int index);
  const PieceExtras& Extras(int index) const;

  // ---- files ---------------------------------------------------------------------------------
  // Opens a file into the document by its extension (ldt, dlw, prg, stp, step). On failure
  // the document keeps what it held and its path; the reader has told the user why.
  bool OnOpenDocument(const std::string& path);
  // Writes m_pBarToSave to `path` and clears its modified flag. Refuses (false, the target
  // untouched) when no piece is chosen; a failed write leaves the old file and the flag.
  bool OnSaveDocument(const std::string& path);
  // Saves the current piece to the document's path (asks for one when there is none).
  bool OnFileSave();
  // Saves the current piece under a name the user chooses (the save wizard first); the document
  // then names that file.
  bool OnFileSaveAs();
  // Stores the current piece at `path`; a document of one piece then names that file.
  bool SaveCurrentPieceTo(const std::string& path);
  const std::string& GetPathName() const { return m_strPathName; }
  // A document of one piece: its path is that piece's file too.
  void SetPathName(const std::string& path);
  // The file a piece was read from or last saved to (empty when it has none of its own).
  const std::string& PieceFile(int index) const;
  void SetPieceFile(int index, const std::string& path);
  // The file that names piece `index` in the window: its own, else the document's path when
  // that does not name another piece's file; empty when neither.
  std::string PieceFileShown(int index) const;
  // The window's title: the file name of the current piece's file, "Untitled" without one. The
  // document's path stays what it was: with several pieces each is saved under a name asked for.
  std::string GetTitle() const;
  // Imports the piece of a DLW piece list (`source` 1 Inventor, 2 SolidWorks, 0 either) in place
  // of the document's pieces, named as a piece file of its series folder; false (the document
  // as it was) when it cannot be imported.
  bool LoadDlw(const std::string& path, int source = 0);
  // Reads the piece file of the document's path again into the current piece, with the section
  // of `dxfPath`. False (the piece unchanged) when the file or the drawing cannot be read.
  bool ReloadCurrentBarFromFile(const std::string& dxfPath);
  // The current piece takes the section of `dxfPath` at once, keeping its length, cuts and
  // machinings (a piece made from a 3D model keeps its section). With `length` above 0 the piece
  // gets that length back first. False (the piece unchanged) when the drawing cannot be read.
  bool ReplaceCurrentProfileNow(const std::string& dxfPath, double length = 0);
  // The current piece forgets its imported solid and shows its section again (one undo step).
  void RemoveImportedSolid();

  // Merging piece files into the current piece (ldt_merge.cpp). The merge of an absolute or
  // relative LDT (command 33019) asks for the file; MergeLdtFile is the merge of a chosen one
  // (the number of machinings added, -1 when refused). MergeLdt places the machinings of a
  // generic LDT at `host` (1 when inserted); InsertLdtFromFile does so at the one selected
  // machining, which the new ones then replace.
  void OnInserisciLdt();
  int MergeLdtFile(const std::string& path);
  int MergeLdt(QBar* piece, const std::string& path, QCut* host);
  void InsertLdtFromFile();
  // Loads the machinings of an LDT (or LDT package) into the current piece as one undo step;
  // false after a message when it cannot be read.
  bool ImportLdtIntoCurrentPiece(const std::string& path);

  // ---- observers ----------------------------------------------------------------------------
  void AddObserver(document::CDocObserver* observer);
  void RemoveObserver(document::CDocObserver* observer);
  // Tells the views and panes; nothing in print or Galvorn mode.
  void UpdateAllViewsEx(const void* sender, int hint, intptr_t object = 0);
  void Present(document::Presentation what, CyberSpace* object = nullptr);

  // ---- clamps -------------------------------------------------------------------------------
  // The clamps of the current piece's active clamp step: made when there are none, else moved to
  // the step's positions; the views show them.
  void DrawClamps();
  // Takes the clamps out of the views.
  void EraseClamps();
  // Deletes the clamps and draws the active step's anew.
  void DeleteClamps();
  // Makes `step` the active clamp step. With `move` the shown clamps move to its positions and
  // the step is returned; otherwise (or when the layouts differ in clamp count) they are drawn
  // anew and 0 is returned. A negative step changes nothing with `move`, only redraws without.
  int SetClampStep(int step, bool move);
  // After clamps were moved by hand: their positions become the active step's (sorted first) and
  // the piece's clamps-changed flag is set.
  void StoreClampPositions();
  // After a package was opened: the steps of its clamp file member go on the current piece.
  void TakePackageClampFile(const std::string& path);

  // ---- undo and redo -----------------------------------------------------------------------
  // Stores a snapshot of the current piece; a new snapshot drops the redo snapshots.
  void PushUndo(std::string description);
  // Puts the newest undo snapshot in place of the current piece.
  void Undo(bool markModified);
  void Redo();
  // Puts the newest undo snapshot back as a step that never happened (a simulation that moved
  // the piece ends): nothing is offered for redo.
  void RevertToUndoSnapshot();
  bool CanUndo() const;
  bool CanRedo() const;
  // A copy of `bar` for the undo store: same objects, same ids, references re-linked.
  QBar* Snapshot(const QBar& bar);
  // Deletes every snapshot and description.
  void ClearUndoRedo();
  // Sizes of the current piece's stacks (the document's in single-stack mode).
  size_t UndoDepth() const;
  size_t RedoDepth() const;
  // The descriptions of the current piece's undo stack, oldest first.
  std::vector<std::string> UndoDescriptions() const;
  std::vector<std::string> RedoDescriptions() const;

  // ---- commands ------------------------------------------------------------------------------
  // Runs a command of the command table; false when the id is unknown or disabled.
  bool Execute(int commandId);
  static const document::CommandMap& Commands();

  // Deleting and editing selected objects.
  void OnEditClear();
  void OnProprieta();
  CyberSpace* FindBarObjectById(int barIndex, int id) const;
  int ResolveCutMode(const QCut* cut) const;
  bool IsSelectedGuideFree() const;
  int FindObjectIndex(const CyberSpace* object) const;
  // Working side and section turn.
  void OnRear();
  void OnFront();
  void OnRotateToZero();
  void OnRotate180();
  // Profile open and test step.
  void OnProfileOpen();
  void ReloadCurrentProfile();
  // Piece and machining state.
  void OnEnablePiece(bool enable);
  void OnDeletePiece();
  void OnEnableMachinings();
  void OnDisableMachinings();
  void OnClearMachinings();
  void OnCheckProcedure();
  // Order, groups, join.
  void OnMoveEarlier();
  void OnMoveLater();
  void OnCreateGroup();
  void OnDeleteGroup();
  void OnProbeGroup();
  void OnJoinMachinings();
  // Mirror.
  void OnMirror();
  // Rebuild and removal of piece objects.
  void RicostruisciPezzo();
  void DeleteBarObject(int16_t kind, CyberSpace* object, bool erase);
  // Length, cut angles, head.
  void OnLengthChange();
  void OnAngleChange(int commandId);
  void OnAngoloB();
  void OnAngoloC();
  void OnHeadFace(int commandId);
  // Machining editing.
  void OnLama();
  void OnWizardTaglio();
  void OnDuplicaLav();
  void OnCopiaLav();
  void OnSpostaLav();
  void OnDefPro();
  void OnMuteLav();

  // Turns the current piece about its axis (the head's first angle follows); false outside
  // the modes that allow it.
  bool RotatePiece(double degrees);
  // The head after the piece was turned: by `angle` when `relative`, else to `angle`. At 270
  // counted from the piece turn a relative step flips the head's side instead of turning it; on
  // machine types 7, 8 and 16 an absolute 270 clears the side and -90 sets it. 0 when there is
  // neither a profile nor a head, else 1.
  int RotateHeadWithPiece(bool relative, double angle);
  // Turns the head's first angle (by `angle` when `relative`, else to it) within the head's
  // limits (`freeStep`: a relative step is not cut to them): 1 done, 0 refused (nothing moved).
  int RotatePiece(int relative, int freeStep, double angle);
  // Sets the head's second angle (relative to the present one when `relative`): 1 done, 0 refused.
  int SetPieceRotation(bool relative, double degrees);
  // The copy flags of the selection again (after every change of the selection).
  void UpdateSelectionFlags();
  bool m_bCopyFlag = false, m_bCopyWithGuideFlag = false;
  // ---- interaction modes -------------------------------------------------------------------
  // Sets the mode and writes its name to the application log; refreshes nothing.
  void SetFunction(int mode);
  // True in the sketch modes 27 to 35 (26, choosing the plane, is not one).
  bool IsSketchFunction() const;
  // Ends any interaction: the modeless input window closed, the pick request and the snap mode
  // cleared, the mode back to FUNCTION_NONE, every view refreshed.
  void ResetFunction();
  // Closes the application's modeless dialog, when one is open, and forgets it.
  void CloseModelessInput();

  // ---- reference guides ----------------------------------------------------------------------
  // Starts the definition of a new guide in Y, in X or free (`edit` null) or the edit of `edit`
  // and opens its dialog: 1 opened, 0 refused (no piece with a profile, another mode running,
  // or the program refused the dialog; nothing stays changed).
  int NewRLineY(QRLine* edit);
  int NewRLineX(QRLine* edit);
  int NewRLineAbs(QRLineAbs* edit);
  // Ends the free guide's dialog: a new guide joins the piece unless `cancel`.
  void EndNewRLineAbs(int cancel);
  // Ends the dialog of a guide in Y or X: a new guide joins the piece; cancelled, a new guide is
  // deleted (with its reference point) and an edited one takes its saved values again.
  void InsertGuide(QRLine* guide, bool cancelled);
  // True while an existing guide is edited.
  bool EditingGuide() const;
  // Forgets a guide definition whose dialog went without an answer (a new guide is deleted).
  void DropGuideDefinition();

  // Redraws the current piece or one object of it and refreshes with `hint`.
  void RedrawCurrentObject(int objectId, bool redraw, int hint);
  // The machined solid of the current piece again: the profile solid less every machining shown.
  void UpdatePieceSolid();
  // Renumbers the machinings of an ordered piece.
  void RenumberMachinings();

  // Brings the texts of the B and C boxes up to date (the C box may reset an automatic C angle).
  void UpdateRibbonBoxes();
  // An angle as the boxes show it: two decimals and the degree sign.
  std::string AngleText(double degrees) const;
  // The text shown in a ribbon box (length, angles, B, C).
  std::string RibbonText(int commandId) const;
  void SetRibbonText(int commandId, std::string text);

  // ---- fields --------------------------------------------------------------------------------
  std::vector<QBar*> m_vBar;         // the pieces, in file order; owned
  QBar* m_currentBar = nullptr;      // the current piece, null when none
  QBar* m_pBarToSave = nullptr;      // the piece the next store writes
  int m_nFunction = FUNCTION_NONE;   // interaction mode
  int m_nSelectionFilter = 0;        // what a pick must hit (0 anything; 16 vertex, 512 direction ...)
  bool m_bPickPending = false;       // a page waits for a pick
  int m_nSnapMode = 0;               // the snap of the document's snap commands
  uint32_t m_nPickedName = 0;        // selection name of the last pick in the piece preview
  CyberSpace* m_pSelectedObject = nullptr;
  std::vector<CyberSpace*> m_selection;       // selected objects of the current piece
  std::vector<CyberSpace*> m_clampSelection;  // selected clamps
  ToolArray m_tools;                 // the machine's tools; owned
  std::set<std::string> m_recognitionWarningsShown;  // the recognition warnings shown once per document
  std::string m_strProfileSeries, m_strProfileCode;
  double m_dProfileTestLength = 0;
  bool m_bCheckProcedure = false;
  std::vector<int> m_verifiedCuts;          // ids the user picked during the check procedure
  // The placement of the last new machining a wizard committed, the default of the next one on
  // the same piece and working side: a copy of that machining and which of its groups (X, W, H,
  // Y, Z) were given; no copy before the first one.
  struct LastPlacement {
    const QBar* bar = nullptr;
    int side = -1;
    std::shared_ptr<QCut> cut;
    bool x = false, w = false, h = false, y = false, z = false;
  };
  LastPlacement m_lastPlacement;
  // A STEP model of several parts is being loaded (set before its piece selector opens).
  int m_multiPart = 0;
  // The model file the document's pieces came from when one multi-part load gave two or more.
  std::string m_multiPiecePath;
  CyberSpace* m_newCutReference = nullptr;  // reference guide of the machining being created
  std::vector<std::string> m_toolOrder;     // the tool-order table (40 names)
  int m_sketchCounter = 0;
  HeadState m_head;
  AppState app;
  document::DocSettings settings;
  std::shared_ptr<document::DocServices> services;
  document::PieceShapes m_shapes;    // machining shapes and machined solids of the pieces
  std::unique_ptr<QRLine> m_guideBackup;          // the edited guide as it was
  CyberSpace* m_guideReferencePoint = nullptr;    // the point made for a new guide in Y
  CyberSpace* m_newGuide = nullptr;               // a new guide not yet in its piece; owned
  std::unique_ptr<document::DocExtension> m_machine;  // tool paths and simulation of the document

 private:
  struct PieceSlot {
    std::vector<QBar*> undo, redo;
    std::vector<std::string> undoTexts, redoTexts;
    bool modified = false, disabled = false, locked = false;
    PieceExtras list;
    std::string file;
  };
  struct Stacks {
    std::vector<QBar*>* undo;
    std::vector<QBar*>* redo;
    std::vector<std::string>* undoTexts;
    std::vector<std::string>* redoTexts;
  };
  void ClearSlot(PieceSlot& slot);
  // Opens the application's one modeless dialog, with an undo snapshot described by `undoKey`;
  // false (nothing changed) when the program refused it.
  bool OpenModelessDialog(document::Editor editor, int dialogTemplate, const char* undoKey);
  // Enters `mode` with `guide` current and opens its editor; false (mode and current object
  // back) when the program refused it.
  bool StartGuide(document::Editor editor, CyberSpace* guide, int mode, int dialogTemplate, bool editing);
  // The common start of every guide: false when refused, else the undo snapshot is taken.
  bool PrepareGuide();
  // The guide in Y or X to work on: `edit` (its backup kept) or a new guide of `kind`; null when
  // refused.
  QRLine* BeginGuide(QRLine* edit, uint8_t kind);
  // A machining taken away from the machined solid (CUT_PIECE, and shape machinings only with
  // CUT_SHAPE_MACHINING).
  bool CutsTheSolid(const QCut& cut) const;
  // Builds the shapes of the current piece's machinings that have none yet.
  void CompileMissingShapes();
  // The stacks that undo and redo use for the current piece; null pointers when none.
  bool CurrentStacks(Stacks& stacks);
  bool CurrentStacks(Stacks& stacks) const;
  // Installs `snapshot` in place of the current piece and moves the piece onto `other`.
  void Exchange(std::vector<QBar*>& from, std::vector<std::string>& fromTexts,
                std::vector<QBar*>& to, std::vector<std::string>& toTexts, bool limit);
  void AfterExchange();
  bool LoadLdt(const std::string& path, const std::string& bytes);
  void WriteAttachments(const QBar& bar);
  // A copy of `piece` with `source` read into it (null after a message when it cannot be read),
  // and that copy put in place of the current piece.
  QBar* ReadIntoCopy(QBar& piece, const std::string& path, const document::MergeSource& source);
  void InstallMergedPiece(QBar* merged);
  // Puts `replacement` (a copy of the current piece) in its place; the old piece is freed and
  // the selection, which pointed into it, cleared.
  void ReplaceCurrentBar(QBar* replacement);
  std::string TempFolder() const;
  int IndexOf(const QBar* bar) const;
  bool SavePiece(int index);
  // The default piece length of the unit setting.
  double DefaultPieceLength() const;
  // Width and height from the section, the test length (or the default), square cuts, no side.
  void FitPieceToProfile(QBar& bar);
  // Shows the rebuilt current piece: profile, machinings, guides, axes, head and clamps.
  void ShowRebuiltPiece();
  // The selected object when it is a machining.
  QCut* CurrentMachining() const;
  // The piece's working side from the head angles; a current machining takes angles and side.
  void HeadAnglesToCurrentObject();

  std::vector<PieceSlot> slots_;     // one per piece of m_vBar, same order
  PieceSlot single_;                 // single-stack mode
  std::vector<document::CDocObserver*> observers_;
  std::string m_strPathName;
  std::vector<std::pair<int, std::string>> ribbon_;
};
