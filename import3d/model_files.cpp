/*
 * Carries models between files and OpenCASCADE shapes. A STEP file is read in two stages, the file
 * into the reader and then its roots into one shape, while IGES and SAT files are first turned
 * into a STEP file beside the source, which the caller then reads. Readers and the one shared
 * writer work under a single process-wide mutex that is not recursive, so a function that takes it
 * must not be called while it is held. Functions with a message argument set the failure text
 * first and clear it only on success.
 */
#include "import3d/model_files.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Check.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HSequenceOfTransient.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace import3d {

namespace fs = std::filesystem;

namespace {

std::string Host(const std::string& path) { return ToDiskPath(path).string(); }

// Lower-cased here, so the kind tests can compare plain strings and still ignore case.
std::string LowerExtension(std::string_view path) {
  return platform::ToLower(platform::GetExtension(path));
}

// Sews loose faces into shells and closed shells into solids; solids stay as they are.
TopoDS_Shape SolidsFromFaces(const TopoDS_Shape& faces) {
  // One solid anywhere in the shape is enough to return all of it unsewn.
  if (faces.IsNull() || TopExp_Explorer(faces, TopAbs_SOLID).More()) return faces;
  // Edges up to 1e-4 apart, in the shape's own units, are joined; wider gaps leave the shell open.
  BRepBuilderAPI_Sewing sewing(1e-4);
  sewing.Add(faces);
  sewing.Perform();
  TopoDS_Shape sewn = sewing.SewedShape();
  BRep_Builder b;
  TopoDS_Compound solids;
  b.MakeCompound(solids);
  int made = 0;
  for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
    const TopoDS_Shell& shell = TopoDS::Shell(ex.Current());
    // An open shell bounds no volume. It is left out of the result as soon as another shell makes
    // a solid; when none does, the whole sewn shape is returned instead.
    if (!shell.Closed()) continue;
    BRepBuilderAPI_MakeSolid maker(shell);
    if (!maker.IsDone()) continue;
    TopoDS_Solid solid = maker.Solid();
    // A closed shell may face inwards, which would make the solid the infinite space around it;
    // this turns it so that the volume is finite.
    BRepLib::OrientClosedSolid(solid);
    b.Add(solids, solid);
    ++made;
  }
  if (made == 0) return sewn;
  // A single solid is taken out of its compound, so the caller gets a plain solid; two or more
  // stay together in the compound.
  return made == 1 ? TopoDS_Shape(TopExp_Explorer(solids, TopAbs_SOLID).Current()) : TopoDS_Shape(solids);
}

}  // namespace

ModelKind KindOfModelPath(std::string_view path) {
  const std::string ext = LowerExtension(path);
  // A name that is nothing but an extension has no kind: ".stp" has 4 characters and so has its
  // extension, while "a.stp" has 5 against 4 and goes on.
  if (platform::GetFileName(path).size() <= ext.size()) return ModelKind::None;
  if (ext == ".stp" || ext == ".step") return ModelKind::Step;
  if (ext == ".igs" || ext == ".iges") return ModelKind::Iges;
  if (ext == ".sat") return ModelKind::Sat;
  return ModelKind::None;
}

// "part.igs" and "part.sat" both give "part.stp", so a conversion writes over a STEP file of that
// name already in the folder.
std::string StepPathOf(std::string_view path) { return platform::ReplaceExtension(path, ".stp"); }

std::mutex& DataExchangeMutex() {
  static std::mutex m;
  return m;
}

bool ReadLeftFailures(const Handle(Interface_InterfaceModel)& model) {
  // No model at all counts as a failed reading, so callers need no null test of their own.
  if (model.IsNull()) return true;
  // The reader's own reports only: the semantic checks of every entity cost a second reading.
  if (model->GlobalCheck(true)->HasFailed()) return true;
  // Entities of an interface model are numbered from 1 to NbEntities inclusive.
  for (int i = 1, n = model->NbEntities(); i <= n; ++i)
    if (model->Check(i, true)->HasFailed()) return true;
  return false;
}

bool ReadStepModel(const std::string& path, STEPControl_Reader& reader, std::string& message) {
  message = GetMessageText("ERR_READING_STEP_FILE");
  try {
    if (reader.ReadFile(Host(path).c_str()) != IFSelect_RetDone) return false;
    // The failure test comes before the roots are counted; a readable file without any root to
    // transfer is refused as well.
    if (ReadLeftFailures(reader.Model()) || reader.NbRootsForTransfer() < 1) return false;
  } catch (const Standard_Failure& e) {
    // The exception's text can be null, and building a std::string from null is undefined.
    DebugTrace(std::string("STEP read: ") + (e.GetMessageString() ? e.GetMessageString() : "failure"));
    return false;
  }
  message.clear();
  return true;
}

bool StepModelShape(STEPControl_Reader& reader, bool transfer, TopoDS_Shape& shape, std::string& message) {
  // Cleared first, so that no failing return leaves the caller with the shape of an earlier read.
  shape.Nullify();
  message = GetMessageText("ERR_READING_STEP_FILE");
  try {
    // With `transfer` false the roots the caller has already transferred are used; if there are
    // none, the count below ends the call.
    if (transfer) reader.TransferRoots();
    if (reader.NbShapes() < 1) return false;
    shape = reader.OneShape();
  } catch (const Standard_Failure& e) {
    DebugTrace(std::string("STEP read: ") + (e.GetMessageString() ? e.GetMessageString() : "failure"));
    shape.Nullify();
    return false;
  }
  if (shape.IsNull()) return false;
  message.clear();
  return true;
}

bool ReadStepFile(const std::string& path, TopoDS_Shape& shape, std::string& message) {
  shape.Nullify();
  std::lock_guard<std::mutex> lock(DataExchangeMutex());
  STEPControl_Reader reader;
  // The second stage runs only when the first succeeded, so the message is that of the stage that
  // failed.
  return ReadStepModel(path, reader, message) && StepModelShape(reader, true, shape, message);
}

bool ConvertIgesToStep(const std::string& path, std::string& stepPath, std::string& message) {
  message = GetMessageText("ERR_READING_IGES_FILE");
  TopoDS_Shape shape;
  {
    // The lock ends with this block because WriteStepFile below takes the same mutex; holding it
    // until then would deadlock.
    std::lock_guard<std::mutex> lock(DataExchangeMutex());
    try {
      IGESControl_Reader reader;
      if (reader.ReadFile(Host(path).c_str()) != IFSelect_RetDone) return false;
      // Entities that failed their reading (a cut-off file) crash the face selection below.
      if (ReadLeftFailures(reader.Model())) return false;
      // Only the faces are selected for transfer, so free curves and points of the IGES file do
      // not reach the STEP file.
      Handle(TColStd_HSequenceOfTransient) faces = reader.GiveList("iges-faces");
      if (faces.IsNull() || faces->Length() == 0) return false;
      reader.TransferList(faces);
      if (reader.NbShapes() < 1) return false;
      shape = SolidsFromFaces(reader.OneShape());
    } catch (const Standard_Failure&) {
      return false;
    }
  }
  if (shape.IsNull()) return false;
  stepPath = StepPathOf(path);
  if (!WriteStepFile(shape, stepPath)) {
    // The reading has succeeded by now, so the message changes from the reading error to the
    // conversion error. `stepPath` already holds the target here, so only the return value tells
    // whether it was written.
    message = GetMessageText("IDS_CONVERSIONE_FALLITA");
    return false;
  }
  message.clear();
  return true;
}

std::string FindSatConverter(const std::string& programFolder) {
  const std::string candidates[] = {
      platform::AppendBackslash(programFolder) + "QRVL\\Quorvel",
      platform::AppendBackslash(programFolder) + "QRVL\\Quorvel.exe",
  };
  // The name without extension is tried first and wins when both exist. The error_code form makes
  // an unreachable folder count as not found instead of throwing.
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(ToDiskPath(c), ec)) return c;
  }
  return {};
}

SatResult ConvertSatToStep(const std::string& path, const std::string& converter,
                           std::string& stepPath, std::string& message) {
  stepPath.clear();
  if (converter.empty()) {
    message = GetMessageText("IDS_SAT_CONVERTER_MISSING");
    return SatResult::NoConverter;
  }
  message = GetMessageText("IDS_CONVERSIONE_FALLITA");
  const std::string target = StepPathOf(path);
  const fs::path hostTarget = ToDiskPath(target);
  std::error_code ec;
  // A STEP file left by an earlier conversion must not pass for this one's output: the output
  // must have been written since the start (the margin covers the file system's clock steps).
  const auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  const bool existed = fs::exists(hostTarget, ec);
  // The old file's time is kept because the two-second margin alone would let through a file
  // written just before the start.
  const auto before = existed ? fs::last_write_time(hostTarget, ec) : fs::file_time_type::min();
  platform::SpawnOptions options;
  options.searchPath = false;
  std::unique_ptr<platform::Process> converterRun =
      platform::Process::Start({ToDiskPath(converter).string(), Host(path)}, options);
  if (!converterRun) return SatResult::Failed;
  // The converter has a window of its own; the program's stays alive meanwhile and its progress
  // window's Cancel stops the conversion.
  platform::UiService& ui = platform::Ui();
  ui.ProgressBegin(GetMessageText("IDS_SAT_CONVERSION"), 100);
  std::optional<int> exitCode;
  // The loop tests whether a value is there, not the value itself, so an exit code of 0 ends it
  // too.
  while (!(exitCode = converterRun->Wait(100))) {
    if (!ui.ProgressStep(0)) {
      // After a cancel `exitCode` stays empty, which the test below reports as Failed.
      converterRun->Stop();
      break;
    }
  }
  ui.ProgressEnd();
  if (!exitCode || *exitCode != 0) return SatResult::Failed;
  if (!fs::is_regular_file(hostTarget, ec)) return SatResult::Failed;
  const auto written = fs::last_write_time(hostTarget, ec);
  // With a start at 10:00:00 the limit is 09:59:58. An old file of 09:59:59 passes that limit, but
  // its time equals `before`, so it is still refused.
  if (ec || written < started || (existed && written == before)) return SatResult::Failed;
  stepPath = target;
  message.clear();
  return SatResult::Converted;
}

bool WriteStepFile(const TopoDS_Shape& shape, const std::string& path) {
  if (shape.IsNull()) return false;
  // Held until the file is written, since the writer below is shared by all calls.
  std::lock_guard<std::mutex> lock(DataExchangeMutex());
  try {
    // One writer for every write: making its session costs as much as transferring a bar. Each
    // file starts from a new model and an empty map of transferred shapes (a part file and its
    // bar's copy share their topology).
    static STEPControl_Writer* const shared = new STEPControl_Writer;
    STEPControl_Writer& writer = *shared;
    writer.WS()->TransferWriter()->Clear(-1);
    writer.Model(true);
    // The session's entity graph is not needed to write one model: it costs as much as the
    // writing itself, so the model goes to the file as the session's writer would send it.
    if (writer.Transfer(shape, STEPControl_AsIs, false) != IFSelect_RetDone) return false;
    const Handle(StepData_StepModel) model = writer.Model();
    // The downcast gives null when the session's protocol is not a STEP one; the next line catches
    // that.
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol());
    if (model.IsNull() || protocol.IsNull()) return false;
    // Opened only after the transfer succeeded, so a shape that cannot be transferred leaves an
    // existing file as it was.
    std::ofstream out(ToDiskPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out) return false;
    StepData_StepWriter text(model);
    text.SendModel(protocol);
    const bool printed = text.Print(out);
    // Errors such as a full disk may show only when the buffer is written out, so the flush must
    // come before the stream is tested.
    out.flush();
    return printed && out.good();
  } catch (const Standard_Failure&) {
    return false;
  }
}

// A kind not listed, 0 included, counts as the advanced B-rep keyword.
const char* StepEntityKeyword(int kind) {
  switch (kind) {
    case 3: return "MANIFOLD_SURFACE_SHAPE_REPRESENTATION";
    case 4: return "GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION";
    case 5: return "FACETTED_BREP_SHAPE_REPRESENTATION";
    case 6: return "EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION";
    case 7: return "GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION";
    case 10: return "BREP_WITH_VOIDS";
    case 11: return "FACETED_BREP";
    case 12: return "MANIFOLD_SOLID_BREP";
    case 20: return "SHELL_BASED_SURFACE_MODEL";
    case 21: return "GEOMETRIC_SET";
    case 30: return "GEOMETRIC_CURVE_SET";
    default: return "ADVANCED_BREP_SHAPE_REPRESENTATION";
  }
}

int CountStepEntitiesInText(std::string_view text, int kind) {
  const std::string_view keyword = StepEntityKeyword(kind);
  int count = 0;
  // Each search starts behind the last match. For kind 21 the text "GEOMETRIC_SET GEOMETRIC_SET"
  // matches at 0, is searched again from 13, matches at 14 and gives 2. A longer word that
  // contains the keyword counts too.
  for (size_t at = text.find(keyword); at != std::string_view::npos;
       at = text.find(keyword, at + keyword.size()))
    ++count;
  return count;
}

int CountStepEntities(const std::string& path, int kind) {
  DebugTrace("Counting number of parts");
  std::string text;
  if (!platform::ReadFileBytes(ToDiskPath(path), text)) {
    DebugTrace("Cannot read " + path);
    // The same 0 as for a file without the keyword; only the trace tells them apart.
    return 0;
  }
  const int count = CountStepEntitiesInText(text, kind);
  DebugTrace(platform::Format("%d parts found!", count));
  return count;
}

SolidCheck CheckSolids(const TopoDS_Shape& shape) {
  if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_SOLID).More()) return SolidCheck::NoSolid;
  // One solid without volume rejects the whole shape, even when the others are sound.
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(ex.Current(), props);
    // The absolute value is tested because a solid turned inside out has a negative volume and
    // must not pass for an empty one.
    if (std::abs(props.Mass()) < 1e-9) return SolidCheck::ZeroVolume;
  }
  return SolidCheck::Ok;
}

const char* SolidCheckMessageKey(SolidCheck check) {
  switch (check) {
    case SolidCheck::NoSolid: return "IDS_MODEL_HAS_NO_SOLID";
    case SolidCheck::ZeroVolume: return "IDS_MODEL_SOLID_ZERO_VOLUME";
    default: return "";
  }
}

std::string SafePartFileName(std::string_view name) {
  std::string safe = ReplaceSpecialChars(name, '_');
  // Only an empty result gets the fallback; a name made up of replaced characters stays a row of
  // "_".
  return safe.empty() ? std::string("part") : safe;
}

}  // namespace import3d
