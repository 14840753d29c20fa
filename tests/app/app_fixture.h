#pragma once
// A private machine for the program: a data root with the sample configuration installed the
// way the run command installs it (the program copied into C:\Tornix\, its libraries linked
// beside it), and private user folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cam_app.h"
#include "platform/ui_service.h"

namespace app_test {

namespace fs = std::filesystem;

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The application object on the installed program folder, with a scripted UI service.
  std::unique_ptr<CCAMApp> Make(bool showWindow = false, std::function<void(ui::CMainFrame&)> frameCreated = {});
  std::string ProgramFolder() const { return prog_.string() + "/"; }
  std::string Log() const;  // Tornix.log, CR removed
  void Remove(const fs::path& p);
  void WriteFile(const fs::path& p, const std::string& text);
  static std::string ReadText(const fs::path& p);

  // The installed program, run as its own process (offscreen unless `display` is given).
  struct Run {
    int exitCode = -1;
    std::string output;
  };
  Run RunProgram(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env = {},
                 int timeoutMs = 30000, bool underXvfb = false);

  fs::path root_, prog_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
  std::vector<std::string> started_;  // programs the application started
  ConfigurationChooser chooser_;      // the machine-configuration command's choice
  // The single-instance lock of the application (empty: one of the test's own, so that no
  // other start can reach it); the program's own name lets a second start of it hand over.
  std::string lockName_;
  std::function<void(ui::CMainFrame&)> frameCreated_;  // as the program's main() hooks it
};

// Runs the command from the main window's ribbon as the user does: its enabled button clicked, or
// for a command only in a menu its enabled entry chosen, then the events handled. False when the
// window has no ribbon or no enabled button or entry for the command.
bool ClickRibbon(CCAMApp& app, int id);

}  // namespace app_test
