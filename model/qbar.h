#pragma once
// One bar (piece) of the document: its objects, its two machining lists, its profile and values.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cam_param.h"
#include "cyberspace.h"

class CCAMDoc;
class QCut;
class QPoint3d;
class QProfile;
class QRLine;
class Vector;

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

  // Convenience for the lists.
  void AddObject(CyberSpace* object) { objects.push_back(object); }
  void AddCut(QCut* cut) { cuts.push_back(cut); }
  // Bar length L and the profile sizes as the bar keeps them.
  double L() const { return length; }
  double W() const { return width; }
  double H() const { return height; }
  // Takes the profile (owned) and its sizes.
  void SetProfile(QProfile* newProfile);

  CCAMDoc* doc = nullptr;
  std::string label = "#1";
  std::string label2;
  int32_t barState1 = 1;
  int32_t barState2 = 0;
  int32_t docState[4] = {0, 0, 0, 0};
  uint16_t docStateShort = 0;
  int32_t facesEnabled = 0;
  int32_t docState2[2] = {0, 0};
  std::vector<CyberSpace*> objects;
  std::vector<QCut*> cuts;
  std::vector<QCut*> cuts2;
  std::vector<uint16_t> markedFaceKinds;
  uint16_t clearCode = 0;
  uint8_t clearByte = 0;
  CAMParam::CParamTable params;
  double shapeOffset[3] = {0, 0, 0};
  std::string name = "STANDARD";
  double setupValue1 = 0, setupValue2 = 0;
  int16_t setupShort = 0;
  int32_t lavOrdinateMode = 0;
  std::string stepFile;
  std::string auxText;
  std::string undoText1, undoText2;
  int32_t drillDef = 1;
  int32_t ldtValidity = 1;
  int32_t barOption2 = 0, barOption3 = 0;
  std::vector<CProfiloCustom> customProfiles;
  uint8_t rotateWithProfile = 0;
  uint8_t rotateFlag2 = 0;
  uint8_t zudFlag1 = 0, zudFlag2 = 0;
  int32_t barOption4 = 0;
  std::string undoText3;
  uint8_t advancedLock = 0;
  int16_t symmetryMode = 0;
  int16_t symmetryData1 = 0, symmetryData2 = 0;
  double length = 500.0;
  double length2 = 0;
  double endAngle1 = 90, endAngle2 = 90, endAngle3 = 90, endAngle4 = 90;
  double setupValue3 = 0, setupValue4 = 0;
  double height = 0;
  double width = 0;
  int32_t barIndex = -1;
  double extraAngle1 = 90, extraAngle2 = 90;
  QProfile* profile = nullptr;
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

 private:
  void Construct(bool withDocument);
};

// True when the cut's LAV file name is "F07.LAV" (any case).
bool IsLavF07(const QCut* cut);
// Shortens a name above 23 characters, keeping its extension part.
std::string TruncateFileNameKeepExtension(const std::string& fileName);
