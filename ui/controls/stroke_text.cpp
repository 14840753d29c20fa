/*
 * Breaks a text into line segments and passes them to callbacks, character by character; the
 * OpenGL variant only supplies callbacks that emit vertices.
 */
#include "ui/controls/stroke_text.h"

#include <GL/gl.h>

#include <cctype>
#include <cstring>

#include "libs/mdxfcore/stroke_font.h"

namespace ui {

namespace {
// The point the drawing library's font has no glyph for.
const std::vector<mdxf::GlyphStroke> kPoint = {{1.5, 0, 1, -1}};
}  // namespace

int StrokeText(std::string_view text, double height, const std::function<void()>& begin,
               const std::function<void(const StrokeSegment&)>& segment, const std::function<void()>& end) {
  // With a height of 12 the unit is 2, so the characters start at x = 0, 8, 16.
  const double unit = height / 6.0;
  double pen = 0;
  for (char c : text) {
    // toupper is undefined for negative values, which a signed char holds for bytes above 127.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (begin) begin();
    for (const mdxf::GlyphStroke& g : upper == '.' ? kPoint : mdxf::GlyphStrokes(upper))
      segment({pen + g.c1 * unit, g.r1 * unit, pen + g.c2 * unit, g.r2 * unit});
    if (end) end();
    pen += 4 * unit;
  }
  return static_cast<int>(text.size());
}

int DrawGLStrokeText(const char* text, double height) {
  // Must come before strlen, which cannot take null.
  if (!text) return 0;
  return StrokeText(
      std::string_view(text, std::strlen(text)), height, [] { glBegin(GL_LINES); },
      [](const StrokeSegment& s) {
        glVertex3d(s.x1, s.y1, 0);
        glVertex3d(s.x2, s.y2, 0);
      },
      [] { glEnd(); });
}

}  // namespace ui
