#pragma once
// The document services of the program: every call the document makes of the windows is
// answered here, by a Qt dialog or by the document's own behaviour. What the program cannot
// offer yet is refused with a message, and the document keeps its mode and flags.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "ui/save_dialogs_wizard.h"

class QLineEdit;

namespace ui {

// The move-machining dialog: the selected machinings of the current piece moved by one offset
// along the bar (X), the profile width (W) and the profile height (H). Modeless; while it is open
// the document is in its move mode, so machinings can still be selected.
class CSpostaLavDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSpostaLavDlg(CCAMDoc& doc, QWidget* parent = nullptr);
  QLineEdit* Edit(int id) const;  // 1404 X, 1405 W, 1406 H

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  CCAMDoc& doc_;
  QLineEdit* x_;
  QLineEdit* w_;
  QLineEdit* h_;
  bool placed_ = false;
};

// Moves every selected machining of the current piece by x, w and h millimetres (as the move
// dialog's OK does); false when all three are 0 and nothing moved.
bool MoveSelectedMachinings(CCAMDoc& doc, double x, double w, double h);

// Re-enables the muted probings that `cut` depends on, after asking.
void EnableProbingsOf(CCAMDoc& doc, QCut& cut);

class ProgramServices : public SaveServices {
 public:
  using LogSink = std::function<void(const std::string&)>;
  explicit ProgramServices(LogSink log = {});
  ~ProgramServices() override;

  int ShowYtaMessageBox(const std::string& text) override;
  int ShowNtaMessageBox(const std::string& text) override;
  bool OpenEditor(CCAMDoc& doc, document::Editor editor, CyberSpace* object, int mode) override;
  int ChangeProfile(CCAMDoc& doc, std::string& dxfPath) override;
  bool AskPassword(const std::string& storedPassword) override;
  QCut* JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection) override;
  bool ReverseCutSide(CCAMDoc& doc, QCut& cut) override;
  std::unique_ptr<QBar> ImportDlw(CCAMDoc& doc, const std::string& path, int source) override;
  bool LoadProgram(CCAMDoc& doc, const std::string& path) override;
  bool LoadStepModel(CCAMDoc& doc, const std::string& path) override;
  bool LoadPieceModel(CCAMDoc& doc, QBar& bar) override;
  void WriteAppLog(const std::string& line) override;
  void CloseModelessInput() override;
  std::optional<std::string> RunSaveWizard(CCAMDoc& doc, bool settingsOnly) override;
  void EnableProbingsOf(CCAMDoc& doc, QCut& cut) override;

  // The modeless dialog while one is open (tests).
  QDialog* ModelessDialog() const { return modeless_; }

 private:
  // Tells the user that `what` is not part of this program yet, and logs it.
  void Refuse(const std::string& what);
  // Makes `dialog` the one modeless dialog and shows it.
  bool ShowModeless(QDialog* dialog);
  LogSink log_;
  QPointer<QDialog> modeless_;
};

}  // namespace ui
