// The recognition commands from the real main window: the wizard on an opened model (search,
// references, Finish as one undo step, Cancel leaving the piece as it was), the scan recognition,
// and the parameters dialog writing the recognition INI as its loader reads it.
#include <gtest/gtest.h>

#include <AIS_InteractiveContext.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program_window.h"
#include "core/runtime_data.h"
#include "core/settings_tables.h"
#include "document/cam_doc.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "recognition/end_cuts.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_recognition_wizard/wizard_window_fixture.h"
#include "ui/main_frame.h"
#include "core/messages.h"
#include "ui/property_list.h"
#include "ui/recognition_params_dlg.h"
#include "ui/recognition_tools_dlg.h"
#include "ui/recognition_wizard.h"
#include "ui/recognition_wizard_found_view.h"
#include "ui/ribbon_availability.h"
#include "ui/ribbon_bar.h"
#include "ui/model3d_commands.h"
#include "ui/occ_control_view.h"
#include "ui/shell_document.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace {

namespace fs = std::filesystem;

class RecognitionWizardWindowTest : public wizard_test::WizardWindowFixture {
 protected:
  // The program on SASH with the model of a bar 1000 long with two holes of diameter 10 at
  // x = 100 and 300 of the placed bar.
  void StartOnModel() {
    app_ = Make(true);
    ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
    ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
    cpdata->CadImportSettings.AutomaticPieceRotation = 1;
    // The model's holes only: no complete cuts at the bar's ends.
    cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
    cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
    const fs::path model = root_ / "holes.stp";
    fs::copy_file(std::string(TORNIX_TEST_DATA) + "/import3d/bar_holes_mitre.stp", model,
                  fs::copy_options::overwrite_existing);
    ui_->QueueFile(model.string());
    ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
    ASSERT_EQ(Doc().BarCount(), 1);
    ASSERT_TRUE(Doc().m_currentBar->cuts.empty());
  }
  // The wizard opened on the model, its two holes found; null when it did not open.
  ui::CFeatureRecognitionWizard* OpenWithHolesFound() {
    StartOnModel();
    if (!Click(32895) || !ui::OpenedRecognitionWizard()) return nullptr;
    Press(ui::OpenedRecognitionWizard(), "HolesAuto");
    EXPECT_EQ(ui::OpenedRecognitionWizard()->Found().size(), 2u);
    return ui::OpenedRecognitionWizard();
  }
  std::vector<double> Xs() const {
    std::vector<double> xs;
    for (const QCut* c : app_->Document()->Doc()->m_currentBar->cuts) xs.push_back(c->position.start.offset);
    return xs;
  }
};

// Read back from the file, every key has the value the program holds.
void ExpectReadBack(const std::vector<std::pair<std::string, std::string>>& keys) {
  CTornixRuntimeData fresh("", "");
  ReadSettingTable(RecognitionSettingKeys(), fresh, cpdata->RecognitionIniPath);
  for (const auto& [section, key] : keys) {
    const SettingKey* row = FindSettingKey(RecognitionSettingKeys(), section, key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(SettingValueText(*row, fresh), SettingValueText(*row, *cpdata)) << section << " " << key;
  }
}

const QRLine* GuideNamed(const QBar& bar, const std::string& name) {
  for (const CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<const QRLine*>(o)->name == name) return static_cast<const QRLine*>(o);
  return nullptr;
}

}  // namespace

TEST_F(RecognitionWizardWindowTest, TheWizardFindsTheHolesAndFinishesWithTheirReferences) {
  StartOnModel();
  const size_t undo = Doc().UndoDepth();
  std::string bytes;
  ASSERT_TRUE(ldt::EncodeLDT(*Doc().m_currentBar, bytes));
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos(), QPoint(300, 200));  // no stored place
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_WIZ_RECOG);
  EXPECT_FALSE(Click(32895)) << "one wizard at a time";
  Press(w, "HolesAuto");
  ASSERT_EQ(w->Found().size(), 2u);
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty()) << "nothing is in the piece before Finish";
  Press(w, "Next");
  auto* grid = w->findChild<QTableWidget*>("Results");
  ASSERT_EQ(grid->rowCount(), 2);
  // The hole at 100 from the start, the one at 300 from the end.
  using W = ui::CFeatureRecognitionWizard;
  int at100 = grid->item(0, W::kColX)->text().toDouble() < 200 ? 0 : 1;
  qobject_cast<QComboBox*>(grid->cellWidget(at100, W::kColRef))->setCurrentIndex(W::kMin);
  qobject_cast<QComboBox*>(grid->cellWidget(1 - at100, W::kColRef))->setCurrentIndex(W::kMax);
  w->move(340, 260);
  Press(w, "Finish");
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenedRecognitionWizard(), nullptr);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  const QBar& bar = *Doc().m_currentBar;
  ASSERT_EQ(bar.cuts.size(), 2u);
  EXPECT_TRUE(bar.cuts2.empty());
  const QRLine* min = GuideNamed(bar, "RECOG_REF_MIN");
  const QRLine* max = GuideNamed(bar, "RECOG_REF_MAX");
  ASSERT_TRUE(min && max);
  EXPECT_NEAR(max->position.start.offset, 1000, 1e-6);
  std::vector<double> xs = Xs();
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], -700, 1e-3);  // 300 measured from the end of the bar
  EXPECT_NEAR(xs[1], 100, 1e-3);
  for (const QCut* c : bar.cuts) EXPECT_TRUE(c->position.start.GetReference() == min || c->position.start.GetReference() == max);
  // The place the user gave the window is kept.
  EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "DLGPOS_FEATURERECOGNITION", "HORIZ_POS", 0), 340);
  EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "DLGPOS_FEATURERECOGNITION", "VERT_POS", 0), 260);
  // One undo step takes it all back.
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  Doc().Undo(true);
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty());
  std::string undone;
  ASSERT_TRUE(ldt::EncodeLDT(*Doc().m_currentBar, undone));
  EXPECT_TRUE(undone == bytes) << "the guides went with the machinings";
}

TEST_F(RecognitionWizardWindowTest, CancelLeavesThePieceAsItWas) {
  StartOnModel();
  const QBar& bar = *Doc().m_currentBar;
  const size_t undo = Doc().UndoDepth(), objects = bar.objects.size();
  const bool modified = Doc().IsModified();
  std::string bytes;
  ASSERT_TRUE(ldt::EncodeLDT(bar, bytes));
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  w->Run().options.recog.AutoRecogAutoHoles = 1;  // the classic pipeline's hole step
  Press(w, "AutoRecognition");
  EXPECT_EQ(w->Found().size(), 2u);
  Press(w, "Next");
  // What is done to the results before Cancel goes with them.
  auto* grid = w->findChild<QTableWidget*>("Results");
  grid->selectRow(0);
  Press(w, "Reverse");
  qobject_cast<QComboBox*>(grid->cellWidget(1, ui::CFeatureRecognitionWizard::kColRef))->setCurrentIndex(ui::CFeatureRecognitionWizard::kMax);
  // Escape does not close the wizard.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &esc);
  EXPECT_EQ(ui::OpenedRecognitionWizard(), w);
  Press(w, "Cancel");
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenedRecognitionWizard(), nullptr);
  EXPECT_TRUE(bar.cuts.empty());
  EXPECT_TRUE(bar.cuts2.empty());
  EXPECT_EQ(bar.objects.size(), objects);
  EXPECT_EQ(Doc().UndoDepth(), undo);
  EXPECT_EQ(Doc().IsModified(), modified);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(Doc().m_selection.empty());
  EXPECT_EQ(Doc().m_pSelectedObject, nullptr) << "no pointer to a machining that went";
  std::string after;
  ASSERT_TRUE(ldt::EncodeLDT(bar, after));
  EXPECT_TRUE(after == bytes) << "the piece's file is what it was";
  // A window the user did not move leaves no place behind.
  EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "DLGPOS_FEATURERECOGNITION", "HORIZ_POS", -1), -1);
}

TEST_F(RecognitionWizardWindowTest, APieceThatLeftTheDocumentIsNotTouched) {
  StartOnModel();
  QBar* bar = Doc().m_currentBar;
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  Press(w, "HolesAuto");
  ASSERT_EQ(bar->cuts2.size(), 2u);
  // The piece goes while the wizard is open (kept alive here to look at it).
  auto& bars = Doc().m_vBar;
  bars.erase(std::find(bars.begin(), bars.end(), bar));
  Press(w, "Next");
  Press(w, "Finish");
  EXPECT_TRUE(bar->cuts.empty());
  EXPECT_EQ(bar->cuts2.size(), 2u);
  bars.insert(bars.begin(), bar);
}

TEST_F(RecognitionWizardWindowTest, TheScanRecognitionFindsTheHolesOfTheModel) {
  StartOnModel();
  ASSERT_TRUE(Click(32896));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  std::vector<double> xs = Xs();
  ASSERT_EQ(xs.size(), 2u);
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 100, 1e-3);
  EXPECT_NEAR(xs[1], 300, 1e-3);
  for (const QCut* c : Doc().m_currentBar->cuts) EXPECT_NEAR((*c->Lav.params)[0].value, 10, 1e-6);
}

TEST_F(RecognitionWizardWindowTest, TheParametersDialogWritesWhatTheLoaderReads) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  const CadImportSettingsData before = cpdata->CadImportSettings;
  // Every control away from its value, a fractional cut step; first a negative step, refused.
  bool refused = false;
  auto drive = [&](const char* step, bool ok) {
    auto* dlg = qobject_cast<ui::CFeatRecogParamsDlg2*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    for (QCheckBox* c : dlg->findChildren<QCheckBox*>()) c->setChecked(!c->isChecked());
    dlg->findChild<QComboBox*>("DEFAULT_OPEN_SIDE")->setCurrentIndex(0);
    dlg->findChild<QComboBox*>("SECONDARY_OPEN_SIDE")->setCurrentIndex(1);
    dlg->findChild<QRadioButton*>(before.MachiningDirectionCapability == 4 ? "Axes3" : "Axes4")->setChecked(true);
    dlg->findChild<QRadioButton*>(before.PreferUpperSemisphere ? "TO_CENTER" : "FROM_UPPER")->setChecked(true);
    dlg->findChild<QLineEdit*>("CUSTOM_CUT_STEP")->setText(step);
    dlg->findChild<QPushButton*>("OK")->click();
    if (!ok) {
      refused = dlg->isVisible();
      dlg->findChild<QPushButton*>("Cancel")->click();
    }
  };
  QTimer::singleShot(0, [&] { drive("-1", false); });
  ASSERT_TRUE(Click(32977));
  EXPECT_TRUE(refused);
  EXPECT_EQ(cpdata->CadImportSettings.AutoRecogMidPieceFeatures, before.AutoRecogMidPieceFeatures) << "nothing stored";
  QTimer::singleShot(0, [&] { drive("12.5", true); });
  ASSERT_TRUE(Click(32977));
  const CadImportSettingsData& after = cpdata->CadImportSettings;
  EXPECT_NE(after.AutoRecogMidPieceFeatures, before.AutoRecogMidPieceFeatures);
  EXPECT_NE(after.MachiningDirectionCapability, before.MachiningDirectionCapability);
  EXPECT_EQ(after.CompleteCutSecondaryOpenSide, 2);
  EXPECT_DOUBLE_EQ(after.CutDataCustomCutStep, 12.5);
  ExpectReadBack(ui::CFeatRecogParamsDlg2::Keys());
}

TEST_F(RecognitionWizardWindowTest, TheParameterGridStoresWhatWasTypedAndKeepsWhatWasNot) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  // Inches on screen: 3 mm shows as 0.11811 in, which read back would be 2.999994 mm.
  cpdata->Units = 1;
  CadImportSettingsData& s = cpdata->CadImportSettings;
  s.MinDiam = 3.0;
  s.MaxDiam = 100.0;
  s.CompleteCutSafeDistance = 5.0;
  const double blindAdd = s.ManualBlindHoleAddDepth;
  const size_t boxes = ui_->Boxes().size();
  // A row's value typed into its in-place editor, kept when another row is taken.
  auto type = [](ui::CPropertyListCtrl& grid, const std::string& name, int nth, const char* text) {
    const auto rows = grid.findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_GT(rows.size(), nth) << name;
    grid.setCurrentItem(rows[nth]);
    auto* edit = qobject_cast<QLineEdit*>(grid.InPlaceControl());
    ASSERT_NE(edit, nullptr) << name;
    EXPECT_EQ(edit->selectedText(), edit->text()) << "opened with the whole text selected";
    edit->setText(text);
    grid.setCurrentItem(grid.topLevelItem(0));
  };
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogParamsDlg2*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    ui::CPropertyListCtrl& grid = dlg->Grid();
    ASSERT_EQ(grid.topLevelItemCount(), 9);
    EXPECT_TRUE(grid.topLevelItem(0)->isExpanded());
    EXPECT_EQ(grid.topLevelItem(0)->child(0)->text(1), "0.11811 in");
    type(grid, GetMessageText("IDS_MAX_DIAM"), 0, "2 in");
    // The complete cuts' safe distance is the third "IDS_SAFE_DIST" row.
    type(grid, GetMessageText("IDS_SAFE_DIST"), 3, "0.01 in");
    dlg->findChild<QPushButton*>("OK")->click();
  });
  ASSERT_TRUE(Click(32977));
  EXPECT_DOUBLE_EQ(s.MinDiam, 3.0) << "a value not typed keeps its millimetres";
  EXPECT_DOUBLE_EQ(s.MaxDiam, 50.8);
  EXPECT_DOUBLE_EQ(s.ManualBlindHoleAddDepth, blindAdd);
  // Under the minimum the safe distance becomes 3 mm, and the user is told.
  EXPECT_DOUBLE_EQ(s.CompleteCutSafeDistance, 3.0);
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_CUT_SAFE_DIST_SET_TO_MINSAFEVALUE"));
  // Read back from the file, as the program reads it at start.
  CTornixRuntimeData fresh("", "");
  ReadSettingTable(RecognitionSettingKeys(), fresh, cpdata->RecognitionIniPath);
  EXPECT_DOUBLE_EQ(fresh.CadImportSettings.MinDiam, 3.0);
  EXPECT_DOUBLE_EQ(fresh.CadImportSettings.MaxDiam, 50.8);
  EXPECT_DOUBLE_EQ(fresh.CadImportSettings.CompleteCutSafeDistance, 3.0);
}

TEST_F(RecognitionWizardWindowTest, TheToolTableWritesTheToolListOfTheRecognition) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  const ToolArray& tools = Doc().m_tools;
  std::vector<std::string> listed;
  int taps = 0;
  for (const auto& t : tools) {
    if (t->kind == 1 || (t->kind == 0 && platform::IniReadString(cpdata->RecognitionIniPath, "TOOLSDATA_" + cpdata->MachineName, t->name, "").empty()))
      listed.push_back(t->name);
    taps += t->kind == 4;
  }
  ASSERT_GE(listed.size(), 2u) << "the sample machine has mills or drill bits";
  // A list an older version kept in the program INI moves into the recognition INI.
  platform::IniWriteString(cpdata->RecognitionIniPath, "TOOLS", "LIST", "");
  platform::IniWriteString(cpdata->IniPath, "TOOLS_" + cpdata->MachineName, "LIST", listed[0] + ";");
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogTools*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* selected = dlg->findChild<QListWidget*>("Selected");
    auto* available = dlg->findChild<QListWidget*>("Available");
    ASSERT_EQ(selected->count(), 1);
    EXPECT_EQ(selected->item(0)->text().toStdString(), listed[0]);
    EXPECT_EQ(available->count() + selected->count(), static_cast<int>(listed.size()));
    EXPECT_EQ(dlg->findChild<QTableWidget*>("Taps")->rowCount() >= taps, true);
    available->setCurrentRow(0);
    const std::string moved = available->item(0)->text().toStdString();
    // The tool chosen in a list is shown in the preview and named beside it.
    ASSERT_NE(dlg->PreviewTool(), nullptr);
    EXPECT_EQ(dlg->PreviewTool()->name, moved);
    EXPECT_TRUE(dlg->Description().contains(QString::fromStdString("[  " + moved + "  ]"))) << dlg->Description().toStdString();
    EXPECT_GT(dlg->findChild<ui::COCCControlView*>("OCC_TOOL")->ExtraCount(), 0) << "the tool's pieces are shown";
    Press(dlg, "ToSelected");
    EXPECT_EQ(dlg->PreviewTool(), nullptr);
    EXPECT_TRUE(dlg->Description().isEmpty());
    EXPECT_EQ(dlg->ToolListText(), ";" + listed[0] + ";" + moved + ";");
    dlg->findChild<QPushButton*>("OK")->click();
  });
  ASSERT_TRUE(Click(32976));
  const std::string list = platform::IniReadString(cpdata->RecognitionIniPath, "TOOLS", "LIST", "");
  EXPECT_EQ(list.rfind(";" + listed[0] + ";", 0), 0u) << list;
  EXPECT_EQ(cpdata->CadImportSettings.RecognitionToolList, list);
  EXPECT_EQ(platform::IniReadString(cpdata->IniPath, "TOOLS_" + cpdata->MachineName, "LIST", "gone"), "");
}

namespace {

// The cylindrical faces of the solid whose axis passes at x along the bar.
std::vector<TopoDS_Face> HoleFacesAt(const TopTools_IndexedMapOfShape& faces, double x) {
  std::vector<TopoDS_Face> found;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& f = TopoDS::Face(faces(i));
    BRepAdaptor_Surface s(f);
    if (s.GetType() == GeomAbs_Cylinder && std::fabs(s.Cylinder().Location().X() - x) < 0.5) found.push_back(f);
  }
  return found;
}

}  // namespace

TEST_F(RecognitionWizardWindowTest, AFacePickedOnTheFirstPageBecomesAHole) {
  StartOnModel();
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  const std::vector<TopoDS_Face> holes[] = {HoleFacesAt(w->Run().faces, 100), HoleFacesAt(w->Run().faces, 300)};
  ASSERT_FALSE(holes[0].empty() || holes[1].empty());
  const std::vector<TopoDS_Face>& hole = holes[0];
  // A through hole, then a blind hole: each pick makes the hole of the face picked and ends the
  // pick.
  const ui::CFeatureRecognitionWizard::PageMode modes[] = {ui::CFeatureRecognitionWizard::kPickThroughHoles,
                                                           ui::CFeatureRecognitionWizard::kPickBlindHoles};
  const char* buttons[] = {"ManHole", "BlindManHole"};
  for (int i = 0; i < 2; ++i) {
    Press(w, buttons[i]);
    EXPECT_EQ(w->Mode(), modes[i]);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
    w->PressNext();
    EXPECT_EQ(w->Page(), ui::CFeatureRecognitionWizard::kSearchPage) << "no next page while picking";
    PickShape(holes[i][0], 4);
    EXPECT_EQ(w->Mode(), ui::CFeatureRecognitionWizard::kIdle);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_WIZ_RECOG);
  }
  ASSERT_EQ(w->Found().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(w->Found()[i]->position.start.offset, i == 0 ? 100 : 300, 1e-3);
    EXPECT_NEAR((*w->Found()[i]->Lav.params)[0].value, 10, 1e-6);
  }
  // A pick of anything but a face ends the pick with nothing made.
  Press(w, "ManHole");
  PickShape(TopExp_Explorer(hole[0], TopAbs_EDGE).Current(), 6);
  EXPECT_EQ(w->Mode(), ui::CFeatureRecognitionWizard::kIdle);
  EXPECT_EQ(w->Found().size(), 2u);
  // Escape ends a pick too.
  Press(w, "ManHole");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &esc);
  EXPECT_EQ(w->Mode(), ui::CFeatureRecognitionWizard::kIdle);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_WIZ_RECOG);
  Press(w, "Cancel");
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty());
}

TEST_F(RecognitionWizardWindowTest, ResultsAreKeptOrTurnedToTheOtherSide) {
  ui::CFeatureRecognitionWizard* w = OpenWithHolesFound();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Found().size(), 2u);
  Press(w, "Next");
  auto* grid = w->findChild<QTableWidget*>("Results");
  // Nothing selected: Reverse does nothing.
  const double alpha = w->Found()[0]->alpha;
  Press(w, "Reverse");
  EXPECT_EQ(w->Found()[0]->alpha, alpha);
  grid->selectRow(0);
  QCut* first = w->Found()[0];
  const int b = ui::CFeatureRecognitionWizard::kColB;
  const std::string row0 = grid->item(0, b)->text().toStdString();
  Press(w, "Reverse");
  EXPECT_NEAR(std::fmod(first->alpha - alpha + 360, 360), 180, 1e-9) << "turned to the opposite side";
  EXPECT_NE(grid->item(0, b)->text().toStdString(), row0) << "the grid shows the turned machining";
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  // Ctrl+R turns it back; Delete on the second row drops that one.
  QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
  QApplication::sendEvent(w, &ctrlR);
  EXPECT_NEAR(first->alpha, alpha, 1e-9);
  grid->clearSelection();
  grid->selectRow(1);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(w, &del);
  ASSERT_EQ(w->Found().size(), 1u);
  ASSERT_EQ(w->Found()[0], first);
  grid->clearSelection();
  grid->selectRow(0);
  Press(w, "LeaveSelected");
  ASSERT_EQ(w->Found().size(), 1u);
  EXPECT_EQ(w->Found()[0], first);
  EXPECT_EQ(grid->rowCount(), 1);
  Press(w, "Finish");
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), 1u);
  EXPECT_EQ(Doc().m_currentBar->cuts[0], first);
}

// Rows selected select their machinings in the document and the view shows them red; a pick
// of the view, or the document's own selection, selects the rows.
TEST_F(RecognitionWizardWindowTest, TheResultRowsAndTheDocumentSelectionGoTogether) {
  ui::CFeatureRecognitionWizard* w = OpenWithHolesFound();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Found().size(), 2u);
  const std::vector<QCut*> found = w->Found();
  const ui::WizardFoundView& shown = w->FoundView();
  const Handle(AIS_InteractiveContext)& context = view_->Scene().Context();
  for (QCut* c : found) {
    ASSERT_FALSE(shown.PresentationOf(c).IsNull());
    EXPECT_TRUE(context->IsDisplayed(shown.PresentationOf(c))) << "the view shows what was found";
  }
  Press(w, "Next");
  auto* grid = w->findChild<QTableWidget*>("Results");
  auto selectedRows = [grid] {
    std::vector<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  auto red = [&](const QCut* c) {
    Quantity_Color colour;
    shown.PresentationOf(c)->Color(colour);
    return colour.IsEqual(view3d::MachiningColour(*c, view3d::kDrawHighlighted, false));
  };
  const std::vector<CyberSpace*> none, first{found[0]}, second{found[1]}, both{found[0], found[1]};

  // Rows to the document, in list order.
  grid->selectRow(1);
  EXPECT_EQ(Doc().m_selection, second);
  EXPECT_EQ(Doc().m_pSelectedObject, found[1]);
  EXPECT_TRUE(red(found[1]));
  EXPECT_FALSE(red(found[0]));
  grid->selectAll();
  EXPECT_EQ(Doc().m_selection, both);
  EXPECT_TRUE(red(found[0]) && red(found[1]));

  // A click on a found machining in the view selects its row alone; a click on nothing none.
  view_->OnZoomAll();
  QApplication::processEvents();
  Bnd_Box box;
  BRepBndLib::Add(shown.PresentationOf(found[0])->Shape(), box);
  const gp_Pnt centre = (box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2;
  Standard_Integer x = 0, y = 0;
  view_->View()->Convert(centre.X(), centre.Y(), centre.Z(), x, y);
  ASSERT_TRUE(view_->Modes().Click(view_->View(), x, y, false, false));
  EXPECT_EQ(selectedRows(), std::vector<int>{0});
  EXPECT_EQ(Doc().m_selection, first);
  EXPECT_TRUE(red(found[0]));
  EXPECT_FALSE(red(found[1]));
  view_->Modes().Click(view_->View(), 1, 1, false, false);
  EXPECT_TRUE(selectedRows().empty());
  EXPECT_EQ(Doc().m_selection, none);
  EXPECT_FALSE(red(found[0]));

  // The document's selection, changed elsewhere, selects the rows; emptied, it clears them.
  Doc().m_selection = second;
  Doc().UpdateAllViewsEx(nullptr, 1, found[1]->id);
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
  EXPECT_TRUE(red(found[1]));
  Doc().m_selection.clear();
  Doc().UpdateAllViewsEx(nullptr, document::kHintSelectionEmpty);
  EXPECT_TRUE(selectedRows().empty());
  EXPECT_FALSE(red(found[1]));

  // A machining turned over is shown turned: its presentation is built again.
  grid->selectRow(0);
  const Handle(AIS_Shape) before = shown.PresentationOf(found[0]);
  Press(w, "Reverse");
  EXPECT_NE(shown.PresentationOf(found[0]), before);
  EXPECT_TRUE(red(found[0])) << "still selected";

  // Off the results page, the found machinings leave the document's selection.
  Press(w, "Back");
  EXPECT_EQ(Doc().m_selection, none);
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
  // Closed, the wizard leaves nothing of its own in the view.
  std::vector<Handle(AIS_Shape)> presentations;
  for (QCut* c : found) presentations.push_back(shown.PresentationOf(c));
  Press(w, "Cancel");
  QApplication::processEvents();
  for (const Handle(AIS_Shape)& p : presentations) EXPECT_FALSE(context->IsDisplayed(p));
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &e);
}

TEST_F(RecognitionWizardWindowTest, TheFirstPageJoinsTheDrillingsFoundAndStepsBackAndForth) {
  StartOnModel();
  const QBar& bar = *Doc().m_currentBar;
  const size_t undo = Doc().UndoDepth();
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  auto xs = [&] {
    std::vector<double> found;
    for (const QCut* c : w->Found()) found.push_back(std::round(c->position.start.offset));
    std::sort(found.begin(), found.end());
    return found;
  };
  Press(w, "HolesAuto");
  ASSERT_EQ(xs(), (std::vector<double>{100, 300}));
  // U: the two holes side by side become one slot, among the found machinings only.
  SendKey(w, Qt::Key_U);
  ASSERT_EQ(w->Found().size(), 1u);
  EXPECT_EQ(w->Found()[0]->Lav.kind, 3);
  EXPECT_NEAR(w->Found()[0]->position.start.offset, 200, 1e-3);
  EXPECT_TRUE(bar.cuts.empty());
  EXPECT_EQ(Doc().UndoDepth(), undo) << "the wizard's steps are not the document's";
  // Ctrl+Z gives the holes back, Ctrl+Y the slot; before the search there was nothing, and
  // there is no step before that.
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(xs(), (std::vector<double>{100, 300}));
  SendKey(w, Qt::Key_Y, Qt::ControlModifier);
  ASSERT_EQ(w->Found().size(), 1u);
  EXPECT_EQ(w->Found()[0]->Lav.kind, 3);
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(w->Found().empty());
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(w->Found().empty());
  SendKey(w, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(xs(), (std::vector<double>{100, 300}));
  // One drilling left (a row deleted on the results page, a step of its own): U joins nothing.
  Press(w, "Next");
  auto* grid = w->findChild<QTableWidget*>("Results");
  grid->selectRow(1);
  Press(w, "Delete");
  Press(w, "Back");
  SendKey(w, Qt::Key_U);
  ASSERT_EQ(w->Found().size(), 1u);
  EXPECT_EQ(w->Found()[0]->Lav.kind, 1);
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(xs(), (std::vector<double>{100, 300}));
  // Joined again, the slot goes into the piece at Finish, in one undo step.
  SendKey(w, Qt::Key_U);
  Press(w, "Next");
  Press(w, "Finish");
  ASSERT_EQ(bar.cuts.size(), 1u);
  EXPECT_EQ(bar.cuts[0]->Lav.kind, 3);
  EXPECT_TRUE(bar.cuts2.empty());
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
}

TEST_F(RecognitionWizardWindowTest, TheResultsGridShowsEachMachiningInItsColumns) {
  StartOnModel();
  using W = ui::CFeatureRecognitionWizard;
  Doc().settings.enableC = 0;  // the machine has no C angle: its column stays empty
  ASSERT_TRUE(Click(32895));
  W* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  Press(w, "HolesAuto");
  ASSERT_EQ(w->Found().size(), 2u);
  Press(w, "Next");
  auto* grid = w->findChild<QTableWidget*>("Results");
  ASSERT_EQ(grid->columnCount(), 12);
  std::vector<std::string> headers;
  for (int c = 0; c < grid->columnCount(); ++c) headers.push_back(grid->horizontalHeaderItem(c)->text().toStdString());
  EXPECT_EQ(headers, (std::vector<std::string>{"", "", GetMessageText("IDS_UTENSILE").substr(0, 4), "V1", "X", "W", "H", "B",
                                               "", "Prof", GetMessageText("IDS_STEP").substr(0, 4), GetMessageText("IDS_REF")}));
  auto row = [&](int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < W::kColRef; ++c) cells.push_back(grid->item(r, c)->text().toStdString());
    return cells;
  };
  // The hole at 100 of diameter 10, 64 from the start of its drilling to its end, B 90, with
  // its tool; no C.
  const int at100 = w->Found()[0]->position.start.offset < 200 ? 0 : 1;
  const std::string degrees = QString::fromLatin1("\xB0").toStdString();
  EXPECT_EQ(row(at100), (std::vector<std::string>{std::to_string(at100 + 1), "F01", "D10", "10.00", "100.00", "0.00", "50.00",
                                                  "   90" + degrees, "", "64.00", ""}));
  EXPECT_EQ(grid->item(1 - at100, W::kColX)->text(), "300.00");
  EXPECT_EQ(grid->item(at100, W::kColX)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  // The guide position starts at the middle of the bar, to be typed once a row takes X.
  auto* guide = w->findChild<QLineEdit*>("GuidePosition");
  EXPECT_EQ(guide->text(), "500.000000");
  EXPECT_FALSE(guide->isEnabled());
  qobject_cast<QComboBox*>(grid->cellWidget(0, W::kColRef))->setCurrentIndex(W::kAtX);
  EXPECT_TRUE(guide->isEnabled());
  // Shown again: lengths in inches when the program works in inches, C when the machine has it.
  Doc().settings.unit = 1;
  Doc().settings.enableC = 1;
  Press(w, "Back");
  Press(w, "Next");
  EXPECT_EQ(grid->item(at100, W::kColX)->text(), "3.9370");
  EXPECT_EQ(grid->horizontalHeaderItem(W::kColC)->text(), "C");
  EXPECT_EQ(grid->item(at100, W::kColC)->text().toStdString(), "    0" + degrees);
  Press(w, "Cancel");
}

TEST_F(RecognitionWizardWindowTest, MachineWarningsAreToldOncePerDocument) {
  StartOnModel();
  cpdata->MachineDescription.CutModuleCutMode = 0;  // no cut module
  const std::string told = GetMessageText("IDS_CUT_MODULE_NOT_AVAILABLE");
  auto boxesTelling = [&] {
    int n = 0;
    for (const auto& b : ui_->Boxes()) n += b.text.find(told) != std::string::npos;
    return n;
  };
  // Two wizards on the same document: the first tells it, the second not; nor does the
  // document's own recognition afterwards.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Click(32895));
    ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
    ASSERT_NE(w, nullptr);
    w->Run().options.recog.AutoRecogCompleteCutModuleCuts = 1;
    Press(w, "AutoRecognition");
    EXPECT_EQ(boxesTelling(), 1) << "round " << round;
    Press(w, "Cancel");
  }
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 1;
  ASSERT_TRUE(Click(32896));
  EXPECT_EQ(boxesTelling(), 1);
}

TEST_F(RecognitionWizardWindowTest, TheCompleteCutSearchNeedsABladeAndEndsWithItsStatus) {
  StartOnModel();
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  const size_t boxes = ui_->Boxes().size();
  auto* status = w->findChild<QLabel*>("Status");
  auto* progress = w->findChild<QProgressBar*>("Progress");
  Press(w, "CompleteCuts");
  EXPECT_EQ(w->Mode(), ui::CFeatureRecognitionWizard::kIdle);
  if (!recognition::FirstBladeTool(w->Run())) {
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_BLADE_TOOL_NOT_FOUND"));
    EXPECT_TRUE(w->Found().empty());
  } else {
    EXPECT_EQ(status->text().toStdString(), GetMessageText("IDS_RICERCA_TERMINATA"));
    EXPECT_EQ(progress->value(), 40);
    // The mitred end gives its blade cut.
    EXPECT_FALSE(w->Found().empty());
  }
  Press(w, "Cancel");
}

TEST_F(RecognitionWizardWindowTest, TheOlderParametersDialogOpensFromTheFirstPage) {
  StartOnModel();
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  CadImportSettingsData& s = cpdata->CadImportSettings;
  const CadImportSettingsData before = s;
  s.CompleteCutSecondaryOpenSide = 3;  // "none" has no item in this dialog
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogParamsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    opened = true;
    auto* list = dlg->findChild<QListWidget*>("Strategies");
    ASSERT_EQ(list->count(), 6);
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setCheckState(list->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    auto* secondary = dlg->findChild<QComboBox*>("SECONDARY_OPEN_SIDE");
    EXPECT_EQ(secondary->currentIndex(), -1);
    dlg->findChild<QComboBox*>("DEFAULT_OPEN_SIDE")->setCurrentIndex(2);
    EXPECT_FALSE(secondary->isEnabled());
    dlg->findChild<QCheckBox*>("CLEAN_BEFORE_AUTO_RECOG")->setChecked(!before.AutoRecogCleanBeforeAutoRecog);
    dlg->findChild<QPushButton*>("OK")->click();
  });
  Press(w, "RecogParams");
  ASSERT_TRUE(opened);
  EXPECT_NE(s.AutoRecogFeatureInSup, before.AutoRecogFeatureInSup);
  EXPECT_NE(s.AutoRecogNotching, before.AutoRecogNotching);
  EXPECT_EQ(s.CompleteCutDefaultOpenSide, 2);
  EXPECT_EQ(s.CompleteCutSecondaryOpenSide, 3) << "a side the dialog cannot show is kept";
  EXPECT_EQ(w->Run().options.recog.AutoRecogFeatureInSup, s.AutoRecogFeatureInSup) << "the wizard's searches use it";
  ExpectReadBack(ui::CFeatRecogParamsDlg::Keys());
  Press(w, "Cancel");
}

TEST_F(RecognitionWizardWindowTest, TheCountersinkReportListsTheConesToAlign) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  // Two countersinks of 90 degrees, a cone 6 long from diameter 20 to 8: one with the stored
  // cone of the tool, one with a cone stored apart from it.
  auto sink = [](const char* name) {
    auto t = std::make_unique<QUtensile>();
    t->name = name;
    t->kind = 2;
    for (auto [d, l] : {std::pair{8.0, 5.0}, {20.0, 6.0}, {10.0, 30.0}, {12.0, 40.0}}) t->AddSection(d, l, QUtensile::kCutting);
    return t;
  };
  ToolArray& tools = Doc().m_tools;
  tools.push_back(sink("SINK_SAME"));
  tools.push_back(sink("SINK_APART"));
  const std::string section = "TOOLSDATA_" + cpdata->MachineName;
  platform::IniWriteString(cpdata->RecognitionIniPath, section, "SINK_SAME", "1 90.00 0 6.00 8.00");
  platform::IniWriteString(cpdata->RecognitionIniPath, section, "SINK_APART", "1 90.00 0 4.00 0.00");
  std::vector<std::string> shown;
  ui::CFeatRecogTools::SetReportViewer([&](const std::string& path) { shown.push_back(path); });
  std::string report;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogTools*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* grid = dlg->findChild<QTableWidget*>("Sinks");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), "SINK_APART");
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(255, 255, 50));  // to be aligned
    EXPECT_EQ(grid->item(0, 1)->foreground().color(), QColor(85, 180, 130));  // aligned
    EXPECT_EQ(grid->item(1, 3)->text(), "90");
    grid->cellClicked(1, 1);
    EXPECT_EQ(dlg->findChild<QLabel*>("SinkStatus")->text().toStdString(),
              "[ SINK_APART ] " + GetMessageText("IDS_SINK_TOBEALIGNED"));
    Press(dlg, "SinkReport");
    ASSERT_EQ(shown.size(), 1u);
    std::ifstream in(shown[0], std::ios::binary);
    report.assign(std::istreambuf_iterator<char>(in), {});
    dlg->findChild<QPushButton*>("Cancel")->click();
  });
  ASSERT_TRUE(Click(32976));
  ui::CFeatRecogTools::SetReportViewer({});
  const std::string sinkLine = GetMessageText("IDS_SINK") + ":\t[ SINK_APART ] (90 " + GetMessageText("IDS_SINK_DEGREES") + ")\n";
  EXPECT_NE(report.find(std::string(62, '=') + "\n" + sinkLine + std::string(53, '-') + "\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("SINK_SAME"), std::string::npos) << "an aligned countersink is not reported";
  const std::string l1 = GetMessageText("IDS_LUNGHEZZA1") + "1:\t" + GetMessageText("IDS_ORIGINAL") + "=[6.00] ---> " +
                         GetMessageText("IDS_NEW") + "=[4.00]\n";
  EXPECT_NE(report.find(l1), std::string::npos) << report;
  // The file stays for the viewer, out of the program folder.
  ASSERT_TRUE(fs::exists(shown[0]));
  EXPECT_EQ(fs::path(shown[0]).string().find(prog_.string()), std::string::npos);
  // Without a countersink to align the user is told, and no file is shown.
  platform::IniWriteString(cpdata->RecognitionIniPath, section, "SINK_APART", "1 90.00 0 6.00 8.00");
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogTools*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->SinkReport());
    dlg->findChild<QPushButton*>("Cancel")->click();
  });
  const size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Click(32976));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_NOSINKREPORT"));
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(RecognitionWizardWindowTest, TheConeDataOfACountersinkAreEditedSavedAndDeleted) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  // A countersink of 90 degrees from diameter 20, its cone stored 4 long (tip 12).
  auto t = std::make_unique<QUtensile>();
  t->name = "SINK";
  t->kind = 2;
  for (auto [d, l] : {std::pair{8.0, 5.0}, {20.0, 6.0}, {10.0, 30.0}, {12.0, 40.0}}) t->AddSection(d, l, QUtensile::kCutting);
  Doc().m_tools.push_back(std::move(t));
  const std::string ini = cpdata->RecognitionIniPath, section = "TOOLSDATA_" + cpdata->MachineName;
  platform::IniWriteString(ini, section, "SINK", "1 90.00 0 4.00 0.00");
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<ui::CFeatRecogTools*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    ran = true;
    auto* grid = dlg->findChild<QTableWidget*>("Sinks");
    auto edit = [&](const char* name) { return dlg->findChild<QLineEdit*>(name); };
    auto values = [&] {
      return edit("SinkAngle")->text().toStdString() + " " + edit("SinkD2")->text().toStdString() + " " +
             edit("SinkL1")->text().toStdString();
    };
    auto type = [&](const char* name, const char* text) {
      edit(name)->setText(text);
      emit edit(name)->textEdited(text);
    };
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(dlg->findChild<QPushButton*>("SinkEdit")->isEnabled()) << "no row chosen yet";
    grid->setCurrentCell(0, 1);
    grid->cellClicked(0, 1);
    EXPECT_EQ(values(), "90 12.00 4.00");
    // The preview shows the countersink with the cone the user stored.
    auto text = [](const char* key) { return QString::fromStdString(GetMessageText(key)); };
    ASSERT_NE(dlg->PreviewTool(), nullptr);
    EXPECT_DOUBLE_EQ(dlg->PreviewTool()->lengths[0], 4);
    EXPECT_DOUBLE_EQ(dlg->PreviewTool()->diameters[1], 12);
    EXPECT_EQ(dlg->Description(), text("IDS_SINK") + " [  SINK  ] -> ( " + text("IDS_SINK_USER") + " )");
    EXPECT_FALSE(dlg->findChild<QPushButton*>("SinkSave")->isEnabled());
    Press(dlg, "SinkEdit");
    EXPECT_TRUE(edit("SinkAngle")->isEnabled());
    EXPECT_FALSE(edit("SinkL1")->isEnabled());
    // Each typed value moves the other two; one beyond its bound is written back as the bound.
    dlg->findChild<QRadioButton*>("SinkL1By")->click();
    EXPECT_TRUE(edit("SinkL1")->isEnabled());
    EXPECT_FALSE(edit("SinkAngle")->isEnabled());
    type("SinkL1", "5");
    EXPECT_EQ(values(), "90 10.00 5");
    // and follows the values typed.
    EXPECT_DOUBLE_EQ(dlg->PreviewTool()->lengths[0], 5);
    EXPECT_DOUBLE_EQ(dlg->PreviewTool()->diameters[1], 10);
    EXPECT_TRUE(dlg->Description().contains(text("IDS_SINK_SIMULATOR")));
    type("SinkL1", "50");
    EXPECT_EQ(values(), "90 0.01 10.00") << "at most the full cone";
    EXPECT_EQ(dlg->findChild<QLabel*>("SinkShape")->text().toStdString(), GetMessageText("IDS_SINK_ISCONE"));
    dlg->findChild<QRadioButton*>("SinkD2By")->click();
    type("SinkD2", "8");
    EXPECT_EQ(values(), "90 8 6.00");
    EXPECT_EQ(dlg->findChild<QLabel*>("SinkShape")->text().toStdString(), GetMessageText("IDS_SINK_ISCONETRUNC"));
    // Saving asks first: No keeps the stored line, Yes stores the cone, which now agrees with the tool.
    ui_->QueueAnswer(platform::IDNO);
    Press(dlg, "SinkSave");
    EXPECT_EQ(platform::IniReadString(ini, section, "SINK", ""), "1 90.00 0 4.00 0.00");
    ui_->QueueAnswer(platform::IDYES);
    Press(dlg, "SinkSave");
    EXPECT_EQ(platform::IniReadString(ini, section, "SINK", ""), "1 90.00 0 6.00 8.00");
    EXPECT_EQ(grid->item(0, 1)->foreground().color(), QColor(85, 180, 130));
    EXPECT_FALSE(dlg->findChild<QPushButton*>("SinkSave")->isEnabled()) << "the editing ended";
    // The full cone: the tip of 0.01, the length that makes it, editing again by the angle, which
    // keeps within 1 to 150 degrees.
    Press(dlg, "SinkEdit");
    Press(dlg, "SinkCone");
    EXPECT_EQ(values(), "90 0.01 10.00");
    EXPECT_TRUE(dlg->findChild<QRadioButton*>("SinkAngleBy")->isChecked());
    type("SinkAngle", "200");
    EXPECT_EQ(edit("SinkAngle")->text(), "150.00");
    // Deleting drops the stored cone: the tool's own values, undefined.
    ui_->QueueAnswer(platform::IDYES);
    Press(dlg, "SinkDelete");
    EXPECT_EQ(platform::IniReadString(ini, section, "SINK", "none"), "none");
    EXPECT_EQ(grid->item(0, 1)->foreground().color(), QColor(250, 86, 78));
    EXPECT_EQ(values(), "90 8.00 6.00");
    dlg->findChild<QPushButton*>("Cancel")->click();
  });
  ASSERT_TRUE(Click(32976));
  EXPECT_TRUE(ran);
}

TEST_F(RecognitionWizardWindowTest, TheProgramClosesWithTheWizardWaitingForAPick) {
  StartOnModel();
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  Press(w, "HolesAuto");
  Press(w, "ManHole");
  ASSERT_NE(view3d::AppPickTargets().wizard, nullptr);
  app_.reset();
  QApplication::processEvents();
  EXPECT_EQ(ui::OpenedRecognitionWizard(), nullptr);
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
}
