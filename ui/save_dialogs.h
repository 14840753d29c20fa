#pragma once
// The Qt side of saving: the LDT version dialog and the auto-save timer of the main window. The
// behaviour lives in document/save_dialogs.h and document/auto_save.h.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "document/auto_save.h"
#include "document/save_dialogs.h"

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
