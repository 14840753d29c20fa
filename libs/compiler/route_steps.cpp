/*
 * Holds the steps the compile routes share: setting up folders, reading the list, choosing the
 * output file, filling bar and piece records, and loading the profile and LDT of each entry. An
 * LDT passes through locating, reading its bytes, unpacking if it is a package, loading into the
 * piece and checking; LdtEntryLoad carries the results from step to step. Most steps report a
 * failure as a text or key for the caller, while reading the list shows its own message boxes. The
 * value checks belong before the records are filled, because filling narrows the numbers without
 * testing them.
 */
#include "libs/compiler/route_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <stdexcept>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/lda_package.h"
#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/binary.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace compiler {
namespace fs = std::filesystem;

namespace {


// These four bytes open a ZIP file's first local entry; an archive without entries starts
// differently and is not taken for a package.
bool StartsWithZip(const std::string& bytes) { return bytes.size() >= 4 && bytes.compare(0, 4, "PK\x03\x04") == 0; }

// The message of a profile the LDT is not valid for; null when it is valid.
const char* ProfileMismatch(const ldt::LdtHeader& h, const QBar& piece, const lists::QBinEdtBar& bar) {
  const bool same = platform::EqualsNoCase(h.series.substr(0, 20), bar.series.substr(0, 20)) &&
                    platform::EqualsNoCase(h.code.substr(0, 20), bar.code.substr(0, 20));
  const int genericFlag = h.paramYZ, mode = h.validity;
  // On a foreign profile, flag 0 refuses at once. Otherwise validity 1 refuses, 2 asks the piece's
  // own list of profiles, and 0 passes only with flag 1. A validity outside 0..2 is refused by the
  // last line even on the piece's own profile.
  if (!same) {
    if (genericFlag == 0) return "ERR_PROF_NON_COMPATIBILE";
    if (mode == 1) return "ERR_PROF_NON_COMPATIBILE2";
    if (mode == 2) {
      // A piece is always valid on its own profile; the list names the others.
      for (const auto& p : piece.customProfiles)
        if (platform::EqualsNoCase(p.first, bar.series) && platform::EqualsNoCase(p.second, bar.code)) return nullptr;
      return "ERR_PROF_NON_COMPATIBILE2";
    }
    if (mode == 0 && genericFlag != 1) return "ERR_PROF_NON_COMPATIBILE2";
  }
  return mode > 2 || mode < 0 ? "ERR_PROF_NON_COMPATIBILE2" : nullptr;
}

const char* LoadErrorKey(int code) {
  static const char* keys[] = {"", "ERR_IMP_CARICARE_LDT", "ERR_FILE_NON_LEGGIBILE", "ERR_MEMORIA_INSUFFICIENTE",
                               "ERR_LINK_NON_RIPRISTINABILI", "ERR_CARICAMENTO_LAV", "ERR_PROFILO_NON_LEGGIBILE",
                               "ERR_CAMBIA_IN_MILLIMETRI", "ERR_LOADSAVE_BEFORE_COMPLDA", "ERR_VECCHI_LDT_GENERICI",
                               "ERR_IW_IH_RUOTATI"};
  // The codes index the table directly, so a new code needs both a new key and a higher bound
  // here; a code outside 1..10 falls back to the general load error.
  return code >= 1 && code <= 10 ? keys[code] : "ERR_IMP_CARICARE_LDT";
}

}  // namespace

bool IsSingleName(const std::string& name) {
  // Separators and the drive colon would lead to another folder, and an embedded null would cut
  // the name short where it is used as a C string. Dots within a name are allowed; only "." and
  // ".." as a whole are refused.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The success of the read is not passed on; callers judge by the bytes alone.
std::string ReadAll(const fs::path& file) {
  std::string bytes;
  platform::ReadFileBytes(file, bytes);
  return bytes;
}

// The only LDT file of the folder of `path` when the path does not exist; else the path.
std::string ResolveSingleLdtFile(const std::string& path) {
  if (FileExists(path)) return path;
  std::vector<std::string> names;
  const std::string folder = platform::GetFolder(path);
  if (ListFolderFiles(folder, "*.ldt", names) == 1 || names.size() == 1) return folder + names.front();
  return path;
}

// A machining whose LAV program did not parse or evaluate when the piece was read.
bool HasFailedLav(const QBar& piece) {
  // A cut with no LAV tokens counts as failed too, even without an error key.
  for (const QCut* c : piece.cuts)
    if (!c->lastErrorKey.empty() || c->Lav.tokens.empty()) return true;
  return false;
}

// Fills the folders from the configurator when it is loaded and a configuration is named, else
// from the runtime data, and writes them back there so that later steps see the same folders.
RouteFolders SetUpRouteFolders(CTornixRuntimeData& d, const std::string& configuration, bool temporary) {
  RouteFolders f;
  const auto& conf = d.Configurator;
  if (conf && conf->IsLoaded() && !configuration.empty()) {
    auto get = [&](const char* key, const std::string& c) {
      auto v = conf->GetConfigurationPath(key, c);
      std::string s = v ? *v : "";
      // A missing setting stays empty: with a backslash added it would become the root folder.
      if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
      return s;
    };
    f.work = get("ID_WORK", configuration);
    d.WorkFolders.WorkFolder = f.work;
    if (temporary) {
      // The temporary folder is changed only on request; without it the runtime data keeps the one
      // it had.
      d.WorkFolders.TmpFolder = f.work + "~TMP\\";
      DebugTrace("WorkDir: " + f.work);
      DebugTrace("TmpDir: " + d.WorkFolders.TmpFolder);
    }
    f.ldt = get("ID_LDT", configuration);
    f.lda = get("ID_LDA", configuration);
    f.dxf = get("ID_DXF", "GLOBAL");
    // The global DXF folder wins; the configuration's own is asked for only when there is none.
    if (f.dxf.empty()) f.dxf = get("ID_DXF", configuration);
    f.ldaVersion = bvtconf::ConfiguredLdaVersion(d);
    // A known version decides alone: 101 gives the old layout and 102 the new one, whatever the
    // machine says. Only without a version does the machine's special Z setting count.
    f.newLayout = f.ldaVersion > 0 ? f.ldaVersion >= 102 : d.MachineDescription.EnableSpecialZ != 0;
  } else {
    DebugTrace("conf.bLoaded == FALSE");
    f.work = d.WorkFolders.WorkFolder;
    f.ldt = d.WorkFolders.LdtFolder;
    f.dxf = d.WorkFolders.DxfFolder;
    f.lda = "c:\\";
  }
  d.WorkFolders.LdtFolder = f.ldt;
  d.WorkFolders.LdaFolder = f.lda;
  d.WorkFolders.DxfFolder = f.dxf;
  return f;
}

// Gathers the machine's and the program's switches for PrepareMachinings. Fields not set here,
// such as those for engraved texts and the special folder, keep their defaults until a caller
// fills them.
PrepSettings PrepSettingsOf(const CTornixRuntimeData& d, int ldaVersion, PrepRoute route) {
  const auto& md = d.MachineDescription;
  PrepSettings p;
  p.route = route;
  p.machineType = md.IdMachine;
  // A version of 0 or below means none was given, and the machine description's is used.
  p.ldaVersion = ldaVersion > 0 ? ldaVersion : md.LdaVersion;
  p.enableTwistXy = d.EnableTwistXy != 0;
  p.forceCAxis = md.EnableForceCAxis || d.ForceCAxis;
  p.giveErrorOnBadTool = d.GiveErrorOnBadTool != 0;
  p.separateGenericGroups = d.SeparateGenericPriorityGroups != 0;
  p.disableForcingZPath = d.DisableForcingLunestaZpath != 0;
  p.stopOnOutOfPiece = d.StopCompilationOnOutOfPiece;
  p.bladeName = md.CutModuleBladeName;
  p.l2ToolList = md.L2NotchingToolList;
  p.reverseQ = md.CutModuleReverseq != 0;
  p.q180Minus = md.CutModule180menoq != 0;
  return p;
}

// Appends the list's bars or pieces to the entries. On a bad record it returns false but leaves
// those already read in place, so a caller must not take a filled vector for success.
bool ReadCompileList(const std::string& listPath, bool barList, std::vector<lists::QBinEdtBar>& entries) {
  if (listPath.empty()) {
    DebugTrace("InputFileName Nullo");
    return false;
  }
  // Read whole first: the records are many small fields.
  std::string bytes;
  std::unique_ptr<platform::BinaryReader> in;
  if (platform::ReadFileBytes(ToDiskPath(listPath), bytes)) in = std::make_unique<platform::BinaryReader>(std::move(bytes));
  lists::DlwHeader h;
  if (!in || !lists::Read(*in, h)) {
    platform::Ui().MessageBox(Msg("ERR_OPENING_BTMP_FILE"), "", platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  // The header holds both counts; the one used has to match the kind of record that Read is told
  // to expect below.
  const int count = barList ? h.barCount : h.pieceCount;
  if (count <= 0) {
    platform::Ui().MessageBox(Msg(barList ? "ERR_READING_BAR" : "ERR_READING_PIECE"), "",
                              platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  // The count comes from the file: room for as many as a list of its size could hold at most.
  entries.reserve(entries.size() + std::min<size_t>(static_cast<size_t>(count), static_cast<size_t>(in->Size() / 64)));
  // The header's version goes to each record, since the reader needs it to know the layout.
  for (int i = 0; i < count; ++i) {
    lists::QBinEdtBar bar;
    // A record that cannot be read leaves the reader at an unknown place: what follows is lost.
    if (!bar.Read(barList, *in, h.Version())) {
      platform::Ui().MessageBox(Msg(barList ? "ERR_READING_BAR" : "ERR_READING_PIECE"), "",
                                platform::MB_OK | platform::MB_ICONWARNING);
      return false;
    }
    entries.push_back(std::move(bar));
  }
  return !entries.empty();
}

// Returns 1 when the output may be written to the path and 3 when the user cancelled. A path
// picked in the opening dialog is accepted without the question asked below.
int ChooseOutputFile(OutputChoice& c) {
  platform::FileChoice dialog{true, c.title, c.path, c.filter, c.extension};
  if (c.dialogFirst) {
    auto chosen = platform::Ui().ChooseFile(dialog);
    if (!chosen) return 3;
    c.path = *chosen;
    return 1;
  }
  // A newly chosen name goes through the same test, so picking another existing file asks again.
  while (FileExists(c.path)) {
    const std::string name = platform::GetFileName(c.path);
    const size_t dot = name.rfind('.');
    // The name is split at its last dot for the message: "job.12.cms" gives "job.12" and ".cms".
    // Without a dot, substr takes the whole name and the second part is empty.
    const std::string text = platform::Format(Msg("IDS_FILE_SOVRASCRIVI").c_str(), name.substr(0, dot).c_str(),
                                              dot == std::string::npos ? "" : name.substr(dot).c_str());
    const int answer = platform::Ui().MessageBox(
        text, c.askTitle, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) {
      // A folder of that name is no file to replace: creating the file will fail and say so.
      std::error_code ec;
      if (!fs::is_directory(ToDiskPath(c.path), ec)) fs::remove(ToDiskPath(c.path), ec);
      // Leaves the loop without looking at the path again; if the file could not be removed, the
      // test would ask the same question forever.
      break;
    }
    // Only No leads to the dialog; Cancel or a closed box ends the choice.
    if (answer != platform::IDNO) return 3;
    dialog.initialPath = c.path;
    auto chosen = platform::Ui().ChooseFile(dialog);
    if (!chosen) return 3;
    c.path = *chosen;
  }
  return 1;
}

LdaInfo CurrentLdaInfo() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%d/%m/%Y %H:%M:%S", &tm);
  const char* user = std::getenv("USER");
  // The buffer starts zeroed and its last byte is withheld from the call, so a host name that is
  // cut off still ends in a null.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return LdaInfo{date, user ? user : "", host, false};
}

// Copies a list bar into its record, lengths in thousandths. Angles and quantity are narrowed to
// 16 bits, so EntryValuesError should have accepted the bar first; the quantity is a separate
// argument and is the caller's to keep in range.
void FillBarRecord(LdaBar& record, const lists::QBinEdtBar& bar, int quantity) {
  record.serie = bar.series;
  record.code = bar.code;
  record.color = bar.colour;
  record.len = Micro(bar.length);
  record.dx = static_cast<int16_t>(bar.rightAngle);
  record.sx = static_cast<int16_t>(bar.leftAngle);
  record.rep = static_cast<int16_t>(quantity);
  record.name = bar.name;
  record.tipoTaglio = static_cast<uint8_t>(bar.cutType);
  // A height of -1 means that the real value counts: 12.5 becomes 12500. Another value is copied
  // unconverted.
  record.altezzaPezzo = bar.pieceHeight == -1 ? TruncToInt32(bar.pieceHeightReal * 1000) : bar.pieceHeight;
  record.text213 = bar.programText;
  for (int k = 0; k < 4; ++k) record.values[k] = bar.values[k];
  record.orientation = bar.orientation;
}

// Tries the profile file named by the bar, then the standard one, "<series>\<code>.DXF" in the DXF
// folder. Returns an empty text on success; on failure the bar and the record are left as they
// were.
std::string LoadEntryProfile(QBar& piece, lists::QBinEdtBar& bar, const std::string& dxfFolder, LdaBar& record) {
  const std::string standard = dxfFolder + bar.series.substr(0, 20) + "\\" + bar.code.substr(0, 20) + ".DXF";
  QProfileBase* profile = nullptr;
  std::string used;
  if (!bar.profileFile.empty() && FileExists(bar.profileFile)) {
    profile = ldt::Profiles().FromDxf(&piece, ToDiskPath(bar.profileFile).string());
    used = bar.profileFile;
  }
  // Reached also when the bar's own file exists but gave no profile, so a bad file there does not
  // yet fail the entry.
  if (!profile && FileExists(standard)) {
    profile = ldt::Profiles().FromDxf(&piece, ToDiskPath(standard).string());
    used = standard;
  }
  if (!profile)
    return platform::Format("%s %s %s\n%s: %s", Msg("ERR_PROF_NOT_FOUND").c_str(), bar.series.c_str(),
                            bar.code.c_str(), Msg("IDS_PEZZO").c_str(), bar.name.c_str());
  // The bar now names the file really used, which may differ from the one it came with.
  bar.profileFile = used.substr(0, 260);
  piece.SetProfile(profile);
  // Height is the profile's extent in y and width its extent in z; the record's H and W limits
  // follow the same pairing.
  piece.height = profile->ymax - profile->ymin;
  piece.width = profile->zmax - profile->zmin;
  record.minW = Micro(profile->zmin);
  record.maxW = Micro(profile->zmax);
  record.minH = Micro(profile->ymin);
  record.maxH = Micro(profile->ymax);
  record.alphaPro = static_cast<float>(profile->rotationValue);
  record.gMirror = static_cast<uint8_t>(profile->mirrored);
  return {};
}

namespace {
std::string EntryError(const char* key, const std::string& owner, const lists::QBinListLDT& e) {
  return platform::Format("%s\n%s\nLDT: %s\n", Msg(key).c_str(), owner.c_str(), e.name.c_str());
}
}  // namespace

// Finds the entry's file without reading it. The error key and the trace text travel in the
// result, and UseFoundLdt turns them into the message and the log line.
FoundLdt LocateLdt(const std::string& listPath, const std::string& ldtFolder, bool besideListFirst,
                   const lists::QBinListLDT& e, const std::string& series) {
  FoundLdt f;
  const std::string name = e.name.substr(0, lists::QBinListLDT::kNameWidth);
  // The list names a piece file of the LDT folders, never a path out of them.
  if (!IsSingleName(name)) {
    f.errorKey = "IDS_NOME_LDT_NON_VALIDO";
    return f;
  }
  std::string path = platform::GetFolder(listPath) + name + ".ldt";
  if (besideListFirst && FileExists(path)) {
    f.trace = "Trovato " + path;
  } else {
    std::string found;
    // The ZUD flag matters only for this search; the look beside the list is always for ".ldt".
    if (!FindFileInTree(ldtFolder, name + (e.zud ? ".ZUD" : ".LDT"), found, true, series.substr(0, 20))) {
      f.errorKey = "ERR_IMP_CARICARE_LDT";
      return f;
    }
    path = found.substr(0, 256);
  }
  f.path = ResolveSingleLdtFile(path);
  return f;
}

void ReadLocatedLdt(FoundLdt& f) {
  // A failed search has no path to read; its key goes on unchanged.
  if (f.errorKey) return;
  f.bytes = ReadAll(ToDiskPath(f.path));
  f.packed = StartsWithZip(f.bytes);
}

FoundLdt FindEntryLdt(const std::string& listPath, const std::string& ldtFolder, bool besideListFirst,
                      const lists::QBinListLDT& e, const std::string& series) {
  FoundLdt f = LocateLdt(listPath, ldtFolder, besideListFirst, e, series);
  ReadLocatedLdt(f);
  return f;
}

// Takes the result of the search over into the load. Afterwards `found` names the file that was
// located, while `path` and `bytes` belong to the piece file to load, which differs for a package.
std::string UseFoundLdt(FoundLdt f, LdtEntryLoad& load, const lists::QBinListLDT& e, const std::string& owner) {
  if (!f.trace.empty()) DebugTrace(f.trace);
  if (f.errorKey) return EntryError(f.errorKey, owner, e);
  load.found = load.path = std::move(f.path);
  load.bytes = std::move(f.bytes);
  load.packed = f.packed;
  if (load.packed) {
    // An LDT package: its piece file, extracted into the temporary folder, is the one loaded.
    const std::string extracted = ExtractPackedLdt(ToDiskPath(load.path).string(), ToDiskPath(load.tmpFolder).string());
    if (extracted.empty()) return EntryError("ERR_IMP_CARICARE_LDT", owner, e);
    load.path = extracted;
    // The bytes must be replaced along with the path, or the loader would be given the package's
    // content under the piece file's name.
    load.bytes = ReadAll(extracted);
  }
  return {};
}

std::string LocateEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                           const std::string& owner) {
  return UseFoundLdt(FindEntryLdt(load.listPath, load.ldtFolder, load.besideListFirst, e, bar.series), load, e, owner);
}

// Loads the piece from the bytes already in memory and leaves the outcome in load.code and
// load.info. It judges nothing itself, so CheckEntryLdt has to follow before the piece is used.
void ReadEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& e, QBar& piece, ToolArray& tools, bool applyEffects) {
  ldt::LdtArchive archive{load.path, load.bytes, nullptr};
  QBar* bp = &piece;
  load.code = 1;  // a piece file the reader throws on is one it could not load
  try {
    load.code = ldt::LoadLDT(archive, &load.header, &bp, tools, 0, 0, {}, 0, &load.info);
  } catch (const std::exception& ex) {
    DebugTrace(std::string("LoadLDT: ") + ex.what());
  }
  // With applyEffects false the effects stay in load.info, where the caller can still apply them.
  if (applyEffects) ldt::ApplyLoadEffects(load.info.effects);
  // Set after the load, so the list entry's mirror has the last word over whatever the loader left
  // there.
  piece.symmetryMirror = static_cast<int16_t>(e.mirror);
}

std::string CheckEntryLdt(const LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                          const std::string& owner, const QBar& piece) {
  // The code is tested first because the header and the piece mean little after a failed load.
  if (load.code != 0) return EntryError(LoadErrorKey(load.code), owner, e);
  // Machinings the reader had to leave out (their LAV did not compile) would be missing.
  const ldt::LdtLoadInfo& info = load.info;
  if (!info.failedLav.empty() || !info.skippedLav.empty() || info.droppedCuts > 0 || HasFailedLav(piece)) {
    // Failed programs are named before skipped ones. Both texts can be empty, when only the
    // dropped count or the piece's own cuts gave the failure away.
    std::string lav = info.failedLav.empty() ? info.skippedLav : info.failedLav;
    if (!lav.empty() && lav.back() == '\n') lav.pop_back();
    return platform::Format("%s: %s\n%s\nLDT: %s\n", Msg("ERR_CARICAMENTO_LAV").c_str(), lav.c_str(), owner.c_str(),
                            e.name.c_str());
  }
  if (piece.cuts.empty() || !piece.profile) return EntryError("ERR_IMP_CARICARE_LDT", owner, e);
  if (const char* key = ProfileMismatch(load.header, piece, bar)) return EntryError(key, owner, e);
  // The length is cut to whole millimetres: a piece of 499.9 counts as 499 and fails a minimum of
  // 500, while 1000.9 passes a maximum of 1000. A limit of 0 or less does not apply.
  const long len = TruncToInt32(piece.length);
  const ldt::LdtHeader& h = load.header;
  if ((h.minLength > 0 && h.minLength > len) || (h.maxLength > 0 && h.maxLength < len))
    return EntryError("ERR_LUNGH_NON_COMPATIBILE", owner, e);
  return {};
}

// The first entry fixes the configuration for the bar and later ones must agree. Starting from -1,
// configuration 2 is stored with posDrill 1; a following 0 then returns false and changes nothing.
bool MatchBarSpindle(int& barConfiguration, int configuration, LdaBar& record) {
  if (barConfiguration < 0) {
    barConfiguration = configuration;
    record.posDrill = configuration == 0 ? 0 : 1;
  }
  return barConfiguration == configuration;
}

// The end angles are taken over as they are, whereas StartListPiece divides a list piece's by
// 1000. The order is first left, first right, second left, second right.
void SetBarEnds(QBar& piece, const lists::QBinEdtBar& bar) {
  piece.endAngle1 = bar.ang1Sx;
  piece.endAngle2 = bar.ang1Dx;
  piece.endAngle3 = bar.ang2Sx;
  piece.endAngle4 = bar.ang2Dx;
}

// Prepares the piece for one piece of a bar and starts its output record.
PieceOut StartListPiece(QBar& piece, const lists::QBinListPieces& p) {
  piece.length = p.length;
  // The list holds these angles in thousandths, so 45000 becomes 45; the record below keeps the
  // undivided values.
  piece.endAngle1 = p.ang1Sx / 1000.0;
  piece.endAngle2 = p.ang1Dx / 1000.0;
  piece.endAngle3 = p.ang2Sx / 1000.0;
  piece.endAngle4 = p.ang2Dx / 1000.0;
  PieceOut out;
  LdaPiece& r = out.record;
  r.name = p.name;
  // The fourth text has a field of its own; only the first three go into the record's array.
  r.text4 = p.texts[3];
  r.info = p.info;
  for (int k = 0; k < 3; ++k) r.texts[k] = p.texts[k];
  r.len = Micro(p.length);
  r.ang1Dx = p.ang1Dx, r.ang1Sx = p.ang1Sx, r.ang2Dx = p.ang2Dx, r.ang2Sx = p.ang2Sx;
  r.rightCorrection = p.rightCorrection, r.leftCorrection = p.leftCorrection;
  r.further[0] = p.further[0], r.further[1] = p.further[1];
  return out;
}

namespace {
// Millimetres the records hold in thousandths.
bool FitsMicro(double mm) { return std::isfinite(mm) && std::fabs(mm * 1000.0) <= 2147483647.0; }
bool FitsInt16(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
}  // namespace

std::string PieceLengthError(const lists::QBinEdtBar& bar, const lists::QBinListPieces& p) {
  // The range test comes first so that a NaN or infinite length is reported as out of limits, not
  // as a zero length. The largest length that fits is 2147483.647 mm.
  const char* key = !FitsMicro(p.length) ? "ERR_VALORE_FUORI_LIMITI" : p.length > 0 ? nullptr : "ERR_PIECE_LENGTH_ZERO";
  if (!key) return {};
  return platform::Format("%s\n%s: %s,%s: %s\n", Msg(key).c_str(), Msg("IDS_BARRA").c_str(),
                          bar.name.c_str(), Msg("IDS_PEZZO").c_str(), p.name.c_str());
}

// Tests the values that FillBarRecord narrows or scales: a quantity of 40000, for example, does
// not fit in 16 bits. An empty text means the bar may be used.
std::string EntryValuesError(const lists::QBinEdtBar& bar, bool barList) {
  const char* key = nullptr;
  // The real height is tested only when the -1 marker makes FillBarRecord use it.
  if (!FitsMicro(bar.length) || !FitsInt16(bar.rightAngle) || !FitsInt16(bar.leftAngle) ||
      !FitsInt16(bar.quantity) || (bar.pieceHeight == -1 && !FitsMicro(bar.pieceHeightReal)))
    key = "ERR_VALORE_FUORI_LIMITI";
  else if (!barList && !(std::isfinite(bar.ang1Sx) && std::isfinite(bar.ang1Dx) && std::isfinite(bar.ang2Sx) &&
                         std::isfinite(bar.ang2Dx)))
    key = "ERR_VALORE_FUORI_LIMITI";
  else if (bar.length <= 0)
    key = barList ? "ERR_BAR_LENGTH_ZERO" : "ERR_PIECE_LENGTH_ZERO";
  if (!key) return {};
  if (barList) return platform::Format("%s: %s \n%s\n", Msg(key).c_str(), Msg("IDS_BARRA").c_str(), bar.name.c_str());
  return platform::Format("%s\n%s: %s \n", Msg(key).c_str(), Msg("IDS_PEZZO").c_str(), bar.name.c_str());
}

std::string LoadEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                         const std::string& owner, QBar& piece, ToolArray& tools) {
  // When locating fails, the piece and the tools have not been touched yet.
  std::string error = LocateEntryLdt(load, e, bar, owner);
  if (!error.empty()) return error;
  return ReadAndCheckEntryLdt(load, e, bar, owner, piece, tools);
}

// The second half of LoadEntryLdt, for a caller that has located the file itself; load.path and
// load.bytes must be filled by then.
std::string ReadAndCheckEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& e, const lists::QBinEdtBar& bar,
                                 const std::string& owner, QBar& piece, ToolArray& tools, bool applyEffects) {
  ReadEntryLdt(load, e, piece, tools, applyEffects);
  return CheckEntryLdt(load, e, bar, owner, piece);
}

}  // namespace compiler
