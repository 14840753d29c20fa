/*
 * Turns what a 3D mouse reports into camera moves. SpaceMouse binds the client library's four
 * functions at run time and keeps them as pointers, so Open must succeed before Fd or Poll has
 * anything to give. Poll takes one waiting event and copies it into plain values, and
 * ApplySpaceMotion then applies such a motion to a view without knowing the device.
 */
#include "ui/view3d_spacemouse.h"

#include <Graphic3d_Camera.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include "core/runtime_data.h"
#include "core/app_log.h"
#include "platform/dynlib.h"
#include "ui/view3d_camera.h"

namespace view3d {

namespace {

// The client library's event record: a kind, then for a motion six values, a period and a
// pointer; for a button the press flag and the button number.
union SpnavEvent {
  // Each struct begins with the same int, so the kind can be read here before it is known which
  // struct holds the event.
  int type;
  struct {
    int type;
    int x, y, z;
    int rx, ry, rz;
    unsigned int period;
    int* data;
  } motion;
  struct {
    int type;
    int press;
    int bnum;
  } button;
};
constexpr int kMotion = 1, kButton = 2;

}  // namespace

void ApplySpaceMotion(const Handle(V3d_View)& view, const SpaceMotion& m, bool profileRotated, bool tiltOnly) {
  view->SetImmediateUpdate(false);
  view->Translate(m.tx * 0.025, m.ty * 0.025, 0, true);
  // The cast drops the fraction: a tz of 100 gives -2.5 and zooms by -2, while 30 gives -0.75 and
  // does not zoom.
  const int zoom = static_cast<int>(-m.tz * 0.025);
  if (zoom != 0) view->Zoom(0, 0, zoom, 0);
  Handle(Graphic3d_Camera) cam = view->Camera();
  const gp_Pnt target = cam->Center();
  if (!tiltOnly) TurnCamera(view, gp_Ax1(target, gp_Dir(0, 0, 1)), (profileRotated ? m.ry : -m.ry) * 0.00025);
  // Taken after the turn about Z, because that turn has already moved the camera this axis is
  // derived from.
  const gp_Vec side = ScreenSideAxis(view, profileRotated);
  if (side.Magnitude() > 1e-12) TurnCamera(view, gp_Ax1(target, gp_Dir(side)), (profileRotated ? -m.rx : m.rx) * 0.00025);
  if (cpdata) cpdata->ViewScale = view->Scale();
  view->SetImmediateUpdate(true);
}

SpaceMouse::SpaceMouse() = default;

SpaceMouse::~SpaceMouse() {
  if (open_ && close_fn_) close_fn_();
}

bool SpaceMouse::Open() {
  DebugTrace("-------------------------------------------");
  DebugTrace("Looking for any 3DxWare device available...");
  lib_ = platform::DynLib::Load("spnav");
  if (lib_) {
    open_fn_ = lib_->Function<int (*)()>("spnav_open");
    close_fn_ = lib_->Function<int (*)()>("spnav_close");
    fd_fn_ = lib_->Function<int (*)()>("spnav_fd");
    poll_fn_ = lib_->Function<int (*)(void*)>("spnav_poll_event");
  }
  // The tests run left to right, so the device is opened last and just when all four functions
  // were found; -1 is its failure result.
  open_ = open_fn_ && close_fn_ && fd_fn_ && poll_fn_ && open_fn_() != -1;
  DebugTrace(open_ ? "3DxWare device found: spacenavd" : "Sorry - No supported 3DxWare device available.");
  DebugTrace("-------------------------------------------");
  return open_;
}

int SpaceMouse::Fd() const { return open_ ? fd_fn_() : -1; }

int SpaceMouse::Poll(SpaceMotion& motion, int& button, bool& pressed) {
  if (!open_) return 0;
  SpnavEvent e{};
  if (poll_fn_(&e) == 0) return 0;
  if (e.type == kMotion) {
    motion = {e.motion.x, e.motion.y, e.motion.z, e.motion.rx, e.motion.ry, e.motion.rz};
    return 1;
  }
  if (e.type == kButton) {
    button = e.button.bnum;
    pressed = e.button.press != 0;
    return 2;
  }
  return 0;
}

}  // namespace view3d
