#pragma once
// The document's recognition commands: recognise the machinings of the current piece, or of all
// pieces, on the solid of the piece's 3D model. The recognition itself and the piece's solid come
// from the subsystems above the document through two hooks.
#include <TopoDS_Shape.hxx>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ldt/qutensile.h"

class CCAMDoc;
class QBar;

namespace document {

// One run on one piece.
struct RecognitionJob {
  QBar* piece = nullptr;
  TopoDS_Shape solid;
  const ToolArray* tools = nullptr;
  int interactive = 0;
  // The warnings the document shows once for all its runs (a missing tool or machine option):
  // the run tells only those not yet in it and adds them.
  std::set<std::string>* shownOnce = nullptr;
  // Step of the run (1..total) and its text key; false asks the run to stop.
  std::function<bool(int step, int total, std::string_view key)> progress;
};

struct RecognitionJobResult {
  int staged = 0;
  bool failed = false;     // the run ended on a failure and left the piece's machinings alone
  bool cancelled = false;  // the user stopped it
  std::string message;     // the failure's message key
  std::vector<std::string> warnings;  // message keys, each once
};

using RecognitionEngine = std::function<RecognitionJobResult(RecognitionJob&)>;
// The solid of a piece's 3D model; a null shape when the piece has none.
using PieceSolidSource = std::function<TopoDS_Shape(const CCAMDoc&, const QBar&)>;

// The engines of the classic and of the scan recognition (the scan command takes the classic
// one until a scan engine is set), and the source of the pieces' solids. Without a source no
// piece has a solid and the commands stay disabled.
void SetRecognitionEngine(RecognitionEngine classic);
void SetScanRecognitionEngine(RecognitionEngine scan);
void SetPieceSolidSource(PieceSolidSource source);
TopoDS_Shape PieceSolid(const CCAMDoc& doc, const QBar& piece);
// Writes the report of the scan command's runs (the recognition log's header) after its last
// piece; without a writer nothing is written.
void SetRecognitionReportWriter(std::function<void(CCAMDoc&)> writer);

// Adds the commands to the document's command table (once).
void RegisterRecognitionCommands();

// The two automatic recognition commands.
void RunClassicRecognition(CCAMDoc& doc);
void RunScanRecognition(CCAMDoc& doc);

}  // namespace document
