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
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/reals.h"
#include "platform/ui_service.h"
#include "recognition/aligned_holes.h"
#include "recognition/feature_machinings.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/end_face_steps.h"
#include "recognition/scan/leads.h"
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

// The trace of a face on the plane normal to the feature direction.
struct Trace {
  bool arc = false;
  gp_Pnt a, b;          // a line's ends
  gp_Pnt centre;        // an arc's centre
  double radius = 0, sweep = 0;
};

// Extent of the faces' vertices along d: the lowest and highest values.
void ExtentAlong(const std::vector<ScanFace*>& faces, const gp_Dir& d, double& lo, double& hi) {
  lo = 1e300, hi = -1e300;
  for (const ScanFace* f : faces)
    for (TopExp_Explorer v(f->face, TopAbs_VERTEX); v.More(); v.Next()) {
      const double t = gp_Vec(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).XYZ()).Dot(gp_Vec(d));
      lo = std::min(lo, t), hi = std::max(hi, t);
    }
}

gp_Pnt OnPlane(const gp_Pln& plane, const gp_Pnt& p) { return COCCGeom3D::ProjectPointOnPlane(plane, p); }

// The traces of the faces: lines of the walls along d, arcs of the curved faces about d.
std::vector<Trace> TraceFaces(const std::vector<ScanFace*>& faces, const gp_Dir& d, const gp_Pln& plane) {
  std::vector<Trace> out;
  for (const ScanFace* f : faces) {
    if ((IsPlaneScanFace(f) || IsOtherScanFace(f)) && f->normal.IsNormal(d, 0.01)) {
      const gp_Dir across = d.Crossed(f->normal);
      double lo = 1e300, hi = -1e300;
      Trace t;
      for (TopExp_Explorer v(f->face, TopAbs_VERTEX); v.More(); v.Next()) {
        const gp_Pnt p = OnPlane(plane, BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
        const double s = gp_Vec(p.XYZ()).Dot(gp_Vec(across));
        if (s < lo) lo = s, t.a = p;
        if (s > hi) hi = s, t.b = p;
      }
      if (hi - lo > 0.01) out.push_back(t);
    } else if ((IsCylinderScanFace(f) || GetScanFaceSideCode(f)) && Parallel(f->direction, d, 0.01)) {
      Trace t;
      t.arc = true;
      t.centre = OnPlane(plane, f->location);
      t.radius = f->radius;
      t.sweep = f->sweep;
      if (t.radius > 1e-4) out.push_back(t);
    }
  }
  return out;
}

// The feature of a closed ring of traces: a hole, a pocket with rounded corners or a slot.
// Traces of faces that split one arc or one side (coaxial arcs, collinear overlapping or touching
// lines) are taken together.
std::vector<Trace> MergeTraces(const std::vector<Trace>& traces) {
  std::vector<Trace> out;
  for (const Trace& t : traces) {
    bool merged = false;
    for (Trace& m : out) {
      if (t.arc != m.arc) continue;
      if (t.arc && m.centre.Distance(t.centre) <= 0.01 && platform::RealEqual(2, m.radius, t.radius)) {
        m.sweep += t.sweep;
        merged = true;
      } else if (!t.arc && m.a.Distance(m.b) > 0.01) {
        const gp_Dir d(gp_Vec(m.a, m.b));
        if (!COCCGeom3D::IsPointOnLine(t.a, m.a, d, 0.01) || !COCCGeom3D::IsPointOnLine(t.b, m.a, d, 0.01)) continue;
        auto at = [&](const gp_Pnt& p) { return gp_Vec(m.a, p).Dot(gp_Vec(d)); };
        const double len = at(m.b), ta = at(t.a), tb = at(t.b);
        if (std::max(ta, tb) < -0.01 || std::min(ta, tb) > len + 0.01) continue;
        const double lo = std::min({0.0, ta, tb}), hi = std::max({len, ta, tb});
        const gp_Pnt a0 = m.a;
        m.a = a0.Translated(gp_Vec(d) * lo);
        m.b = a0.Translated(gp_Vec(d) * hi);
        merged = true;
      }
      if (merged) break;
    }
    if (!merged) out.push_back(t);
  }
  return out;
}

// The rotation about d of the longest straight side, degrees in [0, 180).
double LongestSideRotation(const std::vector<const Trace*>& lines, const std::vector<double>& lengths, const gp_Dir& d) {
  const auto longest = std::max_element(lengths.begin(), lengths.end()) - lengths.begin();
  const gp_Vec side(lines[static_cast<size_t>(longest)]->a, lines[static_cast<size_t>(longest)]->b);
  const gp_Dir ref = Parallel(d, gp_Dir(1, 0, 0), 0.01) ? gp_Dir(0, 1, 0) : gp_Dir(1, 0, 0);
  double rotation = std::fmod(gp_Vec(ref).AngleWithRef(side, gp_Vec(d)) * 180 / kPi + 360.0, 180.0);
  if (platform::RealEqual(3, rotation, 180)) rotation = 0;
  return platform::RoundToDecimals(3, rotation);
}

// The pocket of four straight sides meeting at right angles: its corners are left to the mill
// of diameter `mill`, as the classic recogniser has them.
bool ClassifySharpPocket(const std::vector<const Trace*>& lines, const gp_Dir& d, double mill, RecognisedFeature& f,
                         gp_Pnt& centre) {
  if (lines.size() != 4 || mill <= 0) return false;
  std::vector<double> lengths;
  gp_XYZ c(0, 0, 0);
  for (const Trace* l : lines) {
    lengths.push_back(l->a.Distance(l->b));
    c += (l->a.XYZ() + l->b.XYZ()) * 0.5;
  }
  for (size_t i = 0; i < 4; ++i) {
    if (lengths[i] <= 0.01) return false;
    // Each side is parallel or perpendicular to the first.
    const gp_Vec u(lines[0]->a, lines[0]->b), v(lines[i]->a, lines[i]->b);
    if (!u.IsParallel(v, 0.001) && !u.IsNormal(v, 0.001)) return false;
  }
  std::vector<double> sorted = lengths;
  std::sort(sorted.begin(), sorted.end());
  if (!platform::RealEqual(2, sorted[0], sorted[1]) || !platform::RealEqual(2, sorted[2], sorted[3])) return false;
  centre = gp_Pnt(c / 4.0);
  // The corners of a rectangle lie as far from its centre as half its diagonal.
  const double half = std::hypot(sorted[0], sorted[3]) / 2;
  for (const Trace* l : lines)
    for (const gp_Pnt& p : {l->a, l->b})
      if (!platform::RealEqual(2, p.Distance(centre), half)) return false;
  f.Rotation = LongestSideRotation(lines, lengths, d);
  f.Kind = kPocket;
  f.Size1 = platform::RoundToDecimals(3, sorted[3]);
  f.Size2 = platform::RoundToDecimals(3, sorted[0]);
  f.Size3 = platform::RoundToDecimals(3, mill / 2);
  return true;
}

bool ClassifyContour(const std::vector<Trace>& all, const gp_Dir& d, double mill, RecognisedFeature& f,
                     gp_Pnt& centre) {
  const std::vector<Trace> traces = MergeTraces(all);
  std::vector<const Trace*> lines, arcs;
  for (const Trace& t : traces) (t.arc ? arcs : lines).push_back(&t);
  if (arcs.empty()) return ClassifySharpPocket(lines, d, mill, f, centre);
  const double r = arcs.front()->radius;
  gp_XYZ c(0, 0, 0);
  double sweep = 0;
  for (const Trace* a : arcs) {
    if (!platform::RealEqual(2, a->radius, r)) return false;
    c += a->centre.XYZ();
    sweep += a->sweep;
  }
  centre = gp_Pnt(c / static_cast<double>(arcs.size()));
  if (lines.empty()) {
    // Coaxial faces closing a full turn.
    for (const Trace* a : arcs)
      if (a->centre.Distance(arcs.front()->centre) > 0.01) return false;
    if (!platform::RealEqual(1, sweep, 360)) return false;
    f.Kind = kHole;
    f.Size1 = 2 * r;
    return true;
  }
  // The straight sides, longest first; the rotation of the longest about d.
  std::vector<double> lengths;
  for (const Trace* l : lines) lengths.push_back(l->a.Distance(l->b));
  f.Rotation = LongestSideRotation(lines, lengths, d);
  if (lines.size() == 4 && arcs.size() == 4 && platform::RealEqual(1, sweep, 360)) {
    std::vector<double> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    if (!platform::RealEqual(2, sorted[0], sorted[1]) || !platform::RealEqual(2, sorted[2], sorted[3])) return false;
    f.Kind = kPocket;
    f.Size1 = platform::RoundToDecimals(3, sorted[3] + 2 * r);
    f.Size2 = platform::RoundToDecimals(3, sorted[0] + 2 * r);
    f.Size3 = platform::RoundToDecimals(3, r);
    return true;
  }
  if (lines.size() == 2 && arcs.size() == 2 && platform::RealEqual(1, sweep, 360) &&
      platform::RealEqual(2, lengths[0], lengths[1])) {
    f.Kind = kSlot;
    f.Size1 = platform::RoundToDecimals(3, lengths[0] + 2 * r);
    f.Size2 = platform::RoundToDecimals(3, 2 * r);
    return true;
  }
  return false;
}

void SetState(const std::vector<ScanFace*>& faces, int16_t state) {
  for (ScanFace* f : faces)
    if (f) f->recogState = state;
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
  const gp_Pln top(gp_Pnt(gp_Vec(d).XYZ() * hi), d);
  RecognisedFeature f;
  gp_Pnt centre;
  const double mill = run.options.recog.MinDiam > 0 ? run.options.recog.MinDiam : 3.0;
  if (!ClassifyContour(TraceFaces(faces, d, top), d, mill, f, centre)) {
    run.Trace("Recog_Any: no feature for the path's contour");
    return 0;
  }
  f.Source = 0;
  f.Origin = centre;
  f.Direction = d;
  f.Depth = platform::RoundToDecimals(4, hi - lo);
  f.IsThrough = (path ? path->sideCode : code) == 0 ? 1 : 0;
  SetFeatureAngles(f, run.options.recog.BAnglePrecision, run.options.recog.CAnglePrecision);
  const int r = CreateFeatureMachinings(run, kOriginContour, f);
  const bool made = r == kMachiningCreated;
  if (path) path->featureFaceCount = static_cast<int16_t>(made ? faces.size() : 0);
  SetState(faces, made ? 1 : 0);
  SetState(sources, made ? 1 : 0);
  return made ? 1 : 0;
}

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
  const size_t before = bar.cuts.size() + bar.cuts2.size();
  bar.docState[0] = 0;  // rules applied
  bar.docStateShort = 0;
  bar.markedFaceKinds.clear();
  bar.autoProcessingState = 2;
  const ScanSwitches sw = CorrectScanSwitches(run);
  if (!sw.Any()) {
    run.WarnOnce("IDS_NO_AUTOMATIC_PROCEDURE_ENABLED");
    return 0;
  }
  run.Trace("---------------------------------------------------------------------");
  StepTimer all(run, "---> SCAN_RECOG. ALL_STEPS AUTORECOG_2");
  if (run.solid.IsNull()) {
    run.Trace("AutomaticFeatureRecognition_2: shape.IsNull()!!! -> EXIT.");
    return 0;
  }
  if (run.progress && !run.progress(0, 10, "IDS_GETTING_DXF")) return 0;
  TopTools_ListOfShape section;
  try {
    section = so.section ? so.section(run.solid) : FindSectionOfSolid(run.solid);
  } catch (const Standard_Failure&) {
    section.Clear();
  }
  if (section.IsEmpty()) {
    std::string text;
    if (so.pieceCount >= 2) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " #%d - ", so.pieceIndex);
      text = GetMessageText("IDS_PEZZO") + buf + GetMessageText("IDS_CANNOT_GET_DXF");
    } else {
      text = GetMessageText("IDS_CANNOT_GET_DXF");
    }
    text += "\r\n- " + GetMessageText("IDS_PROFILE_MAYNOTBE_LINEAR_EXTRUSION") + "\r\n- " +
            GetMessageText("IDS_PROFILE_MAYNOTBE_WELL_POSITIONED") + "\r\n\r\n" +
            GetMessageText("IDS_RUN_ALTERNATIVE_AUTO_RECOGNITION_QM");
    if (Ask(text, platform::MB_YESNO | platform::MB_ICONINFORMATION) == platform::IDYES)
      return RunClassicInstead(run, interactive);
    return 0;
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
    if (run.progress && !run.progress(1, 10, "IDS_FACESSCAN_ON")) return 0;
    try {
      fs.Reset();
      run.Trace("---------------------------- FACES_SCAN: 1 = DXF");
      if (!fs.LoadDxfPaths(section, bar.profile ? bar.profile->code : std::string(), -30.0)) {
        run.Trace("---------------------------- FACES_SCAN: 1 = LOAD DXF. FAIL!!! -> EXIT");
        return 0;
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
        return 0;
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
    } catch (const Standard_Failure& e) {
      run.Trace(std::string("FACES_SCAN FAILURE: ") + (e.GetMessageString() ? e.GetMessageString() : ""));
      return 0;
    }
  }
  const gp_Pnt centre = COCCGeom3D::PointAtRatio(fs.boxMin, fs.boxMax, 0.5);
  // 11. S_1: the paths neither at the head nor at the tail.
  if (sw.midPiece) {
    StepTimer t(run, "---> SCAN_RECOG. S_1 (LAVORAZIONI STANDARD O DI SHAPE NE' DI TESTA NE' DI CODA )");
    if (run.progress && !run.progress(2, 10, "IDS_MID_PIECE_FEATURES")) return 0;
    // Leads at the ends of open paths: the lead faces of the shape options.
    const bool leadInOut = o.OpenShapeExtraType == 1 && o.OpenShapeExtraLength > 0 && o.OpenShapeMethod == 1 &&
                           o.OpenShapeStdSubtype == 0;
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
  // 13-20. The faces at the two ends of the bar.
  run.headTailFaces.clear();
  run.notchGroups.clear();
  EndFaceSteps ends;
  if (sw.EndSteps()) {
    BuildEndFaceLists(ends, run, fs);
    if (!RunEndFaceSteps(ends, run, fs, sw, centre, so.splitHeadTailFaces)) return 0;
  }
  // 22. Aligned holes; along the bar only when the scan deferred no cylinder along it.
  const int sortedAlongX = fs.deferredPathCount <= 0 ? 1 : 0;
  if (sw.alignedHolesJoin) {
    if (run.progress && !run.progress(3, 10, "IDS_JOIN_ALIGNED_HOLES")) return 0;
    StepTimer t(run, "---> SCAN_RECOG. S_1_1 (UNIONE FORI)");
    JoinAlignedHoles(run, 0, sortedAlongX);
  } else {
    for (int calls = 0; calls < 11 && JoinAlignedHoles(run, 1, sortedAlongX) > 0; ++calls) {
    }
  }
  // 24. The closing step is the classic pipeline's, every face step of it off in the run's
  // copy of the options.
  {
    CadImportSettingsData& copy = run.options.recog;
    const CadImportSettingsData kept = copy;
    copy.AutoRecogFeatureInSup = copy.AutoRecogAutoHoles = copy.AutoRecogSlotEndMilling = 0;
    copy.AutoRecogCompleteCuts = copy.AutoRecogNotching = copy.AutoRecogCompleteCutModuleCuts = 0;
    copy.AutoRecogAlignedholesJoin = copy.NotchingJoinInLineCuts = 0;
    run.AutomaticFeatureRecognition(1, interactive, nullptr);
    copy = kept;
  }
  if (run.Outcome().failed || run.Outcome().cancelled) return 0;
  // 23. Faces that no machining explains leave the piece marked as not wholly recognised.
  std::vector<ScanFace*> unrecognised;
  CollectUnrecognisedPathFaces(unrecognised, fs);
  bar.markedFaceKinds.clear();
  for (const ScanFace* f : unrecognised)
    if (!f->terminal && !f->face.IsNull()) bar.markedFaceKinds.push_back(static_cast<uint16_t>(f->recogState));
  bar.autoProcessingState = bar.markedFaceKinds.empty() ? 1 : 2;
  if (ends.incorrectBladeCount >= 1) {
    run.Trace(GetMessageText("IDS_INCORRRECT_BLADE_FOR_NOTCHING") + " [ " + std::to_string(ends.incorrectBladeCount) +
              " ]");
    run.WarnOnce("IDS_INCORRRECT_BLADE_FOR_NOTCHING");
  }
  const size_t after = bar.cuts.size() + bar.cuts2.size();
  return static_cast<int>(after > before ? after - before : 0);
}

int AutomaticFeatureRecognition_2(RecognitionRun& run, int interactive) {
  COCCFaceScan fs;
  return AutomaticFeatureRecognition_2(run, fs, interactive);
}

}  // namespace recognition::scan
