/*
 * Turns a list of bars or pieces into the text work file of the KWT or MECAL machine. CompileRoute
 * picks the route from the flags; one WorkFileRoute object then lives for one compile, and its Run
 * goes from setup through the choice of the output file to the entries and Finish. Compiling an
 * entry fills an EntryWork and writes no output, so entries after the first can be compiled on
 * worker threads. Writing stays on the route's thread in list order, where the listing, its
 * counters and the error text are shared. Finish decides from the error count whether the work
 * file is kept.
 */
#include "libs/compiler/workfile_route.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "ldt/load_settings.h"
#include "ldt/profile_ops/section_profile_ops.h"
#include "ldt/tool_tables.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/kwt_compiler.h"
#include "libs/compiler/kwt_workfile.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/ldt_prefetch.h"
#include "libs/compiler/lot_job.h"
#include "libs/compiler/mecal_workfile.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/route_steps.h"
#include "model/cyberspace.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/binary.h"
#include "platform/background_writer.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace compiler {
namespace fs = std::filesystem;

namespace {

// One report for the whole process: Run resets it at its start, so a compile overwrites what the
// one before left.
WorkFileReport& Report() {
  static WorkFileReport report;
  return report;
}


enum class Kind { kKwt, kMecal };

// What a list entry gives before its text is written.
struct EntryWork {
  // Complete only once the entry's LDTs are read, since they add its tools, spindle and cut
  // counts. That is why the bar line is written after the compile and not during it.
  LdaBar record;
  std::vector<PieceOut> pieces;                 // of a bar list
  std::vector<std::vector<LdaCut>> barEntries;  // of a piece list: the cuts of each LDT
  // The profile's rotation, kept here because the piece may already hold another entry, or belong
  // to a finished worker, when the text is written.
  double orientation = 0;
};

// One entry compiled on a worker thread, taken in list order by the route's thread.
struct EntryJob {
  LotJobOutcome outcome;
  EntryWork work;
  // CompileEntry stores the profile file it used in the list entry, so a repeated compile needs
  // the earlier value back.
  std::string profileFile;  // the entry's before the job set it
};

// One entry being compiled: its piece and counters; `job` null on the route's thread.
struct EntryState {
  QBar* piece = nullptr;
  PrepRun* run = nullptr;
  int orderedMode = -1;  // of the lot, -1 until an LDT sets it
  EntryJob* job = nullptr;
  int barSpindle = -1;   // the spindle configuration of the bar, -1 until its first LDT sets it
};

class WorkFileRoute {
 public:
  // cpdata must be set before this runs. d_ is declared ahead of kwtFile_, whose initializer reads
  // it. The KWT settings taken here are provisional: Run takes them again after the machine's ini
  // is loaded.
  WorkFileRoute(Kind kind, const CompileArgs& args)
      : kind_(kind), args_(args), d_(*cpdata), kwtFile_(KwtSettingsOf(d_.MachineDescription)) {}
  int Run();

 private:
  bool Kwt() const { return kind_ == Kind::kKwt; }
  bool BarList() const { return (args_.flags & kFlagBarList) != 0; }
  std::string Title() const { return Msg(Kwt() ? "IDS_COMPILA_KWT" : "IDS_COMPILA_MCL"); }
  std::string CreateTitle() const { return Msg(Kwt() ? "IDS_COMPILA_CREA_KWT" : "IDS_COMPILA_CREA_MCL"); }
  void StopBox(const std::string& text, const std::string& title) const {
    platform::Ui().MessageBox(text, title, platform::MB_OK | platform::MB_ICONSTOP);
  }
  // The count, not the text, is what stops the entry loop and makes the compile fail.
  void AddError(const std::string& text) {
    errorText_ += text;
    ++errors_;
  }
  // On a worker the text is dropped and the outcome only marked. The compile on the route's thread
  // tells the error instead, so errorText_ and errors_ need no lock and messages keep list order.
  void Error(EntryState& s, const std::string& text) {
    if (s.job) s.job->outcome.again = true;
    else AddError(text);
  }
  // Without a piece the entry comes from a piece list, where the bar's name is the piece's name
  // and is labelled so.
  std::string Owner(const lists::QBinEdtBar& bar, const lists::QBinListPieces* piece) const {
    if (!piece) return platform::Format("%s: %s", Msg("IDS_PEZZO").c_str(), bar.name.c_str());
    return platform::Format("%s: %s,%s: %s", Msg("IDS_BARRA").c_str(), bar.name.c_str(), Msg("IDS_PEZZO").c_str(),
                            piece->name.c_str());
  }
  // The values are matched to the fields of KwtSettings by position, so the order here must follow
  // that struct.
  static KwtSettings KwtSettingsOf(const MachineDescriptionData& md) {
    return KwtSettings{md.KwtNcwNotOptimizedMulticutOnBar, md.KwtNcwPiecenameToCdescription,
                       md.KwtNcwOttCpartnoProgressivo,     md.KwtNcwOttCpartnoLast6charCcomno,
                       md.KwtNcwWithoutTool,               md.KwtNcwCutStationDefault};
  }
  int ChooseWorkFile();
  std::string LoadLdt(EntryState& s, LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                      const std::string& owner);
  bool HandleEntries(EntryState& s, const lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                     const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                     std::vector<std::vector<LdaCut>>& out);
  // The entry's record, profile and cuts; false on an error.
  bool CompileEntry(EntryState& s, lists::QBinEdtBar& bar, EntryWork& work);
  bool CompileInTurn(size_t j, EntryWork& work);
  void RunJob(size_t j);
  bool TakeJob(size_t j, EntryWork& work);
  bool WriteEntry(const lists::QBinEdtBar& bar, const EntryWork& work);
  void WriteCuts(std::string& text, const std::vector<std::vector<LdaCut>>& entries, const LdaBar& record);
  bool Flush(const std::string& text);
  void DeleteWorkFile();
  std::filesystem::path ListingPath() const;
  int Finish();
  void CallCompiler();

  Kind kind_;
  CompileArgs args_;
  CTornixRuntimeData& d_;
  RouteFolders folders_;
  bool debug_ = false, keepProfileRotation_ = false;
  std::vector<lists::QBinEdtBar> entries_;
  std::string workPath_;  // stored form
  // The same file as workPath_ in the form the file system takes. Messages and the compiler's
  // command line use workPath_; creating, removing and opening use this one.
  fs::path hostWork_;
  std::unique_ptr<platform::BackgroundWriter> file_;  // written behind the route
  LdaListing listing_;
  LdaHeader header_;
  ToolArray tools_;
  // Reused for each entry compiled on the route's thread; workers are given a piece of their own.
  std::unique_ptr<QBar> piece_;
  PrepSettings prep_;
  PrepRun run_;
  KwtWorkFile kwtFile_;
  bool jobWritten_ = false;
  // Set by the first LDT of the lot and kept for the rest; entries compiled ahead are checked
  // against it before they are taken.
  int orderedMode_ = -1;
  int errors_ = 0;
  std::string errorText_;
  bool cancelled_ = false;
  // Both run on through the whole lot, not restarting at a bar, and number the lines of the
  // listing.
  int barIndex_ = 0, cutIndex_ = 0;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<LdtPrefetch> prefetch_;
  // Entries compiled ahead on worker threads (while `parallel_`), from the second one on.
  bool parallel_ = false;
  int threads_ = 1;
  std::vector<LdtPrefetchJob> ldtJobs_;
  // The keys are addresses of LDT entries inside entries_, so that list must not be resized or
  // copied once this is filled.
  std::unordered_map<const lists::QBinListLDT*, size_t> ldtJobOf_;
  // One slot per list entry. A worker writes only the slot of its own index, and the vector keeps
  // its size while workers run.
  std::vector<EntryJob> jobs_;
  // Declared last, so it is destroyed before the jobs, the prefetch and the entries its workers
  // use.
  LotAhead ahead_;
};

int WorkFileRoute::ChooseWorkFile() {
  // The name is the caller's in small letters; the folder is found whatever its case.
  std::string name = platform::ToLower(args_.outputName);
  // On the KWT route "Door12.LDA" becomes "door12.ncw". A name without ".lda" passes unchanged.
  if (const size_t at = name.find(".lda"); at != std::string::npos) name.replace(at, 4, Kwt() ? ".ncw" : ".mcs");
  OutputChoice choice;
  choice.path = folders_.lda + name;
  choice.title = Title();
  choice.askTitle = CreateTitle();
  choice.filter = Kwt() ? "KW-T Work file (*.ncw)|*.ncw||" : "MECAL Work file (*.cms)|*.cms||";
  choice.extension = Kwt() ? "ncw" : "cms";
  // The direct output flag counts on the KWT route only. With it, or with DontChooseLdaName set,
  // the proposed name is tried before any dialog opens.
  const bool direct = Kwt() && (args_.flags & kFlagDirectOutput);
  choice.dialogFirst = !d_.DontChooseLdaName && !direct;
  const int result = ChooseOutputFile(choice);
  // The dialog may have put another path in place of the proposed one.
  workPath_ = choice.path;
  return result;
}

std::string WorkFileRoute::LoadLdt(EntryState& s, LdtEntryLoad& load, const lists::QBinListLDT& e,
                                   const lists::QBinEdtBar& bar, const std::string& owner) {
  // The route's thread takes the files in turn. A worker looks its file up by the entry's address,
  // as it may be at any place in the list; an entry without a prefetch job gives a null job.
  if (!s.job) return prefetch_->LoadNext(load, e, bar, owner, *s.piece, tools_);
  const auto at = ldtJobOf_.find(&e);
  const LdtPrefetchJob* job = at == ldtJobOf_.end() ? nullptr : &ldtJobs_[at->second];
  return LoadLdtAhead(*prefetch_, job, load, e, bar, owner, *s.piece, tools_, s.job->outcome);
}

// Adds one list of cuts to `out` for each LDT, in list order, and stops at the first error.
// `record` gathers the tools and the spindle over several calls when a bar has several pieces.
bool WorkFileRoute::HandleEntries(EntryState& s, const lists::QBinEdtBar& bar, const lists::QBinListPieces* piece,
                                  const std::vector<lists::QBinListLDT>& ldts, LdaBar& record,
                                  std::vector<std::vector<LdaCut>>& out) {
  const std::string owner = Owner(bar, piece);
  for (size_t i = 0; i < ldts.size(); ++i) {
    const lists::QBinListLDT& e = ldts[i];
    LdtEntryLoad load{args_.inputList, folders_.ldt, (args_.flags & kFlagLdtBesideList) != 0,
                      d_.WorkFolders.TmpFolder};
    std::string error = LoadLdt(s, load, e, bar, owner);
    if (!error.empty()) {
      Error(s, error);
      return false;
    }
    // Only the first LDT decides: if its value is 0, a later LDT with 1 is still prepared as not
    // ordered.
    if (s.orderedMode < 0) s.orderedMode = load.header.ordered;
    if (!MatchBarSpindle(s.barSpindle, load.header.drill, record)) {
      Error(s, platform::Format("%s\n%s\nLDT: %s\n", Msg("ERR_MANDRINI_NON_COERENTI").c_str(), owner.c_str(),
                                e.name.c_str()));
      return false;
    }
    PrepEntry pe{s.piece, &tools_, &e, static_cast<int>(i), owner, s.orderedMode == 1};
    std::vector<LdaCut> cuts;
    std::vector<std::string> used;
    // Starts from the tools the bar already has, up to the first empty slot, so later LDTs extend
    // the same list. With slots "A", "B" and then empty, `used` begins with two names and a new
    // tool lands in slot 2.
    for (int k = 0; k < kLdaToolSlots && !record.drill[k].empty(); ++k) used.push_back(record.drill[k]);
    error = PrepareMachinings(prep_, pe, *s.run, cuts, used);
    if (!error.empty()) {
      Error(s, error);
      return false;
    }
    // The bound keeps the copy inside the record's slots, however many tools the preparation
    // returned.
    for (size_t k = 0; k < used.size() && k < kLdaToolSlots; ++k) record.drill[k] = used[k];
    out.push_back(std::move(cuts));
  }
  return true;
}

// Sorts pointers, so the cuts stay in the order they were prepared and only the writing order
// changes. Priorities are compared within one LDT; the LDTs follow each other in list order. An
// error returns early, and WriteEntry then discards the text.
void WorkFileRoute::WriteCuts(std::string& text, const std::vector<std::vector<LdaCut>>& entries,
                              const LdaBar& record) {
  for (const auto& cuts : entries) {
    std::vector<const LdaCut*> order;
    for (const LdaCut& c : cuts) order.push_back(&c);
    // Stable, so that machinings of one priority keep the piece's order from one run to the next.
    std::stable_sort(order.begin(), order.end(),
                     [](const LdaCut* a, const LdaCut* b) { return CompareCutOrder(a, b) < 0; });
    for (const LdaCut* c : order) {
      // Depth steps can be written only with the new layout; with the old one the compile fails
      // instead of leaving them out.
      if (c->hasDepthSteps && !folders_.newLayout) {
        AddError(Msg("ERR_ZSPEC_NOTENABLED") + "\n");
        return;
      }
      // Both writers return the reason for refusing a cut, and an empty text when it was written.
      const std::string refused = Kwt() ? kwtFile_.WriteKwtHoleWorks(text, *c, record)
                                        : WriteMclWorkLines(text, tools_, record, *c, keepProfileRotation_);
      if (!refused.empty()) {
        AddError(refused);
        return;
      }
      listing_.Cut(cutIndex_++, c->sideCode, *c);
      ++Report().machinings;
    }
  }
}

// The bytes are written behind the route, so Ok may tell of an earlier entry's failure. What fails
// after the last call is caught by the close in Finish.
bool WorkFileRoute::Flush(const std::string& text) {
  file_->Bytes(text);
  if (file_->Ok()) return true;
  AddError(Msg("ERR_FILE_WRITE") + "\n" + workPath_ + "\n");
  return false;
}

// Runs on the route's thread or on a worker, so it must change only `s`, its own list entry and
// `work`; other members are just read. The cheap check of the values comes before any file is
// loaded.
bool WorkFileRoute::CompileEntry(EntryState& s, lists::QBinEdtBar& bar, EntryWork& work) {
  if (const std::string error = EntryValuesError(bar, BarList()); !error.empty()) {
    Error(s, error);
    return false;
  }
  LdaBar& record = work.record;
  FillBarRecord(record, bar, BarList() ? 1 : bar.quantity);
  const std::string profileError = LoadEntryProfile(*s.piece, bar, folders_.dxf, record);
  if (!profileError.empty()) {
    Error(s, profileError);
    return false;
  }
  // Read before the LDTs are loaded into the same piece.
  work.orientation = s.piece->profile ? s.piece->profile->rotation : 0;
  // In a piece list this is the piece's own length; in a bar list StartListPiece sets the length
  // again for each piece.
  s.piece->length = bar.length;
  if (!BarList()) {
    SetBarEnds(*s.piece, bar);
    if (!HandleEntries(s, bar, nullptr, bar.ldts, record, work.barEntries)) return false;
  } else {
    for (const lists::QBinListPieces& p : bar.pieces) {
      if (const std::string error = PieceLengthError(bar, p); !error.empty()) {
        Error(s, error);
        return false;
      }
      // The pieces of a bar share one QBar, so length and angles must be set anew before the LDTs
      // of `p` are read.
      PieceOut out = StartListPiece(*s.piece, p);
      LdaPiece& r = out.record;
      if (!HandleEntries(s, bar, &p, p.ldts, record, out.entries)) return false;
      for (const auto& e : out.entries) r.nCuts = static_cast<int16_t>(r.nCuts + e.size());
      work.pieces.push_back(std::move(out));
    }
    record.nPieces = static_cast<int16_t>(work.pieces.size());
  }
  // One of the two lists is empty, depending on the kind of list. A bar whose pieces have 3 and 4
  // cuts gets 7 added.
  for (const auto& e : work.barEntries) record.nCuts = static_cast<int16_t>(record.nCuts + e.size());
  for (const auto& p : work.pieces) record.nCuts = static_cast<int16_t>(record.nCuts + p.record.nCuts);
  return true;
}

// Runs on a worker. The profile file is saved first, because CompileEntry overwrites it in
// entries_[j].
void WorkFileRoute::RunJob(size_t j) {
  EntryJob& job = jobs_[j];
  job = EntryJob{};
  job.profileFile = entries_[j].profileFile;
  RunLotJob(job.outcome, false, [&](QBar& piece) {
    // The job counts into its own PrepRun and starts with no ordered mode, since run_ and
    // orderedMode_ belong to the route's thread.
    EntryState s{&piece, &job.outcome.run, -1, &job};
    const bool compiled = CompileEntry(s, entries_[j], job.work);
    job.outcome.orderedMode = s.orderedMode;
    return compiled;
  });
}

// The entry compiled ahead, taken as if it had been compiled now. False when it has to be
// compiled again.
bool WorkFileRoute::TakeJob(size_t j, EntryWork& work) {
  EntryJob& job = jobs_[j];
  if (!LotJobUsable(job.outcome, orderedMode_)) return false;
  // Moved before the adoption, because AdoptLotJob is given the cuts in `work` together with the
  // lot's counters.
  work = std::move(job.work);
  AdoptLotJob(job.outcome, run_, cyberSpaceCount, work.barEntries, work.pieces);
  // A job can be the first of the lot to have read an LDT; its mode then holds for the entries
  // after it.
  if (orderedMode_ < 0) orderedMode_ = job.outcome.orderedMode;
  return true;
}

// Tries the result compiled ahead, else compiles the entry here. Workers start only after an entry
// has succeeded here: with five entries, entry 0 is compiled on this thread and then 1 to 4 are
// handed out.
bool WorkFileRoute::CompileInTurn(size_t j, EntryWork& work) {
  if (ahead_.Take(j, parallel_, [&] { return TakeJob(j, work); }, [&] {
        // Puts the entry back to its state before the job; otherwise the second compile would
        // start from the profile file the first one stored.
        entries_[j].profileFile = jobs_[j].profileFile;  // as the job found it
        jobs_[j] = EntryJob{};
        work = EntryWork{};
      }))
    return true;
  EntryState s{piece_.get(), &run_, orderedMode_, nullptr};
  const bool compiled = CompileEntry(s, entries_[j], work);
  orderedMode_ = s.orderedMode;
  // Also starts the workers again, from the next entry, if they are no longer running after an
  // entry had to be compiled here.
  if (compiled && parallel_ && !ahead_.Running())
    ahead_.Start(
        j + 1, entries_.size(), threads_, [this](size_t k) { RunJob(k); }, [this](size_t k) { jobs_[k] = EntryJob{}; });
  return compiled;
}

// Builds the entry's whole text in memory and hands it over only when no error came up, so a
// refused cut leaves no half-written entry.
bool WorkFileRoute::WriteEntry(const lists::QBinEdtBar& bar, const EntryWork& work) {
  const LdaBar& record = work.record;
  std::string text;
  if (Kwt() && !jobWritten_) {
    kwtFile_.WriteKwtJobHeader(text, header_);
    jobWritten_ = true;
  }
  // A piece without LDTs gets no bar line in a piece list, while a bar of a bar list gets one even
  // when it has no cuts.
  if (BarList() || !bar.ldts.empty()) {
    if (Kwt()) kwtFile_.WriteKwtBar(text, BarList(), record, work.orientation);
    else WriteMclBarLine(text, record);
    listing_.Bar(barIndex_++, record, folders_.newLayout);
    ++Report().bars;
  }
  if (!BarList()) {
    WriteCuts(text, work.barEntries, record);
  } else {
    // Only KWT comes here, since Run refuses bar lists for MECAL. The error count ends the loop at
    // the piece that failed.
    for (size_t k = 0; k < work.pieces.size() && errors_ == 0; ++k) {
      if (Kwt()) kwtFile_.WriteKwtCut(text, work.pieces[k].record, record, work.orientation);
      listing_.Piece(static_cast<int>(k), work.pieces[k].record, folders_.newLayout);
      WriteCuts(text, work.pieces[k].entries, record);
    }
  }
  return errors_ == 0 && Flush(text);
}

void WorkFileRoute::DeleteWorkFile() {
  // The writer is let go before the removal, so the file is no longer held open. A file that
  // cannot be removed raises no exception.
  file_.reset();
  listing_.Close();
  std::error_code ec;
  fs::remove(hostWork_, ec);  // the debug listing stays: it shows how far the compile came
}

// Beside the work file: "door12.ncw" gives "door12.TXT".
fs::path WorkFileRoute::ListingPath() const {
  fs::path txt = hostWork_;
  txt.replace_extension(".TXT");
  return txt;
}

// Has three outcomes: with KwtCallCompiler 0 nothing is run and debug mode logs the command;
// otherwise the compiler runs, and the command goes to the log in debug mode or to the trace.
void WorkFileRoute::CallCompiler() {
  const auto& md = d_.MachineDescription;
  const KwtCall call = BuildKwtCall(md, workPath_, args_.outputName, folders_.lda);
  std::string base = args_.outputName;
  // Takes out each ".ncw", so "door12.ncw" gives the log "door12.log" in the LDA folder.
  for (size_t at; (at = base.find(".ncw")) != std::string::npos;) base.erase(at, 4);
  const fs::path log = ToDiskPath(folders_.lda + base + ".log");
  auto writeLog = [&](const std::string& text) {
    std::error_code ec;
    fs::remove(log, ec);
    auto out = platform::BinaryWriter::CreateFile(log);
    if (out) out->Bytes(text);
    if (!out || !out->Close()) DebugTrace("TornixCompiler: log - " + log.string());
  };
  if (md.KwtCallCompiler == 0) {
    if (debug_) writeLog("The call to the KWT compiler would be:\r\n" + call.program + " " + call.commandLine + "\r\n");
    return;
  }
  const std::string shown = "\"" + call.program + "\" " + call.commandLine;
  if (debug_) writeLog("The call to the KWT compiler is:\r\n" + shown + "\r\n");
  else DebugTrace(shown);
  // Filled before the run, so the report holds the command line even when the compiler fails.
  Report().compilerArgv = {call.program};
  Report().compilerArgv.insert(Report().compilerArgv.end(), call.arguments.begin(), call.arguments.end());
  const std::string failure = RunKwtCompiler(call);
  if (!failure.empty()) {
    Report().compilerMessage = failure;
    // Shown at once, because Finish has already passed its own error box; the count added below
    // only turns the result into a failure.
    platform::Ui().MessageBox(failure, "", platform::MB_OK);
    // The machine's program was not made: that is no success, whatever the work file says.
    AddError(failure);
  }
}

// The order matters: the workers use the prefetch, so they are stopped before it goes, and the
// file is closed before anything judges the result. A cancel is reported ahead of errors, and both
// delete the work file.
int WorkFileRoute::Finish() {
  ahead_.Stop();
  prefetch_.reset();
  const bool closed = file_->Drained().Close();
  const bool listed = listing_.Close();
  if (progress_) progress_->Stop();
  piece_.reset();
  if (cancelled_) {
    StopBox(Msg("IDS_COMPILAZIONE_LDA_ANNULLATA"), Title());
    DeleteWorkFile();
    return kCompileCancelled;
  }
  // Reported only when nothing else failed, so one write failure is not told twice.
  if (!closed && errors_ == 0) AddError(Msg("ERR_FILE_WRITE") + "\n" + workPath_ + "\n");
  if (!listed && errors_ == 0) AddError(Msg("ERR_FILE_WRITE") + "\n" + ListingPath().string() + "\n");
  if (errors_ > 0) {
    StopBox(errorText_, Title());
    DeleteWorkFile();
    return kCompileFailed;
  }
  // Released before the KWT compiler or the viewer opens the file.
  file_.reset();
  Report().workFile = hostWork_.string();
  if (!run_.outOfPiece.empty()) {
    std::string text;  // each line names its own end of the piece
    for (const auto& line : run_.outOfPiece) text += line + "\n";
    platform::Ui().MessageBox(text, Title(), platform::MB_OK | platform::MB_ICONWARNING);
  }
  if (!Kwt()) return kCompileDone;
  CallCompiler();
  if (d_.MachineDescription.KwtOpenViewerAfterCompilation != 0) platform::OpenWithAssociatedProgram(hostWork_.string());
  // No errors were left at this point before CallCompiler, so a count above zero comes from it.
  // The work file stays on disk in that case.
  return errors_ > 0 ? kCompileFailed : kCompileDone;
}

// The steps build on each other: the machine name selects the configuration, which gives the
// folders, and these give the tools. Checks that need no output file come before it is created, so
// most failures leave nothing to remove.
int WorkFileRoute::Run() {
  Report() = WorkFileReport{};
  d_.MachineName = args_.configuration;
  if (!bvtconf::AggiornaPercorsi(d_)) {
    DebugTrace("AggiornaPercorsi Fallito");
    StopBox(Msg("IDS_CONF_NON_DISPONIBILE") + " " + args_.configuration, Title());
    return kCompileFailed;
  }
  folders_ = SetUpRouteFolders(d_, args_.configuration, Kwt());
  ModelEnv::LoadFromRuntimeData();
  // Sections without their solids: the route needs the outline and its extents only.
  struct ProfileOpsScope {
    // The profile operations are set for the whole process; the destructor clears them on
    // whichever return leaves Run.
    ProfileOpsScope() { ldt::SetProfileOps(std::make_unique<ldt::SectionProfileOps>(false)); }
    ~ProfileOpsScope() { ldt::SetProfileOps(nullptr); }
  } profileOps;
  d_.LoadMachineIni(0);
  // The settings are read again now that LoadMachineIni has filled the machine description.
  kwtFile_ = KwtWorkFile(KwtSettingsOf(d_.MachineDescription));
  if (!ldt::LoadMachineTools(folders_.work, tools_, nullptr, 1)) {
    DebugTrace("Errore in caricamento utensili");
    return kCompileFailed;
  }
  if (args_.configuration.empty()) {
    StopBox(Msg("IDS_CONFIGURAZIONE_NON_SELEZIONATA"), Title());
    return kCompileFailed;
  }
  if (folders_.work.empty() || folders_.ldt.empty() || folders_.lda.empty() || folders_.dxf.empty()) {
    StopBox(Msg("IDS_CONFIGURAZIONE_INCOMPLETA"), Title());
    return kCompileFailed;
  }
  const std::string programIni = ToDiskPath(d_.IniPath).string();
  debug_ = platform::IniReadInt(programIni, "EDITOR", "DEBUG_LDA", 0) != 0;
  keepProfileRotation_ =
      platform::IniReadInt(programIni, "MIRROR_PROFILO", "NON_RICHIEDE_INVERSIONE_ROTAZIONE_PROFILO", 0) != 0;
  prep_ = PrepSettingsOf(d_, folders_.ldaVersion, Kwt() ? PrepRoute::kKwt : PrepRoute::kMecal);

  // The MECAL lines carry no piece of a bar: the pieces of one bar would all be written at one X.
  if (!Kwt() && BarList()) {
    StopBox(Msg("ERR_LISTA_BARRE_MECAL"), Title());
    return kCompileFailed;
  }
  if (!ReadCompileList(args_.inputList, BarList(), entries_)) return kCompileFailed;
  // ChooseWorkFile appends the name to the LDA folder as plain text, so a folder part in it would
  // lead elsewhere.
  if (!IsSingleName(args_.outputName)) {
    StopBox(Msg("ERR_NOME_FILE_NON_VALIDO") + "\n" + args_.outputName, CreateTitle());
    return kCompileFailed;
  }
  const int chosen = ChooseWorkFile();
  // Passes a cancelled choice on as it is, so the caller can tell it from a failure.
  if (chosen != kCompileDone) return chosen;
  hostWork_ = ToDiskPath(workPath_);
  // CreateFile gives null when the file cannot be made; file_ then stays empty and the check below
  // reports it.
  if (auto created = platform::BinaryWriter::CreateFile(hostWork_))
    file_ = std::make_unique<platform::BackgroundWriter>(std::move(created));
  if (!file_) {
    StopBox(Msg(Kwt() ? "ERR_SALVA_KWT" : "ERR_SALVA_MCL") + "\n" + workPath_, CreateTitle());
    return kCompileFailed;
  }
  if (debug_) {
    listing_.Open(ListingPath().string());
  }
  header_.format = folders_.newLayout ? 'o' : 'e';
  header_.programName = platform::GetFileName(workPath_);
  header_.build = 109;
  listing_.Header(header_);
  if (folders_.newLayout) listing_.Info(CurrentLdaInfo());
  piece_ = std::make_unique<QBar>(nullptr);
  // The work file exists by now, so it has to be removed on this way out.
  if (tools_.empty()) {
    listing_.Close();
    DeleteWorkFile();
    return kCompileFailed;
  }
  ldtJobs_ = ListLdtJobs(entries_, BarList(), args_.inputList, (args_.flags & kFlagLdtBesideList) != 0,
                         [this](const lists::QBinEdtBar&, std::string&) { return folders_.ldt; });
  for (size_t i = 0; i < ldtJobs_.size(); ++i) ldtJobOf_.emplace(ldtJobs_[i].entry, i);
  threads_ = LotThreads();
  // The profile database library is asked on one thread.
  parallel_ = threads_ > 1 && entries_.size() > 1 && !d_.dal.Entry("dalOpenDatabase");
  // Sized before any worker starts, as RunJob holds a reference into it.
  jobs_.resize(entries_.size());
  // With the entries compiled ahead, the route finds the files of those it compiles itself.
  prefetch_ = std::make_unique<LdtPrefetch>(ldtJobs_, parallel_ ? 1 : threads_);
  progress_ = MakeProgressWindow(args_.outputName, static_cast<int>(entries_.size()));
  progress_->Start();
  for (size_t j = 0; j < entries_.size() && errors_ == 0; ++j) {
    // Asked between entries only: an entry already begun is finished and written before the cancel
    // takes effect.
    if (progress_->IsAborted()) {
      cancelled_ = true;
      break;
    }
    progress_->Update(static_cast<int>(j), Msg("IDS_PEZZO") + ": " + entries_[j].name);
    EntryWork work;
    // Both return false only after an error was added, so leaving the loop here ends in the
    // failure branch of Finish unless the user cancelled.
    if (!CompileInTurn(j, work) || !WriteEntry(entries_[j], work)) break;
    // What the entry made is freed by a worker, off the route's thread.
    jobs_[j].work = std::move(work);
  }
  return Finish();
}

}  // namespace

// Compares priorities as unsigned 16-bit values, so -1 counts as 65535 and sorts after 3. Equal
// priorities give 0, which leaves their order to the stable sort.
int CompareCutOrder(const LdaCut* first, const LdaCut* second) {
  const auto a = static_cast<uint16_t>(first->prior), b = static_cast<uint16_t>(second->prior);
  return a > b ? 1 : a < b ? -1 : 0;
}

// PrepareCompile must come first, since the next line reads cpdata. The machine's id can change
// the flags, and KWT wins when both route flags are set.
int CompileRoute(const CompileArgs& given) {
  CompileArgs args = given;
  if (!PrepareCompile(args)) return kCompileFailed;
  args.flags = RouteFlags(args.flags, cpdata->MachineDescription.IdMachine);
  // CompileKWT takes the output name first and CompileMCL the input list first. The texts share
  // one type, so a swapped pair would still compile.
  if (args.flags & kFlagKwt) return CompileKWT(args.outputName, args.configuration, args.inputList, args.flags);
  if (args.flags & kFlagMecal) return CompileMCL(args.inputList, args.configuration, args.outputName, args.flags);
  return CompileLdaRoute(args);
}

// Needs cpdata set up by the caller, as the route binds to it on construction; the same holds for
// CompileMCL.
int CompileKWT(const std::string& outputName, const std::string& configuration, const std::string& inputList,
               int32_t flags) {
  return WorkFileRoute(Kind::kKwt, CompileArgs{inputList, outputName, configuration, flags}).Run();
}

int CompileMCL(const std::string& inputList, const std::string& configuration, const std::string& outputName,
               int32_t flags) {
  return WorkFileRoute(Kind::kMecal, CompileArgs{inputList, outputName, configuration, flags}).Run();
}

// Refers to the shared report, so copy it to keep the values past the next KWT or MECAL compile.
const WorkFileReport& LastWorkFileReport() { return Report(); }

}  // namespace compiler
