// The classic pipeline: face by face on the solid, then the closing step that moves the new
// machinings into the piece.
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <chrono>
#include <exception>

#include "core/messages.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/aligned_holes.h"
#include "recognition/feature_machinings.h"
#include "recognition/holes.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

// The three timing lines of a step.
class StepTimer {
 public:
  StepTimer(RecognitionRun& run, std::string label) : run_(run), label_(std::move(label)) {
    run_.Trace(label_ + ": TIME INI");
  }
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

}  // namespace

int RecognitionRun::AutomaticFeatureRecognition(int commit, int interactive, std::string* resultText) {
  outcome_ = RunOutcome{};
  if (!bar) return 0;
  interactiveProgress_ = interactive != 0;
  std::string text;
  const size_t before = bar->cuts2.size();
  const uint16_t state = bar->autoProcessingState;
  auto restore = [&] {
    DiscardStaged();
    bar->autoProcessingState = state;
  };
  auto Cancelled = [&] {
    restore();
    return 0;
  };
  try {
    StepTimer all(*this, "---> CLASSIC_RECOG. ALL_STEPS AUTORECOG");
    bar->autoProcessingState = 10;
    if (solid.IsNull()) throw Standard_Failure("no solid");
    const CadImportSettingsData& o = options.recog;
    if (o.AutoRecogFeatureInSup >= 1) {
      if (!Step(1, "IDS_FEAT_IN_SUP")) return Cancelled();
      StepTimer t(*this, "---> CLASSIC_RECOG. S_1 (TUTTE LE FACCE)");
      Trace("INNER CONTOURS: not recognised by this pipeline yet");
    }
    if (o.AutoRecogAutoHoles >= 1) {
      if (!Step(2, "IDS_AUTO_HOLES")) return Cancelled();
      StepTimer t(*this, "---> CLASSIC_RECOG. S_2 (FORI AUTO)");
      for (int i = 1; i <= faces.Extent(); ++i) {
        if (usedFaces.count(i)) continue;
        const TopoDS_Face face = TopoDS::Face(faces(i));
        std::unique_ptr<RecognisedFeature> f = RecognizeHoles(*this, face);
        if (!f) continue;
        const int told = warnCalls_;
        const int axisNeeds = needFourAxisCount + needFiveAxisCount;
        const int r = CreateFeatureMachinings(*this, kOriginAutoHole, *f);
        text += FormatFeatureResult(r, f->Kind) + "\r\n";
        // A feature found but left without a machining is told, not dropped in silence.
        if (r == kRefused && told == warnCalls_ && axisNeeds == needFourAxisCount + needFiveAxisCount)
          WarnOnce("IDS_FEATURE_NOT_MACHINED");
      }
    }
    headTailFaces.clear();
    notchGroups.clear();
    if (!Step(7, "")) return Cancelled();
    if (o.AutoRecogAlignedholesJoin) {
      StepTimer t(*this, "---> CLASSIC_RECOG. S_7 (EVENTUALE UNIONE FORI)");
      JoinAlignedHoles(*this, 0, 1);
    }
    {
      StepTimer t(*this, "---> CLASSIC_RECOG. S_8 (DISCHARGE ALL)");
      if (dischargeCuts && dischargeCuts->IsValid()) {
        int mainCount = 0, secondCount = 0;
        dischargeCuts->DeleteDischargedCuts({}, &mainCount, &secondCount);
        // Forget the staged cuts the check freed.
        std::vector<Staged> alive;
        for (auto& s : staged)
          if (std::find(bar->cuts2.begin(), bar->cuts2.end(), s.cut) != bar->cuts2.end()) alive.push_back(s);
        staged = std::move(alive);
      }
      // Machinings joined into another go; the others stay staged or join the piece.
      for (auto it = staged.begin(); it != staged.end();) {
        if (!it->duplicate) {
          ++it;
          continue;
        }
        bar->cuts2.erase(std::find(bar->cuts2.begin(), bar->cuts2.end(), it->cut));
        delete it->cut;
        it = staged.erase(it);
      }
      outcome_.staged = static_cast<int>(bar->cuts2.size() - std::min(before, bar->cuts2.size()));
      if (!Step(8, "")) return Cancelled();
      if (commit) {
        outcome_.committed = static_cast<int>(bar->cuts2.size());
        bar->cuts.insert(bar->cuts.end(), bar->cuts2.begin(), bar->cuts2.end());
        bar->cuts2.clear();
        staged.clear();
      }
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
  if (needFiveAxisCount > 0) WarnOnce("IDS_ERROR_NEED_5AXIS_MACHINE");
  else if (needFourAxisCount > 0) WarnOnce("IDS_ERROR_NEED_4AXIS_MACHINE");
  if (resultText) *resultText = text;
  return outcome_.staged;
}

}  // namespace recognition
