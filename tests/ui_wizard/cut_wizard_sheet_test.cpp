// The machining wizard's sheet through its Qt pages: a scripted run per machining kind gives the
// machining, Cancel on any page leaves the piece as it was, and the keyboard alone completes it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include "ldt/ldt_writer.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/view_test_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "tests/ui_wizard/sheet_fixture.h"
#include "ui/cut_wizard_sheet.h"

namespace {

namespace fs = std::filesystem;
using namespace sheet_driving;

// Drives the wizard as a user would, with clicks, typed text and keys sent to the pages' named
// widgets, and judges the outcome on the document's current bar. A test opens a sheet with Start,
// checks PageName as it moves along, and ends the run with Finish, Cancel, Escape, close or Enter.
// Settle has to run between that ending and the checks that the wizard is gone. A completed run
// shows as one more cut at the back of the bar's list, a cancelled one as an unchanged saved piece
// and undo depth.
class Sheet : public SheetTest {};

TEST_F(Sheet, AScriptedRunPerKindGivesTheMachining) {
  struct Run {
    int kind;
    const char* name;
    bool repeated;
  };
  // Kind 1 comes twice: the last row places the hole through PageX as a repetition, the other two
  // type X straight on PageWHX.
  for (const Run& r : {Run{1, "HOLE", false}, Run{2, "POCKET", false}, Run{1, "HOLE", true}}) {
    SCOPED_TRACE(r.name);
    const size_t count = doc_->m_currentBar->cuts.size();
    ui::CCutWizard* s = Start(r.kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PageName(s), "PageVarLav2");
    Click(s, "Next");
    EXPECT_EQ(PageName(s), "PageDrillDef");
    Click(s, "Next");
    ASSERT_EQ(PageName(s), "PageWHX");
    Type(s, "W", "15");
    if (r.repeated) {
      Click(s, "MultipleX");
      ASSERT_EQ(PageName(s), "PageX");
      Type(s, "Start", "120");
      // On its indicator: a wide sheet stretches the button past its text.
      auto* multiple = Field<QRadioButton>(s, "Multiple");
      QTest::mouseClick(multiple, Qt::LeftButton, {}, QPoint(6, multiple->height() / 2));
      auto* mode = Field<QComboBox>(s, "Mode");
      // The entry is found by its data and not by its row, since the same 2 is expected in
      // position.mode at the end.
      mode->setCurrentIndex(mode->findData(2));
      Field<QSpinBox>(s, "Count")->setValue(3);
      Type(s, "End", "520");
    } else {
      Type(s, "X", "120");
    }
    Click(s, "Next");  // shows the position
    EXPECT_EQ(PageName(s), r.repeated ? "PageX" : "PageWHX");
    Click(s, "Next");
    ASSERT_EQ(PageName(s), "PageZ");
    Type(s, "End", "-7");
    Click(s, "Finish");
    Settle();
    EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
    // A repetition is a single cut that holds its count, so three holes add one entry just as one
    // hole does.
    ASSERT_EQ(doc_->m_currentBar->cuts.size(), count + 1);
    const QCut& c = *doc_->m_currentBar->cuts.back();
    EXPECT_EQ(c.Lav.name, r.name);
    EXPECT_DOUBLE_EQ(c.position.start.EvaluateValue(), 120);
    EXPECT_EQ(c.position.mode, r.repeated ? 2 : 0);
    if (r.repeated) EXPECT_EQ(c.position.count, 3);
    EXPECT_DOUBLE_EQ(c.depthRepeat.endV.EvaluateValue(), -7);
    EXPECT_EQ(c.tools[0].name, "D8");
    EXPECT_DOUBLE_EQ(c.offsetW.EvaluateValue(), 15);
  }
}

TEST_F(Sheet, CancelOnEveryPageLeavesThePieceByteIdentical) {
  const std::string original = Saved();
  const size_t undo = doc_->UndoDepth();
  for (int page = 0; page < 5; ++page) {
    for (const char* how : {"button", "escape", "close"}) {
      SCOPED_TRACE(std::to_string(page) + " " + how);
      ui::CCutWizard* s = Start(1);
      ASSERT_NE(s, nullptr);
      for (int i = 0; i < page; ++i) Click(s, "Next");
      // Escape goes to the focused widget when there is one, as a real key press would, so a field
      // that kept the key to itself would fail the test.
      if (std::string(how) == "button") Click(s, "Cancel");
      else if (std::string(how) == "escape") QTest::keyClick(s->focusWidget() ? s->focusWidget() : s, Qt::Key_Escape);
      else s->close();
      Settle();
      EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
      EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
      EXPECT_EQ(doc_->UndoDepth(), undo);
      EXPECT_TRUE(Saved() == original);
    }
  }
}

TEST_F(Sheet, TheKeyboardAloneCompletesTheWizard) {
  const size_t count = doc_->m_currentBar->cuts.size();
  ui::CCutWizard* s = Start(2);
  ASSERT_NE(s, nullptr);
  // The focus is looked up at each press, so a page that opens with no suitable widget focused
  // breaks the run.
  auto enter = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
  enter();
  ASSERT_EQ(PageName(s), "PageDrillDef");
  enter();
  ASSERT_EQ(PageName(s), "PageWHX");
  // W has the focus; Tab goes on to H, then to X.
  ASSERT_EQ(QApplication::focusWidget(), Field<QLineEdit>(s, "W"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // X is the edit of its combo of choices.
  ASSERT_TRUE(QApplication::focusWidget() == Field<QLineEdit>(s, "X") ||
              QApplication::focusWidget() == Field<QLineEdit>(s, "X")->parentWidget());
  // The old text is not cleared: entering a line edit by Tab selects it, so the digits replace it
  // and X becomes exactly 333.
  QTest::keyClicks(QApplication::focusWidget(), "333");
  enter();  // applied and shown
  enter();
  ASSERT_EQ(PageName(s), "PageZ");
  ASSERT_EQ(QApplication::focusWidget(), Field<QLineEdit>(s, "Start"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Field<QLineEdit>(s, "End"));
  enter();
  ASSERT_EQ(PageName(s), "PageY");
  enter();  // the last page: Enter finishes
  Settle();
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), count + 1);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->cuts.back()->position.start.EvaluateValue(), 333);
}

}  // namespace
