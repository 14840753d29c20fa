#pragma once
// The application object of Tornix: its start-up, in a fixed order, builds everything the rest
// of the program relies on; its shut-down undoes it in reverse.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/configuration_steps.h"
#include "app/recent_files.h"

class CAppLog;
class QObject;
class InstanceChannel;
namespace platform {
class DynLib;
}
namespace ui {
class CMainFrame;
class ShellDocument;
}

class CCAMApp {
 public:
  // How a start-up that ends without a main window ends (the process's exit code).
  enum ExitCode : int {
    kExitOk = 0,               // a switch that ends (help, reset, registration, hand-over)
    kExitNoMessageFile = 2,    // no message file could be loaded
    kExitConfiguration = 3,    // the configuration's folders could not be set (Valnith started)
    kExitFileNotFound = 4,     // the command-line file does not exist
    kExitOpenFailed = 5,       // the command-line file could not be opened
  };

  struct Options {
    // The program folder (host path, final '/'); the program INI "Tornix.INI" lies in it.
    std::string programFolder;
    // The console of the parent process (help, "/return_current_machine"); stdout by default.
    std::function<void(const std::string&)> console;
    // Starts a program of the suite without waiting (Valnith); the default spawns it.
    std::function<bool(const std::string& program)> startProgram;
    // The name of the single-instance lock (tests use their own).
    std::string instanceLockName = "TornixMutex";
    // Show the main window (tests leave it hidden).
    bool showWindow = true;
    // Called once the main frame exists, before it is shown.
    std::function<void(ui::CMainFrame&)> frameCreated;
    // Asks for a machine configuration (the command); the default shows the list in a dialog.
    ConfigurationChooser chooseConfiguration;
  };

  explicit CCAMApp(Options options);
  ~CCAMApp();
  CCAMApp(const CCAMApp&) = delete;
  CCAMApp& operator=(const CCAMApp&) = delete;

  // The start-up. True lets the event loop run (when MainFrame() exists); false ends the
  // program with ExitCodeOfStartup().
  bool InitInstance(const std::vector<std::string>& args);
  int ExitCodeOfStartup() const { return exitCode_; }
  // The shut-down; safe to call once after any start-up.
  int ExitInstance();

  // Opening by extension; false with the user told why.
  bool OpenDocumentFile(const std::string& path);
  void OnFileNew();
  void OnFileOpen();
  void OnAppAbout();
  // The machine-configuration command.
  void SelectMachineConfiguration();
  // A file handed over by a second start (empty: only bring the window up).
  void OnHandOver(const std::string& file);

  ui::CMainFrame* MainFrame() const { return frame_.get(); }
  CAppLog* AppLog() const { return appLog_.get(); }
  // The live machine-position plug-in connected at start-up: 1 Horalux, 2 the UDP one, 0 none.
  int PositionPluginKind() const { return horalux_.connected ? 1 : vistrel_.connected ? 2 : 0; }
  ui::ShellDocument* Document() const { return document_.get(); }
  const TornixCommandLine& CommandLine() const { return commandLine_; }
  // The start-up steps in the order they ran (also in the application log).
  const std::vector<std::string>& Steps() const { return steps_; }
  const std::string& IniPath() const { return iniPath_; }
  bool SplashShown() const { return splashShown_; }
  bool SecondInstance() const { return secondInstance_; }
  bool FileRecovered() const { return recovered_; }
  bool Ldt2KpxPresent() const { return ldt2KpxPresent_; }
  const std::string& RulesDbStatus() const { return rulesDbStatus_; }
  const RecentFileList& RecentFiles() const { return recent_; }
  // True while the document's automation service is on the session bus.
  bool AutomationRegistered() const { return automation_ != nullptr; }

 private:
  void Step(const std::string& text);
  void Log(const std::string& text);
  bool Fail(ExitCode code);
  void SetOccEnvironment();
  void OpenLogs();
  void WriteSystemReport();
  bool ApplySwitches();
  void OfferAutoSaveRecovery();
  void PrepareProfileReferenceData();
  void ReportFolders();
  void LoadPlugins();
  void RunPrintMode();
  void ConnectRulesDatabase();
  void CreateMainFrame();
  void RegisterAutomation();
  void UnregisterAutomation();
  // Before the document is replaced: its unsaved changes are saved or dropped as the user
  // answers. False (Cancel, or a save that failed) keeps everything as it was.
  bool SaveModifiedDocument();

  Options options_;
  TornixCommandLine commandLine_;
  std::string programFolder_;
  std::string iniPath_;
  std::string file_;
  std::unique_ptr<CAppLog> appLog_;
  std::vector<std::string> pendingLog_;
  std::vector<std::string> steps_;
  std::unique_ptr<InstanceChannel> instance_;
  std::unique_ptr<ui::ShellDocument> document_;
  std::unique_ptr<ui::CMainFrame> frame_;
  std::unique_ptr<QObject> automation_;  // the D-Bus service, while registered
  struct Plugin {
    std::unique_ptr<platform::DynLib> module;
    void* init = nullptr;
    void* free = nullptr;
    void* update = nullptr;
    int connected = 0;
    unsigned char liveData[1024] = {0};
  };
  Plugin horalux_, vistrel_;
  std::string rulesDbStatus_;
  RecentFileList recent_{"Software\\Brevanta s.r.l.\\Tornix"};
  int exitCode_ = kExitOk;
  bool splashShown_ = false;
  bool secondInstance_ = false;
  bool recovered_ = false;
  bool ldt2KpxPresent_ = false;
  bool exited_ = false;
  bool runtimeBuilt_ = false;
};

// The application object of the running program (nullptr outside its life).
CCAMApp* TheApp();
