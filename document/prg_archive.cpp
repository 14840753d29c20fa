/*
 * Packs the bars of a document into one zip archive and reads such an archive back. Members works
 * out the entries, and both the writer and the listing of names draw on it, so the two agree on
 * names and order. Loading filters the entry names first, then unpacks drawings and companion
 * files, and then takes setup, pieces and operations in the order the archive holds them. That
 * order matters: a piece file can only replace a bar the setup has already created. The command
 * handlers at the end wrap this with file dialogs, questions to the user and the rules for when
 * each command is enabled.
 */
#include "document/prg_archive.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/generic_piece.h"
#include "document/lot_export.h"
#include "document/new_piece.h"
#include "document/ldt_package.h"
#include "document/ldt_package_zip.h"
#include "document/setup_file.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "ldt/operations.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

namespace document {

namespace {

constexpr const char* kFilter = "PROGRAM file (*.prg)|*.prg||";

void Say(const std::string& key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

std::string Lower(std::string s) { return platform::ToLower(s); }

bool EndsWith(const std::string& lower, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
}

std::string Folder(const std::string& folder) { return platform::AppendBackslash(folder); }

// Models are included unless the ini file holds 0 for the key; a missing key counts as 1, and so
// does running without cpdata.
bool Include3dFiles() {
  if (!cpdata) return true;
  return platform::IniReadInt(cpdata->IniPath, "LDTZIP", "INCLUDE_3DFILE", 1) != 0;
}

// One member to write: its name and where its bytes come from (a file, or the bytes).
struct Member {
  std::string name, source, bytes;
  bool fromFile = false;
};

// Builds the entries in archive order: setup, then each bar with its companions, then the
// operation list. With `withBytes` false nothing is encoded and no temporary file is written, but
// the disk is still asked whether a 3D model exists. Each bar is made current in turn.
std::vector<Member> Members(CCAMDoc& doc, const std::string& path, bool withBytes) {
  const std::string title = platform::GetFileTitle(path);
  const std::string tmp = Folder(doc.settings.tmpFolder.empty() ? platform::PrivateTempFolder().string()
                                                                 : doc.settings.tmpFolder);
  std::vector<Member> out;
  Member setup{title + ".setup", {}, {}, false};
  // The setup has to lead the archive: LoadProgram goes through the members in order, and
  // LoadBarLdt refuses a number for which the document has no bar yet. Its bytes are filled in
  // further down.
  out.push_back(setup);
  const bool with3d = Include3dFiles();
  DebugTrace(with3d ? "Include 3D file" : "Include 3D file = FALSE");
  for (int i = 0; i < doc.BarCount(); ++i) {
    doc.SetCurrentBar(i);
    QBar& bar = *doc.m_vBar[i];
    // The index in the name ties the piece to its place in the setup: with the title "job", bar 0
    // becomes "job_0.ldt", and BarNumberOf reads the 0 back on loading.
    Member ldt{title + "_" + std::to_string(i) + ".ldt", {}, {}, false};
    if (withBytes) ldt::EncodeLDT(bar, ldt.bytes);
    out.push_back(std::move(ldt));
    if (bar.profile && IsSingleFileName(bar.profile->code + ".dxf")) {
      // Stored under its series, so that the reader puts it back where the setup looks for it.
      const std::string series = bar.profile->series;
      // Series "S1" and code "P1" give the member "S1/P1.dxf". A series that is not a single file
      // name is dropped from the member name, though the source path below still uses it.
      const std::string name = (IsSingleFileName(series) ? series + "/" : "") + bar.profile->code + ".dxf";
      out.push_back({name, Folder(doc.settings.dxfFolder) + series + "\\" + bar.profile->code + ".dxf", {}, true});
    }
    if (with3d && bar.isSolid && !bar.stepFile.empty() && IsSingleFileName(bar.stepFile)) {
      const std::string model = tmp + bar.stepFile;
      // A model is listed only if it is on disk now. Drawings and machine paths are listed
      // unchecked, and their absence is dealt with when the archive is written.
      const bool found = fs::is_regular_file(platform::ToHostPath(model));
      DebugTrace(model + (found ? " found" : " not found"));
      if (found) out.push_back({bar.stepFile, model, {}, true});
    }
    for (const QCut* cut : bar.cuts) {
      const std::string name = platform::GetFileName(cut->Lav.fileName);
      // Only machinings of kind -1 bring files along. The folder of the name is already stripped,
      // so "slot" is looked up in the temporary folder as "slot.machpath" and "slot.imdata".
      if (cut->Lav.kind != -1 || !IsSingleFileName(name)) continue;
      for (const char* ext : {".machpath", ".imdata"}) out.push_back({name + ext, tmp + name + ext, {}, true});
    }
  }
  out.push_back({title + ".ops", {}, {}, false});
  if (withBytes) {
    // The two generated members are reached by position, the setup at the front and the operation
    // list at the back, so nothing may be inserted before the one or after the other.
    out.front().bytes = EncodeSetup(doc);
    const std::string ops = tmp + title + ".ops";
    std::error_code made;
    fs::create_directories(platform::ToHostPath(tmp), made);
    // SaveOperations writes to a file, so the list takes a detour through the temporary folder and
    // is read back as bytes. If saving fails, the member stays in the archive with no content.
    if (SaveOperations(OperationsOf(doc), platform::ToHostPath(ops).string())) ReadSourceFile(ops, out.back().bytes);
    std::error_code ec;
    fs::remove(platform::ToHostPath(ops), ec);
  }
  return out;
}

}  // namespace

// Splits at the one permitted slash and tests both halves: "S1/P1.dxf" is checked as "S1" and
// "P1.dxf". "/P1.dxf" fails because the slash is at position 0, "a/b/c.dxf" because of its second
// slash, and an empty name fails at once.
bool IsSafeProgramMember(const std::string& name) {
  if (name.empty() || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return IsSingleFileName(name);
  if (name.find('/', slash + 1) != std::string::npos) return false;
  return slash > 0 && IsSingleFileName(name.substr(0, slash)) && IsSingleFileName(name.substr(slash + 1));
}

std::vector<std::string> ProgramMemberNames(CCAMDoc& doc, const std::string& path) {
  std::vector<std::string> names;
  for (const Member& m : Members(doc, path, false)) names.push_back(m.name);
  return names;
}

bool SaveProgramTo(CCAMDoc& doc, const std::string& path) {
  // Members walks the current bar through the document, so the index is noted beforehand and
  // restored after the write, whether or not that succeeded.
  const int current = doc.GetCurrentBarIndex();
  std::vector<Member> members = Members(doc, path, true);
  std::string why;
  // WriteArchive calls the lambda to fill the zip and leaves the reason for a failure in `why`,
  // which goes to the trace; the user sees only the general message.
  const bool ok = WriteArchive(path, std::time(nullptr), why, [&](PackageZipWriter& zip) {
    for (const Member& m : members) {
      // A companion file that is not there is left out, as the writer of the packages does.
      if (m.fromFile) zip.AddFile(m.name, m.source);
      else zip.Add(m.name, m.bytes);
    }
  });
  if (doc.BarCount() > 0) doc.SetCurrentBar(current);
  if (!ok) {
    DebugTrace("SaveProgram: " + why);
    Say("IDS_SAVE_PRG_ERROR0");
    return false;
  }
  // The document takes the new name only once the archive is written, so a failed save leaves it
  // under its old one.
  doc.SetPathName(path);
  return true;
}

namespace {

// An error in creating the folder is not looked at here, because the write that follows then fails
// and its result is what the caller gets.
bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(platform::ToHostPath(platform::GetFolder(path)), ec);
  return platform::WriteFileAtomic(platform::ToHostPath(path), bytes);
}

// Moves `from` to `to` unless a file of that name is there already.
void InstallIfMissing(const std::string& from, const std::string& to) {
  std::error_code ec;
  const fs::path target = platform::ToHostPath(to);
  // The installed file wins over the one from the archive, so loading a program does not change a
  // drawing or tool file that other work may rely on.
  if (fs::exists(target, ec)) return;
  fs::create_directories(target.parent_path(), ec);
  // A rename cannot cross volumes, so on an error the file is copied instead. After a rename the
  // unpacked file is gone from the temporary folder; after a copy it remains there.
  fs::rename(platform::ToHostPath(from), target, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(platform::ToHostPath(from), target, ec);
  }
}

// The bar number n of a member "<title>_n.ldt"; -1 when it has none.
int BarNumberOf(const std::string& lower) {
  // The name must end in ".ldt", which LoadProgram has checked, since four characters are cut off
  // blindly. "job_2_13.ldt" gives the stem "job_2_13" and, from the last underscore on, the number
  // 13.
  const std::string stem = lower.substr(0, lower.size() - 4);
  const size_t underscore = stem.rfind('_');
  if (underscore == std::string::npos || underscore + 1 == stem.size()) return -1;
  const std::string digits = stem.substr(underscore + 1);
  // At most six digits are accepted, so std::stoi stays within int and cannot throw.
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) || digits.size() > 6)
    return -1;
  return std::stoi(digits);
}

// Returns false, leaving the setup's bar in place, when the number has no bar or the piece file
// cannot be read.
bool LoadBarLdt(CCAMDoc& doc, int n, const std::string& path, const std::string& bytes) {
  if (n < 0 || n >= doc.BarCount()) return false;
  // The piece file is read into a piece of its own, which then takes the place of the setup's
  // bar with that bar's placement.
  QBar* read = nullptr;
  ldt::LdtArchive archive{path, bytes, &doc};
  const int rc = ldt::LoadLDT(archive, nullptr, &read, doc.m_tools, 1, 0);
  // A return code of 1 or more means failure even if a piece was produced, so that piece is
  // deleted here before anything refers to it.
  if (rc >= 1 || !read) {
    doc.DeleteBar(read);
    return false;
  }
  QBar* placed = doc.m_vBar[n];
  // Placement comes from the setup and not from the piece file, so it is copied over while the old
  // bar still exists.
  std::copy(placed->shapeOffset, placed->shapeOffset + 3, read->shapeOffset);
  read->carried.setupReal1 = placed->carried.setupReal1;
  read->carried.setupReal2 = placed->carried.setupReal2;
  read->carried.setupInt16 = placed->carried.setupInt16;
  // The profile was loaded without knowing this offset, so its shape has to be moved along with
  // it.
  if (read->profile) read->profile->MoveBarShape(read->shapeOffset);
  read->doc = &doc;
  doc.m_vBar[n] = read;
  // The current bar pointer must be switched before the old bar is deleted, or it would point to
  // freed memory.
  if (doc.m_currentBar == placed) doc.m_currentBar = read;
  doc.DeleteBar(placed);
  return true;
}

}  // namespace

// Goes through the members three times: drawings, then machine paths, models and tool files, then
// everything without a folder part, when setup, pieces and operations are interpreted. The files
// the pieces refer to are therefore in place before the pieces are read.
int LoadProgram(CCAMDoc& doc, const std::string& path) {
  std::vector<PackageMember> members;
  if (!ReadPackageMembers(platform::ToHostPath(path).string(), members)) {
    Say("IDS_LOAD_PRG_ERROR0");
    return 0;
  }
  // A member that would land outside its folder is not unpacked at all.
  members.erase(std::remove_if(members.begin(), members.end(),
                               [](const PackageMember& m) {
                                 if (IsSafeProgramMember(m.name)) return false;
                                 DebugTrace("LoadProgram: member refused: " + m.name);
                                 return true;
                               }),
                members.end());
  const std::string tmp = Folder(doc.settings.tmpFolder.empty() ? platform::PrivateTempFolder().string()
                                                                 : doc.settings.tmpFolder);
  const std::string dxf = Folder(doc.settings.dxfFolder);
  for (const PackageMember& m : members) {
    if (Lower(m.name).find(".dxf") == std::string::npos) continue;
    const size_t slash = m.name.find('/');
    const std::string series = slash == std::string::npos ? "" : m.name.substr(0, slash);
    const std::string file = slash == std::string::npos ? m.name : m.name.substr(slash + 1);
    const std::string unpacked = tmp + (series.empty() ? "" : series + "\\") + file;
    // "S1/P1.dxf" is unpacked as "S1\P1.dxf" below the temporary folder and then moved to the same
    // place below the drawing folder, unless a drawing of that name is already there.
    if (WriteHostFile(unpacked, m.bytes)) InstallIfMissing(unpacked, dxf + (series.empty() ? "" : series + "\\") + file);
  }
  // Without cpdata there is no folder to install ".lav" members in, and the empty string makes
  // this pass skip them.
  const std::string special = cpdata ? Folder(cpdata->WorkFolders.SpecialFolder) : std::string();
  for (const PackageMember& m : members) {
    const std::string lower = Lower(m.name);
    if (m.name.find('/') != std::string::npos) continue;
    if (EndsWith(lower, ".machpath") || EndsWith(lower, ".imdata") || EndsWith(lower, ".step") ||
        EndsWith(lower, ".stp") || EndsWith(lower, ".sat")) {
      WriteHostFile(tmp + m.name, m.bytes);
    } else if (EndsWith(lower, ".lav") && !special.empty()) {
      if (WriteHostFile(tmp + m.name, m.bytes)) InstallIfMissing(tmp + m.name, special + m.name);
    }
  }
  bool opsRead = false;
  for (const PackageMember& m : members) {
    const std::string lower = Lower(m.name);
    if (m.name.find('/') != std::string::npos) continue;
    const std::string unpacked = tmp + m.name;
    if (!WriteHostFile(unpacked, m.bytes)) continue;
    if (EndsWith(lower, ".setup")) {
      // Without a setup there are no bars to fill, so the whole load stops here. A piece file that
      // fails is only traced, and the rest of the program still loads.
      if (!LoadSetup(doc, unpacked)) return 0;
    } else if (EndsWith(lower, ".ldt")) {
      if (!LoadBarLdt(doc, BarNumberOf(lower), unpacked, m.bytes))
        DebugTrace("LoadProgram: piece file not loaded: " + m.name);
    } else if (EndsWith(lower, ".ops")) {
      if (LoadOperations(OperationsOf(doc), platform::ToHostPath(unpacked).string())) opsRead = true;
    }
  }
  COperationList& ops = OperationsOf(doc);
  if (opsRead) doc.SetPathName(path);
  // A list with only its station record names no machining yet: every enabled one joins it.
  if (ops.items.empty()) ops.items.push_back(std::make_unique<COperation>(StationRecord()));
  // Index 0 is the station record, so a size of 1 means no machining is listed. Two bars with two
  // and one unmuted machinings add (0,0), (0,1) and (1,0), which makes four items.
  if (ops.items.size() == 1) {
    for (int b = 0; b < doc.BarCount(); ++b)
      for (size_t c = 0; c < doc.m_vBar[b]->cuts.size(); ++c)
        if (!doc.m_vBar[b]->cuts[c]->IsMuted())
          ops.items.push_back(std::make_unique<COperation>(static_cast<int16_t>(b), static_cast<int16_t>(c)));
  }
  if (doc.BarCount() > 0) doc.SetCurrentBar(0);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
  doc.UpdateAllViewsEx(nullptr, kHintPiecesLoaded);
  return 1;
}

void SaveProgram(CCAMDoc& doc) {
  std::string folder = cpdata ? cpdata->WorkFolders.PrgFolder : std::string();
  if (folder.empty()) {
    folder = Folder(doc.settings.workFolder) + "Prg\\";
    // The default folder is remembered in cpdata, so later dialogs start from it as well.
    if (cpdata) cpdata->WorkFolders.PrgFolder = folder;
  }
  platform::FileChoice choice;
  choice.save = true;
  choice.defaultExtension = "prg";
  choice.filter = kFilter;
  choice.initialPath = Folder(folder) + platform::GetFileTitle(doc.GetTitle());
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (chosen) SaveProgramTo(doc, *chosen);
}

void OnOpenProgram(CCAMDoc& doc) {
  if (doc.BarCount() > 0) {
    if (doc.IsModified()) {
      const int answer = platform::Ui().MessageBox(GetMessageText("IDS_SAVE_CHANGES"), "Tornix",
                                                   platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
      // Cancel must return before OnNewDocument, which replaces the content of the document.
      if (answer == platform::IDCANCEL) return;
      if (answer == platform::IDYES) SaveProgram(doc);
    }
    doc.OnNewDocument(false);
    doc.app.programMode = false;
  }
  std::string folder = cpdata ? cpdata->WorkFolders.PrgFolder : std::string();
  if (folder.empty()) folder = Folder(doc.settings.workFolder) + "Prg\\";
  platform::FileChoice choice;
  choice.defaultExtension = "prg";
  choice.filter = kFilter;
  choice.initialPath = Folder(folder);
  if (const auto chosen = platform::Ui().ChooseFile(choice)) LoadProgram(doc, *chosen);
}

void OnNewProgram(CCAMDoc& doc) {
  if (!doc.SaveModified()) return;
  doc.OnNewDocument(false);
  doc.app.programMode = false;
  // This removes even the station record; LoadProgram puts one back when it finds the list empty.
  OperationsOf(doc).items.clear();
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void RegisterProgramCommands() {
  // The initialiser of a local static runs once per process, so calling this function again does
  // not add the rows a second time.
  static const bool once = [] {
    // Shared by the setup and program save commands: there must be a bar to save, and program mode
    // must be on.
    auto saveRule = [](const CCAMDoc& d) {
      return CommandState{d.BarCount() > 0 && d.app.programMode, false};
    };
    AddCommandRows(GenericPieceRows());
    AddCommandRows(NewPieceCommandRows());
    AddCommandRows({{ID_ADD_TO_KPX, "IDS_ADD_TO_KPX", [](CCAMDoc& d) { OnAddToKpx(d); }, [](const CCAMDoc& d) {
                       // Besides an idle document and a current bar, this needs a configured
                       // converter path, and a bar whose default side is not 3.
                       return CommandState{d.m_nFunction == FUNCTION_NONE && d.m_currentBar && d.BarCount() > 0 &&
                                               d.m_currentBar->defaultSide != 3 && !LotConverterPath().empty(),
                                           false};
                     }}});
    AddCommandRows({
        {ID_LOAD_SETUP, "RIB_CARICA_SETUP", [](CCAMDoc& d) { OnLoadSetup(d); },
         [](const CCAMDoc& d) { return CommandState{d.m_nFunction == FUNCTION_NONE, false}; }},
        {ID_SAVE_SETUP, "RIB_SALVA_SETUP", [](CCAMDoc& d) { OnSaveSetup(d); }, saveRule},
        {ID_OPEN_PROGRAM, "RIB_APRI_PROGRAMMA", [](CCAMDoc& d) { OnOpenProgram(d); },
         [](const CCAMDoc& d) { return CommandState{d.m_nFunction == FUNCTION_NONE, false}; }},
        {ID_SAVE_PROGRAM, "RIB_SALVA_PROGRAMMA", [](CCAMDoc& d) { SaveProgram(d); }, saveRule},
        {ID_NEW_PROGRAM, "RIB_NUOVO_PROGRAMMA", [](CCAMDoc& d) { OnNewProgram(d); },
         [](const CCAMDoc& d) { return CommandState{d.m_nFunction == FUNCTION_NONE, false}; }},
    });
    return true;
  }();
  (void)once;
}

}  // namespace document
