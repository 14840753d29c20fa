#pragma once
// A static that paints the outline of a DXF file fitted into its rectangle (about 90 %, centred),
// mirrored and turned as asked, optionally with a corner marker along its bottom and left.
#include <QColor>
#include <QWidget>
#include <string>

namespace ui {

class MViewDXFStatic : public QWidget {
  Q_OBJECT
 public:
  explicit MViewDXFStatic(QWidget* parent = nullptr);
  // Stores the file and the placement and repaints at once; an empty path (or a file that cannot
  // be read) leaves only the background.
  void SetDXFFile(const std::string& path, int flipX, int flipY, double angle, int cornerMarker);
  void SetBackColor(const QColor& colour);
  void SetShowText(bool show) { showText_ = show; }
  const std::string& Path() const { return path_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string path_;
  int flipX_ = 0, flipY_ = 0, cornerMarker_ = 0;
  double angle_ = 0;
  QColor backColor_ = Qt::white;
  bool showText_ = false;
};

}  // namespace ui
