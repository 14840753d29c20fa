// The save wizard's pages without widgets: a draft that reaches the piece only at the end, the
// limits in the unit of the settings, the machining codes of the design database, the proposed
// name and the folder it is filed in.
#include <algorithm>
#include <fstream>

#include "document/save_dialogs_wizard.h"
#include "model/qprofile_base.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

using document::DesignCode;
using document::SaveWizard;

class ScriptedCatalogue : public document::DesignCatalogue {
 public:
  bool open = true;
  std::vector<DesignCode> codes = {{5, 12, "Handle", 1, true}, {5, 13, "Hinge", 0, false}, {6, 7, "Lock", 3, false}};
  bool IsOpen() const override { return open; }
  std::vector<std::pair<int, std::string>> MachiningTypes() const override { return {{5, "Fittings"}, {6, "Locks"}}; }
  std::vector<DesignCode> CodesOfType(int type) const override {
    std::vector<DesignCode> out;
    for (const auto& c : codes)
      if (c.type == type) out.push_back(c);
    return out;
  }
  std::optional<DesignCode> Code(int code) const override {
    for (const auto& c : codes)
      if (c.code == code) return c;
    return std::nullopt;
  }
  std::vector<std::pair<std::string, std::string>> Brands() const override { return {{"Acme", "AB"}}; }
};

class SaveWizardTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Open("JAMB");
    doc_->settings.ldtFolder = Scratch("Ldt") + "/";
    fs::create_directories(doc_->settings.ldtFolder);
    doc_->SetBarModified(0, false);
  }
  QBar& Bar() { return *doc_->m_currentBar; }
  ScriptedCatalogue db_;
};

// The radios and fields only change the draft: Cancel (no Finish) leaves the piece as it was,
// Finish writes every field and marks the piece modified.
TEST_F(SaveWizardTest, PagesEditADraftThatOnlyFinishWrites) {
  Bar().ldtValidity = 2;
  Bar().customProfiles = {{Bar().profile->series, "C1"}, {Bar().profile->series, "C2"}};
  const std::string description = Bar().description;
  {
    SaveWizard wizard(*doc_, db_, false);
    wizard.ChooseValidity(1);
    EXPECT_FALSE(wizard.RotateEnabled());
    wizard.draft.description = "New description";
    ASSERT_TRUE(wizard.SetLimits("100", "2000"));
    // Cancelled here.
  }
  EXPECT_EQ(Bar().ldtValidity, 2);
  EXPECT_EQ(Bar().customProfiles.size(), 2u);
  EXPECT_EQ(Bar().description, description);
  EXPECT_FALSE(doc_->IsBarModified(0));

  SaveWizard wizard(*doc_, db_, false);
  wizard.ChooseValidity(1);
  wizard.draft.description = std::string(60, 'd');
  ASSERT_TRUE(wizard.SetLimits("100", "2000"));
  ASSERT_TRUE(wizard.Finish());
  EXPECT_EQ(Bar().ldtValidity, 1);
  EXPECT_TRUE(Bar().customProfiles.empty());
  EXPECT_EQ(Bar().description, std::string(39, 'd'));
  EXPECT_EQ(Bar().minLength, 100);
  EXPECT_EQ(Bar().maxLength, 2000);
  EXPECT_TRUE(doc_->IsBarModified(0));
}

TEST_F(SaveWizardTest, LimitsInTheUnitOfTheSettings) {
  Bar().minLength = 254;
  Bar().maxLength = 2540;
  EXPECT_EQ(SaveWizard(*doc_, db_, false, 1).LimitTexts(), (std::pair<std::string, std::string>{"10", "100"}));
  EXPECT_EQ(SaveWizard(*doc_, db_, false, 0).LimitTexts(), (std::pair<std::string, std::string>{"254", "2540"}));
  Bar().minLength = Bar().maxLength = 0;
  EXPECT_EQ(SaveWizard(*doc_, db_, false).LimitTexts(), (std::pair<std::string, std::string>{}));
  SaveWizard inches(*doc_, db_, false, 1);
  ASSERT_TRUE(inches.SetLimits("10", "20"));
  EXPECT_EQ(inches.draft.minLength, 254);
  EXPECT_EQ(inches.draft.maxLength, 508);
  EXPECT_FALSE(inches.SetLimits("ten", "20"));
  EXPECT_FALSE(inches.SetLimits("-1", "20"));
  for (const char* runaway : {"nan", "inf", "1e300"}) EXPECT_FALSE(inches.SetLimits("10", runaway)) << runaway;
  EXPECT_EQ(inches.draft.maxLength, 508);
}

TEST_F(SaveWizardTest, SpecificCodesStartWithTheProfilesOwn) {
  Bar().customProfiles.clear();
  SaveWizard wizard(*doc_, db_, false);
  wizard.ChooseValidity(2);
  db_.open = false;
  EXPECT_EQ(wizard.NextFromPage0(), 1);
  ASSERT_EQ(wizard.draft.specificCodes.size(), 1u);
  EXPECT_EQ(wizard.draft.specificCodes[0].first, Bar().profile->series);
  EXPECT_EQ(wizard.draft.specificCodes[0].second, Bar().profile->code);
}

// Page 2: a type wants a code; the code leads to page 3 whose name is proposed and filed in the
// series folder; "IDS_NON_DEFINITO" ends the wizard with the document's title in that folder too.
TEST_F(SaveWizardTest, MachiningCodeAndProposedNameInTheSeriesFolder) {
  Bar().ldtValidity = 1;
  const std::string series = doc_->settings.ldtFolder + Bar().profile->series + "\\";
  fs::create_directories(platform::ToHostPath(series));
  SaveWizard wizard(*doc_, db_, false);
  bool toPage3 = true;
  wizard.ChooseType(5);
  EXPECT_FALSE(wizard.LeavePage2(toPage3));
  EXPECT_TRUE(Shown("IDS_SELEZIONARE_COD_LAVORAZIONE"));
  wizard.ChooseCode(12);
  ASSERT_TRUE(wizard.LeavePage2(toPage3));
  EXPECT_TRUE(toPage3);
  EXPECT_TRUE(wizard.InteraxisEnabled());
  wizard.name.interaxis = "45";
  wizard.name.head = true;
  for (const char* p : {"00", "01"}) std::ofstream(platform::ToHostPath(series + "0120ABS045T" + p + ".ldt")) << "x";
  wizard.ChooseBrand("AB");
  EXPECT_EQ(wizard.ProposedName(), "0120ABS045T02");
  ASSERT_TRUE(wizard.Finish(wizard.ProposedName() + ".ldt"));
  EXPECT_EQ(wizard.Path(), series + "0120ABS045T02.ldt");
  EXPECT_EQ(Bar().machiningCode, 12);

  SaveWizard undefined(*doc_, db_, false);
  undefined.ChooseType(0);
  ASSERT_TRUE(undefined.LeavePage2(toPage3));
  EXPECT_FALSE(toPage3);
  ASSERT_TRUE(undefined.Finish());
  EXPECT_EQ(undefined.Path(), series + "JAMB.ldt");  // the folder as on Next, not the bare title
  EXPECT_EQ(Bar().machiningCode, 0);
}

TEST_F(SaveWizardTest, AMissingLdtFolderIsSaidAndNothingIsWritten) {
  doc_->settings.ldtFolder = Scratch("NoSuchFolder") + "/";
  SaveWizard wizard(*doc_, db_, false, 0, false);
  wizard.draft.description = "changed";
  EXPECT_FALSE(wizard.Finish());
  EXPECT_TRUE(Shown("IDS_PERCORSO_LDT_ERRATO"));
  EXPECT_NE(Bar().description, "changed");
}

TEST_F(SaveWizardTest, NamesOfExistingFilesAreReadBack) {
  SaveWizard wizard(*doc_, db_, false);
  const struct {
    const char* file;
    const char* brand;
    const char* interaxis;
    bool head;
    const char* progressive;
  } cases[] = {
      {"0120ABS045T03.ldt", "0AB", "045", true, "03"},
      {"00700007.ldt", "000", "", false, "07"},
      {"ab.ldt", "000", "", false, "00"},
  };
  for (const auto& c : cases) {
    wizard.ParseName(c.file);
    EXPECT_EQ(wizard.name.brand, c.brand) << c.file;
    EXPECT_EQ(wizard.name.interaxis, c.interaxis) << c.file;
    EXPECT_EQ(wizard.name.head, c.head) << c.file;
    EXPECT_EQ(wizard.name.progressive, c.progressive) << c.file;
  }
}

TEST_F(SaveWizardTest, SymmetryChoicesFollowTheCodeAndTheGuide) {
  SaveWizard wizard(*doc_, db_, false);
  const int guide = document::ClassifyGuideReference(*doc_);
  const auto page1 = wizard.EnabledSymmetry(1);
  EXPECT_EQ(std::count(page1.begin(), page1.end(), document::kSymAutomatic), guide == 2 ? 1 : 0);
  wizard.ChooseType(6);
  wizard.ChooseCode(7);  // class 3: turned over the V axis, when the guide allows any
  const auto page2 = wizard.EnabledSymmetry(2);
  EXPECT_EQ(std::count(page2.begin(), page2.end(), document::kSymTurnV), guide > 0 ? 1 : 0);
  EXPECT_EQ(std::count(page2.begin(), page2.end(), document::kSymTurnX), 0);
  // A closed database with a code set: page 1 offers nothing.
  db_.open = false;
  EXPECT_TRUE(wizard.EnabledSymmetry(1).empty());
}

}  // namespace
}  // namespace doc_test
