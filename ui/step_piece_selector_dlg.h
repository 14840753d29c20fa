#pragma once
// The STEP piece selector: the parts of a multi-part model in a list; the user loads all of them,
// the selected ones (one bar per part, or one bar with a quantity per group of parts of the same
// name), or the whole model as one piece, or write the selected parts as STEP files of their own
// into a folder. A click on the list's header sorts it by name.
#include <QDialog>
#include <string>
#include <vector>

#include "import3d/step_parts.h"

class QComboBox;
class QHeaderView;
class QLabel;
class QListWidget;
class QPushButton;

namespace import3d {
class PieceSink;
}

namespace ui {

class CStepPieceSelectorDlg : public QDialog {
  Q_OBJECT
 public:
  CStepPieceSelectorDlg(import3d::PieceSink& doc, const std::string& path,
                        const std::vector<import3d::StepPartItem>& parts, bool operationsMode,
                        QWidget* parent = nullptr);
  // Shows the dialog: import3d::kSelectorLoaded, kSelectorCancelled or kSelectorWholeModel.
  int Run();

  QListWidget* PartList() const { return list_; }
  QComboBox* Compression() const { return compression_; }
  QPushButton* AllButton() const { return all_; }
  QPushButton* SelectedButton() const { return selected_; }
  QPushButton* AssemblyButton() const { return assembly_; }
  QPushButton* ExtractButton() const { return extract_; }
  QHeaderView* ListHeader() const { return header_; }
  int SortState() const { return sort_; }

 private:
  // Loads the list rows; closes the dialog when bars were made.
  void LoadRows(const std::vector<int>& rows);
  void ShowDetails();
  // The next sort state on the list (a header click).
  void Sort();
  // The selected parts as STEP files into a folder the user chooses.
  void Extract();
  std::vector<size_t> SelectedParts() const;

  import3d::PieceSink& doc_;
  const std::vector<import3d::StepPartItem>& parts_;
  std::vector<size_t> shown_;
  QListWidget* list_ = nullptr;
  QLabel* details_ = nullptr;
  QComboBox* compression_ = nullptr;
  QHeaderView* header_ = nullptr;
  QPushButton *all_ = nullptr, *selected_ = nullptr, *assembly_ = nullptr, *extract_ = nullptr;
  int sort_ = 0;
};

// The selector the multi-piece load shows (installed by the 3D model commands).
int ShowStepPieceSelector(import3d::PieceSink& doc, const std::string& path,
                          const std::vector<import3d::StepPartItem>& parts);

}  // namespace ui
