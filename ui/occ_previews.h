#pragma once
// What the dialogs show in their 3D preview controls: a tool with its holder (the machining
// wizard's tool page), and the parts of a multi-part model (the piece selector: every part in a
// large view that marks the selected ones and selects the part picked, the current part alone in
// a small one).
#include <TopoDS_Shape.hxx>

#include <QObject>
#include <vector>

class QListWidget;
class QUtensile;

namespace ui {

class COCCControlView;

// Shows the tool's solid, and the machine's tool holder above it when the tool is mounted on one;
// null shows nothing.
void ShowToolPreview(COCCControlView& view, const QUtensile* tool);

class COccPartViews : public QObject {
  Q_OBJECT
 public:
  // `shapes[i]` is the part of the list items whose data (Qt::UserRole) is i.
  COccPartViews(QListWidget& list, std::vector<TopoDS_Shape> shapes, QWidget* parent);
  COCCControlView* Large() const { return large_; }  // "OCC"
  COCCControlView* Small() const { return small_; }  // "OCC2"
  // A part picked in the large view (1-based, 0 for none): with `add` it joins the selection,
  // else it becomes the only one; nothing picked without `add` clears the selection.
  void Picked(int index, bool add);

 private:
  void SelectionChanged();
  QListWidget& list_;
  std::vector<TopoDS_Shape> shapes_;
  COCCControlView* large_;
  COCCControlView* small_;
};

}  // namespace ui
