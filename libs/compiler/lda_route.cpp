#include "libs/compiler/lda_route.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/profile_ops/section_profile_ops.h"
#include "model/model_env.h"
#include "ldt/tool_tables.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/data_access.h"
#include "libs/compiler/lda_package.h"
#include "libs/compiler/ldt_prefetch.h"
#include "libs/compiler/machining_prep.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/route_steps.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace compiler {
namespace fs = std::filesystem;

namespace {

RouteReport& Report() {
  static RouteReport report;
  return report;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void ErrorBox(const std::string& text, const char* captionKey = "IDS_COMPILA_LDA") {
  platform::Ui().MessageBox(text, Msg(captionKey), platform::MB_OK | platform::MB_ICONERROR);
}

class LdaRoute {
 public:
  explicit LdaRoute(const CompileArgs& a) : args_(a), d_(*cpdata) {}
  int Run();

 private:
  bool BarList() const { return (args_.flags & kFlagBarList) != 0; }
  int Fail(const std::string& trace) {
    DebugTrace(trace);
    return kCompileFailed;
  }
  void AddError(const std::string& text) {
    errorText_ += text;
    ++errors_;
  }
  std::string Owner(const lists::QBinEdtBar& bar, const lists::QBinListPieces* piece) const {
    if (!piece) return platform::Format("%s: %s", Msg("IDS_PEZZO").c_str(), bar.name.c_str());
    return platform::Format("%s: %s,%s: %s", Msg("IDS_BARRA").c_str(), bar.name.c_str(),
                            Msg("IDS_PEZZO").c_str(), piece->name.c_str());
  }
  bool ReadList();
  void StartPrefetch();
  int ChooseLdaPath();
  bool BuildProfile(lists::QBinEdtBar& bar, LdaBar& record);
  bool HandleEntries(lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                     const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                     std::vector<std::vector<LdaCut>>& out, int& cutCount);
  bool WriteCuts(const std::vector<std::vector<LdaCut>>& entries, const std::vector<lists::QBinListLDT>& ldts);
  bool Write(const std::string& bytes);
  int Finish();
  void Discard();
  bool SplitStations();
  void PackageFile(const std::string& windowsPath, const std::string& entryName, bool include);
  void PackageMachineFile();
  fs::path ListingPath() const;
  std::string BladeDescription();

  CompileArgs args_;
  CTornixRuntimeData& d_;
  std::vector<lists::QBinEdtBar> entries_;
  bool newLayout_ = false;
  char format_ = 'e';
  int ldaVersion_ = 0;
  std::string workFolder_, ldtFolder_, ldaFolder_, dxfFolder_;
  std::string ldaPath_;   // Windows or host form, as the user gets it
  fs::path hostLda_;
  std::unique_ptr<platform::BinaryWriter> lda_;
  LdaListing listing_;
  LdaHeader header_;
  LdaInfo info_;
  std::unique_ptr<LdaPackage> package_;
  fs::path hostPackage_;
  bool packageFailed_ = false;
  ToolArray tools_;
  std::unique_ptr<QBar> piece_;
  PrepSettings prep_;
  PrepRun run_;
  int orderedMode_ = -1;
  int barSpindle_ = -1;  // the spindle configuration of the bar being compiled, -1 until set
  int errors_ = 0;
  std::string errorText_;
  bool cancelled_ = false;
  int barIndex_ = 0, cutIndex_ = 0;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<CompileDatabase> database_;
  std::unique_ptr<LdtPrefetch> prefetch_;
};

bool LdaRoute::ReadList() { return ReadCompileList(args_.inputList, BarList(), entries_); }

// The LDTs of the whole list in the order they are compiled, each with the root the catalogue
// gives its profile, searched for and read ahead.
void LdaRoute::StartPrefetch() {
  auto jobs = ListLdtJobs(entries_, BarList(), args_.inputList, (args_.flags & kFlagLdtBesideList) != 0,
                          [this](const lists::QBinEdtBar& bar, std::string& trace) {
                            return database_->LdtRoot(ldtFolder_, bar.series, bar.code, trace);
                          });
  prefetch_ = std::make_unique<LdtPrefetch>(std::move(jobs), LotThreads());
}

int LdaRoute::ChooseLdaPath() {
  ldaPath_ = ldaFolder_ + args_.outputName;
  platform::FileChoice choice{true, Msg("IDS_COMPILA_LDA"), ldaPath_, "LDA file (*.lda)|*.lda||", "lda"};
  if (!d_.DontChooseLdaName) {
    auto chosen = platform::Ui().ChooseFile(choice);
    if (!chosen) return kCompileCancelled;
    ldaPath_ = *chosen;
    return kCompileDone;
  }
  while (FileExists(ldaPath_)) {
    const std::string text = platform::Format(Msg("IDS_FILE_SOVRASCRIVI").c_str(),
                                              platform::GetFileName(ldaPath_).c_str(), "");
    const int answer = platform::Ui().MessageBox(
        text, Msg("IDS_COMPILA_CREA_LDA"), platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) break;
    if (answer != platform::IDNO) return kCompileCancelled;
    choice.initialPath = ldaPath_;
    auto chosen = platform::Ui().ChooseFile(choice);
    if (!chosen) return kCompileCancelled;
    ldaPath_ = *chosen;
  }
  return kCompileDone;
}

bool LdaRoute::Write(const std::string& bytes) {
  lda_->Bytes(bytes);
  return lda_->Ok();
}

// The description of the LAV that blade cuts are written with ("LAV07" of the program INI), from
// the special folder, else the work folder; empty when neither has it.
std::string LdaRoute::BladeDescription() {
  const std::string name = platform::IniReadString(ToDiskPath(d_.IniPath).string(), "CAM", "LAV07", "F07.LAV");
  QBar bar(nullptr);
  for (const std::string& folder : {d_.WorkFolders.SpecialFolder, workFolder_}) {
    if (folder.empty() || !FileExists(folder + name)) continue;
    QCut lav(&bar);
    if (lav.ParseLav(folder + name)) return lav.Lav.name;
  }
  return {};
}

// "<CONFIGURATION>.MACHINE", holding the configuration's name, made in the temporary folder of
// the package and put in.
void LdaRoute::PackageMachineFile() {
  std::error_code ec;
  fs::path folder = platform::UserLocalAppData() / "Brevanta" / "TornixCompiler";
  fs::create_directories(folder, ec);
  if (ec) {
    DebugTrace(platform::Format("TornixCompiler %s :%s", Msg("IDS_CANT_CREATE_TMP_FOLDER").c_str(), folder.c_str()));
    folder = ToDiskPath(workFolder_ + "~TMP\\");
    fs::create_directories(folder, ec);
  }
  EmptyFolder(folder.string());
  const fs::path file = folder / (platform::ToUpper(args_.configuration) + ".MACHINE");
  // A package without the file that names its machine is incomplete.
  if (!platform::WriteFileAtomic(file, args_.configuration) || !package_->Add(file.string(), file.filename().string())) {
    DebugTrace("TornixCompiler: package - " + file.string());
    packageFailed_ = true;
  }
  fs::remove(file, ec);
}

void LdaRoute::PackageFile(const std::string& windowsPath, const std::string& entryName, bool include) {
  if (!package_ || !include) return;
  if (!package_->Add(ToDiskPath(windowsPath).string(), entryName))
    DebugTrace("TornixCompiler: package - " + windowsPath);
}

fs::path LdaRoute::ListingPath() const {
  fs::path txt = hostLda_;
  txt.replace_extension(".TXT");
  return txt;
}

bool LdaRoute::BuildProfile(lists::QBinEdtBar& bar, LdaBar& record) {
  const std::string error = LoadEntryProfile(*piece_, bar, dxfFolder_, record);
  if (!error.empty()) {
    AddError(error);
    return false;
  }
  const QProfileBase* profile = piece_->profile;
  if (package_ && d_.LdaZipIncludeDxffile)
    PackageFile(dxfFolder_ + profile->series + "\\" + profile->code + ".dxf",
                profile->series + "\\" + profile->code + ".dxf", true);
  return true;
}

bool LdaRoute::HandleEntries(lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                             const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                             std::vector<std::vector<LdaCut>>& out, int& cutCount) {
  const std::string owner = Owner(bar, piece);
  for (size_t i = 0; i < ldts.size() && errors_ == 0; ++i) {
    const lists::QBinListLDT& e = ldts[i];
    const auto loadStart = Clock::now();
    LdtEntryLoad load{args_.inputList, ldtFolder_, (args_.flags & kFlagLdtBesideList) != 0, d_.WorkFolders.TmpFolder};
    std::string error = prefetch_->LoadNext(load, e, bar, owner, *piece_, tools_);
    Report().secondsLoading += Seconds(loadStart);
    if (!error.empty()) {
      AddError(error);
      return false;
    }
    // The package holds the piece file compiled (of a package, the one extracted from it).
    if (load.packed) {
      if (package_ && d_.LdaZipIncludeLdtfile) package_->Add(load.path, platform::GetFileName(load.path));
    } else {
      PackageFile(load.path, platform::GetFileName(load.path), d_.LdaZipIncludeLdtfile != 0);
    }
    const ldt::LdtHeader& h = load.header;
    int ordered = 0;  // 11-13: the ordered-machining rules an entry breaks
    if (orderedMode_ < 0) {
      orderedMode_ = h.ordered;
      header_.orderedMode = static_cast<uint8_t>(h.ordered);
      if (orderedMode_ == 1) {
        if (ldts.size() > 1) ordered = 11;
        const size_t own = BarList() ? bar.pieces.size() : bar.ldts.size();
        if (own > 1) ordered = 12;
      }
    } else if (h.ordered != orderedMode_) {
      ordered = 13;
    }
    if (ordered != 0) {
      static const char* second[] = {"IDS_PERM_SOLO_1_LDT_X_PEZZO", "IDS_PERM_SOLO_1_PEZZO_X_BARRA",
                                     "IDS_NON_PERM_MIX_LDT"};
      AddError(platform::Format("%s\n%s", Msg("ERR_LAVORAZIONI_ORDINATE").c_str(), Msg(second[ordered - 11]).c_str()));
      return false;
    }
    if (!MatchBarSpindle(barSpindle_, h.drill, record)) {
      AddError(platform::Format("%s\n%s\nLDT: %s\n", Msg("ERR_MANDRINI_NON_COERENTI").c_str(), owner.c_str(),
                                e.name.c_str()));
      return false;
    }
    // Preparation.
    const auto prepStart = Clock::now();
    PrepEntry pe{piece_.get(), &tools_, &e, static_cast<int>(i), owner, orderedMode_ == 1};
    std::vector<LdaCut> cuts;
    std::vector<std::string> used;
    for (int k = 0; k < kLdaToolSlots && !record.drill[k].empty(); ++k) used.push_back(record.drill[k]);
    error = PrepareMachinings(prep_, pe, run_, cuts, used);
    Report().secondsPreparing += Seconds(prepStart);
    if (!error.empty()) {
      AddError(error);
      return false;
    }
    for (size_t k = 0; k < used.size() && k < kLdaToolSlots; ++k) record.drill[k] = used[k];
    cutCount += static_cast<int>(cuts.size());
    out.push_back(std::move(cuts));
  }
  return errors_ == 0;
}

bool LdaRoute::WriteCuts(const std::vector<std::vector<LdaCut>>& entries,
                         const std::vector<lists::QBinListLDT>& ldts) {
  const auto& md = d_.MachineDescription;
  for (size_t i = 0; i < entries.size(); ++i) {
    for (LdaCut c : entries[i]) {
      if (c.afterSeparation && !md.EnableAfterSeparationCut) {
        AddError(platform::Format("LDT: %s\n%s\n", ldts[i].name.c_str(), Msg("ERR_AFTER_SEPARATION_CUT").c_str()));
        return false;
      }
      if (c.manualObstruction && !md.EnableManualObstructionDefinition) {
        c.manualObstruction = 0;
        DebugTrace("Required - " + Msg("ERR_MANUAL_OBSTRUCTION_DEFINITION"));
      }
      if (c.stop && !md.EnableStopBeforeOrAfterMachining) {
        c.stop = 0;
        DebugTrace("Required - " + Msg("ERR_STOP_PROGRAMMATO"));
      }
      if (!Write(EncodeCut(c))) {
        AddError(Msg("ERR_FILE_WRITE") + "\n");
        return false;
      }
      listing_.Cut(cutIndex_++, c.sideCode, c);
      // A shape machining goes with its shape file.
      if (c.macro == 0 && !c.lav.empty())
        PackageFile(d_.WorkFolders.ShpFolder + c.lav + ".shp", c.lav + ".shp", d_.LdaZipIncludeShpfile != 0);
      if (c.hasDepthSteps && !newLayout_) {
        AddError(Msg("ERR_ZSPEC_NOTENABLED") + "\n");
        return false;
      }
    }
  }
  return true;
}

void LdaRoute::Discard() {
  lda_.reset();
  listing_.Close();
  std::error_code ec;
  fs::remove(hostLda_, ec);
  fs::remove(ListingPath(), ec);
  if (package_) {
    package_->Close();
    fs::remove(hostPackage_, ec);
  }
}

// The LDA is split by the splitter library into the two station programs.
bool LdaRoute::SplitStations() {
  const std::string machineIni = d_.WorkFolders.MachineFolder + "machine.ini";
  if (platform::IniReadInt(ToDiskPath(machineIni).string(), "STATIONSPLITTER", "ENABLE", 0) != 1) return true;
  auto lib = platform::DynLib::Load("StationSplitter.dll");
  using FilterFn = int (*)(const char*, const char*);
  FilterFn filter = lib ? lib->Function<FilterFn>("FilterLDA") : nullptr;
  if (!filter) {
    platform::Ui().MessageBox("Error loading StationSplitter.dll", "", platform::MB_OK | platform::MB_ICONERROR);
    errorText_ = "Error loading StationSplitter.dll";
    return false;
  }
  // The splitter reads the program as the machine INI says it is made; a list of the other kind
  // would be split into station programs of garbage records, reported as a success.
  const int notOptimized = platform::IniReadInt(ToDiskPath(machineIni).string(), "STATIONSPLITTER",
                                                "FILTER_NOT_OPTIMIZED_LIST", 0);
  if ((notOptimized != 0) == BarList()) {
    errorText_ = Msg("IDS_STATIONSPLITTER_ERROR") +
                 platform::Format("\nFILTER_NOT_OPTIMIZED_LIST=%d: %s", notOptimized,
                                  Msg(BarList() ? "IDS_BARRA" : "IDS_PEZZO").c_str());
    platform::Ui().MessageBox(errorText_, Msg("IDS_COMPILA_LDA"), platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  if (filter(hostLda_.string().c_str(), ToDiskPath(machineIni).string().c_str()) == 0) {
    errorText_ = Msg("IDS_STATIONSPLITTER_ERROR");
    platform::Ui().MessageBox(errorText_, Msg("IDS_COMPILA_LDA"), platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  // The package holds the station programs that the machine runs.
  if (package_) {
    const std::string ini = ToDiskPath(machineIni).string();
    for (const char* n : {"1", "2"}) {
      std::string folder = platform::IniReadString(ini, "STATIONSPLITTER", std::string("LDA") + n + "_PATH", "");
      std::string ext = platform::IniReadString(ini, "STATIONSPLITTER", std::string("LDA") + n + "_EXT", "");
      std::string file = platform::GetFileName(ldaPath_);
      if (!ext.empty() && file.size() > 4) file = file.substr(0, file.size() - 4) + ext;
      PackageFile(folder + file, std::string("V") + n + "\\" + file, true);
    }
  }
  return true;
}

int LdaRoute::Finish() {
  prefetch_.reset();
  const auto writeStart = Clock::now();
  header_.barCount = static_cast<int16_t>(barIndex_);
  const bool headerRewritten = lda_->Seek(0) && Write(EncodeHeader(header_));
  const bool infoRewritten = !headerRewritten || !newLayout_ || Write(EncodeInfo(info_));
  const bool closed = lda_->Close();
  Report().secondsWriting += Seconds(writeStart);
  database_->Close();
  piece_.reset();
  const bool listed = listing_.Close();
  if (progress_) progress_->Stop();
  if (cancelled_) {
    platform::Ui().MessageBox(Msg("IDS_COMPILAZIONE_LDA_ANNULLATA"), Msg("IDS_COMPILA_LDA"),
                              platform::MB_OK | platform::MB_ICONERROR);
    Discard();
    return kCompileCancelled;
  }
  // A program whose header does not count its bars would be read short by the machine.
  if (errors_ == 0 && (!headerRewritten || !closed)) AddError("Aggiornamento HeaderLDA non riuscito\n");
  if (errors_ == 0 && !infoRewritten) AddError("Aggiornamento HeaderInfo non riuscito\n");
  if (errors_ == 0 && !listed) AddError(Msg("ERR_FILE_WRITE") + "\n" + ListingPath().string() + "\n");
  if (errors_ > 0) {
    ErrorBox(errorText_);
    Discard();
    return kCompileFailed;
  }
  if (!run_.outOfPiece.empty()) {
    std::string text;
    for (const auto& line : run_.outOfPiece) text += line + "\n";
    platform::Ui().MessageBox(text, Msg("IDS_COMPILA_LDA"), platform::MB_OK | platform::MB_ICONWARNING);
  }
  if (!SplitStations()) {
    Discard();
    return kCompileFailed;
  }
  if (package_) {
    PackageFile(hostLda_.string(), platform::GetFileName(ldaPath_), fs::exists(hostLda_));
    std::error_code ec;
    const bool packed = package_->Close() && !packageFailed_;
    // The package takes the program's place at once: nothing half-copied is left at the LDA path.
    if (!packed || (fs::rename(hostPackage_, hostLda_, ec), ec)) {
      ErrorBox(Msg("ERR_FILE_WRITE") + "\ntmpLDA.zip");
      Discard();
      return kCompileFailed;
    }
  }
  Report().ldaPath = hostLda_.string();
  return kCompileDone;
}

int LdaRoute::Run() {
  Report() = RouteReport{};
  database_ = std::make_unique<CompileDatabase>(d_.dal);
  // Folders and layout.
  const auto& conf = d_.Configurator;
  if (conf && conf->IsLoaded() && !args_.configuration.empty()) {
    auto get = [&](const char* key, const std::string& c) {
      auto v = conf->GetConfigurationPath(key, c);
      std::string s = v ? *v : "";
      if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
      return s;
    };
    workFolder_ = get("ID_WORK", args_.configuration);
    d_.WorkFolders.WorkFolder = workFolder_;
    d_.WorkFolders.TmpFolder = workFolder_ + "~TMP\\";
    ldtFolder_ = get("ID_LDT", args_.configuration);
    ldaFolder_ = get("ID_LDA", args_.configuration);
    dxfFolder_ = get("ID_DXF", "GLOBAL");
    if (dxfFolder_.empty()) dxfFolder_ = get("ID_DXF", args_.configuration);
    ldaVersion_ = bvtconf::ConfiguredLdaVersion(d_);
    newLayout_ = ldaVersion_ > 0 ? ldaVersion_ >= 102 : d_.MachineDescription.EnableSpecialZ != 0;
  } else {
    DebugTrace("conf.bLoaded == FALSE");
    workFolder_ = d_.WorkFolders.WorkFolder;
    ldtFolder_ = d_.WorkFolders.LdtFolder;
    dxfFolder_ = d_.WorkFolders.DxfFolder;
    ldaFolder_ = "c:\\";
  }
  d_.WorkFolders.LdtFolder = ldtFolder_;
  d_.WorkFolders.LdaFolder = ldaFolder_;
  d_.WorkFolders.DxfFolder = dxfFolder_;
  ModelEnv::LoadFromRuntimeData();
  // Sections without their solids: the route needs the outline and its extents only.
  struct ProfileOpsScope {
    ProfileOpsScope() { ldt::SetProfileOps(std::make_unique<ldt::SectionProfileOps>(false)); }
    ~ProfileOpsScope() { ldt::SetProfileOps(nullptr); }
  } profileOps;
  const auto& md = d_.MachineDescription;
  if (newLayout_) format_ = md.EnableFixedOrderLda ? 'o' : md.EnableAfterSeparationCut ? 'n' : 'f';
  d_.LoadMachineIni(0);
  ldt::LoadMachineTools(workFolder_, tools_, nullptr, 1);
  if (args_.configuration.empty()) {
    ErrorBox(Msg("IDS_CONFIGURAZIONE_NON_SELEZIONATA"));
    return kCompileFailed;
  }
  if (workFolder_.empty() || ldtFolder_.empty() || ldaFolder_.empty() || dxfFolder_.empty()) {
    DebugTrace("Configuration " + args_.configuration + " " + workFolder_ + " " + ldtFolder_ + " " +
               ldaFolder_ + " " + dxfFolder_);
    ErrorBox(Msg("IDS_CONFIGURAZIONE_INCOMPLETA"));
    return kCompileFailed;
  }
  prep_.machineType = md.IdMachine;
  prep_.ldaVersion = ldaVersion_ > 0 ? ldaVersion_ : md.LdaVersion;
  prep_.enableTwistXy = d_.EnableTwistXy != 0;
  prep_.forceCAxis = md.EnableForceCAxis || d_.ForceCAxis;
  prep_.giveErrorOnBadTool = d_.GiveErrorOnBadTool != 0;
  prep_.separateGenericGroups = d_.SeparateGenericPriorityGroups != 0;
  prep_.disableForcingZPath = d_.DisableForcingLunestaZpath != 0;
  prep_.stopOnOutOfPiece = d_.StopCompilationOnOutOfPiece;
  prep_.bladeName = md.CutModuleBladeName;
  prep_.l2ToolList = md.L2NotchingToolList;
  prep_.reverseQ = md.CutModuleReverseq != 0;
  prep_.q180Minus = md.CutModule180menoq != 0;
  prep_.specialFolder = d_.WorkFolders.SpecialFolder;
  prep_.bladeDescription = BladeDescription();
  prep_.textPrefix = d_.TextPrefix;
  prep_.textPitch = d_.TextPitch;
  prep_.textHeight = d_.TextHeight;
  prep_.textHAlignment = d_.TextHAlignment;
  prep_.textVAlignment = d_.TextVAlignment;

  if (!ReadList()) return kCompileFailed;

  // Package.
  if (d_.LdaZipEnabled) {
    hostPackage_ = ToDiskPath(ldaFolder_ + "tmpLDA.zip");
    package_ = std::make_unique<LdaPackage>();
    // The machine is to get the package: without it the program is not delivered as asked.
    if (!package_->Create(hostPackage_.string())) {
      ErrorBox(Msg("ERR_FILE_WRITE") + "\ntmpLDA.zip");
      package_.reset();
      return kCompileFailed;
    }
  } else {
    DebugTrace("LDA NO ZIP");
  }
  if (package_) {
    if (d_.LdaZipIncludeMachine) PackageMachineFile();
    PackageFile(workFolder_ + "tools.txt", "tools.txt", d_.LdaZipIncludeTools != 0);
    PackageFile(workFolder_ + "dprofile.ini", "dprofile.ini", d_.LdaZipIncludeDprofile != 0);
    // The caller's companion of the list, when it wrote one.
    fs::path cmj = ToDiskPath(args_.inputList);
    if (platform::EqualsNoCase(cmj.extension().string(), ".tmp")) cmj.replace_extension(".cmj");
    if (cmj != ToDiskPath(args_.inputList) && fs::exists(cmj)) {
      DebugTrace("File CMJ trovato " + cmj.string());
      package_->Add(cmj.string(), cmj.filename().string());
    } else {
      DebugTrace(cmj.string() + " - File CMJ NON trovato");
    }
  }

  // The program goes into the LDA folder, whatever the name it is given.
  if (!IsSingleName(args_.outputName)) {
    ErrorBox(Msg("ERR_NOME_FILE_NON_VALIDO") + "\n" + args_.outputName, "IDS_COMPILA_CREA_LDA");
    if (package_) Discard();
    return kCompileFailed;
  }
  const int chosen = ChooseLdaPath();
  if (chosen != kCompileDone) {
    if (package_) Discard();
    return chosen;
  }
  hostLda_ = ToDiskPath(ldaPath_);
  std::string error;
  lda_ = platform::BinaryWriter::CreateFile(hostLda_, &error);
  if (!lda_) {
    ErrorBox(Msg("ERR_FILE_WRITE") + "\n" + ldaPath_, "IDS_COMPILA_CREA_LDA");
    if (package_) Discard();
    return kCompileFailed;
  }
  if (platform::IniReadInt(ToDiskPath(d_.IniPath).string(), "EDITOR", "DEBUG_LDA", 0)) {
    listing_.Open(ListingPath().string());
  }
  header_.format = format_;
  header_.programName = platform::GetFileName(ldaPath_);
  header_.build = TORNIX_BUILD_NUMBER;
  if (!Write(EncodeHeader(header_))) {
    Discard();
    return Fail("Errore in scrittura HeaderLDA");
  }
  listing_.Header(header_);
  info_ = CurrentLdaInfo();
  if (newLayout_) {
    if (!Write(EncodeInfo(info_))) {
      Discard();
      return Fail("Errore in scrittura s_lda_info");
    }
    listing_.Info(info_);
  }
  piece_ = std::make_unique<QBar>(nullptr);
  if (tools_.empty()) {
    Discard();
    return Fail("Errore in caricamnto utensili");
  }
  database_->Open();
  StartPrefetch();
  progress_ = MakeProgressWindow(args_.outputName, static_cast<int>(entries_.size()));
  progress_->Start();

  for (size_t j = 0; j < entries_.size() && errors_ == 0; ++j) {
    if (progress_->IsAborted()) {
      cancelled_ = true;
      break;
    }
    lists::QBinEdtBar& bar = entries_[j];
    if (const std::string error = EntryValuesError(bar, BarList()); !error.empty()) {
      AddError(error);
      break;
    }
    progress_->Update(static_cast<int>(j), Msg("IDS_PEZZO") + ": " + bar.name);
    LdaBar record;
    barSpindle_ = -1;
    record.serie = bar.series;
    record.code = bar.code;
    record.color = bar.colour;
    record.len = Micro(bar.length);
    record.dx = static_cast<int16_t>(bar.rightAngle);
    record.sx = static_cast<int16_t>(bar.leftAngle);
    record.rep = static_cast<int16_t>(bar.quantity);
    record.name = bar.name;
    record.tipoTaglio = static_cast<uint8_t>(bar.cutType);
    record.altezzaPezzo = bar.pieceHeight == -1 ? TruncToInt32(bar.pieceHeightReal * 1000) : bar.pieceHeight;
    record.text213 = bar.programText;
    for (int k = 0; k < 4; ++k) record.values[k] = bar.values[k];
    if (md.IdMachine == 15)
      for (int k = 0; k < 3; ++k) record.extraTexts[k] = bar.texts[k];
    record.orientation = bar.orientation;
    const auto profileStart = Clock::now();
    const bool profiled = BuildProfile(bar, record);
    Report().secondsProfiles += Seconds(profileStart);
    if (!profiled) break;
    piece_->length = bar.length;
    int barCuts = 0;
    std::vector<PieceOut> pieces;
    std::vector<std::vector<LdaCut>> barEntries;
    if (!BarList()) {
      SetBarEnds(*piece_, bar);
      DebugTrace("Precut Piece: " + bar.name);
      if (!HandleEntries(bar, nullptr, bar.ldts, record, barEntries, barCuts)) break;
    } else {
      for (const lists::QBinListPieces& p : bar.pieces) {
        if (const std::string error = PieceLengthError(bar, p); !error.empty()) {
          AddError(error);
          break;
        }
        PieceOut out = StartListPiece(*piece_, p);
        LdaPiece& r = out.record;
        int pieceCuts = 0;
        if (!HandleEntries(bar, &p, p.ldts, record, out.entries, pieceCuts)) break;
        int32_t check = 0;
        if (!newLayout_ && (!CombineOldAngle(r.ang1Dx, r.rightCorrection, check) ||
                            !CombineOldAngle(r.ang1Sx, r.leftCorrection, check))) {
          AddError(platform::Format("%s\n%s: %s,%s: %s\n", Msg("ERR_FILE_WRITE").c_str(), Msg("IDS_BARRA").c_str(),
                                    bar.name.c_str(), Msg("IDS_PEZZO").c_str(), p.name.c_str()));
          break;
        }
        r.nCuts = static_cast<int16_t>(pieceCuts);
        barCuts += pieceCuts;
        pieces.push_back(std::move(out));
      }
      record.nPieces = static_cast<int16_t>(pieces.size());
    }
    if (errors_ > 0) break;
    // Writing the bar.
    const auto writeStart = Clock::now();
    record.nCuts = static_cast<int16_t>(barCuts);
    const bool infoBlock = !BarList() && newLayout_ && md.EnablePrecutPieceAdditionalInfos;
    record.pieceInfoFollows = infoBlock ? 1 : 0;
    if (!Write(EncodeBar(record, newLayout_))) {
      AddError(Msg("ERR_FILE_WRITE") + "\n");
      break;
    }
    listing_.Bar(barIndex_++, record, newLayout_);
    if (!BarList()) {
      if (infoBlock && !Write(EncodePieceInfo(bar.texts))) {
        AddError(Msg("ERR_FILE_WRITE") + "\n");
        break;
      }
      WriteCuts(barEntries, bar.ldts);
    } else {
      for (size_t k = 0; k < pieces.size() && errors_ == 0; ++k) {
        if (!Write(EncodePiece(pieces[k].record, newLayout_))) {
          AddError(Msg("ERR_FILE_WRITE") + "\n");
          break;
        }
        listing_.Piece(static_cast<int>(k), pieces[k].record, newLayout_);
        WriteCuts(pieces[k].entries, bar.pieces[k].ldts);
      }
    }
    Report().secondsWriting += Seconds(writeStart);
  }
  info_.slicing = run_.slicing;
  Report().outOfPiece = run_.outOfPiece;
  return Finish();
}

}  // namespace

int PrepareCompile(const CompileArgs& args) {
  if (!cpdata) return 0;
  CTornixRuntimeData& d = *cpdata;
  const std::string hashes(75, '#');
  DebugTrace(hashes);
  DebugTrace(hashes);
  DebugTrace("TornixCompiler 5.0/4 - CompilaLDA");
  DebugTrace("inputfile         - " + args.inputList);
  DebugTrace("configurazione    - " + args.configuration);
  d.MachineName = args.configuration;
  if (!bvtconf::AggiornaPercorsi(d)) {
    DebugTrace("AggiornaPercorsi Fallito");
    ErrorBox(Msg("IDS_CONF_NON_DISPONIBILE") + " " + args.configuration);
    return 0;
  }
  if (d.WorkFolders.MachineFolder.empty()) d.WorkFolders.MachineFolder = d.WorkFolders.WorkFolder;
  d.LoadMachineIni(0);
  return 1;
}

int CompileLdaRoute(const CompileArgs& args) { return LdaRoute(args).Run(); }

const RouteReport& LastRouteReport() { return Report(); }

}  // namespace compiler
