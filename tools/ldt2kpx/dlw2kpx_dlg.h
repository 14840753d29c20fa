#pragma once
// The folder conversion window of LDT2KPX: the folder of DLW piece lists, the output folder, and
// OK, which converts the lists into one lot file.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class MTranslator;

namespace ldt2kpx {

class CDLW2KPXDlg : public QDialog {
  Q_OBJECT
 public:
  // `settingsFile`: "DLW2KPX.INI" of the program's folder.
  CDLW2KPXDlg(const MTranslator* translator, std::string settingsFile, QWidget* parent = nullptr);

  // Asks for a folder (title, start folder; empty start: the list of drives); nullopt when the
  // user cancels. The default is the platform's folder dialog.
  using FolderPicker = std::function<std::optional<std::string>(const std::string&, const std::string&)>;
  void SetFolderPicker(FolderPicker picker) { picker_ = std::move(picker); }

  QLineEdit* InputEdit() const { return input_; }
  QLineEdit* OutputEdit() const { return output_; }

 public slots:
  void accept() override;

 private:
  std::string Text(const char* key) const;
  void Pick(QLineEdit* edit, const char* titleKey);

  const MTranslator* translator_;
  std::string settingsFile_;
  QLineEdit* input_ = nullptr;
  QLineEdit* output_ = nullptr;
  FolderPicker picker_;
};

}  // namespace ldt2kpx
