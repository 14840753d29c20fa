/*
 * Serves repeated statements from rows kept in a process-wide map while the enable flag is on.
 * RecordsetCacheOpen builds a key from the text and values, returns the stored rows on a hit, and
 * otherwise runs the caller's open function and stores a result that has rows. Each hit updates
 * the counters of its entry, which the log writer later prints sorted by use. The exported
 * functions switch the flag from an ini setting, and switching off also empties the map.
 */
#include "libs/qvpdal/engine/recordset_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace qvpdal {

namespace {

// Counters of one statement. `calls` counts hits, not the first open, so an entry that was stored
// and not reused stays at 0; `plainOpen` holds the milliseconds of that first open.
struct Entry {
  int32_t calls = 0;
  int32_t records = 0;
  std::shared_ptr<const RowSet> rows;
  uint32_t plainOpen = 0;
  // Starts at the largest value so that the first measured duration replaces it.
  uint32_t minimum = 0xFFFFFFFFu;
  uint32_t maximum = 0;
  uint32_t total = 0;
  std::string statement;  // for the log: the text with its values
};

bool g_enabled = false;
std::map<std::string, Entry>& Map() {
  static std::map<std::string, Entry> map;
  return map;
}

uint32_t Ticks() {
  using namespace std::chrono;
  // The 32-bit count wraps after about 49.7 days, but unsigned subtraction still gives the right
  // duration: from 0xFFFFFFFF to 4 is 5 ms.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The key: the statement text, then each bound value, so that statements that differ only in
// their values are separate entries as their full texts would be.
std::string KeyOf(const std::string& sql, const std::vector<Value>& params, std::string* shown) {
  std::string key = sql;
  std::string values;
  for (const Value& v : params) {
    key += '\x1f';
    // The kind digit keeps the number 1 apart from the text "1", and NULL apart from an empty
    // text, which would otherwise give the same key.
    key += static_cast<char>('0' + static_cast<int>(v.kind));
    std::string text = AsText(v);
    key += text;
    // Builds the readable form for the log: values 5 and NULL append " [5, NULL]" to the
    // statement, with the bracket closed below.
    values += values.empty() ? " [" : ", ";
    values += v.IsNull() ? "NULL" : text;
  }
  if (shown) *shown = sql + (values.empty() ? "" : values + "]");
  return key;
}

bool StartsWithYes(const std::string& value) {
  return value.size() >= 3 && platform::EqualsNoCase(value.substr(0, 3), "YES");
}

}  // namespace

bool RecordsetCacheEnabled() { return g_enabled; }
size_t RecordsetCacheSize() { return Map().size(); }

std::shared_ptr<const RowSet> RecordsetCacheOpen(const std::string& sql, const std::vector<Value>& params,
                                                 const std::function<std::shared_ptr<const RowSet>()>& open) {
  if (!g_enabled) return open();
  std::string shown;
  std::string key = KeyOf(sql, params, &shown);
  auto it = Map().find(key);
  if (it != Map().end()) {
    Entry& e = it->second;
    ++e.calls;
    uint32_t start = Ticks();
    // Copies the shared pointer, not the rows, so the caller's result survives a later clearing of
    // the cache.
    auto rows = e.rows;
    uint32_t duration = Ticks() - start;
    e.minimum = std::min(e.minimum, duration);
    e.maximum = std::max(e.maximum, duration);
    e.total += duration;
    if (e.calls == 1) e.records = static_cast<int32_t>(rows->rows.size());
    return rows;
  }
  uint32_t start = Ticks();
  auto rows = open();
  uint32_t duration = Ticks() - start;
  // Empty and null results are not kept, so a statement that found nothing runs again next time
  // and can see rows added since. If open throws, nothing is stored either.
  if (rows && !rows->rows.empty()) {
    Entry e;
    e.rows = rows;
    e.plainOpen = duration;
    e.statement = std::move(shown);
    Map().emplace(std::move(key), std::move(e));
  }
  return rows;
}

std::string RecordsetCacheLogPath() { return platform::ToHostPath("C:\\RecordsetCache.log").string(); }

void WriteRecordsetCacheLog() {
  if (!g_enabled) return;
  if (!StartsWithYes(GetPrivateProfileString("System", "QVPDAL_CACHE_LOG", "", 255))) return;
  const std::string path = RecordsetCacheLogPath();
  std::error_code ec;
  // An error here is ignored; whether fopen succeeds decides if a log is written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "%10ld  ITEMS TOTALI\n\n", static_cast<long>(Map().size()));
  long exact[30] = {0};
  long bands[6] = {0};
  std::vector<const Entry*> list;
  for (const auto& [key, e] : Map()) {
    // Two histograms are filled: single counts up to 29, and bands that cover every entry. An
    // entry with 12 hits counts in exact[12] and band 1, one with 35 hits just in band 3.
    if (e.calls >= 0 && e.calls < 30) ++exact[e.calls];
    int band = e.calls < 10 ? 0 : e.calls < 20 ? 1 : e.calls < 30 ? 2 : e.calls < 50 ? 3 : e.calls < 100 ? 4 : 5;
    ++bands[band];
    list.push_back(&e);
  }
  for (int n = 0; n < 30; ++n) {
    std::fprintf(f, "%10ld  = %2d\n", exact[n], n);
    if (n == 9 || n == 19 || n == 29) std::fputc('\n', f);
  }
  const char* bandFormats[6] = {"%10ld  = 00..09\n", "%10ld  = 10..19\n", "%10ld  = 20..29\n",
                                "%10ld  = 30..49\n", "%10ld  = 50..99\n", "%10ld  = 100...\n\n"};
  for (int n = 0; n < 6; ++n) std::fprintf(f, bandFormats[n], bands[n]);
  // Least used entries come first; a stable sort keeps the map's key order among equal counts.
  std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) { return a->calls < b->calls; });
  for (const Entry* e : list) {
    // Entries without hits print fixed zeros, because their minimum still has its start value and
    // the average would divide by zero.
    if (e->calls <= 0) {
      std::fprintf(f, "Richiamato %6ld  (Records %6ld)  (StdOpen %6ldms)  (StreamOpen 0.00ms  [%ldms <:> %ldms])%s\n",
                   static_cast<long>(e->calls), static_cast<long>(e->records), static_cast<long>(e->plainOpen), 0L, 0L, e->statement.c_str());
    } else {
      std::fprintf(f,
                   "Richiamato %6ld  (Records %6ld)  (StdOpen %6ldms)  (StreamOpen %ld/%ld=%sms  [%ldms <:> "
                   "%ldms])%s\n",
                   static_cast<long>(e->calls), static_cast<long>(e->records), static_cast<long>(e->plainOpen),
                   static_cast<long>(e->total), static_cast<long>(e->calls),
                   platform::FormatFixed(static_cast<double>(e->total) / e->calls, 2).c_str(),
                   static_cast<long>(e->minimum),
                   static_cast<long>(e->maximum), e->statement.c_str());
    }
  }
  std::fclose(f);
}

void ClearRecordsetCache(bool writeLog) {
  // The log reads the entries, so it must be written before they are dropped.
  if (writeLog) WriteRecordsetCacheLog();
  Map().clear();
}

// The statistics go along with the rows, so a statement stored again starts counting from 0.
void ForgetCachedRecordsets() { Map().clear(); }

}  // namespace qvpdal

using namespace qvpdal;

extern "C" {

// Returns the result of the comparison: 0 for a value starting with YES in any case, and also 0
// for an empty setting. dalGetRecordsetCacheFlag tells whether the cache is on; other values leave
// the flag as it was.
DAL_EXPORT int32_t dalEnableRecordsetCache() {
  std::string value = GetPrivateProfileString("System", "QVPDAL_CACHE", "", 255);
  if (value.empty()) return 0;
  int cmp = platform::CompareNoCase(value.substr(0, 3), "YES");
  if (cmp == 0) g_enabled = true;
  return cmp;
}

DAL_EXPORT void dalDisableRecordsetCache(uint8_t writeLog) {
  // Has to run while the flag is still set, since the log writer returns at once when the cache is
  // off.
  if (g_enabled) ClearRecordsetCache(writeLog != 0);
  g_enabled = false;
}

DAL_EXPORT uint8_t dalGetRecordsetCacheFlag() { return g_enabled ? 1 : 0; }

}  // extern "C"
