#pragma once
// A report list whose owner hides and shows columns without losing their widths, paints rows
// in two alternating colours and edits cells in place. The owner is asked before an editor
// opens and before a value is stored, and converts between cell text and typed value.
#include <QLineEdit>
#include <QCheckBox>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <variant>
#include <vector>

#include "ui/controls/list_columns.h"

namespace ui {

class CMListCtrl;

// The typed value of a cell: text, check box, integer or real, by the column's kind.
using ListValue = std::variant<QString, bool, int, double>;

struct ListEditNotify {
  CMListCtrl* list = nullptr;
  int row = -1;
  int column = -1;
  bool flag = false;
  const ListValue* value = nullptr;  // the new value, in the validate call only
};

class CMListCtrl : public QTableWidget {
  Q_OBJECT
 public:
  explicit CMListCtrl(QWidget* parent = nullptr);
  ~CMListCtrl() override;

  // Settings, assigned by the owner before use.
  ListRowColors colors;
  bool explorerTheme = false;
  int editorControlId = 0;  // 0: no in-place editing
  bool commitOnFocusLoss = false;
  std::function<QString(CMListCtrl*, int row, int column, const ListValue&)> valueToText;
  std::function<void(CMListCtrl*, int row, int column, const QString&, ListValue*)> textToValue;
  // Owner answers: 1 agrees (begin edit: 1 with the flag set opens the editor read only; validate:
  // the value is stored only on 1 with the flag still false). Unset validate refuses every edit.
  std::function<int(ListEditNotify*)> beginEditMessage;
  std::function<int(ListEditNotify*)> validateMessage;
  std::function<void(ListEditNotify*)> changedMessage;

  // Columns, by column index.
  int InsertColumn(int column, const QString& title, int width, Qt::Alignment align = Qt::AlignLeft);
  bool DeleteColumn(int column);
  bool SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;
  void SetColumnState(const ListColumnState* state) { columns_.SetColumnState(state); }
  const ListColumnState* FindColumnState(int column) const { return columns_.FindColumnState(column); }
  void ApplyColumnStates();
  void ShowColumn(int column, bool show);
  void FitColumnToClient(int column);
  void StretchColumn(int column, int minimum);
  int GetTotalColumnWidth() const { return columns_.TotalWidth(); }
  int GetFirstVisibleColumn() const { return columns_.FirstVisible(); }
  int GetLastVisibleColumn() const { return columns_.LastVisible(); }
  int GetColumnPosition(int column) const { return columns_.Position(column); }
  void GetColumnPositions(std::vector<int>& positions) const;
  bool EnsureColumnVisible(int column);
  bool EnsureCellVisible(int row, int column);
  QRect GetCellRect(int row, int column) const;
  const ListColumnModel& Columns() const { return columns_; }

  // Rows.
  int InsertRow(int row, const QStringList& texts);
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);
  int SelectRows(const std::vector<int>* rows);
  int SelectRow(int row);
  void SetSelectedRow(int row);
  int SelectItems_ByTexts(const QStringList* texts);
  int SelectItem_ByText(const QString& text);
  bool SelectFirstItem();
  bool HasItems() const { return rowCount() > 0; }
  bool HasSelection() const;
  bool IsRowSelected(int row) const;

  // In-place editing.
  bool GetEditCell(int* row, int* column) const;
  void EditCell(int row, int column);
  void EditAdjacentCell(int row, int column, bool backwards);
  void EndEdit(bool commit);
  void DestroyInPlaceEditor();
  bool CommitEdit(bool* changed);
  QWidget* Editor() const { return editor_; }

  // Editor events.
  void OnEditorCommit();
  void OnEditorCancel();
  void OnEditorKillFocus();

 private:
  void EndWithoutCommit();
  void SyncHeader();
  void OnSectionMoved(int logical, int oldVisual, int newVisual);
  void OnSectionResized(int logical, int oldSize, int newSize);
  int SelectMatching(const std::function<bool(int)>& wanted);
  void ResetEditorValue();

  ListColumnModel columns_;
  std::vector<Qt::Alignment> alignments_;
  int editRow_ = -1;
  int editColumn_ = -1;
  QPointer<QWidget> editor_;
  ListValue initialValue_;
  bool inEndEdit_ = false;
  bool syncing_ = false;
};

// The text editor of kinds text, integer and real.
class CMListCtrlInPlaceTextEdit : public QLineEdit {
  Q_OBJECT
 public:
  CMListCtrlInPlaceTextEdit(CMListCtrl* list, Qt::Alignment align);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Widen();
  CMListCtrl* list_;
};

// The check box editor: Space or a click toggles, Escape cancels, Left and Right do nothing.
class CMListCtrlInPlaceCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CMListCtrlInPlaceCheckBox(CMListCtrl* list);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CMListCtrl* list_;
};

}  // namespace ui
