/*
 * Shows the rows of a grid model in a Qt table and keeps the marked rows in step with the
 * document's selection. A document notice, an edit, a double click or a header click works on the
 * model first; ShowRows then refills the cells and ShowSelection marks the rows again by machining
 * id. A row chosen in the table goes back through SelectRowInDocument, which names the pane as
 * sender so that UpdateGrid can skip the echo. The filling_ flag is raised while code changes the
 * table, so the resize, selection and edit handlers can tell this from the user's work.
 */
#include "ui/machining_grid_pane.h"


#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <cstdlib>

#include "core/messages.h"

#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "ui/doc_tree_pane.h"
#include "ui/ribbon_icons.h"

namespace ui {

namespace {
// Widths are in twips and become whole pixels by integer division: 300 gives 20 pixels, 1100 gives
// 73.
const int kDefaultWidths[kGridColumns] = {300, 240, 300, 1100, 270, 500, 550, 2000, 1000, 1000, 700, 700, 700,
                                          500, 600, 600, 600, 600, 700, 400, 400, 600, 600, 700, 650, 650};
constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
// Cells of these columns are drawn greyed for a disabled machining.
bool GreysWhenDisabled(int c) { return c == kColName || (c >= kColB && c <= kColSubGroup) || c == kColLinks; }

// The kind pictures, by picture index: the picture of the command that places such a machining;
// indices 17 to 33 are the same kinds disabled.
QIcon KindPicture(int index) {
  // The position in this table is the kind number the model stores as text, so reordering it
  // changes the picture of existing kinds.
  static const int kCommands[17] = {32800, 34043, 34044, 33042, 32788, 32789, 32790, 32791, 32792,
                                    32795, 32793, 32822, 32882, 32890, 32931, 32799, 32878};
  // Index 20, for example, is kind 3 (command 33042) and, being 17 or more, takes the disabled
  // look.
  const int kind = index % 17;
  const QIcon icon = RibbonIcon(kCommands[kind], 60 + kind, kind, QString::number(kind));
  if (index < 17) return icon;
  return QIcon(icon.pixmap(16, 16, QIcon::Disabled));
}

// The side pictures: a profile section with the machined face marked (0 top, 1 bottom, 3 and 4
// the long sides, 5 and 6 the ends; 2 the face of a bar without section).
QIcon SidePicture(int index) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(96, 96, 96), 1));
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(QRectF(3.5, 3.5, 9, 9));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 40));
  switch (index) {
    case 0: p.drawRect(QRectF(2, 1, 12, 3)); break;
    case 1: p.drawRect(QRectF(2, 12, 12, 3)); break;
    case 3: p.drawRect(QRectF(1, 2, 3, 12)); break;
    case 4: p.drawRect(QRectF(12, 2, 3, 12)); break;
    case 5: p.drawEllipse(QRectF(5.5, 5.5, 5, 5)); break;
    case 6:
      p.setPen(QPen(QColor(200, 40, 40), 2));
      p.drawLine(QPointF(5, 5), QPointF(11, 11));
      p.drawLine(QPointF(11, 5), QPointF(5, 11));
      break;
    default: p.drawRect(QRectF(5.5, 5.5, 5, 5)); break;
  }
  return QIcon(pm);
}

// A picture column shows its picture instead of the index the model keeps.
QIcon CellPicture(int column, const std::string& text) {
  // An empty cell has no picture. It must be caught here because atoi would turn it into 0, which
  // is a valid index.
  if (text.empty()) return {};
  const int index = std::atoi(text.c_str());
  // Pixmaps need a running QApplication, so these lists cannot be built at static initialisation.
  static std::vector<QIcon> kinds, sides;  // made once, on the first row shown
  if (kinds.empty())
    for (int i = 0; i < 34; ++i) kinds.push_back(KindPicture(i));
  if (sides.empty())
    for (int i = 0; i < 7; ++i) sides.push_back(SidePicture(i));
  const std::vector<QIcon>& list = column == kColKind ? kinds : sides;
  // An index outside the list gives an empty icon: 34 for a kind or 7 for a side is already too
  // high.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : QIcon();
}
}  // namespace

CCAMGridPane::CCAMGridPane(QWidget* parent) : QTableWidget(parent) {
  setObjectName("CCAMGridPane");
  setColumnCount(kGridColumns);
  verticalHeader()->hide();
  for (int c = 0; c < kGridColumns; ++c) setColumnWidth(c, kDefaultWidths[c] / kTwipsPerPixel);
  // The width is saved in twips again, so a dragged column is stored as a multiple of 15: 73
  // pixels become 1095. Nothing is written while the code sets widths or before LoadSettings has
  // supplied a path.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!filling_ && !iniPath_.empty())
      WriteIniInt(iniPath_, "Grid", "WIDTH_COL" + std::to_string(column), width * kTwipsPerPixel);
  });
  SetEditingEnabled(true);
  connect(this, &QTableWidget::cellChanged, this, &CCAMGridPane::OnCellChanged);
  // Marks set by ShowRows or ShowSelection must not travel back to the document, or showing its
  // selection would replace that selection.
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!filling_) SelectRowInDocument(currentRow());
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QMenu* menu = MakeContextMenu(this)) {
      // popup returns at once, so the menu cannot be deleted here; it frees itself when it closes.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(viewport()->mapToGlobal(at));
    }
  });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    // The model decides whether the double click meant something in this column; the table is
    // refilled only if it says so.
    if (doc_ && doc_->m_currentBar && model_.DoubleClick(*doc_, row, column)) {
      ShowRows();
      ShowSelection();
    }
  });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    SortByColumn(column, (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
  });
}

// Leaving the observer list here keeps the document from notifying a destroyed pane.
CCAMGridPane::~CCAMGridPane() { SetDocument(nullptr); }

// The old document is left before the new one is joined, so the pane observes one document at a
// time. The null sender makes UpdateGrid treat the call as foreign and rebuild.
void CCAMGridPane::SetDocument(CCAMDoc* doc) {
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
  UpdateGrid(nullptr, document::kHintAll);
}

void CCAMGridPane::LoadSettings(const std::string& iniPath) {
  iniPath_ = iniPath;
  // setColumnWidth fires sectionResized, which would write each loaded width straight back to the
  // INI, rounded to whole pixels.
  filling_ = true;
  for (int c = 0; c < kGridColumns; ++c) {
    const std::string key = "WIDTH_COL" + std::to_string(c);
    setColumnWidth(c, ReadIniInt(iniPath_, "Grid", key, kDefaultWidths[c]) / kTwipsPerPixel);
  }
  filling_ = false;
  // Without the key the value is 0, so loading settings turns off the editing that the constructor
  // switched on.
  SetEditingEnabled(ReadIniInt(iniPath_, "GENERAL", "ENABLE_GRID_EDITING", 0) == 1);
}

// Switches between single cells with editors and whole rows with multiple selection. The editable
// flag of the items is set in ShowRows, so rows already in the table take the new mode at the next
// fill.
void CCAMGridPane::SetEditingEnabled(bool enabled) {
  editing_ = enabled;
  setSelectionBehavior(enabled ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  setSelectionMode(enabled ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  setEditTriggers(enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

void CCAMGridPane::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t) { UpdateGrid(sender, hint); }

void CCAMGridPane::UpdateGrid(const void* sender, int hint) {
  // Without a document or a current bar the table is emptied, whoever sent the notice. The flag
  // covers the selection change that removing rows can cause.
  if (!doc_ || !doc_->m_currentBar) {
    filling_ = true;
    setRowCount(0);
    filling_ = false;
    return;
  }
  setEnabled(doc_->m_nFunction != FUNCTION_LAV);
  // The pane's own notices stop here, because the methods that send them refresh the table
  // themselves or start from a row already marked. The enabled state above is still brought up to
  // date.
  if (sender == this) return;
  switch (hint) {
    case document::kHintAll:
    case document::kHintObjectAdded:
      model_.Rebuild(*doc_);
      ShowRows();
      ShowSelection();
      break;
    case 1:
    case 2:
      ShowSelection();
      break;
    case document::kHintObjectChanged: {
      // A change notice is taken to concern the selected cuts, so only their ids go to the model;
      // other object types in the selection have no row here.
      std::vector<int> ids;
      for (const CyberSpace* o : doc_->m_selection)
        if (o->GetType() == OT_QCUT) ids.push_back(o->id);
      model_.Refresh(*doc_, ids);
      ShowRows();
      break;
    }
    case document::kHintSelectionEmpty:
      filling_ = true;
      clearSelection();
      filling_ = false;
      break;
    default:
      break;
  }
}

void CCAMGridPane::ShowRows() {
  filling_ = true;
  setUpdatesEnabled(false);
  const auto headers = model_.Headers();
  QStringList labels;
  for (const auto& h : headers) labels << QString::fromLatin1(h.c_str());
  setHorizontalHeaderLabels(labels);
  // The links column's header is the link picture.
  horizontalHeaderItem(kColLinks)->setIcon(RibbonIcon(33014, 51, 51, QString()));
  const auto& rows = model_.Rows();
  // Existing items survive a change of the row count, so the loop below reuses them and must reset
  // every property that depends on the row.
  setRowCount(static_cast<int>(rows.size()));
  // The cells are filled with the table's model quiet and shown at once after: a signal per
  // cell and value would make a fill grow faster than its rows.
  QAbstractItemModel* cells = model();
  const bool wasQuiet = cells->blockSignals(true);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      QTableWidgetItem* it = item(r, c);
      if (!it) {
        it = new QTableWidgetItem;
        setItem(r, c, it);
      }
      const std::string& cell = rows[r].cells[c];
      if (c == kColKind || c == kColSide) {
        it->setIcon(CellPicture(c, cell));
        it->setText(QString());
      } else if (c == kColCheck) {
        it->setData(Qt::CheckStateRole, cell == "1" ? Qt::Checked : Qt::Unchecked);
        it->setText(QString());
      } else {
        it->setText(QString::fromLatin1(cell.c_str()));
      }
      // The machining id travels with each cell, since the row number changes with sorting.
      it->setData(Qt::UserRole, rows[r].id);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (editing_) flags |= Qt::ItemIsEditable;
      it->setFlags(flags);
      // Black is set explicitly because a reused item may still be grey from the row it showed
      // before.
      it->setForeground(rows[r].disabled && GreysWhenDisabled(c) ? QColor(192, 192, 192) : QColor(Qt::black));
      if (c == kColX) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == kColSteps || c == kColTools || c == kColGroup || c == kColSubGroup || c == kColLinks)
        it->setTextAlignment(Qt::AlignCenter);
      if (c == kColCheck)
        it->setBackground(doc_ && doc_->m_bCheckProcedure ? QColor(255, 255, 255) : QColor(223, 223, 223));
    }
  }
  cells->blockSignals(wasQuiet);
  // The view heard nothing while the signals were blocked, so one notice covers the whole table.
  // With no rows the bottom right index would be invalid. filling_ is still up, so no edit is read
  // from it.
  if (!rows.empty()) emit cells->dataChanged(cells->index(0, 0), cells->index(rowCount() - 1, kGridColumns - 1));
  setUpdatesEnabled(true);
  filling_ = false;
}

void CCAMGridPane::ShowSelection() {
  if (!doc_) return;
  filling_ = true;
  clearSelection();
  int first = -1;
  for (const CyberSpace* o : doc_->m_selection) {
    if (o->GetType() != OT_QCUT) continue;
    // Rows are found by id, so the marks follow their machinings after a sort or rebuild. A cut
    // without a row is passed over.
    const int r = model_.RowOfId(o->id);
    if (r < 0) continue;
    if (editing_)
      setCurrentCell(r, currentColumn() < 0 ? 0 : currentColumn(), QItemSelectionModel::Select);
    else
      selectRow(r);
    if (first < 0) first = r;
  }
  if (first >= 0) {
    scrollToItem(item(first, 0));
    // The current row moves to the first selected one without touching the marks. MakeContextMenu
    // and the selection handler go by the current row.
    if (!editing_) setCurrentCell(first, 0, QItemSelectionModel::NoUpdate);
  }
  filling_ = false;
}

std::vector<int> CCAMGridPane::MarkedIds() const {
  std::vector<int> ids;
  const auto& rows = model_.Rows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    bool marked = false;
    // One selected cell is enough to mark its row, which covers cell mode and row mode alike. Each
    // row adds its id once, in table order.
    for (int c = 0; c < kGridColumns && !marked; ++c)
      if (const QTableWidgetItem* it = item(r, c); it && it->isSelected()) marked = true;
    if (marked) ids.push_back(rows[r].id);
  }
  return ids;
}

void CCAMGridPane::SelectRowInDocument(int row) {
  if (!doc_ || !doc_->m_currentBar || doc_->m_nFunction == 36 || row < 0) return;
  // The order matters: other views drop their marks, then the list is emptied and refilled, then
  // they are told of the new cut. A row without a cut leaves the document's selection empty.
  doc_->UpdateAllViewsEx(this, document::kHintSelectionEmpty);
  doc_->m_selection.clear();
  if (QCut* cut = model_.CutOfRow(*doc_, row)) {
    doc_->m_selection.push_back(cut);
    doc_->UpdateAllViewsEx(this, 1, cut->id);
  }
}

bool CCAMGridPane::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!editing_ || !doc_ || !index.isValid()) return QTableWidget::edit(index, trigger, event);
  if (trigger & (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                 QAbstractItemView::AnyKeyPressed)) {
    std::string start;
    // A refusal by the model stops the editor from opening. Otherwise it may supply a start text
    // that differs from the one displayed, and this is put into the cell first because the editor
    // takes its text from there.
    if (!model_.CanEdit(*doc_, index.row(), index.column(), start)) return false;
    if (!start.empty()) {
      filling_ = true;
      item(index.row(), index.column())->setText(QString::fromLatin1(start.c_str()));
      filling_ = false;
    }
  }
  return QTableWidget::edit(index, trigger, event);
}

void CCAMGridPane::OnCellChanged(int row, int column) {
  if (filling_ || !doc_) return;
  // Latin-1 in both directions: ShowRows decodes the model's strings the same way.
  const std::string text = item(row, column)->text().toLatin1().toStdString();
  ApplyCellText(row, column, text);
}

// Needs an attached document. The table is refilled whatever the outcome, so a rejected text gives
// way to the value the model holds.
EditOutcome CCAMGridPane::ApplyCellText(int row, int column, const std::string& text) {
  const EditOutcome out = model_.ApplyEdit(*doc_, row, column, text, this);
  ShowRows();
  ShowSelection();
  return out;
}

QMenu* CCAMGridPane::MakeContextMenu(QWidget* parent) {
  // No menu is offered while a modeless machining wizard is open.
  if (!doc_ || !doc_->m_currentBar || currentRow() < 0 || (doc_->app.modelessWizard && doc_->app.machiningWizard))
    return nullptr;
  auto* root = new QMenu(parent);
  FillCommandMenu(*root, *doc_, GridMenu(doc_->m_currentBar->lavOrdinateMode != 0));
  return root;
}

void CCAMGridPane::SortByColumn(int column, bool ctrl) {
  if (!doc_) return;
  // BeforeSort comes first because it supplies the order that Sort uses.
  const SortOrder order = model_.BeforeSort(*doc_, column, ctrl);
  model_.Sort(column, order);
  ShowRows();
  ShowSelection();
}

void CCAMGridPane::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Z and Ctrl+Y are taken before the table sees them, except while function 36 runs, when
  // they go to the base class like other keys.
  if (doc_ && doc_->m_nFunction != 36 && (event->modifiers() & Qt::ControlModifier)) {
    if (event->key() == Qt::Key_Z) {
      doc_->Undo(true);
      return;
    }
    if (event->key() == Qt::Key_Y) {
      doc_->Redo();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
  // The base class has already moved the current row by now, so the document receives the new row.
  if (doc_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) SelectRowInDocument(currentRow());
}

}  // namespace ui
