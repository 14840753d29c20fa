#pragma once
// The piece scene's tool path drawn in the 3D view: a presentation of the view whose drawing is
// plain fixed-function OpenGL inside the view's own frame, reading the document's tool path each
// time the view is drawn.
class CCAMDoc;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace glscene {

// Adds the tool path drawing to the view (once; it lives as long as the view's scene).
void AttachToolPathDrawing(CCAMDoc& doc, view3d::CCAMOpenCascadeView& view);

}  // namespace glscene
