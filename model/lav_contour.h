#pragma once
// The contour that a LAV program draws: its compiled statements interpreted once (pen moves,
// lines and arcs in the current coordinate mode and segment kind), for the drawn contour of the
// evaluation and for the machining's solid alike.
#include <vector>

#include "lav_types.h"

struct LavContourElement {
  enum Kind { Move, Line, Arc };
  Kind kind = Move;
  // Start and end, the insertion point already subtracted.
  double sx = 0, sy = 0, ex = 0, ey = 0;
  // Arcs: centre, radius (absolute) and sense.
  double cx = 0, cy = 0, radius = 0;
  bool clockwise = false;
  // Segment kind: SEG_START for moves, SEG_CUT or SEG_DRILL.
  int segKind = SEG_CUT;
};

// Interprets the compiled statements of `lav`. A LINE (an ARC) shorter than `mergeTolerance`
// and followed by another LINE (ARC) is merged into the next one, measured as written.
std::vector<LavContourElement> InterpretLavContour(const QTokenArray& lav, double mergeTolerance);
