// The tool change of several machinings through the program's window: the ribbon command opens
// the multiple-tool dialog, the chosen tool and speeds go on the selected holes as one undo step.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include "document/command_map.h"
#include "ldt/ldt_writer.h"
#include "ldt/qutensile.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/multi_tool_dlg.h"

namespace services_test {
namespace {

// Drives the tool change command on two selected holes and checks both the result and its undo.
// The fixture puts holes and a mill straight into the open document, and the encoded piece serves
// as the before and after picture. The dialog is answered by a callback that must be registered
// before the command runs, since the command blocks while the dialog is up.
class ToolChangeWindowTest : public ProgramTest {
 protected:
  QCut* Hole(double d) {
    QBar& bar = *Doc().m_currentBar;
    auto* c = new QCut(&bar, std::string(TORNIX_SOURCE_DIR) + "/samples/lav/HOLE.LAV");
    c->Lav.kind = 1;
    (*c->Lav.params)[0].value = d;
    // Evaluated only after the first parameter holds d, so the evaluation works from that value.
    c->EvaluateLav(0);
    bar.AddCut(c);
    return c;
  }
  void AddMill(const char* name, double d) {
    auto t = std::make_unique<QUtensile>(&Doc());
    t->name = name, t->kind = 0, t->totalLength = 90, t->angleHead = "None";
    t->AddSection(d, 30, QUtensile::kCutting);
    Doc().m_tools.push_back(std::move(t));
  }
  std::string Bytes() {
    std::string b;
    EXPECT_TRUE(ldt::EncodeLDT(*Doc().m_currentBar, b));
    return b;
  }
};

TEST_F(ToolChangeWindowTest, ChosenToolAndSpeedsGoOnTheHoles) {
  Start("SASH");
  QCut* a = Hole(20);
  QCut* b = Hole(20);
  a->alpha = b->alpha = 90, a->beta = b->beta = 0;
  AddMill("MILL10", 10);
  // Taken after the angles are set, so a later difference can come only from the command.
  const std::string before = Bytes();
  Doc().m_selection = {a, b};
  ASSERT_TRUE(Enabled(machine::ID_MODIFICA_UTENSILE));
  // Stays -1 if the expected dialog never appears, which fails the row check below.
  int rows = -1;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<ui::CMultiDrillDef*>(w);
    if (!d) return qobject_cast<QDialog*>(w)->reject();
    rows = d->List()->topLevelItemCount();
    const auto found = d->List()->findItems("MILL10", Qt::MatchExactly);
    if (found.isEmpty()) return d->reject();
    d->List()->setCurrentItem(found.front());
    // A percentage is stored negated: "50%" ends as speedRot -50, while the plain "12" below
    // becomes speedAsp 120.
    d->Speed(0)->setText("50%");
    d->Speed(1)->setText("12");
    d->Speed(3)->setText("3.1");
    d->accept();
  });
  ASSERT_TRUE(Run(machine::ID_MODIFICA_UTENSILE));
  EXPECT_GE(rows, 1);
  for (QCut* c : {a, b}) {
    ASSERT_EQ(c->toolCount, 1);
    EXPECT_EQ(c->tools[0].name, "MILL10");
    EXPECT_EQ(c->speedRot, -50);
    EXPECT_EQ(c->speedAsp, 120);
    EXPECT_EQ(c->freqRefr, 3);
    EXPECT_EQ(c->freqRefrFlag, 1);
  }
  // One undo must restore both holes, tool and speeds together.
  ASSERT_TRUE(Run(document::ID_EDIT_UNDO));
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace services_test
