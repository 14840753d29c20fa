#pragma once
// The profile series on disk: a root item for the series library folder and one child per series
// sub-folder, in natural order; reports the selected series by name.
#include <QTreeWidget>
#include <string>
#include <vector>

namespace ui {

class CTreeSerieCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CTreeSerieCtrl(QWidget* parent = nullptr);
  // Fills the tree with the sub-folders of `root` except the `excluded` names (without regard to
  // case) and selects the one whose full path is `wanted` (a folder path ending in a backslash),
  // else the root.
  void FillSeries(const std::string& root, const std::string& wanted, const std::vector<std::string>* excluded);
  // The selected series in lower case; empty when the root (or "Tutte le serie") is selected.
  std::string GetSelectedSerie() const { return selectedSeries_; }

 private:
  void SelectionChanged();
  std::string selectedSeries_, rootFolder_;
};

}  // namespace ui
