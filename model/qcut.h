#pragma once
// One machining of a bar, defined by a LAV macro (or a free machine path).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lav.h"
#include "lav_types.h"
#include "multivector.h"
#include "points.h"

// cutFlags bits.
enum : uint32_t {
  CUT_BLADE = 0x1,
  CUT_CUTOFF_MARK = 0x4,
  CUT_CUTOFF = 0x8,
  BLADE_AT_ORIGIN = 0x10,
  CUT_BLADE_MARK = 0x10,
  BLADE_ALONG_Y = 0x20,
  BLADE_BEFORE_ORIGIN = 0x40,
  BLADE_BEFORE_X = 0x80,
  CUT_BLADE_SIDE_FIXED = 0x100,
  CUT_BLADE_SIDE_180 = 0x200,
  CUT_X_FROM_TEXT = 0x400,
  CUT_X_MINUS_TOOL = 0x800,
};

// The two copies of a machining.
enum class CutCopy { Plain, Undo };

class QCut : public CyberSpace {
 public:
  // An empty machining of the bar.
  explicit QCut(QBar* bar);
  // A machining from a LAV file (an empty path makes a machine-path machining).
  QCut(QBar* bar, const std::string& lavPath);
  // A plain copy (new identity, for `bar` or the source's bar), or the undo copy made by the
  // bar's undo snapshot for the bar that receives it.
  QCut(QBar* bar, const QCut& other, CutCopy mode = CutCopy::Plain);
  ~QCut() override;

  // --- LAV program ---
  // Reads a LAV file into Lav; 1 when read and complete.
  int ParseLav(const std::string& path);
  // Parses a LAV text already in memory (the parse proper of ParseLav).
  int ParseLavText(std::string_view text, const std::string& fileName);
  // The parse proper on the words of a LAV text.
  int ParseLavWords(const std::vector<std::string>& words, const std::string& fileName);
  // Value of a formula; Lav.formulaError tells whether it failed (its message was shown).
  double EvaluateFormula(std::string_view text);
  // Refreshes the formula context from the bar, the profile and the angles.
  double EvaluateFormula();
  // The evaluation proper; keeps Lav.tempCount. Empty key on success.
  double ComputeFormula(std::string_view text, std::string& errorKey);
  // Evaluates the program with the current parameters (restore 0) or with the saved ones
  // (restore 1); 1 on success.
  int EvaluateLav(int restore);
  int EvaluateBladeCut();
  void ComputeFootprint(int rotateBoundary);
  // Appends the chords of one arc; the first chord fills `first`.
  void AddArcSegments(LavSegment* first, std::vector<LavSegment*>& list, bool clockwise,
                      double sx, double sy, double ex, double ey, double cx, double cy,
                      double radius);
  void SaveDefaultValues();
  int InitBladeCut(int cutoff);
  void LoadBladeDefaults(int cutoff);
  int MakeComplementaryBladeCut(QCut& cutoff);
  int InitMachPathCut(const std::string& pathName);
  // Applies the saved defaults (type codes of the standard files, then DEFLAV.TXT).
  void LoadDefaultValues();
  // The parameter of that name (case-insensitive, first 10 characters), or null.
  LavParam* FindParam(std::string_view name);
  // Value of a parameter as formulas see it (type code applied).
  double ParamFormulaValue(const LavParam& p) const;
  int SetInputValues(const double* values, int count, double headAngleValue, int unitMode);
  int SetInputValuesAndTypes(const double* values, const int* types, int count,
                             double headAngleValue);

  // --- positions ---
  std::unique_ptr<Pnt3d> NewBasePnt3d() const;
  std::unique_ptr<QPoint3d> NewBaseQPoint3d() const;
  std::unique_ptr<Pnt3d> NewAbsolutePnt3d() const;
  std::unique_ptr<Pnt3d> NewCurrentPnt3d() const;
  void UpdateAxisDirections(bool rotatePosition);
  // Directions of the start members from two angles (degrees), without the 90/270 rule.
  void SetAxisDirections(double a, double b);
  // First repetition of the position (and of the section repetition), base y and z.
  std::unique_ptr<Pnt3d> NewFirstPnt3d();
  // Repetition n of the position and m of the section repetition, counted from 0.
  std::unique_ptr<QPoint3d> NewRepetitionQPoint3d(int n, int m);
  // The base, absolute and current points in the 3D view frame (x, -z, y).
  void GetBaseViewPoint(double out[3]) const;
  void GetAbsoluteViewPoint(double out[3]) const;
  void GetCurrentViewPoint(double out[3]) const;
  // Direction of the tool in the view frame; (0, 0, -1) and ok false without a depth direction.
  void GetToolDirection(double out[3], bool* ok = nullptr) const;
  // 0 or 180: the side the machine works the machining from; -1 when it does not tell. Brings
  // the head angle into 0..360.
  int GetWorkSideAngle();
  double GetDistanceToProfile() const;
  // The point of the machining's path: the ends along (-1, 0, 1) and across, the path end (-1
  // approach, -2 exit), the percentage of the run, the position repetition (0: current) and the
  // depth pass (0: none).
  std::unique_ptr<Pnt3d> GetToolPathPnt3d(int endAlong, int endAcross, int pathEnd,
                                          double percentage, int positionRepetition,
                                          int depthPass);
  // Converts the positions of a machining read from an older piece file (by sideCode).
  void ConvertLegacyPositions();
  // After a quarter turn of the profile: code 2 switches the W anchoring of offsetW's reference,
  // code 3 the H anchoring of offsetH's.
  void UpdateOffsetAnchorOnQuarterTurn(int code);
  // The end of the machining's path, and the same with the bar's placement offsets.
  std::unique_ptr<Pnt3d> NewPathEndPnt3d();
  std::unique_ptr<Pnt3d> NewPathEndPnt3dOnBar();
  bool HasOpenPosition() const;
  void GetEndOrientation(double out4[4], double& out5) const;
  // Index of the first tool entry whose name is in the machine's tool list (the names of its
  // tools, in list order), -1 when none; `listIndex` receives the position in that list.
  int FindFirstAvailableTool(const std::vector<std::string>& toolNames, int* listIndex) const;
  bool IsMuted() const { return muted != 0; }
  bool IsBlade() const { return (cutFlags & CUT_BLADE) != 0; }
  // --- rule variables, by number: 1 and the value, 0 for a number the machining does not answer
  int GetVariableValue(int number, double& value);
  // 1 when stored; the LAV is evaluated again whatever the outcome.
  int SetVariableValue(int number, int force, double value);
  int GetTextVariable(int number, std::string& text) const;
  // The first tool entry from the document's tool list; 0 when the list has no such tool.
  int SetToolByName(const std::string& name);
  bool IsValidAlpha(double value) const;
  bool IsValidBeta(double value) const;

  // --- probing links and comparisons
  bool IsProbing() const;
  // Fills the probe slot of a probing machining with its id (or the sum of its slots).
  void AssignProbeAxis(bool useId);
  int GetProbeNumber() const;
  bool IsProbeUsed() const;
  // A drilling whose tool kind is not the one its sub-kind needs; `reason` then gets 0.
  bool ToolKindDiffers(int toolKind, int* reason) const;
  bool IsSameMachining(const QCut& other) const;
  bool IsAlignedWith(const QCut& other, bool signedDirections) const;

  // The five position members in reference order.
  const CyberSpace* PositionMember(int i) const;

  // Follows a turn (degrees) and a mirror of the bar's section; the centre is not used. The
  // keep-alpha variant leaves the head angle and the offsets' references alone on quarter turns
  // and does not evaluate the LAV again.
  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  int RotateInSectionKeepAlpha(double angleDeg, double cz, double cy, int mirror);

  int IsAbsolute() const override { return 0; }
  CyberSpace* GetReference() const override { return nullptr; }
  int GetReferenceCount() const override;
  CyberSpace* GetReferenceAt(int index) const override;
  int GetType() const override { return OT_QCUT; }
  void Reset() override {}
  void SetBar(QBar* newBar) override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override { return NewCurrentPnt3d(); }
  std::unique_ptr<QPoint3d> NewReferenceQPoint3d() const override {
    return CyberSpace::NewReferenceQPoint3d();
  }
  const char* GetClassName() const override { return "QCut"; }

  // Values without a meaning to this program, carried as the copies and the piece file carry
  // them: "kept" by both copies, "undoOnly" cleared by the plain copy and kept by the undo copy,
  // "uncopied" by neither; "Stored" ones travel in the piece file too.
  struct CarriedValues {
    uint8_t keptByteOne = 1;
    double uncopiedReals[3] = {0, 0, 0};
    std::vector<int32_t> uncopiedList;
    std::vector<int32_t> undoOnlyList;  // emptied by the plain copy
    uint8_t keptStoredByte1 = 0;
    uint16_t keptShort = 0;
    uint8_t undoOnlyByte = 0;
    int32_t undoOnlyInt1 = 0;
    int32_t keptIntMinusOne = -1;
    uint8_t keptByte = 0;
    uint8_t keptStoredByte2 = 0;
    double undoOnlyReals[2] = {0, 0};
    int32_t undoOnlyInt2 = 0;
    uint8_t keptStoredBytes[2] = {0, 0};
    uint16_t keptLastShort = 0;
  };

  // --- members ---
  CarriedValues carried;
  double bladeCorners[5][3] = {};
  uint16_t dischargeKeep = 0;
  int32_t sideCode = -1;
  // Label of the machining in the piece file (40 characters).
  std::string label;
  // Pocketing flag of the piece file (16 bits stored).
  int32_t pocketingFlag = 0;
  // Plunge path, intermediate pass and final pass modes.
  uint8_t passModes[3] = {0, 0, 0};
  uint8_t dischargeMark = 0;
  uint8_t muted = 0;
  int32_t treeItem = 0;
  uint8_t excluded = 0;
  std::string noteText;
  uint8_t viewMarked = 1;
  int32_t probeLinks[6] = {0, 0, 0, 0, 0, 0};
  int16_t angularGroup = 0;
  uint16_t angularGroupFlags = 0;
  int32_t probeSlots[3] = {0, 0, 0};
  uint32_t cutFlags = 0;
  double bladeMargin = 3.0;
  std::string valueTexts[3];
  uint8_t subKind = 0;
  // Hole size value of the piece file.
  uint8_t holeSize = 0;
  uint16_t groupLink = 0;
  uint16_t probeNumber = 0;
  // Feature tag of the recognition (20 characters stored).
  std::string featureTag;
  double alpha = 0;
  // Name of the parameter that drives alpha (angle B), empty when none.
  std::string alphaParamName;
  double beta = 0;
  // Name of the parameter that drives beta (angle C), empty when none.
  std::string betaParamName;
  MultiVector position;
  int32_t twistAngle1 = 0;
  Vector offsetW;
  Vector offsetH;
  MultiVector sectionRepeat;
  MultiVector depthRepeat;
  int32_t twistAngle2 = 0;
  uint8_t profilePointIndex = 0;
  uint16_t depthLevelCount = 0;
  DepthLevel depthLevels[10];
  uint8_t depthLevelsExtra[32] = {};
  double clearance = 0;
  int32_t toolCount = 0;
  int32_t noToolFlag = 0;
  ToolEntry tools[8];
  int32_t speedRot = 0;
  double speedAsp = 0;
  int32_t speedSfond = 0;
  int32_t freqRefr = -1;
  int32_t bladeArrowCode = 0;
  uint8_t freqRefrFlag = 0;
  uint8_t forcedSide = 0;
  // Display bytes of the presentation colour: magenta, dark green, the probing colour.
  uint8_t displayMagenta = 0, displayGreen = 0, displayAsProbe = 0;
  QTokenArray Lav;
  std::vector<LavSegment*> segments;
  // Key of the last LAV parse or evaluation error shown (empty after success).
  std::string lastErrorKey;
  // Values of the piece-file machining record that only the file uses: kept so that a piece
  // read and written again keeps them.
  uint8_t priorityLevel = 0;
  uint8_t zeroDisengage = 0;
  uint8_t machineStopCode = 0;
  uint8_t screwInterference = 0;
  uint8_t obstructionClass = 0;
  uint8_t compilerRef = 0;
  uint8_t separationOrder = 0;
  // The clamp step (index into the piece's clamp layouts) in which the machining runs.
  uint8_t clampStep = 0;
  uint16_t machiningFlagWord = 0;  // bit 1: the machining carries the section's view angle
  std::string machiningNote;       // at most 39 characters
  // Formula context: L, Ymin, Ymax, Zmin, Zmax, lower and upper extent along the machining.
  double formulaContext[7] = {0, 0, 0, 0, 0, 0, 0};

 private:
  void InitMembers();
  void SupplyOffsetReferences();
  void CopyMembersFrom(const QCut& other, CutCopy mode);
  void RelinkUndoReferences(const QCut& other);
  void ClearSegments();
  bool RunStatement(const QToken& token);
  void BuildContour();
  int ReportFormula(const char* key);
  void ShiftHeadParameter(double delta, bool alsoHeadAngle);
  int StoreVariableValue(int number, bool force, double value);
  void TurnOffsetsInSection(double angleDeg, bool keepReferences);
  void TurnAnglesInSection(double angleDeg, bool keepAlpha);
};

// An array of machinings that does not own them.
using CCutArray = std::vector<QCut*>;
int AppendObArray(CCutArray& target, const CCutArray& source);
void SortCutsByX(CCutArray& cuts);
void FilterCutsByProbing(CCutArray& target, const CCutArray& source, bool probing);
void RemoveValuesFromList(CCutArray& cuts, const CCutArray& values);
void RetainCutsInList(std::vector<int32_t>& list, const std::vector<int32_t>& values);
void RetainCutsInArray(CCutArray& cuts, const CCutArray& other);
int IndexOfValue(const std::vector<int32_t>& values, int32_t value);
CyberSpace* FindByGuid(const std::vector<CyberSpace*>& objects, const uint8_t guid[16]);
// Lists of records whose first member points to a machining.
template <class Entry>
void AppendMissingCutRefs(std::vector<Entry>& entries, const CCutArray& cuts) {
  for (QCut* c : cuts) {
    bool found = false;
    for (const Entry& e : entries) found = found || e.cut == c;
    if (!found) entries.push_back(Entry{c});
  }
}
template <class Entry>
void RemoveCutFromList(std::vector<Entry>& entries, const QCut* cut) {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->cut == cut) {
      entries.erase(it);
      return;
    }
}

// A unit direction with the components below 4 decimals taken as 0; false for a null vector.
bool MakeUnitDirection(double x, double y, double z, double out[3]);

// The angle minus 90, brought into (-180, 180].
double NormalizeAngleMinus90(double angle);
