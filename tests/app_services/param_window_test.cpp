// The piece parameters from the real main window: the ribbon opens the parameter pane, the
// pane's editor changes a formula and the bound machinings follow after a save and a reopen,
// each applied change is one undo step; the function list and the table export are reached
// from the window too.
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

#include "core/messages.h"
#include "document/params/param_table_file.h"
#include "model/params/param_model.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/param_function_list_dlg.h"
#include "ui/param_list_pane.h"
#include "ui/ribbon_availability.h"

namespace services_test {
namespace {

class ParamWindowTest : public ProgramTest {
 protected:
  ui::CCAMParamListPane* ShowPane() {
    EXPECT_TRUE(ui::CommandShown(33014));
    const auto actions = ribbon_->ActionsOf(33014);
    EXPECT_FALSE(actions.empty());
    if (actions.empty()) return nullptr;
    EXPECT_TRUE(actions[0]->isEnabled());
    actions[0]->trigger();
    QCoreApplication::processEvents();
    auto* dock = app_->MainFrame()->findChild<QDockWidget*>("paramListPane");
    EXPECT_NE(dock, nullptr);
    if (!dock) return nullptr;
    EXPECT_TRUE(dock->isVisible());
    return qobject_cast<ui::CCAMParamListPane*>(dock->widget());
  }
  static QLineEdit* OpenEditor(QTableWidget* list) {
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Types `text` into a cell through the list's own editor (the one the pane opened, if any).
  void Type(ui::CCAMParamListPane& pane, int row, int column, const QString& text) {
    QTableWidget* list = pane.List();
    if (!OpenEditor(list) || list->currentRow() != row || list->currentColumn() != column) {
      if (QLineEdit* open = OpenEditor(list)) emit list->itemDelegate()->closeEditor(open);
      list->setCurrentCell(row, column);
      list->editItem(list->item(row, column));
      QCoreApplication::processEvents();
    }
    QLineEdit* editor = OpenEditor(list);
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    emit list->itemDelegate()->commitData(editor);
    emit list->itemDelegate()->closeEditor(editor);
    QCoreApplication::processEvents();
  }
  void Tool(ui::CCAMParamListPane& pane, int id) {
    auto* a = pane.Tools()->findChild<QAction*>(QString("param%1").arg(id));
    ASSERT_NE(a, nullptr) << id;
    a->trigger();
    QCoreApplication::processEvents();
  }
  double X(int cut) { return Doc().m_currentBar->cuts[cut]->position.start.EvaluateValue(0); }
};

TEST_F(ParamWindowTest, MachiningsFollowTheParameterEditedInThePane) {
  Start("SASH");
  ui::CCAMParamListPane* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->List()->rowCount(), 0);
  // A new parameter through the toolbar, named and given a formula in its cells.
  Tool(*pane, ui::CCAMParamListPane::kAdd);
  ASSERT_EQ(pane->List()->rowCount(), 1);
  Type(*pane, 0, CAMParam::kColName, "Pos");
  Type(*pane, 0, CAMParam::kColContent, "MAX/4");
  QBar& bar = *Doc().m_currentBar;
  ASSERT_EQ(bar.params.Size(), 1u);
  EXPECT_EQ(bar.params.At(0).Name, "Pos");
  ASSERT_GE(bar.cuts.size(), 2u);
  ASSERT_EQ(bar.cuts[0]->position.start.SetFromText("[Pos]", false), 0);
  ASSERT_EQ(bar.cuts[1]->position.start.SetFromText("[Pos]+100", false), 0);
  const double length = bar.length;

  const std::string piece = (prog_ / "Ldt" / "BOUND.ldt").string();
  ASSERT_TRUE(Doc().SaveCurrentPieceTo(piece));
  ASSERT_TRUE(Doc().OnOpenDocument(piece));
  pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->List()->rowCount(), 1);
  EXPECT_EQ(pane->List()->item(0, CAMParam::kColCutRefs)->text(), "1;2");
  EXPECT_DOUBLE_EQ(X(0), length / 4);
  EXPECT_DOUBLE_EQ(X(1), length / 4 + 100);

  const size_t undo = Doc().UndoDepth();
  Type(*pane, 0, CAMParam::kColContent, "MAX/2 - 50");
  EXPECT_DOUBLE_EQ(X(0), length / 2 - 50);
  EXPECT_DOUBLE_EQ(X(1), length / 2 + 50);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  // A formula that does not compile stays in the pane; the piece keeps its table.
  Type(*pane, 0, CAMParam::kColContent, "Nope*2");
  EXPECT_EQ(pane->List()->item(0, CAMParam::kColStatus)->text().toStdString(), GetMessageText("IDS_PARAM_FORMULA_ERROR"));
  EXPECT_DOUBLE_EQ(X(0), length / 2 - 50);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  // Undo gives the positions of before, and the pane shows the table of before.
  Doc().Undo(true);
  Doc().UpdateAllViewsEx(nullptr, 0);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(X(0), length / 4);
  EXPECT_EQ(pane->List()->item(0, CAMParam::kColContent)->text(), "MAX/4");
}

TEST_F(ParamWindowTest, FunctionListAndTableExportFromTheWindow) {
  Start("SASH");
  CAMParam::AppendNewParameter(Doc().m_currentBar->params, "W", "WMID");
  ui::CCAMParamListPane* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  int rows = -1;
  bool idShown = true;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ui::CCAMParamFunctionListDlg*>(w);
    if (dialog) {
      rows = dialog->List()->rowCount();
      idShown = !dialog->List()->isColumnHidden(0);
      dialog->findChild<QPushButton*>("ok")->click();
    }
  });
  Tool(*pane, ui::CCAMParamListPane::kFunctionList);
  EXPECT_EQ(rows, 24);
  EXPECT_FALSE(idShown);

  // Down on the last row adds a parameter after the question; Delete takes it away again.
  auto press = [&](Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(pane->List(), &event);
    QCoreApplication::processEvents();
  };
  pane->List()->selectRow(0);
  ui_->QueueAnswer(platform::IDYES);
  press(Qt::Key_Down);
  ASSERT_EQ(pane->List()->rowCount(), 2);
  EXPECT_EQ(pane->List()->item(1, CAMParam::kColName)->text(), "Param0");
  EXPECT_EQ(Doc().m_currentBar->params.Size(), 1u);  // its empty formula does not compile yet
  // Its name is being edited; Up stores it and edits the same column one row higher.
  QLineEdit* editor = OpenEditor(pane->List());
  ASSERT_NE(editor, nullptr);
  editor->setText("Q");
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QCoreApplication::sendEvent(editor, &up);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->List()->item(1, CAMParam::kColName)->text(), "Q");
  EXPECT_EQ(pane->List()->currentRow(), 0);
  ASSERT_NE(OpenEditor(pane->List()), nullptr);
  emit pane->List()->itemDelegate()->closeEditor(OpenEditor(pane->List()));
  pane->List()->selectRow(1);
  ui_->QueueAnswer(platform::IDYES);
  press(Qt::Key_Delete);
  EXPECT_EQ(pane->List()->rowCount(), 1);

  const std::string file = (prog_ / "exported.xml").string();
  ui_->QueueFile(file);
  ASSERT_TRUE(ui::CommandShown(1418));
  ASSERT_TRUE(Run(1418));
  CAMParam::CParamTable back;
  ASSERT_TRUE(CAMParam::LoadParamTableFile(back, file, false));
  ASSERT_EQ(back.Size(), 1u);
  EXPECT_EQ(back.At(0).Formula, "WMID");

  // The import of a table: nothing uses W, so the file's parameters replace it.
  CAMParam::CParamTable other;
  CAMParam::AppendNewParameter(other, "Z", "HMID");
  const std::string in = (prog_ / "imported.xml").string();
  ASSERT_TRUE(CAMParam::SaveParamTableFile(other, in));
  ui_->QueueFile(in);
  const size_t undo = Doc().UndoDepth();
  ASSERT_TRUE(ui::CommandShown(1417));
  ASSERT_TRUE(Run(1417));
  ASSERT_EQ(Doc().m_currentBar->params.Size(), 1u);
  EXPECT_EQ(Doc().m_currentBar->params.At(0).Name, "Z");
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->List()->item(0, CAMParam::kColName)->text(), "Z");
}

}  // namespace
}  // namespace services_test
