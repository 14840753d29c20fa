#pragma once
// The path walk's lists and the recovery of lost paths (see FindDxfPaths). Paths are sequences
// of edges in walking order; each function returns what its name counts.
#include <memory>
#include <vector>

#include "sections/section_builder.h"

namespace sections {

// A circle edge whose length is its full circumference (4 decimals).
bool IsFullCircleEdge(CProfileSectionBuilder& builder, const PathEdge& edge);
// The walk of the graph into closed, open, null and (with statuses) lost paths; the closed count.
int WalkPathGraph(CProfileSectionBuilder& builder, bool withStatus, long* lostEdges);
// Codes per path: 1 closed, 0 open, -1 empty, -2 missing; returns the number of paths.
int ClassifyPaths(const std::vector<std::unique_ptr<EdgePath>>& paths, std::vector<int>* codes, int* closed,
                  int* open, int* other);
// Orphans (status 0), open-path edges (10) and lost ones (20, 21); the total.
int CollectEdgesByStatus(CProfileSectionBuilder& builder, std::vector<PathEdge*>& orphans,
                         std::vector<PathEdge*>& open, std::vector<PathEdge*>& lost);
// Chains of orphans sharing vertices as new lost paths; the number of chains.
int ChainOrphanEdges(std::vector<PathEdge*>& orphans, std::vector<std::unique_ptr<EdgePath>>& lost);
// Lost paths cut at the edges without material on one side; the rejected count, -1 without solid.
int SplitLostPaths(CProfileSectionBuilder& builder, std::vector<std::unique_ptr<EdgePath>>& lost);
// Edges with material on neither or both sides are discharged (status 99) and leave the list;
// the others keep their side code. The rejected count, -1 without a solid.
int ClassifyEdgesAgainstSolid(std::vector<PathEdge*>& edges, CProfileSectionBuilder& builder,
                              std::vector<PathEdge*>* undecided);
// Each edge crossing one of `cutWith` once is cut there and keeps its half on the material's
// border; the number of edges cut.
int TrimEdgesAtCrossings(CProfileSectionBuilder& builder, const std::vector<PathEdge*>& toCut,
                         const std::vector<PathEdge*>& cutWith);
int ExtendPathsWithEdges(std::vector<std::unique_ptr<EdgePath>>& lost, std::vector<PathEdge*>& candidates);
int JoinOpenPaths(std::vector<std::unique_ptr<EdgePath>>& lost);
int CloseSelfCrossingPaths(std::vector<std::unique_ptr<EdgePath>>& lost);
// The loop of a path that crosses itself; 1 when found.
int CutPathLoop(const EdgePath& path, EdgePath& out);
int MergeOpenIntoClosedPaths(std::vector<std::unique_ptr<EdgePath>>& lost,
                             std::vector<std::unique_ptr<EdgePath>>& closed);
// The closed path `closed` with its part between the crossings of `open` replaced by it; 1 when built.
int CheckPathIntersections(const EdgePath& open, const EdgePath& closed, EdgePath& out);
// Sets the builder's path status: -10 when no lost path is left open, else 0.
void RecoverPaths(std::vector<std::unique_ptr<EdgePath>>& closed, std::vector<std::unique_ptr<EdgePath>>& lost,
                  CProfileSectionBuilder& builder, std::vector<PathEdge*>& orphans,
                  std::vector<PathEdge*>& openEdges);

}  // namespace sections
