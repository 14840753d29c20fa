/*
 * Holds the model's single set of settings and passes its messages, traces and boxes on to the
 * application. The application's settings reach the model as a copy: LoadFromRuntimeData reads the
 * global cpdata and fills the object that Get returns, so a later change in cpdata stays unseen
 * until it runs again. Without cpdata the defaults of the struct stand.
 */
#include "model_env.h"

#include <string>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/ui_service.h"

ModelEnv& ModelEnv::Get() {
  static ModelEnv env;
  return env;
}

bool ModelEnv::LoadFromRuntimeData() {
  if (!cpdata) return false;
  const CTornixRuntimeData& d = *cpdata;
  // Fields not assigned below, such as headKnown, operationState and tools, keep the values they
  // had.
  ModelEnv& e = Get();
  e.unitInch = d.Units != 0 ? 1 : 0;
  e.paramYZ = d.ParamYZ;
  e.compileLavFromShpFile = d.CompileLavFromShpFile;
  // A quality of 0 or less counts as not set and becomes 5, the struct's own default.
  e.shpRenderQuality = d.ShpRenderQuality > 0 ? d.ShpRenderQuality : 5;
  e.modLavOrdinate = d.ModLavOrdinate;
  e.rotateLdtWithProfile = d.RotateLdtWithProfile;
  e.drillDef = d.MachineDescription.DrillDef;
  e.machineType = d.MachineDescription.IdMachine;
  e.machineSecondAngle = d.MachineDescription.EnableB != 0 ? 1 : 0;
  e.spindleMinB = d.MachineDescription.SpindleMinB;
  e.spindleMaxB = d.MachineDescription.SpindleMaxB;
  e.rotOldOptim = d.MachineDescription.RotOldOptim;
  e.enableSpinB = d.MachineDescription.EnableSpinB;
  e.enableSpinC = d.MachineDescription.EnableSpinC;
  e.enableTwistXy = d.EnableTwistXy;
  e.secondEdgeSimulation = d.SimulaSecondoTagliente;
  e.enableFilledMachinings = d.EnableFilledMachinings;
  e.machPathBoxThreshold = d.MachPathBoxThreshold;
  e.dxfFolder = d.WorkFolders.DxfFolder;
  e.workFolder = d.WorkFolders.WorkFolder;
  e.shpFolder = d.WorkFolders.ShpFolder;
  e.specialFolder = d.WorkFolders.SpecialFolder;
  e.tmpFolder = d.WorkFolders.TmpFolder;
  return true;
}

void ModelEnv::SetParamYZ(int on) {
  paramYZ = on;
  // Written to both places, or the next LoadFromRuntimeData would bring back the old value.
  if (cpdata) cpdata->ParamYZ = on;
}

std::string ModelMessage(std::string_view key) { return GetMessageText(key); }

void ModelTrace(std::string_view text) { DebugTrace(text); }

void ModelDebugLog(std::string_view text) { WriteDebugLogString(text); }

void ShowLavError(std::string_view key) {
  std::string text = ModelMessage(key);
  std::string caption = ModelMessage("ERR_FILE_LAV");
  WriteDebugLogPair(text, caption);
  platform::Ui().MessageBox(text, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

void ModelMessageBox(std::string_view text) {
  platform::Ui().MessageBox(text, cpdata ? cpdata->ApplicationName : std::string("Tornix"),
                            platform::MB_OK);
}

void ModelBeep() {}
