/*
 * Turns integer device calls for lines, arcs, ellipses, rectangles and text into QPainter calls.
 * The shape methods set the pen, and where it matters the brush, on each call and leave them set,
 * so none relies on what an earlier call left behind. Text instead saves the painter and restores
 * it. The measuring methods and Text start from the font the painter holds at that moment.
 */
#include "qpainter_device.h"

#include <QFontMetrics>
#include <QtMath>

#include <cmath>

#include "platform/text.h"

namespace {

QColor ToQColor(const MColour& c) { return QColor(c.red, c.green, c.blue); }

// Angle of a device point around the box centre, in Qt's degrees (counter-clockwise on screen).
double ScreenAngle(const QRectF& box, int x, int y) {
  // Dividing by the box size turns the ellipse into a circle, which is how Qt measures arc angles.
  // In a box 200 wide and 100 high, a point 100 right of and 50 above the centre gives 45 degrees.
  // An empty side divides by 1 instead of 0.
  QPointF c = box.center();
  double dx = (x - c.x()) / (box.width() > 0 ? box.width() : 1);
  double dy = (y - c.y()) / (box.height() > 0 ? box.height() : 1);
  return qRadiansToDegrees(std::atan2(-dy, dx));
}

}  // namespace

MQPainterDevice::MQPainterDevice(QPainter* painter) : painter_(painter) {}

QPen MQPainterDevice::ToQPen(const MPen& pen) const {
  QPen q(ToQColor(pen.colour));
  // Qt takes width 0 as a cosmetic pen that ignores scaling, so the least width is 1.
  q.setWidth(pen.width < 1 ? 1 : pen.width);
  switch (pen.style) {
    case MPEN_DASH: q.setStyle(Qt::DashLine); break;
    case MPEN_DOT: q.setStyle(Qt::DotLine); break;
    case MPEN_DASHDOT: q.setStyle(Qt::DashDotLine); break;
    case MPEN_DASHDOTDOT: q.setStyle(Qt::DashDotDotLine); break;
    case MPEN_NULL: q.setStyle(Qt::NoPen); break;
    default: q.setStyle(Qt::SolidLine); break;
  }
  return q;
}

void MQPainterDevice::Line(int x1, int y1, int x2, int y2, const MPen& pen) {
  painter_->setPen(ToQPen(pen));
  painter_->drawLine(x1, y1, x2, y2);
}

void MQPainterDevice::Arc(int left, int top, int right, int bottom, int xStart, int yStart,
                          int xEnd, int yEnd, const MPen& pen) {
  QRectF box(QPointF(left, top), QPointF(right, bottom));
  double start = ScreenAngle(box, xStart, yStart);
  // Both angles lie within -180 to 180, so the difference can be negative: from 90 to -90 it is
  // -180 and becomes 180. Equal angles become a full turn of 360.
  double end = ScreenAngle(box, xEnd, yEnd);
  // Counter-clockwise as seen on the screen, the way Qt counts positive spans.
  double span = end - start;
  while (span <= 0) span += 360;
  painter_->setPen(ToQPen(pen));
  painter_->setBrush(Qt::NoBrush);
  // Qt takes sixteenths of a degree, so 90 degrees go in as 1440.
  painter_->drawArc(box, qRound(start * 16), qRound(span * 16));
}

void MQPainterDevice::Ellipse(int left, int top, int right, int bottom, const MPen& pen,
                              const MColour* fill) {
  painter_->setPen(ToQPen(pen));
  painter_->setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
  // A QRect made from two corners includes both: left 0 and right 10 make it 11 wide.
  painter_->drawEllipse(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void MQPainterDevice::Rectangle(int left, int top, int right, int bottom, const MPen& pen,
                                const MColour* fill) {
  painter_->setPen(ToQPen(pen));
  painter_->setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
  painter_->drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

int MQPainterDevice::LineHeight() {
  QFontMetrics m(painter_->font());
  return m.height() + m.leading();
}

int MQPainterDevice::FontHeight() { return QFontMetrics(painter_->font()).height(); }

void MQPainterDevice::Text(int x, int y, const char* text, const MTextStyle& style) {
  painter_->save();
  QFont font = painter_->font();
  if (style.arial) {
    QFont arial(QStringLiteral("Arial"));
    // The pixel size comes from the current font's height, so Arial text follows the painter's
    // font in size.
    arial.setPixelSize(QFontMetrics(font).height());
    arial.setStyleHint(QFont::SansSerif);
    arial.setWeight(QFont::Normal);
    font = arial;
  }
  painter_->setFont(font);
  painter_->setPen(ToQColor(style.colour));
  QString s = QString::fromUtf8(platform::Cp1252ToUtf8(text ? text : ""));
  QFontMetrics m(font);
  int w = m.horizontalAdvance(s);
  // With the origin moved to the anchor, the text turns about that point. The escapement is in
  // tenths of a degree counter-clockwise while QPainter turns clockwise, so 900 becomes -90.
  painter_->translate(x, y);
  if (style.arial && style.escapement != 0) painter_->rotate(-style.escapement / 10.0);
  // drawText places the baseline, so vAlign 3 moves down by the ascent to put the top at the
  // anchor, and 1 moves up by the descent to put the bottom there.
  int dx = style.hAlign == 2 ? -w : style.hAlign == 1 ? -w / 2 : 0;
  int dy = style.vAlign == 3 ? m.ascent() : style.vAlign == 1 ? -m.descent() : 0;
  painter_->drawText(dx, dy, s);
  painter_->restore();
}
