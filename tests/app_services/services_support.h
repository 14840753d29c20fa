#pragma once
// What the program-services tests share: the installed program on a sample piece, its document
// and its command router, and a hand for the modal windows that the program opens.
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "document/cam_doc.h"
#include "machine/doc_machine.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"
#include "ui/simulation_view.h"
#include "ui/view3d_view.h"

namespace services_test {

// Runs `act` on the next modal window once one is open.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      WhenModal(act);
      return;
    }
    act(w);
  });
}

// The 3D view in the window's centre, as the program puts it there.
inline void AttachView(ui::CMainFrame& frame) {
  CCAMDoc* doc = frame.Document() ? frame.Document()->Doc() : nullptr;
  QWidget* centre = frame.centralWidget();
  if (!doc || !centre) return;
  auto* layout = new QVBoxLayout(centre);
  auto* view = new view3d::CCAMOpenCascadeView(*doc, centre);
  layout->addWidget(view);
  ui::AttachSimulation(*doc, *view, *layout);
}

class ProgramTest : public app_test::AppFixture {
 protected:
  // The program started on one of the installed sample pieces (JAMB, SASH, MULLION).
  // With `view`, the window shows the document's 3D view and simulation bar as the program's
  // does.
  void Start(const std::string& piece = "SASH", bool view = false) {
    // The machine's commands, as the program adds them with its 3D view.
    machine::RegisterMachineCommands();
    app_ = view ? Make(true, [](ui::CMainFrame& frame) { AttachView(frame); }) : Make();
    ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / (piece + ".ldt")).string()}));
    ASSERT_NE(app_->MainFrame(), nullptr);
    ribbon_ = app_->MainFrame()->findChild<ui::CRibbonBar*>("ribbon");
    ASSERT_NE(ribbon_, nullptr);
    ASSERT_NE(Doc().m_currentBar, nullptr);
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  bool Enabled(int id) { return ribbon_->Router().State(&Doc(), id).enabled; }
  bool Run(int id) { return ribbon_->Router().Trigger(&Doc(), id); }
  // Selects the first `count` machinings of the current piece.
  void SelectCuts(size_t count) {
    Doc().m_selection.clear();
    for (size_t i = 0; i < count && i < Doc().m_currentBar->cuts.size(); ++i)
      Doc().m_selection.push_back(Doc().m_currentBar->cuts[i]);
  }

  std::unique_ptr<CCAMApp> app_;
  ui::CRibbonBar* ribbon_ = nullptr;
};

}  // namespace services_test
