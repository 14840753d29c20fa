#pragma once
// Shape macros: a milled contour of holes, moves, lines and arcs in integer thousandths of a
// millimetre (sweeps in thousandths of a degree), its SHP text file and the LAV macros written
// from it. The tool-centre geometry lives in contour_geometry.h.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace wizard {

enum ShapeKind : int32_t {
  kShapeHole = 0,
  kShapeMove = 1,
  kShapeLine = 2,
  kShapeArc = 3,
  kShapeArc2 = 4,  // handled as kShapeArc
  kShapePocket = 100,
  kShapeCircle = 101,
};

struct CShapeEntity {
  int32_t kind = kShapeMove;
  int32_t x = 0, y = 0;
  int32_t offsetX = 0, offsetY = 0;  // tool-centre end point (computed, not stored)
  int32_t centreX = 0;               // arc: centre x; hole: its own diameter
  int32_t centreY = 0;               // arc: centre y; hole: bit 0 = the hole has its own diameter
  int32_t sweep = 0;                 // signed, counter-clockwise positive
  int32_t workingSweep = 0;          // sweep of the tool-centre arc (computed)
  double tangent = 0;                // start direction in degrees (computed)
  uint32_t sourceId = 0;
  int32_t sourceData1 = 0, sourceData2 = 0;
  int32_t generated = 0;  // 1: a rounding arc inserted at an outer corner
  int16_t idHex = 0;      // 1: the source id is written in hexadecimal

  bool IsArc() const { return kind == kShapeArc || kind == kShapeArc2; }
  bool IsDrawn() const { return kind >= kShapeLine && kind <= kShapeArc2; }
};

class CShape {
 public:
  // An empty shape for a tool of `toolDiameter` thousandths of a millimetre.
  explicit CShape(int32_t toolDiameter) : toolDiameter(toolDiameter) {}

  std::vector<CShapeEntity> entities;
  std::string name;  // at most 40 characters, no blanks
  int32_t startX = 0, startY = 0;
  int32_t offsetStartX = 0, offsetStartY = 0;  // computed, not stored
  int32_t minNegativeArcDiameter = 0, minPositiveArcDiameter = 0;  // 0: no arc of that sense
  int32_t toolDiameter = 0;
  int32_t diameterExact = 0;  // 1: DIAM_DRILL, 0: MAX_DRILL
  int32_t side = 0;           // 0 centre, 1 left, -1 right, 2 already a tool-centre outline
  int32_t insertX = 0, insertY = 0;
  int16_t idHex = 0;
  uint32_t shapeId = 0;

  // The macro of a contour: `contour` gives the entities (this shape, a copy or its slot
  // outline), `shape` the name, tool, insertion point and bounding box. False when the file
  // cannot be created.
  static bool WriteDrillMacro(const CShape& contour, const CShape& shape, const std::string& lavPath);
  // The circular pocket of radius `radius` mm by concentric rings. False for a radius not above
  // 0 (the file is left empty) and when the innermost half ring was not written.
  static bool WriteSlotYMacro(const std::string& lavPath, double radius);
  // One circle of radius `radius` mm. False for a radius not above 0 (the file is left empty).
  static bool WriteSlotXMacro(const std::string& lavPath, double radius);
};

// The whole shape as SHP text.
void WriteShapeEntity(std::ostream& out, const CShape& shape);
// Reads a whole SHP text into the empty `shape`. False on a format error (the user was told
// "SHPRead problem!"); the entities read so far stay.
bool ReadShapeEntity(std::istream& in, CShape& shape);

// The nearest integer, an exact half going towards zero.
long RoundHalfTowardZero(double value);

// The LAV text of an SHP file: 1 written, 0 the SHP file cannot be read, -1 no LAV could be made.
// `outline` writes the slot outline instead of the contour.
int CompileShapeToLav(const std::string& shpPath, const std::string& lavPath, bool outline);

}  // namespace wizard
