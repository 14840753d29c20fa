/*
 * Turns 3D model files into bars of a document in two phases. Load3DMultiplo brings a file to STEP
 * form, reads and checks its shape and stores shape and path on a bar; Load3DPieces then sends the
 * bars one by one through Load_RESYNC for placement, sizes, temporary copy, profile and optional
 * recognition. The first phase has to come first, because Load_RESYNC refuses a bar without a
 * solid. LoadModelFolder runs both phases for a folder, and Load3DMultiplo calls it in turn for an
 * assembly it has exploded into part files. The phases share the global settings behind cpdata and
 * the installed provider and recognition hook.
 */
#include "import3d/load_steps.h"

#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "import3d/explode.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "import3d/recognition_log.h"
#include "import3d/step_analysis.h"
#include "import3d/step_parts.h"
#include "import3d/xde_document.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/bar_shape.h"

namespace import3d {

namespace fs = std::filesystem;

namespace {

// A function-local static is built at the first call, so a provider can be installed from another
// file's static initialiser whatever the initialisation order.
std::shared_ptr<SectionProfileProvider>& Provider() {
  static std::shared_ptr<SectionProfileProvider> provider;
  return provider;
}

// Empty until SetRecognitionHook fills it. Load_RESYNC tests it before the call, since calling an
// empty std::function throws.
RecognitionHook& Recognition() {
  static RecognitionHook hook;
  return hook;
}

// Without cpdata the default-constructed settings apply. They are static so that the returned
// reference outlives the call.
const CadImportSettingsData& Settings() {
  static const CadImportSettingsData defaults;
  return cpdata ? cpdata->CadImportSettings : defaults;
}

void Show(const std::string& text) {
  platform::Ui().MessageBox(text, GetMessageText("IDS_ATTENZIONE"), platform::MB_OK | platform::MB_ICONWARNING);
}

bool Ask(const std::string& text) {
  return platform::Ui().MessageBox(text, GetMessageText("IDS_ATTENZIONE"),
                                   platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// An empty result means no temporary folder is configured, which WriteStepCopy takes as "write
// nothing".
std::string TmpFolder() {
  return cpdata && !cpdata->WorkFolders.TmpFolder.empty() ? platform::AppendBackslash(cpdata->WorkFolders.TmpFolder)
                                                          : std::string();
}

std::string DummySeries() { return Settings().DummySerie.empty() ? "_BND_BOX" : Settings().DummySerie; }

// Creates the solids record when the bar has none; an existing record keeps its other data and
// changes just the path.
void SetModelPath(QBar& bar, const std::string& path) {
  if (!bar.solids) bar.solids = std::make_shared<profiles::BarSolids>();
  bar.solids->modelPath = path;
}

// The STEP copy of the bar's solid in the temporary folder, under the bar's file name.
void WriteStepCopy(const QBar& bar) {
  const std::string tmp = TmpFolder();
  if (tmp.empty() || bar.stepFile.empty()) return;
  const std::string target = tmp + bar.stepFile;
  // The scratch file lies beside the target ("a.stp" goes through "a.stp.part"), so the rename
  // stays inside one folder.
  const std::string scratch = target + ".part";
  // Written aside first: the model itself may be that file, and a failed write keeps it.
  if (!WriteStepFile(BarSolid(bar), scratch)) return;
  // With the error_code overload a failed rename is logged instead of thrown, and the import goes
  // on without the new copy.
  std::error_code ec;
  fs::rename(ToDiskPath(scratch), ToDiskPath(target), ec);
  if (ec) DebugTrace("STEP copy not written: " + target);
}

// A STEP, IGES or SAT file as the STEP file to read; false (shown) when it cannot be had.
bool StepFileOf(std::string& path) {
  // `path` is replaced after a successful conversion and is left as it was on failure.
  std::string message, converted;
  switch (KindOfModelPath(path)) {
    case ModelKind::Step:
      return true;
    case ModelKind::Sat:
      if (ConvertSatToStep(path, FindSatConverter(cpdata ? cpdata->ProgramFolder : ""), converted, message) !=
          SatResult::Converted) {
        Show(message);
        return false;
      }
      path = converted;
      return true;
    case ModelKind::Iges:
      if (!ConvertIgesToStep(path, converted, message)) {
        Show(message);
        return false;
      }
      path = converted;
      return true;
    case ModelKind::None:
      break;
  }
  Show(FileTypeNotManagedText(path));
  return false;
}

}  // namespace

// The pointer carries no ownership: replacing the provider drops the share held here, so fetch it
// anew instead of storing it.
SectionProfileProvider* InstalledSectionProfileProvider() { return Provider().get(); }

void WriteBarStepCopy(const QBar& bar) { WriteStepCopy(bar); }

void SetSectionProfileProvider(std::shared_ptr<SectionProfileProvider> provider) {
  Provider() = std::move(provider);
}

void SetRecognitionHook(RecognitionHook hook) { Recognition() = std::move(hook); }

// Returns a reference, to a static empty string when the bar has no solids record and otherwise
// into that record; copy it before anything replaces the record.
const std::string& BarModelPath(const QBar& bar) {
  static const std::string none;
  return bar.solids ? bar.solids->modelPath : none;
}

// A model in the folder "Staircase" gets the series "STAIRCAS": upper case, then cut to 8
// characters. Trailing separators are stripped first because the last folder name is taken as if
// it were a file name.
std::string SeriesOfModelPath(const std::string& path) {
  std::string folder = platform::GetFolder(path);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::string series = platform::ToUpper(platform::GetFileName(folder));
  // The marker is looked for before the cut, which could split it: "MODELS~TMP1" would shrink to
  // "MODELS~T" and pass for a normal series.
  if (series.find("~TMP") != std::string::npos) series.clear();
  if (series.size() > 8) series.resize(8);
  // The dummy series is put in after the cut, so a configured name longer than 8 characters stays
  // whole.
  if (series.empty() || Settings().PutPieceBndboxInDummySerie) series = DummySeries();
  return series;
}

// "flange.v2.stp" becomes "flange_v2": the extension goes first, then the remaining dots are
// replaced.
std::string BarNameOfModelFile(const std::string& fileName) {
  std::string name = platform::GetFileTitle(fileName);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// `path` and the bar's own model path can differ: in a folder load `path` names the list file and
// serves to find the series, while the bar's path tells the provider which model it has.
// lockedProfiles is handed to the provider and gathers its entries over all bars of one load.
int Load_RESYNC(std::vector<std::string>& lockedProfiles, PieceSink& doc, const std::string& path,
                int wholeModel, QBar* bar) {
  if (!bar || BarSolid(*bar).IsNull()) {
    Show("Importing file error!");
    return 0;
  }
  const CadImportSettingsData& s = Settings();
  doc.SetCurrentBarPointer(bar);
  bar->name = BarNameOfModelFile(bar->stepFile);
  const std::string modelPath = BarModelPath(*bar).empty() ? path : BarModelPath(*bar);

  bool classic = false;
  std::string chosenDxf;
  // The provider is asked when automatic rotation is on, the model is not loaded as one whole, and
  // a provider is installed. Otherwise the bar goes straight to the plain branch.
  if (s.AutomaticPieceRotation && !wholeModel && Provider()) {
    // The provider gets the solid without the initial matrix. This shape is kept so that the solid
    // can be put back afterwards.
    const TopoDS_Shape unrotated = PlacementApplies(*bar) ? PlaceOnSupport(BarSolid(*bar)) : BarSolid(*bar);
    SetBarSolid(*bar, unrotated);
    StepEntryBatch::Flush();
    classic = Provider()->ChooseProfile(*bar, modelPath, chosenDxf, lockedProfiles);
    // The provider may have turned the solid before giving up; restoring it lets the plain branch
    // start from a known position.
    if (!classic) SetBarSolid(*bar, unrotated);
  }
  if (!classic) {
    // The matrix comes before the support placement, so the placement works on the solid as the
    // matrix has turned it.
    TopoDS_Shape solid = ApplyInitialMatrix(BarSolid(*bar));
    if (PlacementApplies(*bar)) solid = PlaceOnSupport(solid);
    SetBarSolid(*bar, solid);
  }
  // Sizes are taken after the placement because they depend on how the solid lies. The STEP copy
  // below holds that same placed solid, not the geometry as first read.
  SetSizesFromSolid(*bar, !PlacementApplies(*bar));
  WriteStepCopy(*bar);
  // Compiling the profile replaces the working solid with the profile's own: keep the model.
  const TopoDS_Shape model = BarSolid(*bar);
  std::string dxf;
  const bool hasDxf = CompanionDxf(chosenDxf, dxf);
  // An empty DXF name is passed when CompanionDxf finds none. This call has to leave bar->profile
  // set, since the next line reads its stepKey without a test.
  GiveBarProfile(*bar, SeriesOfModelPath(path), hasDxf ? dxf : "");
  WriteStepEntry(bar->profile->stepKey, bar->stepFile);
  // Has to stay after GiveBarProfile, which would otherwise replace the model again.
  SetBarImportedSolid(*bar, model);

  if (s.AutomaticFeatureRecognition && !doc.OperationsMode()) {
    const std::vector<QBar*> bars = doc.Bars();
    const auto at = std::find(bars.begin(), bars.end(), bar);
    // Zero-based position, so the third bar gives 2, and -1 for a bar the document does not list.
    // The hook receives the value unchanged and must cope with -1.
    const int index = at == bars.end() ? -1 : static_cast<int>(at - bars.begin());
    if (bars.size() > 1)
      platform::Ui().ProgressStep(index, platform::Format("> %s - %s ", GetMessageText("IDS_PEZZO").c_str(),
                                                          platform::GetFileName(bar->stepFile).c_str()));
    if (Recognition()) {
      StepEntryBatch::Flush();
      Recognition()(*bar, BarSolid(*bar), index, static_cast<int>(bars.size()));
    } else {
      // Missing recognition is no failure: the bar is loaded and the result is still 1.
      DebugTrace("Automatic recognition is not available: skipped for " + bar->stepFile);
    }
  }
  return 1;
}

bool Load3DPieces(PieceSink& doc, const std::string& path, int wholeModel) {
  std::vector<std::string> locked;
  StepEntryBatch entries;
  platform::UiService& ui = platform::Ui();
  bool ok = true;
  size_t count = doc.Bars().size();
  if (count > 0) ui.ProgressBegin(GetMessageText("IDS_LOADING_STEP_FILE"), static_cast<int>(count));
  // The bar list is asked for again in every round, so the loop follows a document whose bars
  // change meanwhile, while the progress total stays at the count taken before. The first failed
  // bar ends the loop and leaves the later ones unprocessed.
  for (size_t i = 0; ok && i < doc.Bars().size(); ++i) {
    QBar* bar = doc.Bars()[i];
    ui.ProgressStep(static_cast<int>(i + 1), bar->stepFile + " - " + GetMessageText("IDS_GETTING_DXF"));
    ok = Load_RESYNC(locked, doc, path, wholeModel, bar) != 0;
  }
  // Runs after a failure too, under the same condition as ProgressBegin, so the two stay paired.
  if (count > 0) ui.ProgressEnd();
  StepEntryBatch::Flush();
  if (ok && Settings().AutomaticFeatureRecognition && cpdata) WriteRecognitionReport(cpdata->ProgramFolder, nullptr);
  if (!locked.empty()) DebugTrace("Profiles locked by another user: " + std::to_string(locked.size()));
  return ok;
}

// Works from cheap checks to costly ones: profile folder, conversion, entity counts, user
// questions, and then the actual reading. Its own bar is taken or created at the very end, so a
// refusal before that adds none; the folder load and the part selector may add bars themselves.
int Load3DMultiplo(PieceSink& doc, const std::string& original, int& wholeModel, bool intoCurrentBar,
                   bool refuseMultiPart) {
  wholeModel = 0;
  doc.SetMultiPart(false);
  DebugTrace("======= Load3DMultiplo =========");
  // Past this test cpdata is known to be set.
  if (!cpdata || !FolderExists(cpdata->WorkFolders.DxfFolder)) {
    Show(GetMessageText("IDS_PERCORSO_PROF_ERRATO"));
    return 0;
  }
  std::string path = original;
  // From here `path` is the STEP file, for SAT and IGES input the converted one, and that name and
  // path end up on the bar.
  if (!StepFileOf(path)) return 0;
  const CadImportSettingsData& s = Settings();
  // The entity counts read the file once.
  std::string text;
  platform::ReadFileBytes(ToDiskPath(path), text);
  // Captures the text by reference, so counts have to be taken before text.clear() below.
  const auto count = [&text](int kind) { return CountStepEntitiesInText(text, kind); };
  int parts = 0;
  // A part file the explode just wrote holds the solid it still has in memory.
  TopoDS_Shape exploded;
  const bool explodedPart = ExplodedPartShape(path, exploded);
  // Exploding yields several bars, so it is ruled out when the solid has to go into the current
  // bar.
  if (s.EnableSeparateMultiStep && s.EnableSeparateMultiStepWithXde && !intoCurrentBar) {
    std::vector<std::string> names;
    std::string folder;
    // A part file written by an earlier explode counts as one part and is not exploded again,
    // which keeps the call through LoadModelFolder from repeating itself.
    const int n = explodedPart ? 1 : ExplodeStepAssembly(names, path, folder);
    // LoadModelFolder has already run the per-bar step for these parts, and wholeModel stays 0.
    if (n >= 2) return LoadModelFolder(doc, folder, "index.txt") > 0 ? 1 : 0;
    parts = n;
  } else {
    parts = count(2);
  }
  if (parts > 1 && refuseMultiPart) {
    Show(GetMessageText("IDS_ASSEMBLIES_WILL_BE_SKIPPED"));
    return 0;
  }
  // With separation switched off, several parts become one piece without a question. Otherwise the
  // user is asked above the limit: with a limit of 10, 10 parts pass and 11 ask.
  if (!s.EnableSeparateMultiStep && parts > 1) {
    wholeModel = 1;
  } else if (parts > s.MultiStepNumOfPartsForWarning) {
    if (!Ask(platform::Format("%s %d %s", GetMessageText("IDS_STEP_INCLUDE_PARTS1").c_str(), parts,
                              GetMessageText("IDS_STEP_INCLUDE_PARTS2").c_str())))
      return 0;
  }
  // Provisional: the value goes back to 0 if the part selector loads the pieces separately.
  if (parts > 1) wholeModel = 1;
  // The question below appears when the first group is absent and the second present. A file with
  // neither goes on unasked and is judged by CheckSolids after the reading.
  const int solids = count(10) + count(11) + count(12);
  const int others = count(20) + count(21) + count(30);
  text.clear();
  if (solids == 0 && others > 0 && !Ask(GetMessageText("IDS_MODEL_IS_NOT_SOLID_CONTINUE_LIMITED_FUNCTIONALITY")))
    return 0;
  std::string message;
  TopoDS_Shape shape = exploded;
  StepHeaderTexts header;
  std::vector<StepPartItem> items;
  if (!explodedPart) {
    // The lock spans reading, analysis and transfer and outlives the reader, which is declared
    // after it. It is released before the part selector is called.
    std::lock_guard<std::mutex> lock(DataExchangeMutex());
    STEPControl_Reader reader;
    if (!ReadStepModel(path, reader, message)) {
      Show(message);
      return 0;
    }
    // The header texts just inform the part selector, so a failure here does not stop the import.
    try {
      ReadStepHeaderTexts(reader.StepModel(), header);
    } catch (const Standard_Failure&) {
      DebugTrace("STEP header not read: " + path);
    }
    // The analysis transfers the roots the whole model is made of.
    bool transferred = false;
    if (s.EnableSeparateMultiStep && !intoCurrentBar) {
      try {
        items = AnalyseStepModel(reader, path, StepAnalysisOptions::FromSettings()).Chosen();
        // Set after the analysis has returned, so an exception leaves it false and StepModelShape
        // is told to do the transfer itself. The emptied item list then also skips the selector.
        transferred = true;
      } catch (const Standard_Failure& e) {
        DebugTrace(std::string("STEP analysis: ") + (e.GetMessageString() ? e.GetMessageString() : "failure"));
        items.clear();
      }
    }
    if (!StepModelShape(reader, !transferred, shape, message)) {
      Show(message);
      return 0;
    }
  }
  // A zero-volume solid cannot be machined or measured; a model without solids was accepted
  // above (limited functionality) or holds none the entity count saw.
  if (SolidCheck check = CheckSolids(shape); check == SolidCheck::ZeroVolume ||
                                             (check == SolidCheck::NoSolid && solids > 0)) {
    Show(GetMessageText(SolidCheckMessageKey(check)));
    return 0;
  }
  if (items.size() >= 2 && InstalledPartSelector()) {
    doc.SetMultiPart(true);
    const int chosen = InstalledPartSelector()(doc, path, items, header);
    DebugTrace("Tornato da CStepPieceSelectorDlg");
    doc.SetMultiPiecePath(path);
    if (chosen == kSelectorCancelled) return 0;
    // The selector has made the bars itself, so none is created here.
    if (chosen == kSelectorLoaded) {
      wholeModel = 0;
      return 1;
    }
    // Set again because the analysis can find two or more items where the entity count saw a
    // single part.
    wholeModel = 1;
  }
  // Without a current bar a new one is made even when intoCurrentBar is set.
  QBar* bar = intoCurrentBar && doc.CurrentBar() ? doc.CurrentBar() : doc.NewBar();
  if (!bar) return 0;
  SetBarSolid(*bar, shape);
  // stepFile keeps the bare name, from which the bar's name and the temporary copy are derived;
  // the full path goes into the solids record.
  bar->stepFile = platform::GetFileName(path);
  SetModelPath(*bar, path);
  return 1;
}

int LoadModelFolder(PieceSink& doc, const std::string& folder, const std::string& listFile) {
  const std::string base = platform::AppendBackslash(folder);
  const std::string listPath = base + (listFile.empty() ? Settings().PieceNameFilterFile : listFile);
  int loaded = 0;
  // A model that fails or is refused is skipped and the others still load. Quantity and notes go
  // to the last bar of the document, because NewBar appends.
  auto loadOne = [&](const std::string& model, int quantity, const std::string& notes) {
    int whole = 0;
    if (!Load3DMultiplo(doc, model, whole, false, true)) return;
    ++loaded;
    const std::vector<QBar*> bars = doc.Bars();
    if (bars.empty()) return;
    doc.SetQuantity(bars.back(), quantity);
    if (!notes.empty()) bars.back()->notes = notes;
  };
  const std::string listName = listFile.empty() ? Settings().PieceNameFilterFile : listFile;
  // Without a list name listPath is just the folder, so the name is tested as well as the file.
  if (!listName.empty() && FileExists(listPath)) {
    for (const PieceListLine& line : ReadPieceList(listPath)) {
      std::string found;
      // The first extension that exists wins: with both "beam.stp" and "beam.sat" present, the
      // STEP file is loaded.
      for (const char* ext : {".stp", ".step", ".sat"})
        if (found.empty() && FileExists(base + line.name + ext)) found = base + line.name + ext;
      if (found.empty()) {
        Show(GetMessageText("IDS_PIECE_FROM_LINE") + ": " + line.text + " " + GetMessageText("IDS_NOT_FOUND"));
        continue;
      }
      loadOne(found, line.quantity, line.notes);
    }
  } else {
    std::vector<std::string> names;
    ListFolderFiles(base, "*.*", names);
    // Sorting makes the bar order independent of the folder listing. The order is by character
    // code, so "p10.stp" comes before "p2.stp".
    std::sort(names.begin(), names.end());
    // Titles are compared in lower case, so "Beam.sat" suppresses "BEAM.stp". The names were
    // listed before any loading, so this concerns conversions already in the folder.
    std::vector<std::string> satTitles;
    for (const std::string& name : names)
      if (KindOfModelPath(name) == ModelKind::Sat) satTitles.push_back(platform::ToLower(platform::GetFileTitle(name)));
    for (const std::string& name : names) {
      const ModelKind kind = KindOfModelPath(name);
      // The STEP file a SAT model of the folder converts to is that model, loaded once.
      const bool conversion = kind == ModelKind::Step &&
          std::count(satTitles.begin(), satTitles.end(), platform::ToLower(platform::GetFileTitle(name)));
      if ((kind == ModelKind::Step && !conversion) || kind == ModelKind::Sat) loadOne(base + name, 1, "");
    }
  }
  // The step runs over every bar of the document, including bars that were there before this call.
  // Passing listPath makes the folder's name the series. The returned count is not lowered when
  // this step fails.
  if (loaded > 0) Load3DPieces(doc, listPath, 0);
  return loaded;
}

}  // namespace import3d
