// The options sheet and its pages on a program INI of their own: a scripted session writes the
// expected INI text, every key reads back through the start-up loader as it was set (also in a
// comma locale), Cancel writes nothing, a refused value keeps its page, and pages that were
// never shown write nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include "tests/ui_options/test_app.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "platform/ui_service.h"
#include "tests/support/picture_compare.h"
#include "ui/angle_calculator_dlg.h"
#include "ui/brand_codes_dlg.h"
#include "ui/setting_dialogs_post.h"
#include "ui/configuration_choice_dlg.h"
#include "ui/options_pages.h"
#include "ui/options_sheet.h"

namespace {

namespace fs = std::filesystem;
using ui::COptionsPage;
using ui::CPreferenzeSheet;

using options_test::App;

// Reads in binary mode, so that line ends count in the comparisons. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// With the variable set to exactly "1" the tests store their present output as the new reference;
// any other value, or none, leaves the references alone.
bool Updating() {
  const char* u = std::getenv("TORNIX_UPDATE_REFERENCES");
  return u && std::string(u) == "1";
}

// Tests compare the whole INI with this text to show that nothing was written, and others rely on
// its 3 undo levels and simulation step 2. The expected file of the scripted session starts from
// it as well, so a change here reaches all of them.
const char* const kStartIni =
    "[GENERAL]\r\nMACHINE_NAME=Line\r\nUNDO_LEVELS_NUMBER=3\r\n[OpenGL]\r\nOGLBK1_R=41\r\nPROFILE_G=199\r\n"
    "[Simulation]\r\nSIM_STEP=2\r\n";

// Each test works on a program INI and a machine folder of its own. The usual course is Load,
// Open, Show a page, change its controls by number and Click a button of the sheet; then the INI,
// the data in memory and the message boxes are checked.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("ui_options_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ini_ = dir_ / "Tornix.ini";
    std::ofstream(ini_, std::ios::binary) << kStartIni;
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    data_ = Load();
    // The colour chooser is shared by the whole program, so it is emptied before and after each
    // test; otherwise a function set by one test would answer in the next.
    ui::SetColourChooser({});
  }
  // The machine folder of the configuration: this test's folder.
  std::string MachineIni() const { return (dir_ / "Machine.ini").string(); }
  void TearDown() override {
    ui::SetColourChooser({});
    // The sheet refers to the data and the scripted user interface, so it is destroyed while both
    // still exist.
    sheet_.reset();
    scoped_.reset();
    fs::remove_all(dir_);
  }
  // Builds a new set of data from the files, as at program start. Tests call it again after OK and
  // compare the result with data_, which shows that a value got through the file and did not just
  // stay in memory.
  std::unique_ptr<CTornixRuntimeData> Load() {
    auto d = std::make_unique<CTornixRuntimeData>(dir_.string() + "/", ini_.string());
    d->LoadIniSettings();
    // The machine folder is set between the two loads: after LoadIniSettings, which could bring a
    // folder of its own, and before LoadMachineIni, which is to read the Machine.ini of this test.
    d->WorkFolders.MachineFolder = dir_.string() + "/";
    d->LoadMachineIni(0);
    // Folders that exist, so that the configuration page lets the user leave it.
    for (std::string* f : {&d->WorkFolders.WorkFolder, &d->WorkFolders.LdtFolder, &d->WorkFolders.LdaFolder,
                           &d->WorkFolders.SpecialFolder, &d->WorkFolders.DxfFolder})
      *f = dir_.string() + "/";
    return d;
  }
  // Replaces the sheet of an earlier call, so a test can open several in turn. Pages take their
  // values from data_, so changes to the data have to be made before this call.
  CPreferenzeSheet& Open() {
    sheet_ = std::make_unique<CPreferenzeSheet>(*data_, nullptr);
    sheet_->show();
    // Handles the events that show() leaves waiting, so that the sheet is laid out before controls
    // are used.
    QApplication::processEvents();
    return *sheet_;
  }
  // Shows the page of a title key and gives it.
  COptionsPage* Show(const std::string& key) {
    // EXPECT and not ASSERT, because googletest allows ASSERT just in functions that return
    // nothing. The page is returned even if the sheet refuses to switch to it, as it does while
    // the current page holds a bad value.
    COptionsPage* p = sheet_->PageOf(key);
    EXPECT_NE(p, nullptr) << key;
    if (p) sheet_->Tabs()->setCurrentWidget(p);
    return p;
  }
  // Finds a control by its number, which is its object name, and by its type. Numbers repeat
  // between pages: 1201 is a check box on the rendering page and a combo box on the machining
  // page, so the search has to start from the right page. A wrong type gives null just as a wrong
  // number does.
  template <class T>
  T* Control(COptionsPage* page, int id) {
    T* w = page->findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  // Clears and fills the field with key strokes and not with setText, so the page sees an edit by
  // the user. An empty text leaves the field empty.
  void Type(COptionsPage* page, int id, const char* text) {
    QLineEdit* e = Control<QLineEdit>(page, id);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  // The button must be enabled, because click() on a disabled button does nothing and the test
  // would go on as if it had worked. A failed ASSERT leaves this function but not the test that
  // called it.
  void Click(const char* button) {
    auto* b = sheet_->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // The scripted session: a change on every page.
  void ScriptedSession() {
    Open();
    COptionsPage* general = Show("IDS_GENERALE");
    Control<QCheckBox>(general, 1185)->click();
    Control<QRadioButton>(general, 1318)->click();
    Type(general, 1382, "15");
    Type(general, 1398, "5");
    COptionsPage* views = Show("IDS_INTERFACCIA_UTENTE");
    Control<QCheckBox>(views, 1595)->click();
    Control<QComboBox>(views, 1491)->setCurrentIndex(2);
    COptionsPage* render = Show("IDS_RENDER_OPTIONS");
    // Answers in place of the colour dialog, which would wait for a person. The green part 20 is
    // later expected back as 20 / 255.
    ui::SetColourChooser([](const QColor&, bool) { return QColor(10, 20, 30); });
    Control<QPushButton>(render, 1215)->click();
    Control<QSlider>(render, 1221)->setValue(3);
    Control<QCheckBox>(render, 1201)->click();
    // This page is shown but not changed, so it is written with the unit it already has.
    Show("IDS_UNITA_DI_MISURA");
    COptionsPage* lav = Show("IDS_DEFAULT_LAVORAZIONE");
    Type(lav, 1552, "2,5");  // a comma is the decimal point
    Control<QComboBox>(lav, 1201)->setCurrentIndex(1);
    Control<QComboBox>(lav, 1400)->setCurrentIndex(1);
    COptionsPage* sim = Show("IDS_SIMULAZIONE");
    Type(sim, 1563, "15");
    Control<QCheckBox>(sim, 1518)->click();
    COptionsPage* comp = Show("IDS_COMPILATION");
    Control<QCheckBox>(comp, 1022)->click();
    COptionsPage* import = Show("RIB_GALVORN");
    Type(import, 1341, "12,5");  // a comma is the decimal point
    auto* rotate = Control<QCheckBox>(import, 1343);
    // The box is brought to a known state, off, and the series below is switched off too. The
    // click that follows then surely turns rotation on, and the series can only be on because
    // rotation forced it.
    if (rotate->isChecked()) rotate->click();
    Control<QCheckBox>(import, 1068)->setChecked(false);
    rotate->click();  // turning forces the placeholder series on
    EXPECT_TRUE(Control<QCheckBox>(import, 1068)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(import, 1068)->isEnabled());
    Click("OK");
  }

  fs::path dir_, ini_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
  std::unique_ptr<CTornixRuntimeData> data_;
  std::unique_ptr<CPreferenzeSheet> sheet_;
};

TEST_F(Options, PagesInTheirOrderAndTheMachinePageOnlyWhenAllowed) {
  std::vector<std::string> keys;
  for (int i = 0; i < Open().PageCount(); ++i) keys.push_back(sheet_->Page(i)->TitleKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"IDS_CONFIGURAZIONE", "IDS_GENERALE", "IDS_INTERFACCIA_UTENTE", "IDS_RENDER_OPTIONS",
                                            "IDS_UNITA_DI_MISURA", "IDS_DEFAULT_LAVORAZIONE", "IDS_SIMULAZIONE",
                                            "IDS_COMPILATION",
                                            "IDS_QVPDBCONF", "RIB_GALVORN"}));
  // The flag is set before the sheet is built, since the pages are chosen at that moment. The
  // machine page comes directly after the simulation page.
  data_->EnableEditMachineini = 1;
  Open();
  ASSERT_NE(sheet_->PageOf("IDS_CONFMACCHINA"), nullptr);
  EXPECT_EQ(sheet_->Tabs()->indexOf(sheet_->PageOf("IDS_CONFMACCHINA")),
            sheet_->Tabs()->indexOf(sheet_->PageOf("IDS_SIMULAZIONE")) + 1);
}

TEST_F(Options, AFreshIniShowsTheLoaderDefaults) {
  // SetUp has already loaded the start INI, so the file is emptied and the data loaded anew. The 2
  // undo levels expected below are then the loader's own and not the 3 of the start text.
  std::ofstream(ini_, std::ios::binary | std::ios::trunc) << "";
  data_ = Load();
  Open();
  COptionsPage* g = Show("IDS_GENERALE");
  EXPECT_TRUE(Control<QCheckBox>(g, 1185)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(g, 1408)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(g, 1186)->isChecked());
  EXPECT_TRUE(Control<QRadioButton>(g, 1317)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(g, 1731)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(g, 1187)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(g, 1382)->text(), "10");
  EXPECT_EQ(Control<QLineEdit>(g, 1398)->text(), "2");
}

TEST_F(Options, AScriptedSessionWritesTheExpectedIni) {
  ScriptedSession();
  EXPECT_FALSE(sheet_->isVisible());
  const fs::path expected = fs::path(TORNIX_OPTIONS_DATA_DIR) / "scripted_session.ini";
  // When updating, the file just written becomes the expected one, so the comparison below passes
  // in that run.
  if (Updating()) fs::copy_file(ini_, expected, fs::copy_options::overwrite_existing);
  EXPECT_EQ(ReadAll(ini_), ReadAll(expected));
  // The restart warning only for the 3D mouse, which did not change; the compilation question
  // only when its choices change.
  EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(Options, EveryKeyReadsBackThroughTheLoaderAlsoInACommaLocale) {
  const fs::path locales = dir_ / "locales";
  // The locale is built inside the test's folder, and LOCPATH tells the C library to look there,
  // so the machine need not have Italian installed. If localedef is not there, setlocale fails and
  // the ASSERT names the package.
  fs::create_directories(locales);
  (void)std::system(("localedef -i it_IT -f UTF-8 '" + (locales / "it_IT.UTF-8").string() + "' >/dev/null 2>&1").c_str());
  ::setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr) << "localedef (Debian package locales)";
  ScriptedSession();
  // The session wrote its numbers under the comma locale; the load runs under "C". A number
  // written in a form that depends on the locale would not match here.
  std::setlocale(LC_ALL, "C");
  auto back = Load();
  const CTornixRuntimeData& d = *data_;
  EXPECT_EQ(back->CompQvPro, 0);
  EXPECT_EQ(back->RotateLdtWithProfile, 1);
  EXPECT_EQ(back->AutoSaveMinutes, 15);
  EXPECT_EQ(back->UndoLevelsNumber, 5);
  EXPECT_EQ(back->EnableGridEditing, 1);
  EXPECT_EQ(back->CutWizardPositionMode, 2);
  EXPECT_EQ(back->ArcRenderQuality, 3);
  EXPECT_EQ(back->AnimateRotation, 0);
  EXPECT_EQ(back->Units, 0);
  EXPECT_EQ(back->SimStep, 15);
  EXPECT_FALSE(back->CollisionDetectionEnabled);
  EXPECT_EQ(back->GiveErrorOnBadTool, 1);
  EXPECT_DOUBLE_EQ(back->StdDa, 2.5);
  EXPECT_DOUBLE_EQ(back->StdA, d.StdA);
  // These two lists store their row plus one: row 1 was chosen in each and 2 is read back. The
  // position mode above stores the row itself, 2 for row 2.
  EXPECT_EQ(back->SgrossMid, 2);
  EXPECT_EQ(back->BladeExecDirection, 2);
  EXPECT_DOUBLE_EQ(back->CadImportSettings.MultiStepFilterMaxdim, 12.5);
  EXPECT_EQ(back->CadImportSettings.AutomaticPieceRotation, 1);
  EXPECT_EQ(back->CadImportSettings.PutPieceBndboxInDummySerie, 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(back->ViewBackgroundColor1[c], d.ViewBackgroundColor1[c]);
    EXPECT_DOUBLE_EQ(back->ViewBackgroundColor2[c], d.ViewBackgroundColor2[c]);
    EXPECT_DOUBLE_EQ(back->ProfileColor[c], d.ProfileColor[c]);
    EXPECT_DOUBLE_EQ(back->StepModelColor[c], d.StepModelColor[c]);
  }
  EXPECT_DOUBLE_EQ(back->ViewBackgroundColor1[1], 20 / 255.0);
}

// Every key a page writes, in a file where none holds its default: applied unchanged, each key
// is written in the form its loader row reads (integers never as reals) and reads back as it was
// stored. Lengths and sizes shown rounded keep their stored value when their text is untouched.
TEST_F(Options, EveryPageKeyIsWrittenInItsLoaderFormAndReadsBack) {
  // The stored and written texts differ for the lengths and sizes, which come back with six
  // decimals, and for SGROSS_END. A decimal comma is accepted on reading and written as a point:
  // -0,25 becomes -0.250000.
  struct Key {
    const char* section;
    const char* key;
    const char* stored;   // in the file before
    const char* written;  // in the file after the apply
  };
  static const Key kKeys[] = {
      // general
      {"GENERAL", "UNDO_LEVELS_NUMBER", "7", "7"},
      {"GENERAL", "COMP_QV_PRO", "0", "0"},
      {"GENERAL", "ENABLE_LONG_DXF_NAME", "1", "1"},
      {"GENERAL", "BACKUP_LDT", "1", "1"},
      {"GENERAL", "ROTATE_LDT_WITH_PROFILE", "1", "1"},
      {"GENERAL", "CREATE_SERIE_FOLDER_IN_LDTPATH", "0", "0"},
      {"AUTOSAVE", "ENABLE", "0", "0"},
      {"AUTOSAVE", "TIMESPAN", "25", "25"},
      // user interface
      {"3DWARE", "INIT", "1", "1"},
      {"GENERAL", "ENABLE_GRID_EDITING", "1", "1"},
      {"Rendering", "ZOOM_REVERSE_WHEEL", "1", "1"},
      {"Rendering", "ZOOM_ON_MOUSE_POINTER", "0", "0"},
      {"GENERAL", "VISUALIZZA_APPOGGIO", "0", "0"},
      {"GENERAL", "DISABLE_COPY_OTHER_MACHINING_POS", "1", "1"},
      {"CUTWIZARD", "POSITION_MODE", "4", "4"},
      {"MainView", "DOCKABLE_PANELS", "1", "1"},
      // rendering
      {"OpenGL", "ARC_RENDER_QUALITY", "4", "4"},
      {"OpenGL", "SHP_RENDER_QUALITY", "9", "9"},
      {"OpenGL", "OGLBK1_R", "1", "1"},
      {"OpenGL", "OGLBK1_G", "2", "2"},
      {"OpenGL", "OGLBK1_B", "3", "3"},
      {"OpenGL", "OGLBK2_R", "254", "254"},
      {"OpenGL", "OGLBK2_G", "253", "253"},
      {"OpenGL", "OGLBK2_B", "0", "0"},
      {"OpenGL", "PROFILE_R", "17", "17"},
      {"OpenGL", "PROFILE_G", "18", "18"},
      {"OpenGL", "PROFILE_B", "19", "19"},
      {"OpenGL", "STEP_R", "101", "101"},
      {"OpenGL", "STEP_G", "102", "102"},
      {"OpenGL", "STEP_B", "103", "103"},
      {"Rendering", "SHOW_SPINDLE_STRUCT", "0", "0"},
      {"Rendering", "SHOW_MACHINE", "1", "1"},
      {"Rendering", "SHOW_CLAMPS", "1", "1"},
      {"OpenGL", "BLENDED_BACKGROUND", "0", "0"},
      {"OpenGL", "ANIMATE_ROTATION", "0", "0"},
      {"GENERAL", "DONT_FORCE_ANGLES_WITH_VALID_QVPRO_LCS", "1", "1"},
      // units (UNIT itself is the case's)
      {"CAM", "VEL2_MODE", "1", "1"},
      // default machining
      {"CAM", "PERCORSO", "0", "0"},
      {"CAM", "SGROSS_MID", "3", "3"},
      {"CAM", "SGROSS_END", "2", "1"},  // the finishing entry stands for 1 and 2
      {"CAM", "STD_DA", "2.345", "2.345000"},
      {"CAM", "STD_A", "-7.12345", "-7.123450"},
      {"CAM", "STD_ADDIZ", "-0,25", "-0.250000"},
      {"CAM", "STD_DIS", "12.125", "12.125000"},
      // simulation
      {"Simulation", "ENABLE_COLLISION_DETECTION", "1", "1"},
      {"Simulation", "STOP_SIM_ON_COLLISION", "1", "1"},
      {"Simulation", "SIM_BEFORE_SAVE", "1", "1"},
      {"Simulation", "SIM_STEP", "17", "17"},
      // compilation
      {"COMPILATION", "STOP_COMPILATION_ON_OUT_OF_PIECE", "2", "2"},
      {"COMPILATION", "DONT_CHOOSE_LDA_NAME", "1", "1"},
      {"COMPILATION", "GIVE_ERROR_ON_BAD_TOOL", "1", "1"},
      // design database
      {"QVPRO", "DO_NOT_CONNECT", "1", "1"},
      {"QVPRO", "CUSTOM_INSTALLATION", "0", "0"},
      // 3D import
      {"GENERAL", "ENABLE_SEPARATE_MULTI_STEP", "0", "0"},
      {"MULTI_STEP", "DISABLE_SMALLPARTS_FILTER", "0", "0"},
      {"MULTI_STEP", "FILTER_MAXDIM", "42.75", "42.750000"},
      {"GALVORN", "AUTOMATIC_PIECE_ROTATION", "0", "0"},
      {"GALVORN", "PUT_PIECE_BNDBOX_IN_DUMMY_SERIE", "0", "0"},
      {"GALVORN", "AUTOMATIC_FEATURE_RECOGNITION", "1", "1"},
  };
  // Inches are the harder pass, as lengths are shown there with four decimals. A stored 2.345
  // shows as 0.0923, which would come back as 2.34442 if the page took its own text; an untouched
  // field has to give 2.345000 again.
  for (const char* unit : {"0", "1"}) {
    SCOPED_TRACE(std::string("UNIT ") + unit);
    std::ofstream(ini_, std::ios::binary | std::ios::trunc) << "";
    for (const Key& k : kKeys) WriteIniString(ini_.string(), k.section, k.key, k.stored);
    WriteIniString(ini_.string(), "GENERAL", "UNIT", unit);
    std::ofstream(MachineIni(), std::ios::binary | std::ios::trunc) << "[CAM]\r\nBLADE_EXEC_DIRECTION=2\r\n";
    data_ = Load();
    Open();
    // Just the pages that have been shown are written, so each is visited. The count starts at 1
    // because page 0 is shown on opening.
    for (int i = 1; i < sheet_->PageCount(); ++i) sheet_->Tabs()->setCurrentIndex(i);
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(sheet_->ApplyShownPages());
    EXPECT_EQ(ui_->Boxes().size(), boxes);  // nothing changed: nothing asked
    const auto back = Load();
    for (const Key& k : kKeys) {
      SCOPED_TRACE(std::string(k.section) + "/" + k.key);
      EXPECT_EQ(ReadIniString(ini_.string(), k.section, k.key), k.written);
      // Each key must also have a row in the loader's table. The text made from the newly loaded
      // data is compared as well, so a key that is written but read into another field is found.
      const SettingKey* row = FindSettingKey(ProgramSettingKeys(), k.section, k.key);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(SettingValueText(*row, *back), k.written);
    }
    EXPECT_EQ(ReadIniString(ini_.string(), "GENERAL", "UNIT"), unit);
    EXPECT_EQ(ReadIniString(MachineIni(), "CAM", "BLADE_EXEC_DIRECTION"), "2");
  }
}

TEST_F(Options, StoredColoursSurviveAnApplyUnchanged) {
  // A component read as n/255 and taken back as an integer gives n again.
  for (int n : {0, 1, 41, 128, 199, 254, 255}) {
    // One component is taken from each of three colours, the first background, the profile and the
    // STEP model. The values include both ends of the range, where a lost or added 1 would show at
    // once.
    std::ofstream(ini_, std::ios::binary | std::ios::trunc)
        << "[OpenGL]\r\nOGLBK1_R=" << n << "\r\nPROFILE_G=" << n << "\r\nSTEP_B=" << n << "\r\n";
    data_ = Load();
    Open();
    Show("IDS_RENDER_OPTIONS");
    ASSERT_TRUE(sheet_->ApplyShownPages());
    ASSERT_EQ(ReadIniInt(ini_.string(), "OpenGL", "OGLBK1_R", -1), n);
    ASSERT_EQ(ReadIniInt(ini_.string(), "OpenGL", "PROFILE_G", -1), n);
    ASSERT_EQ(ReadIniInt(ini_.string(), "OpenGL", "STEP_B", -1), n);
  }
}

TEST_F(Options, CancelWritesNothingAndKeepsTheSettings) {
  Open();
  COptionsPage* general = Show("IDS_GENERALE");
  Control<QCheckBox>(general, 1186)->click();
  Control<QRadioButton>(general, 1318)->click();
  Type(general, 1398, "7");
  // Going to another page makes the sheet check and leave the changed one. That must not put its
  // values into the data yet, or Cancel would come too late.
  Show("IDS_SIMULAZIONE");
  Click("Cancel");
  EXPECT_EQ(ReadAll(ini_), kStartIni);
  EXPECT_EQ(data_->BackupLdt, 0);
  EXPECT_EQ(data_->RotateLdtWithProfile, 0);
  EXPECT_EQ(data_->UndoLevelsNumber, 3);
}

TEST_F(Options, ARefusedValueKeepsItsPageAndWritesNothing) {
  // Each row is a text its page must refuse: zero, letters, nothing, a value above 20, or a
  // fraction where a whole number is needed.
  struct Case {
    const char* page;
    int edit;
    const char* typed;
  };
  // Auto-save every 0 minutes would save on every tick; a text is no number of minutes.
  for (const Case& c : {Case{"IDS_GENERALE", 1382, "0"}, Case{"IDS_GENERALE", 1382, "abc"},
                        Case{"IDS_GENERALE", 1382, ""}, Case{"IDS_GENERALE", 1398, "21"},
                        Case{"IDS_GENERALE", 1398, "0"}, Case{"IDS_SIMULAZIONE", 1563, "21"},
                        Case{"IDS_SIMULAZIONE", 1563, "1.5"}}) {
    SCOPED_TRACE(std::string(c.page) + " " + c.typed);
    // A new sheet for each row, since the one before still holds its refused value and would not
    // let go of its page.
    Open();
    COptionsPage* page = Show(c.page);
    Type(page, c.edit, c.typed);
    const size_t boxes = ui_->Boxes().size();
    Click("Apply");
    EXPECT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(sheet_->Tabs()->currentWidget(), page);
    // Another page cannot be shown while the value stands; OK neither closes nor writes.
    sheet_->Tabs()->setCurrentIndex(sheet_->Tabs()->indexOf(page) == 0 ? 1 : 0);
    EXPECT_EQ(sheet_->Tabs()->currentWidget(), page);
    Click("OK");
    EXPECT_TRUE(sheet_->isVisible());
    EXPECT_EQ(ReadAll(ini_), kStartIni);
  }
}

TEST_F(Options, OkRightAfterOpeningWritesOnlyTheFirstPage) {
  Open();
  // The first page, the configuration, knows no configuration "Line" here: it writes nothing.
  ASSERT_EQ(sheet_->Tabs()->currentWidget(), sheet_->PageOf("IDS_CONFIGURAZIONE"));
  Click("OK");
  EXPECT_FALSE(sheet_->isVisible());
  EXPECT_FALSE(IniKeyExists(ini_.string(), "AUTOSAVE", "TIMESPAN"));
  EXPECT_FALSE(IniKeyExists(ini_.string(), "CAM", "WORK_DIR"));
  EXPECT_FALSE(IniKeyExists(ini_.string(), "OpenGL", "ARC_RENDER_QUALITY"));
  EXPECT_FALSE(IniKeyExists(ini_.string(), "Simulation", "ENABLE_COLLISION_DETECTION"));
  // The 2 comes from the start INI and is still there because the simulation page was never shown.
  EXPECT_EQ(ReadIniString(ini_.string(), "Simulation", "SIM_STEP"), "2");
}

TEST_F(Options, RenderingColoursMarkThePageOnlyWhenTheyChange) {
  Open();
  COptionsPage* render = Show("IDS_RENDER_OPTIONS");
  auto* apply = sheet_->findChild<QPushButton*>("Apply");
  // This chooser gives back the colour it was offered, as when the user confirms without changing
  // anything.
  ui::SetColourChooser([](const QColor& current, bool) { return current; });
  Control<QPushButton>(render, 1215)->click();
  EXPECT_FALSE(apply->isEnabled());  // the same background colour again
  Control<QPushButton>(render, 1216)->click();
  EXPECT_TRUE(apply->isEnabled());   // any piece colour
  // Without the blended background the second colour cannot be changed, but it is written.
  if (Control<QCheckBox>(render, 1307)->isChecked()) Control<QCheckBox>(render, 1307)->click();
  EXPECT_FALSE(Control<QPushButton>(render, 1219)->isEnabled());
  Click("OK");
  // The start INI has no second background colour, so 192 is the loader's value, written although
  // its button is disabled.
  EXPECT_EQ(ReadIniInt(ini_.string(), "OpenGL", "OGLBK2_R", -1), 192);
  EXPECT_EQ(ReadIniInt(ini_.string(), "OpenGL", "BLENDED_BACKGROUND", -1), 0);
}

TEST_F(Options, SimulationArrowsStayWithinOneToTenAndCollisionRestoresItsChecks) {
  // Set before Open, because the page fills its boxes from the data. The check has to be on at
  // first, or its return at the end would show nothing.
  data_->StopSimOnCollision = true;
  Open();
  COptionsPage* sim = Show("IDS_SIMULAZIONE");
  auto* up = sim->findChild<QToolButton*>("1564Up");
  auto* down = sim->findChild<QToolButton*>("1564Down");
  // Twelve clicks are more than the range needs: from the stored 2 the limit 10 is reached after
  // eight, and the rest must do nothing. Going down, 1 is reached after nine.
  for (int i = 0; i < 12; ++i) up->click();
  EXPECT_EQ(Control<QLineEdit>(sim, 1563)->text(), "10");
  for (int i = 0; i < 12; ++i) down->click();
  EXPECT_EQ(Control<QLineEdit>(sim, 1563)->text(), "1");
  Type(sim, 1563, "15");  // typed steps go up to 20
  // The arrow must leave a typed 15 alone. Pulling it back to 10 would change a value that the
  // page accepts.
  up->click();
  EXPECT_EQ(Control<QLineEdit>(sim, 1563)->text(), "15");
  auto* collision = Control<QCheckBox>(sim, 1518);
  auto* stop = Control<QCheckBox>(sim, 1482);
  EXPECT_TRUE(stop->isChecked());
  collision->click();
  // Switching collision detection off clears and disables the dependent check. Switching it on
  // again brings back the earlier state, so the page has to remember it.
  EXPECT_FALSE(stop->isChecked());
  EXPECT_FALSE(stop->isEnabled());
  collision->click();
  EXPECT_TRUE(stop->isChecked());
  Click("OK");
  EXPECT_EQ(ReadIniInt(ini_.string(), "Simulation", "SIM_STEP", 0), 15);
}

TEST_F(Options, UnitsChangedWhileTheDefaultsWereShownKeepTheLengths) {
  Open();
  COptionsPage* lav = Show("IDS_DEFAULT_LAVORAZIONE");
  // The 7 is typed while lengths are still in millimetres. After the unit changes the same digits
  // would mean another length, so the lengths are not written, while the choices on the page, such
  // as SGROSS_MID, are.
  Type(lav, 1552, "7");
  Control<QRadioButton>(Show("IDS_UNITA_DI_MISURA"), 1186)->click();
  Click("OK");
  EXPECT_EQ(data_->Units, 1);
  EXPECT_FALSE(IniKeyExists(ini_.string(), "CAM", "STD_DA"));
  EXPECT_TRUE(IniKeyExists(ini_.string(), "CAM", "SGROSS_MID"));
}

TEST_F(Options, DefaultLengthsInInchesAndAPositiveAddedDepthConfirmed) {
  // Lengths are kept in millimetres whatever the unit shown: 3.0 / 25.4 is shown as 0.1181, and a
  // typed 0.25 is stored as 0.25 * 25.4 = 6.35.
  data_->Units = 1;
  data_->StdDa = 3.0;
  Open();
  COptionsPage* lav = Show("IDS_DEFAULT_LAVORAZIONE");
  EXPECT_EQ(Control<QLineEdit>(lav, 1552)->text(), "0.1181");
  Type(lav, 1552, "0.25");
  Type(lav, 1555, "0.5");
  ui_->QueueAnswer(platform::IDCANCEL);  // the added depth is not confirmed: nothing of the page written
  Click("OK");
  for (const char* key : {"STD_DA", "STD_ADDIZ", "SGROSS_MID", "PERCORSO"})
    EXPECT_FALSE(IniKeyExists(ini_.string(), "CAM", key)) << key;
  EXPECT_FALSE(IniKeyExists(MachineIni(), "CAM", "BLADE_EXEC_DIRECTION"));
  Open();
  lav = Show("IDS_DEFAULT_LAVORAZIONE");
  // The 0.5 is not typed again. The data still has the added depth from the refused attempt, so
  // the question comes once more and 0.5 * 25.4 = 12.7 is written after the answer OK.
  Type(lav, 1552, "0.25");
  ui_->QueueAnswer(platform::IDOK);
  Click("OK");
  EXPECT_DOUBLE_EQ(data_->StdDa, 6.35);
  EXPECT_DOUBLE_EQ(ReadIniReal(ini_.string(), "CAM", "STD_DA", 0), 6.35);
  EXPECT_DOUBLE_EQ(ReadIniReal(ini_.string(), "CAM", "STD_ADDIZ", 0), 12.7);
  // The blade direction belongs to the machine, so the same page writes it to Machine.ini and not
  // to the program INI.
  EXPECT_EQ(ReadIniInt(MachineIni(), "CAM", "BLADE_EXEC_DIRECTION", 0), 1);
}

TEST_F(Options, CompilationChoicesAreStoredOnlyAfterYes) {
  // No comes first: after Yes the choice would already be stored, and a refusal could no longer be
  // told from it. The -1 below stands for a key that was not written.
  for (int answer : {platform::IDNO, platform::IDYES}) {
    Open();
    COptionsPage* comp = Show("IDS_COMPILATION");
    Control<QRadioButton>(comp, 1645)->click();
    ui_->QueueAnswer(answer);
    Click("OK");
    EXPECT_EQ(data_->StopCompilationOnOutOfPiece, answer == platform::IDYES ? 1 : 0);
    EXPECT_EQ(ReadIniInt(ini_.string(), "COMPILATION", "STOP_COMPILATION_ON_OUT_OF_PIECE", -1),
              answer == platform::IDYES ? 1 : -1);
  }
}

TEST_F(Options, ViewsResetForgetsEverySavedPlace) {
  std::ofstream(ini_, std::ios::binary | std::ios::app) << "[DLGCOPIALAV]\r\nHORIZ_POS=120\r\nVERT_POS=80\r\n";
  Open();
  COptionsPage* views = Show("IDS_INTERFACCIA_UTENTE");
  Control<QPushButton>(views, 1001)->click();
  for (const char* section : ui::CViewsPage::SavedPlaceSections()) {
    // Every listed section must get the value -999999, also those that were not in the file. The
    // default of 0 makes a section that was passed over fail.
    EXPECT_EQ(ReadIniInt(ini_.string(), section, "HORIZ_POS", 0), -999999) << section;
    EXPECT_EQ(ReadIniInt(ini_.string(), section, "VERT_POS", 0), -999999) << section;
  }
  EXPECT_EQ(ui::CViewsPage::SavedPlaceSections().size(), 28u);
  // A changed 3D-mouse setting warns once per OK.
  Control<QCheckBox>(views, 1638)->click();
  Click("OK");
  // Exactly one box in the whole test, so resetting the places asked and told nothing.
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, "IDS_OCCORRE_RIAVVIARE_TORNIX");
}

TEST_F(Options, APageFromElsewhereTakesItsPlaceAndItsTurn) {
  int loads = 0, applies = 0;
  bool accept = false;
  // Registers a page from outside with its own widget and functions, and counts the calls to show
  // when the sheet makes them. The page takes over the new widget, which is found among its
  // children below.
  ui::RegisterOptionsPage("IDS_DB_CONF", [&](CTornixRuntimeData&, CCAMDoc*) {
    ui::OptionsPageParts parts;
    parts.widget = new QLineEdit;
    parts.widget->setObjectName("rules");
    parts.load = [&] { ++loads; };
    parts.validate = [&] { return accept; };
    parts.apply = [&] { ++applies; };
    return parts;
  });
  Open();
  // The registration is shared by all sheets, so it is taken back at once and no later test gets
  // the page. The sheet already open keeps the page it has built.
  ui::UnregisterOptionsPage("IDS_DB_CONF");
  COptionsPage* rules = sheet_->PageOf("IDS_DB_CONF");
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(sheet_->Tabs()->indexOf(rules), sheet_->PageCount() - 1);
  // Opening the sheet does not load the page; that happens when it is first shown.
  EXPECT_EQ(loads, 0);
  Show("IDS_DB_CONF");
  EXPECT_EQ(loads, 1);
  QTest::keyClicks(rules->findChild<QLineEdit*>("rules"), "x");
  EXPECT_TRUE(sheet_->findChild<QPushButton*>("Apply")->isEnabled());
  // While validate returns false, OK leaves the sheet open and never reaches apply. After accept
  // becomes true, the same click applies once and closes.
  Click("OK");
  EXPECT_TRUE(sheet_->isVisible());
  EXPECT_EQ(applies, 0);
  accept = true;
  Click("OK");
  EXPECT_FALSE(sheet_->isVisible());
  EXPECT_EQ(applies, 1);
}

// The widget as drawn now, against its reference picture.
void ExpectLooksLikeReference(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  // Both pictures are brought to the same format, so that just their colours are compared and not
  // how they are stored.
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::string ref = std::string(TORNIX_OPTIONS_REFERENCE_DIR) + "/" + name + ".png";
  if (Updating()) {
    ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
    return;
  }
  const QImage expected = QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << ref;
  ASSERT_EQ(expected.size(), shot.size()) << name;
  // Up to 2 percent of the pixels may differ, to allow for small drawing differences. For a sheet
  // of 560 by 620 that is 6944 of 347200 pixels. Beyond that the drawn picture is saved under its
  // name with "-drawn" for a look at it.
  const double share = double(test_support::DifferentPixels(shot, expected, 48)) / (shot.width() * shot.height());
  if (share > 0.02) shot.save(QString::fromStdString(name + "-drawn.png"));
  EXPECT_LE(share, 0.02) << name;
}

TEST_F(Options, PagesAndDialogsLookLikeTheirReferences) {
  // The shipped texts, as the program shows them.
  data_->Translator = std::make_unique<MTranslator>(std::string(TORNIX_SAMPLES_DIR) + "/config/Tornix.MSG");
  ASSERT_GT(data_->Translator->LoadStrings(), 0);
  CTornixRuntimeData* const previous = cpdata;
  cpdata = data_.get();
  // Puts the global pointer back when the test ends, also when a failed ASSERT leaves it early.
  // Otherwise cpdata would point to data that is destroyed with this test.
  struct Restore {
    CTornixRuntimeData* p;
    ~Restore() { cpdata = p; }
  } restore{previous};
  data_->EnableEditMachineini = 1;
  Open();
  // The sizes are fixed, since a picture whose size differs from its reference fails before any
  // pixel is compared.
  sheet_->resize(560, 620);
  for (int i = 0; i < sheet_->PageCount(); ++i) {
    sheet_->ShowPage(i);
    ExpectLooksLikeReference(*sheet_, sheet_->Page(i)->objectName().toStdString());
  }
  ui::CAngleCalculatorDlg angles(nullptr);
  angles.resize(360, 300);
  angles.show();
  ExpectLooksLikeReference(angles, "CAngleCalculatorDlg");
  ui::CSceltaConfigurazioneDlg choice({"Line 1", "Line 2", "Saw"}, dir_.string() + "/");
  choice.show();
  ExpectLooksLikeReference(choice, "CSceltaConfigurazioneDlg");
  ui::CPostSettingsDlg post(nullptr);
  post.resize(360, 220);
  post.show();
  ExpectLooksLikeReference(post, "CPostSettingsDlg");
  ui::CCodiciMarcaAccessoriDlg brands;  // no data-access library: an empty list
  brands.resize(400, 300);
  brands.show();
  ExpectLooksLikeReference(brands, "CCodiciMarcaAccessoriDlg");
}

}  // namespace
