/*
 * Turns a profile drawing, or the plain rectangle of a bar's section size, into the outline,
 * limits and reference points that the piece model and the solid builders read. The drawing
 * constructor depends on its order: marks are read while their text is still there, the outline is
 * then stripped of text and moved to the origin, the placement is applied, and only after that are
 * limits and reference points taken. SyncModelFields copies the results into the base class and
 * has to run again after they change. Extent queries turn a copy of the outline, so the stored one
 * keeps its placement. BuildSolidsAhead takes the same route without a bar, with a thread-local
 * flag that holds back the message box.
 */
#include "profiles/qprofile.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mimpact/mimpact.h"
#include "model/points.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/dprofile_ini.h"
#include "profiles/solid_cache.h"

namespace profiles {
namespace {

// The flag is needed because a mark may truly lie at (0, 0).
struct MarkPoint {
  bool found = false;
  double x = 0, y = 0;
};

// Gives one of four directions, clockwise from up: 0 up, 90 right, 180 down, 270 left. A sideways
// difference to the right wins over a vertical one, so from (0, 0) to (5, -3) is 90. Coinciding
// points give 0.
double AngleTowards(const MarkPoint& from, const MarkPoint& to) {
  if (to.x > from.x) return 90;
  if (to.y < from.y) return 180;
  if (to.x < from.x) return 270;
  return 0;
}

// Folder and title of an absolute Windows-form or host path; false when it cannot be made absolute.
bool SplitAbsolutePath(const std::string& path, std::string& folder, std::string& title) {
  if (path.empty()) return false;
  std::string p = path;
  // A path with a backslash or a drive colon is taken as it stands; std::filesystem::absolute is
  // applied to host paths only.
  bool windowsForm = p.find('\\') != std::string::npos || (p.size() > 1 && p[1] == ':');
  if (!windowsForm) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    if (ec) return false;
    p = abs.string();
  }
  if (p.size() > 260) return false;
  size_t slash = p.find_last_of(windowsForm ? "\\/" : "/");
  folder = slash == std::string::npos ? std::string() : p.substr(0, slash);
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  // Only the last extension is cut: "a.b.dxf" gives the title "a.b".
  size_t dot = name.rfind('.');
  title = dot == std::string::npos ? name : name.substr(0, dot);
  return true;
}

void CopyOutline(const MEntitiesList& from, MEntitiesList& to) {
  // The copy's limits are worked out at once, so a caller can read them without a further call.
  const_cast<MEntitiesList&>(from).Duplicate(&to);
  to.GetLimits(nullptr);
}

// Joins in the style of the folder: host folders with '/', stored Windows-form ones with '\'.
std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder counts as Windows form, so the result then starts with a backslash.
  char sep = !folder.empty() && folder[0] == '/' ? '/' : '\\';
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + sep + name;
}

std::string LastFolderName(const std::string& folder) {
  size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// Set while a worker builds a profile ahead: no message box from it.
thread_local bool buildingAhead = false;

}  // namespace

QProfile::QProfile(QBar* owner) : ::QProfileBase(owner) {}

// Builds a temporary profile so that CompileOCC can keep its solids for the later, real one. False
// means nothing was attempted or the drawing had a load error; true does not report how CompileOCC
// itself fared.
bool BuildSolidsAhead(const std::string& dxfPath, const BarShapeValues& values) {
  // Traces would come out of order and, at the highest level, as message boxes; the profile
  // database library that finds a profile's placement file is opened and asked on one thread.
  if (!cpdata || cpdata->DebugLevel != 0 || cpdata->dal.Entry("dalOpenDatabase")) return false;
  const ScopedThreadIds ids;
  buildingAhead = true;
  // Clears the flag on every way out, exceptions included. It is declared before the profile, so
  // the flag is still set while the profile is destroyed.
  struct Reset {
    ~Reset() { buildingAhead = false; }
  } reset;
  QProfile p(nullptr, dxfPath.c_str(), false);
  if (p.outlineEntities.count == 0 || !p.loadError_.empty()) return false;
  // Has to come before CompileOCC: with no bar, BarValues starts from these values. That is why
  // the profile was constructed with compile off.
  p.valuesWithoutBar_ = values;
  p.CompileOCC(nullptr, 0);
  return true;
}

QProfile::QProfile(QBar* owner, const char* dxfPath, bool compile) : ::QProfileBase(owner) {
  dxfFilePath = dxfPath ? dxfPath : "";
  if (ReadProfileDrawing(dxfFilePath, outlineEntities, dxfOffsetX, dxfOffsetY) != 0) {
    loadError_ = "the profile drawing \"" + dxfFilePath + "\" cannot be read or holds no outline";
    DebugTrace("QProfile: " + loadError_);
    // The reader's error drawing is lettering, not a section: the profile stays empty.
    outlineEntities.Clear();
  }
  // Must run before the text is deleted below, since the marks are recognised by their text.
  ScanMarks();

  // Marks lying outside the outline must not count for its origin.
  outlineEntities.DeleteAttributes(nullptr, nullptr);
  outlineEntities.GetLimits(nullptr);
  double beforeX = outlineEntities.minX, beforeY = outlineEntities.minY;
  outlineEntities.DeleteText(nullptr, nullptr);
  outlineEntities.GetLimits(nullptr);
  if (outlineEntities.count > 0) {
    // Adds what the lower left limit moved when the text went. With a mark at x = -20 and an
    // outline starting at 0, the X offset grows by 20.
    dxfOffsetX += outlineEntities.minX - beforeX;
    dxfOffsetY += outlineEntities.minY - beforeY;
    outlineEntities.MoveToOrigin(1);
  }

  std::string folder, title;
  if (SplitAbsolutePath(dxfFilePath, folder, title)) {
    // For a drawing "C:\dxf\ipe\ipe200.dxf" the code is "IPE200" and the series "IPE". Both serve
    // as the key of the placement record, so they must be set before ApplyPlacement.
    profileCode = platform::ToUpper(title);
    profileSeries = platform::ToUpper(LastFolderName(folder)).substr(0, 39);
  }

  if (outlineEntities.count == 0) {
    SyncModelFields();
    return;
  }
  ApplyPlacement();
  outlineEntities.GetLimits(nullptr);
  extentMinX = outlineEntities.minX, extentMinY = outlineEntities.minY;
  extentMaxX = outlineEntities.maxX, extentMaxY = outlineEntities.maxY;
  // Needs the placed limits set just above, and must precede SyncModelFields, which hands out the
  // points made here.
  if (fromQvPro) ComputeReferencePoints();
  viewAngleDeg = -90;
  profileView = 0;
  SyncModelFields();
  if (compile) {
    BuildExtrusion();
    // Through the kept solids: the drawing-extrusion route of GALVORN profiles is tried first
    // there as well.
    CompileOCC(nullptr, 0);
  }
}

QProfile::QProfile(QBar* owner, const char* name) : ::QProfileBase(owner) {
  const double W = owner ? owner->width : 0, H = owner ? owner->height : 0;
  extentMaxX = W;
  extentMaxY = H;
  // A missing or non-positive limit falls back to 500; either side exceeding it is enough for the
  // error drawing.
  double maxExtension = cpdata ? cpdata->CadImportSettings.MaxDxfExtension : 500;
  if (maxExtension <= 0) maxExtension = 500;
  bool tooLarge = W > maxExtension || H > maxExtension;
  if (tooLarge) {
    outlineEntities.CreateText(0, 0, "DXF ERROR", "", 60, 0, 1);
    profileCode = "ERROR";
  } else {
    // Four lines run from corner to corner, each starting where the last one ended, so the outline
    // is closed.
    outlineEntities.AddEntity(MENTITY_LINE, 0, 0, W, 0, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    outlineEntities.AddEntity(MENTITY_LINE, W, 0, W, H, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    outlineEntities.AddEntity(MENTITY_LINE, W, H, 0, H, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    outlineEntities.AddEntity(MENTITY_LINE, 0, H, 0, 0, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    char code[64];
    // Fractions are dropped and short numbers padded: 80.6 by 40 gives "080x040".
    std::snprintf(code, sizeof code, "%03dx%03d", TruncToInt32(W), TruncToInt32(H));
    profileCode = code;
  }
  profileSeries = name && *name ? name : "BND_BOX";
  if (tooLarge) {
    // A placeholder drawing in the profile library would later pass for a real profile.
    loadError_ = "section larger than MAX_DXF_EXTENSION: no profile drawing written";
    DebugTrace("QProfile: " + loadError_);
  } else if (cpdata) {
    std::string folder = cpdata->WorkFolders.DxfFolder + profileSeries;
    if (!FolderExists(folder)) {
      std::error_code ec;
      // Only the last folder level is created, and its error is not looked at here; if the folder
      // is still missing, the failed write below sets loadError_.
      std::filesystem::create_directory(platform::ToHostPath(folder), ec);
    }
    std::string file = JoinPath(folder, profileCode + ".dxf");
    if (FileExists(file)) {
      std::error_code ec;
      std::filesystem::remove(platform::ToHostPath(file), ec);
    }
    if (WriteDXF(file.c_str(), &outlineEntities, nullptr, 0, 0, 0, nullptr) != 0) {
      loadError_ = "cannot write the profile drawing \"" + file + "\"";
      DebugTrace("QProfile: " + loadError_);
    }
  }
  viewAngleDeg = -90;
  profileView = 0;
  SyncModelFields();
  BuildExtrusion();
}

QProfile::~QProfile() {
  delete collisionModel;
  collisionModel = nullptr;
  for (QPoint3d*& p : refPoint) {
    delete p;
    p = nullptr;
  }
  // These are the same pointers as in refPoint, which owns them, so the list is emptied and not
  // deleted through.
  referencePoints.clear();
  FreeArrays();
}

// The pointers are nulled after the delete, so a repeated call does no harm.
void QProfile::FreeArrays() {
  delete[] faceNormals;
  delete[] faceVertices;
  delete[] skinVertices;
  delete[] faceTexCoords;
  faceNormals = faceVertices = skinVertices = faceTexCoords = nullptr;
}

void QProfile::ScanMarks() {
  MarkPoint orig, hot, intern, vcStart, vcEnd, hcStart, hcEnd, ailf;
  auto take = [](MarkPoint& m, const MEntity* e) {
    m.found = true;
    m.x = e->x1;
    m.y = e->y1;
  };
  MEntity* e = outlineEntities.first;
  // Texts must match exactly, including case. If a mark occurs twice, the later entity wins.
  for (int i = 0; i < outlineEntities.count; ++i, e = e->next) {
    const char* t = e->text;
    if (!std::strcmp(t, "Tornix_TAGGED")) tagged = 1;
    else if (!std::strcmp(t, "GALVORN")) galvornFlag = 1;
    else if (!std::strcmp(t, "QV_LCS_ORIG")) take(orig, e);
    else if (!std::strcmp(t, "QV_LCS_HOT")) take(hot, e);
    else if (!std::strcmp(t, "QV_LCS_INTERN")) take(intern, e);
    else if (!std::strcmp(t, "VC_START")) take(vcStart, e);
    else if (!std::strcmp(t, "VC_END")) take(vcEnd, e);
    else if (!std::strcmp(t, "HC_START")) take(hcStart, e);
    else if (!std::strcmp(t, "HC_END")) take(hcEnd, e);
    else if (!std::strcmp(t, "FRONT_VIEW")) frontView = 1;
    else if (!std::strcmp(t, "AILF")) take(ailf, e);
  }
  bool hcPair = hcStart.found && hcEnd.found, vcPair = vcStart.found && vcEnd.found;
  // Tagged, GALVORN and front view flags are already set by now and survive this exit; the angles,
  // span and AILF point need the full set of marks.
  if (!(orig.found && hot.found && intern.found && (hcPair || vcPair))) return;
  fromQvPro = 1;
  angleHot = AngleTowards(orig, hot);
  internalAngle = AngleTowards(orig, intern);
  // Brings the difference into the range above 0 up to 360. Hot 90 with intern 0 gives 90 and
  // handedness 1; hot 0 with intern 90 gives -90, then 270 and handedness -1. Any other result
  // means the two directions are not at right angles. The exact comparison works because
  // AngleTowards returns whole quarter turns.
  double d = angleHot - internalAngle;
  if (d <= 0) d += 360;
  if (d > 360) d -= 360;
  if (d == 90)
    handedness = 1;
  else if (d == 270)
    handedness = -1;
  else if (buildingAhead)
    loadError_ = "incomplete QV_PRO marks";  // told when the piece itself is read
  else
    platform::Ui().MessageBox("Definizione Profilo di QV_PRO non completa!!!", "", platform::MB_OK);

  // Only a complete pair gives a span: a lone VC_START must not pair with a missing VC_END.
  const MarkPoint& a = vcPair ? vcStart : hcStart;
  const MarkPoint& b = vcPair ? vcEnd : hcEnd;
  outlineEntities.GetLimits(nullptr);
  double w = outlineEntities.maxX - outlineEntities.minX, h = outlineEntities.maxY - outlineEntities.minY;
  // The span is measured along y for an inner direction of 0 or 180, otherwise along x, and its
  // offset starts from the side opposite that direction. With h = 100 and marks at y = 20 and 70
  // the width is 50; the offset is 20 for direction 0 and 100 - 70 = 30 for 180, so the span ends
  // 20 or 30 past the middle.
  if (internalAngle == 0 || internalAngle == 180) {
    spanWidth = std::fabs(a.y - b.y);
    spanOffset = internalAngle == 0 ? std::min(a.y, b.y) : h - std::max(a.y, b.y);
    spanEndFromMid = spanOffset + spanWidth - h / 2;
  } else {
    spanWidth = std::fabs(a.x - b.x);
    spanOffset = internalAngle == 90 ? std::min(a.x, b.x) : w - std::max(a.x, b.x);
    spanEndFromMid = spanOffset + spanWidth - w / 2;
  }
  if (ailf.found) {
    hasAilf_ = true;
    ailf_[0] = ailf.x;
    ailf_[1] = ailf.y;
  }
}

void QProfile::ApplyPlacement() {
  std::string ini = FindDprofileIni(profileSeries, profileCode);
  std::string error;
  // A faulty record is noted in loadError_ but does not stop the build; whatever values came back
  // are still used.
  PlacementRecord rec = ReadPlacementRecord(ini, profileSeries, profileCode, &error);
  if (!error.empty()) {
    loadError_ = "DPROFILE record [" + profileSeries + "] " + profileCode + ": " + error;
    DebugTrace("QProfile: " + loadError_);
  }
  placementRotation = rec.rotation;
  placementMirror = rec.mirror;
  placementDX = rec.dx;
  placementDY = rec.dy;
  outlineEntities.GetLimits(nullptr);
  // Limits before the placement, kept because SyncModelFields derives the drawn size and the
  // rotation centre from them.
  rawMinX = outlineEntities.minX, rawMinY = outlineEntities.minY;
  rawMaxX = outlineEntities.maxX, rawMaxY = outlineEntities.maxY;
  if (!rec.Any()) return;
  if (placementMirror) outlineEntities.Mirror(1, nullptr);
  double cx = (rawMinX + rawMaxX) / 2, cy = (rawMinY + rawMaxY) / 2;
  // The outline is brought to the origin for the turn and then put back, so it rotates about the
  // centre of its unplaced limits. The offset comes last and is therefore not rotated.
  outlineEntities.Move(-cx, -cy);
  outlineEntities.Rotate(placementRotation, nullptr, 0);
  outlineEntities.Move(cx, cy);
  outlineEntities.Move(placementDX, placementDY);
  outlineEntities.GetLimits(nullptr);
  if (placementMirror) {
    // Mirroring swaps left and right and leaves up and down alone. 270 becomes 450 for the moment;
    // the loop below brings it back into range.
    if (angleHot == 90 || angleHot == 270) angleHot += 180;
    if (internalAngle == 90 || internalAngle == 270) internalAngle += 180;
    handedness = -handedness;
  }
  // The angles run clockwise, so a positive rotation is subtracted. A mirrored 270 with rotation
  // 90 goes 450, 360, 0. At most one full turn is added or removed.
  for (double* a : {&angleHot, &internalAngle}) {
    *a -= placementRotation;
    if (*a < 0)
      *a += 360;
    else if (*a >= 360)
      *a -= 360;
  }
}

// Points 1 to 4 lie on one side of the section and 5 to 8 on the opposite one, each at the edge,
// span start, span end and far edge; 9 to 16 repeat them at the other end of the bar. With limits
// 0..100 by 0..200, inner direction 0, hot 90, offset 20 and width 50, points 1 to 4 have z = 0
// and y = 0, 20, 70, 200, and points 5 to 8 have z = 100.
void QProfile::ComputeReferencePoints() {
  const double L = bar ? bar->length : 0;
  for (int i = 1; i <= 16; ++i)
    if (!refPoint[i]) refPoint[i] = new QPoint3d(bar, i <= 8 ? 0 : L, 0, 0);
  // Section coordinates of points 1..8: y along the section height, z along its width.
  double y[9] = {}, z[9] = {};
  const double off = spanOffset, w = spanWidth;
  if (internalAngle == 0 || internalAngle == 180) {
    bool minFirst = internalAngle == 0 ? angleHot == 90 : angleHot != 270;
    double near = minFirst ? extentMinX : extentMaxX, far = minFirst ? extentMaxX : extentMinX;
    double along[4];
    if (internalAngle == 0)
      along[0] = extentMinY, along[1] = extentMinY + off, along[2] = extentMinY + off + w, along[3] = extentMaxY;
    else
      along[0] = extentMaxY, along[1] = extentMaxY - off, along[2] = extentMaxY - off - w, along[3] = extentMinY;
    for (int k = 0; k < 4; ++k) {
      z[1 + k] = near, z[5 + k] = far;
      y[1 + k] = y[5 + k] = along[k];
    }
  } else if (internalAngle == 90 || internalAngle == 270) {
    // The same layout with the axes exchanged: the side is now chosen in y and the four stations
    // run along x.
    bool maxFirst = internalAngle == 90 ? angleHot == 180 : angleHot != 0;
    double near = maxFirst ? extentMaxY : extentMinY, far = maxFirst ? extentMinY : extentMaxY;
    double along[4];
    if (internalAngle == 90)
      along[0] = extentMinX, along[1] = extentMinX + off, along[2] = extentMinX + off + w, along[3] = extentMaxX;
    else
      along[0] = extentMaxX, along[1] = extentMaxX - off, along[2] = extentMaxX - off - w, along[3] = extentMinX;
    for (int k = 0; k < 4; ++k) {
      y[1 + k] = near, y[5 + k] = far;
      z[1 + k] = z[5 + k] = along[k];
    }
  }
  // The AILF mark replaces point 4, and through the loop below its counterpart 12 as well.
  if (hasAilf_) y[4] = ailf_[1], z[4] = ailf_[0];
  for (int i = 1; i <= 8; ++i) {
    refPoint[i]->y = refPoint[i + 8]->y = y[i];
    refPoint[i]->z = refPoint[i + 8]->z = z[i];
  }
}

void QProfile::SyncModelFields() {
  // Axes change names here: section height becomes the model's y and section width its z.
  ymin = extentMinY, ymax = extentMaxY, zmin = extentMinX, zmax = extentMaxX;
  rotationValue = placementRotation;
  rotation = TruncToInt32(placementRotation);
  mirrored = placementMirror;
  pieceTurn = sectionTurn;
  code = profileCode, series = profileSeries, stepKey = profileStepKey;
  drawnExtent[0] = rawMaxX - rawMinX, drawnExtent[1] = rawMaxY - rawMinY;
  drawingMax[0] = rawMaxX, drawingMax[1] = rawMaxY;
  rotationCentre[0] = (rawMinX + rawMaxX) / 2, rotationCentre[1] = (rawMinY + rawMaxY) / 2;
  placementOffset[0] = placementDX, placementOffset[1] = placementDY;
  // The list borrows the refPoint pointers, so it must be refilled whenever those objects are
  // replaced.
  referencePoints.clear();
  if (fromQvPro)
    for (int i = 1; i <= 16; ++i) referencePoints.push_back(refPoint[i]);
}

BarSolids& QProfile::Solids() {
  if (!bar) return ownSolids_;
  // Created on first use, so asking for the solids of a bar that has none gives an empty set.
  if (!bar->solids) bar->solids = std::make_shared<BarSolids>();
  return *bar->solids;
}

BarShapeValues QProfile::BarValues() const {
  BarShapeValues v = !bar && valuesWithoutBar_ ? *valuesWithoutBar_ : ReadBarShapeValues(bar);
  // An empty outline has no size of its own, so the values read above are left as they are.
  if (outlineEntities.count > 0) {
    v.height = extentMaxY - extentMinY;
    v.width = extentMaxX - extentMinX;
  }
  return v;
}

QPoint3d* QProfile::GetReferencePoint(int index) const {
  return index >= 1 && index <= 16 ? refPoint[index] : nullptr;
}

::QProfileBase* QProfile::Clone(QBar* newBar) const {
  // Fields are copied one by one, so a new field has to be added here by hand. Triangle arrays,
  // collision model, solids and the load error are not carried over. The reference points are new
  // objects, because each profile deletes its own, and they keep their old x whatever the length
  // of the new bar.
  auto* p = new QProfile(newBar);
  CopyOutline(outlineEntities, p->outlineEntities);
  p->angleHot = angleHot, p->internalAngle = internalAngle, p->handedness = handedness;
  p->fromQvPro = fromQvPro, p->tagged = tagged, p->galvornFlag = galvornFlag, p->frontView = frontView;
  p->spanOffset = spanOffset, p->spanWidth = spanWidth, p->spanEndFromMid = spanEndFromMid;
  p->sectionTurn = sectionTurn, p->dxfFilePath = dxfFilePath, p->profileStepKey = profileStepKey;
  p->profileSeries = profileSeries, p->profileCode = profileCode;
  p->dxfOffsetX = dxfOffsetX, p->dxfOffsetY = dxfOffsetY;
  p->ldtMinX = ldtMinX, p->ldtMinY = ldtMinY, p->ldtWidth = ldtWidth;
  p->ldtHeight = ldtHeight, p->ldtHalfWidth = ldtHalfWidth, p->ldtHalfHeight = ldtHalfHeight;
  p->viewAngleDeg = viewAngleDeg;
  p->rawMinY = rawMinY, p->rawMaxY = rawMaxY, p->rawMinX = rawMinX, p->rawMaxX = rawMaxX;
  p->extentMinY = extentMinY, p->extentMaxY = extentMaxY, p->extentMinX = extentMinX, p->extentMaxX = extentMaxX;
  p->placementRotation = placementRotation, p->placementDX = placementDX, p->placementDY = placementDY;
  p->placementMirror = placementMirror, p->archRise = archRise;
  p->hasAilf_ = hasAilf_, p->ailf_[0] = ailf_[0], p->ailf_[1] = ailf_[1];
  for (int i = 1; i <= 16; ++i)
    if (refPoint[i]) p->refPoint[i] = new QPoint3d(newBar, refPoint[i]->x, refPoint[i]->y, refPoint[i]->z);
  // Has to come last, since it reads the fields and points copied above.
  p->SyncModelFields();
  return p;
}

void QProfile::GetRotatedExtent(double angle, double* minOut, double* maxOut) const {
  MEntitiesList copy;
  CopyOutline(outlineEntities, copy);
  if (angle != 0) copy.Rotate(-angle, nullptr, 0);
  copy.GetLimits(nullptr);
  if (minOut) *minOut = copy.minX;
  if (maxOut) *maxOut = copy.maxX;
}

void QProfile::GetRotatedExtent(double& upper, double& lower, double angleDeg) const {
  // The other overload writes the minimum first, hence lower before upper.
  GetRotatedExtent(angleDeg, &lower, &upper);
}

double QProfile::GetExtentFromPoint(double angle, double py, double px) const {
  MEntitiesList copy;
  CopyOutline(outlineEntities, copy);
  // Moving first makes (px, py) the centre of the turn. For an outline reaching y = 200, with py =
  // 50 and angle 0, the result is 150.
  copy.Move(-px, -py);
  copy.Rotate(-angle, nullptr, 0);
  copy.GetLimits(nullptr);
  return copy.maxY;
}

void InstallProfileFactory() {
  ::QProfileBase::SetFactory([](QBar* bar, const std::string& path, int compile) -> ::QProfileBase* {
    // Only a missing file gives null. One that exists but cannot be read still yields a profile,
    // with an empty outline and the reason in LoadError.
    if (!FileExists(path)) return nullptr;
    return new QProfile(bar, path.c_str(), compile != 0);
  });
}

}  // namespace profiles
