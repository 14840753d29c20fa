/*
 * Compiles a list of bars or pieces into one machine program, with an optional text listing and
 * zip package. Run sets up the folders, reads the list and writes a first header, then compiles
 * each entry and writes its records in list order; Finish rewrites the header and delivers or
 * deletes the result. With several threads, later entries are compiled ahead by jobs that keep
 * their own piece, counters and messages. The route's thread does the writing and merges each
 * job's results into the lot when its turn comes, or compiles the entry again itself.
 */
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
#include <thread>
#include <unordered_map>

#include "core/app_log.h"
#include "core/trace_capture.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/load_settings.h"
#include "ldt/profile_ops/section_profile_ops.h"
#include "model/model_env.h"
#include "ldt/tool_tables.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/data_access.h"
#include "libs/compiler/lda_package.h"
#include "libs/compiler/ldt_prefetch.h"
#include "libs/compiler/lot_job.h"
#include "libs/compiler/machining_prep.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/route_steps.h"
#include "model/id_counter.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/background_writer.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/thread_ui.h"
#include "platform/ui_service.h"

namespace compiler {
namespace fs = std::filesystem;

namespace {

// One report for the whole process: Run clears it at its start, and LastRouteReport hands out a
// reference to it, so its values hold until the next run.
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

// What a list entry (a piece, or a bar with its pieces) gives before it is written.
struct BarWork {
  LdaBar record;
  std::vector<PieceOut> pieces;             // of a bar list
  std::vector<std::vector<LdaCut>> entries;  // of a piece list: the cuts of each LDT
  int cuts = 0;
  // The records of each cut list in the order they are written, encoded ahead by the job.
  std::vector<std::string> encoded;
  // Index of the next string that WriteCuts takes from `encoded`. EncodeAhead and WriteBar must
  // walk the cut lists in the same order, or cuts would be written under the wrong bar or piece.
  size_t encodedTaken = 0;
};

// One entry compiled on a worker thread, with the times of its steps.
struct BarJob {
  LotJobOutcome outcome;
  BarWork work;
  // Kept in the job while it runs, because the report is shared; TakeJob adds them up on the
  // route's thread.
  double loading = 0, preparing = 0, profiles = 0;
  std::string profileFile;  // the entry's before the job set it
};

// One entry being compiled: its own piece and counters; `job` null on the route's thread.
struct BarState {
  QBar* piece = nullptr;
  // The route's own run_ when compiling serially, else the one in the job's outcome, which TakeJob
  // merges into run_ later.
  PrepRun* run = nullptr;
  int orderedMode = -1;  // of the lot, -1 until an LDT sets it
  BarJob* job = nullptr;
  int barSpindle = -1;   // the spindle configuration of the bar, -1 until its first LDT sets it
};

class LdaRoute {
 public:
  // Dereferences cpdata at once, so it must be set before a route is made. PrepareCompile returns
  // 0 when it is null.
  explicit LdaRoute(const CompileArgs& a) : args_(a), d_(*cpdata) {}
  int Run();

 private:
  bool BarList() const { return (args_.flags & kFlagBarList) != 0; }
  int Fail(const std::string& trace) {
    DebugTrace(trace);
    return kCompileFailed;
  }
  // Raising errors_ is what stops the loops of the route; the texts gather here and Finish shows
  // them in one box.
  void AddError(const std::string& text) {
    errorText_ += text;
    ++errors_;
  }
  std::string Owner(const lists::QBinEdtBar& bar, const lists::QBinListPieces* piece) const {
    if (!piece) return platform::Format("%s: %s", Msg("IDS_PEZZO").c_str(), bar.name.c_str());
    return platform::Format("%s: %s,%s: %s", Msg("IDS_BARRA").c_str(), bar.name.c_str(),
                            Msg("IDS_PEZZO").c_str(), piece->name.c_str());
  }
  // On several threads the list is read on one of its own while the route sets up; what reading
  // it tells is told where the route reads it (`ReadList`, which waits for it).
  void StartReadingList();
  bool ReadList();
  void StartPrefetch();
  int ChooseLdaPath();
  bool Failed(const BarState& s) const { return s.job ? s.job->outcome.again : errors_ > 0; }
  // A job drops the text and just asks for another compile. The route's thread then meets the same
  // error itself and reports it at the entry's place in the list.
  void Error(BarState& s, const std::string& text) {
    if (s.job) s.job->outcome.again = true;
    else AddError(text);
  }
  // A package step: done now on the route's thread, else kept for the job's turn.
  void Package(BarState& s, std::function<void()> step) {
    if (s.job) s.job->outcome.later.push_back(std::move(step));
    else step();
  }
  std::string LoadLdt(BarState& s, LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                      const std::string& owner);
  bool BuildProfile(BarState& s, lists::QBinEdtBar& bar, LdaBar& record);
  bool HandleEntries(BarState& s, lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                     const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                     std::vector<std::vector<LdaCut>>& out, int& cutCount);
  // The entry's record, profile and cuts; false on an error.
  bool CompileBar(BarState& s, lists::QBinEdtBar& bar, BarWork& work);
  bool CompileEntry(size_t j, BarWork& work);
  bool CompileSerially(size_t j, BarWork& work);
  bool TakeJob(size_t j, BarWork& work);
  void RunJob(size_t j);
  bool WriteBar(const lists::QBinEdtBar& bar, BarWork& work);
  bool WriteCuts(const std::vector<std::vector<LdaCut>>& entries, const std::vector<lists::QBinListLDT>& ldts,
                 BarWork& work);
  // The cut as the machine is to get it: what it does not allow left out.
  LdaCut Allowed(const LdaCut& c) const;
  bool Allows(const LdaCut& c) const;
  void EncodeAhead(BarWork& work) const;
  bool Write(std::string_view bytes);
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
  std::unique_ptr<platform::BackgroundWriter> lda_;  // the program, written behind the route
  LdaListing listing_;
  LdaHeader header_;
  LdaInfo info_;
  std::unique_ptr<LdaPackage> package_;
  fs::path hostPackage_;
  // Set when the machine file could not be made or added. Finish checks it besides the result of
  // LdaPackage::Close, which does not know of a file that never reached the zip.
  bool packageFailed_ = false;
  ToolArray tools_;
  PrepSettings prep_;
  PrepRun run_;
  int orderedMode_ = -1;
  int errors_ = 0;
  std::string errorText_;
  bool cancelled_ = false;
  // barIndex_ ends up as the bar count of the header. cutIndex_ is not reset between bars, so the
  // listing numbers the cuts through the whole program.
  int barIndex_ = 0, cutIndex_ = 0;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<CompileDatabase> database_;
  std::unique_ptr<LdtPrefetch> prefetch_;
  // Entries compiled ahead on worker threads (while `parallel_`), from the second one on.
  bool parallel_ = false;
  int threads_ = 1;
  std::vector<LdtPrefetchJob> ldtJobs_;
  // The keys are addresses of LDT entries inside entries_, so that list must not grow, shrink or
  // be reassigned once StartPrefetch has run.
  std::unordered_map<const lists::QBinListLDT*, size_t> ldtJobOf_;
  std::vector<BarJob> jobs_;
  LotAhead ahead_;
  struct ListRead {
    std::vector<lists::QBinEdtBar> entries;
    LotJobOutcome told;
    bool read = false;
  };
  std::unique_ptr<ListRead> listRead_;
  std::jthread listReader_;  // joined before `listRead_` goes
};

void LdaRoute::StartReadingList() {
  if (LotThreads() < 2) return;
  listRead_ = std::make_unique<ListRead>();
  // Captures the result block and copies of the arguments, not the route, so the reader shares
  // nothing with the setup going on meanwhile. Its message boxes and traces go into `told` instead
  // of appearing in the middle of that setup.
  listReader_ = std::jthread([r = listRead_.get(), list = args_.inputList, bars = BarList()] {
    LotJobUi ui(r->told);
    const platform::ScopedThreadUi ownUi(ui);
    const ScopedTraceCapture capture(&r->told.later);
    r->read = ReadCompileList(list, bars, r->entries);
  });
}

// Joins the reader first, so its result can be used without a lock. If there was no reader, or it
// asked to be run again, the list is read here; otherwise the kept messages are played back in
// order before the entries are taken over.
bool LdaRoute::ReadList() {
  if (listReader_.joinable()) listReader_.join();
  const std::unique_ptr<ListRead> ahead = std::move(listRead_);
  if (!ahead || ahead->told.again) return ReadCompileList(args_.inputList, BarList(), entries_);
  for (auto& step : ahead->told.later) step();
  entries_ = std::move(ahead->entries);
  return ahead->read;
}

// The LDTs of the whole list in the order they are compiled, each with the root the catalogue
// gives its profile, searched for and read ahead.
void LdaRoute::StartPrefetch() {
  // Needs the list read and the database opened, since each profile's root folder is asked from
  // the catalogue here.
  ldtJobs_ = ListLdtJobs(entries_, BarList(), args_.inputList, (args_.flags & kFlagLdtBesideList) != 0,
                         [this](const lists::QBinEdtBar& bar, std::string& trace) {
                           return database_->LdtRoot(ldtFolder_, bar.series, bar.code, trace);
                         });
  for (size_t i = 0; i < ldtJobs_.size(); ++i) ldtJobOf_.emplace(ldtJobs_[i].entry, i);
  // The entries themselves are compiled ahead: the route finds the files of those it compiles.
  prefetch_ = std::make_unique<LdtPrefetch>(ldtJobs_, 1);
  threads_ = LotThreads();
  // The profile database library is asked on one thread.
  parallel_ = threads_ > 1 && entries_.size() > 1 && !d_.dal.Entry("dalOpenDatabase");
  // Sized once before a worker starts, so each job can fill its own element without the vector
  // moving under it.
  if (parallel_) jobs_.resize(entries_.size());
}

// Either the user picks the path in a dialog, or the default name is taken and a question follows
// just when that file exists. Yes overwrites it, No opens the dialog and the newly chosen name is
// tested in turn, and closing either one cancels the compile.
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

// True means no write has failed so far, not that these bytes have reached the disk. The final
// result comes from closing the drained writer in Finish.
bool LdaRoute::Write(std::string_view bytes) {
  lda_->Bytes(bytes);
  return lda_->Ok();
}

// The description of the LAV that blade cuts are written with ("LAV07" of the program INI), from
// the special folder, else the work folder; empty when neither has it.
std::string LdaRoute::BladeDescription() {
  const std::string name = platform::IniReadString(ToDiskPath(d_.IniPath).string(), "CAM", "LAV07", "F07.LAV");
  QBar bar(nullptr);
  // A file that exists but does not parse does not end the search; the next folder is still tried.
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
  // Add has already copied the content into the zip, so the file is no longer needed.
  fs::remove(file, ec);
}

// A file that cannot be read is traced and left out without failing the compile. A failed write
// into the zip is different: the package remembers it and Finish stops on it.
void LdaRoute::PackageFile(const std::string& windowsPath, const std::string& entryName, bool include) {
  if (!package_ || !include) return;
  if (!package_->Add(ToDiskPath(windowsPath).string(), entryName))
    DebugTrace("TornixCompiler: package - " + windowsPath);
}

// The one place that derives the name, JOB.lda giving JOB.TXT, so that opening, reporting and
// deleting refer to the same file.
fs::path LdaRoute::ListingPath() const {
  fs::path txt = hostLda_;
  txt.replace_extension(".TXT");
  return txt;
}

bool LdaRoute::BuildProfile(BarState& s, lists::QBinEdtBar& bar, LdaBar& record) {
  const std::string error = LoadEntryProfile(*s.piece, bar, dxfFolder_, record);
  if (!error.empty()) {
    Error(s, error);
    return false;
  }
  const QProfileBase* profile = s.piece->profile;
  // The name is copied into the step because the profile belongs to the piece, which may be gone
  // when the step runs.
  if (package_ && d_.LdaZipIncludeDxffile)
    Package(s, [this, name = profile->series + "\\" + profile->code + ".dxf"] {
      PackageFile(dxfFolder_ + name, name, true);
    });
  return true;
}

// The route's thread takes the next file of the prefetch in list order. Jobs run out of order, so
// they look up their entry by its address and pass null when it is not in the table.
std::string LdaRoute::LoadLdt(BarState& s, LdtEntryLoad& load, const lists::QBinListLDT& e,
                              const lists::QBinEdtBar& bar, const std::string& owner) {
  if (!s.job) return prefetch_->LoadNext(load, e, bar, owner, *s.piece, tools_);
  const auto at = ldtJobOf_.find(&e);
  const LdtPrefetchJob* job = at == ldtJobOf_.end() ? nullptr : &ldtJobs_[at->second];
  return LoadLdtAhead(*prefetch_, job, load, e, bar, owner, *s.piece, tools_, s.job->outcome);
}

// Loads each LDT, checks it against the rules of the lot and the bar, and turns it into cuts. On
// success `out` has gained one cut list per LDT in the same order, even an empty one, which
// WriteCuts relies on to pair entries[i] with ldts[i].
bool LdaRoute::HandleEntries(BarState& s, lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                             const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                             std::vector<std::vector<LdaCut>>& out, int& cutCount) {
  const std::string owner = Owner(bar, piece);
  double loading = 0, preparing = 0;
  // Adds the times when the function is left, so the error returns are counted too. They go to the
  // job or, on the route's thread, straight to the report.
  struct Times {
    BarJob* job;
    double &loading, &preparing;
    ~Times() {
      (job ? job->loading : Report().secondsLoading) += loading;
      (job ? job->preparing : Report().secondsPreparing) += preparing;
    }
  } times{s.job, loading, preparing};
  for (size_t i = 0; i < ldts.size() && !Failed(s); ++i) {
    const lists::QBinListLDT& e = ldts[i];
    const auto loadStart = Clock::now();
    LdtEntryLoad load{args_.inputList, ldtFolder_, (args_.flags & kFlagLdtBesideList) != 0, d_.WorkFolders.TmpFolder};
    std::string error = LoadLdt(s, load, e, bar, owner);
    loading += Seconds(loadStart);
    if (!error.empty()) {
      Error(s, error);
      return false;
    }
    // The package holds the piece file compiled (of a package, the one extracted from it).
    if (load.packed) {
      if (package_ && d_.LdaZipIncludeLdtfile) package_->Add(load.path, platform::GetFileName(load.path));
    } else if (package_) {
      Package(s, [this, path = load.path] {
        PackageFile(path, platform::GetFileName(path), d_.LdaZipIncludeLdtfile != 0);
      });
    }
    const ldt::LdtHeader& h = load.header;
    int ordered = 0;  // 11-13: the ordered-machining rules an entry breaks
    // The first LDT fixes the mode and later ones must have the same, else 13. Mode 1 also allows
    // a single LDT per piece and a single piece per bar: a bar with two pieces gives 12, even if
    // 11 was set just before. A job starts from -1, so TakeJob compares its mode with that of the
    // lot.
    if (s.orderedMode < 0) {
      s.orderedMode = h.ordered;
      if (s.orderedMode == 1) {
        if (ldts.size() > 1) ordered = 11;
        const size_t own = BarList() ? bar.pieces.size() : bar.ldts.size();
        if (own > 1) ordered = 12;
      }
    } else if (h.ordered != s.orderedMode) {
      ordered = 13;
    }
    if (ordered != 0) {
      static const char* second[] = {"IDS_PERM_SOLO_1_LDT_X_PEZZO", "IDS_PERM_SOLO_1_PEZZO_X_BARRA",
                                     "IDS_NON_PERM_MIX_LDT"};
      // The codes start at 11, so 11, 12 and 13 pick texts 0, 1 and 2 of the table.
      Error(s, platform::Format("%s\n%s", Msg("ERR_LAVORAZIONI_ORDINATE").c_str(), Msg(second[ordered - 11]).c_str()));
      return false;
    }
    // s.barSpindle lives as long as the bar, so LDTs of different pieces on one bar are held
    // against each other as well.
    if (!MatchBarSpindle(s.barSpindle, h.drill, record)) {
      Error(s, platform::Format("%s\n%s\nLDT: %s\n", Msg("ERR_MANDRINI_NON_COERENTI").c_str(), owner.c_str(),
                                e.name.c_str()));
      return false;
    }
    // Preparation.
    const auto prepStart = Clock::now();
    PrepEntry pe{s.piece, &tools_, &e, static_cast<int>(i), owner, s.orderedMode == 1};
    std::vector<LdaCut> cuts;
    std::vector<std::string> used;
    // Starts from the tools that earlier LDTs of this bar put in its slots, up to the first empty
    // one. The list is copied back after preparation, so slot positions carry on from one LDT to
    // the next, and the bound keeps the copy inside the record.
    for (int k = 0; k < kLdaToolSlots && !record.drill[k].empty(); ++k) used.push_back(record.drill[k]);
    error = PrepareMachinings(prep_, pe, *s.run, cuts, used);
    preparing += Seconds(prepStart);
    if (!error.empty()) {
      Error(s, error);
      return false;
    }
    for (size_t k = 0; k < used.size() && k < kLdaToolSlots; ++k) record.drill[k] = used[k];
    cutCount += static_cast<int>(cuts.size());
    out.push_back(std::move(cuts));
  }
  return !Failed(s);
}

// Tells whether a cut can go out unchanged, which spares the copy that Allowed makes. Cuts after
// separation are not covered here, because WriteCuts refuses them instead of removing the flag.
bool LdaRoute::Allows(const LdaCut& c) const {
  const auto& md = d_.MachineDescription;
  return !(c.manualObstruction && !md.EnableManualObstructionDefinition) &&
         !(c.stop && !md.EnableStopBeforeOrAfterMachining);
}

LdaCut LdaRoute::Allowed(const LdaCut& c) const {
  const auto& md = d_.MachineDescription;
  LdaCut allowed = c;
  if (!md.EnableManualObstructionDefinition) allowed.manualObstruction = 0;
  if (!md.EnableStopBeforeOrAfterMachining) allowed.stop = 0;
  return allowed;
}

// On the job's thread: the route's thread then only copies the records out.
void LdaRoute::EncodeAhead(BarWork& work) const {
  // Makes one string per cut list, empty lists included, so that WriteCuts can take them by
  // counting. A piece list fills work.entries and a bar list fills work.pieces, so just one of the
  // two calls below finds anything.
  auto encode = [&](const std::vector<std::vector<LdaCut>>& entries) {
    for (const std::vector<LdaCut>& cuts : entries) {
      std::string& bytes = work.encoded.emplace_back();
      // Room for the plain records; cuts with depth steps add 480 bytes each and let the string
      // grow.
      bytes.reserve(cuts.size() * kLdaCutSize);
      for (const LdaCut& c : cuts) bytes += Allows(c) ? EncodeCut(c) : EncodeCut(Allowed(c));
    }
  };
  encode(work.entries);
  for (const PieceOut& p : work.pieces) encode(p.entries);
}

bool LdaRoute::WriteCuts(const std::vector<std::vector<LdaCut>>& entries,
                         const std::vector<lists::QBinListLDT>& ldts, BarWork& work) {
  const auto& md = d_.MachineDescription;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Null for an entry compiled on the route's thread, whose cuts are then encoded one by one
    // below.
    std::string* encoded = work.encodedTaken < work.encoded.size() ? &work.encoded[work.encodedTaken++] : nullptr;
    size_t at = 0;
    for (const LdaCut& c : entries[i]) {
      // Leaving this flag out would change what the program does, so the entry fails, while the
      // two flags below are traced and cleared.
      if (c.afterSeparation && !md.EnableAfterSeparationCut) {
        AddError(platform::Format("LDT: %s\n%s\n", ldts[i].name.c_str(), Msg("ERR_AFTER_SEPARATION_CUT").c_str()));
        return false;
      }
      if (c.manualObstruction && !md.EnableManualObstructionDefinition)
        DebugTrace("Required - " + Msg("ERR_MANUAL_OBSTRUCTION_DEFINITION"));
      if (c.stop && !md.EnableStopBeforeOrAfterMachining) DebugTrace("Required - " + Msg("ERR_STOP_PROGRAMMATO"));
      const bool allowed = Allows(c);
      const size_t size = kLdaCutSize + (c.hasDepthSteps ? kLdaDepthStepSize : 0);
      // Numbered on from the lot's counts after the job encoded it.
      if (encoded) SetEncodedCutNumber(*encoded, at, c.codCut);
      const bool written = encoded ? Write(std::string_view(*encoded).substr(at, size))
                                   : Write(allowed ? EncodeCut(c) : EncodeCut(Allowed(c)));
      // Follows the real record lengths: with depth steps on the second of three cuts, they start
      // at 0, 320 and 1120.
      at += size;
      if (!written) {
        AddError(Msg("ERR_FILE_WRITE") + "\n");
        return false;
      }
      if (listing_.IsOpen()) listing_.Cut(cutIndex_, c.sideCode, allowed ? c : Allowed(c));
      ++cutIndex_;
      // A shape machining goes with its shape file.
      if (c.macro == 0 && !c.lav.empty())
        PackageFile(d_.WorkFolders.ShpFolder + c.lav + ".shp", c.lav + ".shp", d_.LdaZipIncludeShpfile != 0);
      // Depth steps need the new layout. The record has already gone out, but the error makes
      // Finish delete the program.
      if (c.hasDepthSteps && !newLayout_) {
        AddError(Msg("ERR_ZSPEC_NOTENABLED") + "\n");
        return false;
      }
    }
  }
  return true;
}

// Ends the writer and closes the listing and package before their files are removed. It can be
// called at different stages of a run: a null writer or package is allowed for, and the error code
// lets missing files pass.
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
  // True when setting and list disagree: a setting of 1 with a bar list, or 0 with a piece list.
  if ((notOptimized != 0) == BarList()) {
    errorText_ = Msg("IDS_STATIONSPLITTER_ERROR") +
                 platform::Format("\nFILTER_NOT_OPTIMIZED_LIST=%d: %s", notOptimized,
                                  Msg(BarList() ? "IDS_BARRA" : "IDS_PEZZO").c_str());
    platform::Ui().MessageBox(errorText_, Msg("IDS_COMPILA_LDA"), platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  // The library reports failure with 0.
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
      // Swaps the last four characters, a dot and three letters, for the configured ending:
      // JOB.lda with .ST1 becomes JOB.ST1. Without an ending in the INI the name stays as it is.
      if (!ext.empty() && file.size() > 4) file = file.substr(0, file.size() - 4) + ext;
      PackageFile(folder + file, std::string("V") + n + "\\" + file, true);
    }
  }
  return true;
}

// Closes the output and decides its fate: a cancel comes first, then errors, then the warnings,
// the splitter and the package. Each way out that is not a success discards the files.
int LdaRoute::Finish() {
  // The jobs load through the prefetch, so they have to stop before it is released.
  ahead_.Stop();
  prefetch_.reset();
  const auto writeStart = Clock::now();
  header_.barCount = static_cast<int16_t>(barIndex_);
  // The bar count is known just now, so the header is written again over the first one. Pending
  // bytes must be drained before the seek, or they would land at the start of the file.
  const bool headerRewritten = lda_->Drained().Seek(0) && Write(EncodeHeader(header_));
  // Follows directly at byte 64, where the header ends, and now carries the slicing flag. It
  // counts as done when the header already failed, so that one failure gives one message.
  const bool infoRewritten = !headerRewritten || !newLayout_ || Write(EncodeInfo(info_));
  const bool closed = lda_->Drained().Close();
  Report().secondsWriting += Seconds(writeStart);
  database_->Close();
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
  // Warns without failing: the program is still delivered.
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
    // The program goes in last, when it is closed and the splitter has read it. Its own path is
    // then free to be taken by the package.
    PackageFile(hostLda_.string(), platform::GetFileName(ldaPath_), fs::exists(hostLda_));
    std::error_code ec;
    // The zip has to be closed before it is renamed. The condition below renames just a complete
    // package and then tests the error code of that rename.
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

// Fills the bar record, then the profile, then the cuts, and writes nothing, so that it can run on
// a worker as well as on the route's thread. In a piece list the entry is itself the piece and
// holds the LDTs; in a bar list each of its pieces does.
bool LdaRoute::CompileBar(BarState& s, lists::QBinEdtBar& bar, BarWork& work) {
  const auto& md = d_.MachineDescription;
  LdaBar& record = work.record;
  FillBarRecord(record, bar, bar.quantity);
  if (md.IdMachine == 15)
    for (int k = 0; k < 3; ++k) record.extraTexts[k] = bar.texts[k];
  const auto profileStart = Clock::now();
  const bool profiled = BuildProfile(s, bar, record);
  (s.job ? s.job->profiles : Report().secondsProfiles) += Seconds(profileStart);
  if (!profiled) return false;
  s.piece->length = bar.length;
  if (!BarList()) {
    SetBarEnds(*s.piece, bar);
    DebugTrace("Precut Piece: " + bar.name);
    return HandleEntries(s, bar, nullptr, bar.ldts, record, work.entries, work.cuts);
  }
  for (const lists::QBinListPieces& p : bar.pieces) {
    if (const std::string error = PieceLengthError(bar, p); !error.empty()) {
      Error(s, error);
      return false;
    }
    PieceOut out = StartListPiece(*s.piece, p);
    LdaPiece& r = out.record;
    int pieceCuts = 0;
    if (!HandleEntries(s, bar, &p, p.ldts, record, out.entries, pieceCuts)) return false;
    // The combined values are thrown away here. EncodePiece cannot report an angle that does not
    // fit, so it has to be caught before the piece is accepted.
    int32_t check = 0;
    if (!newLayout_ && (!CombineOldAngle(r.ang1Dx, r.rightCorrection, check) ||
                        !CombineOldAngle(r.ang1Sx, r.leftCorrection, check))) {
      Error(s, platform::Format("%s\n%s: %s,%s: %s\n", Msg("ERR_FILE_WRITE").c_str(), Msg("IDS_BARRA").c_str(),
                                bar.name.c_str(), Msg("IDS_PEZZO").c_str(), p.name.c_str()));
      return false;
    }
    r.nCuts = static_cast<int16_t>(pieceCuts);
    work.cuts += pieceCuts;
    work.pieces.push_back(std::move(out));
    record.nPieces = static_cast<int16_t>(work.pieces.size());
  }
  return !Failed(s);
}

// Compiles the entry on the route's thread with the lot's own counters. It serves the first entry,
// the ones whose job could not be used, and all entries when there is one thread.
bool LdaRoute::CompileSerially(size_t j, BarWork& work) {
  auto piece = std::make_unique<QBar>(nullptr);
  BarState s{piece.get(), &run_, orderedMode_, nullptr};
  const bool compiled = CompileBar(s, entries_[j], work);
  DropQuietly(piece);
  // Just the first mode found goes into the header; later LDTs either match it or fail in
  // HandleEntries.
  if (orderedMode_ < 0 && s.orderedMode >= 0) header_.orderedMode = static_cast<uint8_t>(s.orderedMode);
  orderedMode_ = s.orderedMode;
  // Jobs start behind an entry that compiled here, so an error in the first entry starts no
  // workers. The second callback empties a job's element and with it frees its memory.
  if (compiled && parallel_ && !ahead_.Running())
    ahead_.Start(
        j + 1, entries_.size(), threads_, [this](size_t k) { RunJob(k); }, [this](size_t k) { jobs_[k] = BarJob{}; });
  return compiled;
}

// Runs on a worker and changes nothing of the route but jobs_[j] and entries_[j]. The mode starts
// at -1 because the lot's is not known yet at this point.
void LdaRoute::RunJob(size_t j) {
  BarJob& job = jobs_[j];
  job = BarJob{};
  // Kept before compiling, because the compile may change it in the entry itself.
  job.profileFile = entries_[j].profileFile;
  // A serial run makes a piece per entry too: its ids are counted.
  RunLotJob(job.outcome, true, [&](QBar& piece) {
    BarState s{&piece, &job.outcome.run, -1, &job};
    if (!EntryValuesError(entries_[j], BarList()).empty() || !CompileBar(s, entries_[j], job.work)) return false;
    // Cut numbers in these bytes are still the job's own; WriteCuts patches in the final ones.
    EncodeAhead(job.work);
    job.outcome.orderedMode = s.orderedMode;
    return true;
  });
}

// The entry compiled ahead, taken as if it had been compiled now: what it told and packed done,
// its cuts numbered on from the lot's counts. False when it has to be compiled again.
bool LdaRoute::TakeJob(size_t j, BarWork& work) {
  BarJob& job = jobs_[j];
  // Tested before anything is moved or merged, so a refused job leaves the lot's counts and mode
  // untouched.
  if (!LotJobUsable(job.outcome, orderedMode_)) return false;
  work = std::move(job.work);
  AdoptLotJob(job.outcome, run_, cyberSpaceCount, work.entries, work.pieces);
  if (orderedMode_ < 0 && job.outcome.orderedMode >= 0) {
    orderedMode_ = job.outcome.orderedMode;
    header_.orderedMode = static_cast<uint8_t>(orderedMode_);
  }
  Report().secondsLoading += job.loading;
  Report().secondsPreparing += job.preparing;
  Report().secondsProfiles += job.profiles;
  return true;
}

// Takes the job's result when it can be used, else puts the entry back as it was and compiles it
// here. Without that reset, a second compile would start from the profile file and the records of
// the first.
bool LdaRoute::CompileEntry(size_t j, BarWork& work) {
  const bool taken = ahead_.Take(j, parallel_, [&] { return TakeJob(j, work); }, [&] {
    entries_[j].profileFile = jobs_[j].profileFile;  // as the job found it
    jobs_[j] = BarJob{};
    work = BarWork{};
  });
  return taken || CompileSerially(j, work);
}

// Writes one entry in the order the machine reads it: the bar, then the information block and cuts
// of a piece list, or each piece followed by its own cuts.
bool LdaRoute::WriteBar(const lists::QBinEdtBar& bar, BarWork& work) {
  const auto& md = d_.MachineDescription;
  LdaBar& record = work.record;
  const auto writeStart = Clock::now();
  record.nCuts = static_cast<int16_t>(work.cuts);
  // The flag in the bar record announces the block, so both must come from this one value.
  const bool infoBlock = !BarList() && newLayout_ && md.EnablePrecutPieceAdditionalInfos;
  record.pieceInfoFollows = infoBlock ? 1 : 0;
  if (!Write(EncodeBar(record, newLayout_))) {
    AddError(Msg("ERR_FILE_WRITE") + "\n");
    return false;
  }
  // The increment stands in the argument, so bars are counted even when no listing is open.
  listing_.Bar(barIndex_++, record, newLayout_);
  if (!BarList()) {
    if (infoBlock && !Write(EncodePieceInfo(bar.texts))) {
      AddError(Msg("ERR_FILE_WRITE") + "\n");
      return false;
    }
    // The result is not looked at: a failure has raised errors_, which ends the loops here and in
    // Run.
    WriteCuts(work.entries, bar.ldts, work);
  } else {
    for (size_t k = 0; k < work.pieces.size() && errors_ == 0; ++k) {
      if (!Write(EncodePiece(work.pieces[k].record, newLayout_))) {
        AddError(Msg("ERR_FILE_WRITE") + "\n");
        return false;
      }
      listing_.Piece(static_cast<int>(k), work.pieces[k].record, newLayout_);
      WriteCuts(work.pieces[k].entries, bar.pieces[k].ldts, work);
    }
  }
  Report().secondsWriting += Seconds(writeStart);
  return true;
}

// Carries out the whole compile and gives back its result code. Up to the first header a failure
// returns at once, after removing a package already begun; from the main loop on, each outcome
// goes through Finish.
int LdaRoute::Run() {
  Report() = RouteReport{};
  // Started first, so that the list is read while folders, tools and settings are loaded.
  StartReadingList();
  database_ = std::make_unique<CompileDatabase>(d_.dal);
  // Folders and layout; the temporary folder is the work folder's, said nowhere.
  const RouteFolders folders = SetUpRouteFolders(d_, args_.configuration, false);
  if (const auto& conf = d_.Configurator; conf && conf->IsLoaded() && !args_.configuration.empty())
    d_.WorkFolders.TmpFolder = folders.work + "~TMP\\";
  workFolder_ = folders.work;
  ldtFolder_ = folders.ldt;
  ldaFolder_ = folders.lda;
  dxfFolder_ = folders.dxf;
  ldaVersion_ = folders.ldaVersion;
  newLayout_ = folders.newLayout;
  ModelEnv::LoadFromRuntimeData();
  // Sections without their solids: the route needs the outline and its extents only.
  struct ProfileOpsScope {
    // The destructor takes the profile operations out again on each return path, so they do not
    // outlive this run.
    ProfileOpsScope() { ldt::SetProfileOps(std::make_unique<ldt::SectionProfileOps>(false)); }
    ~ProfileOpsScope() { ldt::SetProfileOps(nullptr); }
  } profileOps;
  // Nor the collision model of a section: the route simulates nothing.
  d_.CollisionDetectionEnabled = false;
  const auto& md = d_.MachineDescription;
  // Fixed order wins over cuts after separation: a machine with both gets 'o', with the second
  // alone 'n', with neither 'f'. The old layout keeps 'e'.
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
  prep_ = PrepSettingsOf(d_, ldaVersion_, PrepRoute::kLda);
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
    // Built under a name of its own and given the program's name by Finish, so an unfinished zip
    // never stands at the LDA path.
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
    // Just a list ending in .tmp has a companion: JOB.tmp looks for JOB.cmj. For other endings the
    // path stays equal to the list itself, and the test below leaves it out.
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
    // The program file does not exist yet, so there is something to clear away just when a package
    // was begun.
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
  auto ldaFile = platform::BinaryWriter::CreateFile(hostLda_, &error);
  if (ldaFile) lda_ = std::make_unique<platform::BackgroundWriter>(std::move(ldaFile));
  if (!lda_) {
    ErrorBox(Msg("ERR_FILE_WRITE") + "\n" + ldaPath_, "IDS_COMPILA_CREA_LDA");
    if (package_) Discard();
    return kCompileFailed;
  }
  // A listing that cannot be opened does not stop the run here, but Finish finds it through Close
  // and fails the compile.
  if (platform::IniReadInt(ToDiskPath(d_.IniPath).string(), "EDITOR", "DEBUG_LDA", 0)) {
    listing_.Open(ListingPath().string());
  }
  header_.format = format_;
  header_.programName = platform::GetFileName(ldaPath_);
  header_.build = TORNIX_BUILD_NUMBER;
  // Holds the place with a bar count of 0 until Finish writes the final header.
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
    // Checked here before a job's result is used, so the message comes at this entry's turn.
    if (const std::string error = EntryValuesError(bar, BarList()); !error.empty()) {
      AddError(error);
      break;
    }
    progress_->Update(static_cast<int>(j), Msg("IDS_PEZZO") + ": " + bar.name);
    BarWork work;
    // Both have already recorded their error when they return false, so leaving the loop is enough
    // for Finish to report it.
    if (!CompileEntry(j, work) || !WriteBar(bar, work)) break;
    // What the entry made is freed by a worker, off the route's thread.
    if (!jobs_.empty()) jobs_[j].work = std::move(work);
  }
  // Copied before Finish, which writes the information block again with it.
  info_.slicing = run_.slicing;
  Report().outOfPiece = run_.outOfPiece;
  return Finish();
}

}  // namespace

// Sets the machine name and folders in the shared runtime data and must succeed before
// CompileLdaRoute is called. Returns 1 when ready, and 0 without runtime data or when the paths of
// the configuration cannot be updated.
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
  // SplitStations builds the path of machine.ini from this folder, so an empty one takes the work
  // folder.
  if (d.WorkFolders.MachineFolder.empty()) d.WorkFolders.MachineFolder = d.WorkFolders.WorkFolder;
  d.LoadMachineIni(0);
  return 1;
}

int CompileLdaRoute(const CompileArgs& args) { return LdaRoute(args).Run(); }

const RouteReport& LastRouteReport() { return Report(); }

}  // namespace compiler
