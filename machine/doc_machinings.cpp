/*
 * Turns each cut of a bar into one MachiningPath holding its tool, speeds, angles, origin and
 * moves. The moves come from the first source that applies: the cut's own machine path, the
 * sampled path of a blade cut, or the tool path built from its geometry. The current-bar variant
 * only picks the bar and its index and hands over to the general one.
 */
#include "machine/doc_machinings.h"

#include "machine/machine_path.h"
#include "machine/machining_paths.h"

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/cmachpath.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace machine {

std::vector<MachiningPath> CollectMachinings(QBar& bar, int pieceIndex, const Placement& pl) {
  std::vector<MachiningPath> out;
  // The placement values are reordered and one changes sign: (10, 20, 30) becomes the shift (10,
  // 30, -20).
  const Point shift{pl.value[0], pl.value[2], -pl.value[1]};
  for (size_t k = 0; k < bar.cuts.size(); ++k) {
    QCut* cut = bar.cuts[k];
    MachiningPath m;
    m.piece = pieceIndex;
    m.cut = static_cast<int>(k);
    m.enabled = !cut->IsMuted();
    if (cut->toolCount > 0) m.tool = cut->tools[0].name;
    m.spindleSpeed = cut->speedRot;
    m.feed = cut->speedAsp;
    m.thirdValue = cut->speedSfond;
    double b = 0, c = 0;
    // A failed conversion only tells the user; the entry is still built with whatever b and c hold
    // then.
    if (!ConvertAngles(cut->alpha, cut->beta, b, c))
      platform::Ui().MessageBox(GetMessageText("IDS_FACCIA_SOTTO"), "Tornix", platform::MB_OK);
    m.startB = m.endB = b;
    m.startC = m.endC = c;
    // Every path runs from the machining's base point, through the piece's placement.
    const auto base = cut->NewBasePnt3d();
    // The shift goes into the origin alone; machine-path and blade points are stored without it.
    m.origin = {base->x + shift.x, base->y + shift.y, base->z + shift.z};
    if (cut->Lav.machPath && !cut->Lav.machPath->moves.empty()) {
      for (const MachPathMove& mv : cut->Lav.machPath->moves)
        m.moves.emplace_back(CToolMove::kPathPoint, 0, 3, mv.end[0], mv.end[1], mv.end[2], b, c,
                             mv.value5, 0);
    } else if (cut->IsBlade()) {
      // A saw cut along the path the machining itself gives.
      for (const CToolMove& mv : SampleMachiningPath(*cut, cut->Lav.name).moves) {
        const ToolMoveCoordinates p = mv.GetCoordinates();
        m.moves.emplace_back(CToolMove::kPathPoint, 0, 1, p.x, p.y, p.z, b, c, 0, 0);
      }
    } else {
      m.moves = MachiningToolPath(*cut, b, c);
    }
    // Pushed even when it has no moves, so entry k of the result stays cut k of the bar.
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<MachiningPath> CollectCurrentMachinings(CCAMDoc& doc, const Placement& placement) {
  if (!doc.m_currentBar) return {};
  return CollectMachinings(*doc.m_currentBar, doc.GetCurrentBarIndex(), placement);
}

}  // namespace machine
