#pragma once
// The closing step of a scan run: the discharged and repeated machinings go and the others join
// the piece, then group priorities, the order of the notch groups, the machining rules, the
// patterns and the reference guides, as the recognition options ask. The document's side of it
// (interaction mode, views, rules engine, rule report) comes in through services the program
// installs, so that the run need not know the document.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CyberSpace;
class QBar;
class QRLine;
class Vector;

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

// The document's interaction mode while a run works on its piece (the document's own code).
inline constexpr int kFunctionNone = 0;
inline constexpr int kFunctionAutoRecog = 23;

// What the rules did to one piece.
struct PieceRulesOutcome {
  bool ok = true;  // false: a rule reported an error
  int modified = 0, added = 0, deleted = 0, unchanged = 0;
  std::vector<std::string> loadedLdt;  // the LDT files the rules loaded
};

struct ScanDocumentServices {
  // Sets the interaction mode of the piece's document; returns the mode it had.
  std::function<int(QBar& piece, int mode)> setInteractionMode;
  // Refreshes the views of the piece's document.
  std::function<void(QBar& piece)> refreshViews;
  // Shows an object the run added to the piece.
  std::function<void(QBar& piece, CyberSpace& object)> showObject;
  // True when the rules database is connected for rule execution.
  std::function<bool()> rulesConnected;
  // Applies the rules valid for the piece; the document records the changes and takes the
  // changed machinings out of its unchanged lists.
  std::function<PieceRulesOutcome(QBar& piece)> applyRules;
  // The document's rule report (the lines of the pieces whose rules failed); null: none.
  std::function<std::vector<std::string>*(QBar& piece)> ruleReport;
  // The 1-based index of the piece in its document (0 when unknown).
  std::function<int(const QBar& piece)> pieceIndex;
};
// Installs the services (an empty member leaves that part out).
void SetScanDocumentServices(ScanDocumentServices services);
const ScanDocumentServices& ScanServices();

// The document's interaction mode "FUNCTION_AUTO_RECOG" while the scope lives; the mode found
// comes back at its end, so that a command that holds the mode over many pieces keeps it.
class AutoRecogMode {
 public:
  explicit AutoRecogMode(QBar& piece);
  ~AutoRecogMode();
  AutoRecogMode(const AutoRecogMode&) = delete;
  AutoRecogMode& operator=(const AutoRecogMode&) = delete;

 private:
  QBar& piece_;
  int previous_ = kFunctionNone;
  bool set_ = false;
};

// The count of machinings each recognising step found, shown as a progress text when the
// progress window lists its lines: the growth of the staging list since the last report.
class StepCounts {
 public:
  StepCounts(RecognitionRun& run, bool shown);
  // False when the user stopped the run.
  bool Report(int position);

 private:
  RecognitionRun& run_;
  bool shown_;
  size_t last_;
};

// The guide named `name` among the piece's guides, or a new one along +X at the start
// (`lengthFactor` 0) or the end (1) of the bar, added to the piece and shown.
QRLine* RecognitionGuide(QBar& piece, const char* name, int lengthFactor);
// The position along the bar of a machining's X vector: its reference's x plus its value.
double AlongBar(const Vector& x);
// Refers both position vectors of every machining of the piece to the guide at the start (or at
// the end) of the bar, keeping where the machinings lie.
void ReferAllToGuide(QBar& piece, bool atEnd);

// The rules step: the rules valid for the piece applied through the installed engine, a failure
// written to the document's rule report, the counts shown when asked.
void ApplyScanRules(RecognitionRun& run, bool progressShown);

struct ScanClosing {
  bool progressShown = false;
  std::vector<int> notchGroups;
};
// The closing step on the run's staged machinings; returns the number staged when it began
// (after the discharged ones went). Once the machinings are in the piece the step goes to its
// end: a stop asked for then is not taken.
int CloseScanRun(RecognitionRun& run, const ScanClosing& closing);

}  // namespace recognition::scan
