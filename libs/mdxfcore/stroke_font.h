#pragma once
// The built-in stroke font, for tests and drawing code of the library.
#include <vector>

namespace mdxf {

// One stroke of a glyph in grid units: column 0-3, row 0-6 from the cell's lower-left corner.
struct GlyphStroke {
  double c1, r1, c2, r2;
};

// The strokes of a character (lower case as capitals); empty for characters without a glyph.
const std::vector<GlyphStroke>& GlyphStrokes(char c);

}  // namespace mdxf
