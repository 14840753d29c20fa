#pragma once
// The choice of the machine configuration: the names as a grid of large labels, the one clicked
// is the answer.
#include <QDialog>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The grid of `count` names: two columns up to 15 names, else three; each cell 300 x 100 from
// (100, 100).
int ConfigurationColumns(int count);
QSize ConfigurationDialogSize(int count);
// The name under window point (x, y); -1 when none.
int ConfigurationAt(int x, int y, int count);

class CSceltaConfigurazioneDlg : public QDialog {
  Q_OBJECT
 public:
  // At most 30 names are kept, upper-cased.
  CSceltaConfigurazioneDlg(const std::vector<std::string>& names, const std::string& programFolder,
                           QWidget* parent = nullptr);
  int Chosen() const { return chosen_; }
  int Hovered() const { return hovered_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<std::string> names_;
  std::string programFolder_;
  int chosen_ = -1;
  int hovered_ = -1;
};

// Runs the choice over `parent`; the index chosen, nothing when cancelled. With no names the
// answer is nothing at once.
std::optional<int> ChooseConfiguration(const std::vector<std::string>& names, const std::string& programFolder,
                                       QWidget* parent);

}  // namespace ui
