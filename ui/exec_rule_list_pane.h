#pragma once
// The executable rule list pane: the rules of the rules database that apply to the current piece
// (every rule of every group valid for the machine, the piece's series and its profile), one row
// each. Rules stored as on can be switched off for as long as the pane stays shown (skipped); the
// listed rules that are not skipped can be applied to the piece, and the changed on/off states
// written back to the database.
#include <QWidget>
#include <string>
#include <vector>

#include "core/guid.h"
#include "document/doc_observer.h"
#include "rules/data/data_table.h"

class CCAMDoc;
class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace BVT_Lib_Controls {
class CMGrid;
}

namespace ui {

class CRibbonBar;

// The rule states the database keeps for each rule.
enum : int { kRuleNotApplicable = 0, kRuleOn = 1, kRuleOff = 2 };

class CExecRuleListPane : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  enum : int { kEnableAll = 32775, kDisableAll = 32778, kApply = 32777, kDbSave = 32776, kRefresh = 33046 };
  explicit CExecRuleListPane(QWidget* parent = nullptr);
  ~CExecRuleListPane() override;

  void SetDocument(CCAMDoc* doc);
  void ActionUpdate();
  void Get();
  void ActionToggleSkip();
  void ActionSetSkipToAll(bool skip);
  void ActionApplyRules();
  void ActionDBSave();

  bool Changed() const { return changed_; }
  const BVT_Lib::CMDataTable& Table() const { return table_; }
  QAction* Action(int id) const;
  BVT_Lib_Controls::CMGrid* grid = nullptr;
  QLabel* changedMarker = nullptr;
  // The text a tooltip shows for a cell (actions one per line); empty for none.
  std::string CellTip(int row, int column) const;

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 signals:
  void TitleChanged(const QString& title);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool RequireConnected() const;
  // The table from the database, then the states shown.
  void Reload();
  void ShowStates();
  void FillRuleTable();
  void ComputeRuntimeStates();
  void RefreshGrid();
  bool GetSelectedRuleId(CMGuid& id) const;
  void ShowChanged();
  void Layout();
  // Runs `step`; an error is shown as "<form>: <text>" and traced under the method's name.
  template <class F>
  void Guarded(const char* method, const char* form, F step);

  CCAMDoc* doc_ = nullptr;
  QToolBar* tools_ = nullptr;
  BVT_Lib::CMDataTable table_;
  std::vector<CMGuid> skipped_;
  bool created_ = false;
  bool changed_ = false;
  bool updating_ = false;
};

// Command 5201: shows the pane (made on first use) over the main window.
void InstallExecRuleListPane(QMainWindow& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document);

}  // namespace ui
