#pragma once
// The maker of a contour picked on the solid and confirmed by the user: its walls become the
// run's current face set and FeatureOfShape turns it into its machining.
#include <string>

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

class ContourPicks;

// 1 when a machining was made; `report` receives the result text.
int MakeConfirmedContour(RecognitionRun& run, const ContourPicks& picks, bool flat, std::string& report);

// Installs MakeConfirmedContour as the maker of confirmed contours.
void InstallFeatureOfShapeMaker();

}  // namespace recognition::scan
