#pragma once
// The rule list dialog: the groups and rules of the rules database under filters (branch,
// machine, series and profile, status, texts, expression and action kinds and variables), one
// row per rule with the texts of its condition and actions; the selected rules can be applied to
// the current piece. Filter changes are applied by a one-second timer, a burst of them at once.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/guid.h"
#include "rules/data/data_table.h"

class QBar;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class CCAMDoc;

namespace BVT_Lib_Controls {
class CMComboBox;
class CMGrid;
}  // namespace BVT_Lib_Controls

namespace ui {

// Applies rules to a piece (the rules engine installs it); without it the dialog says that rules
// cannot be applied yet.
using ApplyRulesHandler = std::function<void(CCAMDoc& doc, QBar& bar, const std::vector<CMGuid>& ruleIds)>;
void SetApplyRulesHandler(ApplyRulesHandler handler);
const ApplyRulesHandler& GetApplyRulesHandler();

class CRuleListDlg : public QDialog {
  Q_OBJECT
 public:
  CRuleListDlg(QWidget* parent, CCAMDoc* doc);
  // Opens the dialog (one per main window), or brings it to the front.
  static CRuleListDlg* Open(QWidget* parent, CCAMDoc* doc);
  void ActionReload();
  void ActionApplySelectedRules();
  // Profile codes of a series: the file names, without extension, under the series folder.
  static void LoadProfilesTable_BySeriesCode(const std::string& profileFolder, const std::string& series,
                                             std::vector<std::string>& out);
  int ListedRules() const { return table_.RowCount(); }
  bool FiltersChanged() const { return filtersChanged_; }
  // One timer tick (tests call it instead of waiting).
  void OnTimerTick();

  BVT_Lib_Controls::CMComboBox *branch = nullptr, *machine = nullptr, *series = nullptr, *profile = nullptr;
  BVT_Lib_Controls::CMComboBox *exprType = nullptr, *actionType = nullptr;
  BVT_Lib_Controls::CMComboBox *condVar1 = nullptr, *condVar2 = nullptr, *actionVar1 = nullptr, *actionVar2 = nullptr;
  QRadioButton *groupEnabled = nullptr, *groupDisabled = nullptr, *groupAll = nullptr;
  QRadioButton *ruleEnabled = nullptr, *ruleDisabled = nullptr, *ruleAll = nullptr;
  QLineEdit *groupText = nullptr, *ruleText = nullptr;
  BVT_Lib_Controls::CMGrid* grid = nullptr;
  QLabel* count = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  BVT_Lib_Controls::CMComboBox* Filter(QGridLayout* layout, int row, int column, const char* label);
  void BuildTable();
  void DefineColumns();
  CCAMDoc* doc_;
  BVT_Lib::CMDataTable table_;
  QTimer* timer_ = nullptr;
  bool filtersChanged_ = false;
  bool branchHidden_ = false;
};

}  // namespace ui
