#pragma once
// The drawing helpers of the dialogs: a picture loaded from a file and drawn into a rectangle or
// at its own size, the tiled dialog background, and a push button that shows one of two images
// and can latch in a checked state.
#include <QImage>
#include <QPushButton>
#include <string>

class QPainter;

namespace ui {

// A picture file (any format Qt reads).
class CIPicture {
 public:
  // False when the file cannot be read or holds no picture; the object is empty then.
  bool LoadPictureFile(const std::string& path);
  bool LoadPictureFromBuffer(size_t length, const unsigned char* bytes);
  bool Empty() const { return image_.isNull(); }
  // The whole picture into the rectangle; false without a picture.
  bool RenderPicture(QPainter& p, int x, int y, int width, int height) const;
  // At its own size times `factor`; false without a picture.
  bool DrawPictureScaled(QPainter& p, int x, int y, double factor) const;
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

// The dialog background image, tiled from the painter's origin.
class CBackgroundUtil {
 public:
  // Loads the background picture; false when the file is missing or no picture.
  bool LoadBackground(const std::string& path);
  // False without a background (the owner then erases as usual); true otherwise, also for an
  // empty area.
  bool TileBackground(QPainter& p, int left, int top, int right, int bottom) const;

 private:
  QImage image_;
};

// A button with an image for each state. `autoToggle` makes a click flip the checked state;
// owners of radio-like groups set `checked` themselves. A missing image leaves the face with its
// text only.
class CImageToggleButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CImageToggleButton(const QString& text = QString(), QWidget* parent = nullptr);
  bool stretch = false;
  bool autoToggle = false;
  bool sunkenWhenChecked = false;
  QImage imageUnchecked, imageChecked;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on) { setChecked(on); }
  // True when the face is drawn sunken now.
  bool Sunken() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void nextCheckState() override;
};

}  // namespace ui
