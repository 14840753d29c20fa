/*
 * Shows a document's parameters in an editable table with a tool bar, and installs the ribbon
 * commands that open the pane and import or export the table. The rows, the selection and the
 * editing rules belong to model_; the table widget is only a view that Fill rewrites from it. An
 * edit goes from the delegate to BeginEdit, and the typed text comes back through CommitEdit,
 * which has the model check and store it before the refill. Changes made elsewhere arrive through
 * OnDocumentUpdate. Commits and moves between rows are queued on the event loop, and their order
 * matters.
 */
#include "ui/param_list_pane.h"
#include "ui/list_pane_place.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/messages.h"
#include "platform/text.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/params/param_commands.h"
#include "platform/ui_service.h"
#include "ui/param_function_list_dlg.h"
#include "ui/ribbon_bar.h"

namespace ui {

namespace {
// The program's 8-bit texts in the widgets and back.
QString Qs(std::string_view text) { return QString::fromStdString(platform::Cp1252ToUtf8(text)); }
[[maybe_unused]] std::string Std(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }
}  // namespace

using namespace CAMParam;

namespace {

// Opens an editor only where the pane allows it, and hands the typed text to the pane.
class ParamCellDelegate : public QStyledItemDelegate {
 public:
  explicit ParamCellDelegate(CCAMParamListPane* pane) : QStyledItemDelegate(pane), pane_(pane) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Returning null leaves the cell closed; BeginEdit has by then shown the model's message, if
    // there was one.
    if (!pane_->BeginEdit(index.row(), index.column())) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Up and Down move the edit to the same column of the next row (the pane's key handling).
    if (editor) {
      // These two properties tell the pane's eventFilter that a watched object is a cell editor,
      // and which cell it edits.
      editor->setProperty("paramRow", index.row());
      editor->setProperty("paramColumn", index.column());
      editor->installEventFilter(pane_);
    }
    return editor;
  }
  // Nothing is written to the item model here, so a refused text never reaches the table. The text
  // is copied now because the editor may be gone when the timer fires, and with the pane as
  // context the call is dropped if the pane is destroyed first.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const int row = index.row(), column = index.column();
    const std::string text = Std(line->text());
    // The rows are rebuilt by the commit: not while the view still holds the editor.
    QTimer::singleShot(0, pane_, [pane = pane_, row, column, text] { pane->CommitEdit(row, column, text); });
  }

 private:
  CCAMParamListPane* pane_;
};

const char* TooltipKey(int id) {
  switch (id) {
    case CCAMParamListPane::kAdd: return "IDS_ADD_PARAM";
    case CCAMParamListPane::kDelete: return "IDS_DELETE_PARAM";
    case CCAMParamListPane::kOpen: return "IDS_OPEN_PARAM_TABLE";
    case CCAMParamListPane::kSave: return "IDS_SAVE_PARAM_TABLE";
    case CCAMParamListPane::kMoveUp: return "IDS_MOVE_UP_PARAM";
    case CCAMParamListPane::kMoveDown: return "IDS_MOVE_DOWN_PARAM";
    case CCAMParamListPane::kInsert: return "IDS_INSERT_PARAM";
    case CCAMParamListPane::kCompile: return "IDS_COMPILE_PARAM";
    default: return "IDS_PARAMETER_FUNCTION_LIST";
  }
}

}  // namespace

// ini_ is kept for the function list dialog. It has to be declared before model_, because members
// are built in declaration order and model_ takes the string by move.
CCAMParamListPane::CCAMParamListPane(std::string iniPath, QWidget* parent)
    : QWidget(parent), ini_(iniPath), model_(std::move(iniPath), this) {
  setObjectName("paramListPaneBody");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tools_ = new QToolBar(this);
  tools_->setObjectName("paramToolBar");
  // A 0 stands for a separator, so no command id may be 0.
  const int buttons[] = {kOpen, kSave, 0, kAdd, kInsert, 0, kDelete, kMoveUp, kMoveDown, kCompile, kFunctionList};
  for (int id : buttons) {
    if (id == 0) {
      tools_->addSeparator();
      continue;
    }
    const QString tip = Qs(GetMessageText(TooltipKey(id)));
    QAction* a = tools_->addAction(tip.left(12), this, [this, id] { RunCommand(id); });
    // Fill looks up the Compile action by this name, so the two patterns must match.
    a->setObjectName(QString("param%1").arg(id));
    a->setToolTip(tip.left(80));
  }
  layout->addWidget(tools_);
  list_ = new QTableWidget(this);
  list_->setObjectName("paramList");
  list_->setProperty("controlId", 1419);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::DoubleClicked);
  list_->setItemDelegate(new ParamCellDelegate(this));
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionsMovable(true);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setColumnCount(kColumnCount);
  for (int c = 0; c < kColumnCount; ++c) {
    const ParamColumnLayout& column = kParamColumns[c];
    list_->setHorizontalHeaderItem(c, new QTableWidgetItem(*column.titleKey ? Qs(GetMessageText(column.titleKey)) : QString()));
    list_->setColumnWidth(c, column.width);
  }
  list_->installEventFilter(this);
  // Fill selects a row itself, and filling_ keeps that from being reported to the model as the
  // user's choice.
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!filling_) model_.Select(list_->currentRow());
  });
  layout->addWidget(list_);
  Fill();
}

CCAMParamListPane::~CCAMParamListPane() {
  if (doc_) doc_->RemoveObserver(this);
}

// Leaves the old document before joining the new one, so the pane observes one document at most.
// The rows are not refreshed here: the model gets the new document at the next Update.
void CCAMParamListPane::SetDocument(CCAMDoc* doc) {
  if (doc == doc_) return;
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
}

// A hidden pane skips the notice and may go stale, which is why the command that shows it calls
// Update itself.
void CCAMParamListPane::OnDocumentUpdate(CCAMDoc&, const void* sender, int, intptr_t) {
  // The pane's own applies refresh it already.
  if (sender != this && isVisible()) Update();
}

// The model is updated first because Fill and the title read only from it. doc_ may be null here
// and is passed on as it is.
void CCAMParamListPane::Update() {
  list_->setEnabled(false);
  model_.Update(doc_);
  Fill();
  list_->setEnabled(true);
  emit TitleChanged(Qs(model_.Title()));
}

// Brings rows, column visibility, selection and the Compile button into line with the model. It
// must follow every change to the model, since the table does not track the model by itself.
void CCAMParamListPane::Fill() {
  filling_ = true;
  const auto& rows = model_.Rows();
  list_->setRowCount(static_cast<int>(rows.size()));
  // Indexed by RowImage. Entry 0 only fills the place, as just values above 0 are looked up, and
  // the model must not return more than 3.
  const QStyle::StandardPixmap images[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxCritical,
                                           QStyle::SP_MessageBoxWarning, QStyle::SP_DialogApplyButton};
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kColumnCount; ++c) {
      // Items are updated in place: an editor that Tab opened on the next cell stays open.
      QTableWidgetItem* item = list_->item(r, c);
      const bool fresh = !item;
      if (fresh) item = new QTableWidgetItem;
      item->setText(Qs(rows[r][c]));
      // An item is reused for whichever parameter now stands in its row, so the icon of the
      // previous one has to go first.
      item->setIcon(QIcon());
      const ParamColumnLayout& column = kParamColumns[c];
      item->setTextAlignment(column.align == 2 ? Qt::AlignRight | Qt::AlignVCenter
                             : column.align == 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
      if (column.editable) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      if (c == kColStatusImage) {
        const int image = model_.RowImage(static_cast<size_t>(r));
        if (image > 0) item->setIcon(style()->standardIcon(images[image]));
      }
      // The table takes ownership of the item here; one that it already holds must not be set
      // again.
      if (fresh) list_->setItem(r, c, item);
    }
  }
  for (int c = 0; c < kColumnCount; ++c) list_->setColumnHidden(c, !model_.ColumnShown(c));
  // Done while filling_ is still true, so the selection does not travel back to the model.
  if (model_.Selected() >= 0) list_->selectRow(model_.Selected());
  if (QAction* compile = tools_->findChild<QAction*>(QString("param%1").arg(kCompile)))
    compile->setEnabled(model_.CompileEnabled());
  filling_ = false;
}

void CCAMParamListPane::Show(const std::string& message) {
  if (!message.empty()) platform::Ui().MessageBox(message, "Tornix", platform::MB_OK);
}

// The message is shown whatever the answer is, so the model can also warn about a cell and still
// allow the edit.
bool CCAMParamListPane::BeginEdit(int row, int column) {
  std::string message;
  const bool ok = model_.CanEditCell(row, column, &message);
  Show(message);
  return ok;
}

void CCAMParamListPane::CommitEdit(int row, int column, const std::string& typed) {
  std::string text = typed, message;
  if (!model_.ValidateCellEdit(row, column, text, &message)) {
    Show(message);
    // The table never received the refused text, so a refill from the model is enough to bring the
    // old one back.
    Fill();  // the old text again
    return;
  }
  model_.StoreCell(row, column, text);
  Fill();
}

void CCAMParamListPane::EditFirstCell() {
  const int row = model_.Selected();
  if (row < 0) return;
  for (int v = 0; v < kColumnCount; ++v) {
    // The user can drag columns, so the search runs in visual order. If logical column 2 has been
    // moved to the front, v = 0 gives c = 2, and that column is tried first.
    const int c = list_->horizontalHeader()->logicalIndex(v);
    if (!list_->isColumnHidden(c) && kParamColumns[c].editable) {
      list_->setCurrentCell(row, c);
      list_->editItem(list_->item(row, c));
      return;
    }
  }
}

void CCAMParamListPane::RunCommand(int id) {
  // An open cell editor is closed without storing its text.
  if (QWidget* editor = list_->findChild<QLineEdit*>()) editor->hide();
  list_->setCurrentItem(list_->currentItem(), QItemSelectionModel::NoUpdate);
  bool edited = false;
  switch (id) {
    // Only the two adding commands can set edited, and with it open the name cell below. They pass
    // false as the second argument, where the Down key passes true.
    case kAdd: edited = model_.AddParameter(true, false); break;
    case kInsert: edited = model_.AddParameter(false, false); break;
    case kDelete: model_.DeleteSelectedParameter(); break;
    case kMoveUp: model_.MoveSelectedUp(); break;
    case kMoveDown: model_.MoveSelectedDown(); break;
    case kOpen: model_.OpenTableKeepingUsed(); break;
    case kSave: model_.SaveTable(); break;
    case kCompile: model_.Compile(); break;
    case kFunctionList: {
      CCAMParamFunctionListDlg dialog(ini_, this);
      dialog.exec();
      // Showing the function list changes no parameter, so the refill is skipped.
      return;
    }
    default: return;
  }
  // The refill comes before the edit because a new parameter has no table item until then.
  Fill();
  // A new parameter is named first.
  if (edited && model_.Selected() >= 0) {
    list_->setCurrentCell(model_.Selected(), kColName);
    list_->editItem(list_->item(model_.Selected(), kColName));
  }
}

// Ends the current edit and opens another cell. commitData reaches setModelData, which queues
// CommitEdit; the reopening is queued after it and so runs on the refilled rows.
void CCAMParamListPane::EditAfterCommit(QWidget* editor, int row, int column) {
  emit list_->itemDelegate()->commitData(editor);
  emit list_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  // After the deferred commit has refilled the rows.
  QTimer::singleShot(0, this, [this, row, column] {
    // The row is checked again here because the commit that ran in between may have changed the
    // number of rows.
    if (row < 0 || row >= list_->rowCount()) return;
    list_->setCurrentCell(row, column);
    list_->editItem(list_->item(row, column));
  });
}

// Serves two kinds of objects: open cell editors, known by their paramRow property, and the list
// itself when no editor has the focus. Returning true consumes the key, so the widget does not act
// on it as well.
bool CCAMParamListPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_ && event->type() == QEvent::KeyPress && watched->property("paramRow").isValid()) {
    auto* editor = qobject_cast<QWidget*>(watched);
    const int row = watched->property("paramRow").toInt(), column = watched->property("paramColumn").toInt();
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int rows = static_cast<int>(model_.Rows().size());
    // With 5 rows, Down in row 3 moves to row 4, while Down in row 4 fails the test 5 < 5 and goes
    // on to add a parameter below. Up in row 0 matches no case and is left to the editor.
    if (key == Qt::Key_Up && row > 0) return EditAfterCommit(editor, row - 1, column), true;
    if (key == Qt::Key_Down && row + 1 < rows) return EditAfterCommit(editor, row + 1, column), true;
    if (key == Qt::Key_Down) {
      emit list_->itemDelegate()->commitData(editor);
      emit list_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
      // Queued behind the commit that commitData has just started, so the typed text is stored
      // before the model adds a row. If the model declines, nothing is refilled and no editor
      // opens.
      QTimer::singleShot(0, this, [this] {
        if (model_.AddParameter(true, true)) {
          Fill();
          EditFirstCell();
        }
      });
      return true;
    }
  }
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int rows = static_cast<int>(model_.Rows().size());
    if (key->key() == Qt::Key_Delete) {
      RunCommand(kDelete);
      return true;
    }
    // Down adds a parameter only from the last row or in an empty list; from other rows it moves
    // the selection as usual. The key is consumed even when the model adds nothing.
    if (key->key() == Qt::Key_Down && (rows == 0 || model_.Selected() == rows - 1)) {
      if (model_.AddParameter(true, true)) {
        Fill();
        EditFirstCell();
      }
      return true;
    }
    if (key->key() == Qt::Key_F2 && rows > 0) {
      // EditFirstCell does nothing without a selected row, so the first one is chosen. The key is
      // consumed so that the table's own edit trigger does not open the current cell too.
      if (model_.Selected() < 0) model_.Select(0);
      EditFirstCell();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The handlers hold a function rather than a document, so each call works on whichever document is
// current then. They also keep a pointer to the frame, which must outlive them.
void InstallParamCommands(QMainWindow& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document) {
  const auto enabled = [document] {
    const CCAMDoc* d = document();
    return document::CommandState{d && PieceParamCommandsEnabled(*d)};
  };
  QMainWindow* window = &frame;
  ribbon.Router().SetHandler(
      33014,
      [window, document] {
        CCAMDoc* d = document();
        // Repeats the test behind enabled, so the pane is not created or shown without a suitable
        // document.
        if (!d || !PieceParamCommandsEnabled(*d)) return;
        // The dock is created on first use and found by its object name afterwards, so a later
        // call reuses it with its place and its pane.
        auto* dock = window->findChild<QDockWidget*>("paramListPane");
        if (!dock) {
          dock = new QDockWidget(Qs(GetMessageText("RIB_PARAMETERS")), window);
          dock->setObjectName("paramListPane");
          dock->setProperty("paneId", 1918);
          auto* pane = new CCAMParamListPane(cpdata ? cpdata->IniPath : std::string(), dock);
          QObject::connect(pane, &CCAMParamListPane::TitleChanged, dock, &QDockWidget::setWindowTitle);
          dock->setWidget(pane);
          window->addDockWidget(Qt::BottomDockWidgetArea, dock);
          // Floating has to come before the geometry, because the main window's layout decides the
          // size of a docked widget.
          dock->setFloating(true);
          dock->setGeometry(DefaultListPaneRect(*window, 0));
        }
        auto* pane = qobject_cast<CCAMParamListPane*>(dock->widget());
        // Update comes last: it needs the document that SetDocument has just stored, and it
        // catches up on changes missed while the pane was hidden.
        pane->SetDocument(d);
        dock->show();
        pane->Update();
      },
      enabled);
  // Import and export work on the document directly and do not need the pane to exist.
  ribbon.Router().SetHandler(
      1417, [document] { if (CCAMDoc* d = document()) ImportPieceParamTable(*d); }, enabled);
  ribbon.Router().SetHandler(
      1418, [document] { if (CCAMDoc* d = document()) ExportPieceParamTable(*d); }, enabled);
}

}  // namespace ui
