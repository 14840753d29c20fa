/*
 * Builds a lot in memory from a piece-list INI or from a folder of DLW files, then saves it, and
 * after it the archives its pieces refer to. Both ways read the folder settings first, because
 * archive and drawing paths depend on them, and both get their profiles through one find-or-create
 * helper. Lots, job orders, pieces and machinings are held by unique_ptr, while the links between
 * them are plain pointers, so an owner has to stay alive as long as anything points to it. Nothing
 * is written to disk until the whole input has been gone through.
 */
#include "tools/ldt2kpx/import_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/app_log.h"
#include "core/messages.h"
#include "libs/lottara/lot_helpers.h"
#include "libs/lottara/lot_model.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "tools/ldt2kpx/dlw_records.h"

namespace ldt2kpx {

namespace fs = std::filesystem;
using lottara::MLotto;

namespace {

constexpr const char* kCaption = "LDT2KPX";
// The lot program's lots are read and written in this schema unless a new lot overwrites a file.
constexpr int kLotVersion = 12;
// The importer's record holds at most this many variables of a machining.
constexpr int kMaxVariables = 10;

void Say(std::string_view text, unsigned style = platform::MB_OK) {
  platform::Ui().MessageBox(text, kCaption, style);
}

// A text key of the piece-list INI, cut to its field of the piece record (room for the end mark).
std::string ReadField(const std::string& ini, const std::string& section, const char* key, size_t field) {
  // A value that fills the field or exceeds it loses its tail: with a field of 40, texts of up to
  // 39 characters stay whole and longer ones end at 39.
  std::string value = platform::IniReadString(ini, section, key, "");
  if (value.size() >= field) value.resize(field - 1);
  return value;
}

// Negative numbers become 0, so callers can use the result as a loop limit without testing the
// sign.
int ReadCount(const std::string& ini, const std::string& section, const char* key, int def) {
  return std::max(0, platform::IniReadInt(ini, section, key, def));
}

double ReadReal(const std::string& ini, const std::string& section, const char* key, double def) {
  // A missing key gives the default at once. For a key that is there, the default goes along to
  // the parser as its fallback.
  if (!platform::IniHasKey(ini, section, key)) return def;
  return platform::ParseIniReal(platform::IniReadString(ini, section, key, ""), def);
}

// The highest k of the "PEZZO_k" and "LDT_k" sections: a count beyond the sections the file
// holds would only make empty pieces.
int HighestPieceSection(const std::string& ini) {
  // Stays 0 when no section fits, and the numbered import then has no pieces to make.
  int highest = 0;
  for (const std::string& name : platform::IniSectionNames(ini)) {
    const std::string upper = platform::ToUpper(name);
    for (std::string_view prefix : {"PEZZO_", "LDT_"}) {
      if (upper.rfind(prefix, 0) != 0) continue;
      const std::string_view digits = std::string_view(upper).substr(prefix.size());
      // The whole rest of the name must be digits, so "PEZZO_12" counts as 12 while "PEZZO_" and
      // "PEZZO_1A" are passed over. Nine digits give at most 999999999, which still fits an int.
      if (digits.empty() || digits.size() > 9 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      highest = std::max(highest, static_cast<int>(platform::ParseLongPrefix(digits)));
    }
  }
  return highest;
}

// The first archive profile of that code and series (without regard to case), made when missing.
lottara::MProfilo* ProfileOf(lottara::MListaProfili& profiles, const std::string& code, const std::string& series) {
  // The list owns the profile and the caller gets a plain pointer. It stays valid when the vector
  // grows, because only the unique_ptrs move, not the profiles themselves.
  for (const auto& p : profiles.profiles)
    if (platform::EqualsNoCase(p->code, code) && platform::EqualsNoCase(p->series, series)) return p.get();
  auto made = std::make_unique<lottara::MProfilo>();
  made->code = code, made->series = series, made->counterShape = 0.0;
  profiles.profiles.push_back(std::move(made));
  profiles.changed = true;
  return profiles.profiles.back().get();
}

// A job order of the lot with one structure numbered from the lot's counter.
lottara::MStruttura* AddJobOrderWithStructure(MLotto& lot, const std::string& machine) {
  // Code and description are copied from the lot here, so the lot must have them before this call.
  auto job = std::make_unique<lottara::MCommessa>(&lot);
  job->code = lot.code, job->description = lot.description, job->machine = machine;
  auto structure = std::make_unique<lottara::MStruttura>(job.get());
  structure->label = lot.code, structure->description = lot.description;
  // The counter is raised before use: a new lot starts it at -1, which makes its first structure
  // number 0.
  structure->number = ++lot.structureCounter;
  lottara::MStruttura* s = structure.get();
  job->structures.push_back(std::move(structure));
  lot.jobOrders.push_back(std::move(job));
  return s;
}

// Only the first "%s" is filled in. A text without one comes back unchanged, as happens when a
// message key stands in for its text.
std::string ReplaceFirstS(std::string text, std::string_view arg) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

// The archive path of a file of the profile folder.
std::string ArchivePath(const std::string& folder, const char* name) {
  return lottara::AddTrailingBackslash(folder) + name;
}

// Loads an archive; false when a file is there but cannot be read (it must not be replaced).
bool LoadArchive(lottara::MListaPersistente& list, const std::string& path) {
  // A missing file counts as success, so the first run can create the archive. The caller keeps
  // the result until saving time.
  if (list.LoadFromFile(path)) return true;
  return !lottara::IsExistingFile(path);
}

}  // namespace

int LibraryFileVersion(const std::string& path) {
  std::string bytes;
  if (path.empty() || !platform::ReadFileBytes(platform::ToHostPath(path), bytes)) return -1;
  // The fixed file version block starts with its signature 0xFEEF04BD.
  static const std::string kSignature("\xBD\x04\xEF\xFE", 4);
  const size_t at = bytes.find(kSignature);
  // The two version words lie 8 and 12 bytes after the signature, so 16 bytes must be there before
  // they are read.
  if (at == std::string::npos || bytes.size() - at < 16) return -1;
  auto u32 = [&](size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + off + i]);
    return v;
  };
  const uint32_t ms = u32(8), ls = u32(12);
  return static_cast<int>((ms >> 16) * 10000 + (ms & 0xFFFF) * 100 + (ls >> 16));
}

std::string IniPathOfCommandLine(const std::string& commandLine) {
  // The position found in the lowered copy is used on the original text, which works as long as
  // lowering keeps the length. In "//file:C:\a.ini" the switch is found at 1, and the path starts
  // at 1 + 6 = 7.
  const size_t at = platform::ToLower(commandLine).find("/file:");
  if (at == std::string::npos) return {};
  std::string path = commandLine.substr(at + 6);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!path.empty() && blank(path.front())) path.erase(path.begin());
  while (!path.empty() && blank(path.back())) path.pop_back();
  // One pair of quotes is removed, and only when both ends have one. The length test keeps a lone
  // quote from being taken for both ends. Blanks inside the quotes stay.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  return path;
}

std::string MImportaLista::Msg(const char* key) const {
  return translator_ ? translator_->Message(key) : std::string(key);
}

// Has to run before an archive path or a drawing path is built. ConvertDlwFile relies on its
// caller for this, while the two import entry points call it themselves.
void MImportaLista::ReadFolders() {
  profileFolder_ = platform::IniReadString(kTakIni, "Directories", "Profili", "C:\\Tak\\Profili\\").substr(0, 259);
  dxfFolder_ = platform::IniReadString(kTakIni, "Directories", "DXF", "C:\\ORBELT\\CAM\\DXF\\Profili\\").substr(0, 259);
}

int MImportaLista::ImportFromIni(const std::string& ini) {
  // 1. The archives are written in our library's format: refuse when it is newer than the lot
  // program's, which could then not read them.
  const int takVersion = LibraryFileVersion(kTakLibrary);
  const int ownVersion = lottara::LibraryVersion();
  // Dividing by 100 leaves the build number out of the comparison: 30215 against 30201 is 302
  // against 302 and passes, 30215 against 30199 is 302 against 301 and stops. A library whose
  // version cannot be read gives -1 and does not block the import.
  if (takVersion >= 0 && ownVersion / 100 > takVersion / 100) {
    Say("Please upgrade TAK");
    return 0;
  }
  // 2. Header.
  const std::string head = "LDT2KPX";
  // A positive NUM_PEZZI selects the numbered sections, limited to the highest one present: 5
  // announced with sections up to 3 gives 3 rounds. Zero, a negative number or a missing key means
  // one piece in the plain sections "PEZZO" and "LDT".
  int count = ReadCount(ini, head, "NUM_PEZZI", 0);
  const bool numbered = count > 0;
  if (numbered) count = std::min(count, HighestPieceSection(ini));
  if (!numbered) count = 1;
  const std::string machineName = platform::IniReadString(ini, head, "MACHINE", "");
  // Mode 0 starts a new lot and any other mode opens the existing one. Mode 2 adds machinings to
  // pieces already there, the remaining modes append new pieces. A negative entry is read as 0.
  const int mode = ReadCount(ini, head, "MODO", 0);
  const std::string kpx = platform::IniReadString(ini, head, "KPX", "");

  // 3. The lot.
  auto lot = std::make_unique<MLotto>();
  if (mode == 0) {
    lot->code = lottara::ExtractFileTitle(kpx);
    lot->date = lottara::GetLocalDateText();
    lot->description = "KPX build from Tornix";
    lot->structureCounter = -1;
    DebugOutput("Creato nuovo lotto in memoria");
  } else {
    if (!lottara::IsExistingFile(kpx)) {
      DebugOutput("Errore: lotto non esistente!");
      Say("Errore: lotto non esistente!");
      return 0;
    }
    auto loaded = MLotto::LoadFromFile(kpx);
    if (!loaded) {
      Say(ReplaceFirstS(Msg("ID_ERR_OPEN_INPUT_FILE"), kpx), platform::MB_OK | platform::MB_ICONEXCLAMATION);
      return 0;
    }
    // The loaded lot is destroyed at the end of this block, so the later steps work on lot alone
    // and must not keep pointers into loaded.
    lot->Add(loaded.get());
    DebugOutput("Lotto caricato!");
  }

  // 4. Folders and the profile archive, in the format of our library's version.
  ReadFolders();
  lottara::MListaProfili profiles(ownVersion);
  const std::string profilePath = ArchivePath(profileFolder_, "JPROFIL.PRF");
  // Remembered until step 8, so that an archive that could not be read is not overwritten with the
  // few profiles of this run.
  const bool profilesWritable = LoadArchive(profiles, profilePath);

  // 5. Target structure.
  lottara::MStruttura* target = nullptr;
  if (mode != 0) {
    // Both levels are tested before front() and back() are called, which would be undefined on an
    // empty vector.
    if (lot->jobOrders.empty()) {
      Say(Msg("IDS_LOTTO_VUOTO"));
      return 0;
    }
    if (lot->jobOrders.front()->structures.empty()) {
      Say(Msg("IDS_LOTTO_VUOTO"));
      return 0;
    }
    // New pieces join the last structure of the first job order.
    target = lot->jobOrders.front()->structures.back().get();
    if (!lot->pieces.empty()) DebugOutput("Il lotto contiene pezzi!");
  } else {
    target = AddJobOrderWithStructure(*lot, machineName);
  }

  // 6. The pieces.
  for (int k = 1; k <= count; ++k) {
    // Piece and machining sections are paired by number, counted from 1: "PEZZO_3" goes with
    // "LDT_3".
    const std::string piece = numbered ? platform::Format("PEZZO_%d", k) : std::string("PEZZO");
    const std::string ldt = numbered ? platform::Format("LDT_%d", k) : std::string("LDT");
    const std::string id = ReadField(ini, piece, "ID", 40);
    std::string name = ReadField(ini, ldt, "NOME", 260);
    lottara::MPezzo* owner = nullptr;
    if (mode == 2) {
      DebugOutput("Cerco il pezzo indicato nel lotto!");
      // The first piece with the same ID is taken, and case matters here.
      for (const auto& p : lot->pieces) {
        DebugOutput("Scansione pezzi!");
        if (p->id == id) {
          DebugOutput("Trovato pezzo con ID coincidente!");
          owner = p.get();
          break;
        }
      }
      if (!owner) {
        DebugOutput("Errore: pezzo non trovato in commessa!");
        Say("Errore: pezzo non trovato in commessa!");
        // Leaving here also drops what earlier rounds added, since the lot has not been saved yet.
        return 0;
      }
      lottara::MListaLavorazioni own;
      lottara::MListaLavorazioni(*lot).GetListaLavorazioniDiPezzo(owner, &own);
      // Machinings keep the file title of their name: "D:\Lav\F01.LAV" is there as "F01".
      const std::string title = lottara::ExtractFileTitle(name);
      // Both forms are compared, as the stored name may be the full text or just the title. An
      // empty name never counts as present.
      const bool present = !name.empty() && std::any_of(own.items.begin(), own.items.end(), [&](const auto* m) {
        return m->name == name || m->name == title;
      });
      // Say what happened: the machining was there already, or it is added below.
      Say(present ? "Lavorazione gi\xE0 presente nel pezzo in commessa!" : "Lavorazione aggiunta a pezzo in commessa!");
      // An empty name makes the shared part below skip this round, so running the same INI again
      // does not add the machining twice.
      if (present) name.clear();
      DebugOutput("Pezzo trovato in commessa");
    } else {
      DebugOutput("Aggiungo il pezzo alla commessa ");
      auto p = std::make_unique<lottara::MPezzo>(target);
      // Series and code are raised to upper case before they are used for the profile lookup and
      // the drawing path, so all three agree.
      p->series = platform::ToUpper(ReadField(ini, piece, "SERIE", 20));
      p->code = platform::ToUpper(ReadField(ini, piece, "CODICE", 20));
      p->quantity = ReadCount(ini, piece, "QUANTITA", 1);
      p->id = id;
      p->length = ReadReal(ini, piece, "LUNGHEZZA", 1000.0);
      p->info[0] = ReadField(ini, piece, "INFO", 64);
      p->barCode = ReadField(ini, piece, "BARCODE", 40);
      p->angleTSX = ReadReal(ini, piece, "AngoloTSX", 90.0);
      p->angleTDX = ReadReal(ini, piece, "AngoloTDX", 90.0);
      p->angleBSX = ReadReal(ini, piece, "AngoloBSX", 90.0);
      p->angleBDX = ReadReal(ini, piece, "AngoloBDX", 90.0);
      // A negative T angle is turned by half a circle once: -45 becomes 135. The B angles are
      // taken as they are.
      if (p->angleTDX < 0) p->angleTDX += 180;
      if (p->angleTSX < 0) p->angleTSX += 180;
      p->view = 0;
      // The plain pointer is taken before the move. The piece stays at its address when its
      // ownership passes to the lot, so owner can still be used below.
      owner = p.get();
      lot->pieces.push_back(std::move(p));
      // A piece without a code stays in the lot but gets no profile, since there would be nothing
      // to look it up by.
      if (!owner->code.empty()) {
        lottara::MProfilo* profile = ProfileOf(profiles, owner->code, owner->series);
        profile->drawingFile = dxfFolder_ + "\\" + owner->series + "\\" + owner->code + ".DXF";
      }
      DebugOutput("Pezzo aggiunto alla commessa");
    }
    // A piece needs no machining: without a name the round ends here and the piece, if one was
    // added, remains.
    if (name.empty()) continue;
    DebugOutput("Creo la lavorazione");
    auto m = std::make_unique<lottara::MLavorazione>();
    m->piece = owner;
    m->name = lottara::ExtractFileTitle(name);
    // Variable keys count from 0, unlike the sections. NUM_VAR=14 is cut to 10, which reads VAR0
    // to VAR9.
    const int vars = std::min(ReadCount(ini, ldt, "NUM_VAR", 0), kMaxVariables);
    // The kind follows from the variables: 2 when there is at least one, 1 when there is none.
    m->kind = vars > 0 ? 2 : 1;
    for (int j = 0; j < vars; ++j) {
      const std::string varName = ReadField(ini, ldt, platform::Format("VAR%d_NAME", j).c_str(), 40);
      const double value = ReadReal(ini, ldt, platform::Format("VAR%d_VALUE", j).c_str(), 0.0);
      // The number is stored as text with six decimals, so 12.5 is kept as "12.500000".
      m->variables.push_back(std::make_unique<lottara::MVariabile>(varName, platform::FormatFixed(value, 6), 0));
      DebugOutput("Variabile aggiunta alla lista variabili");
    }
    lot->machinings.push_back(std::move(m));
    DebugOutput("Lavorazione aggiunta alla lista lavorazioni");
  }

  // 7. Save the lot.
  bool written = false;
  // Only a new lot that meets an existing file asks first. The other modes loaded that very file
  // and write it back without a question. Cancel leaves both the lot file and the profile archive
  // untouched.
  if (mode == 0 && lottara::IsExistingFile(kpx)) {
    if (platform::Ui().MessageBox("Overwrite KPX file?", kCaption, platform::MB_OKCANCEL) != platform::IDOK) return 0;
    written = lot->SaveToFile(kpx);
  } else {
    written = lot->SaveToFile(kpx, kLotVersion);
  }
  if (!written) {
    DebugOutput("Errore scrittura KPX");
    Say("Errore scrittura KPX");
    return 0;
  }
  DebugOutput("Lotto salvato!");
  // 8. The profile archive, changed or not (an unreadable one is left as it is).
  if (!profilesWritable || !profiles.SaveToFile(profilePath, kLotVersion)) Say(Msg("ID_ERR_SALVA_PROFILI"));
  return 1;
}

bool MImportaLista::ConvertDlwFile(const std::string& path, MLotto* lot, lottara::MListaProfili* profiles,
                                   lottara::MListaColori* colours) {
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes)) {
    Say(ReplaceFirstS(Msg("ID_ERR_OPEN_INPUT_FILE"), path), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  // Parsing goes into a local list, so the lot and the archives are not touched until the whole
  // file has proved readable.
  DlwList list;
  // A file that ends early or claims more records than it holds adds nothing.
  if (!ParseDlwList(bytes, list)) {
    Say(ReplaceFirstS(Msg("ID_ERR_DLW_DAMAGED"), path), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  // These must be set before the job order is added, which copies code and description and takes
  // its structure number from the counter.
  lot->code = lot->description = list.name;
  lot->date = list.date;
  lot->structureCounter = -1;
  lottara::MStruttura* structure = AddJobOrderWithStructure(*lot, machine);
  for (const DlwPiece& d : list.pieces) {
    auto p = std::make_unique<lottara::MPezzo>(structure);
    p->series = platform::ToUpper(d.series);
    p->code = platform::ToUpper(d.code);
    p->drawingFile = dxfFolder_ + p->series + "\\" + p->code + ".DXF";
    p->id = d.id;
    p->quantity = d.quantity, p->length = d.length;
    p->angleTSX = d.angleTSX, p->angleTDX = d.angleTDX, p->angleBSX = d.angleBSX, p->angleBDX = d.angleBDX;
    p->barCode = d.barCode;
    p->info[0] = d.info1, p->info[1] = d.info2, p->info[2] = d.info3, p->info[3] = d.info4;
    p->view = 0;
    lottara::MColore outer, inner;
    outer.texts[0] = outer.texts[2] = inner.texts[0] = inner.texts[2] = d.colour;
    if (!p->code.empty()) {
      lottara::MProfilo* profile = ProfileOf(*profiles, p->code, p->series);
      profile->leftWedge = profile->rightWedge = profile->width = 0.0;
      profile->drawingFile = dxfFolder_ + "\\" + p->series + "\\" + p->code + ".DXF";
      profile->multiBar = 1;
    }
    // An empty text and "?" both stand for no colour: the piece keeps its default colours and the
    // archive gets no entry.
    if (!d.colour.empty() && d.colour != "?") {
      // Outer and inner colour go through the same steps one after the other, so the second search
      // already sees an entry the first one added.
      for (const auto& pair : {std::pair{&outer, &p->outerColour}, std::pair{&inner, &p->innerColour}}) {
        lottara::MColore* colour = pair.first;
        lottara::MColore* into = pair.second;
        const bool known = std::any_of(colours->colours.begin(), colours->colours.end(),
                                       [&](const auto& c) { return c->IsEqual(colour); });
        if (!known) {
          // The archive needs an object of its own, as outer and inner are locals that end with
          // this round.
          auto copy = std::make_unique<lottara::MColore>();
          copy->Clone(colour);
          colours->colours.push_back(std::move(copy));
          colours->changed = true;
        }
        into->Clone(colour);
      }
    }
    lottara::MPezzo* piece = p.get();
    lot->pieces.push_back(std::move(p));
    for (const DlwMachining& dm : d.machinings) {
      auto m = std::make_unique<lottara::MLavorazione>();
      m->piece = piece, m->name = dm.name, m->kind = dm.kind;
      for (const DlwVariable& v : dm.variables) {
        // For "(D)" a minus sign is put in front of the text, so "12" is stored as "-12". The
        // other values pass unchanged.
        const bool depth = v.name == "(D)";
        m->variables.push_back(std::make_unique<lottara::MVariabile>(v.name, depth ? "-" + v.value : v.value, v.type));
      }
      lot->machinings.push_back(std::move(m));
    }
  }
  return true;
}

void MImportaLista::ConvertDlwFolder(const std::string& inFolder, const std::string& outFolder) {
  ReadFolders();
  lottara::MListaProfili profiles;
  lottara::MListaColori colours;
  const std::string profilePath = ArchivePath(profileFolder_, "JPROFIL.PRF");
  const std::string colourPath = ArchivePath(profileFolder_, "JCOLOR.CLR");
  const bool profilesWritable = LoadArchive(profiles, profilePath);
  const bool coloursWritable = LoadArchive(colours, colourPath);

  // The DLW files of the folder (names matched without regard to case, in name order).
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception. No names are collected then, and the function ends below without saving.
  for (const auto& entry : fs::directory_iterator(platform::ToHostPath(inFolder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (platform::EqualsNoCase(platform::GetExtension(name), ".DLW")) names.push_back(name);
  }
  // Directory order is not defined, so sorting makes the order of the merged pieces repeatable and
  // settles which file forms the base of the lot.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return platform::ToUpper(a) < platform::ToUpper(b); });

  auto result = std::make_unique<MLotto>();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = lottara::AddTrailingBackslash(inFolder) + names[i];
    auto one = std::make_unique<MLotto>();
    const bool ok = ConvertDlwFile(path, one.get(), &profiles, &colours);
    // The first file's lot becomes the result itself and later ones are added to it. When the
    // first file fails, the others are added to the empty lot made above. A failed file does not
    // stop the run.
    if (ok && i == 0) result = std::move(one);
    else if (ok) result->Add(one.get());
    // Done even when the first file failed, because the output file is named after this code.
    if (i == 0) {
      result->code = lottara::ExtractParentFolderName(inFolder);
      // A drive root has no folder name: the lot takes the drive's letter.
      if (!result->code.empty() && result->code.back() == ':') result->code.pop_back();
    }
    if (!ok) Say(ReplaceFirstS(Msg("ID_ERR_CONVERTION"), path));
  }
  if (names.empty()) return;
  // outFolder is joined as it stands, so it must already end in a separator. When the lot cannot
  // be saved, the archives are left alone too.
  if (!result->SaveToFile(outFolder + result->code + ".KPX", kLotVersion)) {
    Say(Msg("ID_ERR_SALVA_LOTTO"));
    return;
  }
  if (!profilesWritable || !profiles.SaveToFile(profilePath)) Say(Msg("ID_ERR_SALVA_PROFILI"));
  // New colours are kept too, beside the profiles.
  if (colours.changed && (!coloursWritable || !colours.SaveToFile(colourPath))) Say(Msg("ID_ERR_SALVA_COLORI"));
}

}  // namespace ldt2kpx
