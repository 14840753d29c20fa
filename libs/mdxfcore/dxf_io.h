#pragma once
// Reading and writing ASCII DXF files. Paths may be in Windows form; they are mapped to host files.
#include "mdxfcore_export.h"
#include "mentities3d_list.h"
#include "mentities_list.h"

// Scale, left, bottom, right, top of a view to draw a read drawing with.
struct MDXFVIEW {
  double scale = 1.0;
  double left = 0, bottom = 0, right = 0, top = 0;
};

extern "C" {

// Reads the ENTITIES of a DXF file into `list` (appending; a null list reads into a scratch list).
// 0 on success; -1 when the path is empty, the file cannot be opened or is truncated, or it holds
// no line, arc or circle (then the list holds only the text "DXF ERROR" in strokes).
MDXFCORE_API int ReadDXF(const char* path, MPainter* dc, tagRECT* rectangle, MEntitiesList* list,
                         int draw, const char* newLayer, const char* layerFilter, int orient,
                         double* minXOut, double* minYOut, MDXFVIEW* view, int deleteTexts);

// As ReadDXF, dropping lines shorter than `minLength` (-1: none) and keeping every arc whose
// span exceeds `anglePrecision` degrees; no post-processing. -1 when the path is empty or the
// file cannot be opened or is truncated, else 0.
MDXFCORE_API int ReadDXFPrecision(const char* path, MPainter* dc, tagRECT* rectangle,
                                  MEntitiesList* list, int unused1, const char* newLayer,
                                  const char* layerFilter, int unused2, double* unused3,
                                  double* unused4, MDXFVIEW* unused5, int unused6,
                                  double minLength, double anglePrecision);

// Reads lines, 3D faces, polylines and attribute definitions of a 3D DXF file. 0 on success,
// -1 as ReadDXF (without the error text).
MDXFCORE_API int ReadDXF3D(const char* path, MPainter* dc, tagRECT* rectangle,
                           MEntities3DList* list, int unused1, const char* newLayer,
                           const char* layerFilter, int unused2, double* minXOut, double* minYOut,
                           double* minZOut, int unused3, int deleteTexts);

// Writes the lines, arcs, texts (and attribute definitions) of `list` as a new DXF file, or
// appends them to a file this writer made. 0 when written; -1 when the file cannot be opened or
// locked, does not end with this writer's trailer, or cannot be written.
MDXFCORE_API int WriteDXF(const char* path, MEntitiesList* list, const char* newLayer,
                          int writeAttributes, int unused1, int unused2, const char* layerFilter);
}
