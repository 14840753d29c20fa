/*
 * Turns a document's pieces into a tree of plain nodes that a view can copy item by item. Build
 * chooses between two layouts: a current piece in ordered mode is shown alone with its operations
 * in list order; otherwise each piece gets a root, with clamps, guides, machinings and probes
 * beneath it unless it is disabled. Small lambdas in Build make the optional branches and leave
 * them out when there is nothing to list. The number in a node's data leads back to the model:
 * ObjectOf and DetailLines look the object up again from it and the piece index.
 */
#include "ui/doc_tree_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "ui/machining_grid_model.h"

namespace ui {

namespace {

constexpr unsigned kBlue = 0x0000FF, kRed = 0xFF0000;

bool IsGuide(const CyberSpace* o) { return o->GetType() == OT_QRLINE || o->GetType() == OT_QRLINEABS; }

std::string GuideCaption(const CyberSpace* o) {
  // An OT_QRLINE object without a caption falls back to its name; another type stays empty, and
  // the guides branch then skips it.
  std::string caption = o->GetCaption(0);
  if (caption.empty() && o->GetType() == OT_QRLINE) caption = static_cast<const QRLine*>(o)->name;
  return caption;
}

// The set a machining is listed under: a stored number above 99 is shown in set 1.
int ShownSet(const QCut& c, std::vector<std::string>* messages) {
  // Buckets exist for sets 0 to 99 only, so a stored 150 is listed in set 1 and reported if a
  // message list is given; the piece keeps its 150.
  if (c.groupLink > 99) {
    if (messages) messages->push_back("max group error!");
    return 1;
  }
  return c.groupLink;
}

// The number of a machining: 1 plus the non-probing machinings before it in the list.
int MachiningNumber(const QBar& bar, const QCut* cut) {
  // Counted in list order, not in the order shown: with a cut, a probe and a second cut, the
  // second cut is number 2 whatever set it is listed in.
  int n = 1;
  for (const QCut* c : bar.cuts) {
    if (c == cut) break;
    if (!IsProbing(*c)) ++n;
  }
  return n;
}

// Muted icons lie 10 above the plain ones: kind 28 gives 26, or 36 when muted. These agree with
// TreeIconOfMachining for the same kinds.
int ProbeIcon(const QCut& c) {
  const bool off = c.IsMuted();
  switch (c.Lav.kind) {
    case 27: return off ? 35 : 25;
    case 28: return off ? 36 : 26;
    case 29: return off ? 37 : 27;
    default: return 0;
  }
}

// The machinings (or probes) in their set buckets, each bucket by serial id.
std::vector<const QCut*> InSetOrder(const QBar& bar, bool probes, std::vector<std::string>* messages,
                                    std::vector<int>& sets) {
  std::array<std::vector<const QCut*>, 100> buckets;
  for (const QCut* c : bar.cuts)
    if (IsProbing(*c) == probes) buckets[ShownSet(*c, probes ? nullptr : messages)].push_back(c);
  std::vector<const QCut*> out;
  sets.clear();
  // Sets come out ascending, set 0 first; sets[i] is the set of out[i], and the two must stay the
  // same length.
  for (int s = 0; s < 100; ++s) {
    std::sort(buckets[s].begin(), buckets[s].end(), [](const QCut* a, const QCut* b) { return a->id < b->id; });
    for (const QCut* c : buckets[s]) {
      out.push_back(c);
      sets.push_back(s);
    }
  }
  return out;
}

}  // namespace

TreeNode* TreeNode::Add(std::string t, int i, int d) {
  auto node = std::make_unique<TreeNode>();
  node->text = std::move(t);
  node->icon = i;
  node->data = d;
  node->piece = piece;
  children.push_back(std::move(node));
  // Nodes are held by pointer, so the returned address stays good when more children are added.
  return children.back().get();
}

double UnitValue(const CCAMDoc& doc, double v) {
  const int unit = doc.settings.unit;
  return unit == 0 ? v : unit == 1 ? v * 0.039370078740157 : v * 25.4;
}

int MachiningKindIcon(const QCut& c) {
  int icon = c.Lav.kind;
  // The order of the tests matters: 31 becomes 17 before the range above 7 would make it 18, and
  // -1 has its own icon. So kind 12 gives 18, kind 28 gives 26, and kind 1 with subKind 10 gives
  // 68.
  if (icon == 1) icon = c.subKind == 10 ? 68 : c.subKind == 11 ? 70 : c.subKind == 1 ? 72 : 1;
  else if (icon == 31) icon = 17;
  else if (icon > 7 && icon != 17 && !(icon >= 27 && icon <= 29)) icon = 18;
  else if (icon == -1) icon = 42;
  else if (icon >= 27 && icon <= 29) icon = icon - 2;
  return icon;
}

int TreeIconOfMachining(const QCut& c) {
  // The muted icon is chosen from the kind icon, not from the kind, and an icon without a muted
  // twin is returned as it is.
  const int icon = MachiningKindIcon(c);
  if (!c.IsMuted()) return icon;
  switch (icon) {
    case 0: return 32; case 1: return 22; case 2: return 29; case 3: return 28; case 4: return 30;
    case 5: return 31; case 6: return 38; case 7: return 39; case 17: return 33; case 18: return 34;
    case 25: return 35; case 26: return 36; case 27: return 37; case 42: return 43; case 68: return 69;
    case 70: return 71; case 72: return 73;
    default: return icon;
  }
}

std::string DocTreeLayout::PieceCaption(const CCAMDoc& doc, int index, int number) {
  const QBar* bar = doc.m_vBar[index];
  if (number < 0) return GetMessageText(bar->isGeneric ? "RIB_NUOVO_GENERICO" : "IDS_PEZZO");
  const std::string title = platform::GetFileTitle(doc.PieceFileShown(index));
  return GetMessageText("IDS_PEZZO") + " #" + std::to_string(number + 1) + " - " + title;
}

std::string DocTreeLayout::LengthLine(const CCAMDoc& doc, int index) {
  const QBar* bar = doc.m_vBar[index];
  const double l = bar->length;
  std::string text;
  const int unit = doc.settings.unit;
  if (unit == 0) {
    // Truncates to a thousandth; the added 0.01 keeps a value a hair under a whole thousandth,
    // left by binary fractions, from losing one. So 1234.5678 becomes 1234.567 and is printed with
    // one decimal.
    const double t = std::trunc(l * 1000 + (l < 0 ? -0.01 : 0.01)) / 1000;
    text = platform::FormatFixed(t, 1) + "mm";
  } else {
    text = platform::FormatFixed(std::round(UnitValue(doc, l) * 10000) / 10000, 3) + "inches";
  }
  double a = bar->endAngle1, b = bar->endAngle2;
  // The second pair of angles is used only when the first is 90 and 90 and the second is not.
  // Angles 90, 90, 45, 90 therefore print as 90.0 and 45.0, b before a.
  if (a == 90 && b == 90 && !(bar->endAngle3 == 90 && bar->endAngle4 == 90)) a = bar->endAngle3, b = bar->endAngle4;
  // The degree sign is a single Latin-1 byte, so the text must be converted as such and not as
  // UTF-8.
  const std::string deg = doc.settings.chinese ? " " : "\xB0";
  text += " ( " + platform::FormatFixed(b, 1) + deg + "/ " + platform::FormatFixed(a, 1) +
          (doc.settings.chinese ? " )" : "\xB0)");
  return text;
}

std::vector<std::unique_ptr<TreeNode>> DocTreeLayout::Build(const CCAMDoc& doc,
                                                            std::vector<std::string>* messages) const {
  std::vector<std::unique_ptr<TreeNode>> roots;
  auto root = [&roots](std::string text, int icon, int data, int piece) {
    roots.push_back(std::make_unique<TreeNode>());
    TreeNode* n = roots.back().get();
    n->text = std::move(text);
    n->icon = icon;
    n->data = data;
    n->piece = piece;
    return n;
  };
  const int count = doc.BarCount();
  const int current = doc.GetCurrentBarIndex();
  auto pieceItem = [&](int index, int number) {
    const QBar* bar = doc.m_vBar[index];
    // Only a numbered piece carries its index as data: index 2 gives -3, which never meets 0 or a
    // positive serial id.
    TreeNode* item = root(PieceCaption(doc, index, number), 10, number < 0 ? 0 : -1 - index, index);
    if (count >= 2 && index == current) item->bold = true, item->color = kBlue;
    if (!bar->isGeneric) {
      const std::string profile =
          bar->profile ? GetMessageText("IDS_DXF") + ": " + bar->profile->series + " / " + bar->profile->code : "";
      // A piece from a 3D model shows its model file, the profile under it.
      if (!bar->stepFile.empty()) {
        TreeNode* model = item->Add("STEP: " + bar->stepFile, 60, item->data);
        if (!profile.empty()) model->Add(profile, 40);
      } else if (!profile.empty()) {
        item->Add(profile, 11);
      }
      if (showNotes && !bar->notes.empty()) item->Add(bar->notes, 23);
      item->Add(LengthLine(doc, index), 16);
    }
    item->expanded = index == current;
    return item;
  };
  auto attachments = [&](const QBar& bar, int index) {
    if (bar.textList.empty()) return;
    TreeNode* branch = root(GetMessageText("IDS_ATTACHMENTS"), 55, 0, index);
    for (const std::string& name : bar.textList) branch->Add(name, 56);
  };
  // A branch under `parent`, or at the root when there is none.
  auto branchOf = [&](TreeNode* parent, std::string text, int icon, int index) {
    return parent ? parent->Add(std::move(text), icon) : root(std::move(text), icon, 0, index);
  };
  // The clamps of step 0, the only step a piece has: positions above 99999999 are clamp places
  // without a clamp.
  auto clamps = [&](TreeNode* parent, bool ordered) {
    if (clampPositions.empty()) return;
    const std::string text = ordered ? GetMessageText("IDS_MORSE") + " " + GetMessageText("IDS_PASSO") + " 1"
                                     : GetMessageText("IDS_MORSE");
    TreeNode* branch = parent->Add(text, 61);
    branch->bold = ordered;
    branch->expanded = keepClampsOpened;
    // Numbers keep the clamp's place in the list, so an empty place leaves a gap: 1200000,
    // 100000000, 2500000 give 1: 1200 and 3: 2500.
    for (size_t i = 0; i < clampPositions.size(); ++i)
      if (clampPositions[i] <= 99999999)
        branch->Add(std::to_string(i + 1) + ": " + platform::FormatGeneral(clampPositions[i] / 1000.0, 15), 62);
  };
  auto guides = [&](const QBar& bar, TreeNode* parent, int index) {
    if (std::none_of(bar.objects.begin(), bar.objects.end(), IsGuide)) return;
    TreeNode* branch = branchOf(parent, GetMessageText("IDS_GUIDE"), 12, index);
    branch->expanded = true;
    int n = 0;
    for (const CyberSpace* o : bar.objects) {
      // The branch opens only for a guide, but lists other kinds of object with a caption too; n
      // counts the lines added, so the numbers have no gaps.
      if (o->GetType() <= 256 || o->GetType() == OT_QPOINT3D) continue;
      const std::string caption = GuideCaption(o);
      if (caption.empty()) continue;
      branch->Add("#" + std::to_string(++n) + ":" + caption, 8, o->id);
    }
  };
  auto machinings = [&](const QBar& bar, TreeNode* parent) {
    if (bar.cuts.empty()) return;
    std::vector<int> sets;
    const auto order = InSetOrder(bar, false, messages, sets);
    if (order.empty()) return;
    TreeNode* branch = parent->Add(GetMessageText("IDS_LAVORAZIONI"), 9);
    branch->expanded = true;
    TreeNode* under = branch;
    int lastSet = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const QCut* c = order[i];
      // Set 0 is first in the order and its cuts go straight under the branch; each later change
      // of set opens a new sub-branch. Sets 0, 0, 2, 2, 5 make two.
      if (sets[i] != 0 && sets[i] != lastSet) {
        under = branch->Add(GetMessageText("IDS_INSIEME") + " " + std::to_string(sets[i]), 13);
        under->expanded = true;
        lastSet = sets[i];
      } else if (sets[i] == 0) {
        under = branch;
      }
      TreeNode* item = under->Add("#" + std::to_string(MachiningNumber(bar, c)) + ":" + MachiningName(*c),
                                  TreeIconOfMachining(*c), c->id);
      item->struck = c->IsMuted();
    }
  };
  auto probes = [&](const QBar& bar, TreeNode* parent) {
    if (!probesEnabled || std::none_of(bar.cuts.begin(), bar.cuts.end(), [](const QCut* c) { return IsProbing(*c); }))
      return;
    TreeNode* branch = parent->Add(GetMessageText("IDS_TASTATURE"), 24);
    std::vector<int> sets;
    int n = 0;
    // Probes are numbered in the order shown, unlike machinings, and are not split into sets.
    for (const QCut* c : InSetOrder(bar, true, messages, sets)) {
      TreeNode* item = branch->Add("#" + std::to_string(++n) + ":" + MachiningName(*c), ProbeIcon(*c), c->id);
      item->struck = c->IsMuted();
    }
  };

  if (count == 0) return roots;
  const QBar* cur = doc.m_currentBar;
  if (cur && cur->lavOrdinateMode == 1) {
    // An ordered piece: only that piece, its operations in execution order.
    pieceItem(current, -1);
    attachments(*cur, current);
    guides(*cur, nullptr, current);
    TreeNode* ops = root(GetMessageText("IDS_OPERAZIONI_ORDINATE"), 9, 0, current);
    ops->bold = true;
    ops->color = kRed;
    ops->expanded = true;
    clamps(ops, true);
    TreeNode* under = ops;
    int lastSet = 0;
    // The list is not sorted here, for its order is the order of execution; a set that returns
    // after another gets a second branch, as with 2, 3, 2.
    for (const QCut* c : cur->cuts) {
      const int set = ShownSet(*c, messages);
      if (set != 0 && set != lastSet) {
        under = ops->Add(GetMessageText("IDS_PROBE_GROUP") + " " + std::to_string(set), 13);
        lastSet = set;
      } else if (set == 0) {
        under = ops;
      }
      TreeNode* item = under->Add("##  " + std::to_string(c->probeNumber) + "  ##:" + MachiningName(*c),
                                  TreeIconOfMachining(*c), c->id);
      item->struck = c->IsMuted();
      item->bold = std::find(doc.m_selection.begin(), doc.m_selection.end(), c) != doc.m_selection.end();
    }
    return roots;
  }
  for (int i = 0; i < count; ++i) {
    TreeNode* piece = pieceItem(i, count == 1 ? -1 : i);
    if (doc.IsBarDisabled(i)) {
      piece->struck = true;
      // Dropping the children leaves a disabled piece as one struck line, and the continue keeps
      // its attachments out as well.
      piece->children.clear();
      continue;
    }
    const QBar& bar = *doc.m_vBar[i];
    attachments(bar, i);
    clamps(piece, false);
    guides(bar, piece, i);
    machinings(bar, piece);
    probes(bar, piece);
  }
  return roots;
}

CyberSpace* DocTreeLayout::ObjectOf(const CCAMDoc& doc, const TreeNode& node) {
  if (node.data <= 0 || node.piece < 0 || node.piece >= doc.BarCount()) return nullptr;
  return doc.FindBarObjectById(node.piece, node.data);
}

std::vector<std::string> DocTreeLayout::DetailLines(const CCAMDoc& doc, const TreeNode& node) {
  std::vector<std::string> lines;
  const CyberSpace* o = ObjectOf(doc, node);
  if (!o) return lines;
  const int n = o->GetInfoLineCount(1);
  for (int i = 0; i < n; ++i) lines.push_back(o->GetInfoLine(1, i));
  return lines;
}

TreeNode* DocTreeLayout::Find(const std::vector<std::unique_ptr<TreeNode>>& roots, int data) {
  if (data == 0) return nullptr;
  for (const auto& n : roots) {
    if (n->data == data) return n.get();
    if (TreeNode* f = Find(n->children, data)) return f;
  }
  return nullptr;
}

}  // namespace ui
