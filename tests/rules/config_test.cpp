// TornixDB.ini and the connection-string grammar, byte for byte; where the password lives; the
// connection types the gateway refuses or maps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ini.h"
#include "platform/paths.h"
#include "rules/db/gateway.h"

using namespace TornixDB;
namespace fs = std::filesystem;

namespace {

// Reverses the text: inverse of itself, no ';' added.
class ReversingEncrypter : public CIMEncrypter {
 public:
  // The braces pick the string's iterator-pair constructor, so "secret" becomes "terces".
  std::string EncryptToText(const std::string& t) override { return {t.rbegin(), t.rend()}; }
  std::string DecryptFromText(const std::string& t) override { return {t.rbegin(), t.rend()}; }
};

// Parses the text and writes it again, with false on both sides for a password in clear text, so
// no encrypter is needed. The type must be one that has a builder, as the pointer is used
// unchecked.
std::string Normalised(int type, const std::string& text) {
  auto b = NewConnStringBuilder(type);
  b->FromString(text, false);
  return b->ToString(false);
}

// Binary mode keeps the \r\n of the INI as written. A file that cannot be opened reads as an empty
// text, so a check that something is absent also passes when there is no file.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a private folder and the path of an INI that does not exist until the test writes
// or saves it. The INI cache and the legacy decrypter outlive a test, so both are reset around it.
class RulesConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::MakePrivateFolder("rules-config");
    ini = (folder / "TornixDB.ini").string();
    platform::IniClearCache();
  }
  void TearDown() override {
    // The decrypter is shared by the whole process; left installed, it would let a later test read
    // passwords that it expects to be unreadable.
    SetLegacyPasswordDecrypter({});
    platform::IniClearCache();
    fs::remove_all(folder);
  }
  void WriteIni(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the cache is cleared. It bypasses the INI functions, whose cache could otherwise
    // still hold the old content.
    std::ofstream(ini, std::ios::binary) << text;
    platform::IniClearCache();
  }
  fs::path folder;
  std::string ini;
};

}  // namespace

// The known items come out in a fixed order whatever their order in the input, and most are
// written even when empty. Unknown items follow in their own order, joined by ';': after Password=
// the extras "=orphan", an empty one and "Charset=utf8" give "=orphan;;Charset=utf8". A port is
// read up to its first non-digit, so 3306x is 3306.
TEST(RulesConnString, GrammarByteForByte) {
  const struct { int type; const char* in; const char* out; } cases[] = {
      // The Access string with an unknown item and an item without '=': both kept, in order, last.
      {kDbAccess,
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Tornix\\Mdb\\TornixDb.mdb;Jet OLEDB:System Database=x.mdw;"
       "garbage;User Id=admin;Password=;Persist Security Info=True",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Tornix\\Mdb\\TornixDb.mdb;User Id=admin;Password=;"
       "Persist Security Info=True;Jet OLEDB:System Database=x.mdw;garbage"},
      // Keys are trimmed and compared without case; values are not trimmed.
      {kDbAccess, " provider = P ;DATA SOURCE= a b ;persist security info= false ",
       "Provider= P ;Data Source= a b ;User Id=;Password=;Persist Security Info=False;"},
      // A Persist Security Info that is neither True nor False leaves the flag as it was.
      {kDbAccess, "Persist Security Info=maybe", "Provider=;Data Source=;User Id=;Password=;Persist Security Info=False;"},
      // Driver in braces; Port and Option 0 not written; empty extras leave a final ';'.
      {kDbMySQL, "Driver={MySQL ODBC 3.51 Driver};Server=db1;Port=0;Database=rules;User=cam;Password=;Option=0",
       "Driver={MySQL ODBC 3.51 Driver};Server=db1;Database=rules;User=cam;Password=;"},
      {kDbMySQL, "Driver={MySQL};Port=3306x;Option=3;Server=;", "Driver={MySQL};Server=;Port=3306;Database=;User=;Password=;Option=3;"},
      // A driver of two characters is no driver; a key-less item and empty items.
      {kDbMySQL, "Driver={};=orphan;;Charset=utf8", "Driver={};Server=;Database=;User=;Password=;=orphan;;Charset=utf8"},
      {kDbMySQL, "", "Driver={};Server=;Database=;User=;Password=;"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalised(c.type, c.in), c.out) << c.in;
  // A type without a grammar has no builder, so callers must check for null.
  EXPECT_EQ(NewConnStringBuilder(kDbNone), nullptr);
}

TEST(RulesConnString, EncryptThenDecryptGivesTheNormalisedString) {
  ReversingEncrypter enc;
  const std::string text = "Driver={X};Server=s;Database=d;User=u;Password=secret;Extra=1";
  const std::string stored = CTornixDBConfigLoader::EncryptDBConnString(text, kDbMySQL, &enc);
  // The password alone is encrypted; the server, the user and the unknown item stay readable.
  EXPECT_EQ(stored, "Driver={X};Server=s;Database=d;User=u;Password=terces;Extra=1");
  EXPECT_EQ(CTornixDBConfigLoader::DecryptDBConnString(stored, kDbMySQL, &enc), Normalised(kDbMySQL, text));
  // Without a database type or without an encrypter the text cannot be decrypted, and the call
  // throws where it could have returned the stored password as if it were clear.
  EXPECT_THROW(CTornixDBConfigLoader::DecryptDBConnString(stored, kDbNone, &enc), std::runtime_error);
  EXPECT_THROW(CTornixDBConfigLoader::DecryptDBConnString(stored, kDbMySQL, nullptr), std::runtime_error);
  auto b = NewConnStringBuilder(kDbMySQL);
  // The same holds for writing: asking for an encrypted password with no encrypter set throws.
  EXPECT_THROW(b->ToString(true), std::runtime_error);
}

TEST(RulesConnString, DbTypeTexts) {
  EXPECT_EQ(DbTypeFromText(" mysql "), kDbMySQL);
  EXPECT_EQ(DbTypeFromText("ACCESS"), kDbAccess);
  EXPECT_EQ(DbTypeFromText("sqlite"), kDbSQLite);
  // An unknown name gives kDbNone and no error, so it is up to the caller to notice it.
  EXPECT_EQ(DbTypeFromText("Oracle"), kDbNone);
  EXPECT_EQ(DbTypeToText(kDbNone), "");
  // The pair \r\n is removed but a lone \n stays.
  EXPECT_EQ(RemoveLineBreaks("a\r\nb\nc"), "ab\nc");
}

TEST_F(RulesConfig, NoIniGivesTheEmbeddedDatabase) {
  // The default paths are built from this folder, which is static, so it has to be set before the
  // configuration is loaded.
  CTornixDBConfigLoader::SetProgramFolder("C:\\Tornix");
  CTornixDBConfigLoader c;
  c.LoadFromIniFile(ini, nullptr);
  EXPECT_EQ(c.DbType, kDbSQLite);
  EXPECT_EQ(c.DbConnString, "Driver={SQLite3};Server=;Database=C:\\Tornix\\Mdb\\TornixDb.sqlite;User=;Password=;");
  // This default still names the .mdb file, although the default connection above uses the .sqlite
  // one.
  EXPECT_EQ(GetDefaultDbFilePath(""), "C:\\Tornix\\Mdb\\TornixDb.mdb");
}

TEST_F(RulesConfig, PlaceholdersAreExpanded) {
  WriteIni("[DATABASE]\r\nDbType= access \r\nDbConnString=Provider=P;Data Source=[DB_FULL_DIR_NAME]\\[DB_FILE_NAME];"
           "User Id=;Password=;Persist Security Info=False\r\nDbFullDirName= D:\\Data\\ \r\nDbFileName= Rules.mdb\r\n");
  CTornixDBConfigLoader c;
  c.LoadFromIniFile(ini, nullptr);
  EXPECT_EQ(c.DbType, kDbAccess);
  EXPECT_EQ(c.DbConnString, "Provider=P;Data Source=D:\\Data\\Rules.mdb;User Id=;Password=;Persist Security Info=False;");
  EXPECT_EQ(CTornixDBConfigLoader::ExpandPlaceholders("[DB_FILE_NAME]x[DB_FILE_NAME]", ini), "Rules.mdbxRules.mdb");
  WriteIni("[DATABASE]\r\nDbFileName=\r\n");
  // An empty value does not replace the placeholder, which stays visible in the result.
  EXPECT_EQ(CTornixDBConfigLoader::ExpandPlaceholders("[DB_FILE_NAME]", ini), "[DB_FILE_NAME]");
}

TEST_F(RulesConfig, SavedIniHoldsNoPassword) {
  CTornixDBConfigLoader c;
  c.DbType = kDbPostgreSQL;
  // The password must go elsewhere on saving, and the loader below has to put the whole string
  // together again from both places.
  c.DbConnString = "Driver={PostgreSQL Unicode};Server=db;Port=5432;Database=rules;User=cam;Password=s3cr;et=;";
  c.SaveToIniFile(ini, nullptr);
  const std::string text = ReadFile(ini);
  EXPECT_EQ(text.find("s3cr"), std::string::npos) << text;
  EXPECT_NE(text.find("DbType=PostgreSQL"), std::string::npos);
  CPasswordStore store(ini);
  struct stat st {};
  ASSERT_EQ(stat(store.FilePath().c_str(), &st), 0);
  // Read and write for the owner and nothing for anybody else, since this file holds the password.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  CTornixDBConfigLoader again;
  again.LoadFromIniFile(ini, nullptr);
  EXPECT_EQ(again.DbConnString, "Driver={PostgreSQL Unicode};Server=db;Port=5432;Database=rules;User=cam;Password=s3cr;et=;");
}

TEST_F(RulesConfig, LegacyEncryptedPasswordIsMovedOnce) {
  WriteIni("[DATABASE]\r\nDbType=MySQL\r\nDbConnString=Driver={MySQL ODBC 3.51 Driver};Server=db;Database=r;"
           "User=cam;Password=ENC(abc);\r\n");
  CTornixDBConfigLoader plain;
  // The result tells whether a legacy password was moved: false here, true on the first load with
  // a decrypter and false again on the next one.
  EXPECT_FALSE(plain.LoadFromIniFile(ini, nullptr));  // nobody knows the scheme: left alone
  EXPECT_NE(ReadFile(ini).find("ENC(abc)"), std::string::npos);
  // Returns false for a text of another scheme, which tells the loader that the password could not
  // be read.
  SetLegacyPasswordDecrypter([](const std::string& enc, std::string& clear) {
    if (enc != "ENC(abc)") return false;
    clear = "abc";
    return true;
  });
  CTornixDBConfigLoader c;
  EXPECT_TRUE(c.LoadFromIniFile(ini, nullptr));
  EXPECT_EQ(c.DbConnString, "Driver={MySQL ODBC 3.51 Driver};Server=db;Database=r;User=cam;Password=abc;");
  EXPECT_EQ(ReadFile(ini).find("ENC(abc)"), std::string::npos);
  CTornixDBConfigLoader next;
  EXPECT_FALSE(next.LoadFromIniFile(ini, nullptr));
  // The INI no longer holds the password, yet a new loader without any move gets the same string,
  // so the moved password is found where the load before stored it.
  EXPECT_EQ(next.DbConnString, c.DbConnString);
}

TEST(RulesGateway, AccessNamesTheSqliteDatabase) {
  CTornixDBConfigLoader::SetProgramFolder("C:\\Tornix");
  std::string error;
  // Refusal is an empty string with the reason in error, which names both the configured file and
  // the SQLite database to use instead.
  EXPECT_EQ(CTornixDBGateway::OdbcConnectionString(
                kDbAccess, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Tornix\\Mdb\\TornixDb.mdb;", error),
            "");
  EXPECT_NE(error.find("C:\\Tornix\\Mdb\\TornixDb.mdb"), std::string::npos) << error;
  EXPECT_NE(error.find("use the SQLite rules database C:\\Tornix\\Mdb\\TornixDb.sqlite"), std::string::npos) << error;
  CTornixDBGateway g;
  g.configuration.DbType = kDbAccess;
  g.configuration.DbConnString = "Provider=P;Data Source=x.mdb;";
  // The same refusal through the gateway gives false and a stored error text, not an exception.
  EXPECT_FALSE(g.DBConnect(false));
  EXPECT_NE(g.GetLastErrorText().find("SQLite"), std::string::npos);
}

// MySQL installations connect through MariaDB's ODBC driver. No MariaDB server runs here: the test
// goes as far as the driver, which must be the one that answers.
TEST(RulesGateway, MySqlGoesThroughTheMariaDbDriver) {
  std::string error;
  const std::string odbc = CTornixDBGateway::OdbcConnectionString(
      kDbMySQL, "Driver={MySQL ODBC 3.51 Driver};Server=127.0.0.1;Port=1;Database=rules;User=cam;Password=p{w;Option=3", error);
  // The old MySQL driver name must be replaced, either by the path of the driver library or by a
  // registered name, depending on the machine.
  EXPECT_TRUE(odbc.find("libmaodbc.so") != std::string::npos || odbc.find("MariaDB") != std::string::npos) << odbc;
  // The password goes in braces, so that special characters in it do not end the value; its own
  // '{' is passed on unchanged.
  EXPECT_NE(odbc.find("PWD={p{w};"), std::string::npos) << odbc;
  EXPECT_NE(odbc.find("OPTION=3;"), std::string::npos) << odbc;
  // The checks of the text come before this, so they also run on machines without the driver.
  if (!fs::exists("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so")) GTEST_SKIP() << "odbc-mariadb not installed";
  try {
    platform::odbc::Connection::Open(odbc);
    FAIL() << "nothing listens on port 1";
  } catch (const platform::odbc::OdbcError& e) {
    // IM0xx would be the driver manager failing to load the driver.
    EXPECT_NE(e.SqlState().substr(0, 2), "IM") << e.what();
  }
}

// Walks through the states in order: before Init even CreateView throws, and after Init, but
// without a connection, the calls that need the database still do.
TEST(RulesGateway, WrongStateThrows) {
  CTornixDBGateway g;
  try {
    g.CreateView();
    FAIL();
  } catch (const std::exception& e) {
    // The whole message is compared because it has to name the method that was called in the wrong
    // state.
    EXPECT_STREQ(e.what(), "CTornixDBGateway::CreateView: Not initialized DB DAL object: operation not allowed");
  }
  ASSERT_TRUE(g.Init());
  EXPECT_THROW(g.CreateRcRule(), std::runtime_error);
  CIMExSwVersion v;
  EXPECT_THROW(g.GetDBVersion(v), std::runtime_error);
  EXPECT_THROW(g.RegisterLogin(), std::runtime_error);
  EXPECT_EQ(g.DBExecConnect(), -1);  // no configuration to connect with
}
