// The 3D view's presenters of profiles and clamps on an interactive context without a window.
#include <AIS_InteractiveContext.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <TopoDS.hxx>
#include <V3d_Viewer.hxx>
#include <gtest/gtest.h>

#include "ui/clamp_presentation.h"
#include "ui/profile_presentation.h"

namespace {

// A viewer that is never drawn: the driver is not initialised, so no display is needed.
Handle(AIS_InteractiveContext) HeadlessContext() {
  Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(Handle(Aspect_DisplayConnection)(), false);
  Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
  return new AIS_InteractiveContext(viewer);
}

// The cast to a vertex throws if a shown shape is of another kind, so the presenter has to show
// its points as bare vertices.
gp_Pnt VertexPoint(const Handle(AIS_Shape)& s) { return BRep_Tool::Pnt(TopoDS::Vertex(s->Shape())); }

TEST(ProfilePresenter, ShowsEachReferencePointOnceAndReplacesTheEarlierOnes) {
  Handle(AIS_InteractiveContext) context = HeadlessContext();
  ui::AisProfilePresenter presenter(context);
  presenter.ShowReferencePoints({gp_Pnt(0, -1, 2), gp_Pnt(500, -1, 2)});
  ASSERT_EQ(presenter.Shown().size(), 2u);
  EXPECT_TRUE(context->IsDisplayed(presenter.Shown()[0]));
  EXPECT_TRUE(VertexPoint(presenter.Shown()[1]).IsEqual(gp_Pnt(500, -1, 2), 1e-9));
  // This handle keeps the old shape alive after the presenter lets go of it, so the context can
  // still be asked about it.
  Handle(AIS_Shape) first = presenter.Shown()[0];
  // One point after two: adding instead of replacing would leave three shapes here.
  presenter.ShowReferencePoints({gp_Pnt(1, 2, 3)});
  ASSERT_EQ(presenter.Shown().size(), 1u);
  EXPECT_FALSE(context->IsDisplayed(first));
  presenter.Remove();
  EXPECT_TRUE(presenter.Shown().empty());
}

TEST(ClampPresenter, OneShadedShapePerBoxColouredAndMoved) {
  Handle(AIS_InteractiveContext) context = HeadlessContext();
  ui::AisClampPresenter presenter(context);
  // The second box stands on the first: one spans z 0 to 30, the other z 30 to 35.
  std::vector<TopoDS_Shape> boxes = {BRepPrimAPI_MakeBox(10, 20, 30).Shape(),
                                     BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 30), 10, 20, 5).Shape()};
  // Colours are red, green and blue parts from 0 to 1, paired with the boxes by index, so the
  // second box becomes blue.
  presenter.Rebuild(boxes, {{1, 0, 0}, {0, 0, 1}});
  ASSERT_EQ(presenter.Shown().size(), 2u);
  Quantity_Color c;
  presenter.Shown()[1]->Color(c);
  EXPECT_NEAR(c.Blue(), 1, 1e-6);
  EXPECT_NEAR(c.Red(), 0, 1e-6);
  EXPECT_EQ(presenter.Shown()[0]->DisplayMode(), AIS_Shaded);
  presenter.Recolour({{0, 1, 0}});
  presenter.Shown()[1]->Color(c);
  EXPECT_NEAR(c.Green(), 1, 1e-6);  // fewer colours than boxes: the last one serves the rest
  // The shift is read back from each object's local transformation, not from its shape, so the
  // boxes keep the coordinates they were built with.
  presenter.MoveTo(250);
  for (const Handle(AIS_Shape)& s : presenter.Shown())
    EXPECT_NEAR(s->LocalTransformation().TranslationPart().X(), 250, 1e-9);
  // Taken before Remove empties the list, to ask the context about the shape afterwards.
  Handle(AIS_Shape) kept = presenter.Shown()[0];
  presenter.Remove();
  EXPECT_FALSE(context->IsDisplayed(kept));
  EXPECT_TRUE(presenter.Shown().empty());
}

}  // namespace
