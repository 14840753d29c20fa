// Every page of the machining wizard drawn on the sample jamb, compared with its reference
// picture, and cancelled: a new machining of each kind opened and stepped through its pages.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "tests/ui_panes/reference_picture.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "tests/ui_wizard/sheet_fixture.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/occ_control_view.h"

#ifndef TORNIX_WIZARD_REFERENCE_DIR
#error "the reference folder is set by the build"
#endif

namespace {

using namespace sheet_driving;

// A kind, the pages of its wizard in order, and the button that leaves each of them.
struct Step {
  const char* page;
  const char* button;
};
struct KindRun {
  int kind;
  std::vector<Step> steps;
};
const std::vector<KindRun>& Runs() {
  static const std::vector<KindRun> runs = {
      {2,
       {{"PageVarLav2", "Next"},
        {"PageDrillDef", "Next"},
        {"PageWHX", "MultipleX"},
        {"PageX", "Next"},
        {"PageZ", "Next"},
        {"PageY", nullptr}}},
      {0, {{"PageVarLav", nullptr}}},
      {-3, {{"PageLama", nullptr}}},
      {-4, {{"PageTaglio", nullptr}}},
      {-5, {{"PageDrillDef", "Next"}, {"PageLama3Punti", nullptr}}},
      {-6, {{"PageDrillDef", "Next"}, {"PageIntestVert", nullptr}}},
      {-7, {{"PageDrillDef", "Next"}, {"PageIntestOriz", nullptr}}},
      {-9, {{"PageDrillDef", "Next"}, {"PageIntestL2", nullptr}}},
      {-8, {{"PageDrillDef", "Next"}, {"Page3DMachPath", nullptr}}},
      {-10, {{"PageDrillDef", "Next"}, {"PageRettCanale", nullptr}}},
  };
  return runs;
}

class WizardPages : public SheetTest {
 protected:
  // The sheet of `run` (the macro of kind 0 chosen).
  ui::CCutWizard* Start(const KindRun& run) {
    if (run.kind == 0) ui_->QueueFile(doc_->settings.workFolder + "MYCONTOUR.LAV");
    return SheetTest::Start(run.kind);
  }
  // The page as drawn; the small 3D viewers, which have nothing to draw on offscreen, painted over.
  static QImage Picture(ui::CCutWizard* sheet) {
    QWidget* page = Page(sheet);
    QImage shot = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&shot);
    for (const auto* viewer : page->findChildren<ui::COCCControlView*>())
      if (viewer->isVisible()) painter.fillRect(QRect(viewer->mapTo(page, QPoint(0, 0)), viewer->size()), Qt::gray);
    return shot;
  }
};

TEST_F(WizardPages, EveryPageLooksLikeItsReferencePicture) {
  std::set<std::string> drawn;
  for (const KindRun& run : Runs()) {
    SCOPED_TRACE(run.kind);
    ui::CCutWizard* sheet = Start(run);
    ASSERT_NE(sheet, nullptr);
    for (const Step& step : run.steps) {
      ASSERT_EQ(PageName(sheet), step.page);
      // One picture per page: the tool page of the later kinds is only passed through.
      if (drawn.insert(step.page).second) {
        QApplication::processEvents();
        panes_test::ExpectPictureLooksLikeReference(Picture(sheet), TORNIX_WIZARD_REFERENCE_DIR, step.page);
      }
      if (step.button) Click(sheet, step.button);
    }
    Click(sheet, "Cancel");
    Settle();
    ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  }
}

// Whatever the page reached, of whatever kind, Cancel leaves the piece file and the undo list as
// they were.
TEST_F(WizardPages, CancelOnEveryPageOfEveryKindLeavesThePieceAsItWas) {
  const std::string original = Saved();
  const size_t undo = doc_->UndoDepth();
  for (const KindRun& run : Runs())
    for (size_t page = 0; page < run.steps.size(); ++page) {
      SCOPED_TRACE(testing::Message() << run.kind << " " << run.steps[page].page);
      ui::CCutWizard* sheet = Start(run);
      ASSERT_NE(sheet, nullptr);
      for (size_t i = 0; i < page; ++i) Click(sheet, run.steps[i].button);
      ASSERT_EQ(PageName(sheet), run.steps[page].page);
      Click(sheet, "Cancel");
      Settle();
      EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
      EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
      EXPECT_EQ(doc_->UndoDepth(), undo);
      EXPECT_TRUE(Saved() == original) << "the piece file changed";
    }
}

}  // namespace
