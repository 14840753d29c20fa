#pragma once
// The change-profile dialog: another profile of the library for an edited piece, and the piece
// file's validity (all codes, the native code only, or a list of specific codes). It edits the
// piece directly; Cancel puts the validity, the specific codes and the section back.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "model/qbar.h"

class CCAMDoc;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class CTreeSerieCtrl;
class MViewDXFStatic;

class CCambiaProfiloDlg : public QDialog {
  Q_OBJECT
 public:
  enum Result : int { kOk = 1, kCancel = 2, kTest = 15 };
  enum Control : int {
    kTestButton = 1382, kAddSpecific = 1389, kNativeSpecific = 1478, kNativeCode = 1391,
    kAllCodes = 1191, kSpecificCodes = 1392, kEditList = 1193, kRemoveSolid = 1069,
  };
  explicit CCambiaProfiloDlg(CCAMDoc& doc, QWidget* parent = nullptr);

  // The DXF the caller loads as the piece's profile; empty when there is none to load.
  std::string GetResultPath() const { return resultPath_; }
  // The editor of the piece's list of specific codes, run by "..." (modal, on the document).
  static void SetSpecificCodesEditor(std::function<void(CCAMDoc&, QWidget*)> editor);

  QPushButton* Button(int control) const;
  QRadioButton* Radio(int control) const;
  CTreeSerieCtrl* SeriesTree() const { return tree_; }
  QListWidget* CodeList() const { return codes_; }
  const std::string& SelectedSeries() const { return selectedSeries_; }
  const std::string& SelectedCode() const { return selectedCode_; }

  void accept() override;
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void FillSeries();
  void SeriesChosen();
  void CodeChosen();
  void AddSpecificCode();
  void MakeNativeSpecific();
  void ModeChosen(int mode);
  void EditList();
  void TestNewCode();
  void RemoveSolid();
  void ShowMode();
  bool AlreadyListed() const;
  bool CanTest() const;
  std::string SelectedPath() const;

  CCAMDoc& doc_;
  QLineEdit* currentCode_;
  QLineEdit* currentSeries_;
  MViewDXFStatic* currentPreview_;
  CTreeSerieCtrl* tree_;
  QListWidget* codes_;
  MViewDXFStatic* selectedPreview_;
  QPushButton* test_;
  QPushButton* add_;
  QPushButton* native_;
  QPushButton* editList_;
  QPushButton* removeSolid_;
  QRadioButton* nativeCode_;
  QRadioButton* allCodes_;
  QRadioButton* specificCodes_;

  std::string selectedSeries_, selectedCode_, resultPath_;
  int savedMode_ = 1;
  std::vector<CProfiloCustom> savedCodes_;
  std::string savedSeries_, savedCode_;
  bool placed_ = false;
};

}  // namespace ui
