// The command bar: its categories and panels, states from the document's update rules, disabled
// commands that cannot run, edit boxes that run their command, and the shortcuts list.
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/ribbon_bar.h"

namespace panes_test {
namespace {

using ui::CRibbonBar;

TEST(RibbonLayout, CategoriesInTheirOrderWithTheirPanels) {
  const auto cats = ui::RibbonCategories();
  std::vector<std::string> keys;
  for (const auto& c : cats) keys.push_back(c.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"RIB_HOME", "IDS_LAVORAZIONI", "RIB_GALVORN", "IDS_SHAPE", "IDS_PEZZO"}));
  std::vector<std::string> home;
  for (const auto& p : cats[0].panels) home.push_back(p.key);
  EXPECT_EQ(home, (std::vector<std::string>{"RIB_NUOVO", "RIB_CARICA", "RIB_APPOGGIO", "RIB_LAV", "RIB_TOOLS",
                                            "RIB_VISTA", "RIB_ASSI", "RIB_PARAMETER_LIST"}));
  // The modify panel of the shape category: one button, then a separator.
  for (const auto& p : cats[3].panels)
    if (p.key == "IDS_MODIFY") {
      ASSERT_EQ(p.items.size(), 2u);
      EXPECT_EQ(p.items[0].id, 33022);
      EXPECT_EQ(p.items[1].kind, ui::RibbonItem::kSeparator);
    }
  // Panels repeated from the home category carry the same buttons.
  for (const auto& p : cats[2].panels)
    if (p.key == "RIB_VISTA") EXPECT_EQ(p.items.size(), 9u);
  EXPECT_EQ(cats[1].panels.back().key, "RIB_ASSI");
  EXPECT_EQ(cats[1].panels.back().items.size(), cats[0].panels[6].items.size());
  EXPECT_EQ(ui::KeyboardShortcutRows().size(), 21u);
}

TEST_F(PanesTest, DisabledCommandsCannotBeTriggeredAndStatesFollowTheDocument) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.show();
  const auto deletes = bar.ActionsOf(document::ID_EDIT_CLEAR);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_FALSE(deletes[0]->isEnabled());  // nothing selected
  const size_t cuts = doc_->m_currentBar->cuts.size();
  deletes[0]->trigger();
  EXPECT_FALSE(bar.Trigger(document::ID_EDIT_CLEAR));
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts);
  // A selection made elsewhere enables it at the next update.
  doc_->m_selection = {doc_->m_currentBar->cuts.back()};
  doc_->UpdateAllViewsEx(nullptr, 1, doc_->m_selection[0]->id);
  EXPECT_TRUE(deletes[0]->isEnabled());
  services_->answers.push_back(platform::IDYES);
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(bar.Trigger(document::ID_EDIT_CLEAR));
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts - 1);
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, ViewCommandsRunOnlyOnceAHandlerIsThere) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  const int fitAll = 32777;
  EXPECT_FALSE(bar.Trigger(fitAll));
  int runs = 0;
  bool enabled = false;
  bar.Router().SetHandler(fitAll, [&] { ++runs; }, [&] { return document::CommandState{enabled, false}; });
  bar.RefreshStates();
  EXPECT_FALSE(bar.ActionsOf(fitAll)[0]->isEnabled());
  EXPECT_FALSE(bar.Trigger(fitAll));
  enabled = true;
  bar.RefreshStates();
  bar.ActionsOf(fitAll)[0]->trigger();
  EXPECT_EQ(runs, 1);
  bar.SetDocument(nullptr);
}

TEST_F(PanesTest, LengthBoxRunsItsCommandAndEveryBoxOfAnIdShowsTheSameText) {
  Open("JAMB");
  CRibbonBar bar;
  bar.SetDocument(doc_.get());
  bar.show();
  auto edits = bar.EditsOf(document::ID_LENGTH);
  ASSERT_EQ(edits.size(), 1u);
  bar.Tabs()->setCurrentIndex(4);
  edits[0]->setFocus();
  edits[0]->selectAll();
  QTest::keyClicks(edits[0], "1234");
  QTest::keyClick(edits[0], Qt::Key_Return);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, 1234);
  EXPECT_TRUE(doc_->CanUndo());
  // The B box is in the home and the machining categories: both show the document's text.
  const auto b = bar.EditsOf(1709);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]->text(), b[1]->text());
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
}

}  // namespace
}  // namespace panes_test
