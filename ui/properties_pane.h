#pragma once
// The properties pane: the geometry of the selected sketch segment in groups (general,
// geometry, information), with its coordinates and extents editable, a toolbar (expand all,
// name order) and the description of the current property below the grid. The logic sits in
// SegmentProperties (no widget); the pane is a thin combo box and tree over it. A typed text
// that is not a number is refused (the segment keeps its value), and every accepted edit takes
// an undo snapshot first.
#include <QWidget>
#include <string>
#include <vector>

#include "document/doc_observer.h"

class CCAMDoc;
class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// A segment of the sketch drawn on a face: its kind and end points (millimetres).
struct SketchSegment {
  enum Kind : int { kPoint = 1, kLine = 2, kArc = 3, kBladeIn = 4, kBladeOut = 5 };
  int kind = kLine;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};

struct PropertyRow {
  std::string group;  // message key of its group
  std::string name;   // shown name
  std::string value;  // value text in the length format
  int data = 0;       // 1..6 X1..Z2, 10..12 DX..DZ, 0 for read-only lines
  bool editable = false;
  std::string description;  // message key of the text shown below the grid
};

class SegmentProperties {
 public:
  explicit SegmentProperties(int unit = 0) : unit_(unit) {}
  std::string LengthText(double mm) const;
  // The rows for a segment (the general group has no rows; only its header).
  std::vector<PropertyRow> Rows(const SketchSegment& s) const;
  // Applies a typed value to property `data`: false (nothing changed) for a text that is not a
  // number or a property that is not editable; otherwise the document takes an undo snapshot,
  // the segment changes and the document is marked modified.
  bool SetValue(CCAMDoc* doc, SketchSegment& s, int data, const std::string& text) const;

 private:
  double Factor() const;  // display units per millimetre
  int unit_;
};

// Hints of the sketch tools: show a segment, clear the pane.
enum : int { kHintShowSegment = 25, kHintClearSegment = 26 };
// Commands of the pane's toolbar.
enum : int { kPropertiesExpandAll = 154, kPropertiesAlphabetic = 151 };

class CCAMPropertiesPane : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  explicit CCAMPropertiesPane(QWidget* parent = nullptr);
  ~CCAMPropertiesPane() override;
  void SetDocument(CCAMDoc* doc);
  // The update of the sketch tools: hint 25 shows `segment`, 26 clears. The document's update
  // with hint 25 carries the segment as its object.
  void Update(const void* sender, int hint, SketchSegment* segment);
  // What typing `text` into the property of `data` does.
  bool Edit(int data, const std::string& text);
  QComboBox* Kinds() const { return kinds_; }
  QTreeWidget* Grid() const { return grid_; }
  QLabel* Description() const { return description_; }
  QAction* ToolbarAction(int command) const;
  const SketchSegment* Shown() const { return shown_; }
  // Properties in name order instead of by group.
  void SetAlphabetic(bool alphabetic);
  bool Alphabetic() const { return alphabetic_; }

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

 signals:
  // An edit moved the segment's end points: the sketch draws it again and collects its snap
  // points.
  void segmentChanged(ui::SketchSegment* segment);
  // The document named a segment to show (the pane's dock shows itself).
  void segmentShown();

 private:
  void Fill();
  CCAMDoc* doc_ = nullptr;
  SketchSegment* shown_ = nullptr;
  SketchSegment original_;  // the segment as it was shown, for marking changed values
  QComboBox* kinds_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QTreeWidget* grid_ = nullptr;
  QLabel* description_ = nullptr;
  bool alphabetic_ = false;
  bool busy_ = false;
};

}  // namespace ui
