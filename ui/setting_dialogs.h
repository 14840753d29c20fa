#pragma once
// Small setting dialogs: the modification password with which the current piece is saved.
#include <QDialog>
#include <functional>
#include <vector>

class CCAMDoc;
class QLineEdit;
class QWizard;

namespace ui {

// Sets or clears the piece's modification password (4 to 10 characters, typed twice). The
// password is never shown: the fields start empty and echo dots; the piece file keeps it
// enciphered.
class CImpostAvanzateDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CImpostAvanzateDlg(CCAMDoc& doc, QWidget* parent = nullptr);
  QLineEdit* Password() const { return password_; }      // 1438
  QLineEdit* Confirmation() const { return confirm_; }   // 1449

 public slots:
  void accept() override;

 private:
  CCAMDoc& doc_;
  QLineEdit* password_;
  QLineEdit* confirm_;
};

// The save wizard's "IDS_AVANZATE" button: shown on the pages in `pages`, enabled while
// `enabled` says so, it opens the password dialog.
void AddAdvancedButton(QWizard& wizard, CCAMDoc& doc, std::vector<int> pages, std::function<bool()> enabled);

}  // namespace ui
