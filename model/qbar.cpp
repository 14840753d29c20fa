/*
 * Manages one bar and what it owns: profile, guide line, origin, two machining lists and a list of
 * other objects, which refer to one another by raw pointer. It sets up the defaults, looks objects
 * up, ties machinings to profile points and drops points that nothing refers to. CopyFrom fills
 * this bar from another in stages: plain fields and profile, then the objects and machinings while
 * a map notes each original with its copy, and at last the references, which CopyReference turns
 * into the matching objects of this bar. Pairs of old and new ids stay in cutIdMap and lineIdMap.
 */
#include "qbar.h"

#include <algorithm>
#include <unordered_map>

#include "model_env.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "points.h"
#include "qcut.h"
#include "qprofile_base.h"
#include "qrline.h"

QBar::QBar(CCAMDoc* doc_) : doc(doc_), params(this) { Construct(doc_ != nullptr); }

void QBar::Construct(bool) {
  const auto& env = ModelEnv::Get();
  lavOrdinateMode = env.modLavOrdinate;
  drillDef = env.drillDef;
  rotateWithProfile = static_cast<uint8_t>(env.rotateLdtWithProfile);
  guide = new QRLine(this);
  // Fixed id of the bar's own guide; CopyFrom sets it again on the copied guide.
  guide->id = -2;
  guide->kind = 2;
  guide->position.mode = 1;
  guide->position.start.offset = 0;
  guide->position.start.numerator = 1;
  guide->position.start.denominator = 1;
  guide->position.start.SetDirection(1, 0, 0);
  origin = new QPoint3d(this, 0, 0, 0);
}

QBar::~QBar() {
  ModelTrace("~QBar() INIZIO");
  delete profile;
  profile = nullptr;
  ModelTrace("~QBar() 1");
  cutIdMap.clear();
  ModelTrace("~QBar() 2");
  ClearCutsAndObjects();
  ModelTrace("~QBar() 3");
  delete guide;
  guide = nullptr;
  ModelTrace("~QBar() 4");
  // A shared origin is not this bar's to delete.
  if (!originShared) delete origin;
  origin = nullptr;
  ModelTrace("~QBar() 5");
  ModelTrace("~QBar() 6");
  ModelTrace("~QBar() FINE");
}

void QBar::SetProfile(QProfileBase* p) {
  // The bar owns its profile, so the old one is deleted unless the same pointer comes in again.
  // Height and width follow from the extents, ymin -10 and ymax 50 giving 60; with null they keep
  // their last values.
  if (profile != p) delete profile;
  profile = p;
  if (p) {
    height = p->ymax - p->ymin;
    width = p->zmax - p->zmin;
  }
}

// Besides deleting the owned objects this resets face marks, label and processing state, so
// CopyFrom has to call it before it copies those fields. An object must stand in just one list and
// only once, or it would be deleted twice.
void QBar::ClearCutsAndObjects() {
  ModelTrace("QBar::ClearCutsAndObjects()");
  markedFaceKinds.clear();
  autoProcessingState = 10;
  ModelTrace("QBar::ClearCutsAndObjects() 1");
  label.clear();
  ModelTrace("QBar::ClearCutsAndObjects() 2");
  for (QCut* c : cuts) delete c;
  cuts.clear();
  ModelTrace("QBar::ClearCutsAndObjects() 3");
  for (QCut* c : cuts2) delete c;
  cuts2.clear();
  ModelTrace("QBar::ClearCutsAndObjects() 4");
  for (CyberSpace* o : objects) delete o;
  objects.clear();
  ModelTrace("QBar::ClearCutsAndObjects() FINE");
}

CyberSpace* QBar::FindObject(int objectId) const {
  // Only `cuts` and `objects` are searched, machinings first. The id of a machining in `cuts2`
  // gives null.
  for (QCut* c : cuts)
    if (c->GetId() == objectId) return c;
  for (CyberSpace* o : objects)
    if (o->GetId() == objectId) return o;
  return nullptr;
}

intptr_t QBar::FindTreeItem(int objectId) const {
  CyberSpace* o = FindObject(objectId);
  if (!o) return 0;
  // Each of these classes has a treeItem of its own, so the cast has to match the reported type. 0
  // stands for no item.
  switch (o->GetType()) {
    case OT_QCUT: return static_cast<QCut*>(o)->treeItem;
    case OT_QRLINE: return static_cast<QRLine*>(o)->treeItem;
    case OT_QRLINEABS: return static_cast<QRLineAbs*>(o)->treeItem;
    default: return 0;
  }
}

int QBar::GetFirstFreeCutNumber() const {
  if (lavOrdinateMode == 1) return 0;
  if (cuts.empty() && cuts2.empty()) return 1;
  // Slot 0 stays unused so that a number is its own index, and the range test keeps other
  // groupLink values out of the array. With 1, 2 and 4 taken the result is 3; with all 99 taken it
  // is 1.
  bool taken[100] = {};
  for (const auto* list : {&cuts, &cuts2})
    for (const QCut* c : *list)
      if (c->GetType() == OT_QCUT && c->groupLink >= 1 && c->groupLink <= 99) taken[c->groupLink] = true;
  for (int n = 1; n <= 99; ++n)
    if (!taken[n]) return n;
  return 1;
}

void QBar::AttachCutsToProfilePoints(bool warn) {
  bool warned = false;
  for (QCut* c : cuts) {
    // Index 0 means that the machining is tied to no profile point.
    if (!c->profilePointIndex) continue;
    QPoint3d* p = profile ? profile->GetReferencePoint(c->profilePointIndex) : nullptr;
    if (!p) {
      p = new QPoint3d(this, 0, 0, 0);
      // Being in `objects` gives the new point an owner, so ClearCutsAndObjects will delete it.
      objects.push_back(p);
      if (warn && !warned) {
        warned = true;
        ModelMessageBox(ModelMessage("IDS_ATTENZIONE_DXF_NON_QUOTATO_QVPRO"));
      }
      // The fallback point fills only missing references, whereas a point found in the profile
      // replaces both.
      if (!c->offsetH.reference) c->offsetH.SetReference(p);
      if (!c->offsetW.reference) c->offsetW.SetReference(p);
      continue;
    }
    c->offsetH.SetReference(p);
    c->offsetW.SetReference(p);
  }
}

bool QBar::IsReferenced(const CyberSpace* object) const {
  auto refers = [object](const CyberSpace* o) {
    int n = o->GetReferenceCount();
    for (int i = 0; i < n; ++i)
      if (o->GetReferenceAt(i) == object) return true;
    return false;
  };
  for (const auto* list : {&cuts, &cuts2})
    for (const QCut* c : *list)
      if (refers(c)) return true;
  // An object that refers to itself does not count as used through that alone.
  for (const CyberSpace* o : objects)
    if (o != object && refers(o)) return true;
  if (guide && refers(guide)) return true;
  // Points in the profile's own list count as used even when nothing else refers to them.
  if (profile)
    for (const QPoint3d* p : profile->referencePoints)
      if (p == object) return true;
  return false;
}

int QBar::RemoveUnusedReferencePoints() {
  int removed = 0;
  const auto& env = ModelEnv::Get();
  // Passes repeat until one removes nothing, since deleting an object may take away the last
  // reference to another.
  for (;;) {
    int pass = 0;
    for (size_t i = 0; i < objects.size();) {
      if (env.verboseTrace) ModelTrace(platform::Format("%s: %ld", "Oggetto: ", static_cast<long>(i)));
      CyberSpace* o = objects[i];
      if (o->GetType() == OT_QPOINT3D && !IsReferenced(o)) {
        platform::Ui().ProgressBegin("Cleaning Unused Objects", 1);
        // Taken out of the list before it is deleted, so that the next IsReferenced call does not
        // meet a dead pointer. `i` is not advanced, because the following object has moved into
        // this slot.
        objects.erase(objects.begin() + static_cast<long>(i));
        delete o;
        ++pass;
        platform::Ui().ProgressEnd();
        continue;
      }
      ++i;
    }
    removed += pass;
    if (!pass) break;
  }
  if (!removed)
    ModelMessageBox("No unused reference points found!");
  else
    ModelMessageBox(platform::Format("Cleared %d unused reference points\n\nRemaining objects number = %d",
                                     removed, static_cast<int>(objects.size())));
  return removed;
}

namespace {
// Pointer map of one undo copy: original object -> its copy in the receiving bar.
using CopyMap = std::unordered_map<const CyberSpace*, CyberSpace*>;
// Null except while CopyFrom runs. CopyReference works without it too, but then has no record of
// earlier copies, so two calls for the same object may each make their own.
thread_local CopyMap* activeCopyMap = nullptr;
}  // namespace

void QBar::CopyReference(Vector& target, const Vector& source) {
  const CyberSpace* r = source.reference;
  if (!r) {
    target.reference = nullptr;
    return;
  }
  const QBar* from = source.bar;
  CyberSpace* mapped = nullptr;
  if (activeCopyMap) {
    auto it = activeCopyMap->find(r);
    if (it != activeCopyMap->end()) mapped = it->second;
  }
  if (!mapped && from) {
    // Origin, guide and profile points are matched by role or position and not copied. A point at
    // index 2 of the source profile's list becomes GetReferencePoint(3), as that counts from 1.
    if (r == from->origin) mapped = origin;
    if (r == from->guide) mapped = guide;
    if (from->profile && profile) {
      const auto& rp = from->profile->referencePoints;
      auto it = std::find(rp.begin(), rp.end(), r);
      if (it != rp.end()) mapped = profile->GetReferencePoint(static_cast<int>(it - rp.begin()) + 1);
    }
  }
  if (!mapped) {
    switch (r->GetType()) {
      case OT_QPOINT3D: {
        auto* p = new QPoint3d(*static_cast<const QPoint3d*>(r));
        // The copy constructor takes over the source's bar, so the new point has to be moved to
        // this one.
        p->SetBar(this);
        objects.push_back(p);
        mapped = p;
        break;
      }
      case OT_QPOINT2D: {
        auto* p = new QPoint2d(*static_cast<const QPoint2d*>(r));
        p->SetBar(this);
        objects.push_back(p);
        mapped = p;
        break;
      }
      case OT_QRLINE: {
        auto* l = new QRLine(*static_cast<const QRLine*>(r), this);
        objects.push_back(l);
        lineIdMap.emplace_back(r->GetId(), l->GetId());
        mapped = l;
        break;
      }
      default:
        // For other types the reference becomes null, so that it does not lead into the source
        // bar.
        ModelTrace(platform::Format("UNDO_ERROR Parent = %d", r->GetType()));
        target.reference = nullptr;
        return;
    }
    // Recorded so that a second vector with the same reference shares this copy.
    if (activeCopyMap) (*activeCopyMap)[r] = mapped;
  }
  target.reference = mapped;
}

void QBar::CopyFrom(const QBar& s) {
  // Whether this bar owns its present origin, before the source's flag is copied over it.
  const bool ownsOrigin = !originShared;
  // `s` has to be a different bar, because this step deletes the machinings and objects held here.
  ClearCutsAndObjects();
  lineIdMap.clear();
  cutIdMap.clear();
  doc = s.doc;
  carried.state1 = s.carried.state1;
  carried.state2 = s.carried.state2;
  facesEnabled = s.facesEnabled;
  docState2[0] = s.docState2[0], docState2[1] = s.docState2[1];
  lavOrdinateMode = s.lavOrdinateMode;
  length = s.length;
  carried.secondLength = s.carried.secondLength;
  endAngle1 = s.endAngle1, endAngle2 = s.endAngle2, endAngle3 = s.endAngle3, endAngle4 = s.endAngle4;
  bendAngle = s.bendAngle, cutOffsetLeft = s.cutOffsetLeft, cutOffsetRight = s.cutOffsetRight;
  carried.setupReal3 = s.carried.setupReal3, carried.setupReal4 = s.carried.setupReal4;
  carried.setupInt16 = s.carried.setupInt16;
  for (int i = 0; i < 3; ++i) shapeOffset[i] = s.shapeOffset[i];
  carried.setupReal1 = s.carried.setupReal1, carried.setupReal2 = s.carried.setupReal2;
  isSolid = s.isSolid;
  stepFile = s.stepFile;
  delete profile;
  profile = nullptr;
  if (s.profile) {
    // The factory is tried first with the path of the drawing, and the source profile is cloned
    // when there is no factory or it returns null. No separator is added after dxfFolder, so it
    // must end in one. The profile has to be in place before references are re-linked, as
    // CopyReference looks its points up by position.
    const auto& factory = QProfileBase::GetFactory();
    std::string path = ModelEnv::Get().dxfFolder + s.profile->series + "\\" + s.profile->code + ".dxf";
    profile = factory ? factory(this, path, 0) : nullptr;
    if (!profile) profile = s.profile->Clone(this);
    profile->stepKey = s.profile->stepKey;
  }
  label = s.label;
  autoProcessingState = s.autoProcessingState;
  preservePosition = s.preservePosition;
  markedFaceKinds = s.markedFaceKinds;
  extraAngle1 = s.extraAngle1, extraAngle2 = s.extraAngle2;
  drillDef = s.drillDef;
  ldtValidity = s.ldtValidity;
  minLength = s.minLength, maxLength = s.maxLength;
  customProfiles = s.customProfiles;
  symmetryMode = s.symmetryMode;
  machiningCode = s.machiningCode, symmetryMirror = s.symmetryMirror;
  docState[0] = s.docState[0];
  // Taken from the source and not worked out from the new profile, as SetProfile would do.
  height = s.height;
  width = s.width;
  advancedLock = s.advancedLock;
  description = s.description, notes = s.notes, editPassword = s.editPassword;
  name = s.name;
  originShared = s.originShared;
  barIndex = s.barIndex;
  rotateWithProfile = s.rotateWithProfile;
  profileChosenByHand = s.profileChosenByHand;
  zudFlag1 = s.zudFlag1, zudFlag2 = s.zudFlag2;
  isGeneric = s.isGeneric;
  defaultSide = s.defaultSide;
  clampSteps = s.clampSteps;
  activeClampStep = s.activeClampStep;
  clampsChanged = s.clampsChanged;

  CopyMap map;
  // Kept so that it can be put back at the end: `map` is local, and the pointer must not outlive
  // it.
  CopyMap* previous = activeCopyMap;
  activeCopyMap = &map;

  delete guide;
  guide = new QRLine(*s.guide, this);
  guide->id = -2;
  map[s.guide] = guide;
  if (ownsOrigin) delete origin;
  origin = new QPoint3d(this, 0, 0, 0);
  // The origin made here belongs to this bar, so the flag copied from the source is set back.
  // Otherwise the destructor would not delete the point.
  originShared = 0;
  map[s.origin] = origin;
  originState = 0;
  CAMParam::CopyParameters(params, s.params.Parameters, true);
  params.SetOwner(this);

  // Every object in list order, so that the copy matches the original object for object.
  std::vector<std::pair<const CyberSpace*, CyberSpace*>> copiedObjects;
  for (const CyberSpace* o : s.objects) {
    CyberSpace* c = nullptr;
    switch (o->GetType()) {
      case OT_QPOINT3D: c = new QPoint3d(*static_cast<const QPoint3d*>(o)); break;
      case OT_QPOINT2D: c = new QPoint2d(*static_cast<const QPoint2d*>(o)); break;
      case OT_QRLINE: {
        auto* l = new QRLine(*static_cast<const QRLine*>(o), this);
        lineIdMap.emplace_back(o->GetId(), l->GetId());
        c = l;
        break;
      }
      case OT_QRLINEABS: c = new QRLineAbs(*static_cast<const QRLineAbs*>(o), this); break;
      case OT_FLOAT: {
        auto* f = static_cast<const Float*>(o);
        c = new Float(this, f->value, f->GetAnchorCode());
        // The constructor is given just the anchor code; this brings over the rest of the flag
        // word.
        c->flags = f->flags;
        break;
      }
      case OT_VECTOR: {
        auto* v = new Vector(this);
        v->CopyFrom(*static_cast<const Vector*>(o));
        v->flags = o->flags;
        c = v;
        break;
      }
      case OT_MULTIVECTOR: {
        auto* m = new MultiVector(this);
        m->CopyFrom(*static_cast<const MultiVector*>(o));
        m->flags = o->flags;
        c = m;
        break;
      }
      default:
        ModelTrace(platform::Format("UNDO_ERROR Parent = %d", o->GetType()));
        // The object is missing from the map as well, so a reference to it ends as null in
        // CopyReference.
        continue;
    }
    c->SetBar(this);
    c->placed = o->placed;
    objects.push_back(c);
    // The map answers lookups by original pointer, while the list of pairs keeps the order for the
    // re-linking below.
    map[o] = c;
    copiedObjects.emplace_back(o, c);
  }

  // Machinings of both lists first, so that a reference to a later machining can be re-linked.
  std::vector<std::pair<const QCut*, QCut*>> copiedCuts;
  for (auto [srcList, dstList] : {std::pair{&s.cuts, &cuts}, std::pair{&s.cuts2, &cuts2}}) {
    for (const QCut* c : *srcList) {
      auto* n = new QCut(this, *c, CutCopy::Undo);
      dstList->push_back(n);
      cutIdMap.emplace_back(c->GetId(), n->GetId());
      map[c] = n;
      copiedCuts.emplace_back(c, n);
    }
  }

  // Re-link the references of everything copied.
  auto relinkVector = [this](Vector& t, const Vector& o) { CopyReference(t, o); };
  auto relinkMulti = [&](MultiVector& t, const MultiVector& o) {
    for (int i = 0; i < 4; ++i) relinkVector(t.Member(i), o.Member(i));
  };
  relinkMulti(guide->position, s.guide->position);
  // Goes over the pairs and not over `objects`, because CopyReference may append to `objects` on
  // the way and so invalidate an iteration over it.
  for (auto [o, c] : copiedObjects) {
    switch (o->GetType()) {
      case OT_QRLINE:
        relinkMulti(static_cast<QRLine*>(c)->position, static_cast<const QRLine*>(o)->position);
        break;
      case OT_VECTOR: relinkVector(*static_cast<Vector*>(c), *static_cast<const Vector*>(o)); break;
      case OT_MULTIVECTOR:
        relinkMulti(*static_cast<MultiVector*>(c), *static_cast<const MultiVector*>(o));
        break;
      default: break;
    }
  }
  for (auto [o, c] : copiedCuts) {
    relinkMulti(c->position, o->position);
    relinkVector(c->offsetW, o->offsetW);
    relinkVector(c->offsetH, o->offsetH);
    relinkMulti(c->sectionRepeat, o->sectionRepeat);
    relinkMulti(c->depthRepeat, o->depthRepeat);
  }
  activeCopyMap = previous;
  textList = s.textList;
}

bool IsLavF07(const QCut* cut) {
  // A null machining gives false, and the case of the file name does not matter.
  return cut && platform::EqualsNoCase(cut->Lav.fileName, "F07.LAV");
}

std::string TruncateFileNameKeepExtension(const std::string& fileName) {
  if (fileName.size() <= 23) return fileName;
  // The extension starts at the first dot, so "a.b.c" has ".b.c". A name of 26 letters plus ".LAV"
  // keeps 19 letters and the 4 characters of the extension, 23 in all. An extension of 23 or more
  // characters is returned whole, with nothing in front of it.
  size_t dot = fileName.find('.');
  std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
  size_t keep = ext.size() >= 23 ? 0 : 23 - ext.size();
  return fileName.substr(0, keep) + ext;
}
