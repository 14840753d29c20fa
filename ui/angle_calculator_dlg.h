#pragma once
// The angle calculator of the tools menu: the two angles dimensioned on a drawing of a compound
// inclined machining give the B and C axes of a five-axis head, and the view turns to the side
// chosen.
#include <QDialog>
#include <functional>
#include <optional>

class CCAMDoc;
class QLineEdit;
class QRadioButton;

namespace ui {

class CommandRouter;

struct HeadAxes {
  double b = 0;  // B axis, degrees
  double c = 0;  // C axis, degrees
};
// The head axes of the two dimensioned angles (degrees), seen from the left side or the right
// side (which negates both); nothing when they give no direction.
std::optional<HeadAxes> ComputeHeadAxes(double firstAngle, double secondAngle, bool leftSide);

class CAngleCalculatorDlg : public QDialog {
  Q_OBJECT
 public:
  // `doc` may be null or have no piece: the axes are then only shown.
  explicit CAngleCalculatorDlg(CCAMDoc* doc, QWidget* parent = nullptr);
  // Button 1925: computes from the typed angles; false when they are no numbers.
  bool Compute();
  QLineEdit* Edit(int id) const;  // 1923, 1521 the angles; 1924 B, 1926 C (read-only)
  QRadioButton* LeftSide() const { return left_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CCAMDoc* doc_;
  QLineEdit *first_, *second_, *b_, *c_;
  QRadioButton *left_, *right_;
};

// Command 1929 of the tools menu: the calculator over the shown document.
void RegisterAngleCalculatorCommand(CommandRouter& router, std::function<CCAMDoc*()> document);

}  // namespace ui
