/*
 * Gives the shared controls their behaviour: colours applied through the palette, Enter and Escape
 * reported by signal, a text box placed around a point, and a preview widget made by a registered
 * factory. The preview part depends on order, since Create returns null until RegisterFactory has
 * been called.
 */
#include "ui/color_controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

namespace ui {

CColorStatic::CColorStatic(QWidget* parent) : Coloured(parent) {
  bk_ = QApplication::palette().color(QPalette::Button);
  text_ = Qt::black;
  Apply();
}

void CColorStatic::SetTextRed() {
  text_ = QColor(255, 0, 0);
  Apply();
  // Apply only schedules a redraw; repaint draws before returning, even if the event loop is busy.
  repaint();
}

void CEnterEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    QWidget* focused = QApplication::focusWidget();
    if (focused) {
      // Dropping the focus first lets the focus-out handling of the edit run before the receivers
      // of keyMessage do. Keypad Enter is reported as Key_Return.
      focused->clearFocus();
      emit keyMessage(event->key() == Qt::Key_Escape ? Qt::Key_Escape : Qt::Key_Return);
      focused->setFocus();
    }
  }
  QLineEdit::keyPressEvent(event);
}

// The host owns the box as its parent and may have deleted it already. The QPointer is null in
// that case, and deleting null does nothing.
CFloatingEdit::~CFloatingEdit() { delete box_.data(); }

void CFloatingEdit::ShowText(const QString& text, int x, int y) {
  if (!box_) {
    box_ = new QLineEdit(host_);
    box_->setObjectName("floatingEdit");
    QFont font("Courier New");
    font.setPixelSize(14);
    font.setWeight(QFont::Black);
    font.setItalic(true);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    box_->setFont(font);
    box_->setFrame(true);
    box_->show();
  }
  const QFontMetrics metrics(box_->font());
  const int w = metrics.horizontalAdvance(text) + 2 * box_->textMargins().left() + 8;
  const int h = metrics.height() + 2;
  // Centres the box on the point: with x = 100 and w = 60 its left edge is at 70.
  box_->setGeometry(x - w / 2, y - h / 2, w, h);
  box_->raise();
  box_->setText(text);
}

namespace {
CTornixPreviewCtrl::Factory& PreviewFactory() {
  // Built at the first call, so a factory can be registered even during static initialisation.
  static CTornixPreviewCtrl::Factory factory;
  return factory;
}
}  // namespace

void CTornixPreviewCtrl::RegisterFactory(Factory factory) { PreviewFactory() = std::move(factory); }

QWidget* CTornixPreviewCtrl::Create(const QString& name, const QRect& rect, QWidget* parent, int id) {
  if (!PreviewFactory()) return nullptr;
  QWidget* w = PreviewFactory()(parent);
  if (!w) return nullptr;
  w->setObjectName(name);
  w->setProperty("controlId", id);
  w->setGeometry(rect);
  return w;
}

}  // namespace ui
