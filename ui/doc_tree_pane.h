#pragma once
// The document tree pane: a thin tree widget over DocTreeLayout. Rebuilt on the document's
// rebuild hints, it marks the document's selection, selects in the document on a click and builds
// an object's detail lines (from the item's own piece) when its item expands.
#include <QTreeWidget>

#include "document/doc_observer.h"
#include "ui/doc_tree_layout.h"

class CCAMDoc;

namespace ui {

class CCAMTreePane : public QTreeWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  explicit CCAMTreePane(QWidget* parent = nullptr);
  ~CCAMTreePane() override;

  void SetDocument(CCAMDoc* doc);
  CCAMDoc* Document() const { return doc_; }
  DocTreeLayout& Layout() { return layout_; }
  void Update(const void* sender, int hint, intptr_t object);
  // The item showing the object (null when none).
  QTreeWidgetItem* ItemOf(int data) const;
  // The item data of the marked items.
  std::vector<int> MarkedData() const;
  // Messages of the last rebuild.
  const std::vector<std::string>& Messages() const { return messages_; }

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 private:
  void Rebuild();
  void AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TreeNode>>& nodes);
  void OnItemClicked(QTreeWidgetItem* item);
  void OnItemExpanded(QTreeWidgetItem* item);

  CCAMDoc* doc_ = nullptr;
  DocTreeLayout layout_;
  std::vector<std::string> messages_;
  bool filling_ = false;
};

}  // namespace ui
