// Drawing 2D lists into a painter: view mapping, pens, selection marks, chain arrows, texts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "internal.h"
#include "mentities_list.h"
#include "platform/reals.h"

using namespace mdxf;

namespace {

// Paints a 2D entity list through a painter, turning drawing units into device pixels with the
// list's view corner and scale. SetZoomArea, AutoScale or CopyScalingDataFrom set that view; the
// drawing methods only read it, and draw nothing while the scale is 0. Draw, DrawEntity and
// DrawNumbers each build a Device for the target rectangle, which does the mapping and passes most
// strokes on to the painter. Draw walks the whole list and counts the selected entities in
// selectedDrawn, while DrawEntity highlights a single one with its direction and DrawNumbers
// labels entities by list position.
constexpr MColour kBlue{0, 0, 255};
constexpr MColour kGreen{0, 255, 0};
constexpr MColour kRed{255, 0, 0};
constexpr MColour kBlack{0, 0, 0};
// An entity of this colour is muted in Draw only; DrawEntity and DrawNumbers do not look at it.
constexpr int kInvisible = 10;

MColour ColourOf(int index) {
  static const MColour table[] = {
      {0, 0, 0},     {127, 127, 127}, {191, 191, 191}, {255, 255, 255}, {255, 255, 0},
      {0, 255, 255}, {0, 0, 255},     {0, 255, 0},     {255, 0, 0},     {255, 255, 0},
  };
  // Indices without a colour of their own are drawn black.
  if (index < 0 || index > 9) return kBlack;
  return table[index];
}

// Maps drawing coordinates to device pixels and forwards to the painter; a muted device (the
// invisible colour) and a missing painter draw nothing.
class Device {
 public:
  // Keeps a reference to the list, so the list must outlive the device. The mapping divides by the
  // list's scale, which callers check for 0 beforehand.
  Device(MPainter* painter, const MEntitiesList& list, const tagRECT& r)
      : painter_(painter), list_(list), rect_(r) {}

  void SetMuted(bool muted) { muted_ = muted; }
  int PX(double x) const { return Pixels((x - list_.viewLeft) / list_.scale) + rect_.left; }
  // Drawing y runs upwards and device y downwards. With bottom 400, viewBottom 0 and scale 0.5, y
  // 10 lies 20 pixels up and lands on row 379.
  int PY(double y) const { return rect_.bottom - Pixels((y - list_.viewBottom) / list_.scale) - 1; }
  int Length(double d) const { return Pixels(d / list_.scale); }
  // Far outside the device (or NaN) a distance is held at 2^30 pixels, so that the sums with the
  // device rectangle stay in range.
  static int Pixels(double d) {
    // fmax returns its other argument for NaN, so NaN becomes the lower bound before the
    // conversion; std::max in this argument order would let it through.
    return platform::TruncToInt32(std::fmin(std::fmax(d, -1073741824.0), 1073741824.0));
  }
  bool Active() const { return painter_ && !muted_; }
  MPainter* Painter() const { return painter_; }

  void Line(int x1, int y1, int x2, int y2, const MPen& pen) {
    if (Active()) painter_->Line(x1, y1, x2, y2, pen);
  }
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye, const MPen& pen) {
    if (Active()) painter_->Arc(l, t, r, b, xs, ys, xe, ye, pen);
  }
  void Square(int x, int y, const MPen& pen, const MColour* fill) {
    if (Active()) painter_->Rectangle(x - 4, y - 4, x + 4, y + 4, pen, fill);
  }
  void Dot(int x, int y, const MPen& pen) {
    if (Active()) painter_->Ellipse(x - 1, y - 1, x + 1, y + 1, pen, &pen.colour);
  }

 private:
  MPainter* painter_;
  const MEntitiesList& list_;
  tagRECT rect_;
  bool muted_ = false;
};

double PixelDistance(int x1, int y1, int x2, int y2) {
  return std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
}

// Two strokes from a device point along `angle` (device radians, y down) +/- the given turns.
void Strokes(Device& dev, int x, int y, double angle, double turn1, double turn2, const MPen& pen) {
  for (double t : {turn1, turn2}) {
    // Each stroke is 20 pixels long. For angle 0 and turns of -20 and 20 they end at (x+19, y-7)
    // and (x+19, y+7).
    double a = angle + DegToRad(t);
    dev.Line(x, y, x + static_cast<int>(std::lround(20 * std::cos(a))),
             y + static_cast<int>(std::lround(20 * std::sin(a))), pen);
  }
}

// The head at a line's second point: along the way back to the first point, turned +/-20.
void LineArrow(Device& dev, int x1, int y1, int x2, int y2, const MPen& pen) {
  double back = std::atan2(double(y1 - y2), double(x1 - x2));
  Strokes(dev, x2, y2, back, -20, 20, pen);
}

// The head at the end of an arc's traversal, from that point towards the centre, turned.
void ArcArrow(Device& dev, const MEntity& e, const MPen& pen) {
  // The head sits at the second point, or at the first when direction is -1, since the arc is then
  // traversed backwards.
  bool forward = e.direction != -1;
  double px = forward ? e.x2 : e.x1, py = forward ? e.y2 : e.y1;
  int x = dev.PX(px), y = dev.PY(py);
  // Turns are counter-clockwise in drawing terms; the device's y runs downwards.
  double toCentre = std::atan2(-(e.yc - py), e.xc - px);
  // The turns centre on -85 and 80 degrees, nearly at right angles to the radius, so the strokes
  // trail back along the arc. For an end point right of the centre, toCentre is 180 degrees and
  // the forward strokes at 115 and 75 degrees point down the screen.
  if (forward) Strokes(dev, x, y, toCentre, -65, -105, pen);
  else Strokes(dev, x, y, toCentre, 100, 60, pen);
}

MPen EntityPen(const MEntity& e, const Device& dev, const MEntitiesList& list) {
  MPen pen;
  pen.width = 1;
  if (!Near(e.lineWidth, 0)) {
    // The width is in drawing units: 2 at scale 0.5 gives 4 pixels, while 0.3 truncates to 0 and
    // is raised to 1.
    pen.width = platform::TruncToInt32(e.lineWidth / list.scale);
    if (pen.width < 1) pen.width = 1;
  }
  (void)dev;
  // Selection wins over chaining: an entity that is both is dotted in its own colour, though Draw
  // still adds its arrow.
  if (e.selected) {
    pen.style = MPEN_DOT;
    pen.colour = ColourOf(e.colour);
  } else if (e.chained) {
    pen.style = e.penStyle;
    pen.colour = kGreen;
  } else {
    pen.style = e.penStyle;
    pen.colour = ColourOf(e.colour);
  }
  return pen;
}

struct Box {
  int l, t, r, b;
};

Box CircleBox(Device& dev, const MEntity& e) {
  // For arcs and circles `value` is the radius. The top edge comes from yc + value because PY
  // flips the axis.
  return {dev.PX(e.xc - e.value), dev.PY(e.yc + e.value), dev.PX(e.xc + e.value),
          dev.PY(e.yc - e.value)};
}

void DrawText(Device& dev, const MEntity& e, int textColour) {
  MPainter* p = dev.Painter();
  // The painter is called directly below, so muting and a missing painter must be ruled out here.
  if (!dev.Active()) return;
  int lineHeight = p->LineHeight();
  if (lineHeight <= 0) lineHeight = 18;
  MTextStyle style;
  style.colour = textColour == 2 ? kBlue : kBlack;
  style.hAlign = e.hJustify == 2 ? 2 : e.hJustify == 1 ? 1 : 0;
  int x = dev.PX(e.x1), y = dev.PY(e.y1);
  switch (e.vJustify) {
    case 3: style.vAlign = 3; break;
    case 0: style.vAlign = 0; break;
    case 1: style.vAlign = 1; break;
    // This case is passed on as alignment 1, with the point moved down by half the font height.
    case 2: {
      style.vAlign = 1;
      int h = p->FontHeight();
      if (h <= 0) h = lineHeight;
      y += h / 2;
      break;
    }
    default: style.vAlign = 3; break;
  }
  // Only these exact angles set the escapement, in tenths of a degree; other angles keep the
  // style's defaults.
  if (e.value == 0 || e.value == 90 || e.value == 270) {
    style.arial = true;
    style.escapement = e.value == 90 ? 900 : e.value == 270 ? 2700 : 0;
  }
  std::string text = e.text;
  // Only the first bar breaks the text: "AB|CD|EF" gives "AB" and, one line height lower, "CD|EF".
  size_t bar = text.find('|');
  std::string firstLine = bar == std::string::npos ? text : text.substr(0, bar);
  p->Text(x, y, firstLine.c_str(), style);
  if (bar != std::string::npos) p->Text(x, y + lineHeight, text.substr(bar + 1).c_str(), style);
}

}  // namespace

void MEntitiesList::Draw(MPainter* dc, const tagRECT& rectangle, int markEnds, int textColour,
                         const char* layer) {
  selectedDrawn = 0;
  if (scale == 0) return;
  Device dev(dc, *this, rectangle);
  const MPen bluePen{MPEN_SOLID, 1, kBlue};
  MEntity* e = first;
  // The walk is bounded by `count` and does not test for null, so `count` must match the chain.
  for (int i = 0; i < count; ++i, e = e->next) {
    if (layer && !SameName(e->layer, layer)) continue;
    dev.SetMuted(e->colour == kInvisible);
    switch (e->type) {
      case MENTITY_LINE:
      case MENTITY_ARC: {
        int x1 = dev.PX(e->x1), y1 = dev.PY(e->y1), x2 = dev.PX(e->x2), y2 = dev.PY(e->y2);
        // Both ends are whole pixels, so this skips entities whose ends share a pixel. They are
        // not counted in selectedDrawn either.
        if (PixelDistance(x1, y1, x2, y2) <= 0.1) break;
        if (e->selected) {
          // Counted even when the device is muted or has no painter, because only the painting is
          // suppressed.
          ++selectedDrawn;
          dev.Square(x1, y1, bluePen, nullptr);
          dev.Square(x2, y2, bluePen, nullptr);
        }
        MPen pen = EntityPen(*e, dev, *this);
        if (e->type == MENTITY_LINE) {
          dev.Line(x1, y1, x2, y2, pen);
          if (e->chained) LineArrow(dev, x1, y1, x2, y2, pen);
        } else {
          Box b = CircleBox(dev, *e);
          dev.Arc(b.l, b.t, b.r, b.b, x1, y1, x2, y2, pen);
          if (e->chained) ArcArrow(dev, *e, pen);
        }
        if (markEnds) {
          dev.Dot(x1, y1, pen);
          dev.Dot(x2, y2, pen);
        }
        break;
      }
      case MENTITY_CIRCLE: {
        int x1 = dev.PX(e->x1), y1 = dev.PY(e->y1), x2 = dev.PX(e->x2), y2 = dev.PY(e->y2);
        if (PixelDistance(x1, y1, x2, y2) <= 1) break;
        if (e->selected) {
          ++selectedDrawn;
          dev.Square(x1, y1, bluePen, nullptr);
          dev.Square(x2, y2, bluePen, nullptr);
          dev.Square(dev.PX(e->xc), dev.PY(e->yc), bluePen, nullptr);
          dev.Square(dev.PX(e->xc), dev.PY(e->yc + e->value), bluePen, nullptr);
          dev.Square(dev.PX(e->xc), dev.PY(e->yc - e->value), bluePen, nullptr);
        }
        MPen pen = EntityPen(*e, dev, *this);
        Box b = CircleBox(dev, *e);
        // The circle is painted as two arcs, from the first point to the second and back again.
        dev.Arc(b.l, b.t, b.r, b.b, x1, y1, x2, y2, pen);
        dev.Arc(b.l, b.t, b.r, b.b, x2, y2, x1, y1, pen);
        if (e->chained) ArcArrow(dev, *e, pen);
        if (markEnds) {
          dev.Dot(x1, y1, pen);
          dev.Dot(x2, y2, pen);
        }
        break;
      }
      case MENTITY_TEXT:
        DrawText(dev, *e, textColour);
        break;
      case MENTITY_POINT:
        dev.Dot(dev.PX(e->x1), dev.PY(e->y1), MPen{MPEN_SOLID, 1, kBlack});
        break;
      default:
        break;
    }
  }
}

// Highlights one entity in blue whatever its colour or selection. On lines and arcs a red square
// marks the start and a green one the end of the traversal; a circle gets only the green one.
// Other types draw nothing, and selectedDrawn stays 0.
void MEntitiesList::DrawEntity(MEntity* entity, MPainter* dc, const tagRECT& rectangle,
                               int markEnds, int) {
  selectedDrawn = 0;
  if (!entity || scale == 0) return;
  Device dev(dc, *this, rectangle);
  const MPen pen{MPEN_SOLID, 1, kBlue};
  const MEntity& e = *entity;
  int x1 = dev.PX(e.x1), y1 = dev.PY(e.y1), x2 = dev.PX(e.x2), y2 = dev.PY(e.y2);
  bool forward = e.direction != -1;
  switch (e.type) {
    case MENTITY_LINE:
      if (PixelDistance(x1, y1, x2, y2) <= 1) return;
      dev.Line(x1, y1, x2, y2, pen);
      LineArrow(dev, x1, y1, x2, y2, pen);
      dev.Square(x1, y1, pen, &kRed);
      dev.Square(x2, y2, pen, &kGreen);
      break;
    case MENTITY_ARC: {
      Box b = CircleBox(dev, e);
      dev.Arc(b.l, b.t, b.r, b.b, x1, y1, x2, y2, pen);
      ArcArrow(dev, e, pen);
      // The arc itself is painted the same way for both directions; only the arrow and the colours
      // of the squares change ends.
      dev.Square(forward ? x1 : x2, forward ? y1 : y2, pen, &kRed);
      dev.Square(forward ? x2 : x1, forward ? y2 : y1, pen, &kGreen);
      break;
    }
    case MENTITY_CIRCLE: {
      Box b = CircleBox(dev, e);
      dev.Arc(b.l, b.t, b.r, b.b, x1, y1, x2, y2, pen);
      dev.Arc(b.l, b.t, b.r, b.b, x2, y2, x1, y1, pen);
      ArcArrow(dev, e, pen);
      dev.Square(forward ? x2 : x1, forward ? y2 : y1, pen, &kGreen);
      break;
    }
    default:
      return;
  }
  if (markEnds) {
    dev.Dot(x1, y1, pen);
    dev.Dot(x2, y2, pen);
  }
}

void MEntitiesList::DrawNumbers(MPainter* dc, const tagRECT& rectangle, int show) {
  if (!show || !dc || scale == 0) return;
  Device dev(dc, *this, rectangle);
  MTextStyle style;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    int x, y;
    if (e->type == MENTITY_LINE || e->type == MENTITY_ARC) {
      // For an arc this is the middle of the chord, not a point on the arc.
      x = dev.PX((e->x1 + e->x2) / 2);
      y = dev.PY((e->y1 + e->y2) / 2);
    } else if (e->type == MENTITY_CIRCLE) {
      x = dev.PX(e->xc);
      y = dev.PY(e->yc);
    } else {
      continue;
    }
    char number[16];
    // The number is the list position, so skipped types leave gaps: a line, a text and a circle
    // show 1 and 3.
    std::snprintf(number, sizeof number, "%i", i + 1);
    dc->Text(x, y, number, style);
  }
}

void MEntitiesList::SetZoomArea(const tagRECT& r, double x1, double y1, double x2, double y2) {
  double h = r.bottom - r.top + 1, w = r.right - r.left + 1;
  viewLeft = x1;
  viewBottom = y1;
  // The tighter side sets the scale, so the whole area fits from its lower left corner. For 200 by
  // 100 pixels and an area of 100 by 100 units the scale is 1 and the view extends to 200 units in
  // width. An area without any extent gives scale 0, as the comparison with NaN is false.
  scale = (h / w < (y2 - y1) / (x2 - x1)) ? (y2 - y1) / h : (x2 - x1) / w;
  viewRight = x1 + w * scale;
  viewTop = y1 + h * scale;
}

// Centres the limits in the device, so minX to maxY must be up to date beforehand. For 200 by 100
// pixels, limits of 300 by 100 units and 100 percent, the scale is 1.5. Limits without extent give
// 0, and nothing is drawn.
void MEntitiesList::AutoScale(const tagRECT& r, int percent) {
  double h = r.bottom - r.top + 1, w = r.right - r.left + 1;
  scale = std::fmax(std::fabs(maxY - minY) / h, std::fabs(maxX - minX) / w);
  // A lower percentage means more units per pixel and a smaller picture: 90 multiplies the scale
  // by 1.1, and 200 makes it 0.
  scale *= (200.0 - percent) / 100.0;
  viewLeft = (minX + maxX) / 2 - w * scale / 2;
  viewBottom = (minY + maxY) / 2 - h * scale / 2;
  viewRight = viewLeft + scale * (r.right - r.left);
  viewTop = viewBottom + scale * (r.bottom - r.top);
}

// With the same limits, view and scale, both lists map a point to the same pixel of a given
// rectangle, so they can be drawn over each other.
void MEntitiesList::CopyScalingDataFrom(MEntitiesList* other) {
  if (!other) return;
  minX = other->minX;
  minY = other->minY;
  maxX = other->maxX;
  maxY = other->maxY;
  viewLeft = other->viewLeft;
  viewBottom = other->viewBottom;
  viewRight = other->viewRight;
  viewTop = other->viewTop;
  scale = other->scale;
}
