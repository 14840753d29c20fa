/*
 * Unpacks LDT and DLZ packages into the temporary folder and passes their members on, by kind, to
 * the configured folders. ZipArchive lists the directory once in Open; the imports then walk the
 * members by index: check the name, extract, look up the kind, copy or move. Both imports depend
 * on the global cpdata, whose folders and settings steer the steps. A ".machine" member may change
 * that data halfway, so the moment at which a folder is read matters.
 */
#include "app/package_import.h"

#include <unzip.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/configuration_steps.h"
#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/zip_limits.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(const std::string& hostPath) {
  Close();
  unzFile z = unzOpen64(hostPath.c_str());
  if (!z) return false;
  // An archive whose members would unpack to more than the limits is refused whole, before
  // anything of it lands in a folder.
  if (!platform::ZipDirectoryWithinLimits(z, platform::CurrentZipLimits())) {
    // handle_ is not set yet, so Close() would not release this handle; it has to be closed here.
    unzClose(z);
    return false;
  }
  handle_ = z;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    // Reading at most 1023 bytes into a zeroed buffer keeps a final zero even when the stored name
    // is longer and gets cut.
    char name[1024] = {0};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    unz64_file_pos pos{};
    unzGetFilePos64(z, &pos);
    names_.emplace_back(name);
    sizes_.push_back(info.uncompressed_size);
    // Two slots per member: member 3 has its directory offset in positions_[6] and its file number
    // in positions_[7], where Extract reads them.
    positions_.push_back(pos.pos_in_zip_directory);
    positions_.push_back(pos.num_of_file);
  }
  return true;
}

void ZipArchive::Close() {
  if (handle_) unzClose(static_cast<unzFile>(handle_));
  handle_ = nullptr;
  names_.clear();
  sizes_.clear();
  positions_.clear();
}

bool ZipArchive::Extract(int index, const std::string& target) {
  if (!handle_ || index < 0 || index >= Count()) return false;
  unzFile z = static_cast<unzFile>(handle_);
  unz64_file_pos pos{positions_[2 * index], positions_[2 * index + 1]};
  if (unzGoToFilePos64(z, &pos) != UNZ_OK) return false;
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The lambda hands the stream's state back after each chunk, so a failed write is reported to
  // the inflating side too.
  const platform::ZipRead read = platform::InflateCurrentMember(
      z, sizes_[index], platform::CurrentZipLimits().member, [&out](const char* p, size_t n) {
        out.write(p, static_cast<std::streamsize>(n));
        return static_cast<bool>(out);
      });
  // Closing flushes what the stream still buffers, so a full disk may show only here; the state is
  // therefore tested after it.
  out.close();
  const bool ok = read == platform::ZipRead::Ok && static_cast<bool>(out);
  if (!ok) fs::remove(target, ec);
  return ok;
}

// Splits at '/' and tests each part, so "a/../b" fails at its second part and "a//b" at the empty
// one, while "a..b" passes. A closing '/' marks a folder entry, which is refused as well: folders
// arise from the names of the files in them.
bool SafePackageMemberName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (unsigned char c : name)
    if (c == '\\' || c < 0x20 || c == 0x7F) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Only the last path component counts: "x/PART.LDT" gives ".ldt". The two fixed file names are
// tested before the extension, since ".txt" and ".ini" are no kinds of their own.
std::string PackageMemberKind(std::string_view memberName) {
  const std::string lower = platform::ToLower(platform::GetFileName(memberName));
  if (lower == "tools.txt" || lower == "dprofile.ini") return lower;
  const std::string ext = platform::GetExtension(lower);
  if (ext.empty() || ext.size() == lower.size()) return {};  // no extension, or nothing before it
  static const char* const kinds[] = {".ldt", ".zud", ".machine", ".serie", ".dlw", ".stp", ".step", ".igs",
                                      ".iges", ".sat", ".dxf", ".shp", ".lav", ".machpath"};
  for (const char* k : kinds)
    if (ext == k) return ext;
  return {};
}

namespace {

std::string Host(const std::string& windowsOrHost) { return platform::ToHostPath(windowsOrHost).string(); }

// The member's name without its kind's extension ("SAMPLE_ALU.machine" -> "SAMPLE_ALU").
std::string NameWithoutKind(const std::string& member) { return platform::GetFileTitle(member); }

// A text from a piece-file header used as one folder or file name: no separators, no "..",
// no drive letter, no control characters.
bool SafeNamePart(const std::string& text) {
  if (text.empty() || text == "." || text == "..") return false;
  for (unsigned char c : text)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// Looked up anew on each call because a machine switch may change the folder; empty without
// runtime data.
std::string TempFolder() { return cpdata ? cpdata->WorkFolders.TmpFolder : std::string(); }

bool PrepareTempFolder() {
  const std::string tmp = TempFolder();
  if (tmp.empty()) return false;
  std::error_code ec;
  const fs::path host = platform::ToHostPath(tmp);
  if (!fs::is_directory(host, ec)) {
    fs::create_directories(host, ec);
    if (!fs::is_directory(host, ec)) {
      platform::Ui().MessageBox(platform::Format("%s :%s", GetMessageText("IDS_CANT_CREATE_TMP_FOLDER").c_str(), tmp.c_str()),
                                "Tornix", platform::MB_OK);
      return false;
    }
  }
  return true;
}

// Makes the configuration a package names current (and reloads its machine description).
bool SwitchMachine(const std::string& name) {
  // The name goes in first, since UpdateWorkFolders receives the whole cpdata; the machine
  // description is loaded only once that call succeeded.
  cpdata->MachineName = name;
  if (!UpdateWorkFolders(*cpdata)) return false;
  cpdata->LoadMachineIni(1);
  return true;
}

// Copies `from` to `to`; an existing `to` is replaced only when `overwrite` is set.
void CopyMember(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code ec;
  const fs::path dst = platform::ToHostPath(to);
  if (fs::exists(dst, ec)) {
    if (!overwrite) return;
    // Needed because copy_options::none refuses an existing destination.
    fs::remove(dst, ec);
  }
  fs::create_directories(dst.parent_path(), ec);
  fs::copy_file(from, dst, fs::copy_options::none, ec);
}

// The profile DXF of the piece: the header's series (offset 50) and code (offset 70) name it.
void CopyProfileDxf(const std::string& pieceFile, const std::string& packageSeries, ZipArchive& zip,
                    const std::vector<std::string>& extracted) {
  std::ifstream in(pieceFile, std::ios::binary);
  char header[512] = {0};
  if (!in.read(header, sizeof header)) return;
  // Each field is at most 20 bytes and may fill them without a closing zero, hence strnlen: the
  // series spans bytes 50 to 69, the code 70 to 89.
  auto text = [&](int offset) {
    return platform::ToLower(std::string(header + offset, strnlen(header + offset, 20)));
  };
  const std::string series = text(50), code = text(70);
  if (series.empty() || code.empty()) return;
  // Both texts come from the file and become a folder and a file name below DxfFolder, so a
  // separator or ".." would lead out of it.
  if (!SafeNamePart(series) || !SafeNamePart(code)) {
    DebugTrace("Package: the piece's series or profile code is no plain name: " + series + " " + code);
    return;
  }
  const std::string dxf = cpdata->WorkFolders.DxfFolder;
  std::error_code ec;
  fs::create_directories(platform::ToHostPath(dxf), ec);
  const std::string seriesFolder = platform::JoinWindows(dxf, packageSeries);
  if (!packageSeries.empty() && !fs::is_directory(platform::ToHostPath(seriesFolder), ec)) {
    fs::create_directories(platform::ToHostPath(seriesFolder), ec);
    if (!fs::is_directory(platform::ToHostPath(seriesFolder), ec))
      platform::Ui().MessageBox(GetMessageText("IDS_CANT_CREATE_FOLDER") + ": " + dxf + packageSeries, "Tornix",
                                platform::MB_OK);
    else
      DebugTrace("Cartella SERIE creata");
  }
  // A header with series TUBES and code RT6040 gives tubes\rt6040.dxf below DxfFolder.
  const std::string destination = platform::JoinWindows(platform::JoinWindows(dxf, series), code + ".dxf");
  const fs::path dst = platform::ToHostPath(destination);
  if (fs::exists(dst, ec) && cpdata->LdtZipOverwriteDxffile) fs::remove(dst, ec);
  for (int i = 0; i < zip.Count(); ++i) {
    // An empty entry is a member that was refused or failed to extract.
    if (extracted[i].empty()) continue;
    if (platform::ToLower(platform::GetFileTitle(extracted[i])) != code) continue;
    fs::create_directories(dst.parent_path(), ec);
    fs::copy_file(extracted[i], dst, fs::copy_options::none, ec);  // fails when it exists
  }
}

}  // namespace

bool IsPackageFile(std::string_view path) {
  std::ifstream in(Host(std::string(path)), std::ios::binary);
  char head[2] = {0, 0};
  return in.read(head, 2) && head[0] == 'P' && head[1] == 'K';
}

KeptTempFiles::KeptTempFiles() {
  std::string tmp = TempFolder();
  if (tmp.empty()) return;
  // Untrimmed, "/x/tmp/" would give the aside folder "/x/tmp/.kept", inside the folder that gets
  // emptied; trimmed, it is the sibling "/x/tmp.kept".
  std::string host = platform::ToHostPath(tmp).lexically_normal().string();
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  std::error_code ec;
  if (!fs::is_directory(host, ec)) return;
  folder_ = host;
  aside_ = host + ".kept";
  // Leftovers must go first: create_directories returns false for a folder that already exists,
  // and that would end the constructor.
  fs::remove_all(aside_, ec);
  if (!fs::create_directories(aside_, ec)) return;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    std::error_code e2;
    if (!e.is_regular_file(e2)) continue;
    const std::string name = e.path().filename().string();
    fs::rename(e.path(), fs::path(aside_) / name, e2);
    // Only files really moved are noted, as the destructor renames back by this list.
    if (!e2) names_.push_back(name);
  }
}

KeptTempFiles::~KeptTempFiles() {
  if (aside_.empty()) return;
  std::error_code ec;
  if (!dropped_) {
    // What the package that did not open left there goes; the open piece's files come back.
    EmptyFolder(folder_ + "/");
    // The order matters: emptying after the renames would delete the files just put back.
    for (const std::string& name : names_) fs::rename(fs::path(aside_) / name, fs::path(folder_) / name, ec);
  }
  fs::remove_all(aside_, ec);
}

void KeptTempFiles::Drop() { dropped_ = true; }

// Returns false only without runtime data or when the archive does not open. A member that is
// refused or cannot be extracted is skipped without changing the return value.
bool ImportLdtPackage(std::string_view package, std::string& result, bool emptyFirst) {
  result = std::string(package);
  if (!cpdata) return false;
  PrepareTempFolder();
  ZipArchive zip;
  if (!zip.Open(Host(result))) return false;
  // Emptied only now, so a file that is no archive leaves the temporary folder's content alone.
  if (emptyFirst) EmptyFolder(TempFolder());
  // Machine pass: the first ".machine" member, honoured only when the settings say so.
  for (int i = 0; i < zip.Count(); ++i) {
    if (PackageMemberKind(zip.Name(i)) != ".machine") continue;
    // Nothing is extracted yet: the result still names the package, and true tells only that the
    // archive opened.
    if (cpdata->LdtZipExtractMachine > 0 && !SwitchMachine(NameWithoutKind(zip.Name(i)))) return true;
    // The switch may have brought another temporary folder, which has to exist before the
    // extraction.
    PrepareTempFolder();
    break;
  }
  std::string series;
  for (int i = 0; i < zip.Count(); ++i)
    if (PackageMemberKind(zip.Name(i)) == ".serie") {
      series = platform::ToLower(NameWithoutKind(zip.Name(i)));
      break;
    }
  // Taken after the machine pass so that members land in the folder valid from then on.
  const fs::path tmp = platform::ToHostPath(TempFolder());
  std::vector<std::string> extracted(zip.Count());
  const WorkFoldersData& w = cpdata->WorkFolders;
  for (int i = 0; i < zip.Count(); ++i) {
    const std::string& name = zip.Name(i);
    if (!SafePackageMemberName(name)) {
      DebugTrace("Package member refused: " + name);
      continue;
    }
    // Folders in the name are kept here but not in the copies: "a/b/x.shp" is unpacked to
    // a/b/x.shp and copied to ShpFolder as x.shp.
    const std::string target = (tmp / name).string();
    std::error_code ec;
    fs::remove(target, ec);
    if (!zip.Extract(i, target)) continue;
    extracted[i] = target;
    const std::string kind = PackageMemberKind(name);
    const std::string fileName = platform::GetFileName(name);
    if (kind == ".ldt" || kind == ".zud") {
      // With several piece files the last one wins.
      result = target;
    } else if (kind == ".stp" || kind == ".step" || kind == ".igs" || kind == ".iges" || kind == ".sat") {
      DebugTrace(target);
    } else if (kind == ".shp" && cpdata->LdtZipExtractShpfile) {
      CopyMember(target, platform::JoinWindows(w.ShpFolder, fileName), cpdata->LdtZipOverwriteShpfile);
    } else if (kind == ".lav" && cpdata->LdtZipExtractLavfile) {
      CopyMember(target, platform::JoinWindows(w.SpecialFolder, fileName), cpdata->LdtZipOverwriteLavfile);
    } else if (kind == "tools.txt" && cpdata->LdtZipExtractTools) {
      CopyMember(target, platform::JoinWindows(w.WorkFolder, fileName), cpdata->LdtZipOverwriteTools);
    } else if (kind == "dprofile.ini" && cpdata->LdtZipExtractDprofile) {
      CopyMember(target, platform::JoinWindows(w.WorkFolder, fileName), cpdata->LdtZipOverwriteDprofile);
    }
  }
  // A result equal to the package means no piece file came out, so there is no header to read.
  if (cpdata->LdtZipExtractDxffile && result != package) CopyProfileDxf(result, series, zip, extracted);
  return true;
}

// Unlike the LDT import, this one empties the temporary folder before opening and reads from a
// copy of the package made there.
bool ImportDlzPackage(std::string_view package, std::string& result) {
  result = std::string(package);
  if (!cpdata) return false;
  EmptyFolder(TempFolder());
  PrepareTempFolder();
  const fs::path tmp = platform::ToHostPath(TempFolder());
  std::string copyName = platform::GetFileName(package);
  const std::string ext = platform::ToLower(platform::GetExtension(copyName));
  // "LIST.DLZ" becomes "LIST.tmp" and "list.zip" becomes "list.zip.tmp".
  copyName = (ext == ".dlz" ? platform::GetFileTitle(copyName) : copyName) + ".tmp";
  const fs::path copy = tmp / copyName;
  std::error_code ec;
  fs::copy_file(platform::ToHostPath(package), copy, fs::copy_options::overwrite_existing, ec);
  ZipArchive zip;
  if (ec || !zip.Open(copy.string())) {
    fs::remove(copy, ec);
    return false;
  }
  // The series holds for the ".dxf" members listed after its ".serie" member; those before it go
  // to the folder "NULL".
  std::string series = "NULL";
  // A reference, so later members see folders changed by a machine switch, whereas tmp stays the
  // folder chosen at the start.
  const WorkFoldersData& w = cpdata->WorkFolders;
  bool ok = true;
  for (int i = 0; ok && i < zip.Count(); ++i) {
    const std::string& name = zip.Name(i);
    if (!SafePackageMemberName(name)) {
      DebugTrace("Package member refused: " + name);
      continue;
    }
    const std::string target = (tmp / name).string();
    fs::remove(target, ec);
    if (!zip.Extract(i, target)) continue;
    const std::string kind = PackageMemberKind(name);
    const std::string fileName = platform::GetFileName(name);
    if (kind == ".machine") {
      // The same setting as for LDT packages: a package never switches the machine unasked.
      if (cpdata->LdtZipExtractMachine > 0 && !SwitchMachine(NameWithoutKind(name))) ok = false;
    } else if (kind == ".dlw") {
      result = target;
    } else if (kind == ".serie") {
      series = NameWithoutKind(name);
      if (!SafeNamePart(series)) series = "NULL";
    } else if (kind == ".dxf") {
      const fs::path folder = platform::ToHostPath(platform::JoinWindows(w.DxfFolder, series));
      fs::create_directories(folder, ec);
      if (!fs::is_directory(folder, ec)) {
        platform::Ui().MessageBox(GetMessageText("IDS_CANT_CREATE_FOLDER") + ": " + w.DxfFolder + series, "Tornix",
                                  platform::MB_OK);
        // Ends the loop through its condition; the archive is still closed and the copy removed.
        ok = false;
      } else if (!fs::exists(folder / fileName, ec)) {
        fs::rename(target, folder / fileName, ec);
      }
    } else if (kind == ".lav") {
      const fs::path dst = platform::ToHostPath(platform::JoinWindows(w.SpecialFolder, fileName));
      fs::remove(dst, ec);
      fs::create_directories(dst.parent_path(), ec);
      fs::rename(target, dst, ec);
      if (ec) fs::copy_file(target, dst, ec);  // another file system
    }
  }
  zip.Close();
  fs::remove(copy, ec);
  return ok;
}

namespace {

// The 260 bytes include the closing zero: 259 characters fit, 260 do not, and then the buffer is
// left as it was.
bool CopyResult(const std::string& text, char* buffer) {
  constexpr size_t kSize = 260;
  if (!buffer) return false;
  if (text.size() >= kSize) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

bool ImportLdtPackage(const char* package, char* result, int emptyFirst) {
  std::string out;
  const bool ok = ImportLdtPackage(package ? package : "", out, emptyFirst != 0);
  // An extracted path too long for the buffer falls back to the package's own name.
  if (!CopyResult(out, result)) CopyResult(package ? package : "", result);
  return ok;
}

bool ImportDlzPackage(const char* package, char* result) {
  std::string out;
  const bool ok = ImportDlzPackage(package ? package : "", out);
  if (!CopyResult(out, result)) CopyResult(package ? package : "", result);
  return ok;
}

// The file name in `path` plays no part, only its folder: "C:\T\x.dlz" with A.LDT alone there
// gives "C:\T\A.LDT".
std::string ResolveSingleLdtFile(std::string_view path) {
  std::vector<std::string> names;
  const std::string folder = platform::GetFolder(path);
  if (ListFolderFiles(folder, "*.LDT", names) != 1 || names.size() != 1) return std::string(path);
  return platform::JoinWindows(folder, names.front());
}
