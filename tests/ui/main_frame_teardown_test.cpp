// Closing the program: what the main window holds goes while the window is still whole.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QPointer>
#include <QToolBar>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

namespace {

TEST(MainFrameTeardown, TheBarAndThePanesGoWhileTheFrameIsWholeWithItsDocumentShown) {
  save_test::App();
  ldt_test::SampleEnvironment env("ui_frame_teardown", false);
  cpdata->AutoSaveEnabled = false;
  std::unique_ptr<ui::ShellDocument> shown = ui::MakeCamShellDocument();
  shown->Doc()->settings.dxfFolder = env.DxfFolder();
  shown->Doc()->m_tools = ldt_test::OneTool();
  ASSERT_TRUE(shown->OpenFile(ldt_test::SamplesDir() + "/pieces/JAMB.ldt", nullptr));

  auto* frame = new ui::CMainFrame({});
  ASSERT_TRUE(frame->CreateDockingWindows());
  frame->DockPanes();
  frame->SetDocument(shown.get());  // left shown, as at the program's exit
  // The bar's rules read the frame when the bar goes: the frame must still be a frame then.
  int gone = 0, whole = 0;
  QList<QWidget*> watched = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  watched.append(frame->findChild<ui::CRibbonBar*>("ribbon"));
  for (QWidget* child : watched)
    QObject::connect(child, &QObject::destroyed, [&gone, &whole, frame] {
      ++gone;
      if (qobject_cast<ui::CMainFrame*>(static_cast<QObject*>(frame))) ++whole;
    });
  const QPointer<ui::CRibbonBar> ribbon = frame->findChild<ui::CRibbonBar*>("ribbon");
  ASSERT_TRUE(ribbon);
  delete frame;
  EXPECT_FALSE(ribbon);
  EXPECT_GT(gone, 3);
  EXPECT_EQ(whole, gone);
}

}  // namespace
