#include "document/piece_shapes.h"

#include <Standard_Failure.hxx>

#include "model/qbar.h"
#include "model/qcut.h"
#include "profiles/qprofile.h"

namespace document {

bool PieceShapes::CompileCut(QCut& cut) {
  try {
    return ::CompileOCC(cut, cuts_[&cut]).status == MachiningBuild::Built;
  } catch (const Standard_Failure&) {
    return false;
  }
}

void PieceShapes::ResetMachinedSolid(const QBar& bar) {
  const auto* section = dynamic_cast<const profiles::QProfile*>(bar.profile);
  machined_[&bar] = section ? section->Solids().profileSolid : TopoDS_Shape();
}

bool PieceShapes::SubtractCut(const QBar& bar, const QCut& cut) {
  TopoDS_Shape& solid = machined_[&bar];
  const auto shapes = cuts_.find(&cut);
  if (solid.IsNull() || shapes == cuts_.end() || MachiningSolids(shapes->second).empty()) return true;
  TopoDS_Shape cutSolid;
  try {
    cutSolid = BuildMachinedPiece(solid, {&shapes->second});
  } catch (const Standard_Failure&) {
    return false;
  }
  if (cutSolid.IsNull()) return false;
  solid = cutSolid;
  return true;
}

bool PieceShapes::SubtractCuts(const QBar& bar, const std::vector<const QCut*>& cuts) {
  TopoDS_Shape& solid = machined_[&bar];
  if (solid.IsNull()) return true;
  std::vector<const MachiningShapes*> tools;
  for (const QCut* c : cuts) {
    const auto it = cuts_.find(c);
    if (it != cuts_.end() && !MachiningSolids(it->second).empty()) tools.push_back(&it->second);
  }
  if (tools.empty()) return true;
  TopoDS_Shape cutSolid;
  try {
    cutSolid = BuildMachinedPiece(solid, tools);
  } catch (const Standard_Failure&) {
  }
  if (!cutSolid.IsNull()) {
    solid = cutSolid;
    return true;
  }
  solid = BuildMachinedPieceByMachining(solid, tools);
  return false;
}

void PieceShapes::Share(const QCut& from, const QCut& to) {
  const auto it = cuts_.find(&from);
  if (it != cuts_.end()) cuts_[&to] = it->second;
}

void PieceShapes::Share(const QBar& from, const QBar& to) {
  const auto it = machined_.find(&from);
  if (it != machined_.end()) machined_[&to] = it->second;
}

void PieceShapes::Clear() {
  cuts_.clear();
  machined_.clear();
}

const MachiningShapes& PieceShapes::Shapes(const QCut& cut) const {
  static const MachiningShapes none;
  const auto it = cuts_.find(&cut);
  return it == cuts_.end() ? none : it->second;
}

const TopoDS_Shape& PieceShapes::MachinedSolid(const QBar& bar) const {
  static const TopoDS_Shape none;
  const auto it = machined_.find(&bar);
  return it == machined_.end() ? none : it->second;
}

}  // namespace document
