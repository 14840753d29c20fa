#pragma once
// The set-up of a new machining before its pages are shown, and the work done on a machining
// when its definition is committed.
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
// A new machining committed: its placement becomes the default of the next one.
void RememberPlacement(CCAMDoc& doc, const QCut& cut);
// The placement remembered for the current piece and the first piece's working side, copied
// into a new machining (the groups whose references the piece still holds).
void ApplyLastPlacement(CCAMDoc& doc, QCut& cut);

}  // namespace wizard
