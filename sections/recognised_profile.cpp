/*
 * Turns the builder's section wires into drawing entities and saves them as a new DXF of the
 * profile library, with a matching entry in the identification database. ListDxfPaths drives the
 * work: it looks the wires up, converts and lists them, then takes the database lock, finds a free
 * name, writes the file and records it. The name search calls back into the exclusive write, so
 * testing a name and taking it are one step. The builder carries the wires in and the
 * identification and saved path out, so its section shapes must be ready first.
 */
#include "sections/recognised_profile.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"

namespace sections {
namespace fs = std::filesystem;
namespace {

std::string Trim(const std::string& s) { return std::string(platform::Trim(s)); }
std::string Upper(const std::string& s) { return platform::ToUpper(s); }

// A value that would round to zero is set to 0 first, so that no "-0.000" is printed: with 3
// decimals the limit is 0.0005, and -0.0004 gives "0.000".
std::string Fixed(double v, int decimals) {
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
  return platform::FormatFixed(v, decimals);
}

void ListItem(FILE* f, const SectionShapeItem& item, int number) {
  GProp_GProps props;
  // Linear properties take length as mass, so Mass() below is the perimeter, and the centre of
  // mass is that of the outline, not of the area inside it.
  BRepGProp::LinearProperties(item.wire, props);
  Bnd_Box box;
  BRepBndLib::AddOptimal(item.wire, box, false, false);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt c = props.CentreOfMass();
  // Width and height are the Y and Z extents, which hold only for a wire lying across X; for
  // another wire both are listed as 0.
  const bool flat = std::fabs(x1 - x0) < 0.01;
  auto put = [&](const std::string& s) { std::fputs(s.c_str(), f); };
  put("\n---------------------------------------------------\n\n---------------------------------------------------\n\n");
  put("\nPERCORSO ...................... N[ " + std::to_string(number) + " ]");
  put(std::string("\nCHIUSO ........................  [ ") + (item.closed ? "SI" : "NO") + " ]");
  put("\nPERIMETRO ..................... P[ " + Fixed(props.Mass(), 3) + " ]");
  put("\nDIMENSIONI APPROX. ............ W[ " + Fixed(flat ? y1 - y0 : 0, 3) + " ]  H[ " +
      Fixed(flat ? z1 - z0 : 0, 3) + " ]");
  put("\nDIMENSIONI BOUNDING BOX ....... X[ " + Fixed(x1 - x0, 3) + " ]  Y[ " + Fixed(y1 - y0, 3) + " ]  Z[ " +
      Fixed(z1 - z0, 3) + " ] ---> DIAGONALE[ " + Fixed(gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)), 3) + " ]\n");
  put("\nCENTRO DI MASSA ............... X[ " + Fixed(c.X(), 3) + " ]  Y[ " + Fixed(c.Y(), 3) + " ]  Z[ " +
      Fixed(c.Z(), 3) + " ]");
  put("\nMIN BOUNDING BOX .............. X[ " + Fixed(x0, 3) + " ]  Y[ " + Fixed(y0, 3) + " ]  Z[ " + Fixed(z0, 3) + " ]");
  put("\nMAX BOUNDING BOX .............. X[ " + Fixed(x1, 3) + " ]  Y[ " + Fixed(y1, 3) + " ]  Z[ " + Fixed(z1, 3) +
      " ]\n");
  put("\nEDGES IN PATH ...............  [ " + std::to_string(item.edgeCount) + " ]");
  put("\nEDGES IN CORRECTIONS ........  [ " + std::to_string(item.correctionCount) + " ]\n");
  put("\n---------------------------------------------------\n\n");
}

void Warn(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), GetMessageText("IDS_ATTENZIONE"),
                            platform::MB_OK | platform::MB_ICONWARNING);
}

// Writes the entities as `target` without ever replacing a file there: written beside it under
// a name of this process, then linked to the target name, which fails when that name exists.
// 1 written, 0 the name is taken, -1 the file cannot be written.
int WriteExclusive(const fs::path& target, MEntitiesList& list) {
  // The process id and this counter keep scratch names apart between processes and between calls.
  // A leftover from an earlier process with the same id is removed before writing.
  static std::atomic<int> counter{0};
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const fs::path scratch =
      target.parent_path() / (".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".dxf");
  fs::remove(scratch, ec);
  if (WriteDXF(scratch.string().c_str(), &list, nullptr, 1, 0, 0, nullptr) != 0) {
    fs::remove(scratch, ec);
    return -1;
  }
  // A rename could replace an existing target, a hard link cannot. It needs both names on one file
  // system, which is why the scratch file lies in the target's own folder.
  fs::create_hard_link(scratch, target, ec);
  // Both results are read from ec before the remove below overwrites it. That remove takes away
  // only the scratch name: after a successful link the data lives on under target.
  const bool taken = ec == std::errc::file_exists;
  const bool linked = !ec;
  fs::remove(scratch, ec);
  return linked ? 1 : taken ? 0 : -1;
}

}  // namespace

ProfileLibrarySettings ProfileLibrarySettings::FromRuntime(const CTornixRuntimeData& data) {
  ProfileLibrarySettings s;
  s.dxfFolder = data.WorkFolders.DxfFolder;
  s.longDxfNames = data.EnableLongDxfName;
  s.dummySerieOn = data.CadImportSettings.PutPieceBndboxInDummySerie;
  if (!data.CadImportSettings.DummySerie.empty()) s.dummySerie = data.CadImportSettings.DummySerie;
  if (!data.CadImportSettings.DummyDxf.empty()) s.dummyDxf = data.CadImportSettings.DummyDxf;
  return s;
}

int SectionToDxfEntities(CProfileSectionBuilder& b, MEntitiesList& list, bool marker) {
  const int n = static_cast<int>(b.sectionShapes.size());
  if (marker && n > 0) {
    GProp_GProps props;
    BRepGProp::LinearProperties(b.sectionShapes.front().wire, props);
    double u, v;
    DxfPointFromSection(props.CentreOfMass(), u, v);
    // The module tag that marks a drawing as ours: text "GALVORN" on layer "GLVORN", as every
    // reader of the library (ours and the other stations') looks for it.
    list.AddEntity(MENTITY_ATTDEF, u, v, u, v, 0, 0, 0.0, "GALVORN", "GLVORN", 0, 0, 3, 0, 0, 0.0, 0, 0);
  }
  for (int i = 0; i < n; ++i) SectionShapeToDxf(b.sectionShapes[i].wire, SectionLayerName(i, n), list);
  return n;
}

std::string SaveSeries(std::string series, const ProfileLibrarySettings& s) {
  series = Trim(series);
  if (series.find("~TMP") != std::string::npos) series.clear();
  // The cut comes before the fallback, so the dummy series keeps its full length. With
  // dummySerieOn at 0, "PROFILES01" becomes "PROFILES"; otherwise the given series has no effect.
  if (series.size() > 8) series.resize(8);
  if (series.empty() || s.dummySerieOn) series = s.dummySerie;
  return series;
}

std::string ChooseCodeName(std::string base, bool longNames, const std::function<bool(const std::string&)>& accept) {
  // Dots, spaces and path separators become '_' too, so the base stays a plain file name. The cast
  // is needed because isalnum is undefined for negative char values.
  for (char& c : base)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '(' && c != ')' && c != '[' && c != ']') c = '_';
  const int limit = longNames ? 19 : 8;
  int n = std::min(static_cast<int>(base.size()) + 3, limit);
  // Each round gives up one character of the stem for one more digit, so the names keep their
  // length. "PROFILE12" with a limit of 8 gives PROFILE1, then PROFILE0 to PROFILE9, then PROFIL00
  // to PROFIL99. A name can come up again in a later round, so accept must bear being asked twice.
  for (int d = 0; n >= 1; --n, ++d) {
    std::string stem = Trim(base.substr(0, static_cast<size_t>(n)));
    if (static_cast<int>(stem.size()) < n) {
      stem += "_";
      while (static_cast<int>(stem.size()) < n) stem += "0";
    }
    long count = 1;
    for (int k = 0; k < d; ++k) count *= 10;
    for (long i = 0; i < count; ++i) {
      char digits[32] = "";
      if (d > 0) std::snprintf(digits, sizeof digits, "%0*ld", d, i);
      const std::string name = stem + digits;
      if (accept(name)) return name;
    }
  }
  return {};
}

int ListDxfPaths(CProfileSectionBuilder& b, int* converted, std::string series, std::string code, int save,
                 FILE* listFile, int lockTimeoutMs, int, const ProfileLibrarySettings& settings) {
  if (converted) *converted = -1;
  b.savedProfileDxfPath.clear();
  b.profileName.clear();
  series = Trim(series);
  code = Trim(code);
  if (code.empty() || b.sectionShapes.empty()) return 0;
  TopTools_ListOfShape wires;
  for (const SectionShapeItem& item : b.sectionShapes) wires.Append(item.wire);
  SectionIdentificationDb* db = InstalledIdentificationDb();
  // Without a database the section counts as unknown and is therefore converted.
  const int known = db ? db->FindInIdentDb(wires, b.identification) : 0;
  std::string foundName;
  // The candidates come best first; the count the lookup gives back is no position.
  if (known >= 1 && !b.identification.candidates.empty()) foundName = b.identification.candidates.front().code;
  // A known section is converted only to be saved again; an unknown one always.
  const bool convert = known < 1 || save == kSaveAlways;
  MEntitiesList list;
  if (convert) SectionToDxfEntities(b, list, true);
  if (listFile)
    for (size_t i = 0; i < b.sectionShapes.size(); ++i) ListItem(listFile, b.sectionShapes[i], static_cast<int>(i) + 1);
  if (converted) *converted = convert ? 1 : 0;
  // Only an explicit save writes into the shared library.
  if (!convert || save == kSaveNever) return 0;

  const std::string saveSeries = SaveSeries(series, settings);
  const std::string saveCode = foundName.empty() ? code : foundName;
  // From here to Unlock the name search, the write and the new entry form one step towards others
  // that take this lock. A refused lock ends with 0 and no file written.
  if (db && !db->Lock(lockTimeoutMs)) {
    Warn("IDS_DXF_RECOGNIZED_CANTBELISTED");
    return 0;
  }
  const fs::path folder = platform::ToHostPath(AddTrailingBackslash(settings.dxfFolder) + saveSeries);
  fs::path written;
  bool failed = false;
  auto take = [&](const std::string& name) {
    const fs::path target = platform::ResolveCase(folder / (name + ".DXF"));
    // Spares writing the drawing for a name already in use. A file that appears after this test
    // makes WriteExclusive return 0, and the search goes on.
    if (fs::exists(target)) return false;
    const int r = WriteExclusive(target, list);
    // A failed write also ends the search, because r is then not 0: the next name would go into
    // the same folder. written stays empty and tells this case from a success.
    if (r < 0) failed = true;
    if (r == 1) written = target;
    return r != 0;
  };
  std::string name;
  for (const std::string& base : {Trim(saveCode), settings.dummyDxf})
    if (!base.empty() && !failed && (name = ChooseCodeName(base, settings.longDxfNames != 0, take)).size()) break;
  int result = 0;
  if (!written.empty()) {
    const bool recorded = db && db->WriteIdentEntry(saveSeries, name, wires);
    // Set as soon as the file exists, recorded or not: a result of 0 with a path here means that
    // the DXF was written but its entry was not.
    b.savedProfileDxfPath = written.string();
    if (recorded) {
      db->FindInIdentDb(wires, b.identification);
      b.identification.stored = 1;
      result = 1;
    } else {
      Warn("IDS_DXF_RECOGNIZED_CANTBELISTED");
    }
  } else {
    Warn("IDS_ERROR_IN_RECOGNIZED_PROFILE_SAVING");
  }
  if (db) db->Unlock();
  return result;
}

int SaveRecognizedProfileDxf(CProfileSectionBuilder& b, const ProfileLibrarySettings& settings) {
  // The name is read as a path: the parent folder gives the series, the file title the code. An
  // empty name gives an empty code, on which ListDxfPaths returns 0 before any lookup.
  const std::string path = Trim(b.recognisedProfileName);
  const std::string series = path.empty() ? "" : Upper(ExtractParentFolderName(path));
  const std::string code = path.empty() ? "" : Upper(ExtractFileTitle(path));
  return ListDxfPaths(b, nullptr, series, code, kSaveAlways, nullptr, 200, 10, settings);
}

std::string ProfileDxfPath(const std::string& dxfFolder, const std::string& series, const std::string& code) {
  return platform::ToHostPath(AddTrailingBackslash(AddTrailingBackslash(dxfFolder) + series) + code + ".DXF").string();
}

std::string ScratchDxfPath() {
  static std::atomic<int> counter{0};
  std::error_code ec;
  // Only a name is made, no file. If the temporary folder cannot be determined,
  // temp_directory_path gives an empty path and the name is relative to the working directory.
  return (fs::temp_directory_path(ec) /
          ("tornix-section-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".DXF"))
      .string();
}

}  // namespace sections
