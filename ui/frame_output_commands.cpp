/*
 * Runs the output commands of the ribbon: a handler gathers the repetitions and flip settings, has
 * ProgramOutput run one route, and turns the result code into a message. The repetitions command
 * instead stores its number with the current bar. A start hook can trigger commands from an
 * environment variable through the same ribbon once a piece is open. The ribbon is captured by
 * reference throughout, so it must outlive the handlers.
 */
#include "ui/frame_output_commands.h"

#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/program_output.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/ribbon_edit.h"

namespace ui {

namespace {

using document::CommandState;
using document::OutputRoute;

// The first repetitions box on the ribbon counts; without one the text is "1", a single
// repetition.
std::string RepetitionsText(const CRibbonBar& ribbon) {
  const auto edits = ribbon.EditsOf(ID_RIPETIZIONI);
  return edits.empty() ? std::string("1") : edits.front()->EditText().toStdString();
}

// Empty text means there is nothing left to tell, so no box appears; OutputResultText relies on
// this.
void Inform(const std::string& text) {
  if (!text.empty()) platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
}

// The output of one route, with the busy cursor while the compiler works; the result is told.
void RunOutput(CCAMDoc& doc, const CRibbonBar& ribbon, OutputRoute route) {
  document::OutputRibbon values;
  values.repetitions = RepetitionsText(ribbon);
  values.flipX = ribbon.FlipX();
  values.flipV = ribbon.FlipV();
  // Kept for the whole function because the list path and output name are read from it after Run.
  document::ProgramOutput output(doc);
  platform::Ui().SetBusy(true);
  const int result = output.Run(route, values);
  // The busy state ends before the result is shown, so the message box does not appear under a
  // busy cursor.
  platform::Ui().SetBusy(false);
  // The LDA program lies in the LDA folder; the work files beside the list they were made from.
  std::string folder = cpdata ? cpdata->WorkFolders.LdaFolder : std::string();
  // The LDA folder applies only to the LDA route and only if one is set; in the other cases the
  // folder of the list file is used.
  if (route != OutputRoute::Lda || folder.empty()) folder = platform::GetFolder(output.ListPath());
  Inform(OutputResultText(result, folder, output.OutputName()));
}

}  // namespace

std::string OutputResultText(int result, const std::string& folder, const std::string& outputName) {
  // -1 stopped before the compiler (the reason was shown), 0 failed (told by the library and
  // the command), 3 cancelled in the compiler.
  if (result == -1 || result == 0 || result == 3 || outputName.empty()) return {};
  // The parts are joined without a separator, so the folder must already end in one.
  const std::string path = folder + outputName;
  std::error_code ec;
  // The error code overload does not throw; a path that cannot be examined counts as absent and
  // gives the "elsewhere" text.
  if (!std::filesystem::exists(platform::ToHostPath(path), ec))
    return GetMessageText("IDS_PROGRAM_WRITTEN_ELSEWHERE");
  return GetMessageText("IDS_PROGRAM_WRITTEN") + "\n" + path;
}

namespace {

// Waits for the window's first showing and then polls for a piece, because a document may still be
// loading at that point. Does nothing when the variable is unset or empty.
void ClickWhenReady(CMainFrame& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> doc) {
  const char* ids = std::getenv("TORNIX_RUN_COMMANDS");
  if (!ids || !*ids) return;
  std::vector<int> commands;
  // Empty parts are skipped and blanks trimmed: "1235, ,1238" gives 1235, 0 and 1238, since a part
  // of blanks alone is not empty and toInt yields 0 for text that is no number.
  for (const QString& id : QString::fromLocal8Bit(ids).split(',', Qt::SkipEmptyParts)) commands.push_back(id.trimmed().toInt());
  QObject::connect(&frame, &CMainFrame::firstShown, &ribbon, [&ribbon, doc, commands] {
    auto* timer = new QTimer(&ribbon);
    // Shared so that the count survives from one timer call to the next, the lambda's own captures
    // being constant.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, &ribbon, [timer, tries, &ribbon, doc, commands] {
      CCAMDoc* d = doc();
      // Only ticks without a piece are counted. At 250 ms each, the 240th comes after about 60
      // seconds, and then the commands are triggered even without a piece.
      if ((!d || !d->m_currentBar) && ++*tries < 240) return;
      // Stopped before the commands run: one that opens a modal dialog keeps the event loop going,
      // and a live timer would trigger the list again. deleteLater is used because the timer is
      // still emitting its signal.
      timer->stop();
      timer->deleteLater();
      for (int id : commands) ribbon.Trigger(id);
    });
    timer->start(250);
  });
}

}  // namespace

void InstallOutputCommands(CMainFrame& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document) {
  CommandRouter& router = ribbon.Router();
  // Also covers an empty function, so the handlers and rules need only test for null.
  const auto doc = [document] { return document ? document() : nullptr; };
  const auto withPiece = [doc] {
    const CCAMDoc* d = doc();
    return CommandState{d && d->BarCount() > 0 && d->m_currentBar};
  };
  router.SetHandler(ID_COMPILA_LDA, [doc, &ribbon] { if (CCAMDoc* d = doc()) RunOutput(*d, ribbon, OutputRoute::Lda); },
                    [doc] {
                      const CCAMDoc* d = doc();
                      // Not offered on KW-T and MECAL machines.
                      const bool work = d && d->BarCount() > 0 && d->m_currentBar &&
                                        (!d->m_currentBar->cuts.empty() || d->BarCount() > 1);
                      // One bar without cuts is not enough, while two bars qualify even if the
                      // current one has no cuts. A function in progress also blocks the command.
                      return CommandState{work && d->m_nFunction == FUNCTION_NONE && d->settings.machineType >= 0};
                    });
  router.SetHandler(ID_COMPILA_KWT, [doc, &ribbon] { if (CCAMDoc* d = doc()) RunOutput(*d, ribbon, OutputRoute::Kwt); },
                    withPiece);
  router.SetHandler(ID_COMPILA_MECAL, [doc, &ribbon] { if (CCAMDoc* d = doc()) RunOutput(*d, ribbon, OutputRoute::Mecal); },
                    withPiece);
  router.SetHandler(
      ID_RIPETIZIONI,
      [doc, &ribbon] {
        CCAMDoc* d = doc();
        if (!d || !d->m_currentBar) return;
        const int n = document::ParseRepetitions(RepetitionsText(ribbon));
        // A number below 1 is refused with a warning and the stored quantity stays as it was.
        if (n < 1) {
          platform::Ui().MessageBox(GetMessageText("IDS_ERRORE_RIPETIZIONI"), "Tornix",
                                    platform::MB_OK | platform::MB_ICONWARNING);
          return;
        }
        // The quantity belongs to the current bar alone; the views are updated afterwards so they
        // can show it.
        d->Extras(d->GetCurrentBarIndex()).quantity = n;
        d->UpdateAllViewsEx(nullptr, 0);
      },
      [doc] {
        const CCAMDoc* d = doc();
        return CommandState{d && d->m_currentBar};
      });
  router.SetHandler(ID_LEGACY_COMPILE, [] {
    platform::Ui().MessageBox("Failed loading TornixCompiler.dll", "Tornix", platform::MB_OK | platform::MB_ICONERROR);
  });
  ClickWhenReady(frame, ribbon, doc);
}

}  // namespace ui
