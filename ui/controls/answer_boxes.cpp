/*
 * Builds a question box whose dialog result is the answer code itself. One constructor makes both
 * kinds: the flag selects the text widget and the row of buttons. Each button closes the box
 * through done() with its own code, exec() returns that code, and the two Show functions hand it
 * to the caller. The codes are neither Accepted nor Rejected, so QDialog's accepted and rejected
 * signals do not fire and callers must use the result.
 */
#include "ui/controls/answer_boxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/messages.h"
#include "platform/text.h"

namespace ui {

namespace {
// Message texts are converted from code page 1252, because QString::fromStdString expects UTF-8.
QString Text(const char* key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }
}  // namespace

CAnswerForAllBox::CAnswerForAllBox(const std::string& text, bool noToAll, QWidget* parent) : QDialog(parent) {
  setObjectName(noToAll ? "CNtaMessageBox" : "CYtaMessageBox");
  setWindowTitle("Tornix");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName("1702");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  const QString message = QString::fromStdString(platform::Cp1252ToUtf8(text));
  if (noToAll) {
    auto* label = new QLabel(message, this);
    label->setObjectName("1701");
    top->addWidget(label, 1);
  } else {
    // A long path and its question: read-only, several lines, to be scrolled.
    auto* edit = new QPlainTextEdit(message, this);
    edit->setObjectName("1390");
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // Enter answers yes
    edit->setFixedHeight(64);
    edit->setMinimumWidth(360);
    top->addWidget(edit, 1);
  }
  layout->addLayout(top);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  struct B {
    int id;
    const char* key;
    int answer;
  };
  // The order here is the order on screen. The second set has no cancel button, so there code 2
  // comes only from reject().
  const std::vector<B> rows = noToAll ? std::vector<B>{{1700, "IDS_YES", 6}, {1441, "IDS_NO", 7},
                                                       {1355, "IDS_NO_TO_ALL", kAnswerNoToAll}, {1390, "IDS_ANNULLA", 2}}
                                      : std::vector<B>{{1700, "IDS_YES", 6}, {1442, "IDS_YES_TO_ALL", kAnswerYesToAll},
                                                       {1441, "IDS_NO", 7}};
  for (const B& b : rows) {
    auto* button = new QPushButton(Text(b.key), this);
    // The name joins id and answer, so yes becomes "1700_6". Button() does not parse it but
    // searches by the property set next.
    button->setObjectName(QString::number(b.id) + "_" + QString::number(b.answer));
    button->setProperty("answer", b.answer);
    button->setAutoDefault(false);
    // Enter answers yes: this is the only default button, and auto-default is off for them all.
    if (b.answer == 6) button->setDefault(true);
    // The answer is copied into the slot, because b refers to an element of rows, which is gone
    // once the constructor returns.
    connect(button, &QPushButton::clicked, this, [this, answer = b.answer] { done(answer); });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

QPushButton* CAnswerForAllBox::Button(int answer) const {
  // A button without the property would read as 0, which is none of the answer codes.
  for (auto* b : findChildren<QPushButton*>())
    if (b->property("answer").toInt() == answer) return b;
  return nullptr;
}

int ShowYtaMessageBox(const std::string& text, QWidget* parent) {
  CAnswerForAllBox box(text, false, parent);
  return box.exec();
}

int ShowNtaMessageBox(const std::string& text, QWidget* parent) {
  CAnswerForAllBox box(text, true, parent);
  return box.exec();
}

}  // namespace ui
