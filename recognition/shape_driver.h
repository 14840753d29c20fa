#pragma once
// The shape-milling driver that turns a contour into a shape file and its LAV macro. Milled
// shapes go through it; until a real driver is installed the default refuses every shape, and
// the run says so in its log.
#include <memory>
#include <string>

namespace recognition {

class ShapeDriver {
 public:
  virtual ~ShapeDriver() = default;
  // False when the driver cannot write shapes at all.
  virtual bool Available() const = 0;
  // One shape, in this order: Init, RefPoint, IniPoint, SeqBegin, one SeqLine or SeqArc per
  // element of the contour, SeqEnd. Points are in the shape's own plane.
  virtual bool Init(const std::string& shapeFolder, double millDiameter, const std::string& contourData) = 0;
  // The shape's reference (insertion) point and the contour's start point.
  virtual bool RefPoint(double x, double y) = 0;
  virtual bool IniPoint(double x, double y) = 0;
  // Starts the shape with a new name made from `prefix` (and writes the name into the shape's
  // notes); "" when the driver refused.
  virtual std::string SeqBegin(const std::string& prefix) = 0;
  virtual bool SeqLine(double x, double y) = 0;
  virtual bool SeqArc(int sense, double x, double y, double cx, double cy) = 0;
  // True when the shape file and its macro were written.
  virtual bool SeqEnd() = 0;
};

class RefusingShapeDriver : public ShapeDriver {
 public:
  bool Available() const override { return false; }
  bool Init(const std::string&, double, const std::string&) override { return false; }
  bool RefPoint(double, double) override { return false; }
  bool IniPoint(double, double) override { return false; }
  std::string SeqBegin(const std::string&) override { return {}; }
  bool SeqLine(double, double) override { return false; }
  bool SeqArc(int, double, double, double, double) override { return false; }
  bool SeqEnd() override { return false; }
};

// The driver new runs take (the refusing one until another is installed).
using ShapeDriverFactory = std::unique_ptr<ShapeDriver> (*)();
void SetShapeDriverFactory(ShapeDriverFactory factory);
std::unique_ptr<ShapeDriver> MakeShapeDriver();

}  // namespace recognition
