// The machining grid on the sample pieces: rows, cell texts, edits through the document with undo,
// sorting that keeps the selection, selection both ways.
#include <QMenu>
#include <QTest>
#include <fstream>

#include "core/settings.h"

#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/machining_grid_pane.h"

namespace panes_test {
namespace {

using ui::CCAMGridPane;
using ui::EditOutcome;
using ui::MachiningGridModel;

// These formatters are called without a document or a grid: each result follows from the value and
// the GridOptions passed in.
TEST(GridTexts, LengthsAnglesAndPictures) {
  ui::GridOptions mm, inch, zh;
  inch.inches = true;
  zh.chinese = true;
  EXPECT_EQ(MachiningGridModel::LengthText(12.345, mm), "12.35");   // rounding of "%.2f"
  EXPECT_EQ(MachiningGridModel::LengthText(25.4, inch), "1.0000");
  // The degree sign is the single Latin-1 byte B0. The chinese option drops it, while the number
  // stays right-aligned in five characters either way.
  EXPECT_EQ(MachiningGridModel::AngleText(90, mm), "   90\xB0");
  EXPECT_EQ(MachiningGridModel::AngleText(90, zh), "   90");
  // t and s are angles in degrees and pic is the expected picture. Both angles decide: -90 with
  // 180 gives the same picture as 90 with 0, but -90 with 0 gives picture 1. A slanted pair such
  // as 45 and 0 has no picture and gives -1.
  struct { double t, s; int pic; } sides[] = {{90, 0, 0}, {-90, 180, 0}, {-90, 0, 1}, {0, 180, 3},
                                               {180, 0, 4}, {0, 90, 5}, {0, -90, 6}, {45, 0, -1}};
  for (const auto& c : sides) EXPECT_EQ(MachiningGridModel::SidePicture(c.t, c.s), c.pic) << c.t << " " << c.s;
  for (const char* t : {"", "12", "-1.5"}) EXPECT_TRUE(MachiningGridModel::IsNumericText(t)) << t;
  // The percent sign does not count as numeric, so a column that takes "50%" has to deal with the
  // sign apart from this check.
  for (const char* t : {"1,5", "x", "5%"}) EXPECT_FALSE(MachiningGridModel::IsNumericText(t)) << t;
}

TEST_F(PanesTest, EverySamplePieceFillsOneRowPerMachiningAndNothingChanges) {
  for (const char* name : doc_test::kSamplePieces) {
    SCOPED_TRACE(name);
    Open(name);
    CCAMGridPane grid;
    grid.SetDocument(doc_.get());
    const QBar* bar = doc_->m_currentBar;
    ASSERT_EQ(grid.rowCount(), static_cast<int>(bar->cuts.size()));
    for (int r = 0; r < grid.rowCount(); ++r) {
      // The id stored under UserRole in column 0 is what ties a table row to its machining; the
      // row number alone would not survive sorting.
      const int id = grid.item(r, 0)->data(Qt::UserRole).toInt();
      EXPECT_NE(bar->FindObject(id), nullptr);
    }
    EXPECT_FALSE(doc_->IsModified());  // showing the piece changes nothing
    // The grid lets go of the document before either is replaced or destroyed. The other tests
    // that attach a grid end the same way.
    grid.SetDocument(nullptr);
  }
}

TEST_F(PanesTest, MachiningsComeBeforeProbingsEachNumberedOnItsOwn) {
  Open("JAMB");
  QBar* bar = doc_->m_currentBar;
  ASSERT_GE(bar->cuts.size(), 2u);
  bar->cuts[0]->Lav.kind = 27;  // the first becomes a probing operation
  MachiningGridModel model;
  model.Rebuild(*doc_);
  const auto& rows = model.Rows();
  ASSERT_EQ(rows.size(), bar->cuts.size());
  // The probing moves behind all the machinings although it is still first in cuts, so a row index
  // must not be used as an index into cuts.
  EXPECT_EQ(rows.back().id, bar->cuts[0]->id);
  // First and last row both show "1" because the count starts again for the probings. The shown
  // number therefore does not identify a row; the id does.
  EXPECT_EQ(rows.back().cells[ui::kColNumber], "1");
  EXPECT_EQ(rows.front().cells[ui::kColNumber], "1");
  EXPECT_EQ(rows.front().id, bar->cuts[1]->id);
}

TEST_F(PanesTest, ValuesFormattedLikeTheTable) {
  Open("SASH");
  QCut* cut = doc_->m_currentBar->cuts[0];
  MachiningGridModel model;
  struct Case { int col; const char* text; } ;
  // A negative speed is a percentage, so -50 is shown as "50%", and zero is shown as an empty
  // cell. The coolant cell joins two fields with a point: 8 and flag 1 give "8.1".
  cut->speedRot = -50;
  cut->speedAsp = -50;
  cut->speedSfond = 0;
  cut->freqRefr = 8;
  cut->freqRefrFlag = 1;
  // One whole turn too many: 450 - 360 = 90 is what the angle cell shows.
  cut->Lav.headAngle = 450;
  auto row = model.FillRow(*doc_, *cut, 1);
  for (const Case& c : {Case{ui::kColRotSpeed, "50%"}, Case{ui::kColFeed, "50%"}, Case{ui::kColPlunge, ""},
                        Case{ui::kColCoolant, "8.1"}})
    EXPECT_EQ(row.cells[c.col], c.text) << c.col;
  if (cut->Lav.kind != 1 && cut->Lav.kind != 28 && cut->Lav.kind != 29)
    EXPECT_EQ(row.cells[ui::kColAngle], "   90\xB0");
  EXPECT_EQ(cut->Lav.headAngle, 450);  // the view does not write back what it shows
  // With -1 the coolant cell is empty even though the flag is still 1. FillRow has to run again,
  // since the earlier row is a finished set of texts.
  cut->freqRefr = -1;
  cut->speedAsp = 0;
  row = model.FillRow(*doc_, *cut, 1);
  EXPECT_EQ(row.cells[ui::kColCoolant], "");
  EXPECT_EQ(row.cells[ui::kColFeed], "");
}

TEST_F(PanesTest, EditingACellChangesTheMachiningAndUndoRestoresIt) {
  Open("SASH");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  const int id = grid.Model().Rows()[0].id;
  // The machining is looked up by id on each use, so no pointer is held across the edit and the
  // undo.
  auto cutOf = [&] { return static_cast<QCut*>(doc_->m_currentBar->FindObject(id)); };
  const uint16_t group = cutOf()->groupLink;
  const size_t undo = doc_->UndoDepth();
  EXPECT_EQ(grid.ApplyCellText(0, ui::kColGroup, "5"), EditOutcome::Accepted);
  EXPECT_EQ(cutOf()->groupLink, 5);
  // One cell edit is exactly one undo step, which is why a single Ctrl+Z below is enough to bring
  // the old group back.
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(grid.item(grid.Model().RowOfId(id), ui::kColGroup)->text(), "5");
  // Ctrl+Z in the grid: the document undoes and the table follows.
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(cutOf()->groupLink, group);
  const QString shown = grid.item(grid.Model().RowOfId(id), ui::kColGroup)->text();
  // Group 0 means no group and is shown as an empty cell, not as "0".
  EXPECT_EQ(shown, group ? QString::number(group) : QString());
  grid.SetDocument(nullptr);
}

TEST_F(PanesTest, CellRulesRefuseOrClearWhatTheColumnCannotUse) {
  Open("SASH");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  const int id = grid.Model().Rows()[0].id;
  auto cut = [&] { return static_cast<QCut*>(doc_->m_currentBar->FindObject(id)); };
  struct Case { int col; const char* text; EditOutcome out; };
  // The cases run in order on the same machining, so each starts from what the one before left.
  // The order matters for the final checks: the last accepted or cleared text of a column decides
  // its stored value, and the refused or restored ones after it must not touch it.
  const Case cases[] = {
      {ui::kColRotSpeed, "50%", EditOutcome::Accepted}, {ui::kColRotSpeed, "150%", EditOutcome::Cleared},
      {ui::kColRotSpeed, "0", EditOutcome::Cleared},    {ui::kColRotSpeed, "", EditOutcome::Accepted},
      {ui::kColGroup, "100", EditOutcome::Cleared},     {ui::kColGroup, "abc", EditOutcome::Cleared},
      {ui::kColCoolant, "x", EditOutcome::Refused},     {ui::kColCoolant, "8.1", EditOutcome::Accepted},
      {ui::kColFeed, "-3", EditOutcome::Cleared},       {ui::kColPlunge, "40%", EditOutcome::Accepted},
      {ui::kColSteps, "0", EditOutcome::Refused},
      // Runaway values: refused with their range, the old value shown again.
      {ui::kColSteps, "99999999", EditOutcome::Restored}, {ui::kColCoolant, "123456789", EditOutcome::Restored},
      {ui::kColFeed, "1e300", EditOutcome::Restored},     {ui::kColPlunge, "99999999999", EditOutcome::Restored},
  };
  for (const Case& c : cases) {
    const int row = grid.Model().RowOfId(id);
    EXPECT_EQ(grid.ApplyCellText(row, c.col, c.text), c.out) << c.col << " '" << c.text << "'";
  }
  EXPECT_EQ(cut()->speedRot, 0);
  // "8.1" is split at the point into 8 and flag 1, and the later "123456789" leaves both as they
  // were.
  EXPECT_EQ(cut()->freqRefr, 8);
  EXPECT_EQ(cut()->freqRefrFlag, 1);
  // "40%" is stored as -40, the negative form of a percentage, and outlives the runaway value
  // typed after it.
  EXPECT_EQ(cut()->speedSfond, -40);
  grid.SetDocument(nullptr);
}

TEST_F(PanesTest, ATypedPositionTakesTheAnchorOfItsText) {
  Open("SASH");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  grid.SortByColumn(ui::kColX, true);  // offset coordinates: the vector's own value
  ASSERT_FALSE(grid.Model().absolute);
  const int id = grid.Model().Rows()[0].id;
  auto cut = [&] { return static_cast<QCut*>(doc_->m_currentBar->FindObject(id)); };
  cut()->offsetW.SetAnchorCode(2);  // measured from the profile's width
  EXPECT_EQ(grid.ApplyCellText(grid.Model().RowOfId(id), ui::kColW, "40"), EditOutcome::Accepted);
  // A plain number replaces the anchor as well as the value. Had code 2 stayed, the 40 would be
  // measured from the profile's width instead.
  EXPECT_EQ(cut()->offsetW.GetAnchorCode(), 0);
  EXPECT_DOUBLE_EQ(cut()->offsetW.EvaluateValue(), 40);
  grid.SetDocument(nullptr);
}

TEST_F(PanesTest, KindSideAndCheckColumnsShowPicturesAndCheckBoxes) {
  Open("JAMB");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  ASSERT_GT(grid.rowCount(), 0);
  for (int r = 0; r < grid.rowCount(); ++r) {
    const auto& row = grid.Model().Rows()[r];
    EXPECT_TRUE(grid.item(r, ui::kColKind)->text().isEmpty());
    // The model's cell still holds a text that selects the picture; the table turns it into an
    // icon and shows no text. An empty cell has no icon.
    EXPECT_EQ(grid.item(r, ui::kColKind)->icon().isNull(), row.cells[ui::kColKind].empty());
    EXPECT_TRUE(grid.item(r, ui::kColSide)->text().isEmpty());
    EXPECT_EQ(grid.item(r, ui::kColSide)->icon().isNull(), row.cells[ui::kColSide].empty());
    EXPECT_TRUE(grid.item(r, ui::kColCheck)->text().isEmpty());
    EXPECT_EQ(grid.item(r, ui::kColCheck)->checkState(), row.cells[ui::kColCheck] == "1" ? Qt::Checked : Qt::Unchecked);
  }
  EXPECT_FALSE(grid.horizontalHeaderItem(ui::kColLinks)->icon().isNull());
  grid.SetDocument(nullptr);
}

TEST_F(PanesTest, FeedKeepsTheUnitItIsStoredIn) {
  Open("SASH");
  MachiningGridModel model;
  model.Rebuild(*doc_);
  QCut* cut = model.CutOfRow(*doc_, 0);
  // Bit 30 of the stored feed marks its unit and the low bits hold the number, here 100. A double
  // holds such an integer exactly, so the flag survives the conversion.
  cut->speedAsp = static_cast<double>(100 | (1 << 30));
  EXPECT_EQ(model.ApplyEdit(*doc_, 0, ui::kColFeed, "12.5(*)", nullptr), EditOutcome::Accepted);
  cut = model.CutOfRow(*doc_, 0);
  // The edit keeps bit 30 and drops the fraction: "12.5(*)" becomes 12 with the flag.
  EXPECT_EQ(static_cast<long>(cut->speedAsp), 12L | (1L << 30));
  cut->speedAsp = 0;
  EXPECT_EQ(model.ApplyEdit(*doc_, 0, ui::kColFeed, "7", nullptr), EditOutcome::Accepted);
  // Without the flag the feed is stored as ten times the typed number, so "7" becomes 70.
  EXPECT_EQ(model.CutOfRow(*doc_, 0)->speedAsp, 70);
}

TEST_F(PanesTest, SortingKeepsTheSelectionAndSecondClickSortsDown) {
  Open("JAMB");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  ASSERT_GE(grid.rowCount(), 2);
  grid.resize(900, 400);
  grid.show();
  // The click needs real cell coordinates, so the grid is given a size and shown before the
  // rectangle is asked for.
  const QRect cell = grid.visualItemRect(grid.item(grid.rowCount() - 1, ui::kColName));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  // The marks are compared as ids, which stay the same when sorting moves the rows.
  const std::vector<int> marked = grid.MarkedIds();
  ASSERT_EQ(marked.size(), 1u);
  ASSERT_EQ(doc_->m_selection.size(), 1u);
  EXPECT_EQ(doc_->m_selection[0]->id, marked[0]);
  grid.SortByColumn(ui::kColName, false);
  EXPECT_EQ(grid.Model().sortDirection, 1);
  EXPECT_EQ(grid.MarkedIds(), marked);
  std::vector<std::string> up;
  for (const auto& r : grid.Model().Rows()) up.push_back(r.cells[ui::kColName]);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  grid.SortByColumn(ui::kColName, false);
  EXPECT_EQ(grid.Model().sortDirection, -1);
  std::vector<std::string> down;
  for (const auto& r : grid.Model().Rows()) down.push_back(r.cells[ui::kColName]);
  // Read from the back, a descending column is ascending; equal names are allowed in both
  // directions.
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  EXPECT_EQ(grid.MarkedIds(), marked);
  EXPECT_EQ(doc_->m_selection[0]->id, marked[0]);
  // Ctrl on the X header switches the coordinates and keeps the selection.
  const std::string header = grid.Model().Headers()[ui::kColX];
  grid.SortByColumn(ui::kColX, true);
  EXPECT_FALSE(grid.Model().absolute);
  EXPECT_NE(grid.Model().Headers()[ui::kColX], header);
  EXPECT_EQ(grid.MarkedIds(), marked);
  grid.SetDocument(nullptr);
}

TEST_F(PanesTest, DocumentSelectionIsShownAndOwnUpdatesAreIgnored) {
  Open("JAMB");
  CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  QCut* cut = doc_->m_currentBar->cuts.back();
  doc_->m_selection = {cut};
  // The first argument names the sender, and nullptr means that no view is left out. The id passed
  // with the hint tells the grid which row to mark.
  doc_->UpdateAllViewsEx(nullptr, 1, cut->id);
  EXPECT_EQ(grid.MarkedIds(), std::vector<int>{cut->id});
  // The hint alone clears the marks: m_selection still holds the machining here.
  doc_->UpdateAllViewsEx(nullptr, document::kHintSelectionEmpty);
  EXPECT_TRUE(grid.MarkedIds().empty());
  // An update the grid itself sent leaves the table as it is.
  const int rows = grid.rowCount();
  // The piece is now one machining shorter than the table. A rebuild would show one row fewer, so
  // an unchanged row count proves that the grid skipped its own update.
  doc_->m_currentBar->cuts.pop_back();
  doc_->UpdateAllViewsEx(&grid, document::kHintAll);
  EXPECT_EQ(grid.rowCount(), rows);
  // Until this line only the local pointer holds the machining; it goes back so that the piece is
  // complete again.
  doc_->m_currentBar->cuts.push_back(cut);
  grid.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test

namespace panes_test {
namespace {

TEST_F(PanesTest, DoubleClickTicksDuringTheCheckProcedureAndOpensTheWizardOtherwise) {
  Open("JAMB");
  ui::MachiningGridModel model;
  model.Rebuild(*doc_);
  const auto& cuts = doc_->m_currentBar->cuts;
  // Outside the check procedure column 1 does nothing; column 3 opens the wizard on page 0.
  EXPECT_FALSE(model.DoubleClick(*doc_, 0, ui::kColCheck));
  const int enabledRow = [&] {
    for (int r = 0; r < static_cast<int>(model.Rows().size()); ++r)
      if (!model.Rows()[r].disabled) return r;
    return -1;
  }();
  ASSERT_GE(enabledRow, 0);
  EXPECT_TRUE(model.DoubleClick(*doc_, enabledRow, ui::kColName));
  ASSERT_EQ(services_->editors.size(), 1u);
  EXPECT_EQ(services_->editors[0].object, model.CutOfRow(*doc_, enabledRow));
  EXPECT_EQ(services_->editors[0].mode, 0);
  EXPECT_FALSE(model.DoubleClick(*doc_, enabledRow, ui::kColB));
  // Ticking every machining ends the procedure and clears the ticks.
  doc_->m_bCheckProcedure = true;
  for (int r = 0; r < static_cast<int>(cuts.size()); ++r) {
    EXPECT_TRUE(model.DoubleClick(*doc_, r, ui::kColCheck));
    // The last row is left out because its tick completes the set, which clears all the ticks at
    // once.
    if (r + 1 < static_cast<int>(cuts.size())) EXPECT_EQ(model.Rows()[r].cells[ui::kColCheck], "1");
  }
  EXPECT_FALSE(doc_->m_bCheckProcedure);
  EXPECT_TRUE(doc_->m_verifiedCuts.empty());
  EXPECT_TRUE(Shown("IDS_CHECK_PROC_FINISHED"));
}

}  // namespace
}  // namespace panes_test

namespace panes_test {
namespace {

TEST_F(PanesTest, ColumnWidthsAndEditingComeFromTheProgramIniAndResizesAreKept) {
  const std::string ini = Scratch("Tornix.INI");
  // The file has to exist before LoadSettings reads it. Widths are stored as fifteen times the
  // pixels: 3000 / 15 = 200 for column 3.
  std::ofstream(ini) << "[GENERAL]\nENABLE_GRID_EDITING=0\n[Grid]\nWIDTH_COL3=3000\n";
  ui::CCAMGridPane grid;
  grid.LoadSettings(ini);
  EXPECT_EQ(grid.columnWidth(ui::kColName), 200);
  EXPECT_EQ(grid.columnWidth(ui::kColX), 2000 / 15);  // default
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
  grid.setColumnWidth(ui::kColW, 100);
  // The new width is written as soon as the column changes, in the stored unit: 100 x 15 = 1500.
  // The default 0 would show that nothing was written.
  EXPECT_EQ(ReadIniInt(ini, "Grid", "WIDTH_COL8", 0), 1500);
}

}  // namespace
}  // namespace panes_test

namespace panes_test {
namespace {

TEST_F(PanesTest, ContextMenuRunsDocumentCommandsAndGreysDisabledOnes) {
  Open("JAMB");
  ui::CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  EXPECT_EQ(grid.MakeContextMenu(&grid), nullptr);  // no current row
  grid.setCurrentCell(0, ui::kColName);
  // The caller owns the menu. Declared after the grid, it is deleted before it.
  std::unique_ptr<QMenu> menu(grid.MakeContextMenu(&grid));
  ASSERT_NE(menu, nullptr);
  QAction* undo = nullptr;
  QAction* del = nullptr;
  // The entries are found by the command id in their data, not by their text, which depends on the
  // language.
  for (QAction* a : menu->actions()) {
    if (a->data().toInt() == document::ID_EDIT_UNDO) undo = a;
    if (a->data().toInt() == document::ID_EDIT_CLEAR) del = a;
  }
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(del, nullptr);
  EXPECT_FALSE(undo->isEnabled());  // nothing to undo yet
  // Compared with the actual selection, because making a cell current may or may not select a
  // machining.
  EXPECT_EQ(del->isEnabled(), !doc_->m_selection.empty());
  // The ordered menu holds the sort-by submenu.
  doc_->m_currentBar->lavOrdinateMode = 1;
  // The entries are chosen when the menu is made, so the changed mode needs a new menu.
  std::unique_ptr<QMenu> ordered(grid.MakeContextMenu(&grid));
  int submenus = 0;
  for (QAction* a : ordered->actions())
    if (a->menu()) ++submenus;
  EXPECT_EQ(submenus, 1);
  doc_->m_currentBar->lavOrdinateMode = 0;
  grid.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
