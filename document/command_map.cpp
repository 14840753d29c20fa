/*
 * Finds a command's row by id, derives its state from the document and calls its handler only if
 * that state is enabled.
 */
#include "document/command_map.h"

#include "document/cam_doc.h"

namespace document {

CommandMap::CommandMap(std::vector<Command> commands) : commands_(std::move(commands)) {}

const Command* CommandMap::Find(int id) const {
  for (const Command& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

CommandState CommandMap::State(const CCAMDoc& doc, int id) const {
  const Command* c = Find(id);
  if (!c) return {false, false};
  CommandState state = c->update ? c->update(doc) : CommandState{};
  // Tested after the row's own rule, so a locked piece overrides an enabled result; checked and
  // label stay.
  if (c->changesPiece && doc.m_currentBar && doc.IsBarLocked(doc.GetCurrentBarIndex())) state.enabled = false;
  return state;
}

bool CommandMap::Execute(CCAMDoc& doc, int id) const {
  const Command* c = Find(id);
  if (!c || !State(doc, id).enabled) return false;
  c->handler(doc);
  // True means the handler ran, not that it succeeded: handlers return nothing.
  return true;
}

}  // namespace document

bool CCAMDoc::Execute(int commandId) { return Commands().Execute(*this, commandId); }
