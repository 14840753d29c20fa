#pragma once
// What the document asks of the parts of the program above or beside it: the dialogs and
// wizards of the main window, the imports of other subsystems and the machining solids. The
// base class answers as a program without those parts would (cancel, nothing imported, no
// solid); the main program and the tests install their own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCAMDoc;
class CyberSpace;
class QBar;
class QCut;

namespace document {

// The editors the document opens on an object (wizards and modeless dialogs).
enum class Editor {
  Machining,      // the machining wizard (NewLav); `mode` is its kind code
  GuideY,         // NewRLineY
  GuideX,         // NewRLineX
  GuideAbsolute,  // NewRLineAbs
  ClampPositions, // command 1825
  CopyDialog,     // CCopiaLav (template 1951)
  MoveDialog,     // CSpostaLavDlg (template 1966)
  ProfileDefinition,  // CDefProDlg (template 1057)
  Resting3D,      // CDefAppoggio3D (template 1202)
  Options,        // CPreferenzeSheet
  KeyboardShortcuts,
};

// The extra answers of the boxes with a button for all the questions that follow.
enum : int { kYesToAll = 106, kNoToAll = 107 };

// Answers of the change-profile dialog.
enum : int { kChangeProfileCancel = 2, kChangeProfileTest = 15 };

class DocServices {
 public:
  virtual ~DocServices() = default;

  // The box with Yes, "Yes to all" and No: 6, 106 or 7 (2 when closed without an answer).
  // The base asks a Yes/No box.
  virtual int ShowYtaMessageBox(const std::string& text);
  // The box with Yes, No, "No to all" and Cancel: 6, 7, 107 or 2. The base asks Yes/No/Cancel.
  virtual int ShowNtaMessageBox(const std::string& text);
  // Opens an editor on `object` (null for a new one); `mode` as the editor takes it. False when
  // it was refused (the program tells the user why); the document then leaves its mode and
  // flags as they were. The base opens nothing.
  virtual bool OpenEditor(CCAMDoc& doc, Editor editor, CyberSpace* object, int mode);
  // The change-profile dialog: its answer and, unless cancelled, the chosen DXF path.
  virtual int ChangeProfile(CCAMDoc& doc, std::string& dxfPath);
  // Asks for the edit password of a piece; true when the right one was typed.
  virtual bool AskPassword(const std::string& storedPassword);
  // The join of the selected machinings into one new machining of the current piece (added to
  // its cut list), or null when they cannot be joined.
  virtual QCut* JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection);
  // Turns `cut` of the current piece to the opposite side with the recognition engine's rule;
  // false when it was not turned. The base has no engine and turns nothing.
  virtual bool ReverseCutSide(CCAMDoc& doc, QCut& cut);
  // The single piece of a DLW piece list (`source` 1 Inventor, 2 SolidWorks), or null after the
  // importer's own message.
  virtual std::unique_ptr<QBar> ImportDlw(CCAMDoc& doc, const std::string& path, int source);
  // Loads a program archive or a STEP model into the document; false when nothing was loaded.
  virtual bool LoadProgram(CCAMDoc& doc, const std::string& path);
  virtual bool LoadStepModel(CCAMDoc& doc, const std::string& path);
  // A piece read from a piece file that names a 3D model (its file in the temporary folder) gets
  // the model as its solid; false when it could not (the piece keeps its profile).
  virtual bool LoadPieceModel(CCAMDoc& doc, QBar& bar);
  // Writes one line to the application log when it is open (the base has none).
  virtual void WriteAppLog(const std::string& line);
  // Closes the modeless input window of the application, when one is open.
  virtual void CloseModelessInput();
  // The save wizard on the current piece before it is stored under a new name: the proposed path
  // of its file, nothing when cancelled or when only the settings were edited (`settingsOnly`).
  // The base asks nothing and proposes the LDT folder (with the piece's title for a document of
  // several pieces).
  virtual std::optional<std::string> RunSaveWizard(CCAMDoc& doc, bool settingsOnly);
  // Re-enables the muted probings that `cut` depends on (asks first).
  virtual void EnableProbingsOf(CCAMDoc& doc, QCut& cut);
};

}  // namespace document
