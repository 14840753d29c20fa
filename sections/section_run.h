#pragma once
// What every section algorithm does around its own work: the log header, cleared results, the
// axes and planes, the common end; options restored and kernel failures caught.
#include <Standard_Failure.hxx>
#include <gp_Pln.hxx>

#include <string>

#include "core/app_log.h"
#include "sections/section_builder.h"

namespace sections {

class SectionRun {
 public:
  // Writes the header and clears the identification data and the builder's results.
  SectionRun(CProfileSectionBuilder& builder, std::string title);
  // Axes of the solid (global ones when asked), the bar axis A turned towards +X and the
  // reference plane P0 through C - C.x A. False when the solid has no axes.
  bool Start(const TopoDS_Shape& solid, int useGlobalAxes);
  const gp_Pln& ReferencePlane() const { return p0; }
  const gp_Dir& Axis() const { return axis; }
  int AxesMs() const { return axesMs; }
  int End(long totEdges, const std::string& profileText, long sectionMs);
  // Ends a run that cannot go on: one log line, the failure result 0.
  int Fail(const std::string& why);
  void Log(const std::string& text);

 private:
  CProfileSectionBuilder& b;
  std::string title;
  long startMs = 0;
  int axesMs = 0;
  gp_Pln p0;
  gp_Dir axis{1, 0, 0};
};

// Runs one algorithm with Edge Merge At The End set, Sections and the minimum closed paths
// restored afterwards whatever happens, an Open CASCADE failure turned into the result 0 with a
// log line, and the log closed when asked.
template <class Work>
int RunGuarded(CProfileSectionBuilder& b, const std::string& title, int closeLog, Work work) {
  const int edgeMerge = b.edgeMergeAtTheEnd, sections = b.sectionsCount;
  b.edgeMergeAtTheEnd = 1;
  int result = 0;
  try {
    result = work();
  } catch (const Standard_Failure& e) {
    const std::string line = "\n*** " + title + ": OPEN CASCADE " + e.DynamicType()->Name() + " " +
                             (e.GetMessageString() ? e.GetMessageString() : "") + "\n";
    if (b.logFile) std::fputs(line.c_str(), b.logFile);
    DebugTrace(line);
    result = 0;
  }
  b.edgeMergeAtTheEnd = edgeMerge;
  b.sectionsCount = sections;
  b.minimumClosedPaths = 1;
  if (closeLog) b.CloseLog();
  return result;
}

}  // namespace sections
