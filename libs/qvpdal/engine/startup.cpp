#include "libs/qvpdal/engine/startup.h"

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/logging.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset_cache.h"
#include "libs/qvpdal/engine/settings.h"

namespace qvpdal {

bool InitInstance() {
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
