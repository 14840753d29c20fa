#pragma once
// Groups of the free faces at the bar's ends that can each be machined around one direction:
// chains of faces joined edge to edge, each cut into runs of consecutive faces sharing one axis.
#include <gp_Dir.hxx>

#include <vector>

namespace recognition::scan {

class COCCFaceScan;
struct ScanFace;

// Runs of the entries with one axis each (the axis of its curved faces, or the direction that
// its planes share); `axes` receives one axis per run. Missing and unusable faces join no run.
std::vector<std::vector<ScanFace*>> SplitCoaxialFaceRuns(const std::vector<ScanFace*>& entries,
                                                         std::vector<gp_Dir>* axes);

// The groups of the faces; a chain whose runs and axes disagree in number is dropped.
std::vector<std::vector<ScanFace*>> CompleteEndsWithShape(const COCCFaceScan& faceScan,
                                                          const std::vector<ScanFace*>& faces,
                                                          std::vector<gp_Dir>* axes);

}  // namespace recognition::scan
