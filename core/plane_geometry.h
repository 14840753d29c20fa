#pragma once
// Plane segments, line equations and rotations of plain x, y, z triples (radians).

struct PolarSegment2d {
  double x = 0, y = 0;       // start
  double length = 0;
  double cosine = 0, sine = 0;
};

struct LineEquation2d {
  int kind = 0;  // 0 degenerate, 1 vertical, 2 horizontal, 3 sloped
  double length = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double slope = 0, intercept = 0;  // y = slope * x + intercept
};

struct XYZ {
  double x = 0, y = 0, z = 0;
};

void InitPolarSegment(PolarSegment2d& segment, double x1, double y1, double x2, double y2);
void InitPolarSegmentFromAngle(PolarSegment2d& segment, double x, double y, double length,
                               double angle);
// Direction angle in [0, 2*pi).
double GetPolarSegmentAngle(const PolarSegment2d& segment);
void PolarSegmentToLineEquation(const PolarSegment2d& segment, LineEquation2d& line);
void InitLineEquation(LineEquation2d& line, double x1, double y1, double x2, double y2);
// 1 and the crossing point, or 0 for parallel lines.
int IntersectLineEquations(const LineEquation2d& a, const LineEquation2d& b, double& x, double& y);
double Distance3d(double x1, double y1, double z1, double x2, double y2, double z2);

// Source and target may be the same triple.
void RotateXYZAboutX(const XYZ& source, XYZ& target, double angle);
void RotateXYZAboutY(const XYZ& source, XYZ& target, double angle);
void RotateXYZAboutZ(const XYZ& source, XYZ& target, double angle);
void RotateXYZAboutXThenY(const XYZ& source, XYZ& target, double angleX, double angleY);
// Unit length; (0, 0, 0) stays (0, 0, 0).
void NormalizeXYZ(const XYZ& source, XYZ& target);

double AcosValue(double x);
double SinValue(double x);
double CosValue(double x);
