#pragma once
// A scan path as the feature makers see it while the scan pipeline makes its machinings.
#include <optional>

#include "recognition/current_path.h"

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

class COCCFaceScan;
struct ScanPath;

class ScanPathSide final : public CurrentScanPath {
 public:
  ScanPathSide(ScanPath& path, COCCFaceScan& faceScan) : path_(path), faceScan_(faceScan) {}
  int SideCode() const override;
  void SetSideCode(int code) override;
  gp_Dir AxisDirection() const override;
  void SetAxisDirection(const gp_Dir& direction) override;
  int FacesDirection(const gp_Dir& direction, bool& reversed) override;
  void DiscardFaces() override;

 private:
  ScanPath& path_;
  COCCFaceScan& faceScan_;
};

// Makes the path the run's current path for the scope's life (none for a null path).
class CurrentPathScope {
 public:
  CurrentPathScope(RecognitionRun& run, ScanPath* path, COCCFaceScan& faceScan);
  ~CurrentPathScope();
  CurrentPathScope(const CurrentPathScope&) = delete;
  CurrentPathScope& operator=(const CurrentPathScope&) = delete;

 private:
  RecognitionRun& run_;
  CurrentScanPath* kept_;
  std::optional<ScanPathSide> side_;
};

}  // namespace recognition::scan
