/*
 * Collects the names and notations a formula may use, each with a translated description, and
 * shows them in a modal list. ParamFunctionRows builds the rows without any widget; the dialog's
 * constructor copies them into the list once. After that only the geometry changes: each resize
 * runs Layout, which places the button first and gives the list the room that is left.
 */
#include "ui/param_function_list_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "ui/controls/list_ctrl.h"

#include "core/messages.h"
#include "platform/text.h"
#include "core/settings.h"
#include "model/msolver.h"

namespace ui {

namespace {
// The program's 8-bit texts in the widgets and back.
QString Qs(std::string_view text) { return QString::fromStdString(platform::Cp1252ToUtf8(text)); }
[[maybe_unused]] std::string Std(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }
}  // namespace

// The 13 keywords come first, then the solver's functions, then the two length notations. With all
// 9 functions known to the solver that makes 13 + 9 + 2 = 24 rows.
std::vector<ParamFunctionRow> ParamFunctionRows() {
  struct Entry {
    const char* name;
    const char* key;
  };
  static const Entry keywords[] = {
      {"MIN", "IDS_MIN"},       {"MID", "IDS_MID"},       {"MAX", "IDS_MAX"},       {"WMIN", "IDS_WMIN"},
      {"WMID", "IDS_WMID"},     {"WMAX", "IDS_WMAX"},     {"HMIN", "IDS_HMIN"},     {"HMID", "IDS_HMID"},
      {"HMAX", "IDS_HMAX"},     {"ANG1SX", "IDS_ANG1SX"}, {"ANG1DX", "IDS_ANG1DX"}, {"ANG2SX", "IDS_ANG2SX"},
      {"ANG2DX", "IDS_ANG2DX"}};
  static const Entry functions[] = {{"ACOS", "IDS_ACOS"}, {"ASIN", "IDS_ASIN"}, {"ATAN", "IDS_ATAN"},
                                    {"COS", "IDS_COS"},   {"SIN", "IDS_SIN"},   {"TAN", "IDS_TAN"},
                                    {"PI", "IDS_PI"},     {"SQRT", "IDS_SQRT"}, {"ABS", "IDS_ABS"}};
  std::vector<ParamFunctionRow> rows;
  for (const Entry& k : keywords) rows.push_back({k.name, k.name, GetMessageText(k.key)});
  // In the order of the solver's function table.
  std::vector<std::string> names;
  MSolver::GetFunctionNames(names);
  // A function is listed only if the solver reports it and the table above describes it. SIN, for
  // example, becomes the id "SIN" with the written form "SIN( )". A new solver function needs an
  // entry in that table to appear.
  for (const std::string& f : names)
    for (const Entry& e : functions)
      if (f == e.name) rows.push_back({f, f + "( )", GetMessageText(e.key)});
  rows.push_back({"x\"", "x\"", GetMessageText("IDS_NOTATION_FOR_INCHES_INTO_FORMULA")});
  rows.push_back({"x'", "x'", GetMessageText("IDS_NOTATION_FOR_FEET_INTO_FORMULA")});
  return rows;
}

CCAMParamFunctionListDlg::CCAMParamFunctionListDlg(const std::string& iniPath, QWidget* parent) : QDialog(parent) {
  setObjectName("paramFunctionListDlg");
  setWindowTitle(Qs(GetMessageText("IDS_CAM_PARAM_FUNCTION_LIST")));
  resize(303 * 2, 304 * 2);
  auto* list = new CMListCtrl(this);
  list_ = list;
  list->setObjectName("paramFunctionList");
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  const char* titles[] = {"IDS_CAM_PARAM_FUNCTION_ID", "IDS_CAM_PARAM_FUNCTION", "IDS_CAM_PARAM_FUNCTION_DESC"};
  const int widths[] = {100, 150, 250};
  for (int c = 0; c < 3; ++c) list->InsertColumn(c, Qs(GetMessageText(titles[c])), widths[c]);
  const std::vector<ParamFunctionRow> rows = ParamFunctionRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    list->InsertRow(r, {Qs(rows[r].id), Qs(rows[r].written), Qs(rows[r].description)});
  if (!rows.empty()) list->SelectRow(0);
  // The flag is true unless the INI value is exactly 1; the fallback of 0 gives true as well.
  const ListColumnState id{0, kListEditText,
                           ReadIniInt(iniPath, "CAM_PARAM_FUNCTION_LIST_DLG", "SHOW_HIDED_COLUMNS", 0) != 1, false};
  list->SetColumnState(&id);
  list->ApplyColumnStates();
  list_->horizontalHeader()->setStretchLastSection(true);
  ok_ = new QPushButton(Qs(GetMessageText("IDS_OK")), this);
  ok_->setObjectName("ok");
  cancel_ = new QPushButton(Qs(GetMessageText("IDS_ANNULLA")), this);
  cancel_->hide();  // only OK closes the list
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Resize events are ignored until here because Layout needs both list_ and ok_. The direct call
  // then sets the first geometry.
  initialised_ = true;
  Layout();
}

void CCAMParamFunctionListDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (initialised_) Layout();
}

void CCAMParamFunctionListDlg::Layout() {
  const QSize button = ok_->sizeHint();
  // The button sits 5 pixels from the right and bottom edges. In a 606 x 608 dialog with an 80 x
  // 24 button it lands at (521, 579), and the list gets a height of 579 - 15 = 564, which leaves a
  // gap of 10 between them.
  ok_->setGeometry(width() - 5 - button.width(), height() - 5 - button.height(), button.width(), button.height());
  list_->setGeometry(5, 5, width() - 10, ok_->y() - 10 - 5);
}

}  // namespace ui
