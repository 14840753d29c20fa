/*
 * Shows the document tree in a widget and turns clicks, keys and menu commands into changes of the
 * document. The pane observes the document: notices reach Update, which sets the caption, tool bar
 * and candidate panel and then patches or rebuilds the items from the nodes of DocTreeLayout, or
 * of ProcessedOpsLayout once a program's operation list is built. Items hold only numbers (serial
 * id or piece, piece index, operation index), so actions look their object up again in the
 * document. Marks changed by a click are announced with the pane as sender, and Update ignores
 * such notices.
 */
#include "ui/doc_tree_pane.h"

#include <QAction>
#include <algorithm>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/attachments.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "machine/tool_path_commands.h"
#include "model/cyberspace.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/model_env.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/process.h"
#include "ui/processed_ops.h"
#include "ui/profile_candidates.h"

namespace ui {

namespace {

// Each item keeps its numbers in column 0; the details role is set once the detail lines have been
// added, so they are not added twice.
constexpr int kDataRole = Qt::UserRole, kPieceRole = Qt::UserRole + 1, kDetailsRole = Qt::UserRole + 2,
              kOperationRole = Qt::UserRole + 3;
constexpr int kFunctionLocked = 36;

// Text looks a message up by key and converts it from code page 1252; Latin takes finished text
// byte by byte, which is what the degree sign of the length line needs.
QString Text(const std::string& key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }
QString Latin(const std::string& s) { return QString::fromLatin1(s.c_str()); }

// The pane's tool bar, in order (0 a separator). No pictures of their own yet: each button
// shows a short sign, its text as the tip.
struct ToolButton {
  int id;
  const char* key;
  const char* sign;
};
const std::vector<ToolButton>& ToolBarEntries() {
  static const std::vector<ToolButton> entries = {
      {32932, "IDS_ABILITA_LAV1", "+"}, {32933, "IDS_DISABILITA_LAV1", "-"}, {0, "", ""},
      {32954, "IDS_INVERTI_ABILITAZIONE", "+/-"}, {32950, "IDS_ABILITA_TUTTE", "++"},
      {32952, "IDS_DISABILITA_TUTTE", "--"}, {0, "", ""},
      {32955, "IDS_DIS_TAST_NON_UTILIZZATE", "T-"}, {0, "", ""},
      {32978, "IDS_ABILITA_PEZZO", "P+"}, {32987, "IDS_DISABILITA_PEZZO", "P-"}, {33030, "IDS_ELIMINA_PEZZO", "Px"},
      {0, "", ""}, {33037, "", "i"}};
  return entries;
}

// Ids below 1 are marks for FillCommandMenu: 0 a separator, -1 the start of a submenu, -2 the
// return to the main menu.
const std::vector<GridMenuEntry>& MenuEntries(int id) {
  static const std::vector<GridMenuEntry> piece = {
      {32978, "IDS_ABILITA_PEZZO"}, {32987, "IDS_DISABILITA_PEZZO"}, {33030, "IDS_ELIMINA_PEZZO"}, {0, ""},
      {1856, "IDS_CARICA_LDT"}, {32985, "IDS_GROUP_CUTS"}};
  static const std::vector<GridMenuEntry> clamps = {
      {33034, "IDS_SHOW_CLAMPS"}, {33036, "IDS_KEEP_CLAMPS_BRANCH_OPENED"}};
  static const std::vector<GridMenuEntry> attachment = {
      {32982, "IDS_OPEN_ATTACHMENT"}, {32981, "IDS_SAVE_ATTACHMENT_AS"}, {32980, "IDS_UNLINK_ATTACHMENT"}};
  static const std::vector<GridMenuEntry> processed = {
      {32962, "IDS_ANTICIPA_OPERAZIONE"}, {32963, "IDS_POSTICIPA_OPERAZIONE"},
      {-1, "IDS_ORDINA_PER"}, {32948, "IDS_QUOTA_X_LAV"}, {32946, "IDS_UTENSILE"}, {-2, ""}, {0, ""},
      {32964, "IDS_INSERISCI_POS_MORSE"}, {0, ""}, {32969, "IDS_INSERISCI_MOVEG0"}, {0, ""},
      {32965, "IDS_GROUP_OPERATIONS"}, {32966, "IDS_UNGROUP_OPERATIONS"}, {0, ""},
      {32967, "IDS_LOCK_OPERATIONS"}, {32968, "IDS_UNLOCK_OPERATIONS"}, {0, ""},
      {32809, "IDS_PROPRIETA"}, {32832, "IDS_MODIFICA_UTENSILE"}, {57632, "IDS_ELIMINA"}, {32856, "IDS_COPIA_LAV"}, {0, ""},
      {32958, "IDS_MULTIPLE_EXPLODE"}, {0, ""}, {32918, "IDS_UNISCI_LAVORAZIONI"}, {0, ""},
      {32933, "IDS_DISABILITA_LAV"}, {32953, "IDS_DISABILITA_TUTTE_LE_ALTRE"}, {0, ""},
      {32943, "IDS_ASSEGNA_TASTATURA"}, {32955, "IDS_DIS_TAST_NON_UTILIZZATE"}, {0, ""}, {1208, "IDS_SIMULA"}, {0, ""},
      {1875, "IDS_ELIMINA_PEZZO"}};
  static const std::vector<GridMenuEntry> none;
  switch (id) {
    case CCAMTreePane::kPieceMenu: return piece;
    case CCAMTreePane::kClampsMenu: return clamps;
    case CCAMTreePane::kAttachmentMenu: return attachment;
    case CCAMTreePane::kMachiningMenu: return GridMenu(false);
    case CCAMTreePane::kOrderedMenu: return GridMenu(true);
    case CCAMTreePane::kProcessedMenu: return processed;
    default: return none;
  }
}

// The file of the attachment shown as `name`; empty when the name is not a plain file name.
std::string AttachmentFile(const document::Attachments& a, const std::string& name) {
  return document::AttachmentPath("", name).empty() ? std::string() : a.Folder() + name;
}

bool IsGuideOrMachining(const CyberSpace* o) {
  return o && (o->GetType() == OT_QCUT || o->GetType() == OT_QRLINE || o->GetType() == OT_QRLINEABS);
}

}  // namespace

// Each entry is offered to the document's command table first, then to handle, which with false
// only answers whether it can run the command; an entry neither takes is shown disabled. The
// actions keep a reference to doc, so the menu must not outlive the document.
void FillCommandMenu(QMenu& root, CCAMDoc& doc, const std::vector<GridMenuEntry>& entries,
                     const std::function<bool(int, bool)>& handle) {
  QMenu* menu = &root;
  for (const GridMenuEntry& e : entries) {
    const QString text = Text(e.key);
    if (e.id == 0) {
      menu->addSeparator();
    } else if (e.id == -1) {
      menu = root.addMenu(text);
    } else if (e.id == -2) {
      menu = &root;
    } else {
      QAction* a = menu->addAction(text);
      const int id = e.id;
      a->setData(id);
      if (CCAMDoc::Commands().Find(id)) {
        // The state is read once, while the menu is built, so a menu has to be made anew for each
        // opening.
        const document::CommandState s = CCAMDoc::Commands().State(doc, id);
        a->setEnabled(s.enabled);
        a->setCheckable(s.checked);
        a->setChecked(s.checked);
        QObject::connect(a, &QAction::triggered, &root, [&doc, id] { doc.Execute(id); });
      } else if (handle && handle(id, false)) {
        QObject::connect(a, &QAction::triggered, &root, [handle, id] { handle(id, true); });
      } else {
        a->setEnabled(false);
      }
    }
  }
}

CCAMTreePane::CCAMTreePane(QWidget* parent) : CMultiTree(parent) {
  setObjectName("CCAMTreePane");
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnItemClicked(item); });
  connect(this, &QTreeWidget::itemExpanded, this, &CCAMTreePane::OnItemExpanded);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    DoubleClick(item, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // RightClick may change the selection, and it runs before MakeMenu reads the command states,
    // so the menu fits the item under the pointer.
    if (QMenu* menu = MakeMenu(RightClick(itemAt(at)), this)) {
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(viewport()->mapToGlobal(at));
    }
  });
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("treeToolBar");
  toolBar_->setIconSize(QSize(16, 16));
  for (const ToolButton& e : ToolBarEntries()) {
    if (e.id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* a = toolBar_->addAction(QString::fromLatin1(e.sign));
    if (*e.key) a->setToolTip(Text(e.key));
    a->setData(e.id);
    const int id = e.id;
    connect(a, &QAction::triggered, this, [this, id] {
      if (!doc_) return;
      if (CCAMDoc::Commands().Find(id)) doc_->Execute(id);
      else RunPaneCommand(id, true);
    });
  }
  candidates_ = new CProfileCandidatePanel(this);
  candidates_->hide();
  AdjustLayout();
}

CCAMTreePane::~CCAMTreePane() {
  // The dock that shows the caption may be half destroyed already.
  blockSignals(true);
  // This takes the pane off the document's observers, so no notice reaches a destroyed pane. It
  // also runs Update, whose CaptionChanged is held back by the blocked signals.
  SetDocument(nullptr);
}

void CCAMTreePane::SetDocument(CCAMDoc* doc) {
  // The old document is left before the pointer changes and the new one observed last, when the
  // attachments and the panel already follow it.
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  attachments_ = doc_ ? std::make_unique<document::Attachments>(*doc_) : nullptr;
  candidates_->SetDocument(doc_);
  if (doc_) doc_->AddObserver(this);
  Update(nullptr, document::kHintAll, 0);
}

void CCAMTreePane::SetProgram(machine::ToolPathCommands* program) {
  program_ = program;
  Update(nullptr, document::kHintAll, 0);
}

bool CCAMTreePane::ProcessedView() const { return program_ && program_->listBuilt; }

void CCAMTreePane::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t object) {
  Update(sender, hint, object);
}

void CCAMTreePane::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  emit CaptionChanged(caption_);
}

void CCAMTreePane::Update(const void* sender, int hint, intptr_t object) {
  // The pane's own clicks already show the right marks; handling their notices would only repeat
  // them.
  if (sender == this) return;
  // Hint 14 empties the tree even in the modes that return before the switch below.
  if (hint == 14) clear();
  const QString machine = QString::fromStdString(doc_ ? doc_->settings.machineName : std::string());
  if (!doc_) {
    clear();
    SetCaption(Text("RIB_NUOVO_STANDARD") + " - " + machine);
    candidates_->hide();
    AdjustLayout();
    return;
  }
  const int mode = doc_->m_nFunction;
  if (mode == FUNCTION_SIMULATE_ALL) return;
  UpdateToolBar();
  // The candidate panel: refreshed on its hint, hidden whenever the piece has none.
  const bool wanted = CProfileCandidatePanel::Wanted(doc_, !cpdata || cpdata->CadImportSettings.AutomaticPieceRotation);
  if (hint == document::kHintPiecesLoaded || (wanted && candidates_->isHidden())) candidates_->Refresh(doc_);
  // True when the panel's visibility has to change, since isHidden is the opposite of shown; the
  // layout is redone only then, as the viewport margins depend on it.
  if (wanted == candidates_->isHidden()) {
    candidates_->setVisible(wanted);
    AdjustLayout();
  }
  if (ProcessedView()) {
    if (mode == FUNCTION_NONE) SetCaption(Text("IDS_PROGRAM") + " - " + machine);
    UpdateProcessed(hint, object);
    return;
  }
  if (mode == FUNCTION_NONE) {
    const bool generic = doc_->m_currentBar && doc_->m_currentBar->isGeneric;
    const char* word = generic ? "RIB_NUOVO_GENERICO" : doc_->settings.modLavOrdinate ? "RIB_NUOVO_ORDINATO" : "RIB_NUOVO_STANDARD";
    SetCaption(Text(word) + " - " + machine);
  }
  if (doc_->BarCount() == 0) {
    clear();
    return;
  }
  // These modes and this hint leave the items alone; the tool bar and the candidate panel have
  // been brought up to date by now.
  if (mode == 18 || mode == 19 || hint == document::kHintEditedChanged) return;
  // While set, OnItemClicked returns at once, so marks changed here are not taken for the user's.
  filling_ = true;
  switch (hint) {
    case document::kHintAll:
    case document::kHintObjectAdded:
      Rebuild();
      break;
    case 1:
    case 2:
      if (QTreeWidgetItem* it = ItemOf(static_cast<int>(object))) {
        if (hint == 1) scrollToItem(it);
        it->setSelected(hint == 1);
      }
      break;
    case document::kHintObjectDeleted:
      // Deleting an item takes it and its children out of the tree; a null result, when the object
      // has no item, does nothing.
      delete ItemOf(static_cast<int>(object));
      break;
    case document::kHintSelectionEmpty:
      clearSelection();
      break;
    default:
      break;
  }
  filling_ = false;
}

void CCAMTreePane::UpdateProcessed(int hint, intptr_t object) {
  if (doc_->BarCount() == 0) {
    clear();
    return;
  }
  const int mode = doc_->m_nFunction;
  if (mode == 18 || mode == 19) return;
  auto& ops = program_->operations;
  filling_ = true;
  switch (hint) {
    case document::kHintAll:
    case document::kHintObjectAdded:
      RebuildProcessed();
      break;
    case 1:
    case 2:
      // For hints 1 and 2 the object is a serial id that has to be turned into an operation index;
      // for a deletion and hint 18 it already is the index.
      if (QTreeWidgetItem* it = ItemOfOperation(ProcessedOpsLayout::OperationOf(*doc_, ops, static_cast<int>(object)))) {
        if (hint == 1) scrollToItem(it);
        it->setSelected(hint == 1);
      }
      break;
    case document::kHintObjectDeleted:
      delete ItemOfOperation(static_cast<int>(object));
      break;
    case document::kHintSelectionEmpty:
      clearSelection();
      break;
    case 18:
      clearSelection();
      if (QTreeWidgetItem* it = ItemOfOperation(static_cast<int>(object))) it->setSelected(true);
      break;
    default:
      break;
  }
  filling_ = false;
}

void CCAMTreePane::UpdateToolBar() {
  for (QAction* a : toolBar_->actions()) {
    const int id = a->data().toInt();
    if (id == 0) continue;
    // Passing false asks RunPaneCommand whether the command is possible without running it.
    // Separators have no data, read as 0, and are skipped above.
    a->setEnabled(doc_ && (CCAMDoc::Commands().Find(id) ? CCAMDoc::Commands().State(*doc_, id).enabled
                                                        : RunPaneCommand(id, false)));
  }
}

// With run false nothing is changed and the result says whether the pane can do the command now.
// An id unknown here yields false, which disables it in menus, and with run true it is passed on
// as the Command signal.
bool CCAMTreePane::RunPaneCommand(int id, bool run) {
  if (!doc_) return false;
  switch (id) {
    case 32982:
    case 32981:
    case 32980:
      if (!run) return !attachments_->selected.empty();
      if (id == 32982) attachments_->OnOpenAttachment();
      else if (id == 32981) attachments_->OnSaveAttachmentAs();
      else if (attachments_->OnUnlinkAttachment()) doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
      return true;
    case 33034:
      // The clamps shown or hidden; every view follows.
      if (run) {
        doc_->settings.showClamps = !doc_->settings.showClamps;
        doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
      }
      return true;
    case 33036:
      if (run) {
        layout_.keepClampsOpened = !layout_.keepClampsOpened;
        Update(nullptr, document::kHintAll, 0);
      }
      return true;
    default:
      if (run) emit Command(id);
      return false;
  }
}

void CCAMTreePane::Rebuild() {
  setUpdatesEnabled(false);
  clear();
  messages_.clear();
  layout_.clampPositions.clear();
  // At most 12 clamp positions are copied, however many the machine reports; without the global
  // data the list stays empty and no clamps branch is made.
  if (cpdata)
    for (int i = 0; i < cpdata->MachineDescription.ClampsNumber && i < 12; ++i)
      layout_.clampPositions.push_back(cpdata->MachineDescription.ClampPositions[i]);
  const auto roots = layout_.Build(*doc_, &messages_);
  AddNodes(nullptr, roots);
  // The clear above destroyed the items with their marks, so these are set again from the
  // document's selection.
  for (const CyberSpace* o : doc_->m_selection)
    if (QTreeWidgetItem* it = ItemOf(o->id)) it->setSelected(true);
  // With several pieces the current one comes to the top, marked.
  if (doc_->BarCount() > 1)
    if (QTreeWidgetItem* it = ItemOf(-1 - doc_->GetCurrentBarIndex())) {
      // The piece was found by its data, -1 minus its index, so the third piece is sought as -3.
      scrollToItem(it, QAbstractItemView::PositionAtTop);
      it->setSelected(true);
    }
  setUpdatesEnabled(true);
}

void CCAMTreePane::RebuildProcessed() {
  setUpdatesEnabled(false);
  clear();
  AddNodes(nullptr, ProcessedOpsLayout::Build(*doc_, *program_));
  setUpdatesEnabled(true);
}

void CCAMTreePane::AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TreeNode>>& nodes) {
  for (const auto& n : nodes) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    it->setText(0, Latin(n->text));
    it->setData(0, kDataRole, n->data);
    it->setData(0, kPieceRole, n->piece);
    it->setData(0, kOperationRole, n->operation);
    SetItemState(it, n->bold ? kBold : 0, kBold);
    if (n->struck)
      SetItemStrikeOut(it, true);
    else if (n->color)
      SetItemColor(it, QColor::fromRgb(n->color));
    // The expand sign is shown before any child exists; OnItemExpanded adds the detail lines when
    // the item is first opened. Operation items get none here.
    if (n->data > 0 && n->operation < 0) {
      const CyberSpace* o = DocTreeLayout::ObjectOf(*doc_, *n);
      if (o && o->GetInfoLineCount(0) > 0) it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    AddNodes(it, n->children);
    it->setExpanded(n->expanded);
  }
}

QTreeWidgetItem* CCAMTreePane::ItemOf(int data) const {
  if (data == 0) return nullptr;
  for (QTreeWidgetItemIterator i(const_cast<CCAMTreePane*>(this)); *i; ++i)
    if ((*i)->data(0, kDataRole).toInt() == data) return *i;
  return nullptr;
}

QTreeWidgetItem* CCAMTreePane::ItemOfOperation(int index) const {
  if (index < 0) return nullptr;
  for (QTreeWidgetItemIterator i(const_cast<CCAMTreePane*>(this)); *i; ++i)
    if ((*i)->data(0, kOperationRole).toInt() == index) return *i;
  return nullptr;
}

std::vector<int> CCAMTreePane::MarkedData() const {
  std::vector<int> out;
  for (const QTreeWidgetItem* it : selectedItems()) out.push_back(it->data(0, kDataRole).toInt());
  return out;
}

void CCAMTreePane::OnItemClicked(QTreeWidgetItem* item) {
  if (filling_ || !doc_ || !item) return;
  if (doc_->m_nFunction == kFunctionLocked || doc_->m_nFunction == FUNCTION_SIMULATE) return;
  const int data = item->data(0, kDataRole).toInt();
  if (ProcessedView()) {
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    ClickProcessedItem(*doc_, *program_, data, item->data(0, kOperationRole).toInt(), ctrl, item->isSelected(), this);
    if (data < 0) RebuildProcessed();
    return;
  }
  const int piece = item->data(0, kPieceRole).toInt();
  if (data < 0) {
    // Changing the piece rebuilds the tree and destroys item, hence the return straight after.
    GoToPiece(-1 - data);  // a piece item makes its piece current
    return;
  }
  const std::string text = item->text(0).toStdString();
  // Step lines have no id, so they are known by the step word in their text; the text is a copy,
  // as the rebuild in ClickStep destroys the item.
  if (const std::string step = GetMessageText("IDS_PASSO"); data == 0 && text.find(step) != std::string::npos) {
    ClickStep(text);
    return;
  }
  if (data <= 0 || piece != doc_->GetCurrentBarIndex() || !doc_->FindBarObjectById(piece, data)) return;
  // The marks become the document's selection: each object that gained one is appended (hint 1),
  // each that lost one removed (hint 2); the others' order stays.
  auto& sel = doc_->m_selection;
  for (QTreeWidgetItemIterator i(this); *i; ++i) {
    const int d = (*i)->data(0, kDataRole).toInt();
    // Marks on items of other pieces give null here and are skipped, since only objects of the
    // clicked piece are considered.
    CyberSpace* o = d > 0 && (*i)->data(0, kPieceRole).toInt() == piece ? doc_->FindBarObjectById(piece, d) : nullptr;
    if (!o) continue;
    const bool listed = std::find(sel.begin(), sel.end(), o) != sel.end();
    if ((*i)->isSelected() && !listed) {
      sel.push_back(o);
      doc_->UpdateAllViewsEx(this, 1, o->id);
    } else if (!(*i)->isSelected() && listed) {
      sel.erase(std::remove(sel.begin(), sel.end(), o), sel.end());
      doc_->UpdateAllViewsEx(this, 2, o->id);
    }
  }
  // New objects go to the end, so the one selected longest stays here until it loses its mark.
  doc_->m_pSelectedObject = sel.empty() ? nullptr : sel.front();
}

void CCAMTreePane::ClickStep(std::string text) {
  // The step's number is what is left of the text without the step and clamps words.
  for (const std::string word : {GetMessageText("IDS_PASSO"), GetMessageText("IDS_MORSE")})
    if (const size_t at = text.find(word); at != std::string::npos) text.erase(at, word.size());
  size_t used = 0;
  // From a text of clamps word, step word and 1 only spaces and the 1 remain, and number becomes
  // 1; used at 0 means no number was read.
  const long number = platform::ParseLongPrefix(text, &used);
  // A piece has one clamp step: its clamps are shown, a number beyond it only rebuilds.
  if (used > 0 && number == 1) {
    doc_->settings.showClamps = 1;
    doc_->Present(document::Presentation::ShowClamps);
  }
  Update(nullptr, document::kHintAll, 0);
}

void CCAMTreePane::GoToPiece(int index) {
  // An index out of range or already current does nothing, so callers can pass the index before or
  // after the current one unchecked.
  if (index < 0 || index >= doc_->BarCount() || index == doc_->GetCurrentBarIndex()) return;
  doc_->SetCurrentBar(index);
  // A null sender lets this pane update as well: the first notice rebuilds the tree, the second
  // refreshes the candidate panel.
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  doc_->UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
}

void CCAMTreePane::OnItemExpanded(QTreeWidgetItem* item) {
  if (!doc_ || item->data(0, kDetailsRole).toBool() || item->data(0, kOperationRole).toInt() >= 0) return;
  const int data = item->data(0, kDataRole).toInt();
  if (data <= 0) return;
  TreeNode node;
  node.data = data;
  node.piece = item->data(0, kPieceRole).toInt();
  const auto lines = DocTreeLayout::DetailLines(*doc_, node);
  if (lines.empty()) return;
  // Marked so that closing and opening the item does not add the lines again; a rebuild makes new
  // items without the mark, and their lines are read afresh.
  item->setData(0, kDetailsRole, true);
  for (const std::string& l : lines) new QTreeWidgetItem(item, QStringList{Latin(l)});
}

int CCAMTreePane::RightClick(QTreeWidgetItem* item) {
  if (!doc_ || doc_->m_nFunction == kFunctionLocked) return kNoMenu;
  // Forgets the attachment of an earlier click, so that its commands do not act on it from another
  // item's menu.
  attachments_->selected.clear();
  if (ProcessedView()) {
    if (item) {
      item->setSelected(true);
      // Counts as a plain click on a marked item: Ctrl is passed as false whatever the keyboard
      // says.
      ClickProcessedItem(*doc_, *program_, item->data(0, kDataRole).toInt(), item->data(0, kOperationRole).toInt(),
                         false, true, this);
    }
    return doc_->m_nFunction == FUNCTION_NONE ? kProcessedMenu : kNoMenu;
  }
  // An existing selection is kept and its menu shown, wherever the click lands; only an empty
  // selection lets the item decide.
  if (doc_->m_selection.empty() && item) {
    const int data = item->data(0, kDataRole).toInt();
    if (data < 0) return -1 - data == doc_->GetCurrentBarIndex() ? kPieceMenu : kNoMenu;
    if (data == 0) {
      const std::string text = item->text(0).toStdString();
      if (text == GetMessageText("IDS_MORSE")) return kClampsMenu;
      const QBar* bar = doc_->m_currentBar;
      const std::string path = AttachmentFile(*attachments_, text);
      const bool listed = bar && std::find(bar->textList.begin(), bar->textList.end(), text) != bar->textList.end();
      // The name must be listed in the current piece, be a plain file name and have its file on
      // disk; else the commands would have nothing to work on.
      if (listed && !path.empty() && std::filesystem::exists(platform::ToHostPath(path))) {
        attachments_->selected = path;
        return kAttachmentMenu;
      }
      return kNoMenu;
    }
    CyberSpace* o = doc_->FindBarObjectById(item->data(0, kPieceRole).toInt(), data);
    if (IsGuideOrMachining(o) && item->data(0, kPieceRole).toInt() == doc_->GetCurrentBarIndex()) {
      // The item becomes the whole selection before the menu is made, so the command states are
      // read for it.
      doc_->m_selection.assign(1, o);
      doc_->m_pSelectedObject = o;
      doc_->RedrawCurrentObject(0, true, document::kHintAll);
    }
  }
  if (doc_->m_nFunction != FUNCTION_NONE) return kNoMenu;
  const QBar* bar = doc_->m_currentBar;
  return bar && (bar->lavOrdinateMode != 0 || doc_->app.operationsMode) ? kOrderedMenu : kMachiningMenu;
}

QMenu* CCAMTreePane::MakeMenu(int id, QWidget* parent) {
  if (id == kNoMenu || !doc_) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString("treeMenu%1").arg(id));
  FillCommandMenu(*menu, *doc_, MenuEntries(id), [this](int command, bool run) { return RunPaneCommand(command, run); });
  return menu;
}

void CCAMTreePane::DoubleClick(QTreeWidgetItem* item, bool shift) {
  if (!doc_ || !item || doc_->app.modelessWizard || doc_->m_nFunction != FUNCTION_NONE) return;
  const int data = item->data(0, kDataRole).toInt();
  if (ProcessedView()) {
    // A machining operation opens its machining's editor.
    const int index = item->data(0, kOperationRole).toInt();
    if (index < 0 || index >= static_cast<int>(program_->operations.items.size())) return;
    const COperation& op = *program_->operations.items[index];
    if (machine::IsLocked(op) || op.kind != COperation::kMachiningRef) return;
    if (QCut* cut = MachiningOfOperation(*doc_, op)) {
      // The operation may belong to another piece, which is made current before its machining
      // becomes the selection and the editor opens.
      if (op.BarIndex() != doc_->GetCurrentBarIndex()) doc_->SetCurrentBar(op.BarIndex());
      doc_->m_selection.assign(1, cut);
      doc_->m_pSelectedObject = cut;
      doc_->OnProprieta();
    }
    return;
  }
  TreeNode node;
  node.data = data;
  node.piece = item->data(0, kPieceRole).toInt();
  CyberSpace* o = DocTreeLayout::ObjectOf(*doc_, node);
  if (!o) {
    // An attachment opens with the desktop's program (never run).
    const QBar* bar = doc_->m_currentBar;
    const std::string text = item->text(0).toStdString();
    if (data == 0 && bar && std::find(bar->textList.begin(), bar->textList.end(), text) != bar->textList.end()) {
      attachments_->selected = AttachmentFile(*attachments_, text);
      if (!attachments_->selected.empty()) attachments_->OnOpenAttachment();
    }
    return;
  }
  // Objects of other pieces are shown but cannot be edited from here; a click on their piece item
  // makes that piece current first.
  if (!IsGuideOrMachining(o) || node.piece != doc_->GetCurrentBarIndex()) return;
  if (shift && o->GetType() == OT_QCUT && static_cast<QCut*>(o)->Lav.kind == 0) {
    // The shape file the machining was made from, opened with the desktop's program.
    const std::string shp = platform::AppendBackslash(ModelEnv::Get().shpFolder) +
                            platform::ReplaceExtension(platform::GetFileName(static_cast<QCut*>(o)->Lav.fileName), ".shp");
    // By now shp is the shape folder joined with the base name and the new extension: a stored
    // path ending in part.dxf gives part.shp. A missing file opens nothing.
    const auto host = platform::ToHostPath(shp);
    if (std::filesystem::exists(host)) platform::OpenWithAssociatedProgram(host.string());
    return;
  }
  doc_->m_selection.assign(1, o);
  doc_->m_pSelectedObject = o;
  doc_->OnProprieta();
}

void CCAMTreePane::keyPressEvent(QKeyEvent* event) {
  if (!doc_ || doc_->m_nFunction == kFunctionLocked) return QTreeWidget::keyPressEvent(event);
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (key == Qt::Key_Delete) {
    if (ProcessedView()) DeleteProcessedOperation(*doc_, *program_, this);
    else doc_->Execute(document::ID_EDIT_CLEAR);
    return;
  }
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    // Taken here whatever happens: the tree does not page.
    const bool up = key == Qt::Key_PageUp;
    const QBar* bar = doc_->m_currentBar;
    // With Ctrl in an ordered piece the keys move the single selected machining earlier or later;
    // without Ctrl, or in another kind of piece, they step through the pieces.
    if (bar && bar->lavOrdinateMode != 0 && ctrl) {
      if (doc_->m_selection.size() == 1) {
        CyberSpace* moved = doc_->m_selection.front();
        doc_->Execute(up ? document::ID_ANTICIPA_LAV : document::ID_POSTICIPA_LAV);
        // The item is looked up again by id, because the command may have rebuilt the tree.
        if (QTreeWidgetItem* it = ItemOf(moved->GetId())) {
          scrollToItem(it);
          it->setSelected(true);
        }
      }
    } else if (doc_->BarCount() >= 2 && bar) {
      // On the first or last piece GoToPiece gets an index out of range and stays where it is.
      GoToPiece(doc_->GetCurrentBarIndex() + (up ? -1 : 1));
    }
    return;
  }
  if (ctrl) {
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (cpdata) cpdata->SimStep = key == Qt::Key_Up ? 1 : 0;
        // Hint 10 changes no item of this tree; it tells the other views about SimStep, which Up
        // sets to 1 and Down to 0.
        doc_->UpdateAllViewsEx(nullptr, 10);
        return;
      case Qt::Key_Y: doc_->Redo(); return;
      case Qt::Key_Z: doc_->Undo(true); return;
      default: break;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void CCAMTreePane::mousePressEvent(QMouseEvent* event) {
  // In the processed view a click beside the items clears the operations' marks and, without
  // Shift, the selection.
  if (doc_ && ProcessedView() && event->button() == Qt::LeftButton && !itemAt(event->position().toPoint()) &&
      doc_->m_nFunction != kFunctionLocked && doc_->m_nFunction != FUNCTION_SIMULATE) {
    ResetOperationStates(program_->operations);
    if (event->modifiers() & Qt::ShiftModifier) {
      doc_->UpdateAllViewsEx(this, document::kHintAll);
    } else {
      // The notice goes out before the selection is emptied, so observers can still see what was
      // selected. This pane, as the sender, gets no update and leaves its marks to the base class
      // below.
      doc_->UpdateAllViewsEx(this, document::kHintSelectionEmpty);
      doc_->m_selection.clear();
      doc_->m_pSelectedObject = nullptr;
    }
  }
  QTreeWidget::mousePressEvent(event);
}

void CCAMTreePane::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  AdjustLayout();
}

void CCAMTreePane::AdjustLayout() {
  const int top = toolBar_->sizeHint().height();
  const int bottom = candidates_->isHidden() ? 0 : CProfileCandidatePanel::kHeight;
  // The margins keep the scrolled items clear of the tool bar above and the candidate panel below,
  // which lie on the pane itself, outside the viewport.
  setViewportMargins(0, top, 0, bottom);
  const QRect r = contentsRect();
  toolBar_->setGeometry(r.left(), r.top(), r.width(), top);
  // The bottom of the rectangle is its last row inside, hence the + 1: with rows 0 to 399 and a
  // panel of 120 it starts at 280. When hidden, the panel gets height 0.
  candidates_->setGeometry(r.left(), r.bottom() + 1 - bottom, r.width(), bottom);
}

}  // namespace ui
