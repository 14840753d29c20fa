// The common end of the section algorithms: clustering, paths, DXF paths, the run's log.
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>

#include <TopTools_MapOfShape.hxx>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <cstdio>
#include <limits>

#include "core/messages.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "platform/ui_service.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

// Carries out the closing steps the section algorithms share once their edges are in the builder.
// GetDxf merges clusters, searches the paths and turns the closed ones into wires; EndDxfAlgorithm
// calls it, then works out the timings, stores the statistics, fills the log and may offer two
// diagnostic DXF files. The builder holds the state passed between these steps, so their order
// matters: wires are made from the closed paths the search left in the graph. Log text is dropped
// when the builder has no log file.
void Log(CProfileSectionBuilder& b, const std::string& text) {
  if (b.logFile) std::fputs(text.c_str(), b.logFile);
}

// Both values go to snprintf as long, so formats must use %ld; a format with a single conversion
// simply ignores b. Text beyond 255 characters is cut.
std::string Printf(const char* format, long a, long b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// The steady clock has no fixed epoch, so a reading means something only as a difference from
// another reading of this function.
long SectionClockMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A null entry in a path list still counts as a path but adds no edges.
PathStatistics GetPathStatistics(const CProfileSectionBuilder& b) {
  PathStatistics s;
  s.closed = static_cast<long>(b.graph.closed.size());
  s.open = static_cast<long>(b.graph.open.size());
  s.null = static_cast<long>(b.graph.null.size());
  for (const auto& p : b.graph.closed) s.closedEdges += p ? p->Length() : 0;
  for (const auto& p : b.graph.open) s.openEdges += p ? p->Length() : 0;
  for (const auto& p : b.graph.null) s.nullEdges += p ? p->Length() : 0;
  s.edges = static_cast<long>(b.graph.edges.size());
  // Edges in no closed, open or null path: 100 edges with 80 closed, 12 open and 3 null give 5
  // lost. An edge held by two paths would be subtracted twice.
  s.lost = s.edges - s.closedEdges - s.openEdges - s.nullEdges;
  return s;
}

// Returns the number of wires, or 0 when the wire step is skipped. Each output pointer may be
// null.
int GetDxf(int* clusterMs, int* clusters, CProfileSectionBuilder& b, const gp_Dir& normal, int* stdCorrections,
           int* closedPaths, int* extraCorrections, std::string profileText, int* correctionMs,
           int* pathMs, int* dxfPathMs) {
  // Zeroed before any work, so that a caller reads 0 and no stale value for a step that does not
  // run.
  for (int* p : {clusterMs, clusters, stdCorrections, closedPaths, extraCorrections, correctionMs, pathMs, dxfPathMs})
    if (p) *p = 0;
  int clusterTime = 0;
  const int count = ClustersMerge(&clusterTime, b, normal, 1);
  if (clusterMs) *clusterMs = clusterTime;
  if (clusters) *clusters = count;
  int pathTime = 0;
  const int closed = FindDxfPaths(b, &pathTime);
  if (pathMs) *pathMs = pathTime;
  if (closedPaths) *closedPaths = closed;
  int result = 0;
  // With recovery wanted, wires are built only once the path status has left 0, as with the -10 of
  // RecoverPaths. Otherwise CreateClosedDxfPaths is not called, and its clearing of the earlier
  // section shapes does not happen either.
  if (!b.wantRecover || b.pathStatus != 0) {
    int dxfTime = 0;
    result = CreateClosedDxfPaths(b, &dxfTime, profileText);
    if (dxfPathMs) *dxfPathMs = dxfTime;
  }
  // Read after the wire step, because CreateClosedDxfPaths appends the bridges it lays beside
  // stretched edges to this list.
  if (extraCorrections) *extraCorrections = b.correctionEdges.Length();
  if (b.logFile) {
    const PathStatistics s = GetPathStatistics(b);
    Log(b, "\n\n==============================================================\n\nGET DXF\n");
    Log(b, "\n---------------------------------------------------\n");
    Log(b, Printf("\nLine Dirs Clusters ... %7ld\n", static_cast<long>(b.keyIndex.groups[1].buckets.size())));
    Log(b, Printf("\nEdges ................ %7ld --> (lost edges = %ld)\n", s.edges, s.lost));
    Log(b, Printf("\nPoints ............... %7ld\n\n", static_cast<long>(b.graph.vertices.size())));
    Log(b, Printf("\nCorrections STD ...... %7ld\n", 0));
    Log(b, Printf("\nCorrections EXTRA .... %7ld\n\n", b.correctionEdges.Length()));
    Log(b, Printf("\nClosed Paths ......... %7ld --> (edges = %ld)\n", s.closed, s.closedEdges));
    Log(b, Printf("\nOpen Paths ........... %7ld --> (edges = %ld)\n", s.open, s.openEdges));
    Log(b, Printf("\nNull Paths ........... %7ld --> (edges = %ld)\n", s.null, s.nullEdges));
    Log(b, Printf("\nWires ................ %7ld\n\n", result));
    Log(b, "\n\n---------------------------------------------------\n\n==============================================================\n\n");
  }
  return result;
}

// startMs must be a reading of SectionClockMs, since it is subtracted from one below. The result
// is the wire count of GetDxf.
int EndDxfAlgorithm(long startMs, CProfileSectionBuilder& b, const gp_Dir& normal, long totEdges,
                    std::string profileText, int axesMs, std::string label, long sectionMs) {
  int clusterMs = 0, clusters = 0, stdCorr = 0, closed = 0, extra = 0, corrMs = 0, pathMs = 0, dxfMs = 0;
  const int result = GetDxf(&clusterMs, &clusters, b, normal, &stdCorr, &closed, &extra, profileText, &corrMs,
                            &pathMs, &dxfMs);
  const long endMs = SectionClockMs();
  const std::string elapsed = FormatSectionElapsedTime(startMs, endMs, "TIME ELAPSED  " + label);
  // The remainder after the separately timed steps. A run of 1000 ms with 200 for paths, 150 for
  // merging, 50 for the axes and 0 for the rest leaves 600; with a sectionMs of 250 the log splits
  // that into 250 + 350.
  const long algorithmMs = endMs - startMs - dxfMs - pathMs - corrMs - clusterMs - axesMs;
  const PathStatistics s = GetPathStatistics(b);
  char stats[512];
  // "Real edges" shows the count returned by ClustersMerge, while the lost edges are worked out
  // from the graph's own edge list.
  std::snprintf(stats, sizeof stats,
                "TOT edges ...... = %7ld\r\nReal edges ..... = %7ld\r\nClosed Paths ... = %7ld\r\n"
                "Open Paths ..... = %7ld\r\nNull Paths ..... = %7ld\r\nLost Edges ..... = %7ld\r\n"
                "Correzioni Std . = %7ld\r\nCorrezioni Extra = %7ld\r\n",
                totEdges, static_cast<long>(clusters), s.closed, s.open, s.null, s.lost, static_cast<long>(stdCorr),
                static_cast<long>(extra));
  // Stored whether or not a log is open; the same text opens the question box below.
  b.lastStatistics = stats;
  if (b.logFile) {
    Log(b, "\nUsed Flags\n\n");
    Log(b, Printf("Merge Arcs .............. = [ %ld ]\n", b.mergeArcs));
    Log(b, Printf("Merge Others ............ = [ %ld ]\n", b.mergeOthers));
    Log(b, Printf("Metric IDs .............. = [ %ld ]\n", b.metricIds));
    Log(b, Printf("Show Auto Pos DXF ....... = [ %ld ]\n", b.showAutoPosDxf));
    Log(b, Printf("Edge Merge At The End ... = [ %ld ]\n", b.edgeMergeAtTheEnd));
    Log(b, Printf("Sections ................ = [ %ld ]\n", b.sectionsCount));
    Log(b, "\n\n\n\nStatistics\n\n" + std::string(stats) + "\n\n\n\n" + elapsed + "\n");
    std::string split = sectionMs ? Printf("  [ = %ld ms (section time)  +  %ld ms (algorithm time) ]", sectionMs,
                                           algorithmMs - sectionMs)
                                  : std::string();
    Log(b, Printf("\nDXF algorithm          = %10ld ms", algorithmMs) + split + "\n");
    Log(b, Printf("\nFindSolidAxes          = %10ld ms\n", axesMs));
    Log(b, Printf("\nClustersMerge          = %10ld ms\n", clusterMs));
    Log(b, Printf("\nFindDxfCorrections     = %10ld ms\n", corrMs));
    Log(b, Printf("\nFindDxfPaths           = %10ld ms\n", pathMs));
    Log(b, Printf("\nCreateClosedDxfPathsOn = %10ld ms\n", dxfMs));
    Log(b, Printf("\nTOT TIME               = %10ld ms\n", endMs - startMs));
    Log(b, "\n\n--------------------------------------------------\n\n\n" + std::string(78, '='));
  }
  // The answer of Progress is ignored here, whereas Rays stops on false: at this point the wires
  // are already done.
  b.Progress(label + " " + std::to_string(result));
  if (b.showAutoPosDxf && !b.logDxfFolder.empty()) {
    platform::UiService& ui = platform::Ui();
    const std::string caption = GetMessageText("IDS_ATTENZIONE");
    std::string ask = GetMessageText("IDS_SECTION_SHOW_CONSTRUCTION");
    if (ui.MessageBox(std::string(stats) + ask, caption, platform::MB_YESNO | platform::MB_ICONWARNING) ==
        platform::IDYES) {
      const std::string glvorn = b.logDxfFolder + "/_LOG_GLVORN.DXF", real = b.logDxfFolder + "/_LOG_REAL.DXF";
      std::string save = GetMessageText("IDS_SECTION_SAVE_LOG_DXF");
      // The search resumes behind the inserted name, so a "%s" inside a folder name is not
      // replaced and the second file name lands in the second placeholder. If a placeholder is
      // missing, at becomes npos and later searches find nothing.
      size_t at = 0;
      for (const std::string* name : {&glvorn, &real})
        if ((at = save.find("%s", at)) != std::string::npos) {
          save.replace(at, 2, *name);
          at += name->size();
        }
      if (ui.MessageBox(save, caption, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        WriteSectionLogDxfs(b, glvorn, real);
    }
  }
  return result;
}

// Returns how many of the two files were written, 0 to 2. The first has one layer per section
// shape, the second sorts the graph's edges into layers by status.
int WriteSectionLogDxfs(CProfileSectionBuilder& b, const std::string& wiresPath, const std::string& edgesPath) {
  int written = 0;
  auto write = [&](const std::string& path, MEntitiesList& list) {
    // With an error code these calls report failure without throwing. The old file is removed
    // first, so that a failed write does not leave it to be taken for the new one.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::filesystem::remove(path, ec);
    if (WriteDXF(path.c_str(), &list, nullptr, 1, 0, 0, nullptr) == 0) ++written;
  };
  MEntitiesList wires;
  const int n = static_cast<int>(b.sectionShapes.size());
  for (int i = 0; i < n; ++i) SectionShapeToDxf(b.sectionShapes[i].wire, SectionLayerName(i, n), wires);
  write(wiresPath, wires);
  MEntitiesList edges;
  for (const auto& [key, e] : b.graph.edges) {
    if (e.edge.IsNull()) continue;
    // Kept for a status that the switch does not list.
    const char* layer = "EDGES_OTHERS";
    switch (e.status) {
      case 0: layer = "EDGES_ORPHANS"; break;
      case 1: layer = "PATH_CLOSED"; break;
      case 10: layer = "PATH_OPEN"; break;
      case 20: layer = "EDGES_LOST"; break;
      case 21: layer = "EDGES_LOST_1"; break;
      case 99: layer = "EDGES_DISCHARGED"; break;
    }
    SectionShapeToDxf(e.edge, layer, edges);
  }
  write(edgesPath, edges);
  return written;
}

// Index 0, the largest shape in the sorted list, goes on the DXF default layer "0". Other numbers
// are padded to the width of count, so names sort in order: index 3 of 12 gives GLVORN_03, index 3
// of 5 gives GLVORN_3.
std::string SectionLayerName(int index, int count) {
  if (index == 0) return "0";
  const int digits = static_cast<int>(std::to_string(count).size());
  char text[32];
  std::snprintf(text, sizeof text, "GLVORN_%0*d", digits, index);
  return text;
}

}  // namespace sections
