#include "ui/ribbon_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"

namespace ui {

namespace {
QString Text(const char* key) { return QString::fromLatin1(GetMessageText(key).c_str()); }
}  // namespace

CRibbonBar::CRibbonBar(QWidget* parent) : QWidget(parent) {
  setObjectName("CRibbonBar");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  for (const RibbonCategory& category : RibbonCategories()) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    for (const RibbonPanel& panel : category.panels) {
      auto* box = new QGroupBox(Text(panel.key.c_str()));
      box->setObjectName(QString::fromLatin1(panel.key.c_str()));
      auto* items = new QHBoxLayout(box);
      items->setContentsMargins(2, 2, 2, 2);
      for (const RibbonItem& item : panel.items) {
        switch (item.kind) {
          case RibbonItem::kButton:
          case RibbonItem::kCheck: {
            auto* action = new QAction(Text(item.key), this);
            action->setToolTip(Text(item.key));
            action->setCheckable(item.kind == RibbonItem::kCheck);
            action->setData(item.id);
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { Trigger(id); });
            actions_.emplace(item.id, action);
            if (item.kind == RibbonItem::kCheck) {
              auto* check = new QCheckBox(Text(item.key));
              connect(check, &QCheckBox::clicked, action, &QAction::trigger);
              connect(action, &QAction::changed, check, [check, action] {
                check->setEnabled(action->isEnabled());
                check->setChecked(action->isChecked());
              });
              items->addWidget(check);
            } else {
              auto* button = new QToolButton;
              button->setDefaultAction(action);
              button->setToolButtonStyle(Qt::ToolButtonTextOnly);
              items->addWidget(button);
            }
            break;
          }
          case RibbonItem::kEdit: {
            if (*item.key) items->addWidget(new QLabel(Text(item.key)));
            auto* edit = new QLineEdit;
            edit->setFixedWidth(60);
            edit->setObjectName(QString("edit%1").arg(item.id));
            const int id = item.id;
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, id] {
              if (!doc_ || !edit->isModified()) return;
              edit->setModified(false);
              doc_->SetRibbonText(id, edit->text().toLatin1().toStdString());
              Trigger(id);
            });
            edits_.emplace(item.id, edit);
            items->addWidget(edit);
            break;
          }
          case RibbonItem::kLabel:
            items->addWidget(new QLabel(QString::fromLatin1(item.key)));
            break;
          case RibbonItem::kSeparator: {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            items->addWidget(line);
            break;
          }
          default:
            break;
        }
      }
      row->addWidget(box);
    }
    row->addStretch(1);
    // A narrow window scrolls the panels rather than growing to hold them all.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(page->sizeHint().height() + 18);
    tabs_->addTab(scroll, Text(category.key.c_str()));
  }
  // The shortcuts button at the right end of the tab row.
  auto* shortcuts = new QAction(Text("IDS_KEYBOARD_SHORTCUTS"), this);
  shortcuts->setData(kShortcutsCommand);
  connect(shortcuts, &QAction::triggered, this, [this] { Trigger(kShortcutsCommand); });
  actions_.emplace(kShortcutsCommand, shortcuts);
  auto* corner = new QToolButton;
  corner->setDefaultAction(shortcuts);
  tabs_->setCornerWidget(corner, Qt::TopRightCorner);
  router_.SetHandler(kShortcutsCommand, [this] {
    CKeyboardShortcutsDlg dialog(window());
    dialog.exec();
  });
  RefreshStates();
}

CRibbonBar::~CRibbonBar() { SetDocument(nullptr); }

void CRibbonBar::SetDocument(CCAMDoc* doc) {
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
  RefreshStates();
}

std::vector<QAction*> CRibbonBar::ActionsOf(int id) const {
  std::vector<QAction*> out;
  for (auto [i, e] = actions_.equal_range(id); i != e; ++i) out.push_back(i->second);
  return out;
}

std::vector<QLineEdit*> CRibbonBar::EditsOf(int id) const {
  std::vector<QLineEdit*> out;
  for (auto [i, e] = edits_.equal_range(id); i != e; ++i) out.push_back(i->second);
  return out;
}

void CRibbonBar::RefreshStates() {
  for (auto& [id, action] : actions_) {
    const document::CommandState s = router_.State(doc_, id);
    action->setEnabled(s.enabled);
    action->setChecked(s.checked);
  }
  for (auto& [id, edit] : edits_) {
    const document::CommandState s = router_.State(doc_, id);
    edit->setEnabled(s.enabled);
    // The box being typed keeps its text; every other box with the id shows the document's.
    if (doc_ && !edit->hasFocus()) edit->setText(QString::fromLatin1(doc_->RibbonText(id).c_str()));
  }
}

bool CRibbonBar::Trigger(int id) {
  const bool ran = router_.Trigger(doc_, id);
  RefreshStates();
  return ran;
}

void CRibbonBar::OnDocumentUpdate(CCAMDoc&, const void*, int, intptr_t) { RefreshStates(); }

CKeyboardShortcutsDlg::CKeyboardShortcutsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CKeyboardShortcutsDlg");
  setWindowTitle(Text("IDS_KEYBOARD_SHORTCUT_LIST"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* list = new QTreeWidget;
  list->setObjectName("list");
  list->setRootIsDecorated(false);
  list->setColumnCount(3);
  list->setHeaderLabels({QString(), Text("IDS_KEYBOARD_SHORTCUTS"), Text("IDS_CAM_PARAM_FUNCTION_DESC")});
  list->setColumnHidden(0, true);
  list->setColumnWidth(1, 90);
  list->setColumnWidth(2, static_cast<int>(340 * logicalDpiX() / 96));
  for (const ShortcutRow& r : KeyboardShortcutRows()) {
    const QString keys = QString::fromLatin1(r.keys);
    const QString text = *r.description ? Text(r.description) : QString();
    new QTreeWidgetItem(list, {keys, keys, text});
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);  // closes with OK only
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(560, 460);
}

}  // namespace ui
