/*
 * Packs the document's pieces into one GVPL archive and loads such an archive back into an empty
 * document. Saving builds the binary list in memory, one piece record per bar, and collects the
 * files that go with it before the archive is written. Loading unpacks the members into a folder,
 * decodes the records in one pass, and then finds, reads and adds the pieces in list order.
 * Encoders and decoders share fixed byte offsets, so a field moved on one side must move on the
 * other. The command handlers choose the path and prepare what saving and loading need.
 */
#include "document/piece_lists.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/ldt_merge.h"
#include "document/ldt_package.h"
#include "document/ldt_package_prefetch.h"
#include "document/ldt_package_zip.h"
#include "document/save_path.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_format.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/fixed_record.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

namespace {

// Texts are zero-terminated inside their fields.
std::string Cut(const std::string& text, size_t width) { return text.substr(0, width - 1); }

void Box(const std::string& text, unsigned icon) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | icon); }

std::string LowerName(const std::string& name) { return platform::ToLower(name); }

// A name of a piece file: ".ldt", ".zud", ".stp" or ".step" after its first character.
bool IsPieceFileName(const std::string& lower) {
  // The extension may stand anywhere in the name, so "a.ldt.bak" matches too, while a bare ".ldt"
  // does not. The name must already be in lower case.
  for (const char* ext : {".ldt", ".zud", ".stp", ".step"}) {
    const size_t at = lower.find(ext);
    if (at != std::string::npos && at >= 1) return true;
  }
  return false;
}

// Must give the place where the pieces' LDT files are saved, since SaveGvplList packs whatever
// file it finds there.
std::string SeriesLdtPath(const CCAMDoc& doc, const QBar& bar) {
  const std::string series = bar.profile ? bar.profile->series : std::string();
  return platform::JoinWindows(platform::JoinWindows(doc.settings.ldtFolder, series), bar.name + ".ldt");
}

}  // namespace

std::string EncodeGvplHead(const GvplHead& h) {
  // Cut leaves room for the terminator: an 81-byte field holds at most 80 characters. The number
  // at 434 is written as 0 and not read back by DecodeGvplHead.
  return platform::FixedRecordOut(kGvplHeadSize)
      .Text(260, 81, Cut(h.title, 81))
      .Text(352, 81, Cut(h.version, 81))
      .I32(434, 0)
      .I32(438, h.pieceCount)
      .Bytes();
}

bool DecodeGvplHead(std::string_view bytes, GvplHead& h) {
  // A short head fails before `h` is touched. Bytes after the head are ignored, so the loader can
  // pass the whole list.
  if (bytes.size() < kGvplHeadSize) return false;
  platform::FixedRecordIn in{std::string(bytes.substr(0, kGvplHeadSize))};
  h.title = in.Text(260, 81);
  h.version = in.Text(352, 81);
  h.pieceCount = in.At(438).I32();
  return true;
}

std::string EncodeGvplPiece(const GvplPiece& p) {
  // The offsets are not contiguous: the code ends at 601 but the length starts at 682, and the key
  // ends at 936 but the disabled flag is at 937. The numbers must stay at these places.
  std::string out = platform::FixedRecordOut(kGvplPieceSize)
                        .Text(0, 81, Cut(p.id, 81))
                        .Text(81, 260, Cut(p.series, 260))
                        .Text(341, 260, Cut(p.code, 260))
                        .F64(682, p.length)
                        .F64(690, p.angleTSX)
                        .F64(698, p.angleTDX)
                        .I32(706, p.quantity)
                        .I32(710, p.hasLdt)
                        .F64(714, p.angleBSX)
                        .F64(722, p.angleBDX)
                        .Text(730, 172, Cut(p.info, 172))
                        .Text(902, 34, Cut(p.key3d, 34))
                        .U8(937, p.disabled ? 1 : 0)
                        .Bytes();
  // The test is for exactly 1, as in LoadGvplList, so both sides agree on whether 780 more bytes
  // follow. A piece with an LDT takes 1226 + 780 = 2006 bytes.
  if (p.hasLdt == 1) out += platform::FixedRecordOut(kGvplLdtSize).Text(0, 260, Cut(p.ldtName, 260)).Bytes();
  return out;
}

GvplPiece DecodeGvplPiece(std::string_view record) {
  std::string bytes(record.substr(0, kGvplPieceSize));
  // A short record is filled up with zeros so that the reads below stay inside it. Numbers lost
  // this way come out as 0, not as the defaults of GvplPiece.
  bytes.resize(kGvplPieceSize, '\0');
  platform::FixedRecordIn in{bytes};
  GvplPiece p;
  p.id = in.Text(0, 81);
  p.series = in.Text(81, 260);
  p.code = in.Text(341, 260);
  p.length = in.At(682).F64();
  p.angleTSX = in.At(690).F64();
  p.angleTDX = in.At(698).F64();
  p.quantity = in.At(706).I32();
  p.hasLdt = in.At(710).I32();
  p.angleBSX = in.At(714).F64();
  p.angleBDX = in.At(722).F64();
  p.info = in.Text(730, 172);
  p.key3d = in.Text(902, 34);
  p.disabled = in.At(937).U8();
  return p;
}

int GvplVersionMajor(std::string_view version) {
  // "5, 0, 4, 2818" loses its blanks, becomes "5.0.4.2818" and gives 5. Only the first number is
  // returned.
  int parts[4] = {-1, 0, 0, 0};
  std::string text(version);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::replace(text.begin(), text.end(), ',', '.');
  // The empty test must come first because text[0] is read next. The cast is needed since isdigit
  // is undefined for negative char values. A sign is no digit, so "-5" gives -1.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
  platform::ParseDottedIntegers(text, parts, 4);
  return parts[0];
}

bool SaveGvplList(CCAMDoc& doc, const std::string& path, const std::string& version) {
  GvplHead head;
  head.title = platform::GetFileTitle(path);
  head.version = version;
  // The loop below writes one record for each bar, disabled ones included, so this count matches
  // the list.
  head.pieceCount = doc.BarCount();
  std::string list = EncodeGvplHead(head);
  std::string ini;
  struct File {
    std::string name, source;
  };
  std::vector<File> files;
  for (int i = 0; i < doc.BarCount(); ++i) {
    const QBar& bar = *doc.m_vBar[i];
    GvplPiece p;
    p.id = bar.label;
    if (bar.profile) p.series = bar.profile->series, p.code = bar.profile->code;
    p.length = bar.length;
    // The angle fields pair with the end angles as 2, 1, 4, 3. LoadGvplList uses the same pairing
    // in reverse; change both together.
    p.angleTSX = bar.endAngle2;
    p.angleTDX = bar.endAngle1;
    p.angleBSX = bar.endAngle4;
    p.angleBDX = bar.endAngle3;
    p.quantity = doc.Extras(i).quantity;
    // Both are needed: machinings to store, and a name, because the LDT member is called after the
    // bar.
    p.hasLdt = !bar.cuts.empty() && !bar.name.empty() ? 1 : 0;
    p.info = bar.notes;
    const std::string stepKey = bar.profile ? bar.profile->stepKey : std::string();
    // A 33-character ID still fits the 34-byte key field with its terminator and serves as the key
    // itself. From 34 characters on the record holds the profile's key, and GVPL.ini maps that key
    // to the full ID.
    p.key3d = p.id.size() < kGvplLongId ? p.id : stepKey;
    p.disabled = doc.IsBarDisabled(i) ? 1 : 0;
    p.ldtName = bar.name;
    if (p.id.size() >= kGvplLongId) {
      // The section header is written once, with the first long ID. If `ini` stays empty, no
      // GVPL.ini is packed.
      if (ini.empty()) ini = "[STEP]\r\n";
      ini += stepKey + "=" + p.id + "\r\n";
    }
    // An ID that names a file in the temporary folder brings that file along under the same name.
    // The folder setting is joined by plain concatenation, so it must end in a separator.
    if (IsSingleFileName(p.id) && fs::is_regular_file(platform::ToHostPath(doc.settings.tmpFolder + p.id)))
      files.push_back({p.id, doc.settings.tmpFolder + p.id});
    list += EncodeGvplPiece(p);
    // Existence is not checked here: AddFile reports a file it cannot add, and the user is told
    // after the archive is written.
    if (p.hasLdt) files.push_back({bar.name + ".ldt", SeriesLdtPath(doc, bar)});
  }
  std::string why;
  std::vector<std::string> missing;
  const bool ok = WriteArchive(path, std::time(nullptr), why, [&](PackageZipWriter& zip) {
    // A file that cannot be added is noted and the rest go on, so one lost LDT does not stop the
    // whole list.
    for (const File& f : files) {
      if (zip.AddFile(f.name, f.source)) DebugTrace("Aggiunto file:  " + f.name);
      else missing.push_back(f.source);
    }
    // The list member takes the archive's own file name, and the loader recognises it by ".gvpl"
    // in that name, so `path` needs this extension.
    zip.Add(platform::GetFileName(path), list);
    if (!ini.empty()) zip.Add("GVPL.ini", ini);
  });
  if (!ok) {
    Box(GetMessageText("ERR_SALVATAGGIO_LDT") + "\n" + path + "\n" + why, platform::MB_ICONERROR);
    return false;
  }
  DebugTrace("Creato file: " + path);
  // Missing files give a warning but still count as success: the records are in the list, and the
  // loader also looks for LDT files in its own folders.
  if (!missing.empty()) {
    std::string text = GetMessageText("ERR_LDT_NOT_FOUND");
    for (const std::string& m : missing) text += "\n" + m;
    Box(text, platform::MB_ICONWARNING);
  }
  return true;
}

int LoadGvplList(CCAMDoc& doc, const std::string& path, const std::string& folder) {
  std::vector<PackageMember> members;
  // The members are read into memory before the folder is touched, so an unreadable archive leaves
  // its contents as they were.
  if (!ReadPackageMembers(platform::ToHostPath(path).string(), members) || members.empty()) {
    Box(GetMessageText("ERR_LOADINNG_FILE") + " " + path, platform::MB_ICONWARNING);
    return -1;
  }
  const fs::path x = platform::ToHostPath(folder);
  std::error_code ec;
  // The folder is emptied and written into: never through a link someone else planted.
  const fs::file_status status = fs::symlink_status(x.has_filename() ? x : x.parent_path(), ec);
  // `folder` may end in a slash, which would make the system look at a link's target instead of
  // the link, so the status above is taken without it. A folder that does not exist yet passes and
  // is created below.
  if (fs::is_symlink(status) || (fs::exists(status) && !fs::is_directory(status))) {
    Box("ERR_LOADINNG_FILE " + path, platform::MB_ICONWARNING);
    return -1;
  }
  fs::create_directories(x, ec);
  // Only files and links directly in the folder go; removing a link leaves its target alone, and
  // subfolders stay.
  for (const auto& entry : fs::directory_iterator(x, ec))
    if (fs::is_regular_file(entry.symlink_status()) || fs::is_symlink(entry.symlink_status())) fs::remove(entry.path(), ec);
  // These pointers refer into `members`, which must not change from here on.
  const PackageMember* listMember = nullptr;
  std::string iniPath;
  std::vector<const PackageMember*> unpack;
  for (const PackageMember& m : members) {
    if (!IsSingleFileName(m.name)) {
      DebugTrace("GVPL: member not used: " + m.name);
      continue;
    }
    unpack.push_back(&m);
    const std::string lower = LowerName(m.name);
    // Piece files are sorted out first, so they cannot be taken for the list or the ini file. If
    // several other members match, the last one wins.
    if (IsPieceFileName(lower)) continue;
    if (lower.find(".gvpl") != std::string::npos) listMember = &m;
    else if (lower.find(".ini") != std::string::npos) iniPath = (x / m.name).string();
  }
  // A member that cannot be unpacked would be missing from the list it belongs to.
  if (!UnpackMembers(unpack, x, platform::WorkerThreads())) {
    Box("ERR_LOADINNG_FILE " + path, platform::MB_ICONWARNING);
    return -1;
  }
  if (!listMember) {
    Box(GetMessageText("ERR_LOADINNG_FILE") + " " + path, platform::MB_ICONWARNING);
    return -1;
  }
  const std::string& list = listMember->bytes;
  GvplHead head;
  // A version text without a leading number gives -1 and is refused here together with versions
  // below 5.
  if (!DecodeGvplHead(list, head) || GvplVersionMajor(head.version) < 5 || head.pieceCount < 0) {
    Box(GetMessageText("ERR_READING_GVPL_FILE"), platform::MB_ICONERROR);
    return -1;
  }
  // File names are appended to this text directly, so it has to end in a separator.
  const std::string xFolder = platform::JoinWindows(x.string(), "");
  const int count = head.pieceCount;
  bool cutShort = false;
  const auto ProfileNotFound = [](const GvplPiece& p) {
    Box(platform::Format("%s: %s - DXF %s\n(%s: %s %s: %s)", GetMessageText("IDS_PEZZO").c_str(), p.id.c_str(),
                         GetMessageText("IDS_NOT_FOUND").c_str(), GetMessageText("IDS_SERIE").c_str(),
                         p.series.c_str(), GetMessageText("IDS_CODICE").c_str(), p.code.c_str()),
        0);
  };
  // The records first (a record cut short ends the list there), then the pieces in their order.
  std::vector<GvplPiece> records;
  // The first record starts at 954. The next one starts at 2180, or at 2960 if the first has an
  // LDT record.
  size_t at = kGvplHeadSize;
  for (int i = 0; i < count; ++i) {
    // The head's count is only an upper limit: a list of 2960 bytes that claims two pieces, the
    // first with an LDT, stops before the second.
    if (at + kGvplPieceSize > list.size()) {
      cutShort = true;
      break;
    }
    GvplPiece p = DecodeGvplPiece(std::string_view(list).substr(at, kGvplPieceSize));
    at += kGvplPieceSize;
    // The LDT record belongs to this piece whatever becomes of it: a skipped piece must not
    // leave it to be read as the next piece.
    if (p.hasLdt == 1) {
      // A piece whose LDT record is cut off is dropped as well, since its file name would be
      // unknown.
      if (at + kGvplLdtSize > list.size()) {
        cutShort = true;
        break;
      }
      p.ldtName = platform::FixedRecordIn(list.substr(at, kGvplLdtSize)).Text(0, 260);
      at += kGvplLdtSize;
    }
    records.push_back(std::move(p));
  }
  // Series and code become parts of a path here, so callers check both with IsSingleFileName
  // first.
  const auto DxfOf = [&](const GvplPiece& p) {
    return platform::JoinWindows(platform::JoinWindows(doc.settings.dxfFolder, p.series), p.code + ".dxf");
  };
  // The list's own copies of its pieces (never written while the list loads) are read ahead.
  std::vector<PiecePrefetchJob> jobs;
  for (const GvplPiece& p : records) {
    // Every record gets a job, even one left empty, because Take below finds the job by the
    // record's index.
    PiecePrefetchJob& job = jobs.emplace_back();
    const std::string file = p.ldtName + ".ldt";
    if (p.hasLdt != 1 || !IsSingleFileName(file) || !IsSingleFileName(p.series) || !IsSingleFileName(p.code)) continue;
    job.ldtPath = xFolder + file;
    job.dxfPath = DxfOf(p);
  }
  PiecePrefetch ahead(std::move(jobs), platform::WorkerThreads());
  platform::Ui().ProgressBegin(GetMessageText("IDS_LOADING_PIECES"), count);
  int loaded = 0;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    const GvplPiece& p = records[static_cast<size_t>(i)];
    platform::Ui().ProgressStep(i, p.id);
    // The profile is looked for inside the DXF folder only.
    if (!IsSingleFileName(p.series) || !IsSingleFileName(p.code)) {
      ProfileNotFound(p);
      continue;
    }
    const std::string dxf = DxfOf(p);
    if (!fs::is_regular_file(platform::ToHostPath(dxf), ec)) {
      ProfileNotFound(p);
      continue;
    }
    // The record's key names the model unless GVPL.ini has an entry for it; the key is also the
    // fallback for a failed lookup.
    if (p.hasLdt != 1) {
      // A 3D piece: its model is read by the 3D import, which the headless document has not.
      std::string model = iniPath.empty() ? p.key3d : ReadIniString(iniPath, "STEP", p.key3d, p.key3d);
      DebugTrace("GVPL: 3D piece " + p.id + " (" + model + ") not loaded");
      continue;
    }
    const std::string file = p.ldtName + ".ldt";
    // Stays empty when the name is not a single file name, which then ends in the same message as
    // a file that was not found.
    std::string ldtPath;
    if (IsSingleFileName(file)) {
      // The list's own copy first, then the temporary folder, then the LDT folder tree.
      for (const std::string& candidate : {xFolder + file, doc.settings.tmpFolder + file})
        if (ldtPath.empty() && fs::is_regular_file(platform::ToHostPath(candidate), ec)) ldtPath = candidate;
      std::string found;
      if (ldtPath.empty() && !doc.settings.ldtFolder.empty() &&
          FindFileInTree(doc.settings.ldtFolder, file, found, true, p.series))
        ldtPath = found;
    }
    if (ldtPath.empty()) {
      Box(platform::Format("%s: %s - LDT: %s\n%s", GetMessageText("IDS_PEZZO").c_str(), p.id.c_str(), file.c_str(),
                           GetMessageText("ERR_LDT_NOT_FOUND").c_str()),
          platform::MB_ICONWARNING);
      continue;
    }
    MergeSource source;
    std::string why;
    // The file found above may differ from the one the job named, so its path goes along.
    // ReadMergeSource runs only when Take returns false.
    const bool read = ahead.Take(static_cast<size_t>(i), ldtPath, source, why) || ReadMergeSource(ldtPath, source, why);
    if (!read || source.bytes.size() < 512) continue;
    PlaceCompanions(source.companions, doc.settings.tmpFolder);
    QBar* bar = nullptr;
    ldt::LdtLoadInfo info;
    ldt::LdtArchive archive{ldtPath, source.bytes, &doc};
    const int rc = ldt::LoadLDT(archive, nullptr, &bar, doc.m_tools, 1, 0, dxf, 0, &info);
    // Codes 0, -1 and -2 are accepted, but only with a bar that holds at least one object or
    // machining.
    if ((rc != 0 && rc != -1 && rc != -2) || !bar || (bar->objects.empty() && bar->cuts.empty())) {
      doc.DeleteBar(bar);
      Box(platform::Format("%s: %s - LDT: %s\n%s - Error %d", GetMessageText("IDS_PEZZO").c_str(), p.id.c_str(),
                           ldtPath.c_str(), GetMessageText("ERR_LOADING_LDT").c_str(), rc),
          platform::MB_ICONWARNING);
      continue;
    }
    // The list's values replace those read from the LDT file, so this must follow the load.
    bar->name = platform::GetFileTitle(ldtPath);
    bar->label = p.id;
    bar->notes = p.info;
    bar->length = p.length;
    bar->endAngle2 = p.angleTSX;
    bar->endAngle1 = p.angleTDX;
    bar->endAngle4 = p.angleBSX;
    bar->endAngle3 = p.angleBDX;
    doc.AddBar(bar);
    // The file, quantity and disabled state are set by index, so the bar has to be in the document
    // first. This relies on AddBar appending at the end.
    const int index = doc.BarCount() - 1;
    doc.SetPieceFile(index, ldtPath);
    doc.Extras(index).quantity = p.quantity;
    doc.SetBarDisabled(index, p.disabled != 0);
    ++loaded;
  }
  // Pieces that fail use `continue`, never `return`, so the progress display is closed whenever
  // the loop ends.
  platform::Ui().ProgressEnd();
  if (cutShort) Box(GetMessageText("ERR_READING_GVPL_FILE"), platform::MB_ICONWARNING);
  if (doc.BarCount() == 0) {
    doc.m_currentBar = nullptr;
  } else {
    // The first enabled bar becomes current: with bars 0 and 1 disabled it is bar 2. If all are
    // disabled it is bar 0.
    int first = 0;
    while (first < doc.BarCount() && doc.IsBarDisabled(first)) ++first;
    doc.SetCurrentBar(first < doc.BarCount() ? first : 0);
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
  doc.UpdateAllViewsEx(nullptr, kHintPiecesLoaded);
  return loaded;
}

void OnSaveGvplList(CCAMDoc& doc) {
  std::vector<std::string> names;
  for (const QBar* bar : doc.m_vBar) names.push_back(bar->name);
  // SaveGvplList packs LDT files from disk, not the bars in memory, so the pieces must be saved
  // first or older contents would be packed.
  if (!SaveAllPieces(doc, names)) return;
  platform::FileChoice choice;
  choice.save = true;
  choice.title = GetMessageText("RIB_SALVA_COME");
  choice.filter = "Galvorn Piece List (*.GVPL)|*.GVPL||";
  choice.defaultExtension = "GVPL";
  const std::string folder = platform::GetFolder(doc.GetPathName());
  // The document's folder suggests the name: "C:\Jobs\Gate\" loses its last separator and gives
  // "Gate.GVPL". Without a path the suggestion is "*.GVPL".
  std::string holder = folder.empty() ? std::string() : platform::GetFileName(folder.substr(0, folder.size() - 1));
  choice.initialPath = doc.settings.edtFolder + (holder.empty() ? "*" : holder) + ".GVPL";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  // The first number must be at least 5, or LoadGvplList refuses the list.
  const auto v = ldt::OwnWriterVersion();
  SaveGvplList(doc, *chosen, platform::Format("%d, %d, %d, %d", v[0], v[1], v[2], v[3]));
}

void OnLoadGvplList(CCAMDoc& doc) {
  // Loading is for an empty document only; LoadGvplList relies on this when it takes a bar count
  // of 0 to mean that nothing was loaded.
  if (doc.BarCount() > 0) return;
  platform::FileChoice choice;
  choice.title = GetMessageText("RIB_APRI");
  choice.filter = "Galvorn Piece List (*.GVPL)|*.GVPL||";
  choice.defaultExtension = "GVPL";
  choice.initialPath = doc.settings.edtFolder + "*.GVPL";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  // LoadGvplList empties the folder it is given, so it gets one made for this purpose. The folder
  // is not removed here, because pieces may have been given file paths inside it.
  const fs::path folder = platform::MakePrivateFolder("GVPL");
  if (folder.empty()) {
    Box(GetMessageText("IDS_CANT_CREATE_TMP_FOLDER"), platform::MB_ICONERROR);
    return;
  }
  LoadGvplList(doc, *chosen, folder.string() + "/");
}

}  // namespace document
