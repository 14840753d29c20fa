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

#include "tests/support/picture_compare.h"

namespace panes_test {

// The share of pixels whose colour differs by more than 48 in some channel.
inline double DifferentShare(const QImage& a, const QImage& b) {
  return static_cast<double>(test_support::DifferentPixels(a, b, 48)) / (static_cast<double>(a.width()) * a.height());
}

inline void ExpectPictureLooksLikeReference(const QImage& shot, const std::string& referenceDir,
                                            const std::string& name) {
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

inline void ExpectLooksLikeReference(QWidget& w, const std::string& referenceDir, const std::string& name,
                                     QSize size = QSize(640, 360)) {
  w.resize(size);
  w.show();
  QApplication::processEvents();
  ExpectPictureLooksLikeReference(w.grab().toImage().convertToFormat(QImage::Format_RGB32), referenceDir, name);
}

}  // namespace panes_test
