/*
 * Converts two angles and a side of the piece into values for the head's B and C axes.
 * ComputeHeadAxes does the geometry without widgets; the dialog's Compute parses the fields, calls
 * it, turns the document's view to the chosen side and shows the result. Bad input or a failed
 * calculation brings a message and leaves the view and the earlier results unchanged. The dialog
 * also works without a document, as a plain calculator.
 */
#include "ui/angle_calculator_dlg.h"

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>
#include <Standard_Failure.hxx>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "platform/numbers.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_layout.h"
#include "ui/view3d_modes.h"

namespace ui {

namespace {
constexpr double kRad = M_PI / 180.0;

QString Degrees(double v) { return QString::fromStdString(platform::FormatFixed(v, 2)); }
}  // namespace

// Negating both angles for the right side mirrors the axis across the bar. With 90 and 60 the left
// side gives about (-1, -0.58, 0) and the right side (1, -0.58, 0): X changes sign and Y does not.
std::optional<HeadAxes> ComputeHeadAxes(double firstAngle, double secondAngle, bool leftSide) {
  if (!leftSide) firstAngle = -firstAngle, secondAngle = -secondAngle;
  // The tool axis tilted by the first angle in the piece's cross-section, then leaned along the
  // bar so that it makes the second angle with it.
  gp_Vec v = gp_Vec(0, 0, 1).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0)), firstAngle * kRad);
  // Y is derived from X, so the second angle is measured in the XY plane. With 90 and 90 the
  // tangent is 0 and the axis stays (-1, 0, 0). With a first angle of 0, X is 0 and the second
  // angle has no effect.
  v.SetY(std::tan((90.0 - secondAngle) * kRad) * v.X());
  // Infinite or NaN input ends here, before a direction is built from it. A second angle of 0
  // passes, since the tangent of 90 degrees comes out huge but finite in floating point.
  if (!std::isfinite(v.X()) || !std::isfinite(v.Y()) || !std::isfinite(v.Z())) return std::nullopt;
  try {
    const gp_Dir d(v);
    const double b = view3d::GetBAngle(d);
    // The returned B is shifted by 90 degrees, but GetCAngle needs the unshifted value, so `b` is
    // kept as computed.
    return HeadAxes{b - 90.0, view3d::GetCAngle(d, b)};
  } catch (const Standard_Failure&) {
    // Open CASCADE reports errors by exceptions; turning them into an empty result gives Compute a
    // single failure to handle.
    return std::nullopt;
  }
}

CAngleCalculatorDlg::CAngleCalculatorDlg(CCAMDoc* doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CAngleCalculatorDlg");
  setWindowTitle(ToQt(GetMessageText("IDS_UTILITY_ANGOLI")));
  auto* layout = new QVBoxLayout(this);
  // The number becomes the object name, and Edit maps the same numbers to the fields, so the two
  // must be changed together.
  auto edit = [this](int id, const QString& text, bool readOnly) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::number(id));
    e->setReadOnly(readOnly);
    return e;
  };
  auto* given = new QGroupBox(ToQt(GetMessageText("IDS_ANGOLI_QUOTATI")), this);
  auto* g = new QGridLayout(given);
  first_ = edit(1923, Degrees(90), false);
  second_ = edit(1521, Degrees(90), false);
  g->addWidget(new QLabel(ToQt(GetMessageText("IDS_DESCR_ANGOLO1")), this), 0, 0);
  g->addWidget(first_, 0, 1);
  g->addWidget(new QLabel(ToQt(GetMessageText("IDS_DESCR_ANGOLO2")), this), 1, 0);
  g->addWidget(second_, 1, 1);
  left_ = new QRadioButton(ToQt(GetMessageText("IDS_SX")), this);
  left_->setObjectName("1927");
  right_ = new QRadioButton(ToQt(GetMessageText("IDS_DX")), this);
  right_->setObjectName("1928");
  left_->setChecked(true);
  auto* sides = new QHBoxLayout;
  sides->addWidget(left_);
  sides->addWidget(right_);
  g->addLayout(sides, 2, 0, 1, 2);
  layout->addWidget(given);
  auto* result = new QGroupBox(ToQt(GetMessageText("IDS_ASSI_CALCOLATI")), this);
  auto* r = new QGridLayout(result);
  b_ = edit(1924, Degrees(0), true);
  c_ = edit(1926, Degrees(0), true);
  r->addWidget(new QLabel(ToQt(GetMessageText("IDS_ASSE_B")), this), 0, 0);
  r->addWidget(b_, 0, 1);
  r->addWidget(new QLabel(ToQt(GetMessageText("IDS_ASSE_C")), this), 1, 0);
  r->addWidget(c_, 1, 1);
  layout->addWidget(result);
  auto* buttons = new QHBoxLayout;
  auto* compute = new QPushButton(ToQt(GetMessageText("IDS_CALCOLA_ANGOLI")), this);
  compute->setObjectName("1925");
  // Together with keyPressEvent this keeps Enter in a field from pressing a button.
  compute->setAutoDefault(false);
  auto* close = new QPushButton(ToQt(GetMessageText("IDS_ESCI_MISURA")), this);
  close->setObjectName("2");
  close->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(compute);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(compute, &QPushButton::clicked, this, [this] { Compute(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* CAngleCalculatorDlg::Edit(int id) const {
  switch (id) {
    case 1923: return first_;
    case 1521: return second_;
    case 1924: return b_;
    case 1926: return c_;
    default: return nullptr;
  }
}

void CAngleCalculatorDlg::keyPressEvent(QKeyEvent* event) {
  // Enter neither closes the dialog nor presses a button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->accept();
  QDialog::keyPressEvent(event);
}

bool CAngleCalculatorDlg::Compute() {
  double first = 0, second = 0;
  // Both fields are parsed before anything else happens, so one bad value leaves the document
  // alone.
  if (!ParseTypedReal(FromQt(first_->text()), first) || !ParseTypedReal(FromQt(second_->text()), second)) {
    platform::Ui().MessageBox(GetMessageText("IDS_VALORE_NON_VALIDO"), "Tornix",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  const bool left = left_->isChecked();
  const std::optional<HeadAxes> axes = ComputeHeadAxes(first, second, left);
  if (!axes) {
    platform::Ui().MessageBox(GetMessageText("IDS_VALORE_NON_VALIDO"), "Tornix",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  // The view is turned only when a bar is current; the axes are shown either way.
  if (doc_ && doc_->m_currentBar) {
    if (left) doc_->OnRear();
    else doc_->OnFront();
    doc_->UpdateAllViewsEx(nullptr, 0);
  }
  // Rounded to two decimals for display, so 45 appears as 45.00.
  b_->setText(Degrees(axes->b));
  c_->setText(Degrees(axes->c));
  return true;
}

void RegisterAngleCalculatorCommand(CommandRouter& router, std::function<CCAMDoc*()> document) {
  // The document is asked for when the command runs, not when it is registered, so the dialog gets
  // the one current at that moment. An empty function counts as no document.
  router.SetHandler(1929, [document] {
    CAngleCalculatorDlg dialog(document ? document() : nullptr, DialogOwner());
    dialog.exec();
  });
}

}  // namespace ui
