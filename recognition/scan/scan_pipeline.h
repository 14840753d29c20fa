#pragma once
// The scan pipeline: the profile section of the bar and the face scan of its solid, then the
// machinings of the paths that lie neither at the head nor at the tail, the union of aligned
// holes and the closing step of the run.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <string>
#include <vector>

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

class COCCFaceScan;
struct ScanFace;
struct ScanPath;

// The section contours of a solid, in the solid's own frame; empty when none was found.
using SectionSource = std::function<TopTools_ListOfShape(const TopoDS_Shape& solid)>;
// The section of the automatic section search (the default source).
TopTools_ListOfShape FindSectionOfSolid(const TopoDS_Shape& solid);

struct ScanRunOptions {
  SectionSource section;  // empty: FindSectionOfSolid
  int pieceIndex = 0;     // 1-based index of the piece in its document, for messages
  int pieceCount = 1;
  // The end shapes group the free end faces into runs of one axis ([TESTV] SPLIT_HEAD_TAIL_FACES
  // of the program INI); off: by the groups a notch would take and by runs of one path.
  bool splitHeadTailFaces = true;
};

// Whether the point lies on a planar face at one of the bar's ends (while the scan is ready).
bool IsPointOnBarEndFace(const COCCFaceScan& faceScan, const gp_Pnt& p);

// The scan pipeline on a prepared run: the number of machinings the run put into the piece, 0
// when it stopped early, or the classic pipeline's when it fell back to it. The analyser keeps
// its faces and paths for the caller.
int AutomaticFeatureRecognition_2(RecognitionRun& run, COCCFaceScan& faceScan, int interactive,
                                  const ScanRunOptions& options = {});
int AutomaticFeatureRecognition_2(RecognitionRun& run, int interactive);

// The machinings of one path (or of a face group seen along `direction`): 1 when a feature was
// made. `reference` is the centre of the piece (only its Y and Z count).
int Recog_Any(const std::vector<ScanFace*>* faceGroup, ScanPath* path, RecognitionRun& run,
              COCCFaceScan& faceScan, const gp_Pnt& reference, const gp_Dir* direction);

}  // namespace recognition::scan
