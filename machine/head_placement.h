#pragma once
// Where the machine head's parts go for the head's position and angles on each machine type:
// the location of the tool, tool cone or tool head, spindle, spindle structure and the machine's
// carriages, portal and base, which of them are shown and in which colour. Pure geometry; the
// view applies it to its presentations.
#include <gp_Trsf.hxx>

#include <array>

namespace machine {

// The machine description values the placement reads.
struct HeadMachine {
  int type = 0;        // IDMACHINE
  int features = 0;    // FEATURES: 7 flips the structure also without spin C
  int holderKind = 0;  // IDTOOLHOLDER
  bool spinC = true;   // ENABLE_SPIN_C
  bool autoC = false;  // C_AUTO_ORBELTXT
  bool forceC = false; // ENABLE_FORCE_C_AXIS
  double spindleMinB = 0, spindleMaxB = 180;
  double headY = 0, headZ = 0;  // offsets of the first tool head
  double structure[3] = {0, 0, 0};
  double axisZ[3] = {0, 0, 0}, axisY[3] = {0, 0, 0}, portal[3] = {0, 0, 0}, base[3] = {0, 0, 0};
  static HeadMachine FromRuntimeData();
};

// The head as the placement sees it.
struct HeadPose {
  double x = 0, y = 0, z = 0;      // in the frame of the piece, X along the bar
  double angle1 = 90, angle2 = 0;  // degrees, as stored
  bool reversed = false;           // reversed-head flag (types 7, 8, 16 at 270 degrees)
  double toolLength = 100;         // 100 without a tool
  bool hasToolShapes = false;
  bool toolHead = false, orientable = false;
};

// Collision flags of the head's parts (set by the collision pass).
struct HeadCollisions {
  bool toolBody = false, toolHolder = false, toolHead = false, spindle = false, structure = false;
};

enum HeadPart { kHeadTool, kHeadCone, kHeadToolHead, kHeadSpindle, kHeadStructure, kHeadAxisZ, kHeadAxisY,
                kHeadPortal, kHeadBase, kHeadPartCount };

// Numbered colours of the toolkit's colour list the head uses.
enum : int { kColourUnset = -1, kColourCone = 147, kColourStructure = 148, kColourForcedC = 416,
             kColourSpindle = 133, kColourCollision = 412 };

struct PartPlacement {
  bool placed = false;         // the location below is set
  gp_Trsf location;
  int visible = -1;            // 1 shown, 0 hidden, -1 left as it was
  int colour = kColourUnset;   // -1: no colour set
};

struct HeadPlacement {
  std::array<PartPlacement, kHeadPartCount> parts;
  double a = 0, b = 0, rel = 0;  // the working angles after the machine-type rules
  bool forcedC = false, outOfReach = false;
};

// Length of the tool cone of a holder kind.
double ConeLength(int holderKind);

// The parts for the head's stored position and angles. `profileRotation` is the current bar's
// (0 or 180); `showMachine` lets the spindle and the structure take part; `bladeEdit` is the
// blade machining being edited on machine type 1.
HeadPlacement UpdatePosition(const HeadMachine& m, const HeadPose& pose, int profileRotation,
                             bool showMachine, bool bladeEdit = false, const HeadCollisions& hits = {});

// The parts for a simulated move at (x, y, z) with its axis angles, the stored pose untouched
// (only its tool values are read). `showCone`: bit 0 of the display flags.
HeadPlacement PlaceForSimulation(const HeadMachine& m, const HeadPose& pose, bool showCone, double x,
                                 double y, double z, double axis1, double axis2, bool showMachine);

// The bar under the head for its rest position.
struct RestBar {
  bool hasProfile = true;
  double length = 0, yExtent = 0, zExtent = 0;
  int endMode = 0;  // 1 works at x = length, 2 at x = 0, 3 fixed rest, 0 neither
};
// The head's rest point above the bar for its angles.
std::array<double, 3> RestPosition(const HeadMachine& m, const RestBar& bar, double angle1, double angle2);

// The first angle stored as SetHeadAngles stores it (one correction of a negative value).
double StoredFirstAngle(double angle1);

}  // namespace machine
