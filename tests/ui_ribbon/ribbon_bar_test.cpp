// The command bar on the sample pieces: states that follow the document, disabled commands that
// cannot run, edit boxes that send their value through the document's command once, settings
// that hide panels, the application menu and quick-access toolbar, and the bar's pictures.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "core/settings.h"
#include "model/qbar.h"
#include "platform/registry.h"
#include "model/qcut.h"
#include "tests/ui_panes/panes_fixture.h"
#include "tests/ui_panes/reference_picture.h"
#include "ui/ribbon_bar.h"
#include "ui/ribbon_edit.h"

namespace panes_test {
namespace {

using ui::CRibbonBar;

QToolButton* ButtonOf(QWidget& root, QAction* action) {
  for (QToolButton* b : root.findChildren<QToolButton*>())
    if (b->defaultAction() == action) return b;
  return nullptr;
}

TEST_F(PanesTest, EnabledStatesFollowEachSamplePieceAndDisabledCommandsCannotRun) {
  for (const char* piece : {"JAMB", "MULLION", "SASH"}) {
    Open(piece);
    CRibbonBar bar;
    bar.SetDocument(doc_.get());
    bar.show();
    const auto deletes = bar.ActionsOf(document::ID_EDIT_CLEAR);
    ASSERT_EQ(deletes.size(), 1u);
    doc_->m_selection.clear();
    doc_->UpdateAllViewsEx(nullptr, 7);
    EXPECT_FALSE(deletes[0]->isEnabled()) << piece;
    for (QAction* undo : bar.ActionsOf(document::ID_EDIT_UNDO)) EXPECT_EQ(undo->isEnabled(), doc_->CanUndo()) << piece;
    // Neither the action, its button nor the bar runs a disabled command.
    const size_t cuts = doc_->m_currentBar->cuts.size();
    deletes[0]->trigger();
    QToolButton* button = ButtonOf(bar, deletes[0]);
    ASSERT_NE(button, nullptr);
    bar.Tabs()->setCurrentIndex(0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(bar.Trigger(document::ID_EDIT_CLEAR));
    EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts) << piece;
    // A selection made elsewhere enables it at the next update; then it runs.
    doc_->m_selection = {doc_->m_currentBar->cuts.back()};
    doc_->UpdateAllViewsEx(nullptr, 1, doc_->m_selection[0]->id);
    EXPECT_TRUE(deletes[0]->isEnabled()) << piece;
    services_->answers.push_back(platform::IDYES);
    ui_->QueueAnswer(platform::IDYES);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts - 1) << piece;
    // Undo is enabled now, in the application menu and in the quick-access toolbar.
    for (QAction* undo : bar.ActionsOf(document::ID_EDIT_UNDO)) EXPECT_TRUE(undo->isEnabled()) << piece;
    bar.SetDocument(nullptr);
  }
}

TEST_F(PanesTest, CommandsOfTheFrameRunOnlyOnceAHandlerIsThere) {
  Open("JAMB");
  // Before the bar: its handler reads them until the bar has gone.
  int runs = 0;
  bool enabled = false;
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  const int fitAll = 32777;
  EXPECT_FALSE(bar.ActionsOf(fitAll)[0]->isEnabled());
  EXPECT_FALSE(bar.Trigger(fitAll));
  bar.Router().SetHandler(fitAll, [&] { ++runs; }, [&] { return document::CommandState{enabled, false}; });
  bar.RefreshStates();
  EXPECT_FALSE(bar.Trigger(fitAll));
  enabled = true;
  bar.RefreshStates();
  for (QAction* a : bar.ActionsOf(fitAll)) a->trigger();  // the home and the 3D import view panels
  EXPECT_EQ(runs, 2);
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, LengthBoxSendsItsValueThroughTheDocumentOnceAndUndoRestoresIt) {
  Open("JAMB");
  const double before = doc_->m_currentBar->length;
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.resize(3000, 200);  // every panel whole
  bar.show();
  bar.Tabs()->setCurrentIndex(4);
  const auto edits = bar.EditsOf(document::ID_LENGTH);
  ASSERT_EQ(edits.size(), 1u);
  QLineEdit* box = edits[0]->Edit();
  box->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(doc_->app.editedRibbonBox, document::ID_LENGTH);  // the document leaves this box alone
  const size_t undo = doc_->UndoDepth();
  box->selectAll();
  QTest::keyClicks(box, "1234");
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, before);  // typing alone sends nothing
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, 1234);
  // Enter took the focus away; the later focus loss sends no second command.
  box->setFocus();
  QApplication::processEvents();
  bar.Tabs()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  ASSERT_TRUE(bar.Trigger(document::ID_EDIT_UNDO));
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, before);
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, BoxesOfOneIdShowTheSameTextAndEscapeRestoresIt) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.show();
  const auto b = bar.EditsOf(document::ID_ANGOLO_B);
  ASSERT_EQ(b.size(), 3u);  // home, machining, 3D import
  EXPECT_EQ(b[0]->EditText(), b[2]->EditText());
  EXPECT_EQ(b[0]->EditText().toLatin1().toStdString(), doc_->RibbonText(document::ID_ANGOLO_B));
  const QString shown = b[0]->EditText();
  QSignalSpy sent0(b[0], &ui::CMyRibbonEdit::commandRequested), sent1(b[1], &ui::CMyRibbonEdit::commandRequested);
  QLineEdit* box = b[0]->Edit();
  box->setFocus();
  QApplication::processEvents();
  box->selectAll();
  QTest::keyClicks(box, "12");
  EXPECT_EQ(b[1]->Edit()->text(), "12");
  EXPECT_EQ(b[2]->EditText(), "12");
  EXPECT_EQ(sent0.count() + sent1.count(), 0);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(box->text(), shown);
  EXPECT_EQ(b[1]->Edit()->text(), shown);
  QApplication::processEvents();
  EXPECT_EQ(sent0.count(), 0);  // nothing sent on Escape nor on the focus loss after it
  // Leaving a changed box commits it once.
  box->setFocus();
  QApplication::processEvents();
  box->selectAll();
  QTest::keyClicks(box, "30");
  bar.Tabs()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(sent0.count(), 1);
  // The box left shows the angle as the document wrote it.
  EXPECT_EQ(b[0]->EditText().toLatin1().toStdString(), doc_->RibbonText(document::ID_ANGOLO_B));
  EXPECT_EQ(b[0]->Edit()->text(), b[1]->Edit()->text());
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, SpinButtonsStepByFiveWithinTheirRange) {
  ui::CMyRibbonEdit b(document::ID_ANGOLO_B, "B");
  b.EnableSpinButtons(-360, 365);
  EXPECT_EQ(b.SpinStep(), 5);
  QSignalSpy sent(&b, &ui::CMyRibbonEdit::commandRequested);
  QSignalSpy delta(&b, &ui::CMyRibbonEdit::spinned);
  struct Case {
    const char* text;
    int delta;
    const char* after;
  };
  // The box's leading integer moves by a step; a text that is no number counts as 0.
  for (const Case& c : std::vector<Case>{{"abc", +1, "5"}, {"12.00\xB0", -1, "7"}, {"363", +1, "365"},
                                         {"-358", -1, "-360"}, {"365", +1, "365"}}) {
    b.Edit()->setText(QString::fromLatin1(c.text));
    b.Spin(c.delta);
    EXPECT_EQ(b.Edit()->text(), QString(c.after)) << c.text;
    EXPECT_EQ(b.EditText(), QString(c.after)) << c.text;
    EXPECT_EQ(delta.takeLast()[1].toInt(), 5 * c.delta);
  }
  EXPECT_EQ(sent.count(), 5);
  // In the bar: the axes boxes' ranges, and the C box tells the document the direction of its
  // last spin before the command runs.
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  EXPECT_EQ(bar.EditsOf(document::ID_ANGOLO_B)[2]->Maximum(), 365);
  ui::CMyRibbonEdit* c = bar.EditsOf(document::ID_ANGOLO_C)[1];
  EXPECT_EQ(c->Minimum(), -180);
  EXPECT_EQ(c->Maximum(), 185);
  c->Edit()->setText("0");
  QTest::mouseClick(c->SpinDown(), Qt::LeftButton);
  EXPECT_EQ(doc_->app.cSpinState, -5);
  EXPECT_EQ(bar.LastSpinDelta(), -5);
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, IniSettingsHideTheirPanelsAndTheSliderKeepsItsStep) {
  const std::string ini = Scratch("Tornix.ini");
  {
    std::ofstream f(ini);
    f << "[RIBBON]\nHIDE_PROBE_PANEL=1\n[Simulation]\nSIM_STEP=7\n";
  }
  const auto keys = [](const CRibbonBar& bar, int category) {
    std::vector<std::string> out;
    for (QWidget* p : bar.PanelsOf(category)) out.push_back(p->objectName().toStdString());
    return out;
  };
  CRibbonBar fresh;
  EXPECT_EQ(keys(fresh, 1).size(), 8u);
  EXPECT_EQ(fresh.SimSpeedSlider()->value(), 1);
  CRibbonBar bar(ui::RibbonConditions::Read(ini, ""));
  const auto machining = keys(bar, 1);
  EXPECT_EQ(machining.size(), 7u);
  EXPECT_EQ(std::count(machining.begin(), machining.end(), "RIB_PROBE"), 0);
  EXPECT_EQ(std::count(machining.begin(), machining.end(), "RIB_SPECIAL"), 1);
  EXPECT_TRUE(bar.ActionsOf(32882).empty());  // no probing button anywhere
  EXPECT_EQ(bar.SimSpeedSlider()->value(), 7);
  EXPECT_EQ(bar.SimSpeedSlider()->minimum(), 1);
  QSignalSpy step(&bar, &CRibbonBar::simStepChanged);
  bar.SimSpeedSlider()->setValue(10);
  EXPECT_EQ(ReadIniInt(ini, "Simulation", "SIM_STEP", 0), 10);
  ASSERT_EQ(step.count(), 1);
  EXPECT_EQ(step[0][0].toInt(), 10);
  bar.SimSpeedSlider()->setValue(0);  // below the range: the slider stays at 1
  EXPECT_EQ(ReadIniInt(ini, "Simulation", "SIM_STEP", 0), 1);
}

TEST_F(PanesTest, ApplicationMenuQuickAccessAndShortcuts) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.resize(900, 200);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  std::vector<int> ids;
  for (QAction* a : bar.ApplicationMenu()->actions())
    if (!a->isSeparator()) ids.push_back(a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{57600, 57601, 57603, 57604, 32991, 57643, 57644, 32833, 32836, 32974, 57607, 1818,
                                   1869, 32841, 0, 57665}));
  EXPECT_EQ(bar.QuickAccessCommands(), ui::QuickAccessDefault());
  EXPECT_EQ(bar.QuickAccess()->findChildren<QToolButton*>().size(), 6);
  // One action carries Ctrl+Z, and its tooltip says so.
  int withKeys = 0;
  for (QAction* a : bar.ActionsOf(document::ID_EDIT_UNDO))
    if (!a->shortcuts().isEmpty()) {
      ++withKeys;
      EXPECT_TRUE(a->toolTip().endsWith(")")) << a->toolTip().toStdString();
    }
  EXPECT_EQ(withKeys, 1);
  // Ctrl+Z runs the document's undo; without an undo snapshot it is disabled and does nothing.
  const double before = doc_->m_currentBar->length;
  doc_->PushUndo("test");
  doc_->m_currentBar->length = 1;
  bar.RefreshStates();
  bar.activateWindow();
  QTest::keyClick(&bar, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, before);
  // Each tab has a key tip of its own; Alt with it opens the tab.
  QStringList tips;
  for (int i = 0; i < bar.Tabs()->count(); ++i) {
    const QString text = bar.Tabs()->tabText(i);
    const int amp = text.indexOf('&');
    ASSERT_GE(amp, 0) << text.toStdString();
    tips << text.mid(amp + 1, 1).toLower();
  }
  EXPECT_EQ(tips.removeDuplicates(), 0);
  EXPECT_FALSE(tips.contains("f"));  // the application menu's
  QTest::keyClick(&bar, tips[4][0].toLatin1(), Qt::AltModifier);
  EXPECT_EQ(bar.Tabs()->currentIndex(), 4);
  // A saved arrangement replaces the default.
  bar.SetQuickAccessCommands({57603, 57643});
  EXPECT_EQ(bar.QuickAccess()->findChildren<QToolButton*>().size(), 2);
  // The tools menu stays enabled; saving needs a piece.
  EXPECT_TRUE(bar.ActionsOf(1818)[0]->isEnabled());
  for (QAction* save : bar.ActionsOf(CRibbonBar::kSaveCommand)) EXPECT_TRUE(save->isEnabled());
  bar.SetRecentFiles({"a.ldt", "b.ldt"});
  EXPECT_EQ(bar.findChild<QMenu*>("recentFiles")->actions().size(), 2);
  bar.SetDocument(nullptr);
  for (QAction* save : bar.ActionsOf(CRibbonBar::kSaveCommand)) EXPECT_FALSE(save->isEnabled());
}

TEST_F(PanesTest, TheUsersQuickAccessArrangementIsKept) {
  platform::Registry registry(Scratch("user.reg"));
  {
    CRibbonBar bar;
    bar.SetWorkspace(&registry);
    EXPECT_EQ(bar.QuickAccessCommands(), ui::QuickAccessDefault());  // nothing saved yet
    bar.QuickAccessMenu(32777, false)->actions()[0]->trigger();      // add fit-all
    bar.QuickAccessMenu(32836, true)->actions()[0]->trigger();       // remove the LDT settings
  }
  const std::vector<int> expected{57600, 57601, 57603, 57643, 57644, 32777};
  EXPECT_EQ(registry.GetString(ui::kQuickAccessKey, "Commands").value_or(""), "57600,57601,57603,57643,57644,32777");
  CRibbonBar again;
  again.SetWorkspace(&registry);
  EXPECT_EQ(again.QuickAccessCommands(), expected);
  EXPECT_EQ(again.QuickAccess()->findChildren<QToolButton*>().size(), 6);
}

TEST_F(PanesTest, SplitButtonAndFlipBoxes) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  QToolButton* hole = nullptr;
  for (QAction* a : bar.ActionsOf(32788))
    if (QToolButton* b = ButtonOf(bar, a); b && b->menu()) hole = b;
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->popupMode(), QToolButton::MenuButtonPopup);
  std::vector<int> ids;
  for (QAction* a : hole->menu()->actions()) ids.push_back(a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{32788, 33042, 34043, 34044}));
  // The flip boxes keep their flags for the compile; they are enabled as the piece's symmetry
  // allows, and without a piece not at all.
  QCheckBox* flipX = bar.ChecksOf(CRibbonBar::kFlipXCommand)[0];
  QCheckBox* flipV = bar.ChecksOf(CRibbonBar::kFlipVCommand)[0];
  for (int kind = 0; kind <= 5; ++kind) {
    doc_->m_currentBar->symmetryMode = static_cast<int16_t>(kind);
    bar.RefreshStates();
    EXPECT_EQ(flipX->isEnabled(), kind == 2 || kind == 4) << kind;
    EXPECT_EQ(flipV->isEnabled(), kind >= 3) << kind;
  }
  doc_->m_currentBar->symmetryMode = 4;
  bar.RefreshStates();
  flipX->click();
  EXPECT_TRUE(bar.FlipX());
  EXPECT_TRUE(flipX->isChecked());
  EXPECT_FALSE(bar.FlipV());
  bar.SetDocument(nullptr);
  EXPECT_FALSE(flipX->isEnabled());
  EXPECT_EQ(bar.EditsOf(CRibbonBar::kRepetitionsCommand)[0]->EditText(), "1");
}

TEST_F(PanesTest, PanelsThatDoNotFitCollapseToADropDown) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.resize(3000, 200);
  bar.show();
  QApplication::processEvents();
  // The last panel shown (a panel of commands still to come never is) counts as the last.
  int panels = static_cast<int>(bar.PanelsOf(0).size());
  while (panels > 0 && bar.PanelsOf(0)[panels - 1]->property("unbuiltPanel").toBool()) --panels;
  ASSERT_GT(panels, 1);
  for (int p = 0; p < panels; ++p) EXPECT_FALSE(bar.IsCollapsed(0, p)) << p;
  bar.resize(1000, 200);
  QApplication::processEvents();
  // The last panels collapse first; the first stays whole.
  EXPECT_FALSE(bar.IsCollapsed(0, 0));
  EXPECT_TRUE(bar.IsCollapsed(0, panels - 1));
  EXPECT_TRUE(bar.PanelsOf(0)[panels - 1]->isHidden());
  // Its button drops the panel down, whose buttons still run their commands; closing the drop-down
  // puts the panel back.
  QWidget* params = bar.PanelsOf(0)[panels - 1];
  bar.CollapsedButton(0, panels - 1)->click();
  QApplication::processEvents();
  EXPECT_TRUE(params->isVisible());
  EXPECT_NE(params->window(), bar.window());
  params->window()->close();
  QApplication::processEvents();
  EXPECT_EQ(params->window(), bar.window());
  EXPECT_TRUE(params->isHidden());
  bar.resize(3000, 200);
  QApplication::processEvents();
  EXPECT_FALSE(bar.IsCollapsed(0, panels - 1));
  EXPECT_TRUE(params->isVisible());
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, ShortcutsDialogListsTheFixedRows) {
  ui::CKeyboardShortcutsDlg dialog;
  auto* list = dialog.findChild<QTreeWidget*>("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), 21);
  EXPECT_EQ(list->topLevelItem(3)->text(1), "CTRL+Z");
  EXPECT_TRUE(list->topLevelItem(2)->text(1).isEmpty());  // separator row
  EXPECT_TRUE(list->isColumnHidden(0));
  // The tab-row button opens it, with or without a document.
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  QString shown;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = modal->objectName();
      static_cast<QDialog*>(modal)->accept();
    }
  });
  ASSERT_TRUE(bar.Trigger(CRibbonBar::kShortcutsCommand));
  EXPECT_EQ(shown, "CKeyboardShortcutsDlg");
  EXPECT_TRUE(services_->editors.empty());
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, RibbonLooksLikeItsReferencePictures) {
  Open("SASH");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  for (int tab : {0, 1, 4}) {
    bar.Tabs()->setCurrentIndex(tab);
    ExpectLooksLikeReference(bar, TORNIX_RIBBON_REFERENCE_DIR, "ribbon_" + std::to_string(tab), QSize(1100, 150));
  }
  bar.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
