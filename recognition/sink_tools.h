#pragma once
// The countersink tools a recognition run may use: the cone of each countersink tool of the
// machine (derived from its steps, confirmed or corrected by the user and kept per machine in
// Recognition.ini under "TOOLSDATA_<machine>"), the tool reshaped to that cone, and the match of
// a cone against a countersunk hole. With them the run's lists of countersink and blade tools.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/geometry/recognition_tool_data.h"
#include "recognition/tap_tools.h"

class QUtensile;
using ToolArray = std::vector<std::unique_ptr<QUtensile>>;

namespace recognition {

// Cone geometry, angles in degrees; negative results name what is wrong with the input.
double ComputeSinkAngle(double diameter, double tip, double length);
double SinkAngleOfCone(double diameterDifference, double height);
bool IsAtMostTenth(double x);
double ComputeSinkTipDiameter(uint8_t& pointed, double& length, uint8_t& changed, double diameter, double angle);
double ComputeSinkLengthLimit(double& tip, uint8_t& pointed, uint8_t& changed, double diameter, double angle);

struct SinkToolView {
  uint8_t enabled = 0;
  double angle = 0;
  uint8_t pointed = 0;
  double diameter = 0, length = 0, tipDiameter = 0;
  double secondLength = 0;  // tool view: the other step; used view: the tip's length (0.01)
};

struct SinkToolRecord {
  // 1 stored values equal the tool's, 0 they differ, -1 none stored (the tool's used), -2 the
  // tool's values are invalid, -3 not a countersink tool or fewer than 3 steps.
  int status = -1;
  uint8_t valid = 0;
  SinkToolView toolView;
  uint8_t threeSteps = 0;
  SinkToolView usedView;
  const QUtensile* tool = nullptr;
  QUtensile* derivedTool = nullptr;      // owned
  QUtensile* derivedToolCopy = nullptr;  // owned
  double addDepth = 1.0;
};

void ResetSinkToolRecord(SinkToolRecord& record, uint8_t release);
bool FillSinkToolRecord(SinkToolRecord& record, const QUtensile* tool, uint8_t release);
void DeleteSinkToolRecord(SinkToolRecord* record);
bool ApplySinkDataToTool(QUtensile& tool, const SinkToolView& used);

// Stored values of the tool (the record's tool for null): section and key.
bool GetSinkToolDataKey(const SinkToolRecord& record, const QUtensile* tool, std::string& section, std::string& key);
// Fields read (0..5), -1 without a tool; what is not read stays -1.0 (reals) and 0 (flags).
int ReadSinkToolData(double& angle, uint8_t& pointed, const SinkToolRecord& record, uint8_t& enabled,
                     double& length, double& tip, const QUtensile* tool);
// 5 written, 0 the write failed, -1 without a tool.
int WriteSinkToolData(const SinkToolRecord& record, int enabled, int pointed, double angle, double length, double tip);
// 1 removed, 0 the write failed, -1 without a tool.
int DeleteSinkToolData(const SinkToolRecord& record);
bool SetSinkToolEnabled(uint8_t enabled, SinkToolRecord& record);
bool StoreSinkToolData(uint8_t enabled, SinkToolRecord& record, uint8_t pointed, double angle, double length, double tip);
bool SetSinkLengths(SinkToolRecord& record, double step0Length, double step1Diameter);

// Display texts of a record: angle, diameter, length, tip diameter and the fourth length ("%.2lf",
// or "%.3lf" inches in inch mode), each " " when not shown. The tool's view when asked or when its
// values are invalid, else the values in use; the record's status.
struct SinkToolTexts {
  std::string angle = " ", diameter = " ", length = " ", tipDiameter = " ", fourthLength = " ";
};
int FormatSinkToolRecord(SinkToolTexts& texts, uint8_t& pointed, bool toolView, const SinkToolRecord& record);
// The diameter in use and, for stored values, the angle and "IDS_SI"/"IDS_NO" for pointed.
int FormatSinkToolSummary(std::string& diameter, std::string& pointed, const SinkToolRecord& record,
                          std::string& angle);
// The angle without decimals.
std::string FormatSinkAngle(double angle);

// Whether the record's cone makes the countersunk hole (top and bottom diameter, cone height,
// free depth below the cone): the depth to go down, whether the cone only makes part of the
// hole's top, and the diameter made at the top.
bool MatchSinkToolToHole(double& depth, const SinkToolRecord& record, uint8_t& partial, double& diameter,
                         double topDiameter, double bottomDiameter, double coneHeight, double freeDepth);

// The run's tool records, built from the document's tool list.
struct RecognitionToolLists {
  RecognitionToolLists() = default;
  RecognitionToolLists(const RecognitionToolLists&) = delete;
  RecognitionToolLists& operator=(const RecognitionToolLists&) = delete;
  ~RecognitionToolLists();
  std::vector<SinkToolRecord*> sinkTools;
  std::vector<TapToolRecord*> tapTools;
  std::vector<RecognitionToolData*> bladeTools;
  // The custom usable radius of the first blade ([CUT_DATA] "<blade>_CUSTOM_USABLE_RADIUS", 0
  // none); kept as it was when the lists have no valid first blade.
  double usableBladeRadius = 0;
};

// Total number of records; the lists are emptied first.
int BuildRecognitionToolLists(RecognitionToolLists& lists, const ToolArray* tools);
void ClearRecognitionToolLists(RecognitionToolLists& lists);
// The first blade record's tool when that record is valid, else null.
const QUtensile* FirstBladeTool(const RecognitionToolLists& lists);

}  // namespace recognition
