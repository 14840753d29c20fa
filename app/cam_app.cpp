/*
 * Runs the CAM program from start to end: InitInstance builds the global runtime data cpdata, the
 * logs, settings, libraries, main window and first document in a fixed order, and ExitInstance
 * takes them down again. Most steps read what earlier ones left in cpdata, so their order matters.
 * A step that must end the run sets an exit code and makes InitInstance return false. Files from
 * the command line, menus, drops, the recent list and other starts all reach the document through
 * OpenDocumentFile, which first lets the user save the open piece. Lines logged before the log
 * file exists wait in a list and are written once it opens.
 */
#include "app/cam_app.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#ifdef TORNIX_HAVE_DBUS
#include "document/automation.h"
#include "document/dbus/automation_service.h"
#include "document/ldt_package.h"
#include "document/setup_file.h"
#endif

#include "app/configuration_steps.h"
#include "app/instance_channel.h"
#include "app/library_bindings.h"
#include "app/package_import.h"
#include "app/piece_list_file.h"
#include "app/registry_export.h"
#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/string_lists.h"
#include "core/system_info.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "ldt/ldt_env.h"
#include "ldt/profile_ops/section_profile_ops.h"
#include "model/geometry/machine_components.h"
#include "model/lav.h"
#include "model/model_env.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "wizard/shape.h"
#include "platform/ui_service.h"
#include "ui/about_dlg.h"
#include "ui/configuration_choice_dlg.h"
#include "ui/dialog_bindings.h"
#include "ui/machining_dialogs.h"
#include "ui/options_dbconf.h"
#include "ui/main_frame.h"
#include "ui/program_services.h"
#include "ui/shell_document.h"
#include "ui/splash_wnd.h"

namespace fs = std::filesystem;

namespace {

// Set by the constructor and read through TheApp(). The application object is not owned here.
CCAMApp* theApp = nullptr;

// The workspace key is this path plus "\Workspace50". CreateMainFrame reads the window layout
// there and ExitInstance writes it, so both must keep building it the same way.
constexpr const char* kRegistryKey = "Software\\Brevanta s.r.l.\\Tornix";
// Fixed in the code, in three languages, because it is shown exactly when the file holding the
// translated texts could not be loaded.
constexpr const char* kNoMessageFile =
    "Non riesco a caricare il file messaggi.\nI can't load messages file.\nJe ne trouve pas l'archive des messages.";

int Box(const std::string& text, unsigned style, const std::string& caption = "Tornix") {
  return platform::Ui().MessageBox(text, caption, style);
}

// Takes a path in either Windows or host form. The error_code overload does not throw: a missing
// file, a folder or an unreadable path all give false.
bool HostFileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(platform::ToHostPath(path), ec);
}

}  // namespace

CCAMApp* TheApp() { return theApp; }

// Fills in only the two hooks that are called without a test, console and startProgram. The other
// callbacks, frameCreated and chooseConfiguration, may stay empty and are tested where they are
// used.
CCAMApp::CCAMApp(Options options) : options_(std::move(options)) {
  theApp = this;
  if (!options_.console) options_.console = [](const std::string& text) { std::cout << text << std::flush; };
  if (!options_.startProgram)
    options_.startProgram = [](const std::string& program) {
      // True means that the process was started, not that it has finished or succeeded.
      return platform::Process::Start({program}, platform::SpawnOptions{{}, {}, false, false}) != nullptr;
    };
}

CCAMApp::~CCAMApp() {
  // Harmless after an explicit ExitInstance, since exited_ makes the second call return at once.
  ExitInstance();
  if (theApp == this) theApp = nullptr;
}

// Before OpenLogs has set appLog_, lines collect in pendingLog_; OpenLogs then writes them in
// their original order. This makes Log usable from the first start-up step.
void CCAMApp::Log(const std::string& text) {
  if (appLog_)
    appLog_->WriteLine(text);
  else
    pendingLog_.push_back(text);
}

// Records a start-up milestone in three places: the steps_ list, the program log and, when it is
// ready, the debug log.
void CCAMApp::Step(const std::string& text) {
  steps_.push_back(text);
  Log("Start-up: " + text);
  DebugTraceIfReady("Start-up: " + text);
}

// Ends the start with a code and returns false, so that InitInstance can write "return Fail(...)".
// It also serves normal early ends: "/help", for example, passes kExitOk.
bool CCAMApp::Fail(ExitCode code) {
  exitCode_ = code;
  Step(platform::Format("ends with exit code %d", static_cast<int>(code)));
  return false;
}

// Must run before the 3D kernel first looks up its resources, because it works through environment
// variables. It relies on programFolder_ ending in a separator, as the subfolder is simply
// appended.
void CCAMApp::SetOccEnvironment() {
  // Debian's kernel finds its own resources; only folders this installation ships override them.
  ::setenv("CSF_LANGUAGE", "us", 1);
  ::setenv("MMGT_OP", "0", 1);
  const std::pair<const char*, const char*> folders[] = {
      {"CSF_UnitsLexicon", "UnitsAPI/Lexi_Expr.dat"}, {"CSF_UnitsDefinition", "UnitsAPI/Units.dat"},
      {"CSF_XSMessage", "XSMessage/"}, {"CSF_SHMessage", "SHMessage/"},
      {"CSF_MDTVTexturesDirectory", "Textures/"}, {"CSF_MDTVFontDirectory", "FontMFT/"},
      {"CSF_ShadersDirectory", "Shaders/"}};
  for (const auto& [name, sub] : folders) {
    const fs::path p = platform::ToHostPath(programFolder_ + sub);
    std::error_code ec;
    // With a program folder "/opt/tornix/" that holds Shaders, CSF_ShadersDirectory becomes
    // "/opt/tornix/Shaders/", replacing any inherited value. Without that folder the variable
    // keeps whatever it had.
    if (fs::exists(p, ec)) ::setenv(name, p.string().c_str(), 1);
  }
}

void CCAMApp::WriteSystemReport() {
  // In place of the system report program: what the log header cannot hold.
  PcInfo info;
  GetPcInfo(info);
  std::string text = "System: " + GetWindowsVersionText(info) + "\r\n";
  text += "Distribution: " + info.Distribution + "\r\nKernel: " + info.KernelRelease + "\r\n";
  text += "Processor: " + GetProcessorBrand() + "\r\n";
  const fs::path file = platform::ToHostPath(programFolder_ + "Debug/system_config.txt");
  std::error_code ec;
  // The Debug folder may not exist on a first run, and the report is written into it. An error
  // here is not checked.
  fs::create_directories(file.parent_path(), ec);
  platform::WriteFileAtomic(file, text);
}

// Needs cpdata and secondInstance_ to be set already. The waiting lines go to both logs, so
// pendingLog_ is cleared only at the end, after each log has had its chance to copy them.
void CCAMApp::OpenLogs() {
  // The debug log first, so that the traces of every later step reach it.
  if (platform::IniReadInt(iniPath_, "DEBUG", "ENABLE", 0) != 0) {
    auto debug = std::make_unique<CAppLog>("Debug.log", programFolder_ + "Debug/", 0);
    if (!debug->OpenFailed()) {
      // The steps before it, so that the debug log tells the whole start-up.
      for (const std::string& line : pendingLog_) debug->WriteLine(line);
      // cpdata takes the log only once it has opened, so a non-null DebugLogFile means a usable
      // debug log. ExitInstance relies on that when it deletes the file.
      cpdata->DebugLogFile = std::move(debug);
      cpdata->DebugLevel = 2;
    }
    WriteSystemReport();
  }
  // The log of the previous session stays beside the new one: it may tell why that one ended.
  if (!secondInstance_) CAppLog::KeepPreviousSession(programFolder_ + "Tornix.log");
  auto log = std::make_unique<CAppLog>("", programFolder_, 1);
  if (!log->OpenFailed()) {
    appLog_ = std::move(log);
    // The handler is given the log object itself, so ExitInstance calls RemoveFatalSignalLog
    // before it destroys appLog_. Keep those two in that order.
    InstallFatalSignalLog(*appLog_);
    appLog_->WriteLine("Cmdline - Tornix " + commandLine_.Raw + "\n");
    for (const std::string& line : pendingLog_) appLog_->WriteLine(line);
  }
  pendingLog_.clear();
}

// Turns the parsed switches into flags in cpdata. False means that the run ends here, with the
// exit code already set; true lets InitInstance go on, although it may still end for "/galvorn" or
// the print switch.
bool CCAMApp::ApplySwitches() {
  const TornixCommandLine& c = commandLine_;
  if (c.Reset) {
    platform::Registry::Get(platform::RegistryRoot::CurrentUser).DeleteKey(kRegistryKey);
    Log("Tornix RegKeys deleted!");
    Step("\"/reset\": registry key deleted");
    exitCode_ = kExitOk;
    return false;
  }
  if (c.Print) cpdata->PrintMode = 1;
  if (c.Galvorn) cpdata->CadImportSettings.GalvornMode = 1;
  if (c.ShowParamsDialog) cpdata->CadImportSettings.ShowParamsDialog = 1;
  if (c.ShowToolsDialog) cpdata->CadImportSettings.ShowToolsDialog = 1;
  if (c.RecoverReadOnlyLdt) cpdata->RecoverReadOnlyLdt = 1;
  // Answered only after the settings have loaded, since MachineName comes from them unless the
  // command line named a machine.
  if (c.ReturnCurrentMachine) {
    options_.console(cpdata->MachineName + "\n");
    Step("\"/return_current_machine\": " + cpdata->MachineName);
    return Fail(kExitOk);
  }
  DebugTraceLabeled(file_, "CommandLine = ", true);
  return true;
}

// Sets file_ when the user accepts, so that InitInstance later opens the recovered file just like
// one named on the command line. A file already given there, or a second instance, rules the offer
// out.
void CCAMApp::OfferAutoSaveRecovery() {
  if (secondInstance_ || !cpdata->AutoSaveEnabled || !file_.empty() || cpdata->AutoSaveFolder.empty()) return;
  // The .ldt files come first: a .zud file is considered only when the folder holds no .ldt. With
  // a.ldt and b.zud present, a.ldt alone is offered, and answering No ends the search as well.
  for (const char* pattern : {"*.ldt", "*.zud"}) {
    std::vector<std::string> names;
    if (ListFolderFiles(cpdata->AutoSaveFolder, pattern, names) <= 0 || names.empty()) continue;
    const std::string path = platform::JoinWindows(cpdata->AutoSaveFolder, names.front());
    Step("auto-saved file offered: " + path);
    if (Box(GetMessageText("IDS_ASK_WANT_TO_RECOVER_FILES"), platform::MB_YESNO | platform::MB_ICONINFORMATION,
            cpdata->ApplicationName) == platform::IDYES) {
      file_ = path;
      // Remembered so that InitInstance can show the recovery notice once the window is up.
      recovered_ = true;
    }
    return;  // only one file is offered
  }
}

void CCAMApp::ReportFolders() {
  const WorkFoldersData& w = cpdata->WorkFolders;
  const std::vector<std::string> lines = {
      "MachineName = " + cpdata->MachineName, "WorkDir = " + w.WorkFolder, "LdtDir = " + w.LdtFolder,
      "LdaDir = " + w.LdaFolder, "LdtDir = " + w.LdtFolder, "SpecialDir = " + w.SpecialFolder,
      "MachineDir = " + w.MachineFolder, "DxfDir = " + w.DxfFolder, "Model3dDir = " + w.Model3dFolder,
      "ShpDir = " + w.ShpFolder, "TmpDir = " + w.TmpFolder, ""};
  for (const std::string& line : lines) {
    if (cpdata->DebugLogFile) cpdata->DebugLogFile->WriteLine(line);
    if (appLog_) appLog_->WriteLine(line);
  }
}

// Makes sure the work folder has a DPROFILE.INI, converting DEFPRO.TXT if there is one and
// otherwise writing an empty file. An existing INI is left as it is.
void CCAMApp::PrepareProfileReferenceData() {
  const std::string work = cpdata->WorkFolders.WorkFolder;
  const std::string err = work + "DPROFILE.ERR", errTxt = work + "DPROFILE.ERR.TXT";
  const std::string ini = work + "DPROFILE.INI", defpro = work + "DEFPRO.TXT";
  std::error_code ec;
  // An error report from an earlier run is moved to DPROFILE.ERR.TXT first. The check at the end
  // of this method then finds a DPROFILE.ERR only if one has appeared since, or if the move
  // failed.
  if (HostFileExists(err)) {
    fs::remove(platform::ToHostPath(errTxt), ec);
    fs::rename(platform::ToHostPath(err), platform::ToHostPath(errTxt), ec);
  }
  if (!HostFileExists(ini) && HostFileExists(defpro)) {
    Step("DEFPRO.TXT converted into DPROFILE.INI");
    ConvertDefproToDprofile(work, cpdata->WorkFolders.DxfFolder);
  }
  // Reached without an INI when there was nothing to convert or the conversion produced none. The
  // folder test avoids writing into a work folder that is missing.
  if (!HostFileExists(ini) && FolderExists(work)) platform::WriteFileAtomic(platform::ToHostPath(ini), "");
  if (HostFileExists(err) &&
      Box(GetMessageText("IDS_ERR_DEF_PRO_CONV"), platform::MB_YESNO | platform::MB_ICONINFORMATION,
          cpdata->ApplicationName) == platform::IDYES)
    platform::OpenWithAssociatedProgram(platform::ToHostPath(err).string());
}

// Runs after CreateMainFrame, because one plug-in is given the window pointer. A plug-in that is
// missing is logged and skipped, and the start goes on.
void CCAMApp::LoadPlugins() {
  // Outside plug-ins of the live machine position: only these names and calls are fixed.
  using InitWithWindow = int (*)(void* window, const char* machineIni);
  using InitWithPort = int (*)(int port);
  using Update = int (*)(void* data);
  // One row per plug-in: its state, file name, symbol names and log texts. The port flag selects
  // which of the two init signatures is called, so it must match the library's real function.
  struct Kind {
    Plugin* plugin;
    const char *looking, *library, *init, *free, *update, *loaded, *connected, *missing;
    bool port;
  };
  const Kind kinds[] = {
      {&horalux_, "Looking for HoraluxPlugin", "HoraluxPlugin.dll", "InitHoraluxPlugin", "FreeHoraluxPlugin",
       "UpdateHoraluxData", "HoraluxPlugin loaded", "HoraluxPlugin connected!", "Horalux plugin not found\n", false},
      {&vistrel_, "Looking for VistrelUDPPlugin", "VistrelUDPPlugin.dll", "InitVistrelUDPPlugin",
       "FreeVistrelUDPPlugin", "UpdateVistrelUDPData", "VistrelUDPPlugin loaded", "VistrelUDPData connected!",
       "VistrelUDPPlugin plugin not found\n", true}};
  for (const Kind& k : kinds) {
    Plugin& p = *k.plugin;
    // Clears handles and the connected flag from any earlier load before the new ones are filled
    // in.
    p = Plugin{};
    Log(k.looking);
    p.module = platform::DynLib::Load(k.library);
    if (!p.module) {
      Log(k.missing);
      continue;
    }
    p.init = p.module->Symbol(k.init);
    p.free = p.module->Symbol(k.free);
    p.update = p.module->Symbol(k.update);
    Log(k.loaded);
    if (p.init) {
      const std::string machineIni = cpdata->WorkFolders.MachineFolder + "machine.ini";
      const int result = k.port ? reinterpret_cast<InitWithPort>(p.init)(30000)
                                : reinterpret_cast<InitWithWindow>(p.init)(frame_.get(), machineIni.c_str());
      // Zero from the init call means success. Only then is connected set, and ExitInstance calls
      // the plug-in's free function only for a connected one.
      if (result == 0) {
        p.connected = 1;
        if (p.update) reinterpret_cast<Update>(p.update)(p.liveData);
        Log(k.connected);
      }
    }
    Log("\n");
  }
}

// InitInstance calls this and ends before its own folder, machine and tool steps, so those are
// done here first. The checks form one chain: the first that fails shows its message, and a file
// is printed only when all three pass.
void CCAMApp::RunPrintMode() {
  UpdateWorkFolders(*cpdata);
  cpdata->LoadMachineIni(0);
  BindToolLibrary(*cpdata);
  const bool hasTools = HostFileExists(cpdata->WorkFolders.WorkFolder + "tools.txt");
  if (!hasTools)
    Box(GetMessageText("IDS_EMPTY_TOOLTABLE"), platform::MB_OK);
  else if (file_.empty())
    Box(GetMessageText("IDS_INPUT_FILE_NOT_SPECIFIED"), platform::MB_OK);
  else if (!HostFileExists(file_))
    Box(GetMessageText("IDS_FILE_TO_PRINT_NOT_FOUND"), platform::MB_OK);
  else {
    // The document's print of a piece list, as automation clients have it printed: a print job.
    const int printed = document::Automation().CompileText(file_, "", cpdata->MachineName, 0);
    Step(std::string(printed == 1 ? "print mode: printed " : "print mode: not printed ") + file_);
  }
}

// Leaves one of two texts in rulesDbStatus_, which InitInstance logs as its own step. With the
// database disabled that step reads "rules database: Database non abilitato". Neither outcome
// stops the start.
void CCAMApp::ConnectRulesDatabase() {
  rulesDbStatus_ = "Database non abilitato";
  if (cpdata->RulesDbEnabled) {
    // The rules database's gateway is not part of this program yet: the connection fails.
    cpdata->RulesDbConnected = 0;
    rulesDbStatus_ = "Database Connection FAILED";
  }
  const std::string line = FormatMsgLogLine(FormatMethodError("CCAMApp::InitInstance", rulesDbStatus_));
  DebugTrace(line);
  if (appLog_) appLog_->WriteLine(line);
}

// Needs the message texts, cpdata and the loaded recent list. The command callbacks hold this
// object's pointer, so the frame must not outlive it; ExitInstance destroys the frame first.
void CCAMApp::CreateMainFrame() {
  ui::CMainFrame::Commands commands;
  commands.fileNew = [this] { OnFileNew(); };
  commands.fileOpen = [this] { OnFileOpen(); };
  commands.about = [this] { OnAppAbout(); };
  commands.exportRegistryKey = [](const std::string& root, const std::string& key, const std::string& file) {
    return ExportRegistryKey(root, key, file);
  };
  commands.openDropped = [this](const std::string& path) {
    // A drop while a function runs is ignored.
    const CCAMDoc* doc = document_ ? document_->Doc() : nullptr;
    if (!doc || doc->m_nFunction == FUNCTION_NONE) OpenDocumentFile(path);
  };
  commands.openRecent = [this](const std::string& path) {
    if (HostFileExists(path)) {
      OpenDocumentFile(path);
      return;
    }
    // A file that went away leaves the list, as the framework does.
    for (size_t i = 0; i < recent_.Files().size(); ++i)
      if (recent_.Files()[i] == path) {
        recent_.Remove(static_cast<int>(i));
        // The list has just changed, so the loop stops instead of going on with shifted indexes.
        break;
      }
    frame_->SetRecentFiles(recent_.Files());
    Box(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + path, platform::MB_OK | platform::MB_ICONERROR);
  };
  frame_ = std::make_unique<ui::CMainFrame>(std::move(commands));
  frame_->CreateDockingWindows();
  // The panes must exist before the saved state is restored further down, because Qt's
  // restoreState only places docks and toolbars that are already there.
  frame_->DockPanes();
  // The machine-configuration command, in the File menu after Open.
  if (QMenu* file = frame_->menuBar()->actions().isEmpty() ? nullptr : frame_->menuBar()->actions().first()->menu()) {
    const QList<QAction*> items = file->actions();
    auto* action = new QAction(QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText("IDS_MACHINE_CONFIGURATION"))),
                               file);
    action->setObjectName("machineConfiguration");
    QObject::connect(action, &QAction::triggered, [this] { SelectMachineConfiguration(); });
    // Inserts before the third entry: New, Open, Save becomes New, Open, configuration, Save. With
    // two entries or fewer the anchor is null and Qt appends the action. The menu is the action's
    // parent and deletes it.
    file->insertAction(items.size() > 2 ? items[2] : nullptr, action);
  }
  document_ = ui::MakeCamShellDocument();
  if (CCAMDoc* doc = document_->Doc())
    doc->services = std::make_shared<ui::ProgramServices>([this](const std::string& line) { Log(line); });
  frame_->SetDocument(document_.get());
  frame_->SetRecentFiles(recent_.Files());
  // The window's workspace as the last run left it, unless asked to start afresh.
  auto& registry = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
  const std::string workspace = std::string(kRegistryKey) + "\\Workspace50";
  if (commandLine_.ResetToolbars) {
    registry.DeleteKey(workspace);
  } else {
    if (auto geometry = registry.GetBinary(workspace, "Geometry"))
      frame_->restoreGeometry(QByteArray::fromStdString(*geometry));
    if (auto state = registry.GetBinary(workspace, "State")) frame_->restoreState(QByteArray::fromStdString(*state));
  }
  // The hook sees a complete frame with its document attached, but before the plug-ins load and
  // before the first file is opened.
  if (options_.frameCreated) options_.frameCreated(*frame_);
}

// Returns true to go on and false to end with exitCode_. True does not promise a window: after a
// registration switch frame_ is still null, so the caller must test for that.
bool CCAMApp::InitInstance(const std::vector<std::string>& args) {
  exitCode_ = kExitOk;
  // Stored numbers read the same under any locale (Qt sets the user's on its start).
  std::setlocale(LC_NUMERIC, "C");

  // The machine's parts are read with every machine description from here on.
  ConnectMachineComponents();

  // 1. Program folder.
  programFolder_ = options_.programFolder.empty() ? platform::ProgramFolder().string() + "/" : options_.programFolder;
  // Later paths are made by plain concatenation, such as programFolder_ + "Tornix.INI". The
  // separator turns "/opt/tornix" into "/opt/tornix/", so that the file lands inside the folder
  // rather than beside it.
  if (programFolder_.back() != '/' && programFolder_.back() != '\\') programFolder_ += '/';
  Step("program folder " + programFolder_);

  // 2. Command line: switches are whole arguments.
  commandLine_ = TornixCommandLine::Parse(args);
  file_ = commandLine_.File;
  splashShown_ = commandLine_.Empty && options_.showWindow;
  Step("command line \"" + commandLine_.Raw + "\"" + (file_.empty() ? "" : ", file " + file_));
  // The help needs nothing the later steps build, and none of them may stop it with a box.
  if (commandLine_.Help) {
    options_.console(TornixCommandLineHelp());
    Step("\"/help\": help printed");
    return Fail(kExitOk);
  }
  if (splashShown_) ui::CSplashWnd::ShowSplash([this] { splashShown_ = false; });

  // 3-4. Registry key of the program and its workspace.
  recent_.Load();
  Step(std::string("registry key ") + kRegistryKey + "\\Workspace50, " + std::to_string(recent_.Files().size()) +
       " recent files");
  iniPath_ = programFolder_ + "Tornix.INI";

  // 5. A shipped template becomes the program INI when there is none.
  {
    const fs::path ini = platform::ToHostPath(iniPath_);
    const fs::path templ = platform::ToHostPath(programFolder_ + "Tornix.X_");
    std::error_code ec;
    // The template is renamed, not copied, so this happens once. An INI that is already there is
    // never replaced by the template.
    if (!fs::exists(ini, ec) && fs::is_regular_file(templ, ec)) {
      fs::rename(templ, platform::ResolveCase(fs::path(ini)).parent_path() / "Tornix.INI", ec);
      Step("program INI made from Tornix.X_");
    }
    // Taken after the rename, so that it is worked out from the folder as it now stands. From here
    // on iniPath_ is a host path.
    iniPath_ = platform::ToHostPath(iniPath_).string();
    Step("program INI " + iniPath_);
  }

  // 6-7. Runtime data and the 3D kernel's environment.
  delete cpdata;
  cpdata = new CTornixRuntimeData(programFolder_, iniPath_);
  // Marks cpdata as built by this object. ExitInstance deletes the global only when this is set.
  runtimeBuilt_ = true;
  cpdata->DebugLevel = 0;
  Step("runtime data built, settings from " + cpdata->IniPath);
  SetOccEnvironment();

  // 10. Single instance: a second start hands its file over to the first and ends. Before the
  // logs, so that a start that only hands over leaves the running instance's log alone.
  instance_ = std::make_unique<InstanceChannel>(options_.instanceLockName);
  secondInstance_ = instance_->SecondInstance();
  {
    PcInfo info;
    GetPcInfo(info);
  }
  const TornixCommandLine& c = commandLine_;
  // These switches do their work and end in this process, so they run here even while another
  // instance holds the lock. A second start with the print switch prints by itself, while one with
  // only a file name hands the file over.
  const bool endsAtSwitch = c.Help || c.Reset || c.ReturnCurrentMachine || c.Print || c.Galvorn || c.Reg ||
                            c.RegSilent;
  if (secondInstance_ && !endsAtSwitch) {
    std::string handed = file_;
    // The running instance may have another current folder, so a relative name is made absolute
    // first: "a.ldt" started from /work is sent as "/work/a.ldt". An empty name is sent too and
    // just brings the running window forward.
    if (!handed.empty() && handed.front() != '/') {
      std::error_code ec;
      const fs::path abs = fs::absolute(platform::ToHostPath(handed), ec);
      if (!ec) handed = abs.string();
    }
    if (instance_->HandOver(handed)) {
      Step("handed over to the running instance" + (handed.empty() ? std::string() : ": " + handed));
      exitCode_ = kExitOk;
      return false;
    }
    // A lock holder that does not answer must not keep the user from working, so the start carries
    // on. secondInstance_ stays true, which leaves the previous log and the auto-saved files
    // alone.
    Step("another instance holds the lock but did not answer: starting as a second instance");
  } else {
    Step(secondInstance_ ? "second instance" : "single-instance lock taken");
  }

  // 8-9. Logs.
  OpenLogs();
  Step(std::string("logs opened") + (cpdata->DebugLogFile ? ", debug log too" : ""));

  // The configuration named on the command line is known before the settings load.
  if (commandLine_.HasMachine) {
    cpdata->MachineName = commandLine_.Machine;
    DebugTrace("cpdata->MachineName = " + cpdata->MachineName);
  }

  // 11. Program settings.
  cpdata->LoadIniSettings();
  ModelEnv::LoadFromRuntimeData();
  SetLavShapeCompiler(wizard::CompileShapeToLav);
  Step("settings loaded, configuration " + cpdata->MachineName);

  // 12. Configurator client.
  const bool configurator = LoadConfiguratorClient(*cpdata);
  WriteDebugLogString("Loaded Configurator");
  Step(configurator ? "configurator loaded" : "configurator library missing");

  // 13. Message texts.
  if (!cpdata->LoadMessageFile()) {
    Box(kNoMessageFile, platform::MB_OK | platform::MB_ICONERROR);
    Step("no message file");
    return Fail(kExitNoMessageFile);
  }
  Step("message file " + cpdata->Translator->Path());

  // 14-15. Switches.
  if (!ApplySwitches()) return false;
  // ApplySwitches has already set the import mode in cpdata; nothing else is started for this
  // switch.
  if (c.Galvorn) {
    Step("\"/galvorn\": ends");
    return Fail(kExitOk);
  }
  if (c.Print) {
    RunPrintMode();
    return Fail(kExitOk);
  }

  // 16. Document template and the automation server's registration.
  if (c.Embedding) cpdata->StartedByAutomation = 1;
  if (c.RegSilent || c.Reg) {
    Log("Tornix application registered!");
    if (c.Reg) Box(cpdata->ApplicationName + " application registered!", platform::MB_OK | platform::MB_ICONINFORMATION);
    Step("registered");
    // exitCode_ is still kExitOk, and frame_ is null because CreateMainFrame has not run.
    return true;  // no window: the program ends
  }

  // 17. Auto-saved file recovery.
  OfferAutoSaveRecovery();

  // 18. Temporary folder.
  DebugTrace("CCAMApp::InitInstance 1");
  if (cpdata->UseLocalAppdataTmpFolder) {
    const std::string tmp = SetupTempFolder(*cpdata);
    // An empty result keeps the folder from the settings, and that one is then written to the INI.
    if (!tmp.empty()) cpdata->WorkFolders.TmpFolder = tmp;
    // The runtime INI: the one the loader reads back (a redirect would lose it otherwise).
    WriteIniString(cpdata->IniPath, "CAM", "LAST_TMP_DIR", cpdata->WorkFolders.TmpFolder);
    Step("temporary folder " + cpdata->WorkFolders.TmpFolder);
  }

  // 19. The configuration's folders; Valnith mends a configuration that cannot be used.
  if (!UpdateWorkFolders(*cpdata)) {
    const std::string valnith = platform::ToHostPath(programFolder_ + "Valnith").string();
    const bool started = options_.startProgram(valnith);
    Step("configuration folders not set: " + std::string(started ? "Valnith started" : "Valnith could not start"));
    return Fail(kExitConfiguration);
  }
  Step("configuration folders set for " + cpdata->MachineName);

  // 20-21. Recognition settings and the folder report.
  cpdata->LoadRecognitionIni();
  WriteDebugLogString("cpdata->MachineName = " + cpdata->MachineName);
  if (appLog_) ReportFolders();
  if (!FolderExists(cpdata->WorkFolders.WorkFolder))
    Box(GetMessageText("IDS_PERCORSO_LAVORO_ERRATO") + "\n" + GetMessageText("IDS_PLEASE_CHECK_CONFIGURATION"),
        platform::MB_OK | platform::MB_ICONWARNING, cpdata->ApplicationName);
  DebugTrace("CCAMApp::InitInstance 2");

  // 22. Profile reference data.
  PrepareProfileReferenceData();
  Step("profile reference data ready");

  // 23. Companion libraries and the machine description.
  DebugTrace("CCAMApp::InitInstance 10");
  BindQVPDAL(*cpdata);
  ui::SetDesignDbBinder(&BindQVPDAL);
  ui::InstallDialogBindings();
  ui::InstallMachiningDialogs();
  // The callback is stored outside this object and may be called after ExitInstance has set cpdata
  // to null; the test then makes it return false.
  document::SetConfigurationSwitch([](const std::string& name, int type) {
    return cpdata && SwitchSetupConfiguration(*cpdata, name, type);
  });
  Step(std::string("qvpDAL ") + (QvpDalUsable(*cpdata) ? "bound" : "not usable"));
  DebugTrace("CCAMApp::InitInstance 11");
  ldt2KpxPresent_ = HostFileExists(programFolder_ + "LDT2KPX") || HostFileExists(programFolder_ + "LDT2KPX.EXE");
  DebugTrace("CCAMApp::InitInstance 12");
  cpdata->LoadMachineIni(1);
  // The model settings were taken once after the INI was read. They are taken again because
  // LoadMachineIni has changed cpdata since.
  ModelEnv::LoadFromRuntimeData();
  Step("machine description loaded");
  const bool tools = BindToolLibrary(*cpdata);
  Step(std::string("MUtensa ") + (tools ? "bound" : "missing"));
  DebugTrace("CCAMApp::InitInstance 14");
  // The piece-file reader builds its sections through the profile library.
  ldt::SetProfileOps(std::make_unique<ldt::SectionProfileOps>(true));
  CreateMainFrame();
  LoadPlugins();
  Step("main frame created");

  // 24-25. The command-line document, or a new one.
  DebugTrace("CCAMApp::InitInstance 3");
  if (file_.empty()) {
    OnFileNew();
    Step("new document");
  } else {
    DebugTrace("CCAMApp::InitInstance 4");
    if (!HostFileExists(file_)) {
      Box(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + file_, platform::MB_OK | platform::MB_ICONERROR,
          cpdata->ApplicationName);
      // The frame was built but not shown. Dropping it leaves no window behind, and ExitInstance
      // has no layout to save.
      frame_.reset();
      Step("command-line file missing: " + file_);
      return Fail(kExitFileNotFound);
    }
    DebugTrace("CCAMApp::InitInstance 5");
    // OpenDocumentFile and the reader it calls do the reporting to the user, so no further box is
    // shown here.
    if (!OpenDocumentFile(file_)) {
      frame_.reset();
      DebugTrace("CCAMApp::InitInstance 6");
      return Fail(kExitOpenFailed);
    }
    Step("document opened: " + document_->PieceName());
  }

  // 26. The main window.
  DebugTrace("CCAMApp::InitInstance 8");
  // Listening starts only now, with the frame and document in place, because a handed-over file is
  // opened straight away by OnHandOver.
  instance_->Listen([this](const std::string& handed) { OnHandOver(handed); });
  if (options_.showWindow) {
    frame_->show();
    ui::CSplashWnd::RaiseAbove();
  }
  Step("main window shown");
  RegisterAutomation();
  if (recovered_) Box(GetMessageText("IDS_AUTOSAVE_FILE_RECOVERED"), platform::MB_OK | platform::MB_ICONINFORMATION);

  // 27. Rules database.
  ConnectRulesDatabase();
  Step("rules database: " + rulesDbStatus_);
  DebugTrace("CCAMApp::InitInstance FINE");
  Step("ready");
  return true;
}

// Takes things down in reverse dependency order and is safe to call twice. The return value is a
// fixed 0; the reason for an early end is kept in exitCode_.
int CCAMApp::ExitInstance() {
  if (exited_) return 0;
  exited_ = true;
  DebugTraceIfReady("ExitInstance 0");
  ui::CSplashWnd::CloseSplash();
  // The layout is saved only from a visible window, so a start that failed before showing it does
  // not overwrite the user's stored workspace. It must happen before the frame is destroyed.
  if (frame_ && frame_->isVisible()) {
    auto& registry = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
    const std::string workspace = std::string(kRegistryKey) + "\\Workspace50";
    registry.SetBinary(workspace, "Geometry", frame_->saveGeometry().toStdString());
    registry.SetBinary(workspace, "State", frame_->saveState().toStdString());
  }
  // Comes before the document is released, so that no automation client can call in while it is
  // going away.
  UnregisterAutomation();
  frame_.reset();
  document_.reset();
  using FreePlugin = int (*)();
  for (Plugin* p : {&horalux_, &vistrel_}) {
    // The library's own free function runs while its module is still loaded; the reset on the next
    // line then drops the handle.
    if (p->module && p->free && p->connected) reinterpret_cast<FreePlugin>(p->free)();
    *p = Plugin{};
  }
  if (cpdata && runtimeBuilt_) {
    // The debug log survives only a run that did not end normally.
    std::string debugLog;
    // The path is copied now because the log object goes away with cpdata. The file itself is
    // removed after that, once the log no longer holds it.
    if (cpdata->DebugLogFile) debugLog = cpdata->DebugLogFile->Path();
    cpdata->ToolLibrary = LibraryBinding{};
    cpdata->Configurator.reset();
    cpdata->Translator.reset();
    delete cpdata;
    cpdata = nullptr;
    if (!debugLog.empty()) {
      std::error_code ec;
      fs::remove(platform::ToHostPath(debugLog), ec);
    }
  }
  instance_.reset();
  RemoveFatalSignalLog();
  if (appLog_) appLog_->WriteLine("Tornix ends");
  appLog_.reset();
  return 0;
}

// The single way in for opening a file. False means that it was not opened; the checks before
// SaveModifiedDocument leave the current document untouched. On success the file joins the recent
// list and the frame is refreshed.
bool CCAMApp::OpenDocumentFile(const std::string& path) {
  if (!cpdata || !document_) return false;
  cpdata->LoadStartTime = GetMillisecondCounter();
  if (!FolderExists(cpdata->WorkFolders.WorkFolder)) {
    Box(GetMessageText("IDS_PERCORSO_LAVORO_ERRATO"), platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  // Lower case makes "PART.LDT" count as ".ldt". An extension outside the list below returns false
  // without a message.
  const std::string ext = platform::ToLower(platform::GetExtension(path));
  if (ext == ".stp" || ext == ".step") {
    Box("Command line STEP file import not yet supported!", platform::MB_OK);
    return false;
  }
  if (ext != ".piecelist" && ext != ".ldt" && ext != ".zud" && ext != ".dlz" && ext != ".prg") return false;
  // The open piece goes only when the user has had the last word on its changes; a package is
  // unpacked only then, since that empties the temporary folder the open piece uses.
  if (!SaveModifiedDocument()) return false;
  auto refused = [&] {
    Box(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + path, platform::MB_OK | platform::MB_ICONERROR);
    return false;
  };
  // A file the document cannot read has been explained to the user by its reader.
  auto open = [&](const std::string& file) {
    std::string error;
    if (document_->OpenFile(file, &error)) return true;
    DebugTrace("OpenDocumentFile: " + error);
    return false;
  };
  bool opened = false;
  if (ext == ".piecelist") {
    // Stays set while the pieces load. Nothing in the loop returns from the method, so the flag is
    // cleared on every normal way out; keep it so when adding a new exit.
    cpdata->LoadingPieceList = 1;
    const std::string list = platform::ToHostPath(path).string();
    const std::map<int, std::string> named = ReadPieceListNames(list);
    int pieces = 0;
    // The map is ordered by number, so pieces load in ascending order whatever their order in the
    // file.
    for (const auto& [number, name] : named) {
      // The list names pieces of the auto-save folder only: a name with a folder is not followed.
      if (!document::IsSingleFileName(name)) continue;
      const std::string file = platform::JoinWindows(cpdata->AutoSaveFolder, name);
      // The search starts at position 1, so at least one character must come before the extension:
      // "a.ldt" passes and a bare ".ldt" does not. Missing files are skipped without stopping the
      // list.
      if (!HostFileExists(file) || platform::ToLower(name).find(".ldt", 1) == std::string::npos) continue;
      std::string piece;
      ImportLdtPackage(file, piece, false);
      // The first piece replaces the open document and the rest are appended. If that first one
      // cannot be opened the loop stops, as there is nothing to append to; a later failure only
      // leaves that piece out.
      if (pieces == 0 ? open(piece) : document_->AppendFile(piece)) ++pieces;
      else if (pieces == 0) break;
    }
    cpdata->LoadingPieceList = 0;
    opened = pieces > 0;
  } else if (ext == ".ldt" || ext == ".zud") {
    // Needed only for a package, whose unpacking touches the temporary folder. Drop is called once
    // the document has opened with at least one piece, so earlier returns destroy the object
    // without it.
    std::optional<KeptTempFiles> kept;
    if (IsPackageFile(path)) kept.emplace();
    std::string piece;
    ImportLdtPackage(path, piece, true);
    // A plain file comes back under its own path, so a different path means that something was
    // unpacked.
    const bool package = piece != path;
    if (!open(piece)) return false;
    if (document_->PieceCount() == 0) return refused();
    if (kept) kept->Drop();
    if (package) document_->SetPathName(path);  // the package, not what it held
    if (document_->CurrentBarIndex() != 3 && !document_->CurrentSeries().empty())
      cpdata->SetLastSerie(document_->CurrentSeries());
    opened = true;
  } else if (ext == ".dlz") {
    KeptTempFiles kept;
    std::string list;
    if (!ImportDlzPackage(path, list) || !open(list)) return false;
    kept.Drop();
    std::string name = platform::GetFileName(list);
    const std::string lower = platform::ToLower(name);
    // The unpacked list is given a piece-file name: "A12.dlw" becomes "A12.ldt". The length test
    // requires something before the extension, so a bare ".dlw" stays as it is.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dlw") == 0) name.replace(name.size() - 4, 4, ".ldt");
    // The document is named as a file in its series' folder, not in the temporary one. With
    // LdtFolder "C:\ldt\" and series "S1" the path is "C:\ldt\S1\A12.ldt".
    document_->SetPathName(cpdata->WorkFolders.LdtFolder + document_->CurrentSeries() + "\\" + name);
    opened = true;
  } else {  // ".prg"
    if (!open(path) || document_->PieceCount() == 0) return document_->PieceCount() == 0 ? refused() : false;
    opened = true;
  }
  if (!opened) return false;
  if (appLog_)
    appLog_->WriteLine(platform::Format("File: %s\nTotal loading time = %fsec\n", path.c_str(),
                                        (GetMillisecondCounter() - cpdata->LoadStartTime) / 1000.0));
  // The document's own path is preferred, so an unpacked .ldt package is listed under the
  // package's name and not its temporary piece.
  recent_.Add(document_->PathName().empty() ? path : document_->PathName());
  if (frame_) {
    frame_->SetDocument(document_.get());
    frame_->SetRecentFiles(recent_.Files());
  }
  return true;
}

// True means that the document may be replaced: there was none, or its changes were settled. Both
// OnFileNew and OpenDocumentFile stop on false.
bool CCAMApp::SaveModifiedDocument() {
  CCAMDoc* doc = document_ ? document_->Doc() : nullptr;
  if (!doc) return true;
  // The questions make each modified piece current in turn: Cancel puts the user's one back.
  const int current = doc->GetCurrentBarIndex();
  if (doc->SaveModified()) return true;
  // The bar count is checked first, so that an index no longer in the document is not selected.
  if (doc->BarCount() > current && doc->GetCurrentBarIndex() != current) doc->SetCurrentBar(current);
  Log("The open document stays: its changes were neither saved nor discarded");
  return false;
}

// Also gives InitInstance its first document when no file was named. A refused save leaves
// everything as it was.
void CCAMApp::OnFileNew() {
  if (!SaveModifiedDocument()) return;
  DebugTraceIfReady("CCAMApp::OnFileNew()");
  if (cpdata) cpdata->NewDocumentOrdered = cpdata->NewDocumentDefineProfile = 0;
  if (document_) document_->NewDocument();
  if (frame_) frame_->SetDocument(document_.get());
  DebugTraceIfReady("CCAMApp::OnFileNew() FINE ");
}

// The folders are worked out again on each call, so the dialog starts from the current
// configuration.
void CCAMApp::OnFileOpen() {
  if (!cpdata) return;
  UpdateWorkFolders(*cpdata);
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_LDT");
  choice.initialPath = cpdata->WorkFolders.LdtFolder;
  // The last series is used only if its folder still exists: "C:\ldt\" with series "S1" starts in
  // "C:\ldt\S1\", and otherwise in "C:\ldt\".
  if (cpdata->UseLastSerie && !cpdata->LastSerie.empty() &&
      FolderExists(cpdata->WorkFolders.LdtFolder + cpdata->LastSerie + "\\"))
    choice.initialPath = cpdata->WorkFolders.LdtFolder + cpdata->LastSerie + "\\";
  choice.filter = "Tornix Files (*.ldt;*.zud)|*.ldt;*.zud||";
  if (auto chosen = platform::Ui().ChooseFile(choice)) OpenDocumentFile(*chosen);
}

void CCAMApp::OnAppAbout() {
  ui::CAboutDlg dialog(frame_.get());
  dialog.exec();
}

void CCAMApp::SelectMachineConfiguration() {
  if (!cpdata) return;
  ConfigurationChooser choose = options_.chooseConfiguration;
  if (!choose)
    choose = [this](const std::vector<std::string>& names) {
      return ui::ChooseConfiguration(names, cpdata->ProgramFolder, frame_.get());
    };
  // The leading :: is needed: without it the name would find this method instead of the free
  // function that does the work.
  if (::SelectMachineConfiguration(*cpdata, iniPath_, splashShown_, choose))
    Log("Machine configuration: " + cpdata->MachineName);
}

// Failure is only logged, because the program works without automation. The service is kept in
// automation_ only when registered, so a null pointer there tells UnregisterAutomation that there
// is nothing to undo.
void CCAMApp::RegisterAutomation() {
#ifdef TORNIX_HAVE_DBUS
  auto automation = std::make_shared<document::Automation>();
  automation->SetUnattended([this](const std::string& line) { Log("Automation: " + line); });
  auto service = std::make_unique<CAutomationService>(std::move(automation));
  if (service->Register(QDBusConnection::sessionBus())) {
    automation_ = std::move(service);
    Step(std::string("automation service ") + CAutomationService::kServiceName + " registered");
    return;
  }
  Step("automation service not registered (no session bus, or the name is taken)");
#else
  Step("automation service not built");
#endif
}

void CCAMApp::UnregisterAutomation() {
#ifdef TORNIX_HAVE_DBUS
  // The name and the object path are withdrawn before the service is destroyed, so the bus no
  // longer leads to a deleted object.
  if (!automation_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(CAutomationService::kServiceName);
  bus.unregisterObject(CAutomationService::kObjectPath);
  automation_.reset();
#endif
}

// Called through the channel set up by Listen when another start passes its file here. That start
// has already ended, so a missing file has to be reported in this window.
void CCAMApp::OnHandOver(const std::string& file) {
  Log("Hand-over from a second start" + (file.empty() ? std::string() : ": " + file));
  // The window comes up first: the questions about the open piece are asked in it.
  if (frame_) {
    frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
  }
  if (file.empty()) return;
  if (HostFileExists(file))
    OpenDocumentFile(file);
  else
    Box(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + file, platform::MB_OK | platform::MB_ICONERROR);
}
