#pragma once
// The contents of the document tree without a widget: the items of the piece layouts (standard
// and ordered) as a tree of plain nodes with their text, icon, item data and style. The builder
// reads the document only; what it cannot show as stored (a set number out of range) it shows
// differently without touching the piece.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCAMDoc;
class CyberSpace;
class QCut;

namespace ui {

struct TreeNode {
  std::string text;
  int icon = 0;
  // Item data: a machining's, guide's or probe's serial id; -1 - n for the piece of index n;
  // 0 for every other line.
  int data = 0;
  // The index of the piece the item belongs to (its detail lines are looked up there).
  int piece = -1;
  // The index of an operation in the operation list (processed view); -1 for other items.
  int operation = -1;
  bool bold = false, struck = false, expanded = false;
  unsigned color = 0;  // 0xRRGGBB
  std::vector<std::unique_ptr<TreeNode>> children;

  TreeNode* Add(std::string text, int icon, int data = 0);
};

// The machining icon of the tree's 75-icon list (kind rule, disabled mapping).
int TreeIconOfMachining(const QCut& cut);
// The kind rule alone, as for an enabled machining.
int MachiningKindIcon(const QCut& cut);
// A length or coordinate as the tree shows it (UNIT: 0 millimetres, 1 inches, else times 25.4).
double UnitValue(const CCAMDoc& doc, double millimetres);

class DocTreeLayout {
 public:
  // Settings the layouts read.
  bool showNotes = false;           // SHOW_LDT_NOTES_IN_TREE
  bool probesEnabled = true;        // ENABLE_PROBE_OPTION or ENABLE_PROBE_GROUP_OPTION
  bool keepClampsOpened = true;     // KEEP_CLAMPS_BRANCH_OPENED
  // The machine's clamp positions (thousandths of a millimetre) of the piece's one clamp step;
  // none when the machine has no clamps (no clamps branch then).
  std::vector<int32_t> clampPositions;

  // The items of the document's piece layout (the roots); messages the build shows (a set
  // number out of range) go to `messages`.
  std::vector<std::unique_ptr<TreeNode>> Build(const CCAMDoc& doc, std::vector<std::string>* messages = nullptr) const;

  // The object of an item in the item's own piece (null for lines without one).
  static CyberSpace* ObjectOf(const CCAMDoc& doc, const TreeNode& node);
  // Detail lines of an item, built when it expands.
  static std::vector<std::string> DetailLines(const CCAMDoc& doc, const TreeNode& node);

  // Depth-first search for the first item whose data equals `data` (null for 0 or none).
  static TreeNode* Find(const std::vector<std::unique_ptr<TreeNode>>& roots, int data);

  // The caption text of a piece item.
  static std::string PieceCaption(const CCAMDoc& doc, int index, int number);
  // The length line ("1234.5mm ( 90.0°/ 90.0°)").
  static std::string LengthLine(const CCAMDoc& doc, int index);
};

}  // namespace ui
