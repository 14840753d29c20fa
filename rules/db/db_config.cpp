/*
 * Converts database connection strings to builder objects and back, and loads and saves the
 * connection settings of an ini file. A builder parses the text through the shared ParseItems,
 * which keeps unknown items, and writes it again through Join. The configuration keeps passwords
 * out of the ini file: CPasswordStore holds them in a separate file, under an identity made from
 * the parsed connection. Loading therefore expands placeholders, parses, and only then looks up
 * the password. The program folder and the legacy decrypter are process-wide settings that must be
 * set before a load that depends on them.
 */
#include "rules/db/db_config.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/files.h"
#include "core/settings.h"
#include "core/string_lists.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace TornixDB {

namespace {

const char* const kSection = "DATABASE";
const char* const kDirPlaceholder = "[DB_FULL_DIR_NAME]";
const char* const kFilePlaceholder = "[DB_FILE_NAME]";

[[noreturn]] void Raise(const char* method, const char* message, const char* source, int line) {
  throw std::runtime_error(FormatErrorText(method, message, source, line));
}

// Without a trailing backslash the callers can append "\\Mdb" directly; an empty base gives
// C:\Tornix\Mdb as the database folder.
std::string ProgramFolderOrDefault(std::string_view base) {
  std::string folder = RemoveTrailingBackslash(base.empty() ? std::string_view("C:\\Tornix") : base);
  return folder;
}

// Holds no function until SetLegacyPasswordDecrypter stores one, so LoadFromIniFile tests it
// before calling.
LegacyPasswordDecrypter& LegacyDecrypter() {
  static LegacyPasswordDecrypter d;
  return d;
}

std::string& ProgramFolderSetting() {
  static std::string folder;
  return folder;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. `what` must not be empty.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
    text.replace(pos, what.size(), with);
}

}  // namespace

int DbTypeFromText(std::string_view text) {
  std::string_view t = platform::Trim(text);
  // Relies on consecutive type values from kDbAccess to kDbPostgreSQL. A value in between without
  // a text of its own would match a blank input.
  for (int type = kDbAccess; type <= kDbPostgreSQL; ++type)
    if (platform::EqualsNoCase(t, DbTypeToText(type))) return type;
  return kDbNone;
}

// These texts are stored in the ini file and begin each password identity, so changing one cuts
// existing installations off from their saved type and password.
std::string DbTypeToText(int type) {
  switch (type) {
    case kDbAccess: return "Access";
    case kDbMySQL: return "MySQL";
    case kDbSQLite: return "SQLite";
    case kDbPostgreSQL: return "PostgreSQL";
    default: return "";
  }
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "\r\n", "");
  return out;
}

std::string GetDefaultDbFolder(std::string_view baseFolder) { return ProgramFolderOrDefault(baseFolder) + "\\Mdb"; }
std::string GetDefaultDbFilePath(std::string_view baseFolder) { return GetDefaultDbFolder(baseFolder) + "\\TornixDb.mdb"; }
std::string GetDefaultSqliteFilePath(std::string_view baseFolder) {
  return GetDefaultDbFolder(baseFolder) + "\\TornixDb.sqlite";
}

// ---- builders ----

void CDBCS_DBConnStringBuilder::Clear() {
  // The encrypter is left in place, because ParseItems clears first and may need it right
  // afterwards.
  user.clear();
  password.clear();
  extraParams.clear();
}

// Splits the text at semicolons and handles the password itself; `known` gets the other pairs and
// returns whether it took them. What nobody takes is kept word for word: with the MySQL builder
// "Server=db;Foo=1;Bar" sets the server to "db" and extraParams to "Foo=1;Bar".
void CDBCS_DBConnStringBuilder::ParseItems(
    std::string_view text, bool decrypt, const char* method,
    const std::function<bool(const std::string& key, const std::string& value)>& known) {
  Clear();
  // Tested before any item is read, since PasswordIn uses the encrypter without a check of its
  // own.
  if (decrypt && !encrypter) Raise(method, "Unassigned encrypter object", "DBCS_DBConnStringBuilder", __LINE__);
  std::vector<std::string> items;
  TokenizeString(";", "", items, text);
  for (const std::string& item : items) {
    // Only the first '=' divides an item, so a value may contain more of them. The key is trimmed,
    // the value keeps its blanks.
    size_t eq = item.find('=');
    bool taken = false;
    if (eq != std::string::npos && eq > 0) {
      std::string key(platform::Trim(std::string_view(item).substr(0, eq)));
      std::string value = item.substr(eq + 1);
      if (platform::EqualsNoCase(key, "Password")) {
        password = PasswordIn(value, decrypt);
        taken = true;
      } else {
        taken = known(key, value);
      }
    }
    if (!taken) {
      if (!extraParams.empty()) extraParams += ";";
      extraParams += item;
    }
  }
}

// The encrypter is needed only when encrypting; plain output works without one.
std::string CDBCS_DBConnStringBuilder::PasswordOut(bool encrypt, const char* method) const {
  if (!encrypt) return password;
  if (!encrypter) Raise(method, "Unassigned encrypter object", "DBCS_DBConnStringBuilder", __LINE__);
  return encrypter->EncryptToText(password);
}

std::string CDBCS_DBConnStringBuilder::PasswordIn(const std::string& value, bool decrypt) const {
  return decrypt ? encrypter->DecryptFromText(value) : value;
}

std::string CDBCS_DBConnStringBuilder::Join(std::vector<std::string> items) const {
  // The extra items are appended even when there are none, so the joined text then ends in a
  // semicolon.
  items.push_back(extraParams);
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ";" : "") + items[i];
  return out;
}

void CDBCS_AccessDBConnStringBuilder::Clear() {
  CDBCS_DBConnStringBuilder::Clear();
  provider.clear();
  dataSource.clear();
  persistSecurityInfo = false;
}

std::string CDBCS_AccessDBConnStringBuilder::ToString(bool encrypt) const {
  const char* method = "CDBCS_AccessDBConnStringBuilder::ToString";
  return Join({"Provider=" + provider, "Data Source=" + dataSource, "User Id=" + user,
               "Password=" + PasswordOut(encrypt, method),
               std::string("Persist Security Info=") + (persistSecurityInfo ? "True" : "False")});
}

// The function passed on returns true for each key it recognizes, which keeps that item out of
// extraParams.
void CDBCS_AccessDBConnStringBuilder::FromString(std::string_view text, bool decrypt) {
  ParseItems(text, decrypt, "CDBCS_AccessDBConnStringBuilder::FromString",
             [this](const std::string& key, const std::string& value) {
               if (platform::EqualsNoCase(key, "Provider")) provider = value;
               else if (platform::EqualsNoCase(key, "Data Source")) dataSource = value;
               else if (platform::EqualsNoCase(key, "User Id")) user = value;
               else if (platform::EqualsNoCase(key, "Persist Security Info")) {
                 // A value other than True or False leaves the flag as Clear set it, yet the item
                 // still counts as taken.
                 std::string_view v = platform::Trim(value);
                 if (platform::EqualsNoCase(v, "True")) persistSecurityInfo = true;
                 else if (platform::EqualsNoCase(v, "False")) persistSecurityInfo = false;
               } else {
                 return false;
               }
               return true;
             });
}

void CDBCS_MySQLDBConnStringBuilder::Clear() {
  CDBCS_DBConnStringBuilder::Clear();
  driver.clear();
  server.clear();
  database.clear();
  port = option = 0;
}

std::string CDBCS_MySQLDBConnStringBuilder::ToString(bool encrypt) const {
  const char* method = "CDBCS_MySQLDBConnStringBuilder::ToString";
  std::vector<std::string> items = {"Driver={" + driver + "}", "Server=" + server};
  // Port and option are written only when positive; 0 stands for not given, and parsing a text
  // without them gives 0 again.
  if (port > 0) items.push_back("Port=" + std::to_string(port));
  items.push_back("Database=" + database);
  items.push_back("User=" + user);
  items.push_back("Password=" + PasswordOut(encrypt, method));
  if (option > 0) items.push_back("Option=" + std::to_string(option));
  return Join(items);
}

void CDBCS_MySQLDBConnStringBuilder::FromString(std::string_view text, bool decrypt) {
  ParseItems(text, decrypt, "CDBCS_MySQLDBConnStringBuilder::FromString",
             [this](const std::string& key, const std::string& value) {
               int n = 0;
               // Takes off the braces that ToString puts on: "{SQLite3}" has 9 characters, and the
               // 7 from position 1 are "SQLite3". With two characters or fewer nothing remains.
               if (platform::EqualsNoCase(key, "Driver")) driver = value.size() > 2 ? value.substr(1, value.size() - 2) : "";
               else if (platform::EqualsNoCase(key, "Server")) server = value;
               else if (platform::EqualsNoCase(key, "Database")) database = value;
               else if (platform::EqualsNoCase(key, "User")) user = value;
               else if (platform::EqualsNoCase(key, "Port")) port = (StringToInt(value, n), n);
               else if (platform::EqualsNoCase(key, "Option")) option = (StringToInt(value, n), n);
               else return false;
               return true;
             });
}

// MySQL, SQLite and PostgreSQL share one builder class. Any other type, kDbNone included, gives a
// null pointer that callers must check.
std::unique_ptr<CDBCS_DBConnStringBuilder> NewConnStringBuilder(int type) {
  if (type == kDbAccess) return std::make_unique<CDBCS_AccessDBConnStringBuilder>();
  if (type == kDbMySQL || type == kDbSQLite || type == kDbPostgreSQL) return std::make_unique<CDBCS_MySQLDBConnStringBuilder>();
  return nullptr;
}

// ---- password file ----

CPasswordStore::CPasswordStore(std::string iniPath) {
  // The password file lies in the folder of the ini file, so ini files in the same folder share
  // it.
  path_ = (ToDiskPath(iniPath).parent_path() / "TornixDB.pwd").string();
}

// Each line is an identity, a tab and the password. The first match wins, and a missing file or
// identity gives an empty password.
std::string CPasswordStore::Get(const std::string& identity) const {
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The whole part before the first tab must equal the identity, so one that merely begins the
    // same does not match.
    size_t tab = line.find('\t');
    if (tab != std::string::npos && line.compare(0, tab, identity) == 0) return line.substr(tab + 1);
  }
  return {};
}

// Rebuilds the file in memory: the other lines are copied, the old entry is dropped and the new
// one goes to the end. An empty password thus deletes the entry.
bool CPasswordStore::Put(const std::string& identity, const std::string& password) {
  std::ostringstream out;
  {
    // The inner block closes the input file before the same path is written below.
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      size_t tab = line.find('\t');
      if (tab == std::string::npos || line.compare(0, tab, identity) != 0) out << line << '\n';
    }
  }
  if (!password.empty()) out << identity << '\t' << password << '\n';
  // Made readable by the user alone before anything is written to it.
  mode_t old = umask(077);
  bool ok = platform::WriteFileAtomic(path_, out.str());
  // The umask belongs to the whole process, so the former one is put back right after the write,
  // whether or not it succeeded.
  umask(old);
  // A umask can only take permissions away from the mode a writer asks for; this sets exactly read
  // and write for the owner.
  if (ok) chmod(path_.c_str(), 0600);
  return ok;
}

// Builds the key of a password entry from everything that names the connection except the
// password. The default SQLite settings without a program folder give
// "SQLite||0|C:\Tornix\Mdb\TornixDb.sqlite|", with server and user empty. Changing this layout
// makes stored passwords unfindable.
std::string CPasswordStore::IdentityOf(int type, const CDBCS_DBConnStringBuilder& builder) {
  std::string id = DbTypeToText(type);
  if (auto* a = dynamic_cast<const CDBCS_AccessDBConnStringBuilder*>(&builder)) {
    id += "|" + a->dataSource;
  } else if (auto* m = dynamic_cast<const CDBCS_MySQLDBConnStringBuilder*>(&builder)) {
    id += "|" + m->server + "|" + std::to_string(m->port) + "|" + m->database;
  }
  id += "|" + builder.user;
  // Tabs and line breaks separate the fields and lines of the password file, so they must not
  // occur in an identity.
  for (char& c : id)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return id;
}

void SetLegacyPasswordDecrypter(LegacyPasswordDecrypter decrypter) { LegacyDecrypter() = std::move(decrypter); }

// ---- the configuration ----

void CTornixDBConfigLoader::SetProgramFolder(std::string folder) { ProgramFolderSetting() = std::move(folder); }
const std::string& CTornixDBConfigLoader::ProgramFolder() { return ProgramFolderSetting(); }

// The resulting string has an empty server, user and password; its database path follows the
// program folder set at the time of the call.
void CTornixDBConfigLoader::SetDefaults() {
  DbType = kDbSQLite;
  CDBCS_MySQLDBConnStringBuilder b;
  b.driver = "SQLite3";
  b.database = GetDefaultSqliteFilePath(ProgramFolder());
  DbConnString = b.ToString(false);
}

// The ini file is read only for placeholders that occur in the text. One whose setting is blank
// stays in the text unchanged.
std::string CTornixDBConfigLoader::ExpandPlaceholders(const std::string& text, const std::string& iniPath) {
  std::string out = text;
  if (out.find(kDirPlaceholder) != std::string::npos) {
    std::string dir(platform::Trim(ReadIniString(iniPath, kSection, "DbFullDirName", "")));
    if (!dir.empty()) {
      dir = std::string(platform::Trim(SetTrailingBackslash(dir, false)));
      ReplaceAll(out, kDirPlaceholder, dir);
    }
  }
  // Runs on the text with the folder already inserted, so a file placeholder inside the folder
  // setting is filled in too.
  if (out.find(kFilePlaceholder) != std::string::npos) {
    std::string file(platform::Trim(ReadIniString(iniPath, kSection, "DbFileName", "")));
    if (!file.empty()) ReplaceAll(out, kFilePlaceholder, file);
  }
  return out;
}

namespace {

std::unique_ptr<CDBCS_DBConnStringBuilder> BuilderOrThrow(int type, CIMEncrypter* encrypter, const char* method) {
  auto b = NewConnStringBuilder(type);
  if (!b) Raise(method, "Unable to create Connection string builder object", "TornixDBConfig", __LINE__);
  if (!encrypter) Raise(method, "Unassigned encrypter object", "TornixDBConfig", __LINE__);
  b->encrypter = encrypter;
  return b;
}

}  // namespace

// Parses with a plain password and writes with an encrypted one. The text is rebuilt, so items
// come out in the builder's order with unknown ones last.
std::string CTornixDBConfigLoader::EncryptDBConnString(const std::string& text, int type, CIMEncrypter* encrypter) {
  auto b = BuilderOrThrow(type, encrypter, "CTornixDBConfigLoader::EncryptDBConnString");
  b->FromString(text, false);
  return b->ToString(true);
}

std::string CTornixDBConfigLoader::DecryptDBConnString(const std::string& text, int type, CIMEncrypter* encrypter) {
  auto b = BuilderOrThrow(type, encrypter, "CTornixDBConfigLoader::DecryptDBConnString");
  b->FromString(text, true);
  return b->ToString(false);
}

// True means that an old password was moved to the password file, not that settings were found; an
// ordinary load returns false.
bool CTornixDBConfigLoader::LoadFromIniFile(const std::string& iniPath, CIMEncrypter* encrypter) {
  (void)encrypter;  // the password file takes the place of the library's encryption
  // The defaults come first, so a missing ini file still leaves a complete SQLite configuration.
  SetDefaults();
  if (iniPath.empty() || !FileExists(iniPath)) return false;
  std::string type = ReadIniString(iniPath, kSection, "DbType", "");
  if (!type.empty()) DbType = DbTypeFromText(type);
  std::string text(platform::Trim(ReadIniString(iniPath, kSection, "DbConnString", "")));
  if (text.empty()) return false;
  text = ExpandPlaceholders(text, iniPath);
  auto b = NewConnStringBuilder(DbType);
  if (!b) Raise("CTornixDBConfigLoader::LoadFromIniFile", "Unable to create Connection string builder object",
                "TornixDBConfig", __LINE__);
  b->FromString(text, false);
  CPasswordStore store(iniPath);
  // Taken after expansion and parsing, so the identity holds the real path or server and not a
  // placeholder.
  const std::string identity = CPasswordStore::IdentityOf(DbType, *b);
  bool migrated = false;
  if (!b->password.empty()) {
    // An encrypted password of a Windows installation: moved to the password file once.
    std::string clear;
    // The decrypted password counts as moved only once Put has stored it. Otherwise the connection
    // goes on without a password and the ini file keeps the encrypted one, so the next load can
    // try again.
    if (LegacyDecrypter() && LegacyDecrypter()(b->password, clear) && store.Put(identity, clear)) {
      b->password = clear;
      migrated = true;
    } else {
      b->password.clear();
    }
  } else {
    b->password = store.Get(identity);
  }
  // In memory the connection string carries the plain password; only the copy for the ini file is
  // stripped of it.
  DbConnString = b->ToString(false);
  if (migrated) {
    // Needs no null check, because the same type has already given a builder above.
    auto bare = NewConnStringBuilder(DbType);
    bare->FromString(DbConnString, false);
    bare->password.clear();
    WriteIniString(iniPath, kSection, "DbConnString", RemoveLineBreaks(bare->ToString(false)));
  }
  return migrated;
}

void CTornixDBConfigLoader::SaveToIniFile(const std::string& iniPath, CIMEncrypter* encrypter) const {
  (void)encrypter;
  WriteIniString(iniPath, kSection, "DbType", RemoveLineBreaks(DbTypeToText(DbType)));
  auto b = NewConnStringBuilder(DbType);
  if (!b) Raise("CTornixDBConfigLoader::SaveToIniFile", "Unable to create Connection string builder object",
                "TornixDBConfig", __LINE__);
  b->FromString(DbConnString, false);
  CPasswordStore store(iniPath);
  // The password is stored before the connection string is written, so a failure here throws while
  // the ini file still has its former string. An empty password removes the stored entry.
  if (!store.Put(CPasswordStore::IdentityOf(DbType, *b), b->password))
    Raise("CTornixDBConfigLoader::SaveToIniFile", "Unable to write the password file", "TornixDBConfig", __LINE__);
  b->password.clear();
  WriteIniString(iniPath, kSection, "DbConnString", RemoveLineBreaks(b->ToString(false)));
}

}  // namespace TornixDB
