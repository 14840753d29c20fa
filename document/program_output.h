#pragma once
// Output of machine programs: the pieces of the document are written into a temporary binary
// piece list, the compiler library is loaded for the one call of its CompileLDA and freed
// again, and the list is removed. One road for the LDA program, the KW-T work file and the
// MECAL work file; they differ in the list's header, names and flags.
#include <string>
#include <vector>

class CCAMDoc;
class QBar;

namespace document {

enum class OutputRoute { Lda, Kwt, Mecal };

// What the ribbon holds when an output command starts.
struct OutputRibbon {
  std::string repetitions = "1";
  bool flipX = false, flipV = false;
};

// The repetitions typed in the ribbon: the leading decimal integer; 0 when there is none and
// also when it does not fit the list's 16-bit field (above 32767), so that it is refused.
int ParseRepetitions(const std::string& text);

// The text of a variable value in a list record, which holds 10 characters and its end: the
// shortest general form that fits ("%lg" first, fewer digits when it would be cut).
std::string ListValueText(double value);

// One piece as it enters the list.
struct ListPiece {
  const QBar* bar = nullptr;
  std::string identifier;  // bar record identifier
  std::string ldtName;     // LDT record name
};

class ProgramOutput {
 public:
  // `compilerLibrary` as the dynamic-library layer looks it up.
  explicit ProgramOutput(CCAMDoc& doc, std::string compilerLibrary = "TornixCompiler.dll");

  // Runs an output command. The compiler's result (0 failure, 3 cancelled in the compiler,
  // else done), or -1 when the command stopped before calling it (the reason shown, or none
  // when there was nothing to do or the user cancelled a value).
  int Run(OutputRoute route, const OutputRibbon& ribbon);

  // Prints the current piece: a one-piece list beside the piece file handed to the compiler
  // library's print (a printer dialog with a user interface, else a PDF beside the list), then
  // the list removed. The print's result (1 printed, 0 failed), or -1 when nothing was printed
  // (reason shown, or a cancelled value).
  // Afterwards the document shows the piece as read again from its file.
  int Print();
  // The print command is offered: one piece, current, without unsaved changes, not generic, no
  // machining wizard open.
  static bool PrintEnabled(const CCAMDoc& doc);

  // The temporary list and output file of the last run (the list is gone after the call).
  const std::string& ListPath() const { return listPath_; }
  const std::string& OutputName() const { return outputName_; }
  // The LDT names of the pieces as the multi-piece save left them (one per piece).
  std::vector<std::string> ldtNames;

  // The pieces that enter the list of `route`: the current piece alone for one piece and for
  // MECAL; else the enabled, named pieces with machinings (for KW-T sorted by series and code).
  std::vector<ListPiece> EnteringPieces(OutputRoute route) const;

  // Writes the list of `pieces` to `hostPath`; false when a value was cancelled or the file
  // cannot be written (`cancelled` tells which).
  bool WriteList(OutputRoute route, const std::vector<ListPiece>& pieces, const std::string& hostPath,
                 int repetitions, const OutputRibbon& ribbon, bool& cancelled) const;

 private:
  // The value of each named guide of `bar`, in object order; false when the user cancelled.
  bool GuideValues(const QBar& bar, std::vector<std::pair<std::string, double>>& values) const;

  CCAMDoc& doc_;
  std::string compilerLibrary_;
  std::string listPath_, outputName_;
};

}  // namespace document
