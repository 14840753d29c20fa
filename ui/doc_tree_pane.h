#pragma once
// The document tree pane: a thin tree widget over DocTreeLayout (the piece layouts) and
// ProcessedOpsLayout (the operations once processed), with its tool bar at the top and the
// profile candidate panel at the bottom. Rebuilt on the document's rebuild hints, it marks the
// document's selection, selects in the document on a click, builds an object's detail lines
// (from the item's own piece) when its item expands, and sends its menus, keys and tool bar
// buttons to the document's commands.
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "document/doc_observer.h"
#include "ui/doc_tree_layout.h"
#include "ui/machining_grid_model.h"
#include "ui/controls/multi_tree.h"

class CCAMDoc;
class QMenu;
class QToolBar;

namespace document {
class Attachments;
}
namespace machine {
class ToolPathCommands;
}

namespace ui {

class CProfileCandidatePanel;

// Fills `menu` with command entries (id 0 a separator, -1 opens a submenu with the entry's text,
// -2 closes it). An entry of the document's command table is greyed by its update rule and runs
// through the document; else `handle(id, run)` says whether the pane answers it (and runs it when
// `run`); an entry nobody answers is greyed.
void FillCommandMenu(QMenu& menu, CCAMDoc& doc, const std::vector<GridMenuEntry>& entries,
                     const std::function<bool(int, bool)>& handle = {});

class CCAMTreePane : public CMultiTree, public document::CDocObserver {
  Q_OBJECT
 public:
  // The right-button menus of the tree.
  enum Menu : int {
    kNoMenu = 0,
    kPieceMenu = 1960,
    kClampsMenu = 33033,
    kAttachmentMenu = 1934,
    kMachiningMenu = 1052,
    kOrderedMenu = 1216,
    kProcessedMenu = 1217,
  };

  explicit CCAMTreePane(QWidget* parent = nullptr);
  ~CCAMTreePane() override;

  void SetDocument(CCAMDoc* doc);
  CCAMDoc* Document() const { return doc_; }
  // The machining program whose processed operations the tree shows once built (null: none).
  void SetProgram(machine::ToolPathCommands* program);
  bool ProcessedView() const;
  DocTreeLayout& Layout() { return layout_; }
  void Update(const void* sender, int hint, intptr_t object);
  // The item showing the object (null when none).
  QTreeWidgetItem* ItemOf(int data) const;
  // The item of operation `index` of the processed view (null when none).
  QTreeWidgetItem* ItemOfOperation(int index) const;
  // The item data of the marked items.
  std::vector<int> MarkedData() const;
  // Messages of the last rebuild.
  const std::vector<std::string>& Messages() const { return messages_; }
  // The pane's caption: the kind of document and the machine name.
  const QString& Caption() const { return caption_; }
  QToolBar* ToolBar() const { return toolBar_; }
  CProfileCandidatePanel* CandidatePanel() const { return candidates_; }
  document::Attachments& Attachments() { return *attachments_; }

  // The right button on `item` (null: none under the cursor): applies what the click does to the
  // selection and returns the menu to open.
  int RightClick(QTreeWidgetItem* item);
  // The menu `id` with its commands (null for kNoMenu).
  QMenu* MakeMenu(int id, QWidget* parent);
  // A double click on `item` (Shift held or not).
  void DoubleClick(QTreeWidgetItem* item, bool shift);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 signals:
  void CaptionChanged(const QString& caption);
  // A command of a menu or of the tool bar that neither the document nor the pane answers.
  void Command(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rebuild();
  void RebuildProcessed();
  void AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TreeNode>>& nodes);
  void OnItemClicked(QTreeWidgetItem* item);
  void OnItemExpanded(QTreeWidgetItem* item);
  void UpdateProcessed(int hint, intptr_t object);
  void SetCaption(const QString& caption);
  void UpdateToolBar();
  // Places the tool bar at the top and the candidate panel, when shown, at the bottom.
  void AdjustLayout();
  bool RunPaneCommand(int id, bool run);
  void GoToPiece(int index);
  // A click on a step's clamps branch ("IDS_MORSE IDS_PASSO n").
  void ClickStep(std::string text);

  CCAMDoc* doc_ = nullptr;
  machine::ToolPathCommands* program_ = nullptr;
  DocTreeLayout layout_;
  std::vector<std::string> messages_;
  QString caption_;
  QToolBar* toolBar_ = nullptr;
  CProfileCandidatePanel* candidates_ = nullptr;
  std::unique_ptr<document::Attachments> attachments_;
  bool filling_ = false;
};

}  // namespace ui
