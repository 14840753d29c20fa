#pragma once
// The document's 3D model commands: open a STEP, IGES or SAT model as the piece (or pieces) of
// the document, and load every model of a folder. The models are read into pieces of their own
// first: a model that cannot be loaded leaves the document as it was.
#include <functional>
#include <string>

class CCAMDoc;
class QBar;

namespace ui {

class CMainFrame;
class CRibbonBar;

enum : int {
  ID_3D_PIECE_OPEN = 32904,
  ID_3D_OPEN_SAT = 32905,
  ID_3D_OPEN_IGES = 32906,
  ID_3D_FROM_FOLDER = 32975,
};

// The open dialog's filters, the type first (1 STEP, 2 IGES, 3 SAT).
std::string Model3dFilter(int type);

// Opens a model of `type` chosen by the user. 1 when loaded, 0 otherwise.
int File3DOpen(CCAMDoc& doc, int type);
// Loads the model at `path` as the document's pieces (the current piece's solid when `keepCuts`);
// false when nothing was loaded (the document is unchanged).
bool LoadModelIntoDocument(CCAMDoc& doc, const std::string& path, bool keepCuts);
// The 3D model a piece file names (in the temporary folder) into the piece read from it.
bool LoadPieceFileModel(CCAMDoc& doc, QBar& bar);
// The models of a folder become the pieces of a new document: the list file's pieces (the
// PIECE_NAME_FILTER_FILE when `listName` is empty), else every STEP and SAT file.
void LoadPieceModel3D(CCAMDoc& doc, const std::string& folder, const std::string& listName);

// The folder chooser of the folder command (empty: the browse-for-folder dialog).
using FolderChooser = std::function<std::string(const std::string& initial, const std::string& title)>;
void SetModel3dFolderChooser(FolderChooser chooser);
// A folder from the installed chooser (the folder command's and the piece selector's extraction).
std::string ChooseModel3dFolder(const std::string& initial, const std::string& title);

// Puts the handlers and update rules of the commands on the ribbon's router.
void InstallModel3dCommands(CRibbonBar& ribbon, std::function<CCAMDoc*()> document);

}  // namespace ui
