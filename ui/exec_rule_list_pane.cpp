/*
 * Keeps a table of the rules found for the current piece and shows it in a grid, where each row
 * has a stored state and a runtime state worked out from it. Reload reads the database into
 * table_; ShowStates then derives the runtime states from the ids in skipped_, copies the table to
 * the grid and updates the change marker and save button. Changing skips goes through ShowStates
 * alone, without a database read. The installer builds the pane in a floating dock on first use
 * and gives it the document before showing it, because the show event does the first load.
 */
#include "ui/exec_rule_list_pane.h"
#include "ui/list_pane_place.h"

// Before Open CASCADE's headers: see rule_list_dlg.cpp.
#include "rules/data/guid_text.h"
#include "rules/db/program_gateway.h"
#include "rules/db/rule_states.h"
#include "rules/rule_exec_log.h"
#include "rules/rule_loader.h"
#include "rules/rule_text_formatter.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/qprofile.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/rule_list_dlg.h"
#include "ui/rules_controls.h"

namespace ui {

using BVT_Lib::DbValue;
using BVT_Lib_Controls::CMGridColumn;

namespace {

constexpr const char* kSource = "ExecRuleListPane";
// Table columns.
enum : int { kColBranch, kColGroup, kColGroupDesc, kColRule, kColRuleDesc, kColStored, kColRuntime, kColTarget, kColCond, kColAction };

const TornixDB::CRecord& GroupRecord() {
  static const TornixDB::CRecord r(TornixDB::RecordKind::ExecRuleGroup);
  return r;
}
const TornixDB::CRecord& RuleRecord() {
  static const TornixDB::CRecord r(TornixDB::RecordKind::Rule);
  return r;
}
// The grid column of the rule ids.
std::string RuleIdColumn() { return RuleRecord().Column("Id"); }

void Tell(const std::string& text) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING); }

// A stored state outside the known ones counts as not applicable.
int StateOf(const DbValue& v) {
  // A null value reads as 0 through the default, and a number such as 7 falls back to 0 as well,
  // so the result can index the three state icons.
  const int s = BVT_Lib::DBValue_ToInt(&v, 0);
  return s < kRuleNotApplicable || s > kRuleOff ? kRuleNotApplicable : s;
}

// The pane counts as connected once the program's gateway has its execMode set.
bool Connected() { return TornixDB::ProgramGateway().execMode; }

}  // namespace

// The form must hold exactly one %s, which takes the exception's text, or "Generic" when that text
// is empty. Only exceptions derived from std::exception stop here; the steps that follow the throw
// inside the lambda are lost, but the caller goes on after Guarded.
template <class F>
void CExecRuleListPane::Guarded(const char* method, const char* form, F step) {
  try {
    step();
  } catch (const std::exception& e) {
    const std::string text = platform::Format(form, *e.what() ? e.what() : "Generic");
    DebugTraceIfReady(FormatMsgLogLine(std::string(method) + ": " +
                                       TornixDB_RuleProc::FormatErrorLocation(text, kSource, __LINE__)) +
                      "\n");
    Tell(text);
  }
}

CExecRuleListPane::CExecRuleListPane(QWidget* parent) : QWidget(parent) {
  setObjectName("execRuleList");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  tools_ = new QToolBar(this);
  tools_->setObjectName("execRuleListTools");
  const struct {
    int id;
    const char* key;
    const char* sign;
  } buttons[] = {{kEnableAll, "IDS_ENABLE_ALL", "++"}, {kDisableAll, "IDS_DISABLE_ALL", "--"}, {0, "", ""},
                 {kApply, "IDS_APPLY_MOD_RULE_LIST", ">"}, {kDbSave, "IDS_DB_SAVE", "S"},
                 {kRefresh, "IDS_REFRESH_FROM_DB", "R"}};
  for (const auto& b : buttons) {
    // An entry with id 0 stands for a separator.
    if (!b.id) {
      tools_->addSeparator();
      continue;
    }
    QAction* a = tools_->addAction(b.sign);
    a->setData(b.id);
    a->setToolTip(ToQt(GetMessageText(b.key)));
    a->setObjectName(QString("execRuleList%1").arg(b.id));
    // The id is captured by value because b refers to an array that is gone once the constructor
    // returns.
    connect(a, &QAction::triggered, this, [this, id = b.id] {
      switch (id) {
        case kEnableAll: ActionSetSkipToAll(false); break;
        case kDisableAll: ActionSetSkipToAll(true); break;
        case kApply: ActionApplyRules(); break;
        case kDbSave: ActionDBSave(); break;
        default: Get(); break;
      }
    });
  }
  grid = new BVT_Lib_Controls::CMGrid(this);
  grid->setObjectName("grdRules");
  // Qt delivers tooltip events for the cells to the viewport, not to the grid itself, so the
  // filter has to sit there.
  grid->viewport()->installEventFilter(this);
  connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // Qt's model rows leave out the fixed rows, while the grid's own numbering counts them: with
    // one fixed row, model row 0 is grid row 1.
    if (grid->IsDataRow(index.row() + grid->FixedRows())) ActionToggleSkip();
  });
  changedMarker = new QLabel("*", this);
  changedMarker->setObjectName("lblChanged");
  changedMarker->setFont(QFont("Arial", 20, QFont::Bold));
  changedMarker->setStyleSheet("color: rgb(255, 0, 0);");
  changedMarker->hide();

  const auto& g = GroupRecord();
  const auto& r = RuleRecord();
  // The order here must stay that of the kCol constants and of the cells array in FillRuleTable,
  // since the cells are filled and read by position.
  for (auto [name, type] : {std::pair{g.Column("BranchId"), BVT_Lib::kColGuid}, {g.Column("Id"), BVT_Lib::kColGuid},
                            {g.Column("Description"), BVT_Lib::kColText}, {r.Column("Id"), BVT_Lib::kColGuid},
                            {r.Column("Description"), BVT_Lib::kColText}, {r.Column("Status"), BVT_Lib::kColInt},
                            {std::string("RuleRuntimeStatus"), BVT_Lib::kColInt},
                            {r.Column("TargetItemCount"), BVT_Lib::kColInt}, {std::string("RuleCondDesc"), BVT_Lib::kColText},
                            {std::string("RuleActionDesc"), BVT_Lib::kColText}})
    table_.CoreAddColumn_Clone({name, type});

  // The guid and raw state columns stay hidden unless the setting is exactly 1; they are still
  // loaded, because the rule id is read back from its hidden column.
  const bool all = cpdata && ReadIniInt(cpdata->IniPath, "EXEC_RULE_LIST_PANEL", "SHOW_HIDED_COLUMNS", 0) == 1;
  QStyle* style = QApplication::style();
  // Not applicable, on, off.
  const QList<QIcon> states = {style->standardIcon(QStyle::SP_TitleBarMinButton),
                               style->standardIcon(QStyle::SP_DialogApplyButton),
                               style->standardIcon(QStyle::SP_DialogCancelButton)};
  using namespace BVT_Lib_Controls;
  // The member argument names the table column to read when it differs from the grid column's
  // name. The image column needs it: table_ has no "RuleRuntimeStatusImage", so it draws the value
  // of "RuleRuntimeStatus" as an icon.
  auto column = [&](const std::string& name, const std::string& caption, int kind, bool shown, int width,
                    int cellAlignment, bool nullMarker, const std::string& member = {}) {
    CMGridColumn c;
    c.dataMember = member;
    c.SetName(name);
    c.caption = caption;
    c.kind = kind;
    c.hidden = !shown;
    c.width = width;
    c.headerAlignment = 4;
    c.cellAlignment = cellAlignment;
    if (nullMarker) c.nullValue = DbValue::Text("<N>");
    if (kind == kGridImage) c.images = states;
    return c;
  };
  const std::string T3 = GetMessageText("IDS_EXEC_RULE_GROUP_DESCRIPTION");
  std::vector<CMGridColumn> columns = {
      column(g.Column("BranchId"), "Branch Guid", kGridText, all, 100, 1, true),
      column(g.Column("Id"), "Group Guid", kGridText, all, 100, 1, true),
      column(g.Column("Description"), T3, kGridText, true, 200, 1, true),
      column(r.Column("Id"), "Rule Guid", kGridText, all, 100, 1, true),
      column(r.Column("Status"), "", kGridNumber, all, 40, 4, false),
      column("RuleRuntimeStatus", "", kGridNumber, all, 40, 4, false),
      column("RuleRuntimeStatusImage", GetMessageText("IDS_RULE_RUNTIME_STATUS"), kGridImage, true, 40, 4, false,
             "RuleRuntimeStatus"),
      column(r.Column("Description"), GetMessageText("IDS_RULE_DESCRIPTION"), kGridText, true, 200, 1, true),
      column(r.Column("TargetItemCount"), GetMessageText("IDS_RULE_TARGET_ITEMS_COUNT"), kGridNumber, true, 40, 4, false),
      column("RuleCondDesc", GetMessageText("IDS_RULE_CONDITION"), kGridText, true, 250, 1, false),
      column("RuleActionDesc", GetMessageText("IDS_RULE_ACTION"), kGridText, true, 250, 1, false),
  };
  // The last column is the one stretched to fill the pane, and this keeps the action texts from
  // shrinking below 125 in a narrow one.
  columns.back().minWidth = 125;
  grid->SetColumns(std::move(columns));
  // Layout does nothing before this flag is set, so it must come after the toolbar, grid and
  // marker are made and before ShowChanged, which calls Layout.
  created_ = true;
  ShowChanged();
}

// The document holds a pointer to this observer, so the pane has to leave its list before it goes.
CExecRuleListPane::~CExecRuleListPane() {
  if (doc_) doc_->RemoveObserver(this);
}

// The pane observes one document at a time and does not own it. The old document must still exist
// when it is replaced. Nothing is reloaded here; the caller shows the pane or calls ActionUpdate
// afterwards.
void CExecRuleListPane::SetDocument(CCAMDoc* doc) {
  if (doc == doc_) return;
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
}

QAction* CExecRuleListPane::Action(int id) const {
  // Separators carry no data and read as id 0, so they match none of the button ids.
  for (QAction* a : tools_->actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

// The hint and object are ignored, so any notice leads to a full reload. Connected is tested here
// to stay silent without a database; ActionUpdate alone would open a message box at each change of
// the document.
void CExecRuleListPane::OnDocumentUpdate(CCAMDoc&, const void*, int, intptr_t) {
  // The list follows the piece while the pane is shown; its own run refreshes once at its end.
  if (isVisible() && !updating_ && Connected()) ActionUpdate();
}

// The table is emptied first, so a missing document, piece or suitable profile leaves an empty
// list rather than the rows of the previous piece.
void CExecRuleListPane::FillRuleTable() {
  table_.ClearRows();
  const QBar* bar = doc_ ? doc_->m_currentBar : nullptr;
  const auto* profile = bar ? dynamic_cast<const profiles::QProfile*>(bar->profile) : nullptr;
  if (!profile) return;
  const TornixDB_Rule::CRuleTextFormatter formatter = TornixDB_Rule::CRuleTextFormatter::ForGrids();
  TornixDB_RuleProc::CRuleDataLoader loader;
  loader.gateway = &TornixDB::ProgramGateway();
  loader.SetFilter(cpdata ? cpdata->CurrentBranchId : CMGuid{}, cpdata ? cpdata->MachineName : "",
                   profile->profileSeries, profile->profileCode);
  TornixDB_Rule::CExecRuleGroupList groups;
  loader.LoadExecRuleGroups(groups);
  const TornixDB_Enum::Translator translate = [](std::string_view key) { return GetMessageText(key); };
  for (const TornixDB_Rule::CExecRuleGroup* gr : groups)
    for (const TornixDB_Rule::CRule* ru : gr->rules) {
      BVT_Lib::CMDataRow* row = table_.CoreNewRow();
      // The rule's status goes in twice: the first copy is the stored state and stays as read, the
      // second only holds the place of the runtime state until ComputeRuntimeStates overwrites it.
      const DbValue cells[] = {BVT_Lib::DbValueToGuid(&gr->branchId), BVT_Lib::DbValueToGuid(&gr->groupId),
                               DbValue::Text(gr->description), BVT_Lib::DbValueToGuid(&ru->ruleId),
                               DbValue::Text(ru->description), DbValue::Int(ru->status), DbValue::Int(ru->status),
                               DbValue::Int(ru->targetItemCount),
                               DbValue::Text(TornixDB_Rule::ConditionToText(*ru, formatter, translate)),
                               DbValue::Text(TornixDB_Rule::ActionsToText(*ru, formatter, " | "))};
      for (int i = 0; i < 10; ++i) row->SetAt(i, cells[i]);
    }
}

// Works only from the stored column and skipped_, so it can run again after each change of skips.
// A rule stored as 1 (on) and skipped gets runtime 2 (off) and sets changed_; one stored as 2 and
// skipped stays 2 and changes nothing. One differing row is enough to set changed_.
void CExecRuleListPane::ComputeRuntimeStates() {
  changed_ = false;
  for (int row = 0; row < table_.RowCount(); ++row) {
    const DbValue idValue = table_.GetValue(kColRule, row);
    const CMGuid id = BVT_Lib::DBValue_ToGuid(&idValue, nullptr);
    const int stored = StateOf(table_.GetValue(kColStored, row));
    // Skipping switches off only the rules stored as on.
    const bool skipped = std::find(skipped_.begin(), skipped_.end(), id) != skipped_.end();
    const int runtime = stored == kRuleOn && skipped ? kRuleOff : stored;
    table_.SetValue(row, kColRuntime, DbValue::Int(runtime));
    if (runtime != stored) changed_ = true;
  }
}

// Finds the rule by the id text of the selected row instead of by row number, so the grid's rows
// need not match the table's order. Without a selected data row it returns false silently; id is
// written only on success.
bool CExecRuleListPane::GetSelectedRuleId(CMGuid& id) const {
  const int row = grid->GetFirstSelectedRow();
  if (!grid->IsDataRow(row)) return false;
  const std::string text = grid->GetTextMatrix_ByColName(row, RuleIdColumn());
  if (auto parsed = CMGuid::FromString(text)) {
    id = *parsed;
    return true;
  }
  Tell(platform::Format("Unable to retrieve rule id from grid: %s", text.c_str()));
  return false;
}

void CExecRuleListPane::RefreshGrid() {
  CMGuid selected;
  // The selection must be read before the rows are cleared. It is kept as a rule id because row
  // numbers can shift after a reload; if that rule is gone, the first data row is selected
  // instead.
  const bool had = GetSelectedRuleId(selected);
  grid->ClearDataRows();
  grid->LoadFromDataTable(table_);
  grid->StretchColumn(grid->GetLastDataCol());
  if (had) grid->SelectRow_ByColText(RuleIdColumn(), BVT_Lib::GuidToString(selected), true);
  if (!grid->HasSelectedDataRows()) grid->SelectRow(grid->GetFirstDataRow());
  grid->ShowCurrentCell();
}

void CExecRuleListPane::ShowChanged() {
  changedMarker->setVisible(changed_);
  if (QAction* save = Action(kDbSave)) save->setEnabled(changed_);
  Layout();
}

// For actions the user starts: tells them why nothing happens and returns false, so the caller can
// simply leave.
bool CExecRuleListPane::RequireConnected() const {
  if (!Connected()) Tell(GetMessageText("IDS_NOT_CONNECTED_DB"));
  return Connected();
}

void CExecRuleListPane::Reload() {
  FillRuleTable();
  ShowStates();
}

// The order matters: the grid copies the runtime column that ComputeRuntimeStates has just
// written, and ShowChanged reads the changed_ it has just set.
void CExecRuleListPane::ShowStates() {
  ComputeRuntimeStates();
  RefreshGrid();
  ShowChanged();
}

// Rebuilds the title along with the list. The number is the piece's zero-based place in the
// document, so the third piece gives "[2] - " followed by series and code; a current piece outside
// the list gives -1, and no piece leaves the brackets empty. The title is sent before the reload,
// so it names the piece even if reading the rules fails.
void CExecRuleListPane::ActionUpdate() {
  if (!RequireConnected()) return;
  Guarded("CExecRuleListPane::ActionUpdate", "Execution error: %s", [this] {
    std::string caption = GetMessageText("IDS_EXEC_RULE_LIST") + " (";
    if (const QBar* bar = doc_ ? doc_->m_currentBar : nullptr) {
      const auto at = std::find(doc_->m_vBar.begin(), doc_->m_vBar.end(), bar);
      caption += platform::Format("[%d] - ", at == doc_->m_vBar.end() ? -1 : static_cast<int>(at - doc_->m_vBar.begin()));
      if (const auto* p = dynamic_cast<const profiles::QProfile*>(bar->profile))
        caption += p->profileSeries + " / " + p->profileCode;
    }
    emit TitleChanged(ToQt(caption + ")"));
    Reload();
  });
}

// Reads the rules again but leaves skipped_ alone, so the user's skips are laid over the fresh
// stored states.
void CExecRuleListPane::Get() {
  if (!RequireConnected()) return;
  Guarded("CExecRuleListPane::Get", "Execution error: %s", [this] { Reload(); });
}

// The skip is recorded whatever the rule's stored state. For a rule not stored as on the shown
// state does not change, yet ActionApplyRules leaves the rule out.
void CExecRuleListPane::ActionToggleSkip() {
  Guarded("CExecRuleListPane::ActionToggleSkip", "Computing error: %s", [this] {
    CMGuid id;
    if (!GetSelectedRuleId(id)) return;
    const auto at = std::find(skipped_.begin(), skipped_.end(), id);
    if (at != skipped_.end()) skipped_.erase(at);
    else skipped_.push_back(id);
    ShowStates();
  });
}

// Walks the listed rows only; a skipped id that is no longer listed stays in skipped_. The
// searches before adding and erasing keep each id in skipped_ at most once.
void CExecRuleListPane::ActionSetSkipToAll(bool skip) {
  Guarded("CExecRuleListPane::ActionSetSkipToAll", "Execution error: %s", [this, skip] {
    for (int row = 0; row < table_.RowCount(); ++row) {
      const DbValue v = table_.GetValue(kColRule, row);
      const CMGuid id = BVT_Lib::DBValue_ToGuid(&v, nullptr);
      const auto at = std::find(skipped_.begin(), skipped_.end(), id);
      if (skip && at == skipped_.end()) skipped_.push_back(id);
      if (!skip && at != skipped_.end()) skipped_.erase(at);
    }
    ShowStates();
  });
}

void CExecRuleListPane::ActionApplyRules() {
  if (!doc_) return Tell("Unassigned document object");
  if (!doc_->m_currentBar) return Tell("Current bar not found");
  Guarded("CExecRuleListPane::ActionApplyRules", "Execution error: %s", [this] {
    // The listed rules, less the skipped ones, whatever their stored state.
    std::vector<CMGuid> ids;
    std::vector<std::string> texts;
    grid->GetTexts_ByColName(RuleIdColumn(), texts);
    for (const std::string& text : texts) {
      const CMGuid id = BVT_Lib::GuidFromString(text);
      // A rule listed in more than one row is passed on once, at the place of its first row.
      if (std::find(skipped_.begin(), skipped_.end(), id) == skipped_.end() &&
          std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
    }
    // Tested before the undo step is pushed, so a missing rules engine leaves no empty step
    // behind.
    const ApplyRulesHandler& apply = GetApplyRulesHandler();
    if (!apply) return Tell(GetMessageText("IDS_RULES_ENGINE_NOT_AVAILABLE"));
    doc_->PushUndo("ApplicaRegoleDB__ExecRuleList");
    // Applying rules changes the document, whose notices would reload the list in the middle of
    // the run. The flag makes OnDocumentUpdate ignore them, and Done clears it even when the
    // handler throws; otherwise the list would stop following the document.
    updating_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{updating_};
    apply(*doc_, *doc_->m_currentBar, ids);
  });
  // Runs after Guarded has returned, so the list is brought up to date after a failed run too,
  // which may have changed the piece partly.
  if (Connected() && isVisible()) ActionUpdate();
}

// Writes the runtime states that differ from the stored ones. They differ only for a skipped rule
// stored as on, so each change sent sets a rule to off: stored 1 with runtime 2 gives the rule's
// id with 2.
void CExecRuleListPane::ActionDBSave() {
  if (platform::Ui().MessageBox(GetMessageText("IDS_QST_SAVE_RULES_ON_DB"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  Guarded("CExecRuleListPane::ActionDBSave", "Computing error: %s", [this] {
    std::vector<TornixDB::RuleStateChange> changes;
    for (int row = 0; row < table_.RowCount(); ++row) {
      const int stored = StateOf(table_.GetValue(kColStored, row));
      const int runtime = StateOf(table_.GetValue(kColRuntime, row));
      if (stored == runtime) continue;
      const DbValue v = table_.GetValue(kColRule, row);
      changes.push_back({BVT_Lib::DBValue_ToGuid(&v, nullptr), runtime});
    }
    // All the states or none: a failed row leaves the database as it was.
    std::string error;
    const bool saved = TornixDB::SaveRuleStates(TornixDB::ProgramGateway(), changes, error);
    // The skips end here whether or not the save worked. After a success the reload reads the
    // rules back as off, so nothing counts as changed; after a failure they show as on again, and
    // the error is told over the restored list.
    skipped_.clear();
    Reload();
    if (!saved) Tell(error);
  });
}

// The row is in the grid's numbering, fixed rows included. Hidden and image columns give no tip.
std::string CExecRuleListPane::CellTip(int row, int column) const {
  if (!grid->IsDataCell(row, column)) return {};
  const CMGridColumn* def = grid->GetColumnDef(column);
  if (!def || def->hidden || def->kind == BVT_Lib_Controls::kGridImage) return {};
  std::string text = grid->TextMatrix(row, column);
  // The separator must match the one FillRuleTable passes to ActionsToText: "A | B" becomes A and
  // B on two lines.
  if (def->name == "RuleActionDesc")
    for (size_t at = text.find(" | "); at != std::string::npos; at = text.find(" | ", at + 1)) text.replace(at, 3, "\n");
  return text;
}

bool CExecRuleListPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = grid->indexAt(help->pos());
    const std::string tip = index.isValid() ? CellTip(index.row() + grid->FixedRows(), index.column()) : std::string();
    if (tip.empty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), ToQt(tip), grid, {}, -1);
    // The event counts as handled even without a tip, so the grid does not show one of its own.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Each showing starts without skips and with a fresh load, which replaces whatever an earlier
// showing left. Without a database the user gets the message from ActionUpdate.
void CExecRuleListPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  table_.ClearRows();
  skipped_.clear();
  ActionUpdate();
}

void CExecRuleListPane::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The skips last only while the pane stays shown.
  table_.ClearRows();
  skipped_.clear();
}

void CExecRuleListPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

// Puts the toolbar on top, the grid 3 pixels below it and the marker over the right end of the
// toolbar. In a pane lower than the toolbar the grid's height would be negative: 20 high with a
// bar of 30 gives -13, which is held at 0.
void CExecRuleListPane::Layout() {
  if (!created_) return;
  const int barHeight = tools_->sizeHint().height();
  tools_->setGeometry(0, 0, width(), barHeight);
  // Painting is held back so that the grid is not drawn between its new size and the stretching of
  // its last column.
  grid->setUpdatesEnabled(false);
  grid->setGeometry(0, barHeight + 3, width(), std::max(0, height() - barHeight - 3));
  grid->StretchColumn(grid->GetLastDataCol());
  grid->setUpdatesEnabled(true);
  const int markerHeight = grid->Rows() > 0 ? std::max(0, grid->horizontalHeader()->height() - 2) : changedMarker->sizeHint().height();
  const int markerWidth = changedMarker->sizeHint().width();
  changedMarker->setGeometry(width() - 3 - markerWidth, 0, markerWidth, std::max(markerHeight, changedMarker->sizeHint().height()));
  // The marker overlaps the toolbar and has to lie above it to be seen.
  changedMarker->raise();
}

void InstallExecRuleListPane(QMainWindow& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document) {
  // Needs a current piece, at least one piece of the document with cuts (not necessarily the
  // current one), no function in progress, and the rules database both enabled and connected.
  const auto enabled = [document] {
    const CCAMDoc* d = document();
    const bool cuts = d && std::any_of(d->m_vBar.begin(), d->m_vBar.end(), [](const QBar* b) { return !b->cuts.empty(); });
    return document::CommandState{d && d->m_currentBar && cuts && d->m_nFunction == FUNCTION_NONE && cpdata &&
                                  cpdata->RulesDbEnabled && Connected()};
  };
  QMainWindow* window = &frame;
  ribbon.Router().SetHandler(
      5201,
      [window, document, enabled] {
        CCAMDoc* d = document();
        // The conditions are tested again when the command runs, since the state may have changed
        // since the button was last updated.
        if (!d || !enabled().enabled) return;
        // The dock is found by its object name, so a second run reuses it instead of making
        // another.
        auto* dock = window->findChild<QDockWidget*>("execRuleListPane");
        if (!dock) {
          dock = new QDockWidget(QString(), window);
          dock->setObjectName("execRuleListPane");
          dock->setProperty("paneId", 1918);
          auto* pane = new CExecRuleListPane(dock);
          QObject::connect(pane, &CExecRuleListPane::TitleChanged, dock, &QDockWidget::setWindowTitle);
          dock->setWidget(pane);
          window->addDockWidget(Qt::BottomDockWidgetArea, dock);
          dock->setFloating(true);
          // Beside the parameter pane's place.
          dock->setGeometry(DefaultListPaneRect(*window, 1));
          // Hidden so that the show below sends a show event, which loads the list once the
          // document is set.
          dock->hide();
        }
        auto* pane = qobject_cast<CExecRuleListPane*>(dock->widget());
        pane->SetDocument(d);
        // A dock already visible gets no new show event, so the list has to be refreshed directly;
        // the user's skips survive this way.
        if (dock->isVisible()) pane->ActionUpdate();
        else dock->show();
      },
      enabled);
}

}  // namespace ui
