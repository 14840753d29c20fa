/*
 * Shows the state of the step-by-step rule processing and returns the user's choice through its
 * confirm handler. A click goes through Answer, which drops codes that are out of range or not
 * armed, records the rest and calls the handler if one is set. Closing the window takes its own
 * path to the same handler. The window's place is read from the program INI at creation and
 * written back as the visible window moves.
 */
#include "ui/debug_db_rules_dlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

constexpr const char* kSection = "DLG_DEBUG_DB_RULES";
// Marks a coordinate missing from the INI. It cannot simply be -1, since negative positions are
// valid on a desktop with several monitors.
constexpr int kUnset = -999999;

QString T(const char* key) { return ToQt(GetMessageText(key)); }

std::string Ini() { return cpdata ? cpdata->IniPath : std::string(); }

}  // namespace

CDebugDBRulesDlg::CDebugDBRulesDlg(CCAMDoc* doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("debugDbRulesDialog");
  setModal(false);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(T("IDS_CURRENT_GROUP"), this), 0, 0);
  group = new QLineEdit(this);
  group->setObjectName("currentGroup");
  layout->addWidget(group, 0, 1, 1, 3);
  layout->addWidget(new QLabel(T("IDS_CURRENT_RULE"), this), 1, 0);
  rule = new QLineEdit(this);
  rule->setObjectName("currentRule");
  layout->addWidget(rule, 1, 1, 1, 3);
  status = new QLabel(T("IDS_CURRENT_RULE"), this);
  status->setObjectName("status");
  status->setAlignment(Qt::AlignCenter);
  layout->addWidget(status, 2, 0, 1, 4);
  for (QLineEdit* e : {group, rule}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  // Answers 1 to 4: their texts and their places.
  const struct {
    const char* key;
    const char* name;
    int row, column;
  } answers[] = {{"IDS_APPLY_RULE_TO_CURRENT_SELECTION", "answerApply", 3, 0},
                 {"APPLY_ALL_RULES", "answerApplyAll", 3, 2},
                 {"IDS_SKIP_RULE_FOR_CURRENT_SELECTION", "answerSkip", 4, 0},
                 {"IDS_ANNULLA", "answerCancel", 4, 2}};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(T(answers[i].key), this);
    buttons_[i]->setObjectName(answers[i].name);
    // Keeps Enter from pressing an answer by default.
    buttons_[i]->setAutoDefault(false);
    layout->addWidget(buttons_[i], answers[i].row, answers[i].column, 1, 2);
    // Buttons count from 0 and answer codes from 1, so the last button sends 4.
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Answer(i + 1); });
  }
  TranslateDialogStrings(this);
  setWindowTitle(T("RIB_RUN_DB_RULES_DEBUG"));
  adjustSize();
  // Comes after adjustSize because the placing subtracts the dialog's width.
  PlaceAtStart();
}

void CDebugDBRulesDlg::PlaceAtStart() {
  const int x = ReadIniInt(Ini(), kSection, "HORIZ_POS", kUnset);
  const int y = ReadIniInt(Ini(), kSection, "VERT_POS", kUnset);
  // A stored place counts only when both coordinates are there.
  if (x != kUnset && y != kUnset) {
    move(x, y);
    return;
  }
  QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  if (!main) {
    move(300, 200);
    return;
  }
  // At the top right of the main window's client area, 32 pixels below its top.
  const QPoint topRight = main->mapToGlobal(QPoint(main->width(), 32));
  // With the main window's right edge at 1100 and a dialog 300 wide, the dialog starts at 800, so
  // the right edges meet.
  move(topRight.x() - frameGeometry().width(), topRight.y());
}

void CDebugDBRulesDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is the placing at creation.
  if (!movedOnce_) {
    movedOnce_ = true;
    return;
  }
  if (!isVisible()) return;
  WriteIniString(Ini(), kSection, "HORIZ_POS", std::to_string(pos().x()));
  WriteIniString(Ini(), kSection, "VERT_POS", std::to_string(pos().y()));
}

void CDebugDBRulesDlg::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (!handler_) return;
  // Does not go through Answer, so closing reports a cancel even while the answers are not armed.
  int answer = TornixDB_RuleProc::kAnswerCancel;
  lastAnswer_ = answer;
  handler_->ProcessConfirmUISelection(&answer);
}

void CDebugDBRulesDlg::SetConfirmHandler(TornixDB_RuleProc::CIRuleProcConfirmHandler* handler) { handler_ = handler; }

void CDebugDBRulesDlg::SetTitle(const std::string& text) { setWindowTitle(ToQt(text)); }

void CDebugDBRulesDlg::SetStatusText(const std::string& text) { status->setText(ToQt(text)); }

void CDebugDBRulesDlg::SetGroupAndRule(const std::string& groupText, const std::string& ruleText) {
  group->setText(ToQt(groupText));
  rule->setText(ToQt(ruleText));
}

void CDebugDBRulesDlg::ArmAnswers(bool armed) {
  for (int i = 0; i < 4; ++i) {
    // Kept beside the button state because Answer can also be called directly, without a click.
    armed_[i] = armed;
    buttons_[i]->setEnabled(armed);
  }
}

void CDebugDBRulesDlg::Answer(int code) {
  if (code < 1 || code > 4 || !armed_[code - 1]) return;
  // Recorded before the handler runs, so LastAnswer is already current inside it.
  lastAnswer_ = code;
  if (handler_) handler_->ProcessConfirmUISelection(&code);
}

}  // namespace ui
