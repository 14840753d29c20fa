/*
 * Turns one SAT model into a STEP file in the same folder. Convert derives the target path, loads
 * the plug-in, lets it read the model into a shape and hands that shape to WriteStep; a stage that
 * cannot go on returns a Conversion carrying the outcome and the texts for the user. One stop flag
 * is passed down to the plug-in, the BRep reader and the STEP writer, and is tested again after
 * each of these steps. Convert itself shows nothing: MessageOf builds the text and
 * ConvertSatToStep puts it in a message box.
 */
#include "tools/quorvel/sat_to_step.h"

#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressIndicator.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "tools/quorvel/sat_reader_plugin.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool EndsWithSat(std::string_view path) {
  if (path.size() < 5) return false;  // a name before the extension
  std::string_view ext = path.substr(path.size() - 4);
  // Setting bit 0x20 folds S, A and T to lower case without a locale. The character before the dot
  // must not be a separator, so "m/a.sat" passes and "m/.sat" does not.
  return ext[0] == '.' && (ext[1] | 0x20) == 's' && (ext[2] | 0x20) == 'a' && (ext[3] | 0x20) == 't' &&
         path[path.size() - 5] != '/' && path[path.size() - 5] != '\\';
}

const char* StatusName(IFSelect_ReturnStatus status) {
  switch (status) {
    case IFSelect_RetVoid: return "IFSelect_RetVoid";
    case IFSelect_RetDone: return "IFSelect_RetDone";
    case IFSelect_RetError: return "IFSelect_RetError";
    case IFSelect_RetFail: return "IFSelect_RetFail";
    case IFSelect_RetStop: return "IFSelect_RetStop";
  }
  return "?";
}

// A null flag means that the work cannot be cancelled from outside.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

int PluginStop(void* context) { return Stopped(static_cast<const std::atomic<bool>*>(context)) ? 1 : 0; }

// Lets Open CASCADE's long steps end when the user cancels.
class StopIndicator : public Message_ProgressIndicator {
 public:
  explicit StopIndicator(const std::atomic<bool>* stop) : stop_(stop) {}
  Standard_Boolean UserBreak() override { return Stopped(stop_); }
  // The base class demands this method; nothing is drawn here.
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

 private:
  const std::atomic<bool>* stop_;
};

// The messages of the suite's message file, beside the program or in the working folder.
const MTranslator& Messages() {
  static std::once_flag once;
  static std::unique_ptr<MTranslator> translator;
  std::call_once(once, [] {
    std::error_code ec;
    // The first folder whose file yields strings wins. If neither does, the translator of the
    // second folder stays, so the reference returned below is never taken from a null pointer.
    for (const fs::path& folder : {platform::ProgramFolder(), fs::current_path(ec)}) {
      translator = std::make_unique<MTranslator>((folder / "Tornix.MSG").string());
      if (translator->LoadStrings() > 0) return;
    }
  });
  return *translator;
}

// Works on its own copy of the conversion, so the step path set earlier survives. Cancellation
// comes through here too, with both texts empty.
Conversion Failed(Conversion c, Conversion::Outcome outcome, std::string key, std::string detail) {
  c.outcome = outcome;
  c.messageKey = std::move(key);
  c.detail = std::move(detail);
  return c;
}

// Writes the shape to `target` through a neighbour file, renamed only once it is whole.
Conversion WriteStep(Conversion c, const TopoDS_Shape& shape, const std::atomic<bool>* stop) {
  const fs::path target = ToDiskPath(c.stepPath);
  // For "/m/a.stp" this is "/m/.a.stp.part". Staying in the same folder keeps the rename within
  // one file system, and an older STEP file remains untouched until then.
  const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
  std::error_code ec;
  STEPControl_Writer writer;
  Handle(StopIndicator) indicator = new StopIndicator(stop);
  IFSelect_ReturnStatus status = writer.Transfer(shape, STEPControl_AsIs, Standard_True, indicator->Start());
  DebugOutput(StatusName(status));
  // The flag is tested before the status, because a transfer broken off by the user may also
  // report a failure and would otherwise be shown as an error.
  if (Stopped(stop)) return Failed(c, Conversion::kCancelled, "", "");
  if (status != IFSelect_RetDone) return Failed(c, Conversion::kFailed, "ERR_QUORVEL_STEP_WRITE", c.stepPath);
  status = writer.Write(part.string().c_str());
  DebugOutput(StatusName(status));
  if (status != IFSelect_RetDone || Stopped(stop)) {
    // A write that failed or was stopped may have left part of the file. The error code is
    // ignored, since there may be nothing to remove.
    fs::remove(part, ec);
    if (Stopped(stop)) return Failed(c, Conversion::kCancelled, "", "");
    return Failed(c, Conversion::kFailed, "ERR_QUORVEL_STEP_WRITE", c.stepPath);
  }
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    return Failed(c, Conversion::kFailed, "ERR_QUORVEL_STEP_WRITE", c.stepPath);
  }
  c.outcome = Conversion::kWritten;
  return c;
}

}  // namespace

std::string StepPathFor(std::string_view satPath) {
  if (!EndsWithSat(satPath)) return {};
  return std::string(satPath.substr(0, satPath.size() - 4)) + ".stp";
}

// "C:\m\a.sat" gives "a.sat". A text whose only separator is its first character, such as
// "/a.sat", is returned whole, and one that ends in a separator gives an empty title.
std::string TitleFor(std::string_view commandLine) {
  const size_t at = commandLine.find_last_of("\\/");
  if (at == std::string_view::npos || at == 0) return std::string(commandLine);
  return std::string(commandLine.substr(at + 1));
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string line;
  // Starts at 1 to skip the program's name; the pieces "My" and "part.sat" become "My part.sat".
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

std::string ReaderName() {
  const char* name = std::getenv("QUORVEL_SAT_READER");
  // A variable that is set but empty counts as not set.
  return name && *name ? name : "QuorvelSat";
}

SatReader::SatReader(std::unique_ptr<platform::DynLib> lib) : lib_(std::move(lib)) {}
// Defined here because the header only declares DynLib, and destroying the unique_ptr needs the
// full type.
SatReader::~SatReader() = default;

std::unique_ptr<SatReader> SatReader::Load(std::string_view name, std::string* error) {
  std::string why;
  auto lib = platform::DynLib::Load(name, &why);
  if (!lib) {
    if (error) *error = std::string(name) + ": " + why;
    return nullptr;
  }
  auto version = lib->Function<QuorvelSatVersionFn>(QUORVEL_SAT_VERSION_SYMBOL);
  // The order matters: the version function is called only after all three symbols are known to
  // exist.
  if (!version || !lib->Symbol(QUORVEL_SAT_READ_SYMBOL) || !lib->Symbol(QUORVEL_SAT_FREE_SYMBOL) ||
      version() != QUORVEL_SAT_INTERFACE_VERSION) {
    if (error) *error = lib->Path().string() + ": not a SAT reader of interface version " +
                        std::to_string(QUORVEL_SAT_INTERFACE_VERSION);
    return nullptr;
  }
  return std::unique_ptr<SatReader>(new SatReader(std::move(lib)));
}

SatReader::Status SatReader::Read(const std::string& diskPath, const std::atomic<bool>* stop,
                                  TopoDS_Shape& shape, int& roots, int& shapes, std::string& detail) {
  // Load has already checked both symbols, so neither pointer is tested again.
  auto read = lib_->Function<QuorvelSatReadFn>(QUORVEL_SAT_READ_SYMBOL);
  auto release = lib_->Function<QuorvelSatFreeFn>(QUORVEL_SAT_FREE_SYMBOL);
  QuorvelSatModel model{};
  // The C interface takes a plain void pointer, hence the const_cast; PluginStop casts back to
  // const and only reads the flag.
  const int result = read(diskPath.c_str(), &PluginStop, const_cast<std::atomic<bool>*>(stop), &model);
  // Gives the buffer back to the plug-in on every return below and also when Open CASCADE throws.
  struct Release {
    QuorvelSatFreeFn release;
    QuorvelSatModel* model;
    ~Release() { release(model); }
  } guard{release, &model};
  roots = model.roots;
  shapes = model.shapes;
  // A set flag outweighs the plug-in's result, so even a completed read counts as cancelled.
  if (result == QUORVEL_SAT_STOPPED || Stopped(stop)) return kStopped;
  if (result == QUORVEL_SAT_NO_ROOTS || (result == QUORVEL_SAT_DONE && model.roots <= 0)) return kNoRoots;
  if (result != QUORVEL_SAT_DONE || !model.brep) return kReadError;
  // The text has no terminating zero, so the string is built with its explicit size.
  std::istringstream in(std::string(model.brep, model.brepSize));
  BRep_Builder builder;
  Handle(StopIndicator) indicator = new StopIndicator(stop);
  BRepTools::Read(shape, in, builder, indicator->Start());
  if (Stopped(stop)) return kStopped;
  // This form of Read returns no status; a shape that is still null is the sign of failure, which
  // is why the caller passes in an empty one.
  if (shape.IsNull()) {
    detail = "the reader's model holds no shape";
    return kReadError;
  }
  return kDone;
}

Conversion Convert(const std::string& satPath, std::string_view readerName, const std::atomic<bool>* stop) {
  DebugOutput("Converting SAT file to STEP!");
  Conversion c;
  c.stepPath = StepPathFor(satPath);
  if (c.stepPath.empty()) return Failed(c, Conversion::kNotSat, "ERR_QUORVEL_NOT_SAT", satPath);
  std::string why;
  auto reader = SatReader::Load(readerName, &why);
  if (!reader) return Failed(c, Conversion::kNoReader, "ERR_QUORVEL_NO_SAT_READER", why);
  try {
    TopoDS_Shape shape;
    int roots = 0, shapes = 0;
    std::string detail;
    const std::string disk = ToDiskPath(satPath).string();
    switch (reader->Read(disk, stop, shape, roots, shapes, detail)) {
      case SatReader::kStopped: return Failed(c, Conversion::kCancelled, "", "");
      case SatReader::kReadError:
        return Failed(c, Conversion::kReadError, "ERR_READING_3D_FILE", detail.empty() ? satPath : detail);
      case SatReader::kNoRoots: return Failed(c, Conversion::kNoRoots, "ERR_CANT_READ_SAT_FILE", satPath);
      case SatReader::kDone: break;
    }
    DebugOutput(std::to_string(roots) + " roots");
    DebugOutput(std::to_string(shapes) + " Shapes");
    // The copy passed in carries the step path; if WriteStep throws, c keeps its old value for the
    // handler below.
    c = WriteStep(c, shape, stop);
  } catch (const Standard_Failure& failure) {
    DebugOutput("catched (Standard_Failure)");
    // With the key left empty, MessageOf shows Open CASCADE's text alone.
    c = Failed(c, Conversion::kFailed, "", failure.GetMessageString());
  }
  DebugOutput("Converting SAT file to STEP! - Done");
  return c;
}

std::string MessageOf(const Conversion& c) {
  if (c.outcome == Conversion::kWritten || c.outcome == Conversion::kCancelled) return {};
  if (c.messageKey.empty()) return c.detail;
  std::string text = Messages().Message(c.messageKey);
  if (!c.detail.empty()) text += "\n" + c.detail;
  return text;
}

std::string ConvertSatToStep(const std::string& satPath) {
  const Conversion c = Convert(satPath, ReaderName());
  if (c.outcome == Conversion::kWritten) return c.stepPath;
  if (c.outcome == Conversion::kNotSat) return satPath;
  const std::string text = MessageOf(c);
  // A cancelled conversion has no text and therefore brings up no box.
  if (!text.empty()) platform::Ui().MessageBox(text, "Quorvel", platform::MB_OK | platform::MB_ICONERROR);
  return {};
}

}  // namespace quorvel
