#pragma once
// Comparison of reals to a number of decimals, rounding, number texts and small plane tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reals.h"

using platform::TruncToInt16;
using platform::TruncToInt32;

// The tolerant comparisons live in the platform layer, for every layer.
using platform::RealEqual, platform::RealGreater, platform::RealGreaterOrEqual, platform::RealLess,
    platform::RealLessOrEqual, platform::RoundToDecimals, platform::SortRealArray;

// The integer parts of a*10^|n| and b*10^|n| differ by at most 1.
bool RealNearlyEqual(int n, double a, double b);
// a is an integer multiple of b (4 decimals).
bool IsRealMultiple(double a, double b);

// x cut to 4 decimals (mode 1) or 3 decimals (other modes), with a 0.01 allowance in the last digit.
double TruncateReal(double x, int mode);
// Half away from zero.
double RoundTo2Decimals(double x);
double RoundTo4Decimals(double x);
// Sets value to target when they are equal to 4 decimals; whether it did.
bool SnapReal(double& value, double target);

// "%.<n>lf" (n below 0 taken as 0).
std::string BuildFixedFormat(int n);
// Prints x: as an integer when it is one to 4 decimals (returns 1), else with n decimals (3 when
// n < 0) (returns 2). 0 without a buffer. The buffer must hold 52 characters.
int FormatReal(int n, char* buffer, double x);
// FormatReal into a string (emptied first).
int FormatRealToString(std::string& text, int n, double x);
// value / divisor with 4 decimals.
std::string FormatRatio(float divisor, double value);

int SortIntArray(std::vector<int>& values);

// A step of the grid 2*10^k for the magnitude of a, within [low, high].
double SnapToDecadeStep(double a, double low, double high);
// Quarter of an angle in radians: (0,90] 2, (90,180] 3, (180,270] 0, (270,360] 1.
int GetAngleSector(double angle);
// Side of the segment's midpoint seen from (cx, cy): 0 right, 1 top, 2 left, 3 bottom.
int GetMidpointSide(double x1, double y1, double x2, double y2, double cx, double cy);
// "L", "R", "T", "B" or "C": the rectangle side nearest to the point.
std::string GetNearestRectangleSide(double px, double py, double cx, double cy, double width,
                                    double height);
