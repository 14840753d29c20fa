/*
 * Turns a tool-path program and its document into the nodes of the processed-operations tree, and
 * carries clicks and the Delete key on those nodes back into the document. Build leaves two kinds
 * of link in the nodes, a negative item data on piece lines and the list index on operation items,
 * and ClickProcessedItem decodes these same numbers. What is selected is held twice, as state
 * marks on the operations and as the document's m_selection, so a change to one usually needs the
 * matching change to the other. Deletion finds its operation through the marks.
 */
#include "ui/processed_ops.h"

#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "ldt/operations.h"
#include "machine/tool_path_commands.h"
#include "machine/tool_paths.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "ui/machining_grid_model.h"

namespace ui {

namespace {

constexpr unsigned kBlue = 0x0000FF, kRed = 0xFF0000;

std::string G(double v) { return platform::FormatGeneral(v); }

// Swaps a machining icon for its locked counterpart, for example 0 becomes 53 and 17 becomes 49;
// an icon outside the table comes back unchanged.
int LockedIcon(int icon) {
  switch (icon) {
    case 0: return 53; case 1: return 46; case 2: return 48; case 3: return 47; case 4: return 51;
    case 5: return 50; case 6: return 38; case 7: return 52; case 17: return 49; case 18: return 34;
    case 25: return 35; case 26: return 36; case 27: return 37; case 42: return 43;
    default: return icon;  // the drilling icons stay
  }
}

bool Selected(const CCAMDoc& doc, const CyberSpace* o) {
  return std::find(doc.m_selection.begin(), doc.m_selection.end(), o) != doc.m_selection.end();
}

// Removes the selected objects with this id and tells the views after each removal, then points
// m_pSelectedObject at the first one left, or at null. Since erase returns the next position, the
// loop advances by itself only past entries it keeps.
void Unselect(CCAMDoc& doc, int id, const void* sender) {
  auto& sel = doc.m_selection;
  for (auto it = sel.begin(); it != sel.end();) {
    if ((*it)->GetId() != id) {
      ++it;
      continue;
    }
    it = sel.erase(it);
    doc.UpdateAllViewsEx(sender, 2, id);
  }
  doc.m_pSelectedObject = sel.empty() ? nullptr : sel.front();
}

}  // namespace

std::string FormatRapidMove(const COperation& op) {
  // The third value is printed second with its sign turned, and the second value third: 100, 20,
  // -5, 0, 90 gives "X100 Y5 Z20  B0 C90".
  const auto v = op.Values();
  return "X" + G(v[0]) + " Y" + G(-v[2]) + " Z" + G(v[1]) + "  B" + G(v[3]) + " C" + G(v[4]);
}

int OperationIcon(const COperation& op, const QCut* cut) {
  if (!cut) return 0;
  // A locked operation shows its lock whether the machining is enabled or not.
  if (machine::IsLocked(op)) return LockedIcon(MachiningKindIcon(*cut));
  return TreeIconOfMachining(*cut);
}

QCut* MachiningOfOperation(const CCAMDoc& doc, const COperation& op) {
  // The operation holds plain indexes, not a pointer, so both are checked against the document
  // before either vector is read.
  const int bar = op.BarIndex(), cut = op.CutIndex();
  if (bar < 0 || bar >= doc.BarCount() || cut < 0 || cut >= static_cast<int>(doc.m_vBar[bar]->cuts.size()))
    return nullptr;
  return doc.m_vBar[bar]->cuts[cut];
}

std::string ClampsText(const std::vector<int32_t>& positions) {
  std::string text;
  // Positions are in thousandths of a millimetre: 1250500 and 300000 give "1250.5 300".
  for (int32_t p : positions) text += (text.empty() ? "" : " ") + G(p / 1000.0);
  return text;
}

std::vector<std::unique_ptr<TreeNode>> ProcessedOpsLayout::Build(const CCAMDoc& doc,
                                                                 const machine::ToolPathCommands& program) {
  std::vector<std::unique_ptr<TreeNode>> roots;
  // The returned pointer stays valid while `roots` grows, because the vector moves its unique_ptrs
  // and not the nodes they own.
  auto root = [&roots](std::string text, int icon) {
    roots.push_back(std::make_unique<TreeNode>());
    roots.back()->text = std::move(text);
    roots.back()->icon = icon;
    return roots.back().get();
  };
  TreeNode* setup = root(GetMessageText("IDS_SETUP"), 10);
  setup->expanded = true;
  const int current = doc.GetCurrentBarIndex();
  for (int n = 0; n < doc.BarCount(); ++n) {
    const QBar& bar = *doc.m_vBar[n];
    // The data is -(n + 1) with no mark added, so the first piece gets -1 and a click on it means
    // "make this piece current".
    TreeNode* piece = setup->Add(GetMessageText("IDS_PEZZO") + " #" + std::to_string(n + 1), 10, -1 - n);
    piece->piece = n;
    if (n == current) piece->bold = true, piece->color = kBlue;
    const bool model = !bar.stepFile.empty();
    if (model) {
      TreeNode* file = piece->Add("STEP: " + bar.stepFile, 8);
      if (bar.profile) file->Add(GetMessageText("IDS_DXF") + ": " + bar.profile->series + " / " + bar.profile->code, 40);
    } else if (bar.profile) {
      piece->Add(GetMessageText("IDS_DXF") + ": " + bar.profile->series + " / " + bar.profile->code, 11);
    }
    // Placement and clamps belong to the program and not to a piece, so each piece shows the same
    // values.
    const double* at = program.placement.value;
    piece->Add("x:" + G(UnitValue(doc, at[0])) + ", y:" + G(UnitValue(doc, at[1])) + " z:" + G(UnitValue(doc, at[2])),
               16, -((n + 1) + kCoordinatesMark));
    piece->Add(GetMessageText("IDS_LUNGHEZZA") + " " + G(UnitValue(doc, bar.length)), 16);
    if (!model) {
      piece->Add(GetMessageText("IDS_ANGOLI") + ": " + G(bar.endAngle2) + " / " + G(bar.endAngle1), 16);
      // The second pair of end angles is listed only when at least one of them differs from 90.
      if (!(bar.endAngle3 == 90 && bar.endAngle4 == 90))
        piece->Add(GetMessageText("IDS_ANGOLI2") + ": " + G(bar.endAngle4) + " / " + G(bar.endAngle3), 16);
    }
    piece->Add(GetMessageText("IDS_MORSE") + ": " + ClampsText(program.clamps), 16, -((n + 1) + kClampsMark));
  }
  const auto& ops = program.operations.items;
  if (ops.empty()) return roots;
  TreeNode* branch = root(GetMessageText("IDS_OPERAZIONI_ORDINATE"), 9);
  branch->bold = true;
  branch->color = kRed;
  branch->expanded = true;
  // `counter` numbers the machinings only, while `i` counts every operation: after a tool change
  // at index 0, the first machining reads "## 1 ##" but carries operation 1.
  int counter = 1;
  for (size_t i = 0; i < ops.size(); ++i) {
    const COperation& op = *ops[i];
    TreeNode* item = nullptr;
    switch (op.kind) {
      case COperation::kMachiningRef: {
        const QCut* cut = MachiningOfOperation(doc, op);
        if (!cut) return roots;
        item = branch->Add("## " + std::to_string(counter++) + " ##:" + MachiningName(*cut), OperationIcon(op, cut));
        item->bold = Selected(doc, cut);
        item->struck = cut->IsMuted();
        break;
      }
      case COperation::kNamedStep:
        item = branch->Add(GetMessageText("IDS_OP_TOOLCHANGE") + ": " + op.Text(), 9);
        break;
      case COperation::kStart: {
        item = branch->Add(GetMessageText("IDS_OP_MOVE_CLAMPS"), machine::IsLocked(op) ? 54 : 44);
        int k = 0;
        for (int32_t p : machine::ClampPositions(op))
          item->Add(GetMessageText("IDS_MORSA") + " " + std::to_string(++k) + ": " + platform::FormatFixed(p / 1000.0, 2), 14);
        break;
      }
      case COperation::kPositioning:
        item = branch->Add(FormatRapidMove(op), machine::IsLocked(op) ? 54 : 41);
        break;
      default:
        break;
    }
    // A kind without a case gets no node, yet `i` still advances, so the stored number remains the
    // position in the program's list.
    if (item) item->operation = static_cast<int>(i);
  }
  return roots;
}

// Searches depth first, each node before its children; a negative index is turned away before it
// is compared with a node.
TreeNode* ProcessedOpsLayout::FindOperation(const std::vector<std::unique_ptr<TreeNode>>& roots, int index) {
  if (index < 0) return nullptr;
  for (const auto& n : roots) {
    if (n->operation == index) return n.get();
    if (TreeNode* f = FindOperation(n->children, index)) return f;
  }
  return nullptr;
}

int ProcessedOpsLayout::OperationOf(const CCAMDoc& doc, const COperationList& ops, int id) {
  for (size_t i = 0; i < ops.items.size(); ++i) {
    const COperation& op = *ops.items[i];
    // The whole && chain is the second branch of the conditional: id 0 looks for a marked
    // operation of whatever kind, another id for a machining operation only.
    if (id == 0 ? op.state != 0 : op.kind == COperation::kMachiningRef && MachiningOfOperation(doc, op) &&
                                      MachiningOfOperation(doc, op)->GetId() == id)
      return static_cast<int>(i);
  }
  return -1;
}

ProcessedClick ClickProcessedItem(CCAMDoc& doc, machine::ToolPathCommands& program, int data, int operation,
                                  bool ctrl, bool itemMarked, const void* sender) {
  ProcessedClick out;
  auto& ops = program.operations;
  if (operation < 0 || operation >= static_cast<int>(ops.items.size())) {
    if (data >= 0) return out;
    // Undoes the packing of Build: the clamps line of the second piece holds -(2 + 0x20000), which
    // splits into mark 0x20000 and n = 1.
    const int mark = -data & ~0xFFFF, n = (-data & 0xFFFF) - 1;
    if (n < 0 || n >= doc.BarCount()) return out;
    const double* at = program.placement.value;
    if (mark == kCoordinatesMark) {
      out.message = "Coord pezzo " + std::to_string(n + 1) + ":\nX=" + platform::FormatFixed(at[0]) +
                    "\nY=" + platform::FormatFixed(at[1]) + "\nZ=" + platform::FormatFixed(at[2]);
    } else if (mark == kClampsMark) {
      out.message = "Morse pezzo " + std::to_string(n + 1) + " = " + ClampsText(program.clamps);
    } else if (mark == 0 && n != doc.GetCurrentBarIndex()) {
      doc.SetCurrentBar(n);
      out.pieceChanged = true;
    }
    if (!out.message.empty()) platform::Ui().MessageBox(out.message, "Tornix", platform::MB_OK);
    return out;
  }
  COperation& op = *ops.items[operation];
  // Without Ctrl, marks and document selection are emptied together before the clicked operation
  // is marked; with Ctrl both carry over.
  if (!ctrl) {
    ResetOperationStates(ops);
    doc.m_selection.clear();
    doc.m_pSelectedObject = nullptr;
  }
  op.state = 1;
  switch (op.kind) {
    case COperation::kPositioning:
    case COperation::kNamedStep:
      doc.UpdateAllViewsEx(sender, document::kHintSelectionEmpty);
      // These operations have no machining, so the document selection ends up empty even when Ctrl
      // kept the earlier marks.
      doc.m_selection.clear();
      doc.m_pSelectedObject = nullptr;
      break;
    case COperation::kStart: {
      const auto positions = machine::ClampPositions(op);
      program.clamps = positions;
      // The copy stops at the shorter of the two lists, so further machine clamps keep their
      // positions; without runtime data only the program's clamps change.
      if (cpdata)
        for (size_t k = 0; k < positions.size() && k < std::size(cpdata->MachineDescription.ClampPositions); ++k)
          cpdata->MachineDescription.ClampPositions[k] = positions[k];
      break;
    }
    case COperation::kMachiningRef:
      if (QCut* cut = MachiningOfOperation(doc, op)) {
        // A machining already selected is not added twice. After a click without Ctrl the
        // selection is empty here, so a marked item is always added.
        if (itemMarked && !Selected(doc, cut)) {
          doc.m_selection.push_back(cut);
          doc.m_pSelectedObject = doc.m_selection.front();
          doc.UpdateAllViewsEx(sender, 1, cut->GetId());
        } else if (!itemMarked) {
          Unselect(doc, cut->GetId(), sender);
        }
      }
      break;
    default:
      break;
  }
  doc.UpdateAllViewsEx(sender, document::kHintAll);
  return out;
}

bool DeleteProcessedOperation(CCAMDoc& doc, machine::ToolPathCommands& program, const void* sender) {
  auto& items = program.operations.items;
  if (CountMarkedOperations(program.operations) != 1) return false;
  // The result is dereferenced without an end() test, which relies on the count of one just
  // checked.
  const auto it = std::find_if(items.begin(), items.end(), [](const auto& op) { return op->state != 0; });
  if ((*it)->kind == COperation::kStart) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_DELETE_CLAMPMOVE"), "Tornix", platform::MB_YESNO) != platform::IDYES)
      return false;
    // Only the list entry goes. The marks are reset before the views are told, so they do not
    // redraw with an old mark.
    items.erase(it);
    ResetOperationStates(program.operations);
    doc.UpdateAllViewsEx(sender, document::kHintAll);
    return true;
  }
  if ((*it)->kind == COperation::kMachiningRef && !doc.m_selection.empty()) {
    // The document deletes its own selection here, not the marked operation, which is why an empty
    // selection is refused above.
    doc.OnEditClear();
    return true;
  }
  return false;
}

}  // namespace ui
