#pragma once
// Drawing entities of the 2D and 3D entity lists. Callers read the fields directly while walking
// a list, so the fields stay public and in this order.
#include "mdxfcore_export.h"

// Entity type codes, one numbering for 2D and 3D.
enum : int {
  MENTITY_LINE = 1,
  MENTITY_ARC = 2,
  MENTITY_CIRCLE = 3,
  MENTITY_ATTDEF = 7,
  MENTITY_TEXT = 8,
  MENTITY_POINT = 9,
  MENTITY_FACE = 10,
};

// Longest layer name, text or tag kept (always zero-terminated).
inline constexpr int MENTITY_MAX_NAME = 255;

class MDXFCORE_API MEntity {
 public:
  MEntity* next = nullptr;
  MEntity* prev = nullptr;
  int type = MENTITY_LINE;
  char layer[260] = {};
  double x1 = 0, y1 = 0;
  double x2 = 0, y2 = 0;
  double xc = 0, yc = 0;
  int direction = 0;   // arcs, circles: +1 traversed first -> second, -1 second -> first
  double value = 0;    // radius of arcs and circles, rotation in degrees of texts
  char text[256] = {};
  int hJustify = 0;
  int vJustify = 3;
  int penStyle = 0;
  int colour = 0;
  double lineWidth = 0;
  int selected = 0;
  int chained = 0;

  // Type 1, every coordinate 0, empty texts, vJustify 3.
  MEntity();
  // Direction 1 for arcs and circles, 0 otherwise.
  MEntity(int type, double x1, double y1, double x2, double y2, double xc, double yc, double value,
          const char* text, const char* layer, int hJustify, int vJustify, int penStyle, int colour,
          double lineWidth, int selected, int chained);
  // Explicit direction.
  MEntity(int type, double x1, double y1, double x2, double y2, double xc, double yc, int direction,
          double value, const char* text, const char* layer, int hJustify, int vJustify,
          int penStyle, int colour, double lineWidth, int selected, int chained);
  ~MEntity();
  MEntity(const MEntity&) = default;
  MEntity& operator=(const MEntity&) = default;

  // A new unlinked copy of every field; the caller owns it.
  MEntity* Duplicate();
  // Arcs and circles reverse their direction; other types swap their two points.
  void InvertEntity();
  // 1 when (x, y) lies on the entity within `tolerance`.
  int PassesThrough(double x, double y, double tolerance);

  void SetText(const char* value);
  void SetLayer(const char* value);
};

class MDXFCORE_API MEntity3D {
 public:
  MEntity3D* next = nullptr;
  MEntity3D* prev = nullptr;
  int type = MENTITY_LINE;
  char layer[260] = {};
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
  double x3 = 0, y3 = 0, z3 = 0;
  double x4 = 0, y4 = 0, z4 = 0;
  double xc = 0, yc = 0, zc = 0;
  int direction = 0;
  double value = 0;
  char text[256] = {};
  int hJustify = 0;
  int vJustify = 3;
  int penStyle = 0;
  int colour = 0;
  double lineWidth = 0;
  int selected = 0;
  int chained = 0;

  MEntity3D();
  MEntity3D(int type, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
            double y3, double z3, double x4, double y4, double z4, double xc, double yc, double zc,
            int direction, double value, const char* text, const char* layer, int hJustify,
            int vJustify, int penStyle, int colour, double lineWidth, int selected, int chained);
  ~MEntity3D();
  MEntity3D(const MEntity3D&) = default;
  MEntity3D& operator=(const MEntity3D&) = default;

  MEntity3D* Duplicate();
  // Lines and arcs as the straight segment first -> second point.
  int PassesThrough(double x, double y, double z, double tolerance);

  void SetText(const char* value);
  void SetLayer(const char* value);
};
