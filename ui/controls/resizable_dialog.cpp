#include "ui/controls/resizable_dialog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStyle>

#include "platform/ini.h"
#include "ui/program_ini.h"

namespace ui {

namespace {

QPoint AnchorPoint(Anchor a, const QSize& client) { return {a.x * client.width() / 100, a.y * client.height() / 100}; }

}  // namespace

CResizableDialog::CResizableDialog(QWidget* parent) : QDialog(parent) {
  setSizeGripEnabled(false);
  gripWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  gripHeight_ = gripWidth_;
  grip_ = new QSizeGrip(this);
  grip_->hide();
}

CResizableDialog::~CResizableDialog() {
  if (savePlacement) SavePlacement();
  layout_.clear();
}

bool CResizableDialog::OnInitDialog() {
  // A dialog built with a Qt layout takes the place the layout gave each child as its design;
  // from here on the anchors place them.
  if (QLayout* designed = layout()) {
    designed->activate();
    delete designed;
  }
  gripRect = QRect(width() - gripWidth_, height() - gripHeight_, gripWidth_, gripHeight_);
  minTrackSize = size();
  initialized = true;
  ApplyTrackLimits();
  ShowGrip();
  return true;
}

void CResizableDialog::ApplyTrackLimits() {
  if (!initialized) return;
  setMinimumSize(useMinTrack ? minTrackSize : QSize(0, 0));
  setMaximumSize(useMaxTrack ? maxTrackSize : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void CResizableDialog::ShowGrip() {
  grip_->setGeometry(gripRect);
  grip_->setVisible(initialized && showGrip && !isMaximized());
  grip_->raise();
}

void CResizableDialog::AddAnchor(QWidget* child, Anchor topLeft, Anchor bottomRight) {
  if (!child || child == grip_) return;
  Layout entry;
  entry.window = child;
  if (bottomRight == ANCHOR_NONE) bottomRight = topLeft;
  // Qt widgets clip their siblings already; what remains of the window classes is which children
  // need a repaint after a move: text and picture labels, and lists scrolled sideways.
  entry.listBox = qobject_cast<QListView*>(child) != nullptr;
  entry.refresh = qobject_cast<QLabel*>(child) != nullptr;
  const QSize client = size();
  const QRect r = child->geometry();
  const QPoint tl = AnchorPoint(topLeft, client), br = AnchorPoint(bottomRight, client);
  entry.topLeft = topLeft;
  entry.bottomRight = bottomRight;
  entry.topLeftOffset = QPoint(r.left() - tl.x(), r.top() - tl.y());
  // Exclusive right and bottom edges, as the platform's rectangles have them.
  entry.bottomRightOffset = QPoint(r.left() + r.width() - br.x(), r.top() + r.height() - br.y());
  layout_.push_back(entry);
}

void CResizableDialog::ArrangeLayout() {
  update(gripRect);
  gripRect = QRect(width() - gripWidth_, height() - gripHeight_, gripWidth_, gripHeight_);
  ShowGrip();
  const QSize client = size();
  for (Layout& e : layout_) {
    QWidget* w = e.window;
    if (!w) continue;
    const QPoint tl = AnchorPoint(e.topLeft, client) + e.topLeftOffset;
    const QPoint br = AnchorPoint(e.bottomRight, client) + e.bottomRightOffset;
    const QRect next(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
    const QRect old = w->geometry();
    if (next == old) continue;
    if (e.listBox) {
      // A list scrolled further than its new width allows is drawn again whole.
      const QScrollBar* bar = static_cast<QAbstractScrollArea*>(w)->horizontalScrollBar();
      const int lost = old.width() - next.width();
      e.refresh = bar->maximum() > 0 && bar->maximum() + lost < bar->value();
    }
    if (next.topLeft() != old.topLeft()) w->move(next.topLeft());
    if (next.size() != old.size()) w->resize(next.size());
  }
  for (const Layout& e : layout_)
    if (e.refresh && e.window) e.window->repaint();
}

void CResizableDialog::SavePlacement() {
  const std::string ini = ProgramIni();
  if (ini.empty() || placementSection.empty() || placementEntry.empty()) return;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  // The platform's show commands: normal 1, minimised 2, maximised 3.
  const int show = isMinimized() ? 2 : isMaximized() ? 3 : 1;
  std::string text;
  for (int v : {r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), show, 0})
    text += (text.empty() ? "" : ",") + std::to_string(v);
  platform::IniWriteString(ini, placementSection, placementEntry, text);
}

void CResizableDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!initialized && !event->spontaneous()) OnInitDialog();
}

void CResizableDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (initialized) ArrangeLayout();
}

void CResizableDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !initialized) return;
  if (useMaxRect && isMaximized()) setGeometry(QRect(maxPosition, maxSize));
  ShowGrip();
}

}  // namespace ui
