#pragma once
// Comparing a drawn picture with its reference by a tolerance: drawing by another OpenGL or font
// rasteriser moves a few pixels, a lost presentation many.
#include <QImage>
#include <QRect>
#include <cstdlib>

namespace test_support {

// The pixels whose colour differs by more than `channel` in some component, in the whole images
// or in `area` (all of them when the sizes differ).
inline int DifferentPixels(const QImage& a, const QImage& b, int channel = 10, QRect area = {}) {
  if (a.size() != b.size()) return a.width() * a.height();
  if (area.isNull()) area = a.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > channel || std::abs(qGreen(p) - qGreen(q)) > channel ||
          std::abs(qBlue(p) - qBlue(q)) > channel)
        ++n;
    }
  return n;
}

}  // namespace test_support
