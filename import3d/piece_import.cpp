/*
 * Turns a model file into a bar's solid, sizes and profile. An import brings the file to STEP,
 * reads and checks it, applies the configured start matrix, moves the solid to the support,
 * measures it, builds the profile and records the profile's model file in an ini. A later
 * transformation repeats the measuring and placing on the solid already in the bar and can rebuild
 * the profile. Settings come from the global `cpdata`, which may be null, and ini entries written
 * while a batch is open wait in one static list.
 */
#include "import3d/piece_import.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "geom3d/occ_bound_box.h"
#include "import3d/model_files.h"
#include "model/qbar.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/bar_shape.h"
#include "profiles/qprofile.h"

namespace import3d {

namespace {

// Lets the getters return a reference even for a bar that has no solids yet.
const TopoDS_Shape& NullShape() {
  static const TopoDS_Shape none;
  return none;
}

// Creates the holder on the first write; the getters only read and leave a bar without one as it
// is.
profiles::BarSolids& SolidsOf(QBar& bar) {
  if (!bar.solids) bar.solids = std::make_shared<profiles::BarSolids>();
  return *bar.solids;
}

TopoDS_Shape Transformed(const TopoDS_Shape& solid, const gp_Trsf& trsf) {
  // `true` copies the geometry, so the result shares none with the source solid.
  return BRepBuilderAPI_Transform(solid, trsf, true).Shape();
}

void Show(const std::string& text) {
  platform::Ui().MessageBox(text, GetMessageText("IDS_ATTENZIONE"), platform::MB_OK | platform::MB_ICONWARNING);
}

std::string DummySeries() {
  if (cpdata && !cpdata->CadImportSettings.DummySerie.empty()) return cpdata->CadImportSettings.DummySerie;
  return "_BND_BOX";
}

// Real entries: a stored turn of 45 degrees holds 0.707107, which an integer read makes 0.
double MatrixEntry(const char* key, double def) {
  if (!cpdata) return def;
  return platform::ParseIniReal(platform::IniReadString(cpdata->IniPath, "INITIAL_ROT", key, ""), def);
}

}  // namespace

const TopoDS_Shape& BarSolid(const QBar& bar) { return bar.solids ? bar.solids->profileSolid : NullShape(); }
const TopoDS_Shape& BarImportedSolid(const QBar& bar) {
  return bar.solids ? bar.solids->importedSolid : NullShape();
}
void SetBarSolid(QBar& bar, const TopoDS_Shape& solid) { SolidsOf(bar).profileSolid = solid; }
void SetBarImportedSolid(QBar& bar, const TopoDS_Shape& solid) { SolidsOf(bar).importedSolid = solid; }

bool InitialMatrix(gp_Trsf& trsf) {
  trsf = gp_Trsf();
  const char* keys[12] = {"m11", "m12", "m13", "m14", "m21", "m22", "m23", "m24", "m31", "m32", "m33", "m34"};
  double m[12];
  // The defaults form the identity: indexes 0, 5 and 10 are m11, m22 and m33. Every fourth entry
  // (m14, m24, m34) is the translation of its row.
  for (int i = 0; i < 12; ++i) m[i] = MatrixEntry(keys[i], (i == 0 || i == 5 || i == 10) ? 1 : 0);
  try {
    // SetValues throws when the 3x3 part has no usable determinant; the caller then gets the
    // identity and false.
    trsf.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
  } catch (const Standard_Failure&) {
    DebugTrace("INITIAL_ROT: singular matrix ignored");
    trsf = gp_Trsf();
    return false;
  }
  return true;
}

TopoDS_Shape ApplyInitialMatrix(const TopoDS_Shape& solid) {
  if (!cpdata || !cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad || solid.IsNull()) return solid;
  gp_Trsf trsf;
  if (!InitialMatrix(trsf)) return solid;
  return BRepBuilderAPI_Transform(solid, trsf, false).Shape();
}

TopoDS_Shape PlaceOnSupport(const TopoDS_Shape& solid, double refX, double refY, double refZ) {
  if (solid.IsNull()) return solid;
  COCCBoundBox box(solid, true, false, false);
  gp_Trsf move;
  // The lowest X, the highest Y and the lowest Z go to the reference point. With all references 0,
  // a box of X 5..105, Y -20..30, Z 2..42 moves by (-5, -30, -2) to X 0..100, Y -50..0, Z 0..40.
  move.SetTranslation(gp_Vec(refX - box.xMin, refY - box.yMax, refZ - box.zMin));
  return Transformed(solid, move);
}

bool PlacementApplies(const QBar& bar) {
  return !bar.preservePosition && !(cpdata && cpdata->CadImportSettings.DisablePieceSupport);
}

void SetSizesFromSolid(QBar& bar, bool keptInPlace) {
  COCCBoundBox box(BarSolid(bar), true, false, false);
  // A solid kept in place is measured from the origin, not from its own start: X 10..110 gives a
  // length of 110, otherwise 100.
  bar.length = keptInPlace ? std::abs(box.xMax) : std::abs(box.xMax - box.xMin);
  bar.height = std::abs(box.yMax - box.yMin);
  bar.width = std::abs(box.zMax - box.zMin);
  bar.isSolid = 1;
}

bool CompanionDxf(const std::string& path, std::string& dxfPath) {
  if (path.empty()) return false;
  // `dxfPath` is filled even when the file does not exist, so callers must go by the return value.
  dxfPath = platform::GetFolder(path) + platform::GetFileTitle(path) + ".DXF";
  return FileExists(dxfPath);
}

std::string FileTypeNotManagedText(const std::string& path) {
  return "\"" + path + "\"\nFile type not managed yet!";
}

namespace {

// `open` counts the nested batches; `ini` is the file that all waiting `entries` belong to.
struct PendingEntries {
  int open = 0;
  std::string ini;
  std::vector<std::pair<std::string, std::string>> entries;
};

PendingEntries& Pending() {
  static PendingEntries pending;
  return pending;
}

}  // namespace

void WriteStepEntry(const std::string& profileName, const std::string& modelFileName) {
  if (!cpdata || cpdata->WorkFolders.TmpFolder.empty()) return;
  const std::string ini = platform::AppendBackslash(cpdata->WorkFolders.TmpFolder) + "LDT.ini";
  PendingEntries& pending = Pending();
  if (pending.open > 0) {
    // If the temporary folder changed during the batch, the entries collected so far go to their
    // own file before the new path replaces it.
    if (pending.ini != ini) StepEntryBatch::Flush();
    pending.ini = ini;
    pending.entries.emplace_back(profileName, modelFileName);
    return;
  }
  platform::IniWriteString(ini, "STEP", profileName, modelFileName);
}

StepEntryBatch::StepEntryBatch() { ++Pending().open; }

StepEntryBatch::~StepEntryBatch() {
  // With nested batches only the end of the outermost one writes.
  if (--Pending().open == 0) Flush();
}

void StepEntryBatch::Flush() {
  PendingEntries& pending = Pending();
  if (pending.entries.empty()) return;
  const std::vector<std::pair<std::string, std::string>> entries = std::move(pending.entries);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new entries
  // arrive.
  pending.entries.clear();
  // As the single writes would: an entry the file cannot hold is left out, the others stay.
  platform::IniUpdate(pending.ini, [&entries](platform::IniDocument& doc) {
    for (const auto& [key, value] : entries) doc.Set("STEP", key, value);
    return true;
  });
}

void GiveBarProfile(QBar& bar, const std::string& series, const std::string& dxfPath) {
  // Taken before a profile is built on the bar, because the comparisons at the end need the
  // solid's own sizes.
  const double height = bar.height, width = bar.width;
  std::unique_ptr<profiles::QProfile> profile;
  if (!dxfPath.empty() && FileExists(dxfPath)) {
    profile = std::make_unique<profiles::QProfile>(&bar, dxfPath.c_str(), false);
    // A drawing that fails to load is dropped, and the bar gets the profile made from the series
    // name below, as if there were no drawing.
    if (!profile->LoadError().empty())
      profile.reset();
    else
      profile->BuildExtrusion();
  }
  if (!profile) profile = std::make_unique<profiles::QProfile>(&bar, series.substr(0, 50).c_str());
  profile->profileStepKey = TruncateFileNameKeepExtension(bar.stepFile);
  profile->SyncModelFields();
  // The bar takes over the pointer and `profile` is null from here on, so the code below goes
  // through `bar.profile`.
  bar.SetProfile(profile.release());
  // The solid gives the bar its size; a drawing smaller than the solid is widened to it.
  QProfileBase& p = *bar.profile;
  // The widened range restarts at 0 rather than growing around its middle: a drawing of -50..50
  // with a solid 120 high becomes 0..120. Both assignments belong to the `if` through the comma.
  if (std::abs(p.ymax - p.ymin) < height) p.ymin = 0, p.ymax = height;
  if (std::abs(p.zmax - p.zmin) < width) p.zmin = 0, p.zmax = width;
  // A drawing larger than the solid wins: solid 80 and drawing 100 give the bar 100.
  bar.height = std::max(height, std::abs(p.ymax - p.ymin));
  bar.width = std::max(width, std::abs(p.zmax - p.zmin));
  bar.defaultSide = 0;
}

bool Import3DFile(const char* series, const char* profileCode, QBar* bar, const char* path) {
  if (!bar || !path || !*path) return false;
  std::string model = path, message;
  // Every convertible kind leaves this switch with `model` naming a STEP file, so the steps after
  // it handle one format only.
  switch (KindOfModelPath(model)) {
    case ModelKind::Sat: {
      std::string converted;
      const SatResult r = ConvertSatToStep(model, FindSatConverter(cpdata ? cpdata->ProgramFolder : ""), converted, message);
      if (r != SatResult::Converted) {
        Show(message);
        return false;
      }
      model = converted;
      break;
    }
    case ModelKind::Iges: {
      std::string converted;
      if (!ConvertIgesToStep(model, converted, message)) {
        Show(message);
        return false;
      }
      model = converted;
      break;
    }
    case ModelKind::Step:
      break;
    case ModelKind::None:
      Show(FileTypeNotManagedText(model));
      return false;
  }
  TopoDS_Shape solid;
  if (!ReadStepFile(model, solid, message)) {
    Show(message);
    return false;
  }
  // Nothing in the bar has been changed up to here, so an import that fails leaves it as it was.
  if (SolidCheck check = CheckSolids(solid); check != SolidCheck::Ok) {
    Show(GetMessageText(SolidCheckMessageKey(check)));
    return false;
  }
  // The matrix comes before the placement, because turning the solid moves its bounding box off
  // the support again.
  solid = ApplyInitialMatrix(solid);
  const bool placed = PlacementApplies(*bar);
  if (placed) solid = PlaceOnSupport(solid);
  SetBarSolid(*bar, solid);
  SetSizesFromSolid(*bar, !placed);
  // Needed before GiveBarProfile, which derives the profile's step key from it.
  bar->stepFile = platform::GetFileName(model);
  const std::string dxfFolder = cpdata ? platform::AppendBackslash(cpdata->WorkFolders.DxfFolder) : "";
  const std::string dxf =
      platform::Format("%s%s\\%s.DXF", dxfFolder.c_str(), series ? series : "", profileCode ? profileCode : "");
  // A missing or empty series falls back to the dummy one, although the drawing's path above was
  // built from the series as given.
  GiveBarProfile(*bar, series && *series ? series : DummySeries(), dxf);
  // Must follow GiveBarProfile, since the entry's key is read from the new profile.
  WriteStepEntry(bar->profile->stepKey, bar->stepFile);
  SetBarImportedSolid(*bar, solid);
  return true;
}

void TransformPiece3D(const gp_Trsf& trsf, QBar& bar, bool rebuildProfile, bool accumulate,
                      gp_Trsf& accumulated, bool useDummySeries, std::string dxfPath) {
  TopoDS_Shape solid = Transformed(BarSolid(bar), trsf);
  if (accumulate) {
    gp_Trsf product = trsf;
    // Multiplying from this side applies the earlier transformations first and `trsf` last. After
    // a move of 10 along X, a turn of 90 degrees about Z takes the origin to (10, 0, 0) and then
    // to (0, 10, 0).
    product.Multiply(accumulated);
    accumulated = product;
  }
  SetBarSolid(bar, solid);
  // Measured before the placement, which changes nothing: these are differences of box limits and
  // a translation keeps them. The placement's own move does not enter `accumulated`.
  SetSizesFromSolid(bar, false);
  if (PlacementApplies(bar)) SetBarSolid(bar, PlaceOnSupport(solid));
  // Without a rebuild the imported solid stays the one stored before this transformation.
  if (!rebuildProfile) return;
  // Copied into a string of its own, because the next statement takes away the profile that holds
  // it.
  const std::string series = !bar.profile || useDummySeries ? DummySeries() : bar.profile->series;
  bar.SetProfile(nullptr);
  std::string companion;
  const bool hasDxf = CompanionDxf(dxfPath, companion);
  const double length = bar.length;
  GiveBarProfile(bar, series, hasDxf ? companion : "");
  // Puts back the length measured from the solid, whatever building the profile did to it.
  bar.length = length;
  SetBarImportedSolid(bar, BarSolid(bar));
}

}  // namespace import3d
