#pragma once
// A list of named properties in two columns, grouped under categories that open and close, whose
// selected value is edited in place: a line edit for a text (opened with the whole text
// selected) or a drop-down for a choice. Every committed value is told to the manager that owns
// the items.
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace ui {

class CPropertyListCtrl;

// One row of the list.
class CPropertyItem {
 public:
  CPropertyItem(std::string name, int id) : name(std::move(name)), id(id) {}
  virtual ~CPropertyItem() = default;
  // The value as the row shows it.
  virtual std::string ValueText() const { return {}; }
  // The in-place editor of the value (null: the value is not edited).
  virtual QWidget* CreateInPlaceControl(QWidget* parent) { (void)parent; return nullptr; }
  // Takes the editor's value.
  virtual void SetValueFromControl(QWidget* control) { (void)control; }

  std::string name;
  bool visible = true;
  int id = 0;
};

class CPropertyItemString : public CPropertyItem {
 public:
  CPropertyItemString(std::string name, int id, std::string value = {})
      : CPropertyItem(std::move(name), id), value(std::move(value)) {}
  std::string ValueText() const override { return value; }
  QWidget* CreateInPlaceControl(QWidget* parent) override;
  void SetValueFromControl(QWidget* control) override;

  std::string value;
};

// A choice among texts, by index.
class CPropertyItemList : public CPropertyItem {
 public:
  using CPropertyItem::CPropertyItem;
  // The text of a choice; none after the last.
  virtual std::optional<std::string> GetItemText(int index) const = 0;
  std::string ValueText() const override { return GetItemText(selectedIndex).value_or(std::string()); }
  QWidget* CreateInPlaceControl(QWidget* parent) override;
  void SetValueFromControl(QWidget* control) override;

  int selectedIndex = 0;
};

class CPropertyItemListYesNo : public CPropertyItemList {
 public:
  using CPropertyItemList::CPropertyItemList;
  std::optional<std::string> GetItemText(int index) const override;
};

// A header row that owns its items.
class CPropertyItemCategory : public CPropertyItem {
 public:
  explicit CPropertyItemCategory(std::string title) : CPropertyItem(std::move(title), 0) {}
  CPropertyItem* Add(std::unique_ptr<CPropertyItem> item) {
    items.push_back(std::move(item));
    return items.back().get();
  }
  std::vector<std::unique_ptr<CPropertyItem>> items;
  bool expanded = false;
};

// The owner of the categories, told of each committed value.
class CPropertyItemManager {
 public:
  virtual ~CPropertyItemManager() = default;
  virtual void OnPropertyChanged(CPropertyItem& item, CPropertyListCtrl& list) { (void)item, (void)list; }
  CPropertyItemCategory* AddCategory(std::string title) {
    categories.push_back(std::make_unique<CPropertyItemCategory>(std::move(title)));
    return categories.back().get();
  }
  // The item of the id in any category; null when none.
  CPropertyItem* Find(int id) const;
  std::vector<std::unique_ptr<CPropertyItemCategory>> categories;
};

class CPropertyListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CPropertyListCtrl(QWidget* parent = nullptr);

  // The manager's visible categories, each followed by its visible items, all open.
  void InsertItems(CPropertyItemManager& manager);
  void ToggleCategory(QTreeWidgetItem* row);
  // The open editor's value into its item; false without one.
  bool CommitInPlaceValue();
  // The editor open now (null when none).
  QWidget* InPlaceControl() const { return control_; }
  // The row of an item (null when it is not shown).
  QTreeWidgetItem* RowOf(const CPropertyItem& item) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnCurrentChanged(QTreeWidgetItem* current);
  static CPropertyItem* ItemOf(const QTreeWidgetItem* row);
  void Refresh(QTreeWidgetItem* row);

  CPropertyItemManager* manager_ = nullptr;
  QTreeWidgetItem* currentRow_ = nullptr;
  QWidget* control_ = nullptr;
};

}  // namespace ui
