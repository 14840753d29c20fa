// The main window runs the auto-save: its one-second timer lives on the UI thread, and a due tick
// saves the document the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <filesystem>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "platform/ini.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/save_dialogs.h"
#include "ui/shell_document.h"

namespace {

namespace fs = std::filesystem;
using save_test::App;

TEST(MainFrameAutoSave, TheWindowStartsTheTimerWhenTheSettingsAskAndSavesWhatItShows) {
  App();
  ldt_test::SampleEnvironment env("ui_frame_autosave", false);
  // The process id keeps test programs running side by side apart, and the folder is cleared first
  // in case an earlier run left files under the same name.
  const fs::path folder = fs::temp_directory_path() / ("ui_frame_autosave_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  cpdata->WorkFolders.TmpFolder = (folder / "tmp").string() + "/";
  cpdata->AutoSaveFolder = (folder / "AutoSave").string() + "/";
  cpdata->AutoSaveMinutes = 1;

  // The setting is read while the window is built: with it off, no auto-saver is made. It
  // therefore has to be switched on before the second window is constructed.
  cpdata->AutoSaveEnabled = false;
  EXPECT_EQ(ui::CMainFrame({}).AutoSaver(), nullptr);

  cpdata->AutoSaveEnabled = true;
  ui::CMainFrame frame({});
  ASSERT_NE(frame.AutoSaver(), nullptr);
  EXPECT_TRUE(frame.AutoSaver()->Running());
  // The ticks below are called by hand, so the test does not have to wait out the minute.
  EXPECT_EQ(frame.AutoSaver()->thread(), QThread::currentThread());
  // Nothing shown yet: the ticks pass without a save.
  for (int tick = 1; tick <= 61; ++tick) EXPECT_FALSE(frame.AutoSaver()->Tick());

  auto shown = ui::MakeCamShellDocument();
  shown->Doc()->settings.dxfFolder = env.DxfFolder();
  shown->Doc()->m_tools = ldt_test::OneTool();
  ASSERT_TRUE(shown->OpenFile(ldt_test::SamplesDir() + "/pieces/JAMB.ldt", nullptr));
  frame.SetDocument(shown.get());
  int saves = 0;
  // 61 one-second ticks cover the one-minute interval, and exactly one of them may report a save.
  for (int tick = 1; tick <= 61; ++tick) saves += frame.AutoSaver()->Tick() ? 1 : 0;
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(fs::exists(folder / "AutoSave" / "JAMB.ldt"));
  // The document was created after the window and so is destroyed before it; the window must let
  // go of it first.
  frame.SetDocument(nullptr);
  fs::remove_all(folder);
}

// The ribbon of the main window reaches the print and the LDT repair, each offered by its rule.
TEST(MainFrameAutoSave, TheRibbonOffersThePrintAndTheRepairByTheirRules) {
  App();
  ldt_test::SampleEnvironment env("ui_frame_ribbon", false);
  cpdata->AutoSaveEnabled = false;
  ui::CMainFrame frame({});
  // The ribbon can be looked up by its object name only once the docking windows are made.
  ASSERT_TRUE(frame.CreateDockingWindows());
  auto* ribbon = frame.findChild<ui::CRibbonBar*>("ribbon");
  ASSERT_NE(ribbon, nullptr);
  auto shown = ui::MakeCamShellDocument();
  CCAMDoc& doc = *shown->Doc();
  doc.settings.dxfFolder = env.DxfFolder();
  doc.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(shown->OpenFile(ldt_test::SamplesDir() + "/pieces/JAMB.ldt", nullptr));
  frame.SetDocument(shown.get());
  // Both commands are refused for a document with unsaved changes, so the flag is cleared to let
  // the other conditions show.
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(ribbon->Router().State(&doc, 57607).enabled);
  EXPECT_FALSE(ribbon->Router().State(&doc, 1557).enabled);  // no repair code configured
  // Written while the ribbon is already up: the next State call has to see the new code without
  // the window being rebuilt.
  platform::IniWriteString(cpdata->IniPath, "GENERAL", "REPAIR_ACCESS_HASH", ui::AccessCode::NewHash("1234"));
  EXPECT_TRUE(ribbon->Router().State(&doc, 1557).enabled);
  // The code stays configured, so the unsaved change alone turns the repair off again.
  doc.SetModifiedFlag(true);
  EXPECT_FALSE(ribbon->Router().State(&doc, 57607).enabled);
  EXPECT_FALSE(ribbon->Router().State(&doc, 1557).enabled);
  frame.SetDocument(nullptr);
}

}  // namespace
