#include "recognition/scan/scan_pipeline.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/reals.h"
#include "platform/ui_service.h"
#include "recognition/aligned_holes.h"
#include "recognition/closing_step.h"
#include "recognition/feature_machinings.h"
#include "recognition/feature_of_shape.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/end_face_steps.h"
#include "recognition/scan/leads.h"
#include "recognition/scan/scan_closing.h"
#include "recognition/scan/scan_path_side.h"
#include "recognition/scan/step_timer.h"
#include "recognition/scan/wall_path.h"
#include "sections/section_launcher.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Parallel(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double x = a.Angle(b);
  return x <= tol || x >= kPi - tol;
}

// The vertices of the faces lowest and highest along d, and their values along d.
void ExtremePoints(const std::vector<ScanFace*>& faces, const gp_Dir& d, gp_Pnt& lowest, gp_Pnt& highest,
                   double& lo, double& hi) {
  lo = 1e300, hi = -1e300;
  for (const ScanFace* f : faces)
    for (TopExp_Explorer v(f->face, TopAbs_VERTEX); v.More(); v.Next()) {
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
      const double t = gp_Vec(p.XYZ()).Dot(gp_Vec(d));
      if (t < lo) lo = t, lowest = p;
      if (t > hi) hi = t, highest = p;
    }
}

void ExtentAlong(const std::vector<ScanFace*>& faces, const gp_Dir& d, double& lo, double& hi) {
  gp_Pnt a, b;
  ExtremePoints(faces, d, a, b, lo, hi);
}

// A wall of the feature seen along d: a plane along d wider than 0.01 across it, or a curved
// face about d.
bool LeavesTrace(const ScanFace* f, const gp_Dir& d) {
  if ((IsPlaneScanFace(f) || IsOtherScanFace(f)) && f->normal.IsNormal(d, 0.01)) {
    const gp_Vec across(d.Crossed(f->normal));
    double lo = 1e300, hi = -1e300;
    for (TopExp_Explorer v(f->face, TopAbs_VERTEX); v.More(); v.Next()) {
      const double s = gp_Vec(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).XYZ()).Dot(across);
      lo = std::min(lo, s), hi = std::max(hi, s);
    }
    return hi - lo > 0.01;
  }
  if ((IsCylinderScanFace(f) || IsConeScanFace(f) || GetScanFaceSideCode(f)) && Parallel(f->direction, d, 0.01))
    return f->radius > 1e-4;
  return false;
}

void SetState(const std::vector<ScanFace*>& faces, int16_t state) {
  for (ScanFace* f : faces)
    if (f) f->recogState = state;
}

// The staged machinings a new feature makes redundant go at once, so that the later paths meet
// only what the piece will keep. While one of the piece's own machinings is marked, they wait for
// the closing step, which asks the user once about those.
void DeleteDischargedOfCall(RecognitionRun& run) {
  if (!run.bar) return;
  const auto& own = run.bar->cuts;
  if (std::any_of(own.begin(), own.end(), [](const QCut* c) { return c->dischargeMark != 0; })) return;
  if (DeleteDischargedStagedCuts(run) > 0 && ScanServices().refreshViews) ScanServices().refreshViews(*run.bar);
}

int Ask(const std::string& text, unsigned style) {
  return platform::Ui().MessageBox(text, GetMessageText("IDS_RECOGNIZING_FEATURES"), style);
}

// The classic pipeline in place of the scan, with the run's own copy of the two switches.
int RunClassicInstead(RecognitionRun& run, int interactive) {
  CadImportSettingsData& o = run.options.recog;
  const int featureInSup = o.AutoRecogFeatureInSup, autoHoles = o.AutoRecogAutoHoles;
  o.AutoRecogFeatureInSup = o.AutoRecogAutoHoles = o.AutoRecogMidPieceFeatures;
  const int r = run.AutomaticFeatureRecognition(1, interactive, nullptr);
  o.AutoRecogFeatureInSup = featureInSup;
  o.AutoRecogAutoHoles = autoHoles;
  return r;
}

// The approach side of a path whose side code is not set: its check faces (a bottom) turn the
// axis out of the material; without them the material along the axis decides.
void DecideSideCode(ScanPath& path, RecognitionRun& run, COCCFaceScan& fs) {
  const gp_Dir d = path.axis.Direction();
  if (!path.checkFaces.empty()) {
    for (const ScanFace* c : path.checkFaces)
      if (platform::RealGreater(4, d.Angle(c->normal) * 180 / kPi, 90)) {
        path.axis.SetDirection(d.Reversed());
        break;
      }
    path.sideCode = -1;
    return;
  }
  if (path.closed) return;
  int reversed = 0;
  const int code = GetFacesDirectionAndPoint(fs, d, path.faces, fs.solid, &reversed, 0.01);
  run.Trace(std::string("---------------------------------- T_E_A in A_2: ") + (reversed ? "REV" : "NO REV"));
  if (reversed) {
    path.axis.SetDirection(d.Reversed());
    path.sideCode = -1;
  } else {
    path.sideCode = static_cast<int16_t>(code);
  }
}

}  // namespace

bool IsPointOnBarEndFace(const COCCFaceScan& fs, const gp_Pnt& p) {
  if (!fs.scanReady) return false;
  const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(p);
  for (const auto& [key, f] : fs.faceMap) {
    if (!IsPlaneScanFace(f.get()) || f->face.IsNull() || !f->normal.IsParallel(gp::DX(), 0.001)) continue;
    const double x = f->midPoint.X();
    if (std::fabs(x - fs.boxMin.X()) > 0.01 && std::fabs(x - fs.boxMax.X()) > 0.01) continue;
    BRepExtrema_DistShapeShape dist(v, f->face);
    if (dist.IsDone() && dist.Value() <= 0.01) return true;
  }
  return false;
}

TopTools_ListOfShape FindSectionOfSolid(const TopoDS_Shape& solid) {
  TopTools_ListOfShape out;
  sections::SolidSectionRequest request;
  const sections::SolidSectionResult r = sections::FindSolidSection(solid, request);
  if (r.code != sections::SolidSectionCode::Found && r.code != sections::SolidSectionCode::FoundByFallback) return out;
  // The wires lie in the frame of the aligned solid: bring them back to the solid's own.
  const gp_Trsf back = r.alignment.Inverted();
  for (TopTools_ListIteratorOfListOfShape it(r.wires); it.More(); it.Next())
    out.Append(BRepBuilderAPI_Transform(it.Value(), back, true).Shape());
  return out;
}

int Recog_Any(const std::vector<ScanFace*>* faceGroup, ScanPath* path, RecognitionRun& run, COCCFaceScan& fs,
              const gp_Pnt& reference, const gp_Dir* direction) {
  std::vector<ScanFace*> faces;
  gp_Dir d(0, 0, 1);
  if (path && !path->axisValid) path = nullptr;
  int code = -1000;  // the approach side found for a face group
  if (path) {
    faces = path->faces;
    d = path->axis.Direction();
  } else if (faceGroup && direction) {
    faces = *faceGroup;
    d = *direction;
    faces.erase(std::remove(faces.begin(), faces.end(), nullptr), faces.end());
    if (faces.empty()) return 0;
    int reversed = 0;
    code = GetFacesDirectionAndPoint(fs, d, faces, fs.solid, &reversed, 0.01);
    if (std::abs(code) == 2) {
      // Material on both sides along the direction: the walls around the group's open side.
      // The intermediate path leaves the faces on the paths they were on.
      std::vector<int16_t> numbers;
      for (const ScanFace* f : faces) numbers.push_back(f->pathNumber);
      std::unique_ptr<ScanPath> group(BuildPathFromFaceGroup(&d, fs, faces));
      std::unique_ptr<ScanPath> wall(group ? BuildBoxWallPath(fs, group.get()) : nullptr);
      for (size_t i = 0; i < faces.size(); ++i) faces[i]->pathNumber = numbers[i];
      if (wall && wall->axisValid) {
        faces = wall->faces;
        for (const ScanFace* f : faces) fs.MapEdgesToFaces(f->face, run.edgeFaceMap);
        d = wall->axis.Direction();
        path = wall.get();
        fs.addedPaths.push_back(std::move(wall));
        code = -1000;
      }
    }
  } else {
    return 0;
  }
  faces.erase(std::remove(faces.begin(), faces.end(), nullptr), faces.end());
  const std::vector<ScanFace*> sources = path ? path->sourceFaces : std::vector<ScanFace*>();
  if (path) path->featureFaceCount = 0;
  if (faces.empty()) return 0;
  SetState(faces, 0);
  SetState(sources, 0);
  double lo, hi;
  ExtentAlong(faces, d, lo, hi);
  if (platform::RealEqual(3, lo, hi)) return 0;
  auto reverse = [&] {
    d.Reverse();
    std::swap(lo, hi);
    lo = -lo, hi = -hi;
    if (path) path->axis.SetDirection(path->axis.Direction().Reversed());
  };
  auto discard = [&] {
    SetState(faces, -2);
    SetState(sources, -2);
    return 0;
  };
  // The approach side: out of the material at the feature's opening.
  bool preferences = true;
  if (path) {
    if (path->sideCode == -1000) {
      if (path->checkFaces.empty()) {
        int reversed = 0;
        const int c = GetFacesDirectionAndPoint(fs, d, faces, fs.solid, &reversed, 0.01);
        run.Trace(std::string("---------------------------------- T_E_A in Recog_Any_1: ") + (reversed ? "REV" : "NO REV"));
        if (reversed) reverse();
        path->sideCode = static_cast<int16_t>(reversed ? -1 : c);
        if (std::abs(c) == 2) return discard();
      } else {
        for (const ScanFace* c : path->checkFaces)
          if (platform::RealGreater(4, d.Angle(c->normal) * 180 / kPi, 90)) {
            reverse();
            break;
          }
        path->sideCode = -1;
      }
    } else if (path->sideCode == 1) {
      reverse();
      path->sideCode = -1;
    }
    const int sc = path->sideCode;
    preferences = sc == 0 || sc == -1000 || std::abs(sc) == 2;
  } else {
    if (code == -1000) code = GetFacesDirectionAndPoint(fs, d, faces, fs.solid, nullptr, 0.01);
    run.Trace(std::string("---------------------------------- T_E_A in Recog_Any: ") + (code == 1 ? "REV" : "NO REV"));
    if (code == 1) reverse(), code = -1;
    if (std::abs(code) == 2) return discard();
  }
  if (preferences) {
    const int upper = run.options.recog.PreferUpperSemisphere;
    if (upper == 1 && RoundTo(d.Z(), 2) < 0) reverse();
    // The far end of the feature is the one farther from the centre of the piece.
    if (!(upper != 0 && RoundTo(d.Z(), 4) != 0)) {
      const gp_XYZ r(0, reference.Y(), reference.Z());
      const double at = gp_Vec(r).Dot(gp_Vec(d));
      if (std::fabs(lo - at) > std::fabs(hi - at) + 1e-4) reverse();
    }
  }
  // The traced faces are the feature's walls: the geometry analyses them by sections between
  // the two ends of the feature, and the contour becomes its feature or a milled shape.
  std::vector<const ScanFace*> walls;
  for (const ScanFace* f : faces)
    if (LeavesTrace(f, d)) walls.push_back(f);
  if (walls.empty() || !run.geom) return 0;
  COCCGeom3D& g = *run.geom;
  g.ResetRecogFace(1);
  g.ResetRecogFaceGeometry();
  RecogFaceData& rec = g.recogFace;
  rec.axisDir = d;
  gp_Pnt pFar, pNear;
  ExtremePoints(faces, d, pNear, pFar, lo, hi);
  rec.axisPoint1 = pFar;
  rec.axisPoint2 = pNear;
  for (const ScanFace* f : walls) {
    rec.facePoints.Append(COCCGeom3D::UndefinedPoint());
    rec.featureFaces.Append(f->face);
  }
  const int cls = g.AnalyzeRecogFaceBySections(run.edgeFaceMap, rec.facePoints, run.options.recog.AutoHoleStartDepth,
                                               pNear, pFar);
  bool made = false;
  if (cls == 1 || cls == 2) {
    if (cls == 1) {
      gp_Pnt a, b;
      gp_Dir axis;
      g.GetHoleEndAxis(a, b, axis);
      const gp_Vec seg(a, b);
      const double cosine = seg.Magnitude() > gp::Resolution() ? std::cos(gp_Vec(axis).Angle(seg)) : 1.0;
      const double depth = std::fabs(a.Distance(b) * cosine);
      rec.nominalDepth = platform::RealEqual(4, depth, 0) ? 0 : depth;
    }
    uint8_t done = 0;
    std::string text;
    int code = -1000;
    const CurrentPathScope current(run, path, fs);
    made = FeatureOfShape(done, text, run, cls == 2, true, &code) == 1;
    run.Trace("Recog_Any:" + text);
    DeleteDischargedOfCall(run);
  } else {
    run.Trace("Recog_Any: no feature for the path's contour");
  }
  g.ResetRecogFace(0);
  g.ResetRecogFaceGeometry();
  if (path) path->featureFaceCount = static_cast<int16_t>(made ? faces.size() : 0);
  SetState(faces, made ? 1 : 0);
  SetState(sources, made ? 1 : 0);
  return made ? 1 : 0;
}

namespace {

// The piece's marks a scan run resets, put back when the run fails or is stopped.
struct PieceMarks {
  explicit PieceMarks(const QBar& b)
      : state(b.autoProcessingState), ruleChanges(b.docStateShort), rulesApplied(b.docState[0]),
        markedFaces(b.markedFaceKinds) {}
  void Restore(QBar& b) const {
    b.autoProcessingState = state;
    b.docStateShort = ruleChanges;
    b.docState[0] = rulesApplied;
    b.markedFaceKinds = markedFaces;
  }
  uint16_t state, ruleChanges;
  int32_t rulesApplied;
  std::vector<uint16_t> markedFaces;
};

// The run ends early: stopped by the user, failed in the kernel, or not run at all (nothing to
// do, or the user declined the classic pipeline); the staged machinings go and the piece gets its
// marks back, so that the caller leaves the piece's machinings as they were.
enum class Early { kStopped, kFailed, kNotRun };
int EndEarly(RecognitionRun& run, const PieceMarks& marks, Early why) {
  RunOutcome out;
  out.cancelled = why == Early::kStopped;
  out.failed = why != Early::kStopped;
  if (why == Early::kFailed) out.message = "IDS_RECOG_KERNEL_FAILURE";
  run.EndRun(out);
  marks.Restore(*run.bar);
  return 0;
}

bool Stopped(RecognitionRun& run, int position, const char* key) {
  return run.progress && !run.progress(position, 10, key);
}

// The face scan of the solid: false when the scan has nothing to work on.
bool ScanFaces(RecognitionRun& run, COCCFaceScan& fs, const TopTools_ListOfShape& section) {
  QBar& bar = *run.bar;
  fs.Reset();
  run.Trace("---------------------------- FACES_SCAN: 1 = DXF");
  if (!fs.LoadDxfPaths(section, bar.profile ? bar.profile->code : std::string(), -30.0)) {
    run.Trace("---------------------------- FACES_SCAN: 1 = LOAD DXF. FAIL!!! -> EXIT");
    return false;
  }
  run.Trace("---------------------------- FACES_SCAN: 2 = FACE IDENTIIFY");
  Bnd_Box box;
  BRepBndLib::Add(run.solid, box);
  box.SetGap(0);
  double x1, y1, z1, x2, y2, z2;
  box.Get(x1, y1, z1, x2, y2, z2);
  fs.IdentifyFaces(run.solid, gp_Pnt(x1, y1, z1), gp_Pnt(x2, y2, z2));
  fs.scanReady = 1;
  run.onBarEndFace = [&fs](const gp_Pnt& p) { return IsPointOnBarEndFace(fs, p); };
  run.Trace("---------------------------- FACES_SCAN: 3 = SELECT MACHININGS");
  fs.SelectMachinings();
  run.Trace("---------------------------- FACES_SCAN: 4 = BUILD MACHINING PATHS");
  if (fs.BuildMachiningPaths() < 1) {
    run.Trace("---------------------------- FACES_SCAN: 4 = BUILD MACHINING PATHS. FAIL!!! -> EXIT");
    return false;
  }
  run.Trace("---------------------------- FACES_SCAN: 5 = COMPLETE MACHINING PATHS");
  fs.CompleteMachiningPaths();
  if (fs.extraFaces.empty()) {
    fs.JoinPaths();
    // The extra faces joining made take part in the edge maps of the recognisers.
    for (int key : fs.extraFaces) {
      run.Trace("---------------------------- EXTRA FACE: " + std::to_string(key));
      const TopoDS_Shape face = fs.GetFaceShape(key);
      if (face.IsNull()) continue;
      fs.MapEdgesToFaces(face, run.edgeFaceMap);
      TopTools_SequenceOfShape tagged;
      CollectFacesByTag(fs, tagged, key);
      for (TopTools_SequenceOfShape::Iterator it(tagged); it.More(); it.Next())
        fs.MapEdgesToFaces(it.Value(), run.edgeFaceMap);
      fs.edgeFaceMap = run.edgeFaceMap;
    }
    run.Trace("------ EXTRA FACES: Extra [" + std::to_string(fs.extraFaces.size()) + "]");
  }
  for (const std::string& line : fs.log) run.Trace(line);
  for (const std::string& line : fs.ListPaths()) run.Trace("=============== PATH STRING: " + line);
  run.Trace("Percorsi [" + std::to_string(fs.paths.size()) + "]");
  return true;
}

// The mid-piece step: the paths neither at the head nor at the tail.
void MidPieceStep(RecognitionRun& run, COCCFaceScan& fs, const gp_Pnt& centre) {
  const CadImportSettingsData& o = run.options.recog;
  StepTimer t(run, "---> SCAN_RECOG. S_1 (LAVORAZIONI STANDARD O DI SHAPE NE' DI TESTA NE' DI CODA )");
  // Leads at the ends of open paths: the lead faces of the shape options.
  const bool leadInOut =
      o.OpenShapeExtraType == 1 && o.OpenShapeExtraLength > 0 && o.OpenShapeMethod == 1 && o.OpenShapeStdSubtype == 0;
  fs.leadLength = o.OpenShapeExtraLength;
  fs.leadMinDiameter = o.ShapeMinDiam;
  double leadMs = 0;
  const size_t pathCount = fs.paths.size();
  for (size_t i = 0; i < pathCount; ++i) {
    ScanPath* p = fs.paths[i].get();
    if (!p->active || !p->axisValid || std::abs(p->side) == 1 || p->featureMade) continue;
    if (IsFeatureOutOfMachineAxes(*p, o)) {
      SetFeatureItemsState(*p, -2);
      continue;
    }
    try {
      if (p->sideCode == -1000) DecideSideCode(*p, run, fs);
      if (std::abs(p->sideCode) == 2) {
        // Material on both sides along the path: the walls around its open side make the path.
        ScanPath* wall = BuildBoxWallPath(fs, p);
        if (!wall) {
          SetFeatureItemsState(*p, -2);
          continue;
        }
        p->active = 0;
        wall->active = 0;
        fs.addedPaths.emplace_back(wall);
        for (const ScanFace* f : wall->faces) fs.MapEdgesToFaces(f->face, run.edgeFaceMap);
        p = wall;
      } else if (!p->closed && leadInOut) {
        const auto started = std::chrono::steady_clock::now();
        std::vector<ScanFace*> leads;
        if (BuildLeadInOut(leads, p, fs)) {
          for (const ScanFace* f : leads) fs.MapEdgesToFaces(f->face, run.edgeFaceMap);
          fs.edgeFaceMap = run.edgeFaceMap;
        }
        leadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      }
      Recog_Any(nullptr, p, run, fs, centre, nullptr);
    } catch (const Standard_Failure& e) {
      // One path that the kernel cannot handle does not end the run.
      run.Trace(std::string("Recog_Any FAILURE: PERCORSO [") + std::to_string(p->number) + "] " +
                (e.GetMessageString() ? e.GetMessageString() : ""));
      SetState(p->faces, 0);
    }
  }
  run.Trace("-----------> LEAD_IN_OUT = mSecs[ " + platform::FormatFixed(leadMs, 6) + " ]");
}

// Faces that no machining explains leave the piece marked as not wholly recognised.
void MarkUnrecognisedFaces(QBar& bar, COCCFaceScan& fs) {
  std::vector<ScanFace*> unrecognised;
  CollectUnrecognisedPathFaces(unrecognised, fs);
  bar.markedFaceKinds.clear();
  for (const ScanFace* f : unrecognised)
    if (!f->terminal && !f->face.IsNull()) bar.markedFaceKinds.push_back(static_cast<uint16_t>(f->recogState));
  bar.autoProcessingState = bar.markedFaceKinds.empty() ? 1 : 2;
}

}  // namespace

int AutomaticFeatureRecognition_2(RecognitionRun& run, COCCFaceScan& fs, int interactive, const ScanRunOptions& so) {
  if (!run.bar) return 0;
  QBar& bar = *run.bar;
  const CadImportSettingsData& o = run.options.recog;
  // 1. Without a solid piece or automatic rotation the scan cannot place the section.
  // The notice goes with the run's warnings: a command over many pieces tells it once.
  if (!bar.isSolid || !o.AutomaticPieceRotation) {
    run.WarnOnce("IDS_ALTERNATIVE_AUTO_RECOGNITION_0");
    if (!bar.isSolid) run.WarnOnce("IDS_PIECE_NOT_A_SOLID");
    if (!o.AutomaticPieceRotation) run.WarnOnce("IDS_PIECE_AUTOPOS_DISABLED");
    return RunClassicInstead(run, interactive);
  }
  run.EndRun({});
  const PieceMarks marks(bar);
  bar.docState[0] = 0;  // rules applied
  bar.docStateShort = 0;
  bar.markedFaceKinds.clear();
  bar.autoProcessingState = 2;
  const ScanSwitches sw = CorrectScanSwitches(run);
  if (!sw.Any()) {
    run.WarnOnce("IDS_NO_AUTOMATIC_PROCEDURE_ENABLED");
    return EndEarly(run, marks, Early::kNotRun);
  }
  run.Trace("---------------------------------------------------------------------");
  StepTimer all(run, "---> SCAN_RECOG. ALL_STEPS AUTORECOG_2");
  if (run.solid.IsNull()) {
    run.Trace("AutomaticFeatureRecognition_2: shape.IsNull()!!! -> EXIT.");
    return 0;
  }
  if (Stopped(run, 0, "IDS_GETTING_DXF")) return EndEarly(run, marks, Early::kStopped);
  TopTools_ListOfShape section;
  try {
    section = so.section ? so.section(run.solid) : FindSectionOfSolid(run.solid);
  } catch (const Standard_Failure&) {
    section.Clear();
  }
  const ScanDocumentServices& services = ScanServices();
  if (section.IsEmpty()) {
    int index = so.pieceIndex;
    if (index < 1 && services.pieceIndex) index = services.pieceIndex(bar);
    std::string text;
    if (so.pieceCount >= 2) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " #%d - ", index);
      text = GetMessageText("IDS_PEZZO") + buf + GetMessageText("IDS_CANNOT_GET_DXF");
    } else {
      text = GetMessageText("IDS_CANNOT_GET_DXF");
    }
    text += "\r\n- " + GetMessageText("IDS_PROFILE_MAYNOTBE_LINEAR_EXTRUSION") + "\r\n- " +
            GetMessageText("IDS_PROFILE_MAYNOTBE_WELL_POSITIONED") + "\r\n\r\n" +
            GetMessageText("IDS_RUN_ALTERNATIVE_AUTO_RECOGNITION_QM");
    if (Ask(text, platform::MB_YESNO | platform::MB_ICONINFORMATION) == platform::IDYES)
      return RunClassicInstead(run, interactive);
    return EndEarly(run, marks, Early::kNotRun);
  }
  // While the scan is ready the recognisers may ask whether a point lies on an end face of the
  // bar; the question goes with the scan, whatever way the run ends.
  struct ScanReady {
    RecognitionRun& run;
    COCCFaceScan& fs;
    ~ScanReady() {
      fs.scanReady = 0;
      run.onBarEndFace = nullptr;
    }
  } ready{run, fs};
  // 8. The face scan.
  {
    StepTimer t(run, "---> FACES_SCAN");
    if (Stopped(run, 1, "IDS_FACESSCAN_ON")) return EndEarly(run, marks, Early::kStopped);
    try {
      if (!ScanFaces(run, fs, section)) return 0;
    } catch (const Standard_Failure& e) {
      run.Trace(std::string("FACES_SCAN FAILURE: ") + (e.GetMessageString() ? e.GetMessageString() : ""));
      return EndEarly(run, marks, Early::kFailed);
    }
  }
  // The document is in the recognition's mode until the run ends.
  const AutoRecogMode mode(bar);
  const gp_Pnt centre = COCCGeom3D::PointAtRatio(fs.boxMin, fs.boxMax, 0.5);
  const bool progressShown = so.pieceCount == 1 || interactive != 0 || o.ProgressWithList;
  StepCounts counts(run, progressShown);
  EndFaceSteps ends;
  ScanClosing closing;
  closing.progressShown = progressShown;
  int staged = 0;
  size_t inPiece = 0;
  try {
    if (sw.featureInSup && !sw.featureInSupAfter) {
      RecognizeFeaturesOnSurfaces(run, fs, progressShown);
      if (!counts.Report(1)) return EndEarly(run, marks, Early::kStopped);
    }
    if (sw.midPiece) {
      if (Stopped(run, 2, "IDS_MID_PIECE_FEATURES")) return EndEarly(run, marks, Early::kStopped);
      MidPieceStep(run, fs, centre);
      if (!counts.Report(2)) return EndEarly(run, marks, Early::kStopped);
    }
    // 13-20. The faces at the two ends of the bar.
    run.headTailFaces.clear();
    run.notchGroups.clear();
    if (sw.EndSteps()) {
      BuildEndFaceLists(ends, run, fs);
      if (!RunEndFaceSteps(ends, run, fs, sw, centre, so.splitHeadTailFaces, &counts))
        return EndEarly(run, marks, Early::kStopped);
    }
    if (sw.featureInSup && sw.featureInSupAfter) {
      RecognizeFeaturesOnSurfaces(run, fs, progressShown);
      if (!counts.Report(8)) return EndEarly(run, marks, Early::kStopped);
    }
    // 22. Aligned holes; along the bar only when the scan deferred no cylinder along it.
    const int sortedAlongX = fs.deferredPathCount <= 0 ? 1 : 0;
    if (sw.alignedHolesJoin) {
      if (Stopped(run, 3, "IDS_JOIN_ALIGNED_HOLES")) return EndEarly(run, marks, Early::kStopped);
      StepTimer t(run, "---> SCAN_RECOG. S_1_1 (UNIONE FORI)");
      JoinAlignedHoles(run, 0, sortedAlongX);
    } else {
      for (int calls = 0; calls < 11 && JoinAlignedHoles(run, 1, sortedAlongX) > 0; ++calls) {
      }
    }
    MarkUnrecognisedFaces(bar, fs);
    fs.scanReady = 0;
    closing.notchGroups = run.notchGroups;
    inPiece = bar.cuts.size();
    staged = CloseScanRun(run, closing);
  } catch (const Standard_Failure& e) {
    run.Trace(std::string("OPEN CASCADE FAILURE: ") + (e.GetMessageString() ? e.GetMessageString() : ""));
    return EndEarly(run, marks, Early::kFailed);
  } catch (const std::exception& e) {
    run.Trace(std::string("FAILURE: ") + e.what());
    return EndEarly(run, marks, Early::kFailed);
  }
  RunOutcome out;
  out.staged = staged;
  out.committed = bar.cuts.size() > inPiece ? static_cast<int>(bar.cuts.size() - inPiece) : 0;
  run.EndRun(out);
  if (ends.incorrectBladeCount >= 1) {
    run.Trace(GetMessageText("IDS_INCORRRECT_BLADE_FOR_NOTCHING") + " [ " + std::to_string(ends.incorrectBladeCount) +
              " ]");
    run.WarnOnce("IDS_INCORRRECT_BLADE_FOR_NOTCHING");
  }
  return staged;
}

int AutomaticFeatureRecognition_2(RecognitionRun& run, int interactive) {
  COCCFaceScan fs;
  return AutomaticFeatureRecognition_2(run, fs, interactive);
}

}  // namespace recognition::scan
