#pragma once
// One recognition run on the solid of one piece: the geometry toolkit, the solid's topology
// maps, the cuts the run discharges, the counters of refused features, its own copy of the
// recognition options (a run never writes the program's options) and its log. A run object is
// prepared once for one piece and handed to the pipeline and the recognisers.
#include <Bnd_Box.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime_data.h"
#include "recognition/current_path.h"
#include "ldt/qutensile.h"
#include "recognition/recognition_records.h"
#include "recognition/shape_driver.h"
#include "recognition/sink_tools.h"

class COCCGeom3D;
class gp_Lin;
class CDischargeCuts;
class QBar;
class QCut;

namespace recognition {

// The options a run reads: a copy of the runtime data's at preparation.
struct RunOptions {
  CadImportSettingsData recog;
  int machineId = 2;
  int digitsPrec = 2;
  std::string workFolder;  // LAV macros, Windows form with a final backslash
  std::string toolTable;   // the machine's tool table ("%sTOOLS.TXT" of the work folder)
  // The options of the runtime data, or the recognition INI's defaults when there is none.
  static RunOptions FromRuntimeData();
};

// GetBestTool as MUtensa exports it: 1 and the name (at least 20 bytes) or 0.
using BestToolFunction = int (*)(char* result, const char* listPath, const ToolRequest* request, const char* filter);

// Progress of a run: step (1..total) and the text key; false asks the run to stop.
using RunProgress = std::function<bool(int step, int total, std::string_view key)>;

// Outcome of a pipeline run.
struct RunOutcome {
  int staged = 0;        // machinings staged at the closing step
  int committed = 0;     // moved into the piece's machining list
  bool failed = false;   // a kernel failure ended the run (the piece is as it was)
  bool cancelled = false;
  std::string message;   // the failure's message key
};

class RecognitionRun {
 public:
  RecognitionRun();
  ~RecognitionRun();
  RecognitionRun(const RecognitionRun&) = delete;
  RecognitionRun& operator=(const RecognitionRun&) = delete;

  // Prepares the run for the piece and its solid; false (nothing changed) for a null piece.
  // `tools` is the document's tool list (may be null).
  bool PrepareRecognition(QBar* piece, const TopoDS_Shape& solid, int drawResults,
                          const ToolArray* tools = nullptr);

  // The classic pipeline. commit 1 moves the new machinings into the piece; commit 0 leaves
  // them staged. Returns the number of staged machinings at the closing step.
  int AutomaticFeatureRecognition(int commit, int interactive, std::string* resultText);
  const RunOutcome& Outcome() const { return outcome_; }
  // A pipeline that closes the run itself (the scan pipeline) ends it here: with `cancelled` or
  // `failed` set the staged machinings go first.
  void EndRun(const RunOutcome& outcome);

  // Log lines of the run (timings, refusals, the driver's state), in order.
  const std::vector<std::string>& Log() const { return log_; }
  void Trace(std::string line) { log_.push_back(std::move(line)); }
  // A warning shown once per run; the later ones only go to the log. The warnings of a missing
  // tool or machine option (slot end-milling tool, blade tool, cut module, glass direction) are
  // shown once per document: when the caller gave the document's set, a key already in it is
  // not told again, and a key told is added to it.
  void WarnOnce(const std::string& key);
  // The document's set of those warnings already shown (kept by the caller for all its runs);
  // null: once per run.
  std::set<std::string>* documentWarnings = nullptr;
  const std::vector<std::string>& Warnings() const { return warnings_; }

  // Members the recognisers use.
  std::unique_ptr<COCCGeom3D> geom;
  std::unique_ptr<CDischargeCuts> dischargeCuts;
  std::unique_ptr<ShapeDriver> shapeDriver;
  QBar* bar = nullptr;
  TopoDS_Shape solid;
  const ToolArray* tools = nullptr;
  // The records of the countersink and blade tools, rebuilt from `tools` at preparation.
  RecognitionToolLists toolLists;
  RunOptions options;
  // The solid's faces in explorer order: their 1-based index is the face key of the run.
  TopTools_IndexedMapOfShape faces;
  // Faces already taken into a feature (a tapped hole's chain).
  std::set<int> usedFaces;
  double sectionCentreY = 0, sectionCentreZ = 0;
  TopTools_IndexedDataMapOfShapeListOfShape wireFaceMap, edgeFaceMap, edgeWireMap, vertexEdgeMap;
  std::vector<int> headTailFaces, notchGroups;
  int needFourAxisCount = 0;
  int needFiveAxisCount = 0;
  int drawResults = 1;
  // A pipeline runs (the document's FUNCTION_AUTO_RECOG); false while the wizard's pages work.
  bool automaticMode = true;
  BestToolFunction bestTool = nullptr;  // null: the entry bound in the runtime data
  // While a face scan of the solid is ready: whether a point lies on a face at the bar's ends.
  // Null otherwise (the classic pipeline has none).
  std::function<bool(const gp_Pnt&)> onBarEndFace;
  RunProgress progress;
  // The scan path being machined while the scan pipeline makes its machinings; null otherwise
  // (not owned).
  CurrentScanPath* currentPath = nullptr;
  // The machinings this run staged, in order, with the features they came from.
  struct Staged {
    QCut* cut = nullptr;
    RecognisedFeature feature;
    bool duplicate = false;  // joined into another: deleted at the closing step
  };
  std::vector<Staged> staged;
  void Stage(QCut* cut, const RecognisedFeature& feature);
  // Parameters along the line of its crossings with the solid, in increasing order; the solid's
  // face probes are prepared once per run.
  std::vector<double> SolidCrossings(const gp_Lin& line);
  // The same with one face of the solid (its index in `faces`).
  std::vector<double> FaceCrossings(int faceIndex, const gp_Lin& line);
  // The probes classify a crossing of a face of many wires against its outer wire and the few
  // inner wires whose box holds it; true: against every wire of the face (the plain check they
  // are compared with). Set before the first probe.
  bool probeEveryWire = false;
  // Whether the discharged cuts take the new machining back (CDischargeCuts::ProcessCut): it
  // repeats a staged machining or lies at one's discharge point. Only the staged machinings
  // that can reach it are asked, so that a bar of many features costs each one its neighbours.
  bool Discharged(int kind, QCut* cut);

 private:
  bool Step(int step, std::string_view key);
  void DiscardStaged();
  std::vector<Bnd_Box> faceBoxes_;  // per face of `faces`, built on the first solid probe
  struct FaceProbe;
  static std::unique_ptr<FaceProbe> MakeFaceProbe(const TopoDS_Face& face, bool everyWire);
  std::map<int, std::unique_ptr<FaceProbe>> faceProbes_;
  // Where a machining can meet another: a ball about its current point holding its depth span
  // and its shape, with the values it was computed from.
  struct Reach {
    std::vector<double> key;
    const void* references[6] = {};
    std::string paramIds;
    gp_Pnt centre;
    double radius = 0;
    bool everywhere = false;  // the checks may pair it with a machining at any distance
  };
  const Reach& ReachOf(const QCut& cut);
  static bool ReachIsCurrent(const QCut& cut, const Reach& reach);
  std::map<const QCut*, Reach> reach_;
  std::vector<std::string> log_, warnings_;
  std::set<std::string> warned_;
  int warnCalls_ = 0;  // every warning raised, told or already told
  RunOutcome outcome_;
  bool interactiveProgress_ = false;
};

}  // namespace recognition
