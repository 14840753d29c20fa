#pragma once
// The machinings of a document's piece as the operation list sees them.
#include <vector>

#include "machine/tool_paths.h"

class CCAMDoc;
class QBar;

namespace machine {

// Where the piece lies on the machine: the three placement values (x, height, depth).
struct Placement {
  double value[3] = {0, 0, 0};
};

// One entry per machining of `bar`, indexed as the piece's list, its moves from its base point
// through the piece's placement: a machine-path machining follows its path, a blade cut the
// path it gives, any other the tool path of its geometry at every repetition and depth pass. A
// machining without a path has no moves and is left out of the tool moves.
std::vector<MachiningPath> CollectMachinings(QBar& bar, int pieceIndex, const Placement& placement);
// The same for the document's current piece (with its real index).
std::vector<MachiningPath> CollectCurrentMachinings(CCAMDoc& doc, const Placement& placement);

}  // namespace machine
