#pragma once
// How two segments on one line, or two arcs on one circle, relate, and their merging into one.
// Stateless; each routine works on the points it is given.
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <string>

namespace recognition {

// Merges (aStart, aEnd) and (bStart, bEnd), on one line through `reference`, into aStart-bEnd.
// 0 merged, -1 both degenerate, 1 no direction, 2 apart, 3 not collinear. `out` receives 0, 0, 0
// and `length` the merged length.
int MergeCollinearSegments(gp_Pnt& aStart, const gp_Pnt& aEnd, const gp_Pnt& bStart, gp_Pnt& bEnd,
                           const gp_Pnt& reference, double out[3], double& length);
// As above with the relation: 2 A degenerate, 1 B degenerate (or A contains B), 2 B contains A,
// 3 the same segment, 4 end to end, 5 overlapping, -2 apart, -1 otherwise.
int MergeCollinearSegmentsEx(gp_Pnt& aStart, const gp_Pnt& aEnd, const gp_Pnt& bStart, gp_Pnt& bEnd,
                             const gp_Pnt& reference, double out[3], double& length, int& relation);

struct SegmentOverlapRecord {
  gp_Pnt sorted[4];
  std::string Description;
  int32_t Leading = 0;
  int32_t FirstDegenerate = 0, SecondDegenerate = 0;
  int32_t Apart = 0, EndToEnd = 0;
  uint8_t OverlapKind = 0;
  int32_t FirstEncloses = 0, SecondEncloses = 0;
  int32_t Coincide12 = 0, Coincide23 = 0, Coincide34 = 0;
  int32_t Valid = 0, NotAligned = 0, NotCollinear = 0;
};

// The overlap code of segments (a1, b1) and (a2, b2): 10/20 apart, +1..+3 enclosing, +4 end to
// end, +5 partial overlap, +6 same end points (10 when the first sorted point is of the first
// segment, 20 otherwise); 0 not parallel, -1/-2 a degenerate segment off the other, -3 both
// degenerate, -4 no direction, -5 not collinear. `reference` and `record` may be null.
int ClassifySegmentOverlap(const gp_Pnt* reference, SegmentOverlapRecord* record, const gp_Pnt& a1,
                           const gp_Pnt& b1, const gp_Pnt& a2, const gp_Pnt& b2);

// An arc from its start through its mid point to its end.
struct ArcEntry {
  gp_Pnt centre{0, 0, 0};
  double radius = 0;
  double sweep = 0;  // degrees
  int32_t fullCircle = 0;
  gp_Pnt start{0, 0, 0}, mid{0, 0, 0}, end{0, 0, 0};
};

// Merges two arcs of one circle into `out` (start, mid, end, sweep and flag): 0 merged, 2 apart,
// -1 not mergeable.
int MergeCoaxialArcs(const ArcEntry& a, const ArcEntry& b, ArcEntry& out, const gp_Dir& normal);
// As above with the relation: 10/20 a full circle of the first/second, 2/1 the first/second
// degenerate, 1 the second within the first, 3 the same arc, 2 the first within the second, 4
// overlapping or wrapping round, 20 the result is a full circle, -2 apart.
int MergeCoaxialArcsEx(const ArcEntry& a, const ArcEntry& b, ArcEntry& out, const gp_Dir& normal, int& relation);
// Turns the arc to run in the positive sense about the normal: 0 done, -1 degenerate.
int OrientArcEntry(const gp_Dir& normal, ArcEntry& arc);
// Whether arc B lies within arc A (common centre): 1 inside, 0 starts inside and runs past, 2
// both full, 1 A full; -1 not comparable, -1001 only B full, -1002 B longer, -1003 B starts
// beyond A.
int ClassifyArcInArc(const gp_Pnt& aStart, const gp_Pnt& aMid, const gp_Pnt& aEnd, const gp_Pnt& bStart,
                     const gp_Pnt& bMid, const gp_Pnt& bEnd, const gp_Pnt& centre);

// Where Q1 and Q2 lie on the segment P0-P1: -1 degenerate segment, 0 one off it, 1 both on it (2
// when they coincide), times 10 plus 1 or 2 when only Q1 or only Q2 is at an end (10 or 20 when
// both are).
int IsPointOnSegment(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Pnt& q1, const gp_Pnt& q2, double tolerance);

}  // namespace recognition
