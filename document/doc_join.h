#pragma once
// Joining two coaxial holes of the selection into one drilling.

#include <string>
#include <vector>

class CCAMDoc;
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
  bool checkMidDiagonal = true;  // four holes: their diagonals must meet in their midpoints
  std::string lavFolder;         // where the slot (F03.LAV) and pocket (F02.LAV) macros are
};

// 0 joined (the new machining appended to the holes' piece in *joined; the sources stay for the
// caller to remove): coaxial holes become one drilling, two holes side by side a slot, four holes
// at the corners of a parallelogram (a and c, b and d its diagonals) a pocket. 1 holes in line
// whose axes do not meet; 2 the slot or pocket macro cannot be read; the negative codes are the
// refusals (-1 not two or four objects, -2 not a hole, -3 diameters, -4 directions, -5/-6 X/Y
// repetitions differ (four holes: a hole repeated, or diagonals that do not meet), -7 no
// direction, -8 no plane for the slot, -100 different pieces, -101 no piece).
int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, QCut** joined);
// The same with the joined machining appended to `into` instead of the piece's machining list
// (a list of machinings not yet the piece's).
int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, std::vector<QCut*>& into,
              QCut** joined);

// The tolerances of the recognition settings and the document's macro folder.
JoinTolerances JoinTolerancesOf(const CCAMDoc& doc);

}  // namespace document
