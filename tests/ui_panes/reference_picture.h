#pragma once
// A widget drawn at a fixed size and compared with its reference picture by a tolerance (font
// rasterising may differ by a few pixels). TORNIX_UPDATE_REFERENCES=1 writes the pictures
// again; a failing comparison leaves the drawn picture in the working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace panes_test {

// The share of pixels whose colour differs by more than 48 in some channel.
inline double DifferentShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  long differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 || std::abs(qBlue(p) - qBlue(q)) > 48)
        ++differ;
    }
  return static_cast<double>(differ) / (a.width() * a.height());
}

inline void ExpectLooksLikeReference(QWidget& w, const std::string& referenceDir, const std::string& name,
                                     QSize size = QSize(640, 360)) {
  w.resize(size);
  w.show();
  QApplication::processEvents();
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::string ref = referenceDir + "/" + name + ".png";
  if (const char* u = std::getenv("TORNIX_UPDATE_REFERENCES"); u && std::string(u) == "1") {
    ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
    return;
  }
  const QImage expected = QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no reference " << ref;
  const double share = DifferentShare(shot, expected);
  if (share > 0.02) shot.save(QString::fromStdString(name + "-drawn.png"));
  EXPECT_LE(share, 0.02) << name;
}

}  // namespace panes_test
