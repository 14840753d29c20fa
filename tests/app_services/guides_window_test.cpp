// The reference guide commands from the real main window's ribbon: each opens its dialog, the
// dialog's first OK applies and relabels the button, the second one adds the guide and ends the
// mode; Cancel leaves the piece as it was.
#include <gmock/gmock.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/messages.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "tests/app_services/services_support.h"
#include "ui/guide_dialogs.h"
#include "ui/program_services.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_availability.h"

namespace services_test {
namespace {

using namespace document;

// The tests drive the commands as a user would: a ribbon button opens a modeless dialog, its
// controls are found by their numeric ids, and the document's function mode and object counts show
// what the command did. Events are processed after each step, before the result is read.
class GuidesWindowTest : public ProgramTest {
 protected:
  // The cast to a reference throws if the document runs on any other kind of services.
  ui::ProgramServices& Services() { return dynamic_cast<ui::ProgramServices&>(*Doc().services); }
  // Clicks the ribbon button of `id`; the dialog it opened.
  QDialog* Click(int id) {
    EXPECT_TRUE(ui::CommandShown(id)) << id;
    const auto actions = ribbon_->ActionsOf(id);
    EXPECT_FALSE(actions.empty()) << id;
    // EXPECT does not stop the function, so an empty list has to be left here before its first
    // entry is used.
    if (actions.empty()) return nullptr;
    EXPECT_TRUE(actions[0]->isEnabled()) << id;
    actions[0]->trigger();
    QCoreApplication::processEvents();
    // Null when no dialog is open, so callers check the result before using it.
    return Services().ModelessDialog();
  }
  size_t Count(int type) {
    return std::count_if(Doc().m_currentBar->objects.begin(), Doc().m_currentBar->objects.end(),
                         [type](const CyberSpace* o) { return o->GetType() == type; });
  }
  template <class T>
  T* Child(QDialog* d, int id) {
    // The controls carry their id as object name, in decimal digits; the result is null when the
    // name or the type does not match.
    return d->findChild<T*>(QString::number(id));
  }
};

TEST_F(GuidesWindowTest, GuidesInYAndXFromTheRibbon) {
  Start();
  for (int id : {ID_GUIDA_ORIZZONTALE, ID_GUIDA_VERTICALE}) {
    SCOPED_TRACE(id);
    const bool y = id == ID_GUIDA_ORIZZONTALE;
    // Taken anew in each pass, because the first pass leaves its guide on the piece.
    const size_t guides = Count(OT_QRLINE);
    // Cancel first: nothing stays.
    QDialog* dialog = Click(id);
    ASSERT_NE(qobject_cast<ui::CRlineDialog*>(dialog), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Doc().m_nFunction, y ? FUNCTION_RLINE_H : FUNCTION_RLINE_V);
    // This command is disabled as long as the mode lasts and is enabled again once the guide is
    // finished, as checked at the end of the pass.
    EXPECT_FALSE(Enabled(57601));
    dialog->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(Services().ModelessDialog(), nullptr);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(Count(OT_QRLINE), guides);
    // Then a positioned guide: OK applies, OK again finishes.
    dialog = Click(id);
    ASSERT_NE(dialog, nullptr);
    // The value box depends on the direction: 1574 for the horizontal command, 1570 for the
    // vertical one.
    auto* value = Child<QLineEdit>(dialog, y ? 1574 : 1570);
    auto* ok = Child<QPushButton>(dialog, 1);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), ">>");
    value->setText("35");
    ok->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::FromQt(ok->text()), GetMessageText("IDS_FINE"));
    // The first OK keeps the same dialog open; only its button text has changed.
    EXPECT_EQ(Services().ModelessDialog(), dialog);
    ok->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Services().ModelessDialog(), nullptr);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    // Two clicks on OK must still give a single guide.
    ASSERT_EQ(Count(OT_QRLINE), guides + 1);
    EXPECT_TRUE(Enabled(57601));
  }
}

TEST_F(GuidesWindowTest, NamedGuideAsksForItsName) {
  Start();
  QDialog* dialog = Click(ID_GUIDA_VERTICALE);
  ASSERT_NE(dialog, nullptr);
  // This choice disables the value box 1570 and enables 1569, which the test leaves unfilled so
  // that OK is refused.
  Child<QRadioButton>(dialog, 1573)->click();
  EXPECT_FALSE(Child<QLineEdit>(dialog, 1570)->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(dialog, 1569)->isEnabled());
  Child<QLineEdit>(dialog, 1571)->setText("20");
  // Counted just before OK, so that exactly one new message box can be put down to that click.
  const size_t boxes = ui_->Boxes().size();
  Child<QPushButton>(dialog, 1)->click();
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_RICHIESTO_PROMPT"));
  // The refusal neither closes the dialog nor ends the mode; that takes the reject below.
  EXPECT_EQ(Services().ModelessDialog(), dialog);
  dialog->reject();
  QCoreApplication::processEvents();
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

TEST_F(GuidesWindowTest, FreeGuideFromTheRibbon) {
  Start();
  QDialog* dialog = Click(ID_GUIDA_LIBERA);
  ASSERT_NE(qobject_cast<ui::CRlineWizardAbs*>(dialog), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_RLINE_A);
  // The type was already checked by the assertion above, so a static cast is enough.
  auto* wizard = static_cast<ui::CRlineWizardAbs*>(dialog);
  wizard->Edit(1)->setText("0");
  wizard->Edit(2)->setText("10");
  wizard->Edit(3)->setText("30");
  wizard->Edit(4)->setText("10");
  dialog->accept();
  QCoreApplication::processEvents();
  EXPECT_EQ(Services().ModelessDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  // These guides have a type of their own, apart from OT_QRLINE, and the exact count of one relies
  // on the loaded piece having none.
  EXPECT_EQ(Count(OT_QRLINEABS), 1u);
}

}  // namespace
}  // namespace services_test
