/*
 * Paints a DXF drawing fitted into the widget. Nothing of the drawing is kept between paints: each
 * paintEvent reads the file again, then mirrors, turns, scales and draws it, so a changed file
 * shows at the next repaint. The setters only store values for that pass.
 */
#include "ui/controls/dxf_outline_static.h"

#include <QPainter>

#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "libs/mdxfcore/qt/qpainter_device.h"

namespace ui {

MViewDXFStatic::MViewDXFStatic(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 60); }

void MViewDXFStatic::SetDXFFile(const std::string& path, int flipX, int flipY, double angle, int cornerMarker) {
  path_ = path;
  flipX_ = flipX, flipY_ = flipY, angle_ = angle, cornerMarker_ = cornerMarker;
  repaint();
}

void MViewDXFStatic::SetBackColor(const QColor& colour) {
  backColor_ = colour;
  update();
}

void MViewDXFStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), backColor_);
  if (path_.empty()) return;
  tagRECT r;
  // The right and bottom edges are the last pixels inside the widget, hence the minus one.
  r.left = 0, r.top = 0, r.right = width() - 1, r.bottom = height() - 1;
  MEntitiesList list;
  if (ReadDXF(path_.c_str(), nullptr, &r, &list, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
              showText_ ? 0 : 1) == -1)
    return;
  if (flipX_) list.Mirror(1, nullptr);
  if (flipY_) list.Mirror(2, nullptr);
  // Turning follows mirroring; the other order would give a different picture for most angles.
  list.Rotate(angle_, nullptr, 0);
  // Texts go before GetLimits, so that the scale comes from the outline alone.
  if (!showText_) list.DeleteText(nullptr, nullptr);
  list.GetLimits();
  list.AutoScale(r, 90);
  if (cornerMarker_) {
    // A closed strip 5 drawing units wide along the bottom and the left of the outline.
    const double x0 = list.minX, y0 = list.minY, x1 = list.maxX, y1 = list.maxY;
    const double pts[][2] = {{x0, y0}, {x1 + 5, y0}, {x1 + 5, y0 - 5}, {x0 - 5, y0 - 5},
                             {x0 - 5, y1 + 5}, {x0, y1 + 5}, {x0, y0}};
    // Seven points make six lines, the last point repeating the first to close the strip.
    for (int i = 0; i < 6; ++i)
      list.CreateLine(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], "0", 0, 0, 1, 0);
    // The strip enlarges the drawing, so it is measured and scaled again: an outline of 0..100 by
    // 0..50 now spans -5..105 by -5..55.
    list.GetLimits();
    list.AutoScale(r, 90);
  }
  MQPainterDevice device(&painter);
  list.Draw(&device, r, 0, 2, nullptr);
}

}  // namespace ui
