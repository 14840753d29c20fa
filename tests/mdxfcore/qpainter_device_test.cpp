// The QPainter device draws what the library asks, in the right sense of rotation.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "mdxfcore.h"
#include "qpainter_device.h"

namespace {

int Dark(const QImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

TEST(QPainterDevice, DrawsLinesAndCounterClockwiseArcs) {
  int argc = 1;
  char name[] = "qpainter_device_test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  MEntitiesList list;
  // Quarter circle around the drawing's centre, from +x to +y: the upper right on the screen.
  list.AddEntity(MENTITY_ARC, 90, 50, 50, 90, 50, 50, 1, 40.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  list.AddEntity(MENTITY_LINE, 10, 5, 40, 5, 0, 0, 1, 0.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  list.AddEntity(MENTITY_TEXT, 60, 20, 0, 0, 0, 0, 0.0, "AB|CD", "0", 0, 0, 3, 0, 0, 0.0, 0, 0);
  tagRECT rect{0, 0, 99, 99};
  {
    QPainter painter(&img);
    MQPainterDevice device(&painter);
    list.Draw(&device, rect, 0, 0, nullptr);
  }
  EXPECT_GT(Dark(img, 51, 8, 92, 49), 30);  // the arc
  EXPECT_EQ(Dark(img, 5, 55, 45, 85), 0);   // nothing in the opposite quarter
  EXPECT_GT(Dark(img, 10, 93, 40, 95), 25);  // the line near the bottom
  EXPECT_GT(Dark(img, 60, 75, 99, 99), 0);   // the text below its point
}

}  // namespace
