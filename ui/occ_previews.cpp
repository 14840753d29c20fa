/*
 * Fills the 3D preview controls. ShowToolPreview is a one-shot call that clears the view, adds the
 * shapes and displays them. COccPartViews stays alive and treats the list widget as the one holder
 * of the selection: a pick in the large view changes only the list, and the list's signal then
 * drives the marks. Part numbers are 0-based in the list data and in shapes_ but 1-based in the
 * large view, so each crossing adds or subtracts one.
 */
#include "ui/occ_previews.h"

#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <gp_Trsf.hxx>

#include <QApplication>
#include <QListWidget>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "ldt/qutensile_solids.h"
#include "model/geometry/machine_components.h"
#include "ui/occ_control_view.h"

namespace ui {

void ShowToolPreview(COCCControlView& view, const QUtensile* tool) {
  view.ClearShapes();
  if (tool) {
    std::vector<ToolPiece> pieces;
    const double length = tool->BuildSolid(pieces, 0);
    for (const ToolPiece& p : pieces) {
      Handle(AIS_Shape) s = new AIS_Shape(p.shape);
      s->SetMaterial(Graphic3d_NameOfMaterial(p.material));
      view.AddExtraObject(s);
    }
    const MachinePartShapes* machine = cpdata ? cpdata->MachinePartShapesData.get() : nullptr;
    // An empty angleHead passes this test too; only the exact text "None" leaves the holder out.
    if (!pieces.empty() && machine && !machine->ToolHolderShape.IsNull() && tool->angleHead != "None") {
      gp_Trsf up;
      up.SetTranslation(gp_Vec(0, 0, length));
      view.AddExtraObject(new AIS_Shape(BRepBuilderAPI_Transform(machine->ToolHolderShape, up, true).Shape()));
    }
  }
  view.DisplayShapes(false, true);
}

COccPartViews::COccPartViews(QListWidget& list, std::vector<TopoDS_Shape> shapes, QWidget* parent)
    : QObject(parent), list_(list), shapes_(std::move(shapes)) {
  large_ = new COCCControlView(parent);
  large_->setObjectName("OCC");
  small_ = new COCCControlView(parent);
  small_->setObjectName("OCC2");
  // The adding order gives the pick numbers: shapes_[0] is picked as 1.
  for (const TopoDS_Shape& s : shapes_) large_->AddShape(false, s, false);
  // The large view's parts can be picked.
  large_->DisplayShapes(true, true);
  connect(&list_, &QListWidget::itemSelectionChanged, this, &COccPartViews::SelectionChanged);
  connect(large_, &COCCControlView::ShapePicked, this,
          [this](int index) { Picked(index, QApplication::keyboardModifiers() & Qt::ControlModifier); });
}

void COccPartViews::Picked(int index, bool add) {
  if (index <= 0) {
    if (!add) list_.clearSelection();
    return;
  }
  for (int r = 0; r < list_.count(); ++r) {
    QListWidgetItem* item = list_.item(r);
    if (item->data(Qt::UserRole).toInt() != index - 1) continue;
    if (!add) list_.clearSelection();
    item->setSelected(true);
    // NoUpdate moves the current item without touching the selection, which would otherwise
    // replace the parts already selected when `add` is set.
    list_.setCurrentItem(item, QItemSelectionModel::NoUpdate);
    list_.scrollToItem(item);
    return;
  }
}

void COccPartViews::SelectionChanged() {
  for (int r = 0; r < list_.count(); ++r) {
    QListWidgetItem* item = list_.item(r);
    large_->SetShapeSelected(item->data(Qt::UserRole).toInt() + 1, item->isSelected());
  }
  // The current part alone in the small view.
  QListWidgetItem* current = list_.currentItem();
  // A current item that was deselected gives -1, which empties the small view.
  const int part = current && current->isSelected() ? current->data(Qt::UserRole).toInt() : -1;
  if (part >= 0 && part < static_cast<int>(shapes_.size())) {
    small_->AddShape(true, shapes_[part], true);
  } else {
    small_->ClearShapes();
  }
}

}  // namespace ui
