// The widgets of saving: the version dialog binds its model, the auto-save timer saves on its
// tick when due.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <filesystem>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "ui/save_dialogs.h"

namespace {

namespace fs = std::filesystem;
using save_test::App;

TEST(SaveWidgets, VersionDialogShowsAndSetsTheVersion) {
  App();
  ldt_test::SampleEnvironment env("ui_save_version", false);
  cpdata->OldLdtFormat = 0;
  ui::LdtVersionDlg dialog;
  EXPECT_TRUE(dialog.Button(document::LdtVersionDialog::kTornix50)->isChecked());
  EXPECT_FALSE(dialog.Button(document::LdtVersionDialog::kTornix31)->isEnabled());
  dialog.Button(document::LdtVersionDialog::kTornix40)->click();
  EXPECT_EQ(cpdata->OldLdtFormat, 104);
  dialog.reject();
  EXPECT_EQ(cpdata->OldLdtFormat, 104);  // for the rest of the run, whatever the answer
}

TEST(SaveWidgets, AutoSaveTimerSavesOnTheDueTick) {
  App();
  ldt_test::SampleEnvironment env("ui_save_timer", false);
  CCAMDoc doc;
  doc.settings.dxfFolder = env.DxfFolder();
  doc.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(doc.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt"));
  const fs::path folder = fs::temp_directory_path() / ("ui_autosave_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  cpdata->WorkFolders.TmpFolder = (folder / "tmp").string() + "/";
  ui::AutoSaveTimer timer([&] { return &doc; }, 1, folder.string() + "/");
  int saves = 0;
  for (int tick = 1; tick <= 61; ++tick) saves += timer.Tick() ? 1 : 0;
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(fs::exists(folder / "JAMB.ldt"));
  fs::remove_all(folder);
}

}  // namespace
