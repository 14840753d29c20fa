/*
 * Splits a STEP assembly into one STEP file per distinct solid plus an index, and reads piece
 * lists back. ExplodeStepAssembly walks the product structure, filters the components, names each
 * solid after its prototype and writes it on first sight; later occurrences just raise its count.
 * Written files are recorded in a process-wide map with size, time and shape, from which
 * ExplodedPartShape hands a solid back without parsing the file. One mutex guards that map, and an
 * explode of several shapes clears it before filling it again.
 */
#include "import3d/explode.h"

#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "geom3d/occ_bound_box.h"
#include "import3d/model_files.h"
#include "import3d/xde_document.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace import3d {

namespace fs = std::filesystem;

namespace {

// Safe file names per prototype: the same part keeps one name, different geometry under the
// same name gets "_2", "_3" ...
class PartNames {
 public:
  // The key joins prototype and wanted name, so one prototype met under two names gets two files.
  // Taken names are compared in lower case, since a file system that ignores case would let one
  // file overwrite the other: "Bolt" from one prototype and "bolt" from another become "Bolt" and
  // "bolt_2".
  std::string NameFor(const std::string& safe, const std::string& prototype) {
    auto known = byPrototype_.find(prototype + '\n' + safe);
    if (known != byPrototype_.end()) return known->second;
    std::string name = safe;
    for (int n = 2; owner_.count(platform::ToLower(name)); ++n) name = safe + "_" + std::to_string(n);
    owner_[platform::ToLower(name)] = prototype;
    byPrototype_[prototype + '\n' + safe] = name;
    return name;
  }

 private:
  std::map<std::string, std::string> owner_;        // file name (any case) -> prototype
  std::map<std::string, std::string> byPrototype_;  // prototype + wanted name -> file name
};

// Returns at least one field, even for empty text, and a trailing separator adds an empty last
// one: "P;Bolt;3;" gives four fields.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == separator)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Size and time identify the file state the shape belongs to; if either differs, the shape no
// longer counts as the file's content.
struct WrittenPart {
  std::uintmax_t size = 0;
  fs::file_time_type time;
  TopoDS_Shape shape;  // what the file holds
};

// Disk path -> what the explode left there.
std::map<std::string, WrittenPart>& WrittenParts() {
  // Callers hold WrittenPartsMutex for as long as they use the returned reference.
  static std::map<std::string, WrittenPart> parts;
  return parts;
}

std::mutex& WrittenPartsMutex() {
  static std::mutex m;
  return m;
}

// False when the file is missing or cannot be queried; `out` may then be partly filled and must
// not be used.
bool Stat(const std::string& path, WrittenPart& out) {
  std::error_code ec;
  const fs::path host = ToDiskPath(path);
  out.size = fs::file_size(host, ec);
  if (ec) return false;
  out.time = fs::last_write_time(host, ec);
  return !ec;
}

void ForgetWrittenParts() {
  std::lock_guard<std::mutex> lock(WrittenPartsMutex());
  WrittenParts().clear();
}

// Call it after the file is completely written, because the size and time are taken from the disk
// here. If they cannot be read, nothing is recorded and the part is later treated like any other
// file.
void RememberWrittenPart(const std::string& path, const TopoDS_Shape& shape) {
  WrittenPart part;
  if (!Stat(path, part)) return;
  part.shape = shape;
  std::lock_guard<std::mutex> lock(WrittenPartsMutex());
  WrittenParts()[ToDiskPath(path).string()] = part;
}

// A file of the temporary folder, written aside and renamed: a reader never sees half of it. Not
// flushed to the disk (each explode writes it again), so an import does not wait for the disk.
bool WriteScratchFile(const fs::path& target, const std::string& text) {
  const fs::path scratch = fs::path(target).concat(".part");
  {
    // The inner block closes the stream before the rename, as Windows refuses to rename a file
    // that is open this way. The explicit flush brings buffered write errors to light while they
    // can still be returned.
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(scratch, target, ec);
  if (ec) fs::remove(scratch, ec);
  return !ec;
}

}  // namespace

// The file is queried first and the map searched under the lock. `shape` is assigned only on a
// full match of path, size and time; the copy shares its geometry with the recorded shape, so
// changing that geometry in place would affect later lookups.
bool ExplodedPartShape(const std::string& path, TopoDS_Shape& shape) {
  WrittenPart now;
  if (!Stat(path, now)) return false;
  std::lock_guard<std::mutex> lock(WrittenPartsMutex());
  const auto found = WrittenParts().find(ToDiskPath(path).string());
  if (found == WrittenParts().end() || found->second.size != now.size || found->second.time != now.time) return false;
  shape = found->second.shape;
  return true;
}

bool IsExplodedPartFile(const std::string& path) {
  TopoDS_Shape shape;
  return ExplodedPartShape(path, shape);
}

std::string IndexFileText(const std::string& sourceTitle, const std::vector<PartWithCount>& parts) {
  std::string text = "C;" + sourceTitle + "\r\r\n";
  for (const PartWithCount& p : parts) text += "P;" + p.name + ";" + std::to_string(p.count) + ";\r\r\n";
  return text;
}

std::string ExplodeFolder() { return (platform::TempFolder() / "Galvorn").string() + "/"; }

int ExplodeStepAssembly(std::vector<std::string>& names, std::string sourcePath, std::string& folder) {
  Handle(TDocStd_Document) doc;
  if (!ReadXdeDocument(sourcePath, doc)) return 0;
  const XdeDocumentGuard closed(doc);
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_LabelSequence labels;
  tool->GetShapes(labels);
  const int n = labels.Length();
  if (n == 0) return 0;
  // A lone shape is reported by name only: `folder` stays as the caller passed it, and the
  // previous explode's files and records are kept.
  if (n == 1) {
    names.push_back(LabelName(labels.Value(1)));
    return static_cast<int>(names.size());
  }
  folder = ExplodeFolder();
  // Records go before the files they describe, which also releases the shapes they keep in memory.
  ForgetWrittenParts();
  std::error_code ec;
  if (FolderExists(folder))
    EmptyFolder(folder);
  else
    fs::create_directories(ToDiskPath(folder), ec);

  const std::string caption = GetMessageText("IDS_EXPLODING_STEP_ASSEMBLY");
  platform::UiService& ui = platform::Ui();
  std::vector<std::string> assemblies;
  ui.ProgressBegin(caption, n);
  for (int i = 1; i <= n; ++i) {
    const TDF_Label& label = labels.Value(i);
    const std::string name = LabelName(label);
    ui.ProgressStep(i, name);
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
      DebugTrace("Assembly = " + name);
      // Names collected here exclude components in the second pass. An assembly with exactly two
      // components, counted through all levels, is left out, so parts carrying its name can still
      // be written.
      if (XCAFDoc_ShapeTool::NbComponents(label, true) != 2) assemblies.push_back(name);
    }
  }
  ui.ProgressEnd();

  const CadImportSettingsData defaults;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : defaults;
  TDF_LabelSequence components;
  // The true flag descends into sub-assemblies, so a part inside a sub-assembly used twice is
  // listed twice and counted twice. The sub-assemblies are listed as well; the solid test below
  // drops them.
  XCAFDoc_ShapeTool::GetComponents(labels.Value(1), components, true);
  const int m = components.Length();
  std::vector<PartWithCount> parts;
  std::map<std::string, size_t> partIndex;
  PartNames fileNames;
  int counter = 0;
  ui.ProgressBegin(caption, m);
  for (int j = 1; j <= m; ++j) {
    const TDF_Label& component = components.Value(j);
    TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(component);
    if (!XCAFDoc_ShapeTool::IsShape(component) || shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) continue;
    // A part is dropped only when all three sizes are under the limit: with a limit of 10, a 9 x 9
    // x 9 part goes, while a 5 x 5 x 200 bar or a part measuring exactly 10 stays.
    if (!s.MultiStepDisableSmallpartsFilter) {
      COCCBoundBox box(shape, true, false, false);
      const double limit = s.MultiStepFilterMaxdim;
      if (box.GetSizeX() < limit && box.GetSizeY() < limit && box.GetSizeZ() < limit) continue;
    }
    TDF_Label prototype;
    XCAFDoc_ShapeTool::GetReferredShape(component, prototype);
    std::string name = LabelName(component);
    if (name.empty()) name = LabelName(prototype);
    if (!s.MultiStepGoodPieceSubstring.empty() && name.find(s.MultiStepGoodPieceSubstring) == std::string::npos)
      continue;
    ui.ProgressStep(j, name);
    bool inAssembly = false;
    // An empty assembly name must be passed over, because find("") matches at position 0 and would
    // exclude every part.
    for (const std::string& a : assemblies) inAssembly |= !a.empty() && name.find(a) != std::string::npos;
    if (inAssembly) continue;
    DebugTrace(platform::Format("%d - %s", ++counter, name.c_str()));
    // Cutting at the first colon lets "Bolt:1" and "Bolt:2" of one prototype share the file
    // "Bolt". It comes after the assembly test, which needs the full name.
    if (size_t colon = name.find(':'); colon != std::string::npos) name.resize(colon);
    const std::string file = fileNames.NameFor(SafePartFileName(name), LabelEntry(prototype.IsNull() ? component : prototype));
    // One entry per occurrence, unlike `parts`: three equal bolts give three names but one part
    // with count 3.
    names.push_back(file);
    auto found = partIndex.find(file);
    if (found != partIndex.end()) {
      ++parts[found->second].count;
      continue;
    }
    partIndex[file] = parts.size();
    parts.push_back({file, 1});
    if (WriteStepFile(shape, folder + file + ".stp")) RememberWrittenPart(folder + file + ".stp", shape);
  }
  ui.ProgressEnd();
  std::string title = platform::GetFileTitle(sourcePath);
  if (!WriteScratchFile(ToDiskPath(folder + "index.txt"), IndexFileText(title, parts)))
    DebugTrace("Cannot write " + folder + "index.txt");
  return static_cast<int>(names.size());
}

// An unreadable file gives an empty list. Lines that do not start with a "P" field, such as the
// "C" title line, are skipped. "P;Bolt;3;" with its CR CR LF ending loses both CRs and yields the
// name "Bolt" and quantity 3; "P;Bolt" alone keeps the default quantity 1.
std::vector<PieceListLine> ReadPieceList(const std::string& path) {
  std::vector<PieceListLine> lines;
  std::string text;
  if (!platform::ReadFileBytes(ToDiskPath(path), text)) return lines;
  for (const std::string& raw : Fields(text, '\n')) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r')) line.pop_back();
    const std::vector<std::string> fields = Fields(line, ';');
    if (fields.size() < 2 || platform::ToUpper(fields[0]) != "P") continue;
    PieceListLine piece;
    piece.text = line;
    piece.name = fields[1];
    if (fields.size() > 2) piece.quantity = platform::IniParseInt(fields[2]);
    // Index 16 exists only with 17 or more fields; shorter lines leave the notes empty. Notes are
    // cut to 160 bytes.
    if (fields.size() > 16) piece.notes = fields[16].substr(0, 160);
    lines.push_back(piece);
  }
  return lines;
}

}  // namespace import3d
