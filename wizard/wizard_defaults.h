#pragma once
// The set-up of a new machining before its pages are shown.
class CCAMDoc;
class MultiVector;
class QCut;

namespace wizard {

// The program's standard depth values: start, end and disengage height (section CAM).
struct DepthDefaults {
  double start, end, disengage;
};
DepthDefaults StandardDepth();

// Depth passes of mode 2: from `start` to `end` in `count` positions.
void SetDepthLevels(MultiVector& z, double start, int count, double end);
// Depth passes not positioned: the standard start, two positions (one pass), the standard end.
void ResetDepth(QCut& cut);
// The head's angles, the piece's working side, the standard depth and the evaluated macro.
void PrepareNewMachining(CCAMDoc& doc, QCut& cut);

}  // namespace wizard
