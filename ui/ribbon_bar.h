#pragma once
// The command bar: the application button with its menu, the quick-access toolbar, one tab per
// category with its panels of large and small buttons, split buttons, button groups, edit boxes,
// check boxes and the speed slider, and the buttons at the right of the tab row. Every command
// goes through the CommandRouter, so that a disabled command cannot run; enabled and checked
// states follow the document's update rules at every document update.
#include <QDialog>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "document/doc_observer.h"
#include "ui/ribbon_layout.h"

class CCAMDoc;
class QAction;
class QCheckBox;
class QMenu;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;

namespace platform {
class Registry;
}

namespace ui {

class CMyRibbonEdit;

class CRibbonBar : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  enum : int {
    kShortcutsCommand = 32842,
    kSimSpeedCommand = 1812,
    kRepetitionsCommand = 1233,
    kFlipXCommand = 1662,
    kFlipVCommand = 1663,
    kToolsMenuCommand = 1818,
    kSaveCommand = 57603,
  };
  explicit CRibbonBar(const RibbonConditions& conditions = {}, QWidget* parent = nullptr);
  explicit CRibbonBar(QWidget* parent) : CRibbonBar(RibbonConditions{}, parent) {}
  ~CRibbonBar() override;

  void SetDocument(CCAMDoc* doc);
  CommandRouter& Router() { return router_; }
  const RibbonConditions& Conditions() const { return conditions_; }
  QTabWidget* Tabs() const { return tabs_; }
  // The panels of a category, in order (their object names are the panel keys).
  std::vector<QWidget*> PanelsOf(int category) const;
  // A panel that does not fit the bar's width is shown as one button with its icon, which
  // drops the panel down.
  bool IsCollapsed(int category, int panel) const;
  QToolButton* CollapsedButton(int category, int panel) const;
  // The actions, edit boxes and check boxes of a command (some are there more than once).
  std::vector<QAction*> ActionsOf(int id) const;
  std::vector<CMyRibbonEdit*> EditsOf(int id) const;
  std::vector<QCheckBox*> ChecksOf(int id) const;
  QToolButton* ApplicationButton() const { return appButton_; }
  QMenu* ApplicationMenu() const { return appMenu_; }
  QWidget* QuickAccess() const { return quickAccess_; }
  std::vector<int> QuickAccessCommands() const { return quickIds_; }
  // The quick-access toolbar with these commands (a saved arrangement replaces the default).
  void SetQuickAccessCommands(const std::vector<int>& ids);
  // Where the user's arrangement is kept: a saved one replaces the default now, and each change
  // made from the buttons' context menus is saved there.
  void SetWorkspace(platform::Registry* registry);
  // The context menu of a command's button: add it to, or remove it from, the quick-access toolbar.
  QMenu* QuickAccessMenu(int id, bool onToolbar);
  QSlider* SimSpeedSlider() const { return slider_; }
  void SetRecentFiles(const std::vector<std::string>& files);
  bool FlipX() const { return flipX_; }
  bool FlipV() const { return flipV_; }
  int LastSpinDelta() const { return lastSpinDelta_; }
  // Enabled and checked states and edit texts again from the update rules.
  void RefreshStates();
  // What a click on a command's button does: false when the command is disabled.
  bool Trigger(int id);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void recentFileChosen(const QString& path);
  // The speed slider moved: the new simulation step (1..10), already written to the INI.
  void simStepChanged(int step);
  // A command ran (the document may have changed under it).
  void commandRun(int id);

 private:
  QAction* MakeAction(const RibbonItem& item, int strip, int index);
  QWidget* MakePanel(const RibbonPanel& panel, const RibbonCategory& category);
  void BuildApplicationMenu();
  void BuildTabRow();
  void RegisterOwnCommands();
  // The buttons of the commands still to come are not shown, nor panels left empty by them.
  void HideUnbuilt();
  void OnEditCommand(CMyRibbonEdit* edit, int id);
  // Collapses panels from the last one until the category fits its page.
  void FitPanels(int category);
  void DropDownPanel(int category, int panel);

  RibbonConditions conditions_;
  CCAMDoc* doc_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QToolButton* appButton_ = nullptr;
  QMenu* appMenu_ = nullptr;
  QMenu* recent_ = nullptr;
  QWidget* quickAccess_ = nullptr;
  QSlider* slider_ = nullptr;
  CommandRouter router_;
  std::multimap<int, QAction*> actions_;
  std::map<int, QAction*> menuActions_;  // the application menu's, which carry the shortcuts
  std::multimap<int, CMyRibbonEdit*> edits_;
  std::multimap<int, QCheckBox*> checks_;
  std::vector<std::vector<QWidget*>> panels_;
  std::vector<std::vector<QToolButton*>> collapsed_;  // per panel, its collapsed button
  std::vector<QScrollArea*> pages_;
  std::vector<int> quickIds_;
  platform::Registry* workspace_ = nullptr;
  bool flipX_ = false, flipV_ = false;
  int lastSpinDelta_ = 0;
};

// The list of the keyboard shortcuts of the view and the document.
class CKeyboardShortcutsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CKeyboardShortcutsDlg(QWidget* parent = nullptr);
};

}  // namespace ui
