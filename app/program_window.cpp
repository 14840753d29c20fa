/*
 * Fills the main window's centre with one 3D view and gives the view panes that view's scene to
 * draw. The simulation and the tool path drawing are attached to the same view before the frame
 * receives it.
 */
#include "app/program_window.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "ui/gl_piece_scene_view.h"
#include "ui/main_frame.h"
#include "ui/shell_document.h"
#include "ui/simulation_view.h"
#include "ui/view3d_view.h"
#include "ui/view_pane.h"

view3d::CCAMOpenCascadeView* ShowView3d(ui::CMainFrame& frame, CAppLog* log) {
  ui::ShellDocument* document = frame.Document();
  QWidget* centre = frame.centralWidget();
  // Tested before anything is created, so a null return leaves the frame as it was.
  if (!document || !document->Doc() || !centre || QGuiApplication::platformName() != "xcb") return nullptr;
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new view3d::CCAMOpenCascadeView(*document->Doc(), centre);
  layout->addWidget(view);
  view->SetApplicationLog(log);
  QObject::connect(view, &view3d::CCAMOpenCascadeView::MachineLinkStatus, &frame, &ui::CMainFrame::SetLinkStatusText);
  // The view pane draws the same scene in a view of its own.
  if (QDockWidget* pane = frame.ViewPane()) {
    // The pane's former widget goes before the new one is set; deleting null does nothing.
    delete pane->widget();
    auto* second = new ui::CCAMViewPane(view->Scene(), pane);
    pane->setWidget(second);
    QObject::connect(second, &ui::CCAMViewPane::ContextCommand, view, &view3d::CCAMOpenCascadeView::ContextCommand);
    second->UpdateView(nullptr, 0);
  }
  // Further view panes (command 32833) over the same scene, shown at once.
  frame.SetViewPaneFactory([view](QWidget* parent) -> QWidget* {
    // The maker holds a plain pointer to the view, a child of the centre widget, so it may run
    // only while that view lives.
    auto* pane = new ui::CCAMViewPane(view->Scene(), parent);
    QObject::connect(pane, &ui::CCAMViewPane::ContextCommand, view, &view3d::CCAMOpenCascadeView::ContextCommand);
    pane->UpdateView(nullptr, 0);
    return pane;
  });
  ui::AttachSimulation(*document->Doc(), *view, *layout);
  glscene::AttachToolPathDrawing(*document->Doc(), *view);
  frame.AttachView(view);
  return view;
}

