/*
 * Pairs a line edit with an optional label and spin buttons, and turns key, focus and spin events
 * into command signals. text_ holds the text shown and saved_ the text the box was entered with or
 * last committed; comparing the line edit with saved_ decides whether leaving the box sends the
 * command. Typing, Escape and Commit go through SetEditText, which carries the text to the other
 * boxes of the id through peers_, while ShowText stays within one box.
 */
#include "ui/ribbon_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/numbers.h"

namespace ui {

CMyRibbonEdit::CMyRibbonEdit(int id, const QString& label, QWidget* parent) : QWidget(parent), id_(id) {
  setObjectName(QString("edit%1").arg(id));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  if (!label.isEmpty()) {
    label_ = new QLabel(label, this);
    row->addWidget(label_);
  }
  edit_ = new QLineEdit(this);
  edit_->setFixedWidth(kWidth);
  edit_->setTextMargins(2, 0, 2, 0);
  edit_->installEventFilter(this);
  edit_->setAccessibleName(label.isEmpty() ? objectName() : label);
  row->addWidget(edit_);
  // Typing shows the text in the other boxes of the id at once; the command waits for Enter or
  // for the box to be left.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) { SetEditText(t); });
}

void CMyRibbonEdit::EnableSpinButtons(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
  step_ = kSpinStep;
  hasSpin_ = true;
  // A second call changes the range alone: the buttons exist already, and Spin reads min_, max_
  // and step_ afresh at each click.
  if (up_) return;
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto make = [this, column](Qt::ArrowType arrow, int delta, const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFixedSize(14, 10);
    // A button that takes no focus leaves it in the line edit, so no FocusOut commit comes ahead
    // of the spin's own.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, delta] { Spin(delta); });
    column->addWidget(b);
    return b;
  };
  up_ = make(Qt::UpArrow, +1, "spinUp");
  down_ = make(Qt::DownArrow, -1, "spinDown");
  static_cast<QHBoxLayout*>(layout())->addLayout(column);
}

void CMyRibbonEdit::SetEditText(const QString& text) {
  if (text != text_) {
    text_ = text;
    // Writing back an equal text would move the cursor to the end while the user types.
    if (edit_->text() != text) edit_->setText(text);
  }
  if (linked_ || !peers_) return;
  for (CMyRibbonEdit* other : peers_(id_)) {
    if (other == this) continue;
    // linked_ makes the nested call return before its own peer loop; otherwise two boxes would
    // call each other without end.
    other->linked_ = true;
    other->SetEditText(text);
    other->linked_ = false;
  }
}

void CMyRibbonEdit::ShowText(const QString& text) {
  text_ = text;
  if (edit_->text() != text) edit_->setText(text);
}

void CMyRibbonEdit::SetAlignment(int alignment) {
  edit_->setAlignment(alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

void CMyRibbonEdit::Commit() {
  SetEditText(edit_->text());
  // Set before the signal, so that the FocusOut which clearFocus causes after Enter compares
  // against the committed text.
  saved_ = text_;
  emit commandRequested(id_);
}

void CMyRibbonEdit::Spin(int delta) {
  if (!isEnabled() || !hasSpin_) return;
  const long position = platform::ParseLongPrefix(edit_->text().toLatin1().toStdString());
  // With the range 0..100, a text of 12 and a delta of +1 give 17, while 98 stops at 100; spinned
  // reports +5 in both cases.
  const long moved = std::clamp<long>(position + static_cast<long>(delta) * step_, min_, max_);
  edit_->setText(QString::number(moved));
  emit spinned(id_, delta * step_);
  Commit();
}

bool CMyRibbonEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Commit();
        edit_->clearFocus();
        return true;
      }
      if (key == Qt::Key_Escape) {
        // Back to the text the box had when it was entered, in every box of the id.
        SetEditText(saved_);
        edit_->setText(saved_);
        edit_->clearFocus();
        return true;
      }
      if (hasSpin_ && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        Spin(key == Qt::Key_Up ? +1 : -1);
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
      focused_ = true;
      saved_ = text_ = edit_->text();
      emit focusChanged(id_, true);
      break;
    case QEvent::FocusOut:
      // A popup such as a context menu borrows the focus, so the box does not count as left:
      // nothing is committed or signalled.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      focused_ = false;
      edit_->deselect();
      // Leaving a changed box commits it; leaving it unchanged (or after Enter or Escape) sends
      // nothing.
      if (edit_->text() != saved_) Commit();
      emit focusChanged(id_, false);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void CMyRibbonEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QWidget::changeEvent(event);
}

}  // namespace ui
