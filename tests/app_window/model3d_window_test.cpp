// The 3D model commands run from the program's ribbon under a virtual display: a STEP model
// becomes the piece, a model that cannot be read leaves the open piece, a folder of models
// becomes the pieces of the document.
#include <gmock/gmock.h>

#include <AIS_InteractiveContext.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QPushButton>
#include <QTest>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>

#include "app/program_window.h"
#include "document/cam_doc.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "core/runtime_data.h"
#include "profiles/qprofile.h"
#include "platform/text.h"
#include "tests/app/window_fixture.h"
#include "tests/app_window/when_shown.h"
#include "ui/measure_dialog.h"
#include "ui/dxf_from_solid_dlg.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include <QRadioButton>
#include "ui/access_code.h"
#include "ui/ident_db_management_dlg.h"
#include "ui/save_dialogs.h"
#include "sections/identification/ident_db_files.h"
#include "sections/section_builder.h"
#include "sections/section_display.h"
#include <QTableWidget>
#include <QTreeWidget>
#include "ui/controls/series_tree.h"
#include "ui/profile_association_dlg.h"
#include "ui/profile_candidates.h"
#include "ui/qt_ui_service.h"
#include "core/messages.h"
#include "ui/main_frame.h"
#include "ui/model3d_commands.h"
#include "ui/model3d_solid_commands.h"
#include "import3d/model_files.h"
#include "ui/view3d_menu.h"
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"
#include "ui/step_piece_selector_dlg.h"
#include "ui/profile_definition_dlg.h"
#include "ui/resting_orientation_dlg.h"
#include "ui/section_test_dlg.h"
#include "profiles/dprofile_ini.h"
#include <QPlainTextEdit>
#include <QSlider>
#include <QCheckBox>
#include "platform/numbers.h"
#include "ldt/ldt_env.h"
#include <fstream>
#include <sstream>
#include "ui/view3d_view.h"
#include "core/app_log.h"
#include "tests/import3d/step_models.h"

namespace model3d_window_test {
namespace {

namespace fs = std::filesystem;

double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p);
  return p.Mass();
}

std::string Fixture(const std::string& name) { return std::string(TORNIX_TEST_DATA) + "/import3d/" + name; }

class Model3dWindowTest : public app_test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    models_ = root_ / "models";
    fs::create_directories(models_);
  }
  void TearDown() override {
    ui::SetModel3dFolderChooser({});
    WindowFixture::TearDown();
  }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  std::string Model(const std::string& fixture, const std::string& as) {
    fs::copy_file(Fixture(fixture), models_ / as, fs::copy_options::overwrite_existing);
    return (models_ / as).string();
  }

  // The program started with a model opened and the measure dialog up (null when it is not).
  ui::COCCInspectDialog* MeasureAnOpenedModel() {
    Start();
    ui_->QueueFile(Model("bar_holes_mitre.stp", "measured.stp"));
    if (!Click(ui::ID_3D_PIECE_OPEN) || !Click(32818)) return nullptr;
    return ui::OpenInspectDialog();
  }

  // Clicks the first point of the fitted view, row by row, that lands on the model.
  bool ClickTheModel() {
    view_->OnZoomAll();
    QApplication::processEvents();
    for (int y = 5; y < view_->height(); y += 10)
      for (int x = 5; x < view_->width(); x += 10)
        if (view_->Modes().Click(view_->View(), x, y, false, false)) return true;
    return false;
  }

  // Answers the selector once it is shown: the parts it lists into `seen`, the compression
  // style, then a click on the button named `button`.
  static void AnswerSelector(std::string& seen, int compression, const char* button) {
    auto* dialog = qobject_cast<ui::CStepPieceSelectorDlg*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(50, [&seen, compression, button] { AnswerSelector(seen, compression, button); });
      return;
    }
    seen.clear();
    for (int r = 0; r < dialog->PartList()->count(); ++r)
      seen += (r ? "|" : "") + dialog->PartList()->item(r)->text().toStdString();
    dialog->Compression()->setCurrentIndex(compression);
    dialog->findChild<QPushButton*>(button)->click();
  }

  fs::path models_;
};

TEST_F(Model3dWindowTest, OpenStepModelFromTheRibbonBecomesThePiece) {
  Start();
  ui_->QueueFile(Model("bar_holes_mitre.stp", "sash_model.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 1);
  const QBar& bar = *Doc().m_currentBar;
  EXPECT_EQ(bar.stepFile, "sash_model.stp");
  EXPECT_EQ(bar.name, "sash_model");
  EXPECT_EQ(bar.isSolid, 1);
  EXPECT_NEAR(bar.length, 1000, 1e-6);
  EXPECT_NEAR(bar.height, 60, 1e-6);
  EXPECT_NEAR(bar.width, 100, 1e-6);
  ASSERT_NE(bar.profile, nullptr);
  EXPECT_EQ(bar.profile->series, "_BND_BOX");
  EXPECT_FALSE(import3d::BarSolid(bar).IsNull());
  EXPECT_TRUE(Doc().GetPathName().empty());
  ASSERT_FALSE(ui_->FileChoices().empty());
  EXPECT_EQ(ui_->FileChoices().back().filter.rfind("STEP Files (*.stp;*.step)", 0), 0u);
}

// The piece saved and opened again has the same model, sizes and profile.
TEST_F(Model3dWindowTest, ASavedModelPieceOpensAgainWithItsSolidAndProfile) {
  Start();
  ui_->QueueFile(Model("bar_holes_mitre.stp", "mitred.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 1);
  const double volume = Volume(import3d::BarSolid(*Doc().m_currentBar));
  const std::string series = Doc().m_currentBar->profile->series, code = Doc().m_currentBar->profile->code;
  const std::string saved = (prog_ / "Ldt" / "MITRED.ldt").string();
  ASSERT_TRUE(Doc().SaveCurrentPieceTo(saved));
  ASSERT_TRUE(app_->OpenDocumentFile((prog_ / "Ldt" / "SASH.ldt").string()));
  ASSERT_TRUE(app_->OpenDocumentFile(saved));
  const QBar& bar = *Doc().m_currentBar;
  EXPECT_EQ(bar.isSolid, 1);
  EXPECT_EQ(bar.stepFile, "mitred.stp");
  ASSERT_NE(bar.profile, nullptr);
  EXPECT_EQ(bar.profile->series, series);
  // The profile read from its drawing names its code as the drawing's file title, in upper case.
  EXPECT_EQ(platform::ToUpper(bar.profile->code), platform::ToUpper(code));
  EXPECT_NEAR(bar.length, 1000, 1e-6);
  EXPECT_NEAR(bar.height, 60, 1e-6);
  EXPECT_NEAR(bar.width, 100, 1e-6);
  ASSERT_FALSE(import3d::BarSolid(bar).IsNull());
  EXPECT_NEAR(Volume(import3d::BarSolid(bar)), volume, volume * 1e-9);
}

// Command 32818 opens the measure dialog over an opened model; a click on the model in the
// surface mode shows the picked face's text, a second use of the command closes the dialog.
TEST_F(Model3dWindowTest, MeasureDialogDescribesAFacePickedInTheView) {
  ui::COCCInspectDialog* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(dialog = MeasureAnOpenedModel());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_MEASURE);
  EXPECT_EQ(dialog->Result()->toPlainText().toStdString(), GetMessageText("IDS_SEL_VERTEX"));
  QAction* surface = dialog->Tools()->findChild<QAction*>("inspect32901");
  ASSERT_NE(surface, nullptr);
  surface->trigger();
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  ASSERT_TRUE(ClickTheModel());
  const TopoDS_Shape& picked = view3d::AppPickTargets().picked;
  ASSERT_EQ(picked.ShapeType(), TopAbs_FACE);
  const std::string& text = dialog->Text();
  EXPECT_EQ(text, import3d::FaceText(TopoDS::Face(picked), {}));
  EXPECT_EQ(dialog->Result()->toPlainText(), ui::ToQt(text).replace("\r\n", "\n"));
  EXPECT_NE(text.find(GetMessageText("IDS_AREA") + " [ "), std::string::npos) << text;
  ASSERT_TRUE(Click(32818));
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenInspectDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

// A model that cannot be read says why and leaves the open piece as it was.
// A distance measured between two picked vertices is drawn into the view as its dimension: the
// line work and the value's text.
TEST_F(Model3dWindowTest, AMeasuredDistanceIsDrawnAsADimension) {
  ui::COCCInspectDialog* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(dialog = MeasureAnOpenedModel());
  ASSERT_NE(dialog, nullptr);
  const Handle(AIS_InteractiveContext)& context = view_->Scene().Context();
  AIS_ListOfInteractive before, after;
  context->DisplayedObjects(before);
  for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)}) {
    view3d::AppPickTargets().picked = BRepBuilderAPI_MakeVertex(p).Vertex();
    dialog->OnViewPick(7, 0);
  }
  context->DisplayedObjects(after);
  EXPECT_EQ(after.Size(), before.Size() + 2);
  EXPECT_NE(dialog->Text().find("= 100.00 mm"), std::string::npos) << dialog->Text();
  ASSERT_TRUE(Click(32818));
}

TEST_F(Model3dWindowTest, AnUnreadableModelLeavesTheOpenPiece) {
  Start();
  const std::string before = Doc().GetPathName();
  const QBar* piece = Doc().m_currentBar;
  const struct {
    int command;
    std::string file;
  } cases[] = {
      {ui::ID_3D_PIECE_OPEN, Model("truncated.stp", "broken.stp")},
      {ui::ID_3D_OPEN_IGES, Model("truncated.stp", "broken.igs")},
      {ui::ID_3D_OPEN_SAT, Model("truncated.stp", "broken.sat")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t shown = ui_->Boxes().size();
    ui_->QueueFile(c.file);
    ASSERT_TRUE(Click(c.command));
    EXPECT_EQ(ui_->Boxes().size(), shown + 1);
    EXPECT_EQ(Doc().BarCount(), 1);
    EXPECT_EQ(Doc().m_currentBar, piece);
    EXPECT_EQ(Doc().GetPathName(), before);
  }
}

TEST_F(Model3dWindowTest, FolderOfModelsBecomesThePiecesOfTheDocument) {
  // The ribbon shows the folder command when the program INI enables it.
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "GENERAL", "ENABLE_LOAD3D_FROM_FOLDER", "1");
  Start();
  Model("bar_holes_mitre.stp", "first.stp");
  Model("bar_holes_mitre.stp", "second.step");
  std::string asked;
  ui::SetModel3dFolderChooser([&](const std::string&, const std::string& title) {
    asked = title;
    return models_.string() + "/";
  });
  ASSERT_TRUE(Click(ui::ID_3D_FROM_FOLDER));
  EXPECT_FALSE(asked.empty());
  ASSERT_EQ(Doc().BarCount(), 2);
  EXPECT_EQ(Doc().m_vBar[0]->stepFile, "first.stp");
  EXPECT_EQ(Doc().m_vBar[1]->stepFile, "second.step");
  EXPECT_EQ(Doc().m_currentBar, Doc().m_vBar[0]);
}

// With the automatic piece rotation on, the piece gets the drawing of its own section.
TEST_F(Model3dWindowTest, AutomaticRotationGivesTheModelItsSectionProfile) {
  Start();
  ASSERT_NE(cpdata, nullptr);
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "section.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 1);
  const QBar& bar = *Doc().m_currentBar;
  auto* profile = dynamic_cast<const profiles::QProfile*>(bar.profile);
  ASSERT_NE(profile, nullptr);
  ASSERT_FALSE(profile->dxfFilePath.empty());
  EXPECT_TRUE(fs::exists(profile->dxfFilePath));
  EXPECT_EQ(fs::path(profile->dxfFilePath).parent_path().filename(), "_BND_BOX");
  EXPECT_NEAR(bar.length, 1000, 1e-6);
  EXPECT_NEAR(bar.height, 60, 1e-6);
  EXPECT_NEAR(bar.width, 100, 1e-6);
}

// Recognition is reached from the ribbon on an opened model's own solid (the command stays
// disabled for a piece without one), finds its two holes and runs as one undo step.
TEST_F(Model3dWindowTest, RecognitionRunsOnTheSolidOfAnOpenedModel) {
  Start();
  // Its holes only: the blade cuts of the model's ends are not what this test looks at.
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
  auto* ribbon = app_->MainFrame()->findChild<ui::CRibbonBar*>();
  ASSERT_NE(ribbon, nullptr);
  EXPECT_FALSE(ribbon->Router().State(&Doc(), 32896).enabled);
  ui_->QueueFile(Model("bar_holes_mitre.stp", "holes.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 1);
  ASSERT_TRUE(Doc().m_currentBar->cuts.empty());
  ASSERT_TRUE(Click(32896));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  // The model's holes at x = 110 and 310 lie 100 and 300 from the start of the placed bar.
  const std::vector<QCut*>& cuts = Doc().m_currentBar->cuts;
  ASSERT_EQ(cuts.size(), 2u);
  std::vector<double> xs;
  for (const QCut* c : cuts) {
    ASSERT_NE(c->Lav.params, nullptr);
    EXPECT_NEAR((*c->Lav.params)[0].value, 10, 1e-6);
    EXPECT_EQ(c->noToolFlag, 0);
    xs.push_back(c->position.start.offset);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 100, 1e-3);
  EXPECT_NEAR(xs[1], 300, 1e-3);
  EXPECT_TRUE(Doc().CanUndo());
  Doc().Undo(true);
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty());
}

// The solid commands from the 3D view's menu: the machined solid is rebuilt from the model less
// its holes, exported as STEP (not under another kind's name), and its loose solids dropped one
// by one as the user answers.
TEST_F(Model3dWindowTest, ModelSolidIsRebuiltExportedAndRidOfItsScraps) {
  Start();
  const auto& menu = view3d::ContextMenuItems();
  for (int id : {32922, 32924, 32925})
    EXPECT_TRUE(std::any_of(menu.begin(), menu.end(), [id](const auto& item) { return item.id == id; })) << id;
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "solid.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_TRUE(Click(32896));
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), 2u);
  QBar& bar = *Doc().m_currentBar;
  const double model = Volume(import3d::BarSolid(bar));
  // Without CUT_FROM_SOLID there are no scraps to drop.
  Doc().settings.cutFromSolid = 0;
  EXPECT_FALSE(Doc().Execute(ui::ID_DROP_SCRAPS));
  Doc().settings.cutFromSolid = 1;
  // The rebuild starts again from the model (whose holes its recognised machinings only repeat).
  BRep_Builder b;
  TopoDS_Compound two;
  b.MakeCompound(two);
  b.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape());
  b.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(50, 0, 0), 20, 10, 10).Shape());
  Doc().m_shapes.SetMachinedSolid(bar, two);
  ASSERT_TRUE(Doc().Execute(ui::ID_REBUILD_PIECE));
  const double machined = Volume(ui::MachinedModelSolid(Doc(), bar));
  EXPECT_NEAR(machined, model, model * 1e-6);

  const fs::path exported = models_ / "exported.step";
  ui_->QueueFile(exported.string());
  ASSERT_TRUE(Doc().Execute(ui::ID_3D_PIECE_EXPORT));
  TopoDS_Shape read;
  std::string message;
  ASSERT_TRUE(import3d::ReadStepFile(exported.string(), read, message));
  EXPECT_NEAR(Volume(read), machined, machined * 1e-9);
  ui_->QueueFile((models_ / "exported.igs").string());
  ASSERT_TRUE(Doc().Execute(ui::ID_3D_PIECE_EXPORT));
  EXPECT_FALSE(fs::exists(models_ / "exported.igs"));

  size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Doc().Execute(ui::ID_DROP_SCRAPS));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_NO_SCARTI"));
  // Two loose solids: the first is dropped, the second kept.
  Doc().m_shapes.SetMachinedSolid(bar, two);
  ui_->QueueAnswer(platform::IDYES);
  ui_->QueueAnswer(platform::IDNO);
  boxes = ui_->Boxes().size();
  ASSERT_TRUE(Doc().Execute(ui::ID_DROP_SCRAPS));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 2);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_CANCELLA_PEZZO"));
  EXPECT_NEAR(Volume(ui::MachinedModelSolid(Doc(), bar)), 2000, 1e-6);
}

// A model whose sub-assembly holds parts: the selector lists each part once, where the model has
// it; with LOG the analysis and the selector trace what they found.
TEST_F(Model3dWindowTest, SubAssemblyPartsReachThePieceSelector) {
  Start();
  cpdata->CadImportSettings.MultiStepLog = 1;
  std::string trace;
  SetDebugOutputSink([&trace](std::string_view text) { trace += std::string(text) + "\n"; });
  const std::string path = (models_ / "window.stp").string();
  {
    import3d_test::StepTree tree;
    const TDF_Label sash = tree.Part("sash", import3d_test::Block(800, 60, 70));
    const TDF_Label window = tree.Assembly("window");
    tree.Place(window, sash, gp_Vec(0, 0, 0), "sash:1");
    tree.Place(window, sash, gp_Vec(0, 200, 0), "sash:2");
    const TDF_Label frame = tree.Assembly("frame");
    tree.Place(frame, window, gp_Vec(0, 0, 1000), "window:1");
    tree.Place(frame, tree.Part("bar", import3d_test::Block(1200, 50, 60)), gp_Vec(0, 400, 0), "bar:1");
    tree.Write(path);
  }
  std::string seen;
  QTimer::singleShot(0, [&] { AnswerSelector(seen, 0, "all"); });
  ui_->QueueFile(path);
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  SetDebugOutputSink({});
  EXPECT_EQ(seen, "sash:1|sash:2|bar:1");
  ASSERT_EQ(Doc().BarCount(), 3);
  EXPECT_EQ(Doc().m_vBar[0]->stepFile, "sash_1.stp");
  EXPECT_EQ(Doc().m_multiPart, 1);
  EXPECT_EQ(Doc().m_multiPiecePath, path);
  EXPECT_NE(trace.find("* TopAbs_SOLID     =  "), std::string::npos) << trace;
  EXPECT_NE(trace.find("\nPIECE SELECTOR\n"), std::string::npos);
  EXPECT_NE(trace.find("TopAbs_SOLID     [3]"), std::string::npos);
}

// A model of several parts opens the piece selector; parts of the same name become one piece with
// its quantity.
TEST_F(Model3dWindowTest, AssemblyOpensThePieceSelector) {
  Start();
  const QBar* piece = Doc().m_currentBar;
  std::string seen;
  // Cancel leaves the document as it was.
  QTimer::singleShot(0, [&] { AnswerSelector(seen, 0, "cancel"); });
  ui_->QueueFile(Model("frame.stp", "frame.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  EXPECT_EQ(seen, "sash:1|sash:2|bar:1|post:1");
  ASSERT_EQ(Doc().BarCount(), 1);
  EXPECT_EQ(Doc().m_currentBar, piece);
  // All, with parts of the same name as one piece.
  QTimer::singleShot(0, [&] { AnswerSelector(seen, 1, "all"); });
  ui_->QueueFile(Model("frame.stp", "frame.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 3);
  EXPECT_EQ(Doc().m_vBar[0]->stepFile, "sash.stp");
  EXPECT_EQ(Doc().Extras(0).quantity, 2);
  EXPECT_EQ(Doc().m_vBar[1]->stepFile, "bar.stp");
  EXPECT_NEAR(Doc().m_vBar[1]->length, 1200, 1e-6);
  EXPECT_EQ(Doc().Extras(1).quantity, 1);
}

// The selector's header sorts its list ascending, descending and back; Extract writes the
// selected parts into the chosen folder, asking once before it overwrites, and the dialog stays.
TEST_F(Model3dWindowTest, PieceSelectorSortsItsListAndExtractsTheSelectedParts) {
  Start();
  const fs::path out = root_ / "extracted";
  fs::create_directories(out);
  std::string asked;
  ui::SetModel3dFolderChooser([&](const std::string&, const std::string& title) {
    asked = title;
    return out.string();
  });
  // One of the two files is there already.
  std::ofstream(out / "post_1.stp") << "old";
  std::vector<std::string> orders, headers;
  std::string details;
  size_t boxesBefore = 0;
  std::vector<platform::ScriptedUi::Shown> boxes;
  bool stayed = false;
  app_window_test::WhenShown<ui::CStepPieceSelectorDlg>([&](ui::CStepPieceSelectorDlg& d) {
    QHeaderView* header = d.ListHeader();
    for (int click = 0; click <= 3; ++click) {
      std::string order;
      for (int r = 0; r < d.PartList()->count(); ++r) order += (r ? "|" : "") + d.PartList()->item(r)->text().toStdString();
      orders.push_back(order);
      headers.push_back(header->model()->headerData(0, Qt::Horizontal).toString().toStdString());
      if (click < 3) QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionSize(0) / 2, header->height() / 2));
    }
    details = d.Details()->text().toStdString();
    boxesBefore = ui_->Boxes().size();
    d.ExtractButton()->click();  // nothing selected
    for (int r = 0; r < d.PartList()->count(); ++r) {
      const std::string text = d.PartList()->item(r)->text().toStdString();
      d.PartList()->item(r)->setSelected(text == "post:1" || text == "bar:1");
    }
    ui_->QueueAnswer(platform::IDCANCEL);
    d.ExtractButton()->click();  // cancelled at the overwrite question
    ui_->QueueAnswer(platform::IDOK);
    d.ExtractButton()->click();  // written
    const auto all = ui_->Boxes();
    boxes.assign(all.begin() + boxesBefore, all.end());
    stayed = d.isVisible();
    d.findChild<QPushButton*>("cancel")->click();
  });
  ui_->QueueFile(Model("frame.stp", "frame.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  const std::string original = "sash:1|sash:2|bar:1|post:1";
  EXPECT_EQ(orders, (std::vector<std::string>{original, "bar:1|post:1|sash:1|sash:2", "sash:2|sash:1|post:1|bar:1", original}));
  ASSERT_EQ(headers.size(), 4u);
  EXPECT_EQ(headers[1], GetMessageText("IDS_ALL") + "  [ " + GetMessageText("IDS_SORT_ASCENDING") + " ]");
  EXPECT_EQ(headers[3], headers[0]);
  EXPECT_TRUE(stayed);
  // The details name the model's author and its time stamp.
  EXPECT_NE(details.find(GetMessageText("IDS_LDT_AUTHOR") + ": Author \n"), std::string::npos) << details;
  EXPECT_NE(details.find(GetMessageText("IDS_DATE_TIME") + ": 2026-12-19 18:10:18"), std::string::npos) << details;
  EXPECT_EQ(asked, GetMessageText("IDS_EXTRACT_FOLDER_SELECT"));
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, GetMessageText("IDS_NO_SELECTED_PIECE"));
  const std::string overwrite = GetMessageText("IDS_EXTRACT_FOLDER_CONTAINS_EQUFILES") + " ( 1 )\n" + GetMessageText("IDS_OVERWRITE_ALL");
  EXPECT_EQ(boxes[1].text, overwrite);
  EXPECT_EQ(boxes[2].text, overwrite);
  EXPECT_EQ(boxes[3].text, GetMessageText("IDS_EXTRACT_NSTEP_INFOLDER") + " (2 / 2)\n\n");
  EXPECT_TRUE(fs::exists(out / "bar_1.stp"));
  EXPECT_GT(fs::file_size(out / "post_1.stp"), 100u);
  // The cancelled dialog loaded nothing.
  EXPECT_EQ(Doc().BarCount(), 1);
}

// After an import the piece's drawing lies in the provisional series: a click on the profile
// preview under the tree compares it with the library. Its own copy in a library series is the
// same section (association possible), the provisional series is not offered, and a new series typed with a blank is made with an underscore.
TEST_F(Model3dWindowTest, ImportedProfileIsComparedWithTheLibraryInTheAssociationDialog) {
  Start();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "section.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  auto* profile = dynamic_cast<const profiles::QProfile*>(Doc().m_currentBar->profile);
  ASSERT_NE(profile, nullptr);
  const fs::path own = profile->dxfFilePath;
  ASSERT_TRUE(fs::exists(own));
  const fs::path library = fs::path(platform::ToHostPath(Doc().settings.dxfFolder)) / "LIBTEST";
  fs::create_directories(library);
  fs::copy_file(own, library / "SAME.DXF", fs::copy_options::overwrite_existing);
  const std::string provisional = platform::ToUpper(Doc().m_currentBar->profile->series);

  auto* panel = app_->MainFrame()->findChild<ui::CProfileCandidatePanel*>();
  ASSERT_NE(panel, nullptr);
  struct Seen {
    bool opened = false, provisionalListed = true, libraryListed = false;
    int same = -99, sameEnabled = -1;
    std::string sameText, title, madeSeries;
  } seen;
  ui_->QueueAnswer(platform::IDYES);
  std::function<void()> act = [&] {
    auto* d = qobject_cast<ui::CAssociaProfiloDlg*>(QApplication::activeModalWidget());
    if (!d) return QTimer::singleShot(50, act);
    seen.opened = true;
    seen.title = d->windowTitle().toStdString();
    auto* tree = d->SeriesTree();
    seen.provisionalListed = !tree->findItems(QString::fromStdString(provisional), Qt::MatchFixedString | Qt::MatchRecursive).isEmpty();
    const auto items = tree->findItems("LIBTEST", Qt::MatchFixedString | Qt::MatchRecursive);
    seen.libraryListed = items.size() == 1;
    if (seen.libraryListed) {
      tree->setCurrentItem(items.front());
      const auto codes = d->CodeList()->findItems("SAME.DXF", Qt::MatchFixedString);
      if (codes.size() == 1) d->CodeList()->setCurrentItem(codes.front());
      seen.same = d->LastCheck();
      seen.sameEnabled = d->Control(ui::CAssociaProfiloDlg::kAssociate)->isEnabled();
      seen.sameText = qobject_cast<QLabel*>(d->Control(ui::CAssociaProfiloDlg::kAssociationText))->text().toStdString();
    }
    qobject_cast<QLineEdit*>(d->Control(ui::CAssociaProfiloDlg::kNewSeries))->setText("my serie");
    qobject_cast<QPushButton*>(d->Control(ui::CAssociaProfiloDlg::kNewSeriesButton))->click();
    seen.madeSeries = d->SelectedSeries();
    d->reject();
  };
  QTimer::singleShot(0, act);
  const ui::CandidatePanelGeometry g(panel->rect(), 0);
  panel->SetDocument(&Doc());
  ASSERT_TRUE(panel->Click(g.preview.center()));
  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(seen.title, GetMessageText("IDS_ASSOCIA_RINOMINA_PROFILO"));
  EXPECT_FALSE(seen.provisionalListed);
  ASSERT_TRUE(seen.libraryListed);
  EXPECT_EQ(seen.same, 10);
  EXPECT_EQ(seen.sameEnabled, 1);
  EXPECT_EQ(seen.sameText, GetMessageText("IDS_ASSOCIAZ_POSSIBILE"));
  EXPECT_TRUE(fs::is_directory(fs::path(platform::ToHostPath(Doc().settings.dxfFolder)) / "MY_SERIE"));
  EXPECT_EQ(seen.madeSeries, "MY_SERIE");
}

using app_window_test::WhenShown;

// The association dialog opened by a click on the profile preview under the tree; `step` runs in it.
void OpenAssociation(CCAMDoc& doc, ui::CProfileCandidatePanel& panel, std::function<void(ui::CAssociaProfiloDlg&)> step) {
  bool opened = false;
  WhenShown<ui::CAssociaProfiloDlg>([&opened, step](ui::CAssociaProfiloDlg& d) {
    opened = true;
    step(d);
    d.accept();
  });
  panel.SetDocument(&doc);
  ASSERT_TRUE(panel.Click(ui::CandidatePanelGeometry(panel.rect(), 0).preview.center()));
  ASSERT_TRUE(opened);
}

QPushButton* Button(ui::CAssociaProfiloDlg& d, int id) { return qobject_cast<QPushButton*>(d.Control(id)); }

// A rename into a new library series moves the provisional drawing there, points its database
// entry at it and relinks every open piece on it; association is then no longer offered.
TEST_F(Model3dWindowTest, RenamedProvisionalProfileMovesItsDrawingAndRelinksTheOpenPieces) {
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "GENERAL", "ENABLE_LOAD3D_FROM_FOLDER", "1");
  Start();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  Model("bar_holes_mitre.stp", "first.stp");
  Model("bar_holes_mitre.stp", "second.step");
  ui::SetModel3dFolderChooser([&](const std::string&, const std::string&) { return models_.string() + "/"; });
  ASSERT_TRUE(Click(ui::ID_3D_FROM_FOLDER));
  ASSERT_EQ(Doc().BarCount(), 2);
  const std::string series = Doc().m_vBar[0]->profile->series, code = Doc().m_vBar[0]->profile->code;
  ASSERT_EQ(Doc().m_vBar[1]->profile->series + "/" + Doc().m_vBar[1]->profile->code, series + "/" + code);
  const fs::path dxf = platform::ToHostPath(Doc().settings.dxfFolder);
  const fs::path old = platform::ToHostPath(Doc().settings.dxfFolder + series + "\\" + code + ".DXF");
  ASSERT_TRUE(fs::exists(old));
  auto* panel = app_->MainFrame()->findChild<ui::CProfileCandidatePanel*>();
  ASSERT_NE(panel, nullptr);
  ui_->QueueAnswer(platform::IDYES);  // the new series is made
  bool associationOffered = true;
  OpenAssociation(Doc(), *panel, [&](ui::CAssociaProfiloDlg& d) {
    qobject_cast<QLineEdit*>(d.Control(ui::CAssociaProfiloDlg::kNewSeries))->setText("RENAMED");
    Button(d, ui::CAssociaProfiloDlg::kNewSeriesButton)->click();
    qobject_cast<QLineEdit*>(d.Control(ui::CAssociaProfiloDlg::kNewCode))->setText("FRAME 1");
    Button(d, ui::CAssociaProfiloDlg::kRename)->click();
    associationOffered = Button(d, ui::CAssociaProfiloDlg::kAssociate)->isEnabled();
  });
  EXPECT_FALSE(associationOffered);
  for (const QBar* bar : Doc().m_vBar) {
    EXPECT_EQ(bar->profile->series + "/" + bar->profile->code, "RENAMED/FRAME_1");
    EXPECT_EQ(fs::path(dynamic_cast<const profiles::QProfile*>(bar->profile)->dxfFilePath), dxf / "RENAMED" / "FRAME_1.DXF");
  }
  EXPECT_TRUE(fs::exists(dxf / "RENAMED" / "FRAME_1.DXF"));
  EXPECT_FALSE(fs::exists(old));
  platform::IniClearCache();
  bool entry = false;
  for (const auto& [group, length] : platform::IniSectionEntries((dxf / "I_DB.DAT").string(), "GENERAL"))
    for (const auto& [key, value] : platform::IniSectionEntries((dxf / "I_DB.DAT").string(), group))
      entry |= value == "RENAMED|FRAME_1|";
  EXPECT_TRUE(entry);
  EXPECT_TRUE(Doc().IsModified());
}

// Association with the library's copy of the same section: the piece takes the library drawing,
// its own drawing is kept as the library drawing's first shadow copy, rename is no longer offered.
TEST_F(Model3dWindowTest, AssociatedProvisionalProfileBecomesAShadowCopyOfTheLibraryDrawing) {
  Start();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "section.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  const fs::path own = dynamic_cast<const profiles::QProfile*>(Doc().m_currentBar->profile)->dxfFilePath;
  const fs::path library = fs::path(platform::ToHostPath(Doc().settings.dxfFolder)) / "LIBTEST";
  fs::create_directories(library);
  fs::copy_file(own, library / "SAME.DXF", fs::copy_options::overwrite_existing);
  auto* panel = app_->MainFrame()->findChild<ui::CProfileCandidatePanel*>();
  ASSERT_NE(panel, nullptr);
  bool renameOffered = true;
  OpenAssociation(Doc(), *panel, [&](ui::CAssociaProfiloDlg& d) {
    const auto items = d.SeriesTree()->findItems("LIBTEST", Qt::MatchFixedString | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    d.SeriesTree()->setCurrentItem(items.front());
    const auto codes = d.CodeList()->findItems("SAME.DXF", Qt::MatchFixedString);
    ASSERT_EQ(codes.size(), 1);
    d.CodeList()->setCurrentItem(codes.front());
    Button(d, ui::CAssociaProfiloDlg::kAssociate)->click();
    renameOffered = Button(d, ui::CAssociaProfiloDlg::kRename)->isEnabled();
  });
  EXPECT_FALSE(renameOffered);
  EXPECT_EQ(Doc().m_currentBar->profile->series + "/" + Doc().m_currentBar->profile->code, "LIBTEST/SAME");
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(library / "SAME._XF00"));
  EXPECT_TRUE(fs::exists(library / "SAME.DXF"));
}

// A database lock that another station left hours ago: the dialog says so and only compares.
TEST_F(Model3dWindowTest, AnAbandonedDatabaseLockLeavesTheAssociationDialogReadOnly) {
  Start();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "section.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  platform::IniWriteString(sections::IdentDbPlaces::FromRuntime().dxfFolder + "I_DB.LCK", "GENERAL", "CURRENT_USERPC",
                           "OTHER|PC7@2020-01-01_10:00:00.000");
  platform::IniClearCache();
  auto* panel = app_->MainFrame()->findChild<ui::CProfileCandidatePanel*>();
  ASSERT_NE(panel, nullptr);
  std::string title;
  bool changes = true;
  OpenAssociation(Doc(), *panel, [&](ui::CAssociaProfiloDlg& d) {
    title = d.windowTitle().toStdString();
    changes = Button(d, ui::CAssociaProfiloDlg::kRename)->isEnabled() ||
              Button(d, ui::CAssociaProfiloDlg::kAssociate)->isEnabled() ||
              Button(d, ui::CAssociaProfiloDlg::kNewSeriesButton)->isEnabled();
  });
  EXPECT_EQ(title, GetMessageText("IDS_SHOW_COMPARE_PROFILES"));
  EXPECT_FALSE(changes);
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_EQ(ui_->Boxes().back().text.rfind("OTHER @ PC7\n", 0), 0u) << ui_->Boxes().back().text;
}

// Another station registered on the imported piece's identification entry: the lock mark under
// the tree opens the list of the entry's stations, where the administrator takes the master rights.
TEST_F(Model3dWindowTest, StationsOfThePiecesEntryAreListedAndTheMasterRightsTaken) {
  Start();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  ui_->QueueFile(Model("bar_holes_mitre.stp", "section.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  const sections::IdentDbPlaces places = sections::IdentDbPlaces::FromRuntime();
  const std::string section = ui::ProfileLockSection(Doc(), places);
  ASSERT_FALSE(section.empty());
  const std::string lock = places.dxfFolder + "I_DB.LCK";
  platform::IniWriteString(lock, section, "OTHER|PC7", "2026-03-05_10:00:00.000");
  platform::IniWriteString(cpdata->IniPath, "GENERAL", "ADMIN_ACCESS_HASH", ui::AccessCode::NewHash("314159"));
  platform::IniClearCache();
  auto* panel = app_->MainFrame()->findChild<ui::CProfileCandidatePanel*>();
  ASSERT_NE(panel, nullptr);
  panel->Refresh(&Doc());
  ASSERT_EQ(panel->LockHolders(), 1);
  std::vector<std::string> rows;
  auto list = [&rows](QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
      rows.push_back(grid->item(r, 0)->text().toStdString() + " " + grid->item(r, 3)->text().toStdString());
  };
  bool masterOffered = false;
  WhenShown<ui::CDBDxfSectionManagement>([&](ui::CDBDxfSectionManagement& d) {
    list(d.Grid());
    masterOffered = d.MasterButton()->isEnabled();
    WhenShown<ui::CPassFunzioneDlg>([](ui::CPassFunzioneDlg& prompt) {
      prompt.Entry()->setText("314159");
      prompt.accept();
    });
    d.MasterButton()->click();
    list(d.Grid());
    masterOffered = masterOffered && !d.MasterButton()->isEnabled();
    d.reject();
  });
  ASSERT_TRUE(panel->Click(ui::CandidatePanelGeometry(panel->rect(), 0).lock.center()));
  std::string own;
  sections::GetUserPcId(&own);
  EXPECT_EQ(rows, (std::vector<std::string>{"OTHER master", own + " master", "OTHER "}));
  EXPECT_TRUE(masterOffered);
}

// Command 32903 over an opened model: a face picked on the solid becomes the lines of a drawing,
// framed by the profile's drawing, by four corner marks or by nothing; a name too long is refused
// and the dialog stays; the saved drawing becomes the piece's profile.
TEST_F(Model3dWindowTest, ProfileDrawingIsMadeFromAFacePickedOnTheSolid) {
  Start();
  ui_->QueueFile(Model("bar_holes_mitre.stp", "fromsolid.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_TRUE(Click(32903));
  ui::CCreateDXFFromSolid* dialog = ui::OpenDxfFromSolidDialog();
  ASSERT_NE(dialog, nullptr);
  const int frame = dialog->Chosen().count;
  EXPECT_GT(frame, 0);
  qobject_cast<QPushButton*>(dialog->Control(ui::CCreateDXFFromSolid::kSelectFace))->click();
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  ASSERT_TRUE(ClickTheModel());
  ASSERT_EQ(view3d::AppPickTargets().picked.ShapeType(), TopAbs_FACE);
  const int edges = dialog->Chosen().count - frame;
  EXPECT_GT(edges, 0);
  qobject_cast<QRadioButton*>(dialog->Control(ui::CCreateDXFFromSolid::kBoundaryMarks))->setChecked(true);
  EXPECT_EQ(dialog->Chosen().count, edges + 4);
  qobject_cast<QRadioButton*>(dialog->Control(ui::CCreateDXFFromSolid::kNoBoundary))->setChecked(true);
  EXPECT_EQ(dialog->Chosen().count, edges);
  // The edges along the bar are points of the drawing, which a reader drops.
  int drawn = 0;
  MEntity* e = dialog->Chosen().first;
  for (int i = 0; i < dialog->Chosen().count; ++i, e = e->next) drawn += std::hypot(e->x2 - e->x1, e->y2 - e->y1) > 1e-9;

  auto* series = qobject_cast<QLineEdit*>(dialog->Control(ui::CCreateDXFFromSolid::kSeries));
  auto* code = qobject_cast<QLineEdit*>(dialog->Control(ui::CCreateDXFFromSolid::kCode));
  series->setText("NINECHARS");
  code->setText("F1");
  EXPECT_FALSE(dialog->Save());
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_WRONG_SERIE_NAME"));
  ASSERT_EQ(ui::OpenDxfFromSolidDialog(), dialog);
  series->setText("SOLIDS");
  EXPECT_TRUE(dialog->Save());
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenDxfFromSolidDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  const fs::path saved = platform::ToHostPath(Doc().settings.dxfFolder + "SOLIDS\\F1.DXF");
  ASSERT_TRUE(fs::exists(saved));
  MEntitiesList read;
  tagRECT r{0, 0, 100, 100};
  ASSERT_NE(ReadDXF(saved.string().c_str(), nullptr, &r, &read, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 1), -1);
  EXPECT_EQ(read.count, drawn);
  EXPECT_EQ(Doc().m_currentBar->profile->series + "/" + Doc().m_currentBar->profile->code, "SOLIDS/F1");
}

// A section builder that carries the view's context shows its section wires in the 3D view.
TEST_F(Model3dWindowTest, SectionWiresOfADeveloperRunAreShownInTheView) {
  Start();
  const Handle(AIS_InteractiveContext)& context = view_->Scene().Context();
  ASSERT_FALSE(context.IsNull());
  AIS_ListOfInteractive before, after;
  context->DisplayedObjects(before);
  sections::CProfileSectionBuilder builder(context.get());
  sections::SectionShapeItem item;
  item.wire = BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(0, 50, 0), gp_Pnt(0, 50, 30), Standard_True).Wire();
  builder.sectionShapes.push_back(item);
  sections::ShowSectionShapes(builder);
  context->DisplayedObjects(after);
  EXPECT_EQ(after.Size(), before.Size() + 1);
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

template <class T>
T* Widget(QWidget* w) {
  return qobject_cast<T*>(w);
}

// Command 1286 on a piece without a solid: the profile definition dialog. Under machinings, or
// on a drawing of the identification tools, the orientation stays as it is; otherwise each turn
// is written to DPROFILE.INI and the profile read again. The glass side rewrites the drawing, and
// Cancel gives back both.
TEST_F(Model3dWindowTest, ProfileDefinitionTurnsTheDrawingAndCancelGivesItBack) {
  Start();
  ASSERT_FALSE(Doc().m_currentBar->cuts.empty());
  auto open = [this]() -> ui::CDefProDlg* {
    if (!Click(1286)) return nullptr;
    return app_->MainFrame()->findChild<ui::CDefProDlg*>();
  };
  auto cancel = [this](ui::CDefProDlg* dialog) {
    Widget<QPushButton>(dialog->Control(ui::CDefProDlg::kCancel))->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(app_->MainFrame()->findChild<ui::CDefProDlg*>(), nullptr);
  };
  ui::CDefProDlg* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_DEFPRO);
  EXPECT_TRUE(Widget<QLineEdit>(dialog->Control(ui::CDefProDlg::kAngle))->isReadOnly());
  EXPECT_FALSE(dialog->Control(ui::CDefProDlg::kRotate90)->isEnabled());
  // The tube's drawing carries reference systems made elsewhere: not this dialog's to rewrite.
  EXPECT_FALSE(dialog->Control(ui::CDefProDlg::kRotateGlass)->isEnabled());
  cancel(dialog);

  // The frame's drawing is one of the identification tools: it keeps its orientation.
  ASSERT_TRUE(app_->OpenDocumentFile((prog_ / "Ldt" / "JAMB.ldt").string()));
  QBar& bar = *Doc().m_currentBar;
  // The piece without its machinings for the rest of the test (the bar frees them at the end).
  std::vector<QCut*> cuts, cuts2;
  cuts.swap(bar.cuts);
  cuts2.swap(bar.cuts2);
  const fs::path frame = platform::ToHostPath(dynamic_cast<profiles::QProfile*>(bar.profile)->dxfFilePath);
  const std::string frameDrawing = ReadBytes(frame);
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Control(ui::CDefProDlg::kRotate90)->isEnabled());
  Widget<QPushButton>(dialog->Control(ui::CDefProDlg::kRotateGlass))->click();
  EXPECT_NE(ReadBytes(frame).find("Tornix_TAGGED"), std::string::npos);
  auto* rebuilt = dynamic_cast<profiles::QProfile*>(Doc().m_currentBar->profile);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->tagged && rebuilt->fromQvPro);
  cancel(dialog);
  EXPECT_EQ(ReadBytes(frame), frameDrawing);
  EXPECT_FALSE(fs::exists(fs::path(frame).replace_extension(".bak")));

  // A plain rectangle of 100 x 50 turns about its centre.
  const fs::path rect = platform::ToHostPath(Doc().settings.dxfFolder + "SAMPLE\\RECT100X50.DXF");
  fs::create_directories(rect.parent_path());
  fs::copy_file(fs::path(TORNIX_SOURCE_DIR) / "samples/pieces/DXF/SAMPLE/RECT100X50.DXF", rect,
                fs::copy_options::overwrite_existing);
  bar.SetProfile(ldt::Profiles().FromDxf(&bar, rect.string()));
  ASSERT_NE(bar.profile, nullptr);
  const std::string series = bar.profile->series, code = bar.profile->code;
  const std::string ini = profiles::FindDprofileIni(series, code);
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  Widget<QPushButton>(dialog->Control(ui::CDefProDlg::kRotate90))->click();
  EXPECT_NEAR(dialog->Angle(), 90, 1e-9);
  platform::IniClearCache();
  EXPECT_EQ(platform::IniReadString(ini, series, code, ""), "90 0 -25 25");
  rebuilt = dynamic_cast<profiles::QProfile*>(Doc().m_currentBar->profile);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NEAR(rebuilt->placementRotation, 90, 1e-9);
  EXPECT_NEAR(Doc().m_currentBar->width, 50, 1e-6);
  // The typed angle: its first nine characters count.
  auto* angle = Widget<QLineEdit>(dialog->Control(ui::CDefProDlg::kAngle));
  angle->setText("123.456789");
  dialog->OnReturn();
  EXPECT_EQ(angle->text().toStdString(), "123.46 ");
  EXPECT_NEAR(dialog->Angle(), 123.46, 1e-9);
  cancel(dialog);
  platform::IniClearCache();
  EXPECT_THAT(platform::IniReadString(ini, series, code, ""), ::testing::StartsWith("0 0 "));
  Doc().m_currentBar->cuts.swap(cuts);
  Doc().m_currentBar->cuts2.swap(cuts2);
}

// Command 1286 on an opened model: the resting orientation dialog. A half turn about W shows the
// section mirrored; a rotation recorded while the dialog is open is stored for later loads once
// the recording stops; the close box puts the piece back as it was.
TEST_F(Model3dWindowTest, RestingOrientationTurnsTheSolidAndStoresTheRecordedRotation) {
  Start();
  ui_->QueueFile(Model("bar_holes_mitre.stp", "resting.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  const double volume = Volume(import3d::BarSolid(*Doc().m_currentBar));
  ASSERT_TRUE(Click(1286));
  ui::CDefAppoggio3D* dialog = ui::OpenRestingOrientationDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_DEFPRO);
  Widget<QLineEdit>(dialog->Control(ui::CDefAppoggio3D::kStepW))->setText("180,0");
  Widget<QPushButton>(dialog->Control(ui::CDefAppoggio3D::kPlusW))->click();
  EXPECT_TRUE(fs::exists(dialog->TemporarySectionPath()));
  EXPECT_NEAR(Doc().m_currentBar->length, 1000, 1e-6);
  // Recording starts only before the first move.
  EXPECT_FALSE(dialog->Control(ui::CDefAppoggio3D::kRecord)->isEnabled());
  // An edge picked along +Y aligned with W (along -Y): the pick ends, the solid turns whole.
  Widget<QPushButton>(dialog->Control(ui::CDefAppoggio3D::kAlignW))->click();
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  view3d::AppPickTargets().picked = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0)).Edge();
  dialog->OnViewPick(6, 0);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_DEFPRO);
  EXPECT_NEAR(Volume(import3d::BarSolid(*Doc().m_currentBar)), volume, volume * 1e-9);
  EXPECT_NEAR(Doc().m_currentBar->length, 1000, 1e-6);
  dialog->Restore();
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenRestingOrientationDialog(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_NEAR(Volume(import3d::BarSolid(*Doc().m_currentBar)), volume, volume * 1e-9);

  ASSERT_TRUE(Click(1286));
  dialog = ui::OpenRestingOrientationDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->ToggleRecording();
  EXPECT_FALSE(dialog->Control(ui::CDefAppoggio3D::kApplyOnLoad)->isEnabled());
  Widget<QPushButton>(dialog->Control(ui::CDefAppoggio3D::kPlusX))->click();
  const size_t boxes = ui_->Boxes().size();
  EXPECT_FALSE(dialog->Commit());
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_RECORDING_ROTATION"));
  dialog->ToggleRecording();
  Widget<QCheckBox>(dialog->Control(ui::CDefAppoggio3D::kApplyOnLoad))->click();
  EXPECT_TRUE(dialog->Commit());
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenRestingOrientationDialog(), nullptr);
  platform::IniClearCache();
  const std::string ini = cpdata->IniPath;
  EXPECT_EQ(platform::IniReadString(ini, "INITIAL_ROT", "APPLY_ON_3DLOAD", ""), "1");
  // A quarter turn about X: Y goes to Z.
  const struct {
    const char* key;
    const char* value;
  } entries[] = {{"m11", "1.000000"}, {"m22", "0.000000"}, {"m23", "-1.000000"}, {"m32", "1.000000"}, {"m14", "0.000000"}};
  for (const auto& e : entries) EXPECT_EQ(platform::IniReadString(ini, "INITIAL_ROT", e.key, ""), e.value) << e.key;
  EXPECT_EQ(cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad, 1);
  cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad = 0;
}

// The section test dialog over an opened model: the algorithms and the axis analysis write their
// logs, a section taken along the bar is listed, the face scan lists its paths and a face's data,
// and the head and tail test reports the end faces.
TEST_F(Model3dWindowTest, SectionTestDialogRunsTheToolsOnTheOpenedModel) {
  Start();
  ui_->QueueFile(Model("bar_holes_mitre.stp", "tested.stp"));
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ui::CDialogTestDxfPos* dialog = ui::OpenSectionTestDialog(Doc(), view_, app_->MainFrame());
  ASSERT_EQ(ui::OpenedSectionTestDialog(), dialog);
  auto* slider = Widget<QSlider>(dialog->Control(ui::CDialogTestDxfPos::kSlider));
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 1000);
  for (const std::string& suffix : {std::string("_1.LOGDXF"), std::string(".LOGLOG")}) fs::remove(dialog->LogPath(suffix));
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kDxf))->click();
  EXPECT_TRUE(fs::exists(dialog->LogPath("_1.LOGDXF")));
  EXPECT_FALSE(Widget<QPlainTextEdit>(dialog->Control(ui::CDialogTestDxfPos::kResults))->toPlainText().isEmpty());
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kLog))->click();
  EXPECT_TRUE(fs::exists(dialog->LogPath(".LOGLOG")));

  Widget<QLineEdit>(dialog->Control(ui::CDialogTestDxfPos::kSliderEdit))->setText("500");
  EXPECT_EQ(dialog->SliderPosition(), 500);
  EXPECT_EQ(Widget<QLabel>(dialog->Control(ui::CDialogTestDxfPos::kPercent))->text().toStdString(), "50.0 %");
  EXPECT_EQ(dialog->Ruler().Size(), 18);
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kSnapshot))->click();
  ASSERT_EQ(dialog->Snapshots().size(), 1u);
  EXPECT_FALSE(dialog->Snapshots()[0]->displayed.IsEmpty());
  auto* snapshots = Widget<QListWidget>(dialog->Control(ui::CDialogTestDxfPos::kSnapshots));
  ASSERT_EQ(snapshots->count(), 1);
  EXPECT_EQ(snapshots->item(0)->text().toStdString(), "500");
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kClear))->click();
  EXPECT_TRUE(dialog->Snapshots().empty());
  EXPECT_EQ(snapshots->count(), 0);

  // The end cuts need the scan first.
  const size_t boxes = ui_->Boxes().size();
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kEndCuts))->click();
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, "MANCA RIFERIMENTO AL WIZARD!");
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kScanFaces))->click();
  auto* paths = Widget<QListWidget>(dialog->Control(ui::CDialogTestDxfPos::kPaths));
  ASSERT_GT(paths->count(), 0);
  EXPECT_THAT(Widget<QLabel>(dialog->Control(ui::CDialogTestDxfPos::kPathsText))->text().toStdString(),
              ::testing::StartsWith("Paths="));
  paths->setCurrentRow(0);
  auto* faces = Widget<QListWidget>(dialog->Control(ui::CDialogTestDxfPos::kFaces));
  ASSERT_GT(faces->count(), 0);
  EXPECT_THAT(Widget<QLabel>(dialog->Control(ui::CDialogTestDxfPos::kFacePath))->text().toStdString(),
              ::testing::StartsWith("Perc."));
  EXPECT_THAT(Widget<QLabel>(dialog->Control(ui::CDialogTestDxfPos::kFaceArea))->text().toStdString(),
              ::testing::HasSubstr(" mm^2"));
  // A second press on the bound face unbinds it and clears the marker.
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kBindToFace))->click();
  EXPECT_TRUE(view_->Overlay().DirectionArrow().IsNull());

  const size_t before = ui_->Boxes().size();
  Widget<QPushButton>(dialog->Control(ui::CDialogTestDxfPos::kTestHT1))->click();
  ASSERT_EQ(ui_->Boxes().size(), before + 2);
  EXPECT_THAT(ui_->Boxes()[before].text, ::testing::StartsWith("Simply_Projections. Test_1 on ( "));
  EXPECT_THAT(ui_->Boxes()[before + 1].text, ::testing::StartsWith("Head [ "));
  dialog->close();
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenedSectionTestDialog(), nullptr);
}

}  // namespace
}  // namespace model3d_window_test
