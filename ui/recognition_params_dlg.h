#pragma once
// The recognition parameters dialog: which recognition strategies run, how complete cuts open
// towards the sides, what the machine's heads reach, shape creation and the blade cut data.
// OK checks the values first and then stores them all, in the runtime data and in the
// recognition INI, each key written in the form its loader reads; Cancel changes nothing.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
struct CadImportSettingsData;

namespace ui {

class CPropertyListCtrl;
class CMyStaticPropertyItemManager;
struct CMyData;

class CFeatRecogParamsDlg2 : public QDialog {
  Q_OBJECT
 public:
  explicit CFeatRecogParamsDlg2(QWidget* parent);
  ~CFeatRecogParamsDlg2() override;
  CPropertyListCtrl& Grid() { return *grid_; }

  // OK: false (nothing stored, the user told why) when a value is not acceptable.
  bool Store();
  void accept() override;

  // The recognition INI keys the dialog writes, in its write order.
  static std::vector<std::pair<std::string, std::string>> Keys();

 private:
  struct Flag {
    const char* section;
    const char* key;
    int32_t CadImportSettingsData::*field;
    QCheckBox* box;
  };
  std::vector<Flag> flags_;
  QListWidget* strategies_ = nullptr;
  QListWidget* post_ = nullptr;
  QComboBox* openSide_ = nullptr;
  QComboBox* secondarySide_ = nullptr;
  QRadioButton* axes_[3] = {nullptr, nullptr, nullptr};  // 3, 4, 5 axes
  QRadioButton* fromUpper_ = nullptr;
  QRadioButton* towardsCentre_ = nullptr;
  QLineEdit* cutStep_ = nullptr;
  // The grid of hole, union, angle, cut, shape and slot values.
  std::unique_ptr<CMyStaticPropertyItemManager> gridItems_;
  std::unique_ptr<CMyData> gridData_;
  CPropertyListCtrl* grid_ = nullptr;
};

// The older, smaller dialog: the grid, the six strategies of the classic recognition, the open
// sides of complete cuts and the cleaning before recognition.
class CFeatRecogParamsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFeatRecogParamsDlg(QWidget* parent);
  ~CFeatRecogParamsDlg() override;
  CPropertyListCtrl& Grid() { return *grid_; }
  bool Store();
  void accept() override;
  // The recognition INI keys the dialog writes besides the grid's, in its write order.
  static std::vector<std::pair<std::string, std::string>> Keys();

 private:
  QListWidget* strategies_ = nullptr;
  QComboBox* openSide_ = nullptr;
  QComboBox* secondarySide_ = nullptr;
  QCheckBox* clean_ = nullptr;
  std::unique_ptr<CMyStaticPropertyItemManager> gridItems_;
  std::unique_ptr<CMyData> gridData_;
  CPropertyListCtrl* grid_ = nullptr;
};

// Opens the dialog modally; true when OK stored the values.
bool OpenRecognitionParams(QWidget* parent);
bool OpenOlderRecognitionParams(QWidget* parent);

}  // namespace ui
