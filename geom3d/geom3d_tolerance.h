#pragma once
// The settings the geometry toolkit reads (the tolerant comparisons are the platform's).
#include <string>
#include <string_view>
#include <vector>

#include "platform/reals.h"

namespace geom3d {

// The tolerant comparisons are the platform's, shared by every layer.
using platform::kPi, platform::RealEqual, platform::RealGreater, platform::RealGreaterOrEqual,
    platform::RealLess, platform::RealLessOrEqual, platform::RoundToDecimals, platform::SortRealArray;

// The tolerances and recognition settings of one toolkit object.
struct Geom3DSettings {
  int UVTEST_PREC = 2;
  double UVTEST_ANGTOL = 0.0001;
  int RECOG_PREC = 2;
  double RECOG_TOL = 0.01;
  int HOLE_RADIUS_PREC = 4;
  double AXIAL_TOL = 0.02;
  int DIGITS_PREC = 2;
  double ANGULAR_TOL = 0.01;
  double LINEAR_TOL = 0.01;

  // Recognition settings of the runtime data.
  int preferUpperSemisphere = 0;   // non-zero: direction tests refer to (0, 0, 1)
  int intelliRadiusRound = 1;      // round found radii as diameters
  int forceFacesRecog = 0;         // use listed feature edges without the projection check
  double addDepth = 1.0;           // largest ADD_DEPTH: margin beyond the nominal hole depth

  // Face milling of box end faces (section FLATTENING).
  double flattenToolDiameter = 10.0;
  double flattenSafeLeadInOut = 0.1;
  double flattenSafeDistance = 0.2;

  // Section GEOM3D_PREC and the recognition keys of the recognition INI; defaults where a
  // file, section or key is missing. forceFacesRecog belongs to the program INI and stays 0.
  static Geom3DSettings FromIni(std::string_view recognitionIni);
};

// Recognition INI that toolkit objects built without settings read (empty: defaults).
void SetDefaultRecognitionIni(std::string path);
std::string DefaultRecognitionIni();
// FORCE_FACES_RECOG of the program INI for toolkit objects built without settings (default 0).
void SetDefaultForceFacesRecog(int value);
int DefaultForceFacesRecog();
// The settings a toolkit object built without settings takes: the default INI and flag.
Geom3DSettings DefaultSettings();

// Trace sink of the toolkit (none by default).
using TraceSink = void (*)(const char* text);
void SetTraceSink(TraceSink sink);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Count of face analyses since the last reset (the recognition engine logs and resets it).
int FaceAnalysisCount();
void ResetFaceAnalysisCount();
void CountFaceAnalysis();

}  // namespace geom3d
