// The list with hideable columns: the hidden block and display order, widths kept while hidden,
// row colours, selection by rows and texts, and in-place editing with the owner's answers.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "tests/ui_options/test_app.h"
#include "ui/controls/list_columns.h"
#include "ui/controls/list_ctrl.h"

namespace {

using options_test::App;
using ui::ListColumnModel;
using ui::ListColumnState;

// The tests work on two levels: the column model and row colours as plain objects, mostly through
// case tables, then the list widget with real key events. A column keeps its index while its place
// in the display order changes, and the widget's header has to agree with the model. An edit runs
// from EditCell through beginEditMessage to the editor, then through validateMessage to the cell,
// with changedMessage last. The model built here has widths 10, 20, 30 and 40, so left edges 0,
// 10, 30 and 60 and a total of 100, on which later numbers rest.
ListColumnModel FourColumns() {
  ListColumnModel m;
  for (int w : {10, 20, 30, 40}) m.InsertColumn(m.Count(), w);
  return m;
}

TEST(ListColumnModel, HiddenColumnsGoLeftAndReturnByInsertionIndex) {
  ListColumnModel m = FourColumns();
  EXPECT_TRUE(m.ShowColumn(2, false));
  EXPECT_EQ(m.Order(), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(m.Def(2).width, 0);
  EXPECT_EQ(m.Def(2).savedWidth, 30);
  EXPECT_FALSE(m.ShowColumn(2, false));  // already hidden
  // Column 0 joins the hidden block at its right end, position 1, where it already stands, so the
  // order stays 2 0 1 3.
  EXPECT_TRUE(m.ShowColumn(0, false));
  EXPECT_EQ(m.Order(), (std::vector<int>{2, 0, 1, 3}));
  // The result is a column index, not a position: column 1 stands at position 2.
  EXPECT_EQ(m.FirstVisible(), 1);
  EXPECT_EQ(m.LastVisible(), 3);
  EXPECT_FALSE(m.SetColumnWidth(2, 50));  // a hidden column keeps width 0
  EXPECT_EQ(m.Def(2).width, 0);
  EXPECT_TRUE(m.ShowColumn(2, true));
  // Column 2 returns between 1 and 3 although column 0 is still hidden; its place comes from the
  // insertion index, its width from savedWidth.
  EXPECT_EQ(m.Order(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(m.Def(2).width, 30);
  EXPECT_EQ(m.Left(3), 0 + 20 + 30);
  EXPECT_FALSE(m.ShowColumn(2, true));
  EXPECT_FALSE(m.ShowColumn(7, true));
}

TEST(ListColumnModel, DragsStayOnTheirSideOfTheHiddenBlock) {
  ListColumnModel m = FourColumns();
  m.ShowColumn(0, false);
  m.ShowColumn(1, false);  // order 0 1 | 2 3 or 1 0 | 2 3
  // Positions 0 and 1 are hidden, 2 and 3 visible. Column 3 dropped at 0 is held at 2, hidden
  // column 0 dropped at 3 is held at 1, and the unknown column 5 gives -1.
  struct Case { int column, position, expected; } cases[] = {
      {3, 0, 2}, {3, 1, 2}, {2, 3, 3}, {0, 3, 1}, {1, 0, 0}, {5, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column * 10 + c.position);
    EXPECT_EQ(m.DragTarget(c.column, c.position), c.expected);
  }
  m.MoveColumn(3, m.DragTarget(3, 0));
  EXPECT_EQ(m.Position(3), 2);
  EXPECT_EQ(m.Position(2), 3);
}

TEST(ListColumnModel, StatesKeepIndexesAndApplyRecordsMinimumWidths) {
  ListColumnModel m = FourColumns();
  // The fields are column, kind, hidden and editable, in that order.
  ListColumnState a{3, ui::kListEditInt, true, true};
  m.SetColumnState(&a);
  a.kind = ui::kListEditReal;
  m.SetColumnState(&a);  // replaces, does not append
  m.SetColumnState(nullptr);
  ASSERT_NE(m.FindColumnState(3), nullptr);
  EXPECT_EQ(m.FindColumnState(3)->kind, ui::kListEditReal);
  m.ApplyColumnStates();
  EXPECT_TRUE(m.Def(3).hidden);
  // The minimum is the width before hiding, 40, and not the 0 that a hidden column has.
  EXPECT_EQ(m.Def(3).minWidth, 40);
  EXPECT_EQ(m.Def(0).minWidth, 10);
  // The former column 3 now has index 2 while its state stays filed under 3, so a caller that
  // deletes columns must set the states again to keep them matched.
  m.DeleteColumn(0);
  EXPECT_NE(m.FindColumnState(3), nullptr);  // not renumbered
  EXPECT_EQ(m.Count(), 3);
}

TEST(ListColumnModel, StretchAndScrollWidths) {
  ListColumnModel m = FourColumns();  // total 100
  // The other columns take 100 - 20 = 80, and column 1 gets the rest of the client width, but no
  // less than the minimum or 0: 150 leaves 70, 60 would leave -20 and gives 0.
  struct Stretch { int client, minimum, expected; } stretches[] = {
      {150, 0, 70}, {80, 0, 0}, {60, 0, 0}, {80, 15, 15}, {80, -5, 0}, {100, 0, 20}};
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.client * 100 + s.minimum);
    EXPECT_EQ(m.StretchedWidth(1, s.client, s.minimum), s.expected);
  }
  // column 3 spans 60..100
  struct Scroll { int column, scroll, client, expected; } scrolls[] = {
      {3, 0, 100, 0}, {3, 0, 80, 20}, {3, 70, 50, 60}, {3, 0, 30, 60}, {0, 5, 50, 0}, {9, 0, 50, -1}};
  // The scroll changes only as far as needed: with client 80 the right edge asks for 100 - 80 =
  // 20, and from scroll 70 the left edge asks for 60. When the column is wider than the client, 40
  // against 30, the left edge wins, so 60 and not 70.
  for (const Scroll& s : scrolls) {
    SCOPED_TRACE(s.column * 1000 + s.scroll * 10 + s.client);
    EXPECT_EQ(m.ScrollToShow(s.column, s.scroll, s.client), s.expected);
  }
}

TEST(ListColumnModel, AdjacentEditableCellsInDisplayOrder) {
  ListColumnModel m = FourColumns();
  for (int c : {0, 2, 3}) {
    // ApplyColumnStates is not called, so column 3 keeps its width in the model and is skipped on
    // the word of its state alone.
    ListColumnState s{c, ui::kListEditText, c == 3, true};  // 3 hidden by its state
    m.SetColumnState(&s);
  }
  m.MoveColumn(2, 0);  // order 2 0 1 3
  // Only columns 2 and 0 can be edited, in that display order, over two rows. Forward from row 0,
  // column 0 therefore wraps to row 1, column 2, and backward from there returns. Both ends and
  // row 2, which is out of range, find nothing.
  struct Case { int row, column; bool back; bool found; int r, c; } cases[] = {
      {0, 2, false, true, 0, 0}, {0, 0, false, true, 1, 2}, {1, 0, false, false, -1, -1},
      {1, 2, true, true, 0, 0},  {0, 2, true, false, -1, -1}, {2, 0, false, false, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row * 100 + c.column * 10 + c.back);
    int r = -1, col = -1;
    EXPECT_EQ(m.AdjacentCell(c.row, c.column, c.back, 2, &r, &col), c.found);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(col, c.c);
  }
}

TEST(ListRowColors, SelectionAndAlternateRows) {
  ui::ListRowColors k;
  k.selectionTextColor = Qt::white;
  k.selectionBackColor = Qt::blue;
  const QColor text = Qt::black, window = Qt::gray;
  // CellColors returns false when the defaults stand, yet still fills both outputs with them.
  // Selection colours need selectionColors and a selected row, and showSelectionAlways turns them
  // off again, as the fifth case shows.
  struct Case { bool alternate, selection, always; int row; bool selected, drawn; QColor t, b; } cases[] = {
      {false, false, false, 0, true, false, text, window},
      {true, false, false, 0, true, true, text, k.evenRowColor},  // selected keeps its row colour
      {true, false, false, 1, false, true, text, k.oddRowColor},
      {true, true, false, 1, true, true, Qt::white, Qt::blue},
      {true, true, true, 1, true, true, text, k.oddRowColor},
      {false, true, false, 2, false, false, text, window}};
  for (const Case& c : cases) {
    k.alternateRowColors = c.alternate;
    k.selectionColors = c.selection;
    k.showSelectionAlways = c.always;
    QColor t, b;
    EXPECT_EQ(k.CellColors(c.row, c.selected, text, window, &t, &b), c.drawn);
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(b, c.b);
  }
}

// A list of three rows: column 0 text, 1 integer, 2 check box, all editable.
struct AppFirst {
  // A base is constructed before the members of the derived class, so the application exists when
  // Fixture creates its list; a call in Fixture's own constructor body would come too late for a
  // widget.
  AppFirst() { App(); }
};

// The callbacks capture this, so a Fixture must not be copied or moved.
struct Fixture : AppFirst {
  ui::CMListCtrl list;
  int validations = 0, changes = 0, begins = 0;
  bool refuse = false, readOnly = false;
  QString lastValue;

  Fixture() {
    list.resize(400, 200);
    list.InsertColumn(0, "Name", 100);
    list.InsertColumn(1, "Value", 80, Qt::AlignRight);
    list.InsertColumn(2, "On", 40);
    for (int r = 0; r < 3; ++r)
      list.InsertRow(r, {QString("p%1").arg(r), QString::number(r * 10), r % 2 ? "yes" : "no"});
    const int kinds[] = {ui::kListEditText, ui::kListEditInt, ui::kListEditCheck};
    for (int c = 0; c < 3; ++c) {
      ListColumnState s{c, kinds[c], false, true};
      list.SetColumnState(&s);
    }
    list.editorControlId = 1628;
    list.valueToText = [](ui::CMListCtrl*, int, int, const ui::ListValue& v) {
      if (auto* b = std::get_if<bool>(&v)) return QString(*b ? "yes" : "no");
      if (auto* i = std::get_if<int>(&v)) return QString::number(*i);
      return std::get<QString>(v);
    };
    // The type already held in *v decides how the text is read; a QString value is left as it
    // came.
    list.textToValue = [](ui::CMListCtrl*, int, int, const QString& t, ui::ListValue* v) {
      if (std::holds_alternative<bool>(*v)) *v = t == "yes";
      else if (std::holds_alternative<int>(*v)) *v = t.toInt();
    };
    list.beginEditMessage = [this](ui::ListEditNotify* n) {
      ++begins;
      // The flag opens the editor disabled, while the return value 1 lets it open at all.
      n->flag = readOnly;
      return 1;
    };
    // Returning 0 refuses the value. It is recorded first, so lastValue also holds refused ones.
    list.validateMessage = [this](ui::ListEditNotify* n) {
      ++validations;
      lastValue = list.valueToText(n->list, n->row, n->column, *n->value);
      return refuse ? 0 : 1;
    };
    list.changedMessage = [this](ui::ListEditNotify*) { ++changes; };
    list.show();
    QTest::qWaitForWindowExposed(&list);
  }
  // Null when no editor is open or when the open one is a check box. Call it again after each
  // EditCell and do not keep the pointer.
  QLineEdit* Edit() { return qobject_cast<QLineEdit*>(list.Editor()); }
  bool Editing() {
    int r, c;
    return list.GetEditCell(&r, &c);
  }
};

// Each case spoils one condition on a new Fixture. The "allowed" case shows that the unspoiled
// list does open cell 1, 1, so a refusal comes from the condition named.
TEST(ListCtrlEdit, EditCellOpensOnlyWhereEditingIsAllowed) {
  struct Case { const char* name; std::function<void(Fixture&)> spoil; } cases[] = {
      {"allowed", [](Fixture&) {}},
      {"no control id", [](Fixture& f) { f.list.editorControlId = 0; }},
      {"no callback", [](Fixture& f) { f.list.textToValue = nullptr; }},
      {"narrow", [](Fixture& f) { f.list.SetColumnWidth(1, 4); }},
      {"hidden", [](Fixture& f) { f.list.ShowColumn(1, false); }},
      {"not editable",
       [](Fixture& f) {
         ListColumnState s{1, ui::kListEditInt, false, false};
         f.list.SetColumnState(&s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.list.EditCell(0, 0);  // an open editor is closed either way
    ASSERT_TRUE(f.Editing());
    c.spoil(f);
    f.list.EditCell(1, 1);
    int r, col;
    const bool allowed = std::string(c.name) == "allowed";
    EXPECT_EQ(f.list.GetEditCell(&r, &col), allowed);
    if (allowed) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(col, 1);
      EXPECT_TRUE(f.list.IsRowSelected(1));
    }
  }
}

TEST(ListCtrlEdit, EnterStoresAValueTheOwnerAccepts) {
  Fixture f;
  f.list.EditCell(1, 1);
  ASSERT_NE(f.Edit(), nullptr);
  EXPECT_EQ(f.Edit()->text(), "10");
  QTest::keyClicks(f.Edit(), "42");  // replaces the selected text
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  EXPECT_EQ(f.lastValue, "42");
  EXPECT_EQ(f.list.CellText(1, 1), "42");
  EXPECT_EQ(f.changes, 1);
  EXPECT_FALSE(f.Editing());

  f.list.EditCell(1, 1);  // same value again: stored, no change reported
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  // The owner is asked even when the value is unchanged; only changedMessage depends on a
  // difference.
  EXPECT_EQ(f.validations, 2);
  EXPECT_EQ(f.changes, 1);
}

TEST(ListCtrlEdit, RefusedValueResetsOnEnterAndIsDroppedOnFocusLoss) {
  Fixture f;
  f.refuse = true;
  // Without this, leaving the editor would not have to ask the owner, and the count of two
  // validations below rests on it: one from Enter, one from the loss of focus.
  f.list.commitOnFocusLoss = true;
  f.list.EditCell(0, 1);
  QTest::keyClicks(f.Edit(), "7");
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  ASSERT_TRUE(f.Editing());
  EXPECT_EQ(f.Edit()->text(), "0");  // back to the initial value
  QTest::keyClicks(f.Edit(), "8");
  f.list.setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.list.CellText(0, 1), "0");
  EXPECT_EQ(f.validations, 2);

  f.list.validateMessage = nullptr;  // nobody answers: nothing is stored
  f.list.EditCell(0, 0);
  QTest::keyClicks(f.Edit(), "x");
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  // No answer works like a refusal on Enter: the editor stays open with its initial text.
  EXPECT_EQ(f.Edit()->text(), "p0");
}

TEST(ListCtrlEdit, EscapeAndReadOnlyAndCheckBox) {
  Fixture f;
  f.list.EditCell(0, 0);
  QTest::keyClicks(f.Edit(), "zz");
  QTest::keyClick(f.Edit(), Qt::Key_Escape);
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.list.CellText(0, 0), "p0");
  EXPECT_EQ(f.validations, 0);

  f.list.EditCell(0, 2);
  auto* box = qobject_cast<QCheckBox*>(f.list.Editor());
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  // The arrow key must neither toggle the box nor close the editor, which Escape then does.
  QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Escape);  // cancels without toggling
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.list.CellText(0, 2), "no");

  f.list.EditCell(0, 2);
  box = qobject_cast<QCheckBox*>(f.list.Editor());
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(box->isChecked());
  f.list.EndEdit(true);
  EXPECT_EQ(f.list.CellText(0, 2), "yes");
  // The two cancelled edits before this one report no change.
  EXPECT_EQ(f.changes, 1);

  f.readOnly = true;
  f.list.EditCell(2, 0);
  ASSERT_NE(f.Edit(), nullptr);
  EXPECT_FALSE(f.Edit()->isEnabled());
}

TEST(ListCtrlEdit, AdjacentCellMovesAndStopsAtTheEnd) {
  Fixture f;
  f.list.EditCell(0, 2);
  f.list.EditAdjacentCell(0, 2, false);
  int r, c;
  ASSERT_TRUE(f.list.GetEditCell(&r, &c));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 0);
  // The start cell comes from the arguments, not from the open editor, which is at row 1, column
  // 0. With nothing after the last cell, that editor is closed.
  f.list.EditAdjacentCell(2, 2, false);  // last cell of the last row
  EXPECT_FALSE(f.Editing());
}

TEST(ListCtrlEdit, TextEditorGrowsUpToTheRightEdge) {
  Fixture f;
  f.list.EditCell(0, 0);
  const int start = f.Edit()->width();
  QTest::keyClicks(f.Edit(), QString(20, 'W'));
  const int grown = f.Edit()->width();
  EXPECT_GT(grown, start);
  QTest::keyClicks(f.Edit(), QString(200, 'W'));
  EXPECT_LE(f.Edit()->x() + f.Edit()->width(), f.list.viewport()->width());
  // setText makes the content short, and the key typed after it runs the editor's sizing again on
  // "ab".
  f.Edit()->setText("a");
  QTest::keyClicks(f.Edit(), "b");
  EXPECT_GE(f.Edit()->width(), grown);  // never shrinks
}

TEST(ListCtrl, HeaderCannotWidenOrDragIntoTheHiddenBlock) {
  Fixture f;
  f.list.ShowColumn(0, false);
  QHeaderView* head = f.list.horizontalHeader();
  head->resizeSection(0, 60);
  EXPECT_EQ(head->sectionSize(0), 0);
  EXPECT_EQ(f.list.ColumnWidth(0), 0);
  // Column 0 is hidden at position 0, so the header's move is corrected to position 1, the first
  // visible place, in the model and in the header alike.
  head->moveSection(head->visualIndex(2), 0);  // a visible column dropped onto the hidden one
  EXPECT_EQ(f.list.GetColumnPosition(0), 0);
  EXPECT_EQ(f.list.GetColumnPosition(2), 1);
  EXPECT_EQ(head->visualIndex(2), 1);
  f.list.ShowColumn(0, true);
  // The width given at insertion returns, so the refused 60 was not saved while the column was
  // hidden.
  EXPECT_EQ(head->sectionSize(0), 100);
  EXPECT_EQ(head->visualIndex(0), 0);
}

TEST(ListCtrl, SelectionByRowsAndTexts) {
  Fixture f;
  const std::vector<int> rows{0, 2};
  // Returns the number of rows selected and makes the last one current.
  EXPECT_EQ(f.list.SelectRows(&rows), 2);
  EXPECT_EQ(f.list.currentIndex().row(), 2);
  const QStringList texts{"10", "20", "99"};
  // The texts match column 1, which holds 0, 10 and 20; "99" matches nothing. The earlier
  // selection is replaced, so row 0 is dropped.
  EXPECT_EQ(f.list.SelectItems_ByTexts(&texts), 2);
  EXPECT_FALSE(f.list.IsRowSelected(0));
  EXPECT_TRUE(f.list.IsRowSelected(1));
  EXPECT_EQ(f.list.SelectRows(nullptr), 0);
  f.list.SelectRow(2);
  EXPECT_TRUE(f.list.SelectFirstItem());
  EXPECT_TRUE(f.list.IsRowSelected(2));  // others keep their state

  ui::CMListCtrl one;
  one.InsertColumn(0, "Only", 50);
  one.InsertRow(0, {"10"});
  one.SelectRow(0);
  // "10" stands in column 0 here and there is no column 1, so nothing matches and the existing
  // selection is left alone.
  EXPECT_EQ(one.SelectItems_ByTexts(&texts), 0);
  EXPECT_TRUE(one.IsRowSelected(0));
  EXPECT_EQ(one.SelectItems_ByTexts(nullptr), 0);
}

}  // namespace
