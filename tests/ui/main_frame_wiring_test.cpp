// The main window's own pieces: the input pane, the file commands by the document's rules and
// the further view panes.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "ui/input_pane.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

namespace {

using save_test::App;

struct Frame {
  explicit Frame(ui::CMainFrame::Commands commands = {}) : frame(std::move(commands)) {
    EXPECT_TRUE(frame.CreateDockingWindows());
    frame.DockPanes();
    ribbon = frame.findChild<ui::CRibbonBar*>("ribbon");
  }
  // JAMB.ldt shown, without unsaved changes.
  CCAMDoc& Open(const ldt_test::SampleEnvironment& env) {
    shown = ui::MakeCamShellDocument();
    CCAMDoc& doc = *shown->Doc();
    doc.settings.dxfFolder = env.DxfFolder();
    doc.m_tools = ldt_test::OneTool();
    EXPECT_TRUE(shown->OpenFile(ldt_test::SamplesDir() + "/pieces/JAMB.ldt", nullptr));
    frame.SetDocument(shown.get());
    doc.SetModifiedFlag(false);
    return doc;
  }
  ~Frame() { frame.SetDocument(nullptr); }

  ui::CMainFrame frame;
  ui::CRibbonBar* ribbon = nullptr;
  std::unique_ptr<ui::ShellDocument> shown;
};

QStringList Lines(const QDockWidget* pane) {
  QStringList lines;
  const auto* list = qobject_cast<const QListWidget*>(pane->widget());
  for (int i = 0; list && i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

TEST(MainFrameWiring, TheInputPaneIsDockedAndShowsEachTextWithTheMode) {
  App();
  ldt_test::SampleEnvironment env("ui_frame_input", false);
  cpdata->AutoSaveEnabled = false;
  Frame f;
  QDockWidget* pane = f.frame.InputPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(qobject_cast<ui::CInputPane*>(pane->widget()), nullptr);
  EXPECT_EQ(f.frame.dockWidgetArea(pane), Qt::BottomDockWidgetArea);
  EXPECT_TRUE(pane->isFloating());
  // Out of the way until a text comes.
  EXPECT_TRUE(pane->isHidden());

  // Without a document only the no-document message is added.
  f.frame.SetInputText("ignored");
  EXPECT_EQ(Lines(pane), QStringList{QString::fromStdString(GetMessageText("IDS_ERROR_NO_OPEN_DOCUMENT"))});

  Frame g;
  CCAMDoc& doc = g.Open(env);
  g.frame.SetInputText("12.5");
  doc.m_nFunction = 11;
  g.frame.SetInputText("30");
  const QStringList lines = Lines(g.frame.InputPane());
  ASSERT_EQ(lines.size(), 22);  // 20 blank lines, then the two texts
  EXPECT_EQ(lines[19], "\n");
  EXPECT_EQ(lines[20], "> 12.5");
  EXPECT_EQ(lines[21], QString::fromStdString(ui::InputLine(11, "30")));
  EXPECT_TRUE(lines[21].endsWith("> 30") && lines[21].size() > 4);
  EXPECT_EQ(static_cast<ui::CInputPane*>(g.frame.InputPane()->widget())->Document(), &doc);
  doc.m_nFunction = 0;
}

TEST(MainFrameWiring, FileCommandsFollowTheDocumentsRulesAndADisabledOneCannotRun) {
  App();
  ldt_test::SampleEnvironment env("ui_frame_files", false);
  cpdata->AutoSaveEnabled = false;
  int opened = 0;
  ui::CMainFrame::Commands commands;
  commands.fileOpen = [&opened] { ++opened; };
  Frame f(std::move(commands));
  ASSERT_NE(f.ribbon, nullptr);
  auto& router = f.ribbon->Router();
  // Open without a document.
  EXPECT_TRUE(router.State(nullptr, 57601).enabled);
  EXPECT_TRUE(router.Trigger(nullptr, 57601));
  EXPECT_EQ(opened, 1);

  CCAMDoc& doc = f.Open(env);
  const std::string file = doc.GetPathName();
  // Nothing to save: the save command refuses and writes nothing.
  EXPECT_FALSE(router.State(&doc, 57603).enabled);
  EXPECT_FALSE(router.Trigger(&doc, 57603));
  // Save As is offered for a piece with a file; save-all needs two pieces.
  EXPECT_TRUE(router.State(&doc, 57604).enabled);
  EXPECT_FALSE(router.State(&doc, 32991).enabled);
  doc.SetModifiedFlag(true);
  EXPECT_TRUE(router.State(&doc, 57603).enabled);
  // Open while simulating is refused.
  doc.m_nFunction = FUNCTION_SIMULATE;
  EXPECT_FALSE(router.State(&doc, 57603).enabled);
  EXPECT_FALSE(router.State(&doc, 57601).enabled);
  EXPECT_FALSE(router.Trigger(&doc, 57601));
  EXPECT_EQ(opened, 1);
  doc.m_nFunction = FUNCTION_NONE;
  EXPECT_TRUE(router.Trigger(&doc, 57601));
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(doc.GetPathName(), file);
  // The machine INI's command has no rule: always offered.
  EXPECT_TRUE(router.State(&doc, 1981).enabled);
  // The parameter pane is offered for the open piece; the pane of the rules to apply and the rule
  // list need the rules database, which this program has not connected.
  EXPECT_TRUE(router.State(&doc, 33014).enabled);
  EXPECT_FALSE(router.State(&doc, 5201).enabled);
  EXPECT_FALSE(router.State(&doc, 5202).enabled);
}

TEST(MainFrameWiring, TheViewPaneCommandOpensAFloatingPaneEachTime) {
  App();
  ldt_test::SampleEnvironment env("ui_frame_views", false);
  cpdata->AutoSaveEnabled = false;
  Frame f;
  auto& router = f.ribbon->Router();
  // No view to show: the command is not offered.
  EXPECT_FALSE(router.State(nullptr, 32833).enabled);
  EXPECT_FALSE(router.Trigger(nullptr, 32833));
  EXPECT_TRUE(f.frame.ExtraViewPanes().empty());

  bool fail = false;
  f.frame.SetViewPaneFactory([&fail](QWidget* parent) -> QWidget* { return fail ? nullptr : new QLabel("scene", parent); });
  CCAMDoc& doc = f.Open(env);
  ASSERT_TRUE(router.Trigger(&doc, 32833));
  ASSERT_TRUE(router.Trigger(&doc, 32833));
  const auto& panes = f.frame.ExtraViewPanes();
  ASSERT_EQ(panes.size(), 2u);
  const QString view = QString::fromStdString(GetMessageText("IDS_VIEW_PANE"));
  EXPECT_EQ(panes[0]->windowTitle(), view + " 1");
  EXPECT_EQ(panes[1]->windowTitle(), view + " 2");
  for (QDockWidget* pane : panes) {
    EXPECT_TRUE(pane->isFloating());
    EXPECT_FALSE(pane->isHidden());
    ASSERT_NE(qobject_cast<QLabel*>(pane->widget()), nullptr);
    EXPECT_EQ(pane->size(), QSize(300, 300));
  }
  // A pane that could not be made is counted but not shown.
  fail = true;
  ASSERT_TRUE(router.Trigger(&doc, 32833));
  ASSERT_EQ(panes.size(), 3u);
  EXPECT_TRUE(panes[2]->isHidden());
  EXPECT_EQ(panes[2]->widget(), nullptr);
}

}  // namespace
