#pragma once
// Records of a machining's LAV program: statements, evaluated statements, parameters,
// contour segments, tool entries, depth levels and the program itself.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cyberspace.h"

class CMachPath;

// Token codes of the LAV statements.
enum LavCode : int {
  LAV_INSERT = 3,
  LAV_START = 4,
  LAV_MOVE = 5,
  LAV_LINE = 6,
  LAV_ARC = 7,
  LAV_END = 8,
  LAV_ARC_C = 9,
  LAV_REL = 10,
  LAV_ABS = 11,
  LAV_CUT = 12,
  LAV_DRILL = 13,
  LAV_MAX_DRILL = 20,
  LAV_SET = 21,
  LAV_SET_MINMAX = 22,
  LAV_SET_VAR = 23,
  LAV_CALL_ISO = 24,
  LAV_DIAM_DRILL = 25,
  LAV_BOUNDARY = 26,
  LAV_SHP_SIDE = 27,
};

// One parsed statement: its code and up to ten operand texts.
class QToken {
 public:
  virtual ~QToken() = default;
  virtual int GetType() const { return OT_QTOKEN; }
  virtual const char* GetClassName() const { return "QToken"; }
  int code = 0;
  std::array<std::string, 10> operands;
};

// One evaluated statement: its code and the evaluated operands.
class ObjComp {
 public:
  ObjComp() = default;
  explicit ObjComp(int code_) : code(code_) {}
  virtual ~ObjComp() = default;
  virtual const char* GetClassName() const { return "ObjComp"; }
  virtual int GetType() const { return OT_OBJCOMP; }
  virtual void* Query() const { return nullptr; }
  virtual void Clear() { code = 0; }
  int code = 0;
  double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// One parameter of a LAV macro.
struct LavParam {
  std::string name;         // upper case, 10 characters kept
  double value = 0;
  double minimum = 0;
  double maximum = 0;
  std::string description;  // empty: not shown to the user
  int32_t type = 0;         // 0 plain, 1 length, 2-7 anchored (see the formula evaluator)
};

// Contour segment kinds.
enum : int { SEG_CUT = 0, SEG_DRILL = 2, SEG_START = 5 };

struct LavSegment {
  double sx = 0, sy = 0, sz = 0;
  double ex = 0, ey = 0, ez = 0;
  int32_t kind = SEG_CUT;
};

struct ToolEntry {
  std::string name;  // 40 characters
  double length = 0;
  double diameter = 0;
  int16_t index = 0;
  uint8_t onHolder = 0;
};

// One depth level (48 bytes in the piece file).
struct DepthLevel {
  double z = 0;
  int32_t rotationSpeed = 0;
  int32_t advanceSpeed = 0;
  int32_t plungeSpeed = 0;
  int16_t coolingFrequency = -1;
  uint16_t coolingSubFlag = 0;
  uint32_t flags = 0;
  int16_t pauseTime = 0;
  uint8_t rest[18] = {};
};

// Usage flags of a program.
enum : uint32_t { LAV_USES_LENGTH = 0x1, LAV_USES_PROFILE = 0x2, LAV_BLADE_FROM_PROFILE = 0x4 };

constexpr int kLavMaxParams = 50;
constexpr int kLavMaxValues = 20;
constexpr int kLavMaxTemps = 50;

// The LAV program of a machining.
struct QTokenArray {
  QTokenArray();
  ~QTokenArray();
  QTokenArray(const QTokenArray&) = delete;
  QTokenArray& operator=(const QTokenArray&) = delete;

  // Copies the program into `target` (tokens, values, parameter table, machine path...).
  void CopyTo(QTokenArray& target) const;
  // Same head angle, same first valueCount values and matching machine paths.
  bool IsEqual(const QTokenArray& other) const;
  // Drops tokens, parameters and the evaluated statements.
  void ClearProgram();
  bool HasParamTable() const { return params != nullptr; }
  void EnsureParamTable();

  std::vector<std::unique_ptr<QToken>> tokens;
  uint32_t usageFlags = 0;
  std::string fileName;  // 64
  std::string name;      // 40
  int32_t shpSide = 0;
  int32_t valueCount = 0;
  double values[kLavMaxValues] = {};
  int32_t valueTypes[kLavMaxValues] = {};
  int32_t kind = 0;
  double headAngle = 0;
  double maxDrill = 0;
  int32_t hasBoundary = 0;
  double boundary[4] = {0, 0, 0, 0};       // the footprint as last computed
  double givenBoundary[4] = {0, 0, 0, 0};  // the macro's own, which the footprint starts from
  double extents[4] = {0, 0, 0, 0};
  int32_t hasDrill = 0;
  std::unique_ptr<std::array<LavParam, kLavMaxParams>> params;
  int32_t paramCount = 0;
  double insertX = 0, insertY = 0;
  std::vector<std::shared_ptr<ObjComp>> SaveCompiled;
  double temps[kLavMaxTemps] = {};
  int32_t tempCount = 0;
  std::string isoText;  // 128
  int32_t formulaError = 0;
  int32_t hasIsoCall = 0;
  int32_t isoProgram = 0;
  double isoValue = 0;
  int32_t isoVarCount = 0;
  double isoVars[kLavMaxValues] = {};
  std::unique_ptr<CMachPath> machPath;
  double bladeW = 0, bladeH = 0, bladeHBound = 0, bladeX = 0, bladeY = 0;
  double bladeExtra[4] = {0, 0, 0, 0};
  double contourLength = 0;
  double faceCentre[3] = {0, 0, 0};
  double scale = 1.0;
};
