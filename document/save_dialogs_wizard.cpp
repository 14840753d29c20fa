#include "document/save_dialogs_wizard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/save_dialogs.h"
#include "libs/qvpdal/qvpdal.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

namespace {

// The design database through the data-access library's entry points; one not bound is not called.
class DalCatalogue : public DesignCatalogue {
 public:
  DalCatalogue() {
    if (!cpdata) return;
    auto open = Fn<int32_t (*)(const char*)>("dalOpenDatabase");
    if (!open) {
      DebugTrace("Puntatore a App->dal.OpenDatabase NULLO");
      return;
    }
    if (cpdata->dal.State == 1) return;  // already open: not ours to close
    opened_ = open("") >= 0;
    DebugTrace(opened_ ? "App->dal.OpenDatabase(  ) >= 0" : "App->dal.OpenDatabase(  ) < 0");
    if (opened_) cpdata->dal.State = 1;
  }
  ~DalCatalogue() override {
    if (!opened_ || !cpdata || cpdata->dal.State != 1) return;
    if (auto close = Fn<int32_t (*)()>("dalCloseDatabase")) close();
    cpdata->dal.State = -1;
  }
  bool IsOpen() const override { return cpdata && cpdata->dal.State == 1; }
  std::vector<std::pair<int, std::string>> MachiningTypes() const override {
    std::vector<std::pair<int, std::string>> out;
    auto first = Fn<int32_t (*)(int32_t*, char*)>("dalGetMachTypeAll_first");
    auto next = Fn<int32_t (*)(int32_t*, char*)>("dalGetMachTypeAll_next");
    if (!IsOpen() || !first || !next) return out;
    int32_t type = 0;
    char text[256] = {};
    for (int32_t rc = first(&type, text); rc > 0 && out.size() < 10000; rc = next(&type, text)) out.emplace_back(type, text);
    return out;
  }
  std::vector<DesignCode> CodesOfType(int type) const override {
    std::vector<DesignCode> out;
    auto first = Fn<int32_t (*)(int32_t, MachInfo*)>("dalGetMachInfoByType_first");
    auto next = Fn<int32_t (*)(MachInfo*)>("dalGetMachInfoByType_next");
    if (!IsOpen() || !first || !next) return out;
    MachInfo info{};
    for (int32_t rc = first(type, &info); rc > 0 && out.size() < 10000; rc = next(&info)) out.push_back(From(info));
    return out;
  }
  std::optional<DesignCode> Code(int code) const override {
    auto byCode = Fn<int32_t (*)(int32_t, MachInfo*)>("dalGetMachInfoByCode");
    MachInfo info{};
    if (!IsOpen() || !byCode || byCode(code, &info) <= 0) return std::nullopt;
    return From(info);
  }
  std::vector<std::pair<std::string, std::string>> Brands() const override {
    std::vector<std::pair<std::string, std::string>> out;
    auto first = Fn<int32_t (*)(char*, char*)>("dalGetFitBrandCodeAll_first");
    auto next = Fn<int32_t (*)(char*, char*)>("dalGetFitBrandCodeAll_next");
    if (!IsOpen() || !first || !next) return out;
    char brand[256] = {}, code[256] = {};
    for (int32_t rc = first(brand, code); rc > 0 && out.size() < 10000; rc = next(brand, code))
      if (code[0]) out.emplace_back(brand, code);
    return out;
  }

 private:
  template <typename F>
  static F Fn(const char* name) {
    return cpdata ? reinterpret_cast<F>(cpdata->dal.Entry(name)) : nullptr;
  }
  // The record's hand is the symmetry class of the code; its first flag marks an interaxis.
  static DesignCode From(const MachInfo& info) {
    DesignCode c;
    c.type = info.TipoLav;
    c.code = info.CodLav;
    c.description.assign(info.Descr, strnlen(info.Descr, sizeof info.Descr));
    c.symmetryClass = info.Mano;
    c.interaxis = info.TelAnta == 1;
    return c;
  }
  bool opened_ = false;
};

std::string Padded(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

}  // namespace

std::unique_ptr<DesignCatalogue> OpenDesignCatalogue() { return std::make_unique<DalCatalogue>(); }

int ClassifyGuideReference(const CCAMDoc& doc) {
  const QBar* bar = doc.m_currentBar;
  if (!bar || doc.BarCount() == 0 || bar->cuts.empty()) return 2;
  const QRLine* guide = nullptr;
  int guides = 0;
  for (const CyberSpace* o : bar->objects)
    if (o && o->GetType() == OT_QRLINE) {
      ++guides;
      guide = static_cast<const QRLine*>(o);
    }
  if (guides != 1 || guide->kind != 2 || !guide->IsNamedLine()) return 0;
  for (const QCut* cut : bar->cuts) {
    if (cut->IsMuted()) continue;
    if (cut->position.GetReferenceAt(0) != guide || cut->beta != 0) return 0;
  }
  const auto at = guide->NewPnt3d();
  return at && at->x >= bar->length / 2 ? 1 : 2;
}

SaveWizard::SaveWizard(CCAMDoc& doc, const DesignCatalogue& catalogue, bool settingsOnly, int unit,
                       bool createSeriesFolder, bool compQvPro)
    : doc_(doc), bar_(*doc.m_currentBar), catalogue_(catalogue), settingsOnly_(settingsOnly), unit_(unit),
      createSeriesFolder_(createSeriesFolder), compQvPro_(compQvPro) {
  draft.description = bar_.description;
  draft.notes = bar_.notes;
  draft.validity = bar_.ldtValidity;
  draft.specificCodes = bar_.customProfiles;
  draft.rotateWithDxf = bar_.rotateWithProfile;
  draft.minLength = bar_.minLength;
  draft.maxLength = bar_.maxLength;
  draft.symmetry = bar_.symmetryMode;
  draft.machiningCode = bar_.machiningCode;
  if (draft.machiningCode)
    if (auto code = catalogue_.Code(draft.machiningCode)) type_ = code->type;
  ParseName(platform::GetFileName(doc.GetPathName()));
}

bool SaveWizard::Generic() const { return bar_.isGeneric != 0; }

std::pair<std::string, std::string> SaveWizard::LimitTexts() const {
  if (draft.minLength == 0 && draft.maxLength == 0) return {};
  auto text = [&](int mm) {
    double v = mm + 0.01;
    if (unit_ == 1) v /= 25.4;
    return std::to_string(static_cast<long>(v));
  };
  return {text(draft.minLength), text(draft.maxLength)};
}

bool SaveWizard::SetLimits(const std::string& minText, const std::string& maxText) {
  double values[2] = {0, 0};
  const std::string* texts[2] = {&minText, &maxText};
  for (int i = 0; i < 2; ++i) {
    if (texts[i]->empty()) continue;
    if (!platform::ParseWholeReal(*texts[i], values[i]) || !(values[i] >= 0 && values[i] <= 1e6)) return false;  // NaN too
    if (unit_ == 1) values[i] *= 25.4;
  }
  draft.minLength = static_cast<int>(values[0]);
  draft.maxLength = static_cast<int>(values[1]);
  return true;
}

int SaveWizard::NextFromPage0() {
  if (draft.validity == 2 && draft.specificCodes.empty() && bar_.profile)
    draft.specificCodes.push_back({bar_.profile->series, bar_.profile->code});
  const bool qvPro = bar_.profile && !bar_.profile->referencePoints.empty();
  return qvPro && catalogue_.IsOpen() && compQvPro_ ? 2 : 1;
}

std::vector<int> SaveWizard::EnabledSymmetry(int page) const {
  const int guide = ClassifyGuideReference(doc_);
  std::vector<int> on;
  if (page == 1) {
    if (!catalogue_.IsOpen() && draft.machiningCode) return on;
    on.push_back(kSymNone);
    if (guide == 2) on.push_back(kSymAutomatic);
    return on;
  }
  const std::optional<DesignCode> code = catalogue_.IsOpen() && draft.machiningCode ? catalogue_.Code(draft.machiningCode)
                                                                                    : std::nullopt;
  const int cls = code ? code->symmetryClass : 0;
  if (cls < 1 || guide == 0) {
    if (guide == 2) on.push_back(kSym2Automatic);
    return on;
  }
  if (cls == 1 || cls == 2) on.push_back(kSymTurnX);
  if (cls == 3 || cls == 4) on.push_back(kSymTurnV);
  if (cls == 5 || cls == 6) on.insert(on.end(), {kSymTurnX, kSymTurnV, kSymTurnXV});
  if ((cls == 7 || cls == 8) && guide == 2) on.insert(on.end(), {kSymAutomaticTurnV, kSym2Automatic});
  return on;
}

bool SaveWizard::AdvancedEnabled() const { return !doc_.IsBarLocked(doc_.GetCurrentBarIndex()); }

void SaveWizard::ChooseType(int type) {
  type_ = type;
  if (type == 0) draft.symmetry = 0;
  draft.machiningCode = 0;
}

void SaveWizard::ChooseCode(int code) {
  draft.machiningCode = code;
  if (!catalogue_.IsOpen()) return;
  const std::optional<DesignCode> c = catalogue_.Code(code);
  const int cls = c ? c->symmetryClass : 0;
  if ((cls >= 1 && draft.symmetry != 0) || (cls < 1 && draft.symmetry >= 2)) draft.symmetry = 0;
}

bool SaveWizard::LeavePage2(bool& toPage3) {
  toPage3 = false;
  if (type_ != 0 && draft.machiningCode == 0) {
    platform::Ui().MessageBox(GetMessageText("IDS_SELEZIONARE_COD_LAVORAZIONE"), "Tornix",
                              platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  if (type_ == 0) {
    draft.machiningCode = 0;
    draft.symmetry = 0;
    return true;
  }
  toPage3 = true;
  return true;
}

void SaveWizard::ParseName(const std::string& fileName) {
  name = Name{};
  if (fileName.size() < 7) return;
  name.brand = fileName.substr(3, 3);
  if (fileName[6] == 'S' && fileName.size() >= 10) name.interaxis = fileName.substr(7, 3);
  if (fileName.size() >= 7 && fileName[fileName.size() - 7] == 'T') name.head = true;
  if (fileName.size() >= 6) name.progressive = fileName.substr(fileName.size() - 6, 2);
}

bool SaveWizard::InteraxisEnabled() const {
  const std::optional<DesignCode> c = catalogue_.Code(draft.machiningCode);
  return c && c->interaxis;
}

void SaveWizard::ChooseBrand(const std::string& code) {
  name.brand = code.empty() ? "000" : Padded(code.substr(0, 3), 3);
  name.progressive = "00";
  FirstFree();
}

void SaveWizard::NameChanged() {
  name.progressive = "00";
  FirstFree();
}

std::string SaveWizard::ProposedName() const {
  return ProposedLdtName(draft.machiningCode, name.brand, name.interaxis, name.head, name.progressive);
}

void SaveWizard::FirstFree() {
  bool missing = false;
  const std::string folder = Folder(missing);
  name.progressive = FirstFreeProgressive(folder, draft.machiningCode, name.brand, name.interaxis, name.head,
                                          name.progressive);
}

std::string SaveWizard::Folder(bool& ldtFolderMissing) {
  const std::string& ldt = doc_.settings.ldtFolder;
  std::error_code ec;
  ldtFolderMissing = ldt.empty() || !fs::is_directory(platform::ToHostPath(ldt), ec);
  // The specific codes as the pages left them decide the filing, not the piece's stored ones.
  return LdtFilingFolder(bar_.profile ? bar_.profile->series : std::string(), Generic(),
                         draft.validity == 2 ? draft.specificCodes : std::vector<CProfiloCustom>{}, ldt,
                         createSeriesFolder_);
}

std::string SaveWizard::ProposePath(const std::string& fileName) {
  bool missing = false;
  const std::string folder = Folder(missing);
  if (missing) {
    platform::Ui().MessageBox(GetMessageText("IDS_PERCORSO_LDT_ERRATO"), "Tornix",
                              platform::MB_OK | platform::MB_ICONWARNING);
    return {};
  }
  return folder + fileName;
}

bool SaveWizard::Finish(const std::string& fileName) {
  std::string file = fileName;
  if (file.empty()) file = platform::GetFileName(doc_.GetPathName());
  if (file.empty()) file = platform::GetFileTitle(bar_.name) + ".ldt";
  const std::string path = ProposePath(file);
  if (path.empty()) return false;
  path_ = path;
  bool changed = false;
  auto set = [&](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  set(bar_.description, draft.description.substr(0, 39));
  set(bar_.notes, draft.notes.substr(0, 159));
  set(bar_.ldtValidity, draft.validity);
  // Native and all codes have no specific codes; a choice of them goes only now.
  const std::vector<CProfiloCustom> codes = draft.validity == 2 ? draft.specificCodes : std::vector<CProfiloCustom>{};
  const bool sameCodes = codes.size() == bar_.customProfiles.size() &&
                         std::equal(codes.begin(), codes.end(), bar_.customProfiles.begin(),
                                    [](const CProfiloCustom& a, const CProfiloCustom& b) {
                                      return a.first == b.first && a.second == b.second;
                                    });
  if (!sameCodes) {
    bar_.customProfiles = codes;
    changed = true;
  }
  set(bar_.rotateWithProfile, static_cast<uint8_t>(draft.validity == 1 ? 0 : draft.rotateWithDxf));
  set(bar_.minLength, draft.minLength);
  set(bar_.maxLength, draft.maxLength);
  set(bar_.symmetryMode, static_cast<int16_t>(draft.symmetry));
  set(bar_.machiningCode, static_cast<int16_t>(draft.machiningCode));
  if (changed) doc_.SetBarModified(doc_.GetCurrentBarIndex(), true);
  return true;
}

}  // namespace document
