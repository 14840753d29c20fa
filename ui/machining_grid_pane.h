#pragma once
// The machining grid pane: a thin table widget over MachiningGridModel. It listens to the
// document, shows its selection, selects in the document on a click, edits cells through the
// model (undo snapshots, views told) and sorts by a header click (Ctrl on X, W, H switches the
// coordinates).
#include <QTableWidget>

#include "document/doc_observer.h"
#include "ui/machining_grid_model.h"

class CCAMDoc;
class QMenu;

namespace ui {

class CCAMGridPane : public QTableWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  explicit CCAMGridPane(QWidget* parent = nullptr);
  ~CCAMGridPane() override;

  // Attaches the pane to a document (null detaches) and rebuilds the table.
  void SetDocument(CCAMDoc* doc);
  CCAMDoc* Document() const { return doc_; }
  const MachiningGridModel& Model() const { return model_; }
  // ENABLE_GRID_EDITING: cells editable from the keyboard, else whole rows marked like a list.
  void SetEditingEnabled(bool enabled);

  // Column widths ([Grid] WIDTH_COL<n>, twips) and ENABLE_GRID_EDITING of the program INI; a
  // column the user resizes is written back there.
  void LoadSettings(const std::string& iniPath);

  void UpdateGrid(const void* sender, int hint);
  // A header click: the before-sort rule, then the sort (the selection stays on its machinings).
  void SortByColumn(int column, bool ctrl);
  // The machining ids of the marked rows.
  std::vector<int> MarkedIds() const;

  // The context menu of the current row (null without one); its commands run through the
  // document's command table, disabled ones greyed.
  QMenu* MakeContextMenu(QWidget* parent);

  // What typing `text` into a cell does (the path of an edit made in the table).
  EditOutcome ApplyCellText(int row, int column, const std::string& text);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowRows();
  void ShowSelection();
  void SelectRowInDocument(int row);
  void OnCellChanged(int row, int column);

  CCAMDoc* doc_ = nullptr;
  MachiningGridModel model_;
  bool filling_ = false;
  bool editing_ = true;
  std::string iniPath_;
};

}  // namespace ui
