// The document's clamps: one clamp per X position of the current piece's active clamp step.
#include "document/doc_clamps.h"

#include <algorithm>
#include <memory>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "model/qbar.h"
#include "profiles/qmorsa.h"

namespace document {

std::vector<int> ClampMoveOrder(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  std::vector<int> order;
  if (from.size() != to.size() || from.empty()) return order;
  const int n = static_cast<int>(from.size());
  const bool up = from.back() < to.back();
  for (int k = 0; k < n; ++k) order.push_back(up ? n - 1 - k : k);
  return order;
}

}  // namespace document

namespace {

// The active step of `bar`, brought back into the list when it names none (a piece read with
// fewer layouts, a layout deleted).
const std::vector<int32_t>* ActiveStep(QBar& bar) {
  if (bar.clampSteps.empty()) return nullptr;
  const int last = static_cast<int>(bar.clampSteps.size()) - 1;
  if (bar.activeClampStep < 0) bar.activeClampStep = 0;
  if (bar.activeClampStep > last) bar.activeClampStep = static_cast<int16_t>(last);
  return &bar.clampSteps[bar.activeClampStep];
}

}  // namespace

void CCAMDoc::DrawClamps() {
  if (!cpdata || !m_currentBar) return;
  const std::vector<int32_t>* step = ActiveStep(*m_currentBar);
  // Without layouts the view shows the machine's generic clamps.
  if (step) {
    auto& clamps = cpdata->Clamps;
    // Clamps made for another piece (or one since freed) are not moved onto this one.
    if (!clamps.empty() && (clamps.front()->bar != m_currentBar || clamps.size() != step->size())) {
      cpdata->ClampViews.clear();
      clamps.clear();
    }
    if (clamps.empty()) {
      const MachineDescriptionData& m = cpdata->MachineDescription;
      for (size_t k = 0; k < step->size(); ++k) {
        auto clamp = std::make_shared<QMorsa>(m_currentBar, m.ClampXmlPath, m.BlockXmlPath, (*step)[k],
                                              m_currentBar->height, 0);
        clamp->index = static_cast<int32_t>(k);
        clamps.push_back(clamp);
        cpdata->ClampViews.push_back(clamp.get());
      }
    } else {
      for (size_t k = 0; k < clamps.size(); ++k) clamps[k]->position = (*step)[k];
    }
  }
  Present(document::Presentation::ShowClamps);
}

void CCAMDoc::StoreClampPositions() {
  if (!cpdata || !m_currentBar || m_currentBar->clampSteps.empty()) return;
  std::vector<int32_t>& step = const_cast<std::vector<int32_t>&>(*ActiveStep(*m_currentBar));
  std::sort(step.begin(), step.end());
  for (size_t k = 0; k < cpdata->Clamps.size() && k < step.size(); ++k) step[k] = cpdata->Clamps[k]->position;
  m_currentBar->clampsChanged = 1;
}

void CCAMDoc::EraseClamps() {
  // The views hold the presentations: an empty list leaves them nothing to show.
  if (!cpdata) return;
  cpdata->ClampViews.clear();
  Present(document::Presentation::ShowClamps);
  for (const auto& clamp : cpdata->Clamps) cpdata->ClampViews.push_back(clamp.get());
}

void CCAMDoc::DeleteClamps() {
  if (!cpdata) return;
  cpdata->ClampViews.clear();
  cpdata->Clamps.clear();
  Present(document::Presentation::ShowClamps);
  DrawClamps();
}

int CCAMDoc::SetClampStep(int step, bool move) {
  QBar* bar = m_currentBar;
  const int count = bar ? static_cast<int>(bar->clampSteps.size()) : 0;
  // A step beyond the piece's layouts would leave no clamps to draw: the last one is taken.
  if (count > 0 && step >= count) step = count - 1;
  if (!move) {
    EraseClamps();
    if (bar && step >= 0) bar->activeClampStep = static_cast<int16_t>(step);
    DrawClamps();
    return 0;
  }
  if (step < 0 || count == 0 || !cpdata) return 0;
  const std::vector<int32_t>& to = bar->clampSteps[step];
  const std::vector<int> order = document::ClampMoveOrder(*ActiveStep(*bar), to);
  if (order.empty() || cpdata->Clamps.size() != to.size()) return SetClampStep(step, false);
  for (int k : order) cpdata->Clamps[k]->position = to[k];
  bar->activeClampStep = static_cast<int16_t>(step);
  Present(document::Presentation::ShowClamps);
  return step;
}
