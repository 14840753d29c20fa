// The 3D preview control when no graphic driver can be made: the user is told once, the control
// stays empty and usable, and the program goes on (it used to end with a success code).
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>

#include "platform/ui_service.h"
#include "tests/ui_options/test_app.h"
#include "ui/occ_control_view.h"

namespace {

TEST(OccControlView, AFailedGraphicDriverLeavesAnEmptyControl) {
  options_test::App();
  auto ui = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* shown = ui.get();
  platform::ScopedUi scoped(std::move(ui));
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    ui::COCCControlView::SetDriverFactory([throws]() -> Handle(Graphic3d_GraphicDriver) {
      if (throws) throw Standard_Failure("no display");
      return nullptr;
    });
    const size_t boxes = shown->Boxes().size();
    ui::COCCControlView view;
    ASSERT_EQ(shown->Boxes().size(), boxes + 1);
    EXPECT_EQ(shown->Boxes().back().text.rfind("Fatal Error in graphic initialisation", 0), 0u);
    EXPECT_FALSE(view.HasViewer());
    view.show();
    view.resize(200, 150);
    EXPECT_EQ(view.AddShape(true, BRepPrimAPI_MakeBox(10, 20, 30).Shape(), true), 1);
    EXPECT_EQ(view.AddShape(false, BRepPrimAPI_MakeBox(5, 5, 5).Shape(), true), 2);
    view.DisplayShapes(true, true);
    EXPECT_EQ(view.DisplayedCount(), 0);
    view.SetShapeSelected(1, true);
    view.SetHighlightedShape(1, true);
    EXPECT_FALSE(view.MarkerOn());  // nothing shown, nothing to mark
    EXPECT_EQ(view.PickAt(10, 10), 0);
  }
  ui::COCCControlView::SetDriverFactory({});
}

}  // namespace
