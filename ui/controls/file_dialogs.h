#pragma once
// File dialogs of the program: one whose filters list several extensions and which completes a
// name typed without extension with the first of the current filter's extensions that names an
// existing file, and the open dialog for DXF files with the drawing's outline at its side.
#include <QFileDialog>
#include <functional>
#include <optional>
#include <string>

namespace ui {

class MViewDXFStatic;

// The name a confirmed entry stands for, or nothing when the dialog must stay open. `patterns`
// are the current filter's patterns ("*.ldt;*.zud" or "*.ldt *.zud"); patterns with a further
// "*" after their first character ("*.*") are never tried.
std::optional<std::string> CompleteTypedName(const std::string& typed, const std::string& patterns, bool mustExist,
                                             const std::function<bool(const std::string&)>& exists);

class CMultiExtFilterFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // `mustExist`: an open dialog accepts only names of existing files (completed or not).
  CMultiExtFilterFileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            bool mustExist);

 public slots:
  void accept() override;

 private:
  bool mustExist_;
};

class CPreviewFileDlg : public CMultiExtFilterFileDialog {
  Q_OBJECT
 public:
  CPreviewFileDlg(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
  MViewDXFStatic* Preview() const { return preview_; }
  void SetPreviewEnabled(bool on) { previewEnabled_ = on; }

 private:
  MViewDXFStatic* preview_;
  bool previewEnabled_ = true;
};

}  // namespace ui
