#include "document/doc_recognition.h"

#include <algorithm>
#include <set>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace document {

namespace {

constexpr int ID_WIZARD_AUTO_RECOG = 32896;     // scan recognition (ribbon)
constexpr int ID_CLASSIC_AUTO_RECOG = 32897;    // classic recognition (command id only)

struct Hooks {
  RecognitionEngine classic, scan;
  PieceSolidSource solid;
  std::function<void(CCAMDoc&)> report;
};
Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

bool CleanBefore() { return !cpdata || cpdata->CadImportSettings.AutoRecogCleanBeforeAutoRecog != 0; }

// The piece's machinings and objects, taken out while the run works on the piece: put back when
// the run fails or is stopped, deleted when it succeeds.
class SetAside {
 public:
  SetAside(QBar& bar, bool clean) : bar_(bar), active_(clean) {
    if (!active_) return;
    cuts_.swap(bar_.cuts);
    cuts2_.swap(bar_.cuts2);
    objects_.swap(bar_.objects);
  }
  ~SetAside() { Restore(); }
  // The run succeeded: what was set aside goes.
  void Drop() {
    if (!active_) return;
    active_ = false;
    cuts_.swap(bar_.cuts);
    cuts2_.swap(bar_.cuts2);
    objects_.swap(bar_.objects);
    const uint16_t state = bar_.autoProcessingState;
    bar_.ClearCutsAndObjects();
    bar_.autoProcessingState = state;
    cuts_.swap(bar_.cuts);
    cuts2_.swap(bar_.cuts2);
    objects_.swap(bar_.objects);
  }
  // The run failed: the piece gets back what it had.
  void Restore() {
    if (!active_) return;
    active_ = false;
    for (QCut* c : bar_.cuts) delete c;
    for (QCut* c : bar_.cuts2) delete c;
    for (CyberSpace* o : bar_.objects) delete o;  // the points the run's machinings made
    bar_.cuts = std::move(cuts_);
    bar_.cuts2 = std::move(cuts2_);
    bar_.objects = std::move(objects_);
  }

 private:
  QBar& bar_;
  bool active_;
  std::vector<QCut*> cuts_, cuts2_;
  std::vector<CyberSpace*> objects_;
};

// What a command collects over its runs: each message once, shown at the end.
struct Collected {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  void Add(const std::string& key) {
    if (!key.empty() && seen.insert(key).second) keys.push_back(key);
  }
  void Show() const {
    if (keys.empty()) return;
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : "\r\n") + GetMessageText(k);
    platform::Ui().MessageBox(text, GetMessageText("IDS_RECOGNIZING_FEATURES"),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
  }
};

// One piece: its machinings set aside when the option asks to clean it, the run, and the
// outcome; false when the user stopped the run.
bool RecognisePiece(CCAMDoc& doc, QBar& bar, const RecognitionEngine& engine, int interactive,
                    const std::function<bool(int, int, std::string_view)>& progress, Collected& messages) {
  RecognitionJob job;
  job.piece = &bar;
  job.solid = PieceSolid(doc, bar);
  job.tools = &doc.m_tools;
  job.interactive = interactive;
  job.shownOnce = &doc.m_recognitionWarningsShown;
  job.progress = progress;
  if (job.solid.IsNull()) return true;
  SetAside aside(bar, CleanBefore());
  const RecognitionJobResult r = engine(job);
  for (const std::string& w : r.warnings) messages.Add(w);
  if (r.failed || r.cancelled) {
    messages.Add(r.message);
    aside.Restore();
    return !r.cancelled;
  }
  aside.Drop();
  for (QCut* c : bar.cuts) doc.m_shapes.CompileCut(*c);
  doc.SetModifiedFlag(true);
  return true;
}

// The progress style of the scan command's runs over all pieces: a list of log lines when asked,
// written to the log file when that is asked too, waiting for Close when asked.
int ScanProgressStyle() {
  const CadImportSettingsData defaults;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : defaults;
  if (!s.ProgressWithList) return kProgressStatusText;
  const int style = s.ProgressReportWriteLog ? kProgressAppendLog | kProgressExtraButton | kProgressShowLog | 1
                                             : kProgressAppendLog | kProgressShowLog | 1;
  return style | (s.ProgressWaitForClose ? kProgressShowCancel : 0);
}

// The lines the scan command's progress shows for piece `i` before its run.
void ShowScanPieceLines(int i, const QBar& bar) {
  const bool list = cpdata && cpdata->CadImportSettings.ProgressWithList;
  const std::string rule(39, '=');
  const std::string line = "> " + GetMessageText("IDS_PEZZO") + " - " + bar.stepFile + " ";
  if (list) {
    platform::Ui().ProgressStep(i, "");
    platform::Ui().ProgressStep(i, rule);
  }
  platform::Ui().ProgressStep(i, line);
  if (list) platform::Ui().ProgressStep(i, rule);
}

// The positions each pipeline reports on a single piece: the classic one counts to 8, the scan to 10.
constexpr int kClassicPieceRange = 8, kScanPieceRange = 10;

void RunRecognition(CCAMDoc& doc, const RecognitionEngine& engine, const char* traceName, bool scan, int pieceRange) {
  if (!engine || !doc.m_currentBar) return;
  doc.PushUndo("GalvornWizardAutoRecog");
  doc.m_selection.clear();
  int answer = platform::IDNO;
  if (doc.BarCount() >= 2) {
    answer = platform::Ui().MessageBox(GetMessageText("IDS_RECOG_ON_ALL_PIECES"), GetMessageText("IDS_RECOGNIZING_FEATURES"),
                                       platform::MB_YESNOCANCEL | platform::MB_ICONINFORMATION);
    if (answer == platform::IDCANCEL) return;
  }
  // Nothing else may work on the document while a run goes: the commands wait for the mode to
  // end, the progress window's Cancel is the only way in.
  doc.SetFunction(FUNCTION_AUTO_RECOG);
  platform::Ui().SetBusy(true);
  Collected messages;
  const std::string caption = GetMessageText("IDS_RECOGNIZING_FEATURES");
  if (answer == platform::IDYES) {
    const int n = doc.BarCount();
    platform::Ui().ProgressSetOptions(scan ? ScanProgressStyle() : kProgressStatusText, "");
    platform::Ui().ProgressBegin(caption, n);
    for (int i = 0; i < n; ++i) {
      if (scan) ShowScanPieceLines(i, *doc.m_vBar[static_cast<size_t>(i)]);
      if (!platform::Ui().ProgressStep(i, "")) break;
      if (doc.IsBarDisabled(i)) continue;
      QBar& bar = *doc.m_vBar[static_cast<size_t>(i)];
      DebugTrace(std::string(traceName) + " pezzo " + std::to_string(i) + " - " + bar.stepFile);
      auto progress = [i](int, int, std::string_view key) {
        return platform::Ui().ProgressStep(i, key.empty() ? std::string() : GetMessageText(key));
      };
      const bool goOn = RecognisePiece(doc, bar, engine, 0, progress, messages);
      DebugTrace(std::string(traceName) + "-End");
      if (!goOn) break;
    }
    platform::Ui().ProgressEnd();
    doc.SetFunction(FUNCTION_NONE);
    doc.SetCurrentBar(0);
  } else {
    const int index = doc.GetCurrentBarIndex();
    platform::Ui().ProgressBegin(caption, pieceRange);
    auto progress = [](int step, int, std::string_view key) {
      return platform::Ui().ProgressStep(step, key.empty() ? std::string() : GetMessageText(key));
    };
    RecognisePiece(doc, *doc.m_currentBar, engine, 1, progress, messages);
    platform::Ui().ProgressEnd();
    doc.SetFunction(FUNCTION_NONE);
    doc.SetCurrentBar(index);
  }
  platform::Ui().SetBusy(false);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
  if (scan && TheHooks().report) TheHooks().report(doc);
  messages.Show();
}

CommandState RecognitionRule(const CCAMDoc& d) {
  const bool on = d.m_nFunction == FUNCTION_NONE && d.m_currentBar && !d.app.modelessWizard && !d.m_bCheckProcedure &&
                  d.BarCount() >= 1 && !PieceSolid(d, *d.m_currentBar).IsNull();
  return {on, false};
}

}  // namespace

void SetRecognitionEngine(RecognitionEngine classic) { TheHooks().classic = std::move(classic); }
void SetScanRecognitionEngine(RecognitionEngine scan) { TheHooks().scan = std::move(scan); }
void SetPieceSolidSource(PieceSolidSource source) { TheHooks().solid = std::move(source); }
void SetRecognitionReportWriter(std::function<void(CCAMDoc&)> writer) { TheHooks().report = std::move(writer); }

TopoDS_Shape PieceSolid(const CCAMDoc& doc, const QBar& piece) {
  return TheHooks().solid ? TheHooks().solid(doc, piece) : TopoDS_Shape();
}

void RunClassicRecognition(CCAMDoc& doc) {
  RunRecognition(doc, TheHooks().classic, "AutomaticFeatureRecognition", false, kClassicPieceRange);
}

void RunScanRecognition(CCAMDoc& doc) {
  // Until the scan pipeline is there the scan command falls back to the classic one.
  const bool scan = static_cast<bool>(TheHooks().scan);
  if (!scan) DebugTrace("AutomaticFeatureRecognition_2: no scan pipeline, classic recognition");
  RunRecognition(doc, scan ? TheHooks().scan : TheHooks().classic, "AutomaticFeatureRecognition_2", true,
                 scan ? kScanPieceRange : kClassicPieceRange);
}

void RegisterRecognitionCommands() {
  static const bool once = [] {
    AddCommandRows({
        {ID_WIZARD_AUTO_RECOG, "RIB_GALVORN_WIZARD_AUTO", [](CCAMDoc& d) { RunScanRecognition(d); }, RecognitionRule, true},
        {ID_CLASSIC_AUTO_RECOG, "", [](CCAMDoc& d) { RunClassicRecognition(d); }, RecognitionRule, true},
    });
    return true;
  }();
  (void)once;
}

}  // namespace document
