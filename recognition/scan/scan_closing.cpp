/*
 * Turns the machinings staged by a scan run into the piece's own and finishes the bar.
 * CloseScanRun drives it: discharged and duplicate staged machinings go first, the rest are
 * committed, and only then do notch sorting, database rules, pattern grouping and the move to a
 * guide work on the bar. What belongs to the document is reached through one shared set of
 * callbacks, installed beforehand and tested before use. Progress goes through the run's own
 * callback.
 */
#include "recognition/scan/scan_closing.h"

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/text.h"
#include "recognition/closing_step.h"
#include "recognition/piece_marks.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/notch_group_sort.h"
#include "recognition/scan/step_timer.h"

namespace recognition::scan {

namespace {

ScanDocumentServices& Services() {
  static ScanDocumentServices services;
  return services;
}

bool Show(RecognitionRun& run, int position, const std::string& text) {
  return !run.progress || run.progress(position, 10, text);
}

constexpr size_t kRuleReportLines = 20;

// The machinings repeated in a row along the bar.
int PatternCount(const QBar& bar) {
  return static_cast<int>(std::count_if(bar.cuts.begin(), bar.cuts.end(), [](const QCut* c) { return c->position.mode == 3; }));
}

}  // namespace

// The vector's own value plus the x of the point it is referred to; a reference that yields no
// point adds nothing.
double AlongBar(const Vector& v) {
  double x = v.EvaluateValue(0);
  if (v.reference)
    if (const std::unique_ptr<Pnt3d> p = v.NewReferencePnt3d()) x += p->x;
  return x;
}

void SetScanDocumentServices(ScanDocumentServices services) { Services() = std::move(services); }
const ScanDocumentServices& ScanServices() { return Services(); }

// The old mode is kept only when the service exists; set_ tells the destructor whether there is
// one to restore.
AutoRecogMode::AutoRecogMode(QBar& piece) : piece_(piece) {
  if (!Services().setInteractionMode) return;
  previous_ = Services().setInteractionMode(piece_, kFunctionAutoRecog);
  set_ = true;
}

AutoRecogMode::~AutoRecogMode() {
  if (set_ && Services().setInteractionMode) Services().setInteractionMode(piece_, previous_);
}

// Starts from the machinings already staged, so the first Report counts only what came after
// construction.
StepCounts::StepCounts(RecognitionRun& run, bool shown)
    : run_(run), shown_(shown && run.options.recog.ProgressWithList), last_(run.bar ? run.bar->cuts2.size() : 0) {}

bool StepCounts::Report(int position) {
  if (!run_.bar) return true;
  const size_t now = run_.bar->cuts2.size();
  // The baseline moves even when nothing is shown, and a shrunken list counts as no growth: from 5
  // to 8 gives 3, then down to 6 gives 0, then 7 gives 1.
  const size_t grown = now > last_ ? now - last_ : 0;
  last_ = now;
  if (!shown_ || grown == 0) return true;
  return Show(run_, position,
              platform::Format(" - %s : %d", GetMessageText("IDS_NUM_LAV_TROVATE").c_str(), static_cast<int>(grown)));
}

// Looks for the name first, so repeated runs share one guide; the factor places a new guide only,
// and one that is found keeps its position.
QRLine* RecognitionGuide(QBar& piece, const char* name, int lengthFactor) {
  for (CyberSpace* o : piece.objects)
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->name == name) return static_cast<QRLine*>(o);
  auto* guide = new QRLine(&piece);
  guide->kind = 2;
  guide->name = name;
  guide->position.mode = 0;
  guide->position.start.SetDirection(1, 0, 0);
  guide->position.start.numerator = lengthFactor;
  guide->position.start.denominator = 1;
  piece.AddObject(guide);
  if (Services().showObject) Services().showObject(piece, *guide);
  return guide;
}

void ReferAllToGuide(QBar& piece, bool atEnd) {
  QRLine* guide = RecognitionGuide(piece, atEnd ? "RECOG_REF_MAX" : "RECOG_REF_MIN", atEnd ? 1 : 0);
  const double guideX = atEnd ? piece.length : 0;
  for (QCut* c : piece.cuts) {
    Vector& x = c->position.start;
    // A machining referred to the guide by an earlier run is where it belongs already.
    if (x.reference == guide) continue;
    if ((c->cutFlags & 1) || x.reference) {
      // A blade cut, or a machining measured from another object: it keeps where it lies as a
      // plain value first.
      x.offset = AlongBar(x);
      x.numerator = 0;
      x.denominator = 1;
    }
    // The reference may change only after AlongBar has read the old one, or the value would be
    // taken from the new guide.
    x.SetReference(guide);
    c->position.endV.SetReference(guide);
    // On a bar 6000 long, a machining at 1500 gets offset -4500 from the end guide and keeps 1500
    // from the start guide.
    x.offset -= guideX;
  }
}

void ApplyScanRules(RecognitionRun& run, bool progressShown) {
  QBar& bar = *run.bar;
  const ScanDocumentServices& s = Services();
  run.Trace("Invocato ApplyDBRules");
  const CadImportSettingsData& o = run.options.recog;
  Show(run, 9, "IDS_APPLY_DB_RULES");
  if (!s.rulesConnected || !s.applyRules || !s.rulesConnected()) {
    run.Trace("ApplyDBRules - non DB_connesso");
    return;
  }
  const PieceRulesOutcome r = s.applyRules(bar);
  if (!r.ok) {
    std::vector<std::string>* report = s.ruleReport ? s.ruleReport(bar) : nullptr;
    const int index = s.pieceIndex ? s.pieceIndex(bar) : 0;
    const std::string series = bar.profile ? bar.profile->series : "", code = bar.profile ? bar.profile->code : "";
    // The size is tested before the push: with 19 lines in the report the twentieth is written in
    // full, with 20 the next is just dots.
    const std::string line = report && report->size() >= kRuleReportLines
                                 ? std::string("...")
                                 : platform::Format("%s=%d, %s - %s", GetMessageText("IDS_BAR_INDEX").c_str(), index,
                                                    series.c_str(), code.c_str());
    if (report) report->push_back(line);
    run.Trace(line);
  }
  if (!o.ProgressWithList || !progressShown) return;
  struct Count {
    int32_t shown;
    const char* key;
    int value;
  } counts[] = {{o.ProgressReportShowModifiedCuts, "IDS_RUPR_MODIFIED_CUTS_COUNT", r.modified},
                {o.ProgressReportShowAddedCuts, "IDS_RUPR_ADDED_CUTS_COUNT", r.added},
                {o.ProgressReportShowDeletedCuts, "IDS_RUPR_DELETED_CUTS_COUNT", r.deleted}};
  std::string first;
  // The dash opens the line and commas join the later counts; a count of 0 is still printed when
  // its option is on.
  for (const Count& c : counts)
    if (c.shown)
      first += (first.empty() ? " - " : ", ") + platform::Format("%s = %d", GetMessageText(c.key).c_str(), c.value);
  if (!first.empty()) Show(run, 9, first);
  if (o.ProgressReportShowUnchangedCuts)
    Show(run, 9, platform::Format("%s = %d", GetMessageText("IDS_RUPR_UNCHANGED_CUTS_COUNT").c_str(), r.unchanged));
  if (o.ProgressReportShowLoadedLdt && !r.loadedLdt.empty()) {
    Show(run, 9, platform::Format("%s:", GetMessageText("IDS_RUPR_LOADED_LDT_FILES").c_str()));
    int n = 0;
    for (const std::string& f : r.loadedLdt) Show(run, 9, platform::Format("%d   %s", ++n, f.c_str()));
  }
}

int CloseScanRun(RecognitionRun& run, const ScanClosing& closing) {
  QBar& bar = *run.bar;
  const CadImportSettingsData& o = run.options.recog;
  StepTimer t(run, "---> SCAN_RECOG. S_8 (DISCHARGE ALL)");
  // The staged machinings that repeat one the piece has already are discharged with the rest.
  if (run.dischargeCuts && run.dischargeCuts->IsValid()) run.dischargeCuts->MarkSecondListDuplicates();
  DeleteDischargedStagedCuts(run);
  // The return value is fixed here, before duplicates go: 12 staged with 2 discharged gives 10,
  // even if one of those is then dropped as a duplicate.
  const int staged = static_cast<int>(bar.cuts2.size());
  DeleteDuplicateStagedCuts(run);
  CommitStagedCuts(run);
  if (o.AutoRecogDontCreateGroupPriorities) DropGroupPriorities(bar);
  SortNotchGroups(closing.notchGroups, bar);
  if (o.AutoRecogApplyDbRules) ApplyScanRules(run, closing.progressShown);
  if (o.AutoRecogIdentifyPattern) {
    Show(run, 10, "IDS_PATTERN_IDENTIFY");
    const int before = PatternCount(bar);
    if (!GroupPiecePatterns(bar, run.drawResults)) run.Trace("---> SCAN_RECOG. S_8: NO PATTERN GROUPING");
    const int made = PatternCount(bar) - before;
    if (o.ProgressWithList && closing.progressShown && made >= 1)
      Show(run, 10, platform::Format(" - %s : %d", GetMessageText("IDS_NUM_PATTERN_CREATI").c_str(), made));
  }
  // With both options set the end guide wins, as the second call turns positions referred to the
  // start guide into plain values and refers them anew.
  if (o.AutoRecogReferAllToGuideAtMin) ReferAllToGuide(bar, false);
  if (o.AutoRecogReferAllToGuideAtMax) ReferAllToGuide(bar, true);
  Show(run, 10, "");
  RecognisedMark(bar) = 1;
  return staged;
}

}  // namespace recognition::scan
