/*
 * Holds a machining program with its values (QTokenArray) and the cut that carries one (QCut). A
 * cut is built from a LAV path, as a bare machining path, or as a copy of another cut, and the
 * copy mode decides whether it becomes a new machining or an undo snapshot. Its place in the bar
 * comes from five position members, which may be measured from other objects; the point functions
 * combine them into one coordinate. Creating a cut can add points to the bar's object list,
 * because the two section offsets need something to be measured from. The remaining functions
 * match tools, feed values into the program's parameters and normalise an angle.
 */
#include "qcut.h"

#include <cmath>
#include <cstring>

#include "cmachpath.h"
#include "model_env.h"
#include "model_math.h"
#include "platform/text.h"
#include "qbar.h"

// ---------- QTokenArray ----------

QTokenArray::QTokenArray() = default;
QTokenArray::~QTokenArray() = default;

void QTokenArray::EnsureParamTable() {
  // An existing table is kept with its values, so repeated calls are harmless.
  if (!params) params = std::make_unique<std::array<LavParam, kLavMaxParams>>();
}

void QTokenArray::ClearProgram() {
  SaveCompiled.clear();
  tokens.clear();
  params.reset();
  // Goes to zero together with the table, because loops over the parameters use this count as
  // their limit. The input values, names and machining path are left alone.
  paramCount = 0;
}

// Makes an independent copy with its own tokens, parameter table and machining path. The target
// must be a different object, since its tokens are cleared before the source's are read.
void QTokenArray::CopyTo(QTokenArray& t) const {
  t.tokens.clear();
  for (const auto& tok : tokens) {
    // Null entries and entries of another type are dropped, so the copy can hold fewer tokens than
    // the source.
    if (!tok || tok->GetType() != OT_QTOKEN) continue;
    auto n = std::make_unique<QToken>();
    n->code = tok->code;
    n->operands = tok->operands;
    t.tokens.push_back(std::move(n));
  }
  t.usageFlags = usageFlags;
  t.fileName = fileName;
  t.name = name;
  t.valueCount = valueCount;
  std::memcpy(t.values, values, sizeof values);
  std::memcpy(t.valueTypes, valueTypes, sizeof valueTypes);
  t.kind = kind;
  t.headAngle = headAngle;
  t.maxDrill = maxDrill;
  std::memcpy(t.extents, extents, sizeof extents);
  if (params) {
    t.params = std::make_unique<std::array<LavParam, kLavMaxParams>>();
    // Only the entries in use are copied; the rest of the new table keeps its defaults.
    for (int i = 0; i < paramCount && i < kLavMaxParams; ++i) (*t.params)[i] = (*params)[i];
  } else {
    t.params.reset();
  }
  t.paramCount = paramCount;
  t.insertX = insertX, t.insertY = insertY;
  std::memcpy(t.temps, temps, sizeof temps);
  t.tempCount = tempCount;
  t.isoText = isoText;
  t.formulaError = formulaError;
  t.hasIsoCall = hasIsoCall;
  t.isoProgram = isoProgram;
  t.isoValue = isoValue;
  t.isoVarCount = isoVarCount;
  std::memcpy(t.isoVars, isoVars, sizeof isoVars);
  t.hasBoundary = hasBoundary;
  std::memcpy(t.boundary, boundary, sizeof boundary);
  std::memcpy(t.givenBoundary, givenBoundary, sizeof givenBoundary);
  t.machPath = machPath ? machPath->Clone() : nullptr;
  t.contourLength = contourLength;
  std::memcpy(t.faceCentre, faceCentre, sizeof faceCentre);
  t.SaveCompiled.clear();
  // Only the number of compiled entries carries over, each as a fresh object, so source and copy
  // share none of them.
  for (size_t i = 0; i < SaveCompiled.size(); ++i) t.SaveCompiled.push_back(std::make_shared<ObjComp>());
}

// Head angle and values are compared exactly, without tolerance. Names and tokens play no part,
// and two machining paths count as equal when they have the same number of moves. A path on one
// side only makes the two unequal.
bool QTokenArray::IsEqual(const QTokenArray& o) const {
  if (headAngle != o.headAngle || valueCount != o.valueCount) return false;
  for (int i = 0; i < valueCount && i < kLavMaxValues; ++i)
    if (values[i] != o.values[i]) return false;
  if (!machPath && !o.machPath) return true;
  return machPath && o.machPath && machPath->GetMoveCount() == o.machPath->GetMoveCount();
}

// ---------- QCut construction ----------

QCut::QCut(QBar* bar_)
    : CyberSpace(bar_), position(bar_), offsetW(bar_), offsetH(bar_), sectionRepeat(bar_),
      depthRepeat(bar_) {
  InitMembers();
  SupplyOffsetReferences();
}

QCut::QCut(QBar* bar_, const std::string& lavPath)
    : CyberSpace(bar_), position(bar_), offsetW(bar_), offsetH(bar_), sectionRepeat(bar_),
      depthRepeat(bar_) {
  InitMembers();
  // An empty path makes a cut without a LAV program. Kind -1 is what GetEndOrientation tests
  // before it reads the orientation from the machining path.
  if (lavPath.empty()) {
    Lav.kind = -1;
    noteText = "MACHPATH";
    SupplyOffsetReferences();
    return;
  }
  // Default values are loaded only after a successful parse. On failure the cut still exists,
  // marked by its note text, and adds no points to the bar.
  if (ParseLav(lavPath)) {
    viewMarked = 1;
    SupplyOffsetReferences();
    LoadDefaultValues();
  } else {
    noteText = "LAV_ERROR!";
  }
}

// A null bar means the bar of the source. The members are built from the base's bar, which is
// already resolved at that point, and not from the argument.
QCut::QCut(QBar* bar_, const QCut& o, CutCopy mode)
    : CyberSpace(bar_ ? bar_ : o.bar), position(bar), offsetW(bar), offsetH(bar),
      sectionRepeat(bar), depthRepeat(bar) {
  InitMembers();
  CopyMembersFrom(o, mode);
  // The undo copy gets its references re-linked by the receiving bar.
  if (mode == CutCopy::Plain) SupplyOffsetReferences();
  // The program is copied before it is evaluated, because the evaluation works on this cut's own
  // copy.
  o.Lav.CopyTo(Lav);
  // The kind is the copied machining's: the evaluation takes one from the macro's START line,
  // which would turn a copied probing into an ordinary machining.
  const auto kind = Lav.kind;
  EvaluateLav(0);
  Lav.kind = kind;
}

QCut::~QCut() { ClearSegments(); }

// The cut owns its segments. Clearing the list after the deletes leaves no dangling pointers, so a
// second call does nothing.
void QCut::ClearSegments() {
  for (LavSegment* s : segments) delete s;
  segments.clear();
}

void QCut::InitMembers() {
  // Each position member points back to the cut that contains it.
  position.container = offsetW.container = offsetH.container = this;
  sectionRepeat.container = depthRepeat.container = this;
  for (auto& d : depthLevels) d.coolingFrequency = -1;
  UpdateAxisDirections(true);
}

// Gives each section offset that has no reference its own point at the origin. An offset that
// already has one is skipped, so calling this again adds nothing. Without a bar there is no list
// to hold the points and nothing happens.
void QCut::SupplyOffsetReferences() {
  if (!bar) return;
  for (Vector* v : {&offsetW, &offsetH}) {
    if (v->reference) continue;
    auto* p = new QPoint3d(bar, 0, 0, 0);
    // The point joins the bar's objects, and the bar deletes it with them.
    bar->objects.push_back(p);
    v->reference = p;
  }
}

void QCut::SetBar(QBar* b) {
  bar = b;
  position.SetBar(b);
  sectionRepeat.SetBar(b);
  depthRepeat.SetBar(b);
  offsetW.SetBar(b);
  offsetH.SetBar(b);
}

// Copies what both modes share first, then splits: a plain copy resets its marks and strips
// position flags, while an undo copy also takes the identifiers and the state flags. A new member
// of the cut must be added here, in the shared part or in the branch it belongs to.
void QCut::CopyMembersFrom(const QCut& o, CutCopy mode) {
  const bool undo = mode == CutCopy::Undo;
  carried.keptByteOne = o.carried.keptByteOne;
  dischargeKeep = o.dischargeKeep;
  // Derived from the blade's solid, but a copy is the same blade: keep them rather than zeros.
  std::memcpy(bladeCorners, o.bladeCorners, sizeof bladeCorners);
  label = o.label;
  pocketingFlag = o.pocketingFlag;
  std::memcpy(passModes, o.passModes, sizeof passModes);
  carried.keptStoredByte1 = o.carried.keptStoredByte1;
  carried.keptShort = o.carried.keptShort;
  carried.keptIntMinusOne = o.carried.keptIntMinusOne;
  carried.keptByte = o.carried.keptByte;
  bladeMargin = o.bladeMargin;
  for (int i = 0; i < 3; ++i) valueTexts[i] = o.valueTexts[i];
  holeSize = o.holeSize;
  carried.keptStoredByte2 = o.carried.keptStoredByte2;
  featureTag = o.featureTag;
  twistAngle1 = o.twistAngle1;
  twistAngle2 = o.twistAngle2;
  bladeArrowCode = o.bladeArrowCode;
  std::memcpy(carried.keptStoredBytes, o.carried.keptStoredBytes, sizeof carried.keptStoredBytes);
  carried.keptLastShort = o.carried.keptLastShort;
  priorityLevel = o.priorityLevel;
  clampStep = o.clampStep;
  zeroDisengage = o.zeroDisengage;
  machineStopCode = o.machineStopCode;
  screwInterference = o.screwInterference;
  obstructionClass = o.obstructionClass;
  compilerRef = o.compilerRef;
  separationOrder = o.separationOrder;
  machiningFlagWord = o.machiningFlagWord;
  machiningNote = o.machiningNote;

  sideCode = o.sideCode;
  treeItem = o.treeItem;
  subKind = o.subKind;
  groupLink = o.groupLink;
  probeNumber = o.probeNumber;
  alpha = o.alpha;
  beta = o.beta;
  noteText = o.noteText;
  std::memcpy(probeLinks, o.probeLinks, sizeof probeLinks);
  angularGroup = o.angularGroup;
  angularGroupFlags = o.angularGroupFlags;
  cutFlags = o.cutFlags;
  clearance = o.clearance;
  toolCount = o.toolCount;
  noToolFlag = o.noToolFlag;
  // Bounded by the size of the tool array as well as by the count, so a larger count cannot read
  // past it.
  for (int i = 0; i < toolCount && i < 8; ++i) tools[i] = o.tools[i];
  speedRot = o.speedRot;
  speedAsp = o.speedAsp;
  speedSfond = o.speedSfond;
  freqRefr = o.freqRefr;
  freqRefrFlag = o.freqRefrFlag;
  forcedSide = o.forcedSide;
  displayMagenta = o.displayMagenta, displayGreen = o.displayGreen, displayAsProbe = o.displayAsProbe;
  profilePointIndex = o.profilePointIndex;
  depthLevelCount = o.depthLevelCount;
  std::memcpy(depthLevels, o.depthLevels, sizeof depthLevels);
  std::memcpy(depthLevelsExtra, o.depthLevelsExtra, sizeof depthLevelsExtra);
  // A new machining starts without coolant; an undo copy is the machining as it was.
  if (!undo)
    for (auto& d : depthLevels) d.coolingFrequency = -1;
  flags = o.flags;

  position.CopyFrom(o.position);
  sectionRepeat.CopyFrom(o.sectionRepeat);
  depthRepeat.CopyFrom(o.depthRepeat);
  offsetW.CopyFrom(o.offsetW);
  offsetH.CopyFrom(o.offsetH);
  // The offset flags are taken over in full here; the plain branch below then masks them down to
  // the section anchors.
  offsetW.flags = o.offsetW.flags;
  offsetH.flags = o.offsetH.flags;
  // Run after the position copies so that the members end on this cut's bar and not on the
  // source's.
  SetBar(bar);
  if (!undo) {
    // The plain copy carries only the step kind bits and the section anchors of the members.
    auto keep = [](Vector& v, uint16_t mask) { v.flags &= mask; };
    for (MultiVector* m : {&position, &sectionRepeat}) {
      // Position loses all flags on its start and end, while the section repeat keeps its anchors
      // there.
      keep(m->start, m == &sectionRepeat ? CS_ANCHOR_MASK : 0);
      keep(m->stepV, MV_STEP_MAX | MV_STEP_MIN);
      keep(m->countV, 0);
      keep(m->endV, m == &sectionRepeat ? CS_ANCHOR_MASK : 0);
    }
    for (int i = 0; i < 4; ++i) depthRepeat.Member(i).flags = 0;
    offsetW.flags &= CS_ANCHOR_MASK;
    offsetH.flags &= CS_ANCHOR_MASK;
    probeSlots[0] = probeSlots[1] = probeSlots[2] = 0;
    muted = 0;
    excluded = 0;
    dischargeMark = 0;
    carried.undoOnlyByte = 0;
    carried.undoOnlyInt1 = 0;
    carried.undoOnlyInt2 = 0;
    carried.undoOnlyReals[0] = carried.undoOnlyReals[1] = 0;
    viewMarked = 1;
    carried.undoOnlyList.clear();
  } else {
    // The identifiers are taken over only for undo; a plain copy does not share them with its
    // source.
    guid1 = o.guid1;
    guid2 = o.guid2;
    std::memcpy(probeSlots, o.probeSlots, sizeof probeSlots);
    muted = o.muted;
    excluded = o.excluded;
    dischargeMark = o.dischargeMark;
    carried.undoOnlyByte = o.carried.undoOnlyByte;
    carried.undoOnlyInt1 = o.carried.undoOnlyInt1;
    carried.undoOnlyInt2 = o.carried.undoOnlyInt2;
    carried.undoOnlyReals[0] = o.carried.undoOnlyReals[0], carried.undoOnlyReals[1] = o.carried.undoOnlyReals[1];
    viewMarked = o.viewMarked;
    carried.undoOnlyList = o.carried.undoOnlyList;
    alphaParamName = o.alphaParamName;
    betaParamName = o.betaParamName;
    // The bar's section transforms skip placed cuts, so a snapshot without this flag would be
    // turned where the original was not.
    placed = o.placed;
  }
}

// ---------- positions ----------

const CyberSpace* QCut::PositionMember(int i) const {
  // This order defines the flat reference index used below. The loops run over 0 to 4 and
  // dereference the result unchecked, so their limit and these cases must change together.
  switch (i) {
    case 0: return &position;
    case 1: return &offsetW;
    case 2: return &offsetH;
    case 3: return &sectionRepeat;
    case 4: return &depthRepeat;
    default: return nullptr;
  }
}

int QCut::GetReferenceCount() const {
  int n = 0;
  for (int i = 0; i < 5; ++i) n += PositionMember(i)->GetReferenceCount();
  return n;
}

// Walks the members, subtracting each one's count. With counts 2, 1 and 1, index 3 becomes 1 and
// then 0, which is the first reference of offsetH. An index past the end gives null.
CyberSpace* QCut::GetReferenceAt(int index) const {
  for (int i = 0; i < 5; ++i) {
    int c = PositionMember(i)->GetReferenceCount();
    if (index < c) return PositionMember(i)->GetReferenceAt(index);
    index -= c;
  }
  return nullptr;
}

// Takes x from the position, y from offsetH and z from offsetW. It does not return null, which the
// callers below rely on when they use the point unchecked.
std::unique_ptr<Pnt3d> QCut::NewBasePnt3d() const {
  ReferenceDepthGuard guard;
  // Positions can be measured from objects that are themselves measured from others; the guard
  // ends a chain that gets too deep and yields the origin.
  if (guard.Exceeded()) return std::make_unique<Pnt3d>(0, 0, 0);
  auto px = position.NewPnt3d();
  auto ph = offsetH.NewPnt3d();
  auto pw = offsetW.NewPnt3d();
  if (!px || !ph || !pw) return std::make_unique<Pnt3d>(0, 0, 0);
  return std::make_unique<Pnt3d>(px->x, ph->y, pw->z);
}

std::unique_ptr<QPoint3d> QCut::NewBaseQPoint3d() const {
  auto p = NewBasePnt3d();
  return std::make_unique<QPoint3d>(bar, p->x, p->y, p->z);
}

// Adds the start of both repeats to the base point. A repeat that gives no point adds nothing.
std::unique_ptr<Pnt3d> QCut::NewAbsolutePnt3d() const {
  auto p = NewBasePnt3d();
  if (auto s = sectionRepeat.NewPnt3d()) p->Translate(s->x, s->y, s->z);
  if (auto d = depthRepeat.NewPnt3d()) p->Translate(d->x, d->y, d->z);
  return p;
}

std::unique_ptr<Pnt3d> QCut::NewCurrentPnt3d() const {
  auto p = NewBasePnt3d();
  if (auto s = sectionRepeat.NewPnt3d()) p->Translate(s->x, s->y, s->z);
  // Differs from NewAbsolutePnt3d in this step: the depth is taken at the end of its repeat and
  // not at the start.
  if (auto d = depthRepeat.NewEndPnt3d()) p->Translate(d->x, d->y, d->z);
  return p;
}

void QCut::UpdateAxisDirections(bool rotatePosition) {
  double a = alpha, b = beta;
  // At exactly 90 or 270 degrees beta is treated as 0 for the directions; the stored beta is not
  // changed.
  if (a == 90 || a == 270) b = 0;
  double ar = model_math::DegToRad(a), br = model_math::DegToRad(b);
  position.start.SetDirection(1, 0, 0, 0, rotatePosition ? br : 0);
  position.endV.SetDirection(1, 0, 0, 0, rotatePosition ? br : 0);
  sectionRepeat.start.SetDirection(0, 1, 0, -ar, br);
  sectionRepeat.endV.SetDirection(0, 1, 0, -ar, br);
  depthRepeat.start.SetDirection(0, 0, 1, -ar, br);
  depthRepeat.endV.SetDirection(0, 0, 1, -ar, br);
  // The offsets stay on the fixed y and z axes whatever the angles are, matching the way
  // NewBasePnt3d reads one coordinate from each.
  offsetH.SetDirection(0, 1, 0);
  offsetW.SetDirection(0, 0, 1);
}

bool QCut::HasOpenPosition() const {
  // The depth repeat and the section offsets are not considered, so an open depth does not make
  // the cut count as open.
  for (const MultiVector* m : {&position, &sectionRepeat})
    if (m->mode == -1 || (m->start.flags & VEC_UNPOSITIONED)) return true;
  return false;
}

void QCut::GetEndOrientation(double out4[4], double& out5) const {
  MachPathMove m;
  // If the path has no last move, the cut's own alpha and beta are used below. Moves of kinds
  // other than 0, 1 and 4 carry no angles and give zeros.
  if (Lav.kind == -1 && Lav.machPath && Lav.machPath->GetLastMove(m)) {
    bool carries = m.kind == 0 || m.kind == 1 || m.kind == 4;
    for (int i = 0; i < 4; ++i) out4[i] = carries ? m.angles[i] : 0;
    out5 = carries ? m.value5 : 0;
    return;
  }
  out4[0] = out4[1] = out4[2] = 0;
  out4[3] = alpha;
  out5 = beta;
}

// The cut's own tool order decides, not the order of the list. With tools A and B and a list of B,
// A, the result is 0 and listIndex is 1. Names are compared on their first 40 characters.
int QCut::FindFirstAvailableTool(const std::vector<std::string>& toolNames, int* listIndex) const {
  if (listIndex) *listIndex = -1;
  if (noToolFlag) return -1;
  for (int i = 0; i < toolCount && i < 8; ++i) {
    std::string want = tools[i].name.substr(0, 40);
    for (size_t k = 0; k < toolNames.size(); ++k) {
      if (toolNames[k].substr(0, 40) == want) {
        if (listIndex) *listIndex = static_cast<int>(k);
        return i;
      }
    }
  }
  return -1;
}

// Values are handed out in order to the parameters that have a description. ALPHALAV takes the
// head angle and uses up no value. For ALPHALAV, D, an undescribed one and L, the values 10 and 20
// go to D and L. Parameters left over when the values run out keep what they had.
int QCut::SetInputValues(const double* values, int count, double headAngleValue, int unitMode) {
  if (!Lav.params) return 0;
  int k = 0;
  for (int i = 0; i < Lav.paramCount; ++i) {
    LavParam& p = (*Lav.params)[i];
    if (p.name == "ALPHALAV") {
      p.value = headAngleValue;
      continue;
    }
    if (p.description.empty() || k >= count) continue;
    double v = values[k++];
    if (p.type == 1) {
      // Only type 1 values are converted: mode 1 turns 25.4 into 1, mode 2 turns 1 into 25.4.
      if (unitMode == 1) v *= 0.039370078740157;
      if (unitMode == 2) v *= 25.4;
    }
    p.value = v;
  }
  return 1;
}

int QCut::SetInputValuesAndTypes(const double* values, const int* types, int count,
                                 double headAngleValue) {
  if (!Lav.params) return 0;
  int k = 0;
  for (int i = 0; i < Lav.paramCount; ++i) {
    LavParam& p = (*Lav.params)[i];
    if (p.name == "ALPHALAV") {
      p.value = headAngleValue;
      continue;
    }
    // With null values the loop still runs, so the head angle is set even then.
    if (p.description.empty() || k >= count || !values) continue;
    p.value = values[k];
    if (types) p.type = types[k];
    ++k;
  }
  return 1;
}

// The result lies above -180 and up to 180: 0 gives -90, 270 gives 180, and 300 gives 210, which
// becomes -150.
double NormalizeAngleMinus90(double angle) {
  double a = std::fmod(angle - 90, 360.0);
  if (a < 0) a += 360;
  if (a > 180) a -= 360;
  return a;
}
