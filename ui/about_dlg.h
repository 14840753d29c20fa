#pragma once
// The About box (the versions of the program, its companion files and the 3D kernel, with the
// graphics renderer, and the maker's links) and the folder picker.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;

namespace ui {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  // The texts of the version fields, in order: program, compiler library, DXF library, lot
  // program, its driver, 3D kernel.
  std::vector<std::string> Fields() const;

 private:
  std::vector<QLabel*> fields_;
};

// The texts the About box shows (also without a window).
std::vector<std::string> AboutBoxFields();

// A folder chosen by the user, with a final separator, or the empty string. The dialog opens at
// `initialFolder` when it exists, else at the current folder.
std::string BrowseForFolder(const std::string& initialFolder, const std::string& title);

}  // namespace ui
