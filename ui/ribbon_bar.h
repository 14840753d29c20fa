#pragma once
// The command bar: one tab per category, one framed group per panel, a tool button, edit box,
// check box or label per element. Every command goes through the CommandRouter, so that a
// disabled command cannot run; the states follow the document's update rules.
#include <QDialog>
#include <QWidget>
#include <map>

#include "document/doc_observer.h"
#include "ui/ribbon_layout.h"

class CCAMDoc;
class QAction;
class QLineEdit;
class QTabWidget;

namespace ui {

class CRibbonBar : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  enum : int { kShortcutsCommand = 32842 };
  explicit CRibbonBar(QWidget* parent = nullptr);
  ~CRibbonBar() override;

  void SetDocument(CCAMDoc* doc);
  CommandRouter& Router() { return router_; }
  QTabWidget* Tabs() const { return tabs_; }
  // The actions and edit boxes of a command (the axes panel is there more than once).
  std::vector<QAction*> ActionsOf(int id) const;
  std::vector<QLineEdit*> EditsOf(int id) const;
  // Enabled and checked states and edit texts again from the update rules.
  void RefreshStates();
  // What a click on a command's button does: false when the command is disabled.
  bool Trigger(int id);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 private:
  CCAMDoc* doc_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  CommandRouter router_;
  std::multimap<int, QAction*> actions_;
  std::multimap<int, QLineEdit*> edits_;
};

// The list of the keyboard shortcuts of the view and the document.
class CKeyboardShortcutsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CKeyboardShortcutsDlg(QWidget* parent = nullptr);
};

}  // namespace ui
