/*
 * Gives windows their cursors, list columns and translated texts. Every translation goes through
 * GetMessageText, which returns the key itself when it knows none; the code relies on this to pass
 * plain text through and to tell whether anything changed. The two walkers, for widgets and for
 * menus, replace texts in place and return how many they replaced.
 */
#include "ui/ui_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/messages.h"
#include "ui/qt_ui_service.h"

namespace ui {

QCursor LoadCursorResource(CursorResource id) {
  switch (id) {
    case CursorResource::Wait: return QCursor(Qt::WaitCursor);
    case CursorResource::Pick: return QCursor(Qt::PointingHandCursor);
    case CursorResource::Hand: return QCursor(Qt::OpenHandCursor);
    case CursorResource::Rotate: return QCursor(Qt::ClosedHandCursor);
    case CursorResource::Pan: return QCursor(Qt::SizeAllCursor);
    case CursorResource::Zoom: return QCursor(Qt::SizeVerCursor);
    case CursorResource::Cross: return QCursor(Qt::CrossCursor);
    case CursorResource::Forbidden: return QCursor(Qt::ForbiddenCursor);
    case CursorResource::Arrow: break;
  }
  // Arrow ends here, and so would a value outside the enumeration.
  return QCursor(Qt::ArrowCursor);
}

std::string TranslateText(const std::string& keyOrText) {
  if (keyOrText.empty()) return keyOrText;
  return GetMessageText(keyOrText);  // the key itself when unknown
}

void SetListColumns(QTreeWidget* list, const std::vector<ListColumn>& columns) {
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setUniformRowHeights(true);
  // A tree view has no grid of its own, so each item draws its right and bottom edge.
  list->setStyleSheet("QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }");
  list->setColumnCount(static_cast<int>(columns.size()));
  QStringList titles;
  for (const ListColumn& c : columns) titles << ToQt(TranslateText(c.title));
  list->setHeaderLabels(titles);
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    // A width of 0 or less fits the column to what the list holds now. Rows added later do not
    // widen it; AutoSizeListColumns must then be called.
    if (columns[i].width > 0)
      list->setColumnWidth(i, columns[i].width);
    else
      list->resizeColumnToContents(i);
  }
}

void AutoSizeListColumns(QTreeWidget* list) {
  for (int i = 0; i < list->columnCount(); ++i) list->resizeColumnToContents(i);
}

int FindListColumn(const QTreeWidget* list, const std::string& title) {
  // The title is translated just as SetListColumns translates the headers, so the same key finds
  // its column. Of equal titles the first is found.
  const QString wanted = ToQt(TranslateText(title));
  const QTreeWidgetItem* header = list->headerItem();
  for (int i = 0; header && i < header->columnCount(); ++i)
    if (header->text(i) == wanted) return i;
  return -1;
}

namespace {

// A text that is a message key gets the key's text; true when it changed.
bool Translate(const QString& text, QString& out) {
  const std::string key = FromQt(text);
  if (key.empty()) return false;
  const std::string translated = GetMessageText(key);
  // An unchanged text counts as no key; `out` is then left alone, so callers may use it only after
  // a true result.
  if (translated == key) return false;
  out = ToQt(translated);
  return true;
}

}  // namespace

int TranslateDialogStrings(QWidget* root) {
  if (!root) return 0;
  // Counts texts, not widgets: a button whose caption and tool tip are both keys adds 2.
  int count = 0;
  QString t;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren returns only descendants, so the root is added by hand to have its own title and
  // texts translated.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (w->isWindow() && Translate(w->windowTitle(), t)) w->setWindowTitle(t), ++count;
    if (!w->toolTip().isEmpty() && Translate(w->toolTip(), t)) w->setToolTip(t), ++count;
    if (auto* l = qobject_cast<QLabel*>(w); l && Translate(l->text(), t)) l->setText(t), ++count;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && Translate(b->text(), t)) b->setText(t), ++count;
    if (auto* g = qobject_cast<QGroupBox*>(w); g && Translate(g->title(), t)) g->setTitle(t), ++count;
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        if (Translate(tabs->tabText(i), t)) tabs->setTabText(i, t), ++count;
  }
  return count;
}

int TranslateMenu(QMenu* menu) {
  if (!menu) return 0;
  int count = 0;
  QString t;
  if (Translate(menu->title(), t)) menu->setTitle(t), ++count;
  for (QAction* a : menu->actions()) {
    // For an entry with a submenu the recursive call sets the submenu's title and counts it along
    // with the entries below.
    if (a->menu())
      count += TranslateMenu(a->menu());
    else if (Translate(a->text(), t))
      a->setText(t), ++count;
  }
  return count;
}

}  // namespace ui
