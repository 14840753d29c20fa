/*
 * Feeds a contour the user confirmed to the machining maker: the picked edges, opening and depth
 * first become the run's face set, and FeatureOfShape then works on that set, so the two calls
 * must stay in this order.
 */
#include "recognition/scan/feature_maker_hook.h"

#include <gp_Vec.hxx>

#include <cstdint>

#include "recognition/feature_of_shape.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/contour_picks.h"

namespace recognition::scan {

int MakeConfirmedContour(RecognitionRun& run, const ContourPicks& picks, bool, std::string& report) {
  report.clear();
  // The side the user confirmed: the opening, with the direction out of the material there.
  const gp_Pnt opening = picks.SidePoint();
  const gp_Dir out = picks.SideDirection();
  const gp_Pnt farEnd = opening.Translated(gp_Vec(out) * -picks.Depth());
  const int sections = SetContourFaceSet(run, picks.Edges(), out, opening, farEnd, picks.Depth(), false);
  // With 0 the report stays empty; 2 raises the flag passed to FeatureOfShape.
  if (sections == 0) return 0;
  uint8_t done = 0;
  return FeatureOfShape(done, report, run, sections == 2, false);
}

void InstallFeatureOfShapeMaker() { ContourPicks::SetMaker(&MakeConfirmedContour); }

}  // namespace recognition::scan
