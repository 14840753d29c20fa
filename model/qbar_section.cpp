// Operations of a bar on its content as a whole: section transforms, the marking of the
// machinings seen from one side, and the bar's setup record.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/reals.h"
#include "lav.h"
#include "model_env.h"
#include "platform/fixed_record.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "points.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"
#include "qrline.h"

namespace {

// Adds a single turn to a negative angle, so -90 becomes 270 and meets the exact comparisons with
// 90, 180 and 270 further down. An angle of 360 or more comes back unchanged.
double Into360(double a) {
  if (a < 0) a += 360;
  return a;
}

// The result lies in 0 to below 360. fmod keeps the sign of its input, so -270 stays -270 and
// needs the added turn to become 90.
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

// The W and H flags of a point after a turn by `a` (degrees).
void TurnFlags(double a, bool& w, bool& h) {
  // Both old flags are saved because at a quarter turn each new flag is built from the other one.
  // A point with w set and h clear has both set after 90 degrees. Angles other than 90, 180 and
  // 270 leave the flags as they are.
  const bool W = w, H = h;
  if (a == 90) w = !H, h = W;
  else if (a == 180) w = !W, h = !H;
  else if (a == 270) w = H, h = !W;
}

struct PointFlags {
  bool w = false, h = false;
};

// Takes the L, W and H anchors out of a point before a turn; the flags say which it had.
PointFlags ResolvePointAnchors(QPoint3d& p, const QBar& bar, double a, int mirror) {
  PointFlags f;
  const QProfileBase* pr = bar.profile;
  // The L anchor becomes a plain x and is not part of the returned flags, so the point leaves the
  // turn with an absolute x.
  if (p.flags & PT_REL_L) p.x += bar.length, p.flags &= ~PT_REL_L;
  if (p.flags & PT_REL_W) p.z += pr ? pr->drawnExtent[0] : 0, p.flags &= ~PT_REL_W, f.w = true;
  if (p.flags & PT_REL_H) p.y += pr ? pr->drawnExtent[1] : 0, p.flags &= ~PT_REL_H, f.h = true;
  // The profile's rotation is taken as the one after the turn, so subtracting the angle gives the
  // rotation before it: 90 after a turn by 90 gives 0.
  const double b = Wrap360((pr ? pr->rotationValue : 0) - a);
  const bool profileMirrored = pr && pr->mirrored;
  // True when the profile was mirrored before this operation: its present state with the requested
  // mirror undone. The flag then flipped is the one the mirror acts on, w at 0 or 180 degrees and
  // h at 90 or 270.
  if ((mirror == 1 && !profileMirrored) || (mirror == 0 && profileMirrored)) {
    if (b == 0 || b == 180) f.w = !f.w;
    if (b == 90 || b == 270) f.h = !f.h;
  }
  return f;
}

// Counterpart of ResolvePointAnchors, to be called once the coordinates are turned. The flags go
// through the same turn, take on the profile's present mirror, and then decide which coordinates
// are measured from the far side again.
void ReapplyPointAnchors(QPoint3d& p, const QBar& bar, double a, PointFlags f) {
  const QProfileBase* pr = bar.profile;
  TurnFlags(a, f.w, f.h);
  const double r = pr ? pr->rotationValue : 0;
  if (pr && pr->mirrored) {
    if (r == 0 || r == 180) f.w = !f.w;
    if (r == 90 || r == 270) f.h = !f.h;
  }
  const double E1 = pr ? pr->drawnExtent[0] : 0, E2 = pr ? pr->drawnExtent[1] : 0;
  // A quarter turn swaps the two extents: with 100 and 50, an anchored z loses 50 and an anchored
  // y loses 100.
  const bool across = a == 90 || a == 270;
  if (f.w) p.z -= across ? E2 : E1, p.flags |= PT_REL_W;
  if (f.h) p.y -= across ? E1 : E2, p.flags |= PT_REL_H;
}

// Callers ask this only for a non-zero angle, so a pure mirror or a turn by 0 does not remove
// these cuts.
bool CannotTurn(const QCut& c) { return (c.cutFlags & (CUT_CUTOFF | CUT_BLADE_SIDE_FIXED)) != 0; }

}  // namespace

void QBar::UnlinkReferencesTo(const CyberSpace* gone) {
  auto unlinkRow = [&](MultiVector& m) {
    for (int part = 0; part < 4; ++part)
      if (m.Member(part).reference == gone) m.Member(part).SetReference(nullptr);
  };
  for (auto* list : {&cuts, &cuts2})
    for (QCut* c : *list) {
      // The cut itself is skipped, since its own positions need no repair when it is about to go.
      if (c == gone) continue;
      for (MultiVector* m : {&c->position, &c->sectionRepeat, &c->depthRepeat}) unlinkRow(*m);
      for (Vector* v : {&c->offsetW, &c->offsetH})
        if (v->reference == gone) v->SetReference(nullptr);
    }
  for (CyberSpace* o : objects)
    if (o->GetType() == OT_QRLINE) unlinkRow(static_cast<QRLine*>(o)->position);
}

// Callers collect the cuts first and pass them here, because erasing from the list while looping
// over it would invalidate the loop.
int QBar::TakeOutCuts(const std::vector<QCut*>& gone) {
  for (QCut* c : gone) {
    cuts.erase(std::remove(cuts.begin(), cuts.end(), c), cuts.end());
    UnlinkReferencesTo(c);
    removedCuts.push_back(RemovedCut{c->id, c->label, c->Lav.name});
  }
  // Freed in a second pass, after the references to each cut are dropped and its id and names are
  // recorded.
  for (QCut* c : gone) delete c;
  return static_cast<int>(gone.size());
}

// Placed objects are shifted too, unlike in the turns below, and the cuts are not visited.
void QBar::MoveObjectsInSection(double dz, double dy) {
  for (CyberSpace* o : objects) o->MoveInSection(dz, dy);
}

int QBar::RotateObjectsInSection(double a, double cz, double cy) {
  a = Into360(a);
  for (CyberSpace* o : objects) {
    if (o->placed) continue;
    QPoint3d* p = o->GetType() == OT_QPOINT3D ? static_cast<QPoint3d*>(o) : nullptr;
    PointFlags f;
    // The anchors must be out of the coordinates before the turn and put back after it, otherwise
    // a distance from the far side would be turned as if it were measured from the origin.
    if (p && a != 0) f = ResolvePointAnchors(*p, *this, a, 0);
    o->RotateInSection(a, cz, cy, 0);
    if (p && a != 0) ReapplyPointAnchors(*p, *this, a, f);
  }
  std::vector<QCut*> gone;
  for (QCut* c : cuts) {
    if (c->placed) continue;
    if (a != 0 && CannotTurn(*c)) gone.push_back(c);
    else c->RotateInSection(a, cz, cy, 0);
  }
  return TakeOutCuts(gone);
}

int QBar::RotateSectionAtLoad(int mirror, double a, double cz, double cy) {
  a = Into360(a);
  // Objects turn about the profile's own centre, while the cuts below use the centre passed in.
  const double c1 = profile ? profile->rotationCentre[0] : 0, c2 = profile ? profile->rotationCentre[1] : 0;
  for (CyberSpace* o : objects) {
    if (o->placed) continue;
    QPoint3d* p = o->GetType() == OT_QPOINT3D ? static_cast<QPoint3d*>(o) : nullptr;
    const bool anchors = p && (a != 0 || mirror);
    PointFlags f;
    if (anchors) f = ResolvePointAnchors(*p, *this, a, mirror);
    o->RotateInSection(a, c1, c2, mirror);
    // Swaps the coordinates of the centre after a quarter turn: a centre at z 50, y 20 is shifted
    // by -30 and +30 and lands on z 20, y 50.
    if (a == 90 || a == 270) o->MoveInSection(c2 - c1, c1 - c2);
    if (anchors) ReapplyPointAnchors(*p, *this, a, f);
    if (o->GetType() == OT_QRLINE) {
      auto* l = static_cast<QRLine*>(o);
      // Rebuilt after the turn so that the direction follows the line's current angle, converted
      // from degrees to radians with its sign reversed.
      if (l->kind == 1) l->position.start.SetDirection(0, 1, 0, -l->angle * 3.141592653589793 / 180, 0);
    }
  }
  std::vector<QCut*> gone;
  for (QCut* c : cuts) {
    if (c->placed) continue;
    // An F07 cut with a beta other than 0, 90 or -90 cannot follow a turn here and is taken out,
    // but it can still be mirrored at angle 0.
    const bool slantedF07 = IsLavF07(c) && c->beta != 0 && c->beta != 90 && c->beta != -90;
    if (a != 0 && (CannotTurn(*c) || slantedF07)) gone.push_back(c);
    else c->RotateInSection(a, cz, cy, mirror);
  }
  return TakeOutCuts(gone);
}

int QBar::MirrorSectionPoints(int mirror, double a, double cz, double cy) {
  const QProfileBase* pr = profile;
  // The second entry of the section offset wins when it is non-zero; otherwise the first one
  // applies.
  auto offsetOf = [&](int i) {
    if (!pr) return 0.0;
    return pr->sectionOffset[i][1] != 0 ? pr->sectionOffset[i][1] : pr->sectionOffset[i][0];
  };
  for (CyberSpace* o : objects) {
    if (o->placed) continue;
    QPoint2d* p = o->GetType() == OT_QPOINT2D ? static_cast<QPoint2d*>(o) : nullptr;
    bool w = false, h = false;
    if (p) {
      // An unanchored coordinate loses the section offset. An anchored one becomes absolute by
      // adding the drawing's maximum, and w remembers the anchor: -10 with a maximum of 80 becomes
      // 70.
      if (p->zf.GetAnchorCode() == 0) {
        p->zf.value -= offsetOf(0);
      } else {
        p->zf.SetAnchorCode(0);
        p->zf.value += pr ? pr->drawingMax[0] : 0;
        w = true;
      }
      if (!(p->yf.flags & 0x20)) {
        p->yf.value -= offsetOf(1);
      } else {
        p->yf.SetAnchorCode(0);
        p->yf.value += pr ? pr->drawingMax[1] : 0;
        h = true;
      }
      // A mirror exchanges the two sides, so a point measured from one is afterwards measured from
      // the other.
      if (mirror) w = !w;
    }
    o->RotateInSection(a, cz, cy, mirror);
    if (p) {
      TurnFlags(a, w, h);
      // Re-anchoring subtracts the profile's zmax and ymax, not the drawing maxima added above.
      if (w) p->zf.SetAnchorCode(3), p->zf.value -= pr ? pr->zmax : 0;
      if (h) p->yf.SetAnchorCode(2), p->yf.value -= pr ? pr->ymax : 0;
    }
  }
  std::vector<QCut*> gone;
  for (QCut* c : cuts) {
    if (c->placed) continue;
    if (a != 0 && CannotTurn(*c)) gone.push_back(c);
    else c->RotateInSectionKeepAlpha(a, cz, cy, mirror);
  }
  return TakeOutCuts(gone);
}

// ---------------------------------------------------------------- printed views

void QBar::MarkCutsOnSide(int side) {
  for (QCut* c : cuts) {
    // Alpha 90 becomes 0, the middle of side 0. The quarters are half open, so alpha 135 gives 45
    // and belongs to side 1 and not to side 0.
    double b = c->alpha - 90;
    if (b < 0) b += 360;
    bool on;
    switch (side) {
      case 0: on = b < 45 || b >= 315; break;
      case 1: on = b >= 45 && b < 135; break;
      case 2: on = b >= 135 && b < 225; break;
      case 3: on = b >= 225 && b < 315; break;
      // An end is recognised by the side code or by exact angles; the two angle pairs describe the
      // same direction reached from opposite alphas.
      case 4: on = c->sideCode == 2 || (c->alpha == 0 && c->beta == -90) || (c->alpha == 180 && c->beta == 90); break;
      case 5: on = c->sideCode == 1 || (c->alpha == 0 && c->beta == 90) || (c->alpha == 180 && c->beta == -90); break;
      default: on = true; break;
    }
    c->viewMarked = on ? 1 : 0;
  }
}

void QBar::MarkRLinesOfMarkedCuts() {
  // Reads the marks set by MarkCutsOnSide, which must run first. Lines are matched by id, not by
  // address.
  auto usedByMarkedCut = [&](const CyberSpace* line) {
    for (const QCut* c : cuts) {
      if (!c->viewMarked) continue;
      const CyberSpace* s = c->position.start.GetReference();
      const CyberSpace* e = c->position.endV.GetReference();
      if ((s && s->id == line->id) || (e && e->id == line->id)) return true;
    }
    return false;
  };
  for (CyberSpace* o : objects) {
    if (o->GetType() != OT_QRLINE || static_cast<QRLine*>(o)->kind != 2) continue;
    auto* p = static_cast<QRLine*>(o);
    p->printMarked = usedByMarkedCut(p) ? 1 : 0;
    // A line is also marked when another line starting from it serves a marked cut. This goes one
    // step back: if C starts from B and B from A, a cut on C marks C and B but not A.
    for (CyberSpace* q : objects) {
      if (q == p || q->GetType() != OT_QRLINE || static_cast<QRLine*>(q)->kind != 2) continue;
      const CyberSpace* r = static_cast<QRLine*>(q)->position.start.GetReference();
      if (r && r->id == p->id && usedByMarkedCut(q)) p->printMarked = 1;
    }
  }
}

// ---------------------------------------------------------------- setup record

std::string QBar::EncodeSetupRecord() const {
  // Fields sit at fixed byte offsets that DecodeSetupRecord must match. Texts are cut to one
  // character less than their field.
  platform::FixedRecordOut r(kSetupRecordSize);
  r.F64(0, shapeOffset[0]).F64(8, shapeOffset[1]).F64(16, shapeOffset[2]);
  r.Text(24, 20, name.substr(0, 19));
  r.F64(48, carried.setupReal1).F64(56, carried.setupReal2).I16(64, carried.setupInt16);
  r.Text(66, 20, profile ? profile->code.substr(0, 19) : "");
  r.Text(86, 26, profile ? profile->series.substr(0, 25) : "");
  r.F64(112, length);
  r.Text(120, 24, profile ? profile->stepKey.substr(0, 23) : "");
  // The end angles go pairwise swapped.
  r.F64(144, endAngle2).F64(152, endAngle1).F64(160, endAngle4).F64(168, endAngle3);
  r.F64(176, carried.setupReal3).F64(184, carried.setupReal4);
  return r.Bytes();
}

int QBar::DecodeSetupRecord(const std::string& bytes) {
  // A short record is refused before any member is changed. A longer one is cut to the record
  // size.
  if (bytes.size() < kSetupRecordSize) {
    ModelMessageBox(ModelMessage("IDS_LOADSETUP_ERROR2"));
    return 0;
  }
  platform::FixedRecordIn r(bytes.substr(0, kSetupRecordSize));
  shapeOffset[0] = r.At(0).F64();
  shapeOffset[1] = r.At(8).F64();
  shapeOffset[2] = r.At(16).F64();
  name = r.Text(24, 20);
  carried.setupReal1 = r.At(48).F64();
  carried.setupReal2 = r.At(56).F64();
  carried.setupInt16 = r.At(64).I16();
  const std::string code = r.Text(66, 20), series = r.Text(86, 26), modelKey = r.Text(120, 24);
  length = r.At(112).F64();
  // Read in the same swapped order as written, so each angle returns to its own member.
  endAngle2 = r.At(144).F64();
  endAngle1 = r.At(152).F64();
  endAngle4 = r.At(160).F64();
  endAngle3 = r.At(168).F64();
  carried.setupReal3 = r.At(176).F64();
  carried.setupReal4 = r.At(184).F64();

  const ModelEnv& env = ModelEnv::Get();
  const std::string tmp = platform::AppendBackslash(env.tmpFolder);
  // The model key is looked up in the STEP section of PRG.ini; the file it names counts only if it
  // exists in the temporary folder.
  stepFile = platform::IniReadString(tmp + "PRG.ini", "STEP", modelKey, "");
  std::error_code ec;
  const bool hasModel = !stepFile.empty() &&
                        std::filesystem::is_regular_file(platform::ToHostPath(tmp + stepFile), ec);
  if (!hasModel) {
    isSolid = 0;
    if (const auto& factory = QProfileBase::GetFactory()) {
      std::string dxf = platform::AppendBackslash(env.dxfFolder) + series + "\\" + code + ".dxf";
      // A null result keeps the present profile, and the function still returns 1.
      if (QProfileBase* p = factory(this, dxf, 1)) SetProfile(p);
    }
  } else {
    isSolid = 1;
  }
  // The bar stands where the setup places it.
  if (profile) profile->MoveBarShape(shapeOffset);
  return 1;
}

int QBar::WriteSetupRecord(std::FILE* file) const {
  const std::string bytes = EncodeSetupRecord();
  return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 1 : 0;
}

int QBar::ReadSetupRecord(std::FILE* file) {
  std::string bytes(kSetupRecordSize, '\0');
  // A null file or a short read leaves fewer bytes, which the decoder reports as an error.
  size_t n = file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
  bytes.resize(n);
  return DecodeSetupRecord(bytes);
}
