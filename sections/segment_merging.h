#pragma once
// Merge tests of edges that share a line or a circle key, used by the clustering. They belong
// with the recognition engine's edge merging; kept here until that engine offers them.
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "sections/section_builder.h"

namespace sections {

// Two segments (a1, a2) and (b1, b2) on one line through `reference`: -1 both of zero length;
// 0 merged (the union written into a1 and b2, range 0 to its length in first/last); 2 apart;
// 3 not on one line.
int MergeCollinearSegments(gp_Pnt& a1, gp_Pnt& a2, gp_Pnt& b1, gp_Pnt& b2, const gp_Pnt& reference,
                           double& first, double& last);
// Two arcs of one circle key: -1 not mergeable, 0 merged into `out`, 2 apart.
int MergeArcPair(const EdgeBucketArc& h, const EdgeBucketArc& i, EdgeBucketArc& out,
                 const gp_Dir& normal);
// A lone arc: -1 degenerate; 0 otherwise, turned into a full circle when its ends meet and
// with start and end in the counter-clockwise order about `normal`.
int CheckSingleArc(const gp_Dir& normal, EdgeBucketArc& arc);
// Drops every active other-curve entry that lies within a longer one.
void MergeOtherEdges(EdgeBucketMap& buckets);

}  // namespace sections
