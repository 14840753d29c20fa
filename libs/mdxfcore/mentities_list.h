#pragma once
// A 2D drawing: a ring of entities that the list owns.
#include "mdxfcore_export.h"
#include "mentity.h"
#include "mpainter.h"

struct DPOINT {
  double x = 0;
  double y = 0;
};

struct INTERSECT_RESULT {
  int pointCount = 0;
  DPOINT points[2];
};

struct ROTOTRAS;
class MCoordinateSystem;

class MDXFCORE_API MEntitiesList {
 public:
  int selectedDrawn = 0;   // selected entities drawn by the last Draw
  int count = 0;
  MEntity* first = nullptr;
  MEntity* last = nullptr;
  double minX, minY, maxX, maxY;
  double viewLeft = 0, viewBottom = 0, viewRight = 0, viewTop = 0;
  double scale = 1.0;      // drawing units per pixel; picking tolerance is 5 x scale

  MEntitiesList();
  ~MEntitiesList();
  // Copying would share the ring; lists are passed by pointer.
  MEntitiesList(const MEntitiesList&) = delete;
  MEntitiesList& operator=(const MEntitiesList&) = delete;

  // --- List management ---
  // Frees every entity and resets the limits; view values and scale stay.
  void Clear();
  void AddEntity(int type, double x1, double y1, double x2, double y2, double xc, double yc,
                 int direction, double value, const char* text, const char* layer,
                 int recomputeLimits, int hJustify, int vJustify, int penStyle, int colour,
                 double lineWidth, int selected, int chained);
  void AddEntity(int type, double x1, double y1, double x2, double y2, double xc, double yc,
                 double value, const char* text, const char* layer, int recomputeLimits,
                 int hJustify, int vJustify, int penStyle, int colour, double lineWidth,
                 int selected, int chained);
  // Appends `entity` and takes ownership of it.
  void AddEntity(MEntity* entity, int recomputeLimits);
  void CreateLine(double x1, double y1, double x2, double y2, const char* layer, int penStyle,
                  int colour, int recomputeLimits, double lineWidth);
  // With `replace`, moves the first text equal to `text` instead of appending a new one.
  void AddText(double x, double y, const char* text, const char* layer, int hJustify, int vJustify,
               int replace);
  // Unlinks and frees an entity of this list.
  void DeleteEntity(MEntity* entity);
  // Deletes every entity whose layer begins with `prefix`.
  void DeleteLayer(const char* prefix);
  // Deletes texts (attribute definitions) of `layer` equal to `text` (`tag`); null matches all.
  void DeleteText(const char* layer, const char* text);
  void DeleteAttributes(const char* layer, const char* tag);
  // Deletes as many selected entities as the last Draw counted.
  void DeleteSelectedEntities();
  int ExistsLayer(const char* layer);
  int TextExists(const char* text);
  // The rest of the last attribute tag beginning with `prefix`, or null.
  char* GetAttributeTag(const char* prefix);
  void ModifyAttribute(const char* tag, const char* newTag);
  // Number of lines, arcs and circles.
  int EnumEntities();
  // Recomputes minX..maxY over every entity, or over the last contiguous run of `layer`.
  void GetLimits(const char* layer = nullptr);
  // Appends a duplicate of every entity to `target`.
  void Duplicate(MEntitiesList* target);
  void AppendTo(MEntitiesList* target, const char* newLayer, int recomputeLimits);
  void CopyTo(MEntitiesList* target, const char* layer, const char* newLayer);
  void SelectAll();
  void DeselectAll();
  void SelectEntitiesInRect(double x1, double y1, double x2, double y2, MEntity* except);
  void ZeroChainFlag();
  // Null when the list is empty or its first entity is not chained; else the first entity not
  // chained (null when all are).
  MEntity* FirstNotChainedEntity();

  // --- Geometry ---
  void Move(double dx, double dy);
  void MoveToOrigin(int recomputeLimits);
  void Translate(double dx, double dy, const char* layer, int normalise);
  void Scale(double factor);
  void Rotate(double degrees, const char* layer, int aroundCorner);
  // Axis 1 mirrors x, axis 2 mirrors y; any other axis leaves the list as it is.
  void Mirror(int axis, const char* layer);
  // Appends a line, or the arc that `bulge` describes, from (x1, y1) to (x2, y2).
  void Connect(double x1, double y1, double x2, double y2, double bulge, const char* layer);
  void ConvertArcsToLines(double stepDegrees);
  void SplitEntity(MEntity* entity, int pieces, double startAngle);
  // Keeps the part of the drawing on one side of a straight cut; 0 when `close` failed.
  int Cut(double position, int side, int close);
  INTERSECT_RESULT Intersect(MEntity* e1, int mode1, MEntity* e2, int mode2);
  // Moves the chain through `start` into `target`; 0 when the entities form no single chain.
  int ExtractChain(MEntitiesList* target, MEntity* start, int mustClose, DPOINT* endOut,
                   DPOINT* startOut);
  void OrderList(MEntity* start, int unused);
  void OrderListPrecision(MEntity* start, double precision);
  int SnapToPoints(double* x, double* y, char* layerOut);
  int isClicked(double x, double y, char* layerOut, int snap);
  MEntity* EntityClicked(double x, double y, char* layerOut);
  int CheckTangentArc(double* x, double* y, int axis, char* layerOut);

  // --- Local coordinate systems ---
  void AddLocalCoordinateSystem(const char* layer);
  int GetLocalCoordinateSystem(MCoordinateSystem* out, const char* layer);
  void DeleteLocalCoordinateSystem(const char* layer);
  void OrientAndMove(ROTOTRAS* placement, const char* layer);
  void Locate(const char* systemLayer, const char* layer, ROTOTRAS* first, ROTOTRAS* second);

  // --- Stroke font, ellipses, arrows ---
  void CreateText(double x, double y, const char* string, const char* layer, double height,
                  int colour, int recomputeLimits);
  int CreateEllipse(double a, double b, int segments, double degrees, double dx, double dy);
  void CreateArrow(double x1, double y1, double x2, double y2, double headLength,
                   const char* layer);

  // --- Drawing ---
  // A null painter draws nothing but still counts the selected entities.
  void Draw(MPainter* dc, const tagRECT& rectangle, int markEnds, int textColour,
            const char* layer);
  void DrawEntity(MEntity* entity, MPainter* dc, const tagRECT& rectangle, int markEnds, int unused);
  void DrawNumbers(MPainter* dc, const tagRECT& rectangle, int show);
  void SetZoomArea(const tagRECT& rectangle, double x1, double y1, double x2, double y2);
  void AutoScale(const tagRECT& rectangle, int percent);
  void CopyScalingDataFrom(MEntitiesList* other);

 private:
  void Link(MEntity* entity);
  void Unlink(MEntity* entity);
  // Links `entity` (unlinked) right behind `position` (null: at the head).
  void InsertAfter(MEntity* position, MEntity* entity);
  void ResetLimits();
  void OrderFrom(MEntity* start, double tolerance);
};
