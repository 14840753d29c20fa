#pragma once
// The camera of the 3D view: two angles about a rotation centre, mouse rotation, pan and wheel
// zoom, the standard view directions and zoom all. Works on a V3d_View; changes only the view.
#include <V3d_View.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <optional>

class QBar;

namespace view3d {

struct ViewSettings;

struct CameraState {
  double elevation = 0;   // degrees
  double azimuth = 90;    // degrees
  gp_Pnt centre{0, 0, 0}; // rotation centre, view coordinates
  int rotationPointMode = 0;  // 0 selection, 1 start, 2 middle, 3 end of the piece
  // Machines that tilt the bar (types 9, 10, 12) show a bar worked from the side tilted:
  // the machine type, the bar's working side (0 side, 1 front, 2 rear) and its tilt (degrees).
  int machineType = -1;
  int workingSide = 0;
  double barTilt = 90;
};

// The turn about X (degrees) the camera takes for the bar's tilt: 90 - tilt on machine types
// 9, 10 and 12 for a bar worked from the side, else 0.
double MachineTiltAngle(int machineType, int workingSide, double barTilt);

// The elevation as the camera takes it: folded into -180..180, then kept within +-89.99.
double NormalisedElevation(double elevation);

// Places the camera from the two angles about the centre (the angles are normalised in the
// state), turned about X by the machine's tilt. A rotated profile looks from below. Nothing
// without a bar.
void UpdateCameraFromAngles(const Handle(V3d_View)& view, CameraState& state, const QBar* bar);

// The centre a rotation turns about, by the rotation-point mode; `selected` is the base point
// of the selected machining in view coordinates (mode 0), null when none.
gp_Pnt RotationCentre(const CameraState& state, const QBar& bar, const double* selected);

// A mouse rotation from (lastX, lastY) to (x, y) about `centre`; `tiltOnly` skips the turn
// about Z (Shift in the idle mode); `rotated` is true for a rotated profile or no profile.
void RotateView(const Handle(V3d_View)& view, const gp_Pnt& centre, int lastX, int lastY, int x, int y,
                bool tiltOnly, bool rotated);
// Where the mouse ray through window point (x, y) meets the plane y = 0; none when parallel.
std::optional<gp_Pnt> RayHitOfPlaneY0(const Handle(V3d_View)& view, int x, int y);
// Turns the camera (eye, centre and up) about `axis` by `angle` radians.
void TurnCamera(const Handle(V3d_View)& view, const gp_Ax1& axis, double angle);
// The horizontal axis of the screen (up x projection; the up direction reversed when
// `reversedUp`); null length when they are parallel.
gp_Vec ScreenSideAxis(const Handle(V3d_View)& view, bool reversedUp);
// Pans by the mouse move from (lastX, lastY) to (x, y).
void PanView(const Handle(V3d_View)& view, int lastX, int lastY, int x, int y);
// The wheel speed the settings give, 10 outside 1..20.
int WheelSpeed(int setting);
// A wheel turn of `delta` at window point (mx, my): zooms by 1 + speed/100, keeping the point
// under the cursor when `onPointer`.
void WheelZoom(const Handle(V3d_View)& view, int delta, int mx, int my, int speed, bool reverse, bool onPointer);
// Zoom in or out by 1.1 (the view commands).
void ZoomStep(const Handle(V3d_View)& view, bool in);
// Fit all with margin 0.1 and the depth range; the rotation centre is cleared.
void ZoomAll(const Handle(V3d_View)& view, CameraState& state);

// The direction a standard view command asks for: 32824 HW, 32825 XH, 32849 3D, 0 the Z view;
// Shift turns it round. Unit length.
gp_Dir StandardViewDirection(int command, bool shift);
// Turns the view to `goal` in `steps` (20 animated, else 2) fitted steps, then sets the goal.
// A rotated profile mirrors the goal's second and third components and turns the up vector.
void TurnToDirection(const Handle(V3d_View)& view, gp_Dir goal, bool profileRotated, bool animate);

// The planes (a, b, c, d: a x + b y + c z + d >= 0 is kept, bar frame) that cut the bar's
// ends at its four end angles; none when all four are square (90).
std::optional<std::array<std::array<double, 4>, 2>> EndClipPlanes(const QBar& bar);
// Clips the view at the bar's ends (enable), or takes the end planes away again.
void SetEndClipPlanes(const Handle(V3d_View)& view, bool enable, const QBar& bar);

}  // namespace view3d
