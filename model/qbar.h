#pragma once
// One bar (piece) of the document: its objects, its two machining lists, its profile and values.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cam_param.h"
#include "cyberspace.h"

class CCAMDoc;
class QCut;
class QPoint3d;
class QProfileBase;
class QRLine;
class Vector;
namespace profiles {
struct BarSolids;
}

// One specific profile code for which a piece is valid.
struct CProfiloCustom {
  std::string first, second;
};

class QBar {
 public:
  // A bar of a document (null for the bar lists).
  explicit QBar(CCAMDoc* doc = nullptr);
  ~QBar();
  QBar(const QBar&) = delete;
  QBar& operator=(const QBar&) = delete;

  // The undo snapshot of `source`: every member copied, guides, machinings and the points they
  // use re-created in this bar with their references re-linked.
  void CopyFrom(const QBar& source);
  // Deletes every cut of both lists and every object, in this order.
  void ClearCutsAndObjects();
  // The first cut of `cuts`, else the first object, with that id; null when none.
  CyberSpace* FindObject(int objectId) const;
  intptr_t FindTreeItem(int objectId) const;
  int GetFirstFreeCutNumber() const;
  void AttachCutsToProfilePoints(bool warn);
  // Deletes the points that nothing references any more; returns how many were removed.
  int RemoveUnusedReferencePoints();
  // Sets the reference of a position copied for undo (`target`) from the original (`source`).
  void CopyReference(Vector& target, const Vector& source);
  // True when `object` is referenced by any position of any object or machining of this bar.
  bool IsReferenced(const CyberSpace* object) const;

  // --- the content as a whole
  void MoveObjectsInSection(double dz, double dy);
  // Section transforms of the objects and cuts not yet placed; each returns the number of cuts
  // that cannot follow and were taken out (see removedCuts).
  int RotateObjectsInSection(double angleDeg, double cz, double cy);
  int RotateSectionAtLoad(int mirror, double angleDeg, double cz, double cy);
  int MirrorSectionPoints(int mirror, double angleDeg, double cz, double cy);
  // Marks the cuts seen from a side of the printed views (0 to 3 by angle, 4 and 5 the ends).
  void MarkCutsOnSide(int side);
  void MarkRLinesOfMarkedCuts();
  // Positions of the bar's cuts and guides measured from `gone` lose that reference.
  void UnlinkReferencesTo(const CyberSpace* gone);
  // The setup record of the bar (296 bytes); the read rebuilds the bar's profile.
  static constexpr size_t kSetupRecordSize = 296;
  std::string EncodeSetupRecord() const;
  int DecodeSetupRecord(const std::string& bytes);
  int WriteSetupRecord(std::FILE* file) const;
  int ReadSetupRecord(std::FILE* file);

  // A cut a section transform took out: what the user is told about it (the cut is freed).
  struct RemovedCut {
    int id = 0;
    std::string label, lavName;
  };
  std::vector<RemovedCut> removedCuts;

  // Convenience for the lists.
  void AddObject(CyberSpace* object) { objects.push_back(object); }
  void AddCut(QCut* cut) { cuts.push_back(cut); }
  // Bar length L and the profile sizes as the bar keeps them.
  double L() const { return length; }
  double W() const { return width; }
  double H() const { return height; }
  // Takes the profile (owned) and its sizes.
  void SetProfile(QProfileBase* newProfile);

  // Values without a meaning to this program: copied for undo, the setup values also carried by
  // the setup record.
  struct CarriedValues {
    int32_t state1 = 1;
    int32_t state2 = 0;
    double setupReal1 = 0, setupReal2 = 0, setupReal3 = 0, setupReal4 = 0;
    int16_t setupInt16 = 0;
    double secondLength = 0;
  };

  CCAMDoc* doc = nullptr;
  CarriedValues carried;
  std::string label = "#1";
  std::string label2;
  int32_t docState[4] = {0, 0, 0, 0};
  uint16_t docStateShort = 0;
  int32_t facesEnabled = 0;
  int32_t docState2[2] = {0, 0};
  std::vector<CyberSpace*> objects;
  std::vector<QCut*> cuts;
  std::vector<QCut*> cuts2;
  std::vector<uint16_t> markedFaceKinds;
  // Automatic-processing state of the piece (10 after ClearCutsAndObjects).
  uint16_t autoProcessingState = 0;
  // Preserve-position flag of the piece.
  uint8_t preservePosition = 0;
  CAMParam::CParamTable params;
  double shapeOffset[3] = {0, 0, 0};
  std::string name = "STANDARD";
  int32_t lavOrdinateMode = 0;
  std::string stepFile;
  std::string auxText;
  // Piece description (40 characters) and notes (160 characters) of the piece file.
  std::string description, notes;
  int32_t drillDef = 1;
  int32_t ldtValidity = 1;
  // Shortest and longest piece length, whole millimetres.
  int32_t minLength = 0, maxLength = 0;
  std::vector<CProfiloCustom> customProfiles;
  uint8_t rotateWithProfile = 0;
  // The profile DXF was chosen by hand when the piece was read.
  uint8_t profileChosenByHand = 0;
  uint8_t zudFlag1 = 0, zudFlag2 = 0;
  // 1 for a generic piece (machinings without a profile of their own).
  int32_t isGeneric = 0;
  // Edit password of the piece, in clear (at most 10 characters).
  std::string editPassword;
  uint8_t advancedLock = 0;
  int16_t symmetryMode = 0;
  // Machining code of the piece in the design database, 0 when none.
  int16_t machiningCode = 0;
  // Mirror of the piece as the compiler's list entry gives it.
  int16_t symmetryMirror = 0;
  double length = 500.0;
  double endAngle1 = 90, endAngle2 = 90, endAngle3 = 90, endAngle4 = 90;
  double height = 0;
  double width = 0;
  int32_t barIndex = -1;
  double extraAngle1 = 90, extraAngle2 = 90;
  // Bend angle of a bent bar (0: straight) and the cut offsets at its two ends; the piece file
  // does not store them.
  double bendAngle = 0, cutOffsetLeft = 0, cutOffsetRight = 0;
  // The bar's solids as its profile builds them (profile solid and filled solids); their type
  // belongs to the profile library, which makes them.
  std::shared_ptr<profiles::BarSolids> solids;
  QProfileBase* profile = nullptr;
  int32_t isSolid = 0;
  QRLine* guide = nullptr;
  QPoint3d* origin = nullptr;
  int32_t originShared = 0;
  int16_t originState = 0;
  // Default side of blade cuts and formula extents (set by the document, Part of its setup).
  int32_t defaultSide = 0;
  std::vector<std::pair<int, int>> lineIdMap;
  std::vector<std::pair<int, int>> cutIdMap;
  std::vector<std::string> textList;
  // Clamp layouts: per step the clamp X positions (thousandths of a millimetre), the active step
  // and whether the positions were changed by hand since the piece was read.
  std::vector<std::vector<int32_t>> clampSteps;
  int16_t activeClampStep = 0;
  uint8_t clampsChanged = 0;

 private:
  void Construct(bool withDocument);
  // Takes the cuts out of `cuts`, unlinks what refers to them, records and frees them.
  int TakeOutCuts(const std::vector<QCut*>& gone);
};

// True when the cut's LAV file name is "F07.LAV" (any case).
bool IsLavF07(const QCut* cut);
// Shortens a name above 23 characters, keeping its extension part.
std::string TruncateFileNameKeepExtension(const std::string& fileName);
