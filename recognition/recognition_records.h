#pragma once
// The plain records the recognisers hand on: a recognised feature, the tool request for the tool
// choice, the feature kinds with their label keys and macros, and the head-angle rules.
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <string>

namespace recognition {

enum FeatureKind : int32_t {
  kNoFeature = 0,
  kHole = 1,
  kPocket = 2,
  kSlot = 3,
  kLockSlot = 4,
  kRelief = 5,
  kCountersink = 10,
  kTapped = 11,
  kArc = 31,
};

// Results of turning a feature into a machining.
enum FeatureResult : int {
  kMachiningCreated = 1,
  kAlreadyExisting = 0,
  kRefused = -1,    // limits, angles, no tool for countersinks and taps, no macro, no document
  kDischarged = -2,
};

// Surface data of a hole built from a whole revolution face (countersink); -1 where not set.
struct HoleSurfaceData {
  uint8_t valid = 0;
  double profile = -1, outerRadius = -1, boreRadius = -1, depth = -1, secondDiameter = -1,
         extraDepth = -1;
  uint8_t reversed = 0;
};

// A hole of one cone and no bore (a pointed countersink): no bore radius, second diameter or
// extra depth, and an outer radius (4 decimals).
bool IsPlainBore(const HoleSurfaceData& h);

struct RecognisedFeature {
  int32_t Kind = kNoFeature;
  int32_t Source = 0;  // 1 hole on a cylinder, 2 hole of a revolution face, 0 contour
  HoleSurfaceData HoleData;
  uint8_t ContourFlag = 0;
  double Aux1 = 0;  // tapped: nominal thread diameter
  double Aux2 = 0;  // tapped: pitch
  double Aux3 = 0;  // tapped: pre-drill diameter of the tap chosen
  double Aux4 = 0;  // tapped: core diameter, 0 when not given
  double Aux5 = 0;  // tapped: added depth of the tap chosen
  uint8_t IsThrough = 0;
  int16_t ApproachSide = 0;  // 0 collision test decides, -1 own side, 1 far side
  gp_Pnt EndPoint{0, 0, 0};
  gp_Pnt Origin{0, 0, 0};
  gp_Dir Direction{0, 0, 1};
  gp_Dir RefDirection{0, 0, 1};
  double BAngle = 0, CAngle = 0, Rotation = 0;
  double Size1 = 0, Size2 = 0, Size3 = 0;
  double Depth = 0;
};

// The request the tool choice hands to GetBestTool (six 32-bit integers, in this order).
struct FeatureToolRequest {
  int32_t MachineId = 2;
  int32_t Kind = 0;
  int32_t BAngle = 0;    // (B - 90) thousandths of a degree
  int32_t CAngle = 0;    // thousandths of a degree
  int32_t MaxDrill = 0;  // thousandths of a millimetre
  int32_t Flag = 1;
};

// The message key of a kind's label ("" for kinds without one).
std::string FeatureLabelKey(int kind);
// The LAV macro of a kind ("" for kinds without one).
std::string FeatureMacro(int kind);

// Head angles of a machining direction: B in (-90, 270], C in [-90, 90] (0 below 1e-6).
double GetBAngle(const gp_Dir& d);
double GetCAngle(const gp_Dir& d, double bAngle);
// Snaps to the right angles within the precision (B: 0, 90, 180, 270, 360, -90; C: 90, 180, 270,
// 360, -90).
double NormalizeBAngle(double angle, double precision = 0.5);
double NormalizeCAngle(double angle, double precision = 0.5);
// The working-side angle of a machining whose direction (out of the material) has this B.
double CutAlphaOfB(double b);
// Sets BAngle and CAngle of the feature from its Direction.
void SetFeatureAngles(RecognisedFeature& f, double bPrecision, double cPrecision);

// The request of a feature: machine id (7 and 16 become 2 without a bottom head), kind,
// angles and the largest usable tool diameter of the kind.
FeatureToolRequest MakeToolRequest(const RecognisedFeature& f, int machineId, bool bottomHead,
                                   double trialDiameter = 0);

// First (B) and second (C) head angles of a blade cut whose plane has this normal, hundredths.
void GetBladeCutAngles(gp_Dir normal, double& b, double& c);

// Tolerant tests at 4 decimals.
bool IsValueNonZero(double value);
bool IsSingleTiltDirection(double x, double y, double z);
// True when the machine cannot reach the head angles (capability 5 reaches every one; 4 needs
// C = 0 unless there is a front head; below 4 B must be a right angle).
enum class AxisNeed { None, FourAxis, FiveAxis };
AxisNeed AnglesOutOfMachine(double b, double c, int capability, bool frontRearHead);

// Rounds half away from zero to `decimals`.
double RoundTo(double value, int decimals);
// Equal at `decimals` (floor(10^n |a - b|) == 0).
bool EqualAt(double a, double b, int decimals);

}  // namespace recognition
