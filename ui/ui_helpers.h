#pragma once
// Small helpers every window of the program shares: cursor resources, list columns, and the
// translation of dialog and menu texts that are message keys.
#include <QCursor>
#include <string>
#include <vector>

class QMenu;
class QTreeWidget;
class QWidget;

namespace ui {

// The program's cursors by their resource role.
enum class CursorResource { Arrow, Wait, Pick, Hand, Rotate, Pan, Zoom, Cross, Forbidden };
QCursor LoadCursorResource(CursorResource id);

// One column of a list: the message key (or text) of its title and its width in pixels
// (0: fit to the title).
struct ListColumn {
  std::string title;
  int width = 0;
};
// Sets the columns of a report list (full-row selection, grid lines, no tree decoration).
void SetListColumns(QTreeWidget* list, const std::vector<ListColumn>& columns);
// Fits every column to its widest item and its title.
void AutoSizeListColumns(QTreeWidget* list);
// Index of the column whose title (translated) is `title`, -1 when none.
int FindListColumn(const QTreeWidget* list, const std::string& title);

// Replaces each text of the widget and its children that is a message key by the key's text:
// window titles, labels, buttons, group-box titles, tab titles, tool tips.
int TranslateDialogStrings(QWidget* root);
// The same for the actions of a menu and its submenus.
int TranslateMenu(QMenu* menu);
// The text of a key, or the text itself when it is no key of the loaded message file.
std::string TranslateText(const std::string& keyOrText);

}  // namespace ui
