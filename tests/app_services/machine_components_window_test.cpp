// The machine-components dialog from the options sheet of the program's main window (machine
// page, button 1429): its preview draws on the program's display, OK writes Machine.ini; and the
// reset of the saved dialog places lays the floating list panes out again.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "tests/app_services/services_support.h"
#include "ui/controls/gl_static_control.h"
#include "ui/list_pane_place.h"
#include "ui/machine_components_dlg.h"
#include "ui/options_sheet.h"

namespace services_test {
namespace {

// Runs `act` on the next modal window of type T once it is the active one.
template <class T>
void WhenModalOf(std::function<void(T&)> act) {
  QTimer::singleShot(10, [act] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w) return WhenModalOf<T>(act);
    act(*w);
  });
}

class MachineComponentsWindowTest : public ProgramTest {
 protected:
  // The ribbon's options command with `act` on its sheet; the sheet is cancelled afterwards.
  void OnSheet(std::function<void(ui::CPreferenzeSheet&)> act) {
    const std::vector<QAction*> actions = ribbon_->ActionsOf(32841);
    ASSERT_FALSE(actions.empty());
    bool opened = false;
    WhenModalOf<ui::CPreferenzeSheet>([&](ui::CPreferenzeSheet& sheet) {
      opened = true;
      act(sheet);
      if (sheet.isVisible()) sheet.reject();
    });
    actions.front()->trigger();
    EXPECT_TRUE(opened);
  }
};

TEST_F(MachineComponentsWindowTest, TheMachinePageOpensTheComponentsDialog) {
  Start();
  cpdata->EnableEditMachineini = 1;
  const std::string ini = platform::AppendBackslash(cpdata->WorkFolders.MachineFolder) + "Machine.ini";
  ASSERT_TRUE(std::filesystem::exists(platform::ToHostPath(ini)));
  bool shown = false, drawn = false;
  OnSheet([&](ui::CPreferenzeSheet& sheet) {
    ui::COptionsPage* page = sheet.PageOf("IDS_CONFMACCHINA");
    ASSERT_NE(page, nullptr);
    sheet.Tabs()->setCurrentWidget(page);
    auto* button = page->findChild<QPushButton*>("1429");
    ASSERT_NE(button, nullptr);
    WhenModalOf<ui::CComponenteDlg>([&](ui::CComponenteDlg& dialog) {
      shown = true;
      // The preview draws: the holder changes the picture of the empty view.
      dialog.Edit(0)->setText("none.dxf");
      dialog.PreviewRadio(0)->click();
      QApplication::processEvents();
      const QImage empty = dialog.Preview()->grabFramebuffer();
      dialog.Holders()->activated(3);
      QApplication::processEvents();
      const QImage holder = dialog.Preview()->grabFramebuffer();
      drawn = !empty.isNull() && empty.size() == holder.size() && empty != holder;
      dialog.Holders()->activated(5);
      dialog.Edit(4)->setText("Base.dxf");
      ui_->QueueAnswer(platform::IDYES);
      dialog.findChild<QPushButton*>("OK")->click();
    });
    button->click();
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(ReadIniInt(ini, "GENERAL", "IDTOOLHOLDER", 0), 6);
  EXPECT_EQ(ReadIniString(ini, "GENERAL", "DXF_BASE", ""), "Base.dxf");
  EXPECT_EQ(ReadIniString(ini, "GENERAL", "DRILL1", ""), "none.dxf");
  EXPECT_TRUE(std::filesystem::exists(
      platform::ToHostPath(platform::AppendBackslash(cpdata->WorkFolders.MachineFolder) + "Machine.bak")));
}

TEST_F(MachineComponentsWindowTest, ResettingTheSavedPlacesFloatsTheListPanesAtTheirPlaces) {
  Start();
  ui::CMainFrame& frame = *app_->MainFrame();
  ASSERT_TRUE(Run(33014));  // the parameter list pane
  auto* pane = frame.findChild<QDockWidget*>("paramListPane");
  ASSERT_NE(pane, nullptr);
  pane->setGeometry(pane->geometry().translated(200, 120));
  ASSERT_NE(pane->geometry(), ui::DefaultListPaneRect(frame, 0));
  OnSheet([&](ui::CPreferenzeSheet& sheet) {
    ui::COptionsPage* page = sheet.PageOf("IDS_INTERFACCIA_UTENTE");
    sheet.Tabs()->setCurrentWidget(page);
    page->findChild<QPushButton*>("1001")->click();
  });
  EXPECT_TRUE(pane->isFloating());
  EXPECT_EQ(pane->geometry(), ui::DefaultListPaneRect(frame, 0));
  EXPECT_EQ(ReadIniString(cpdata->IniPath, "DLGMOVEG0", "HORIZ_POS", ""), "-999999");
}

}  // namespace
}  // namespace services_test
