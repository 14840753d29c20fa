#pragma once
// The section algorithms of a bar solid and their common end. Each cuts or reads the solid,
// enters the section's edges into the builder's buckets and ends in EndDxfAlgorithm, whose
// result (the number of section wires, 0 on failure) it returns.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>

#include <string>

namespace sections {

class CProfileSectionBuilder;

struct PathStatistics {
  long closed = 0, open = 0, null = 0;
  long closedEdges = 0, openEdges = 0, nullEdges = 0;
  long edges = 0, lost = 0;
};

long SectionClockMs();
PathStatistics GetPathStatistics(const CProfileSectionBuilder& builder);
// The path walk with its verdict in the builder's path status: 1 complete, 0 failed with
// recovery wanted, -1 failed. Returns the closed path count.
int FindDxfPaths(CProfileSectionBuilder& builder, int* elapsedMs);
// Clusters, walks and wires the builder's edges; the wire count (0 when the walk failed and the
// caller wants to retry).
int GetDxf(int* clusterMs, int* clusters, CProfileSectionBuilder& builder, const gp_Dir& normal,
           int* stdCorrections, int* closedPaths, int* extraCorrections, std::string profileText,
           int* correctionMs, int* pathMs, int* dxfPathMs);
int EndDxfAlgorithm(long startMs, CProfileSectionBuilder& builder, const gp_Dir& normal, long totEdges,
                    std::string profileText, int axesMs, std::string label, long sectionMs);
// The log drawings of a run: the section's wires on their layers, and every edge of the path
// graph on the layer of its status. The number of files written.
int WriteSectionLogDxfs(CProfileSectionBuilder& builder, const std::string& wiresPath, const std::string& edgesPath);
// "0" for the first of `count` wires, "GLVORN_<i>" zero-padded to the digits of `count` after.
std::string SectionLayerName(int index, int count);

// 00: cuts across the bar (and, on request, the end faces' outlines as cut 0).
int DxfAlgorithm00MixSections(CProfileSectionBuilder& builder, const TopoDS_Shape& solid,
                              std::string profileText, int useAlternativeAxes, int closeLog,
                              int rebuildEndFaces, int useEndFaces, int* planesUsed);
// 00 at one place: the cut at X = `position` (0 up to the solid's end), its wires also in
// `shapes`; with `directEnd` without the common end's log and statistics.
int DxfAlgorithm00VarSections(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, TopTools_ListOfShape& shapes,
                              std::string profileText, int directEnd, int useAlternativeAxes, int closeLog,
                              double position);
// 01: the plain row of cuts.
int DxfAlgorithm01Sections(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string profileText,
                           int useGlobalAxes, int closeLog);
// 02: the faces across the bar swept into prisms along it and cut by the reference plane.
int DxfAlgorithm02FacePrisms(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string name,
                             int closeLog);
// 05: as 02, with the cuts united before their edges are taken.
int DxfAlgorithm05FuseMerge(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string name,
                            int closeLog);
// 06: the outlines of 02 as the boundaries of one plane face, for the eye only; the wire count.
int DxfAlgorithm06IntelliSections(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, int closeLog,
                                  TopoDS_Shape* face);
// 03: the solid's cross edges and the cuts of its faces along the bar, projected.
int DxfAlgorithm03AllEdges(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string name,
                           int closeLog);
// 04: one cut, then the faces first met by rays along the bar, projected.
int DxfAlgorithm04Rays(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string name, int closeLog);
// 07: one trace per face running along the bar, without cutting.
int DxfAlgorithm07IntelliEdges(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, std::string name,
                               int useAlternativeAxes, int closeLog);

}  // namespace sections
