// The rows of the document's command table.
#include "core/app_log.h"
#include "document/cam_doc.h"
#include "document/command_map.h"

using namespace document;

namespace {

CommandState Enabled(bool on, bool checked = false) { return {on, checked}; }

std::vector<Command> Rows() {
  return {
      {ID_EDIT_UNDO, "RIB_UNDO", [](CCAMDoc& d) { d.Undo(true); },
       [](const CCAMDoc& d) { return Enabled(d.CanUndo()); }},
      {ID_EDIT_REDO, "RIB_REDO", [](CCAMDoc& d) { d.Redo(); },
       [](const CCAMDoc& d) { return Enabled(d.CanRedo()); }},
  };
}

}  // namespace

const CommandMap& CCAMDoc::Commands() {
  static const CommandMap map(Rows());
  return map;
}
