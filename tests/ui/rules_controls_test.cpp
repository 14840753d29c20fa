// The grid, combo box and lookup loader of the rules windows, on an offscreen display.
#include <gtest/gtest.h>

#include "rules/db/gateway.h"
#include "tests/rules/rules_db_fixture.h"

#include <QApplication>

#include "ui/rules_controls.h"

namespace {

using namespace BVT_Lib_Controls;
using BVT_Lib::CMDataTable;
using BVT_Lib::DbValue;

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static. The object is made on the first call, shared by the tests and not deleted. It must exist
// before a widget is constructed.
QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_rules_controls_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// With an empty member the column reads the table column that bears its own name, as Count and
// Flag do below.
CMGridColumn Column(const std::string& name, int kind = kGridText, const std::string& member = {}) {
  CMGridColumn c;
  c.dataMember = member;
  c.SetName(name);
  c.kind = kind;
  return c;
}

// GUID, Count, Flag: three rows.
void Table(CMDataTable& t) {
  // Emptying the table first lets the helper refill one already used. The GUIDs "B" and "b" differ
  // only in case, which the search test relies on.
  t.Clear();
  t.CoreAddColumn_Clone({"GUID", BVT_Lib::kColText});
  t.CoreAddColumn_Clone({"Count", BVT_Lib::kColInt});
  t.CoreAddColumn_Clone({"Flag", BVT_Lib::kColInt});
  const std::tuple<const char*, int, int> rows[] = {{"a", 1, 1}, {"B", 2, 0}, {"b", 3, 1}};
  for (const auto& [g, n, f] : rows) {
    BVT_Lib::CMDataRow* r = t.CoreNewRow();
    r->SetAt(0, DbValue::Text(g));
    r->SetAt(1, DbValue::Int(n));
    r->SetAt(2, DbValue::Int(f));
  }
}

class RulesGrid : public ::testing::Test {
 protected:
  // The application comes first because the grid is a widget. The columns are defined before
  // InitDataCols, which builds the grid's columns from the definitions.
  void SetUp() override {
    App();
    grid_ = std::make_unique<CMGrid>();
    grid_->resize(600, 300);
    auto flag = Column("Flag", kGridBool);
    // The text before the bar stands for a set flag and the one after it for zero: the rows 1, 0,
    // 1 show Yes, No, Yes.
    flag.format = "Yes|No";
    auto count = Column("Count", kGridInt);
    // A printf pattern: the count 2 is shown as 002, and searches by text have to use that form.
    count.format = "%03d";
    // Id reads "Guid" while the table calls its column "GUID", so data members are matched without
    // regard to case. Missing has no table column at all, and its cells stay empty instead of
    // failing the load.
    grid_->Columns() = {Column("Id", kGridText, "Guid"), count, flag, Column("Missing")};
    grid_->InitDataCols();
    Table(table_);
  }
  std::unique_ptr<CMGrid> grid_;
  CMDataTable table_;
};

TEST_F(RulesGrid, LoadShowsFormattedCellsAndSelectsTheFirstRow) {
  grid_->LoadFromDataTable(table_);
  // Row 0 holds the captions, so table row r is found at grid row r + 1.
  ASSERT_EQ(grid_->Rows(), 4);  // one header row and three data rows
  EXPECT_EQ(grid_->GetFirstDataRow(), 1);
  EXPECT_EQ(grid_->GetLastDataRow(), 3);
  EXPECT_EQ(grid_->TextMatrix(0, 0), "Id");  // the name stands for an empty caption
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(1, "Id"), "a");
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(2, "Count"), "002");
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(2, "Flag"), "No");
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(3, "Flag"), "Yes");
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(1, "Missing"), "");
  EXPECT_EQ(grid_->GetFirstSelectedRow(), 1);
  EXPECT_EQ(grid_->CurrentRow(), 1);
  EXPECT_FALSE(grid_->IsLoading());
  std::vector<std::string> texts;
  grid_->GetTexts_ByColName("Id", texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "B", "b"}));

  grid_->SetTextMatrix_ByColName(2, "Id", "x");
  EXPECT_EQ(grid_->GetTextMatrix_ByColName(2, "Id"), "x");
  // Access by column name takes data rows only: row 0 is refused here although TextMatrix reads it
  // above.
  EXPECT_THROW(grid_->GetTextMatrix_ByColName(0, "Id"), std::invalid_argument);
  try {
    // Grid column names, unlike data members, are compared with case, so "id" does not find "Id".
    // The three texts from the earlier call are cleared even though this one throws.
    grid_->GetTexts_ByColName("id", texts);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "GetTexts_ByColName: Column name not found: id");
    EXPECT_TRUE(texts.empty());
  }
}

TEST_F(RulesGrid, EmptyTablesLeaveNoDataRow) {
  grid_->LoadFromDataTable(table_);
  // One table has a column but no rows, the other has neither. Both count as empty, and the absent
  // columns raise no error.
  CMDataTable noRows, empty;
  noRows.CoreAddColumn_Clone({"GUID", BVT_Lib::kColText});
  for (const CMDataTable* t : {&noRows, &empty}) {
    // The load before the loop left three rows and a selection, so the first pass also proves that
    // old rows are dropped. A result of -1 means that there is no such row.
    grid_->LoadFromDataTable(*t);
    EXPECT_EQ(grid_->GetFirstDataRow(), -1);
    EXPECT_EQ(grid_->GetFirstSelectedRow(), -1);
    EXPECT_FALSE(grid_->HasSelectedDataRows());
    // A leftover entry shows that the list is emptied, not appended to.
    std::vector<std::string> texts{"stale"};
    grid_->GetTexts_ByColName("Id", texts);
    EXPECT_TRUE(texts.empty());
  }
}

TEST_F(RulesGrid, ConversionErrorEndsTheLoadAndRestoresTheFlags) {
  // The table accepts text in its integer column; the error comes only when the load converts the
  // cell. That is the second row, so the load stops halfway.
  table_.SetValue(1, 1, DbValue::Text("many"));
  // Switched on beforehand, so the check after the throw sees whether the load put the setting
  // back.
  grid_->setUpdatesEnabled(true);
  EXPECT_THROW(grid_->LoadFromDataTable(table_), BVT_Lib::DbValueConversionError);
  EXPECT_FALSE(grid_->IsLoading());
  EXPECT_TRUE(grid_->updatesEnabled());
}

TEST_F(RulesGrid, DuplicateAndMisalignedColumns) {
  // The definitions are now Id, Count, Flag, Missing, Count, Late. The build stops at index 4, the
  // second Count, so index 3 has its key and index 5 has none.
  grid_->Columns().push_back(Column("Count"));
  grid_->Columns().push_back(Column("Late"));
  try {
    grid_->InitDataCols();
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "CMGrid::InitDataCols: Column name already exists: Count");
  }
  EXPECT_EQ(grid_->GetColKey(3), "Missing");  // the columns before it are built
  EXPECT_EQ(grid_->GetColKey(5), "");
  EXPECT_FALSE(grid_->IsLoading());
  EXPECT_TRUE(grid_->updatesEnabled());

  // A definition added after the columns were built has no grid column.
  grid_->Columns().resize(4);
  // With the two additions cut off, the build succeeds and the grid has its four columns again.
  grid_->InitDataCols();
  // The definition is called Extra but reads Count, and it is this data member that the error
  // message names.
  grid_->Columns().push_back(Column("Extra", kGridText, "Count"));
  try {
    grid_->LoadFromDataTable(table_);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "CMGrid::LoadFromDataTable: Grid columns and column definition misaligned: column not found in "
                 "grid: Count");
  }
  EXPECT_FALSE(grid_->IsLoading());
}

TEST_F(RulesGrid, SelectionAndSearchByText) {
  grid_->LoadFromDataTable(table_);
  // Choosing the header clears the selection that the load had put on row 1.
  grid_->SelectRow(0);  // the header row
  EXPECT_EQ(grid_->CurrentRow(), -1);
  EXPECT_FALSE(grid_->HasSelectedDataRows());
  grid_->SelectRow(3);
  std::vector<int> rows;
  grid_->GetSelectedRows(rows, false);
  EXPECT_EQ(rows, std::vector<int>{3});

  // With true the search ignores case and finds "B" and "b" in rows 2 and 3; with false only row 3
  // is left.
  grid_->FindRows_ByColText(0, "b", true, rows);
  EXPECT_EQ(rows, (std::vector<int>{2, 3}));
  grid_->FindRows_ByColText(0, "b", false, rows);
  EXPECT_EQ(rows, std::vector<int>{3});
  EXPECT_EQ(grid_->FindFirstRow_ByColText("Id", "B", false), 2);
  // An unknown column name gives -1 in this search, where GetTexts_ByColName throws.
  EXPECT_EQ(grid_->FindFirstRow_ByColText("Nope", "B", false), -1);
  grid_->SelectRow_ByColText("Id", "B", false);
  EXPECT_EQ(grid_->GetFirstSelectedRow(), 2);
  // A text that is not found clears the selection instead of leaving row 2 chosen.
  grid_->SelectRow_ByColText("Id", "none", false);
  EXPECT_EQ(grid_->GetFirstSelectedRow(), -1);

  const std::vector<int> none, two{0, 1};
  const std::vector<std::string> noTexts, oneText{"a"}, twoTexts{"a", "001"};
  const std::vector<bool> oneFlag{true};
  // The header row does not match even an empty list of conditions, while a data row does. Texts
  // are compared as displayed, so row 1 matches "a" and "001". The column and text lists must be
  // of equal length, and so must the flags when they are given.
  EXPECT_FALSE(grid_->CoreCompareDataTexts(0, &none, &noTexts, nullptr));
  EXPECT_TRUE(grid_->CoreCompareDataTexts(1, &none, &noTexts, nullptr));
  EXPECT_TRUE(grid_->CoreCompareDataTexts(1, &two, &twoTexts, nullptr));
  EXPECT_THROW(grid_->CoreCompareDataTexts(1, nullptr, &noTexts, nullptr), std::invalid_argument);
  EXPECT_THROW(grid_->CoreCompareDataTexts(1, &two, &oneText, nullptr), std::invalid_argument);
  EXPECT_THROW(grid_->CoreCompareDataTexts(1, &two, &twoTexts, &oneFlag), std::invalid_argument);
  EXPECT_THROW(grid_->CoreRows_ByDataTexts(&two, &twoTexts, nullptr, nullptr), std::invalid_argument);
}

TEST_F(RulesGrid, StretchFillsTheWidthDownToTheMinimum) {
  // The widths are measured against the viewport of a grid that is really shown.
  grid_->show();
  grid_->Columns()[3].minWidth = 50;
  grid_->Columns()[1].hidden = true;
  // The new minimum and the hidden mark are set on the definitions, so the columns are built again
  // to take them over.
  grid_->InitDataCols();
  for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, 100);
  grid_->StretchColumn(3);
  // Column 1 is left out of the sum because it is hidden and takes no room.
  EXPECT_EQ(grid_->columnWidth(0) + grid_->columnWidth(2) + grid_->columnWidth(3), grid_->viewport()->width());
  // Column 0 now fills the viewport and column 2 still takes 100, so the rest is -100 and the
  // minimum of 50 decides.
  grid_->setColumnWidth(0, grid_->viewport()->width());
  grid_->StretchColumn(3);
  EXPECT_EQ(grid_->columnWidth(3), 50);
  const int hidden = grid_->columnWidth(1);
  grid_->StretchColumn(1);
  EXPECT_EQ(grid_->columnWidth(1), hidden);
}

TEST(RulesCombo, ValuesOfTheItems) {
  App();
  CMComboBox combo;
  CMDataTable t;
  combo.LoadFromDataTable("no", "such", t);  // no rows: nothing looked up
  EXPECT_EQ(combo.count(), 0);
  t.CoreAddColumn_Clone({"ItemValue", BVT_Lib::kColInt});
  t.CoreAddColumn_Clone({"ItemDesc", BVT_Lib::kColText});
  // The second item has a null description, which the box shows as an empty text.
  for (auto [v, d] : {std::pair{DbValue::Int(1), DbValue::Text("one")}, {DbValue::Int(2), DbValue::Null()}}) {
    BVT_Lib::CMDataRow* r = t.CoreNewRow();
    r->SetAt(0, v);
    r->SetAt(1, d);
  }
  // The member names differ in case from the table's columns and are still found.
  combo.LoadFromDataTable("itemvalue", "ITEMDESC", t);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(1).toStdString(), "");
  // Loading selects nothing, so the selected value is empty until SelectByValue finds an item.
  EXPECT_TRUE(combo.GetSelectedValue().IsEmpty());
  EXPECT_TRUE(combo.SelectByValue(DbValue::Int(2)));
  EXPECT_EQ(combo.GetSelectedValue(), DbValue::Int(2));
  // The failed search also drops the earlier choice, which is why the index is -1 afterwards.
  EXPECT_FALSE(combo.SelectByValue(DbValue::Real(2)));  // another kind never matches
  EXPECT_EQ(combo.currentIndex(), -1);
  try {
    // The missing member is reported after the two old items are gone, so a failed load leaves the
    // box empty.
    combo.LoadFromDataTable("ItemValue", "Text", t);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "CMComboBox::LoadFromDataTable: Display member not found into data source: Text");
  }
  EXPECT_EQ(combo.count(), 0);
}

TEST(RulesLookupLoader, LookupRowsAndColumns) {
  const TornixDB_Enum::CLup lookup({{0, "IDS_A"}, {1, "IDS_B"}, {2, "IDS_C"}, {3, "IDS_D"}});
  // Not const, because one item is marked hidden. Of the values 0 to 3, 0 is skipped by the
  // parameters and 2 is hidden, so 1 and 3 remain.
  TornixDB_Enum::CLup withHidden({{0, "IDS_A"}, {1, "IDS_B"}, {2, "IDS_C"}, {3, "IDS_D"}});
  withHidden.GetItem(2).hidden = true;
  CLookupLoader::LoadParams params;
  params.skipValues = {0};
  CMDataTable t;
  CLookupLoader::LoadFromObj(params, withHidden, &t);
  // Without a name for the tooltip column only the value and description columns are made.
  ASSERT_EQ(t.ColumnCount(), 2);
  EXPECT_EQ(t.Columns().GetAt(0)->name, "ItemValue");
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.GetValue(0, 0), DbValue::Int(1));
  EXPECT_EQ(t.GetValue(0, 1), DbValue::Int(3));
  // The value name is trimmed to "V", and naming a tooltip adds the third column. Nothing is
  // skipped now, and the same table ends with four rows, not six, because a load replaces its
  // contents.
  params = {" V ", "", "Tip", {}};
  CLookupLoader::LoadFromObj(params, lookup, &t);
  ASSERT_EQ(t.ColumnCount(), 3);
  EXPECT_EQ(t.Columns().GetAt(0)->name, "V");
  EXPECT_EQ(t.RowCount(), 4);
  EXPECT_THROW(CLookupLoader::LoadFromObj(params, lookup, nullptr), std::runtime_error);
}

}  // namespace

namespace {

class RulesLookupLoaderDb : public rules_test::DbRules {};

TEST_F(RulesLookupLoaderDb, RecordRowsUnderAliasesInSortOrder) {
  App();
  auto branch = gateway->CreateRcBranch();
  CLookupLoader::LoadParams params;
  // Only the value column gets a name of its own; the other two fall back to ItemDesc and
  // ItemToolTip.
  params.valueColumn = "Id";
  CMDataTable t;
  // The sort keys are the record's own column names, not the aliases given to the result.
  const std::vector<std::string> sort{"Description", "Name"};
  CLookupLoader::LoadFromDB(&sort, params, gateway.get(), *branch, "Id", "Name", "Description", &t);
  ASSERT_EQ(t.ColumnCount(), 3);
  EXPECT_EQ(t.Columns().GetAt(0)->name, "Id");
  EXPECT_EQ(t.Columns().GetAt(1)->name, "ItemDesc");
  EXPECT_EQ(t.Columns().GetAt(2)->name, "ItemToolTip");
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.GetValue(1, 0), DbValue::Text("Prototypes"));  // "Trial pieces" < "Window production line"
  EXPECT_EQ(t.GetValue(1, 1), DbValue::Text("Production"));

  // An alias becomes part of the SQL text: only a plain name is taken.
  params.valueColumn = "x; DROP TABLE CP_BRANCH";
  EXPECT_THROW(CLookupLoader::LoadFromDB(&sort, params, gateway.get(), *branch, "Id", "Name", "", &t),
               std::invalid_argument);

  gateway->connected = false;
  try {
    CLookupLoader::LoadFromDB(&sort, {}, gateway.get(), *branch, "Id", "Name", "", &t);
    FAIL();
  } catch (const std::runtime_error& e) {
    // The message goes on with a source line number, so only the text before it is compared.
    EXPECT_NE(std::string(e.what()).find("CLookupLoader::LoadFromDB: Not connected DB gateway. Operation not allowed. "
                                         "[LookupLoader, line "),
              std::string::npos);
  }
  gateway->connected = true;
  // Two loads have failed since the good one, and the three columns it had made are gone: the
  // caller is not left with old rows.
  EXPECT_EQ(t.ColumnCount(), 0);
}

}  // namespace
