/*
 * Passes the makers' reads and changes straight through to the live scan path, so the pipeline
 * sees a new side code or axis at once, while a scope publishes this adapter on the run.
 */
#include "recognition/scan/scan_path_side.h"

#include "recognition/recognition_run.h"
#include "recognition/scan/end_face_steps.h"
#include "recognition/scan/face_scan.h"

namespace recognition::scan {

int ScanPathSide::SideCode() const { return path_.sideCode; }

void ScanPathSide::SetSideCode(int code) { path_.sideCode = static_cast<int16_t>(code); }

gp_Dir ScanPathSide::AxisDirection() const { return path_.axis.Direction(); }

void ScanPathSide::SetAxisDirection(const gp_Dir& direction) { path_.axis.SetDirection(direction); }

int ScanPathSide::FacesDirection(const gp_Dir& direction, bool& reversed) {
  std::vector<ScanFace*> faces;
  // The path's face list may hold null entries, which are dropped before the direction test.
  for (ScanFace* f : path_.faces)
    if (f) faces.push_back(f);
  int flag = 0;
  const int code = GetFacesDirectionAndPoint(faceScan_, direction, faces, faceScan_.solid, &flag, 0.01);
  reversed = flag != 0;
  return code;
}

void ScanPathSide::DiscardFaces() { SetFeatureItemsState(path_, -2); }

// A scope nested in another's (a maker calling back into the pipeline) restores the outer path.
CurrentPathScope::CurrentPathScope(RecognitionRun& run, ScanPath* path, COCCFaceScan& faceScan)
    : run_(run), kept_(run.currentPath) {
  if (path) side_.emplace(*path, faceScan);
  // Points into this scope's own member, so it must not be kept beyond the scope; a null path
  // hides the outer path too.
  run_.currentPath = side_ ? &*side_ : nullptr;
}

CurrentPathScope::~CurrentPathScope() { run_.currentPath = kept_; }

}  // namespace recognition::scan
