// A machining's working copy during an edit: what the plain copy leaves out taken over from the
// edited machining, and the exact comparison that tells whether the edit changed anything.
#include "model/qcut_edit.h"

#include <algorithm>
#include <cstring>

#include "model/qcut.h"

namespace {

// The CyberSpace flag words of the five position members and of their vectors.
void CopyMemberFlags(const MultiVector& from, MultiVector& to) {
  // MultiVector keeps a flag word of its own besides those of its four vectors, so five words are
  // copied. Leaving one out would make SameRepetition see a difference the edit did not make.
  to.flags = from.flags;
  for (int i = 0; i < 4; ++i) to.Member(i).flags = from.Member(i).flags;
}

// References are compared as pointers: two vectors measured from different objects with equal
// coordinates count as different. Offsets and directions must match exactly, without a tolerance.
bool SameVector(const Vector& a, const Vector& b) {
  return a.reference == b.reference && a.offset == b.offset && a.numerator == b.numerator &&
         a.denominator == b.denominator && a.paramId == b.paramId && a.flags == b.flags &&
         std::equal(a.dir, a.dir + 3, b.dir);
}

// The series settings count as well as the four vectors, so a repetition whose mode or count
// limits changed differs even when its vectors are the same.
bool SameRepetition(const MultiVector& a, const MultiVector& b) {
  for (int i = 0; i < 4; ++i)
    if (!SameVector(a.Member(i), b.Member(i))) return false;
  return a.mode == b.mode && a.minCount == b.minCount && a.maxCount == b.maxCount && a.flags == b.flags;
}

bool SameTool(const ToolEntry& a, const ToolEntry& b) {
  return a.name == b.name && a.length == b.length && a.diameter == b.diameter && a.index == b.index &&
         a.onHolder == b.onHolder;
}

// The bytes in `rest` have no named fields here, so they are compared as a raw block.
bool SameLevel(const DepthLevel& a, const DepthLevel& b) {
  return a.z == b.z && a.rotationSpeed == b.rotationSpeed && a.advanceSpeed == b.advanceSpeed &&
         a.plungeSpeed == b.plungeSpeed && a.coolingFrequency == b.coolingFrequency &&
         a.coolingSubFlag == b.coolingSubFlag && a.flags == b.flags && a.pauseTime == b.pauseTime &&
         std::memcmp(a.rest, b.rest, sizeof a.rest) == 0;
}

// The macro: its name and file, its input values with their types and its parameters.
bool SameProgram(const QTokenArray& a, const QTokenArray& b) {
  // The cheap tests of kind and names come first. The clamped counts below keep a damaged
  // valueCount or paramCount from running past the fixed-size arrays.
  if (a.kind != b.kind || a.name != b.name || a.fileName != b.fileName || !a.IsEqual(b)) return false;
  const int n = std::clamp(a.valueCount, 0, kLavMaxValues);
  if (!std::equal(a.valueTypes, a.valueTypes + n, b.valueTypes)) return false;
  if (a.paramCount != b.paramCount || a.HasParamTable() != b.HasParamTable()) return false;
  // Both sides agree here on having no table, so the function must return before `params` is
  // dereferenced.
  if (!a.HasParamTable()) return true;
  const int p = std::clamp(a.paramCount, 0, kLavMaxParams);
  // Of each parameter this compares the value and the type code, over the first paramCount
  // entries; what lies behind them in the table is ignored.
  return std::equal(a.params->begin(), a.params->begin() + p, b.params->begin(),
                    [](const LavParam& x, const LavParam& y) { return x.value == y.value && x.type == y.type; });
}

}  // namespace

// Call this right after making the plain copy and before the first edit: run later, it would
// overwrite edited values such as the muted mark or the parameter names with the old ones.
void TakeOverUncopied(QCut& copy, const QCut& edited) {
  // A plain copy gets a new identity. IsEqualTo compares guid1, so without this line an untouched
  // working copy would already count as changed.
  copy.guid1 = edited.guid1;
  copy.guid2 = edited.guid2;
  std::copy(std::begin(edited.probeSlots), std::end(edited.probeSlots), copy.probeSlots);
  copy.muted = edited.muted;
  copy.excluded = edited.excluded;
  copy.dischargeMark = edited.dischargeMark;
  copy.viewMarked = edited.viewMarked;
  copy.placed = edited.placed;
  copy.alphaParamName = edited.alphaParamName;
  copy.betaParamName = edited.betaParamName;
  // The plain copy clears the `undoOnly` values, so they are brought back one by one; the
  // `uncopied` ones stay out, as neither kind of copy carries them.
  copy.carried.undoOnlyByte = edited.carried.undoOnlyByte;
  copy.carried.undoOnlyInt1 = edited.carried.undoOnlyInt1;
  copy.carried.undoOnlyInt2 = edited.carried.undoOnlyInt2;
  std::copy(std::begin(edited.carried.undoOnlyReals), std::end(edited.carried.undoOnlyReals),
            copy.carried.undoOnlyReals);
  copy.carried.undoOnlyList = edited.carried.undoOnlyList;
  // Runs over all ten levels and not just depthLevelCount of them, because IsEqualTo also compares
  // all ten.
  for (int i = 0; i < 10; ++i) copy.depthLevels[i].coolingFrequency = edited.depthLevels[i].coolingFrequency;
  CopyMemberFlags(edited.position, copy.position);
  CopyMemberFlags(edited.sectionRepeat, copy.sectionRepeat);
  CopyMemberFlags(edited.depthRepeat, copy.depthRepeat);
  copy.offsetW.flags = edited.offsetW.flags;
  copy.offsetH.flags = edited.offsetH.flags;
}

// Stops at the first group of members that differs. Values such as treeItem, viewMarked and the
// segments are not compared, so a change in them alone does not count as an edit. A member that
// the edit can change has to be added here, or its change goes unnoticed.
bool IsEqualTo(const QCut& a, const QCut& o) {
  if (!SameProgram(a.Lav, o.Lav)) return false;
  if (!SameRepetition(a.position, o.position) || !SameRepetition(a.sectionRepeat, o.sectionRepeat) ||
      !SameRepetition(a.depthRepeat, o.depthRepeat) || !SameVector(a.offsetW, o.offsetW) ||
      !SameVector(a.offsetH, o.offsetH))
    return false;
  if (a.alpha != o.alpha || a.beta != o.beta || a.alphaParamName != o.alphaParamName ||
      a.betaParamName != o.betaParamName || a.sideCode != o.sideCode || a.subKind != o.subKind ||
      a.cutFlags != o.cutFlags || a.flags != o.flags || a.profilePointIndex != o.profilePointIndex ||
      a.clearance != o.clearance || a.twistAngle1 != o.twistAngle1 || a.twistAngle2 != o.twistAngle2)
    return false;
  // Entries beyond toolCount are ignored: with a count of 2, leftovers in tools[2] to tools[7]
  // make no difference. The clamp to 8 is the size of the array.
  if (a.toolCount != o.toolCount || a.noToolFlag != o.noToolFlag ||
      !std::equal(a.tools, a.tools + std::clamp(a.toolCount, 0, 8), o.tools, SameTool))
    return false;
  if (a.speedRot != o.speedRot || a.speedAsp != o.speedAsp || a.speedSfond != o.speedSfond ||
      a.freqRefr != o.freqRefr || a.freqRefrFlag != o.freqRefrFlag || a.bladeArrowCode != o.bladeArrowCode ||
      !std::equal(a.passModes, a.passModes + 3, o.passModes))
    return false;
  // Unlike the tools, all ten levels are compared whatever depthLevelCount says, so a value left
  // in an unused level makes the machinings differ.
  if (a.depthLevelCount != o.depthLevelCount ||
      !std::equal(a.depthLevels, a.depthLevels + 10, o.depthLevels, SameLevel) ||
      std::memcmp(a.depthLevelsExtra, o.depthLevelsExtra, sizeof a.depthLevelsExtra) != 0)
    return false;
  if (a.groupLink != o.groupLink || a.probeNumber != o.probeNumber || a.angularGroup != o.angularGroup ||
      a.angularGroupFlags != o.angularGroupFlags || !std::equal(a.probeSlots, a.probeSlots + 3, o.probeSlots) ||
      !std::equal(a.probeLinks, a.probeLinks + 6, o.probeLinks))
    return false;
  if (a.label != o.label || a.noteText != o.noteText || a.machiningNote != o.machiningNote ||
      a.featureTag != o.featureTag ||
      !std::equal(a.valueTexts, a.valueTexts + 3, o.valueTexts) || a.bladeMargin != o.bladeMargin)
    return false;
  if (a.muted != o.muted || a.excluded != o.excluded || a.forcedSide != o.forcedSide || a.holeSize != o.holeSize ||
      a.pocketingFlag != o.pocketingFlag || a.machiningFlagWord != o.machiningFlagWord ||
      a.priorityLevel != o.priorityLevel || a.zeroDisengage != o.zeroDisengage ||
      a.machineStopCode != o.machineStopCode ||
      a.screwInterference != o.screwInterference || a.obstructionClass != o.obstructionClass ||
      a.compilerRef != o.compilerRef || a.separationOrder != o.separationOrder || a.clampStep != o.clampStep ||
      a.dischargeKeep != o.dischargeKeep)
    return false;
  // Of the two identity values guid1 alone takes part, and of the carried values just the `Stored`
  // ones, which travel in the piece file.
  return a.guid1 == o.guid1 && a.carried.keptStoredByte1 == o.carried.keptStoredByte1 &&
         a.carried.keptStoredByte2 == o.carried.keptStoredByte2 &&
         std::equal(a.carried.keptStoredBytes, a.carried.keptStoredBytes + 2, o.carried.keptStoredBytes);
}
