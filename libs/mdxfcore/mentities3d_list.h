#pragma once
// A 3D drawing: a ring of 3D entities that the list owns.
#include "mdxfcore_export.h"
#include "mentity.h"

class MDXFCORE_API MEntities3DList {
 public:
  int selectedDrawn = 0;   // not used in 3D
  int count = 0;
  MEntity3D* first = nullptr;
  MEntity3D* last = nullptr;
  double minX, minY, maxX, maxY, minZ, maxZ;
  double view[6] = {};     // kept for callers, not used by the library
  double scale = 1.0;

  MEntities3DList();
  ~MEntities3DList();
  MEntities3DList(const MEntities3DList&) = delete;
  MEntities3DList& operator=(const MEntities3DList&) = delete;

  void Clear();
  void AddEntity(int type, double x1, double y1, double z1, double x2, double y2, double z2,
                 double x3, double y3, double z3, double x4, double y4, double z4, double xc,
                 double yc, double zc, int direction, double value, const char* text,
                 const char* layer, int recomputeLimits, int hJustify, int vJustify, int penStyle,
                 int colour, double lineWidth, int selected, int chained);
  void AddEntity(MEntity3D* entity, int recomputeLimits);
  void DeleteEntity(MEntity3D* entity);
  void DeleteText(const char* layer, const char* text);
  // Number of lines, arcs, circles and faces.
  int EnumEntities();
  void GetLimits(const char* layer = nullptr);
  void Duplicate(MEntities3DList* target);

  void Move(double dx, double dy, double dz);
  void MoveToOrigin(int recomputeLimits);
  // Appends a straight line (the bulge is not used) and recomputes the limits.
  void Connect(double x1, double y1, double z1, double x2, double y2, double z2, double bulge,
               const char* layer);
  void ConvertArcsToLines();
  int SnapToPoints(double* x, double* y, double* z, char* layerOut);
  MEntity3D* EntityClicked(double x, double y, double z, char* layerOut);

 private:
  void Link(MEntity3D* entity);
  void Unlink(MEntity3D* entity);
  void ResetLimits();
};
