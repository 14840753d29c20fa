/*
 * Supplies the piece-file code with its settings, machine names and profile operations, each kept
 * in a function-local static that the program can replace. Settings() answers from the override or
 * from a new snapshot of ModelEnv and, when it exists, the runtime data in cpdata.
 * ApplyLoadEffects writes the settings that a loaded piece changes, LoadEffectsInForce tests
 * whether they still hold, and LoadSettingsState saves and puts back the same values.
 */
#include "ldt/ldt_env.h"

#include "ldt/ldt_reader.h"
#include "ldt/load_settings.h"

#include <cmath>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/model_env.h"
#include "model/qprofile_base.h"
#include "platform/text.h"

namespace ldt {
namespace {
std::unique_ptr<LdtSettings>& Override() {
  static std::unique_ptr<LdtSettings> s;
  return s;
}
MachineNameLookup& NameLookup() {
  static MachineNameLookup f;
  return f;
}
std::unique_ptr<ProfileOps>& OpsSlot() {
  static std::unique_ptr<ProfileOps> ops = std::make_unique<ProfileOps>();
  return ops;
}
}  // namespace

// The model environment is read first and the runtime data laid over it. Unit and flags from the
// runtime data win, but its DXF, work and special folders only fill in those the environment left
// empty.
LdtSettings LdtSettings::Current() {
  LdtSettings s;
  const ModelEnv& env = ModelEnv::Get();
  s.unitInch = env.unitInch;
  s.dxfFolder = env.dxfFolder;
  s.workFolder = env.workFolder;
  s.specialFolder = env.specialFolder;
  if (cpdata) {
    const CTornixRuntimeData& d = *cpdata;
    s.machineId = d.MachineDescription.IdMachine;
    s.skipDifferentMachineWarning = d.SkipDifferentMachineWarning;
    s.oldLdtFormat = d.OldLdtFormat;
    s.enableLongDxfName = d.EnableLongDxfName;
    s.stopLoadingOnNotFoundShapeLav = d.StopLoadingOnNotFoundShapeLav;
    // Any unit code other than 1 counts as not inch.
    s.unitInch = d.Units == 1 ? 1 : 0;
    s.viewerExists = d.ViewerExists;
    s.tmpFolder = d.WorkFolders.TmpFolder;
    s.machineName = d.MachineName;
    s.applicationName = d.ApplicationName;
    s.ldtFolder = d.WorkFolders.LdtFolder;
    s.designDatabase = &cpdata->dal;
    if (!d.IniPath.empty())
      s.enableDwordNunit = ReadIniInt(d.IniPath, "GENERAL", "ENABLE_DWORD_NUNIT", 0);
    if (s.dxfFolder.empty()) s.dxfFolder = d.WorkFolders.DxfFolder;
    if (s.workFolder.empty()) s.workFolder = d.WorkFolders.WorkFolder;
    if (s.specialFolder.empty()) s.specialFolder = d.WorkFolders.SpecialFolder;
  }
  // Must follow the fallback above, or it would copy a work folder that is still empty.
  s.machPathFolder = s.workFolder;
  return s;
}

void ApplyLoadEffects(const LoadEffects& e) {
  ModelEnv& env = ModelEnv::Get();
  // A negative value means the load did not set it: 0 is applied, -1 leaves the current ordinate
  // alone. The clamp count below follows the same rule.
  if (e.lavOrdinate >= 0) {
    env.modLavOrdinate = e.lavOrdinate;
    if (cpdata) cpdata->ModLavOrdinate = e.lavOrdinate;
  }
  if (e.paramYZ) env.SetParamYZ(1);
  if (e.clampCount >= 0 && cpdata)
    cpdata->MachineDescription.ClampsNumber = static_cast<int16_t>(e.clampCount);
  if (e.uprightHead) env.headAngleA = 90, env.headAngleB = 0;
}

// Tests the effects that ApplyLoadEffects makes, so an effect added there needs its test here.
// Effects that were not requested do not count against the result.
bool LoadEffectsInForce(const LoadEffects& e) {
  const ModelEnv& env = ModelEnv::Get();
  if (e.lavOrdinate >= 0 && (env.modLavOrdinate != e.lavOrdinate || (cpdata && cpdata->ModLavOrdinate != e.lavOrdinate)))
    return false;
  if (e.paramYZ && (env.paramYZ != 1 || (cpdata && cpdata->ParamYZ != 1))) return false;
  // Narrowed exactly as when it was stored, so a count beyond 16 bits still compares equal to
  // itself: 70000 is 4464 on both sides.
  if (e.clampCount >= 0 && cpdata && cpdata->MachineDescription.ClampsNumber != static_cast<int16_t>(e.clampCount))
    return false;
  return !e.uprightHead || (env.headAngleA == 90 && env.headAngleB == 0);
}

LoadSettingsState LoadSettingsState::Current() {
  const ModelEnv& env = ModelEnv::Get();
  // These four values go in by position, so their order must match the struct's members.
  LoadSettingsState s{env.modLavOrdinate, env.paramYZ, env.headAngleA, env.headAngleB};
  if (cpdata) {
    s.lavOrdinate = cpdata->ModLavOrdinate;
    s.paramYZ = cpdata->ParamYZ;
    s.clamps = cpdata->MachineDescription.ClampsNumber;
  }
  return s;
}

// Puts back both copies of the ordinate and of paramYZ, since the environment and the runtime data
// may have differed when the state was taken.
void LoadSettingsState::Restore() const {
  ModelEnv& env = ModelEnv::Get();
  env.modLavOrdinate = modelLavOrdinate;
  env.paramYZ = modelParamYZ;
  env.headAngleA = headAngleA;
  env.headAngleB = headAngleB;
  if (cpdata) {
    cpdata->ModLavOrdinate = lavOrdinate;
    cpdata->ParamYZ = paramYZ;
    cpdata->MachineDescription.ClampsNumber = static_cast<int16_t>(clamps);
  }
}

void SetSettingsOverride(std::unique_ptr<LdtSettings> settings) { Override() = std::move(settings); }

// Without an override the reference points to one object per thread that the next call on that
// thread overwrites. Copy the settings to keep a snapshot across calls.
const LdtSettings& Settings() {
  if (Override()) return *Override();
  thread_local LdtSettings current;
  current = LdtSettings::Current();
  return current;
}

void SetMachineNameLookup(MachineNameLookup lookup) { NameLookup() = std::move(lookup); }

std::string MachineModelName(int machineId) {
  if (NameLookup()) return NameLookup()(machineId);
  return platform::Format("%d", machineId);
}

QProfileBase* ProfileOps::FromDxf(QBar* bar, const std::string& path) {
  const auto& factory = QProfileBase::GetFactory();
  return factory ? factory(bar, path, 1) : nullptr;
}

QProfileBase* ProfileOps::Empty(QBar* bar) { return new QProfileBase(bar); }

// The placement shift and the view angle keep their zero defaults, as the model's section fields
// read here do not supply them. The centre is the middle of the extents: -50 to 150 gives 50.
ProfileFacts ProfileOps::Facts(const QProfileBase& p) const {
  ProfileFacts f;
  // The model keeps the section's X extent in Z and its Y extent in Y.
  f.minX = p.zmin, f.maxX = p.zmax, f.minY = p.ymin, f.maxY = p.ymax;
  f.rawCentreX = (f.minX + f.maxX) / 2;
  f.rawCentreY = (f.minY + f.maxY) / 2;
  f.placeRot = p.rotationValue;
  f.placeMirror = p.mirrored;
  f.hasReferencePoints = !p.referencePoints.empty();
  f.series = p.series, f.code = p.code, f.stepKey = p.stepKey;
  return f;
}

// The base set accepts these calls and does nothing, so callers need not ask which set is
// installed.
void ProfileOps::SetViewAngle(QProfileBase&, double) {}
void ProfileOps::SetLdtValues(QProfileBase&, double, double, const double*) {}
void ProfileOps::BuildExtrusion(QProfileBase&) {}
CollisionObject* ProfileOps::Collision(const QProfileBase&) const { return nullptr; }

void SetProfileOps(std::unique_ptr<ProfileOps> ops) {
  // The slot is never left empty, which Profiles() relies on when it dereferences it.
  OpsSlot() = ops ? std::move(ops) : std::make_unique<ProfileOps>();
}
ProfileOps& Profiles() { return *OpsSlot(); }

}  // namespace ldt
