/*
 * Counts the pieces of a document and shows the totals in a two-column grid. The constructor makes
 * the grid and the exit button and defines the columns; each show event then calls ActionGet,
 * which counts afresh, builds a data table and loads it into the grid. The dialog holds the
 * document by a plain pointer, so the document must outlive it. The registration at the end ties
 * the dialog to a document command that opens it.
 */
#include "ui/doc_data_info_dlg.h"

// Before Open CASCADE's headers: see rule_list_dlg.cpp.
#include "rules/rule_exec_log.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/rules_controls.h"
#include "ui/rules_db_dialogs.h"
#include "ui/ui_helpers.h"

namespace ui {

using BVT_Lib::DbValue;

CDocDataInfoDlg::CDocDataInfoDlg(CCAMDoc* doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("docDataInfoDialog");
  setSizeGripEnabled(true);
  grid = new BVT_Lib_Controls::CMGrid(this);
  grid->setObjectName("docDataGrid");
  exit = new QPushButton(ToQt(GetMessageText("IDS_EXIT")), this);
  exit->setObjectName("exit");
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText("IDS_DOC_DATA_INFO")));
  BVT_Lib_Controls::CMGridColumn description, value;
  description.SetName("Description");
  description.width = 200;
  description.headerAlignment = 4;
  description.cellAlignment = 1;
  description.nullValue = DbValue::Text("<N>");
  value = description;
  value.name = value.dataMember = "Value";
  value.width = 50;
  value.cellAlignment = 4;
  grid->SetColumns({description, value});
  // resizeEvent does nothing before this point, as the button and grid it lays out may not exist
  // yet.
  created_ = true;
  resize(386, 194);
}

void CDocDataInfoDlg::ActionGet() {
  if (!doc_) {
    platform::Ui().MessageBox("Unassigned document object", "Tornix", platform::MB_OK);
    return;
  }
  try {
    const int total = static_cast<int>(doc_->m_vBar.size());
    int disabled = 0, withCuts = 0;
    for (int i = 0; i < total; ++i) {
      // The two counts are independent: a disabled piece with machinings is counted in both. With
      // 5 pieces, 2 of them disabled and 4 with cuts, the rows read 5, 3, 2, a blank, 4 and 1.
      if (doc_->IsBarDisabled(i)) ++disabled;
      if (!doc_->m_vBar[static_cast<size_t>(i)]->cuts.empty()) ++withCuts;
    }
    BVT_Lib::CMDataTable table;
    table.CoreAddColumn_Clone({"Description", BVT_Lib::kColText});
    table.CoreAddColumn_Clone({"Value", BVT_Lib::kColText});
    const std::pair<const char*, int> rows[] = {{"IDS_TOTAL_PIECES_COUNT", total},
                                                {"IDS_ENABLED_PIECES_COUNT", total - disabled},
                                                {"IDS_DISABLED_PIECES_COUNT", disabled},
                                                {nullptr, 0},
                                                {"IDS_WITH_CUT_PIECES_COUNT", withCuts},
                                                {"IDS_WITHOUT_CUT_PIECES_COUNT", total - withCuts}};
    // The entry with a null key becomes an empty row that parts the enabled counts from the
    // machining counts.
    for (const auto& [key, count] : rows) {
      BVT_Lib::CMDataRow* row = table.CoreNewRow();
      row->SetAt(0, DbValue::Text(key ? GetMessageText(key) : ""));
      row->SetAt(1, DbValue::Text(key ? std::to_string(count) : ""));
    }
    grid->ClearDataRows();
    grid->LoadFromDataTable(table);
    grid->StretchColumn(grid->GetLastDataCol());
    if (!grid->HasSelectedDataRows()) grid->SelectRow(grid->GetFirstDataRow());
    grid->ShowCurrentCell();
  } catch (const std::exception& e) {
    DebugTraceIfReady(FormatMsgLogLine("CDocDataInfoDlg::ActionGet: " +
                                       TornixDB_RuleProc::FormatErrorLocation(e.what(), "DocDataInfoDlg", __LINE__)) +
                      "\n");
    // An exception with an empty text is still reported, as Generic.
    platform::Ui().MessageBox(std::string("Execution error: ") + (*e.what() ? e.what() : "Generic"), "Tornix",
                              platform::MB_OK);
  }
}

void CDocDataInfoDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Never smaller than it first appeared.
  if (minimumSize().isEmpty() || minimumWidth() == 0) setMinimumSize(size());
  ActionGet();
}

void CDocDataInfoDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!created_) return;
  const QSize button = exit->sizeHint();
  // The button goes first because the grid's height comes from its top edge. At a height of 194
  // with a button 24 high, the button starts at 165 and the grid runs 150 down from 5, leaving 10
  // free between them.
  exit->setGeometry(width() - 5 - button.width(), height() - 5 - button.height(), button.width(), button.height());
  grid->setUpdatesEnabled(false);
  grid->setGeometry(5, 5, width() - 10, exit->y() - 10 - 5);
  grid->StretchColumn(grid->GetLastDataCol());
  grid->setUpdatesEnabled(true);
}

void RegisterDocDataInfoCommand() {
  // The command is enabled only while the document has a piece.
  document::AddCommandRows({{33037, "IDS_DOC_DATA_INFO",
                             [](CCAMDoc& doc) {
                               CDocDataInfoDlg dialog(&doc, DialogOwner());
                               RulesExecDialog(dialog);
                             },
                             [](const CCAMDoc& doc) { return document::CommandState{!doc.m_vBar.empty()}; }}});
}

}  // namespace ui
