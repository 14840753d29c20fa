#pragma once
// The conversion of one SAT model into a STEP file beside it: the model comes from the SAT reader
// plug-in (sat_reader_plugin.h), the STEP file from the writer of Open CASCADE.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>

namespace platform {
class DynLib;
}

namespace quorvel {

// The STEP file of a SAT file: its extension ".sat", in any case, becomes ".stp"; the folders keep
// their names, whatever they hold. Empty when the file name does not end in ".sat".
std::string StepPathFor(std::string_view satPath);

// The dialog's title: the part of the command line after its last path separator.
std::string TitleFor(std::string_view commandLine);

// The command line taken whole: the arguments joined with blanks, so that a path with blanks
// that reaches us in pieces is the same path again.
std::string JoinArguments(int argc, const char* const* argv);

// The plug-in's name: QUORVEL_SAT_READER when set, else "QuorvelSat".
std::string ReaderName();

// A loaded SAT reader plug-in.
class SatReader {
 public:
  enum Status { kDone, kReadError, kNoRoots, kStopped };
  // Nullptr, with the reason in `error`, when the library is missing or is no SAT reader of ours.
  static std::unique_ptr<SatReader> Load(std::string_view name, std::string* error);
  ~SatReader();

  // Reads the file into `shape`; `stop` (may be null) is polled by the plug-in.
  Status Read(const std::string& diskPath, const std::atomic<bool>* stop, TopoDS_Shape& shape,
              int& roots, int& shapes, std::string& detail);

 private:
  explicit SatReader(std::unique_ptr<platform::DynLib> lib);
  std::unique_ptr<platform::DynLib> lib_;
};

struct Conversion {
  enum Outcome { kWritten, kNotSat, kNoReader, kReadError, kNoRoots, kCancelled, kFailed };
  Outcome outcome = kFailed;
  std::string stepPath;    // the file written, or that would have been
  std::string messageKey;  // what to tell the user; empty when written or cancelled
  std::string detail;      // the path, the loader's reason or Open CASCADE's own text
};

// Converts `satPath` (a path of this system or a stored Windows path) with the plug-in `readerName`.
// Setting `stop` from another thread ends the work soon; a cancelled or failed conversion leaves
// no STEP file, not even a part of one (the file is written under another name and renamed).
Conversion Convert(const std::string& satPath, std::string_view readerName,
                   const std::atomic<bool>* stop = nullptr);

// The text to show for a conversion that did not write its file; empty when there is none.
std::string MessageOf(const Conversion& conversion);

// The conversion with the default plug-in, its failure shown through the UI service: the STEP path
// when written, the unchanged path when it names no SAT file, an empty text after a failure.
std::string ConvertSatToStep(const std::string& satPath);

}  // namespace quorvel
