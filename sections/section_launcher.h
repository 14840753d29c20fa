#pragma once
// The automatic section of a bar solid: the entry of 3D import, recognition and re-alignment.
//
//   sections::SolidSectionRequest request;          // time limit, cancel
//   sections::SolidSectionResult r = sections::FindSolidSection(solid, request);
//   if (r.code == sections::SolidSectionCode::Found) ... r.wires, r.alignment, r.xMin/xMax
//
// The solid is laid on its own axes first (r.alignment takes the given solid there); the
// section's wires lie in the plane x = 0 of that frame, the outer contour first, and the bar
// runs from r.xMin to r.xMax along X.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <string>

#include "sections/recognised_profile.h"

namespace sections {

class CProfileSectionBuilder;

enum class SolidSectionCode {
  Found = 0,      // by the sweep of cuts
  FoundByFallback,  // by the per-face algorithm after the sweep failed
  NoAxes,         // a shape without volume
  NotFound,
  Cancelled,
};

struct SolidSectionRequest {
  // Seconds the sweep may take; 0 or less: 180 (the program's setting RECOG_TIMEOUT_SEC).
  int timeoutSeconds = 30;
  // Polled after every attempt; true stops the search.
  std::function<bool()> cancelled;
  // When not empty, success means the identification database knows the section.
  std::string identificationName;
  // Millisecond clock (tests replace it); the steady clock when empty.
  std::function<long()> clock;
  int sections = 7;  // the first cut count tried
  int excludeHeadTailFaces = 0;  // the recognition setting EXCLUDE_HEAD_TAIL_FACES
  // When set, a section the identification database does not know is saved as a new profile
  // drawing of the library under `series` and `code` (the dummy series by default).
  bool saveUnknownProfile = false;
  ProfileLibrarySettings library;
  std::string series, code;
};

struct SolidSectionResult {
  SolidSectionCode code = SolidSectionCode::NotFound;
  std::string message;  // message key of the outcome (IDS_...)
  TopTools_ListOfShape wires;
  gp_Trsf alignment;
  double xMin = 0, xMax = 0;
  int attempts = 0;
  int value = 0;  // the cut count of the success, negative in the second pass
  std::string profileDxfPath;  // the profile drawing saved for the section, when one was
};

SolidSectionResult FindSolidSection(const TopoDS_Shape& solid, const SolidSectionRequest& request);

// The time limit in ms for a RECOG_TIMEOUT_SEC value.
long SectionTimeLimitMs(int timeoutSeconds);
// The settings of the request from the program INI ([DXF_RECOG] RECOG_TIMEOUT_SEC, 30) and the
// recognition INI ([GENERAL] EXCLUDE_HEAD_TAIL_FACES, 0).
void ReadSectionSettings(SolidSectionRequest& request, const std::string& programIni,
                         const std::string& recognitionIni);

// The sweep of algorithm 00 over cut counts (7, 6, 4, 2, 8, 9, 10 for 7 and 3/3 steps) in two
// passes, then algorithm 07 when the section is to be identified. 1 when found.
int DxfAlgorithm00Launcher(CProfileSectionBuilder& builder, const TopoDS_Shape& solid,
                           std::string identificationName, int* value, int* attempts, int stepsDown,
                           int stepsUp, int axesFlag, int closeLogFlag);

struct LauncherControl {
  long timeLimitMs = 30000;
  std::function<long()> clock;
  std::function<bool()> cancelled;
  bool fallbackAlways = false;  // run 07 also without an identification name
  int excludeHeadTailFaces = 0;
  bool* wasCancelled = nullptr;
  bool* byFallback = nullptr;
};
int DxfAlgorithm00LauncherEx(CProfileSectionBuilder& builder, const TopoDS_Shape& solid,
                             std::string identificationName, int* value, int* attempts, int stepsDown,
                             int stepsUp, int axesFlag, int closeLogFlag, const LauncherControl& control);

// 1 when the builder's identification data holds a candidate.
int IsSectionIdentified(const CProfileSectionBuilder& builder);
// Asks the installed identification database about the builder's section; the candidate count.
int IdentifySection(CProfileSectionBuilder& builder);

}  // namespace sections
