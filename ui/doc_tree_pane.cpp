#include "ui/doc_tree_pane.h"

#include <QFont>
#include <QHeaderView>

#include "document/cam_doc.h"
#include "model/cyberspace.h"

namespace ui {

namespace {
constexpr int kDataRole = Qt::UserRole, kPieceRole = Qt::UserRole + 1, kDetailsRole = Qt::UserRole + 2;
}

CCAMTreePane::CCAMTreePane(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("CCAMTreePane");
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnItemClicked(item); });
  connect(this, &QTreeWidget::itemExpanded, this, &CCAMTreePane::OnItemExpanded);
}

CCAMTreePane::~CCAMTreePane() { SetDocument(nullptr); }

void CCAMTreePane::SetDocument(CCAMDoc* doc) {
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
  Update(nullptr, document::kHintAll, 0);
}

void CCAMTreePane::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t object) {
  Update(sender, hint, object);
}

void CCAMTreePane::Update(const void* sender, int hint, intptr_t object) {
  if (sender == this) return;
  if (hint == 14) clear();
  if (!doc_) {
    clear();
    return;
  }
  const int mode = doc_->m_nFunction;
  if (mode == FUNCTION_SIMULATE_ALL || mode == 18 || mode == 19 || hint == document::kHintEditedChanged) return;
  filling_ = true;
  switch (hint) {
    case document::kHintAll:
    case document::kHintObjectAdded:
      Rebuild();
      break;
    case 1:
    case 2:
      if (QTreeWidgetItem* it = ItemOf(static_cast<int>(object))) {
        if (hint == 1) scrollToItem(it);
        it->setSelected(hint == 1);
      }
      break;
    case document::kHintObjectDeleted:
      delete ItemOf(static_cast<int>(object));
      break;
    case document::kHintSelectionEmpty:
      clearSelection();
      break;
    default:
      break;
  }
  filling_ = false;
}

void CCAMTreePane::Rebuild() {
  setUpdatesEnabled(false);
  clear();
  messages_.clear();
  const auto roots = layout_.Build(*doc_, &messages_);
  AddNodes(nullptr, roots);
  for (const CyberSpace* o : doc_->m_selection)
    if (QTreeWidgetItem* it = ItemOf(o->id)) it->setSelected(true);
  setUpdatesEnabled(true);
}

void CCAMTreePane::AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TreeNode>>& nodes) {
  for (const auto& n : nodes) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    it->setText(0, QString::fromLatin1(n->text.c_str()));
    it->setData(0, kDataRole, n->data);
    it->setData(0, kPieceRole, n->piece);
    QFont f = it->font(0);
    f.setBold(n->bold);
    f.setStrikeOut(n->struck);
    it->setFont(0, f);
    if (n->color) it->setForeground(0, QColor::fromRgb(n->color));
    if (n->struck) it->setForeground(0, QColor(Qt::gray));
    if (n->data > 0) {
      const CyberSpace* o = DocTreeLayout::ObjectOf(*doc_, *n);
      if (o && o->GetInfoLineCount(0) > 0) it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    AddNodes(it, n->children);
    it->setExpanded(n->expanded);
  }
}

QTreeWidgetItem* CCAMTreePane::ItemOf(int data) const {
  if (data == 0) return nullptr;
  for (QTreeWidgetItemIterator i(const_cast<CCAMTreePane*>(this)); *i; ++i)
    if ((*i)->data(0, kDataRole).toInt() == data) return *i;
  return nullptr;
}

std::vector<int> CCAMTreePane::MarkedData() const {
  std::vector<int> out;
  for (const QTreeWidgetItem* it : selectedItems()) out.push_back(it->data(0, kDataRole).toInt());
  return out;
}

void CCAMTreePane::OnItemClicked(QTreeWidgetItem* item) {
  if (filling_ || !doc_ || !item) return;
  const int data = item->data(0, kDataRole).toInt();
  const int piece = item->data(0, kPieceRole).toInt();
  if (data < 0 && -1 - data != doc_->GetCurrentBarIndex()) {
    doc_->SetCurrentBar(-1 - data);  // a piece item makes its piece current
    return;
  }
  if (data <= 0 || piece != doc_->GetCurrentBarIndex()) return;
  CyberSpace* o = doc_->FindBarObjectById(piece, data);
  if (!o) return;
  doc_->UpdateAllViewsEx(this, document::kHintSelectionEmpty);
  doc_->m_selection.clear();
  for (const QTreeWidgetItem* it : selectedItems()) {
    const int d = it->data(0, kDataRole).toInt();
    if (CyberSpace* s = d > 0 ? doc_->FindBarObjectById(piece, d) : nullptr) {
      doc_->m_selection.push_back(s);
      doc_->UpdateAllViewsEx(this, 1, s->id);
    }
  }
}

void CCAMTreePane::OnItemExpanded(QTreeWidgetItem* item) {
  if (!doc_ || item->data(0, kDetailsRole).toBool()) return;
  const int data = item->data(0, kDataRole).toInt();
  if (data <= 0) return;
  TreeNode node;
  node.data = data;
  node.piece = item->data(0, kPieceRole).toInt();
  const auto lines = DocTreeLayout::DetailLines(*doc_, node);
  if (lines.empty()) return;
  item->setData(0, kDetailsRole, true);
  for (const std::string& l : lines) new QTreeWidgetItem(item, QStringList{QString::fromLatin1(l.c_str())});
}

}  // namespace ui
