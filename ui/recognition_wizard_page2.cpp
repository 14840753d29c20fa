// The recognition wizard's second page: the grid of what was found, one row per machining with
// its name, tool, size, position, angles and depth, and the reference its X is measured from;
// the commands that delete, keep or turn over the selected rows.
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "document/doc_services.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qcut_names.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "ui/machining_grid_model.h"
#include "ui/recognition_wizard.h"
#include "ui/recognition_wizard_found_view.h"
#include "ui/recognition_wizard_widgets.h"
#include "ui/view3d_modes.h"

namespace ui {

using wizard_detail::Button;
using wizard_detail::Text;

namespace {

// A twip is 1/1440 of an inch, so at 96 dots per inch one pixel is 1440 / 96 = 15 twips.
constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
// The document's hints of one object joining or leaving its selection.
constexpr int kHintSelected = 1, kHintDeselected = 2;
constexpr int kPickedShape = 8;  // a pick of the 3D view that found a whole shape
// Widths in twips, in the order of the column constants; each is used only where the INI has no
// WIDTH_COL entry for that column. The division to pixels drops the remainder: 300 gives 20 pixels
// and 1000 gives 66.
constexpr int kDefaultWidths[CFeatureRecognitionWizard::kColumnCount] = {300, 1000, 700, 600, 800, 700,
                                                                         700, 500,  500, 600, 300, 700};

// Grid texts are in the program's single-byte code page (the degree sign).
QString Cell(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// Shortens a translated word to fit a narrow column heading. A text of fewer than four characters
// comes back whole, and an empty one stays empty.
std::string FirstFour(const char* key) { return GetMessageText(key).substr(0, 4); }

}  // namespace

// Builds the widgets and their connections only; the rows come later from FillGrid, when
// ActivateResults runs. The grid is read-only and selects whole rows, because a row stands for one
// machining and the commands work on row numbers.
QWidget* CFeatureRecognitionWizard::BuildPage2() {
  auto* page = new QWidget(this);
  page->setObjectName("Page2");
  auto* l = new QVBoxLayout(page);
  grid_ = new QTableWidget(0, kColumnCount, page);
  grid_->setObjectName("Results");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  // The widths the user's program INI gives, in twips.
  const std::string ini = cpdata ? cpdata->IniPath : std::string();
  // The INI key is the column's number, WIDTH_COL0 for the first, so inserting a column shifts the
  // widths a user has already stored to other columns.
  for (int c = 0; c < kColumnCount; ++c)
    grid_->setColumnWidth(c, platform::IniReadInt(ini, "RecognitionGrid", "WIDTH_COL" + std::to_string(c), kDefaultWidths[c]) /
                                 kTwipsPerPixel);
  l->addWidget(grid_);
  // The signal comes for selections made by code as well as by the user. The functions that change
  // the grid themselves therefore raise fillingGrid_, which makes RowsSelected return at once.
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { RowsSelected(); });
  auto* row = new QHBoxLayout;
  QPushButton* del = Button(page, "Delete", "IDS_DELETE_SELECTED");
  QPushButton* leave = Button(page, "LeaveSelected", "IDS_LEAVE_SELECTED");
  QPushButton* reverse = Button(page, "Reverse", "IDS_REVERSE");
  QPushButton* toMin = Button(page, "AllToMin", "IDS_REF_ALL_TO_GUIDE_AT_MIN");
  QPushButton* toMax = Button(page, "AllToMax", "IDS_REF_ALL_TO_GUIDE_AT_MAX");
  guideX_ = new QLineEdit("0", page);
  guideX_->setObjectName("GuidePosition");
  // The guide position counts once a row is referred to a guide at X.
  guideX_->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{del, leave, reverse, toMin, toMax}) row->addWidget(w);
  row->addWidget(new QLabel(Text("IDS_X_GUIDE_POS"), page));
  row->addWidget(guideX_);
  l->addLayout(row);
  connect(del, &QPushButton::clicked, this, &CFeatureRecognitionWizard::DeleteSelectedRows);
  connect(leave, &QPushButton::clicked, this, &CFeatureRecognitionWizard::LeaveSelectedRows);
  connect(reverse, &QPushButton::clicked, this, &CFeatureRecognitionWizard::ReverseSelectedRows);
  connect(toMin, &QPushButton::clicked, this, [this] { ReferAll(kMin); });
  connect(toMax, &QPushButton::clicked, this, [this] { ReferAll(kMax); });
  return page;
}

// Called when the page comes up. Making the found machinings pickable and registering the wizard
// as pick target go together: a pick then arrives at ResultsPick, which looks its machining up
// among the rows FillGrid has made. LeaveResults undoes both.
void CFeatureRecognitionWizard::ActivateResults() {
  // Picks of the 3D view come to this page while it is up; the found machinings can be picked.
  view3d::AppPickTargets().wizard = this;
  foundView_->SetPickable(true);
  FillGrid();
  // The guide position starts in the middle of the piece each time the page comes up: a length of
  // 3000 proposes 1500.
  if (PieceAlive()) guideX_->setText(QString::fromStdString(platform::FormatFixed(bar_->length / 2, 6)));
}

// Collects the results again and rewrites the whole grid from them. Row r shows found_[r] and its
// reference is references_[r], so both lists must have the same length and order once CollectFound
// returns. Every command that changes either list calls this afterwards to bring the rows back in
// step.
void CFeatureRecognitionWizard::FillGrid() {
  // Changing the row count can change the selection, and RowsSelected would then overwrite the
  // document's selection with a half-filled grid. The old value is kept and put back, not simply
  // cleared, so that a call from inside another guarded step does not lift that guard early.
  const bool filling = std::exchange(fillingGrid_, true);
  CollectFound();
  const GridOptions o = GridOptionsOf(doc_);
  auto length = [&o](double v) { return MachiningGridModel::LengthText(v, o); };
  std::string headers[kColumnCount];
  headers[kColTool] = FirstFour("IDS_UTENSILE");
  headers[kColV1] = "V1";
  headers[kColX] = "X";
  headers[kColW] = "W";
  headers[kColH] = "H";
  headers[kColB] = "B";
  // Without the C axis option the column stays in place with an empty heading and empty cells, so
  // the column numbers are the same in both cases.
  if (o.enableC) headers[kColC] = "C";
  headers[kColDepth] = "Prof";
  headers[kColStep] = FirstFour("IDS_STEP");
  headers[kColRef] = GetMessageText("IDS_REF");
  QStringList labels;
  for (const std::string& h : headers) labels << Cell(h);
  grid_->setHorizontalHeaderLabels(labels);
  grid_->setRowCount(static_cast<int>(found_.size()));
  // The position of a text in this list is the value stored in references_: the blank is 0, then
  // minimum, X and maximum. The order must match the values of Reference, since the combo box
  // index is written and read without conversion.
  const QStringList refs{QString(), Cell(GetMessageText("IDS_MIN")), "X", Cell(GetMessageText("IDS_MAX"))};
  for (size_t r = 0; r < found_.size(); ++r) {
    const QCut& c = *found_[r];
    std::string cells[kColumnCount];
    cells[kColRow] = std::to_string(r + 1);
    cells[kColName] = GetKindName(c);
    // The first tool stands for the machining; the cell is blank when it has no tool or is flagged
    // as needing none.
    if (c.toolCount > 0 && !c.noToolFlag) cells[kColTool] = c.tools[0].name;
    if (c.Lav.kind != 0 && c.Lav.valueCount > 0) cells[kColV1] = length(c.Lav.values[0]);
    // The three position cells come from two different points: X from the absolute one, W and H
    // from the base one, where W shows its z and H its y. A point that can't be worked out leaves
    // its cells blank and the row still appears.
    if (const auto p = c.NewAbsolutePnt3d()) cells[kColX] = length(p->x);
    if (const auto p = c.NewBasePnt3d()) {
      cells[kColW] = length(p->z);
      cells[kColH] = length(p->y);
    }
    // The angle is shown as a deviation from 90 degrees: an alpha of 90 reads 0 and an alpha of 45
    // reads -45.
    cells[kColB] = MachiningGridModel::AngleText(c.alpha - 90, o);
    if (o.enableC) cells[kColC] = MachiningGridModel::AngleText(c.beta, o);
    // Depth is the start minus the end of the depth range, so a machining from 0 down to -10 shows
    // 10.
    cells[kColDepth] = length(c.depthRepeat.start.EvaluateValue() - c.depthRepeat.endV.EvaluateValue());
    const int row = static_cast<int>(r);
    // The loop stops before the reference column, whose cell holds a combo box instead of an item.
    for (int col = 0; col < kColRef; ++col) {
      auto* item = new QTableWidgetItem(Cell(cells[col]));
      if (col == kColX || col == kColW || col == kColH) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, col, item);
    }
    auto* combo = new QComboBox(grid_);
    combo->addItems(refs);
    // The index is set before the signal is connected, so filling the grid doesn't count as a
    // choice by the user and doesn't enable the guide position.
    combo->setCurrentIndex(references_[r]);
    // The handler keeps the row number, not the machining. The size test covers a combo box whose
    // row has no entry in references_ any more after the list has become shorter.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, row](int kind) {
      if (row >= static_cast<int>(references_.size())) return;
      references_[static_cast<size_t>(row)] = kind;
      if (kind == kAtX) guideX_->setEnabled(true);
    });
    grid_->setCellWidget(row, kColRef, combo);
  }
  // The flag is put back first; ShowDocumentSelection raises it again for its own change, then
  // marks the rows whose machinings the document still has selected.
  fillingGrid_ = filling;
  ShowDocumentSelection();
}

// Carries the grid's selection to the document; ShowDocumentSelection goes the other way. It does
// nothing while code changes the grid, after the wizard has ended or on another page, as the rows
// don't then speak for the user.
void CFeatureRecognitionWizard::RowsSelected() {
  if (fillingGrid_ || ended_ || Page() != kResultsPage) return;
  // The views first drop what they had selected and then hear of each object in turn. The wizard
  // passes itself as sender so that OnDocumentUpdate ignores these hints and doesn't write the
  // selection back into the grid.
  doc_.UpdateAllViewsEx(this, document::kHintSelectionEmpty);
  doc_.m_selection.clear();
  for (int r : SelectedRows()) doc_.m_selection.push_back(found_[static_cast<size_t>(r)]);
  // SelectedRows is in ascending order, so the current object is the one in the topmost selected
  // row, not the one clicked last.
  doc_.m_pSelectedObject = doc_.m_selection.empty() ? nullptr : doc_.m_selection.front();
  for (CyberSpace* o : doc_.m_selection) doc_.UpdateAllViewsEx(this, kHintSelected, o->id);
  ShowFound();
}

void CFeatureRecognitionWizard::ShowDocumentSelection() {
  const auto& sel = doc_.m_selection;
  QItemSelection rows;
  // The grid and found_ can differ in length between a change of the results and the next
  // FillGrid; only rows present in both are compared.
  const int count = std::min(grid_->rowCount(), static_cast<int>(found_.size()));
  for (int r = 0; r < count; ++r)
    if (std::find(sel.begin(), sel.end(), static_cast<CyberSpace*>(found_[static_cast<size_t>(r)])) != sel.end())
      rows.select(grid_->model()->index(r, 0), grid_->model()->index(r, kColumnCount - 1));
  const bool filling = std::exchange(fillingGrid_, true);
  // An empty set of rows clears the grid's selection, which is right when the document has none of
  // these machinings selected.
  grid_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  fillingGrid_ = filling;
  ShowFound();
}

void CFeatureRecognitionWizard::ShowFound() {
  if (!foundView_) return;
  // Looked up afresh: the document may tell of a change before the wizard collected it.
  const std::vector<QCut*> found = NewCuts();
  std::vector<const QCut*> selected;
  // Selected objects are compared by address only, and the cast to QCut is sound because the same
  // pointer was just found among the machinings. Selected objects of other kinds are passed over.
  for (const CyberSpace* o : doc_.m_selection)
    if (std::find(found.begin(), found.end(), o) != found.end()) selected.push_back(static_cast<const QCut*>(o));
  foundView_->Show(found, selected);
}

// Follows changes made elsewhere. A selection hint updates the rows on the results page and just
// the 3D drawing on the other pages. The commands here send their final hint with no sender, so it
// reaches this function too and redraws the found machinings.
void CFeatureRecognitionWizard::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t) {
  if (sender == this || ended_) return;
  if (hint == kHintSelected || hint == kHintDeselected || hint == document::kHintSelectionEmpty) {
    if (Page() == kResultsPage) ShowDocumentSelection();
    else ShowFound();
  } else if (hint == document::kHintAll || hint == document::kHintPiecesLoaded) {
    // The view may show the piece again after this: the found machinings come back after it.
    QTimer::singleShot(0, this, [this] {
      if (!ended_) ShowFound();
    });
  }
}

// Turns a pick in the 3D view into a row selection. The document isn't touched here: changing the
// grid's selection fires RowsSelected, which passes it on. A pick that isn't a found machining
// with a row clears the selection.
void CFeatureRecognitionWizard::ResultsPick(int wParam) {
  const QCut* picked = wParam == kPickedShape ? foundView_->MachiningOf(view3d::AppPickTargets().picked) : nullptr;
  const auto at = std::find(found_.begin(), found_.end(), picked);
  if (!picked || at == found_.end() || at - found_.begin() >= grid_->rowCount()) {
    grid_->clearSelection();
    return;
  }
  const QModelIndex index = grid_->model()->index(static_cast<int>(at - found_.begin()), 0);
  grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->scrollTo(index);
}

void CFeatureRecognitionWizard::LeaveResults() {
  // The target is released only if it is still this wizard and no other picking mode of the wizard
  // is running, which would go on needing the picks.
  if (view3d::AppPickTargets().wizard == this && mode_ == kIdle) view3d::AppPickTargets().wizard = nullptr;
  if (foundView_) foundView_->SetPickable(false);
  // Only this page selects found machinings: elsewhere they could go while still selected.
  auto& sel = doc_.m_selection;
  const size_t before = sel.size();
  // Only found machinings leave the selection. With five objects selected, three of them found,
  // the other two stay and the first of them becomes the current object.
  sel.erase(std::remove_if(sel.begin(), sel.end(),
                           [this](CyberSpace* o) { return std::find(found_.begin(), found_.end(), o) != found_.end(); }),
            sel.end());
  // The views are told only when something was really removed, again by clearing first and then
  // naming each object that remains.
  if (sel.size() != before) {
    doc_.m_pSelectedObject = sel.empty() ? nullptr : sel.front();
    doc_.UpdateAllViewsEx(this, document::kHintSelectionEmpty);
    for (CyberSpace* o : sel) doc_.UpdateAllViewsEx(this, kHintSelected, o->id);
  }
  ShowFound();
}

// Gives the rows in ascending order, whatever order the user selected them in, and only those that
// have an entry in found_. Callers can therefore index found_ with the numbers directly.
std::vector<int> CFeatureRecognitionWizard::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows())
    if (i.row() >= 0 && i.row() < static_cast<int>(found_.size())) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CFeatureRecognitionWizard::DeleteSelectedRows() {
  std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  BeginStep();
  // The highest row goes first so that the remaining numbers stay valid. For rows 1 and 3, erasing
  // 3 leaves 1 where it was; erasing 1 first would move the other to 2.
  std::reverse(rows.begin(), rows.end());
  for (int r : rows) {
    QCut* cut = found_[static_cast<size_t>(r)];
    // Forget takes the machining while it still exists, so it must come before the delete. Both
    // lists then lose the same position and stay parallel.
    Forget(cut);
    delete cut;
    found_.erase(found_.begin() + r);
    references_.erase(references_.begin() + r);
  }
  EndStep();
  FillGrid();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatureRecognitionWizard::LeaveSelectedRows() {
  BeginStep();
  const std::vector<int> keep = SelectedRows();
  std::vector<QCut*> kept;
  std::vector<int> refs;
  // Kept machinings and their references are copied side by side into new lists, so the order is
  // kept and each stays with its own reference: keeping rows 1 and 3 of A, B, C, D leaves B and D.
  for (size_t r = 0; r < found_.size(); ++r) {
    QCut* cut = found_[r];
    if (std::find(keep.begin(), keep.end(), static_cast<int>(r)) != keep.end()) {
      kept.push_back(cut);
      refs.push_back(references_[r]);
      continue;
    }
    Forget(cut);
    delete cut;
  }
  // Until here found_ still has the addresses of deleted machinings; it is replaced before EndStep
  // and FillGrid run.
  found_ = std::move(kept);
  references_ = std::move(refs);
  EndStep();
  FillGrid();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatureRecognitionWizard::ReverseSelectedRows() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty() || !doc_.services) return;
  BeginStep();
  for (int r : rows) {
    // The machining is changed in place and keeps its address, so found_ needs no update, but the
    // shape drawn for it is out of date and is built again.
    doc_.services->ReverseCutSide(doc_, *found_[static_cast<size_t>(r)]);
    foundView_->Rebuild(found_[static_cast<size_t>(r)]);
  }
  EndStep(true);
  // The rows stay where they were, with the values of the turned machinings.
  FillGrid();
  // Each row is added to the selection without clearing it, so the earlier ones stay selected.
  // RowsSelected passes any change on to the document.
  for (int r : rows)
    grid_->selectionModel()->select(grid_->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatureRecognitionWizard::ReferAll(Reference kind) {
  // Rows referred otherwise are changed only when the user agrees.
  const bool others = std::any_of(references_.begin(), references_.end(),
                                  [kind](int r) { return kind == kMin ? r > kMin : r < kMax; });
  if (others && platform::Ui().MessageBox(GetMessageText(kind == kMin ? "IDS_CONFIRM_TO_MIN" : "IDS_CONFIRM_TO_MAX"), "Tornix",
                                          platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
    return;
  // The references are written directly and the combo boxes get them when FillGrid makes them
  // again, so their change handlers don't run for this.
  for (int& r : references_) r = kind;
  FillGrid();
}

}  // namespace ui
