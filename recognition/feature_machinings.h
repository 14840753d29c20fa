#pragma once
// A recognised feature as one machining of the piece: the machine's limits, the LAV macro of
// its kind, its position and direction, its parameters, depth passes and tool.
#include <string>

#include "recognition/recognition_records.h"
#include "recognition/tap_tools.h"

class QCut;

namespace recognition {

class RecognitionRun;

enum CutOrigin : int {
  kOriginContour = 0,
  kOriginAutoHole = 1,
  kOriginManualHole = 2,
  kOriginShape = 3,
  kOriginBlindHole = 4,
};

// One of the FeatureResult codes. `feature` is taken by value: the caller's record stays as it
// was.
int CreateFeatureMachinings(RecognitionRun& run, int cutOrigin, RecognisedFeature feature);

// Places the cut at the feature's origin (the piece point (x, z, -y) of the solid point) with
// its head angles and approach side.
void PlaceFeatureCut(QCut& cut, const RecognisedFeature& feature, double bPrecision, double cPrecision);

// The tool of a shape machining: the largest mill from [SHAPE] MIN_DIAM up to `millDiameter`
// that the tool choice gives; the cut is marked as having none otherwise.
void AssignShapeTool(RecognitionRun& run, QCut& cut, const RecognisedFeature& feature, double millDiameter);

// The depth passes of a feature from the depth settings of its origin.
struct DepthPasses {
  double depth = 0, start = 0, step = 0, addDepth = 0, safeDistance = 0;
  int count = 0;
  double last = 0;
};
DepthPasses ComputeFeatureDepthPasses(const RecognitionRun& run, int cutOrigin, bool isThrough,
                                      double depth, double addDepth, double limit);
void SetFeatureDepthRepetition(const RecognitionRun& run, int cutOrigin, DepthPasses* values,
                               QCut& cut, bool isThrough, double depth, double addDepth, double limit);

// The filter handed to GetBestTool: the list of allowed tools, or "#AVOID#" and the side tools.
std::string BuildToolFilter(const std::string& filter, const std::string& separator,
                            const std::string& operatorSideTool = "",
                            const std::string& machineSideTool = "");
// The tool of the request through GetBestTool; 1 with `name`, else 0.
int ChooseToolForFeature(std::string& name, const std::string& filter, const RecognitionRun& run,
                         FeatureToolRequest& request);

// The tap for a tapped hole among the run's taps: matched by pitch and by the pre-drill (when
// the hole gives its core) or the nominal diameter; through holes prefer a tap that threads the
// whole depth, then taps before thread mills. No record when none matches.
struct TapChoice {
  const TapToolRecord* record = nullptr;
  int category = 0;
  double nominal = 0, predrill = 0, addDepth = 0, threadLength = 0;
  int predrillCode = -1;  // 1: the pre-drilling goes with it
  std::string special;
};
TapChoice ChooseTapTool(const RecognitionRun& run, const RecognisedFeature& feature);

// A machining of the staging list or of the piece equal to `cut` (same macro, position,
// parameters and angles); null when none. The stored angles are never changed.
const QCut* FindEqualCut(const RecognitionRun& run, const QCut& cut);

// Whether the existing machining `existing` already does what `cut`, made for `feature`, would:
// the same kind (tool kind 2 counts as a countersink, 4 as a tapping) at the same place with the
// same angles and first parameter, or a coaxial one whose reach covers the distance between them.
bool CutsMatch(const RecognitionRun& run, const QCut& existing, const QCut& cut, const RecognisedFeature& feature);

// With "DELETE_DUPLICATES" on: the first machining of the piece's first list, then of its second,
// that `CutsMatch` `cut`; `group` gets its group number (-1 when there is none).
bool IsDuplicateOfExistingCut(const RecognitionRun& run, const QCut& cut, const RecognisedFeature& feature,
                              int* group = nullptr);

// " ( message )" of a result that made no machining; "" for one that did.
std::string ResultMessageSuffix(int code);

// The text of one feature's result: "[ label ] " and, for a refusal, its message.
std::string FormatFeatureResult(int result, int kind);

}  // namespace recognition
