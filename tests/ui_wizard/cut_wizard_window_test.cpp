// The machining wizard's commands from the real main window's ribbon: each reaches the wizard on
// its page, and the run through the Qt pages gives the machining as one undo step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <fstream>

#include "core/files.h"
#include "core/runtime_data.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/ribbon_availability.h"

namespace services_test {
namespace {

using namespace sheet_driving;

class CutWizardWindowTest : public ProgramTest {
 protected:
  // Clicks the ribbon button of `id`, shown and enabled.
  void Press(int id) {
    EXPECT_TRUE(ui::CommandShown(id)) << id;
    ribbon_->RefreshStates();
    const auto actions = ribbon_->ActionsOf(id);
    ASSERT_FALSE(actions.empty()) << id;
    EXPECT_TRUE(actions[0]->isEnabled()) << id;
    actions[0]->trigger();
    QCoreApplication::processEvents();
  }
  // The wizard that the button of `id` opened.
  ui::CCutWizard* Trigger(int id) {
    Press(id);
    return ui::OpenedCutWizard();
  }
  // Leaves the wizard by Next until the last page and Finish.
  void FinishFrom(ui::CCutWizard* s) {
    for (int i = 0; i < 8 && s->findChild<QPushButton*>("Next")->isEnabled(); ++i) Click(s, "Next");
    Click(s, "Finish");
    Settle();
  }
};

TEST_F(CutWizardWindowTest, TheBladeCutFromTheRibbonGivesTheBlade) {
  Start("JAMB");
  Doc().m_currentBar->defaultSide = 1;
  const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
  ui::CCutWizard* sheet = Trigger(32822);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(PageName(sheet), "PageLama");
  EXPECT_FALSE(sheet->findChild<QPushButton*>("Finish")->isEnabled()) << "a new blade is not finished here";
  Type(sheet, "Width", "wmax-5");
  Type(sheet, "Height", "20");
  Type(sheet, "Orientation", "450");
  Field<QComboBox>(sheet, "Corner")->setCurrentIndex(1);
  Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageDrillDef");
  FinishFrom(sheet);
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  const QCut& blade = *Doc().m_currentBar->cuts.back();
  EXPECT_TRUE(blade.IsBlade());
  EXPECT_EQ((*blade.Lav.params)[0].type, 3);
  EXPECT_EQ((*blade.Lav.params)[2].value, 90);
  EXPECT_EQ(blade.cutFlags & 0xF0u, static_cast<uint32_t>(BLADE_ALONG_Y));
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
  Doc().m_head.angle2 = 45;
  EXPECT_FALSE(Enabled(32882));
  Doc().m_head.angle2 = 0;
  cpdata->MachineDescription.EnableProbeOption = 0;
  EXPECT_FALSE(Enabled(32882));
  cpdata->MachineDescription.EnableProbeOption = 1;
  // Without its macro the probing tells the user and leaves nothing running.
  const std::filesystem::path macro = ToDiskPath(Doc().settings.workFolder + "F27.LAV");
  std::filesystem::remove(macro);
  WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(Trigger(32882), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  {
    std::ofstream probe(macro);
    probe << "NAME PROBE\nINPUT D Diameter 6 1 200 LENGTH\nINSERT 0 0\nSTART D/2 0 27\n"
             "ARC 0-D/2 0 180\nARC D/2 0 180\nEND\n";
  }
  const size_t cuts = Doc().m_currentBar->cuts.size();
  ui::CCutWizard* sheet = Trigger(32882);
  ASSERT_NE(sheet, nullptr);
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
    size_t made;
  };
  for (const Row& r : {Row{32959, "PageIntestOriz", 2}, Row{1986, "PageIntestL2", 1}}) {
    SCOPED_TRACE(r.command);
    const size_t cuts = Doc().m_currentBar->cuts.size(), undo = Doc().UndoDepth();
    ui::CCutWizard* sheet = Trigger(r.command);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(PageName(sheet), "PageDrillDef");
    Click(sheet, "Next");
    ASSERT_EQ(PageName(sheet), r.page);
    EXPECT_FALSE(sheet->findChild<QPushButton*>("Next")->isEnabled());
    QTest::mouseClick(Field<QPushButton>(sheet, "Side2"), Qt::LeftButton);
    Type(sheet, "X", "30");
    Click(sheet, "Finish");
    Settle();
    EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
    ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + r.made);
    EXPECT_EQ(Doc().UndoDepth(), undo + 1);
    EXPECT_EQ(Doc().m_currentBar->cuts.back()->position.start.offset, -30) << "from the far end";
  }
}

TEST_F(CutWizardWindowTest, TheCopyDialogFromTheRibbonCopiesTheSelectedMachining) {
  Start("JAMB");
  ASSERT_FALSE(Doc().m_currentBar->cuts.empty());
  Doc().m_currentBar->defaultSide = 1;
  SelectCuts(1);
  const QCut* original = Doc().m_currentBar->cuts[0];
  const double x = original->NewCurrentPnt3d()->x;
  const std::vector<QCut*> before = Doc().m_currentBar->cuts;
  Press(32856);
  auto* dialog = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "CCopiaLav" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return static_cast<QDialog*>(nullptr);
  }();
  ASSERT_NE(dialog, nullptr);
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
  EXPECT_NEAR((*copy)->NewCurrentPnt3d()->x, x + 100, 1e-9);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

}  // namespace
}  // namespace services_test
