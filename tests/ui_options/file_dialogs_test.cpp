// The file dialogs: the completion of a name typed without extension from the current filter's
// extensions (a table of cases on a small folder), and the dialog doing it when the user
// confirms a name; the DXF dialog's preview follows the file chosen and clears on a new folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/ui_service.h"
#include "tests/ui_options/test_app.h"
#include "ui/controls/dxf_outline_static.h"
#include "ui/controls/file_dialogs.h"

namespace {

namespace fs = std::filesystem;

TEST(FileDialogs, CompletionOfATypedName) {
  const std::set<std::string> files = {"/w/JAMB.ldt", "/w/SASH.zud", "/w/SASH", "/w/v1.2/PLAIN.ldt", "/w/BOTH.ldt",
                                       "/w/BOTH.zud"};
  const auto exists = [&](const std::string& p) { return files.count(p) != 0; };
  struct Case {
    const char* typed;
    const char* patterns;
    bool mustExist;
    const char* expected;  // nullptr: refused, the dialog stays
  };
  const Case cases[] = {
      {"/w/JAMB", "*.ldt;*.zud", true, "/w/JAMB.ldt"},
      {"/w/JAMB", "*.ldt *.zud", true, "/w/JAMB.ldt"},      // the Qt form of the list
      {"/w/BOTH", "*.zud;*.ldt", true, "/w/BOTH.zud"},      // the first pattern that names a file
      {"/w/SASH", "*.ldt;*.zud", true, "/w/SASH"},          // an existing file as typed
      {"/w/JAMB", "*.*;*.ldt", true, "/w/JAMB.ldt"},        // "*.*" is never tried
      {"/w/JAMB.dxf", "*.ldt", true, nullptr},              // its own extension, no such file
      {"/w/JAMB.dxf", "*.ldt", false, nullptr},
      {"/w/v1.2/PLAIN", "*.ldt", true, "/w/v1.2/PLAIN.ldt"},  // a dot in a folder is no extension
      {"/w/NONE", "*.ldt;*.zud", true, nullptr},
      {"/w/NONE", "*.ldt;*.zud", false, "/w/NONE"},
      {"/w/JAMB", "*.*", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.patterns);
    const auto got = ui::CompleteTypedName(c.typed, c.patterns, c.mustExist, exists);
    if (c.expected) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.expected);
    } else {
      EXPECT_FALSE(got.has_value());
    }
  }
}

class FileDialogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    options_test::App();
    dir_ = fs::temp_directory_path() / ("file_dialogs_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "JAMB.ldt") << "x";
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    std::ofstream(dir_ / "L.dxf") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
  }
  void TearDown() override {
    scoped_.reset();
    fs::remove_all(dir_);
  }
  QString Dir() const { return QString::fromStdString(dir_.string()); }
  fs::path dir_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
};

TEST_F(FileDialogFolder, ANameTypedWithoutExtensionIsCompleted) {
  ui::CMultiExtFilterFileDialog dialog(nullptr, "open", Dir(), "Tornix Files (*.ldt *.zud)", true);
  dialog.show();
  dialog.selectFile(Dir() + "/MISSING");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());  // no such file: the dialog stays
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes().back().text.rfind("IDS_FILE_NOT_FOUND\n", 0), 0u);
  dialog.selectFile(Dir() + "/JAMB.dxf");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());  // its own extension: refused without a word
  EXPECT_EQ(ui_->Boxes().size(), 1u);
  dialog.selectFile(Dir() + "/JAMB");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(dialog.selectedFiles().size(), 1);
  EXPECT_EQ(dialog.selectedFiles().front(), Dir() + "/JAMB.ldt");
}

TEST_F(FileDialogFolder, ThePreviewFollowsTheFileAndClearsOnANewFolder) {
  ui::CPreviewFileDlg dialog(nullptr, "dxf", Dir(), "DXF file (*.dxf)");
  dialog.show();
  emit dialog.currentChanged(Dir() + "/L.dxf");
  EXPECT_EQ(dialog.Preview()->Path(), dir_.string() + "/L.dxf");
  emit dialog.directoryEntered(Dir() + "/sub");
  EXPECT_TRUE(dialog.Preview()->Path().empty());
  dialog.SetPreviewEnabled(false);
  emit dialog.currentChanged(Dir() + "/L.dxf");
  EXPECT_TRUE(dialog.Preview()->Path().empty());
}

}  // namespace
