// The special-Z table from the depth page of the machining wizard, opened on a machining of the
// real main window: a Yes fills the table, OK keeps it and the page shows its last depth as the
// end.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/runtime_data.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/z_levels_dlg.h"

namespace services_test {
namespace {

using namespace sheet_driving;

class SpecialZWindowTest : public ProgramTest {};

TEST_F(SpecialZWindowTest, TheDepthPageOpensTheTable) {
  Start("SASH");
  QCut* cut = nullptr;
  for (QCut* c : Doc().m_currentBar->cuts)
    if (!c->IsBlade() && c->Lav.kind != 0) cut = cut ? cut : c;
  ASSERT_NE(cut, nullptr);
  // Three passes from 0 down to -12.
  cut->depthRepeat.start.offset = 0;
  cut->depthRepeat.countV.offset = 4;
  cut->depthRepeat.endV.offset = -12;
  cut->depthRepeat.Recompute();
  cut->depthLevelCount = 0;
  Doc().m_selection = {cut};
  Doc().m_pSelectedObject = cut;
  ASSERT_TRUE(Run(document::ID_PROPRIETA));
  ui::CCutWizard* sheet = ui::OpenedCutWizard();
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 8 && PageName(sheet) != "PageZ"; ++i) Click(sheet, "Next");
  ASSERT_EQ(PageName(sheet), "PageZ");
  ui_->QueueAnswer(platform::IDYES);
  int rows = -1;
  WhenModal([&rows](QWidget* w) {
    auto* table = qobject_cast<ui::CZSpecialeDlg*>(w);
    if (!table) return;
    rows = table->List()->topLevelItemCount();
    table->findChild<QPushButton*>("1")->click();
  });
  Click(sheet, "SpecialZ");
  Settle();
  EXPECT_EQ(rows, 3);
  // The wizard works on its draft of the machining.
  const QCut& draft = sheet->Model().Cut();
  EXPECT_EQ(draft.depthLevelCount, 1);
  EXPECT_EQ(draft.depthLevels[0].z, -4);
  EXPECT_EQ(draft.depthLevels[2].z, -12);
  EXPECT_EQ(Field<QLineEdit>(sheet, "End")->text().toStdString().rfind("-12", 0), 0u);
  sheet->reject();
  Settle();
}

}  // namespace
}  // namespace services_test
