#pragma once
// The main window as the program shows it: the document's 3D view in the centre and the view
// panes over the same scene.
class CAppLog;
namespace ui {
class CMainFrame;
}
namespace view3d {
class CCAMOpenCascadeView;
}

// Puts the 3D view of the frame's document in the frame's centre, the second view in the view
// pane and the maker of further view panes; it draws on an X window, so null (and nothing made)
// on the offscreen platform.
view3d::CCAMOpenCascadeView* ShowView3d(ui::CMainFrame& frame, CAppLog* log);
