#pragma once
// Head angles of the current piece: snapping of angles to the square ones, the working side the
// head angles give, and the two flags the copy commands read from the selection.
class CCAMDoc;

namespace document {

// `angle` snapped to 0, 90, 180, 270, 360 or -90 when it lies closer than `tolerance` to one
// (tested in that order); else unchanged. Only -90 is snapped on the negative side.
double SnapAngleWithin(double angle, double tolerance);
// A negative angle first gets 360 added; tolerance B_ANGLE_PRECISION of the recognition INI.
double SnapAnglePositive(double angle);
// Tolerance C_ANGLE_PRECISION of the recognition INI, negative angles as they are.
double SnapAngle(double angle);

// The working side the head angles give (1 front, 2 rear, 0 side); `current` when they give none.
int WorkingSideFromHead(double first, double second, int current);

// The copy flag and the copy-with-guide flag of `doc`'s selection (the enabled machinings and
// guides in it).
struct SelectionFlags {
  bool copy = false, copyWithGuide = false;
};
SelectionFlags ComputeSelectionFlags(const CCAMDoc& doc);

}  // namespace document
