#pragma once
// The 3D mouse of the 3D view: the spacenavd client library, loaded at run time (no library or
// no daemon: no 3D mouse, no error), and what a motion does to the view.
#include <V3d_View.hxx>

#include <memory>

namespace platform {
class DynLib;
}

namespace view3d {

// One motion of the device: translations and rotations as the device reports them.
struct SpaceMotion {
  int tx = 0, ty = 0, tz = 0;
  int rx = 0, ry = 0, rz = 0;
};

// Pans by the translation, zooms by its third part and turns about the view's target point; a
// rotated profile turns the other way; `tiltOnly` (Shift in the idle mode) skips the turn about Z.
void ApplySpaceMotion(const Handle(V3d_View)& view, const SpaceMotion& m, bool profileRotated, bool tiltOnly);

class SpaceMouse {
 public:
  SpaceMouse();
  ~SpaceMouse();
  // Looks for the device (library and daemon), with the traces of the search; true when found.
  bool Open();
  bool IsOpen() const { return open_; }
  // The descriptor to watch for events, -1 when closed.
  int Fd() const;
  // The next waiting event: 1 motion (in `motion`), 2 button (`button`, `pressed`), 0 none.
  int Poll(SpaceMotion& motion, int& button, bool& pressed);

 private:
  std::unique_ptr<platform::DynLib> lib_;
  bool open_ = false;
  int (*open_fn_)() = nullptr;
  int (*close_fn_)() = nullptr;
  int (*fd_fn_)() = nullptr;
  int (*poll_fn_)(void*) = nullptr;
};

}  // namespace view3d
