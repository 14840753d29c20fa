#pragma once
// The optional cache of results: with the cache on, the rows of a statement (its text and its
// bound values) are kept after the first open that returned rows, and later opens of the same
// statement are served from them, with timing statistics per statement.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/recordset.h"

namespace qvpdal {

std::shared_ptr<const RowSet> RecordsetCacheOpen(const std::string& sql, const std::vector<Value>& params,
                                                 const std::function<std::shared_ptr<const RowSet>()>& open);
bool RecordsetCacheEnabled();
void ClearRecordsetCache(bool writeLog);
// Drops the saved rows (a statement of the library changed the database); the cache stays on.
void ForgetCachedRecordsets();
void WriteRecordsetCacheLog();
// The statistics log file ("RecordsetCache.log" of drive C).
std::string RecordsetCacheLogPath();
size_t RecordsetCacheSize();

}  // namespace qvpdal
