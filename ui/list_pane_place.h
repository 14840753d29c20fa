#pragma once
// Where the floating list panes of the main window (parameters, rules) open: one ninth of the
// client width and one seventh of its height into the window, 1000 by 500 pixels; each further
// pane 30 pixels further right and down.
#include <QMainWindow>
#include <QRect>

namespace ui {

inline QRect DefaultListPaneRect(const QMainWindow& frame, int step) {
  const QRect client = frame.rect();
  const QPoint at = frame.mapToGlobal(QPoint(client.width() / 9 + 30 * step, client.height() / 7 + 30 * step));
  return QRect(at.x(), at.y(), 1000, 500);
}

}  // namespace ui
