#pragma once
// A dialog whose children keep their place relative to anchor points given in percent of the
// client area, with a size grip, a minimum size equal to the size it opened at and, optionally,
// its placement written to the program INI when it goes away.
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

class QSizeGrip;

namespace ui {

// An anchor point in percent of the client width and height.
struct Anchor {
  int x = 0, y = 0;
  bool operator==(const Anchor&) const = default;
};
inline constexpr Anchor ANCHOR_TOP_LEFT{0, 0}, ANCHOR_TOP_CENTER{50, 0}, ANCHOR_TOP_RIGHT{100, 0},
    ANCHOR_MIDDLE_LEFT{0, 50}, ANCHOR_MIDDLE_CENTER{50, 50}, ANCHOR_MIDDLE_RIGHT{100, 50}, ANCHOR_BOTTOM_LEFT{0, 100},
    ANCHOR_BOTTOM_CENTER{50, 100}, ANCHOR_BOTTOM_RIGHT{100, 100}, ANCHOR_NONE{-1, -1};

class CResizableDialog : public QDialog {
  Q_OBJECT
 public:
  struct Layout {
    QPointer<QWidget> window;
    bool listBox = false, refresh = false;
    Anchor topLeft, bottomRight;
    QPoint topLeftOffset, bottomRightOffset;
  };

  explicit CResizableDialog(QWidget* parent = nullptr);
  ~CResizableDialog() override;

  // Registers a child; ANCHOR_NONE as bottom-right makes it move with its top-left anchor and
  // keep its size.
  void AddAnchor(QWidget* child, Anchor topLeft, Anchor bottomRight = ANCHOR_NONE);
  // Places every registered child for the current client size.
  void ArrangeLayout();
  // Writes the placement as "left,top,right,bottom,show command,flags" to placementSection,
  // placementEntry of the program INI.
  void SavePlacement();

  const std::vector<Layout>& Layouts() const { return layout_; }
  const QRect& GripRect() const { return gripRect; }
  bool Initialized() const { return initialized; }

  bool showGrip = true;
  bool useMaxTrack = false;
  bool useMinTrack = true;
  bool useMaxRect = false;
  bool savePlacement = false;
  std::string placementSection, placementEntry;
  QSize minTrackSize, maxTrackSize, maxSize;
  QPoint maxPosition;

 protected:
  // Runs once, when the dialog is first shown with its designed geometry: derived dialogs anchor
  // their controls here after calling the base. The base takes the grip and the minimum size.
  virtual bool OnInitDialog();
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

  bool initialized = false;
  QRect gripRect;

 private:
  // The tracking limits of the flags (the platform's minimum/maximum size query).
  void ApplyTrackLimits();
  void ShowGrip();

  int gripWidth_ = 0, gripHeight_ = 0;
  QSizeGrip* grip_ = nullptr;
  std::vector<Layout> layout_;
};

}  // namespace ui
