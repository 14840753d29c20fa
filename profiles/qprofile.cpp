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

namespace profiles {
namespace {

struct MarkPoint {
  bool found = false;
  double x = 0, y = 0;
};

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
  size_t dot = name.rfind('.');
  title = dot == std::string::npos ? name : name.substr(0, dot);
  return true;
}

void CopyOutline(const MEntitiesList& from, MEntitiesList& to) {
  const_cast<MEntitiesList&>(from).Duplicate(&to);
  to.GetLimits(nullptr);
}

// Joins in the style of the folder: host folders with '/', stored Windows-form ones with '\'.
std::string JoinPath(const std::string& folder, const std::string& name) {
  char sep = !folder.empty() && folder[0] == '/' ? '/' : '\\';
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + sep + name;
}

std::string LastFolderName(const std::string& folder) {
  size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

QProfile::QProfile(QBar* owner) : ::QProfile(owner) {}

QProfile::QProfile(QBar* owner, const char* dxfPath, bool compile) : ::QProfile(owner) {
  sDxfPath = dxfPath ? dxfPath : "";
  tagRECT rect{};
  if (ReadDXF(sDxfPath.c_str(), nullptr, &rect, &lstOutline, 1, nullptr, nullptr, 0, &dDxfOffsetX,
              &dDxfOffsetY, nullptr, 1) != 0) {
    sLoadError = "the profile drawing \"" + sDxfPath + "\" cannot be read or holds no outline";
    DebugTrace("QProfile: " + sLoadError);
    // The reader's error drawing is lettering, not a section: the profile stays empty.
    lstOutline.Clear();
  }
  ScanMarks();

  // Marks lying outside the outline must not count for its origin.
  lstOutline.DeleteAttributes(nullptr, nullptr);
  lstOutline.GetLimits(nullptr);
  double beforeX = lstOutline.minX, beforeY = lstOutline.minY;
  lstOutline.DeleteText(nullptr, nullptr);
  lstOutline.GetLimits(nullptr);
  if (lstOutline.count > 0) {
    dDxfOffsetX += lstOutline.minX - beforeX;
    dDxfOffsetY += lstOutline.minY - beforeY;
    lstOutline.MoveToOrigin(1);
  }

  std::string folder, title;
  if (SplitAbsolutePath(sDxfPath, folder, title)) {
    sCode = platform::ToUpper(title);
    sSeries = platform::ToUpper(LastFolderName(folder)).substr(0, 39);
  }

  if (lstOutline.count == 0) {
    SyncModelFields();
    return;
  }
  ApplyPlacement();
  lstOutline.GetLimits(nullptr);
  dMinX = lstOutline.minX, dMinY = lstOutline.minY;
  dMaxX = lstOutline.maxX, dMaxY = lstOutline.maxY;
  if (bQVPro) ComputeReferencePoints();
  dViewAngle = -90;
  bProfileView = 0;
  SyncModelFields();
  if (compile) {
    BuildExtrusion();
    if (!(bGalvorn && CompileOCC_ExtrudeSOLID(nullptr))) CompileOCC(nullptr, 0);
  }
}

QProfile::QProfile(QBar* owner, const char* name) : ::QProfile(owner) {
  const double W = owner ? owner->width : 0, H = owner ? owner->height : 0;
  dMaxX = W;
  dMaxY = H;
  double maxExtension = cpdata ? cpdata->CadImportSettings.MaxDxfExtension : 500;
  if (maxExtension <= 0) maxExtension = 500;
  bool tooLarge = W > maxExtension || H > maxExtension;
  if (tooLarge) {
    lstOutline.CreateText(0, 0, "DXF ERROR", "", 60, 0, 1);
    sCode = "ERROR";
  } else {
    lstOutline.AddEntity(MENTITY_LINE, 0, 0, W, 0, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    lstOutline.AddEntity(MENTITY_LINE, W, 0, W, H, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    lstOutline.AddEntity(MENTITY_LINE, W, H, 0, H, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    lstOutline.AddEntity(MENTITY_LINE, 0, H, 0, 0, 0, 0, 0.0, "", "", 1, 0, 3, 0, 0, 0.0, 0, 0);
    char code[64];
    std::snprintf(code, sizeof code, "%03dx%03d", TruncToInt32(W), TruncToInt32(H));
    sCode = code;
  }
  sSeries = name && *name ? name : "BND_BOX";
  if (tooLarge) {
    // A placeholder drawing in the profile library would later pass for a real profile.
    sLoadError = "section larger than MAX_DXF_EXTENSION: no profile drawing written";
    DebugTrace("QProfile: " + sLoadError);
  } else if (cpdata) {
    std::string folder = cpdata->WorkFolders.DxfFolder + sSeries;
    if (!FolderExists(folder)) {
      std::error_code ec;
      std::filesystem::create_directory(platform::ToHostPath(folder), ec);
    }
    std::string file = JoinPath(folder, sCode + ".dxf");
    if (FileExists(file)) {
      std::error_code ec;
      std::filesystem::remove(platform::ToHostPath(file), ec);
    }
    if (WriteDXF(file.c_str(), &lstOutline, nullptr, 0, 0, 0, nullptr) != 0) {
      sLoadError = "cannot write the profile drawing \"" + file + "\"";
      DebugTrace("QProfile: " + sLoadError);
    }
  }
  dViewAngle = -90;
  bProfileView = 0;
  SyncModelFields();
  BuildExtrusion();
}

QProfile::~QProfile() {
  delete pCollision;
  pCollision = nullptr;
  for (QPoint3d*& p : pRefPoint) {
    delete p;
    p = nullptr;
  }
  referencePoints.clear();
  FreeArrays();
  lstShown.Clear();
}

void QProfile::FreeArrays() {
  delete[] pFaceNormals;
  delete[] pFaceVertices;
  delete[] pSkinVertices;
  delete[] pFaceTexCoords;
  pFaceNormals = pFaceVertices = pSkinVertices = pFaceTexCoords = nullptr;
}

void QProfile::ScanMarks() {
  MarkPoint orig, hot, intern, vcStart, vcEnd, hcStart, hcEnd, ailf;
  auto take = [](MarkPoint& m, const MEntity* e) {
    m.found = true;
    m.x = e->x1;
    m.y = e->y1;
  };
  MEntity* e = lstOutline.first;
  for (int i = 0; i < lstOutline.count; ++i, e = e->next) {
    const char* t = e->text;
    if (!std::strcmp(t, "Tornix_TAGGED")) bTagged = 1;
    else if (!std::strcmp(t, "GALVORN")) bGalvorn = 1;
    else if (!std::strcmp(t, "QV_LCS_ORIG")) take(orig, e);
    else if (!std::strcmp(t, "QV_LCS_HOT")) take(hot, e);
    else if (!std::strcmp(t, "QV_LCS_INTERN")) take(intern, e);
    else if (!std::strcmp(t, "VC_START")) take(vcStart, e);
    else if (!std::strcmp(t, "VC_END")) take(vcEnd, e);
    else if (!std::strcmp(t, "HC_START")) take(hcStart, e);
    else if (!std::strcmp(t, "HC_END")) take(hcEnd, e);
    else if (!std::strcmp(t, "FRONT_VIEW")) bFrontView = 1;
    else if (!std::strcmp(t, "AILF")) take(ailf, e);
  }
  bool hcPair = hcStart.found && hcEnd.found, vcPair = vcStart.found && vcEnd.found;
  if (!(orig.found && hot.found && intern.found && (hcPair || vcPair))) return;
  bQVPro = 1;
  dAngleHot = AngleTowards(orig, hot);
  dAngleIntern = AngleTowards(orig, intern);
  double d = dAngleHot - dAngleIntern;
  if (d <= 0) d += 360;
  if (d > 360) d -= 360;
  if (d == 90)
    nHand = 1;
  else if (d == 270)
    nHand = -1;
  else
    platform::Ui().MessageBox("Definizione Profilo di QV_PRO non completa!!!", "", platform::MB_OK);

  // Only a complete pair gives a span: a lone VC_START must not pair with a missing VC_END.
  const MarkPoint& a = vcPair ? vcStart : hcStart;
  const MarkPoint& b = vcPair ? vcEnd : hcEnd;
  lstOutline.GetLimits(nullptr);
  double w = lstOutline.maxX - lstOutline.minX, h = lstOutline.maxY - lstOutline.minY;
  if (dAngleIntern == 0 || dAngleIntern == 180) {
    dSpanWidth = std::fabs(a.y - b.y);
    dSpanOffset = dAngleIntern == 0 ? std::min(a.y, b.y) : h - std::max(a.y, b.y);
    dSpanEndFromMid = dSpanOffset + dSpanWidth - h / 2;
  } else {
    dSpanWidth = std::fabs(a.x - b.x);
    dSpanOffset = dAngleIntern == 90 ? std::min(a.x, b.x) : w - std::max(a.x, b.x);
    dSpanEndFromMid = dSpanOffset + dSpanWidth - w / 2;
  }
  if (ailf.found) {
    hasAilf_ = true;
    ailf_[0] = ailf.x;
    ailf_[1] = ailf.y;
  }
}

void QProfile::ApplyPlacement() {
  std::string ini = FindDprofileIni(sSeries, sCode);
  std::string error;
  PlacementRecord rec = ReadPlacementRecord(ini, sSeries, sCode, &error);
  if (!error.empty()) {
    sLoadError = "DPROFILE record [" + sSeries + "] " + sCode + ": " + error;
    DebugTrace("QProfile: " + sLoadError);
  }
  dPlaceRot = rec.rotation;
  bPlaceMirror = rec.mirror;
  dPlaceDX = rec.dx;
  dPlaceDY = rec.dy;
  lstOutline.GetLimits(nullptr);
  dRawMinX = lstOutline.minX, dRawMinY = lstOutline.minY;
  dRawMaxX = lstOutline.maxX, dRawMaxY = lstOutline.maxY;
  if (!rec.Any()) return;
  if (bPlaceMirror) lstOutline.Mirror(1, nullptr);
  double cx = (dRawMinX + dRawMaxX) / 2, cy = (dRawMinY + dRawMaxY) / 2;
  lstOutline.Move(-cx, -cy);
  lstOutline.Rotate(dPlaceRot, nullptr, 0);
  lstOutline.Move(cx, cy);
  lstOutline.Move(dPlaceDX, dPlaceDY);
  lstOutline.GetLimits(nullptr);
  if (bPlaceMirror) {
    if (dAngleHot == 90 || dAngleHot == 270) dAngleHot += 180;
    if (dAngleIntern == 90 || dAngleIntern == 270) dAngleIntern += 180;
    nHand = -nHand;
  }
  for (double* a : {&dAngleHot, &dAngleIntern}) {
    *a -= dPlaceRot;
    if (*a < 0)
      *a += 360;
    else if (*a >= 360)
      *a -= 360;
  }
}

void QProfile::ComputeReferencePoints() {
  const double L = bar ? bar->length : 0;
  for (int i = 1; i <= 16; ++i)
    if (!pRefPoint[i]) pRefPoint[i] = new QPoint3d(bar, i <= 8 ? 0 : L, 0, 0);
  // Section coordinates of points 1..8: y along the section height, z along its width.
  double y[9] = {}, z[9] = {};
  const double off = dSpanOffset, w = dSpanWidth;
  if (dAngleIntern == 0 || dAngleIntern == 180) {
    bool minFirst = dAngleIntern == 0 ? dAngleHot == 90 : dAngleHot != 270;
    double near = minFirst ? dMinX : dMaxX, far = minFirst ? dMaxX : dMinX;
    double along[4];
    if (dAngleIntern == 0)
      along[0] = dMinY, along[1] = dMinY + off, along[2] = dMinY + off + w, along[3] = dMaxY;
    else
      along[0] = dMaxY, along[1] = dMaxY - off, along[2] = dMaxY - off - w, along[3] = dMinY;
    for (int k = 0; k < 4; ++k) {
      z[1 + k] = near, z[5 + k] = far;
      y[1 + k] = y[5 + k] = along[k];
    }
  } else if (dAngleIntern == 90 || dAngleIntern == 270) {
    bool maxFirst = dAngleIntern == 90 ? dAngleHot == 180 : dAngleHot != 0;
    double near = maxFirst ? dMaxY : dMinY, far = maxFirst ? dMinY : dMaxY;
    double along[4];
    if (dAngleIntern == 90)
      along[0] = dMinX, along[1] = dMinX + off, along[2] = dMinX + off + w, along[3] = dMaxX;
    else
      along[0] = dMaxX, along[1] = dMaxX - off, along[2] = dMaxX - off - w, along[3] = dMinX;
    for (int k = 0; k < 4; ++k) {
      y[1 + k] = near, y[5 + k] = far;
      z[1 + k] = z[5 + k] = along[k];
    }
  }
  if (hasAilf_) y[4] = ailf_[1], z[4] = ailf_[0];
  for (int i = 1; i <= 8; ++i) {
    pRefPoint[i]->y = pRefPoint[i + 8]->y = y[i];
    pRefPoint[i]->z = pRefPoint[i + 8]->z = z[i];
  }
}

void QProfile::SyncModelFields() {
  ymin = dMinY, ymax = dMaxY, zmin = dMinX, zmax = dMaxX;
  rotationValue = dPlaceRot;
  rotation = TruncToInt32(dPlaceRot);
  mirrored = bPlaceMirror;
  pieceTurn = nTurn;
  code = sCode, series = sSeries, stepKey = sStepKey;
  referencePoints.clear();
  if (bQVPro)
    for (int i = 1; i <= 16; ++i) referencePoints.push_back(pRefPoint[i]);
}

BarShapeValues QProfile::BarValues() const {
  BarShapeValues v = ReadBarShapeValues(bar, barBend);
  if (lstOutline.count > 0) {
    v.height = dMaxY - dMinY;
    v.width = dMaxX - dMinX;
  }
  return v;
}

QPoint3d* QProfile::GetReferencePoint(int index) const {
  return index >= 1 && index <= 16 ? pRefPoint[index] : nullptr;
}

::QProfile* QProfile::Clone(QBar* newBar) const {
  auto* p = new QProfile(newBar);
  CopyOutline(lstOutline, p->lstOutline);
  p->dAngleHot = dAngleHot, p->dAngleIntern = dAngleIntern, p->nHand = nHand;
  p->bQVPro = bQVPro, p->bTagged = bTagged, p->bGalvorn = bGalvorn, p->bFrontView = bFrontView;
  p->dSpanOffset = dSpanOffset, p->dSpanWidth = dSpanWidth, p->dSpanEndFromMid = dSpanEndFromMid;
  p->nTurn = nTurn, p->sDxfPath = sDxfPath, p->sStepKey = sStepKey;
  p->sSeries = sSeries, p->sCode = sCode;
  p->dDxfOffsetX = dDxfOffsetX, p->dDxfOffsetY = dDxfOffsetY;
  p->dLdtMinX = dLdtMinX, p->dLdtMinY = dLdtMinY, p->dLdtWidth = dLdtWidth;
  p->dLdtHeight = dLdtHeight, p->dLdtHalfWidth = dLdtHalfWidth, p->dLdtHalfHeight = dLdtHalfHeight;
  p->dViewAngle = dViewAngle;
  p->dRawMinY = dRawMinY, p->dRawMaxY = dRawMaxY, p->dRawMinX = dRawMinX, p->dRawMaxX = dRawMaxX;
  p->dMinY = dMinY, p->dMaxY = dMaxY, p->dMinX = dMinX, p->dMaxX = dMaxX;
  p->dPlaceRot = dPlaceRot, p->dPlaceDX = dPlaceDX, p->dPlaceDY = dPlaceDY;
  p->bPlaceMirror = bPlaceMirror, p->dArchRise = dArchRise, p->barBend = barBend;
  p->hasAilf_ = hasAilf_, p->ailf_[0] = ailf_[0], p->ailf_[1] = ailf_[1];
  for (int i = 1; i <= 16; ++i)
    if (pRefPoint[i]) p->pRefPoint[i] = new QPoint3d(newBar, pRefPoint[i]->x, pRefPoint[i]->y, pRefPoint[i]->z);
  p->SyncModelFields();
  return p;
}

void QProfile::GetRotatedExtent(double angle, double* pMin, double* pMax) const {
  MEntitiesList copy;
  CopyOutline(lstOutline, copy);
  if (angle != 0) copy.Rotate(-angle, nullptr, 0);
  copy.GetLimits(nullptr);
  if (pMin) *pMin = copy.minX;
  if (pMax) *pMax = copy.maxX;
}

void QProfile::GetRotatedExtent(double& upper, double& lower, double angleDeg) const {
  GetRotatedExtent(angleDeg, &lower, &upper);
}

double QProfile::GetExtentFromPoint(double angle, double py, double px) const {
  MEntitiesList copy;
  CopyOutline(lstOutline, copy);
  copy.Move(-px, -py);
  copy.Rotate(-angle, nullptr, 0);
  copy.GetLimits(nullptr);
  return copy.maxY;
}

void InstallProfileFactory() {
  ::QProfile::SetFactory([](QBar* bar, const std::string& path, int compile) -> ::QProfile* {
    if (!FileExists(path)) return nullptr;
    return new QProfile(bar, path.c_str(), compile != 0);
  });
}

}  // namespace profiles
