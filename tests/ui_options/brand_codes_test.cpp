// The fitting brand codes dialog over a data-access library of the test: the rows read, the
// pending change of each row as new codes are typed, OK writing the changes in the order of the
// rows, Cancel writing nothing, and the refusals of a long code and of no row clicked.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/runtime_data.h"
#include "platform/ui_service.h"
#include "tests/ui_options/test_app.h"
#include "document/cam_doc.h"
#include "tests/ldt/ldt_test_support.h"
#include "ui/brand_codes_dlg.h"
#include "ui/save_dialogs_wizard.h"
#include "platform/paths.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <filesystem>

namespace {

using Dlg = ui::CCodiciMarcaAccessoriDlg;

// The tests run the dialog against a fake data-access library made of the free functions here.
// First and Fetch walk g_table through the shared cursor g_next, while Insert, Update and Delete
// only log a line in g_calls, so a write never changes what a later read returns. The fixture
// plugs these functions into the runtime data before a dialog is built. The tests then type codes
// through Type and compare the pending changes and the log, and the last one reaches the same
// dialog through the save wizard.
std::vector<std::pair<std::string, std::string>> g_table;
size_t g_next = 0;
std::vector<std::string> g_calls;

// Returns 1 with one row copied out and the cursor moved on, or 0 with both buffers untouched once
// the table is exhausted. The caller's buffers must hold each string and its terminator.
int32_t Fetch(char* brand, char* code) {
  if (g_next >= g_table.size()) return 0;
  std::strcpy(brand, g_table[g_next].first.c_str());
  std::strcpy(code, g_table[g_next].second.c_str());
  ++g_next;
  return 1;
}
// Rewinding here lets each new dialog read the table from the top, even after an earlier read ran
// to its end.
int32_t First(char* brand, char* code) {
  g_next = 0;
  return Fetch(brand, code);
}
// The comma expression logs the call and then yields 1, the same value Fetch gives for success.
int32_t Insert(const char* brand, const char* code) { return g_calls.push_back(std::string("insert ") + brand + " " + code), 1; }
int32_t Update(const char* brand, const char* code) { return g_calls.push_back(std::string("update ") + brand + " " + code), 1; }
int32_t Delete(const char* brand) { return g_calls.push_back(std::string("delete ") + brand), 1; }

class BrandCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    options_test::App();
    data_ = std::make_unique<CTornixRuntimeData>("/tmp/", "/tmp/brand_codes_test_unused.ini");
    data_->dal.State = 0;
    // The casts erase the signatures, so each function must keep exactly the parameters and return
    // type its caller casts back to. A mismatch would compile and fail only at run time.
    data_->dal.Entries = {{"dalGetFitBrandCodeAll_first", reinterpret_cast<void*>(&First)},
                          {"dalGetFitBrandCodeAll_next", reinterpret_cast<void*>(&Fetch)},
                          {"dalInsertFitBrandCode", reinterpret_cast<void*>(&Insert)},
                          {"dalUpdateFitBrandCode", reinterpret_cast<void*>(&Update)},
                          {"dalDeleteFitBrandCode", reinterpret_cast<void*>(&Delete)}};
    // The global pointer is saved so that TearDown can put it back, otherwise later tests would
    // see a pointer to this fixture's destroyed data.
    previous_ = cpdata;
    cpdata = data_.get();
    g_table = {{"ALFA", "001"}, {"BETA", ""}, {"GAMMA", "017"}, {"DELTA", "020"}};
    g_calls.clear();
    auto ui = std::make_unique<platform::ScriptedUi>();
    // The raw pointer is taken before ownership moves into the ScopedUi. It is valid only until
    // TearDown resets scoped_.
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
  }
  void TearDown() override {
    scoped_.reset();
    cpdata = previous_;
  }
  // Setting the current item in code is not a click, so the signal is emitted by hand to choose
  // the row. The new code is entered after that, and the button then applies it to the chosen row.
  static void Type(Dlg& d, int row, const char* code) {
    QTreeWidgetItem* item = d.List()->topLevelItem(row);
    d.List()->setCurrentItem(item);
    emit d.List()->itemClicked(item, 0);
    d.NewCode()->setText(code);
    d.Button(Dlg::kInsert)->click();
  }
  std::unique_ptr<CTornixRuntimeData> data_;
  CTornixRuntimeData* previous_ = nullptr;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
};

TEST_F(BrandCodes, PendingChangesAreWrittenOnOkInRowOrder) {
  Dlg d;
  ASSERT_EQ(d.List()->topLevelItemCount(), 4);
  EXPECT_EQ(d.List()->topLevelItem(1)->text(0), "BETA");
  // Rows are edited in the order 2, 1, 0, 3, so a log in row order cannot come from the order of
  // typing.
  Type(d, 2, "");     // GAMMA loses its code
  Type(d, 1, "9");    // BETA had none
  Type(d, 0, "002");  // ALFA changes
  Type(d, 3, "021");
  Type(d, 3, "020");  // DELTA back to what the database holds
  EXPECT_EQ(d.PendingChange(0), Dlg::kUpdateCode);
  EXPECT_EQ(d.PendingChange(1), Dlg::kInsertCode);
  EXPECT_EQ(d.PendingChange(2), Dlg::kDeleteCode);
  // The kind of change depends on the stored code and the last one typed: 020 to 021 and back to
  // 020 leaves nothing to write, so DELTA is absent from the log below.
  EXPECT_EQ(d.PendingChange(3), Dlg::kNone);
  EXPECT_EQ(d.List()->topLevelItem(1)->text(1), "9");
  // A second change of a row still to be inserted stays an insert.
  Type(d, 1, "8");
  EXPECT_EQ(d.PendingChange(1), Dlg::kInsertCode);
  EXPECT_TRUE(g_calls.empty());
  d.Button(Dlg::kOk)->click();
  // BETA appears once, with 8: the 9 typed first was replaced while still pending and never
  // reached the library.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"update ALFA 002", "insert BETA 8", "delete GAMMA"}));
  EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(BrandCodes, RefusalsAndCancel) {
  Dlg d;
  d.NewCode()->setText("12");
  // No row has been clicked yet, so the code is refused with a message box.
  EXPECT_FALSE(d.InsertCode());
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_SELEZIONA_RIGA");
  // Four characters are too many. The refusal must leave both the pending state and the displayed
  // code of the row as they were.
  Type(d, 0, "1234");
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_CODICE_TROPPO_LUNGO");
  EXPECT_EQ(d.PendingChange(0), Dlg::kNone);
  EXPECT_EQ(d.List()->topLevelItem(0)->text(1), "001");
  // The keyboard chooses a row as a click does.
  d.List()->setFocus();
  d.List()->setCurrentItem(d.List()->topLevelItem(0));
  // Down moves from row 0 to row 1, BETA, which has no stored code, so the accepted 5 counts as an
  // insert.
  QTest::keyClick(d.List(), Qt::Key_Down);
  d.NewCode()->setText("5");
  EXPECT_TRUE(d.InsertCode());
  EXPECT_EQ(d.PendingChange(1), Dlg::kInsertCode);
  d.reject();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(BrandCodes, WithoutTheLibraryTheListStaysEmpty) {
  // Any State set here must precede the construction of the dialog, whose list is already expected
  // to be empty on the next check.
  data_->dal.State = -1;
  Dlg d;
  EXPECT_EQ(d.List()->topLevelItemCount(), 0);
  d.Button(Dlg::kOk)->click();
  EXPECT_TRUE(g_calls.empty());
}

// The save wizard's page of the proposed name opens the dialog beside the brands and lists the
// brands again afterwards, none chosen.
class OneCodeCatalogue : public document::DesignCatalogue {
 public:
  bool IsOpen() const override { return true; }
  std::vector<std::pair<int, std::string>> MachiningTypes() const override { return {{4, "Handles"}}; }
  std::vector<document::DesignCode> CodesOfType(int type) const override {
    if (type != 4) return {};
    return {{4, 21, "Handle", 0, false}};
  }
  std::optional<document::DesignCode> Code(int code) const override {
    if (code == 21) return CodesOfType(4).front();
    return std::nullopt;
  }
  // Rows without a code are skipped. The table is read afresh on each call, so the result follows
  // g_table and not the logged writes.
  std::vector<std::pair<std::string, std::string>> Brands() const override {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [brand, code] : g_table)
      if (!code.empty()) out.emplace_back(brand, code);
    return out;
  }
};

TEST_F(BrandCodes, TheSaveWizardOpensItAndListsTheBrandsAgain) {
  // The environment is local to the test body, so it is gone before TearDown restores the saved
  // cpdata.
  auto env = std::make_unique<ldt_test::SampleEnvironment>("ui_options_brands", false);
  CCAMDoc doc;
  doc.settings.dxfFolder = env->DxfFolder();
  doc.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(doc.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt"));
  const auto folder = platform::PrivateTempFolder() / "ui_options_brands";
  std::filesystem::create_directories(folder);
  doc.settings.ldtFolder = folder.string() + "/";
  doc.m_currentBar->machiningCode = 21;
  // The sample environment has its own runtime data; the dialog reads the test's library.
  cpdata->dal = data_->dal;
  OneCodeCatalogue db;
  ui::CSaveWizard wizard(doc, db, false);
  wizard.setStartId(ui::CSaveWizard::kPage3);
  wizard.show();
  ASSERT_EQ(wizard.currentId(), 3);
  auto* brands = static_cast<QComboBox*>(wizard.Control(1445));
  ASSERT_NE(brands, nullptr);
  ASSERT_EQ(brands->count(), 4);  // none, ALFA, GAMMA, DELTA
  // Index 2 is GAMMA. Starting from a real choice makes the later check for index 0 meaningful.
  brands->setCurrentIndex(2);
  bool shown = false;
  // The click further down blocks while the modal dialog runs, so the steps inside it are queued
  // beforehand and run from the dialog's own event loop. The captured locals outlive that call.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Dlg*>(QApplication::activeModalWidget());
    shown = dialog != nullptr;
    if (!dialog) return;
    Type(*dialog, 1, "9");
    dialog->Button(Dlg::kOk)->click();
  });
  auto* button = static_cast<QPushButton*>(wizard.Control(1390));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(g_calls, std::vector<std::string>{"insert BETA 9"});
  EXPECT_EQ(brands->currentIndex(), 0);
  // Still four entries: Insert only logged BETA's code, so the catalogue goes on skipping that
  // brand.
  EXPECT_EQ(brands->count(), 4);
  wizard.reject();
  std::filesystem::remove_all(folder);
}

}  // namespace
