// The design-database page: a connection set up here is written where the data-access library
// reads it (the library builds the same connection string back), it opens with the real driver
// before it is stored, nothing names the fixed Windows folders, and removing it removes its files.
#include <gtest/gtest.h>

#include "tests/ui_options/test_app.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "ui/options_dbconf.h"
#include "ui/options_sheet.h"

// The library's own reading of the connection (its header's member names clash with Qt's
// keywords).
namespace qvpdal {
// The fixture gives each test its own folder tree and ini file, opens the options sheet on them
// and works the page through its widgets, found by object name. Results are checked in the main
// ini, in the private ini and in the string this function builds. Message boxes go to a scripted
// UI, so an answer has to be queued before the press that asks for it. What is typed in the page
// counts as stored only after ApplyShownPages returns true, which is why files are checked on both
// sides of that call.
bool BuildDbConnectionString(std::string& out);
}

namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a search for text that must be absent
// needs a second one for text that must be present.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Changes environment variables, which belong to the whole process, so these tests cannot run in
// parallel threads.
class DesignDbPage : public ::testing::Test {
 protected:
  void SetUp() override {
    options_test::App();
    // The process id keeps two test programs running at once apart. Within one process each test
    // gets the same path, hence the removal before the folders are made.
    root_ = fs::temp_directory_path() / ("ui_dbconf_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "prog");
    for (const char* v : {"XDG_CONFIG_HOME", "TORNIX_ROOT"}) {
      const char* old = std::getenv(v);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional means the variable was not set at all, which differs from set but empty.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("TORNIX_ROOT", (root_ / "data").c_str(), 1);
    // The paths repeat from test to test, so entries cached by the previous one could answer for
    // files that are already deleted.
    platform::IniClearCache();
    ini_ = root_ / "prog" / "Tornix.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadIniSettings reads it.
    std::ofstream(ini_) << "[GENERAL]\nMACHINE_NAME=Line\n";
    auto ui = std::make_unique<platform::ScriptedUi>();
    // Taken before the move, since ScopedUi then owns the object; the pointer dangles once scoped_
    // is reset.
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    data_ = std::make_unique<CTornixRuntimeData>((root_ / "prog").string() + "/", ini_.string());
    data_->LoadIniSettings();
    // Folders that exist, so that the configuration page lets the user leave it.
    for (std::string* f : {&data_->WorkFolders.WorkFolder, &data_->WorkFolders.LdtFolder, &data_->WorkFolders.LdaFolder,
                           &data_->WorkFolders.SpecialFolder, &data_->WorkFolders.MachineFolder,
                           &data_->WorkFolders.DxfFolder})
      *f = (root_ / "prog").string() + "/";
  }
  void TearDown() override {
    // The sheet was built on *data_ and may use the scripted UI, so it goes before either of them.
    sheet_.reset();
    scoped_.reset();
    for (const auto& [v, old] : saved_) old ? (void)::setenv(v, old->c_str(), 1) : (void)::unsetenv(v);
    platform::IniClearCache();
    fs::remove_all(root_);
  }
  // Replaces the previous sheet, so a page or widget pointer from an earlier call is dead
  // afterwards and must be fetched again.
  ui::COptionsPage* Open() {
    sheet_ = std::make_unique<ui::CPreferenzeSheet>(*data_, nullptr);
    sheet_->show();
    ui::COptionsPage* page = sheet_->PageOf("IDS_QVPDBCONF");
    EXPECT_NE(page, nullptr);
    sheet_->Tabs()->setCurrentWidget(page);
    return page;
  }
  // Matches both object name and type: a widget of another class under that name also gives null.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  template <class T>
  T* Get(ui::COptionsPage* p, const char* name) {
    T* w = p->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A click on a disabled button does nothing and reports nothing, so the state is asserted first.
  // That assertion leaves only Press, and the calling test goes on.
  void Press(ui::COptionsPage* p, const char* name) {
    auto* b = Get<QPushButton>(p, name);
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
  }
  fs::path root_, ini_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
  std::unique_ptr<CTornixRuntimeData> data_;
  std::unique_ptr<ui::CPreferenzeSheet> sheet_;
};

TEST_F(DesignDbPage, ASqliteConnectionSetUpHereIsWhatTheLibraryOpens) {
  ui::COptionsPage* page = Open();
  // The starting state, with no QVPRO section in the ini: 1685 becomes available after 1682 is
  // confirmed, and 1683 once a connection is stored.
  EXPECT_TRUE(Get<QRadioButton>(page, "1681")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>(page, "1685")->isEnabled());
  EXPECT_FALSE(Get<QPushButton>(page, "1683")->isEnabled());
  ui_->QueueAnswer(platform::IDNO);
  Press(page, "1682");
  EXPECT_FALSE(Get<QRadioButton>(page, "1685")->isEnabled());  // refused: nothing changes
  ui_->QueueAnswer(platform::IDYES);
  Press(page, "1682");
  Get<QRadioButton>(page, "1685")->click();
  // A file in a folder that does not exist cannot be opened: the driver's message is shown.
  Get<QLineEdit>(page, "file")->setText(QString::fromStdString((root_ / "no" / "such" / "design.db").string()));
  Press(page, "test");
  ASSERT_FALSE(ui_->Boxes().empty());
  // rfind with start position 0 can match only at the beginning, so this checks the prefix and
  // leaves the driver's own words free.
  EXPECT_EQ(ui_->Boxes().back().text.rfind("IDS_CONNESSIONE_FALLITA\n", 0), 0u) << ui_->Boxes().back().text;
  const std::string db = (root_ / "design.db").string();
  Get<QLineEdit>(page, "file")->setText(QString::fromStdString(db));
  Press(page, "test");
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_CONNESSIONE_RIUSCITA");
  // Nothing is written before Apply.
  EXPECT_FALSE(fs::exists(ui::CQVPDBConfPage::PrivateIniPath()));
  ASSERT_TRUE(sheet_->ApplyShownPages());

  EXPECT_EQ(ReadIniInt(ini_.string(), "QVPRO", "CUSTOM_INSTALLATION", 0), 1);
  EXPECT_EQ(ReadIniString(ini_.string(), "QVPRO", "QV_PRO_INI_PATH"), ui::CQVPDBConfPage::PrivateIniPath());
  const std::string privateIni = ReadAll(ui::CQVPDBConfPage::PrivateIniPath());
  // An empty file would pass this loop; the search for the SQL folder after it rules that out.
  for (const char* fixed : {"C:\\Tornix", "C:\\QV_PRO", "MDB_PATH"}) EXPECT_EQ(privateIni.find(fixed), std::string::npos) << fixed;
  EXPECT_NE(privateIni.find((root_ / "prog" / "SQL").string()), std::string::npos);
  std::string built;
  ASSERT_TRUE(qvpdal::BuildDbConnectionString(built));
  EXPECT_EQ(built, "DRIVER={SQLite3};DATABASE=" + db + ";");

  // Shown again, the page reads the stored connection back.
  page = Open();
  EXPECT_EQ(Get<QLineEdit>(page, "file")->text().toStdString(), db);
  EXPECT_TRUE(Get<QPushButton>(page, "1683")->isEnabled());
  ui_->QueueAnswer(platform::IDYES);
  Press(page, "1683");
  ASSERT_TRUE(sheet_->ApplyShownPages());
  EXPECT_FALSE(fs::exists(ui::CQVPDBConfPage::PrivateIniPath()));
  // The defaults -1 and "x" differ from the expected values, so both keys must still be present,
  // reset to 0 and to empty text; a deleted key would fail here.
  EXPECT_EQ(ReadIniInt(ini_.string(), "QVPRO", "CUSTOM_INSTALLATION", -1), 0);
  EXPECT_EQ(ReadIniString(ini_.string(), "QVPRO", "QV_PRO_INI_PATH", "x"), "");
}

// Both refusals happen on one open page, and the host typed before them still appears as SERVER in
// the final string: a refused apply keeps what the user entered.
TEST_F(DesignDbPage, APostgresConnectionAndRefusedValues) {
  ui::COptionsPage* page = Open();
  ui_->QueueAnswer(platform::IDYES);
  Press(page, "1682");
  Get<QRadioButton>(page, "1686")->click();
  EXPECT_FALSE(Get<QLineEdit>(page, "file")->isEnabled());
  Get<QLineEdit>(page, "host")->setText("db.local");
  // No database name: refused, nothing written.
  EXPECT_FALSE(sheet_->ApplyShownPages());
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_CONNESSIONE_INCOMPLETA");
  // A value that would add a setting to the connection string is refused.
  Get<QLineEdit>(page, "database")->setText("cam;UID=admin");
  EXPECT_FALSE(sheet_->ApplyShownPages());
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_CONNESSIONE_CARATTERI_NON_VALIDI");
  EXPECT_FALSE(fs::exists(ui::CQVPDBConfPage::PrivateIniPath()));
  Get<QLineEdit>(page, "database")->setText("cam");
  Get<QLineEdit>(page, "port")->setText("5433");
  Get<QLineEdit>(page, "user")->setText("tornix");
  ASSERT_TRUE(sheet_->ApplyShownPages());
  std::string built;
  ASSERT_TRUE(qvpdal::BuildDbConnectionString(built));
  EXPECT_EQ(built, "DRIVER={PostgreSQL Unicode};SERVER=db.local;PORT=5433;DATABASE=cam;UID=tornix;");
  EXPECT_EQ(platform::IniReadString(ui::CQVPDBConfPage::PrivateIniPath(), "SYSTEM", "CONN_STR_QV_PRO", ""), "1");
}

// Plain function pointers cannot capture, so the counts live at namespace scope and the test
// resets them itself.
int closes = 0;
int binds = 0;
int32_t FakeClose() { return ++closes; }
void FakeBind(CTornixRuntimeData&) { ++binds; }

TEST_F(DesignDbPage, DoNotConnectLetsTheLibraryGoAndConnectingBindsItAgain) {
  // The library bound with an open database.
  data_->dal.State = 1;
  data_->dal.Entries["dalCloseDatabase"] = reinterpret_cast<void*>(&FakeClose);
  // The open entry counts on the same counter, so closes == 1 also shows that the database was not
  // opened again.
  data_->dal.Entries["dalOpenDatabase"] = reinterpret_cast<void*>(&FakeClose);
  // The binder outlives the page and the fixture; the reset to nullptr at the end keeps FakeBind
  // out of later tests.
  ui::SetDesignDbBinder(&FakeBind);
  closes = binds = 0;
  ui::COptionsPage* page = Open();
  Get<QCheckBox>(page, "1955")->click();
  EXPECT_FALSE(Get<QPushButton>(page, "1682")->isEnabled());
  ASSERT_TRUE(sheet_->ApplyShownPages());
  EXPECT_EQ(ReadIniInt(ini_.string(), "QVPRO", "DO_NOT_CONNECT", 0), 1);
  EXPECT_EQ(data_->QvProDoNotConnect, 1);
  EXPECT_EQ(closes, 1);
  // The close function is reached through this table, so it has to be called before the table is
  // emptied.
  EXPECT_TRUE(data_->dal.Entries.empty());
  EXPECT_EQ(data_->dal.State, -1);
  EXPECT_EQ(binds, 0);
  Get<QCheckBox>(page, "1955")->click();
  ASSERT_TRUE(sheet_->ApplyShownPages());
  EXPECT_EQ(ReadIniInt(ini_.string(), "QVPRO", "DO_NOT_CONNECT", -1), 0);
  EXPECT_EQ(binds, 1);
  ui::SetDesignDbBinder(nullptr);
}

}  // namespace
