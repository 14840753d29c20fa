#pragma once
// The caption of the document tree pane: the pane's text (the kind of document and the machine
// name) in yellow on the pane's caption, cut with an ellipsis before the caption's buttons.
#include <QWidget>

class QDockWidget;
class QToolButton;

namespace ui {

class CTreePaneCaption : public QWidget {
  Q_OBJECT
 public:
  // The caption of `dock`: its window title, its float and close buttons.
  explicit CTreePaneCaption(QDockWidget* dock);
  // The text as drawn in the room left by the buttons (ends in an ellipsis when too long).
  QString ShownText() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QRect TextRect() const;

  QDockWidget* dock_;
  QToolButton* float_;
  QToolButton* close_;
};

}  // namespace ui
