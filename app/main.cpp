// Tornix: the CAM program for the machining centres of extruded profiles.
#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "app/cam_app.h"
#include "app/command_line.h"
#include "app/program_window.h"
#include "ui/main_frame.h"
#include "ui/qt_ui_service.h"
#include "ui/shell_document.h"
#include "ui/view3d_view.h"
#include "ui/view_pane.h"

namespace {

// Run hooks of the launch scripts and the start-up benchmark: a screenshot of the main window
// once it is shown, and an end right after it.
void InstallRunHooks(QApplication& qt, ui::CMainFrame& frame) {
  const char* shot = std::getenv("TORNIX_SCREENSHOT");
  const bool quit = std::getenv("TORNIX_QUIT_WHEN_SHOWN") != nullptr;
  if (!shot && !quit) return;
  const QString file = shot ? QString::fromLocal8Bit(shot) : QString();
  QObject::connect(&frame, &ui::CMainFrame::firstShown, &frame, [&qt, &frame, file, quit] {
    // Let the window paint before it is grabbed.
    QTimer::singleShot(file.isEmpty() ? 0 : 700, &frame, [&qt, &frame, file, quit] {
      // The 3D views draw through OpenGL, which a widget grab leaves black: their own pictures
      // go in their places.
      if (!file.isEmpty()) ui::GrabWithViews(frame).save(file, "PNG");
      if (quit) qt.quit();
    });
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // The switches that end without a window work from a terminal without a display too.
  const TornixCommandLine c = TornixCommandLine::Parse(args);
  const bool windowless = c.Help || c.ReturnCurrentMachine || c.Reset || c.RegSilent || c.Galvorn;
  if (windowless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  // Stored numbers read the same under any locale: Qt has just set the user's.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Tornix");
  platform::SetUi(ui::MakeProgramUi());

  CCAMApp::Options options;
  CCAMApp* started = nullptr;
  view3d::CCAMOpenCascadeView* view = nullptr;
  options.frameCreated = [&qt, &started, &view](ui::CMainFrame& frame) {
    view = ShowView3d(frame, started ? started->AppLog() : nullptr);
    InstallRunHooks(qt, frame);
  };
  CCAMApp app(std::move(options));
  started = &app;
  if (!app.InitInstance(args)) {
    const int code = app.ExitCodeOfStartup();
    app.ExitInstance();
    return code;
  }
  if (!app.MainFrame()) {
    app.ExitInstance();
    return 0;
  }
  // The plug-ins are loaded after the window: the view learns which one answered. The outside
  // libraries keep their own entry points; no plug-in of ours stands in for them, so the
  // document's link (command 32949) stays off without one.
  if (view) view->SetMachineLinkPlugin(app.PositionPluginKind());
  const int result = qt.exec();
  app.ExitInstance();
  platform::SetUi(nullptr);
  return result;
}
