#pragma once
// The connection settings of the rules database (TornixDB.ini, section DATABASE): the database
// type, the connection string and its grammar, and where the password lives. The password is
// never written into the INI: it goes to a password file of its own, readable by the user alone.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace TornixDB {

// Database types. Access and MySQL are the types of the Windows installations; SQLite (the
// embedded default) and PostgreSQL are ours.
enum DbType : int { kDbNone = 0, kDbAccess = 1, kDbMySQL = 2, kDbSQLite = 3, kDbPostgreSQL = 4 };

int DbTypeFromText(std::string_view text);
std::string DbTypeToText(int type);
std::string RemoveLineBreaks(std::string_view text);
// <base>\Mdb (the program folder, or C:\Tornix when empty).
std::string GetDefaultDbFolder(std::string_view baseFolder);
// <base>\Mdb\TornixDb.mdb, the file the Access installations used.
std::string GetDefaultDbFilePath(std::string_view baseFolder);
// <base>\Mdb\TornixDb.sqlite, the embedded rules database.
std::string GetDefaultSqliteFilePath(std::string_view baseFolder);

// The encrypter of the builders: turns a password into the text stored in the connection string
// and back.
class CIMEncrypter {
 public:
  virtual ~CIMEncrypter() = default;
  virtual std::string EncryptToText(const std::string& text) = 0;
  virtual std::string DecryptFromText(const std::string& text) = 0;
};

class CDBCS_DBConnStringBuilder {
 public:
  virtual ~CDBCS_DBConnStringBuilder() = default;
  virtual void Clear();
  virtual std::string ToString(bool encrypt) const = 0;
  virtual void FromString(std::string_view text, bool decrypt) = 0;

  CIMEncrypter* encrypter = nullptr;
  std::string user, password, extraParams;
  const std::string& GetUserId() const { return user; }
  const std::string& GetPassword() const { return password; }
  const std::string& GetExtraParams() const { return extraParams; }

 protected:
  // Splits the text at ';' into items and hands each (trimmed key, untrimmed value) to `known`;
  // items it does not take (and items without key) go to the extra parameters.
  void ParseItems(std::string_view text, bool decrypt, const char* method,
                  const std::function<bool(const std::string& key, const std::string& value)>& known);
  std::string PasswordOut(bool encrypt, const char* method) const;
  std::string PasswordIn(const std::string& value, bool decrypt) const;
  // Joins the items and the extra parameters (always last, even empty).
  std::string Join(std::vector<std::string> items) const;
};

class CDBCS_AccessDBConnStringBuilder : public CDBCS_DBConnStringBuilder {
 public:
  void Clear() override;
  std::string ToString(bool encrypt) const override;
  void FromString(std::string_view text, bool decrypt) override;
  const std::string& GetDataSource() const { return dataSource; }
  std::string provider, dataSource;
  bool persistSecurityInfo = false;
};

// The ODBC form (Driver, Server, Port, Database, User, Password, Option) of MySQL, which also
// serves the SQLite and PostgreSQL types.
class CDBCS_MySQLDBConnStringBuilder : public CDBCS_DBConnStringBuilder {
 public:
  void Clear() override;
  std::string ToString(bool encrypt) const override;
  void FromString(std::string_view text, bool decrypt) override;
  const std::string& GetDatabase() const { return database; }
  std::string driver, server, database;
  int port = 0, option = 0;
};

// The builder of a type; null for a type without one.
std::unique_ptr<CDBCS_DBConnStringBuilder> NewConnStringBuilder(int type);

// Where the passwords of the rules database are kept: a file beside TornixDB.ini, created with
// mode 0600, one line per connection (its identity, a tab, the password).
class CPasswordStore {
 public:
  explicit CPasswordStore(std::string iniPath);
  const std::string& FilePath() const { return path_; }
  std::string Get(const std::string& identity) const;
  // Stores the password (an empty one removes the line); false when the file cannot be written.
  bool Put(const std::string& identity, const std::string& password);
  // The identity of a connection: type, server, port, database or file, user.
  static std::string IdentityOf(int type, const CDBCS_DBConnStringBuilder& builder);

 private:
  std::string path_;  // host path
};

// Reads a password written by the Windows installations' data-access library, whose scheme is its
// own: an installation that knows it installs it here, and an encrypted value found in
// TornixDB.ini is then moved into the password file once. Without it the value is left alone.
using LegacyPasswordDecrypter = std::function<bool(const std::string& encrypted, std::string& clear)>;
void SetLegacyPasswordDecrypter(LegacyPasswordDecrypter decrypter);

class CTornixDBConfigLoader {
 public:
  int DbType = kDbNone;
  std::string DbConnString;  // the password in clear, in memory only

  // The embedded SQLite database beside the program data.
  void SetDefaults();
  // Reads the INI (defaults when missing). The password comes from the password file, or from a
  // legacy encrypted value (moved out of the INI once). Returns true when the INI was rewritten.
  bool LoadFromIniFile(const std::string& iniPath, CIMEncrypter* encrypter);
  // Writes type and string; the password goes to the password file, never into the INI.
  void SaveToIniFile(const std::string& iniPath, CIMEncrypter* encrypter) const;
  // The Part's normalisation through the encrypter (the builder of the type, FromString, ToString).
  static std::string EncryptDBConnString(const std::string& text, int type, CIMEncrypter* encrypter);
  static std::string DecryptDBConnString(const std::string& text, int type, CIMEncrypter* encrypter);
  static std::string ExpandPlaceholders(const std::string& text, const std::string& iniPath);
  // The program folder the defaults are made from (set once at start-up; tests set their own).
  static void SetProgramFolder(std::string folder);
  static const std::string& ProgramFolder();
};

}  // namespace TornixDB
