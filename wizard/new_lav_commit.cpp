// The end of a machining definition: the draft dropped, or committed into the piece with the
// work the commit does on it (probe axis, manual obstruction, complementary cut, operation
// record, depth splits, check procedure), all of it one undo step.
#include "wizard/new_lav_commit.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "ldt/qutensile.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qcut_edit.h"
#include "model/qrline.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"

namespace wizard {

namespace {

// The machining's record in the operation list, once the document works on one.
void RecordOperation(CCAMDoc& doc, const QCut& cut) {
  if (!doc.app.programMode && !doc.app.operationsMode) return;
  const auto& cuts = doc.m_currentBar->cuts;
  const auto at = std::find(cuts.begin(), cuts.end(), &cut);
  if (at == cuts.end()) return;
  document::AppendCutOperation(doc, static_cast<int16_t>(doc.GetCurrentBarIndex()), static_cast<int16_t>(at - cuts.begin()));
}

// A split needs depth levels from a start to an end in more than two positions, and no group.
bool SplitAsked(const QCut& cut) {
  const MultiVector& z = cut.depthRepeat;
  if (z.mode != 2 || static_cast<int>(z.countV.offset) <= 2) return false;
  if (document::GroupNumber(cut) == 0) return true;
  platform::Ui().MessageBox(GetMessageText("IDS_MULTI_Z_IN_GROUP"), "", platform::MB_ICONWARNING);
  return false;
}

// The thickness of the machining's blade: the cutting section its tool entry names, else 3.
double BladeStep(const CCAMDoc& doc, const QCut& cut) {
  const QUtensile* tool = cut.toolCount > 0 ? FindToolByName(doc.m_tools, cut.tools[0].name) : nullptr;
  const int i = cut.tools[0].index;
  if (tool && i >= 0 && i < tool->sectionCount && tool->sectionKinds[i] == QUtensile::kCutting && tool->lengths[i] > 0)
    return tool->lengths[i];
  return 3.0;
}

// Back in the idle mode the piece is shown from the side of its profile again (unless its side
// cannot be chosen), and a pending operation list is built with the machining in it. Both are
// commands of the document; the list's is there once the machine's commands are registered.
constexpr int kProcessOperations = 1865;

void AfterDefinition(CCAMDoc& doc) {
  if (doc.m_currentBar && doc.m_currentBar->defaultSide != 3) doc.Execute(document::ID_SIDE);
  const COperationList* list = document::OperationListOf(doc);
  if (list && !list->items.empty()) doc.Execute(kProcessOperations);
}

// What the piece measures from `from` (machinings and guides) is measured from `to`, and the
// document's current object follows: an edited machining is replaced by its committed draft.
void Repoint(CCAMDoc& doc, QBar& bar, const CyberSpace* from, CyberSpace* to) {
  auto fix = [from, to](Vector& v) {
    if (v.reference == from) v.reference = to;
  };
  auto fixRepetition = [&fix](MultiVector& m) {
    for (int i = 0; i < 4; ++i) fix(m.Member(i));
  };
  for (const auto* list : {&bar.cuts, &bar.cuts2})
    for (QCut* c : *list) {
      for (MultiVector* m : {&c->position, &c->sectionRepeat, &c->depthRepeat}) fixRepetition(*m);
      fix(c->offsetW);
      fix(c->offsetH);
    }
  for (CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE) fixRepetition(static_cast<QRLine*>(o)->position);
  if (doc.m_pSelectedObject == from) doc.m_pSelectedObject = to;
  if (doc.m_newCutReference == from) doc.m_newCutReference = to;
}

void ClearValue(Vector& v) {
  v.offset = 0;
  v.numerator = 0;
  v.denominator = 1;
}

}  // namespace

void ReferenceGenericGuides(const QBar& bar, QCut& cut) {
  QRLine* along = nullptr;
  QRLine* across = nullptr;
  for (CyberSpace* o : bar.objects) {
    if (o->GetType() != OT_QRLINE) continue;
    auto* guide = static_cast<QRLine*>(o);
    if (guide->kind == 2) along = guide;
    else if (guide->kind == 1) across = guide;
  }
  if (along) {
    cut.position.start.SetReference(along);
    cut.position.endV.SetReference(along);
  }
  if (across) {
    cut.sectionRepeat.start.SetReference(across);
    cut.sectionRepeat.endV.SetReference(across);
  }
}

void SplitMultiZLevels(CCAMDoc& doc, QCut& cut) {
  if (cut.Lav.kind != 0 || cut.IsBlade() || !SplitAsked(cut)) return;
  MultiVector& z = cut.depthRepeat;
  const int n = static_cast<int>(z.countV.offset);
  QBar& bar = *doc.m_currentBar;
  const double s = z.start.EvaluateValue(), e = z.endV.EvaluateValue();
  const double step = (s - e) / (n - 1);
  const bool ordered = document::IsOrdered(bar);
  if (!ordered) {
    document::SetGroupNumber(cut, static_cast<uint16_t>(bar.GetFirstFreeCutNumber()));
    document::SetOrderNumber(cut, 1);
  }
  SetDepthLevels(z, s, 2, s - step);
  cut.EvaluateLav(0);
  QCut* previous = &cut;
  for (int i = 1; i <= n - 2; ++i) {
    auto* level = new QCut(&bar, cut);
    document::SetOrderNumber(*level, static_cast<uint16_t>(document::OrderNumber(cut) + i));
    SetDepthLevels(level->depthRepeat, s - i * step + 1, 2, s - (i + 1) * step);
    level->EvaluateLav(0);
    if (ordered) {
      auto at = std::find(bar.cuts.begin(), bar.cuts.end(), previous);
      bar.cuts.insert(at == bar.cuts.end() ? at : at + 1, level);
    } else {
      bar.AddCut(level);
    }
    doc.Present(document::Presentation::ShowObject, level);
    previous = level;
  }
  if (ordered) document::RenumberCuts(bar);
}

void SplitMultiZSteps(CCAMDoc& doc, QCut& cut) {
  if (!cut.IsBlade() || !SplitAsked(cut)) return;
  MultiVector& z = cut.depthRepeat;
  const int n = static_cast<int>(z.countV.offset);
  QBar& bar = *doc.m_currentBar;
  const double s = z.start.EvaluateValue(), e = z.endV.EvaluateValue();
  const double step = ((s - e) - BladeStep(doc, cut)) / (n - 1);
  // The levels run in their own group, this cut first (the order follows the levels).
  document::SetGroupNumber(cut, static_cast<uint16_t>(bar.GetFirstFreeCutNumber()));
  document::SetOrderNumber(cut, 1);
  SetDepthLevels(z, 0, 1, 0);
  cut.EvaluateLav(0);
  doc.m_shapes.CompileCut(cut);
  const double* dir = z.start.dir;
  for (int i = 1; i <= n - 1; ++i) {
    auto* level = new QCut(&bar, cut);
    document::SetOrderNumber(*level, static_cast<uint16_t>(i + 1));
    std::unique_ptr<QPoint3d> base = cut.NewBaseQPoint3d();
    base->MoveInSection(i * step * dir[2], i * step * dir[1]);
    QPoint3d* point = base.release();
    bar.AddObject(point);
    level->position.start.offset += i * step * dir[0];
    for (Vector* offset : {&level->offsetW, &level->offsetH}) {
      offset->SetReference(point);
      ClearValue(*offset);
    }
    level->EvaluateLav(0);
    bar.AddCut(level);
    doc.m_shapes.CompileCut(*level);
    doc.Present(document::Presentation::ShowObject, level);
  }
}

void SplitDepthLevels(CCAMDoc& doc, QCut& cut) {
  if (cut.Lav.kind == 0) SplitMultiZLevels(doc, cut);
  if (doc.settings.machineType < 0) SplitMultiZSteps(doc, cut);
}

void CutWizard::AddComplementaryCut(QCut& source) {
  const uint32_t asked = CUT_CUTOFF | CUT_COMPLEMENTARY;
  if (doc_.settings.machineType == 1 || (source.cutFlags & asked) != asked) return;
  if (source.beta != 90 && source.beta != -90) {
    platform::Ui().MessageBox(GetMessageText("IDS_NO_TAGLIO_COMPLEMENTARE"), GetMessageText("IDS_ATTENZIONE"),
                              platform::MB_ICONWARNING);
    return;
  }
  QBar& bar = *doc_.m_currentBar;
  auto copy = std::make_unique<QCut>(&bar);
  if (copy->MakeComplementaryBladeCut(source) != 1) return;
  if (document::GroupNumber(source) == 0 && document::OrderNumber(source) == 0) {
    // The pair runs as one group: the highest group number that the piece leaves free.
    int group = 99;
    for (; group > 1; --group)
      if (std::none_of(bar.cuts.begin(), bar.cuts.end(),
                       [group](const QCut* c) { return document::GroupNumber(*c) == group; }))
        break;
    document::SetGroupNumber(source, static_cast<uint16_t>(group));
    document::SetGroupNumber(*copy, static_cast<uint16_t>(group));
    const bool copyFirst = cutoff.complementaryFirst;
    document::SetOrderNumber(source, copyFirst ? 2 : 1);
    document::SetOrderNumber(*copy, copyFirst ? 1 : 2);
  }
  copy->bladeArrowCode = cutoff.complementaryDirection;
  QCut* added = copy.release();
  bar.AddCut(added);
  added->EvaluateLav(0);
  RecordOperation(doc_, *added);
  doc_.Present(document::Presentation::ShowObject, added);
  doc_.UpdateAllViewsEx(nullptr, 4, added->id);
  platform::Ui().MessageBox(GetMessageText("IDS_GENERATO_TAGLIO_COMPLEMENTARE"), GetMessageText("IDS_ATTENZIONE"),
                            platform::MB_ICONINFORMATION);
}

void CutWizard::EndShapeTool(bool cancel) {
  ended_ = true;
  doc_.app.modelessWizard = doc_.app.machiningWizard = false;
  doc_.SetFunction(FUNCTION_SKETCH_PREVIEW);
  doc_.m_selection.clear();
  QBar* bar = doc_.m_currentBar;
  const bool pending = bar == bar_ && bar &&
                       std::find(bar->cuts2.begin(), bar->cuts2.end(), original_) != bar->cuts2.end();
  if (!cancel && pending) {
    std::copy(std::begin(draft_->tools), std::end(draft_->tools), std::begin(original_->tools));
    original_->toolCount = draft_->toolCount;
    original_->noToolFlag = draft_->noToolFlag;
    original_->ComputeFootprint(0);
  }
  draft_.reset();
  for (CyberSpace* o : supplied_) delete o;
  supplied_.clear();
  original_ = nullptr;
}

void CutWizard::EndNewLav(bool cancel) {
  if (kind_ == kShapeTool) return EndShapeTool(cancel);
  ended_ = true;
  doc_.app.modelessWizard = doc_.app.machiningWizard = false;
  doc_.SetFunction(FUNCTION_NONE);
  // A page that waited for picks leaves the view's plain selection behind.
  doc_.m_nSnapMode = doc_.m_nSelectionFilter = 0;
  doc_.m_selection.clear();
  const bool samePiece = doc_.m_currentBar == bar_;
  if (cancel) {
    if (!finished_) {
      if (samePiece) bar_->defaultSide = sideBefore_;
      doc_.m_head.angle1 = headBefore_[0];
      doc_.m_head.angle2 = headBefore_[1];
    }
    draft_.reset();
    for (CyberSpace* o : supplied_) delete o;
    supplied_.clear();
    doc_.UpdateAllViewsEx(nullptr, 0);
    AfterDefinition(doc_);
    return;
  }
  QBar* bar = doc_.m_currentBar;
  const bool edit = original_ != nullptr;
  const int side = bar->defaultSide;
  if (edit) {
    // What the commit does to an edited machining is done first, so that the comparison with the
    // machining as it was sees it.
    if (side == 3) ReferenceGenericGuides(*bar, *draft_);
    draft_->AssignProbeAxis(false);
    CheckManualObstruction(*draft_);
    // The vertical end page adds its slots to the piece when it finishes.
    const bool addsMachinings = std::find(pages_.begin(), pages_.end(), &verticalEnd) != pages_.end();
    if (!addsMachinings && supplied_.empty() && side == sideBefore_ && IsEqualTo(*draft_, *original_)) {
      // Nothing to commit: the piece keeps its machining, with no undo step and no change to save.
      draft_.reset();
      QCut& kept = *std::exchange(original_, nullptr);
      doc_.RedrawCurrentObject(kept.id, true, 3);
      if (doc_.m_bCheckProcedure) MarkChecked(kept);
      AfterDefinition(doc_);
      return;
    }
  }
  QCut* cut = draft_.release();
  // The undo step gives back the piece as the definition found it.
  bar->defaultSide = sideBefore_;
  if (edit) {
    doc_.PushUndo(GetMessageText("IDS_EDIT_LAV"));
    bar->defaultSide = side;
    Active().BeforeCommit();
    cut->id = original_->id;
    for (QCut*& c : bar->cuts)
      if (c == original_) c = cut;
    Repoint(doc_, *bar, original_, cut);
    doc_.Present(document::Presentation::RemoveObject, original_);
    delete original_;
    original_ = nullptr;
  } else {
    doc_.PushUndo(GetMessageText("IDS_NEW_LAV"));
    bar->defaultSide = side;
    Active().BeforeCommit();
    if (bar->defaultSide == 3) ReferenceGenericGuides(*bar, *cut);
    bar->AddCut(cut);
    RecordOperation(doc_, *cut);
    // A new probing probes its axis under its own id.
    cut->AssignProbeAxis(true);
    CheckManualObstruction(*cut);
  }
  bar->objects.insert(bar->objects.end(), supplied_.begin(), supplied_.end());
  supplied_.clear();
  doc_.SetModifiedFlag(true);
  if (!edit) AddComplementaryCut(*cut);
  SplitDepthLevels(doc_, *cut);
  doc_.RedrawCurrentObject(cut->id, true, 3);
  if (edit && doc_.m_bCheckProcedure) MarkChecked(*cut);
  AfterDefinition(doc_);
}

void CutWizard::CheckManualObstruction(QCut& cut) const {
  if (doc_.settings.machineType != 13 || !cut.obstructionClass) return;
  const double a = cut.alpha, b = cut.beta;
  // Only a head square to the piece's faces has obstructions the machine can take by hand.
  const bool square = a == 90 || a == 270 || b == 0 || b == 180 || b == -180 ||
                      ((a == 0 || a == 180) && (b == 90 || b == -90));
  if (square) return;
  platform::Ui().MessageBox(GetMessageText("ERR_MANUAL_OBSTRUCTION_DEFINITION"), "", platform::MB_ICONWARNING);
  cut.obstructionClass = 0;
}

void CutWizard::MarkChecked(const QCut& cut) {
  if (platform::Ui().MessageBox(GetMessageText("IDS_SET_CUT_CHECKED"), "", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
      platform::IDYES)
    return;
  auto& checked = doc_.m_verifiedCuts;
  if (std::find(checked.begin(), checked.end(), cut.id) == checked.end()) checked.push_back(cut.id);
  doc_.RedrawCurrentObject(cut.id, true, 3);
  const auto& cuts = doc_.m_currentBar->cuts;
  if (!std::all_of(cuts.begin(), cuts.end(), [&checked](const QCut* c) {
        return std::find(checked.begin(), checked.end(), c->id) != checked.end();
      }))
    return;
  // Every machining of the piece has been checked: the procedure is over.
  doc_.m_bCheckProcedure = false;
  platform::Ui().MessageBox(GetMessageText("IDS_CHECK_PROC_FINISHED"), "", platform::MB_ICONINFORMATION);
  checked.clear();
  doc_.UpdateAllViewsEx(nullptr, 0);
}

}  // namespace wizard
