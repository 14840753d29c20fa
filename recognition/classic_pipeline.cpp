// The classic pipeline: face by face on the solid, then the closing step that moves the new
// machinings into the piece.
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <chrono>
#include <functional>
#include <exception>

#include "core/messages.h"
#include "geom3d/geom3d_tolerance.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "model/qcut.h"
#include "profiles/qprofile.h"
#include "recognition/aligned_holes.h"
#include "recognition/closing_step.h"
#include "recognition/contours.h"
#include "recognition/end_cuts.h"
#include "recognition/notching.h"
#include "recognition/feature_machinings.h"
#include "recognition/holes.h"
#include "recognition/piece_marks.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

// The three timing lines of a step.
class StepTimer {
 public:
  StepTimer(RecognitionRun& run, std::string label) : run_(run), label_(std::move(label)) {
    run_.Trace(label_ + ": TIME INI");
  }
  // Traced from the destructor, so the closing lines come out on an early return or an exception
  // too. The cast truncates: 1.9 ms is written as 1.
  ~StepTimer() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    run_.Trace(label_ + ": TIME END");
    run_.Trace(label_ + ": TIME DIF " + std::to_string(ms) + " ms");
  }

 private:
  using Clock = std::chrono::steady_clock;
  RecognitionRun& run_;
  std::string label_;
  Clock::time_point start_ = Clock::now();
};


// Visits the faces CheckHeadTailFace accepts, with the direction it gives as pointing out of the
// piece. That call also records face numbers in run.headTailFaces, which the notching step reads
// later. Face numbers start at 1.
template <class Visit>
void ForEachEndFace(RecognitionRun& run, Visit visit) {
  for (int i = 1; i <= run.faces.Extent(); ++i) {
    const TopoDS_Face face = TopoDS::Face(run.faces(i));
    gp_Dir out(1, 0, 0);
    if (CheckHeadTailFace(nullptr, run, run.solid, face, out, nullptr)) visit(face, out);
  }
}

// Slot end milling, complete cuts, the cut module's end-cut angles and the notches; false when
// the user cancelled.
bool ClassicEndCutSteps(RecognitionRun& run, const std::function<bool(int, std::string_view)>& step) {
  // A missing tool, cut module or glass direction only warns and the next step still runs; false
  // comes solely from `step`.
  const CadImportSettingsData& o = run.options.recog;
  const int machine = run.options.machineId;
  if (o.AutoRecogSlotEndMilling >= 1) {
    if (!step(3, "IDS_COMPLETE_CUTS")) return false;
    if (!o.SlotEndMillingToolName.empty() && run.tools && FindToolByName(*run.tools, o.SlotEndMillingToolName))
      ForEachEndFace(run, [&](const TopoDS_Face& f, const gp_Dir& d) { CreateCompleteCuts(d, run, f); });
    else
      run.WarnOnce("IDS_SLOT_END_MILLING_TOOL_NOT_FOUND");
  }
  if (o.AutoRecogCompleteCuts >= 1) {
    if (!step(4, "IDS_COMPLETE_CUTS")) return false;
    if (machine == 1 || machine == 14 || machine == 6) {
      StepTimer t(run, "---> CLASSIC_RECOG. S_3 (TAGLI COMPLETI)");
      ForEachEndFace(run, [&](const TopoDS_Face& f, const gp_Dir& d) { CreateCompleteCuts(d, run, f); });
    } else if (FirstBladeTool(run)) {
      StepTimer t(run, "---> CLASSIC_RECOG. S_3 (TAGLI COMPLETI)");
      ForEachEndFace(run, [&](const TopoDS_Face& f, const gp_Dir& d) { BuildBladeCuts(run, f, d, nullptr, nullptr); });
    } else {
      run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    }
  }
  MarkDuplicateCuts(run);
  if (o.AutoRecogCompleteCutModuleCuts >= 1) {
    if (!step(5, "IDS_COMPLETE_CUT_MODULE_CUTS")) return false;
    const bool module = cpdata && cpdata->MachineDescription.CutModuleCutMode == 1;
    if (!module) {
      run.WarnOnce("IDS_CUT_MODULE_NOT_AVAILABLE");
    } else if (!HasGlassDirection(*run.bar)) {
      run.WarnOnce("IDS_GLASS_DIRECTION_DEFINITION_NEEDED");
    } else {
      StepTimer t(run, "---> CLASSIC_RECOG. S_4 (TAGLIO IN ANGOLI X MODULO DI TAGLIO)");
      const int rotation = run.bar->profile ? run.bar->profile->rotation : 0;
      // The angles gather over all end faces, so Finish may run only after the last of them and
      // before the four values are read.
      EndCutAngles angles;
      ForEachEndFace(run, [&](const TopoDS_Face&, const gp_Dir& d) { angles.AddFace(d, rotation, machine); });
      angles.Finish(rotation, false);
      run.bar->endAngle1 = angles.tdx, run.bar->endAngle2 = angles.tsx;
      run.bar->endAngle3 = angles.bdx, run.bar->endAngle4 = angles.bsx;
    }
  }
  if (machine != 1 && o.AutoRecogNotching >= 1) {
    if (!step(6, "IDS_NOTCHING")) return false;
    if (!FirstBladeTool(run)) {
      run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    } else {
      StepTimer t(run, "---> CLASSIC_RECOG. S_5 (INTESTATURE)");
      for (int i = 1; i <= run.faces.Extent(); ++i) {
        const TopoDS_Face face = TopoDS::Face(run.faces(i));
        if (o.AutoRecogCompleteCuts < 1 && run.headTailFaces.empty()) {
          gp_Dir out;
          CheckHeadTailFace(nullptr, run, run.solid, face, out, nullptr);
        }
        // A reference to the run's own list, so numbers added while the loop runs are seen as
        // well. Each face is entered before FindNotching gets it, and faces already listed are
        // skipped.
        auto& list = run.headTailFaces;
        if (std::find(list.begin(), list.end(), i) != list.end()) continue;
        list.push_back(i);
        FindNotching(run, face, run.solid);
      }
    }
  }
  return true;
}

}  // namespace

// Does nothing without a valid discharge check and a bar. The two counts are kept apart because
// only deletions among the staged cuts leave records behind to tidy.
int DeleteDischargedStagedCuts(RecognitionRun& run) {
  if (!run.dischargeCuts || !run.dischargeCuts->IsValid() || !run.bar) return 0;
  int mainCount = 0, secondCount = 0;
  run.dischargeCuts->DeleteDischargedCuts({}, &mainCount, &secondCount);
  if (secondCount > 0) {
    // Forget the staged cuts the check freed.
    const std::vector<QCut*>& list = run.bar->cuts2;
    std::vector<RecognitionRun::Staged> alive;
    // Records are matched by pointer value alone. The cut of a record that is missing from the
    // list may be freed already and must not be read.
    for (auto& s : run.staged)
      if (std::find(list.begin(), list.end(), s.cut) != list.end()) alive.push_back(std::move(s));
    run.staged = std::move(alive);
  }
  return mainCount + secondCount;
}

int DeleteDuplicateStagedCuts(RecognitionRun& run) {
  int n = 0;
  for (auto it = run.staged.begin(); it != run.staged.end();) {
    if (!it->duplicate) {
      ++it;
      continue;
    }
    auto& list = run.bar->cuts2;
    // The cut must still be in cuts2, since erasing at end() is undefined. That is why the run
    // drops the records of discharged cuts before it comes here.
    list.erase(std::find(list.begin(), list.end(), it->cut));
    delete it->cut;
    it = run.staged.erase(it);
    ++n;
  }
  return n;
}

// The pointers change lists and no cut is copied or deleted. The count covers all of cuts2, and
// the records are cleared because their cuts now belong to the piece.
int CommitStagedCuts(RecognitionRun& run) {
  QBar& bar = *run.bar;
  const int n = static_cast<int>(bar.cuts2.size());
  bar.cuts.insert(bar.cuts.end(), bar.cuts2.begin(), bar.cuts2.end());
  bar.cuts2.clear();
  run.staged.clear();
  return n;
}

void DropGroupPriorities(QBar& bar) {
  for (auto* list : {&bar.cuts, &bar.cuts2})
    for (QCut* c : *list) {
      const int kind = c->featureTag == "IDS_COUNTERSINK" ? 10 : c->featureTag == "IDS_TAPPING" ? 11 : 0;
      if (!kind) continue;
      c->groupLink = 0;
      c->featureTag.clear();
      // Both members of a pair carry the tag, so subKind tells them apart: for a countersink the
      // cut of subKind 10 keeps its offset and the other goes from, say, 5 to 5.1. With the tag
      // cleared, a second call does not shift it again.
      if (c->subKind != kind) c->offsetW.offset += 0.1;
    }
}

void RecognitionRun::EndRun(const RunOutcome& outcome) {
  if (outcome.cancelled || outcome.failed) DiscardStaged();
  outcome_ = outcome;
}

bool HasGlassDirection(const QBar& piece) {
  // The cast gives null for a piece without a profile or with one of another class, and both
  // answer false.
  const auto* profile = dynamic_cast<const profiles::QProfile*>(piece.profile);
  return profile && profile->fromQvPro;
}

// Recognisers stage machinings in order: inner contours, holes, end cuts and notches. Joins then
// flag those absorbed by another, and the close deletes discharged and flagged ones before it
// moves the rest into the piece. With `commit` zero they stay in cuts2.
int RecognitionRun::AutomaticFeatureRecognition(int commit, int interactive, std::string* resultText) {
  outcome_ = RunOutcome{};
  if (!bar) return 0;
  interactiveProgress_ = interactive != 0;
  std::string text;
  // The piece's marks the run resets, put back when it fails or is stopped.
  const uint16_t state = bar->autoProcessingState, ruleChanges = bar->docStateShort;
  const int32_t rulesApplied = bar->docState[0];
  const std::vector<uint16_t> markedFaces = bar->markedFaceKinds;
  auto restore = [&] {
    DiscardStaged();
    bar->autoProcessingState = state;
    bar->docState[0] = rulesApplied;
    bar->docStateShort = ruleChanges;
    bar->markedFaceKinds = markedFaces;
  };
  // Returns at once, so a stopped run gives no axis warning and leaves resultText untouched.
  auto Cancelled = [&] {
    restore();
    return 0;
  };
  // The face-shape analyses the run makes are counted from its start.
  struct AnalysisCount {
    RecognitionRun& run;
    int precision;
    AnalysisCount(RecognitionRun& r, int p) : run(r), precision(p) {
      geom3d::ResetFaceAnalysisCount();
    }
    // `counted` is declared outside the try block, so this runs after the handlers and on a stop
    // too. The reset keeps the run's count out of later ones.
    ~AnalysisCount() {
      run.Trace("---------------- 1 -----------------> CALLING_GENERIC_FUNC ... END_TEST_AUTO ... TIMES = [ " +
                std::to_string(geom3d::FaceAnalysisCount()) + " ], PREC = [ " + std::to_string(precision) + " ]");
      geom3d::ResetFaceAnalysisCount();
    }
  } counted(*this, options.recog.IntelliRadiusRound);
  try {
    StepTimer all(*this, "---> CLASSIC_RECOG. ALL_STEPS AUTORECOG");
    Trace("---------------- 1 -----------------> CALLING_GENERIC_FUNC ... INI_TEST_AUTO");
    bar->autoProcessingState = 10;
    bar->docState[0] = 0;  // rules applied
    bar->docStateShort = 0;
    bar->markedFaceKinds.clear();
    if (solid.IsNull()) throw Standard_Failure("no solid");
    const CadImportSettingsData& o = options.recog;
    if (o.AutoRecogFeatureInSup >= 1) {
      if (!Step(1, "IDS_FEAT_IN_SUP")) return Cancelled();
      StepTimer t(*this, "---> CLASSIC_RECOG. S_1 (TUTTE LE FACCE)");
      for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face face = TopoDS::Face(faces(i));
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        // For surface properties Mass is the area. A 10 by 10 face has 100 and is passed over;
        // only larger ones are searched.
        if (props.Mass() > 100) RecognizeInnerContoursOfFace(*this, edgeFaceMap, face, text);
      }
    }
    if (o.AutoRecogAutoHoles >= 1) {
      if (!Step(2, "IDS_AUTO_HOLES")) return Cancelled();
      StepTimer t(*this, "---> CLASSIC_RECOG. S_2 (FORI AUTO)");
      // Cones first, also those that came as B-splines: the bore of a countersink is its
      // drilling, not a hole of its own.
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= faces.Extent(); ++i) {
          const TopoDS_Face face = TopoDS::Face(faces(i));
          gp_Ax1 coneAxis;
          const bool cone = BRepAdaptor_Surface(face, Standard_False).GetType() == GeomAbs_Cone ||
                            (geom && FreeFormConeAxis(*geom, face, coneAxis));
          // The first pass takes cones and the second the rest. Faces already in usedFaces are
          // left out, such as the walls of a contour made into a feature in S_1.
          if (cone != (pass == 0) || usedFaces.count(i)) continue;
          std::unique_ptr<RecognisedFeature> f = RecognizeHoles(*this, face);
          if (!f) continue;
          // Both counters are read before the call to see whether it moved them: a refusal that
          // warned, or that counted a need for more axes, needs no further message here.
          const int told = warnCalls_;
          const int axisNeeds = needFourAxisCount + needFiveAxisCount;
          const int r = CreateFeatureMachinings(*this, kOriginAutoHole, *f);
          text += FormatFeatureResult(r, f->Kind) + "\r\n";
          // A feature found but left without a machining is told, not dropped in silence.
          if (r == kRefused && told == warnCalls_ && axisNeeds == needFourAxisCount + needFiveAxisCount)
            WarnOnce("IDS_FEATURE_NOT_MACHINED");
        }
      }
    }
    // Emptied before the end cut steps, because numbers left over would make the notching step
    // skip those faces.
    headTailFaces.clear();
    notchGroups.clear();
    if (!ClassicEndCutSteps(*this, [this](int n, std::string_view key) { return Step(n, key); }))
      return Cancelled();
    if (!Step(7, "")) return Cancelled();
    if (o.NotchingJoinInLineCuts) {
      StepTimer t(*this, "---> CLASSIC_RECOG. S_6 (EVENTUALE UNIONE TAGLI INTESTATURE)");
      JoinEndCuts(*this);
    }
    if (o.AutoRecogAlignedholesJoin) {
      StepTimer t(*this, "---> CLASSIC_RECOG. S_7 (EVENTUALE UNIONE FORI)");
      // Not strict, so the union depth limits each chain, and only holes across the bar axis at
      // equal X are joined. The absorbed holes are just flagged and go in S_8.
      JoinAlignedHoles(*this, 0, 1);
    }
    {
      StepTimer t(*this, "---> CLASSIC_RECOG. S_8 (DISCHARGE ALL)");
      // The run answers how many machinings were staged when it came to its close.
      const int atClose = static_cast<int>(bar->cuts2.size());
      DeleteDischargedStagedCuts(*this);
      // Machinings joined into another go; the others stay staged or join the piece.
      DeleteDuplicateStagedCuts(*this);
      // Counted before the deletions: with 10 staged, one of them discharged and two joined,
      // staged is 10 and committed is 7.
      outcome_.staged = atClose;
      // The last point to stop: the cuts are still staged here and can be discarded, which no
      // longer holds once they are committed.
      if (!Step(8, "")) return Cancelled();
      if (commit) outcome_.committed = CommitStagedCuts(*this);
      if (o.AutoRecogDontCreateGroupPriorities) DropGroupPriorities(*bar);
      if (o.AutoRecogIdentifyPattern && !GroupPiecePatterns(*bar, drawResults))
        Trace("---> CLASSIC_RECOG. S_8: NO PATTERN GROUPING");
      RecognisedMark(*bar) = 1;
    }
  } catch (const Standard_Failure& e) {
    Trace(std::string("OPEN CASCADE FAILURE: ") + (e.GetMessageString() ? e.GetMessageString() : ""));
    restore();
    outcome_.failed = true;
    outcome_.message = "IDS_RECOG_KERNEL_FAILURE";
  } catch (const std::exception& e) {
    Trace(std::string("FAILURE: ") + e.what());
    restore();
    outcome_.failed = true;
    outcome_.message = "IDS_RECOG_KERNEL_FAILURE";
  }
  // Also reached after a failure. Five axes take precedence, so at most one of the two is told.
  if (needFiveAxisCount > 0) WarnOnce("IDS_ERROR_NEED_5AXIS_MACHINE");
  else if (needFourAxisCount > 0) WarnOnce("IDS_ERROR_NEED_4AXIS_MACHINE");
  if (resultText) *resultText = text;
  return outcome_.staged;
}

}  // namespace recognition
