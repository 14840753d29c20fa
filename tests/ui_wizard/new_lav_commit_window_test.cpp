// The end of a machining definition in the real main window: Finish takes the piece back to the
// side of its profile and builds the operation list that waits to be built, with the commands the
// program has wired into the document.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>

#include "ldt/operations.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "document/command_map.h"
#include "tests/app_services/services_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "ui/cut_wizard_sheet.h"

namespace services_test {
namespace {

using namespace sheet_driving;

class NewLavCommitWindowTest : public ProgramTest {
 protected:
  // A blade cut of the piece through its pages, ended by Finish.
  void AddBlade() {
    ASSERT_TRUE(Run(32822));
    ui::CCutWizard* sheet = ui::OpenedCutWizard();
    ASSERT_NE(sheet, nullptr);
    Type(sheet, "Width", "wmax-5");
    Type(sheet, "Height", "20");
    for (int i = 0; i < 8 && sheet->findChild<QPushButton*>("Next")->isEnabled(); ++i) Click(sheet, "Next");
    Click(sheet, "Finish");
    Settle();
    ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
  }
  static size_t Positionings(const COperationList& list) {
    size_t n = 0;
    for (const auto& op : list.items) n += op->kind == COperation::kPositioning;
    return n;
  }
};

TEST_F(NewLavCommitWindowTest, FinishBuildsTheWaitingOperationListAndShowsTheProfileSide) {
  Start("JAMB");
  machine::ToolPathCommands& paths = machine::MachineOf(Doc()).toolPaths;
  ASSERT_TRUE(Run(machine::ID_PROCESS_OPERATIONS));
  ASSERT_TRUE(paths.listBuilt);
  // Reset keeps the machinings' records and drops what was built from them.
  ASSERT_TRUE(Run(machine::ID_RESET_OPERATIONS));
  ASSERT_FALSE(paths.listBuilt);
  ASSERT_FALSE(paths.operations.items.empty());
  ASSERT_EQ(Positionings(paths.operations), 0u);
  Doc().m_currentBar->defaultSide = 1;
  const size_t cuts = Doc().m_currentBar->cuts.size();

  AddBlade();
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_TRUE(paths.listBuilt);
  EXPECT_GT(Positionings(paths.operations), 0u);
  EXPECT_EQ(Doc().m_currentBar->defaultSide, 0);
}

TEST_F(NewLavCommitWindowTest, FinishLeavesABuiltListAndAGenericPiecesSideAlone) {
  Start("JAMB");
  machine::ToolPathCommands& paths = machine::MachineOf(Doc()).toolPaths;
  ASSERT_TRUE(Run(machine::ID_PROCESS_OPERATIONS));
  const size_t built = Positionings(paths.operations);
  ASSERT_GT(built, 0u);
  Doc().m_currentBar->defaultSide = 3;

  AddBlade();
  EXPECT_TRUE(paths.listBuilt);
  EXPECT_EQ(Doc().m_currentBar->defaultSide, 3);
  // A built list is not built a second time.
  EXPECT_EQ(Positionings(paths.operations), built);
}

// The properties command of a machining opens its edit; Finish with nothing changed leaves the
// piece unmodified and its undo list as it was, a changed W makes one undo step.
TEST_F(NewLavCommitWindowTest, AnEditFinishedUnchangedMakesNoUndoStep) {
  Start("JAMB");
  const auto& cuts = Doc().m_currentBar->cuts;
  const auto at = std::find_if(cuts.begin(), cuts.end(), [](const QCut* c) { return !c->IsBlade(); });
  ASSERT_NE(at, cuts.end());
  const size_t index = static_cast<size_t>(at - cuts.begin());
  // The first edit also takes the tool's data from the machine's table; the second changes nothing.
  for (const bool change : {true, false}) {
    SCOPED_TRACE(change ? "changed" : "unchanged");
    // A committed edit puts a new machining in the place of the edited one.
    QCut* cut = cuts[index];
    Doc().SetModifiedFlag(false);
    const size_t undo = Doc().UndoDepth();
    Doc().m_selection = {cut};
    Doc().m_pSelectedObject = cut;
    ASSERT_TRUE(Run(document::ID_PROPRIETA));
    ui::CCutWizard* sheet = ui::OpenedCutWizard();
    ASSERT_NE(sheet, nullptr);
    if (change) {
      for (int i = 0; i < 8 && PageName(sheet) != "PageWHX"; ++i) Click(sheet, "Next");
      ASSERT_EQ(PageName(sheet), "PageWHX");
      Type(sheet, "W", "7");
      Click(sheet, "Next");  // applied and shown
    }
    Click(sheet, "Finish");
    Settle();
    ASSERT_EQ(ui::OpenedCutWizard(), nullptr);
    EXPECT_EQ(Doc().UndoDepth(), undo + change);
    EXPECT_EQ(Doc().IsModified(), change);
  }
}

}  // namespace
}  // namespace services_test
