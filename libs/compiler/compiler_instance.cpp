/*
 * Sets up the runtime data that the rest of a call reads through the global cpdata, and takes it
 * down again. The constructor chooses the INI path first because the new runtime data is built
 * from it, then loads the settings, makes the configurator client and reads the message file. Only
 * one instance should live at a time, since a second one deletes and replaces the data of the
 * first.
 */
#include "libs/compiler/compiler_instance.h"

#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/system_info.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/lda_route.h"
#include "platform/ui_service.h"

namespace compiler {

std::string ChooseProgramIni() {
  PcInfo info;
  if (!GetPcInfo(info)) {
    platform::Ui().MessageBox("Operating System Undefined!!!", "", platform::MB_OK);
    // Back to defaults, so that nothing half filled by the failed query decides the drive.
    info = PcInfo{};
  }
  if (UsesDataDriveD(info)) return "D:\\Tornix\\Tornix.ini";
  std::error_code ec;
  // Errors go to ec instead of being thrown; the folder text is kept to at most 260 characters.
  const std::string cwd = std::filesystem::current_path(ec).string().substr(0, 260);
  const std::string tornix = cwd + "/Tornix.ini";
  if (FileExists(tornix)) return tornix;
  return cwd + "/QVCAM.ini";
}

CompilerInstance::CompilerInstance() {
  iniPath_ = ChooseProgramIni();
  delete cpdata;
  cpdata = new CTornixRuntimeData("", iniPath_);
  cpdata->DebugLevel = 1;
  DebugOutput("######## TornixCompiler ##########");
  DebugTrace("File ini: ");
  DebugTrace(iniPath_);
  DebugTrace(IsEmbeddedWindows() ? "XPE" : "Not Embedded Windows");
  cpdata->LoadIniSettings();
  cpdata->DebugLevel = 1;  // the program INI's level is the program's, not the library's
  cpdata->Configurator = std::make_shared<CConfiguratore2>();
  // Nothing edits a configuration during the call: each of its values is asked once.
  cpdata->Configurator->KeepAnswers();
  cpdata->LoadMessageFile();
}

CompilerInstance::~CompilerInstance() {
  if (!cpdata) return;
  // The client goes first, while the runtime data and its trace still exist.
  cpdata->Configurator.reset();
  DebugTrace("TornixCompiler End");
  delete cpdata;
  cpdata = nullptr;
}

// Only adds bits: a machine type other than -1 and -2 leaves the caller's flags as they are.
int RouteFlags(int flags, int machineType) {
  if (machineType == -1) flags |= kFlagKwt;
  if (machineType == -2) flags |= kFlagMecal;
  return flags;
}

}  // namespace compiler
