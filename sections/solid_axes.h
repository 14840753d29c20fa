#pragma once
// The axes of a bar solid: X along the bar from its straight edges, Y and Z across it from its
// planar faces, with the mass properties they start from; and the rotation that lays the piece
// on the global axes.
#include <GProp_GProps.hxx>
#include <gp_Dir.hxx>
#include <gp_Mat.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <string>
#include <vector>

class TopoDS_Shape;

namespace sections {

class CProfileSectionBuilder;

// Samples grouped by a rounded key (an angle in degrees): the summed amount and the direction
// of the first sample of each group.
class AxisSampleMap {
 public:
  struct Entry {
    double amount = 0;
    double x = 0, y = 0, z = 0;
    long items = 0;
    long directionChanges = 0;
  };
  int decimals = 3;
  void Clear() { groups.clear(); }
  bool Empty() const { return groups.empty(); }
  void AddSample(int mode, double key, double amount, const gp_Dir& direction);
  // The group of the largest amount (the smaller key among equal amounts); with `bounded`, only
  // groups whose key lies within `limit` degrees. 1 with its direction in `best`, else 0 with
  // `best` = `fallback`.
  int FindBest(bool bounded, double limit, const gp_Dir& fallback, gp_Dir& best,
               double* bestKey = nullptr, double* bestAmount = nullptr) const;
  std::vector<std::string> ListSamples() const;

 private:
  std::map<double, Entry> groups;
};

struct SolidAxesData {
  int state = 0;  // 0 no axes, 1 found, +1 per alignment
  int axesPerpendicular = 0;
  GProp_GProps massProperties;
  gp_Pnt centreOfMass;
  double volume = 0;
  int planeFaceCount = 0;
  int otherPlaneFaceCount = 0;
  gp_Mat inertia;
  double staticMoments[3] = {0, 0, 0};
  double principalMoments[3] = {0, 0, 0};
  gp_Dir inertiaAxis[3];
  gp_Pnt boxMin, boxMax, boxCentre;
  gp_Vec centreOffset;
  double approximateLength = 0;
  double extentThird = 0, extentFirst = 0, extentSecond = 0;
  int quasiCube = 0;
  int xReversed = 0, yReversed = 0, zReversed = 0;
  int xRotated = 0, yRotated = 0, zRotated = 0;
  int xCorrected = 0, yCorrected = 0, zCorrected = 0;
  gp_Dir foundX{1, 0, 0}, foundY{0, -1, 0}, foundZ{0, 0, 1};
  gp_Dir finalX{1, 0, 0}, finalY{0, -1, 0}, finalZ{0, 0, 1};
  AxisSampleMap edgeGroups, yFaceGroups, zFaceGroups, y90FaceGroups, z90FaceGroups;
  void Clear() { *this = SolidAxesData(); }
};

// Fills the builder's axes; the axes-perpendicular value. A solid without volume gets no axes
// (state 0, result 0): every direction would come from a division by zero.
int FindSolidAxes(CProfileSectionBuilder& builder, const TopoDS_Shape& solid, int* elapsedMs);
// As FindSolidAxes with the global frame as the piece's axes; 1 (0 for a solid without volume).
int FindGlobalSolidAxes(CProfileSectionBuilder& builder, const TopoDS_Shape& solid);
// Finds the axes and, with `rotate`, the rotation laying X on +X and Z on +Z into `trsf`.
// 1 when that rotation turns by 0.01 degrees or more. `alongAxes` (optional) gets 0, the axis
// found along Y and the one along Z.
int AlignPiece(gp_Trsf& trsf, std::vector<int>* alongAxes, CProfileSectionBuilder& builder,
               const TopoDS_Shape& solid, int rotate);
int GetSolidCentres(CProfileSectionBuilder& builder, gp_Pnt& centreOfMass, gp_Pnt& boxCentre);

// "[label]  d ms" with " = H h, M m, S s, r ms" (or the shorter forms); `elapsed` gets end-start.
std::string FormatSectionElapsedTime(long startMs, long endMs, const std::string& label,
                                     long* elapsed = nullptr);

}  // namespace sections
