#pragma once
// The save wizard's four pages over document::SaveWizard: the LDT fields of the piece, the
// symmetry, the machining code of the design database and the proposed file name. The piece is
// written only when the wizard finishes.
#include <QWizard>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/doc_services.h"
#include "document/save_dialogs_wizard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;

namespace ui {

class CSaveWizard : public QWizard {
  Q_OBJECT
 public:
  enum : int { kPage0 = 0, kPage1 = 1, kPage2 = 2, kPage3 = 3 };
  CSaveWizard(CCAMDoc& doc, const document::DesignCatalogue& catalogue, bool settingsOnly, int unit = 0,
              QWidget* parent = nullptr);
  document::SaveWizard& Model() { return model_; }
  // A control of the pages by its number (edits, radios, combos, the list, the name label).
  QWidget* Control(int id) const;
  // The proposed path once the wizard has finished.
  const std::string& Path() const { return model_.Path(); }

 public slots:
  void accept() override;

 private:
  friend class SavePage;
  document::SaveWizard model_;
  std::map<int, QWidget*> controls_;
};

// The document services of the program's windows: the save wizard before a piece is stored under
// a new name.
class SaveServices : public document::DocServices {
 public:
  std::optional<std::string> RunSaveWizard(CCAMDoc& doc, bool settingsOnly) override;
};

// Runs the wizard modally on the current piece; the proposed path, or nothing when it was
// cancelled or only the settings were edited.
std::optional<std::string> RunSaveWizard(CCAMDoc& doc, bool settingsOnly, QWidget* parent = nullptr);

}  // namespace ui
