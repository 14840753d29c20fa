/*
 * Moves the camera of a V3d_View and clips the view at the bar's ends. UpdateCameraFromAngles
 * builds the camera afresh from CameraState, while RotateView and TurnToDirection start from the
 * camera as it stands and do not write their result into the state, so a later
 * UpdateCameraFromAngles replaces it. Camera changes made for the user finish with StoreScale,
 * which keeps the scale in cpdata when that exists.
 */
#include "ui/view3d_camera.h"

#include <Graphic3d_Camera.hxx>
#include <Graphic3d_ClipPlane.hxx>
#include <Graphic3d_SequenceOfHClipPlane.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <vector>
#include <cmath>

#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/reals.h"

namespace view3d {

namespace {

using platform::kPi;

void StoreScale(const Handle(V3d_View)& view) {
  if (cpdata) cpdata->ViewScale = view->Scale();
}

// The projection and up vector of a view turn, with an up vector that never lies along the
// projection (a view straight down takes Y as up).
void SetProjection(const Handle(V3d_View)& view, const gp_XYZ& proj, double upZ) {
  // gp_Dir cannot be built from a null vector. One arises halfway between opposite directions:
  // from (0,0,1) to (0,0,-1) the blend at 0.5 is zero, and that step is skipped.
  if (proj.Modulus() < 1e-12) return;
  gp_Dir p(proj);
  gp_Dir up(0, 0, upZ);
  // IsParallel also holds for opposite directions, so views from above and from below both take Y
  // as up, whatever upZ is.
  if (p.IsParallel(up, 1e-6)) up = gp_Dir(0, 1, 0);
  view->SetProj(p.X(), p.Y(), p.Z());
  view->SetUp(up.X(), up.Y(), up.Z());
}

}  // namespace

void TurnCamera(const Handle(V3d_View)& view, const gp_Ax1& axis, double angle) {
  if (angle == 0) return;
  gp_Trsf t;
  t.SetRotation(axis, angle);
  Handle(Graphic3d_Camera) cam = view->Camera();
  // Eye and centre take the same rotation, so their distance stays the same and the axis need not
  // pass through the camera's centre.
  const gp_Pnt eye = cam->Eye().Transformed(t), centre = cam->Center().Transformed(t);
  const gp_Dir up = cam->Up().Transformed(t);
  cam->SetEyeAndCenter(eye, centre);
  cam->SetUp(up);
  cam->OrthogonalizeUp();
}

gp_Vec ScreenSideAxis(const Handle(V3d_View)& view, bool reversedUp) {
  Handle(Graphic3d_Camera) cam = view->Camera();
  gp_Dir up = cam->Up();
  if (reversedUp) up.Reverse();
  // With up (0,0,1) and the viewer on the +Y side this gives (-1,0,0), which points right on the
  // screen; with reversedUp it points left.
  return gp_Vec(up).Crossed(gp_Vec(cam->Direction().Reversed()));
}

double NormalisedElevation(double elevation) {
  // Only one full turn is folded: 350 becomes -10, while 190 becomes -170 and is then held at
  // -89.99. The limit keeps the line of sight off the vertical up vector.
  if (elevation > 180) elevation -= 360;
  if (elevation < -180) elevation += 360;
  return std::clamp(elevation, -89.99, 89.99);
}

double MachineTiltAngle(int machineType, int workingSide, double barTilt) {
  const bool tilting = machineType == 9 || machineType == 10 || machineType == 12;
  return tilting && workingSide == 0 ? 90 - barTilt : 0;
}

void UpdateCameraFromAngles(const Handle(V3d_View)& view, CameraState& state, const QBar* bar) {
  if (!bar || view.IsNull()) return;
  state.elevation = NormalisedElevation(state.elevation);
  const double e = state.elevation * kPi / 180, a = state.azimuth * kPi / 180;
  const gp_Pnt& T = state.centre;
  // The centre's Y and Z change places here, and the eye stands 1000 away from it. Elevation 0 and
  // azimuth 90 about the origin put the eye at (-1000, 0, 0), looking along +X.
  gp_Pnt eye(T.X() + 1000 * std::cos(e) * std::sin(-a), T.Z() + 1000 * std::cos(e) * std::cos(-a),
             T.Y() + 1000 * std::sin(e));
  gp_Pnt target(T.X(), T.Z(), T.Y());
  gp_Dir up(0, 0, 1);
  const bool rotated = bar->profile && bar->profile->rotationValue == 180;
  if (const double t = MachineTiltAngle(state.machineType, state.workingSide, state.barTilt); t != 0) {
    gp_Trsf turn, upTurn;
    turn.SetRotation(gp::OX(), t * kPi / 180);
    // For a rotated profile only the Z of `up` is negated below, so it is turned by -t here: (0,
    // sin t, cos t) becomes (0, sin t, -cos t). That equals a turn by t followed by a half turn
    // about X, which is what the eye gets.
    upTurn.SetRotation(gp::OX(), (rotated ? -t : t) * kPi / 180);
    eye.Transform(turn);
    up.Transform(upTurn);
  }
  view->SetImmediateUpdate(false);
  if (rotated) {
    eye.SetCoord(eye.X(), -eye.Y(), -eye.Z());
    target.SetCoord(target.X(), -target.Y(), -target.Z());
    up.SetZ(-up.Z());
  }
  Handle(Graphic3d_Camera) cam = view->Camera();
  cam->SetEyeAndCenter(eye, target);
  cam->SetUp(up);
  cam->OrthogonalizeUp();
  StoreScale(view);
  view->SetImmediateUpdate(true);
}

gp_Pnt RotationCentre(const CameraState& state, const QBar& bar, const double* selected) {
  // Modes 1 to 3 ignore the selection. Any other mode takes the selected point if there is one,
  // else the stored centre.
  switch (state.rotationPointMode) {
    case 1: return gp_Pnt(0, 0, 0);
    case 2: return gp_Pnt(bar.L() / 2, 0, 0);
    case 3: return gp_Pnt(bar.L(), 0, 0);
    default: break;
  }
  if (selected) return gp_Pnt(selected[0], selected[1], selected[2]);
  return state.centre;
}

void RotateView(const Handle(V3d_View)& view, const gp_Pnt& centre, int lastX, int lastY, int x, int y,
                bool tiltOnly, bool rotated) {
  view->SetImmediateUpdate(false);
  if (!tiltOnly) {
    // 200 pixels make one radian, so a move of 100 pixels turns by 0.5, about 28.6 degrees.
    const double angle = (rotated ? (x - lastX) : (lastX - x)) / 200.0;
    TurnCamera(view, gp_Ax1(centre, gp_Dir(0, 0, 1)), angle);
  }
  // Taken after the turn about Z, because that turn moves the screen's side axis too.
  const gp_Vec side = ScreenSideAxis(view, rotated);
  if (side.Magnitude() > 1e-12) {
    const double angle = (rotated ? (lastY - y) : (y - lastY)) / 200.0;
    TurnCamera(view, gp_Ax1(centre, gp_Dir(side)), angle);
  }
  StoreScale(view);
  view->SetImmediateUpdate(true);
}

std::optional<gp_Pnt> RayHitOfPlaneY0(const Handle(V3d_View)& view, int x, int y) {
  double px, py, pz, vx, vy, vz;
  view->ConvertWithProj(x, y, px, py, pz, vx, vy, vz);
  if (std::fabs(vy) < 1e-12) return std::nullopt;
  // Solves py + t * vy = 0: py = 50 and vy = -0.5 give t = 100. A negative t is accepted as well.
  const double t = -py / vy;
  return gp_Pnt(px + t * vx, 0, pz + t * vz);
}

void PanView(const Handle(V3d_View)& view, int lastX, int lastY, int x, int y) {
  // Window y grows downwards and Pan's dy upwards, hence the swapped difference.
  view->Pan(x - lastX, lastY - y);
  StoreScale(view);
}

int WheelSpeed(int setting) { return setting >= 1 && setting <= 20 ? setting : 10; }

void WheelZoom(const Handle(V3d_View)& view, int delta, int mx, int my, int speed, bool reverse, bool onPointer) {
  if (reverse) delta = -delta;
  Standard_Integer w = 0, h = 0;
  view->Window()->Size(w, h);
  if (onPointer) {
    view->SetImmediateUpdate(false);
    // Zoom works about the window's centre, so the point under the cursor is brought there first
    // and moved back by the same pixels afterwards. In an 800 x 600 window with the cursor at
    // (600, 150) that is Pan(-200, -150), then Pan(200, 150).
    view->Pan(w / 2 - mx, my - h / 2);
  }
  // Only the sign of delta counts, not its size. The factor is 1 + distance / 100: speed 10 gives
  // 1.1 for a negative delta and 1/1.1 otherwise.
  view->Zoom(0, 0, delta < 0 ? speed : -speed, 0);
  if (onPointer) {
    view->Pan(mx - w / 2, h / 2 - my);
    view->SetImmediateUpdate(true);
  }
  StoreScale(view);
}

void ZoomStep(const Handle(V3d_View)& view, bool in) {
  view->Zoom(0, 0, in ? 10 : -10, 0);
  StoreScale(view);
}

void ZoomAll(const Handle(V3d_View)& view, CameraState& state) {
  view->FitAll(0.1, false);
  view->ZFitAll(1.0);
  view->Redraw();
  state.centre = gp_Pnt(0, 0, 0);
  StoreScale(view);
}

// The direction points from the scene to the viewer, as SetProj takes it. Any command not listed
// gives the Z view.
gp_Dir StandardViewDirection(int command, bool shift) {
  gp_XYZ d;
  switch (command) {
    case 32824: d.SetCoord(-1, 0, 0); break;
    case 32825: d.SetCoord(0, -1, 0); break;
    case 32849: d.SetCoord(-1, -1, 1); break;
    default: d.SetCoord(0, 0, 1); break;
  }
  if (shift) d.Reverse();
  return gp_Dir(d);
}

void TurnToDirection(const Handle(V3d_View)& view, gp_Dir goal, bool profileRotated, bool animate) {
  if (profileRotated) goal.SetCoord(goal.X(), -goal.Y(), -goal.Z());
  const gp_XYZ start = view->Camera()->Direction().Reversed().XYZ();
  const int n = animate ? 20 : 2;
  const double upZ = profileRotated ? -1 : 1;
  try {
    for (int k = 0; k < n; ++k) {
      // The squared sine starts and ends the turn slowly: of 20 steps, step 0 gives 0, step 10
      // gives 0.5 and step 19 about 0.994. The weight never reaches 1, so the goal itself is set
      // after the loop.
      const double w = std::pow(std::sin(k * (kPi / 2) / n), 2);
      view->SetImmediateUpdate(false);
      SetProjection(view, start + w * (goal.XYZ() - start), upZ);
      view->SetImmediateUpdate(true);
      view->FitAll(0.01, true);
    }
    SetProjection(view, goal.XYZ(), upZ);
  } catch (const Standard_Failure&) {
    // A degenerate step leaves the view where it got to.
  }
  StoreScale(view);
}

namespace {
// The planes SetEndClipPlanes adds, told apart from the view's others.
class CEndClipPlane : public Graphic3d_ClipPlane {
 public:
  explicit CEndClipPlane(const Graphic3d_Vec4d& equation) : Graphic3d_ClipPlane(equation) {}
  // This type information lets SetEndClipPlanes pick out its own planes by DownCast.
  DEFINE_STANDARD_RTTI_INLINE(CEndClipPlane, Graphic3d_ClipPlane)
};
}  // namespace

std::optional<std::array<std::array<double, 4>, 2>> EndClipPlanes(const QBar& bar) {
  const double a[4] = {bar.endAngle1, bar.endAngle2, bar.endAngle3, bar.endAngle4};
  if (a[0] == 90 && a[1] == 90 && a[2] == 90 && a[3] == 90) return std::nullopt;
  double t[4], over[4];
  for (int i = 0; i < 4; ++i) {
    t[i] = std::tan((a[i] + 90) * kPi / 180);
    // Beyond 90 degrees the slope changes sign, and the plane is shifted by the section's size so
    // that it still cuts inwards from the bar's end. With endAngle2 = 135, e2 = 100 and the fourth
    // angle square, x + y - 100 >= 0 is kept: from x = 100 at y = 0, from x = 0 at y = 100.
    over[i] = a[i] + 90 > 180 ? 1 : 0;
  }
  const QProfileBase* p = bar.profile;
  const double e1 = p ? p->ymax - p->ymin : 0, e2 = p ? p->zmax - p->zmin : 0;
  return std::array<std::array<double, 4>, 2>{
      std::array<double, 4>{1, t[1], t[3], -(e2 * t[1] * over[1] + e1 * t[3] * over[3])},
      std::array<double, 4>{-1, t[0], t[2], bar.L() - (e2 * t[0] * over[0] + e1 * t[2] * over[2])}};
}

void SetEndClipPlanes(const Handle(V3d_View)& view, bool enable, const QBar& bar) {
  if (view.IsNull()) return;
  if (!enable) {
    Handle(Graphic3d_SequenceOfHClipPlane) planes = view->ClipPlanes();
    if (planes.IsNull()) return;
    // Collected first, because removing a plane changes the sequence being walked.
    std::vector<Handle(Graphic3d_ClipPlane)> ours;
    for (Graphic3d_SequenceOfHClipPlane::Iterator it(*planes); it.More(); it.Next())
      if (!Handle(CEndClipPlane)::DownCast(it.Value()).IsNull()) ours.push_back(it.Value());
    for (const auto& plane : ours) view->RemoveClipPlane(plane);
    return;
  }
  const auto planes = EndClipPlanes(bar);
  if (!planes) return;
  for (const auto& e : *planes) {
    // The bar frame's (x, y, z) is the view's (x, -z, y).
    view->AddClipPlane(new CEndClipPlane(Graphic3d_Vec4d(e[0], -e[2], e[1], e[3])));
  }
}

}  // namespace view3d
