#pragma once
// The C interface of a shape-milling driver library: a contour streamed as lines and arcs (in
// millimetres) becomes a shape file "<name>.shp" in the shape folder. A driver library exports
// these names; the program's own driver implements the same table. Every function answers a
// 32-bit result, negative on failure.
#ifdef __cplusplus
extern "C" {
#endif

// Size of the name buffer that ShapeDrv_SEQ_Begin fills, with its final NUL.
#define SHAPE_DRIVER_NAME_SIZE 40

typedef struct ShapeDriverApi {
  int (*DataReset)(void);
  // The shape's name for the file's notes.
  int (*SHPNotes)(const char* name, int length);
  int (*ShapePath)(const char* folder, int flags);
  int (*LavPaths)(const char* lavFolder, const char* specialFolder, const char* separator);
  // 1 the tool left of the contour, -1 right, 0 on it.
  int (*SideRef)(int side);
  int (*MaxDiam)(double diameter, int mode);
  int (*ExactDiam)(int exact);
  // The contour's start point and the shape's reference (insertion) point.
  int (*IniPoint)(double x, double y, int mode);
  int (*RefPoint)(double x, double y, int mode);
  int (*StartDepth)(double depth, int mode);
  int (*NextSegmentInterpolatedDepth)(void);
  // Starts a shape: fills `name` (SHAPE_DRIVER_NAME_SIZE bytes) with the new shape's name.
  int (*SEQ_Begin)(char* name, int reserved, const char* prefix, int reserved2, int kind, int flags);
  int (*SEQ_Fast)(double x, double y, double z, int mode);
  int (*SEQ_Line)(double x, double y, double r1, double r2, double r3, int mode);
  // `direction` 1 counter-clockwise, -1 clockwise, about (cx, cy).
  int (*SEQ_Arc)(double x, double y, double cx, double cy, int direction, double r1, double r2, double r3,
                 int mode);
  // Ends the shape: 1 or more when the shape file was written.
  int (*SEQ_End)(int a, int b, int c, int d);
  int (*GET_Boundary)(int* minX, int* maxX, int* minY, int* maxY);
  int (*GET_Errors)(int* count, int* first);
  int (*GET_MinDiams)(int* negative, int* positive);
} ShapeDriverApi;

// The result of a driver call that the library does not offer.
#define SHAPE_DRIVER_MISSING (-1000000)

#ifdef __cplusplus
}
#endif
