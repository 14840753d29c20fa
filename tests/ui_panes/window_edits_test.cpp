// Typing into the program's own main window (installed sample, real start-up, X display): values
// typed in the machining grid's absolute coordinates show as typed, and runaway values typed in
// the ribbon or the grid are refused with their range while the piece stays as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "app/cam_app.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app/app_fixture.h"
#include "ui/machining_grid_pane.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/ribbon_edit.h"
#include "ui/shell_document.h"

namespace {

using ui::CCAMGridPane;

class WindowEditsTest : public app_test::AppFixture {
 protected:
  // The program started on a sample piece, its window shown.
  void Start(const char* piece) {
    app_ = Make(true);
    ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / piece).string()}));
    ASSERT_NE(app_->MainFrame(), nullptr);
    QApplication::processEvents();
    doc_ = app_->Document()->Doc();
    grid_ = qobject_cast<CCAMGridPane*>(app_->MainFrame()->GridPane()->widget());
    ASSERT_NE(grid_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app_->MainFrame()));
  }
  void TearDown() override {
    grid_ = nullptr;
    doc_ = nullptr;
    app_.reset();
    AppFixture::TearDown();
  }

  // Types `text` into a grid cell as a user does: F2 on the cell, the editor's text replaced,
  // Enter.
  void TypeIntoCell(int row, int column, const QString& text) {
    grid_->setCurrentCell(row, column);
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid_->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr) << "no editor for cell " << row << ", " << column;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
  std::string Cell(int id, int column) const {
    return grid_->item(grid_->Model().RowOfId(id), column)->text().toStdString();
  }
  QCut* Cut(int id) const { return static_cast<QCut*>(doc_->m_currentBar->FindObject(id)); }

  std::unique_ptr<CCAMApp> app_;
  CCAMDoc* doc_ = nullptr;
  CCAMGridPane* grid_ = nullptr;
};

// Each sample machining measured from something (a reference, a repetition's share): the
// absolute value typed is the value shown, and the machining stands there.
TEST_F(WindowEditsTest, AbsoluteCoordinatesTypedInTheGridShowAsTyped) {
  for (const char* piece : {"SASH.ldt", "JAMB.ldt"}) {
    SCOPED_TRACE(piece);
    Start(piece);
    ASSERT_TRUE(grid_->Model().absolute);
    ASSERT_NE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers) << "the sample installation edits in the grid";
    int typed = 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
      const int id = grid_->Model().Rows()[row].id;
      if (Cut(id)->IsMuted()) continue;
      struct Axis { int column; double (*of)(const Pnt3d&); };
      const Axis axes[] = {{ui::kColX, [](const Pnt3d& p) { return p.x; }},
                           {ui::kColW, [](const Pnt3d& p) { return p.z; }},
                           {ui::kColH, [](const Pnt3d& p) { return p.y; }}};
      for (const Axis& a : axes) {
        if (a.column == ui::kColX && Cut(id)->position.mode > 0) continue;  // a repetition: not typed here
        const double value = 30 + 10 * (typed % 3);
        TypeIntoCell(grid_->Model().RowOfId(id), a.column, QString::number(value));
        EXPECT_EQ(Cell(id, a.column), QString::number(value, 'f', 2).toStdString()) << "row " << row << " column " << a.column;
        EXPECT_NEAR(a.of(*Cut(id)->NewAbsolutePnt3d()), value, 1e-9) << "row " << row << " column " << a.column;
        ++typed;
      }
    }
    EXPECT_GT(typed, 0);
    EXPECT_TRUE(doc_->IsModified());
    doc_->SetModifiedFlag(false);
    app_.reset();
  }
}

TEST_F(WindowEditsTest, RunawayValuesAreRefusedWithTheirRangeAndChangeNothing) {
  Start("SASH.ldt");
  const double length = doc_->m_currentBar->length;
  const size_t undo = doc_->UndoDepth();
  auto* ribbon = app_->MainFrame()->findChild<ui::CRibbonBar*>("ribbon");
  ASSERT_NE(ribbon, nullptr);
  const auto edits = ribbon->EditsOf(document::ID_LENGTH);
  ASSERT_FALSE(edits.empty());
  auto* box = edits.front()->findChild<QLineEdit*>();
  ASSERT_NE(box, nullptr);
  for (const char* text : {"999999999", "1e300", "inf", "nan"}) {
    SCOPED_TRACE(text);
    const size_t boxes = ui_->Boxes().size();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(doc_->m_currentBar->length, length);
    EXPECT_EQ(doc_->UndoDepth(), undo);
    EXPECT_FALSE(doc_->IsModified());
    ASSERT_GT(ui_->Boxes().size(), boxes);
    // The box names the range.
    EXPECT_NE(ui_->Boxes().back().text.find("30000"), std::string::npos) << ui_->Boxes().back().text;
  }
  // A length in range still goes through.
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "1234");
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc_->m_currentBar->length, 1234);
  EXPECT_TRUE(doc_->IsModified());
  doc_->SetModifiedFlag(false);

  // Grid cells: steps, a dimension and a depth far out of range are refused, the old value
  // shown again.
  const int id = grid_->Model().Rows()[0].id;
  struct Case { int column; const char* text; };
  for (const Case& c : {Case{ui::kColSteps, "99999999"}, Case{ui::kColV1, "99999999999"},
                        Case{ui::kColZFrom, "1e300"}, Case{ui::kColW, "1e300"}}) {
    SCOPED_TRACE(c.text);
    const std::string before = Cell(id, c.column);
    if (before.empty()) continue;  // a column this machining does not use
    const size_t depth = doc_->UndoDepth(), boxes = ui_->Boxes().size();
    TypeIntoCell(grid_->Model().RowOfId(id), c.column, c.text);
    EXPECT_EQ(Cell(id, c.column), before);
    EXPECT_EQ(doc_->UndoDepth(), depth);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_GT(ui_->Boxes().size(), boxes) << "the range is shown";
  }
}

bool LooksLikeKey(const QString& text) {
  return text.startsWith("IDS_") || text.startsWith("RIB_") || text.startsWith("ERR_");
}

// Every text of a menu and its submenus.
QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    texts << a->text();
    if (a->menu()) texts << MenuTexts(*a->menu());
  }
  return texts;
}

// With the shipped message file the window shows texts, never the keys naming them, and the
// grid's headers are in the program's language.
TEST_F(WindowEditsTest, MenusHeadersAndTheShortcutListShowTexts) {
  Start("JAMB.ldt");
  ASSERT_NE(cpdata->Translator, nullptr);
  grid_->setCurrentCell(0, ui::kColName);
  for (bool ordered : {false, true}) {
    doc_->m_currentBar->lavOrdinateMode = ordered ? 1 : 0;
    std::unique_ptr<QMenu> menu(grid_->MakeContextMenu(grid_));
    ASSERT_NE(menu, nullptr);
    for (const QString& t : MenuTexts(*menu)) EXPECT_FALSE(LooksLikeKey(t)) << t.toStdString();
  }
  doc_->m_currentBar->lavOrdinateMode = 0;
  for (int c = 0; c < grid_->columnCount(); ++c) {
    const QString header = grid_->horizontalHeaderItem(c)->text();
    EXPECT_FALSE(LooksLikeKey(header)) << header.toStdString();
  }
  EXPECT_EQ(grid_->horizontalHeaderItem(ui::kColZFrom)->text(), "Z from");
  ui::CKeyboardShortcutsDlg shortcuts(app_->MainFrame());
  auto* list = shortcuts.findChild<QTreeWidget*>("list");
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    EXPECT_FALSE(LooksLikeKey(list->topLevelItem(i)->text(2))) << list->topLevelItem(i)->text(2).toStdString();
}

}  // namespace
