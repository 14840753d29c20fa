// LAV file look-up, the defaults file DEFLAV.TXT and the machinings without a LAV file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cmachpath.h"
#include "lav.h"
#include "lav_file_cache.h"
#include "model_env.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"

namespace {

// Stays null until SetLavShapeCompiler is called; until then ResolveLavFile counts the compile
// result as 0 and reports ERR_APERTURA_SHP.
LavShapeCompiler shapeCompiler = nullptr;

// The error_code overload turns a failed disk query into false instead of an exception.
bool FileExists(const std::string& windowsPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::ToHostPath(windowsPath), ec);
}

std::string DefaultsFile() { return ModelEnv::Get().workFolder + "DEFLAV.TXT"; }

}  // namespace

void SetLavShapeCompiler(LavShapeCompiler compiler) { shapeCompiler = compiler; }

// An existing .lav path comes back as given. Otherwise a shape of the same base name is tried: for
// a missing Door.lav that is Door.shp in shpFolder, compiled to door.lav in specialFolder. Without
// such a shape the path is returned unchanged and left to the caller to open; an empty string
// means an error was already shown here.
std::string ResolveLavFile(const std::string& path, bool compile) {
  // The path keeps its spelling; the disk is searched without regard to case.
  if (platform::EqualsNoCase(platform::GetExtension(path), ".lav") && FileExists(path)) return path;
  std::string shpName = platform::ReplaceExtension(platform::GetFileName(path), ".shp");
  std::string shpFolder = platform::AppendBackslash(ModelEnv::Get().shpFolder);
  std::string candidate = shpFolder + shpName;
  if (!FileExists(candidate)) return path;
  std::string target = platform::AppendBackslash(ModelEnv::Get().specialFolder) +
                       platform::ToLower(platform::ReplaceExtension(shpName, ".lav"));
  int r = shapeCompiler ? shapeCompiler(candidate, target, compile) : 0;
  // Negative results empty the cache too, since a failed compile may already have written over the
  // target.
  if (r != 0) LavFileScope::ForgetAll();
  if (r == 0) {
    ModelMessageBox(ModelMessage("ERR_APERTURA_SHP"));
    return {};
  }
  if (r < 0) {
    ModelMessageBox(ModelMessage("ERR_LAV_COMPILER_ERROR"));
    return {};
  }
  return target;
}

// Works in two layers: fixed types for six standard files, then DEFLAV.TXT, which is read last and
// so overrides them.
void QCut::LoadDefaultValues() {
  if (!Lav.params) return;
  std::string file = platform::ToUpper(Lav.fileName);
  // A type of -1 leaves the parameter as parsed: F03.LAV gets 0, 1, 1 and keeps its own fourth
  // type.
  static const struct { const char* name; int types[4]; } standard[] = {
      {"F01.LAV", {1, -1, -1, -1}}, {"F02.LAV", {0, 1, 1, 1}}, {"F04.LAV", {0, 1, 1, 1}},
      {"F03.LAV", {0, 1, 1, -1}},   {"F05.LAV", {0, 1, 1, -1}}, {"F31.LAV", {0, 1, 0, 1}}};
  for (const auto& s : standard) {
    if (file != s.name) continue;
    for (int i = 0; i < 4 && i < Lav.paramCount; ++i)
      if (s.types[i] >= 0) (*Lav.params)[i].type = s.types[i];
  }
  std::string ini = DefaultsFile();
  for (int i = 0; i < Lav.paramCount; ++i) {
    LavParam& p = (*Lav.params)[i];
    if (p.description.empty()) continue;
    // The present value is the fallback text, so a missing key gives the same number back, to 15
    // significant digits.
    std::string cur = platform::FormatGeneral(p.value, 15);
    std::string v = platform::IniReadString(ini, Lav.name, p.name, cur).substr(0, 40);
    size_t used = 0;
    double d = platform::ParseRealPrefix(v, &used);
    if (used > 0) p.value = d;
    // Here -1 stands for a missing key, so a stored -1 changes nothing either.
    int t = platform::IniReadInt(ini, Lav.name, p.name + "_TYPE", -1);
    if (t != -1) p.type = t;
  }
}

// Writes the section and keys that LoadDefaultValues reads, and skips the same parameters without
// a description. The program is evaluated again even when there is no table to save.
void QCut::SaveDefaultValues() {
  if (Lav.params) {
    std::string ini = DefaultsFile();
    for (int i = 0; i < Lav.paramCount; ++i) {
      const LavParam& p = (*Lav.params)[i];
      if (p.description.empty()) continue;
      platform::IniWriteString(ini, Lav.name, p.name, platform::Format("%.15lg", p.value));
      platform::IniWriteString(ini, Lav.name, p.name + "_TYPE", platform::Format("%d", p.type));
    }
  }
  EvaluateLav(0);
}

int QCut::InitBladeCut(int cutoff) {
  cutFlags = cutoff ? (CUT_BLADE | CUT_CUTOFF) : CUT_BLADE;
  // Must be set before LoadBladeDefaults, because LoadDefaultValues uses the name as the section
  // to read.
  if (!cutoff) Lav.name = "LAMA";
  Lav.tokens.clear();
  Lav.headAngle = Lav.maxDrill = 0;
  Lav.valueCount = 0;
  for (double& e : Lav.extents) e = 0;
  Lav.kind = 0;
  Lav.hasBoundary = 0;
  Lav.usageFlags = 0;
  for (double& b : Lav.boundary) b = 0;
  LoadBladeDefaults(cutoff);
  cutFlags |= cutoff ? CUT_CUTOFF_MARK : BLADE_AT_ORIGIN;
  return 1;
}

void QCut::LoadBladeDefaults(int cutoff) {
  Lav.EnsureParamTable();
  Lav.paramCount = 4;
  const char* names[4] = {"W", "H", "ALPHALAV", "HBOUND"};
  const int types[4] = {1, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    LavParam& p = (*Lav.params)[i];
    p = LavParam{};
    p.name = names[i];
    p.description = names[i];
    p.type = types[i];
  }
  // The blade table is no standard file: only the defaults file applies to it.
  Lav.fileName.clear();
  if (!cutoff) LoadDefaultValues();
  const auto& env = ModelEnv::Get();
  int rotation = bar && bar->profile ? bar->profile->rotation : 0;
  bool headRule = env.headAngleA > 90 || (env.headAngleA == 0 && env.headAngleB == 0);
  // Replaces any ALPHALAV value read from the defaults file; only its type survives. With a known
  // head and headAngleA 120 the result is 180 on an unrotated profile and 0 on a rotated one. An
  // unknown head gives the opposite pair, 0 and 180.
  double alphaLav;
  if (rotation == 0)
    alphaLav = env.headKnown && headRule ? 180 : 0;
  else
    alphaLav = env.headKnown ? (headRule ? 0 : 180) : 180;
  (*Lav.params)[2].value = alphaLav;
  Lav.name = cutoff ? "TAGLIO" : "LAMA";
}

int QCut::MakeComplementaryBladeCut(QCut& cutoff) {
  if (!(cutoff.cutFlags & CUT_CUTOFF)) return 0;
  InitBladeCut(0);
  // InitBladeCut assigns cutFlags afresh, so the side flags can only be added after it.
  cutFlags |= CUT_BLADE_SIDE_FIXED;
  bool rotated = bar && bar->profile && bar->profile->rotation != 0;
  if (ModelEnv::Get().machineType == 17) {
    if (rotated) {
      beta = -90;
      cutFlags |= CUT_BLADE_SIDE_180;
    } else {
      beta = 90;
    }
  } else if (rotated) {
    cutFlags |= CUT_BLADE_SIDE_180;
    if (cutoff.sideCode == 2) beta = 90;
    if (cutoff.sideCode == 1) beta = -90;
  }
  position.start.SetReference(&cutoff);
  position.endV.SetReference(&cutoff);
  return EvaluateBladeCut();
}

int QCut::InitMachPathCut(const std::string& pathName) {
  Lav.tokens.clear();
  // One new GUID names both the path object and the file, so two such cuts do not share a file
  // name.
  std::string guidText = CMGuid::New().ToString();
  Lav.machPath = std::make_unique<CMachPath>(guidText);
  Lav.fileName = guidText;
  Lav.name = pathName.substr(0, 40);
  Lav.headAngle = 0;
  Lav.kind = -1;
  Lav.maxDrill = 0;
  Lav.valueCount = 0;
  Lav.hasBoundary = 0;
  for (double& e : Lav.extents) e = 0;
  for (double& b : Lav.boundary) b = 0;
  Lav.usageFlags = 0;
  Lav.paramCount = 0;
  return 1;
}
