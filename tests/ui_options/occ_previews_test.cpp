// The piece selector's part views: a part picked in the large view becomes the selection (or
// joins it with Ctrl), a pick of nothing clears it; and on a platform without a screen the views
// stay empty without a message.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <QListWidget>

#include "platform/ui_service.h"
#include "tests/ui_options/test_app.h"
#include "ui/occ_control_view.h"
#include "ui/occ_previews.h"

namespace {

std::vector<int> SelectedData(const QListWidget& list) {
  std::vector<int> data;
  for (int r = 0; r < list.count(); ++r)
    if (list.item(r)->isSelected()) data.push_back(list.item(r)->data(Qt::UserRole).toInt());
  return data;
}

TEST(OccPartViews, PicksSelectTheirPartsAndTheOffscreenViewsStayQuiet) {
  options_test::App();
  auto scripted = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* ui = scripted.get();
  platform::ScopedUi scoped(std::move(scripted));
  QWidget dialog;
  QListWidget list(&dialog);
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorted rows: the data is the part's index, not the row.
  for (int part : {2, 0, 1}) {
    auto* item = new QListWidgetItem(QString("part %1").arg(part), &list);
    item->setData(Qt::UserRole, part);
  }
  std::vector<TopoDS_Shape> shapes;
  for (int i = 1; i <= 3; ++i) shapes.push_back(BRepPrimAPI_MakeBox(i, i, i).Shape());
  ui::COccPartViews views(list, shapes, &dialog);
  EXPECT_TRUE(ui->Boxes().empty());
  EXPECT_FALSE(views.Large()->HasViewer());
  EXPECT_EQ(views.Large()->objectName(), "OCC");
  EXPECT_EQ(views.Small()->objectName(), "OCC2");
  struct Step {
    int picked;
    bool ctrl;
    std::vector<int> selected;  // part indexes, in row order
  };
  const Step steps[] = {
      {2, false, {1}},     // the second part
      {1, true, {0, 1}},   // joins
      {3, true, {2, 0, 1}},
      {0, true, {2, 0, 1}},  // nothing picked with Ctrl: kept
      {1, false, {0}},     // alone again
      {9, false, {0}},     // no such part
      {0, false, {}},      // nothing picked: cleared
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.picked);
    views.Picked(s.picked, s.ctrl);
    EXPECT_EQ(SelectedData(list), s.selected);
  }
  EXPECT_TRUE(ui->Boxes().empty());
}

}  // namespace
