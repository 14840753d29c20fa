// The companion libraries found and bound by name; the temporary folder of the user.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>

#include "app/library_bindings.h"
#include "core/runtime_data.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class BindingsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    data_ = std::make_unique<CTornixRuntimeData>(ProgramFolder(), (prog_ / "Tornix.INI").string());
    cpdata = data_.get();
  }
  void TearDown() override {
    cpdata = nullptr;
    data_.reset();
    AppFixture::TearDown();
  }
  // The design product's INI in the Windows folder, naming the folder of the library.
  void InstallQvPro(const std::string& folder) {
    WriteFile(platform::WindowsFolder() / "QV_PRO.INI", "[SYSTEM]\r\nSTART_PATH=" + folder + "\r\n");
    platform::IniClearCache();
  }
  std::unique_ptr<CTornixRuntimeData> data_;
};

TEST_F(BindingsTest, QvpDalFoundThroughTheDesignProductsIni) {
  cpdata->QvProDoNotConnect = 1;
  InstallQvPro(platform::ProgramFolder().string());
  BindQVPDAL(*cpdata);
  EXPECT_FALSE(cpdata->dal.Module);  // not even looked for

  cpdata->QvProDoNotConnect = 0;
  BindQVPDAL(*cpdata);
  ASSERT_TRUE(cpdata->dal.Module);
  EXPECT_TRUE(QvpDalUsable(*cpdata));
  EXPECT_EQ(cpdata->dal.Entries.size(), QvpDalEntryNames().size());
  EXPECT_EQ(cpdata->dal.State, -1);
  auto* module = cpdata->dal.Module.get();
  BindQVPDAL(*cpdata);  // loaded already: nothing happens
  EXPECT_EQ(cpdata->dal.Module.get(), module);
}

TEST_F(BindingsTest, QvpDalMissing) {
  // A custom installation whose INI is missing falls back to QV_PRO.INI, here without a path.
  platform::IniWriteString(cpdata->IniPath, "QVPRO", "CUSTOM_INSTALLATION", "1");
  platform::IniWriteString(cpdata->IniPath, "QVPRO", "QV_PRO_INI_PATH", (root_ / "none.ini").string());
  InstallQvPro("");
  BindQVPDAL(*cpdata);
  EXPECT_FALSE(cpdata->dal.Module);
  EXPECT_FALSE(QvpDalUsable(*cpdata));
  EXPECT_EQ(cpdata->QvProCustomInstallation, 1);
}

TEST_F(BindingsTest, ToolLibrary) {
  EXPECT_TRUE(BindToolLibrary(*cpdata));
  EXPECT_TRUE(cpdata->ToolLibrary.Module);
  EXPECT_NE(cpdata->ToolLibrary.Entries["CheckToolEx2"], nullptr);
  EXPECT_NE(cpdata->ToolLibrary.Entries["GetBestTool"], nullptr);
  EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(BindingsTest, VariableTemporaryFolders) {
  const fs::path base = root_ / "data" / "Brevanta" / "Tornix";
  EXPECT_EQ(SetupTempFolder(*cpdata), (base / "~TMP").string() + "/");
  cpdata->UseVariableTmpFolder = 1;
  // ~TMP0 is written today (another instance): ~TMP1, new.
  fs::create_directories(base / "~TMP0");
  EXPECT_EQ(SetupTempFolder(*cpdata), (base / "~TMP1").string() + "/");
  // A folder of an earlier day is emptied and used again.
  WriteFile(base / "~TMP0" / "old.ldt", "x");
  fs::last_write_time(base / "~TMP0", fs::file_time_type::clock::now() - std::chrono::hours(48));
  EXPECT_EQ(SetupTempFolder(*cpdata), (base / "~TMP0").string() + "/");
  EXPECT_FALSE(fs::exists(base / "~TMP0" / "old.ldt"));
}

}  // namespace
}  // namespace app_test
