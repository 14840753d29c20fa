#pragma once
// The display report the 3D view writes once into the application log: the monitors, the main
// window's rectangle and what the OpenGL driver reports of itself and of its frame buffer.
#include <array>
#include <string>
#include <vector>

namespace view3d {

struct DisplayFacts {
  std::vector<std::array<int, 4>> monitors;  // left, top, right, bottom
  std::array<int, 4> window{};               // the main window at start
  std::string vendor, renderer, version, extensions;
  int depthBits = 0, stencilBits = 0;
  int accum[3] = {0, 0, 0};  // red, green, blue
  int colour[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// One entry of the report: a line, or a "text = value" line (as the log writes its values).
struct ReportLine {
  std::string text;
  bool hasValue = false;
  long value = 0;
};
std::vector<ReportLine> DisplayReport(const DisplayFacts& facts);

// What the current OpenGL context tells (the monitors and window left empty).
DisplayFacts CurrentGlFacts();

}  // namespace view3d
