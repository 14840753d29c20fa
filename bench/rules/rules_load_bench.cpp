// Loading 10, 1 000 and 10 000 rules (two expressions and one action each) of one branch: through
// the rules database layer (the rule-list load: the joined rule-condition query, the action query,
// the objects), against the same two statements read whole through the SQLite C API and, when
// QVPDAL_TEST_PG names a server (tests/qvpdal/run_postgres.sh), on PostgreSQL through libpq.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "platform/paths.h"
#include "platform/text.h"
#include "rules/data/guid_text.h"
#include "rules/rule_loader.h"

namespace {

namespace fs = std::filesystem;
using platform::odbc::Value;
using TornixDB::CTornixDBGateway;

// Ids are computed, not drawn at random, so the statements can name rows without asking the
// database. Kind 1 is the branch, 2 a group, 3 a rule, 4 an expression and 5 an action; Id(3, 42)
// ends in 000000000042 and starts with 00000003.
CMGuid Id(int kind, int n) {
  return BVT_Lib::GuidFromString(platform::Format("%08X-0000-4000-8000-%012d", kind, n));
}
const CMGuid kBranch = Id(1, 1);

// Rows go in from parent to child: branch, groups, then each rule with its expressions and action.
void Fill(CTornixDBGateway& g, int rules) {
  auto* c = g.Connection();
  auto run = [c](const char* sql, const std::vector<Value>& params) {
    c->Prepared(sql).Execute(params);
  };
  // One transaction spares a commit per insert; 10000 rules take 40101 inserts.
  c->BeginTransaction();
  run("INSERT INTO CP_BRANCH (BR_ID, BR_NAME) VALUES (?, 'B')", {Value::Text(kBranch.ToString())});
  // One group per 100 rules, but at least one: 10 rules give 1 group, 1000 give 10 and 10000 give
  // 100.
  const int groups = std::max(1, rules / 100);
  for (int gi = 0; gi < groups; ++gi)
    run("INSERT INTO RL_EXEC_RULE_GROUP (RG_ID, RG_BRANCH_ID, RG_ORDER_NO, RG_DESCRIPTION, RG_STATUS) VALUES (?, ?, ?, ?, 1)",
        {Value::Text(Id(2, gi).ToString()), Value::Text(kBranch.ToString()), Value::Int(gi), Value::Text("group")});
  // The remainder deals the rules out in turn, so with 10 groups rule 23 goes to group 3.
  for (int r = 0; r < rules; ++r) {
    const std::string rule = Id(3, r).ToString();
    run("INSERT INTO RL_RULE (RU_ID, RU_EXEC_RULE_GROUP_ID, RU_ORDER_NO, RU_DESCRIPTION, RU_STATUS, RU_TARGET_ITEM_COUNT) "
        "VALUES (?, ?, ?, ?, 1, 1)",
        {Value::Text(rule), Value::Text(Id(2, r % groups).ToString()), Value::Int(r), Value::Text("rule")});
    // Numbering by 2 * r + e keeps the expression ids unique: rule 7 owns 14 and 15.
    for (int e = 0; e < 2; ++e)
      run("INSERT INTO RL_RULE_EXPR (RX_ID, RX_RULE_ID, RX_ORDER_NO, RX_EXPR_TYPE, RX_EXPR_MODE, RX_ITEM_IDX1, RX_PROPERTY1, "
          "RX_COMP_OP, RX_COMP_VALUE_MODE, RX_COMP_NUM_VALUE) VALUES (?, ?, ?, 11, 1, 0, 102, 11, 1, 40.0)",
          {Value::Text(Id(4, 2 * r + e).ToString()), Value::Text(rule), Value::Int(e)});
    run("INSERT INTO RL_ACTION (AC_ID, AC_RULE_ID, AC_ORDER_NO, AC_ACTION_TYPE, AC_DEST_ITEM_IDX) VALUES (?, ?, 1, 1, 0)",
        {Value::Text(Id(5, r).ToString()), Value::Text(rule)});
  }
  c->Commit();
}

// Only the text for the database's own kind is filled; the other stays empty. The gateway stays
// open, so the benchmarks can use it beside their own connection.
struct Db {
  std::unique_ptr<CTornixDBGateway> gateway;
  std::string file;      // SQLite
  std::string pgConnInfo;  // PostgreSQL, libpq form
};

// One database per size and kind, made once.
Db& Database(bool postgres, int rules) {
  // Map entries do not move when others are added, so the references handed out stay valid until
  // the process ends.
  static std::map<std::pair<bool, int>, Db> dbs;
  Db& db = dbs[{postgres, rules}];
  if (db.gateway) return db;
  db.gateway = std::make_unique<CTornixDBGateway>();
  auto& cfg = db.gateway->configuration;
  if (postgres) {
    // The variable must be set here, as a string cannot be built from null. The PostgreSQL cases
    // are registered only after that check.
    const std::string odbc = std::getenv("QVPDAL_TEST_PG");
    // The key must stand at the start or after a semicolon, so PORT is not found inside a longer
    // name. From SERVER=db;PORT=5432 it gives 5432 for PORT, and an empty text for a key that is
    // absent.
    auto get = [&odbc](const std::string& key) {
      std::smatch m;
      return std::regex_search(odbc, m, std::regex("(^|;)" + key + "=([^;]*)")) ? m[2].str() : std::string();
    };
    cfg.DbType = TornixDB::kDbPostgreSQL;
    cfg.DbConnString = "Driver={" + get("DRIVER") + "};Server=" + get("SERVER") + ";Port=" + get("PORT") +
                       ";Database=" + get("DATABASE") + ";User=" + get("UID") + ";Password=;";
    // The same parts in libpq's form, so that both routes reach the same server database.
    db.pgConnInfo = "host=" + get("SERVER") + " port=" + get("PORT") + " dbname=" + get("DATABASE") + " user=" + get("UID");
  } else {
    static const fs::path folder = platform::MakePrivateFolder("rules-bench");
    db.file = (folder / ("rules" + std::to_string(rules) + ".sqlite")).string();
    cfg.DbType = TornixDB::kDbSQLite;
    cfg.DbConnString = "Driver={SQLite3};Database=" + db.file + ";";
  }
  db.gateway->DBConnect(false);
  if (postgres) {
    // Tables left by an earlier fill are dropped before the schema is made, dependent ones first:
    // actions and expressions before rules, rules before groups.
    for (const char* t : {"DB_LOGIN", "DB_VERSION", "RL_ACTION", "RL_RULE_EXPR", "RL_RULE", "RL_EXEC_RULE_GROUP_PROFILE",
                          "RL_EXEC_RULE_GROUP_MACHINE", "RL_EXEC_RULE_GROUP", "WH_PROFILE", "WH_SERIES", "MC_MACHINE", "CP_BRANCH"})
      db.gateway->Connection()->ExecuteDirect(std::string("DROP TABLE IF EXISTS ") + t);
    TornixDB::CreateRulesSchema(*db.gateway->Connection());
  }
  db.gateway->DBExecConnect();
  Fill(*db.gateway, rules);
  return db;
}

// The core only points to the gateway, which must outlive it.
TornixDB_RuleProc::CRuleDataLoaderCore Core(CTornixDBGateway& g) {
  TornixDB_RuleProc::CRuleDataLoaderCore core;
  core.gateway = &g;
  core.selection.branchIds.Add(kBranch);
  return core;
}

// The two statements of the load: rule conditions of the branch, actions of its rules.
std::vector<TornixDB::SqlStatement> Statements(CTornixDBGateway& g, int rules) {
  auto core = Core(g);
  std::vector<TornixDB::SqlStatement> out{core.InfoSelect(core.selection, false)->GetSqlText(g.Dialect())};
  // The action query of the load lists the rules by id, 50 a statement.
  TornixDB::CRecord action(TornixDB::RecordKind::Action);
  // 1000 rules make 20 action statements and 10000 make 200; the upper bound of the inner loop
  // trims the last batch.
  for (int from = 0; from < rules; from += 50) {
    TornixDB::CSqlSelect select;
    select.AddAllFields(action);
    select.SetFrom(action);
    std::vector<CMGuid> ids;
    for (int r = from; r < std::min(rules, from + 50); ++r) ids.push_back(Id(3, r));
    TornixDB::SqlCondition where;
    TornixDB::AppendSqlAnd(g.GetSqlSyntax().InList(action.GetColumnFullName("RuleId"), ids), true, where);
    select.SetWhere(where);
    select.AddOrderBy(action, "RuleId");
    select.AddOrderBy(action, "OrderNo");
    out.push_back(select.GetSqlText(g.Dialect()));
  }
  return out;
}

// The database is fetched before the loop, so filling it is not timed. Each round starts with a
// new core and an empty list.
void BM_Layer(benchmark::State& state, bool postgres) {
  const int rules = static_cast<int>(state.range(0));
  Db& db = Database(postgres, rules);
  for (auto _ : state) {
    auto core = Core(*db.gateway);
    TornixDB_Rule::CExecRuleGroupList groups;
    core.LoadExecRuleGroups(groups);
    benchmark::DoNotOptimize(groups.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * rules);
}

void BM_SqliteCApi(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  Db& db = Database(false, rules);
  const auto statements = Statements(*db.gateway, rules);
  sqlite3* s = nullptr;
  sqlite3_open_v2(db.file.c_str(), &s, SQLITE_OPEN_READONLY, nullptr);
  // A running sum, not a count of cells: it makes each value be read and keeps the compiler from
  // dropping the reads.
  int64_t cells = 0;
  for (auto _ : state) {
    for (const auto& st : statements) {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(s, st.text.c_str(), -1, &q, nullptr);
      // SQLite numbers parameters from 1, hence i + 1. All are bound as text, and SQLITE_TRANSIENT
      // makes SQLite take its own copy.
      for (size_t i = 0; i < st.params.size(); ++i)
        sqlite3_bind_text(q, static_cast<int>(i + 1), st.params[i].s.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(q) == SQLITE_ROW)
        for (int c = 0, n = sqlite3_column_count(q); c < n; ++c) {
          switch (sqlite3_column_type(q, c)) {
            case SQLITE_INTEGER: cells += sqlite3_column_int64(q, c) != 0; break;
            case SQLITE_FLOAT: cells += sqlite3_column_double(q, c) != 0; break;
            case SQLITE_TEXT: cells += sqlite3_column_bytes(q, c); break;
            default: break;
          }
        }
      // Each statement must be finalized, or sqlite3_close would refuse to close the connection.
      sqlite3_finalize(q);
    }
  }
  benchmark::DoNotOptimize(cells);
  sqlite3_close(s);
  state.SetItemsProcessed(state.iterations() * rules);
}

void BM_Libpq(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  Db& db = Database(true, rules);
  auto statements = Statements(*db.gateway, rules);
  // Numbering restarts with each statement: a = ? AND b = ? becomes a = $1 AND b = $2. Every
  // question mark is replaced, so none may stand inside a quoted text.
  for (auto& st : statements) {  // '?' to $1, $2, ...
    std::string text;
    int n = 0;
    for (char ch : st.text) text += ch == '?' ? "$" + std::to_string(++n) : std::string(1, ch);
    st.text = text;
  }
  PGconn* pg = PQconnectdb(db.pgConnInfo.c_str());
  int64_t cells = 0;
  for (auto _ : state) {
    for (const auto& st : statements) {
      // The pointers borrow the texts held in the statements, which stay unchanged during the
      // loop.
      std::vector<const char*> values;
      for (const auto& p : st.params) values.push_back(p.s.c_str());
      // Without parameter types the server infers them; the last 0 asks for the results as text.
      PGresult* r = PQexecParams(pg, st.text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0);
      for (int row = 0, rows = PQntuples(r); row < rows; ++row)
        for (int c = 0, n = PQnfields(r); c < n; ++c) cells += PQgetlength(r, row, c);
      // Each result is owned by the caller and must be freed in every round.
      PQclear(r);
    }
  }
  benchmark::DoNotOptimize(cells);
  PQfinish(pg);
  state.SetItemsProcessed(state.iterations() * rules);
}

BENCHMARK_CAPTURE(BM_Layer, sqlite, false)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCApi)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The server cases only where a server is named.
const bool kPostgres = [] {
  // This runs while the globals are initialised, so the cases are registered before the benchmarks
  // start.
  if (!std::getenv("QVPDAL_TEST_PG")) return false;
  benchmark::RegisterBenchmark("BM_Layer/postgresql", BM_Layer, true)
      ->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Libpq", BM_Libpq)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
