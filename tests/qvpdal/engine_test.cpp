// The engine without a database: query templates, query files, settings and connection strings,
// message tables, row rules, conversions and failure reports.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <algorithm>
#include <fstream>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/generic_query.h"
#include "libs/qvpdal/engine/logging.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset.h"
#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/engine/sql_template.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/ldt/ldt_row.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Compile turns printf-style placeholders into "?" markers. A placeholder that fills a whole
// quoted literal takes the quotes with it, so '%s' becomes a bare ?, and a width or precision such
// as %5.2f has no effect on the marker.
TEST(SqlTemplate, PlaceholdersBecomeMarkers) {
  struct Case { const char* text; const char* sql; size_t count; };
  // In the fourth case 'x%sy''z' is cut at the placeholder into 'x', the marker and 'y''z', joined
  // with ||. The doubled quote stays doubled because that piece is still an SQL literal, while %%
  // shrinks to a single %.
  const Case cases[] = {
      {"SELECT * FROM T WHERE a = '%s' AND b = %d AND c = %f", "SELECT * FROM T WHERE a = ? AND b = ? AND c = ?", 3},
      {"SELECT * FROM T WHERE a LIKE '%s%%'", "SELECT * FROM T WHERE a LIKE (? || '%') ESCAPE '\\'", 1},
      {"SELECT 'O''Neil', '100%%' FROM T", "SELECT 'O''Neil', '100%' FROM T", 0},
      {"SELECT * FROM T WHERE a = 'x%sy''z'", "SELECT * FROM T WHERE a = ('x' || ? || 'y''z')", 1},
      {"SELECT %ld, %5.2f, %i", "SELECT ?, ?, ?", 3},
  };
  for (const Case& c : cases) {
    SqlTemplate t = SqlTemplate::Compile(c.text);
    EXPECT_EQ(t.Sql(), c.sql) << c.text;
    EXPECT_EQ(t.Placeholders().size(), c.count) << c.text;
  }
  EXPECT_EQ(SqlTemplate::Compile("SELECT '%d%%'", true).Sql(), "SELECT '%d%%'");  // raw: as written
  // %*d would take its width from another argument and %n asks for output, so neither has a marker
  // to stand for it: Compile throws instead of passing them through.
  EXPECT_THROW(SqlTemplate::Compile("SELECT %*d"), DalError);
  EXPECT_THROW(SqlTemplate::Compile("SELECT %n"), DalError);
}

// A LIKE pattern matches a bound value as written: its wildcards are escaped, except the "%"
// alone that stands for every value.
TEST(SqlTemplate, LikePatternsMatchValuesAsWritten) {
  struct Case { const char* text; const char* sql; };
  // LIKE is recognised in any letter case and as a whole word only, so UNLIKE gets no ESCAPE
  // clause. A template that brings its own ESCAPE keeps it and gets no second one.
  const Case cases[] = {
      {"SELECT 1 WHERE m LIKE '%s'", "SELECT 1 WHERE m LIKE ? ESCAPE '\\'"},
      {"SELECT 1 WHERE m not like %s AND n = '%s'", "SELECT 1 WHERE m not like ? ESCAPE '\\' AND n = ?"},
      {"SELECT 1 WHERE m LIKE '%s%%'", "SELECT 1 WHERE m LIKE (? || '%') ESCAPE '\\'"},
      {"SELECT 1 WHERE m ILIKE '%s'", "SELECT 1 WHERE m ILIKE ? ESCAPE '\\'"},
      {"SELECT 1 WHERE m LIKE '%s' ESCAPE '!'", "SELECT 1 WHERE m LIKE ? ESCAPE '!'"},
      {"SELECT 1 WHERE UNLIKE = '%s'", "SELECT 1 WHERE UNLIKE = ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(SqlTemplate::Compile(c.text).Sql(), c.sql) << c.text;
  SqlTemplate t = SqlTemplate::Compile("SELECT 1 WHERE m LIKE '%s' AND n = '%s'");
  struct Bound { const char* value; const char* pattern; };
  // Only a value that is exactly "%" stays a wildcard: in "100%" the sign is escaped. The
  // backslash is doubled as well, since it is the escape character and would otherwise swallow the
  // character after it.
  const Bound values[] = {{"%", "%"}, {"M_", "M\\_"}, {"100%", "100\\%"}, {"a\\b", "a\\\\b"}, {"", ""}};
  for (const Bound& b : values) {
    auto p = t.Bind({Value::Text(b.value), Value::Text(b.value)}, "Q");
    EXPECT_EQ(p[0].s, b.pattern) << b.value;
    EXPECT_EQ(p[1].s, b.value);  // not a pattern: as it is
  }
  // Values of a template with its own ESCAPE are its own business.
  EXPECT_EQ(SqlTemplate::Compile("SELECT 1 WHERE m LIKE '%s' ESCAPE '!'").Bind({Value::Text("M_")}, "Q")[0].s, "M_");
}

// Bind checks the number and the kind of the values against the placeholders and hands them on as
// parameters, so the quote in the first value needs no escaping and cannot end a literal.
TEST(SqlTemplate, ValuesAreCheckedAndNeverPasted) {
  SqlTemplate t = SqlTemplate::Compile("UPDATE T SET a = '%s', b = %d, c = '%d', d = %f");
  auto p = t.Bind({Value::Text("x'; DROP TABLE T; --"), Value::Int(7), Value::Int(42), Value::Int(2)}, "Q");
  EXPECT_EQ(p[0].s, "x'; DROP TABLE T; --");
  EXPECT_EQ(p[1].kind, Value::Kind::Int);
  EXPECT_EQ(p[2].s, "42");  // a quoted integer travels as its text
  // %f takes an integer too, which is widened: Int(2) arrives as a Real.
  EXPECT_EQ(p[3].kind, Value::Kind::Real);
  // One value for four placeholders is refused. In the next line the count is right, but Text("7")
  // does not fit the unquoted %d, even though it reads as a number.
  EXPECT_THROW(t.Bind({Value::Text("a")}, "Q"), DalError);
  EXPECT_THROW(t.Bind({Value::Text("a"), Value::Text("7"), Value::Int(1), Value::Int(2)}, "Q"), DalError);
}

// Gives each test a fresh environment and an "sql" folder inside it, and points the query lookup
// at that folder. A file put directly in env->root is therefore outside the query folder, which
// the tests on names and links rely on.
class QueryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    env = std::make_unique<Environment>();
    folder = env->root / "sql";
    fs::create_directories(folder);
    SetSqlFolder(folder.string() + "/");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next lookup reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::unique_ptr<Environment> env;
  fs::path folder;
};

// An element is found by name at any depth and the file name matches in any letter case. A name
// that occurs twice, has no text or does not exist gives no query, while an element of blanks
// alone does.
TEST_F(QueryFiles, LookupRules) {
  Write("LDT.XML",
        "<?xml version=\"1.0\"?><Q><G><DEEP>SELECT 1</DEEP></G><CD>SELECT<![CDATA[ a < b]]></CD>"
        "<DUP>x</DUP><DUP>y</DUP><EMPTY/><EMPTY2></EMPTY2><BLANKS>  </BLANKS><C>SELECT<!-- no --> 2</C></Q>");
  EXPECT_EQ(GetXmlSqlQuery("LDT.XML", "DEEP").value_or("?"), "SELECT 1");
  // The text before the CDATA section and the section itself are joined: "SELECT" and " a < b"
  // make one query. A comment inside an element is dropped in the same way, as C shows.
  EXPECT_EQ(GetXmlSqlQuery("ldt.xml", "CD").value_or("?"), "SELECT a < b");
  EXPECT_EQ(GetXmlSqlQuery("Ldt.Xml", "BLANKS").value_or("?"), "  ");
  EXPECT_EQ(GetXmlSqlQuery("LDT.XML", "C").value_or("?"), "SELECT 2");
  for (const char* missing : {"DUP", "EMPTY", "EMPTY2", "NONE"}) {
    EXPECT_FALSE(GetXmlSqlQuery("LDT.XML", missing)) << missing;
  }
  // Parsed once: a later edit is not seen.
  Write("LDT.XML", "<Q><DEEP>SELECT 9</DEEP></Q>");
  EXPECT_EQ(GetXmlSqlQuery("LDT.XML", "DEEP").value_or("?"), "SELECT 1");
  // A file that failed is tried again.
  EXPECT_FALSE(GetXmlSqlQuery("DB.XML", "GET_VER"));
  Write("DB.XML", "<Q><GET_VER>SELECT 3</GET_VER></Q>");
  EXPECT_EQ(GetXmlSqlQuery("DB.XML", "GET_VER").value_or("?"), "SELECT 3");
  // A is never closed, so the file is not well-formed, and nothing is taken from it, not even the
  // text read before the error.
  Write("BAD.XML", "<Q><A>x</Q>");
  EXPECT_FALSE(GetXmlSqlQuery("BAD.XML", "A"));
}

// A loopback listener that counts the connections made to it while it lives.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, and getsockname reads it back for Port().
    // Tests running side by side cannot collide on a fixed number.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      ADD_FAILURE() << "no loopback listener";
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The wait ends after 20 ms at the latest, so the loop sees stop_ soon even when nobody
        // connects.
        if (poll(&p, 1, 20) > 0) {
          const int client = accept(fd_, nullptr, nullptr);
          if (client >= 0) close(client);  // the parser gets no answer
          ++accepted_;
        }
      }
    });
  }
  ~Listener() {
    // The order matters: the flag ends the loop, join waits for it, and only then is the socket
    // closed, because the thread still uses fd_ until it has returned.
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  int Port() const { return port_; }
  int Accepted() const { return accepted_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  // Written in one thread and read in the other, as is accepted_, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

// Query-file names stay inside the query folder, and a query file never reaches out for a file
// or a URL that it names: only its own text and its internal entities count.
TEST_F(QueryFiles, NamesStayInTheFolderAndFilesNeverReachOut) {
  // The file really exists one level above the query folder, so a lookup that left the folder
  // would find a query and fail the test.
  std::ofstream(env->root / "OUT.XML") << "<Q><A>DELETE FROM LdtAccessori</A></Q>";
  const std::string outside = (env->root / "OUT.XML").string();
  for (const std::string& name : {std::string("../OUT.XML"), std::string("..\\OUT.XML"), std::string("x/../../OUT.XML"),
                                  outside, std::string("C:\\OUT.XML"), std::string("..")}) {
    EXPECT_FALSE(GetXmlSqlQuery(name, "A")) << name;
  }
  EXPECT_EQ(dalQueryGeneric("../OUT.XML", "A", ""), -1);
  EXPECT_NE(env->LastBox().find("Cannot find requested query."), std::string::npos);
  std::ofstream(env->root / "secret.txt") << "TOP SECRET";
  Listener listener;
  const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/x";
  // Four ways for XML to name something outside: an entity on a file, an entity on a URL, a
  // parameter entity and an external DTD.
  const std::pair<const char*, std::string> files[] = {
      {"FILE.XML", "<!DOCTYPE Q [<!ENTITY s SYSTEM \"file://" + (env->root / "secret.txt").string() + "\">]><Q><A>&s;</A></Q>"},
      {"URL.XML", "<!DOCTYPE Q [<!ENTITY s SYSTEM \"" + url + "\">]><Q><A>x&s;</A></Q>"},
      {"PARAM.XML", "<!DOCTYPE Q [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><Q><A>SELECT 1</A></Q>"},
      {"DTD.XML", "<!DOCTYPE Q SYSTEM \"" + url + "\"><Q><A>SELECT 1</A></Q>"},
  };
  for (const auto& [name, text] : files) {
    Write(name, text);
    const std::optional<std::string> query = GetXmlSqlQuery(name, "A");
    // Whether such a file yields a query at all is left open; the check is only that the text of
    // the outside file does not show up in it.
    EXPECT_EQ(query.value_or("").find("SECRET"), std::string::npos) << name;
  }
  EXPECT_EQ(listener.Accepted(), 0);
  // The counterpart: an entity defined in the file itself still expands, so entities as such are
  // not switched off.
  Write("INTERNAL.XML", "<!DOCTYPE Q [<!ENTITY t \"SELECT 7\">]><Q><A>&t;</A></Q>");
  EXPECT_EQ(GetXmlSqlQuery("INTERNAL.XML", "A").value_or("?"), "SELECT 7");
}

// A query file is a regular file of the folder: a link inside the folder, to a file or a folder
// outside it, is not followed. The folder itself may be a link.
TEST_F(QueryFiles, LinksInsideTheFolderAreNotFollowed) {
  fs::create_directories(env->root / "outside");
  std::ofstream(env->root / "outside" / "OUT.XML") << "<Q><A>DELETE FROM LdtAccessori</A></Q>";
  fs::create_symlink(env->root / "outside" / "OUT.XML", folder / "LINKED.XML");
  // Here the link is the folder, and OUT.XML behind it is a regular file. Checking only the last
  // part of the path would let "sub/OUT.XML" through.
  fs::create_symlink(env->root / "outside", folder / "sub");
  EXPECT_FALSE(GetXmlSqlQuery("LINKED.XML", "A"));
  EXPECT_FALSE(GetXmlSqlQuery("sub/OUT.XML", "A"));
  EXPECT_EQ(dalQueryGeneric("LINKED.XML", "A", ""), -1);
  // A real subfolder works, which shows that the link is refused and not the slash in the name.
  fs::create_directories(folder / "real");
  Write("real/IN.XML", "<Q><A>SELECT 1</A></Q>");
  EXPECT_EQ(GetXmlSqlQuery("real/IN.XML", "A").value_or("?"), "SELECT 1");
  fs::create_symlink(folder, env->root / "linked-folder");
  SetSqlFolder((env->root / "linked-folder").string() + "/");
  Write("DB.XML", "<Q><B>SELECT 2</B></Q>");
  EXPECT_EQ(GetXmlSqlQuery("DB.XML", "B").value_or("?"), "SELECT 2");
}

TEST_F(QueryFiles, SettingsLookupAndTrace) {
  std::vector<std::string> traced;
  // The sink holds a reference to the local vector, so it has to be removed at the end of the
  // test; a later trace would otherwise write to a vector that is gone.
  SetTraceSink([&](std::string_view line) { traced.emplace_back(line); });
  EXPECT_EQ(GetPrivateProfileString("SYSTEM", "START_PATH", "", 260), env->startPath.string());
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "windows_alias::GetPrivateProfileString: " + env->iniPath.string() + " [SYSTEM]START_PATH\n");
  // Without the per-user copy the Windows folder's copy is read.
  fs::remove(env->iniPath);
  fs::create_directories(platform::WindowsFolder());
  std::ofstream(platform::WindowsFolder() / "QV_PRO.INI") << "[SYSTEM]\r\nSQL_PATH=D:\\SQL\r\n";
  // The files were changed behind the INI reader's back, so its cache is dropped before the next
  // lookup.
  platform::IniClearCache();
  EXPECT_EQ(GetPrivateProfileString("SYSTEM", "SQL_PATH", "", 260), "D:\\SQL");
  EXPECT_EQ(GetPrivateProfileString("SYSTEM", "SQL_PATH", "", 4), "D:\\");
  traced.clear();
  GetPrivateProfileString("S", "K", "d", 10, (env->root / "x.ini").string());
  EXPECT_TRUE(traced.empty());  // a path is read as it is, without a trace
  SetTraceSink({});
}

TEST_F(QueryFiles, ConnectionTokensExpandAndTerminate) {
  env->Set("SYSTEM", "DB", "design");
  env->Set("SYSTEM", ":ODD", "colon");
  // This value holds a token itself. [NET:HOST] first gives server[DB], and the result is expanded
  // again to serverdesign.
  env->Set("NET", "HOST", "server[DB]");
  env->Set("SYSTEM", "SELF", "x[SELF]");
  env->Set("SYSTEM", "A", "[B]");
  env->Set("SYSTEM", "B", "[A]");
  env->Set("SYSTEM", "NET:HOST", "nodes-key");
  struct Case { const char* in; bool nodes; const char* out; };
  // [SECTION:KEY] names a section, and a token without one is looked up in SYSTEM. An empty
  // section does not count, so [:ODD] finds the key ":ODD". With the nodes flag the whole token is
  // a SYSTEM key, so the same [NET:HOST] gives nodes-key. An unknown token stays as it is.
  const Case cases[] = {
      {"DATABASE=[DB];", false, "DATABASE=design;"},
      {"H=[NET:HOST]", false, "H=serverdesign"},
      {"K=[:ODD]", false, "K=colon"},
      {"plain;text", false, "plain;text"},
      {"[MISSING] and [DB]", false, "[MISSING] and design"},
      {"open [ without close", false, "open [ without close"},
      {"H=[NET:HOST]", true, "H=nodes-key"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandConnectionTokens(c.in, c.nodes), c.out) << c.in;
  // SELF contains itself, and A and B name each other. Expansion has to end in an error here, as
  // it would never run out of tokens.
  EXPECT_THROW(ExpandConnectionTokens("[SELF]", false), DalError);
  EXPECT_THROW(ExpandConnectionTokens("[A]", false), DalError);
  // The section follows CONN_STR_QV_PRO: only "0" picks QV_PRO.
  platform::IniWriteString((env->startPath / "QvpDbConn.ini").string(), "QV_PRO", "CONN_STRING", "embedded");
  platform::IniWriteString((env->startPath / "QvpDbConn.ini").string(), "QV_PROMYSQL", "CONN_STRING", "server");
  // The value is compared as text, so "00" does not count as "0".
  for (auto [value, expected] : {std::pair{"0", "embedded"}, {"1", "server"}, {"00", "server"}, {"", "server"}}) {
    env->Set("SYSTEM", "CONN_STR_QV_PRO", value);
    std::string out;
    ASSERT_TRUE(BuildDbConnectionString(out));
    EXPECT_EQ(out, expected) << value;
  }
}

TEST(MTranslator, FileFormat) {
  // A key ends at the first blank or tab and the text loses its trailing blanks. The empty line
  // and KEYONLY give no entry, but Parse keeps the second DRILL, which makes four.
  auto entries = MTranslator::Parse("DRILL\t\tForatura  \r\n\r\nESC Line1\\nLine2\\x41\\q\r\nKEYONLY   \r\nDRILL again\r\nLAST x");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"DRILL", "Foratura"}));
  // In the text \n becomes a CR LF pair and \x41 the letter A, while an unknown escape such as \q
  // stays as written.
  EXPECT_EQ(entries[1].second, "Line1\r\nLine2A\\q");
  EXPECT_EQ(entries[3].first, "LAST");
  const auto file = std::filesystem::temp_directory_path() / "qvpdal-translator.msg";
  std::ofstream(file) << "DRILL Foratura\r\nDRILL again\r\n";
  MTranslator table(file.string());
  ASSERT_EQ(table.LoadStrings(), 1);
  EXPECT_EQ(table.Message(std::string_view("DRILL")), "Foratura");  // the first line of a key wins
  // Keys are case-sensitive, and a key that is not found comes back as its own message. That also
  // holds for a table whose file could not be loaded.
  EXPECT_EQ(table.Message(std::string_view("Drill")), "Drill");
  std::filesystem::remove(file);
  MTranslator missing("/nonexistent/file.msg");
  EXPECT_EQ(missing.LoadStrings(), -1);
  EXPECT_EQ(missing.Message(std::string_view("drill")), "drill");
  // The cast picks the const char* overload, which gives null back for null.
  EXPECT_EQ(missing.Message(static_cast<const char*>(nullptr)), nullptr);
}

TEST(LdtRow, SeriesAgreement) {
  struct Case { const char* s1; const char* l1; const char* s2; const char* l2; const char* s3; const char* l3; bool same; };
  // Series are compared trimmed and case-sensitively, and a profile with a blank series is left
  // out. So is one whose Ldt is exactly "EMPTY": in the second case only B remains, whereas
  // "empty" in lower case leaves A against B. The last case has a gap in the middle, and profiles
  // 1 and 3 are still compared.
  const Case cases[] = {
      {"", "", "", "", "", "", true},
      {"A", "EMPTY", "B", "L2", "", "", true},
      {"A", "empty", "B", "L2", "", "", false},
      {" A ", "L", "A", "L2", "", "", true},
      {"a", "L", "A", "L2", "", "", false},
      {"", "L", "A", "L2", "  ", "L3", true},
      {"A", "L", "", "", "B", "L3", false},
  };
  for (const Case& c : cases) {
    LdtAccessoryRow r = Row();
    strcpy(r.SerieProfilo1, c.s1); strcpy(r.Ldt, c.l1);
    strcpy(r.SerieProfilo2, c.s2); strcpy(r.Ldt2, c.l2);
    strcpy(r.SerieProfilo3, c.s3); strcpy(r.Ldt3, c.l3);
    EXPECT_EQ(LdtRowHasSameSeries(&r), c.same) << c.s1 << "/" << c.l1 << " " << c.s2 << "/" << c.l2;
  }
}

TEST(Conversions, CheckedAndBounded) {
  EXPECT_EQ(AsInt32(Value::Text(" 12 ")), 12);
  // Null reads as 0 unless the second argument demands a value.
  EXPECT_EQ(AsInt32(Value::Null()), 0);
  EXPECT_THROW(AsInt32(Value::Null(), true), DalError);
  // One above the largest 32-bit integer: a value out of range throws and is not cut. The 16-bit
  // limits are tried on both sides, 32768 failing and -32768 passing.
  EXPECT_THROW(AsInt32(Value::Int(2147483648LL)), DalError);
  EXPECT_THROW(AsInt16(Value::Int(32768)), DalError);
  EXPECT_EQ(AsInt16(Value::Int(-32768)), -32768);
  EXPECT_THROW(AsInt32(Value::Text("abc")), DalError);
  EXPECT_EQ(AsText(Value::Real(8.86)), "8.86");
  char buffer[6];
  memset(buffer, 'x', sizeof buffer);
  // A size of 4 holds three characters and the terminator, so "ABCDEF" is cut to "ABC" and the
  // filler from index 4 on must survive.
  CopyFieldText(Value::Text("ABCDEF"), buffer, 4);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(buffer[4], 'x');  // never past the size
  CopyFieldText(Value::Null(), buffer, 4);
  EXPECT_STREQ(buffer, "");
  memset(buffer, 'x', sizeof buffer);
  // With size 0 there is no room even for the terminator, so nothing is written.
  CopyFieldText(Value::Text("A"), buffer, 0);
  EXPECT_EQ(buffer[0], 'x');
  std::string escaped;
  // The result is the number of quotes doubled, two here.
  EXPECT_EQ(EscapeSqlQuotes(escaped, "O'Neil'"), 2u);
  EXPECT_EQ(escaped, "O''Neil''");
}

TEST_F(QueryFiles, ReportsBoxesAndLog) {
  // The percent sign shows that the text is not used as a format string on its way to the box and
  // the log.
  ShowDalComError("dalTest", 0x80004003, "100% done");
  ASSERT_EQ(env->BoxCount(), 1u);
  EXPECT_EQ(env->Boxes()[0].text, "Function: dalTest\nError: 0x80004003\n100% done");
  EXPECT_EQ(env->Boxes()[0].caption, "QvpDAL");
  // The presence of the key decides, not its value: even "no" and an empty value suppress the box.
  for (const char* quiet : {"no", "YES", ""}) {
    env->Set("GENERAL", "SUPPRESS_MSGBOX", quiet);
    ShowDalComError("dalQuiet", 1, "x");
  }
  EXPECT_EQ(env->BoxCount(), 1u);
  // A caller's text that would start a line of its own with a forged report.
  ShowDalComError("dalForge", 2, "x\r\n01-01-26 00:00:00 [ERROR] forged\x1b[2J\tend");
  std::string log;
  platform::ReadFileBytes(CLogging::GetInstance().Path(), log);
  // One line per report: the line breaks of the report itself are escaped too.
  EXPECT_NE(log.find("[WARN]  Function: dalTest\\nError: 0x80004003\\n100% done\n"), std::string::npos);
  EXPECT_NE(log.find("Function: dalQuiet"), std::string::npos);
  EXPECT_NE(log.find("\\nx\\r\\n01-01-26 00:00:00 [ERROR] forged\\x1B[2J\\tend\n"), std::string::npos);
  // One report of dalTest, three of dalQuiet and one of dalForge. Suppressing the box does not
  // keep a report out of the log.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);  // the five reports
  EXPECT_EQ(log.find("\n01-01-26"), std::string::npos);
  // The number is the distance from 0x80040200, so 0x80040205 gives #5.
  EXPECT_EQ(ComErrorText(0x80040205), "IDispatch error #5");
  EXPECT_EQ(ComErrorText(0x12345), "Unknown error 0x12345");
}

}  // namespace
}  // namespace qvpdal::test
