// The bar's commands through the main window with its 3D view, as the program builds it: every
// command shown has a handler, the view and snap commands reach the view, Save As names the new
// file in the title, the properties pane and the administrator functions are reachable.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <set>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_services.h"
#include "document/ldt_package.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/support/view_test_support.h"
#include "model/qcut.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/frame_commands.h"
#include "ui/main_frame.h"
#include "ui/properties_pane.h"
#include "ui/ribbon_availability.h"
#include "ui/ribbon_bar.h"
#include "ui/ribbon_layout.h"
#include "ui/save_dialogs.h"
#include "ui/shell_document.h"
#include "ui/simulation_view.h"
#include "ui/view3d_view.h"
#include "core/settings_tables.h"
#include "document/doc_recognition.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

namespace {

namespace fs = std::filesystem;

// The main window as the program makes it: panes docked, the document shown, the 3D view in the
// centre with the simulation below it.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::TestApplication("ui_frame_commands_test");
    env_ = std::make_unique<ldt_test::SampleEnvironment>("ui_frame_commands", false);
    cpdata->AutoSaveEnabled = false;
    scoped_ = std::make_unique<platform::ScopedUi>(std::make_unique<platform::ScriptedUi>());
    ui_ = static_cast<platform::ScriptedUi*>(&platform::Ui());
    shown_ = ui::MakeCamShellDocument();
    ui::CMainFrame::Commands commands;
    commands.fileNew = [this] {
      shown_->NewDocument();
      frame_->SetDocument(shown_.get());
    };
    frame_ = std::make_unique<ui::CMainFrame>(std::move(commands));
    ASSERT_TRUE(frame_->CreateDockingWindows());
    frame_->DockPanes();
    frame_->SetDocument(shown_.get());
    ribbon_ = frame_->findChild<ui::CRibbonBar*>("ribbon");
    ASSERT_NE(ribbon_, nullptr);
    QWidget* centre = frame_->centralWidget();
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new view3d::CCAMOpenCascadeView(Doc(), centre);
    layout->addWidget(view_);
    ui::AttachSimulation(Doc(), *view_, *layout);
    frame_->AttachView(view_);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override {
    frame_->SetDocument(nullptr);
    frame_.reset();
    shown_.reset();
    scoped_.reset();
    env_.reset();
  }
  CCAMDoc& Doc() { return *shown_->Doc(); }
  // A copy of a sample piece opened, without unsaved changes.
  CCAMDoc& Open(const char* piece) {
    const std::string path = env_->Folder() + piece;
    fs::copy_file(ldt_test::SamplesDir() + "/pieces/" + piece, path, fs::copy_options::overwrite_existing);
    CCAMDoc& doc = Doc();
    doc.settings.dxfFolder = env_->DxfFolder();
    doc.m_tools = ldt_test::OneTool();
    EXPECT_TRUE(shown_->OpenFile(path, nullptr));
    frame_->SetDocument(shown_.get());
    doc.SetModifiedFlag(false);
    QTest::qWait(50);
    return doc;
  }
  bool Run(int id) { return ribbon_->Trigger(id); }
  bool Enabled(int id) {
    ribbon_->RefreshStates();
    const auto actions = ribbon_->ActionsOf(id);
    return !actions.empty() && actions.front()->isEnabled();
  }

  std::unique_ptr<ldt_test::SampleEnvironment> env_;
  std::unique_ptr<platform::ScopedUi> scoped_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<ui::ShellDocument> shown_;
  std::unique_ptr<ui::CMainFrame> frame_;
  ui::CRibbonBar* ribbon_ = nullptr;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

// Every command id of the bar: the categories' elements, the application menu, the tab row.
std::set<int> BarCommands() {
  std::set<int> ids;
  for (const ui::RibbonCategory& c : ui::RibbonCategories())
    for (const ui::RibbonPanel& p : c.panels)
      for (const ui::RibbonElement& e : p.elements) {
        if (e.item.id) ids.insert(e.item.id);
        for (const ui::RibbonItem& s : e.children)
          if (s.id) ids.insert(s.id);
      }
  for (const ui::RibbonElement& e : ui::ApplicationMenu()) {
    if (e.item.id) ids.insert(e.item.id);
    for (const ui::RibbonItem& s : e.children)
      if (s.id) ids.insert(s.id);
  }
  for (const ui::RibbonItem& i : ui::TabRowButtons()) ids.insert(i.id);
  return ids;
}

TEST_F(Window, EveryCommandTheBarShowsHasAHandlerAndTheOthersAreNotShown) {
  Open("JAMB.ldt");
  std::vector<int> dead;
  int shown = 0;
  for (int id : BarCommands()) {
    const auto actions = ribbon_->ActionsOf(id);
    if (actions.empty()) continue;  // left out by the settings of this installation
    const bool handled = ribbon_->Router().HasHandler(id) || CCAMDoc::Commands().Find(id);
    for (QAction* a : actions) EXPECT_EQ(a->isVisible(), ui::CommandShown(id)) << id;
    if (!ui::CommandShown(id)) continue;
    ++shown;
    if (!handled) dead.push_back(id);
  }
  EXPECT_TRUE(dead.empty()) << "shown without a handler: " << ::testing::PrintToString(dead);
  EXPECT_GT(shown, 50);
  // A panel left without a command is not shown, nor a category without a panel.
  for (int c = 0; c < ribbon_->Tabs()->count(); ++c) {
    int panels = 0;
    for (QWidget* panel : ribbon_->PanelsOf(c)) panels += panel->property("unbuiltPanel").toBool() ? 0 : 1;
    EXPECT_EQ(ribbon_->Tabs()->isTabVisible(c), panels > 0) << c;
  }
}

TEST_F(Window, TheViewCommandsReachTheView) {
  Open("JAMB.ldt");
  ASSERT_FALSE(view_->View().IsNull());
  ASSERT_TRUE(Run(32777));  // fit all
  const double fitted = view_->View()->Scale();
  ASSERT_TRUE(Run(32778));
  EXPECT_GT(view_->View()->Scale(), fitted);
  ASSERT_TRUE(Run(32779));
  ASSERT_TRUE(Run(32779));
  EXPECT_LT(view_->View()->Scale(), fitted);
  // The guides: hidden and shown again, with the check mark.
  ASSERT_TRUE(Run(32816));
  EXPECT_TRUE(view_->Scene().GuidesHidden());
  EXPECT_TRUE(ribbon_->Router().State(&Doc(), 32816).checked);
  ASSERT_TRUE(Run(32816));
  EXPECT_FALSE(view_->Scene().GuidesHidden());
  // Hiding the tool hides the spindle too; showing the spindle shows the tool.
  auto* presenter = dynamic_cast<ui::SimulationPresenter*>(machine::MachineOf(Doc()).Host());
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(Run(32844));
  EXPECT_EQ(presenter->DisplayFlags(), 0);
  EXPECT_FALSE(ribbon_->Router().State(&Doc(), 32815).checked);
  ASSERT_TRUE(Run(32815));
  EXPECT_EQ(presenter->DisplayFlags(), ui::HeadPresentation::kShowTool | ui::HeadPresentation::kShowSpindle);
  EXPECT_TRUE(ribbon_->Router().State(&Doc(), 32844).checked);
  // A standard direction turns the camera.
  gp_Dir before = view_->View()->Camera()->Direction();
  ASSERT_TRUE(Run(32825));
  QTest::qWait(600);
  EXPECT_FALSE(view_->View()->Camera()->Direction().IsEqual(before, 1e-3));
}

TEST_F(Window, SnapCommandsSetTheModeAndTheViewFollows) {
  CCAMDoc& doc = Open("JAMB.ldt");
  // Idle there is nothing to snap to: the snaps are offered while a point is placed.
  EXPECT_FALSE(Enabled(32781));
  EXPECT_TRUE(Enabled(32801));
  doc.m_nFunction = FUNCTION_LAV;
  EXPECT_TRUE(Enabled(32781));
  ASSERT_TRUE(Run(32781));
  EXPECT_EQ(doc.m_nSnapMode, 16);
  EXPECT_EQ(view_->Scene().SnapMode(), 16);
  EXPECT_TRUE(ribbon_->Router().State(&doc, 32781).checked);
  // The quarter points toggle; the pointer ends snapping.
  ASSERT_TRUE(Run(32837));
  EXPECT_EQ(doc.m_nSnapMode, 2048);
  ASSERT_TRUE(Run(32837));
  EXPECT_EQ(doc.m_nSnapMode, 0);
  EXPECT_TRUE(ribbon_->Router().State(&doc, 32801).checked);
  ASSERT_TRUE(Run(32786));
  EXPECT_EQ(view_->Scene().SnapMode(), 512);
  ASSERT_TRUE(Run(32801));
  EXPECT_EQ(doc.m_nSnapMode, 0);
  EXPECT_EQ(view_->Scene().SnapMode(), 0);
  doc.m_nFunction = FUNCTION_NONE;
}

TEST_F(Window, SaveAsWritesTheNewFileWhichTheTitleNamesAndMarksWhenChanged) {
  CCAMDoc& doc = Open("JAMB.ldt");
  doc.services = std::make_shared<document::DocServices>();  // no wizard window
  EXPECT_EQ(frame_->windowTitle(), "JAMB.ldt - Tornix");
  // The title marks changes that wait to be saved, even when made outside the bar.
  doc.SetModifiedFlag(true);
  QTest::qWait(600);
  EXPECT_EQ(frame_->windowTitle(), "JAMB.ldt* - Tornix");
  ASSERT_TRUE(Enabled(57604));
  const std::string other = env_->Folder() + "JAMB_COPY.ldt";
  ui_->QueueFile(other);
  ASSERT_TRUE(Run(57604));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(doc.GetPathName(), other);
  EXPECT_EQ(frame_->windowTitle(), "JAMB_COPY.ldt - Tornix");
  // Reopened, the piece is the one saved.
  ASSERT_TRUE(shown_->OpenFile(other, nullptr));
  frame_->SetDocument(shown_.get());
  EXPECT_EQ(frame_->windowTitle(), "JAMB_COPY.ldt - Tornix");
  EXPECT_FALSE(Doc().m_currentBar->cuts.empty());
}

TEST_F(Window, APackageSavedHoldsThePiecesMacros) {
  CCAMDoc& doc = Open("JAMB.ldt");
  doc.services = std::make_shared<document::DocServices>();
  doc.settings.enableZipFormat = 1;
  // The program INI's defaults of [LDTZIP]; the macros are read from the sample work folder.
  cpdata->LdtZipIncludeLavfile = cpdata->LdtZipIncludeShpfile = 1;
  cpdata->WorkFolders.WorkFolder = ldt_test::SamplesDir() + "/lav/";
  const std::string package = env_->Folder() + "JAMB_PACKAGE.ldt";
  ui_->QueueFile(package);
  ASSERT_TRUE(Run(57604));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(package, members));
  std::set<std::string> names;
  for (const auto& m : members) names.insert(m.name);
  EXPECT_TRUE(names.count("HOLE.LAV")) << ::testing::PrintToString(names);
  EXPECT_TRUE(names.count("SLOT.LAV")) << ::testing::PrintToString(names);
}

TEST_F(Window, NothingIsLeftToRedoAfterASimulation) {
  CCAMDoc& doc = Open("JAMB.ldt");
  EXPECT_FALSE(Enabled(document::ID_EDIT_REDO));
  ASSERT_TRUE(Run(32878));
  ASSERT_TRUE(Run(1479));
  EXPECT_EQ(doc.m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(doc.RedoDepth(), 0u);
  EXPECT_FALSE(Enabled(document::ID_EDIT_REDO));
}

TEST_F(Window, ThePropertiesPaneShowsTheSegmentTheDocumentNames) {
  CCAMDoc& doc = Open("JAMB.ldt");
  QDockWidget* dock = frame_->FrameCommandHandlers()->PropertiesDock();
  ASSERT_NE(dock, nullptr);
  EXPECT_TRUE(dock->isHidden());
  ui::SketchSegment line;
  line.x2 = 30, line.y2 = 40;
  doc.UpdateAllViewsEx(nullptr, ui::kHintShowSegment, reinterpret_cast<intptr_t>(&line));
  EXPECT_FALSE(dock->isHidden());
  ui::CCAMPropertiesPane* pane = frame_->FrameCommandHandlers()->Properties();
  EXPECT_EQ(pane->Shown(), &line);
  EXPECT_FALSE(pane->Grid()->findItems("50.00", Qt::MatchExactly | Qt::MatchRecursive, 1).isEmpty());
  doc.UpdateAllViewsEx(nullptr, ui::kHintClearSegment);
  EXPECT_EQ(pane->Shown(), nullptr);
}

TEST_F(Window, TheInputPaneStaysOffTheViewUntilItHasAText) {
  Open("JAMB.ldt");
  QDockWidget* input = frame_->InputPane();
  ASSERT_NE(input, nullptr);
  const QRect view(view_->mapToGlobal(QPoint(0, 0)), view_->size());
  EXPECT_FALSE(input->isVisible() && input->frameGeometry().intersects(view));
  frame_->SetInputText("12.5");
  EXPECT_TRUE(input->isVisible());
}

TEST_F(Window, TheAdministratorFunctionsOpenFromTheView) {
  Open("JAMB.ldt");
  ui::FrameCommands* commands = frame_->FrameCommandHandlers();
  QString shownTitle;
  commands->execDialog = [&shownTitle](QWidget& dialog) {
    shownTitle = dialog.objectName() + "|" + QString::number(qobject_cast<ui::LdtVersionDlg*>(&dialog) != nullptr);
    return int(QDialog::Rejected);
  };
  emit view_->AdministratorFunction('A');
  EXPECT_EQ(shownTitle.section('|', 1), "1");
  cpdata->MachineDescription.EnableAverageProbeOption = 0;
  cpdata->EnableEditMachineini = 0;
  emit view_->AdministratorFunction('T');
  emit view_->AdministratorFunction('M');
  EXPECT_EQ(cpdata->MachineDescription.EnableAverageProbeOption, 1);
  EXPECT_EQ(cpdata->EnableEditMachineini, 1);
}

TEST_F(Window, TheNewMachiningCommandReachesTheWizardAndFinishAddsTheMachining) {
  CCAMDoc& doc = Open("JAMB.ldt");
  doc.settings.workFolder = env_->Folder();
  ModelEnv::Get().workFolder = env_->Folder();  // where the macros keep their last values
  fs::copy_file(ldt_test::SamplesDir() + "/lav/HOLE.LAV", env_->Folder() + "F01.LAV", fs::copy_options::overwrite_existing);
  const size_t count = doc.m_currentBar->cuts.size();
  ASSERT_TRUE(ui::CommandShown(32788));
  ASSERT_TRUE(Enabled(32788));
  ASSERT_TRUE(Run(32788));
  ui::CCutWizard* sheet = ui::OpenedCutWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
  EXPECT_FALSE(Enabled(32788)) << "one definition at a time";
  auto press = [&](const char* name) {
    auto* b = sheet->findChild<QPushButton*>(name);
    ASSERT_TRUE(b && b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  };
  press("Next");
  press("Next");
  press("Next");
  press("Finish");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  ASSERT_EQ(doc.m_currentBar->cuts.size(), count + 1);
  EXPECT_EQ(doc.m_currentBar->cuts.back()->Lav.name, "HOLE");
  EXPECT_TRUE(doc.IsModified());
  // Edit opens the same wizard on the selected machining; Cancel leaves it.
  doc.m_selection = {doc.m_currentBar->cuts.back()};
  ASSERT_TRUE(Enabled(32809));
  ASSERT_TRUE(Run(32809));
  sheet = ui::OpenedCutWizard();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->Model().Editing());
  press("Cancel");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
  EXPECT_EQ(doc.m_currentBar->cuts.size(), count + 1);
}

TEST_F(Window, TheRecognitionCommandRecognisesTheHolesOfThePieceSolid) {
  for (const SettingKey& row : RecognitionSettingKeys()) ApplySettingDefault(row, *cpdata);
  cpdata->CadImportSettings.AutoRecogAutoHoles = 1;
  // The holes only: no end cuts of the piece's square ends.
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
  cpdata->WorkFolders.WorkFolder = ldt_test::SamplesDir() + "/lav/";
  CCAMDoc& doc = Open("SASH.ldt");
  ASSERT_FALSE(doc.m_currentBar->cuts.empty());
  // Until the 3D import gives pieces a solid the command has nothing to work on.
  document::SetPieceSolidSource({});
  EXPECT_FALSE(Enabled(32896));
  // The solid of the piece: its box with two holes of 8 and 10 from the top.
  const QBar& bar = *doc.m_currentBar;
  TopoDS_Shape solid = BRepPrimAPI_MakeBox(gp_Pnt(0, -bar.W(), 0), gp_Pnt(bar.L(), 0, bar.H())).Shape();
  for (auto [x, d] : {std::pair{100.0, 8.0}, std::pair{300.0, 10.0}})
    solid = BRepAlgoAPI_Cut(solid, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, -bar.W() / 2, bar.H() - 6), gp_Dir(0, 0, 1)), d / 2, 7).Shape()).Shape();
  document::SetPieceSolidSource([solid](const CCAMDoc&, const QBar&) { return solid; });
  const size_t before = doc.m_currentBar->cuts.size();
  const size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Enabled(32896));
  ASSERT_TRUE(Run(32896));
  QTest::qWait(20);
  // The piece's machinings were replaced by the two recognised holes.
  ASSERT_EQ(doc.m_currentBar->cuts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const QCut& c = *doc.m_currentBar->cuts[i];
    EXPECT_EQ(c.Lav.name, "F01");
    EXPECT_NEAR((*c.Lav.params)[0].value, i == 0 ? 8 : 10, 0.01);
    EXPECT_NEAR(c.position.start.offset, i == 0 ? 100 : 300, 0.01);
    EXPECT_NEAR(-c.depthRepeat.endV.offset, 6, 0.01);
  }
  EXPECT_EQ(doc.m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(doc.IsModified());
  // The hole without a tool of its diameter in the piece's tools is told once, in one box with
  // the notice that a piece without a solid of its own is recognised by the classic pipeline.
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("IDS_TOOL_NOT_ASSIGNED")), std::string::npos);
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("IDS_PIECE_NOT_A_SOLID")), std::string::npos);
  // One undo step gives the piece back as it was.
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo(true);
  EXPECT_EQ(doc.m_currentBar->cuts.size(), before);
  document::SetPieceSolidSource({});
}

}  // namespace
