/*
 * Paints a dock widget's title bar and places its float and close buttons at the right end. The
 * dock's signals drive it: a new title repaints the text, a change of features shows or hides the
 * buttons. Text width and button places both depend on which buttons are hidden.
 */
#include "ui/doc_tree_caption.h"

#include <QDockWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace ui {

CTreePaneCaption::CTreePaneCaption(QDockWidget* dock) : QWidget(dock), dock_(dock) {
  setObjectName("treeCaption");
  float_ = new QToolButton(this);
  float_->setObjectName("captionFloat");
  float_->setAutoRaise(true);
  float_->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, this));
  close_ = new QToolButton(this);
  close_->setObjectName("captionClose");
  close_->setAutoRaise(true);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  connect(float_, &QToolButton::clicked, this, [this] { dock_->setFloating(!dock_->isFloating()); });
  connect(close_, &QToolButton::clicked, dock_, &QDockWidget::close);
  connect(dock_, &QDockWidget::windowTitleChanged, this, [this] { update(); });
  connect(dock_, &QDockWidget::featuresChanged, this, [this](QDockWidget::DockWidgetFeatures f) {
    float_->setVisible(f & QDockWidget::DockWidgetFloatable);
    close_->setVisible(f & QDockWidget::DockWidgetClosable);
    update();
  });
}

QSize CTreePaneCaption::sizeHint() const { return QSize(200, fontMetrics().height() + 8); }

void CTreePaneCaption::resizeEvent(QResizeEvent*) {
  const int side = height() - 2;
  int right = width() - 1;
  // Right to left, close first. A hidden button is given a place but takes no room: at 200 by 22
  // close starts at 179 and float at 159, or at 179 too when close is hidden.
  for (QToolButton* b : {close_, float_}) {
    b->setGeometry(right - side, 1, side, side);
    if (!b->isHidden()) right -= side;
  }
}

QRect CTreePaneCaption::TextRect() const {
  // From the left edge to the leftmost shown button, one pixel down, two in on each side.
  int right = width();
  for (const QToolButton* b : {close_, float_})
    if (!b->isHidden()) right = std::min(right, b->geometry().left());
  // Both corners belong to the rectangle, so with the leftmost button at 159 the text spans 2 to
  // 156, 155 pixels.
  return QRect(QPoint(2, 1), QPoint(right - 3, height() - 1));
}

QString CTreePaneCaption::ShownText() const {
  return fontMetrics().elidedText(dock_->windowTitle(), Qt::ElideRight, TextRect().width());
}

void CTreePaneCaption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(isActiveWindow() ? QPalette::Highlight : QPalette::Dark));
  p.setPen(QColor(255, 255, 0));
  p.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

}  // namespace ui
