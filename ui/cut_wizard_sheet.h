#pragma once
// CCutWizard: the modeless sheet of the machining wizard beside the 3D view. Its pages show
// and edit the page models of wizard/; the piece changes only when Finish commits.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ui/cut_wizard_views.h"
#include "wizard/cut_wizard.h"

class CCAMDoc;
class CyberSpace;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace ui {

class CCutWizard : public QDialog {
  Q_OBJECT
 public:
  CCutWizard(std::unique_ptr<wizard::CutWizard> model, QWidget* parent);
  ~CCutWizard() override;
  wizard::CutWizard& Model() { return *model_; }
  // Told once, when the sheet closes, whether its definition was finished.
  void OnClosed(std::function<void(bool finished)> closed) { closed_ = std::move(closed); }

  // The wizard buttons, as the keyboard and the tests press them.
  void PressNext();
  void PressBack();
  void PressFinish();
  void reject() override;  // Escape and Cancel

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct DrillWidgets;
  struct VarWidgets;
  struct PosWidgets;
  struct DepthWidgets;
  struct OffsetWidgets;
  QWidget* BuildDrill();
  QWidget* BuildVariables();
  QWidget* BuildPosition(PosWidgets& w, const char* name);
  QWidget* BuildDepth();
  // The X page's reference boxes and picks.
  void BuildReferences(PosWidgets& w);
  void ShowReferences();
  void ShowActiveField();
  QWidget* BuildOffsets();
  QWidget* PageWidget(const wizard::Page* page) const;
  void ShowActive();
  // The wizard buttons of a page that rules them.
  void UpdateButtons();
  void Store();
  void LoadPosition(PosWidgets& w, const wizard::PositionPage& page);
  void StorePosition(PosWidgets& w, wizard::PositionPage& page);
  void EnablePosition(PosWidgets& w);
  void Close();
  void TellClosed();
  // The sheet's place as the active page keeps it in the program INI.
  void RestorePlace();
  void SavePlace();

  std::unique_ptr<wizard::CutWizard> model_;
  QStackedWidget* stack_ = nullptr;
  QPushButton *back_ = nullptr, *next_ = nullptr, *finish_ = nullptr, *cancel_ = nullptr;
  std::unique_ptr<DrillWidgets> drill_;
  std::unique_ptr<VarWidgets> vars_;
  std::unique_ptr<PosWidgets> posX_, posY_;
  std::unique_ptr<DepthWidgets> depth_;
  std::unique_ptr<OffsetWidgets> offsets_;
  std::map<const wizard::Page*, std::unique_ptr<WizardPageView>> views_;
  std::set<const wizard::Page*> placedPages_;
  bool loading_ = false;
  // The probing dialog the offsets page opened, closed with the sheet.
  QPointer<QDialog> probing_;
  std::function<void(bool)> closed_;
};

// Opens the machining wizard on the document: a new machining of kind `mode` (object null) or
// an edit of the machining `object`. Null when the definition did not open (told why).
CCutWizard* OpenCutWizard(CCAMDoc& doc, CyberSpace* object, int mode, QWidget* parent = nullptr);
// Opens the machining wizard on the tool of the sketch's pending shape machining `pending`
// (the document hands it over in FUNCTION_LAV). `ended` is called exactly once: when the sheet
// closes, with whether it was finished, or at once with false when it could not open (then
// null is returned).
CCutWizard* OpenShapeToolWizard(CCAMDoc& doc, QCut& pending, std::function<void(bool finished)> ended,
                                QWidget* parent = nullptr);
// The open machining wizard, null when none.
CCutWizard* OpenedCutWizard();

}  // namespace ui
