#pragma once
// What the model needs of the application: a few program settings and folders, message texts,
// the debug trace and the user's message boxes. The values live here so that the model also runs
// where no runtime data exists (tests, the compiler library); the application copies its settings
// in with ModelEnv::LoadFromRuntimeData() once they are read.
#include <string>
#include <string_view>

struct ModelEnv {
  // Units option: 1 when lengths are shown and typed in inches.
  int unitInch = 0;
  // [GENERAL] PARAM_YZ: positions show and accept the L/W/H anchor texts.
  int paramYZ = 0;
  // [GENERAL] COMPILE_LAV_FROM_SHP_FILE.
  int compileLavFromShpFile = 0;
  // [OpenGL] SHP_RENDER_QUALITY.
  double shpRenderQuality = 5.0;
  // [GENERAL] MOD_LAV_ORDINATE.
  int modLavOrdinate = 0;
  // [GENERAL] ROTATE_LDT_WITH_PROFILE.
  int rotateLdtWithProfile = 0;
  // [CAM] DRILL_DEF.
  int drillDef = 1;
  // Machine type of the machine description (-1 none) and its second-angle option.
  int machineType = -1;
  int machineSecondAngle = 1;
  // The document's machining head: whether it is known and its two rotation angles.
  int headKnown = 0;
  double headAngleA = 0, headAngleB = 0;
  // Verbose trace switch of the runtime data.
  int verboseTrace = 0;
  // Machining geometry: spindle limits of the second axis ([DRILL_DEG_OF_FREEDOM] SPINDLE_MIN_B,
  // SPINDLE_MAX_B), [GENERAL] ROT_OLD_OPTIM, ENABLE_TWIST_XY, SIMULA_SECONDO_TAGLIENTE,
  // [OpenCascade] ENABLE_FILLED_MACHININGS, [INDUSTRIAL] MACHPATH_BOX_THRESHOLD.
  double spindleMinB = 0, spindleMaxB = 180;
  int rotOldOptim = 0;
  // [DRILL_DEG_OF_FREEDOM] ENABLE_SPIN_B and ENABLE_SPIN_C.
  int enableSpinB = 1, enableSpinC = 1;
  int enableTwistXy = 0;
  int secondEdgeSimulation = 0;
  int enableFilledMachinings = 0;
  int machPathBoxThreshold = 250;
  // Operation state of the document (1: machine paths are not followed) and the tools of the
  // document's tool list that the geometry reads (null: no tool list).
  int operationState = 0;
  const struct ModelTools* tools = nullptr;
  // Work folders, Windows form, each with a final backslash.
  std::string dxfFolder, workFolder, shpFolder, specialFolder, tmpFolder;

  // The one environment of this program (or library).
  static ModelEnv& Get();
  // Copies the settings above from the runtime data when it exists; false when it does not.
  static bool LoadFromRuntimeData();
  // Switches the anchor texts on or off, in the runtime data too when it exists.
  void SetParamYZ(int on);
};

// What the machining geometry reads of the document's tool list, found by tool name.
struct ModelTools {
  virtual ~ModelTools() = default;
  // Thickness of a blade at `index` when the tool marks that index as in use.
  virtual bool BladeThickness(const std::string& name, int index, double& thickness) const = 0;
  // Length of the cutting edge at `index` when that edge exists without its flag.
  virtual bool EdgeLength(const std::string& name, int index, double& length) const = 0;
  // Sum of the edge lengths before the first edge of `diameter` (flagged edges skipped) of the
  // first tool whose name agrees in its first 40 characters; 0 when none.
  virtual double LengthBeforeEdge(const std::string& name, double diameter) const = 0;
  // The first tool named exactly `name`: diameter and length of its first cutting edge, and
  // whether it has a holder; false when the list has no such tool.
  virtual bool FindTool(const std::string& name, double& diameter, double& length, bool& onHolder) const {
    (void)name, (void)diameter, (void)length, (void)onHolder;
    return false;
  }
};

// Text of a message key (the key itself when no message file is loaded).
std::string ModelMessage(std::string_view key);
// One line of the debug trace, shown according to the debug level.
void ModelTrace(std::string_view text);
// One line of the debug log file.
void ModelDebugLog(std::string_view text);
// Task-modal warning box with the text of `key` and the caption of "ERR_FILE_LAV"; the same
// line also goes to the debug log.
void ShowLavError(std::string_view key);
// A simple message box with a fixed text.
void ModelMessageBox(std::string_view text);
// The warning beep of a refused typed value.
void ModelBeep();
