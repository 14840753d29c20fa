/*
 * Exports, trims and rebuilds the solid of the current piece. The three commands are registered as
 * rows of the document's command table, each with a rule that decides when it is enabled. They
 * share MachinedModelSolid, which picks the solid to work on, and the document's shape store,
 * which receives the changed one. The actions dereference the current piece where their rule has
 * already required it, so rule and action must be changed together.
 */
#include "ui/model3d_solid_commands.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRep_Builder.hxx>
#include <Quantity_Color.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <vector>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "ui/model3d_commands.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

using document::CommandState;

// The view is asked for at each use, so the command rows stay valid when the view changes.
std::function<view3d::CCAMOpenCascadeView*()>& ViewOf() {
  static std::function<view3d::CCAMOpenCascadeView*()> view;
  return view;
}

bool Idle(const CCAMDoc& d) { return d.m_nFunction == FUNCTION_NONE; }
bool ModelPiece(const CCAMDoc& d) { return d.m_currentBar && d.m_currentBar->isSolid && d.BarCount() >= 1; }

CommandState ExportRule(const CCAMDoc& d) {
  return {Idle(d) && ModelPiece(d) && !d.app.machiningWizard && !d.m_bCheckProcedure};
}
// ModelPiece is tested before the cuts are read, because it is what guarantees a current piece.
CommandState ScrapsRule(const CCAMDoc& d) {
  return {Idle(d) && ModelPiece(d) && !d.m_currentBar->cuts.empty() && d.settings.cutFromSolid};
}
CommandState RebuildRule(const CCAMDoc& d) { return {Idle(d) && d.BarCount() >= 1}; }

void Tell(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// Relies on ExportRule for a current piece that is a solid model.
void Export(CCAMDoc& doc) {
  platform::FileChoice choice;
  choice.save = true;
  choice.title = GetMessageText("IDS_3D_PIECE_EXPORT");
  choice.filter = Model3dFilter(cpdata ? cpdata->CadImportSettings.Last3dType : 1);
  choice.initialPath = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
  choice.defaultExtension = "stp";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen || chosen->empty()) return;
  // Only STEP is written; the kind is the name's final extension.
  if (import3d::KindOfModelPath(*chosen) != import3d::ModelKind::Step) return;
  if (!import3d::WriteStepFile(MachinedModelSolid(doc, *doc.m_currentBar), *chosen)) Tell("IDS_3D_PIECE_EXPORT_FAILED");
}

// Shows one solid in red over the piece while its question is up; null removes it.
class ScrapMarker {
 public:
  // Without a view the context stays null and every Show does nothing, so the questions can still
  // be asked.
  explicit ScrapMarker(view3d::CCAMOpenCascadeView* view) {
    if (view) context_ = view->Scene().Context();
  }
  ~ScrapMarker() { Show(TopoDS_Shape()); }
  void Show(const TopoDS_Shape& solid) {
    if (context_.IsNull()) return;
    // Removing and displaying both hold back their redraw; the single update at the end avoids
    // flicker between two solids.
    if (!shown_.IsNull()) context_->Remove(shown_, false);
    shown_.Nullify();
    if (!solid.IsNull()) {
      shown_ = new AIS_Shape(solid);
      shown_->SetColor(Quantity_Color(0.8, 0, 0, Quantity_TOC_RGB));
      context_->Display(shown_, AIS_Shaded, -1, false);
    }
    context_->UpdateCurrentViewer();
  }

 private:
  Handle(AIS_InteractiveContext) context_;
  Handle(AIS_Shape) shown_;
};

void DropScraps(CCAMDoc& doc) {
  QBar& bar = *doc.m_currentBar;
  std::vector<TopoDS_Shape> solids;
  // All solids are gathered before the first question, since the count decides whether there is
  // anything to drop.
  for (TopExp_Explorer ex(MachinedModelSolid(doc, bar), TopAbs_SOLID); ex.More(); ex.Next()) solids.push_back(ex.Current());
  if (solids.size() <= 1) return Tell("IDS_NO_SCARTI");
  BRep_Builder builder;
  TopoDS_Compound kept;
  builder.MakeCompound(kept);
  {
    // The inner block ends the marker's life before the profile is shown, so the last red solid is
    // gone by then.
    ScrapMarker marker(ViewOf() ? ViewOf()() : nullptr);
    for (const TopoDS_Shape& solid : solids) {
      marker.Show(solid);
      const bool drop = platform::Ui().MessageBox(GetMessageText("IDS_CANCELLA_PEZZO"), "Tornix",
                                                  platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
      // Of three solids, answering yes only for the second leaves a compound of the first and
      // third.
      if (!drop) builder.Add(kept, solid);
    }
  }
  doc.m_shapes.SetMachinedSolid(bar, kept);
  doc.Present(document::Presentation::ShowProfile);
}

void Rebuild(CCAMDoc& doc) {
  // With Shift the collision objects of the clamps are rebuilt instead; this program builds them
  // with the head, so there is nothing to rebuild here.
  if (doc.app.shift || !doc.m_currentBar) return;
  QBar& bar = *doc.m_currentBar;
  if (bar.isSolid && doc.settings.cutFromSolid) {
    // Starts again from the uncut model, so cuts that were deleted or muted since the last build
    // leave no trace.
    doc.m_shapes.SetMachinedSolid(bar, import3d::BarSolid(bar));
    std::vector<const QCut*> cuts;
    for (const QCut* c : bar.cuts)
      if (!c->IsMuted()) cuts.push_back(c);
    doc.m_shapes.SubtractCuts(bar, cuts);
  } else if (!bar.isSolid && doc.settings.cutPiece) {
    doc.UpdatePieceSolid();
  } else {
    return;
  }
  doc.Present(document::Presentation::ShowProfile);
}

}  // namespace

// Falls back to the uncut model while no machined solid is stored.
const TopoDS_Shape& MachinedModelSolid(const CCAMDoc& doc, const QBar& bar) {
  const TopoDS_Shape& machined = doc.m_shapes.MachinedSolid(bar);
  return machined.IsNull() ? import3d::BarSolid(bar) : machined;
}

void InstallModel3dSolidCommands(std::function<view3d::CCAMOpenCascadeView*()> view) {
  ViewOf() = std::move(view);
  // The rows are added once per run, however often this is called; a later call only replaces the
  // view function.
  static const bool once = [] {
    document::AddCommandRows({
        {ID_3D_PIECE_EXPORT, "IDS_3D_PIECE_EXPORT", Export, ExportRule},
        {ID_DROP_SCRAPS, "IDS_ELIMINA_SCARTI", DropScraps, ScrapsRule, true},
        {ID_REBUILD_PIECE, "IDS_AGGIORNA_PEZZO", Rebuild, RebuildRule},
    });
    return true;
  }();
  (void)once;
}

}  // namespace ui
