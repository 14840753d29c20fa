#include "document/save_dialogs.h"

#include <cstdio>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/save_path.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

int LdtVersionDialog::Current() { return cpdata ? cpdata->OldLdtFormat : 0; }

int LdtVersionDialog::CheckedControl() const {
  switch (chosen_) {
    case 103: return kTornix31;
    case 104: return kTornix40;
    default: return kTornix50;
  }
}

void LdtVersionDialog::Click(int control) {
  if (control == kTornix40) chosen_ = 104;
  if (control == kTornix50) chosen_ = 105;
}

void LdtVersionDialog::Ok() {
  if (cpdata) cpdata->OldLdtFormat = chosen_;
}

bool LdtRepairDialog::Reload(const char* undoText) {
  // The undo step only for a reload that really happens.
  if (doc_.GetPathName().empty() || busy_ || !doc_.m_currentBar) return false;
  busy_ = true;
  if (undoText) doc_.PushUndo(undoText);
  std::string bytes;
  QBar* read = nullptr;
  if (ReadPieceFileBytes(doc_.GetPathName(), bytes)) {
    ldt::LdtArchive archive{doc_.GetPathName(), bytes, &doc_};
    // A failed read leaves the piece as it was (the reader has said why).
    if (ldt::LoadLDT(archive, nullptr, &read, doc_.m_tools, 1, 0, {}, Orientation()) == 0 && read) {
      const std::string path = doc_.GetPathName();
      doc_.RemoveBarAt(doc_.GetCurrentBarIndex());
      doc_.AddBar(read);
      doc_.SetCurrentBar(doc_.BarCount() - 1);
      doc_.SetPathName(path);
      doc_.SetPieceFile(doc_.BarCount() - 1, path);
      doc_.SetBarModified(doc_.BarCount() - 1, false);
      read = nullptr;
    }
  }
  if (read) doc_.DeleteBar(read);
  busy_ = false;
  return true;
}

bool LdtRepairDialog::Turn() {
  if (doc_.GetPathName().empty() || busy_) return false;
  turns_ = (turns_ + 1) % 4;
  return Reload("RiparaLDT: Ruota");
}

bool LdtRepairDialog::Mirror() {
  if (doc_.GetPathName().empty() || busy_) return false;
  mirror_ = mirror_ ? 0 : 1;
  return Reload("RiparaLDT: Mirror");
}

int LdtRepairDialog::RemoveUnusedReferences() {
  if (platform::Ui().MessageBox(GetMessageText("IDS_DOMANDA_BACKUP_LDT_ESEGUITO"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES || !doc_.m_currentBar)
    return -1;
  return doc_.m_currentBar->RemoveUnusedReferencePoints();
}

void LdtRepairDialog::Ok() {
  if (busy_) return;
  if (turns_ || mirror_) doc_.SetModifiedFlag(true);
}

void LdtRepairDialog::Cancel() {
  if (!(turns_ || mirror_) || busy_ || doc_.GetPathName().empty()) return;
  turns_ = mirror_ = 0;
  Reload(nullptr);
}

namespace {

bool WithMachinings(const CCAMDoc& doc) { return doc.m_currentBar && !doc.m_currentBar->cuts.empty(); }

bool NotSimulatingOrTesting(const CCAMDoc& doc) {
  return doc.m_nFunction != FUNCTION_SIMULATE && doc.m_nFunction != FUNCTION_TEST_DXF;
}

}  // namespace

bool LdtRepairEnabled(const CCAMDoc& doc) {
  return WithMachinings(doc) && !doc.app.modelessWizard && !doc.IsModified() && NotSimulatingOrTesting(doc);
}

bool FileCommandEnabled(const CCAMDoc& doc, int id) {
  const int count = doc.BarCount();
  const bool common = WithMachinings(doc) && !doc.app.modelessWizard && !doc.m_bCheckProcedure &&
                      NotSimulatingOrTesting(doc);
  switch (id) {
    case 57601:
      return !doc.m_currentBar || count == 0 ||
             (doc.m_currentBar->isGeneric == 0 && !doc.app.modelessDialog && doc.m_nFunction != FUNCTION_SIMULATE &&
              doc.m_nFunction != FUNCTION_SIMULATE_ALL && doc.m_nFunction != FUNCTION_TEST_DXF);
    case 57603: {
      const int index = doc.GetCurrentBarIndex();
      return count >= 1 && common && doc.IsBarModified(index) && !doc.IsBarLocked(index);
    }
    case 57604: return count >= 1 && common && !doc.GetPathName().empty();
    case 32991: return count >= 2 && common;
    default: return false;
  }
}

std::string ProposedLdtName(int machiningCode, const std::string& brand, const std::string& interaxis, bool head,
                            const std::string& progressive) {
  char code[16];
  std::snprintf(code, sizeof code, "%03d", machiningCode);
  std::string name = code;
  name += std::string(brand.size() < 3 ? 3 - brand.size() : 0, '0') + brand;
  if (!interaxis.empty()) name += "S" + std::string(interaxis.size() < 3 ? 3 - interaxis.size() : 0, '0') + interaxis;
  if (head) name += "T";
  name += progressive.size() == 1 ? "0" + progressive : progressive;
  return name;
}

std::string LdtFilingFolder(const QBar& bar, const std::string& ldtFolder, bool createSeriesFolder) {
  return LdtFilingFolder(bar.profile ? bar.profile->series : std::string(), bar.isGeneric != 0, bar.customProfiles,
                         ldtFolder, createSeriesFolder);
}

std::string LdtFilingFolder(const std::string& series, bool generic, const std::vector<CProfiloCustom>& codes,
                            const std::string& ldtFolder, bool createSeriesFolder) {
  if (series.empty()) return ldtFolder;
  const std::string seriesFolder = platform::JoinWindows(ldtFolder, series) + "\\";
  const fs::path host = platform::ToHostPath(seriesFolder);
  std::error_code ec;
  bool exists = fs::is_directory(host, ec);
  if (!exists && createSeriesFolder) exists = fs::create_directories(host, ec);
  bool flat = generic || !exists;
  if (codes.size() == 1 && codes[0].first != series) flat = true;
  for (size_t i = 1; i < codes.size(); ++i)
    if (codes[i].first != codes[i - 1].first) flat = true;
  return flat ? ldtFolder : seriesFolder;
}

std::string FirstFreeProgressive(const std::string& folder, int machiningCode, const std::string& brand,
                                 const std::string& interaxis, bool head, std::string progressive) {
  for (int guard = 0; guard < 100; ++guard) {
    const std::string path = folder + ProposedLdtName(machiningCode, brand, interaxis, head, progressive) + ".ldt";
    if (!fs::exists(platform::ToHostPath(path))) break;
    char next[8];
    std::snprintf(next, sizeof next, "%02d", progressive.empty() ? 1 : std::atoi(progressive.c_str()) + 1);
    progressive = next;
  }
  return progressive;
}

}  // namespace document
