/*
 * Lays out the configuration repair dialog with fixed positions and fills it from a ValnithChecks
 * object. The constructor builds the widgets, runs the checks and then has ShowResults copy rows
 * and verdicts to the screen; the "Test system again" button repeats the last two steps. A
 * configuration picked in the list goes through Choose to the checks, after which just the verdict
 * pictures and the Run button are refreshed. The members filling_ and chosenRow_ tell a selection
 * made by the code from one made by the user. The checks are held by reference, so they must
 * outlive the dialog.
 */
#include "tools/valnith/valnith_dlg.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTreeWidget>

#include "platform/text.h"

namespace valnith {

namespace {

// Dialog units of the 8-point shell font in pixels.
QRect Dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

QString Text(const std::string& ansi) { return QString::fromStdString(platform::Cp1252ToUtf8(ansi)); }

// The green check in a green circle, or the red cross in a red circle.
QPixmap VerdictPicture(bool passed) {
  // Drawn at the size of the labels that show it: Dlu turns their 32 by 30 units into 32 * 3 / 2 =
  // 48 by 30 * 13 / 8 = 48 pixels.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = passed ? QColor(20, 150, 40) : QColor(200, 30, 30);
  p.setPen(QPen(colour, 4));
  p.drawEllipse(4, 4, 40, 40);
  p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (passed) {
    p.drawPolyline(QPolygon({QPoint(14, 25), QPoint(21, 32), QPoint(34, 16)}));
  } else {
    p.drawLine(16, 16, 32, 32);
    p.drawLine(32, 16, 16, 32);
  }
  return pixmap;
}

// The two columns share the width equally. For a list 271 units wide, Dlu gives 406 pixels and
// each column gets 203.
QTreeWidget* MakeList(QWidget* parent, const QRect& where, const QString& a, const QString& b) {
  auto* list = new QTreeWidget(parent);
  list->setGeometry(where);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setColumnCount(2);
  list->setHeaderLabels({a, b});
  const int half = where.width() / 2;
  list->setColumnWidth(0, half);
  list->setColumnWidth(1, half);
  return list;
}

}  // namespace

CValnithDlg::CValnithDlg(ValnithChecks& checks, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      checks_(checks) {
  setWindowTitle("Valnith");
  // In pixels this is 343 * 3 / 2 = 514 by 372 * 13 / 8 = 604, both rounded down by the integer
  // division.
  setFixedSize(Dlu(0, 0, 343, 372).size());

  auto* machineFrame = new QGroupBox(this);
  machineFrame->setGeometry(Dlu(7, 2, 329, 136));
  auto* configuratorFrame = new QGroupBox("Configurator", this);
  configuratorFrame->setGeometry(Dlu(7, 142, 329, 201));

  notice_ = new QPlainTextEdit(this);
  notice_->setGeometry(Dlu(13, 8, 312, 27));
  notice_->setReadOnly(true);
  notice_->setFrameShape(QFrame::NoFrame);
  notice_->viewport()->setAutoFillBackground(false);
  notice_->setPlainText(QString::fromLatin1(ValnithChecks::kNotice).replace("\r\n", "\n"));
  // Alignment belongs to the text blocks, so the whole document is selected to centre all three
  // lines. This follows setPlainText, which replaces the blocks.
  QTextCursor all(notice_->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignCenter);
  all.mergeBlockFormat(centred);

  (new QLabel("Machine installations found in system", this))->setGeometry(Dlu(15, 37, 144, 8));
  machines_ = MakeList(this, Dlu(14, 48, 271, 85), "Machine", "Path");
  machines_->setSelectionMode(QAbstractItemView::NoSelection);

  (new QLabel("Is there a configurator file?", this))->setGeometry(Dlu(17, 154, 158, 8));
  files_ = new QListWidget(this);
  files_->setGeometry(Dlu(15, 163, 271, 34));

  (new QLabel("List of existing Configurations", this))->setGeometry(Dlu(17, 203, 144, 8));
  configurations_ = MakeList(this, Dlu(15, 212, 271, 105), "Configuration", "Ok / Error");
  configurations_->setSelectionMode(QAbstractItemView::SingleSelection);
  configurations_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Only the row that gains the selection counts.
  connect(configurations_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
            // Clearing the list can report a null current item, and ShowResults sets the current
            // row itself while filling_ is true. Neither is a choice by the user, and passing them
            // on would make the checks change the main program's configuration.
            if (filling_ || !current) return;
            Choose(configurations_->indexOfTopLevelItem(current));
          });
  // The row highlighted when the list was filled was not chosen: a click or Enter on it is the
  // only way to choose it, since it never gains the selection again.
  auto chooseAgain = [this](QTreeWidgetItem* item) {
    // A click on another row first changes the current item, which calls Choose and sets
    // chosenRow_, so the click signal that follows finds the same row and does nothing. After a
    // refill chosenRow_ is -1, so clicking the highlighted row 0 does call Choose(0).
    const int row = configurations_->indexOfTopLevelItem(item);
    if (!filling_ && item == configurations_->currentItem() && row != chosenRow_) Choose(row);
  };
  connect(configurations_, &QTreeWidget::itemClicked, this, chooseAgain);
  connect(configurations_, &QTreeWidget::itemActivated, this, chooseAgain);

  const QRect places[3] = {Dlu(293, 77, 32, 30), Dlu(295, 162, 32, 30), Dlu(295, 249, 32, 30)};
  // The two pictures of a check lie on the same spot and start hidden. ShowVerdicts shows at most
  // one of them, and neither while the verdict is Unknown.
  for (int i = 0; i < 3; ++i) {
    passed_[i] = new QLabel(this);
    passed_[i]->setPixmap(VerdictPicture(true));
    failed_[i] = new QLabel(this);
    failed_[i]->setPixmap(VerdictPicture(false));
    for (QLabel* l : {passed_[i], failed_[i]}) {
      l->setGeometry(places[i]);
      l->setScaledContents(true);
      l->hide();
    }
  }

  open_ = new QPushButton("Open Configurator", this);
  open_->setGeometry(Dlu(15, 320, 127, 21));
  test_ = new QPushButton("Test system again", this);
  test_->setGeometry(Dlu(159, 320, 127, 21));
  run_ = new QPushButton("Run Tornix", this);
  run_->setGeometry(Dlu(96, 347, 66, 18));
  exit_ = new QPushButton("Exit", this);
  exit_->setGeometry(Dlu(179, 347, 66, 18));
  // Enter in the configuration list activates a row. With auto-default on, the dialog could also
  // press one of these buttons for the same key.
  for (QPushButton* b : {open_, test_, run_, exit_}) b->setAutoDefault(false);
  connect(open_, &QPushButton::clicked, this, &CValnithDlg::OnOpenConfigurator);
  connect(test_, &QPushButton::clicked, this, &CValnithDlg::OnTestSystemAgain);
  connect(run_, &QPushButton::clicked, this, &CValnithDlg::OnRunTornix);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);

  // This has to come last, because ShowResults writes to the lists, the pictures and the Run
  // button created above.
  checks_.RunChecks();
  ShowResults();
}

// Tests isHidden and not isVisible, because a child of a dialog that is not on screen yet counts
// as not visible even when its picture has been chosen. `check` runs from 0 to 2 in the order of
// ShowVerdicts: machine, file, configuration.
int CValnithDlg::Picture(int check) const {
  if (!passed_[check]->isHidden()) return 1;
  if (!failed_[check]->isHidden()) return -1;
  return 0;
}

void CValnithDlg::ShowResults() {
  machines_->clear();
  for (const ListRow& row : checks_.MachineRows())
    machines_->addTopLevelItem(new QTreeWidgetItem({Text(row.first), Text(row.second)}));
  files_->clear();
  for (const std::string& line : checks_.ConfiguratorFileLines()) files_->addItem(Text(line));

  // From here until the highlight is set, the selection signals must be ignored. Resetting
  // chosenRow_ lets the user choose the highlighted row again after a new test.
  filling_ = true;
  chosenRow_ = -1;
  configurations_->clear();
  for (const ListRow& row : checks_.ConfigurationRows())
    configurations_->addTopLevelItem(new QTreeWidgetItem({Text(row.first), Text(row.second)}));
  configurations_->clearSelection();
  // With an empty list SelectedRow is -1, for which topLevelItem returns null, and nothing is
  // highlighted.
  if (QTreeWidgetItem* item = configurations_->topLevelItem(checks_.SelectedRow())) {
    configurations_->setCurrentItem(item);
    item->setSelected(true);
    configurations_->setFocus();
  }
  filling_ = false;
  ShowVerdicts();
}

// The row is remembered even when the checks find it unusable, so another click on it does not
// repeat the check until the list is refilled or another row is chosen.
void CValnithDlg::Choose(int row) {
  chosenRow_ = row;
  checks_.ChooseConfiguration(row);
  ShowVerdicts();
}

void CValnithDlg::ShowVerdicts() {
  const Verdict verdicts[3] = {checks_.MachineVerdict(), checks_.FileVerdict(),
                               checks_.ConfigurationVerdict()};
  for (int i = 0; i < 3; ++i) {
    passed_[i]->setVisible(verdicts[i] == Verdict::Passed);
    failed_[i]->setVisible(verdicts[i] == Verdict::Failed);
  }
  // The button follows the checks' own flag and is not worked out from the pictures, so the rule
  // for starting the program stays in ValnithChecks.
  run_->setEnabled(checks_.RunEnabled());
}

void CValnithDlg::OnTestSystemAgain() {
  checks_.RunChecks();
  ShowResults();
}

// The lists are not refilled when the configurator closes; "Test system again" reads the new
// state.
void CValnithDlg::OnOpenConfigurator() { checks_.OpenConfigurator(); }

void CValnithDlg::OnRunTornix() {
  checks_.RunTornix();
  accept();
}

}  // namespace valnith
