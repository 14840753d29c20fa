/*
 * Builds a tabbed command bar from tables of categories, panels and elements, and keeps its
 * buttons, boxes, check boxes and slider in step with one document. The constructor registers the
 * bar's own commands and builds every widget. Each action carries a command id, and a click goes
 * through Trigger to the router, which runs the command; then RefreshStates asks the router for
 * the state of every id again. The document, observed through SetDocument, causes the same refresh
 * when it changes. Actions, boxes and checks are kept by id and may repeat an id, while panels,
 * collapsed buttons and pages share category and panel indices that must stay aligned.
 */
#include "ui/ribbon_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/registry.h"
#include "ui/ribbon_availability.h"
#include "ui/ribbon_edit.h"
#include "ui/ribbon_icons.h"

namespace ui {

namespace {

// Bytes are read as Latin-1, the same encoding OnEditCommand uses on the way back, so a text from
// the document returns to it unchanged.
QString Q(const std::string& text) { return QString::fromLatin1(text.c_str()); }
QString Text(const char* key) { return Q(GetMessageText(key)); }

// Small elements stack this many to a column before MakePanel starts the next one.
constexpr int kRowsPerColumn = 3;
// A panel whose commands are all still to come: never shown.
constexpr const char* kUnbuiltPanel = "unbuiltPanel";
constexpr int kSmallIcon = 16, kLargeIcon = 32;

// The desktop's keys for the application menu's commands.
QList<QKeySequence> StandardKeys(int id) {
  // An empty list means the command has no key. The first key of a list is the one shown in the
  // menu's tooltip, so undo and redo name their Ctrl+letter form first.
  switch (id) {
    case 57600: return {QKeySequence::New};
    case 57601: return {QKeySequence::Open};
    case 57603: return {QKeySequence::Save};
    case 57604: return {QKeySequence::SaveAs};
    case document::ID_EDIT_UNDO: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case document::ID_EDIT_REDO: return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case 57607: return {QKeySequence::Print};
    case kAppExitCommand: return {QKeySequence::Quit};
    default: return {};
  }
}

// The text with a mnemonic on its first letter that no earlier tab took (Alt+letter opens the
// tab); the letters taken are collected in `taken`.
QString WithKeyTip(const QString& text, QString& taken) {
  // With "fh" already taken, "Help" skips the h, takes the e and becomes "H&elp", and `taken`
  // grows to "fhe". Ampersands of the text itself are doubled first so that Qt draws them instead
  // of reading them as mnemonics; the scan passes over them because they are neither letter nor
  // digit.
  QString escaped = text;
  escaped.replace("&", "&&");
  for (int i = 0; i < escaped.size(); ++i) {
    const QChar c = escaped[i].toLower();
    if (!c.isLetterOrNumber() || taken.contains(c)) continue;
    taken += c;
    return escaped.left(i) + "&" + escaped.mid(i);
  }
  // Each letter was taken: the tab keeps its text and gets no Alt key.
  return escaped;
}

// Tabs of coloured categories carry a band of their colour along their top edge.
class RibbonTabBar : public QTabBar {
 protected:
  // The base class paints first, since the band lies over the finished tab. The colour is the
  // category's, stored by the constructor as tab data; only the value 3 gets a band.
  void paintEvent(QPaintEvent* e) override {
    QTabBar::paintEvent(e);
    QPainter p(this);
    for (int i = 0; i < count(); ++i)
      if (tabData(i).toInt() == 3) {
        // The band is inset 2 pixels at each side, hence the width less 4.
        const QRect r = tabRect(i);
        p.fillRect(r.left() + 2, r.top() + 1, r.width() - 4, 4, QColor(250, 210, 40));
      }
  }
};

// QTabWidget::setTabBar is protected, which is why a subclass is needed; Qt wants the bar replaced
// before the first tab is added, so it happens in the constructor.
class RibbonTabs : public QTabWidget {
 public:
  RibbonTabs() { setTabBar(new RibbonTabBar); }
};

}  // namespace

// The order matters: handlers are registered before the first RefreshStates, the actions exist
// before HideUnbuilt looks through them, and the application menu is built before the quick access
// row, which borrows its actions.
CRibbonBar::CRibbonBar(const RibbonConditions& conditions, QWidget* parent)
    : QWidget(parent), conditions_(conditions) {
  setObjectName("CRibbonBar");
  // The stored step may be out of range; the slider and its handler work with 1 to 10.
  conditions_.simStep = std::clamp(conditions_.simStep, 1, 10);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  quickAccess_ = new QWidget(this);
  quickAccess_->setObjectName("quickAccess");
  auto* quickRow = new QHBoxLayout(quickAccess_);
  quickRow->setContentsMargins(2, 1, 2, 1);
  quickRow->setSpacing(1);
  // This stretch stays the last entry of the row; SetQuickAccessCommands inserts its buttons just
  // before it.
  quickRow->addStretch(1);
  layout->addWidget(quickAccess_);
  tabs_ = new RibbonTabs;
  tabs_->setObjectName("categories");
  tabs_->setDocumentMode(true);
  layout->addWidget(tabs_);
  RegisterOwnCommands();
  BuildApplicationMenu();
  QString keyTips = "f";  // the application button's
  for (const RibbonCategory& category : RibbonCategories(conditions_)) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    // One entry per category in both vectors, pushed even for a category without panels, so that
    // the index equals the tab's and the page's.
    panels_.emplace_back();
    collapsed_.emplace_back();
    for (const RibbonPanel& panel : category.panels) {
      QWidget* box = MakePanel(panel, category);
      panels_.back().push_back(box);
      row->addWidget(box);
      auto* button = new QToolButton;
      button->setObjectName(Q(panel.key) + "_collapsed");
      button->setText(Text(panel.key.c_str()));
      button->setIcon(RibbonIcon(0, kPanelImageStrip, panel.icon, Text(panel.key.c_str())));
      button->setIconSize(QSize(kLargeIcon, kLargeIcon));
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setAutoRaise(true);
      button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
      // The panel and its collapsed button are neighbours in the row and stand in for each other;
      // FitPanels decides which one shows.
      button->hide();
      // Both indices are captured by value, because the lambda outlives the loop and the vectors
      // still grow.
      const int cat = static_cast<int>(panels_.size()) - 1, index = static_cast<int>(panels_.back().size()) - 1;
      connect(button, &QToolButton::clicked, this, [this, cat, index] { DropDownPanel(cat, index); });
      collapsed_.back().push_back(button);
      row->addWidget(button);
    }
    row->addStretch(1);
    // Panels that do not fit collapse to their buttons; when even those do not fit, the page
    // scrolls.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height comes from the finished page, so this has to follow the loop that adds the
    // panels. The vertical scroll bar is off, and a page that is too low would be cut.
    scroll->setFixedHeight(page->sizeHint().height() + 18);
    // The width the panels can use is the viewport's, so its resize events, not the scroll area's,
    // drive FitPanels.
    scroll->viewport()->installEventFilter(this);
    pages_.push_back(scroll);
    const int tab = tabs_->addTab(scroll, WithKeyTip(Text(category.key.c_str()), keyTips));
    // RibbonTabBar::paintEvent reads this value to choose the band.
    tabs_->tabBar()->setTabData(tab, category.colour);
  }
  BuildTabRow();
  HideUnbuilt();
  SetQuickAccessCommands(QuickAccessDefault());
  RefreshStates();
}

// Runs once, when all the actions exist. It hides the actions of unbuilt commands, then the
// buttons that show them, then the panels and tabs left empty.
void CRibbonBar::HideUnbuilt() {
  for (auto& [id, action] : actions_)
    if (!CommandShown(id)) action->setVisible(false);
  // Hiding the action takes it out of the menus, but a tool button has to be hidden by itself.
  // Collapsed panel buttons have no default action and are passed over.
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->defaultAction() && !b->defaultAction()->isVisible()) b->hide();
  // A panel, and a category, with nothing left to show goes as well.
  for (size_t c = 0; c < panels_.size(); ++c) {
    int shown = 0;
    for (size_t p = 0; p < panels_[c].size(); ++p) {
      QWidget* panel = panels_[c][p];
      bool any = false;
      for (QWidget* w : panel->findChildren<QWidget*>()) {
        // Labels, captions and separator lines do not count: a panel with only those left has
        // nothing to use.
        const bool element = qobject_cast<QToolButton*>(w) || qobject_cast<CMyRibbonEdit*>(w) ||
                             qobject_cast<QCheckBox*>(w) || qobject_cast<QSlider*>(w);
        // isVisibleTo asks whether the widget would show if the panel did. Plain isVisible would
        // be false for all of them here, as the bar is not on the screen yet.
        if (element && w->isVisibleTo(panel)) any = true;
      }
      if (any) {
        ++shown;
        continue;
      }
      // The mark outlasts this call: FitPanels reads it on each resize and would otherwise show
      // the panel or its button again.
      panel->setProperty(kUnbuiltPanel, true);
      panel->hide();
      collapsed_[c][p]->hide();
    }
    // The tab is hidden and not removed, so the later tabs keep the indices shared with `pages_`
    // and `panels_`.
    if (shown == 0) tabs_->setTabVisible(static_cast<int>(c), false);
  }
}

CRibbonBar::~CRibbonBar() {
  // A box that loses the focus while the bar goes away must not reach the bar any more.
  for (auto& [id, edit] : edits_) edit->disconnect(this);
  // Leaves the document's observer list, so a document still attached must be alive at this point.
  // The child widgets still exist too, which the refresh inside SetDocument needs.
  SetDocument(nullptr);
}

void CRibbonBar::RegisterOwnCommands() {
  // The boxes and options the bar keeps for the compile and the simulation; the frame may
  // register its own handlers over these.
  const auto withPiece = [this] { return document::CommandState{doc_ && doc_->m_currentBar, false}; };
  // Running it does nothing by itself; the entry gives the box its state, enabled only with a
  // current piece.
  router_.SetHandler(kRepetitionsCommand, [] {}, withPiece);
  // A piece can be flipped only the ways its symmetry (read from its piece file) allows.
  const auto flipsAs = [this](std::initializer_list<int> kinds) {
    // Mode 4 allows both flips, mode 2 only X, and modes 3 and 5 only V; without a document or a
    // current piece neither is enabled.
    const QBar* bar = doc_ ? doc_->m_currentBar : nullptr;
    return bar && std::find(kinds.begin(), kinds.end(), bar->symmetryMode) != kinds.end();
  };
  router_.SetHandler(kFlipXCommand, [this] { flipX_ = !flipX_; },
                     [this, flipsAs] { return document::CommandState{flipsAs({2, 4}), flipX_}; });
  router_.SetHandler(kFlipVCommand, [this] { flipV_ = !flipV_; },
                     [this, flipsAs] { return document::CommandState{flipsAs({3, 4, 5}), flipV_}; });
  router_.SetHandler(kSaveCommand, [this] { doc_->OnFileSave(); }, withPiece);
  // The slider reports its value through its own signal; this entry is there so that RefreshStates
  // can ask for the slider's state.
  router_.SetHandler(kSimSpeedCommand, [] {});
  router_.SetHandler(kToolsMenuCommand, [] {});  // a menu that stays enabled
  // Closes the top-level window through Qt's close event, which that window may still refuse.
  router_.SetHandler(kAppExitCommand, [this] { window()->close(); });
  // The shortcuts list is the bar's own dialog: no editor service is needed to show it.
  router_.SetHandler(kShortcutsCommand, [this] {
    CKeyboardShortcutsDlg dialog(window());
    dialog.exec();
  }, {}, true);
}

// Makes a new action on each call, even for an id that has one already: the same command may sit
// on a panel, in a menu and in the tab row. All go into `actions_`, so that RefreshStates treats
// them alike.
QAction* CRibbonBar::MakeAction(const RibbonItem& item, int strip, int index) {
  const QString label = Q(ElementLabel(item));
  auto* action = new QAction(label, this);
  // contextMenuEvent reads the id back from here to know which command was clicked.
  action->setData(item.id);
  // A blank label gives the icon nothing to work from, so the tip is passed in its place.
  action->setIcon(RibbonIcon(item.id, strip, index, label.trimmed().isEmpty() ? Q(ElementTip(item)) : label));
  action->setToolTip(Q(ElementTip(item)));
  const QString description = Q(ElementDescription(item));
  action->setStatusTip(description);
  action->setWhatsThis(description);
  action->setCheckable(item.kind == RibbonItem::kCheck);
  const int id = item.id;
  // `triggered` fires on a user's click or a call of trigger(), not on setChecked, so the refresh
  // that follows a command cannot start the command again.
  connect(action, &QAction::triggered, this, [this, id] { Trigger(id); });
  actions_.emplace(id, action);
  return action;
}

// Lays the elements out from left to right: small ones fill columns through addSmall, while a
// large button or a separator ends the open column and takes the full height. The frame has no
// parent yet; it gets one when the caller adds it to the page's row.
QWidget* CRibbonBar::MakePanel(const RibbonPanel& panel, const RibbonCategory& category) {
  auto* box = new QFrame;
  box->setObjectName(Q(panel.key));
  box->setFrameShape(QFrame::StyledPanel);
  box->setProperty("panelIcon", panel.icon);
  auto* outer = new QVBoxLayout(box);
  outer->setContentsMargins(3, 2, 3, 1);
  outer->setSpacing(1);
  auto* content = new QHBoxLayout;
  content->setSpacing(2);
  outer->addLayout(content, 1);
  auto* caption = new QLabel(Text(panel.key.c_str()));
  caption->setObjectName("caption");
  caption->setAlignment(Qt::AlignCenter);
  caption->setStyleSheet("color: #505a6a;");
  outer->addWidget(caption);

  QVBoxLayout* column = nullptr;
  int rows = 0;
  // A column is topped up with space below: centred panels also got space above it.
  const auto closeColumn = [&] {
    // Without an open column this does nothing, so it can be called freely before each large
    // element and once more at the end.
    if (column) column->addStretch(1);
    column = nullptr;
    rows = 0;
  };
  // Four small elements in a row give a column of three and a column of one, since the fourth
  // finds `rows` at 3 and opens a new column.
  const auto addSmall = [&](QWidget* w) {
    if (!column || rows == kRowsPerColumn) {
      closeColumn();
      column = new QVBoxLayout;
      column->setSpacing(1);
      // Together with the stretch that closeColumn adds below, this one above centres the
      // elements.
      if (panel.centre) column->addStretch(1);
      content->addLayout(column);
    }
    column->addWidget(w, 0, Qt::AlignLeft);
    ++rows;
  };
  const auto smallButton = [&](const RibbonItem& item) {
    auto* b = new QToolButton;
    b->setDefaultAction(MakeAction(item, category.smallStrip, item.small));
    b->setAutoRaise(true);
    b->setIconSize(QSize(kSmallIcon, kSmallIcon));
    // An empty key means an element without a text, which shows its icon alone.
    b->setToolButtonStyle(*item.key ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    return b;
  };
  const auto largeButton = [&](const RibbonItem& item, QAction* action) {
    auto* b = new QToolButton;
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setIconSize(QSize(kLargeIcon, kLargeIcon));
    b->setToolButtonStyle(*item.key ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    b->setMinimumWidth(44);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Small elements that come after the large button must start a new column to its right, not
    // fill up the one to its left.
    closeColumn();
    content->addWidget(b);
    return b;
  };

  for (const RibbonElement& e : panel.elements) {
    const RibbonItem& item = e.item;
    switch (item.kind) {
      case RibbonItem::kButton:
        // A negative large index means that the element has no large image and is drawn small.
        if (item.large >= 0) largeButton(item, MakeAction(item, category.largeStrip, item.large));
        else addSmall(smallButton(item));
        break;
      case RibbonItem::kSplit:
      case RibbonItem::kMenu: {
        QAction* action = MakeAction(item, category.largeStrip, item.large);
        QToolButton* b = largeButton(item, action);
        auto* menu = new QMenu(b);
        menu->setToolTipsVisible(true);
        menu->setStyleSheet(QString("QMenu { icon-size: %1px; }").arg(kLargeIcon));
        for (const RibbonItem& sub : e.children) menu->addAction(MakeAction(sub, category.largeStrip, sub.large));
        b->setMenu(menu);
        // A split button runs its own command when clicked and opens the menu from its arrow; a
        // menu button opens the menu wherever it is clicked.
        b->setPopupMode(item.kind == RibbonItem::kSplit ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        break;
      }
      case RibbonItem::kGroup: {
        auto* group = new QWidget;
        auto* buttons = new QHBoxLayout(group);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(0);
        for (const RibbonItem& b : e.children) buttons->addWidget(smallButton(b));
        // The whole group takes one row of the column, however many buttons it holds.
        addSmall(group);
        break;
      }
      case RibbonItem::kEdit:
      case RibbonItem::kSpinEdit: {
        auto* edit = new CMyRibbonEdit(item.id, *item.key ? Q(ElementLabel(item)) : QString());
        if (item.kind == RibbonItem::kSpinEdit) edit->EnableSpinButtons(item.min, item.max);
        edit->setToolTip(Q(ElementTip(item)));
        edit->setStatusTip(Q(ElementDescription(item)));
        // The peers are looked up when asked for, not now: boxes with the same id may still be
        // added by later panels.
        edit->SetPeers([this](int id) { return EditsOf(id); });
        if (item.id == kRepetitionsCommand) edit->SetEditText("1");
        connect(edit, &CMyRibbonEdit::commandRequested, this, [this, edit](int id) { OnEditCommand(edit, id); });
        connect(edit, &CMyRibbonEdit::focusChanged, this, [this](int id, bool in) {
          if (!doc_) return;
          if (in) {
            // The document knows which box is being typed in through this id; -1 stands for none.
            doc_->app.editedRibbonBox = id;
            return;
          }
          // Cleared only if it still names this box, so that the id of another box that has taken
          // the focus is kept.
          if (doc_->app.editedRibbonBox == id) doc_->app.editedRibbonBox = -1;
          // The box left shows the document's text again (an angle as the document writes it).
          RefreshStates();
        });
        // Keeps the last spin step; for the C angle the document gets it as well.
        connect(edit, &CMyRibbonEdit::spinned, this, [this](int id, int delta) {
          lastSpinDelta_ = delta;
          if (doc_ && id == document::ID_ANGOLO_C) doc_->app.cSpinState = delta;
        });
        edits_.emplace(item.id, edit);
        addSmall(edit);
        break;
      }
      case RibbonItem::kCheck: {
        QAction* action = MakeAction(item, category.smallStrip, item.small);
        auto* check = new QCheckBox(action->text());
        check->setObjectName(QString("check%1").arg(item.id));
        check->setToolTip(action->toolTip());
        check->setStatusTip(action->statusTip());
        // `clicked` comes from the user only, so setChecked here and in the handler below starts
        // no loop. The check box has already flipped itself; copying the action's state afterwards
        // puts it back when the command was refused or changed nothing.
        connect(check, &QCheckBox::clicked, this, [this, check, action] {
          action->trigger();
          check->setChecked(action->isChecked());
        });
        // RefreshStates works on actions only; this carries their enabled and checked state over
        // to the box. With the box as context, the connection ends when the box goes.
        connect(action, &QAction::changed, check, [check, action] {
          check->setEnabled(action->isEnabled());
          check->setChecked(action->isChecked());
        });
        checks_.emplace(item.id, check);
        addSmall(check);
        break;
      }
      case RibbonItem::kSlider: {
        slider_ = new QSlider(Qt::Horizontal);
        slider_->setObjectName(QString("slider%1").arg(item.id));
        slider_->setFixedWidth(70);
        slider_->setRange(item.min, item.max);
        // Set before the signal is connected, so building the bar neither writes the ini file nor
        // reports a change.
        slider_->setValue(std::clamp(conditions_.simStep, item.min, item.max));
        slider_->setToolTip(Q(ElementTip(item)));
        connect(slider_, &QSlider::valueChanged, this, [this](int value) {
          const int step = std::clamp(value, 1, 10);
          conditions_.simStep = step;
          // Without an ini path the step lasts only as long as the bar.
          if (!conditions_.iniPath.empty()) WriteIniInt(conditions_.iniPath, "Simulation", "SIM_STEP", step);
          emit simStepChanged(step);
        });
        addSmall(slider_);
        break;
      }
      case RibbonItem::kLabel:
        addSmall(new QLabel(Q(item.key)));
        break;
      case RibbonItem::kSeparator: {
        closeColumn();
        auto* line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        content->addWidget(line);
        break;
      }
      default:
        break;
    }
  }
  // The last column needs its space below too.
  closeColumn();
  return box;
}

// Builds the round of menu entries behind the corner button. The actions made here are also kept
// in `menuActions_`, where the quick access row looks first.
void CRibbonBar::BuildApplicationMenu() {
  appButton_ = new QToolButton;
  appButton_->setObjectName("applicationButton");
  appButton_->setIcon(ApplicationButtonIcon());
  appButton_->setToolTip("File");
  const ButtonSize size = ApplicationButtonSize(conditions_.captionMode, logicalDpiX(), logicalDpiY());
  appButton_->setFixedSize(size.width, size.height);
  // The icon is a square 4 pixels smaller than the shorter side: a button of 40 by 30 gets an icon
  // of 26.
  appButton_->setIconSize(QSize(std::min(size.width, size.height) - 4, std::min(size.width, size.height) - 4));
  appButton_->setPopupMode(QToolButton::InstantPopup);
  appButton_->setAutoRaise(true);
  appButton_->setStyleSheet("QToolButton::menu-indicator { image: none; }");
  appMenu_ = new QMenu(appButton_);
  appMenu_->setObjectName("applicationMenu");
  appMenu_->setToolTipsVisible(true);
  const auto add = [this](QMenu* menu, const RibbonItem& item) {
    QAction* action = MakeAction(item, kAppMenuSmallStrip, item.small);
    const QList<QKeySequence> keys = StandardKeys(item.id);
    if (!keys.isEmpty() && !menuActions_.count(item.id)) {
      // One action per command carries its keys: two would make the shortcut ambiguous.
      action->setShortcuts(keys);
      action->setToolTip(action->toolTip() + " (" + keys.first().toString(QKeySequence::NativeText) + ")");
      // A shortcut works only through a widget that holds the action; adding it to the bar makes
      // the keys work while the menu is closed.
      addAction(action);
    }
    menuActions_.emplace(item.id, action);
    menu->addAction(action);
    return action;
  };
  for (const RibbonElement& e : ui::ApplicationMenu()) {
    switch (e.item.kind) {
      case RibbonItem::kSeparator:
        appMenu_->addSeparator();
        break;
      case RibbonItem::kMenu: {
        QMenu* sub = appMenu_->addMenu(RibbonIcon(e.item.id, kAppMenuSmallStrip, e.item.small, Q(ElementLabel(e.item))),
                                       Q(ElementLabel(e.item)));
        sub->setObjectName(QString("menu%1").arg(e.item.id));
        sub->setToolTipsVisible(true);
        // The submenu's own action joins `actions_` as well, so its state is refreshed, but
        // opening it runs no command.
        sub->menuAction()->setData(e.item.id);
        actions_.emplace(e.item.id, sub->menuAction());
        for (const RibbonItem& s : e.children) add(sub, s);
        break;
      }
      default:
        if (e.item.id == kAppExitCommand) {
          // The recent files come before the bottom button.
          appMenu_->addSeparator();
          // The recent files menu is made when the exit item is reached. SetRecentFiles uses
          // `recent_` without a test, so the menu table has to keep that item.
          recent_ = appMenu_->addMenu(Text("IDS_RIBBON_RECENT_DOCS"));
          recent_->setObjectName("recentFiles");
          recent_->setMinimumWidth(kRecentFilesWidth);
          recent_->setEnabled(false);
          appMenu_->addSeparator();
        }
        add(appMenu_, e.item);
        break;
    }
  }
  appButton_->setMenu(appMenu_);
  // The key tip of the application button.
  auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
  connect(key, &QShortcut::activated, appButton_, &QToolButton::showMenu);
  tabs_->setCornerWidget(appButton_, Qt::TopLeftCorner);
}

void CRibbonBar::BuildTabRow() {
  auto* corner = new QWidget;
  corner->setObjectName("tabRowButtons");
  auto* row = new QHBoxLayout(corner);
  row->setContentsMargins(0, 0, 2, 0);
  row->setSpacing(1);
  for (const RibbonItem& item : TabRowButtons()) {
    auto* b = new QToolButton;
    b->setDefaultAction(MakeAction(item, kPanelImageStrip, item.small));
    b->setAutoRaise(true);
    b->setIconSize(QSize(kSmallIcon, kSmallIcon));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addWidget(b);
  }
  tabs_->setCornerWidget(corner, Qt::TopRightCorner);
}

// Replaces the whole row. Ids that are unbuilt or have no action are skipped, and `quickIds_`
// keeps just those that got a button.
void CRibbonBar::SetQuickAccessCommands(const std::vector<int>& ids) {
  auto* row = static_cast<QHBoxLayout*>(quickAccess_->layout());
  // Only the buttons go; their actions belong to the bar and live on in the menus and panels.
  for (QToolButton* b : quickAccess_->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) delete b;
  quickIds_.clear();
  for (int id : ids) {
    if (!CommandShown(id)) continue;
    // The application menu's action, so that the button shares its state and keys.
    const auto it = menuActions_.find(id);
    QAction* action = it != menuActions_.end() ? it->second : nullptr;
    if (!action) {
      const auto any = actions_.find(id);
      if (any == actions_.end()) continue;
      action = any->second;
    }
    auto* b = new QToolButton(quickAccess_);
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setIconSize(QSize(kSmallIcon, kSmallIcon));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With three buttons and the stretch the count is 4, so the next button goes in at 3, before
    // the stretch.
    row->insertWidget(row->count() - 1, b);
    quickIds_.push_back(id);
  }
}

// A null registry stops the saving and leaves the row as it is, as does a registry with nothing
// saved. A saved list without ids is different: it empties the row.
void CRibbonBar::SetWorkspace(platform::Registry* registry) {
  workspace_ = registry;
  if (!workspace_) return;
  const auto saved = workspace_->GetString(kQuickAccessKey, "Commands");
  if (!saved) return;
  std::vector<int> ids;
  for (const QString& id : QString::fromLatin1(saved->c_str()).split(',', Qt::SkipEmptyParts))
    ids.push_back(platform::ParseInt(id.trimmed().toStdString()));
  SetQuickAccessCommands(ids);
}

// Returns the menu without showing it. It deletes itself on closing, so a caller must not keep the
// pointer after that.
QMenu* CRibbonBar::QuickAccessMenu(int id, bool onToolbar) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool present = std::find(quickIds_.begin(), quickIds_.end(), id) != quickIds_.end();
  const auto store = [this](std::vector<int> ids) {
    SetQuickAccessCommands(ids);
    if (!workspace_) return;
    std::string text;
    // Writes `quickIds_`, not the list passed in: ids that SetQuickAccessCommands skipped drop out
    // of the stored text at the next change.
    for (int i : quickIds_) text += (text.empty() ? "" : ",") + std::to_string(i);
    workspace_->SetString(kQuickAccessKey, "Commands", text);
  };
  // "Add" is offered only for a command not yet in the row, so the menu never puts in the same one
  // twice.
  if (onToolbar || present) {
    menu->addAction("Remove from Quick Access Toolbar", this, [this, id, store] {
      std::vector<int> ids = quickIds_;
      ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
      store(ids);
    });
  } else {
    menu->addAction("Add to Quick Access Toolbar", this, [this, id, store] {
      std::vector<int> ids = quickIds_;
      ids.push_back(id);
      store(ids);
    });
  }
  return menu;
}

void CRibbonBar::contextMenuEvent(QContextMenuEvent* event) {
  auto* button = qobject_cast<QToolButton*>(childAt(event->pos()));
  // Collapsed panel buttons have no default action and so get the default handling, like the bar's
  // empty space.
  if (!button || !button->defaultAction() || button == appButton_) return QWidget::contextMenuEvent(event);
  const int id = button->defaultAction()->data().toInt();
  QuickAccessMenu(id, button->parentWidget() == quickAccess_)->popup(event->globalPos());
}

void CRibbonBar::SetRecentFiles(const std::vector<std::string>& files) {
  recent_->clear();
  int n = 0;
  for (const std::string& file : files) {
    const QString path = Q(file);
    // The path is filled in last, so a percent sign followed by a digit in a file name is not
    // taken for a placeholder. The ampersand makes the first digit of the number the menu key.
    recent_->addAction(QString("&%1 %2").arg(++n).arg(path), this, [this, path] { emit recentFileChosen(path); });
  }
  recent_->setEnabled(!files.empty());
}

void CRibbonBar::SetDocument(CCAMDoc* doc) {
  // Leaving the old document first means that setting the same one again still registers the bar
  // once. Null detaches the bar, and the states are then asked for without a document.
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
  RefreshStates();
}

namespace {

// The drop-down of a collapsed panel; the panel goes back to its page when it closes.
class PanelPopup : public QFrame {
 public:
  // As a Qt::Popup the frame closes on a click outside it, and that hides it and starts the
  // callback.
  PanelPopup(QWidget* parent, std::function<void()> onHide) : QFrame(parent, Qt::Popup), onHide_(std::move(onHide)) {
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_DeleteOnClose);
  }

 protected:
  void hideEvent(QHideEvent* e) override {
    // The callback is taken out before it runs, so a second hide event does nothing. It has to
    // move the panel out before the popup is deleted, or the panel would be deleted along with its
    // parent.
    if (onHide_) std::exchange(onHide_, nullptr)();
    QFrame::hideEvent(e);
  }

 private:
  std::function<void()> onHide_;
};

}  // namespace

bool CRibbonBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (size_t c = 0; c < pages_.size(); ++c)
      if (pages_[c]->viewport() == watched) FitPanels(static_cast<int>(c));
  // The event is only watched; the viewport still handles it.
  return QWidget::eventFilter(watched, event);
}

// Collapses panels from the right until the rest fits. Say the panels need 200, 150 and 100
// pixels, 460 with margins and gaps, their buttons 50 each, and the viewport has 400: the last
// collapses (410 left), then the middle one (310), and the first stays open.
void CRibbonBar::FitPanels(int category) {
  QScrollArea* scroll = pages_[category];
  QWidget* page = scroll->widget();
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  const auto& frames = panels_[category];
  const auto& buttons = collapsed_[category];
  const QMargins m = row->contentsMargins();
  int needed = m.left() + m.right() + row->spacing() * (static_cast<int>(frames.size()) - 1);
  for (QWidget* f : frames)
    if (!f->property(kUnbuiltPanel).toBool()) needed += f->sizeHint().width();
  const int available = scroll->viewport()->width();
  for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
    if (frames[i]->property(kUnbuiltPanel).toBool()) continue;
    const bool collapse = needed > available;
    if (collapse) needed -= frames[i]->sizeHint().width() - buttons[i]->sizeHint().width();
    // A panel now in its drop-down has the popup as parent and is left alone; hiding it would
    // empty the open popup.
    if (frames[i]->parentWidget() == page) frames[i]->setVisible(!collapse);
    buttons[i]->setVisible(collapse);
  }
  // If even the collapsed buttons need more than the viewport has, this minimum makes the scroll
  // area scroll instead of squeezing them.
  page->setMinimumWidth(needed);
}

// Lends the panel itself to the popup, not a copy, so its boxes and buttons keep their state and
// connections.
void CRibbonBar::DropDownPanel(int category, int panel) {
  QWidget* frame = panels_[category][panel];
  QToolButton* button = collapsed_[category][panel];
  QWidget* page = pages_[category]->widget();
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  // Taken before the panel leaves the row; the callback puts it back in this place, next to its
  // collapsed button, and hidden, as the button still stands for it.
  const int index = row->indexOf(frame);
  auto* popup = new PanelPopup(this, [row, frame, index] {
    row->insertWidget(index, frame);
    frame->hide();
  });
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(frame);
  // FitPanels hid the frame when it collapsed, so it has to be shown again explicitly.
  frame->show();
  // The popup is a window of its own, so its position is in screen coordinates, just below the
  // button.
  popup->move(button->mapToGlobal(QPoint(0, button->height())));
  popup->show();
}

bool CRibbonBar::IsCollapsed(int category, int panel) const {
  // isHidden tells whether the button itself was hidden, so the answer also holds for a tab that
  // is not in front. Indices out of range throw.
  return !collapsed_.at(category).at(panel)->isHidden();
}

QToolButton* CRibbonBar::CollapsedButton(int category, int panel) const { return collapsed_.at(category).at(panel); }

std::vector<QWidget*> CRibbonBar::PanelsOf(int category) const {
  return category >= 0 && category < static_cast<int>(panels_.size()) ? panels_[category] : std::vector<QWidget*>{};
}

// One id may have several actions, boxes or checks; this and the two methods below return them
// all, or an empty vector for an unknown id.
std::vector<QAction*> CRibbonBar::ActionsOf(int id) const {
  std::vector<QAction*> out;
  for (auto [i, e] = actions_.equal_range(id); i != e; ++i) out.push_back(i->second);
  return out;
}

std::vector<CMyRibbonEdit*> CRibbonBar::EditsOf(int id) const {
  std::vector<CMyRibbonEdit*> out;
  for (auto [i, e] = edits_.equal_range(id); i != e; ++i) out.push_back(i->second);
  return out;
}

std::vector<QCheckBox*> CRibbonBar::ChecksOf(int id) const {
  std::vector<QCheckBox*> out;
  for (auto [i, e] = checks_.equal_range(id); i != e; ++i) out.push_back(i->second);
  return out;
}

// Sets the widgets from the router's answers, with or without a document. No command runs from
// here, so it may be called at any time once the bar is built.
void CRibbonBar::RefreshStates() {
  for (auto& [id, action] : actions_) {
    const document::CommandState s = router_.State(doc_, id);
    action->setEnabled(s.enabled);
    if (action->isCheckable()) action->setChecked(s.checked);
    // A state without a label leaves the text as it was.
    if (s.label) action->setText(Text(s.label));
  }
  for (auto& [id, edit] : edits_) {
    edit->setEnabled(router_.State(doc_, id).enabled);
    // The document's boxes show its texts; the box being typed in keeps what is typed.
    if (doc_ && CCAMDoc::Commands().Find(id) && !edit->IsEditFocused()) {
      const QString text = Q(doc_->RibbonText(id));
      edit->ShowText(text);
    }
  }
  if (slider_) slider_->setEnabled(router_.State(doc_, kSimSpeedCommand).enabled);
}

void CRibbonBar::OnEditCommand(CMyRibbonEdit* edit, int id) {
  // The text has to reach the document before the command runs, since the refresh in Trigger may
  // write the document's text back into the box.
  if (doc_) doc_->SetRibbonText(id, edit->EditText().toLatin1().toStdString());
  Trigger(id);
}

bool CRibbonBar::Trigger(int id) {
  const bool ran = router_.Trigger(doc_, id);
  // Refreshes even when nothing ran: a checkable action has already flipped itself on the click
  // and must return to the true state. Listeners of commandRun find the bar up to date.
  RefreshStates();
  if (ran) emit commandRun(id);
  return ran;
}

// Whatever the change was, all states are asked for again; the details of the notification are not
// used.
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
  // The first column repeats the keys and stays hidden; the user sees the second and third.
  list->setColumnHidden(0, true);
  list->setColumnWidth(1, 90);
  list->setColumnWidth(2, ShortcutDescriptionWidth(logicalDpiX()));
  for (const ShortcutRow& r : KeyboardShortcutRows()) {
    const QString keys = QString::fromLatin1(r.keys);
    // A row may come without a description; no message is looked up for it and its cell stays
    // empty.
    const QString text = *r.description ? Text(r.description) : QString();
    // The list given as parent takes the item in and owns it.
    new QTreeWidgetItem(list, {keys, keys, text});
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);  // closes with OK only
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(560, 460);
}

}  // namespace ui
