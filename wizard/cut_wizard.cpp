#include "wizard/cut_wizard.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_angles.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/cyberspace.h"
#include "model/qcut.h"
#include "model/qcut_edit.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "wizard/wizard_defaults.h"


namespace wizard {
namespace fs = std::filesystem;

namespace {

// The drilling commands: kind 1 with a drilling sub-kind.
int DrillSubKind(int kind) {
  switch (kind) {
    case 33042: return 1;
    case 34043: return 10;
    case 34044: return 11;
    default: return 0;
  }
}

// A stored path (the work folder may be in Windows form) looked up on the disk.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(ToDiskPath(path), ec);
}

std::string SpecialFolder() { return cpdata ? cpdata->WorkFolders.SpecialFolder : std::string(); }

// The LAV file of a new machining of `kind` (0 a macro of the work folder, -2 a shape of the
// shape folder or a macro of the special folder); empty when the user gave up (told why).
std::string ChooseLavFile(const CCAMDoc& doc, int kind) {
  if (kind == CutWizard::kSpecialRectangle) return StandardLavPath(doc, 2);
  if (kind != 0 && kind != CutWizard::kSpecialFile) return StandardLavPath(doc, DrillSubKind(kind) ? 1 : kind);
  const bool shape = kind == CutWizard::kSpecialFile && cpdata && cpdata->UseShpFile;
  platform::FileChoice choice;
  choice.title = GetMessageText(kind == 0 ? "IDS_LAV_DA_FILE" : "IDS_LAVSPEC_DA_FILE");
  choice.initialPath = shape  ? (cpdata ? cpdata->WorkFolders.ShpFolder : std::string())
                       : kind ? SpecialFolder()
                              : doc.settings.workFolder;
  choice.filter = shape ? "SHP file (*.shp)|*.shp||" : "LAV file (*.lav)|*.lav||";
  choice.defaultExtension = shape ? "shp" : "lav";
  auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return {};
  if (!Exists(*chosen)) {
    platform::Ui().MessageBox(GetMessageText(shape ? "ERR_FILE_SHP" : "ERR_FILE_LAV"), "", platform::MB_ICONWARNING);
    return {};
  }
  // The machine keeps macro names of 12 characters, or 39 when it takes long names.
  const bool longNames = cpdata && cpdata->MachineDescription.EnableLongShpName;
  if (!shape && ToDiskPath(*chosen).stem().string().size() > (longNames ? 39u : 12u)) {
    platform::Ui().MessageBox(GetMessageText(longNames ? "ERR_SHP_NAME_TOO_LONG_MAX39" : "ERR_SHP_NAME_TOO_LONG_MAX12"),
                              "", platform::MB_ICONWARNING);
    return {};
  }
  return *chosen;
}

// A broken macro: the user is told and the file kept in the user's log folder for the support
// (never in the program's own folder).
void ReportBrokenLav(const std::string& path) {
  platform::Ui().MessageBox("File  " + path + "  is corrupted!", "", platform::MB_ICONWARNING);
  std::error_code ec;
  const fs::path folder = BrokenLavFolder();
  fs::create_directories(folder, ec);
  const fs::path disk = ToDiskPath(path);
  if (!ec && Exists(path))
    fs::copy_file(disk, folder / disk.filename(), fs::copy_options::overwrite_existing, ec);
}

// The probing macro of `kind` in the work folder; empty when it is not there (told).
std::string ProbingLavPath(const CCAMDoc& doc, int kind) {
  char name[16];
  std::snprintf(name, sizeof name, "F%02d.LAV", -kind);
  const std::string path = doc.settings.workFolder + name;
  if (Exists(path)) return path;
  platform::Ui().MessageBox(GetMessageText("ERR_CARICAMENTO_LAV") + path, "", platform::MB_OK);
  return {};
}

}  // namespace

std::string StandardLavPath(const CCAMDoc& doc, int kind) {
  char name[16];
  std::snprintf(name, sizeof name, "F%02d.LAV", kind == 8 ? 31 : kind);
  const std::string work = doc.settings.workFolder + name;
  return Exists(work) ? work : SpecialFolder() + name;
}

std::string BrokenLavFolder() { return (platform::UserLocalAppData() / "tornix" / "Debug").string(); }

bool CutWizard::Serves(int kind) {
  return (kind >= 0 && kind <= 11) || kind == kSpecialFile || DrillSubKind(kind) != 0 || IsProbingKind(kind) || IsBladeKind(kind) ||
         kind == kCylindricalFacing || kind == kSpecialRectangle;
}

std::unique_ptr<QCut> CutWizard::LoadMacro(CCAMDoc& doc, const std::string& path) {
  auto cut = std::make_unique<QCut>(doc.m_currentBar, path);
  if (cut->noteText != "LAV_ERROR!") return cut;
  ReportBrokenLav(path);
  return nullptr;
}

CutWizard::CutWizard(CCAMDoc& doc, int kind, QCut* draft, QCut* original)
    : doc_(doc), bar_(doc.m_currentBar), sideBefore_(bar_ ? bar_->defaultSide : 0),
      headBefore_{doc.m_head.angle1, doc.m_head.angle2}, kind_(kind), draft_(draft), original_(original) {}

bool CutWizard::PieceGone() {
  if (ended_) return false;
  if (doc_.m_currentBar == bar_ && std::find(doc_.m_vBar.begin(), doc_.m_vBar.end(), bar_) != doc_.m_vBar.end())
    return false;
  // The piece the draft belongs to went away under the sheet: nothing can be committed to it.
  EndNewLav(true);
  return true;
}

CutWizard::~CutWizard() {
  if (!ended_) EndNewLav(true);
}

std::unique_ptr<CutWizard> CutWizard::NewLav(CCAMDoc& doc, int kind, QCut* edit, int mode) {
  QBar* bar = doc.m_currentBar;
  if (doc.m_vBar.empty() || !bar || !bar->profile) return nullptr;
  if (doc.m_nFunction != FUNCTION_NONE && doc.m_nFunction != FUNCTION_PICK) return nullptr;
  if (doc.app.modelessWizard) return nullptr;
  std::unique_ptr<CutWizard> sheet;
  const size_t objects = bar->objects.size();
  if (edit) {
    if (edit->Lav.kind == -1) return nullptr;  // machine paths have no placement pages
    sheet.reset(new CutWizard(doc, -1, new QCut(bar, *edit), edit));
    TakeOverUncopied(*sheet->draft_, *edit);
    sheet->mode_ = mode;
    sheet->TakeSuppliedObjects(objects);
  } else {
    if (!Serves(kind)) return nullptr;
    std::unique_ptr<QCut> cut;
    if (IsBladeKind(kind)) {
      cut = std::make_unique<QCut>(bar);
      cut->InitBladeCut(kind == kCutoff);
      cut->bladeArrowCode = cpdata ? cpdata->BladeExecDirection : 1;
    } else if (kind == kCylindricalFacing) {
      cut = std::make_unique<QCut>(bar);
      cut->InitMachPathCut("Spianatura cilindrica");
    } else {
      const std::string path = IsProbingKind(kind) ? ProbingLavPath(doc, kind) : ChooseLavFile(doc, kind);
      if (path.empty() || !(cut = LoadMacro(doc, path))) return nullptr;
      cut->subKind = static_cast<uint8_t>(DrillSubKind(kind));
    }
    // A piece that numbers its machinings in execution order puts the new one last.
    if (document::IsOrdered(*bar)) {
      document::SetGroupNumber(*cut, 0);
      document::SetOrderNumber(*cut, static_cast<uint16_t>(bar->cuts.size() + 1));
    }
    sheet.reset(new CutWizard(doc, kind, cut.release(), nullptr));
    sheet->mode_ = mode;
    sheet->TakeSuppliedObjects(objects);
    sheet->Prepare();
  }
  doc.SetFunction(FUNCTION_LAV);
  doc.m_selection.clear();
  doc.app.modelessWizard = doc.app.machiningWizard = true;
  sheet->ChoosePages();
  sheet->Activate(edit ? sheet->EditStartPage() : 0);
  return sheet;
}

std::unique_ptr<CutWizard> CutWizard::NewShapeTool(CCAMDoc& doc, QCut& pending) {
  QBar* bar = doc.m_currentBar;
  if (!bar || doc.m_nFunction != FUNCTION_LAV || doc.app.modelessWizard || doc.m_tools.empty()) return nullptr;
  if (std::find(bar->cuts2.begin(), bar->cuts2.end(), &pending) == bar->cuts2.end()) return nullptr;
  const size_t objects = bar->objects.size();
  std::unique_ptr<CutWizard> sheet(new CutWizard(doc, kShapeTool, new QCut(bar, pending), &pending));
  sheet->TakeSuppliedObjects(objects);
  doc.m_selection.clear();
  doc.app.modelessWizard = doc.app.machiningWizard = true;
  sheet->ChoosePages();
  sheet->Activate(0);
  return sheet;
}

int CutWizard::EditStartPage() const {
  int page = cpdata ? cpdata->EditStartPage : 2;
  if (page < 0 || page > 4 || original_->IsProbing()) page = 2;
  return std::min(page, static_cast<int>(pages_.size()) - 1);
}

void CutWizard::TakeSuppliedObjects(size_t before) {
  auto& objects = doc_.m_currentBar->objects;
  if (objects.size() <= before) return;
  supplied_.assign(objects.begin() + static_cast<std::ptrdiff_t>(before), objects.end());
  objects.resize(before);
}

void CutWizard::Prepare() {
  // The pages that place their machining from picks or their own values start from nothing.
  if (kind_ != kThreePointBlade && kind_ != kVerticalEnd && kind_ != kSpecialRectangle && !IsEndKind(kind_))
    ApplyLastPlacement(doc_, *draft_);
  PrepareNewMachining(doc_, *draft_);
  // The rectangle is worked from the side its faces give, whatever the piece's.
  if (kind_ == kSpecialRectangle) draft_->sideCode = 0;
}

void CutWizard::ChoosePages() {
  const QCut& c = *draft_;
  if (kind_ == kShapeTool) {
    pages_ = {&drill};
    return;
  }
  if (IsEndKind(kind_)) {
    // The wizard's machining only lends its tool to the end page's blades.
    pages_ = {&drill, kind_ == kEndSlice ? static_cast<Page*>(&slice) : &notch};
    return;
  }
  // The pages that make their machining from picks or from a few values: after the tool.
  if (kind_ == kThreePointBlade || kind_ == kVerticalEnd || kind_ == kCylindricalFacing || kind_ == kSpecialRectangle) {
    pages_ = {&drill, kind_ == kThreePointBlade    ? static_cast<Page*>(&threePoint)
                      : kind_ == kVerticalEnd      ? static_cast<Page*>(&verticalEnd)
                      : kind_ == kSpecialRectangle ? static_cast<Page*>(&rectangle)
                                                   : static_cast<Page*>(&facing)};
    return;
  }
  if (Editing() && (c.cutFlags & (CUT_CUTOFF | CUT_X_FROM_TEXT)) == (CUT_CUTOFF | CUT_X_FROM_TEXT)) {
    pages_ = {&verticalEnd, &drill};
    return;
  }
  const bool generic = doc_.m_currentBar->defaultSide == 3;
  if (c.cutFlags & CUT_CUTOFF) pages_.push_back(&cutoff);
  else if (c.IsBlade()) pages_.push_back(&blade);
  else if (c.subKind == 0) pages_.push_back(mode_ > 0 || ExpressionPage::Serves(c) ? static_cast<Page*>(&expressions) : &variables);
  pages_.push_back(&drill);
  if (!generic) pages_.push_back(&offsets);
  pages_.push_back(&positionX);
  if (generic) {
    pages_.push_back(&positionY);
    pages_.push_back(&depth);
  } else {
    pages_.push_back(&depth);
    pages_.push_back(&positionY);
  }
  // A variables page with nothing to show passes on.
  variables.Load();
  expressions.Load();
  if ((pages_.front() == &variables && variables.rows.empty()) || (pages_.front() == &expressions && expressions.shown == 0)) {
    // What the page would show is applied as it stands.
    if (pages_.front() == &expressions) expressions.Next();
    pages_.erase(pages_.begin());
  }
}

void CutWizard::Activate(int index) {
  current_ = index;
  if (cpdata && cpdata->DebugLogFile && doc_.services) doc_.services->WriteAppLog(std::string("Page ") + Active().ClassName());
  Active().Load();
}

int CutWizard::Step(int from, int direction) const {
  int to = from + direction;
  const bool withOffsets = std::find(pages_.begin(), pages_.end(), &offsets) != pages_.end();
  if (to >= 0 && to < static_cast<int>(pages_.size()) && pages_[to] == &positionX && withOffsets &&
      draft_->position.mode <= 0 && !draft_->IsBlade())
    to += direction;
  return to;
}

bool CutWizard::Next() {
  if (PieceGone() || ended_ || Active().Next() == Leave::Stay || OnLastPage()) return false;
  const int to = Step(current_, 1);
  if (to >= static_cast<int>(pages_.size())) return false;
  Activate(to);
  return true;
}

bool CutWizard::Back() {
  if (PieceGone() || ended_ || OnFirstPage() || Active().Back() == Leave::Stay) return false;
  Activate(std::max(0, Step(current_, -1)));
  return true;
}

void CutWizard::ShowXRepetition() {
  if (ended_ || &Active() != &offsets) return;
  offsets.Apply();
  const auto at = std::find(pages_.begin(), pages_.end(), &positionX);
  if (at != pages_.end()) Activate(static_cast<int>(at - pages_.begin()));
}

bool CutWizard::HeadAllowsFinish() const {
  if (cpdata && cpdata->MachineDescription.EnableForceCAxis) return true;
  const double a = doc_.m_head.angle1 - document::SectionTurn(doc_.m_currentBar), b = doc_.m_head.angle2;
  // A head square to the bar may not lean (the depth page also takes it at plus or minus 90).
  const bool leaning = &Active() == &depth ? b != 0 && b != 90 && b != -90 : b != 0;
  if (a != 90 || !leaning) return true;
  platform::Ui().MessageBox(GetMessageText("IDS_NO_ASSEB0_ASSEC0"), "", platform::MB_ICONWARNING);
  return false;
}

bool CutWizard::Finish() {
  if (PieceGone() || ended_) return false;
  const bool commits = Active().CommitsDraft();
  if ((commits && !HeadAllowsFinish()) || Active().Finish() == Leave::Stay) return false;
  // A page that made its own machinings keeps the side it chose for them.
  finished_ = true;
  if (commits && !Editing()) RememberPlacement(doc_, *draft_);
  EndNewLav(!commits);
  return true;
}

void CutWizard::Withdraw(CyberSpace* object) {
  const auto at = std::find(supplied_.begin(), supplied_.end(), object);
  if (at == supplied_.end()) return;
  supplied_.erase(at);
  delete object;
}

void CutWizard::Rereference(std::initializer_list<Vector*> vectors, CyberSpace* point) {
  Supply(point);
  std::vector<CyberSpace*> before;
  for (Vector* v : vectors) {
    if (v->reference && v->reference != point) before.push_back(v->reference);
    v->SetReference(point);
  }
  std::sort(before.begin(), before.end());
  before.erase(std::unique(before.begin(), before.end()), before.end());
  for (CyberSpace* old : before) Withdraw(old);
}

void CutWizard::Cancel() {
  if (!ended_) EndNewLav(true);
}

}  // namespace wizard
