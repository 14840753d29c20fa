/*
 * Builds the window that lists the rules of a database and hands the selected ones to an installed
 * handler. A changed filter raises filtersChanged_ for the next timer tick; that tick, the refresh
 * button and a show event lead to ActionReload, where BuildTable turns the widgets' state into a
 * loader query and fills table_, the grid's source. DefineColumns sets the column order BuildTable
 * writes by, so it must run before the first reload. Applying reads the rule ids back from the
 * grid's id column and passes them with the document and its current bar to the handler.
 */
#include "ui/rule_list_dlg.h"

// Before Open CASCADE's headers, whose macro Handle would rewrite the ODBC layer's member of
// that name.
#include "rules/data/folder_scanner.h"
#include "rules/data/guid_text.h"
#include "rules/db/program_gateway.h"
#include "rules/rule_exec_log.h"
#include "rules/rule_loader.h"
#include "rules/rule_text_formatter.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "libs/bvtconf/configurator_client.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/rules_controls.h"

namespace ui {

namespace fs = std::filesystem;
using BVT_Lib::DbValue;
using BVT_Lib_Controls::CMComboBox;
using BVT_Lib_Controls::CMGridColumn;

namespace {

ApplyRulesHandler& Handler() {
  static ApplyRulesHandler h;
  return h;
}

QString T(const char* key) { return ToQt(GetMessageText(key)); }

void Tell(const std::string& text) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING); }

// Message box and trace line of a failed step.
void ExecutionError(const char* method, const std::string& text, int line) {
  DebugTraceIfReady(FormatMsgLogLine(std::string(method) + ": " +
                                     TornixDB_RuleProc::FormatErrorLocation(text, "RuleListDlg", line)) +
                    "\n");
  Tell("Execution error: " + (text.empty() ? std::string("Generic") : text));
}

// Codes the two kind filters may pass on to the loader; SelectedCode turns others into 0. A kind
// added to the lookup lists reaches the loader as 0 until its code is entered here too.
const int kExprTypes[] = {0, 1, 2, 11, 12};
const int kActionTypes[] = {0, 1, 2, 101, 201, 202};

// Gives 0 when nothing is selected and when the code is not in `allowed`. With kExprTypes a
// selected 11 comes back as 11, whereas a 3 would run through the loop and end as 0.
int SelectedCode(const CMComboBox* combo, const int* allowed, size_t n) {
  DbValue v;
  if (!combo->SelectedValue(v)) return 0;
  const int code = BVT_Lib::DBValue_ToInt(&v, 0);
  for (size_t i = 0; i < n; ++i)
    if (allowed[i] == code) return code;
  return 0;
}

void AddVariable(const CMComboBox* combo, BVT_Lib::CMIntValueList& list) {
  DbValue v;
  if (combo->SelectedValue(v)) list.AddUnique(BVT_Lib::DBValue_ToInt(&v, 0));
}

std::string SelectedText(const CMComboBox* combo) {
  DbValue v;
  return combo->SelectedValue(v) ? BVT_Lib::DBValue_ToString(&v, "") : std::string();
}

}  // namespace

void SetApplyRulesHandler(ApplyRulesHandler handler) { Handler() = std::move(handler); }

const ApplyRulesHandler& GetApplyRulesHandler() { return Handler(); }

// Lays out one filter as label, box and clear button in three neighbouring grid columns, which is
// why the second filter of a row starts at column 3. The clear button is enabled only while
// something is selected.
CMComboBox* CRuleListDlg::Filter(QGridLayout* layout, int row, int column, const char* label) {
  auto* combo = new CMComboBox(this);
  auto* clear = new QPushButton("_", this);
  clear->setFixedWidth(24);
  clear->setEnabled(false);
  layout->addWidget(new QLabel(T(label), this), row, column);
  layout->addWidget(combo, row, column + 1);
  layout->addWidget(clear, row, column + 2);
  // The comparison with `series` is made when the signal comes, not when it is connected: the
  // member is still unset while Filter builds that very box. A cleared series gives an empty code
  // and so empties the profile list.
  connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, combo, clear](int index) {
    clear->setEnabled(index >= 0);
    filtersChanged_ = true;
    if (combo == series) {
      std::vector<std::string> codes;
      LoadProfilesTable_BySeriesCode(cpdata ? cpdata->WorkFolders.DxfFolder : "", SelectedText(series), codes);
      profile->Clear();
      for (const std::string& c : codes) profile->AddItem(DbValue::Text(c), c);
      profile->setCurrentIndex(-1);
    }
  });
  connect(clear, &QPushButton::clicked, this, [combo] { combo->setCurrentIndex(-1); });
  return combo;
}

CRuleListDlg::CRuleListDlg(QWidget* parent, CCAMDoc* doc) : QDialog(parent), doc_(doc) {
  setObjectName("ruleListDialog");
  setWindowTitle(T("IDS_RULE_LIST"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* filters = new QGridLayout;
  branch = Filter(filters, 0, 0, "IDS_BRANCH");
  machine = Filter(filters, 0, 3, "IDS_MACHINE");
  series = Filter(filters, 1, 0, "IDS_SERIES_CODE");
  profile = Filter(filters, 1, 3, "IDS_PROFILE_CODE");
  exprType = Filter(filters, 2, 0, "IDS_RULE_EXPR_TYPE");
  actionType = Filter(filters, 2, 3, "IDS_ACTION_TYPE");
  condVar1 = Filter(filters, 3, 0, "IDS_COND_VARIABLES");
  condVar2 = Filter(filters, 3, 3, "IDS_COND_VARIABLES");
  actionVar1 = Filter(filters, 4, 0, "IDS_ACTION_VARIABLES");
  actionVar2 = Filter(filters, 4, 3, "IDS_ACTION_VARIABLES");
  // Radio buttons exclude each other among siblings, so each set needs its own group box as
  // parent; otherwise choosing a group status would undo the choice of a rule status.
  auto radios = [this](const char* title, const char* e, const char* d, const char* a, QRadioButton*& re,
                       QRadioButton*& rd, QRadioButton*& ra, const char* trace) {
    auto* box = new QGroupBox(T(title), this);
    auto* l = new QHBoxLayout(box);
    re = new QRadioButton(T(e), box);
    rd = new QRadioButton(T(d), box);
    ra = new QRadioButton(T(a), box);
    ra->setChecked(true);
    const std::string prefix = trace;
    for (auto [button, what] : {std::pair{re, " Enabled"}, {rd, " Disabled"}, {ra, " All"}}) {
      l->addWidget(button);
      connect(button, &QRadioButton::clicked, this, [this, prefix, what = std::string(what)] {
        DebugTraceIfReady(TornixDB_RuleProc::LogTimestamp() + " " + prefix + what + "\n");
        filtersChanged_ = true;
      });
    }
    return box;
  };
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(radios("IDS_EX_RU_GRPS", "IDS_EX_RU_GRP_FILTER__ENABLED", "IDS_EX_RU_GRP_FILTER__DISABLED",
                              "IDS_EX_RU_GRP_FILTER__ALL", groupEnabled, groupDisabled, groupAll, "ExRuGrp"));
  statusRow->addWidget(radios("IDS_RULES", "IDS_RULE_FILTER__ENABLED", "IDS_RULE_FILTER__DISABLED",
                              "IDS_RULE_FILTER__ALL", ruleEnabled, ruleDisabled, ruleAll, "Rule"));
  auto* texts = new QFormLayout;
  groupText = new QLineEdit(this);
  ruleText = new QLineEdit(this);
  texts->addRow(T("IDS_EX_RU_GRP_DESC"), groupText);
  texts->addRow(T("IDS_RULE_DESC"), ruleText);
  for (QLineEdit* e : {groupText, ruleText})
    connect(e, &QLineEdit::textChanged, this, [this] { filtersChanged_ = true; });
  grid = new BVT_Lib_Controls::CMGrid(this);
  grid->setObjectName("ruleGrid");
  auto* bottom = new QHBoxLayout;
  count = new QLabel("---", this);
  count->setObjectName("count");
  auto* refresh = new QPushButton(T("IDS_REFRESH"), this);
  auto* apply = new QPushButton(T("IDS_APPLY_SELECTED_RULES"), this);
  apply->setObjectName("applySelected");
  auto* exit = new QPushButton(T("IDS_EXIT"), this);
  bottom->addWidget(new QLabel(T("IDS_ITEMS_COUNT"), this));
  bottom->addWidget(count);
  bottom->addStretch();
  bottom->addWidget(refresh);
  bottom->addWidget(apply);
  bottom->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addLayout(statusRow);
  layout->addLayout(texts);
  layout->addWidget(grid, 1);
  layout->addLayout(bottom);
  connect(refresh, &QPushButton::clicked, this, [this] {
    filtersChanged_ = false;
    ActionReload();
  });
  connect(apply, &QPushButton::clicked, this, &CRuleListDlg::ActionApplySelectedRules);
  connect(exit, &QPushButton::clicked, this, &QDialog::close);

  // The lists of the filters.
  TornixDB::CTornixDBGateway& g = TornixDB::ProgramGateway();
  // Without execMode there is no branch list. With at most two branches the filter is switched off
  // too: the box stays empty and disabled, and BuildTable skips it through branchHidden_.
  if (g.execMode) {
    BVT_Lib::CMDataTable branches;
    auto record = g.CreateRcBranch();
    BVT_Lib_Controls::CLookupLoader::LoadFromDB_BySortField({}, &g, *record, "Id", "Name", "Name", &branches);
    branchHidden_ = branches.RowCount() <= 2;
    if (!branchHidden_) branch->LoadFromDataTable("ItemValue", "ItemDesc", branches);
  } else {
    branchHidden_ = true;
  }
  if (branchHidden_) branch->setEnabled(false);
  if (cpdata && cpdata->Configurator) {
    int n = 0;
    for (const std::string& name : cpdata->Configurator->ListConfigurations()) {
      // At most 24 configurations are offered. The part before the first blank is both value and
      // text, so "M500 long" gives "M500"; a name without a blank is taken whole, since substr
      // accepts npos as length.
      if (n++ == 24) break;
      const std::string first = name.substr(0, name.find(' '));
      machine->AddItem(DbValue::Text(first), first);
    }
  }
  if (cpdata) {
    BVT_Lib::FolderFileScanner scan;
    scan.folders = true;
    std::vector<std::string> names;
    scan.Scan(cpdata->WorkFolders.DxfFolder, true, names);
    for (const std::string& name : names) series->AddItem(DbValue::Text(name), StripExtension(name));
  }
  // 0 is what SelectedCode returns for no selection, so an item with this value could not be told
  // from an unselected box.
  BVT_Lib_Controls::CLookupLoader::LoadParams noZero;
  noZero.skipValues = {0};
  BVT_Lib::CMDataTable lookup;
  BVT_Lib_Controls::CLookupLoader::LoadFromObj(noZero, TornixDB_Enum::CLupRuleExprType(), &lookup);
  exprType->LoadFromDataTable("ItemValue", "ItemDesc", lookup);
  BVT_Lib_Controls::CLookupLoader::LoadFromObj(noZero, TornixDB_Enum::CLupActionType(), &lookup);
  actionType->LoadFromDataTable("ItemValue", "ItemDesc", lookup);
  BVT_Lib_Controls::CLookupLoader::LoadFromObj(noZero, TornixDB_Enum::CLupProperty(), &lookup);
  for (CMComboBox* c : {condVar1, condVar2, actionVar1, actionVar2}) c->LoadFromDataTable("ItemValue", "ItemDesc", lookup);
  // Adding items one by one lets Qt select the first; without this the window would open filtered
  // by the first machine and series.
  for (CMComboBox* c : {branch, machine, series, profile}) c->setCurrentIndex(-1);
  DefineColumns();
  // Filling the boxes has fired their change handlers; the flag is reset so that the first tick
  // does not load the list a second time after showEvent.
  filtersChanged_ = false;
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &CRuleListDlg::OnTimerTick);
  resize(1100, 700);
}

// Closing destroys the dialog, which sets this QPointer to null and lets the next call build a new
// one. While a dialog is open, a further call only raises it and ignores its arguments.
CRuleListDlg* CRuleListDlg::Open(QWidget* parent, CCAMDoc* doc) {
  static QPointer<CRuleListDlg> open;
  if (!open) open = new CRuleListDlg(parent, doc);
  open->show();
  open->raise();
  return open;
}

// Describes the list twice: table_ gets ten data columns in the order of BuildTable's cells, and
// the grid gets twelve column definitions that read them by name. Both records contain Id,
// Description and Status, so the names come from CRecord::Column and must differ between group and
// rule, as InitDataCols refuses a repeated name.
void CRuleListDlg::DefineColumns() {
  TornixDB::CRecord group(TornixDB::RecordKind::ExecRuleGroup), rule(TornixDB::RecordKind::Rule);
  table_.Clear();
  for (auto [rec, field, type] : {std::tuple{&group, "BranchId", BVT_Lib::kColGuid}, {&group, "Id", BVT_Lib::kColGuid},
                                  {&group, "Description", BVT_Lib::kColText}, {&group, "Status", BVT_Lib::kColInt},
                                  {&rule, "Id", BVT_Lib::kColGuid}, {&rule, "Description", BVT_Lib::kColText},
                                  {&rule, "Status", BVT_Lib::kColInt}, {&rule, "TargetItemCount", BVT_Lib::kColInt}})
    table_.CoreAddColumn_Clone({rec->Column(field), type});
  table_.CoreAddColumn_Clone({"RuleCondDesc", BVT_Lib::kColText});
  table_.CoreAddColumn_Clone({"RuleActionDesc", BVT_Lib::kColText});
  // Guids and raw status numbers are in the grid in any case and only hidden, because
  // ActionApplySelectedRules reads the rule guid from there; the setting 1 shows them.
  const bool all = cpdata && ReadIniInt(cpdata->IniPath, "RULE_LIST_DLG", "SHOW_HIDED_COLUMNS", 0) == 1;
  using namespace BVT_Lib_Controls;
  // The status number is the index into this list: 0 shows the question mark, 1 the apply icon, 2
  // the cancel icon, and a number beyond 2 no icon.
  const QList<QIcon> status = {QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion),
                               QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton),
                               QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton)};
  // name, caption, kind, width, shown, "<N>" for NULL, table column (the name when empty)
  auto column = [&](const std::string& name, const std::string& caption, int kind, int width, bool shown,
                    bool nullMarker, const std::string& member = {}) {
    CMGridColumn c;
    c.dataMember = member;
    c.SetName(name);
    c.caption = caption;
    c.kind = kind;
    c.width = width;
    c.hidden = !shown;
    if (nullMarker) c.nullValue = DbValue::Text("<N>");
    if (kind == kGridImage) c.images = status;
    return c;
  };
  std::vector<CMGridColumn> columns = {
      column(group.Column("BranchId"), "Branch Guid", kGridText, 100, all, true),
      column(group.Column("Id"), "Group Guid", kGridText, 100, all, true),
      column(group.Column("Description"), GetMessageText("IDS_EXEC_RULE_GROUP_DESCRIPTION"), kGridText, 200, true, true),
      column(group.Column("Status"), "", kGridInt, 40, all, false),
      column("ExecRuleGrpStatusImage", GetMessageText("IDS_EXEC_RULE_GROUP_ENABLED"), kGridImage, 60, true, false,
             group.Column("Status")),
      column(rule.Column("Id"), "Rule Guid", kGridText, 100, all, true),
      column(rule.Column("Description"), GetMessageText("IDS_RULE_DESCRIPTION"), kGridText, 200, true, true),
      column(rule.Column("Status"), "", kGridInt, 40, all, false),
      column("RuleStatusImage", GetMessageText("IDS_RULE_ENABLED"), kGridImage, 60, true, false, rule.Column("Status")),
      column(rule.Column("TargetItemCount"), GetMessageText("IDS_RULE_TARGET_ITEMS_COUNT"), kGridInt, 40, true, false),
      column("RuleCondDesc", GetMessageText("IDS_RULE_CONDITION"), kGridText, 250, true, false),
      column("RuleActionDesc", GetMessageText("IDS_RULE_ACTION"), kGridText, 250, true, false),
  };
  columns.back().minWidth = 125;
  grid->SetColumns(std::move(columns));
}

void CRuleListDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setMinimumSize(QSize(600, 400));
  ActionReload();
  if (!timer_->isActive()) timer_->start(1000);
}

void CRuleListDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (grid) grid->StretchColumn(grid->GetLastDataCol());
}

// The timer is started again only after the reload, so ticks cannot pile up or enter a reload that
// is slow or waiting in a message box. The flag is lowered before the reload: a filter changed
// meanwhile raises it again and is served by the next tick.
void CRuleListDlg::OnTimerTick() {
  timer_->stop();
  if (filtersChanged_) {
    filtersChanged_ = false;
    ActionReload();
  }
  timer_->start(1000);
}

// Translates the widgets into the loader's two filters and writes one row per rule, with the
// group's data repeated in each. A group without rules therefore leaves no row.
void CRuleListDlg::BuildTable() {
  using namespace TornixDB_RuleProc;
  table_.ClearRows();
  const TornixDB_Rule::CRuleTextFormatter formatter = TornixDB_Rule::CRuleTextFormatter::ForGrids();
  CRuleDataLoader loader;
  loader.gateway = &TornixDB::ProgramGateway();
  // Status modes, for groups and rules alike: 1 takes all, 2 the enabled and 3 the disabled ones.
  loader.idFilter.groupStatusMode = groupEnabled->isChecked() ? 2 : groupDisabled->isChecked() ? 3 : 1;
  loader.idFilter.ruleStatusMode = ruleEnabled->isChecked() ? 2 : ruleDisabled->isChecked() ? 3 : 1;
  loader.idFilter.groupText = FromQt(groupText->text());
  loader.idFilter.ruleText = FromQt(ruleText->text());
  DbValue v;
  if (!branchHidden_ && branch->SelectedValue(v)) loader.idFilter.branchIds.AddUnique(BVT_Lib::DBValue_ToGuid(&v, nullptr));
  loader.dataFilter.machine = SelectedText(machine);
  loader.dataFilter.series = SelectedText(series);
  loader.dataFilter.profile = SelectedText(profile);
  loader.dataFilter.exprType = SelectedCode(exprType, kExprTypes, std::size(kExprTypes));
  loader.dataFilter.actionType = SelectedCode(actionType, kActionTypes, std::size(kActionTypes));
  AddVariable(condVar1, loader.dataFilter.exprVariables);
  AddVariable(condVar2, loader.dataFilter.exprVariables);
  AddVariable(actionVar1, loader.dataFilter.actionVariables);
  AddVariable(actionVar2, loader.dataFilter.actionVariables);
  TornixDB_Rule::CExecRuleGroupList groups;
  loader.LoadExecRuleGroups(groups);
  const TornixDB_Enum::Translator translate = [](std::string_view key) { return GetMessageText(key); };
  for (const TornixDB_Rule::CExecRuleGroup* g : groups)
    for (const TornixDB_Rule::CRule* r : g->rules) {
      BVT_Lib::CMDataRow* row = table_.CoreNewRow();
      // Position decides here: cell 0 goes to the first column added in DefineColumns, cell 9 to
      // the last. A new column has to be added at the same place in both, and the loop's bound
      // raised.
      const DbValue cells[] = {BVT_Lib::DbValueToGuid(&g->branchId), BVT_Lib::DbValueToGuid(&g->groupId),
                               DbValue::Text(g->description), DbValue::Int(g->status),
                               BVT_Lib::DbValueToGuid(&r->ruleId), DbValue::Text(r->description),
                               DbValue::Int(r->status), DbValue::Int(r->targetItemCount),
                               DbValue::Text(TornixDB_Rule::ConditionToText(*r, formatter, translate)),
                               DbValue::Text(TornixDB_Rule::ActionsToText(*r, formatter, " | "))};
      for (int i = 0; i < 10; ++i) row->SetAt(i, cells[i]);
    }
}

// When execMode is off the user is told, and the rows and count on display stay. Exceptions stop
// here, since slots and showEvent call this and must not let them pass into Qt's event handling.
void CRuleListDlg::ActionReload() {
  try {
    if (!TornixDB::ProgramGateway().execMode) {
      Tell(GetMessageText("IDS_NOT_CONNECTED_DB"));
      return;
    }
    // Built in full before the grid is touched, so an error while loading leaves the earlier rows
    // visible.
    BuildTable();
    grid->ClearDataRows();
    grid->LoadFromDataTable(table_);
    grid->StretchColumn(grid->GetLastDataCol());
    if (!grid->HasSelectedDataRows()) grid->SelectRow(grid->GetFirstDataRow());
    grid->ShowCurrentCell();
    count->setText(QString::number(table_.RowCount()));
  } catch (const std::exception& e) {
    ExecutionError("CRuleListDlg::ActionReload", e.what(), __LINE__);
  }
}

// Checks document, current bar and engine in turn before it changes anything. The ids come from
// the guid texts of the selected rows; with no row selected the handler still gets called, with an
// empty list.
void CRuleListDlg::ActionApplySelectedRules() {
  const char* method = "CExecRuleListPane::ActionApplySelectedRules";
  if (!doc_) return ExecutionError(method, "Unassigned document object", __LINE__);
  if (!doc_->m_currentBar) return ExecutionError(method, "Current bar not found", __LINE__);
  try {
    std::vector<CMGuid> ids;
    TornixDB::CRecord rule(TornixDB::RecordKind::Rule);
    for (const std::string& text : grid->GetSelectedTexts_ByColName(rule.Column("Id")))
      ids.push_back(BVT_Lib::GuidFromString(text));
    if (!Handler()) {
      Tell(GetMessageText("IDS_RULES_ENGINE_NOT_AVAILABLE"));
      return;
    }
    // Pushed only once the handler is known, so a refused request leaves no undo step; it has to
    // come before the handler changes the piece. If the handler throws, the step stays.
    doc_->PushUndo("ApplicaRegoleDB__RuleList");
    Handler()(*doc_, *doc_->m_currentBar, ids);
  } catch (const std::exception& e) {
    ExecutionError(method, e.what(), __LINE__);
  }
}

// `out` is emptied first, so a blank series gives an empty list without a scan of the whole
// profile folder. The code "S50" under "C:\Dxf" scans "C:\Dxf\S50", where "P1.dxf" becomes "P1".
void CRuleListDlg::LoadProfilesTable_BySeriesCode(const std::string& profileFolder, const std::string& seriesCode,
                                                  std::vector<std::string>& out) {
  out.clear();
  const std::string code(platform::Trim(seriesCode));
  if (code.empty()) return;
  BVT_Lib::FolderFileScanner scan;
  std::vector<std::string> names;
  scan.Scan(AddTrailingBackslash(profileFolder) + code, true, names);
  for (const std::string& name : names) out.push_back(StripExtension(name));
}

}  // namespace ui
