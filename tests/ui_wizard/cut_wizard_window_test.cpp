// The machining wizard's commands from the real main window's ribbon: each reaches the wizard on
// its page, and the run through the Qt pages gives the machining as one undo step.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files.h"
#include "core/messages.h"
#include "document/command_map.h"
#include "model/points.h"
#include "model/qrline.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/paths.h"
#include "document/piece_order.h"
#include "model/cmachpath.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "machine/doc_machine.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/guide_dialogs.h"
#include "ui/head_position_dlg.h"
#include "ui/simulation_view.h"
#include "ui/ribbon_availability.h"
#include "ui/view3d_modes.h"
#include "ui/view3d_view.h"
#include "wizard/cut_wizard.h"

namespace services_test {
namespace {

using namespace sheet_driving;

// Runs the machining wizard and the copy, clamp, probing, guide and head dialogs inside the
// started program, mostly from their command ids. Press triggers the ribbon action, Trigger hands
// back the sheet, and the tests then work its named widgets and read the bar's cuts, the undo
// depth, the recorded message boxes and the ini files. A pick in the 3D view is imitated by
// filling view3d::AppPickTargets and calling OnViewPick on the target registered there. Start
// comes first, settings precede the command that reads them, and answers are queued before the
// action that asks.
class CutWizardWindowTest : public ProgramTest {
 protected:
  // Clicks the ribbon button of `id`, shown and enabled.
  void Press(int id) {
    EXPECT_TRUE(ui::CommandShown(id)) << id;
    // Tests write settings, head angles and the selection directly, without a command, so the
    // states are refreshed here before isEnabled is read.
    ribbon_->RefreshStates();
    const auto actions = ribbon_->ActionsOf(id);
    // This return leaves Press alone: Trigger still goes on and returns whatever wizard is open,
    // which is null when there is none.
    ASSERT_FALSE(actions.empty()) << id;
    // Qt ignores trigger on a disabled action, so a command that is wrongly disabled shows up here
    // first and then as a null sheet in the caller.
    EXPECT_TRUE(actions[0]->isEnabled()) << id;
    actions[0]->trigger();
    QCoreApplication::processEvents();
  }
  // The shown window of type T (the guide dialogs).
  template <class T>
  static T* ShownDialog() {
    // The first visible window of the type wins. Hidden ones are passed over, so a dialog that was
    // closed but not yet deleted is not taken for the new one.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  // The wizard that the button of `id` opened.
  ui::CCutWizard* Trigger(int id) {
    Press(id);
    // Null is a valid answer: the tests of a missing macro and of a missing shape file expect the
    // command to open nothing.
    return ui::OpenedCutWizard();
  }
  // A probing of the piece whose slot 4711 the probing dialog offers as "#1".
  static void AddProbing(QBar& bar) {
    auto* probing = new QCut(&bar);
    probing->Lav.kind = 27;
    // The slot number is what a link copies: choosing "#1" in the dialog puts 4711 into the linked
    // machining's probeLinks[0].
    probing->probeSlots[0] = 4711;
    bar.cuts.push_back(probing);
  }
  // A blade cut's wizard from the ribbon on its X page, made multiple, its window active; null
  // (after the failure) when it does not get there.
  ui::CCutWizard* BladeOnMultipleX() {
    ui::CCutWizard* sheet = Trigger(32822);
    if (!sheet) return nullptr;
    // The bound keeps a page that refuses Next from looping forever. Pages are counted by name and
    // not by clicks, because a page may use one Next to show its position and a second to move on.
    for (int i = 0; i < 4 && PageName(sheet) != "PageX"; ++i) Click(sheet, "Next");
    if (PageName(sheet) != "PageX") {
      // The ASSERT macros cannot be used in a function that returns a value, so the failure is
      // added by hand and the caller asserts on the null.
      ADD_FAILURE() << "on " << PageName(sheet);
      return nullptr;
    }
    sheet->activateWindow();
    // The pick tests choose the receiving field with setFocus, and a widget has the keyboard focus
    // only in an active window, so the activation is awaited here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    Field<QRadioButton>(sheet, "Multiple")->click();
    return sheet;
  }
  // Leaves the wizard by Next until the last page and Finish.
  void FinishFrom(ui::CCutWizard* s) {
    // Eight presses are the limit, so a page that keeps refusing its values cannot hold the test.
    // Nothing is asserted here; callers check afterwards that the wizard has closed and what was
    // added.
    for (int i = 0; i < 8 && s->findChild<QPushButton*>("Next")->isEnabled(); ++i) Click(s, "Next");
    Click(s, "Finish");
    Settle();
  }
};

TEST_F(CutWizardWindowTest, TheBladeCutFromTheRibbonGivesTheBlade) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
  // The page takes the sheet to where the user left it, and keeps its new place on leaving.
  WriteIniString(cpdata->IniPath, "WIZ_PAGE_LAMA", "HORIZ_POS", "40");
  WriteIniString(cpdata->IniPath, "WIZ_PAGE_LAMA", "VERT_POS", "50");
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(PageName(sheet), "PageLama");
  EXPECT_EQ(sheet->pos(), QPoint(40, 50));
  // Leaving the page writes this place, so the ini values go from 40 and 50 to 60 and 70 once Next
  // has been clicked.
  sheet->move(60, 70);
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled()) << "a new blade is not finished here";
  Type(sheet, "Width", "wmax-5");
  Type(sheet, "Height", "20");
  // More than a full turn is accepted and brought back into one: 450 - 360 = 90, the value found
  // in params[2] of the finished blade.
  Type(sheet, "Orientation", "450");
  Field<QComboBox>(sheet, "Corner")->setCurrentIndex(1);
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "WIZ_PAGE_LAMA", "HORIZ_POS", 0), 60);
  EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "WIZ_PAGE_LAMA", "VERT_POS", 0), 70);
  FinishFrom(sheet);
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  const QCut& blade = *Doc().m_currentBar->cuts.back();
  EXPECT_TRUE(blade.IsBlade());
  // Type 3 marks a value given relative to wmax, so the width stays an expression and is not
  // frozen into a number; wmax-3 in the rectangle test gets the same type.
  EXPECT_EQ((*blade.Lav.params)[0].type, 3);
  EXPECT_EQ((*blade.Lav.params)[2].value, 90);
  // The corner lies in bits 4 to 7 of cutFlags. The mask drops the other bits, which may be set
  // for different reasons, and leaves the choice made by row 1 of Corner.
  EXPECT_EQ(blade.cutFlags & 0xF0u, static_cast<uint32_t>(BLADE_ALONG_Y));
}

TEST_F(CutWizardWindowTest, TheCutOffFromTheRibbonGivesTheCutAndItsComplementaryCut) {
  Start("JAMB");
  Doc().settings.machineType = 2;
  // Side 3 is tried first and side 1 set again before Trigger, because a disabled command would
  // open no sheet.
  Doc().m_currentBar->defaultSide = 3;
  EXPECT_FALSE(Enabled(32823)) << "the cut-off works from the front or the rear";
  Doc().m_currentBar->defaultSide = 1;
  Doc().m_head.angle1 = 0;
  // The angles are set before the sheet opens because the complementary cut depends on them: with
  // angle2 at 90 its box can be enabled, with 30 further down it stays closed.
  Doc().m_head.angle2 = 90;
  const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
  ui::CCutWizard* sheet = Trigger(32823);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(PageName(sheet), "PageTaglio");
  auto* complementary = Field<QCheckBox>(sheet, "Complementary");
  EXPECT_FALSE(Field<QLineEdit>(sheet, "Height")->isEnabled()) << "a complete cut has no height";
  EXPECT_FALSE(complementary->isEnabled());
  // Two conditions open the complementary box, a partial cut and a suitable head. The head is
  // already right here, so this click is what makes the difference.
  Field<QRadioButton>(sheet, "Partial")->click();
  EXPECT_TRUE(Field<QLineEdit>(sheet, "Height")->isEnabled());
  ASSERT_TRUE(complementary->isEnabled()) << "a head at 90 degrees may cut the complement";
  EXPECT_FALSE(Field<QRadioButton>(sheet, "CurrentFirst")->isEnabled());
  // The order of the two cuts can be chosen only when there are two, so CurrentFirst opens with
  // this click.
  complementary->click();
  EXPECT_TRUE(Field<QRadioButton>(sheet, "CurrentFirst")->isEnabled());
  Field<QRadioButton>(sheet, "CurrentFirst")->click();
  Type(sheet, "Height", "15");
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  FinishFrom(sheet);
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  const auto& after = Doc().m_currentBar->cuts;
  // One Finish adds two cuts in one undo step. The typed cut sits at index cuts, the place after
  // the old last one, and its complement follows at the back.
  ASSERT_EQ(after.size(), cuts + 2);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  const QCut& cut = *after[cuts];
  EXPECT_TRUE(cut.cutFlags & CUT_CUTOFF);
  EXPECT_EQ(cut.valueTexts[2], "15");
  EXPECT_EQ(document::OrderNumber(cut), 1) << "this cut first";
  EXPECT_EQ(document::OrderNumber(*after.back()), 2);
  // The shared group number ties the pair together, while the order numbers 1 and 2 within it say
  // which is cut first.
  EXPECT_EQ(document::GroupNumber(*after.back()), document::GroupNumber(cut));
  // With the head leaning the check box stays off (Finish took the piece back to its side).
  Doc().m_currentBar->defaultSide = 1;
  Doc().m_head.angle2 = 30;
  sheet = Trigger(32823);
  ASSERT_NE(sheet, nullptr);
  Field<QRadioButton>(sheet, "Partial")->click();
  EXPECT_FALSE(Field<QCheckBox>(sheet, "Complementary")->isEnabled());
  Click(sheet, "Cancel");
  Settle();
  // Still the two cuts of the first run: the cancelled second sheet has added neither a cut nor an
  // undo step.
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts + 2);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
}

TEST_F(CutWizardWindowTest, TheProbingsFromTheRibbonFollowTheirOptionsAndTheirMacros) {
  Start("JAMB");
  cpdata->MachineDescription.EnableProbeOption = 1;
  cpdata->MachineDescription.EnableProbeGroupOption = 1;
  Doc().m_head.angle1 = 90;
  Doc().m_head.angle2 = 90;
  EXPECT_TRUE(Enabled(32882));
  EXPECT_TRUE(Enabled(32890));
  EXPECT_FALSE(Enabled(32931)) << "the grouped probing needs the head upright and an ordered piece";
  // At 45 the command 32882 is refused, although it is allowed at 90 above and, with its option
  // on, at 0 below.
  Doc().m_head.angle2 = 45;
  EXPECT_FALSE(Enabled(32882));
  Doc().m_head.angle2 = 0;
  // With the head at 0 the option alone decides: off, the command is closed; on again, it must be
  // enabled because Press checks that before triggering.
  cpdata->MachineDescription.EnableProbeOption = 0;
  EXPECT_FALSE(Enabled(32882));
  cpdata->MachineDescription.EnableProbeOption = 1;
  // Without its macro the probing tells the user and leaves nothing running.
  const std::filesystem::path macro = ToDiskPath(Doc().settings.workFolder + "F27.LAV");
  // Removing a file that does not exist is no error here, so the test holds whether or not the
  // macro was in the folder.
  std::filesystem::remove(macro);
  const size_t boxes = ui_->Boxes().size();
  // The missing macro does not disable the command. It is found out after the click, which ends in
  // one message, no sheet and FUNCTION_NONE.
  EXPECT_EQ(Trigger(32882), nullptr);
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1) << "told once, why";
  EXPECT_NE(ui_->Boxes().back().text.find("F27.LAV"), std::string::npos);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  {
    // The braces around the stream close it, and so write the file out, before the next Trigger
    // reads the macro.
    std::ofstream probe(macro);
    // With D at 6 the outline starts at 3, 0, runs by a half circle to -3, 0 and by another back
    // to 3, 0, which closes it.
    probe << "NAME PROBE\nINPUT D Diameter 6 1 200 LENGTH\nINSERT 0 0\nSTART D/2 0 27\n"
             "ARC 0-D/2 0 180\nARC D/2 0 180\nEND\n";
  }
  const size_t cuts = Doc().m_currentBar->cuts.size();
  ui::CCutWizard* sheet = Trigger(32882);
  ASSERT_NE(sheet, nullptr);
  // While the sheet is open the document is in FUNCTION_LAV; the failed attempt above had to leave
  // FUNCTION_NONE, or this command would have started on top of an unfinished one.
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_LAV);
  FinishFrom(sheet);
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_TRUE(Doc().m_currentBar->cuts.back()->IsProbing());
}

TEST_F(CutWizardWindowTest, TheEndMachiningsFromTheRibbonAddTheirBlades) {
  Start("JAMB");
  Doc().settings.machineType = 2;
  cpdata->MachineDescription.L2NotchingEnable = 1;
  cpdata->MachineDescription.L2NotchingXmax = 150;
  cpdata->MachineDescription.L2NotchingHmax = 200;
  cpdata->MachineDescription.CutModuleSlicel1Xmax = 250;
  cpdata->MachineDescription.CutModuleSlicel1Wmax = 200;
  cpdata->MachineDescription.CutModuleSlicel1Amax = 80;
  struct Row {
    int command;
    const char* page;
    // How many cuts one Finish adds for this command; whatever the number, it is one undo step.
    size_t made;
  };
  for (const Row& r : {Row{32959, "PageIntestOriz", 2}, Row{1986, "PageIntestL2", 1}}) {
    SCOPED_TRACE(r.command);
    // Both counts are read again for each row, since the first row has already left two cuts and
    // one undo step behind.
    const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
    ui::CCutWizard* sheet = Trigger(r.command);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(PageName(sheet), "PageDrillDef");
    Click(sheet, "Next");
    ASSERT_EQ(PageName(sheet), r.page);
    // With Next closed this page is the last, so the test clicks Finish directly.
    EXPECT_FALSE(sheet->findChild<QPushButton*>("Next")->isEnabled());
    QTest::mouseClick(Field<QPushButton>(sheet, "Side2"), Qt::LeftButton);
    Type(sheet, "X", "30");
    Click(sheet, "Finish");
    Settle();
    EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
    ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + r.made);
    EXPECT_EQ(Doc().UndoDepth(), undo + 1);
    // Side2 measures back from the bar's far end, so the 30 typed as a positive distance is stored
    // as -30.
    EXPECT_EQ(Doc().m_currentBar->cuts.back()->position.start.offset, -30) << "from the far end";
  }
}

TEST_F(CutWizardWindowTest, TheCopyDialogFromTheRibbonCopiesTheSelectedMachining) {
  Start("JAMB");
  ASSERT_FALSE(Doc().m_currentBar->cuts.empty());
  Doc().m_currentBar->defaultSide = 1;
  // Copied along the bar: a machining at one place, selected with the guide it is measured from.
  QCut* original = Doc().m_currentBar->cuts[0];
  original->position.mode = 0;
  // The offset typed later is measured along the bar from a reference, so the test stops here if
  // the sample's first machining has none.
  ASSERT_NE(original->position.start.reference, nullptr);
  Doc().m_selection = {original, original->position.start.reference};
  const double x = original->NewCurrentPnt3d()->x;
  // A copy of the list, not a reference to it: the new machining is later found as the one pointer
  // that is missing here, so its place in the list does not matter.
  const std::vector<QCut*> before = Doc().m_currentBar->cuts;
  Press(32856);
  // Press returns while the dialog is still open, so it can be looked for among the visible
  // top-level windows by its object name. The result is null when there is none or when it is no
  // QDialog.
  auto* dialog = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "CCopiaLav" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return static_cast<QDialog*>(nullptr);
  }();
  ASSERT_NE(dialog, nullptr);
  // The dialog's controls carry their numeric ids as object names; both radio choices are made
  // before the offset is typed.
  QTest::mouseClick(dialog->findChild<QRadioButton*>("1375"), Qt::LeftButton);
  QTest::mouseClick(dialog->findChild<QRadioButton*>("1377"), Qt::LeftButton);
  auto* offset = dialog->findChild<QLineEdit*>("1378");
  ASSERT_NE(offset, nullptr);
  offset->setText("100");
  dialog->accept();
  QCoreApplication::processEvents();
  const auto& after = Doc().m_currentBar->cuts;
  ASSERT_EQ(after.size(), before.size() + 1);
  const auto copy = std::find_if(after.begin(), after.end(), [&](QCut* c) {
    return std::find(before.begin(), before.end(), c) == before.end();
  });
  ASSERT_NE(copy, after.end());
  EXPECT_EQ((*copy)->Lav.name, original->Lav.name);
  // The points in space are compared, so reference and offset are checked together: the copy must
  // lie exactly 100 further along X, whatever it is measured from.
  EXPECT_NEAR((*copy)->NewCurrentPnt3d()->x, x + 100, 1e-9);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

TEST_F(CutWizardWindowTest, TheClampPositionsDialogFromTheRibbonKeepsItsStepsOnOkOnly) {
  Start("JAMB");
  cpdata->MachineDescription.BlocksClampDmin = 120;
  // One step holding one clamp. The handler adds a clamp in both runs, so OK must leave two in the
  // step and Cancel one.
  Doc().m_currentBar->clampSteps = {{1000}};
  Doc().m_currentBar->activeClampStep = 0;
  // Cancel goes first, so the OK run starts from the same single clamp and needs no new setup.
  for (const char* button : {"Cancel", "OK"}) {
    SCOPED_TRACE(button);
    bool seen = false;
    // The handler is armed before the command runs, because a modal dialog keeps Run from
    // returning until something inside it closes it.
    WhenModal([&seen, button](QWidget* w) {
      seen = w->objectName() == "CPosMorseDlg";
      if (auto* add = w->findChild<QPushButton*>("AddClamp")) QTest::mouseClick(add, Qt::LeftButton);
      // Without the expected button the window is closed instead; otherwise Run would wait in the
      // dialog for good.
      if (auto* b = w->findChild<QPushButton*>(button)) QTest::mouseClick(b, Qt::LeftButton);
      else w->close();
    });
    // Its button stands on the clamps panel, which the program shows on request only.
    EXPECT_TRUE(ui::CommandShown(1825));
    EXPECT_TRUE(Run(1825));
    // Shows both that the handler ran and that the window it met was the clamp dialog; without it
    // the Cancel run would pass with no dialog at all.
    EXPECT_TRUE(seen);
    const auto& steps = Doc().m_currentBar->clampSteps;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].size(), std::string(button) == "OK" ? 2u : 1u);
  }
}

TEST_F(CutWizardWindowTest, TheClampPositionsDialogChoosesTheMachinesClampAndBlockModels) {
  Start("JAMB");
  auto& folders = cpdata->WorkFolders;
  const std::filesystem::path clamps = ToDiskPath(folders.MachineFolder) / "clampmodels";
  std::filesystem::create_directories(clamps);
  // The streams are temporaries and close at once, so the files are on disk before the dialog
  // lists the folder. The text file is there to be left out of the list.
  for (const char* name : {"wide.xml", "narrow.xml", "notes.txt"}) std::ofstream(clamps / name) << "<clamp/>";
  folders.ClampFolder = clamps.string() + "/";
  cpdata->MachineDescription.ClampXmlPath = folders.ClampFolder + "wide.xml";
  const std::string block = cpdata->MachineDescription.BlockXmlPath;
  const std::string ini = platform::AppendBackslash(folders.MachineFolder) + "Machine.ini";
  // The earlier values are read first, so that Cancel can be compared with whatever the machine's
  // file holds; "none" is what comes back when the key is missing.
  const std::string clampBefore = platform::IniReadString(ini, "CLAMPS", "XML_CLAMP_NAME", "none");
  const std::string blockBefore = platform::IniReadString(ini, "CLAMPS", "XML_BLOCK_NAME", "none");
  // Cancel goes first here too. It must restore wide.xml, since both runs expect the list to open
  // on that name.
  for (const char* button : {"Cancel", "OK"}) {
    SCOPED_TRACE(button);
    // Set back in each run, so that a 1 afterwards comes from this run's OK.
    Doc().m_currentBar->clampsChanged = 0;
    QStringList offered;
    QString shown;
    WhenModal([&, button](QWidget* w) {
      auto* list = w->findChild<QComboBox*>("ClampModel");
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
      shown = list->currentText();
      // Chosen with the keyboard, as a user does.
      list->setFocus();
      // The names are sorted, narrow before wide, and wide is current, so one press of Up selects
      // narrow.
      QTest::keyClick(list, Qt::Key_Up);
      // The choice takes effect in the shared machine description while the dialog is still open,
      // so Cancel has to put the old path back.
      EXPECT_EQ(cpdata->MachineDescription.ClampXmlPath, folders.ClampFolder + "narrow.xml") << "shown at once";
      QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    EXPECT_TRUE(Run(1825));
    EXPECT_EQ(offered, (QStringList{"narrow.xml", "wide.xml"})) << "the XML files of the clamp folder";
    EXPECT_EQ(shown, "wide.xml");
    const bool ok = std::string(button) == "OK";
    EXPECT_EQ(cpdata->MachineDescription.ClampXmlPath, folders.ClampFolder + (ok ? "narrow.xml" : "wide.xml"));
    // The ini file keeps the model's name without folder or extension: narrow for narrow.xml. It
    // is written on OK; after Cancel the old entry is still there.
    EXPECT_EQ(platform::IniReadString(ini, "CLAMPS", "XML_CLAMP_NAME", "none"), ok ? "narrow" : clampBefore);
    EXPECT_EQ(Doc().m_currentBar->clampsChanged, ok ? 1 : 0);
    EXPECT_EQ(cpdata->MachineDescription.BlockXmlPath, block) << "the block model stays";
    EXPECT_EQ(platform::IniReadString(ini, "CLAMPS", "XML_BLOCK_NAME", "none"), blockBefore);
  }
}

TEST_F(CutWizardWindowTest, TheFlipBoxesFollowThePiecesSymmetry) {
  Start("JAMB");
  QCheckBox* flipX = ribbon_->ChecksOf(1662).at(0);
  QCheckBox* flipV = ribbon_->ChecksOf(1663).at(0);
  struct Row {
    int kind;
    bool x, v;
  };
  // The two boxes are independent: mode 2 opens the first alone, 5 the second alone, 4 both and 0
  // neither.
  for (const Row& r : {Row{0, false, false}, Row{2, true, false}, Row{4, true, true}, Row{5, false, true}}) {
    Doc().m_currentBar->symmetryMode = static_cast<int16_t>(r.kind);
    // The mode is written straight to the bar and not through a command, so the boxes are
    // refreshed before they are read.
    ribbon_->RefreshStates();
    EXPECT_EQ(flipX->isEnabled(), r.x) << r.kind;
    EXPECT_EQ(flipV->isEnabled(), r.v) << r.kind;
  }
}

TEST_F(CutWizardWindowTest, TheDepthPageOpensThePlungeOptions) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  // A machine whose spindle path may be chosen.
  cpdata->MachineDescription.Features = 0;
  // Both settings are cleared before the wizard opens; under them the handler expects AlongZ to be
  // enabled.
  cpdata->DisableForcingLunestaZpath = 0;
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 6 && PageName(sheet) != "PageZ"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageZ");
  bool seen = false;
  // OK is clicked last because it closes the modal dialog, after which the click on PlungeOptions
  // returns. The two choices must have been made by then.
  WhenModal([&seen](QWidget* w) {
    seen = w->objectName() == "COpzioniSfondDlg";
    EXPECT_TRUE(w->findChild<QRadioButton*>("AlongZ")->isEnabled());
    if (auto* z = w->findChild<QRadioButton*>("AlongZ")) z->click();
    if (auto* screws = w->findChild<QCheckBox*>("Screws")) screws->setChecked(true);
    if (auto* ok = w->findChild<QPushButton*>("OK")) QTest::mouseClick(ok, Qt::LeftButton);
  });
  QTest::mouseClick(Field<QPushButton>(sheet, "PlungeOptions"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  FinishFrom(sheet);
  const QCut& blade = *Doc().m_currentBar->cuts.back();
  ASSERT_TRUE(blade.IsBlade());
  // The choices are read from the finished cut, which shows that they went from the dialog through
  // the sheet into the piece: AlongZ as a pass mode of 1, Screws as a flag of 1.
  EXPECT_EQ(blade.passModes[0], 1);
  EXPECT_EQ(blade.screwInterference, 1);
}

// A vertex of the piece picked in the view: the page hears of it as the view tells it.
void PickVertex(const QBar& bar, double x, double y, double z) {
  // Null when no wizard page is listening. The failed check leaves this helper only, and the
  // calling test goes on.
  view3d::PickTarget* target = view3d::AppPickTargets().wizard;
  ASSERT_NE(target, nullptr) << "the page waits for picks";
  // The view draws the piece moved by shapeOffset, so a pick arrives in moved coordinates. The
  // offset is added here and the page takes it off again: an x of 100 comes back as 100.
  const gp_Pnt at(x + bar.shapeOffset[0], y + bar.shapeOffset[1], z + bar.shapeOffset[2]);
  view3d::AppPickTargets().picked = BRepBuilderAPI_MakeVertex(at).Shape();
  // The shape is filled in first because the call carries just two numbers. The first tells the
  // kind of shape: 7 a vertex, 6 an edge, 4 a face, 2 a solid.
  target->OnViewPick(7, 0);
}

TEST_F(CutWizardWindowTest, TheThreePointCutFromTheRibbonTakesItsPicksFromTheView) {
  Start("JAMB", true);
  auto* view = app_->MainFrame()->findChild<view3d::CCAMOpenCascadeView*>();
  ASSERT_NE(view, nullptr);
  // The view is attached before the wizard opens, so that the snap mode the page asks for can be
  // read back from the scene.
  app_->MainFrame()->AttachView(view);
  const QBar& bar = *Doc().m_currentBar;
  const size_t cuts = bar.cuts.size(), undo = Doc().UndoDepth();
  ui::CCutWizard* sheet = Trigger(32939);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageLama3Punti");
  EXPECT_EQ(view->Scene().SnapMode(), 16) << "the piece's vertices are pickable";
  // There is no cut before three points are known, so Finish and the resize fields stay closed,
  // and with them the way back to the tool page.
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Back")->isEnabled());
  EXPECT_FALSE(Field<QLineEdit>(sheet, "Left")->isEnabled());
  // The three points lie in one plane at y = 0: the first two are 50 apart along the bar, and the
  // third is 20 above the second.
  PickVertex(bar, 100, 0, 10);
  PickVertex(bar, 150, 0, 10);
  PickVertex(bar, 150, 0, 30);
  EXPECT_EQ(view->Scene().SnapMode(), 0) << "the built cut gives the selection back";
  ASSERT_TRUE(Field<QLineEdit>(sheet, "Left")->isEnabled());
  ASSERT_TRUE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  Type(sheet, "Left", "10");
  // Enter, and Escape, in a resize field resize the cut: they neither finish nor cancel.
  QTest::keyClick(Field<QLineEdit>(sheet, "Left"), Qt::Key_Return);
  ASSERT_EQ(ui::OpenedCutWizard(), sheet);
  Type(sheet, "Right", "4");
  QTest::keyClick(Field<QLineEdit>(sheet, "Right"), Qt::Key_Escape);
  ASSERT_EQ(ui::OpenedCutWizard(), sheet);
  // The first two points give a width of 50; Left adds 10 and Right adds 4, so the blade becomes
  // 50 + 10 + 4 = 64. The 4 counts although its field was left with Escape.
  EXPECT_NEAR((*sheet->Model().Cut().Lav.params)[0].value, 64, 1e-9);
  EXPECT_EQ(bar.cuts.size(), cuts) << "nothing in the piece before Finish";
  Click(sheet, "Finish");
  Settle();
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  // A page that stayed registered after closing would be called by the next pick, when it no
  // longer exists.
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  const QCut& blade = *Doc().m_currentBar->cuts.back();
  EXPECT_TRUE(blade.IsBlade());
  EXPECT_NEAR((*blade.Lav.params)[0].value, 64, 1e-9);
}

TEST_F(CutWizardWindowTest, TheVerticalEndFromTheRibbonAddsTheBladeAndItsSlots) {
  Start("JAMB");
  cpdata->MachineDescription.Features = 0;
  Doc().settings.ldaVersion = 102;
  EXPECT_FALSE(Enabled(32960)) << "the cut module is needed";
  // The command needs both the module and the version: 0 with 102 was refused above, 2 with 101 is
  // refused here, and 2 with 102 opens the sheet.
  cpdata->MachineDescription.Features = 2;
  Doc().settings.ldaVersion = 101;
  EXPECT_FALSE(Enabled(32960));
  Doc().settings.ldaVersion = 102;
  // The slot macro is put in place before the wizard starts. Without overwrite_existing the copy
  // would throw when the folder already holds a file of that name.
  std::filesystem::copy_file(std::string(TORNIX_SAMPLES) + "/lav/SLOT.LAV", ToDiskPath(Doc().settings.workFolder + "F03.LAV"),
                             std::filesystem::copy_options::overwrite_existing);
  Doc().m_tools[0]->kind = 0;
  const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
  ui::CCutWizard* sheet = Trigger(32960);
  ASSERT_NE(sheet, nullptr);
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageIntestVert");
  EXPECT_TRUE(Field<QPushButton>(sheet, "Rear")->isChecked());
  EXPECT_EQ(Field<QLineEdit>(sheet, "Height")->text(), "30.00 mm");
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  // The slots belong to a built blade, so their button opens only after Next has built one.
  EXPECT_FALSE(Field<QPushButton>(sheet, "CreateSlots")->isEnabled());
  Type(sheet, "Height", "40");
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageIntestVert") << "Next builds and stays";
  // The typed 40 comes back with decimals and unit, which shows that the page has read the value
  // and written it anew.
  EXPECT_EQ(Field<QLineEdit>(sheet, "Height")->text(), "40.00 mm");
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Next")->isEnabled());
  QTest::mouseClick(Field<QPushButton>(sheet, "CreateSlots"), Qt::LeftButton);
  EXPECT_TRUE(Field<QPushButton>(sheet, "ResetSlots")->isEnabled());
  Click(sheet, "Finish");
  Settle();
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  // One blade and two slots make three cuts, yet a single undo takes them all back.
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 3);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  // The last cut is a slot, and it carries the height typed for the blade in its HBOUND parameter.
  EXPECT_EQ((*Doc().m_currentBar->cuts.back()->FindParam("HBOUND")).value, 40);
}

TEST_F(CutWizardWindowTest, TheCylindricalFacingFromTheRibbonWritesItsPath) {
  Start("JAMB");
  const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
  ui::CCutWizard* sheet = Trigger(1873);
  ASSERT_NE(sheet, nullptr);
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "Page3DMachPath");
  // A refused radius leaves the page open and usable: after the 0 the same sheet takes 30, with no
  // need to start again.
  Type(sheet, "Radius", "0");
  Click(sheet, "Next");
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled()) << "a radius of 0 is refused";
  Type(sheet, "Radius", "30");
  Type(sheet, "Width", "5");
  // This Next builds the path and stays on the page, as the open Finish button shows; there is no
  // further page to go to.
  Click(sheet, "Next");
  ASSERT_TRUE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  Click(sheet, "Finish");
  Settle();
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  // The facing is stored as an explicit list of moves, not as a radius and width, so a change in
  // how finely the arc is divided shows up in this number.
  EXPECT_EQ(Doc().m_currentBar->cuts.back()->Lav.machPath->moves.size(), 91u);
}

TEST_F(CutWizardWindowTest, AVertexPickedOnTheOffsetsPageAnchorsTheMachining) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  // Counted before the wizard opens, because the picked point and the blade's references join the
  // bar's objects when the machining is finished.
  const size_t objects = Doc().m_currentBar->objects.size();
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 3 && PageName(sheet) != "PageWHX"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageWHX");
  EXPECT_TRUE(Field<QCheckBox>(sheet, "1580")->isChecked());
  // The X field offers the bar's ends and middle and the piece's parameters.
  {
    // The field named X is the edit inside this combo box; the list of choices belongs to the
    // combo, so that is what is read here.
    auto* choices = Field<QComboBox>(sheet, "1578");
    QStringList items;
    for (int i = 0; i < choices->count(); ++i) items << choices->itemText(i);
    EXPECT_TRUE(items.contains("MIN") && items.contains("MID") && items.contains("MAX")) << items.join(",").toStdString();
    for (const CAMParam::CParameter* p : Doc().m_currentBar->params.Parameters)
      EXPECT_TRUE(items.contains(QString::fromStdString("[" + p->Name + "]")));
  }
  // A parameter with a list of values is refused as the W offset.
  {
    auto list = std::make_unique<CAMParam::CParameter>();
    list->Name = "LISTW";
    list->SetValues({10, 20});
    // The bar's parameters take over ownership here. The page is already open, so the name has to
    // be looked up when Next reads the field, not when the page was filled.
    Doc().m_currentBar->params.Adopt(std::move(list));
    // The old text is kept and put back after the refusal; left in the field, the refused name
    // would stop FinishFrom on this page later.
    const QString w = Field<QLineEdit>(sheet, "W")->text();
    Field<QLineEdit>(sheet, "W")->setText("[LISTW]");
    const size_t boxes = ui_->Boxes().size();
    Click(sheet, "Next");
    EXPECT_EQ(PageName(sheet), "PageWHX");
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_W_DO_NOT_SUPPORT_VALUES_LIST_PARAM"));
    Field<QLineEdit>(sheet, "W")->setText(w);
  }
  // H only: W stays as it is.
  Field<QCheckBox>(sheet, "1580")->setChecked(false);
  Field<QCheckBox>(sheet, "1582")->setChecked(false);
  const QString w = Field<QLineEdit>(sheet, "W")->text();
  // The page takes a pick only when it fits the snap mode, and 16 is the mode for vertices, so it
  // is set before the pick.
  Doc().m_nSnapMode = 16;
  PickVertex(*Doc().m_currentBar, 120, 0, 25);
  EXPECT_EQ(Field<QLineEdit>(sheet, "W")->text(), w);
  EXPECT_FALSE(Field<QCheckBox>(sheet, "1580")->isChecked()) << "the boxes keep their state";
  const CyberSpace* point = sheet->Model().Cut().offsetH.reference;
  ASSERT_NE(point, nullptr);
  ASSERT_EQ(point->GetType(), OT_QPOINT3D);
  // The piece's y is the view's z, so the pick at 120, 0, 25 gives a y of 25.
  EXPECT_EQ(static_cast<const QPoint3d*>(point)->y, 25);
  FinishFrom(sheet);
  ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  // The same address as before Finish: the picked point itself moves into the piece with the
  // machining, and no copy is made whose reference would differ.
  EXPECT_EQ(Doc().m_currentBar->cuts.back()->offsetH.reference, point);
  EXPECT_EQ(Doc().m_currentBar->objects.size(), objects + 1 + 2) << "the point and the blade's own references";
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
}

// Another machining's solid picked on the offsets page copies its position once the user agrees;
// with the program's setting against it the pick does nothing.
TEST_F(CutWizardWindowTest, AMachiningPickedOnTheOffsetsPageLendsItsPosition) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  QCut* other = Doc().m_currentBar->cuts.front();
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 3 && PageName(sheet) != "PageWHX"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageWHX");
  view3d::PickTarget* target = view3d::AppPickTargets().wizard;
  ASSERT_NE(target, nullptr);
  // In mode 0 a whole object is picked. pickedObject says which one; the vertex at the origin
  // plays no part in what is expected.
  Doc().m_nSnapMode = 0;
  view3d::AppPickTargets().picked = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Shape();
  view3d::AppPickTargets().pickedObject = other;
  const QCut& cut = sheet->Model().Cut();
  cpdata->DisableCopyOtherMachiningPos = 1;
  // The count taken here serves both picks: the first must leave it as it is, the second must
  // raise it by one.
  const size_t boxes = ui_->Boxes().size();
  target->OnViewPick(2, 0);
  EXPECT_EQ(ui_->Boxes().size(), boxes) << "not even asked";
  cpdata->DisableCopyOtherMachiningPos = 0;
  // The question is asked inside OnViewPick, so its answer has to be waiting before the call.
  ui_->QueueAnswer(platform::IDYES);
  target->OnViewPick(2, 0);
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  // The draft takes the very reference object of the other machining, so both then hang on the
  // same one; the fields must show the other's texts.
  EXPECT_EQ(cut.offsetH.reference, other->offsetH.reference);
  EXPECT_EQ(Field<QLineEdit>(sheet, "H")->text().toStdString(), other->offsetH.GetText(true));
  EXPECT_EQ(Field<QLineEdit>(sheet, "W")->text().toStdString(), other->offsetW.GetText(true));
  // The pick data outlives the wizard, so the pointer to the cut is taken back before the sheet is
  // closed.
  view3d::AppPickTargets().pickedObject = nullptr;
  Click(sheet, "Cancel");
  Settle();
}

// A guide across the bar picked on the X page measures the focused field of the repetition from
// it; the reference boxes put a reference aside and give it back.
TEST_F(CutWizardWindowTest, AGuidePickedOnTheXPageBecomesTheReferenceOfTheFocusedField) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  bar.defaultSide = 1;
  auto* guide = new QRLine(&bar);
  guide->kind = 2;
  bar.objects.push_back(guide);
  // The guide is already in the list when it is counted, so Cancel must come back to exactly this
  // number.
  const size_t objects = bar.objects.size();
  ui::CCutWizard* sheet = BladeOnMultipleX();
  ASSERT_NE(sheet, nullptr);
  auto* startBox = Field<QCheckBox>(sheet, "1406");
  auto* endBox = Field<QCheckBox>(sheet, "1407");
  ASSERT_TRUE(startBox && endBox);
  EXPECT_EQ(startBox->text().toStdString(), GetMessageText("IDS_DA_ORIGINE"));
  EXPECT_FALSE(startBox->isEnabled()) << "nothing to put aside";
  view3d::PickTarget* target = view3d::AppPickTargets().wizard;
  ASSERT_NE(target, nullptr) << "the X page waits for picks";
  Doc().m_nSnapMode = 0;
  view3d::AppPickTargets().picked = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Shape();
  view3d::AppPickTargets().pickedObject = guide;
  const QCut& cut = sheet->Model().Cut();
  CyberSpace* before = cut.position.start.reference;
  // The caption the boxes should show once the guide is the reference: the short message followed
  // directly by # and the guide's sequence number.
  const std::string guideText = platform::Format("%s#%d", GetMessageText("IDS_X_DA_GUIDA_CORTO").c_str(),
                                                 guide->GetSequenceNumber());
  struct Row {
    const char* focus;
    int answer;
    const char* question;
    CyberSpace* start;
    CyberSpace* end;
  };
  // The rows build on one another. No leaves the start as it was, Yes puts the guide there, and
  // the third row needs that guide in place to show that the end keeps a null reference.
  const Row rows[] = {
      {"Start", platform::IDNO, "IDS_CONFIRM_MULTISTART_RIF_VLINE", before, nullptr},
      {"Start", platform::IDYES, "IDS_CONFIRM_MULTISTART_RIF_VLINE", guide, nullptr},
      // The end on the start's own guide follows the start.
      {"End", platform::IDYES, "IDS_CONFIRM_MULTIEND_RIF_VLINE", guide, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.focus) + std::to_string(r.answer));
    QLineEdit* field = Field<QLineEdit>(sheet, r.focus);
    field->setFocus();
    // The page learns of the focus through events; they are run before the pick, so that it goes
    // to the field just chosen.
    QCoreApplication::processEvents();
    EXPECT_NE(field->styleSheet().indexOf("143, 255, 143"), -1) << "the field taking picks is light green";
    const size_t boxes = ui_->Boxes().size();
    ui_->QueueAnswer(r.answer);
    target->OnViewPick(2, 0);
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    // A rfind from position 0 gives 0 exactly when the text begins with the question and " #"; the
    // number that follows is left open.
    EXPECT_EQ(ui_->Boxes().back().text.rfind(GetMessageText(r.question) + " #", 0), 0u) << ui_->Boxes().back().text;
    EXPECT_EQ(cut.position.start.reference, r.start);
    EXPECT_EQ(cut.position.endV.reference, r.end);
  }
  EXPECT_EQ(startBox->text().toStdString(), guideText);
  EXPECT_TRUE(startBox->isChecked());
  EXPECT_EQ(endBox->text().toStdString(), guideText) << "the end takes the start's caption";
  ASSERT_TRUE(endBox->isEnabled());
  // Unchecked, the end counts from a new point at the bar's origin; checked again, it follows the
  // start once more.
  const QPoint indicator(8, endBox->height() / 2);
  QTest::mouseClick(endBox, Qt::LeftButton, {}, indicator);
  ASSERT_NE(cut.position.endV.reference, nullptr);
  // For the end a null reference means that it follows the start, so counting from the bar's
  // origin needs a real point there.
  EXPECT_EQ(cut.position.endV.reference->GetType(), OT_QPOINT3D);
  EXPECT_FALSE(endBox->isChecked());
  QTest::mouseClick(endBox, Qt::LeftButton, {}, indicator);
  EXPECT_EQ(cut.position.endV.reference, nullptr);
  EXPECT_TRUE(endBox->isChecked());
  // Unchecked, the start counts from the bar's origin; checked, from the guide again.
  QTest::mouseClick(startBox, Qt::LeftButton, {}, indicator);
  // For the start null means the bar's origin, so no point has to be made; the guide is remembered
  // aside and comes back with the next click.
  EXPECT_EQ(cut.position.start.reference, nullptr);
  QTest::mouseClick(startBox, Qt::LeftButton, {}, indicator);
  EXPECT_EQ(cut.position.start.reference, guide);
  view3d::AppPickTargets().pickedObject = nullptr;
  Click(sheet, "Cancel");
  Settle();
  // The point made for the unchecked end was part of the draft, so it has not been added to the
  // piece.
  EXPECT_EQ(bar.objects.size(), objects);
}

// A point of the piece picked on the X page measures the focused field from it; the points enter
// the piece with the machining at Finish.
TEST_F(CutWizardWindowTest, APointPickedOnTheXPageBecomesTheReferenceOfTheFocusedField) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  bar.defaultSide = 1;
  const size_t objects = bar.objects.size();
  ui::CCutWizard* sheet = BladeOnMultipleX();
  ASSERT_NE(sheet, nullptr);
  const QCut& cut = sheet->Model().Cut();
  Doc().m_nSnapMode = 16;
  struct Row {
    const char* focus;
    double x;
  };
  for (const Row& r : {Row{"Start", 250}, Row{"End", 400}}) {
    SCOPED_TRACE(r.focus);
    QLineEdit* field = Field<QLineEdit>(sheet, r.focus);
    field->setFocus();
    QCoreApplication::processEvents();
    PickVertex(bar, r.x, -5, 20);
    const Vector& v = std::string(r.focus) == "Start" ? cut.position.start : cut.position.endV;
    ASSERT_NE(v.reference, nullptr);
    ASSERT_EQ(v.reference->GetType(), OT_QPOINT3D);
    EXPECT_EQ(static_cast<const QPoint3d*>(v.reference)->x, r.x);
    // The field's earlier offset is dropped, so the start lies on the picked point itself: 250 +
    // 0.
    EXPECT_EQ(v.offset, 0);
    EXPECT_EQ(field->text().toStdString(), v.GetText(true)) << "the field shows its new text";
    // The focus stays where it was, so another pick would go to the same field and the user need
    // not click back into it.
    EXPECT_TRUE(field->hasFocus());
  }
  // The caption names just the coordinate along the bar, with one decimal; the pick's other two
  // values are left out.
  EXPECT_EQ(Field<QCheckBox>(sheet, "1406")->text(), "Ref.: P(x=250.0)");
  EXPECT_EQ(Field<QCheckBox>(sheet, "1407")->text(), "Ref.: P(x=400.0)");
  // A solid picked while the vertices are the snap does nothing.
  const CyberSpace* start = cut.position.start.reference;
  view3d::AppPickTargets().wizard->OnViewPick(2, 0);
  EXPECT_EQ(cut.position.start.reference, start);
  EXPECT_EQ(bar.objects.size(), objects) << "nothing in the piece before Finish";
  FinishFrom(sheet);
  ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  const QCut& made = *bar.cuts.back();
  // Both references must be objects the piece holds itself, or the finished machining would depend
  // on points that went with the closed wizard.
  for (const CyberSpace* point : {made.position.start.reference, made.position.endV.reference}) {
    ASSERT_NE(point, nullptr);
    EXPECT_NE(std::find(bar.objects.begin(), bar.objects.end(), point), bar.objects.end());
  }
  EXPECT_EQ(static_cast<const QPoint3d*>(made.position.start.reference)->x, 250);
}

// The special rectangle (no command of the ribbon opens it): after its tool, a mode's button
// makes the piece's faces pickable, and the channel's three faces give the pocket at Finish as
// one undo step.
TEST_F(CutWizardWindowTest, TheSpecialRectangleTakesTheChannelsFacesFromTheView) {
  Start("JAMB", true);
  auto* view = app_->MainFrame()->findChild<view3d::CCAMOpenCascadeView*>();
  ASSERT_NE(view, nullptr);
  app_->MainFrame()->AttachView(view);
  QBar& bar = *Doc().m_currentBar;
  const size_t cuts = bar.cuts.size(), undo = Doc().UndoDepth();
  // The sheet is opened directly by its kind, so the ribbon's checks of a shown and enabled button
  // are not part of this test.
  ui::CCutWizard* sheet = ui::OpenCutWizard(Doc(), nullptr, wizard::CutWizard::kSpecialRectangle, app_->MainFrame());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageRettCanale");
  EXPECT_EQ(sheet->windowTitle().toStdString(), GetMessageText("IDS_RETTANGOLO_SPEC_LAV"));
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Back")->isEnabled());
  EXPECT_EQ(view->Scene().SnapMode(), 0) << "nothing to pick before a mode is chosen";
  QTest::mouseClick(Field<QPushButton>(sheet, "1447"), Qt::LeftButton);
  EXPECT_EQ(view->Scene().SnapMode(), 512) << "the piece's faces are pickable";
  EXPECT_EQ(Field<QPlainTextEdit>(sheet, "1446")->toPlainText().toStdString(),
            GetMessageText("IDS_SELEZIONARE_LATERALE1") + "\n");
  // A channel along the piece 40 long, 20 wide and 15 deep, its faces as the view gives them
  // (the view draws the piece's solid moved by its offset).
  const double savedOffset[3] = {bar.shapeOffset[0], bar.shapeOffset[1], bar.shapeOffset[2]};
  // The offset is shifted so that it matters: a page that forgot to take it off would place the
  // pocket too far by at least 5, 7 and 9 from the 120, 0, 0 expected below.
  bar.shapeOffset[0] += 5, bar.shapeOffset[1] += 7, bar.shapeOffset[2] += 9;
  const gp_Vec offset(bar.shapeOffset[0], bar.shapeOffset[1], bar.shapeOffset[2]);
  // The plane's first direction is fixed along the bar, so v0 and v1 are lengths in X. Its second
  // direction is the normal crossed with X, so the sign of w0 and w1 depends on which way the face
  // looks.
  const auto face = [&](gp_Pnt at, gp_Dir n, double v0, double v1, double w0, double w1) {
    return BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(at.Translated(offset), n, gp_Dir(1, 0, 0))), v0, v1, w0, w1).Face();
  };
  // The wall at y = -10 looks towards +y and its second direction points down, so -15 to 0 covers
  // heights 15 to 0. The opposite wall's points up, and 0 to 15 covers the same heights. The
  // bottom between them is 40 by 20.
  const TopoDS_Face faces[3] = {face({120, -10, 0}, {0, 1, 0}, -20, 20, -15, 0), face({120, 0, 0}, {0, 0, 1}, -20, 20, -10, 10),
                                face({120, 10, 0}, {0, -1, 0}, -20, 20, 0, 15)};
  // The faces are given as one side, the bottom and the other side, starting with the side the
  // page has asked for. The target is read again for each pick.
  for (const TopoDS_Face& f : faces) {
    view3d::AppPickTargets().picked = f;
    view3d::AppPickTargets().wizard->OnViewPick(4, 0);
  }
  // The offset can go back before Finish, because the pocket has been made from the picks by now.
  std::copy(savedOffset, savedOffset + 3, bar.shapeOffset);
  EXPECT_EQ(view->Scene().SnapMode(), 0) << "the made pocket gives the selection back";
  ASSERT_TRUE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
  EXPECT_EQ(bar.cuts.size(), cuts) << "nothing in the piece before Finish";
  // Enter finishes the last page.
  QTest::keyClick(Field<QPlainTextEdit>(sheet, "1446"), Qt::Key_Return);
  Settle();
  ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
  ASSERT_EQ(bar.cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  const QCut& made = *bar.cuts.back();
  // The pocket's width is the distance between the two walls, from y = -10 to y = 10.
  EXPECT_NEAR((*made.Lav.params)[1].value, 20, 1e-9);
  EXPECT_NEAR(made.alpha, 90, 1e-9);
  // Placed from the bottom's centre, in the piece's own frame.
  const auto* q = static_cast<const QPoint3d*>(made.position.start.reference);
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->x, 120, 1e-9);
  EXPECT_NEAR(q->y, 0, 1e-9);
  EXPECT_NEAR(q->z, 0, 1e-9);
  // The large negative default is returned when the key is missing, so any other value shows that
  // a place was written.
  EXPECT_NE(platform::IniReadInt(cpdata->IniPath, "WIZ_PAGE_RETT_SPEC", "HORIZ_POS", -999999), -999999)
      << "the page keeps the sheet's place when it is left";
}

// A macro of the user's own with a shape file of its name is milled in one pass: its depth
// page keeps the passes and the special-Z table closed, and puts back more passes once.
TEST_F(CutWizardWindowTest, AMachiningMadeFromAShapeTakesOnePassOnly) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  namespace fs = std::filesystem;
  const fs::path macro = platform::ToHostPath(Doc().settings.workFolder) / "OUTLINE.LAV";
  {
    // A macro of the user's own, for any tool.
    std::ifstream sample(fs::path(TORNIX_SAMPLES) / "lav" / "CONTOUR.LAV");
    // Lines beginning with MAX_DRILL are left out of the copy, which takes the limit on the tool
    // out of the user's macro.
    std::ofstream own(macro);
    for (std::string line; std::getline(sample, line);)
      if (line.rfind("MAX_DRILL", 0) != 0) own << line << "\n";
  }
  const fs::path shapes = platform::ToHostPath(cpdata->WorkFolders.ShpFolder);
  fs::create_directories(shapes);
  // The run without the shape file comes first and shows the normal case, in which three passes
  // are kept and the page lets go.
  for (const bool shape : {false, true}) {
    SCOPED_TRACE(shape);
    // The file has the macro's base name, OUTLINE, in the shape folder; that match is what sets
    // the second run apart from the first.
    if (shape) std::ofstream(shapes / "OUTLINE.shp") << "";
    ui_->QueueFile(macro.string());
    ui::CCutWizard* sheet = Trigger(32799);
    ASSERT_NE(sheet, nullptr);
    // Three passes, as a machining of an older piece may hold them.
    sheet->Model().Cut().depthRepeat.countV.offset = 4;
    for (int i = 0; i < 6 && PageName(sheet) != "PageZ"; ++i) Click(sheet, "Next");
    ASSERT_EQ(PageName(sheet), "PageZ") << (ui_->Boxes().empty() ? "" : ui_->Boxes().back().text);
    auto* passes = Field<QSpinBox>(sheet, "Passes");
    EXPECT_EQ(passes->value(), 3);
    EXPECT_EQ(passes->isEnabled(), !shape);
    EXPECT_FALSE(Field<QPushButton>(sheet, "SpecialZ")->isEnabled()) << "not for a macro of the user's own";
    const size_t boxes = ui_->Boxes().size();
    Click(sheet, "Next");
    // True only when this Next has brought a new box with this very text. Comparing it with shape
    // demands the message in the second run and forbids it in the first.
    EXPECT_EQ(ui_->Boxes().size() > boxes && ui_->Boxes().back().text == GetMessageText("IDS_SHAPE_ONLY_ONE_PASS"), shape);
    EXPECT_EQ(sheet->Model().Cut().depthRepeat.countV.offset, shape ? 2 : 4);
    // A shape stays on the page to show its one pass; the others go on.
    ASSERT_EQ(PageName(sheet), shape ? "PageZ" : "PageY");
    if (shape) EXPECT_EQ(passes->value(), 1);
    Click(sheet, "Cancel");
    Settle();
  }
  fs::remove(shapes / "OUTLINE.shp");
}

// The depth page's plus and minus move a one-pass blade, whose X start and offsets share the
// picked point, by the blade's thickness along the depth.
TEST_F(CutWizardWindowTest, ThePlusAndMinusOfTheDepthPageMoveABladeAlongItsDepth) {
  Start("JAMB");
  const QBar& bar = *Doc().m_currentBar;
  Doc().m_currentBar->defaultSide = 1;
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 3 && PageName(sheet) != "PageWHX"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageWHX");
  Doc().m_nSnapMode = 16;
  PickVertex(bar, 100, 0, 10);
  const QCut& cut = sheet->Model().Cut();
  ASSERT_NE(cut.position.start.reference, nullptr);
  // The whole blade hangs on one point, so moving that point moves its start and its offsets
  // together.
  ASSERT_EQ(cut.offsetW.reference, cut.position.start.reference);
  for (int i = 0; i < 4 && PageName(sheet) != "PageZ"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageZ");
  ASSERT_TRUE(Field<QPushButton>(sheet, "1651")->isEnabled());
  // A reference to the live point, so it shows the new coordinates after each click, while the
  // array beside it keeps the old ones.
  const auto& point = *static_cast<const QPoint3d*>(cut.position.start.reference);
  const double was[3] = {point.x, point.y, point.z};
  const double thickness = wizard::BladeThickness(Doc(), cut, 6.0);
  // With a thickness of 0 the comparisons below would hold even if the button did nothing.
  ASSERT_GT(thickness, 0);
  QTest::mouseClick(Field<QPushButton>(sheet, "1651"), Qt::LeftButton);
  const double* dir = cut.depthRepeat.start.dir;
  EXPECT_NEAR(point.x - was[0], thickness * dir[0], 1e-9);
  EXPECT_NEAR(point.y - was[1], thickness * dir[1], 1e-9);
  EXPECT_NEAR(point.z - was[2], thickness * dir[2], 1e-9);
  // The check on each axis would also pass with a direction of some other length. This one holds
  // only for a unit vector, so the blade moves by its true thickness.
  EXPECT_NEAR(std::hypot(point.x - was[0], point.y - was[1], point.z - was[2]), thickness, 1e-9);
  // Minus must undo plus exactly, which brings all three coordinates back.
  QTest::mouseClick(Field<QPushButton>(sheet, "1652"), Qt::LeftButton);
  EXPECT_NEAR(point.x, was[0], 1e-9);
  EXPECT_NEAR(point.y, was[1], 1e-9);
  EXPECT_NEAR(point.z, was[2], 1e-9);
  Click(sheet, "Cancel");
  Settle();
}

// The sheet's calculator button starts the desktop's calculator, and is not there without one.
TEST_F(CutWizardWindowTest, TheCalculatorButtonStartsTheDesktopsCalculator) {
  Start("JAMB");
  namespace fs = std::filesystem;
  const fs::path bin = prog_ / "calculators", none = prog_ / "nothing", marker = prog_ / "calculator-started";
  fs::create_directories(bin);
  fs::create_directories(none);
  {
    std::ofstream script(bin / "gnome-calculator");
    // The script leaves a file behind as its only effect, so the test can tell that it was started
    // without looking at the process.
    script << "#!/bin/sh\necho started > '" << marker.string() << "'\n";
  }
  // A plain new file is not executable, and the system would refuse to start it.
  fs::permissions(bin / "gnome-calculator", fs::perms::owner_all);
  // PATH belongs to the whole process. The destructor puts it back even when an ASSERT leaves the
  // test early, so later tests find their programs.
  struct PathGuard {
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ~PathGuard() { setenv("PATH", saved.c_str(), 1); }
  } guard;
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    // The path is replaced, not extended, so a calculator installed on the test machine cannot
    // turn up in the first run. It is set before the sheet opens, because the button is made or
    // left out then.
    setenv("PATH", (present ? bin : none).c_str(), 1);
    ui::CCutWizard* sheet = Trigger(32822);
    ASSERT_NE(sheet, nullptr);
    auto* calculator = sheet->findChild<QToolButton*>("Calculator");
    ASSERT_EQ(calculator != nullptr, present);
    if (present) {
      QTest::mouseClick(calculator, Qt::LeftButton);
      // The program runs on its own after the click, so the file is awaited for up to five seconds
      // while events go on being handled.
      QTRY_VERIFY_WITH_TIMEOUT(fs::exists(marker), 5000);
      EXPECT_EQ(ui::OpenedCutWizard(), sheet) << "the wizard stays open";
    }
    Click(sheet, "Cancel");
    Settle();
  }
}

// A new machining starts where the last one finished on the same piece and side was put; on
// another side it starts from the program's defaults.
TEST_F(CutWizardWindowTest, ANewMachiningStartsWhereTheLastOneWasPut) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  bar.defaultSide = 1;
  const auto toOffsets = [this](ui::CCutWizard* s) {
    for (int i = 0; i < 4 && PageName(s) != "PageWHX"; ++i) Click(s, "Next");
    EXPECT_EQ(PageName(s), "PageWHX");
  };
  const auto shown = [](ui::CCutWizard* s) {
    // The order W, H, X is the same as in placed below, so the two lists can be compared whole.
    return std::vector<std::string>{Field<QLineEdit>(s, "W")->text().toStdString(),
                                    Field<QLineEdit>(s, "H")->text().toStdString(),
                                    Field<QLineEdit>(s, "X")->text().toStdString()};
  };
  ui::CCutWizard* sheet = Trigger(32789);
  ASSERT_NE(sheet, nullptr);
  toOffsets(sheet);
  Type(sheet, "W", "12");
  Type(sheet, "H", "7");
  Type(sheet, "X", "250");
  FinishFrom(sheet);
  ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  const QCut& made = *bar.cuts.back();
  ASSERT_EQ(made.position.start.offset, 250);
  // Taken as texts from the finished cut, in the form in which the fields of a new sheet should
  // show them.
  const std::vector<std::string> placed{made.offsetW.GetText(true), made.offsetH.GetText(true),
                                        made.position.GetVectorText(0)};
  struct Row {
    int side;
    bool remembered;
  };
  for (const Row& r : {Row{1, true}, Row{2, false}}) {
    SCOPED_TRACE(r.side);
    bar.defaultSide = r.side;
    sheet = Trigger(32789);
    ASSERT_NE(sheet, nullptr);
    toOffsets(sheet);
    // On the other side it is enough that one of the three texts differs, because the lists are
    // compared as a whole.
    EXPECT_EQ(shown(sheet) == placed, r.remembered);
    // Cancelled, so that this sheet does not itself become the last finished machining for the
    // next row.
    Click(sheet, "Cancel");
    Settle();
  }
}

TEST_F(CutWizardWindowTest, TheProbingAssignmentFromTheMenuLinksTheSelectedMachining) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  ASSERT_FALSE(bar.cuts.empty());
  AddProbing(bar);
  QCut* target = bar.cuts[0];
  Doc().m_selection.clear();
  EXPECT_FALSE(Enabled(32943)) << "a machining must be selected";
  SelectCuts(1);
  ASSERT_TRUE(Enabled(32943));
  // This value counts as no place kept, so the dialog opens at its default of 300, 200 whatever
  // earlier runs left in the file.
  WriteIniString(cpdata->IniPath, "TASTATURADLG", "HORIZ_POS", "-999999");
  ASSERT_TRUE(Run(32943));
  // The guarded pointer becomes null if the dialog is deleted on closing, so the last check can
  // ask for gone or hidden without touching freed memory.
  QPointer<QDialog> dialog;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "CAssegnaTastaturaDlg" && w->isVisible()) dialog = qobject_cast<QDialog*>(w);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->pos(), QPoint(300, 200)) << "no place kept yet";
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SEL_TAST);
  dialog->move(320, 240);
  QCoreApplication::processEvents();
  // The place is written as soon as the dialog moves, while it is still open.
  EXPECT_NE(platform::IniReadInt(cpdata->IniPath, "TASTATURADLG", "HORIZ_POS", -999999), -999999);
  auto* x = dialog->findChild<QComboBox*>("1598");
  ASSERT_NE(x, nullptr);
  // One probing gives two rows, so row 0 is not a probing and "#1" is found at row 1.
  ASSERT_EQ(x->count(), 2);
  EXPECT_EQ(x->itemText(1), "#1");
  x->setCurrentIndex(1);
  // Setting the index in code does not send activated, which Qt keeps for a choice made by the
  // user, so the test sends it.
  emit x->activated(1);
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(target->probeLinks[0], 4711);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}


// The rectangle from the ribbon opens on its figure: a field is typed in place, a width that does
// not fit the length is refused with the page kept, Escape leaves a field as it was.
TEST_F(CutWizardWindowTest, TheRectangleFromTheRibbonIsTypedOnItsFigure) {
  Start("JAMB");
  const size_t cuts = Doc().m_currentBar->cuts.size();
  ui::CCutWizard* sheet = Trigger(32789);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(PageName(sheet), "PageVarLav2");
  EXPECT_EQ(Field<QLabel>(sheet, "Figure")->property("bitmap").toInt(), 1123);
  // The click turns the button into an editable field by a line edit that becomes its child. The
  // key passed as end decides the outcome: Return takes the text, Escape drops it.
  auto typeIn = [&](const char* field, const char* keys, Qt::Key end) {
    QTest::mouseClick(Field<QPushButton>(sheet, field), Qt::LeftButton);
    auto* editor = Field<QPushButton>(sheet, field)->findChild<QLineEdit*>("FieldEditor");
    ASSERT_NE(editor, nullptr) << field;
    EXPECT_EQ(editor->maxLength(), 10);
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, end);
    Settle();
  };
  typeIn("Var3", "wmax-3", Qt::Key_Return);
  EXPECT_EQ(Field<QPushButton>(sheet, "Var3")->text(), "WMAX-3mm");
  // The shown text keeps the relation to WMAX, and type 3 shows that the parameter does too,
  // instead of a width worked out once.
  EXPECT_EQ((*sheet->Model().Cut().Lav.params)[2].type, 3);
  typeIn("Var3", "12.5", Qt::Key_Escape);
  EXPECT_EQ(Field<QPushButton>(sheet, "Var3")->text(), "WMAX-3mm");
  typeIn("Var2", "60", Qt::Key_Return);
  // The field itself accepts 70; it is compared with the length of 60 when Next is clicked, which
  // brings one message and keeps the page.
  typeIn("Var3", "70", Qt::Key_Return);
  const size_t boxes = ui_->Boxes().size();
  Click(sheet, "Next");
  EXPECT_EQ(ui_->Boxes().size(), boxes + 1) << "the width is longer than the length";
  EXPECT_EQ(PageName(sheet), "PageVarLav2");
  typeIn("Var3", "30", Qt::Key_Return);
  Field<QPlainTextEdit>(sheet, "Note")->setPlainText("corner");
  Field<QComboBox>(sheet, "Direction")->setCurrentIndex(1);
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  FinishFrom(sheet);
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  const QCut& made = *Doc().m_currentBar->cuts.back();
  EXPECT_EQ((*made.Lav.params)[1].value, 60);
  EXPECT_EQ((*made.Lav.params)[2].value, 30);
  EXPECT_EQ(made.machiningNote, "corner");
  // Row 1 of Direction is stored as the code 1.
  EXPECT_EQ(made.bladeArrowCode, 1);
}

// The special machining from the ribbon opens the choice in the special folder, and the chosen
// macro on its first page; a shape file missing from the shape folder opens nothing.
TEST_F(CutWizardWindowTest, TheSpecialMachiningFromTheRibbonOpensTheChosenMacro) {
  Start("JAMB");
  const std::string special = cpdata->WorkFolders.SpecialFolder;
  namespace fs = std::filesystem;
  const fs::path macro = platform::ToHostPath(special) / "SPECIAL.LAV";
  fs::create_directories(macro.parent_path());
  fs::copy_file(fs::path(TORNIX_SAMPLES) / "lav" / "HOLE.LAV", macro, fs::copy_options::overwrite_existing);
  ui_->QueueFile(macro.string());
  ui::CCutWizard* sheet = Trigger(32800);
  ASSERT_NE(sheet, nullptr);
  // The last recorded choice tells in which folder the program let the user start looking.
  EXPECT_EQ(ui_->FileChoices().back().initialPath, special);
  // The name comes from inside the macro and not from its file: the copy is called SPECIAL.LAV but
  // still names itself HOLE.
  EXPECT_EQ(sheet->Model().Cut().Lav.name, "HOLE");
  Click(sheet, "Cancel");
  Settle();
  cpdata->UseShpFile = 1;
  // With the shape setting on, the same command asks for a shape in the shape folder. The queued
  // file does not exist, so the command ends with a message and no sheet.
  ui_->QueueFile((macro.parent_path() / "NONE.SHP").string());
  EXPECT_EQ(Trigger(32800), nullptr);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("ERR_FILE_SHP"));
  EXPECT_EQ(ui_->FileChoices().back().initialPath, cpdata->WorkFolders.ShpFolder);
  // Put back at once, since this setting changes what the command does for everyone who uses the
  // shared program data.
  cpdata->UseShpFile = 0;
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

// The offsets page's probing button opens the probing dialog for the machining under definition
// only; the wizard goes on in its own mode afterwards.
TEST_F(CutWizardWindowTest, TheOffsetsPageLinksTheMachiningUnderDefinitionToAProbing) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  ASSERT_FALSE(bar.cuts.empty());
  AddProbing(bar);
  // The link of a machining already in the piece is noted, so that the dialog can be shown to
  // leave it alone.
  const int32_t before = bar.cuts[0]->probeLinks[0];
  cpdata->MachineDescription.EnableProbeOption = 1;
  ui::CCutWizard* sheet = Trigger(32789);
  ASSERT_NE(sheet, nullptr);
  Click(sheet, "Next");
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageWHX");
  Click(sheet, "Probing");
  // Looked up below the sheet, not among the top-level windows as in the menu's test, because here
  // the dialog is a child of the wizard.
  QPointer<QDialog> dialog = sheet->findChild<QDialog*>("CAssegnaTastaturaDlg");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SEL_TAST);
  auto* x = dialog->findChild<QComboBox*>("1598");
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->count(), 2);
  x->setCurrentIndex(1);
  emit x->activated(1);
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  Settle();
  // From the menu the dialog ends in FUNCTION_NONE; here the wizard is still open, so its own mode
  // has to come back.
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_LAV);
  EXPECT_EQ(sheet->Model().Cut().probeLinks[0], 4711);
  EXPECT_EQ(bar.cuts[0]->probeLinks[0], before) << "the piece's machinings are not the dialog's";
  FinishFrom(sheet);
  // The link is held by the draft and enters the piece with it at Finish.
  EXPECT_EQ(bar.cuts.back()->probeLinks[0], 4711);
}


// The simulate command from the ribbon: the head on the selected machining in its dialog, moved
// by the buttons and swept with the sweep; Escape keeps the dialog, the command again ends it.
TEST_F(CutWizardWindowTest, TheSimulateCommandMovesTheHeadInItsDialog) {
  Start("JAMB", true);
  // The host is known by its interface only. The cast gives null when it is not the presenter, and
  // the test needs that type to read the head's pose.
  auto* presenter = dynamic_cast<ui::SimulationPresenter*>(machine::MachineOf(Doc()).Host());
  ASSERT_NE(presenter, nullptr);
  QCut* cut = nullptr;
  // The loop runs on after a match, so the last fitting cut of the sample is used.
  for (QCut* c : Doc().m_currentBar->cuts)
    if (!c->IsBlade() && c->Lav.kind != -1) cut = c;
  ASSERT_NE(cut, nullptr) << "the sample has a drilling";
  Doc().m_selection = {cut};
  cpdata->SimStep = 10;
  WriteIniString(cpdata->IniPath, "DLGPOSDRILL", "HORIZ_POS", "-999999");
  Press(1208);
  ui::CPosDrillDlg* dialog = ui::OpenedHeadPositionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SIMULATE);
  EXPECT_EQ(dialog->pos(), QPoint(300, 200)) << "no place kept yet";
  EXPECT_EQ(dialog->findChild<QPushButton*>("Blade1"), nullptr) << "a drilling's buttons";
  // The head is first put at the start in X, which gives the next button a known position to be
  // compared with.
  QTest::mouseClick(dialog->findChild<QPushButton*>("XMinus"), Qt::LeftButton);
  const double start = presenter->Head().Pose().x;
  QTest::mouseClick(dialog->findChild<QPushButton*>("XPlus"), Qt::LeftButton);
  EXPECT_EQ(dialog->Selectors().x, 1);
  // Greater or equal, because a machining without length along X starts and ends at the same x.
  EXPECT_GE(presenter->Head().Pose().x, start) << "from the machining's start to its end along X";
  QTest::mouseClick(dialog->findChild<QPushButton*>("ZDis"), Qt::LeftButton);
  EXPECT_EQ(dialog->Selectors().z, -2);
  QTest::mouseClick(dialog->findChild<QPushButton*>("Sweep"), Qt::LeftButton);
  EXPECT_TRUE(dialog->Sweep().Running());
  // The sweep advances while events are handled, so it is seen running right after the click and
  // then awaited for up to five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Sweep().Running(); }, 5000));
  EXPECT_EQ(dialog->Selectors().z, 0) << "the sweep ends back at the position";
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(ui::OpenedHeadPositionDialog(), dialog) << "Escape keeps the dialog";
  // The second press of the same command works as a switch: with the dialog open it ends the
  // simulation.
  Press(1208);
  Settle();
  EXPECT_EQ(ui::OpenedHeadPositionDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  // Closing the dialog ends the simulation too.
  Doc().m_selection = {cut};
  Press(1208);
  ASSERT_NE(ui::OpenedHeadPositionDialog(), nullptr);
  ui::OpenedHeadPositionDialog()->close();
  Settle();
  EXPECT_EQ(ui::OpenedHeadPositionDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  Doc().m_selection.clear();
}

// The depth page's button stands the head at the machining under definition; its encumbrance is
// the draft's until Finish, and the dialog goes with the wizard.
TEST_F(CutWizardWindowTest, TheDepthPageMovesTheHeadAtTheBladeUnderDefinition) {
  Start("JAMB", true);
  Doc().m_currentBar->defaultSide = 1;
  // Set before the sheet opens; under this setting the encumbrance list is expected to be enabled.
  cpdata->MachineDescription.EnableManualObstructionDefinition = 1;
  Doc().settings.machineType = 2;
  const size_t cuts = Doc().m_currentBar->cuts.size();
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 6 && PageName(sheet) != "PageZ"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageZ");
  QTest::mouseClick(Field<QPushButton>(sheet, "MoveHead"), Qt::LeftButton);
  ui::CPosDrillDlg* dialog = ui::OpenedHeadPositionDialog();
  ASSERT_NE(dialog, nullptr);
  // The addresses are compared: the dialog works on the draft itself, so a choice made there needs
  // no transfer to the sheet.
  EXPECT_EQ(dialog->Machining(), &sheet->Model().Cut());
  ASSERT_NE(dialog->findChild<QPushButton*>("Blade3"), nullptr) << "a blade's buttons";
  EXPECT_EQ(dialog->findChild<QPushButton*>("XPlus"), nullptr);
  QTest::mouseClick(dialog->findChild<QPushButton*>("Blade3"), Qt::LeftButton);
  EXPECT_EQ(dialog->Selectors().position, 70);
  auto* list = dialog->findChild<QComboBox*>("Encumbrance");
  ASSERT_TRUE(list->isEnabled());
  // No keeps the old choice, yes takes the new one into the draft.
  ui_->QueueAnswer(platform::IDNO);
  list->setCurrentIndex(1);
  // The user's choice is announced by hand, because setting the index alone does not send this
  // signal. The answer is already queued, as the question comes during the call.
  emit list->activated(1);
  EXPECT_EQ(sheet->Model().Cut().obstructionClass, 0);
  // After No the list itself must go back, or it would show a choice the draft does not have.
  EXPECT_EQ(list->currentIndex(), 0);
  ui_->QueueAnswer(platform::IDYES);
  list->setCurrentIndex(2);
  emit list->activated(2);
  EXPECT_EQ(sheet->Model().Cut().obstructionClass, 2);
  EXPECT_FALSE(Doc().IsModified()) << "the piece changes with Finish";
  Click(sheet, "Cancel");
  Settle();
  EXPECT_EQ(ui::OpenedHeadPositionDialog(), nullptr);
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts);
}

// A guide in X picked while another is defined becomes its reference once the user agrees; the
// dialog's next OK applies it again.
TEST_F(CutWizardWindowTest, TheGuideDialogTakesAPickedGuideAsItsReference) {
  Start("JAMB");
  // A local guide that is not in the bar's objects; it is known to the dialog through the pick
  // alone and must not be referred to after the test.
  QRLine first(Doc().m_currentBar);
  first.kind = 2;
  Press(document::ID_GUIDA_VERTICALE);
  auto* dialog = ShownDialog<ui::CRlineDialog>();
  ASSERT_NE(dialog, nullptr);
  // Kept to the end, where it is compared by address with whatever is registered after the dialog
  // has closed.
  view3d::PickTarget* target = view3d::AppPickTargets().guideDialog;
  ASSERT_NE(target, nullptr) << "the dialog hears the view's picks";
  // The "da Origine" boxes name the reference once there is one.
  auto* box = qobject_cast<QCheckBox*>(dialog->Control(1566));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), GetMessageText("IDS_DA_ORIGINE"));
  EXPECT_FALSE(box->isEnabled()) << "nothing to measure from";
  Doc().m_nSnapMode = 0;
  view3d::AppPickTargets().pickedObject = &first;
  ui_->QueueAnswer(platform::IDYES);
  target->OnViewPick(2, 0);
  view3d::AppPickTargets().pickedObject = nullptr;
  QRLine& guide = dialog->Editor().Guide();
  EXPECT_EQ(guide.position.start.reference, &first);
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("IDS_CONFIRM_LINE_RIF_VLINE")), std::string::npos);
  // The first button changes its caption because the next OK applies the picked reference and does
  // not close the dialog.
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog->Control(1))->text(), ">>");
  // Unlike the box on the wizard's X page, this caption has a space before the #.
  const std::string named = platform::Format("%s #%d", GetMessageText("IDS_X_DA_GUIDA_CORTO").c_str(), first.GetSequenceNumber());
  EXPECT_EQ(box->text().toStdString(), named);
  ASSERT_TRUE(box->isEnabled());
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(dialog->Control(1567)->isEnabled()) << "only the box under the value in use";
  // Unticked, the guide measures from the origin; ticked again, from the reference.
  box->click();
  EXPECT_EQ(guide.position.start.reference, nullptr);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->text().toStdString(), named) << "the box still names what it gives back";
  box->click();
  EXPECT_EQ(guide.position.start.reference, &first);
  // The reference is taken away before the dialog closes, since the guide it points to is a local
  // of this test.
  dialog->Editor().Guide().position.start.SetReference(nullptr);
  dialog->reject();
  QCoreApplication::processEvents();
  // Handling events as above does not have to carry out deletions put off until later, so these
  // are sent explicitly. From here on the old target is compared, not used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(view3d::AppPickTargets().guideDialog, target) << "a closed dialog hears no picks";
}

// The guide dialog in Y takes a picked vertex as its reference point and switches the point's
// anchors with iW and iH.
TEST_F(CutWizardWindowTest, TheGuideDialogInYMeasuresFromAPickedPoint) {
  Start("JAMB");
  Press(document::ID_GUIDA_ORIZZONTALE);
  auto* y = ShownDialog<ui::CRlineDialog>();
  ASSERT_NE(y, nullptr);
  EXPECT_FALSE(y->Control(1566)->isVisible());
  QBar& bar = *Doc().m_currentBar;
  const size_t objects = bar.objects.size();
  Doc().m_nSnapMode = 16;
  view3d::AppPickTargets().picked =
      BRepBuilderAPI_MakeVertex(gp_Pnt(100 + bar.shapeOffset[0], -10 + bar.shapeOffset[1], 5 + bar.shapeOffset[2])).Shape();
  // The shape is a vertex but the call announces an edge, and the announced kind decides, so
  // nothing may be added.
  view3d::AppPickTargets().guideDialog->OnViewPick(6, 0);
  EXPECT_EQ(bar.objects.size(), objects) << "an edge is not asked for in this snap mode";
  view3d::AppPickTargets().guideDialog->OnViewPick(7, 0);
  // Unlike a point picked in the wizard, this one joins the bar's objects at the pick, before the
  // dialog is accepted.
  ASSERT_EQ(bar.objects.size(), objects + 1);
  ASSERT_EQ(bar.objects.back()->GetType(), OT_QPOINT3D);
  auto* point = static_cast<QPoint3d*>(bar.objects.back());
  QRLine& yGuide = y->Editor().Guide();
  EXPECT_EQ(yGuide.position.start.reference, point);
  // Start and end share the single new point, so the switches below move both at once.
  EXPECT_EQ(yGuide.position.endV.reference, point);
  EXPECT_DOUBLE_EQ(point->x, 100);
  // The view's 100, -10, 5 becomes x 100, y 5 and z 10: y is the view's z, and z is the view's y
  // with its sign changed.
  EXPECT_DOUBLE_EQ(point->y, 5);
  EXPECT_DOUBLE_EQ(point->z, 10);
  EXPECT_EQ(qobject_cast<QPushButton*>(y->Control(1))->text(), ">>");
  const double z = point->z;
  // Switching the anchor also rewrites the stored z, and the second press must give back both the
  // flag and the exact value.
  qobject_cast<QPushButton*>(y->Control(1106))->click();
  EXPECT_TRUE(point->flags & PT_REL_W);
  EXPECT_NE(point->z, z);
  qobject_cast<QPushButton*>(y->Control(1106))->click();
  EXPECT_FALSE(point->flags & PT_REL_W);
  EXPECT_DOUBLE_EQ(point->z, z);
  // The two anchors have separate buttons and flags, so switching H must leave W as it is.
  qobject_cast<QPushButton*>(y->Control(1105))->click();
  EXPECT_TRUE(point->flags & PT_REL_H);
  EXPECT_FALSE(point->flags & PT_REL_W);
  y->reject();
  QCoreApplication::processEvents();
}

// The free guide's points from picks on the piece: the first pick sets both points and asks for
// the second, the next completes the line, a further one starts the first point again.
TEST_F(CutWizardWindowTest, TheFreeGuideTakesItsPointsFromPicks) {
  Start("JAMB");
  // This counts all objects of the bar, not guides alone; the finished line has to raise it by
  // one.
  const size_t guides = Doc().m_currentBar->objects.size();
  Press(document::ID_GUIDA_LIBERA);
  auto* dialog = ShownDialog<ui::CRlineWizardAbs>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), GetMessageText("IDS_OFFSET_X"));
  view3d::PickTarget* target = view3d::AppPickTargets().guideDialog;
  ASSERT_NE(target, nullptr) << "the dialog hears the view's picks";
  auto* instruction = dialog->findChild<QLabel*>("1205");
  EXPECT_EQ(instruction->text().toStdString(), GetMessageText("IDS_PRIMO_PUNTO"));
  const QBar& bar = *Doc().m_currentBar;
  Doc().m_nSnapMode = 16;
  const auto pick = [&](double x, double y, double z) {
    const gp_Pnt at(x + bar.shapeOffset[0], y + bar.shapeOffset[1], z + bar.shapeOffset[2]);
    view3d::AppPickTargets().picked = BRepBuilderAPI_MakeVertex(at).Shape();
    target->OnViewPick(7, 0);
  };
  // Edits 1 and 2 are W and H of the first point, 3 and 4 those of the second.
  const auto text = [&](int i) { return dialog->Edit(i)->text().toStdString(); };
  // The view's (x, -H, W): a vertex at y = -10, z = 5 is the section point W 5, H 10.
  pick(100, -10, 5);
  EXPECT_EQ(instruction->text().toStdString(), GetMessageText("IDS_SECONDO_PUNTO"));
  EXPECT_EQ(text(1), "5.00");
  EXPECT_EQ(text(2), "10.00");
  // The first pick fills the second point as well, so the line has two valid ends even before the
  // next pick.
  EXPECT_EQ(text(3), "5.00");
  EXPECT_EQ(text(4), "10.00");
  // An edge picked while vertices are asked for changes nothing.
  target->OnViewPick(6, 0);
  EXPECT_EQ(instruction->text().toStdString(), GetMessageText("IDS_SECONDO_PUNTO"));
  pick(300, -30, 40);
  EXPECT_EQ(instruction->text().toStdString(), GetMessageText("IDS_PRIMO_PUNTO"));
  // The second pick leaves the first point alone; the instruction asks for the first point again,
  // which is what the next pick will set.
  EXPECT_EQ(text(1), "5.00");
  EXPECT_EQ(text(3), "40.00");
  EXPECT_EQ(text(4), "30.00");
  // A guide across the bar gives its place in the section and stays in the piece.
  QRLine across(Doc().m_currentBar);
  across.kind = 2;
  across.position.mode = 0;
  across.position.start.SetDirection(1, 0, 0);
  across.position.start.offset = 150;
  // The guide's own place is worked out first; its y and z are what the pick should write as W and
  // H of the first point.
  const auto place = across.NewPnt3d();
  ASSERT_NE(place, nullptr);
  Doc().m_nSnapMode = 0;
  view3d::AppPickTargets().pickedObject = &across;
  target->OnViewPick(2, 0);
  view3d::AppPickTargets().pickedObject = nullptr;
  EXPECT_EQ(text(1), platform::FormatFixed(place->y, 2));
  EXPECT_EQ(text(2), platform::FormatFixed(place->z, 2));
  Doc().m_nSnapMode = 16;
  // The guide has given the first point, so this pick is the second: the view's y of -2 and z of 1
  // mean H 2 and W 1.
  pick(0, -2, 1);
  EXPECT_EQ(text(3), "1.00");
  EXPECT_EQ(text(4), "2.00");
  dialog->accept();
  Settle();
  EXPECT_EQ(view3d::AppPickTargets().guideDialog, nullptr) << "the dialog is gone";
  ASSERT_EQ(Doc().m_currentBar->objects.size(), guides + 1);
  const auto* line = static_cast<const QRLineAbs*>(Doc().m_currentBar->objects.back());
  ASSERT_EQ(line->GetType(), OT_QRLINEABS);
  // The line keeps W in z and H in y. The guide's y, shown as W in edit 1, is therefore found in
  // startPoint.z, and the last pick's W 1 and H 2 in endPoint.z and endPoint.y.
  EXPECT_DOUBLE_EQ(line->startPoint.z, place->y);
  EXPECT_DOUBLE_EQ(line->startPoint.y, place->z);
  EXPECT_DOUBLE_EQ(line->endPoint.z, 1);
  EXPECT_DOUBLE_EQ(line->endPoint.y, 2);
}

}  // namespace
}  // namespace services_test
