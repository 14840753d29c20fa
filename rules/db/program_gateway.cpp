/*
 * Connects the program to its rules database at start-up and hands out the one gateway the rest of
 * the program shares. The steps run in order, from settings and connection through version check
 * and login to the translation of the lookup texts, and the first failure ends them with a traced
 * message.
 */
#include "rules/db/program_gateway.h"

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/time_process.h"
#include "platform/text.h"
#include "rules/db/gateway.h"
#include "rules/lookups.h"

namespace TornixDB {

// The cast is unchecked, so nothing but a CTornixDBGateway may be put into RulesDbGateway. Without
// runtime data a separate static gateway serves, and its connection does not carry over.
CTornixDBGateway& ProgramGateway() {
  if (cpdata) {
    if (!cpdata->RulesDbGateway) cpdata->RulesDbGateway = std::make_shared<CTornixDBGateway>();
    return *static_cast<CTornixDBGateway*>(cpdata->RulesDbGateway.get());
  }
  static CTornixDBGateway alone;
  return alone;
}

namespace {

bool Fail(std::string* out, const std::string& message) {
  DebugTraceIfReady(FormatMsgLogLine("ConnectTornixDB: " + message) + "\n");
  if (out) *out = message;
  return false;
}

}  // namespace

bool ConnectTornixDB(CTornixRuntimeData& data, std::string* message) {
  // A disabled database returns false with the message untouched, unlike a failure.
  if (!data.RulesDbEnabled) return false;
  CTornixDBGateway& g = ProgramGateway();
  g.dllFileName = data.GetTornixDALPath();
  g.iniFileName = data.GetTornixDBIniPath();
  // Must precede DBConnect, which may build default database paths from this folder.
  CTornixDBConfigLoader::SetProgramFolder(data.ProgramFolder);
  if (!g.Init()) return Fail(message, "DBGateway init error: " + g.GetLastErrorText());
  if (!g.DBConnect(true)) return Fail(message, "DB Connect error: " + g.GetLastErrorText());
  try {
    const int r = g.DBExecConnect();
    if (r == -1) return Fail(message, GetMessageText("IDS_DB_EXEC_CONNECTION_FAILED"));
    if (r == -2) {
      CIMExSwVersion lo, hi, db;
      g.GetDALMinDBVersion(lo);
      g.GetDALMaxDBVersion(hi);
      g.GetDBVersion(db);
      return Fail(message, platform::Format("Not valid DB Version.\nDBDAL allowed Version = [%s .. %s]\nDB Version = %s",
                                            lo.ToText(".", "--").c_str(), hi.ToText(".", "--").c_str(),
                                            db.ToText(".", "--").c_str()));
    }
    if (r != 1) return Fail(message, platform::Format("DBGateway.DBExecConnect  Unknown return code: %d", r));
  } catch (const std::exception& e) {
    return Fail(message, std::string("DBGateway DBExecConnect error: ") + e.what());
  }
  if (!g.RegisterLogin()) return Fail(message, "Register login error: " + g.GetLastErrorText());
  const TornixDB_Enum::Translator translate = [](std::string_view key) { return GetMessageText(key); };
  for (TornixDB_Enum::CLup* lup : TornixDB_Enum::AllLookups()) TornixDB_Enum::Translate(*lup, translate);
  // Upper case comes after translation, so that it applies to the translated texts.
  TornixDB_Enum::MakeTextsUpper(TornixDB_Enum::CLupTipoLavValue());
  TornixDB_Enum::MakeTextsUpper(TornixDB_Enum::CLupTipoLav2Value());
  return true;
}

}  // namespace TornixDB
