#pragma once
// Joining two coaxial holes of the selection into one drilling.

#include <vector>

class CyberSpace;
class QCut;

namespace document {

struct JoinTolerances {
  double diameter = 0.001;
  double direction = 0.001;
  double coaxiality = 0.001;
  int digits = 2;  // decimals of the joined depth
  // Candidate step depths: manual hole, automatic holes, manual blind hole.
  double steps[3] = {6.0, 6.0, 6.0};
};

// 0 joined (the new machining appended to the holes' piece in *joined; the sources stay for the
// caller to remove); 1 holes in line whose axes do not meet; 2 holes side by side or four holes,
// which this program does not join; the negative codes are the refusals (-1 not two or four
// objects, -2 not a hole, -3 diameters, -4 directions, -5/-6 X/Y repetitions differ, -7 no
// direction, -100 different pieces, -101 no piece).
int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, QCut** joined);

}  // namespace document
