#pragma once
// Labels drawn as line segments, so that they stay sharp at every zoom and turn with the piece:
// one glyph per character (".", "/", digits, capitals; lower case as capitals), a unit of a sixth
// of the height, the pen advancing four units per character.
#include <functional>
#include <string_view>

namespace ui {

struct StrokeSegment {
  double x1, y1, x2, y2;
};

// Calls `begin` and `end` around each character's segments (also for one without glyph), the
// segments relative to the text's origin on its baseline. Returns the number of characters.
int StrokeText(std::string_view text, double height, const std::function<void()>& begin,
               const std::function<void(const StrokeSegment&)>& segment, const std::function<void()>& end);

// The same into the current OpenGL scene, in the plane z = 0 of the model-view coordinates: one
// GL_LINES batch per character. The caller sets colour, line width and transformation.
int DrawGLStrokeText(const char* text, double height);

}  // namespace ui
