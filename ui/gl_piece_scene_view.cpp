/*
 * Draws the document's tool path inside the 3D view's frame with fixed-function OpenGL.
 * AttachToolPathDrawing adds one presentation to the view's scene; its Compute puts a custom
 * element in a group, and Render runs the element's two callbacks when the frame is drawn. Neither
 * the element nor the presentation stores path data, only a pointer or reference to the document,
 * which must therefore outlive both.
 */
#include "ui/gl_piece_scene_view.h"

#include <AIS_InteractiveObject.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_Element.hxx>
#include <OpenGl_Group.hxx>
#include <OpenGl_ShaderProgram.hxx>
#include <OpenGl_Workspace.hxx>
#include <Prs3d_Presentation.hxx>

#include <functional>

#include "ui/gl_piece_scene.h"
#include "ui/view3d_view.h"

namespace glscene {

namespace {

// An element of the view's frame drawn through the fixed-function pipeline (a compatibility
// context; nothing in a core profile).
class FixedFunctionElement : public OpenGl_Element {
 public:
  FixedFunctionElement(std::function<void()> draw, std::function<bool()> wanted)
      : draw_(std::move(draw)), wanted_(std::move(wanted)) {}
  void Render(const Handle(OpenGl_Workspace)& workspace) const override {
    const Handle(OpenGl_Context)& gl = workspace->GetGlContext();
    if (!gl || !gl->core11ffp || (wanted_ && !wanted_())) return;
    // A null program unbinds the shader in use; with one still bound, the fixed-function calls
    // would go through it.
    gl->BindProgram(Handle(OpenGl_ShaderProgram)());
    // View times model, for column vectors: the model transform acts first, as the single
    // fixed-function modelview matrix expects.
    const OpenGl_Mat4 modelView = gl->WorldViewState.Current() * gl->ModelWorldState.Current();
    DrawWithMatrices(gl->ProjectionState.Current().GetData(), modelView.GetData(), draw_);
  }
  void Release(OpenGl_Context*) override {}

 private:
  std::function<void()> draw_;
  std::function<bool()> wanted_;  // the frame's own state is left alone when nothing is drawn
};

class ToolPathPresentation : public AIS_InteractiveObject {
  DEFINE_STANDARD_RTTI_INLINE(ToolPathPresentation, AIS_InteractiveObject)
 public:
  // Infinite state keeps the presentation out of the bounds used to fit the view.
  explicit ToolPathPresentation(CCAMDoc& doc) : doc_(doc) { SetInfiniteState(true); }

 private:
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer) override {
    const Handle(OpenGl_Group) group = Handle(OpenGl_Group)::DownCast(prs->NewGroup());
    if (!group) return;
    CCAMDoc* doc = &doc_;
    group->AddElement(new FixedFunctionElement([doc] { DrawViewToolPath(*doc); },
                                               [doc] { return ViewDrawsToolMoves(*doc); }));
  }
  // Left empty so that the path can't be selected in the view.
  void ComputeSelection(const Handle(SelectMgr_Selection)&, const Standard_Integer) override {}
  CCAMDoc& doc_;
};

}  // namespace

void AttachToolPathDrawing(CCAMDoc& doc, view3d::CCAMOpenCascadeView& view) {
  view.Scene().AddExtraPresentation(new ToolPathPresentation(doc), Graphic3d_ZLayerId_Default, false);
}

}  // namespace glscene
