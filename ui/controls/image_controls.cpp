/*
 * Loads pictures from files or memory and paints them scaled, tiled or as the face of a button. A
 * failed load leaves a null image, and the drawing methods test for that and return false, so
 * callers can fall back to other drawing. The toggle button derives its look from the checked and
 * pressed state together with its public flags each time it is painted.
 */
#include "ui/controls/image_controls.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/paths.h"

namespace ui {

namespace {
// A file that cannot be opened and one that cannot be decoded both give a null image, so callers
// need a single test.
QImage ReadImage(const std::string& path) {
  QFile f(QString::fromStdString(platform::ToHostPath(path).string()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QImage::fromData(f.readAll());
}
}  // namespace

bool CIPicture::LoadPictureFile(const std::string& path) {
  image_ = ReadImage(path);
  return !image_.isNull();
}

// A null buffer or undecodable bytes also discard the picture held before.
bool CIPicture::LoadPictureFromBuffer(size_t length, const unsigned char* bytes) {
  image_ = bytes ? QImage::fromData(bytes, static_cast<int>(length)) : QImage();
  return !image_.isNull();
}

bool CIPicture::RenderPicture(QPainter& p, int x, int y, int width, int height) const {
  if (image_.isNull()) return false;
  p.drawImage(QRect(x, y, width, height), image_);
  return true;
}

bool CIPicture::DrawPictureScaled(QPainter& p, int x, int y, double factor) const {
  if (image_.isNull()) return false;
  // Fractions of a pixel are dropped: 33 pixels at factor 0.5 become 16.
  return RenderPicture(p, x, y, static_cast<int>(image_.width() * factor), static_cast<int>(image_.height() * factor));
}

bool CBackgroundUtil::LoadBackground(const std::string& path) {
  image_ = ReadImage(path);
  return !image_.isNull();
}

// The corners matter only through their differences. An area 250 wide with a 100 pixel image gets
// tiles at 0, 100 and 200, so the last one reaches beyond the area unless the painter clips it.
bool CBackgroundUtil::TileBackground(QPainter& p, int left, int top, int right, int bottom) const {
  if (image_.isNull()) return false;
  const int w = right - left, h = bottom - top;
  // Tiles from the painter's origin, row by row, until the area is covered.
  for (int y = 0; y < h; y += image_.height())
    for (int x = 0; x < w; x += image_.width()) p.drawImage(QPoint(x, y), image_);
  return true;
}

CImageToggleButton::CImageToggleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setCheckable(true);
}

bool CImageToggleButton::Sunken() const {
  return isDown() || (isChecked() && (autoToggle || sunkenWhenChecked));
}

void CImageToggleButton::mousePressEvent(QMouseEvent* e) {
  update();
  QPushButton::mousePressEvent(e);
}

// The state flips on a click only with autoToggle; else it is the owner's.
void CImageToggleButton::nextCheckState() {
  if (autoToggle) QPushButton::nextCheckState();
}

void CImageToggleButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton o;
  initStyleOption(&o);
  // The style's own idea of sunken and checked is removed so that Sunken() alone decides how the
  // bevel looks.
  o.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
  o.state |= Sunken() ? QStyle::State_Sunken : QStyle::State_Raised;
  const QImage& image = isChecked() ? imageChecked : imageUnchecked;
  if (!image.isNull()) o.text.clear();
  p.drawControl(QStyle::CE_PushButtonBevel, o);
  const int b = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, this);
  QRect inner = rect().adjusted(2 * b, 2 * b, -2 * b, -2 * b);
  // Pressed or latched, the face moves down and right.
  const int shift = isDown() || (isChecked() && autoToggle) ? b : 0;
  if (!image.isNull()) {
    if (stretch) {
      // With b of 2 and a button 100 wide, inner is 92 wide from 4; the image starts at 6 and is
      // 90 wide, ending at inner's right edge.
      p.drawImage(QRect(3 * b + shift, 3 * b + shift, inner.width() - b, inner.height() - b), image);
    } else {
      QRect target = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, image.size(), inner).translated(shift, shift);
      // Keeps an image larger than the button from painting over the bevel.
      p.setClipRect(inner);
      p.drawImage(target, image);
      p.setClipping(false);
    }
  } else {
    o.rect = inner.translated(shift, shift);
    p.drawControl(QStyle::CE_PushButtonLabel, o);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect f;
    f.initFrom(this);
    f.rect = inner.translated(shift, shift);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, f);
  }
}

}  // namespace ui
