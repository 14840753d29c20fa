/*
 * Gives each test an installed copy of the program under a temporary root of its own. SetUp points
 * the environment at that root, runs the install script and puts a scripted UI service in place;
 * TearDown removes the service and the folder. In between, a test builds the application in its
 * own process through Make or starts the installed program through RunProgram. The environment
 * belongs to the whole process, so these tests cannot run side by side in one.
 */
#include "tests/app/app_fixture.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/runtime_data.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"

namespace app_test {

namespace {

// Created on first use and not deleted, so it outlasts the tests. QApplication refers to argc and
// argv for as long as it lives, hence the statics.
QApplication& Qt() {
  static int argc = 1;
  static char name[] = "app_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace

void AppFixture::SetUp() {
  Qt();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterized tests have slashes in their names: "All/Suite" and "Case/0" give
  // All_Suite_Case_0, a single folder level, which TearDown's parent_path() relies on.
  for (char& c : name)
    if (c == '/') c = '_';
  root_ = platform::PrivateTempFolder() / name;  // the private folder goes at exit
  fs::remove_all(root_);
  fs::create_directories(root_ / "run");
  fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("TORNIX_ROOT", (root_ / "root").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
  platform::IniClearCache();
  const std::string command = std::string(TORNIX_SOURCE_DIR) + "/scripts/install_sample.sh '" +
                              (root_ / "root").string() + "' '" + platform::ProgramFolder().string() +
                              "' > /dev/null";
  // On failure ui_ stays null; GoogleTest then skips the test body but still runs TearDown.
  ASSERT_EQ(std::system(command.c_str()), 0);
  prog_ = root_ / "root" / "C" / "Tornix";
  auto ui = std::make_unique<platform::ScriptedUi>();
  // Taken before the move, which leaves ui null; not to be used once TearDown has reset scoped_.
  ui_ = ui.get();
  scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
}

void AppFixture::TearDown() {
  scoped_.reset();
  platform::IniClearCache();
  // With an error code the removals do not throw, and the parent folder stays while another test's
  // folder is in it.
  std::error_code ec;
  fs::remove_all(root_, ec);
  // The per-process folder goes with the last test that used it.
  fs::remove(root_.parent_path(), ec);
}

std::unique_ptr<CCAMApp> AppFixture::Make(bool showWindow, std::function<void(ui::CMainFrame&)> frameCreated) {
  CCAMApp::Options o;
  o.programFolder = ProgramFolder();
  o.console = [](const std::string&) {};
  // Programs are recorded and reported as started. The capture of this means the application must
  // not outlive the fixture.
  o.startProgram = [this](const std::string& program) {
    started_.push_back(program);
    return true;
  };
  o.instanceLockName = lockName_.empty() ? "TornixMutex-" + root_.filename().string() : lockName_;
  o.showWindow = showWindow;
  o.chooseConfiguration = chooser_;
  // The call's own hook, else the fixture's.
  o.frameCreated = frameCreated ? std::move(frameCreated) : frameCreated_;
  return std::make_unique<CCAMApp>(std::move(o));
}

// A log that does not exist reads as empty text.
std::string AppFixture::Log() const {
  std::ifstream in(prog_ / "Tornix.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str(), out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

void AppFixture::Remove(const fs::path& p) {
  std::error_code ec;
  // A file that was not there fails too. The assertion returns from Remove only, so the test goes
  // on.
  ASSERT_TRUE(fs::remove(p, ec)) << p;
}

std::string AppFixture::ReadText(const fs::path& p) {
  std::string s;
  platform::ReadFileBytes(p, s);
  return s;
}

void AppFixture::WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

AppFixture::Run AppFixture::RunProgram(const std::vector<std::string>& args,
                                       const std::vector<std::pair<std::string, std::string>>& env,
                                       int timeoutMs, bool underXvfb) {
  std::vector<std::string> argv;
  if (underXvfb) argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
  argv.push_back((prog_ / "Tornix").string());
  argv.insert(argv.end(), args.begin(), args.end());
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.env = env;
  options.env.emplace_back("QT_QPA_PLATFORM", underXvfb ? "xcb" : "offscreen");
  platform::RunResult r = platform::Run(argv, timeoutMs, options);
  // A timeout is reported as -2, whatever exit code the run holds.
  return {r.timedOut ? -2 : r.exitCode, r.output};
}

bool ClickRibbon(CCAMApp& app, int id) {
  auto* ribbon = app.MainFrame() ? app.MainFrame()->findChild<ui::CRibbonBar*>() : nullptr;
  if (!ribbon) return false;
  ribbon->RefreshStates();
  const std::vector<QAction*> actions = ribbon->ActionsOf(id);
  // All buttons are tried before any menu entry, so an action without a button is triggered
  // directly only when no enabled button was found.
  for (QAction* a : actions)
    for (QToolButton* b : ribbon->findChildren<QToolButton*>())
      if (b->defaultAction() == a && a->isEnabled()) {
        b->click();
        QApplication::processEvents();
        return true;
      }
  for (QAction* a : actions)
    if (a->isEnabled()) {
      a->trigger();
      QApplication::processEvents();
      return true;
    }
  return false;
}

}  // namespace app_test
