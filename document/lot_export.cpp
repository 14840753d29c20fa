/*
 * Writes the document's pieces as numbered sections of an INI list, starts the lot converter on
 * that list and remembers the user's choices in the program INI. OnAddToKpx is the way in: it gets
 * the pieces saved, checks that the converter exists and calls the registered dialog.
 * InitialLotExportForm gives a form its first values, SetLotExportMode follows a change of mode,
 * and WriteLotExport turns the form into the list. A refused or empty export returns before the
 * converter is started and before the choices are stored.
 */
#include "document/lot_export.h"

#include <filesystem>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/save_path.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_service.h"

namespace document {

namespace {

// The hook lives in a function-local static, so it can be set during start-up whatever the order
// in which other statics are built.
std::function<void(CCAMDoc&)>& Dialog() {
  static std::function<void(CCAMDoc&)> dialog;
  return dialog;
}

std::string ProgramIni() { return cpdata ? cpdata->IniPath : std::string(); }
std::string ProgramFolder() { return cpdata ? platform::AppendBackslash(cpdata->ProgramFolder) : std::string(); }

void Warn(const std::string& key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

bool HasMachinings(const QBar& bar) { return !bar.cuts.empty(); }

// The guides whose position is a parameter, with their values.
void WriteVariables(const std::string& ini, const std::string& section, const QBar& bar) {
  // A bar without objects gets no NUM_VAR key, while one that has objects but no matching guide
  // gets NUM_VAR 0.
  if (bar.objects.empty()) return;
  int n = 0;
  for (const CyberSpace* o : bar.objects) {
    if (o->GetType() != OT_QRLINE) continue;
    const auto* line = static_cast<const QRLine*>(o);
    const Vector& v = line->position.start;
    // Mode -1 counts whatever its flags; mode 0 counts only when the start vector has bit 0x40.
    if (!(line->position.mode == -1 || (line->position.mode == 0 && (v.flags & 0x40)))) continue;
    platform::IniWriteString(ini, section, "VAR" + std::to_string(n) + "_NAME", line->name);
    platform::IniWriteString(ini, section, "VAR" + std::to_string(n) + "_VALUE", platform::FormatFixed(v.EvaluateValue()));
    // Counts only the guides written, so the VAR numbers run from 0 without gaps.
    ++n;
  }
  platform::IniWriteString(ini, section, "NUM_VAR", std::to_string(n));
}

// One PEZZO section; false after the message when the multiplier is below 1.
bool WritePiece(const std::string& ini, int n, const QBar& bar, const std::string& id, const std::string& barcode,
                const LotExportForm& form, int quantity, int machineId) {
  const std::string section = "PEZZO_" + std::to_string(n);
  auto put = [&](const char* key, const std::string& value) { platform::IniWriteString(ini, section, key, value); };
  put("ID", id);
  put("INFO", bar.notes);
  put("BARCODE", barcode);
  put("CODICE", bar.profile ? bar.profile->code : "");
  put("SERIE", bar.profile ? bar.profile->series : "");
  put("LUNGHEZZA", platform::FormatFixed(bar.length));
  // A bar without a profile counts as not rotated, and so takes the branch with four angles.
  const double inside = bar.profile ? bar.profile->rotationValue : 0;
  // On machine types below 2, a profile turned by 90 or 270 gets only the two T angles, filled
  // from end angles 3 and 4. In the other cases all four are written in their own order.
  if (machineId >= 2 || (inside != 90 && inside != 270)) {
    put("AngoloTDX", platform::FormatFixed(bar.endAngle1));
    put("AngoloTSX", platform::FormatFixed(bar.endAngle2));
    put("AngoloBDX", platform::FormatFixed(bar.endAngle3));
    put("AngoloBSX", platform::FormatFixed(bar.endAngle4));
  } else {
    put("AngoloTDX", platform::FormatFixed(bar.endAngle3));
    put("AngoloTSX", platform::FormatFixed(bar.endAngle4));
  }
  // Checked after the other keys are written, so a refused piece leaves a partial section; the
  // next export removes the list before writing.
  const auto multiplier = static_cast<int16_t>(platform::ParseInt(form.multiplier));
  if (multiplier < 1) {
    Warn("IDS_ERRORE_RIPETIZIONI");
    return false;
  }
  // The form's multiplier applies to each piece's own quantity: 3 times a quantity of 4 gives 12.
  put("QUANTITA", std::to_string(multiplier * quantity));
  return true;
}

}  // namespace

void SetLotExportDialog(std::function<void(CCAMDoc&)> dialog) { Dialog() = std::move(dialog); }

std::string LotConverterPath() {
  // Looked for once per program folder: the ribbon asks at every update.
  static std::string folder, found;
  static bool looked = false;
  if (looked && folder == ProgramFolder()) return found;
  looked = true;
  folder = ProgramFolder();
  // Cleared first, so a new program folder without a converter does not return the path found in
  // the old one.
  found.clear();
  for (const char* name : {"LDT2KPX", "LDT2KPX.EXE"}) {
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_regular_file(platform::ToHostPath(folder + name), ec)) {
      found = folder + name;
      break;
    }
  }
  return found;
}

LotExportForm InitialLotExportForm(const CCAMDoc& doc) {
  LotExportForm f;
  const std::string ini = ProgramIni();
  f.mode = platform::IniReadInt(ini, "LDT2KPX", "LAST_MODE", 0);
  f.lotName = platform::IniReadString(ini, "LDT2KPX", "LAST_KPX_FILE", "");
  f.withoutMachinings = platform::IniReadInt(ini, "LDT2KPX", "EXPORT_PIECES_WITHOUT_MACHININGS", 0) != 0;
  f.pieceId = platform::GetFileTitle(doc.GetPathName());
  // A document without a path takes its id from the current bar's file instead.
  if (f.pieceId.empty() && doc.m_currentBar) f.pieceId = platform::GetFileTitle(doc.m_currentBar->stepFile);
  f.severalPieces = doc.BarCount() >= 2;
  // With two or more pieces one id cannot serve them all, so a fixed text is shown read-only. Mode
  // 2 is not offered then, and a remembered 2 falls back to 1.
  if (f.severalPieces) {
    f.pieceIdReadOnly = true;
    f.pieceId = f.ldtName = GetMessageText("IDS_MULTIPEZZO");
    f.addMachiningsEnabled = false;
    if (f.mode == 2) f.mode = 1;
  } else {
    f.ldtName = f.pieceId;
    // The remembered lot name is kept, and locked, only for a mode other than 0; otherwise the lot
    // takes the piece's name.
    if (f.mode != 0 && !f.lotName.empty()) f.lotReadOnly = true;
    else f.lotName = f.pieceId;
  }
  return f;
}

void SetLotExportMode(LotExportForm& form, int mode) {
  form.mode = mode;
  form.lotReadOnly = mode != 0;
}

LotExportOutcome WriteLotExport(CCAMDoc& doc, const LotExportForm& form, const std::string& listPath,
                                const std::string& converter) {
  std::error_code ec;
  const auto host = platform::ToHostPath(listPath);
  // Keys are written one by one into the file, so sections of an earlier, longer list would remain
  // if it were not removed. A missing file is no error here.
  std::filesystem::remove(host, ec);
  const std::string ini = host.string();
  const std::string lotFolder = cpdata ? platform::AppendBackslash(cpdata->WorkFolders.KpxFolder) : std::string();
  // A full path in the form wins over the lot folder and name.
  const std::string lot = !form.lotPath.empty() ? form.lotPath : lotFolder + form.lotName + ".kpx";
  platform::IniWriteString(ini, "LDT2KPX", "KPX", lot);
  platform::IniWriteString(ini, "LDT2KPX", "MODO", std::to_string(form.mode));
  platform::IniWriteString(ini, "LDT2KPX", "MACHINE", doc.settings.machineName);
  const int machineId = doc.settings.machineType;
  if (form.severalPieces) {
    int n = 0;
    for (int i = 0; i < doc.BarCount(); ++i) {
      const QBar& bar = *doc.m_vBar[i];
      if (doc.IsBarDisabled(i) || !(form.withoutMachinings || HasMachinings(bar))) continue;
      // Numbers the exported pieces, not the bars: if the second of three bars is skipped, the
      // third becomes PEZZO_2.
      ++n;
      const std::string id = platform::GetFileTitle(bar.stepFile);
      // In a list of several pieces, one without machinings gets an empty barcode.
      if (!WritePiece(ini, n, bar, id, HasMachinings(bar) ? id : "", form, doc.Extras(i).quantity, machineId))
        return LotExportOutcome::StayOpen;
      // The LDT section has the same number as its PEZZO section and is left out for a bar without
      // a label, so LDT numbers can have gaps.
      if (!bar.label.empty()) {
        platform::IniWriteString(ini, "LDT_" + std::to_string(n), "NOME", bar.label);
        WriteVariables(ini, "LDT_" + std::to_string(n), bar);
      }
    }
    if (n == 0) {
      Warn("IDS_NO_PIECE_TO_EXPORT");
      return LotExportOutcome::Closed;
    }
    platform::IniWriteString(ini, "LDT2KPX", "NUM_PEZZI", std::to_string(n));
  } else {
    const QBar* bar = doc.m_currentBar;
    if (!bar) return LotExportOutcome::Closed;
    if (!form.withoutMachinings && !HasMachinings(*bar)) {
      Warn("IDS_PIECE_WITHOUT_MACHININGS");
      return LotExportOutcome::Closed;
    }
    platform::IniWriteString(ini, "LDT2KPX", "NUM_PEZZI", "1");
    if (!WritePiece(ini, 1, *bar, form.pieceId, form.pieceId, form, doc.Extras(doc.GetCurrentBarIndex()).quantity,
                    machineId))
      return LotExportOutcome::StayOpen;
    if (!doc.GetPathName().empty()) {
      platform::IniWriteString(ini, "LDT_1", "NOME", platform::GetFileTitle(doc.GetPathName()));
      WriteVariables(ini, "LDT_1", *bar);
    }
  }
  platform::IniClearCache();
  // Started with its own arguments, not waited for: the converter's result is its own.
  if (!converter.empty()) {
    std::string error;
    platform::SpawnOptions options;
    options.searchPath = false;
    if (!platform::Process::Start({platform::ToHostPath(converter).string(), "//file:" + listPath}, options, &error))
      DebugTrace("OnAddToKpx: " + error);
  }
  const std::string programIni = ProgramIni();
  if (!programIni.empty()) {
    platform::IniWriteString(programIni, "LDT2KPX", "LAST_MODE", std::to_string(form.mode));
    platform::IniWriteString(programIni, "LDT2KPX", "LAST_KPX_FILE", form.lotName);
    platform::IniWriteString(programIni, "LDT2KPX", "EXPORT_PIECES_WITHOUT_MACHININGS", form.withoutMachinings ? "1" : "0");
  }
  return LotExportOutcome::Started;
}

void OnAddToKpx(CCAMDoc& doc) {
  if (doc.BarCount() == 0) return;
  const std::string hashes(33, '#');
  DebugTrace(hashes);
  DebugTrace("OnAddToKpx");
  if (doc.IsModified()) {
    if (doc.BarCount() >= 2) {
      std::vector<std::string> names;
      if (!SaveAllPieces(doc, names)) return;
    } else if (doc.m_currentBar && !doc.m_currentBar->cuts.empty()) {
      doc.OnFileSave();
    }
    // Asked again after saving: this catches a save that did not go through, and also a single
    // piece without machinings, for which no save was tried.
    if (doc.IsModified()) {
      Warn("IDS_SOME_PIECE_LDT_NOT_SAVED");
      return;
    }
  }
  DebugTrace(hashes);
  if (LotConverterPath().empty()) {
    platform::Ui().MessageBox("Driver LDT2KPX not found!", "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  if (Dialog()) Dialog()(doc);
}

}  // namespace document
