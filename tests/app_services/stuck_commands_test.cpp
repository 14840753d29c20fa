// The commands that open a dialog, run through the real main window's command router: each
// either opens its dialog or is refused with a message, and the program is never left in a mode
// or with a flag that nothing clears.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QRadioButton>

#include "document/command_map.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/program_services.h"

namespace services_test {
namespace {

using namespace document;
using machine::ID_MODIFICA_UTENSILE;
using machine::MachineOf;

// The window's state that a dead end would change.
struct Snapshot {
  int mode;
  bool modeless;
  bool open, clear, undo;
  bool operator==(const Snapshot&) const = default;
};

class StuckCommandsTest : public ProgramTest {
 protected:
  Snapshot Now() {
    return {Doc().m_nFunction, Doc().app.modelessDialog, Enabled(57601), Enabled(ID_EDIT_CLEAR), Enabled(ID_EDIT_UNDO)};
  }
  ui::ProgramServices& Services() { return dynamic_cast<ui::ProgramServices&>(*Doc().services); }
};

TEST_F(StuckCommandsTest, RefusedDialogsLeaveModeAndFlagsAsTheyWere) {
  Start();
  ASSERT_FALSE(Doc().m_currentBar->cuts.empty());
  struct Case {
    int id;
    size_t selected;
  };
  // The tool change of one machining (32832): the program has no dialog for it yet.
  const Case cases[] = {{ID_MODIFICA_UTENSILE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SelectCuts(c.selected);
    const Snapshot before = Now();
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(Enabled(c.id));
    EXPECT_TRUE(Run(c.id));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_FALSE(Doc().app.modelessDialog);
    EXPECT_FALSE(MachineOf(Doc()).machiningEdit);
    // The user is told why nothing opened.
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_THAT(ui_->Boxes().back().text, ::testing::HasSubstr("not available"));
  }
  EXPECT_TRUE(Enabled(57601));
}

TEST_F(StuckCommandsTest, CopyAndMoveDialogsHoldTheirModeUntilTheyEnd) {
  Start();
  QBar& bar = *Doc().m_currentBar;
  // Copied along the bar: a machining at one place.
  bar.cuts[0]->position.mode = 0;
  const double original = bar.cuts[0]->position.start.offset;
  const size_t count = bar.cuts.size();
  struct Case {
    int id, mode, edit;
    bool ok;
    size_t copies;
    double moved;
  };
  // The X edit is 1404 in the move dialog, 1378 in the copy dialog (along X by an offset).
  const Case cases[] = {{ID_SPOSTA_LAV, FUNCTION_SPOSTA_LAV, 1404, false, 0, 0},
                        {ID_SPOSTA_LAV, FUNCTION_SPOSTA_LAV, 1404, true, 0, 12.5},
                        {ID_COPIA_LAV, FUNCTION_COPY_LAV, 1378, false, 0, 0},
                        {ID_COPIA_LAV, FUNCTION_COPY_LAV, 1378, true, 1, 0}};
  double moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.ok ? " OK" : " cancel"));
    SelectCuts(1);
    ASSERT_TRUE(Run(c.id));
    QDialog* dialog = Services().ModelessDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Doc().m_nFunction, c.mode);
    EXPECT_TRUE(Doc().app.modelessDialog);
    EXPECT_FALSE(Enabled(57601));  // no file opened under an open dialog
    if (c.id == ID_COPIA_LAV) dialog->findChild<QRadioButton*>("1375")->click();
    auto* x = dialog->findChild<QLineEdit*>(QString::number(c.edit));
    ASSERT_NE(x, nullptr);
    x->setText("12.5");
    if (c.ok)
      dialog->accept();
    else
      dialog->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(Services().ModelessDialog(), nullptr);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_FALSE(Doc().app.modelessDialog);
    EXPECT_TRUE(Enabled(57601));
    moved += c.moved;
    EXPECT_DOUBLE_EQ(bar.cuts[0]->position.start.offset, original + moved);
  }
  // One copy, 12.5 mm further along the bar than the machining it copies.
  ASSERT_EQ(bar.cuts.size(), count + 1);
  EXPECT_DOUBLE_EQ(bar.cuts.back()->position.start.offset, original + 12.5 + 12.5);
}

TEST_F(StuckCommandsTest, ANewDocumentClosesTheOpenDialog) {
  Start();
  SelectCuts(1);
  ASSERT_TRUE(Run(ID_SPOSTA_LAV));
  ASSERT_NE(Services().ModelessDialog(), nullptr);
  app_->OnFileNew();
  QCoreApplication::processEvents();
  EXPECT_EQ(Services().ModelessDialog(), nullptr);
  EXPECT_FALSE(Doc().app.modelessDialog);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(Enabled(57601));
}

}  // namespace
}  // namespace services_test
