#pragma once
// Comparing a drawn picture with its reference by a tolerance.
#include <QImage>
#include <cstdlib>

namespace panes_test {

// The pixels whose colour differs by more than `channel` in some component (all of them when the
// sizes differ).
inline long DifferentPixels(const QImage& a, const QImage& b, int channel) {
  if (a.size() != b.size()) return static_cast<long>(a.width()) * a.height();
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > channel || std::abs(qGreen(p) - qGreen(q)) > channel ||
          std::abs(qBlue(p) - qBlue(q)) > channel)
        ++n;
    }
  return n;
}

}  // namespace panes_test
