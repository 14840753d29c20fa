/*
 * Runs the recognition work at the two ends of the bar over one shared list of faces.
 * BuildEndFaceLists must fill the list first; RunEndFaceSteps then passes over it for slot cuts,
 * blade cuts, notches, end shapes and cut-module angles, in that order. The steps hand faces on
 * through recogState: a face set to 1 by a cut or notch is passed over by the cutting and notching
 * steps that follow. CorrectScanSwitches settles beforehand which steps can run at all.
 * RecognizeFeaturesOnSurfaces works apart from the list, on the inner contours of the faces in the
 * face map.
 */
#include "recognition/scan/end_face_steps.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/reals.h"
#include "recognition/contours.h"
#include "recognition/end_cuts.h"
#include "recognition/notching.h"
#include "recognition/recognition_records.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/end_groups.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/scan_closing.h"
#include "recognition/scan/scan_pipeline.h"
#include "recognition/scan/step_timer.h"

namespace recognition::scan {

namespace {

// The result becomes noBladeMachine, which turns complete cuts off and makes the blade step only
// mark tilted faces instead of cutting them.
bool MachineWithoutBlade(int machineId) {
  for (int id : {14, 3, 4, 8, 9, 10, 6})
    if (machineId == id) return true;
  return false;
}

bool FolderExists(const std::string& folder) {
  // An empty path is refused before it is converted. The error_code overload below then makes a
  // missing or unreadable folder answer false instead of throwing.
  if (folder.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(platform::ToHostPath(folder), ec);
}

// A recogniser of one face that the kernel cannot handle leaves the face as it was.
void Guarded(RecognitionRun& run, const char* what, const std::function<void()>& step) {
  // Only Standard_Failure is held back; any other exception goes on to the caller. Nothing is
  // rolled back, so what the step wrote before it threw stays written.
  try {
    step();
  } catch (const Standard_Failure& e) {
    // The message pointer is tested because building a std::string from a null pointer is
    // undefined.
    run.Trace(std::string(what) + " FAILURE: " + (e.GetMessageString() ? e.GetMessageString() : ""));
  }
}

// With no callback installed the run goes on. A false from the callback means stop, and
// RunEndFaceSteps then returns false at once.
bool Progress(RecognitionRun& run, int position, const char* key) {
  return !run.progress || run.progress(position, 10, key);
}

// gp_Dir throws on a vector of zero length, so callers have to check HasDirection first.
gp_Dir UnitOf(const EndFaceEntry& e) { return gp_Dir(e.direction); }

// Reads e.face without a test; separator entries have a null face and must be filtered out before
// this call.
TopoDS_Face FaceOf(const EndFaceEntry& e) { return TopoDS::Face(e.face->face); }

// Below 1 covers the -1 a record starts with and the 0 that a failed notch search writes. States 1
// and 2 both count as taken here.
bool Free(const ScanFace* f) { return f && !f->face.IsNull() && f->recogState < 1; }

// Every vertex of the face's outer wire lies on the plane.
bool OuterWireOnPlane(const TopoDS_Face& face, const gp_Pln& plane) {
  // Only the vertices are measured, not points along the edges. That is enough for the caller,
  // which passes planar faces whose normal already agrees with the plane's axis.
  const TopoDS_Wire w = ShapeAnalysis::OuterWire(face);
  if (w.IsNull()) return false;
  for (TopExp_Explorer v(w, TopAbs_VERTEX); v.More(); v.Next())
    if (plane.Distance(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))) > 0.001) return false;
  return true;
}

// The blade paths the notch search tried, each as its two profile wires: the face of each wire
// and the axis of its plane, turned to the side the notch face looks at.
struct BladeProfile {
  TopoDS_Face face;
  gp_Pln plane;
  gp_Dir axis;
};
std::vector<BladeProfile> BladeProfiles(const std::vector<TopoDS_Shape>& wires, const gp_Dir& faceNormal) {
  std::vector<BladeProfile> out;
  for (const TopoDS_Shape& w : wires) {
    if (w.IsNull() || w.ShapeType() != TopAbs_WIRE) continue;
    // The second argument accepts planar wires only, so a wire that does not lie in one plane ends
    // as not done and is left out.
    BRepBuilderAPI_MakeFace make(TopoDS::Wire(w), true);
    if (!make.IsDone()) continue;
    BladeProfile p;
    p.face = make.Face();
    Handle(Geom_Surface) s = BRep_Tool::Surface(p.face);
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    if (plane.IsNull()) continue;
    p.plane = plane->Pln();
    p.axis = p.plane.Axis().Direction();
    // A plane's own axis may point to either side. Turned towards the notch face, it lets
    // NotchingStep compare normals with a single angle near 0 instead of testing for 180 degrees
    // as well.
    if (p.axis.Dot(faceNormal) < 0) p.axis.Reverse();
    out.push_back(p);
  }
  return out;
}

// The end face's common axis, else the axis of its first face's path; false for neither.
bool GroupDirection(const std::vector<ScanFace*>& faces, COCCFaceScan& fs, gp_Dir& d) {
  GroupAxisAccumulator acc;
  for (const ScanFace* f : faces) acc.Add(f);
  d = gp_Dir(1, 0, 0);
  // Read writes its axis into d even when it fails, so d means something only when this function
  // returns true.
  if (acc.Read(d)) return true;
  const ScanFace* first = faces.empty() ? nullptr : faces.front();
  // Path numbers start at 1 and are positions in fs.paths plus one: path 3 is paths[2]. A face on
  // no path has number 0 and is refused here.
  if (!first || first->pathNumber < 1 || static_cast<size_t>(first->pathNumber) > fs.paths.size()) return false;
  const ScanPath& p = *fs.paths[static_cast<size_t>(first->pathNumber - 1)];
  if (!p.axisValid) return false;
  d = p.axis.Direction();
  return true;
}

void ShapeOfGroup(RecognitionRun& run, COCCFaceScan& fs, const std::vector<ScanFace*>& faces, const gp_Pnt& centre) {
  gp_Dir d;
  // A group without a readable axis gets no shape, and its faces keep their state.
  if (faces.empty() || !GroupDirection(faces, fs, d)) return;
  Guarded(run, "Recog_Any", [&] { Recog_Any(&faces, nullptr, run, fs, centre, &d); });
}

// S_6: a notch of each free planar end face; without notching only the faces a notch would
// take are grouped.
void NotchingStep(EndFaceSteps& s, RecognitionRun& run, const ScanSwitches& sw) {
  StepTimer t(run, "---> SCAN_RECOG. S_6 (Ricerca INTESTATURE)");
  // With notching off this is a trial run: no face state changes, and the faces each notch would
  // take go into s.groups, which EndShapesStep reads afterwards.
  const bool collectOnly = !sw.notching;
  std::vector<const ScanFace*> handled;
  auto& entries = s.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    ScanFace* f = entries[i].face;
    // Tested again on each turn because an earlier notch may have set this face to 1 as one of its
    // neighbours.
    if (!Free(f) || !IsPlaneScanFace(f)) continue;
    // A face record that is listed in more than one entry is searched once only.
    if (std::find(handled.begin(), handled.end(), f) != handled.end()) continue;
    handled.push_back(f);
    Guarded(run, "FindNotching_2", [&] {
      std::vector<TopoDS_Shape> wires;
      int status = 0;
      if (!FindNotching_2(run.solid, &wires, run, FaceOf(entries[i]), collectOnly ? 1 : 0, nullptr, &status, nullptr,
                          nullptr)) {
        // 0 is still below the limit of Free, so the end shape step can take a face that got no
        // notch.
        if (!collectOnly) f->recogState = 0;
        if (status == 1) ++s.incorrectBladeCount;
        return;
      }
      std::vector<int> group;
      // The group is filled in the trial run only. Otherwise it stays empty, and the empty test
      // further down ends the step without storing it.
      if (collectOnly) group.push_back(static_cast<int>(i));
      else f->recogState = 1;
      for (const BladeProfile& p : BladeProfiles(wires, f->normal)) {
        for (size_t j = 0; j < entries.size(); ++j) {
          ScanFace* g = entries[j].face;
          // The product of the sides is negative only for opposite ends, for example -1 * 1, so a
          // head notch takes no tail faces. Separators drop out through Free because their face is
          // null.
          if (j == i || entries[j].side * entries[i].side < 0 || !Free(g) || !IsPlaneScanFace(g)) continue;
          if (g->normal.Angle(p.axis) > 0.001) continue;
          const TopoDS_Face gf = FaceOf(entries[j]);
          // The neighbour must lie in the plane of the blade profile and, projected, inside the
          // profile face. The vertex test comes first, so the projection runs only for faces that
          // are in the plane.
          if (!OuterWireOnPlane(gf, p.plane) || !run.geom->IsFaceProjectionInside(gf, p.face)) continue;
          if (!collectOnly) g->recogState = 1;
          else if (std::find(group.begin(), group.end(), static_cast<int>(j)) == group.end())
            group.push_back(static_cast<int>(j));
        }
      }
      if (group.empty()) return;
      // Sorted indexes put the faces back in list order. GroupDirection depends on that order,
      // because it falls back on the path of the first face.
      std::sort(group.begin(), group.end());
      s.groups.push_back(group);
    });
  }
}

// The end shapes: the free faces without a direction, split into groups of one axis each, or
// taken by the groups a notch would take and by runs of faces of one path.
void EndShapesStep(EndFaceSteps& s, RecognitionRun& run, COCCFaceScan& fs, const gp_Pnt& centre, bool split) {
  auto& entries = s.entries;
  if (split) {
    std::vector<ScanFace*> faces;
    // State 2, set by the blade step for faces it left uncut, is accepted here, unlike in Free.
    // Faces with a machining direction and terminal faces are kept out.
    for (const EndFaceEntry& e : entries)
      if (e.face && (e.face->recogState <= 0 || e.face->recogState == 2) && !e.HasDirection() && !e.face->terminal)
        faces.push_back(e.face);
    std::vector<gp_Dir> axes;
    std::vector<std::vector<ScanFace*>> groups;
    Guarded(run, "CompleteEndsWithShape", [&] { groups = CompleteEndsWithShape(fs, faces, &axes); });
    // Groups and axes are paired by index below, so lists of different length cannot be used.
    if (groups.empty() || axes.size() != groups.size()) return;
    for (size_t g = 0; g < groups.size(); ++g)
      Guarded(run, "Recog_Any", [&] { Recog_Any(&groups[g], nullptr, run, fs, centre, &axes[g]); });
    return;
  }
  // These groups exist only when notching was off; with notching on the list is empty and only the
  // runs below are shaped.
  for (const std::vector<int>& group : s.groups) {
    std::vector<ScanFace*> faces;
    for (int i : group) faces.push_back(entries[static_cast<size_t>(i)].face);
    ShapeOfGroup(run, fs, faces, centre);
  }
  // Runs of free faces of one path without a direction, around the list once.
  const size_t n = entries.size();
  // A separator has no face and so is not usable, which ends a run between two paths.
  auto usable = [&](size_t i) { return Free(entries[i].face) && !entries[i].HasDirection(); };
  // Marking the entries already used also stops the circular walks: coming round to the start,
  // they find it taken.
  std::vector<char> taken(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (taken[i] || !usable(i)) continue;
    std::vector<size_t> chain{i};
    taken[i] = 1;
    bool wrapped = false;
    // Walks forward with wrap-around. With 5 entries and i = 3 it tries 4 and then 0, and 0 being
    // below 4 is what sets wrapped.
    for (size_t j = (i + 1) % n, prev = i; !taken[j] && usable(j) &&
                                           entries[j].face->pathNumber == entries[prev].face->pathNumber;
         prev = j, j = (j + 1) % n) {
      if (j < prev) wrapped = true;
      chain.push_back(j);
      taken[j] = 1;
    }
    // Walks backward. Adding n before subtracting keeps the unsigned index from going below zero,
    // and inserting at the front keeps the faces in list order.
    for (size_t j = (i + n - 1) % n, prev = i; !taken[j] && usable(j) &&
                                               entries[j].face->pathNumber == entries[prev].face->pathNumber;
         prev = j, j = (j + n - 1) % n) {
      if (j > prev) wrapped = true;
      chain.insert(chain.begin(), j);
      taken[j] = 1;
    }
    std::vector<ScanFace*> faces;
    for (size_t k : chain) faces.push_back(entries[k].face);
    ShapeOfGroup(run, fs, faces, centre);
    if (wrapped) break;
  }
}

}  // namespace

// A stored direction comes from a gp_Dir and so has length 1, while an entry without one keeps (0,
// 0, 0); the length tells the two apart.
bool EndFaceEntry::HasDirection() const { return !platform::RealEqual(4, direction.Modulus(), 0); }

ScanSwitches CorrectScanSwitches(RecognitionRun& run) {
  const CadImportSettingsData& o = run.options.recog;
  ScanSwitches s;
  s.midPiece = o.AutoRecogMidPieceFeatures >= 1;
  s.featureInSup = o.AutoRecogFeatureInSup >= 1;
  s.featureInSupAfter = o.AutoRecogFeatureInSupAfter >= 1;
  s.autoHoles = o.AutoRecogAutoHoles >= 1;
  s.slotEndMilling = o.AutoRecogSlotEndMilling >= 1;
  s.completeCuts = o.AutoRecogCompleteCuts >= 1;
  s.notching = o.AutoRecogNotching >= 1;
  s.completeEndsWithShape = o.AutoRecogCompleteEndsWithShape >= 1;
  s.cutModuleCuts = o.AutoRecogCompleteCutModuleCuts >= 1;
  s.alignedHolesJoin = o.AutoRecogAlignedholesJoin >= 1;
  s.noBladeMachine = MachineWithoutBlade(run.options.machineId);
  const bool blade = FirstBladeTool(run) != nullptr;
  const bool shapes = o.ShpCreationEnable >= 1;
  // A missing shape folder only gives a warning; no switch is changed by it.
  if (shapes && !FolderExists(cpdata ? cpdata->WorkFolders.ShpFolder : std::string())) run.WarnOnce("IDS_SHP_PATH_MISSING");
  // The slot step needs a named tool that is present in the tool list; an empty name, no list or
  // no match all switch it off.
  if (s.slotEndMilling && (o.SlotEndMillingToolName.empty() || !run.tools ||
                           !FindToolByName(*run.tools, o.SlotEndMillingToolName))) {
    run.WarnOnce("IDS_SLOT_END_MILLING_TOOL_NOT_FOUND");
    s.slotEndMilling = false;
  }
  if (s.notching && !blade) {
    run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    s.notching = false;
  }
  if (s.completeEndsWithShape && !shapes) s.completeEndsWithShape = false;
  if (s.cutModuleCuts && !(cpdata && cpdata->MachineDescription.CutModuleCutMode == 1)) {
    run.WarnOnce("IDS_CUT_MODULE_NOT_AVAILABLE");
    s.cutModuleCuts = false;
  }
  // Reached with the switch still on only if the machine test above passed, so a run gets one of
  // the two cut-module warnings, not both.
  if (s.cutModuleCuts && run.bar && !HasGlassDirection(*run.bar)) {
    run.WarnOnce("IDS_GLASS_DIRECTION_DEFINITION_NEEDED");
    s.cutModuleCuts = false;
  }
  // A machine of the no-blade list loses complete cuts without a warning; on the others a missing
  // blade tool is reported.
  if (s.noBladeMachine) {
    s.completeCuts = false;
  } else if (!blade && s.completeCuts) {
    run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    s.completeCuts = false;
  }
  s.bladeOk = blade && !s.noBladeMachine;
  return s;
}

bool IsFeatureOutOfMachineAxes(const ScanPath& path, const CadImportSettingsData& o) {
  // A path that is inactive or has no axis is not called out of reach, so its faces are still
  // listed.
  if (!path.active || !path.axisValid) return false;
  const gp_Dir d = path.axis.Direction();
  const double b0 = GetBAngle(d);
  // A negative angle is brought round first, for example -90 to 270. The C angle is then worked
  // out from the normalised B angle, so the two must stay in this order.
  const double b = NormalizeBAngle(b0 < 0 ? b0 + 360 : b0);
  const double c = NormalizeCAngle(GetCAngle(d, b));
  return AnglesOutOfMachine(b, c, o.MachiningDirectionCapability, o.HasFrontRearToolhead != 0) != AxisNeed::None;
}

void SetFeatureItemsState(ScanPath& path, int16_t state) {
  for (auto* list : {&path.faces, &path.sourceFaces, &path.extraFaceList})
    for (ScanFace* f : *list)
      if (f) f->recogState = state;
}

void BuildEndFaceLists(EndFaceSteps& s, RecognitionRun& run, COCCFaceScan& fs) {
  // The end faces along the bar axis are listed too: the blade step decides whether to skip them.
  int32_t& avoid = run.options.recog.CompleteCutFrontRearAvoid;
  // The destructor puts the setting back on each way out, an exception included. RunEndFaceSteps
  // reads the same setting later and needs the user's value.
  struct Restore {
    int32_t& value;
    int32_t kept;
    ~Restore() { value = kept; }
  } restore{avoid, avoid};
  avoid = 0;
  for (int side : {-1, 1}) {
    for (ScanPath* p : side < 0 ? fs.headPaths : fs.tailPaths) {
      if (!p) continue;
      if (IsFeatureOutOfMachineAxes(*p, run.options.recog)) {
        // A path out of reach adds no entries and no separator, so the end steps do not see its
        // faces. State -2 still counts as unrecognised in CollectUnrecognisedPathFaces.
        SetFeatureItemsState(*p, -2);
        continue;
      }
      for (ScanFace* f : p->faces) {
        if (!f || f->face.IsNull()) continue;
        EndFaceEntry e;
        e.face = f;
        e.side = side;
        if (IsPlaneScanFace(f)) {
          // If the check throws, end stays false and the entry keeps its zero direction, so the
          // face is listed as one without a machining direction.
          gp_Dir out(1, 0, 0);
          bool end = false;
          Guarded(run, "CheckHeadTailFace", [&] {
            end = CheckHeadTailFace(&f->midPoint, run, run.solid, TopoDS::Face(f->face), out, &f->normal) != 0;
          });
          if (end) e.direction = out.XYZ();
        }
        s.entries.push_back(e);
      }
      s.entries.push_back(EndFaceEntry{});
    }
  }
}

bool RunEndFaceSteps(EndFaceSteps& s, RecognitionRun& run, COCCFaceScan& fs, const ScanSwitches& sw,
                     const gp_Pnt& centre, bool splitHeadTailFaces, StepCounts* counts) {
  const CadImportSettingsData& o = run.options.recog;
  auto report = [&](int position) { return !counts || counts->Report(position); };
  // The state is read when the step reaches the face, so a face cut as a slot is not offered to
  // the blade afterwards.
  auto withDirection = [&](const EndFaceEntry& e) {
    return e.face && !e.face->face.IsNull() && e.face->recogState <= 0 && IsPlaneScanFace(e.face) && e.HasDirection();
  };
  if (!report(4)) return false;
  if (sw.slotEndMilling) {
    if (!Progress(run, 4, "IDS_SLOT_END_MILLING")) return false;
    StepTimer t(run, "---> SCAN_RECOG. S_2 (TAGLI COMPLETI CON ASOLA OBLIQUA)");
    for (EndFaceEntry& e : s.entries)
      if (withDirection(e))
        Guarded(run, "CreateCompleteCuts", [&] {
          // The state changes only on success; a face that gave no slot cut stays open for the
          // steps below.
          if (CreateCompleteCuts(UnitOf(e), run, FaceOf(e))) e.face->recogState = 1;
        });
  }
  if (!report(4)) return false;
  // True as well when only notching or end shapes are wanted. The loop then cuts nothing but still
  // marks faces with state 2.
  if (sw.EndCuts()) {
    if (!Progress(run, 5, "IDS_COMPLETE_CUTS")) return false;
    {
      StepTimer t(run, "---> SCAN_RECOG. S_4 (TAGLI COMPLETI)");
      const bool blades = sw.completeCuts && sw.bladeOk;
      for (EndFaceEntry& e : s.entries) {
        if (!withDirection(e)) continue;
        const gp_Dir d = UnitOf(e);
        // Y and Z both near 0 leave a direction along the bar. Such a face keeps its state and
        // stays open for notching.
        if (o.CompleteCutFrontRearAvoid && std::fabs(d.Y()) < 0.001 && std::fabs(d.Z()) < 0.001) continue;
        ScanFace& f = *e.face;
        if (sw.noBladeMachine) {
          // State 2 takes the face away from notching, yet CollectUnrecognisedPathFaces still
          // returns it as not recognised.
          if (IsSingleTiltDirection(d.X(), d.Y(), d.Z())) f.recogState = 2;
        } else if (blades) {
          Guarded(run, "BuildBladeCuts", [&] {
            const bool alongX = d.IsParallel(gp::DX(), 1e-12);
            int made = 0;
            // On this machine an oblique face is first tried from its corners; the general builder
            // runs only if that made nothing.
            if (run.options.machineId == 1 && !alongX) made = BuildBladeCutFromFaceCorners(run, FaceOf(e), f.normal);
            if (!made) made = BuildBladeCuts(run, FaceOf(e), d, &f.midPoint, &f.normal);
            if (made) f.recogState = 1;
          });
        } else if (IsValueNonZero(d.X())) {
          f.recogState = 2;
        }
      }
    }
    MarkDuplicateCuts(run);
  }
  if (!report(5) || !Progress(run, 5, "")) return false;
  // NotchingStep also runs for end shapes alone, because it collects the groups they need.
  if (sw.notching || sw.completeEndsWithShape) {
    if (!Progress(run, 6, "IDS_NOTCHING")) return false;
    NotchingStep(s, run, sw);
    if (o.NotchingJoinInLineCuts) {
      StepTimer t(run, "---> SCAN_RECOG. S_7 (EVENTUALE UNIONE TAGLI INTESTATURE)");
      Guarded(run, "JoinEndCuts", [&] { JoinEndCuts(run); });
    }
  }
  if (!report(6) || !Progress(run, 6, "")) return false;
  if (sw.completeEndsWithShape) {
    if (!Progress(run, 7, "IDS_COMPLETE_ENDS_WITH_SHAPE")) return false;
    EndShapesStep(s, run, fs, centre, splitHeadTailFaces);
    if (!report(7) || !Progress(run, 7, "")) return false;
  }
  if (sw.cutModuleCuts && run.bar) {
    if (!Progress(run, 8, "IDS_COMPLETE_CUT_MODULE_CUTS")) return false;
    StepTimer t(run, "---> SCAN_RECOG. S_5 (TAGLIO IN ANGOLI X MODULO DI TAGLIO)");
    const int rotation = run.bar->profile ? run.bar->profile->rotation : 0;
    EndCutAngles angles;
    // There is no test of recogState here: faces already cut or notched still contribute their
    // angle to the end of the bar.
    for (const EndFaceEntry& e : s.entries)
      if (e.face && !e.face->face.IsNull() && e.HasDirection())
        angles.AddFace(UnitOf(e), rotation, run.options.machineId, true, e.side);
    // The angles are read after Finish, which needs all faces to have been added.
    angles.Finish(rotation, true);
    run.bar->endAngle1 = angles.tdx, run.bar->endAngle2 = angles.tsx;
    run.bar->endAngle3 = angles.bdx, run.bar->endAngle4 = angles.bsx;
  }
  return true;
}

void RecognizeFeaturesOnSurfaces(RecognitionRun& run, COCCFaceScan& fs, bool showProgress) {
  if (showProgress && run.progress) run.progress(1, 8, "IDS_FEAT_IN_SUP");
  StepTimer t(run, "---> (TUTTE LE FACCE)");
  // The flag is held at 0 while contours are analysed and put back after the last face.
  const int ready = fs.scanReady;
  fs.scanReady = 0;
  const bool boundaryOnly = run.options.recog.BoundaryFacesRecog >= 1;
  // One coordinate within 0.01 of either box limit is enough, so the point may be anywhere on that
  // side of the box.
  auto onEnvelope = [&](const gp_Pnt& p) {
    for (int i = 1; i <= 3; ++i)
      if (std::fabs(p.Coord(i) - fs.boxMin.Coord(i)) <= 0.01 || std::fabs(p.Coord(i) - fs.boxMax.Coord(i)) <= 0.01)
        return true;
    return false;
  };
  auto alongAxes = [](const gp_Dir& n) {
    return n.IsParallel(gp::DX(), 0.001) || n.IsParallel(gp::DY(), 0.001) || n.IsParallel(gp::DZ(), 0.001);
  };
  std::vector<ScanFace*> scanned;
  // The record pointers are copied out first, so the long loop below does not run over the map
  // itself.
  for (auto& [key, f] : fs.faceMap) scanned.push_back(f.get());
  for (ScanFace* f : scanned) {
    if (!f || f->face.IsNull() || !(f->level >= 0 || f->status == 0) || f->area <= 100.0) continue;
    if (boundaryOnly && (!IsPlaneScanFace(f) || !alongAxes(f->normal) || !onEnvelope(f->midPoint))) continue;
    const TopoDS_Face face = TopoDS::Face(f->face);
    const TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
    int number = 0;
    for (TopExp_Explorer wx(face, TopAbs_WIRE); wx.More(); wx.Next()) {
      // The outer wire is the border of the face; only the inner contours can be features in it.
      if (wx.Current().IsSame(outer)) continue;
      std::vector<TopoDS_Edge> edges;
      for (BRepTools_WireExplorer ex(TopoDS::Wire(wx.Current()), face); ex.More(); ex.Next()) {
        // The lookup ignores orientation, and the edge stored in the map replaces the one from the
        // wire. An edge unknown to the map is used as it is.
        const int i = run.edgeFaceMap.FindIndex(ex.Current());
        edges.push_back(i ? TopoDS::Edge(run.edgeFaceMap.FindKey(i)) : ex.Current());
      }
      std::string text;
      int made = 0;
      // The number counts the inner contours of this face from 1, including those that give no
      // feature.
      Guarded(run, "AnalyzeFaceContour", [&] { made = AnalyzeFaceContour(run, edges, face, text, ++number); });
      if (!made) continue;
      // The walls of the contour: the faces beyond its edges.
      for (const TopoDS_Edge& e : edges) {
        const int i = run.edgeFaceMap.FindIndex(e);
        if (!i) continue;
        for (TopTools_ListIteratorOfListOfShape it(run.edgeFaceMap(i)); it.More(); it.Next()) {
          const ScanFace* wall = fs.Face(fs.KeyOf(it.Value()));
          if (!wall || wall == f || wall->pathNumber < 1 || static_cast<size_t>(wall->pathNumber) > fs.paths.size())
            continue;
          ScanPath& p = *fs.paths[static_cast<size_t>(wall->pathNumber - 1)];
          // One wall face is enough to mark its whole path as used.
          SetFeatureItemsState(p, 1);
          // With the full count stored, CollectUnrecognisedPathFaces does not count again, as it
          // counts only for paths whose value is 0 or less on entry.
          if (!p.faces.empty()) p.featureFaceCount = static_cast<int16_t>(p.faces.size());
          p.featureMade = 1;
        }
      }
    }
  }
  fs.scanReady = ready;
}

}  // namespace recognition::scan
