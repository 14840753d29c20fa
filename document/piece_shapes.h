#pragma once
// The Open CASCADE shapes the document holds for its pieces: the shapes of each machining and
// the machined solid of each piece (the bar's solid less its machinings). The 3D view shows
// them; the document rebuilds them when a piece changes.
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "model/geometry/machining_solid.h"

class QBar;
class QCut;

namespace document {

class PieceShapes {
 public:
  // Rebuilds the shapes of one machining; false when nothing was built (muted, impossible
  // parameters: the previous shapes stay).
  bool CompileCut(QCut& cut);
  // Rebuilds the shapes of `cuts` as CompileCut one after the other does; those whose build
  // neither reads nor feeds another machining's are built ahead on worker threads. On this
  // thread, for each cut in order: `before(i)`, its build taken (traces, boxes and ids told as
  // the serial build tells them), `after(i, built)`.
  void CompileCuts(const std::vector<QCut*>& cuts, const std::function<void(size_t)>& before,
                   const std::function<void(size_t, bool)>& after);
  // The machined solid of the piece starts again as its profile solid (null without one).
  void ResetMachinedSolid(const QBar& bar);
  // Takes the machining's solids away from the machined solid; false when the Boolean operation
  // failed, the machined solid then stays as it was.
  bool SubtractCut(const QBar& bar, const QCut& cut);
  // Takes the solids of all `cuts` away in one Boolean operation; when the kernel fails on it,
  // one machining after the other, leaving out those that fail (false then).
  bool SubtractCuts(const QBar& bar, const std::vector<const QCut*>& cuts);
  // Gives `to` the shapes of `from` (a snapshot shares the shapes of the piece it copies).
  void Share(const QCut& from, const QCut& to);
  void Share(const QBar& from, const QBar& to);
  // Forgets the shapes of a machining or of a piece that goes.
  void Forget(const QCut* cut) { cuts_.erase(cut); }
  void Forget(const QBar* bar) { machined_.erase(bar); }
  void Clear();

  // The shapes of a machining (empty ones when never built).
  const MachiningShapes& Shapes(const QCut& cut) const;
  // Replaces the machined solid of a piece (a model's solid, or what is left of it).
  void SetMachinedSolid(const QBar& bar, const TopoDS_Shape& solid) { machined_[&bar] = solid; }
  // The machined solid of a piece (null before its first rebuild).
  const TopoDS_Shape& MachinedSolid(const QBar& bar) const;

 private:
  std::map<const QCut*, MachiningShapes> cuts_;
  std::map<const QBar*, TopoDS_Shape> machined_;
};

}  // namespace document
