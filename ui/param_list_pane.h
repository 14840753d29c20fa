#pragma once
// The parameter list pane: the current piece's parameters in an editable list with its toolbar
// (open, save, add, insert, delete, move up and down, compile, function list), and the main
// window's parameter commands (show the pane, import and export a table).
#include <QWidget>

#include <functional>
#include <string>

#include "document/doc_observer.h"
#include "document/params/param_list_model.h"

class CCAMDoc;
class QMainWindow;
class QTableWidget;
class QToolBar;

namespace ui {

class CRibbonBar;

class CCAMParamListPane : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  // Toolbar commands.
  enum : int {
    kAdd = 33005, kDelete = 33006, kOpen = 33008, kSave = 33009, kMoveUp = 33010, kMoveDown = 33011,
    kInsert = 33012, kCompile = 33013, kFunctionList = 33026
  };
  explicit CCAMParamListPane(std::string iniPath, QWidget* parent = nullptr);
  ~CCAMParamListPane() override;

  void SetDocument(CCAMDoc* doc);
  // Refills from the current piece.
  void Update();
  void RunCommand(int id);
  CAMParam::CParamListModel& Model() { return model_; }
  QTableWidget* List() const { return list_; }
  QToolBar* Tools() const { return tools_; }

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

  // The list's cell editor: may it open, and the edit that was typed.
  bool BeginEdit(int row, int column);
  void CommitEdit(int row, int column, const std::string& text);

 signals:
  void TitleChanged(const QString& title);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void EditFirstCell();
  // Commits the editor, then edits (row, column).
  void EditAfterCommit(QWidget* editor, int row, int column);
  void Show(const std::string& message);

  std::string ini_;
  CCAMDoc* doc_ = nullptr;
  CAMParam::CParamListModel model_;
  QToolBar* tools_ = nullptr;
  QTableWidget* list_ = nullptr;
  bool filling_ = false;
};

// The commands 33014 (show the pane), 1417 (import a table) and 1418 (export it) on the ribbon.
void InstallParamCommands(QMainWindow& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document);

}  // namespace ui
