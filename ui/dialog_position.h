#pragma once
// Where a modeless dialog was left: HORIZ_POS and VERT_POS of its section of the program INI.
#include <QPoint>

class QWidget;

namespace ui {

// Moves the dialog to its stored place, or to (300, 200) when none is stored.
void PlaceDialog(QWidget& dialog, const char* section);
// Stores a moved dialog's place (x - 3, y - 19, as the stored places have always been read).
void StoreDialogPosition(const char* section, const QPoint& position);

}  // namespace ui
