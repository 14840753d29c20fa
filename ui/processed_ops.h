#pragma once
// The processed-operations view of the document tree: once the machining processor has built the
// operation list, the tree shows a setup branch with every piece and the ordered operations
// (machinings, tool changes, clamp moves, rapid moves) as plain nodes, and a click on an item
// selects its machining or the clamp positions of its clamp move.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/doc_tree_layout.h"

class CCAMDoc;
class COperation;
struct COperationList;
class QCut;

namespace machine {
class ToolPathCommands;
}

namespace ui {

// Marks of the setup lines' item data: -((n + 1) + mark) for piece n.
constexpr int kCoordinatesMark = 0x10000, kClampsMark = 0x20000;

// The text of a rapid move, "X<x> Y<y> Z<z>  B<b> C<c>" (X, -H, W, B, C), numbers in their shortest
// form with a dot.
std::string FormatRapidMove(const COperation& op);
// The icon of an operation item: the machining rule, then the locked or disabled mapping; `cut`
// is the machining of a machining operation.
int OperationIcon(const COperation& op, const QCut* cut);
// The machining a machining operation names; null when it lies outside the document.
QCut* MachiningOfOperation(const CCAMDoc& doc, const COperation& op);

// The clamp positions of the setup in millimetres (shortest form, a dot), separated by blanks.
std::string ClampsText(const std::vector<int32_t>& positions);

class ProcessedOpsLayout {
 public:
  // The setup branch and the operations branch (none without operations). A machining
  // operation that names a piece or machining outside the document ends the list there.
  static std::vector<std::unique_ptr<TreeNode>> Build(const CCAMDoc& doc, const machine::ToolPathCommands& program);
  // The item of operation `index` (null when none).
  static TreeNode* FindOperation(const std::vector<std::unique_ptr<TreeNode>>& roots, int index);
  // The index of the machining operation of the machining with serial id `id`, or of the first
  // operation marked selected when `id` is 0; -1 when none.
  static int OperationOf(const CCAMDoc& doc, const COperationList& ops, int id);
};

// What a click on an item of the processed view did, for the pane to show.
struct ProcessedClick {
  std::string message;  // a box to show (the coordinates or clamps of a piece)
  bool pieceChanged = false;
};

// A click on the item with item data `data` or operation `operation` (-1 none): a piece line makes
// the piece current or tells its coordinates or clamps; an operation is marked selected (the
// others reset first without Ctrl) and a machining operation joins or leaves the document's
// selection by `itemMarked`; a clamp move's positions become the machine's current clamp
// positions. The document is told with `sender`.
ProcessedClick ClickProcessedItem(CCAMDoc& doc, machine::ToolPathCommands& program, int data, int operation,
                                  bool ctrl, bool itemMarked, const void* sender);

// The Delete key in the processed view: only with exactly one operation selected; a clamp move is
// removed after the question "IDS_DELETE_CLAMPMOVE", a machining operation deletes the selected
// machinings. True when something was deleted.
bool DeleteProcessedOperation(CCAMDoc& doc, machine::ToolPathCommands& program, const void* sender);

}  // namespace ui
