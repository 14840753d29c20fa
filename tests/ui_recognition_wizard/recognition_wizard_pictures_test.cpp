// The recognition wizard's four pages drawn at a fixed size on a model with two holes, each
// compared with its reference picture (TORNIX_UPDATE_REFERENCES=1 draws them again).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "app/program_window.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_panes/reference_picture.h"
#include "ui/model3d_commands.h"
#include "ui/main_frame.h"
#include "ui/recognition_wizard.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

#ifndef TORNIX_WIZARD_REFERENCE_DIR
#error "the reference folder is set by the build"
#endif

namespace {

namespace fs = std::filesystem;

// Drives the wizard inside a running program and pictures its pages in turn. Run sends a window
// command through the ribbon's router, Press clicks a wizard button by its object name, and both
// then drain the event queue so the next check sees the settled state. Doc and Run dereference
// app_, so the test must fill it first.
class RecognitionWizardPicturesTest : public app_test::AppFixture {
 protected:
  // The program is destroyed before the base fixture tears down; left to the member's destructor,
  // it would outlive that step.
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  void Press(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(name);
    // A missing button ends only this helper: the test is marked failed, but its caller carries
    // on.
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  // The command as the window runs it.
  bool Run(int id) {
    auto* ribbon = app_->MainFrame()->findChild<ui::CRibbonBar*>();
    // With no ribbon the result is false and nothing is triggered.
    const bool ran = ribbon && ribbon->Router().Trigger(&Doc(), id);
    QApplication::processEvents();
    return ran;
  }
  void ExpectPage(QWidget& w, const char* name) {
    panes_test::ExpectLooksLikeReference(w, TORNIX_WIZARD_REFERENCE_DIR, name, QSize(820, 600));
  }
  std::unique_ptr<CCAMApp> app_;
};

TEST_F(RecognitionWizardPicturesTest, EachPageLooksLikeItsReferencePicture) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  // Set before the model is opened, so the import runs with these values.
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
  const fs::path model = root_ / "holes.stp";
  fs::copy_file(std::string(TORNIX_TEST_DATA) + "/import3d/bar_holes_mitre.stp", model, fs::copy_options::overwrite_existing);
  ui_->QueueFile(model.string());
  ASSERT_TRUE(Run(ui::ID_3D_PIECE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 1);
  ASSERT_TRUE(Run(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);

  Press(w, "HolesAuto");
  // The later pictures depend on this search having found both holes.
  ASSERT_EQ(w->Found().size(), 2u);
  ExpectPage(*w, "wizard_search");
  Press(w, "Next");
  ASSERT_EQ(w->Page(), ui::CFeatureRecognitionWizard::kResultsPage);
  ExpectPage(*w, "wizard_results");
  Press(w, "Next");
  ASSERT_EQ(w->Page(), ui::CFeatureRecognitionWizard::kDeveloperPage);
  ExpectPage(*w, "wizard_developer");
  Press(w, "Back");
  // Next led from search through results to developer without passing the contour page, so it is
  // opened directly.
  w->GoToPage(ui::CFeatureRecognitionWizard::kContourPage);
  ASSERT_EQ(w->Page(), ui::CFeatureRecognitionWizard::kContourPage);
  ExpectPage(*w, "wizard_contour");
  Press(w, "Cancel");
}

}  // namespace
