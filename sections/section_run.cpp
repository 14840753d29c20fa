/*
 * Frames one algorithm's run on a shared builder: constructing it starts the clock and clears
 * earlier results, Start sets the axis and plane, End passes the axis on with the times, and a
 * failed Start leaves the plane unset.
 */
#include "sections/section_run.h"

#include <cstdio>

#include "core/time_process.h"
#include "geom3d/occ_geom3d.h"
#include "sections/section_algorithms.h"

namespace sections {

SectionRun::SectionRun(CProfileSectionBuilder& builder, std::string runTitle)
    : b(builder), title(std::move(runTitle)) {
  startMs = SectionClockMs();
  Log("\n\n" + std::string(78, '=') + "\n\nALGORITMO " + title + "\n\n----------------\n\n\n" +
      MakeTimeStamp("TIME INI (" + title + ")") + "\n\n\n------------------\n\n");
  b.identification.Clear();
  b.ClearResults();
  b.pathStatus = 0;
}

bool SectionRun::Start(const TopoDS_Shape& solid, int useGlobalAxes) {
  if (useGlobalAxes)
    FindGlobalSolidAxes(b, solid);
  else
    FindSolidAxes(b, solid, &axesMs);
  // The state is tested because FindSolidAxes also returns 0 for axes that were found but are not
  // square.
  if (b.axes.state < 1) return false;
  gp_Dir A = b.axes.finalX;
  if (A.X() < 0) {
    b.axes.xReversed = 1;
    A.Reverse();
    b.axes.finalX = A;
  }
  gp_Vec v(A);
  COCCGeom3D::SnapXYZComponents(v, 4, 0);
  axis = gp_Dir(v);
  const gp_Pnt& C = b.axes.boxCentre;
  // With the axis on +X and a box centre at (250, 40, 30) the shift is -250, so the plane's origin
  // lands at (0, 40, 30).
  p0 = gp_Pln(C.Translated(gp_Vec(axis) * -C.X()), axis);
  return true;
}

int SectionRun::End(long totEdges, const std::string& profileText, long sectionMs) {
  return EndDxfAlgorithm(startMs, b, axis, totEdges, profileText, axesMs, "(" + title + ")", sectionMs);
}

int SectionRun::Fail(const std::string& why) {
  Log("\n*** " + title + ": " + why + "\n");
  return 0;
}

void SectionRun::Log(const std::string& text) {
  if (b.logFile) std::fputs(text.c_str(), b.logFile);
}

}  // namespace sections
