#pragma once
// The device a list is drawn into. Coordinates are pixels of the device, y growing downwards.
// The library maps drawing coordinates and chooses pens; a painter only draws. A Qt
// implementation lives beside the library (qt/), so that the library itself needs no Qt.
#include "mdxfcore_export.h"

// A rectangle of device pixels, edges included.
struct tagRECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Pen styles, numbered as the stored entities carry them.
enum : int {
  MPEN_SOLID = 0, MPEN_DASH = 1, MPEN_DOT = 2, MPEN_DASHDOT = 3, MPEN_DASHDOTDOT = 4, MPEN_NULL = 5,
};

struct MColour {
  int red = 0, green = 0, blue = 0;
};

struct MPen {
  int style = MPEN_SOLID;
  int width = 1;   // pixels
  MColour colour;
};

// Text placement: horizontal 0 left, 1 centre, 2 right; vertical 0 baseline, 1 bottom, 3 top.
struct MTextStyle {
  MColour colour;
  int hAlign = 0;
  int vAlign = 3;
  // True: the font "Arial" at the current font's height, turned by `escapement` tenths of a
  // degree (0, 900 or 2700). False: the current font, unturned.
  bool arial = false;
  int escapement = 0;
};

class MDXFCORE_API MPainter {
 public:
  virtual ~MPainter();
  virtual void Line(int x1, int y1, int x2, int y2, const MPen& pen) = 0;
  // The part of the ellipse inside the box that starts on the radial through (xStart, yStart)
  // and runs counter-clockwise as seen on the screen to the radial through (xEnd, yEnd).
  // Equal radials draw the whole ellipse.
  virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                   int yEnd, const MPen& pen) = 0;
  // Outline in `pen`; filled with `fill` when given.
  virtual void Ellipse(int left, int top, int right, int bottom, const MPen& pen,
                       const MColour* fill) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom, const MPen& pen,
                         const MColour* fill) = 0;
  // Height of the current font plus its external leading; 0 or less when unknown.
  virtual int LineHeight() = 0;
  // Height of the current font; 0 or less when unknown.
  virtual int FontHeight() = 0;
  // Writes one line of text with a transparent background.
  virtual void Text(int x, int y, const char* text, const MTextStyle& style) = 0;
};
