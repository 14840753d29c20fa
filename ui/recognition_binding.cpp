#include "ui/recognition_binding.h"

#include <filesystem>
#include <functional>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/string_lists.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/doc_recognition.h"
#include "document/piece_order.h"
#include "import3d/piece_import.h"
#include "import3d/recognition_log.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "recognition/piece_marks.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/feature_maker_hook.h"
#include "recognition/scan/notch_group_sort.h"
#include "recognition/scan/scan_pipeline.h"
#include "recognition/scan/tap_tool_records.h"
#include "recognition/shape_driver.h"
#include "ui/recognition_wizard.h"
#include "ui/scan_run_services.h"
#include "wizard/shape_driver.h"

namespace ui {

namespace {

// Milled shapes of a run go through the program's shape driver (an outside library when one is
// installed, else the built-in one).
class ProgramShapeDriver : public recognition::ShapeDriver {
 public:
  bool Available() const override { return true; }
  bool Init(const std::string& shapeFolder, double millDiameter, const std::string&) override {
    return driver_.Init(shapeFolder, 0, millDiameter);
  }
  bool RefPoint(double x, double y) override { return driver_.RefPoint(x, y); }
  bool IniPoint(double x, double y) override { return driver_.IniPoint(x, y); }
  std::string SeqBegin(const std::string& prefix) override {
    std::string name;
    if (driver_.SeqBegin(prefix, name) == SHAPE_DRIVER_MISSING) return {};
    driver_.ShpNotes(name);
    return name;
  }
  bool SeqLine(double x, double y) override { return driver_.SeqLine(x, y) != SHAPE_DRIVER_MISSING; }
  bool SeqArc(int sense, double x, double y, double cx, double cy) override {
    return driver_.SeqArc(x, y, cx, cy, sense) != SHAPE_DRIVER_MISSING;
  }
  bool SeqEnd() override { return driver_.SeqEnd() >= 1; }

 private:
  wizard::CUISagomix driver_;
};

std::unique_ptr<recognition::ShapeDriver> MakeProgramShapeDriver() { return std::make_unique<ProgramShapeDriver>(); }

// One run of a pipeline on the job's piece.
document::RecognitionJobResult RunPipeline(document::RecognitionJob& job,
                                           const std::function<int(recognition::RecognitionRun&, int)>& pipeline) {
  recognition::RecognitionRun run;
  document::RecognitionJobResult out;
  if (!run.PrepareRecognition(job.piece, job.solid, job.interactive, job.tools)) {
    // A run that could not start is a failure the user is told of, not an empty success.
    out.failed = true;
    out.message = run.Outcome().message.empty() ? "IDS_RECOG_KERNEL_FAILURE" : run.Outcome().message;
    for (const std::string& line : run.Log()) DebugTrace(line);
    return out;
  }
  run.progress = job.progress;
  run.documentWarnings = job.shownOnce;
  out.staged = pipeline(run, job.interactive);
  const recognition::RunOutcome& o = run.Outcome();
  out.failed = o.failed;
  out.cancelled = o.cancelled;
  out.message = o.message;
  out.warnings = run.Warnings();
  for (const std::string& line : run.Log()) DebugTrace(line);
  return out;
}

}  // namespace

void InstallRecognition() {
  static const bool once = [] {
    document::SetRecognitionEngine([](document::RecognitionJob& job) {
      return RunPipeline(job, [](recognition::RecognitionRun& run, int interactive) {
        return run.AutomaticFeatureRecognition(1, interactive, nullptr);
      });
    });
    document::SetScanRecognitionEngine([](document::RecognitionJob& job) {
      return RunPipeline(job, [](recognition::RecognitionRun& run, int interactive) {
        return recognition::scan::AutomaticFeatureRecognition_2(run, interactive);
      });
    });
    InstallRecognitionWizardCommands();
    // A piece made from a 3D model is recognised on its placed working solid.
    document::SetPieceSolidSource([](const CCAMDoc&, const QBar& bar) {
      // A piece of a profile has its profile's solid, not a model to recognise.
      if (!bar.isSolid) return TopoDS_Shape();
      // The model as loaded and placed: the working solid is replaced by the solid of the bar's
      // bounding-box profile once the profile is compiled, which has no holes to find.
      const TopoDS_Shape& model = import3d::BarImportedSolid(bar);
      return model.IsNull() ? import3d::BarSolid(bar) : model;
    });
    recognition::SetShapeDriverFactory(&MakeProgramShapeDriver);
    recognition::scan::InstallFeatureOfShapeMaker();
    recognition::scan::InstallTapToolRecords();
    InstallScanRunServices();
    recognition::scan::SetCutGroupSorter([](const std::vector<uint16_t>& groups, QBar& bar) {
      document::SortCutGroups(groups, bar, bar.doc && bar.doc->settings.modLavOrdinate);
    });
    recognition::SetPatternGrouper([](QBar& bar, int draw) {
      if (!bar.doc) return;
      bar.doc->RefreshObjectsDisplay();
      document::GroupCuts(*bar.doc, 0, bar.cuts, draw != 0);
    });
    document::SetRecognitionReportWriter([](CCAMDoc& doc) {
      // The pieces whose rules failed are told before any file is touched.
      const std::vector<std::string> failed = TakeRuleReport(doc);
      if (!failed.empty())
        platform::Ui().MessageBox(GetMessageText("IDS_ERROR_OCCURRED") + ":\n" + JoinStringArray(failed, "\n"),
                                  GetMessageText("IDS_RECOGNIZING_FEATURES"), platform::MB_OK | platform::MB_ICONWARNING);
      // Only a log the progress window wrote gets its header.
      if (!cpdata) return;
      std::error_code ec;
      const std::string log = platform::AppendBackslash(cpdata->ProgramFolder) + "ProgressDlg.log";
      if (std::filesystem::exists(platform::ToHostPath(log), ec))
        import3d::WriteRecognitionReport(cpdata->ProgramFolder, nullptr);
    });
    document::RegisterRecognitionCommands();
    return true;
  }();
  (void)once;
}

}  // namespace ui
