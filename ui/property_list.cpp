/*
 * Shows a manager's categories and items as tree rows and keeps at most one in-place editor, on
 * the current row. Each row stores the address of its item, and ItemOf turns it back, so the
 * manager and its items must outlive the rows. When the current row changes, OnCurrentChanged
 * commits the old editor, removes it and asks the new item for its own. Values go through
 * CommitInPlaceValue: from the editor to the item, then to the row text, then to the manager.
 */
#include "ui/property_list.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

constexpr int kItemRole = Qt::UserRole + 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QWidget* CPropertyItemString::CreateInPlaceControl(QWidget* parent) {
  auto* edit = new QLineEdit(Q(value), parent);
  edit->setObjectName("PropertyEdit");
  edit->selectAll();
  return edit;
}

void CPropertyItemString::SetValueFromControl(QWidget* control) {
  // A control of another type leaves the value as it was.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) value = edit->text().toStdString();
}

QWidget* CPropertyItemList::CreateInPlaceControl(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName("PropertyChoice");
  // Asks for texts until there is none, so an item's GetItemText must end at some index. Entries
  // are added from 0 without gaps, which makes the box index equal to selectedIndex.
  for (int i = 0;; ++i) {
    const std::optional<std::string> text = GetItemText(i);
    if (!text) break;
    combo->addItem(Q(*text));
  }
  combo->setCurrentIndex(selectedIndex);
  return combo;
}

void CPropertyItemList::SetValueFromControl(QWidget* control) {
  // A box with nothing chosen gives -1, which the yes/no list shows as an empty text.
  if (auto* combo = qobject_cast<QComboBox*>(control)) selectedIndex = combo->currentIndex();
}

std::optional<std::string> CPropertyItemListYesNo::GetItemText(int index) const {
  if (index == 0) return std::string("NO");
  if (index == 1) return std::string("YES");
  return std::nullopt;
}

// Searches the items only, not the category headers, and includes hidden ones. With a repeated id
// the first in category order is returned.
CPropertyItem* CPropertyItemManager::Find(int id) const {
  for (const auto& c : categories)
    for (const auto& i : c->items)
      if (i->id == id) return i.get();
  return nullptr;
}

CPropertyListCtrl::CPropertyListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("PropertyList");
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  // Double clicks are handled by ToggleCategory, which commits the open editor first; Qt's own
  // expansion would toggle the row a second time.
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::Stretch);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { OnCurrentChanged(current); });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { ToggleCategory(row); });
  auto track = [](QTreeWidgetItem* row, bool open) {
    if (auto* c = dynamic_cast<CPropertyItemCategory*>(ItemOf(row))) c->expanded = open;
  };
  connect(this, &QTreeWidget::itemExpanded, this, [track](QTreeWidgetItem* row) { track(row, true); });
  connect(this, &QTreeWidget::itemCollapsed, this, [track](QTreeWidgetItem* row) { track(row, false); });
}

CPropertyItem* CPropertyListCtrl::ItemOf(const QTreeWidgetItem* row) {
  return row ? reinterpret_cast<CPropertyItem*>(row->data(0, kItemRole).value<quintptr>()) : nullptr;
}

void CPropertyListCtrl::InsertItems(CPropertyItemManager& manager) {
  manager_ = &manager;
  // Cleared before the rows are deleted, so the signals of clear() find no old row or editor to
  // commit. A value still being typed is dropped.
  currentRow_ = nullptr;
  control_ = nullptr;
  clear();
  for (const auto& category : manager.categories) {
    if (!category->visible) continue;
    auto* head = new QTreeWidgetItem(this, QStringList{Q(category->name)});
    head->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(category.get())));
    QFont bold = head->font(0);
    bold.setBold(true);
    head->setFont(0, bold);
    head->setFirstColumnSpanned(true);
    for (const auto& item : category->items) {
      if (!item->visible) continue;
      auto* row = new QTreeWidgetItem(head, QStringList{Q(item->name), Q(item->ValueText())});
      row->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
    }
    // Opening the row emits itemExpanded, whose handler sets the category's expanded flag as well.
    head->setExpanded(true);
  }
}

QTreeWidgetItem* CPropertyListCtrl::RowOf(const CPropertyItem& item) const {
  for (int c = 0; c < topLevelItemCount(); ++c) {
    QTreeWidgetItem* head = topLevelItem(c);
    if (ItemOf(head) == &item) return head;
    for (int i = 0; i < head->childCount(); ++i)
      if (ItemOf(head->child(i)) == &item) return head->child(i);
  }
  return nullptr;
}

void CPropertyListCtrl::Refresh(QTreeWidgetItem* row) {
  if (CPropertyItem* item = ItemOf(row)) row->setText(1, Q(item->ValueText()));
}

// The manager is told last, so its handler finds the new value in both the item and the row. It is
// also told when the value is the same as before, and the editor stays open.
bool CPropertyListCtrl::CommitInPlaceValue() {
  CPropertyItem* item = ItemOf(currentRow_);
  if (!control_ || !item) return false;
  item->SetValueFromControl(control_);
  Refresh(currentRow_);
  if (manager_) manager_->OnPropertyChanged(*item, *this);
  return true;
}

void CPropertyListCtrl::ToggleCategory(QTreeWidgetItem* row) {
  if (!dynamic_cast<CPropertyItemCategory*>(ItemOf(row))) return;
  // Commits first, since closing the category may hide the row being edited. On a header with no
  // editor open this does nothing.
  CommitInPlaceValue();
  row->setExpanded(!row->isExpanded());
}

void CPropertyListCtrl::OnCurrentChanged(QTreeWidgetItem* current) {
  if (current == currentRow_) return;
  // The value being edited is kept before another row is taken.
  if (currentRow_ && control_) {
    CommitInPlaceValue();
    removeItemWidget(currentRow_, 1);
  }
  // Reset before the early returns, so a header row or an item without an editor leaves no pointer
  // to the removed one.
  control_ = nullptr;
  currentRow_ = current;
  CPropertyItem* item = ItemOf(current);
  if (!item || dynamic_cast<CPropertyItemCategory*>(item)) return;
  control_ = item->CreateInPlaceControl(viewport());
  if (!control_) return;
  setItemWidget(current, 1, control_);
  // A line edit commits on Enter or when it loses the focus; a drop-down commits on a user's
  // choice, as activated is not emitted for changes made by code.
  if (auto* edit = qobject_cast<QLineEdit*>(control_)) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { CommitInPlaceValue(); });
  } else if (auto* combo = qobject_cast<QComboBox*>(control_)) {
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { CommitInPlaceValue(); });
  }
}

void CPropertyListCtrl::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* row = currentItem();
  if (dynamic_cast<CPropertyItemCategory*>(ItemOf(row))) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      ToggleCategory(row);
      return;
    }
    if (keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
      const bool open = event->key() == Qt::Key_Plus;
      // Toggles only when the state differs, so keypad plus on an open category leaves it open.
      if (row->isExpanded() != open) ToggleCategory(row);
      return;
    }
  } else if (control_ && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // The editor was already opened when the row became current; the key only moves the focus into
    // it.
    control_->setFocus();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace ui
