// The save wizard's pages: they show the piece, lead from page to page as the database allows,
// and write the piece only at the end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "ui/save_dialogs_wizard.h"
#include "ui/setting_dialogs.h"

namespace {

namespace fs = std::filesystem;

// A design database with one type of two codes and one brand.
class OneTypeCatalogue : public document::DesignCatalogue {
 public:
  bool IsOpen() const override { return true; }
  std::vector<std::pair<int, std::string>> MachiningTypes() const override { return {{4, "Handles"}}; }
  // The two codes differ in their last flag. The naming test picks 21, the one where it is set,
  // and then expects the interaxis field to be enabled.
  std::vector<document::DesignCode> CodesOfType(int type) const override {
    if (type != 4) return {};
    return {{4, 21, "Handle left", 0, true}, {4, 22, "Handle right", 0, false}};
  }
  // Searching type 4 is enough because it is the only type MachiningTypes offers; an unknown code
  // gives an empty result.
  std::optional<document::DesignCode> Code(int code) const override {
    for (const auto& c : CodesOfType(4))
      if (c.code == code) return c;
    return std::nullopt;
  }
  std::vector<std::pair<std::string, std::string>> Brands() const override { return {{"Maker", "7"}}; }
};

class SaveWizardPages : public ::testing::Test {
 protected:
  // The application must exist before a wizard is made, and the folder and tools are set before
  // the piece is opened.
  void SetUp() override {
    save_test::App();
    env_ = std::make_unique<ldt_test::SampleEnvironment>("ui_save_wizard", false);
    doc_.settings.dxfFolder = env_->DxfFolder();
    doc_.m_tools = ldt_test::OneTool();
    ASSERT_TRUE(doc_.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt"));
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder.
    ldt_ = fs::temp_directory_path() / ("ui_wizard_" + std::to_string(::getpid()));
    fs::create_directories(ldt_);
    doc_.settings.ldtFolder = ldt_.string() + "/";
    // The mark is cleared so that a modified bar later on can only be the wizard's doing.
    doc_.SetBarModified(0, false);
  }
  void TearDown() override { fs::remove_all(ldt_); }
  template <typename T>
  T* Get(ui::CSaveWizard& w, int id) {
    // The cast is unchecked: the caller must name the widget type that really belongs to the
    // control number.
    return static_cast<T*>(w.Control(id));
  }
  std::unique_ptr<ldt_test::SampleEnvironment> env_;
  CCAMDoc doc_;
  fs::path ldt_;
  OneTypeCatalogue db_;
};

TEST_F(SaveWizardPages, CancelLeavesThePieceAndFinishWritesIt) {
  QBar& bar = *doc_.m_currentBar;
  // Values that finishing must change: the validity goes from 2 to 1 and the one custom profile
  // disappears. Cancelling has to leave both as they are.
  bar.ldtValidity = 2;
  bar.customProfiles = {{bar.profile->series, "X1"}};
  // Cancel runs first because it leaves the piece untouched, so the finishing pass starts from the
  // same values.
  for (bool finish : {false, true}) {
    ui::CSaveWizard wizard(doc_, db_, false);
    wizard.show();
    EXPECT_EQ(Get<QLineEdit>(wizard, 1321)->text().toStdString(), bar.profile->series);
    EXPECT_TRUE(Get<QRadioButton>(wizard, 1192)->isChecked());
    Get<QRadioButton>(wizard, 1190)->click();  // native code: chosen, not yet applied
    EXPECT_FALSE(Get<QCheckBox>(wizard, 1181)->isEnabled());
    EXPECT_EQ(bar.customProfiles.size(), 1u);
    Get<QLineEdit>(wizard, 1194)->setText("Frame jamb");
    wizard.next();
    // A profile without reference points leads to page 1; one that has them goes straight to page
    // 2.
    ASSERT_EQ(wizard.currentId(), bar.profile->referencePoints.empty() ? 1 : 2);
    if (!finish) {
      wizard.reject();
      EXPECT_EQ(bar.ldtValidity, 2);
      EXPECT_EQ(bar.customProfiles.size(), 1u);
      EXPECT_NE(bar.description, "Frame jamb");
      EXPECT_FALSE(doc_.IsBarModified(0));
      continue;
    }
    if (wizard.currentId() == 2) {
      // Entry 0 stands before the catalogue's types, so no machining type is chosen and the file
      // keeps the name JAMB.ldt.
      Get<QComboBox>(wizard, 1451)->setCurrentIndex(0);
    }
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(bar.ldtValidity, 1);
    EXPECT_TRUE(bar.customProfiles.empty());
    EXPECT_EQ(bar.description, "Frame jamb");
    EXPECT_TRUE(doc_.IsBarModified(0));
    EXPECT_EQ(platform::GetFileName(wizard.Path()), "JAMB.ldt");
  }
}

TEST_F(SaveWizardPages, MachiningCodeAndTheProposedName) {
  QBar& bar = *doc_.m_currentBar;
  ui::CSaveWizard wizard(doc_, db_, false);
  wizard.show();
  // The new start page takes effect only when the wizard is restarted.
  wizard.setStartId(ui::CSaveWizard::kPage2);
  wizard.restart();
  ASSERT_EQ(wizard.currentId(), 2);
  auto* types = Get<QComboBox>(wizard, 1451);
  // One leading entry plus the single type Handles, which is therefore at index 1.
  ASSERT_EQ(types->count(), 2);
  types->setCurrentIndex(1);
  // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test sends
  // it itself.
  emit types->activated(1);
  auto* list = Get<QTreeWidget>(wizard, 1458);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Codes are listed with three digits, so 21 appears as 021.
  EXPECT_EQ(list->topLevelItem(0)->text(0), "021");
  list->topLevelItem(0)->setSelected(true);
  wizard.next();
  ASSERT_EQ(wizard.currentId(), 3);
  EXPECT_TRUE(Get<QLineEdit>(wizard, 1447)->isEnabled());  // the code names an interaxis
  auto* brand = Get<QComboBox>(wizard, 1445);
  ASSERT_EQ(brand->count(), 2);
  brand->setCurrentIndex(1);
  emit brand->activated(1);
  Get<QCheckBox>(wizard, 1443)->setChecked(true);
  // The name starts with the code 21 as 021 and the brand's "7" as 007, followed by T00. Finishing
  // uses the same name for the file, with .ldt added.
  EXPECT_EQ(Get<QLabel>(wizard, 1446)->text(), "021007T00");
  wizard.button(QWizard::FinishButton)->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(bar.machiningCode, 21);
  EXPECT_EQ(platform::GetFileName(wizard.Path()), "021007T00.ldt");
}

}  // namespace

TEST_F(SaveWizardPages, AdvancedSetsThePasswordOnTheSymmetryPagesOnly) {
  ui::CSaveWizard wizard(doc_, db_, false);
  wizard.show();
  QAbstractButton* advanced = wizard.button(QWizard::CustomButton1);
  EXPECT_FALSE(advanced->isVisible());  // not on the first page
  wizard.next();
  ASSERT_TRUE(advanced->isVisible());
  ASSERT_TRUE(advanced->isEnabled());
  bool shown = false;
  // Queued before the click, because the click opens a modal dialog and does not return until it
  // closes. The timer then fires inside the dialog's own event loop, where the active modal widget
  // can be found and filled in.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ui::CImpostAvanzateDlg*>(QApplication::activeModalWidget());
    shown = dialog != nullptr;
    if (!dialog) return;
    dialog->Password()->setText("Jamb1");
    dialog->Confirmation()->setText("Jamb1");
    dialog->accept();
  });
  advanced->click();
  EXPECT_TRUE(shown);
  // The password is on the bar as soon as the dialog is accepted, without the wizard being
  // finished.
  EXPECT_EQ(doc_.m_currentBar->editPassword, "Jamb1");
}
