#include "ui/recognition_binding.h"

#include "document/doc_recognition.h"
#include "import3d/piece_import.h"
#include "recognition/recognition_run.h"

namespace ui {

void InstallRecognition() {
  static const bool once = [] {
    document::SetRecognitionEngine([](document::RecognitionJob& job) {
      recognition::RecognitionRun run;
      document::RecognitionJobResult out;
      if (!run.PrepareRecognition(job.piece, job.solid, job.interactive, job.tools)) return out;
      run.progress = job.progress;
      out.staged = run.AutomaticFeatureRecognition(1, job.interactive, nullptr);
      const recognition::RunOutcome& o = run.Outcome();
      out.failed = o.failed;
      out.cancelled = o.cancelled;
      out.message = o.message;
      out.warnings = run.Warnings();
      return out;
    });
    // A piece made from a 3D model is recognised on its placed working solid.
    document::SetPieceSolidSource([](const CCAMDoc&, const QBar& bar) {
      const TopoDS_Shape& working = import3d::BarSolid(bar);
      return working.IsNull() ? import3d::BarImportedSolid(bar) : working;
    });
    document::RegisterRecognitionCommands();
    return true;
  }();
  (void)once;
}

}  // namespace ui
