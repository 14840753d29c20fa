/*
 * Writes a piece as a zip package and reads such a package back into memory. Saving encodes the
 * piece first, then passes a callback to the archive routine, which makes a temporary archive,
 * lets the callback fill it through the zip writer and replaces the target only once the archive
 * closed well. The zip writer remembers each stored member to settle name clashes, and remembers a
 * failed write until it is closed. Folders, switches and the clock reach the saving code as
 * arguments, filled beforehand from the runtime data. A source file that cannot be found is simply
 * left out, while a failed zip write fails the whole save.
 */
#include "document/ldt_package.h"

#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/attachments.h"
#include "document/cam_doc.h"
#include "document/encumbrances.h"
#include "document/params/param_table_file.h"
#include "document/ldt_package_zip.h"
#include "ldt/clamp_file.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/zip_limits.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = platform::ToUpperAnsi(c);
  return text;
}

std::string DxfSource(const PackageSources& s, const std::string& series, const std::string& code) {
  return platform::JoinWindows(platform::JoinWindows(s.dxfFolder, series), code + ".dxf");
}

// The CR LF ending matches that of the section lines, so the whole text has one kind of line end.
void Key(std::string& out, const std::string& key, const std::string& value) { out += key + "=" + value + "\r\n"; }

void Fail(const std::string& path, const std::string& why) {
  platform::Ui().MessageBox(GetMessageText("ERR_SALVATAGGIO_LDT") + "\n" + path + "\n" + why, "Tornix",
                            platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

// A failed open leaves zip_ null, and Add and Close both test for that.
PackageZipWriter::PackageZipWriter(const std::string& hostPath, std::time_t when) : when_(when) {
  zip_ = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
}

// Does nothing after Close, which sets zip_ to null. The result of closing here is lost, so a
// caller that needs to know whether the archive is complete must call Close itself.
PackageZipWriter::~PackageZipWriter() {
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

// Returns the name the bytes are stored under, or an empty string on failure. Names are compared
// in lower case, so two names differing only in case count as a clash. Three different contents
// for "a.dxf" become "a.dxf", "a~2.dxf" and "a~3.dxf"; adding the second content again returns
// "a~2.dxf" and writes nothing.
std::string PackageZipWriter::Add(const std::string& wanted, const std::string& bytes) {
  if (!zip_ || wanted.empty()) return {};
  std::string name = wanted;
  for (int n = 2;; ++n) {
    auto it = stored_.find(platform::ToLower(name));
    if (it == stored_.end()) break;
    if (it->second == bytes) return name;  // the same file once
    const size_t dot = wanted.rfind('.');
    // Built from the wanted name and not from the last try, so the third one is "a~3.dxf" and not
    // "a~2~3.dxf". The number goes before the last dot to keep the extension.
    name = dot == std::string::npos ? wanted + "~" + std::to_string(n)
                                    : wanted.substr(0, dot) + "~" + std::to_string(n) + wanted.substr(dot);
  }
  zip_fileinfo info{};
  std::tm local{};
  localtime_r(&when_, &local);
  info.tmz_date.tm_sec = local.tm_sec;
  info.tmz_date.tm_min = local.tm_min;
  info.tmz_date.tm_hour = local.tm_hour;
  info.tmz_date.tm_mday = local.tm_mday;
  info.tmz_date.tm_mon = local.tm_mon;
  // The C library counts years from 1900 and the zip field takes the full year, so 124 becomes
  // 2024. Months count from 0 in both and need no change.
  info.tmz_date.tm_year = local.tm_year + 1900;
  auto* z = static_cast<zipFile>(zip_);
  if (zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6,
                            bytes.size() >= 0xFFFFFFFFu) != ZIP_OK ||
      zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
      zipCloseFileInZip(z) != ZIP_OK) {
    // Never reset, so one failed member makes Close return false even where the caller ignored the
    // result of Add.
    failed_ = true;
    return {};
  }
  // Recorded only after the member is completely written. The whole content is kept, because later
  // calls compare against it.
  stored_[platform::ToLower(name)] = bytes;
  return name;
}

// False both for an unreadable source and for a failed write, but only the failed write marks the
// archive as failed.
bool PackageZipWriter::AddFile(const std::string& name, const std::string& source) {
  std::string bytes;
  if (!ReadSourceFile(source, bytes)) return false;
  return !Add(name, bytes).empty();
}

// zipClose writes the central directory, without which the archive cannot be opened. A second call
// returns false because the handle is gone.
bool PackageZipWriter::Close() {
  if (!zip_) return false;
  const bool ok = zipClose(static_cast<zipFile>(zip_), nullptr) == ZIP_OK;
  zip_ = nullptr;
  return ok && !failed_;
}

bool WriteArchive(const std::string& path, std::time_t when, std::string& why,
                  const std::function<void(PackageZipWriter&)>& fill) {
  const fs::path target = platform::ToHostPath(path);
  // mkstemp replaces the six X in place and needs them at the very end of the name.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  // This creates the file and so reserves the name. The descriptor is not needed, since the zip
  // library opens the file again by its path.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = "cannot create a file beside it";
    return false;
  }
  ::close(fd);
  bool ok;
  {
    // The inner block ends the writer's life before the temporary file is read back.
    PackageZipWriter zip(temp, when);
    if (!zip.IsOpen()) {
      ::unlink(temp.c_str());
      why = "cannot create the archive";
      return false;
    }
    fill(zip);
    ok = zip.Close();
  }
  // The archive then replaces the target the way every piece file does: synced to disk before
  // the rename, with the mode of the file it replaces (a new one 0644, not the 0600 of a
  // temporary file).
  std::string bytes;
  // An archive that did not close well is not read at all. The temporary file is removed in either
  // case, because its bytes are now in memory.
  ok = ok && platform::ReadFileBytes(temp, bytes);
  ::unlink(temp.c_str());
  if (!ok) {
    why = "cannot write the archive";
    return false;
  }
  return platform::WriteFileAtomic(target, bytes, &why);
}

// The error code overload keeps a missing path or an unreadable folder from throwing; these, like
// a directory, give false.
bool ReadSourceFile(const std::string& windowsOrHostPath, std::string& bytes) {
  if (windowsOrHostPath.empty()) return false;
  const fs::path host = platform::ToHostPath(windowsOrHostPath);
  std::error_code ec;
  return fs::is_regular_file(host, ec) && platform::ReadFileBytes(host, bytes);
}

PackageOptions PackageOptions::Current() {
  PackageOptions o;
  if (!cpdata) return o;
  o.machine = cpdata->LdtZipIncludeMachine != 0;
  o.serie = cpdata->LdtZipIncludeSerie != 0;
  o.file3d = cpdata->LdtZipInclude3dfile != 0;
  o.dxf = cpdata->LdtZipIncludeDxffile != 0;
  o.lav = cpdata->LdtZipIncludeLavfile != 0;
  o.shp = cpdata->LdtZipIncludeShpfile != 0;
  o.tools = cpdata->LdtZipIncludeTools != 0;
  o.dprofile = cpdata->LdtZipIncludeDprofile != 0;
  o.encumbrance = cpdata->LdtZipIncludeEncumbrance != 0;
  o.joinEncumbrances = cpdata->EncumbranceJoin != 0;
  o.unionTolerance = cpdata->EncumbranceUnionTolerance;
  return o;
}

// Without runtime data the folders and machine names stay empty, but the version, computer, user
// and time are still filled in.
PackageSources PackageSources::Current() {
  PackageSources s;
  if (cpdata) {
    s.tmpFolder = cpdata->WorkFolders.TmpFolder;
    s.workFolder = cpdata->WorkFolders.WorkFolder;
    s.specialFolder = cpdata->WorkFolders.SpecialFolder;
    s.shapeFolder = cpdata->WorkFolders.ShpFolder;
    s.dxfFolder = cpdata->WorkFolders.DxfFolder;
    s.machineName = cpdata->MachineName;
    s.clampXml = cpdata->MachineDescription.ClampXmlPath;
    s.blockXml = cpdata->MachineDescription.BlockXmlPath;
  }
  const auto v = ldt::OwnWriterVersion();
  // Version numbers 1, 2, 3, 4 give version "1.2/3" and build "4".
  s.version = std::to_string(v[0]) + "." + std::to_string(v[1]) + "/" + std::to_string(v[2]);
  s.build = std::to_string(v[3]);
  char host[256] = {};
  // One byte is held back so that the zeroed buffer always ends in a null, even when the host name
  // is cut short.
  if (::gethostname(host, sizeof host - 1) == 0) s.computer = std::string(host).substr(0, 15);
  if (const char* user = std::getenv("USER")) s.user = user;
  s.now = std::time(nullptr);
  return s;
}

bool IsSingleFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Read as unsigned so that bytes from 128 up, as in accented letters, are not negative and taken
  // for control characters.
  for (unsigned char c : name)
    if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

// The CONFIGURATION and TOOLS sections are always written, even with nothing to list; the others
// depend on the piece, the sources or the options.
std::string PackageInfoText(const QBar& bar, const PackageSources& s, const PackageOptions& options) {
  std::string out;
  if (bar.profile && !bar.profile->stepKey.empty() && !bar.stepFile.empty()) {
    out += "[STEP]\r\n";
    Key(out, bar.profile->stepKey, bar.stepFile);
  }
  if (!s.version.empty()) {
    std::tm local{};
    localtime_r(&s.now, &local);
    char hour[16], date[16];
    std::strftime(hour, sizeof hour, "%H:%M:%S", &local);
    std::strftime(date, sizeof date, "%d/%m/%Y", &local);
    out += "[TORNIX]\r\n";
    Key(out, "VERSION", s.version);
    Key(out, "BUILD", s.build);
    Key(out, "HOUR", hour);
    Key(out, "DATE", date);
    Key(out, "COMPUTER_NAME", s.computer);
    Key(out, "USER_NAME", s.user);
  }
  out += "[CONFIGURATION]\r\n";
  Key(out, "NAME", s.machineName);
  // Tools in the order of their first use, each with the number of machinings using it.
  std::vector<std::pair<std::string, int>> tools;
  for (const QCut* cut : bar.cuts) {
    const std::string& tool = cut->tools[0].name;
    if (tool.empty()) continue;
    // Names match without regard to case and keep their first spelling: machinings using "T1",
    // "T2", "t1" give T1=2 and then T2=1. A vector is used because a map would lose the order of
    // first use.
    auto it = std::find_if(tools.begin(), tools.end(),
                           [&](const auto& t) { return platform::ToLower(t.first) == platform::ToLower(tool); });
    if (it == tools.end()) tools.emplace_back(tool, 1);
    else ++it->second;
  }
  out += "[TOOLS]\r\n";
  for (const auto& [tool, count] : tools) Key(out, tool, std::to_string(count));
  if (options.dxf) {
    out += "[DXF]\r\n";
    // The same validity values decide in SaveLdtPackage which drawings go in, so the two must be
    // changed together.
    if (bar.ldtValidity == 1) {
      Key(out, "USE", "NATIVE_CODE");
      Key(out, "SERIE", bar.profile ? bar.profile->series : "");
      Key(out, "CODE", bar.profile ? bar.profile->code : "");
    } else if (bar.ldtValidity == 2) {
      Key(out, "USE", "SPECIFIC_CODES");
      for (size_t i = 0; i < bar.customProfiles.size(); ++i) {
        Key(out, "SERIE" + std::to_string(i), bar.customProfiles[i].first);
        Key(out, "CODE" + std::to_string(i), bar.customProfiles[i].second);
      }
    } else {
      Key(out, "USE", "ALL_CODES");
    }
  }
  if (!bar.textList.empty()) {
    out += "[ATTACHMENTS]\r\n";
    Key(out, "NUMBER", std::to_string(bar.textList.size()));
    // Numbering starts at 0: two attachments give NUMBER=2, ATTACHMENT_0 and ATTACHMENT_1.
    for (size_t i = 0; i < bar.textList.size(); ++i) Key(out, "ATTACHMENT_" + std::to_string(i), bar.textList[i]);
  }
  return out;
}

bool SaveLdtPackage(const QBar& bar, const std::string& path, const PackageSources& s, const PackageOptions& o) {
  std::string ldt, why;
  // Encoding comes before any file is created, so a piece that cannot be encoded leaves the disk
  // untouched.
  if (!ldt::EncodeLDT(bar, ldt, &why)) {
    Fail(path, why);
    return false;
  }
  // Keeps any text left by the encoder out of a later archive message.
  why.clear();
  const bool ok = WriteArchive(path, s.now, why, [&](PackageZipWriter& zip) {
    const std::string series = bar.profile ? bar.profile->series : std::string();
    // A marker member: the upper-case name is what identifies it, and its content is the name as
    // configured.
    if (o.machine && !s.machineName.empty()) zip.Add(Upper(s.machineName) + ".MACHINE", s.machineName);
    if (o.serie && !series.empty()) zip.Add(Upper(series) + ".SERIE", series);
    // Added ahead of the companion files, so that an attachment with the same name and other
    // content gets the "~2" and the piece file keeps its own name.
    zip.Add(platform::GetFileName(path), ldt);
    if (o.file3d && !bar.stepFile.empty() && IsSingleFileName(bar.stepFile))
      zip.AddFile(bar.stepFile, s.tmpFolder + bar.stepFile);
    if (o.dxf && bar.profile) {
      if (bar.ldtValidity == 1) zip.AddFile(bar.profile->code + ".dxf", DxfSource(s, series, bar.profile->code));
      if (bar.ldtValidity == 2)
        for (const CProfiloCustom& c : bar.customProfiles) zip.AddFile(c.second + ".dxf", DxfSource(s, c.first, c.second));
    }
    // Lower-case names already looked for, so that a macro used by many machinings is searched for
    // once, found or not.
    std::set<std::string> lavs, shapes;
    for (const QCut* cut : bar.cuts) {
      const std::string name = platform::GetFileName(cut->Lav.fileName);
      if (!IsSingleFileName(name)) continue;
      // Every machining but a machine-path one is a LAV macro, whatever its machining kind.
      if (cut->Lav.kind != -1) {
        const std::string lower = platform::ToLower(name);
        if (o.lav && lavs.insert(lower).second) {
          // The reader's own order: the special folder, the work folder, the temporary folder.
          for (const std::string* folder : {&s.specialFolder, &s.workFolder, &s.tmpFolder}) {
            std::string bytes;
            if (!folder->empty() && ReadSourceFile(*folder + name, bytes)) {
              zip.Add(name, bytes);
              break;
            }
          }
        }
        // The shape takes the macro's lower-case name with the extension exchanged: "Hole.LAV"
        // gives "hole.shp". A name without that extension is used unchanged.
        std::string shape = lower;
        if (shape.size() > 4 && shape.compare(shape.size() - 4, 4, ".lav") == 0) shape.replace(shape.size() - 4, 4, ".shp");
        if (o.shp && !s.shapeFolder.empty() && shapes.insert(shape).second) zip.AddFile(shape, s.shapeFolder + shape);
      } else if (cut->Lav.kind == -1) {
        // No set is needed here, since Add stores a repeated identical file only once.
        zip.AddFile(name + ".machpath", s.tmpFolder + name + ".machpath");
      }
    }
    if (o.tools) zip.AddFile("tools.txt", s.workFolder + "tools.txt");
    if (o.dprofile) zip.AddFile("dprofile.ini", s.workFolder + "dprofile.ini");
    // The footprint walk recomputes derived values of the machinings only.
    if (o.encumbrance)
      zip.Add("encumbrance.txt", EncumbranceFileText(const_cast<QBar&>(bar), o.joinEncumbrances, o.unionTolerance));
    zip.Add("LDT.ini", PackageInfoText(bar, s, o));
    for (const std::string& attachment : bar.textList)
      if (IsSingleFileName(attachment)) {
        // The attachment folder first, then where a received package put them.
        std::string bytes;
        if (ReadSourceFile(AttachmentPath(s.tmpFolder, attachment), bytes) || ReadSourceFile(s.tmpFolder + attachment, bytes))
          zip.Add(attachment, bytes);
      }
    const std::string title = platform::GetFileTitle(path);
    if (!bar.params.Empty()) zip.Add(title + "_Params.xml", ParamTableXml(bar));
    // The layouts of the clamp file the piece came with; the steps handed in, else the piece's
    // own (never the file's: steps the user has since removed would come back).
    ldt::ClampFile clamps;
    if (bar.doc)
      for (int i = 0; i < bar.doc->BarCount(); ++i)
        if (bar.doc->m_vBar[i] == &bar) clamps = bar.doc->Extras(i).clamps;
    if (!s.clampSteps.empty()) clamps.steps = s.clampSteps;
    else clamps.steps.assign(bar.clampSteps.begin(), bar.clampSteps.end());
    // The machine's files step in only when both layouts are missing, so a piece's layout is never
    // paired with one from the machine.
    if (clamps.clampXml.empty() && clamps.blockXml.empty()) {
      clamps.clampXml = s.clampXml;
      clamps.blockXml = s.blockXml;
    }
    // Without clamp steps there is no clamp member, even when the layouts are known.
    if (!clamps.steps.empty()) zip.Add(title + ".cmj", ldt::FormatClampFile(clamps, bar.name));
  });
  if (!ok) Fail(path, why);
  return ok;
}

std::string ParamTableXml(const QBar& bar) { return CAMParam::ParamTableXmlText(bar.params.Parameters); }

// False also when the members exceed the limits or one cannot be inflated; the list is then empty.
bool ReadPackageMembers(const std::string& hostPath, std::vector<PackageMember>& members) {
  members.clear();
  unzFile z = unzOpen64(hostPath.c_str());
  if (!z) return false;
  const platform::ZipLimits limits = platform::CurrentZipLimits();
  // Checked on the directory before anything is inflated, so an oversized archive costs no memory
  // for its contents.
  bool ok = platform::ZipDirectoryWithinLimits(z, limits);
  if (!ok) DebugTrace("Package: members larger than the limits: " + hostPath);
  // A refused archive starts at the end-of-list code, which skips the loop and still reaches
  // unzClose.
  for (int rc = ok ? unzGoToFirstFile(z) : UNZ_END_OF_LIST_OF_FILE; rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    char name[512] = {};
    unz_file_info64 info{};
    // The size passed is one less than the zeroed buffer, because the library adds no null to a
    // name that fills the space it was given.
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    PackageMember m{name, {}};
    if (platform::InflateCurrentMember(z, info.uncompressed_size, limits.member, m.bytes) != platform::ZipRead::Ok) {
      ok = false;
      break;
    }
    members.push_back(std::move(m));
  }
  unzClose(z);
  // What was read of an archive refused part-way is dropped, not half used.
  if (!ok) std::vector<PackageMember>().swap(members);
  return ok;
}

}  // namespace document
