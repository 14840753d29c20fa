/*
 * Takes the current piece from machining geometry to an operation list and then to tool moves,
 * with listBuilt and movesBuilt guarding the order. Processing collects fresh paths and fills the
 * list, and building the moves needs that list. A reset removes the unlocked generated operations
 * and the moves, so that processing can run again. The processor must be set before either build.
 * The speed percentages are loaded and stored separately, through the ini file.
 */
#include "machine/tool_path_commands.h"

#include <cstring>

#include "core/messages.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "platform/ui_service.h"

namespace machine {

bool IsLocked(const COperation& op) {
  int16_t w = 0;
  std::memcpy(&w, op.data2.data(), sizeof w);
  return w != 0;
}

void SetLocked(COperation& op, bool locked) {
  const int16_t w = locked ? 1 : 0;
  std::memcpy(op.data2.data(), &w, sizeof w);
}

bool ToolPathCommands::CanProcessOperations() const {
  return doc_.m_nFunction == FUNCTION_NONE && doc_.m_currentBar && !listBuilt;
}

bool ToolPathCommands::CanBuildToolMoves() const {
  return doc_.m_nFunction == FUNCTION_NONE && !operations.items.empty() && listBuilt;
}

bool ToolPathCommands::OnProcessOperations() {
  if (!doc_.m_currentBar || listBuilt) return false;
  if (!processor) {
    platform::Ui().MessageBox(GetMessageText("IDS_MSTATION_DLL_NOT_LOADED"), "Tornix", platform::MB_OK);
    return false;
  }
  BuildMachPaths();
  BuildOperationList(operations, doc_.GetCurrentBarIndex(), machinings_, *processor, clamps, settings);
  listBuilt = true;
  // The document works on the operation list from now on (the simulation follows the tool moves).
  doc_.app.operationsMode = true;
  doc_.UpdateAllViewsEx(nullptr, 0);
  return true;
}

void ToolPathCommands::OnResetOperations() {
  auto& items = operations.items;
  // A locked operation locks the whole stretch of its machining.
  size_t start = 0;
  // The extra pass at i == size closes the last stretch. A stretch runs from one machining
  // reference up to the next, and operations before the first reference form their own.
  for (size_t i = 0; i <= items.size(); ++i) {
    if (i == items.size() || (i > start && items[i]->kind == COperation::kMachiningRef)) {
      bool locked = false;
      for (size_t k = start; k < i; ++k) locked |= IsLocked(*items[k]);
      if (locked)
        for (size_t k = start; k < i; ++k) SetLocked(*items[k], true);
      start = i;
    }
  }
  std::vector<std::unique_ptr<COperation>> kept;
  for (auto& op : items) {
    // Machining references and clamp layouts stay, so the next build finds references in the list
    // and does not add the piece's machinings again.
    const bool generated = op->kind == COperation::kPositioning || op->kind == COperation::kNamedStep;
    if (generated && !IsLocked(*op)) continue;
    kept.push_back(std::move(op));
  }
  items = std::move(kept);
  toolMoves = {};
  listBuilt = movesBuilt = false;
  doc_.app.operationsMode = false;
  doc_.UpdateAllViewsEx(nullptr, 16);
  doc_.UpdateAllViewsEx(nullptr, 0);
}

size_t ToolPathCommands::BuildMachPaths() {
  machinings_ = CollectCurrentMachinings(doc_, placement);
  // Tool moves made from the old paths are out of date.
  if (movesBuilt) {
    toolMoves = {};
    movesBuilt = false;
  }
  size_t withPath = 0;
  for (const MachiningPath& m : machinings_) withPath += m.enabled && !m.moves.empty();
  return withPath;
}

bool ToolPathCommands::OnBuildToolMoves() {
  if (!doc_.m_currentBar || !listBuilt || !processor) return false;
  // BuildToolMoves advances the clamps it is given; the copy keeps the member unchanged, so a
  // repeated build starts from the same positions.
  std::vector<int32_t> at = clamps;
  BuildToolMoves(operations, machinings_, *processor, rtcp, at, toolMoves);
  movesBuilt = true;
  doc_.UpdateAllViewsEx(nullptr, 0);
  doc_.UpdateAllViewsEx(nullptr, 15);
  return true;
}

void MachiningSpeeds::Load(const std::string& ini) {
  for (int i = 0; i < 6; ++i) {
    const int v = ReadIniInt(ini, "INDUSTRIAL", kKeys[i], 100);
    // Values out of range fall back to 100 and are not clipped: 1200 becomes 100.
    values[i] = static_cast<int16_t>(v < 0 || v > 999 ? 100 : v);
  }
}

bool MachiningSpeeds::Accept(const int edited[6], const std::string& ini) {
  for (int i = 0; i < 6; ++i)
    if (edited[i] < 0 || edited[i] > 999) return false;
  for (int i = 0; i < 6; ++i) {
    values[i] = static_cast<int16_t>(edited[i]);
    WriteIniString(ini, "INDUSTRIAL", kKeys[i], std::to_string(edited[i]));
  }
  return true;
}

}  // namespace machine
