#pragma once
// The behaviour of the dialogs around saving, without widgets: the LDT version choice of the
// administrator dialog, the LDT repair dialog and the naming rules of the save wizard. The Qt
// widgets in ui/save_dialogs.* only show and bind these.
#include <string>
#include <vector>

class CCAMDoc;
class QBar;
struct CProfiloCustom;

namespace document {

// The version in which piece files are written, for this run only (never stored in the INI). A
// click only chooses; OK puts the choice in force and Cancel leaves the version as it was.
class LdtVersionDialog {
 public:
  static constexpr int kTornix31 = 1453, kTornix40 = 1454, kTornix50 = 1455;
  // The radio button checked on opening: 103 → 1453, 104 → 1454, anything else → 1455.
  int CheckedControl() const;
  // A click chooses the version (1453 is disabled in the form and chooses nothing).
  void Click(int control);
  // OK: the chosen version is in force for the rest of the run.
  void Ok();
  // The version in force (the runtime data's, else 0 when there is none).
  static int Current();

 private:
  int chosen_ = Current();
};

// The LDT repair dialog: the piece file read again turned by quarter turns or mirrored against
// its profile, and the reference points nothing uses removed.
class LdtRepairDialog {
 public:
  explicit LdtRepairDialog(CCAMDoc& doc) : doc_(doc) {}
  // Orientation passed to the reader: mirror x 16 + quarter turns.
  int Orientation() const { return mirror_ * 16 + turns_; }
  // One more quarter turn / the mirror inverted, then the file read again. False (nothing
  // changed, no undo step) when the document has no file or a reload runs.
  bool Turn();
  bool Mirror();
  // Removes the unused reference points of the current piece after the Yes of the backup
  // question; the number removed, -1 when the user said No.
  int RemoveUnusedReferences();
  // OK: a turned or mirrored piece is marked modified. Cancel: the file read again as stored.
  void Ok();
  void Cancel();

 private:
  bool Reload(const char* undoText);
  CCAMDoc& doc_;
  int turns_ = 0, mirror_ = 0;
  bool busy_ = false;
};

// The LDT repair command is offered: a current piece with machinings, no modeless wizard, a
// document without unsaved changes, neither simulation nor the DXF test running.
bool LdtRepairEnabled(const CCAMDoc& doc);
// The file commands' enabling: 57601 open, 57603 save, 57604 save as, 32991 save all pieces.
bool FileCommandEnabled(const CCAMDoc& doc, int id);

// Save wizard naming. The proposed name: machining code "%03d", brand code (3 characters, "0"
// padded on the left), "S" + interaxis padded to 3 digits when set, "T" with the head, then the
// progressive (one digit padded to two).
std::string ProposedLdtName(int machiningCode, const std::string& brand, const std::string& interaxis, bool head,
                            const std::string& progressive);
// The folder a piece is filed in: the LDT folder, or its series subfolder (created when
// `createSeriesFolder`) unless the piece is generic or its specific codes span several series.
std::string LdtFilingFolder(const QBar& bar, const std::string& ldtFolder, bool createSeriesFolder);
// The same for a piece of `series` with `codes` as its specific codes.
std::string LdtFilingFolder(const std::string& series, bool generic, const std::vector<CProfiloCustom>& codes,
                            const std::string& ldtFolder, bool createSeriesFolder);
// The first progressive from `progressive` on whose file does not exist in `folder`.
std::string FirstFreeProgressive(const std::string& folder, int machiningCode, const std::string& brand,
                                 const std::string& interaxis, bool head, std::string progressive);

}  // namespace document
