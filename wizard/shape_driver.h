#pragma once
// The binding of the shape-milling driver: the library "Sagomix" when one is installed beside
// the program, else the program's own driver, both reached through ShapeDriverApi. One object
// per contour being produced: Init, SeqBegin, ShpNotes, RefPoint, IniPoint, one SeqLine or
// SeqArc per element, SeqEnd.
#include <memory>
#include <string>
#include <string_view>

#include "wizard/shape_driver_api.h"

namespace platform {
class DynLib;
}

namespace wizard {

// The exported names of a driver library, in the order of ShapeDriverApi.
extern const char* const kShapeDriverSymbols[19];

// The program's own driver: it keeps the streamed contour, runs the tool-centre geometry on it
// and writes "<name>.shp" into the shape folder and the LAV macro "<name>.lav" (lower case) into
// the special folder (the one given to LavPaths, else the program's), when there is one. One
// contour at a time: its calls share one state.
const ShapeDriverApi& BuiltinShapeDriver();

class CUISagomix {
 public:
  // The library "Sagomix" found beside the program (or by the loader), else the built-in driver.
  CUISagomix();
  // The library at `library` (a path or a bare name); the built-in driver when it cannot be
  // loaded and `fallback` is set, else no driver at all (every call fails).
  CUISagomix(std::string_view library, bool fallback);
  ~CUISagomix();
  CUISagomix(const CUISagomix&) = delete;
  CUISagomix& operator=(const CUISagomix&) = delete;

  // True when an outside library answers the calls.
  bool Outside() const { return lib_ != nullptr; }
  const ShapeDriverApi& Api() const { return api_; }
  // "Sagomix load OK: location=[1] -> [path]" and the like; the location 0 is the built-in
  // driver, 255 none.
  const std::string& LoadText() const { return loadText_; }

  // Resets the driver for the shape folder; false when an essential call is missing or fails.
  bool Init(const std::string& shapeFolder, int sideReference, double maxDiameter);
  const std::string& InitText() const { return initText_; }
  // Starts a shape; the driver's result (SHAPE_DRIVER_MISSING on failure) and its name.
  int SeqBegin(const std::string& prefix, std::string& name);
  int ShpNotes(const std::string& name);
  bool IniPoint(double x, double y);
  bool RefPoint(double x, double y);
  int SeqLine(double x, double y, double r1 = 0, double r2 = 0, double r3 = 0);
  int SeqArc(double x, double y, double cx, double cy, int direction, double r1 = 0, double r2 = 0, double r3 = 0);
  // 1 or more: the shape file was written.
  int SeqEnd();

 private:
  void Resolve(bool fallback);
  std::unique_ptr<platform::DynLib> lib_;
  ShapeDriverApi api_{};
  std::string loadText_, initText_;
};

// Where the binding's load and init texts go (the application log); each distinct text once a
// run. Unset: nowhere.
void SetShapeDriverLog(void (*log)(const std::string& line));

}  // namespace wizard
