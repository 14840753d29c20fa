/*
 * Creates a new piece from a profile DXF or a 3D model, places it on the machine and records the
 * setup. NewPieceFromProfileDxf drives the work: it makes the bar, then either stacks it or has
 * the `place` hook fill a raw record, which is decoded, applied to the bar and shown. Opening
 * models, placing and the state of the control key come through the hooks of NewPieceBindings, so
 * these have to be set beforehand. The command rows at the end offer the three kinds of source.
 */
#include "document/new_piece.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/setup_file.h"
#include "ldt/ldt_env.h"
#include "ldt/operations.h"
#include "ldt/tool_tables.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "profiles/bar_shape.h"

#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

namespace document {

namespace {

template <class T>
T At(const PlacementRecord& r, size_t offset) {
  T v{};
  std::memcpy(&v, r.data() + offset, sizeof v);
  return v;
}

int IndexIn(const CCAMDoc& doc, const QBar* bar) {
  const auto& bars = doc.m_vBar;
  // Gives the number of bars when the bar is not in the document, so callers pass only bars that
  // are.
  return static_cast<int>(std::find(bars.begin(), bars.end(), bar) - bars.begin());
}

std::string TempOf(const CCAMDoc& doc) {
  return doc.settings.tmpFolder.empty() ? platform::PrivateTempFolder().string() + "/" : doc.settings.tmpFolder;
}

void Say(const std::string& key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// A new bar of 1000 mm with the section of a chosen DXF; null when cancelled or unreadable.
QBar* NewBarFromDxf(CCAMDoc& doc) {
  const std::string start = ProfileDxfStartFolder(doc.settings);
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_PROFILE_OPEN");
  choice.initialPath = start;
  choice.defaultExtension = "dxf";
  choice.filter = "DXF file (*.dxf)|*.dxf||";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return nullptr;
  QBar* bar = doc.NewBar();
  if (!bar) return nullptr;
  bar->length = 1000.0;
  bar->profile = ldt::Profiles().FromDxf(bar, *chosen);
  if (!bar->profile) {
    // The bar has to exist before the profile can be read for it, so a failed read takes it out of
    // the document again.
    doc.RemoveBarAt(IndexIn(doc, bar));
    Say("ERR_CREATE_PROFILE");
    return nullptr;
  }
  bar->isSolid = 0;
  ldt::Profiles().BuildExtrusion(*bar->profile);
  // The section lies in the Y-Z plane: width is its Z extent and height its Y extent, which
  // ApplyPlacement later subtracts in Y mode 3.
  bar->width = bar->profile->zmax - bar->profile->zmin;
  bar->height = bar->profile->ymax - bar->profile->ymin;
  doc.m_currentBar = bar;
  return bar;
}

// The placed bar's solid goes where the bar now stands: the profile's for a bar of a DXF, the
// model's for a bar of a 3D model.
void MovePlacedSolid(QBar& bar) {
  if (!bar.isSolid) {
    if (bar.profile) bar.profile->MoveBarShape(bar.shapeOffset);
    return;
  }
  if (!bar.solids) return;
  gp_Trsf move;
  move.SetTranslation(gp_Vec(bar.shapeOffset[0], bar.shapeOffset[1], bar.shapeOffset[2]));
  const TopLoc_Location at(move);
  // Move adds to the location a shape already has, so running this twice for one placement would
  // shift the solid twice.
  for (TopoDS_Shape* s : {&bar.solids->importedSolid, &bar.solids->profileSolid})
    if (!s->IsNull()) s->Move(at);
}

void ShowPlaced(CCAMDoc& doc, QBar& bar) {
  // The solid is moved before the kept shapes are forgotten and the views updated, so that they
  // show the new position.
  MovePlacedSolid(bar);
  doc.m_shapes.Forget(&bar);
  doc.SetCurrentBar(IndexIn(doc, &bar));
  if (doc.m_tools.empty()) ldt::LoadMachineTools(doc.settings.workFolder, doc.m_tools, &doc, 1);
  bar.defaultSide = 0;
  doc.Present(Presentation::ShowHead);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
  doc.UpdateAllViewsEx(nullptr, kHintPiecesLoaded);
}

}  // namespace

std::string ProfileDxfStartFolder(const DocSettings& s) {
  // The search starts at the second character, so the leading pair of a network path passes while
  // a doubled backslash further on gives the warning. The folder is used all the same.
  if (s.dxfFolder.find("\\\\", 1) != std::string::npos) Say("IDS_PERCORSO_PROF_ERRATO");
  if (s.useLastSerie && !s.lastSerie.empty() &&
      std::filesystem::is_directory(platform::ToHostPath(s.dxfFolder + s.lastSerie)))
    return s.dxfFolder + s.lastSerie + "\\";
  return s.dxfFolder;
}

NewPieceHooks& NewPieceBindings() {
  static NewPieceHooks hooks;
  return hooks;
}

Placement ReadPlacementRecord(const PlacementRecord& r) {
  Placement p;
  p.xBase = At<double>(r, 8);
  p.xOffset = At<double>(r, 16);
  p.xMode = At<int32_t>(r, 24);
  p.y = At<double>(r, 32);
  p.yMode = At<int32_t>(r, 40);
  const char* name = reinterpret_cast<const char*>(r.data() + 44);
  // The name takes at most 20 bytes and need not end in a zero when it fills them.
  p.name.assign(name, strnlen(name, 20));
  p.extraY = At<double>(r, 96);
  p.extraZ = At<double>(r, 104);
  return p;
}

void ApplyPlacement(QBar& bar, const Placement& p) {
  double* at = bar.shapeOffset;
  bar.carried.setupInt16 = static_cast<int16_t>(p.xMode);
  // X mode 0 puts the bar's start at the base, 1 its middle and 2 its end. With base 3000, offset
  // 10 and length 1000 this gives 3010, 2510 and 2010. Other modes leave X as it was.
  switch (p.xMode) {
    case 0: at[0] = p.xBase + p.xOffset; break;
    case 1: at[0] = p.xBase - bar.length / 2 + p.xOffset; break;
    case 2: at[0] = p.xBase - bar.length + p.xOffset; break;
    default: break;
  }
  // Mode 3 measures to the bar's far side: y 200 and height 60 give 140. Other modes keep the
  // present Y, and the extra is added in every case.
  if (p.yMode == 0) at[1] = p.y;
  else if (p.yMode == 3) at[1] = p.y - bar.height;
  at[1] += p.extraY;
  at[2] += p.extraZ;
  bar.carried.setupReal1 = p.extraY;
  bar.carried.setupReal2 = p.extraZ;
  bar.name = p.name;
}

void NewPieceFromProfileDxf(CCAMDoc& doc, int mode) {
  NewPieceHooks& hooks = NewPieceBindings();
  // Checked before anything is changed, so a missing hook leaves the document as it was.
  if (!hooks.place) {
    Say("IDS_PLACEMENT_LIB_NOT_LOADED");
    return;
  }
  StartOperationList(doc);
  QBar* bar = nullptr;
  if (mode == 0) {
    bar = NewBarFromDxf(doc);
  } else if (hooks.openModel && hooks.openModel(doc, mode == 1 ? 1 : 3)) {
    bar = doc.m_currentBar;
  }
  if (!bar) return;
  if (hooks.controlHeld && hooks.controlHeld()) {
    // Stacked 400 mm apart, shown by the views' next update.
    bar->shapeOffset[0] = 0;
    // The count already includes the new bar, so the first stands at 0 and the third at 800.
    bar->shapeOffset[1] = 400.0 * (doc.BarCount() - 1);
    bar->shapeOffset[2] = 0;
  } else {
    PlacementRecord record{};
    // The record goes to the hook zeroed except for -1 in its first four bytes.
    const int32_t unplaced = -1;
    std::memcpy(record.data(), &unplaced, sizeof unplaced);
    // Without a confirmation the bar stays in the document with the offset it had, and the setup
    // below is still saved.
    if (hooks.place(doc.settings.machineName, doc.settings.unit, record) == kPlacementConfirmed) {
      ApplyPlacement(*bar, ReadPlacementRecord(record));
      ShowPlaced(doc, *bar);
    }
  }
  SaveSetup(doc, TempOf(doc) + platform::GetFileTitle(doc.GetTitle()) + ".setup");
  COperationList& ops = OperationsOf(doc);
  // The clamp positions' record, no station counted yet.
  if (ops.items.empty()) ops.items.push_back(std::make_unique<COperation>(COperation::Start()));
}

std::vector<Command> NewPieceCommandRows() {
  // The first new piece may empty the document: never while a piece is being worked on in a
  // mode, a wizard or a dialog, which would go on with a piece that is gone.
  const auto idle = [](const CCAMDoc& d) {
    return CommandState{d.m_nFunction == FUNCTION_NONE && !d.app.modelessWizard && !d.app.modelessDialog &&
                            !d.app.machiningWizard && !d.m_bCheckProcedure,
                        false};
  };
  // Mode 0 reads a DXF here, while 1 and 3 go through the `openModel` hook.
  return {
      {ID_NEW_PIECE_DXF, "IDS_PROFILE_OPEN", [](CCAMDoc& d) { NewPieceFromProfileDxf(d, 0); }, idle},
      {ID_NEW_PIECE_STEP, "RIB_CARICA_STEP", [](CCAMDoc& d) { NewPieceFromProfileDxf(d, 1); }, idle},
      {ID_NEW_PIECE_SAT, "RIB_CARICA_ACISSAT", [](CCAMDoc& d) { NewPieceFromProfileDxf(d, 3); }, idle},
  };
}

}  // namespace document
