#pragma once
// Draws entity lists with a QPainter (widgets, images, printers).
#include <QFont>
#include <QPainter>

#include "mpainter.h"

class MQPainterDevice : public MPainter {
 public:
  // `painter` must stay active while the device is used; its font is the "current font".
  explicit MQPainterDevice(QPainter* painter);

  void Line(int x1, int y1, int x2, int y2, const MPen& pen) override;
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
           const MPen& pen) override;
  void Ellipse(int left, int top, int right, int bottom, const MPen& pen,
               const MColour* fill) override;
  void Rectangle(int left, int top, int right, int bottom, const MPen& pen,
                 const MColour* fill) override;
  int LineHeight() override;
  int FontHeight() override;
  void Text(int x, int y, const char* text, const MTextStyle& style) override;

 private:
  QPen ToQPen(const MPen& pen) const;
  QPainter* painter_;
};
