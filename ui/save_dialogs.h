#pragma once
// The Qt side of saving: the LDT version dialog, the LDT repair command with its access-code
// prompt and dialog, and the auto-save timer of the main window. The behaviour lives in
// document/save_dialogs.h and document/auto_save.h.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "document/auto_save.h"
#include "document/save_dialogs.h"
#include "ui/access_code.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

// "Salva LDT in versione:" with its three radio buttons; a click sets the version at once.
class LdtVersionDlg : public QDialog {
  Q_OBJECT
 public:
  explicit LdtVersionDlg(QWidget* parent = nullptr);
  QRadioButton* Button(int control) const;

 private:
  document::LdtVersionDialog model_;
  QRadioButton* buttons_[3] = {};
};

// The function-code prompt of the repair (dialog 1184): OK closes only for a code whose hash one
// of `codes` holds; a wrong code empties the field and says so.
class CPassFunzioneDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPassFunzioneDlg(std::vector<AccessCode> codes, QWidget* parent = nullptr);
  QLineEdit* Entry() const { return entry_; }

 public slots:
  void accept() override;

 private:
  std::vector<AccessCode> codes_;
  QLineEdit* entry_ = nullptr;
};

// The LDT repair dialog (1179): the piece file read again turned or mirrored, unused reference
// points removed. It stands where the user last left it (section DLGRIPARALDT of the program INI).
class CRiparaLDTDlg : public QDialog {
  Q_OBJECT
 public:
  enum : int { kRemoveUnused = 2062, kTurn = 1555, kMirror = 1556 };
  explicit CRiparaLDTDlg(CCAMDoc& doc, QWidget* parent = nullptr);
  QPushButton* Button(int control) const;
  const document::LdtRepairDialog& Model() const { return model_; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  document::LdtRepairDialog model_;
  QPushButton* remove_ = nullptr;
  QPushButton* turn_ = nullptr;
  QPushButton* mirror_ = nullptr;
  bool placed_ = false;
};

// The repair command (1557). The repair function is unlocked once per run by a code whose hash
// is under REPAIR_ACCESS_HASH or ADMIN_ACCESS_HASH of section GENERAL; with neither set it is off.
class LdtRepairCommand {
 public:
  // The codes of the program INI `iniPath`, those that are set.
  static std::vector<AccessCode> Codes(const std::string& iniPath);
  // Offered: the document's rule and a code configured.
  static bool Enabled(const CCAMDoc& doc, const std::string& iniPath);
  // Asks for the code unless unlocked, then shows the repair dialog; the program is busy meanwhile.
  static void Run(CCAMDoc& doc, const std::string& iniPath, QWidget* parent);
  static bool Unlocked();
  static void Lock();  // a new run (tests)
};

// Ticks once a second on the UI thread and runs the auto-save when its clock says it is due,
// so the save never meets a piece being changed. `document` gives the document (null: none).
class AutoSaveTimer : public QObject {
  Q_OBJECT
 public:
  AutoSaveTimer(std::function<CCAMDoc*()> document, int minutes, std::string folder, QObject* parent = nullptr);
  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool Running() const { return timer_.isActive(); }
  // One tick by hand (the timer calls it); true when a save ran.
  bool Tick();

 private:
  std::function<CCAMDoc*()> document_;
  document::AutoSaveClock clock_;
  std::string folder_;
  QTimer timer_;
};

}  // namespace ui
