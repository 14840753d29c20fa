#include "libs/qvpdal/engine/startup.h"

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/logging.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset_cache.h"
#include "libs/qvpdal/engine/settings.h"
#include "platform/ini.h"

namespace qvpdal {

namespace {

// Makes the process-wide state that the stop work touches, so that it exists before the library's
// unload guard and is therefore destroyed after the stop work has run.
void BuildProcessState() {
  ClearCompiledQueries();
  ClearQueryFileCache();
  ClearRecordsetCache(false);
  Com();
  // The settings reader (the statistics log setting is read at unload): InitInstance reads a
  // setting; this read of no file makes the reader's state for a missing file.
  platform::IniReadString("", "SYSTEM", "SQL_PATH", "");
}

}  // namespace

bool InitInstance() {
  BuildProcessState();
  SetSqlFolder(GetPrivateProfileString("SYSTEM", "SQL_PATH", "", 260));
  if (!StartXmlPlatform()) {
    ShowDalComError("InitInstance", 0, "XERCES initialization error.");
    return false;
  }
  return true;
}

void ExitInstance() {
  ClearCompiledQueries();
  ClearQueryFileCache();
  StopXmlPlatform();
  ClearRecordsetCache(true);
}

}  // namespace qvpdal
