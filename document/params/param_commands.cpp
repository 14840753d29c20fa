/*
 * Runs the user commands that open, merge, save, import and export parameter tables, with the file
 * dialogs and warnings they need. Opening works on local tables: a file is read, compiled and only
 * then copied into the caller's table, so a cancelled or refused step changes nothing there. The
 * merge builds on the open and splits the loaded parameters by what the piece uses. The import
 * wraps the merge with an undo step and a rebuild of the piece. The dialogs share one remembered
 * folder, kept in the INI that Ini() picks.
 */
#include "document/params/param_commands.h"

#include <optional>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/params/param_table_file.h"
#include "model/params/param_compile.h"
#include "model/params/param_references.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace CAMParam {

namespace {

std::string g_ini;

// The path set by SetParamCommandsIni wins, then the program's INI. With neither the path is
// empty: LastFolder then falls back to the desktop folder and RememberFolder writes nothing.
std::string Ini() { return !g_ini.empty() ? g_ini : cpdata ? cpdata->IniPath : std::string(); }

int Box(const std::string& text, unsigned style) { return platform::Ui().MessageBox(text, "Tornix", style); }
void Warn(const char* key) { Box(GetMessageText(key), platform::MB_OK | platform::MB_ICONWARNING); }

std::string LastFolder() {
  const std::string ini = Ini();
  const std::string stored = ini.empty() ? std::string() : ReadIniString(ini, "CAM", "LAST_PARAM_DIR");
  return !stored.empty() ? stored : GetDesktopFolder("C:");
}

void RememberFolder(const std::string& file) {
  const std::string ini = Ini();
  if (!ini.empty()) WriteIniString(ini, "CAM", "LAST_PARAM_DIR", platform::GetFolder(file));
}

std::optional<std::string> ChooseTableFile(bool save) {
  platform::FileChoice choice;
  choice.save = save;
  choice.title = GetMessageText("IDS_PARAMETER_TABLE_FILE");
  choice.defaultExtension = "xml";
  choice.filter = save ? "XML Files (*.xml)|*.xml||"
                       : "XML Files (*.xml)|*.xml|CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
  choice.initialPath = LastFolder();
  auto chosen = platform::Ui().ChooseFile(choice);
  // The folder is stored as soon as a file is chosen, so it is remembered even when that file is
  // then refused.
  if (chosen) RememberFolder(*chosen);
  return chosen;
}

}  // namespace

void SetParamCommandsIni(const std::string& iniPath) { g_ini = iniPath; }

bool OpenParamTable(CParamTable& target) {
  const auto file = ChooseTableFile(false);
  if (!file) return false;
  CParamTable read;
  if (!LoadParamTableFile(read, *file, false)) {
    Warn("IDS_PARAMETERS_FILE_OPEN_ERROR");
    return false;
  }
  if (!CompileParams(read)) {
    Warn("IDS_PARAMETERS_NOT_COMPILABLE");
    return false;
  }
  CopyParameters(target, read.Parameters, true);
  return true;
}

bool SaveParamTable(CParamTable& table) {
  if (!CompileParams(table)) {
    Warn("IDS_PARAMETERS_NOT_COMPILABLE");
    return false;
  }
  const auto file = ChooseTableFile(true);
  if (!file) return false;
  if (!SaveParamTableFile(table, *file)) {
    Warn("IDS_PARAMETERS_FILE_OPEN_ERROR");
    return false;
  }
  return true;
}

bool MergeParamTableFile(QBar& bar) {
  CParamTable loaded;
  if (!OpenParamTable(loaded)) return false;
  if (!CompileParams(loaded)) {
    Warn("IDS_PARAMETERS_NOT_COMPILABLE");
    return false;
  }
  CParamReferences refs(&bar);
  CParamTable replaced, missing, merged;
  if (!refs.SplitByUsage(loaded.Parameters, &replaced, &missing, &merged)) return false;
  if (!missing.Empty()) {
    std::string text = GetMessageText("IDS_MERGE_MISSED_PARAMS_CONF1") + "\n";
    for (const CParameter* p : missing.Parameters) text += p->Name + ";";
    text += "\n" + GetMessageText("IDS_MERGE_MISSED_PARAMS_CONF2");
    // Any answer but Yes ends the merge before the bar is touched.
    if (Box(text, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return false;
  }
  // The trial compile runs on a copy detached from any piece, so the merged table copied into the
  // bar below is not the one compiled here.
  CParamTable check(merged);
  check.SetOwner(nullptr);
  if (!CompileParams(check)) {
    Warn("IDS_PARAMETERS_NOT_COMPILABLE");
    return false;
  }
  CopyParameters(bar.params, merged.Parameters, true);
  return true;
}

bool PieceParamCommandsEnabled(const CCAMDoc& doc) { return doc.BarCount() > 0 && doc.m_currentBar; }

bool ImportPieceParamTable(CCAMDoc& doc) {
  if (!PieceParamCommandsEnabled(doc)) return false;
  QBar& bar = *doc.m_currentBar;
  const CParamTable before(bar.params);
  if (!MergeParamTableFile(bar)) return false;
  // The undo snapshot holds the piece as it was before the merge.
  const CParamTable after(bar.params);
  CopyParameters(bar.params, before.Parameters, true);
  doc.PushUndo(GetMessageText("RIB_IMPORT"));
  // The merged table must be back in place before the rebuild, which works on the piece's current
  // parameters.
  CopyParameters(bar.params, after.Parameters, true);
  doc.SetModifiedFlag(true);
  doc.RicostruisciPezzo();
  doc.UpdateAllViewsEx(nullptr, 0);
  return true;
}

bool ExportPieceParamTable(CCAMDoc& doc) {
  if (!PieceParamCommandsEnabled(doc)) return false;
  // SaveParamTable compiles the very table it is given, so a copy goes in and the piece's own
  // parameters are left alone.
  CParamTable copy(doc.m_currentBar->params);
  return SaveParamTable(copy);
}

}  // namespace CAMParam
