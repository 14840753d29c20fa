#pragma once
// Redundant machinings of a recognised piece: drillings in the corners or end circles of other
// machinings, equal machinings meeting from opposite sides or following each other on one
// axis. They are marked ("discharged") and then deleted.
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <vector>

class QBar;
class QCut;
struct MachiningShapes;

// The recognition settings the checks read.
struct DischargeSettings {
  double maxDepth = 0;            // largest depth of two meeting custom machinings (0: none)
  double tolerance = 0.01;        // point-on-axis and point-on-segment tolerance
  double autoHoleStartDepth = 0;
  bool preferUpperSemisphere = false;
  bool deleteOppositeCuts = false;  // main-list machinings may be deleted too
  bool deleteExtraCuts = false;
  // The settings of the runtime data (the defaults above when it does not exist).
  static DischargeSettings FromRuntimeData();
};

struct DischargeShape {
  int kind = -100;
  int groupLink = 0, probeNumber = 0;
  double p0 = 0, s1 = 0, s2 = 0, s3 = 0;
  double r = 0, D = 0, beta = 0, L = 0;
  std::vector<gp_Pnt> points;
  std::vector<double> diameters;
  gp_Pnt P;
  gp_Dir d, e1, e2;
};

class CDischargeCuts {
 public:
  // Tool kind of a machining's first tool entry in the document's tool list, -1 when none.
  using ToolKindOf = std::function<int(const QCut&)>;
  // The shapes of a machining (for the cylinders of custom machinings); null when none.
  using ShapesOf = std::function<const MachiningShapes*(const QCut&)>;
  // Removes a machining's presentation from the 3D view before it is destroyed.
  using RemovePresentation = std::function<void(QCut&)>;

  CDischargeCuts(QBar* bar, const TopoDS_Shape& solid, DischargeSettings settings = {},
                 ToolKindOf toolKind = {}, ShapesOf shapes = {});
  virtual ~CDischargeCuts() = default;

  bool IsValid() const { return valid_; }
  // The discharge kind: the LAV kind, 10 or 11 for countersinks and taps, -101 for none.
  int ResolveCutMode(const QCut* cut) const;

  // 1 when the new machining is redundant (the caller destroys it instead of adding it).
  int ProcessCut(int kind, QCut* cut);
  bool MarkCustomCutDuplicate(QCut* cut);
  int MarkCustomCutDischarges(QCut* cut);
  int MarkSecondListDuplicates();
  // Deletes the marked machinings: the second list's always, the main list's after asking when
  // the settings allow it. -1 without a bar; else the number deleted.
  int DeleteDischargedCuts(const RemovePresentation& remove, int* mainCount, int* secondCount);

  struct EvaluateRequest {
    QCut* cut = nullptr;
    int kind = -100;  // -100: resolve
    bool skipMarked = false;
    bool sameDirection = true;
    bool opposite = true;
  };
  struct EvaluateAnswer {
    QCut* marked = nullptr;
    QCut* other = nullptr;
    bool found = false;
    bool requestedIsMarked = false;
    bool partnerInSecondList = false;
    int test = -1;  // 1 same direction, 0 opposite
  };
  // Which machining a pair test would mark, without leaving marks.
  bool EvaluateCut(const EvaluateRequest& request, EvaluateAnswer& answer);

  // The pair tests; 1 when a machining was newly marked.
  int TestOppositePair(QCut& a, QCut& b);
  int TestSameDirectionPair(QCut& a, QCut& b, bool apply);
  // The discharge shape of a feature, with its discharge points.
  DischargeShape BuildDischargeShape(const QCut& feature) const;
  // True when the drilling lies at one of the shape's discharge points.
  bool IsDrillAtDischargePoint(const QCut& drill, const DischargeShape& shape) const;
  // Marks the drillings at the feature's discharge points (one given drilling, or those of the
  // lists); returns the marks made.
  int MarkDischargesOfCut(const QCut& feature, QCut* onlyDrill = nullptr);

 private:
  struct Axis {
    int kind = -101;
    gp_Pnt point;
    gp_Dir dir;
    double depthStart = 0, depthEnd = 0;
    bool ok = false;
  };
  Axis AxisOf(const QCut& c) const;
  bool PairPreconditions(const QCut& a, const QCut& b, Axis& A, Axis& B) const;
  // Looks for a machining that duplicates `cut`; true when `cut` got marked.
  bool FindDuplicate(QCut* cut);
  int DrillDischargeOfAnyCut(QCut* drill);

  QBar* bar_;
  bool valid_ = false;
  DischargeSettings settings_;
  ToolKindOf toolKind_;
  ShapesOf shapes_;
  double min_[3] = {0, 0, 0}, max_[3] = {0, 0, 0};
  gp_Pnt centre_;
};
