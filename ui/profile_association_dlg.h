#pragma once
// The profile association dialog: a piece's provisional profile drawing beside the profile
// library, compared with the library profile the user selects (which decides whether the two
// may be associated), with the fields of a rename into a library series and the creation of a
// new series folder.
#include <QDialog>
#include <string>
#include <vector>

#include "sections/identification/profile_shape.h"

class CCAMDoc;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class CTreeSerieCtrl;

// True when the current piece's profile drawing is under a provisional series of the
// identification database (the import's own series, not yet the library's).
bool IsProvisionalProfile(const CCAMDoc& doc);
class MViewDXFStatic;

class CAssociaProfiloDlg : public QDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kProvisionalPreview = 1355, kLibraryPreview = 1356, kSeriesTree = 1357, kCodeList = 1358,
    kNewCode = 1362, kRename = 1363, kNewSeries = 1367, kNewSeriesButton = 1381, kAssociate = 1391,
    kAssociationText = 1371, kRestingText = 1372, kRenameText = 1375, kProvisionalSize = 1377,
    kLibrarySize = 1378, kToSeries = 1369, kToCode = 1370, kIntoSeries = 1361,
  };
  explicit CAssociaProfiloDlg(CCAMDoc& doc, QWidget* parent = nullptr);

  // Opens the dialog for the document's current piece: a warning and 0 when the piece has no
  // profile to compare.
  int exec() override;
  // The size label's text of a width and height in the unit of the runtime data.
  static std::string FormatProfileSize(double width, double height, int decimals, int unit);

  QWidget* Control(int id) const;
  CTreeSerieCtrl* SeriesTree() const { return tree_; }
  QListWidget* CodeList() const { return codes_; }
  int LastCheck() const { return lastCheck_; }
  // The two commands that change the library and the identification database.
  void OnRenameProfile();
  void OnAssociateProfile();
  const std::string& SelectedSeries() const { return selectedSeries_; }

 private:
  bool Prepare();
  void FillSeriesTree(const std::string& series);
  void FillCodeList(const std::string& series, const std::string& code, bool warnings);
  void OnSeriesSelected();
  void ShowLibraryProfile(bool warnings);
  int CheckAssociation(bool warnings);
  void CheckRename(bool warnings);
  void OnNewSeries();
  void OnExit();
  void ShowBitmap(int which);
  int NameLength() const;
  std::vector<std::string> ProvisionalSeries() const;
  std::string Path(const std::string& series, const std::string& code, const std::string& ext) const;
  enum class Change { kRename = 1, kAssociate = 2 };
  void ChangeProfile(Change change, const std::string& newSeries, const std::string& newCode);
  void ShowProvisional(const std::string& series, const std::string& code);

  CCAMDoc& doc_;
  MViewDXFStatic* provisionalPreview_;
  MViewDXFStatic* libraryPreview_;
  CTreeSerieCtrl* tree_;
  QListWidget* codes_;
  QLineEdit *newSeries_, *newCode_, *fromSeriesA_, *fromCodeA_, *toSeries_, *toCode_, *fromSeriesR_,
      *fromCodeR_, *intoSeries_;
  QLabel *provSeries_, *provCode_, *provSize_, *libSize_, *associationText_, *restingText_, *renameText_;
  QLabel* bitmaps_[3];  // to be verified, possible, not allowed
  QPushButton *associate_, *rename_, *newSeriesButton_, *exit_;
  std::string selectedSeries_, selectedCode_, provisionalSeries_, provisionalCode_, provisionalExt_ = ".DXF";
  int decimals_ = 1;
  sections::CDxfProfileShape provisionalShape_, libraryShape_;
  int readOnly_ = 0, renameDone_ = 0, associationDone_ = 0;
  int lastCheck_ = -2;
};

}  // namespace ui
