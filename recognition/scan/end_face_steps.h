#pragma once
// The scan pipeline's steps at the two ends of the bar: the faces of the head and tail paths
// listed with the machining direction of the planar end faces, then complete cuts milled as
// slots, blade cuts, notches, end shapes and the end-cut angles of the cut module.
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <cstdint>
#include <vector>

struct CadImportSettingsData;

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

class COCCFaceScan;
struct ScanFace;
struct ScanPath;

// The steps a scan run takes, from the run's options after the corrections for what the
// machine and the tools allow (each correction told once per document).
struct ScanSwitches {
  bool midPiece = false, featureInSup = false, featureInSupAfter = false, autoHoles = false;
  bool slotEndMilling = false, completeCuts = false, notching = false, completeEndsWithShape = false;
  bool cutModuleCuts = false, alignedHolesJoin = false;
  bool noBladeMachine = false, bladeOk = false;
  bool EndCuts() const { return slotEndMilling || completeCuts || notching || completeEndsWithShape; }
  bool EndSteps() const { return EndCuts() || cutModuleCuts; }
  bool Any() const { return midPiece || EndSteps() || featureInSup || autoHoles; }
};
ScanSwitches CorrectScanSwitches(RecognitionRun& run);

// The machine cannot reach the head angles of the path's axis.
bool IsFeatureOutOfMachineAxes(const ScanPath& path, const CadImportSettingsData& options);
// The state of every face of the path: its faces, its source faces and its extra faces.
void SetFeatureItemsState(ScanPath& path, int16_t state);

// One face of a head (side -1) or tail (+1) path with the machining direction of a planar end
// face ((0, 0, 0) for any other); a separator entry (no face, side 0) follows each path.
struct EndFaceEntry {
  ScanFace* face = nullptr;
  int side = 0;
  gp_XYZ direction{0, 0, 0};
  bool HasDirection() const;
};

struct EndFaceSteps {
  std::vector<EndFaceEntry> entries;
  // Groups of entries (sorted indexes) a notch would take, collected when notching is off.
  std::vector<std::vector<int>> groups;
  int incorrectBladeCount = 0;  // end faces the notch search refused for the blade
};

// The entries of the head paths, then of the tail paths.
void BuildEndFaceLists(EndFaceSteps& steps, RecognitionRun& run, COCCFaceScan& faceScan);

class StepCounts;

// The end-face steps in order, on lists already built; `centre` is the centre of the piece and
// `splitHeadTailFaces` chooses how the end shapes group their faces; `counts` (may be null)
// shows what each step found. False when the user stopped the run.
bool RunEndFaceSteps(EndFaceSteps& steps, RecognitionRun& run, COCCFaceScan& faceScan, const ScanSwitches& switches,
                     const gp_Pnt& centre, bool splitHeadTailFaces, StepCounts* counts = nullptr);

}  // namespace recognition::scan

namespace recognition::scan {

// Features in the inner contours of the scanned faces above 100 of area (with
// BOUNDARY_FACES_RECOG only planes along the axes on the piece's envelope); the paths of the
// walls of a contour that became a feature count as used.
void RecognizeFeaturesOnSurfaces(RecognitionRun& run, COCCFaceScan& faceScan, bool showProgress);

}  // namespace recognition::scan
