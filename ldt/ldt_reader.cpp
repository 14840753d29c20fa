#include "ldt/ldt_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/stream_cipher.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_writer.h"
#include "ldt/machpath_file.h"
#include "ldt/tool_tables.h"
#include "model/cmachpath.h"
#include "model/id_counter.h"
#include "model/model_env.h"
#include "model/params/param_beside.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "platform/reals.h"

namespace ldt {
namespace {

using platform::Format;
using platform::Ui;

using platform::kPi;

std::string Caption() { return Settings().applicationName; }

int Box(std::string_view text, unsigned style, std::string_view caption = {}) {
  return Ui().MessageBox(text, caption.empty() ? Caption() : std::string(caption), style);
}


// The unresolved reference of one vector: the stored id, resolved after all records are read.
struct PendingRef {
  Vector* vector;
  int32_t id;
};

// One read: the state the steps share.
bool FoldAnglesImpl(double& b, double& c, bool& warn);

class Reader {
 public:
  Reader(const LdtArchive& ar, QBar* bar, ToolArray& tools, bool newBar, bool keepObjects,
         LdtLoadInfo& info)
      : ar_(ar), bar_(bar), tools_(tools), newBar_(newBar), keepObjects_(keepObjects),
        info_(info), s_(Settings()) {}

  ~Reader() {
    for (auto& entry : supplied_)
      for (CyberSpace* p : entry.second) delete p;
  }
  int Run(const LdtFile& file, std::string_view dxfPath, int orientation, LdtHeader& h);

 private:
  int BuildProfile(LdtHeader& h, std::string_view dxfPath);
  int ApplyHeaderToProfile(const LdtHeader& h, std::string_view dxfPath);
  int ReadUnits(const LdtFile& file);
  int ReadCuts(const LdtFile& file);
  int ReadCut(const LdtCut& rec);
  int ReadOldCut(const OldCut& rec);
  int ResolveLinks();
  void ConvertOldGuides();
  void ApplyToolValues();
  int Reconcile(const LdtHeader& h, std::string_view dxfPath, bool hasAnchored, bool oriented);
  int Compile();
  void ReadCodes(const LdtFile& file);

  void Unpack(const PackedVector& p, Vector& v);
  void Unpack(const PackedMultiVector& p, MultiVector& m);
  void UnpackOld(const OldPackedMultiVector& p, MultiVector& m, double angle, int kind);
  void SetFloat(Float& f, double value, uint16_t flags);
  bool LoadLav(QCut& c, const std::string& lavFile, int kind);
  void NoteTools(const QCut& c);
  CyberSpace* Lookup(int32_t id, bool& found) const;
  // A machining of the piece without the offset points its constructor supplies: the file
  // names the offsets' references itself (they are given back when it names none).
  QCut* NewCut();
  // Objects keep the ids they were stored with (links between machinings use them). Run()
  // raises the id counter above every stored id first, so that the objects made while reading
  // (the points a machining supplies, converted guides) cannot take the id of a later record.
  // A file whose ids come near the top of the counter's range is renumbered instead: the links
  // are resolved by the stored ids all the same, and the counter keeps room to count on.
  void KeepId(CyberSpace* o, int32_t id) const {
    if (id > 0 && !renumber_) o->id = id;
  }
  static constexpr int32_t kHighestKeptId = 1 << 30;
  static int32_t HighestStoredId(const LdtFile& file);
  // A machining that refers to a machining that is gone counts as unresolvable: moves, to a
  // fixed point, every machining of `cuts` that refers to one of `gone` into `gone`.
  void AddReferrers(const std::vector<QCut*>& cuts, std::vector<QCut*>& gone) const;
  // A machining that cannot be loaded (its LAV or its machine path): dropped, and code 5 when
  // the settings stop the load on it.
  int SkipUnloadableCut(QCut* c);
  void SettleSuppliedPoints(QCut* c, bool keep);
  std::vector<std::pair<QCut*, std::vector<CyberSpace*>>> supplied_;
  void DropCut(QCut* c);

  const LdtArchive& ar_;
  QBar* bar_;
  ToolArray& tools_;
  bool newBar_, keepObjects_;
  LdtLoadInfo& info_;
  const LdtSettings& s_;
  int version_ = 105;
  std::array<uint16_t, 4> writerVersion_{};
  double unit_ = 1;
  int shift_ = 0;
  bool renumber_ = false;
  std::vector<std::pair<int32_t, CyberSpace*>> ids_;
  std::vector<PendingRef> lineRefs_;
  std::vector<std::pair<QCut*, std::vector<PendingRef>>> cutRefs_;
  std::vector<QRLine*> newLines_;
  std::vector<QCut*> newCuts_;
  bool anchored_ = false;
};

int32_t Reader::HighestStoredId(const LdtFile& file) {
  int32_t top = 0;
  for (const LdtUnit& u : file.units) top = std::max(top, u.id);
  for (const LdtCut& r : file.cuts) top = std::max(top, r.id);
  for (const OldCut& r : file.oldCuts) top = std::max(top, r.id);
  return top;
}

CyberSpace* Reader::Lookup(int32_t id, bool& found) const {
  for (const auto& [stored, object] : ids_)
    if (stored == id) {
      found = true;
      return object;
    }
  found = false;
  return nullptr;
}

void Reader::SetFloat(Float& f, double value, uint16_t flags) {
  f.flags = flags;
  // The stored value is the evaluated one: take the anchor's share off.
  f.value = 0;
  f.value = value - f.GetValue();
}

// The fields the current and the old machining records hold alike.
template <class Record>
void CopyCommonCutFields(const Record& r, double unit, QCut& c) {
  c.clearance = r.disengage * unit;
  c.pocketingFlag = r.pocketing;
  c.groupLink = static_cast<uint16_t>(r.group);
  c.probeNumber = static_cast<uint16_t>(r.order);
  c.passModes[0] = r.plungeMode, c.passModes[1] = r.midPassMode, c.passModes[2] = r.finalPassMode;
  c.speedRot = r.speed;
  c.speedAsp = r.feed;
  c.speedSfond = r.plungeFeed;
  c.freqRefr = r.cooling;
  c.bladeArrowCode = r.direction;
  c.compilerRef = r.compilerRef;
}

void Reader::Unpack(const PackedVector& p, Vector& v) {
  v.reference = nullptr;
  if (p.denominator == -1) {
    // The offset added to the parameter's value keeps its decimals ([P]+12.5).
    v.offset = p.offset;
    const int stored = TruncToInt32(p.numerator);
    const int index = stored < 0 ? -1 : stored + shift_;  // -1: no parameter
    v.numerator = index;
    v.denominator = -1;
    v.paramId = bar_->params.GetParamIdAt(index, "");
  } else {
    v.offset = p.offset;
    v.numerator = p.numerator;
    v.denominator = p.denominator;
    v.paramId.clear();
  }
  v.SetDirection(p.dx, p.dy, p.dz);
  v.flags = p.flag;
}

void Reader::Unpack(const PackedMultiVector& p, MultiVector& m) {
  m.mode = static_cast<int16_t>(p.mode);
  Vector* members[4] = {&m.start, &m.stepV, &m.endV, &m.countV};
  for (int i = 0; i < 4; ++i) Unpack(p.v[i], *members[i]);
  if (p.twoValues) {
    m.endV.Reset();
    m.minCount = TruncToInt32(p.values[0]);
    m.maxCount = TruncToInt32(p.values[1]);
  } else {
    m.minCount = m.maxCount = 0;
  }
}

void Reader::UnpackOld(const OldPackedMultiVector& p, MultiVector& m, double angle, int kind) {
  m.mode = static_cast<int16_t>(p.mode);
  Vector* members[4] = {&m.start, &m.stepV, &m.endV, &m.countV};
  for (int i = 0; i < 4; ++i) {
    const OldPackedVector& o = p.v[i];
    Vector& v = *members[i];
    v.reference = nullptr;
    v.offset = o.offset * unit_;
    v.numerator = o.second;
    v.denominator = o.third == 0 ? 1 : o.third;
    if (kind == 2)
      v.SetDirection(1, 0, 0);
    else
      v.SetDirection(0, std::sin(angle), -std::cos(angle));
    v.flags = ConvertOldFlagByte(o.flag);
  }
  m.minCount = m.maxCount = 0;
}

int Reader::BuildProfile(LdtHeader& h, std::string_view dxfPath) {
  ProfileOps& ops = Profiles();
  if (h.generic) {
    bar_->SetProfile(ops.Empty(bar_));
    bar_->length = 0;
  } else {
    bar_->length = h.barLength * unit_;
    if (!(bar_->length > 0)) bar_->length = s_.unitInch ? 1270 : 1000;
    if (h.angles[0] == 0) {
      bar_->endAngle1 = bar_->endAngle2 = bar_->endAngle3 = bar_->endAngle4 = 90;
    } else {
      // Stored: angle 1 left, angle 1 right, angle 2 left, angle 2 right.
      bar_->endAngle2 = h.angles[0] / 100.0;
      bar_->endAngle1 = h.angles[1] / 100.0;
      bar_->endAngle4 = h.angles[2] / 100.0;
      bar_->endAngle3 = h.angles[3] / 100.0;
    }
    bar_->SetProfile(nullptr);
    // 3D model of the package: its file is named in the LDT.ini of the temporary folder.
    if (!h.modelName.empty() && !s_.tmpFolder.empty()) {
      std::string ini = s_.tmpFolder + "LDT.ini";
      std::string value = ReadIniString(ini, "STEP", h.modelName, h.modelName);
      if (!IsBareFileName(value)) value.clear();
      std::string file = s_.tmpFolder + value;
      DebugTrace("Cerco embedded 3D file");
      std::string lower = platform::ToLower(file);
      if (FileExists(lower) || FileExists(file)) {
        DebugTrace(file + " trovato");
        std::string ext = platform::ToLower(ExtractFileExtension(file, true));
        int kind = ext == ".stp" || ext == ".step" ? 1 : ext == ".sat" ? 3
                   : ext == ".igs" || ext == ".iges" ? 2 : 0;
        if (kind) {
          // The writer names the model again from the piece.
          info_.modelKind = kind;
          bar_->isSolid = kind;
          bar_->stepFile = value;
        }
      } else {
        DebugTrace(file + " non trovato");
      }
    }
    std::string series = h.series.substr(0, 20), code = h.code.substr(0, 20);
    std::string path = Format("%s%s\\%s.DXF", s_.dxfFolder.c_str(), series.c_str(), code.c_str());
    if (!FileExists(path)) {
      Box(Format(GetMessageText("IDS_PROFILO_NON_ESISTE").c_str(), series.c_str(), code.c_str()),
          platform::MB_OK | platform::MB_ICONSTOP, GetMessageText("IDS_ATTENZIONE"));
      platform::FileChoice choice;
      choice.initialPath = s_.dxfFolder;
      choice.filter = "DXF file (*.dxf)|*.dxf||";
      choice.defaultExtension = "dxf";
      auto chosen = Ui().ChooseFile(choice);
      if (!chosen) return kLoadCancelled;
      path = *chosen;
      bar_->profileChosenByHand = 1;  // the profile was chosen by hand
    }
    QProfileBase* p = ops.FromDxf(bar_, path);
    if (!p) return kLoadProfile;
    // The piece's width is the section's x extent and its height its y extent, as for the
    // rectangle section and the header's maxima (width at 360, height at 368).
    bar_->SetProfile(p);
  }
  return ApplyHeaderToProfile(h, dxfPath);
}

int Reader::ApplyHeaderToProfile(const LdtHeader& h, std::string_view dxfPath) {
  // Also on a reload into an existing piece: the file's state and saved section size hold.
  ProfileOps& ops = Profiles();
  bar_->autoProcessingState = h.autoState;
  if (bar_->profile) {
    ops.SetLdtValues(*bar_->profile, h.maxX, h.maxY, nullptr);
    if (newBar_ && !dxfPath.empty() && info_.modelKind == 0) {
      QProfileBase* p = ops.FromDxf(bar_, std::string(dxfPath));
      if (!p) return kLoadProfile;
      bar_->SetProfile(p);
      const double mins[2] = {h.minX, h.minY};
      ops.SetLdtValues(*p, h.maxX, h.maxY, mins);
    }
  }
  return kLoadOk;
}

int Reader::ReadUnits(const LdtFile& file) {
  for (const LdtUnit& u : file.units) {
    if (u.body.empty()) continue;
    uint16_t flags = u.flags;
    if (version_ < 40) flags = (flags & 0xFF00) | ConvertOldFlagByte(static_cast<uint8_t>(flags));
    CyberSpace* object = nullptr;
    switch (u.type) {
      case kTypeFloat: {
        auto v = DecodeFloat(u);
        if (!v) return kLoadUnreadable;
        auto* f = new Float(bar_);
        SetFloat(*f, *v * unit_, flags);
        object = f;
        break;
      }
      case kTypePoint2d: {
        auto v = DecodePoint2d(u);
        if (!v) return kLoadUnreadable;
        auto* p = new QPoint2d(bar_);
        p->flags = flags;
        SetFloat(p->zf, v->first * unit_, v->firstFlags);
        SetFloat(p->yf, v->hasSecond ? v->second * unit_ : 0, v->secondFlags);
        object = p;
        break;
      }
      case kTypePoint3d: {
        auto v = DecodePoint3d(u);
        if (!v) return kLoadUnreadable;
        auto* p = new QPoint3d(bar_, v->x * unit_, v->y * unit_, v->z * unit_);
        p->flags = flags;
        object = p;
        break;
      }
      case kTypeRLineAbs: {
        // A free guide comes back as it was written: dropping it lost the user's guide.
        auto v = DecodeRLineAbs(u);
        if (!v) return kLoadUnreadable;
        auto* l = new QRLineAbs(bar_);
        l->flags = flags;
        l->startPoint.y = v->values[0] * unit_, l->startPoint.z = v->values[1] * unit_;
        l->endPoint.y = v->values[2] * unit_, l->endPoint.z = v->values[3] * unit_;
        l->visible = v->lineByte;
        object = l;
        break;
      }
      case kTypeRLine: {
        auto v = DecodeRLine(u, version_);
        if (!v) return kLoadUnreadable;
        auto* l = new QRLine(bar_);
        l->flags = static_cast<uint16_t>(flags | 0x100);
        if (v->old)
          UnpackOld(v->oldRep, l->position, v->angle, v->kind);
        else
          Unpack(v->rep, l->position);
        l->angle = v->angle;
        l->lineFlag = v->lineByte;
        l->kind = v->kind;
        l->name = v->name;
        if (l->kind == 2 && (l->position.start.flags & VEC_UNPOSITIONED) && l->name.empty())
          l->name = "???";
        const int32_t refs[4] = {v->old ? v->oldRep.v[0].refId : v->rep.v[0].refId,
                                 v->old ? v->oldRep.v[1].refId : v->rep.v[1].refId,
                                 v->old ? v->oldRep.v[2].refId : v->rep.v[2].refId,
                                 v->old ? v->oldRep.v[3].refId : v->rep.v[3].refId};
        Vector* members[4] = {&l->position.start, &l->position.stepV, &l->position.endV,
                              &l->position.countV};
        for (int i = 0; i < 4; ++i) lineRefs_.push_back({members[i], refs[i]});
        newLines_.push_back(l);
        object = l;
        break;
      }
      default:
        continue;  // other types are not units
    }
    if (object->flags & CS_ANCHOR_MASK) anchored_ = true;
    KeepId(object, u.id);
    ids_.emplace_back(u.id, object);
    bar_->AddObject(object);
  }
  return kLoadOk;
}

bool Reader::LoadLav(QCut& c, const std::string& lavFile, int kind) {
  if (!IsBareFileName(lavFile)) {
    info_.failedLav = lavFile;
    return false;
  }
  std::vector<std::string> candidates;
  candidates.push_back((kind == 0 ? s_.specialFolder : s_.workFolder) + lavFile);
  candidates.push_back(s_.workFolder + lavFile);
  candidates.push_back(s_.workFolder + "SPECIAL\\" + lavFile);
  for (const auto& path : candidates)
    if (c.ParseLav(path)) return true;
  info_.failedLav = candidates.front();
  return false;
}

void Reader::NoteTools(const QCut& c) {
  for (int i = 0; i < c.toolCount && i < 8; ++i) {
    const std::string& name = c.tools[i].name;
    const QUtensile* found = nullptr;
    for (const auto& t : tools_)
      if (t && t->GetType() == QUtensile::kTypeCode && t->name.substr(0, 20) == name.substr(0, 20)) {
        found = t.get();
        break;
      }
    if (found) {
      const_cast<::ToolEntry&>(c.tools[i]).onHolder = found->angleHead != "None" ? 1 : 0;
    } else if (newBar_ && !c.IsMuted() && !c.noToolFlag && !name.empty()) {
      std::string item = " " + name + ",";
      if (info_.missingTools.find(item) == std::string::npos) info_.missingTools += item;
    }
  }
}

QCut* Reader::NewCut() {
  const size_t before = bar_->objects.size();
  auto* c = new QCut(bar_);
  std::vector<CyberSpace*> points(bar_->objects.begin() + static_cast<std::ptrdiff_t>(before),
                                  bar_->objects.end());
  bar_->objects.resize(before);
  supplied_.emplace_back(c, std::move(points));
  return c;
}

void Reader::SettleSuppliedPoints(QCut* c, bool keep) {
  for (auto it = supplied_.begin(); it != supplied_.end(); ++it) {
    if (it->first != c) continue;
    std::vector<CyberSpace*> points = std::move(it->second);
    supplied_.erase(it);
    Vector* offsets[2] = {&c->offsetW, &c->offsetH};
    for (size_t i = 0; i < points.size(); ++i) {
      const bool own = i < 2 && offsets[i]->reference == points[i];
      if (keep && i < 2 && (own || (!offsets[i]->reference && offsets[i]->SetReference(points[i]))))
        bar_->AddObject(points[i]);
      else if (own)
        offsets[i]->reference = nullptr, delete points[i];
      else
        delete points[i];
    }
    return;
  }
}

void Reader::DropCut(QCut* c) {
  SettleSuppliedPoints(c, false);
  for (auto& [id, object] : ids_)
    if (object == c) id = INT32_MIN, object = nullptr;
  delete c;
}

int Reader::SkipUnloadableCut(QCut* c) {
  DropCut(c);
  info_.skippedLav += info_.failedLav + "\n";
  if (s_.stopLoadingOnNotFoundShapeLav) return kLoadLav;
  if (newBar_)
    Box(Format("%s %s", GetMessageText("ERR_CARICAMENTO_LAV").c_str(), info_.failedLav.c_str()),
        platform::MB_OK | platform::MB_ICONERROR);
  info_.failedLav.clear();
  return kLoadOk;
}

int Reader::ReadCut(const LdtCut& r) {
  if (r.sidePlus1 == 0) return kLoadOk;
  auto* c = NewCut();
  KeepId(c, r.id);
  ids_.emplace_back(r.id, c);
  if ((r.cutFlagWord & 2) && bar_->profile) {
    ProfileFacts f = Profiles().Facts(*bar_->profile);
    if (!RealEqual(4, f.viewAngle, -r.angleB)) {
      double a = -r.angleB;
      if (a < 0) a += 360;
      Profiles().SetViewAngle(*bar_->profile, a);
    }
  }
  c->flags = 0x100;
  c->sideCode = r.sidePlus1 - 1;
  c->label = r.label;
  c->alpha = r.angleB;
  c->beta = r.angleC;
  const auto& params = bar_->params.Parameters;
  auto paramName = [&](int stored) -> std::string {
    const int i = stored + shift_ - 1;
    return stored > 0 && i >= 0 && i < static_cast<int>(params.size()) ? params[i]->Name : "";
  };
  c->alphaParamName = paramName(r.paramB);
  c->betaParamName = paramName(r.paramC);
  Unpack(r.x, c->position);
  Unpack(r.y, c->sectionRepeat);
  Unpack(r.z, c->depthRepeat);
  Unpack(r.w, c->offsetW);
  Unpack(r.h, c->offsetH);
  c->offsetW.flags = r.w.flag;
  c->offsetH.flags = r.h.flag;
  CopyCommonCutFields(r, unit_, *c);
  c->cutFlags = static_cast<uint32_t>(r.flags);
  c->machiningFlagWord = r.cutFlagWord;
  c->bladeMargin = r.bladeTolerance;
  c->valueTexts[0] = r.blade1, c->valueTexts[1] = r.blade2, c->valueTexts[2] = r.partialHeight;
  c->profilePointIndex = r.refPoint;
  c->muted = r.muted;
  c->freqRefrFlag = r.frequencyFlag;
  c->forcedSide = r.supportSide;
  c->depthLevelCount = static_cast<uint16_t>(r.depthFlag);
  for (size_t i = 0; i < kDepthPasses; ++i) {
    const DepthPass& p = r.passes[i];
    DepthLevel& d = c->depthLevels[i];
    d.z = p.depth, d.rotationSpeed = p.speed, d.advanceSpeed = p.feed, d.plungeSpeed = p.plungeFeed;
    d.coolingFrequency = p.cooling, d.coolingSubFlag = static_cast<uint16_t>(p.frequencyFlag);
    d.flags = static_cast<uint32_t>(p.flags), d.pauseTime = p.pause;
  }
  c->angularGroup = r.probeGroup;
  c->angularGroupFlags = static_cast<uint16_t>(r.probeFlags);
  c->twistAngle1 = r.tiltX;
  c->twistAngle2 = r.tiltY;
  c->priorityLevel = r.priority, c->zeroDisengage = r.zeroDisengage;
  c->machineStopCode = r.stopCode, c->screwInterference = r.screwInterference;
  c->obstructionClass = r.obstruction, c->separationOrder = r.separationOrder;
  c->machiningNote = r.note;

  if (r.refPoint != 0 && bar_->profile) {
    QPoint3d* p = bar_->profile->GetReferencePoint(r.refPoint);
    if (!p) {
      DropCut(c);
      return kLoadNoReferencePoints;
    }
    c->offsetW.SetReference(p);
    c->offsetH.SetReference(p);
  }
  // Writer 5.0.0 stored garbage in the hole fields.
  const bool oldWriter = writerVersion_[0] == 5 && writerVersion_[1] == 0 && writerVersion_[2] == 0;
  const uint8_t subKind = oldWriter ? 0 : r.holeSubKind;
  const uint8_t holeSize = oldWriter ? 0 : r.holeSize;

  c->toolCount = r.hasTools ? r.ToolCount() : 0;
  c->noToolFlag = r.hasTools && r.ToolFlag() ? 1 : 0;
  for (int i = 0; i < c->toolCount; ++i) {
    c->tools[i].name = r.tools[i].name.substr(0, 20);
    c->tools[i].length = r.tools[i].value1 * unit_;
    c->tools[i].diameter = r.tools[i].value2 * unit_;
    c->tools[i].index = r.tools[i].index;
    c->tools[i].onHolder = 0;
  }
  const bool probing = r.kind >= 27 && r.kind <= 29;
  for (int i = 0; i < 3; ++i) {
    if (probing) {
      c->probeSlots[i] = r.probe[i];
    } else {
      c->probeLinks[i] = r.probe[i];
      c->probeLinks[3 + i] = r.averagedProbe[i];
    }
  }

  // LAV
  if (c->cutFlags & CUT_BLADE) {
    c->LoadBladeDefaults((c->cutFlags & CUT_CUTOFF) ? 1 : 0);
    c->Lav.kind = r.kind;
  } else if (r.kind == -1) {
    // The name becomes a file of the machine-path folder when the piece is saved again.
    if (!IsBareFileName(r.lavFile)) {
      info_.failedLav = r.lavFile;
      return SkipUnloadableCut(c);
    }
    c->Lav.machPath = std::make_unique<CMachPath>(r.lavFile);
    ReadMachPath(s_.machPathFolder, *c->Lav.machPath);
    c->Lav.fileName = r.lavFile;
    c->Lav.name = "3DMACHPATH";
    c->Lav.kind = -1;
    c->Lav.headAngle = 0;
  } else {
    if (!LoadLav(*c, r.lavFile, r.kind)) return SkipUnloadableCut(c);
    c->Lav.kind = r.kind;
  }
  c->alpha = NormaliseAngleB(c->alpha);
  // A machine path has no LAV: no rotation and no inputs of one apply to it.
  const bool machPath = !(c->cutFlags & CUT_BLADE) && r.kind == -1;
  double rotation = machPath ? 0 : r.lavRotation;
  if (s_.machineId != 13 && s_.machineId != 17) {
    bool warn = false;
    if (FoldAnglesImpl(c->alpha, c->beta, warn)) {
      rotation += 180;
      for (Vector* v : {&c->sectionRepeat.start, &c->sectionRepeat.stepV, &c->sectionRepeat.countV})
        v->offset = -v->offset;
    }
    if (warn && newBar_)
      Box(GetMessageText("IDS_LDT_MADEFOR_QUENDELKT_CHECK_MACHINING_ANGLES"),
          platform::MB_OK | platform::MB_ICONWARNING);
  }
  const int count = machPath ? 0 : std::clamp<int>(r.lavCount, 0, static_cast<int>(kLavValues));
  double values[kLavValues];
  int types[kLavValues];
  for (int i = 0; i < count; ++i) values[i] = r.lavValues[i], types[i] = r.lavTypes[i];
  if (c->Lav.params) {
    if (!c->SetInputValuesAndTypes(values, types, count, rotation)) {
      DropCut(c);
      return kLoadLav;
    }
  } else if (count > 0) {
    DropCut(c);
    return kLoadLav;
  }
  c->Lav.headAngle = rotation;
  c->Lav.valueCount = count;
  for (int i = 0; i < count; ++i) c->Lav.values[i] = values[i], c->Lav.valueTypes[i] = types[i];
  if (version_ >= 105) {
    c->guid1 = CMGuid::FromBytes(r.guid.data());  // a zero GUID too: the file keeps it
    c->featureTag = r.featureTag;
  }
  bar_->AddCut(c);
  newCuts_.push_back(c);
  c->subKind = subKind;
  c->holeSize = holeSize;
  NoteTools(*c);

  std::vector<PendingRef> refs;
  const MultiVector* reps[3] = {&c->position, &c->sectionRepeat, &c->depthRepeat};
  const PackedMultiVector* stored[3] = {&r.x, &r.y, &r.z};
  for (int k = 0; k < 3; ++k) {
    MultiVector* m = const_cast<MultiVector*>(reps[k]);
    Vector* members[4] = {&m->start, &m->stepV, &m->endV, &m->countV};
    for (int i = 0; i < 4; ++i) refs.push_back({members[i], stored[k]->v[i].refId});
  }
  if (r.refPoint == 0) {
    refs.push_back({&c->offsetW, r.w.refId});
    refs.push_back({&c->offsetH, r.h.refId});
  }
  cutRefs_.emplace_back(c, std::move(refs));
  return kLoadOk;
}

int Reader::ReadOldCut(const OldCut& r) {
  if (version_ >= 30 && r.sidePlus1 == 0) return kLoadOk;
  auto* c = NewCut();
  KeepId(c, r.id);
  ids_.emplace_back(r.id, c);
  c->flags = 0x100;
  c->sideCode = version_ >= 30 ? r.sidePlus1 - 1 : 0;
  c->label = r.label;
  c->alpha = r.angleB;
  UnpackOld(r.x, c->position, 0, 2);
  UnpackOld(r.y, c->sectionRepeat, 0, 1);
  UnpackOld(r.z, c->depthRepeat, 0, 1);
  CopyCommonCutFields(r, unit_, *c);
  c->machiningFlagWord = r.flagByte;
  if (r.hasTools) {
    c->toolCount = std::min(std::abs(static_cast<int>(r.toolCountWord)), 8);
    c->noToolFlag = r.toolCountWord <= 0 ? 1 : 0;
    for (int i = 0; i < c->toolCount; ++i) {
      c->tools[i].name = r.tools[i].name.substr(0, 20);
      c->tools[i].length = r.tools[i].value1 * unit_;
      c->tools[i].diameter = r.tools[i].value2 * unit_;
      c->tools[i].index = r.tools[i].index;
    }
  } else if (r.hasOwnTool) {
    c->toolCount = r.tool.name.empty() ? 0 : 1;
    c->noToolFlag = c->toolCount == 0;
    c->tools[0].name = r.tool.name.substr(0, 20);
    c->tools[0].length = r.tool.value1 * unit_;
    c->tools[0].diameter = r.tool.value2 * unit_;
    c->tools[0].index = r.tool.index;
  }
  const std::string path = s_.workFolder + r.lavFile;
  if (!IsBareFileName(r.lavFile) || !c->ParseLav(path)) {
    info_.failedLav = path;
    DropCut(c);
    return kLoadLav;
  }
  const int count = std::clamp<int>(r.lavCount, 0, static_cast<int>(kLavValues));
  std::vector<double> values(r.lavValues.begin(), r.lavValues.begin() + std::min<size_t>(count, r.lavValues.size()));
  // Values of length type follow the file unit.
  if (c->Lav.params) {
    int k = 0;
    for (int i = 0; i < c->Lav.paramCount && k < static_cast<int>(values.size()); ++i) {
      const LavParam& p = (*c->Lav.params)[i];
      if (p.name == "ALPHALAV" || p.description.empty()) continue;
      if (p.type == 1) values[k] *= unit_;
      ++k;
    }
  }
  if (!c->SetInputValuesAndTypes(values.data(), nullptr, static_cast<int>(values.size()), r.lavRotation)) {
    info_.failedLav = path;
    DropCut(c);
    return kLoadLav;
  }
  bar_->AddCut(c);
  newCuts_.push_back(c);
  NoteTools(*c);
  if (!c->EvaluateLav(0)) {
    info_.failedLav = path;
    return kLoadLav;
  }
  std::vector<PendingRef> refs;
  const OldPackedMultiVector* stored[3] = {&r.x, &r.y, &r.z};
  MultiVector* reps[3] = {&c->position, &c->sectionRepeat, &c->depthRepeat};
  for (int k = 0; k < 3; ++k) {
    Vector* members[4] = {&reps[k]->start, &reps[k]->stepV, &reps[k]->endV, &reps[k]->countV};
    for (int i = 0; i < 4; ++i) refs.push_back({members[i], stored[k]->v[i].refId});
  }
  cutRefs_.emplace_back(c, std::move(refs));
  return kLoadOk;
}

int Reader::ReadCuts(const LdtFile& file) {
  for (const LdtCut& r : file.cuts)
    if (int code = ReadCut(r); code != kLoadOk) return code;
  for (const OldCut& r : file.oldCuts)
    if (int code = ReadOldCut(r); code != kLoadOk) return code;
  return kLoadOk;
}

namespace {

// The fourteen vectors of a machining that may refer to other objects.
std::array<const Vector*, 14> CutVectors(const QCut& c) {
  return {&c.position.start, &c.position.stepV, &c.position.endV, &c.position.countV,
          &c.sectionRepeat.start, &c.sectionRepeat.stepV, &c.sectionRepeat.endV,
          &c.sectionRepeat.countV, &c.depthRepeat.start, &c.depthRepeat.stepV,
          &c.depthRepeat.endV, &c.depthRepeat.countV, &c.offsetW, &c.offsetH};
}

bool RefersToOneOf(const QCut& c, const std::vector<QCut*>& gone) {
  for (const Vector* v : CutVectors(c))
    if (v->reference && std::find(gone.begin(), gone.end(), v->reference) != gone.end()) return true;
  return false;
}

// A reference line whose position refers to one of `gone`; that reference is cleared.
bool ClearLineReferencesTo(QRLine& l, const std::vector<QCut*>& gone) {
  bool hit = false;
  for (Vector* v : {&l.position.start, &l.position.stepV, &l.position.endV, &l.position.countV})
    if (v->reference && std::find(gone.begin(), gone.end(), v->reference) != gone.end()) {
      v->reference = nullptr;
      hit = true;
    }
  return hit;
}

}  // namespace

void Reader::AddReferrers(const std::vector<QCut*>& cuts, std::vector<QCut*>& gone) const {
  for (bool grew = !gone.empty(); grew;) {
    grew = false;
    for (QCut* c : cuts)
      if (std::find(gone.begin(), gone.end(), c) == gone.end() && RefersToOneOf(*c, gone)) {
        gone.push_back(c);
        grew = true;
      }
  }
}

int Reader::ResolveLinks() {
  for (const PendingRef& ref : lineRefs_) {
    bool found = false;
    CyberSpace* object = Lookup(ref.id, found);
    if (!found) return kLoadLinks;
    if (object && !ref.vector->SetReference(object)) return kLoadLinks;
  }
  std::vector<QCut*> gone;
  for (auto& [cut, refs] : cutRefs_) {
    for (const PendingRef& ref : refs) {
      bool found = false;
      CyberSpace* object = Lookup(ref.id, found);
      if (!found || (object && !ref.vector->SetReference(object))) {
        gone.push_back(cut);
        break;
      }
    }
  }
  // Nothing may keep pointing at a machining that is dropped: its referrers go with it.
  std::vector<QCut*> read;
  for (auto& entry : cutRefs_) read.push_back(entry.first);
  AddReferrers(read, gone);
  bool lineLost = false;
  for (QRLine* l : newLines_) lineLost |= ClearLineReferencesTo(*l, gone);
  for (auto& [cut, refs] : cutRefs_) {
    if (std::find(gone.begin(), gone.end(), cut) == gone.end()) {
      SettleSuppliedPoints(cut, true);
      continue;
    }
    auto& cuts = bar_->cuts;
    cuts.erase(std::remove(cuts.begin(), cuts.end(), cut), cuts.end());
    newCuts_.erase(std::remove(newCuts_.begin(), newCuts_.end(), cut), newCuts_.end());
    DropCut(cut);
    cut = nullptr;
  }
  const int removed = static_cast<int>(gone.size());
  info_.droppedCuts += removed;
  // A reference line that refers to a dropped machining cannot be linked again.
  if (lineLost) return kLoadLinks;
  if (removed) {
    std::string text = Format(GetMessageText("IDS_LINK_NON_RIPRISTINABILI").c_str(), removed);
    if (Box(text, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return kLoadLinks;
  }
  return kLoadOk;
}

void Reader::ConvertOldGuides() {
  for (QCut* c : newCuts_) {
    Vector& x = c->position.start;
    if (x.flags & VEC_UNPOSITIONED) {
      auto* l = new QRLine(bar_);
      l->kind = 2;
      l->position.start.CopyFrom(x);
      l->position.start.flags = VEC_UNPOSITIONED;
      l->number = -1;
      l->name = c->label;
      bar_->AddObject(l);
      x.Reset();
      x.SetDirection(0, 0, 1);
      x.flags = 0;
      x.SetReference(l);
    }
    Vector& y = c->sectionRepeat.start;
    if (y.flags & VEC_UNPOSITIONED) {
      QPoint3d* origin = nullptr;
      if (y.reference) {
        if (auto p = y.reference->NewQPoint3d()) origin = new QPoint3d(bar_, p->x, p->y, p->z);
      }
      if (!origin) origin = new QPoint3d(bar_, 0, 0, 0);
      bar_->AddObject(origin);
      auto* l = new QRLine(bar_);
      l->kind = 1;
      l->position.start.CopyFrom(y);
      l->position.start.SetReference(origin);
      l->angle = c->alpha * kPi / 180;
      l->name = c->label;
      bar_->AddObject(l);
      y.Reset();
      y.SetDirection(0, 0, 1);
      y.flags = 0;
      y.SetReference(l);
    }
    c->UpdateAxisDirections(false);
  }
}

void Reader::ApplyToolValues() {
  for (QCut* c : newCuts_) {
    if (c->toolCount < 1) continue;
    const QUtensile* t = FindToolByName(tools_, c->tools[0].name);
    if (!t) continue;
    const int i = c->tools[0].index;
    const double value = i >= 0 && i < t->sectionCount ? t->diameters[i] : t->diameters[0];
    c->tools[0].diameter = value;
  }
}

int Reader::Reconcile(const LdtHeader& h, std::string_view dxfPath, bool hasAnchored,
                      bool oriented) {
  if (!bar_->profile || h.generic) return kLoadOk;
  const ProfileFacts f = Profiles().Facts(*bar_->profile);
  const double cx = f.rawCentreX, cy = f.rawCentreY;
  double diff = 0;
  int mirror = 0;
  if (version_ >= 40) {
    // A turn the caller asks for is made whatever placement the file claims to be valid for.
    const bool valid = h.validity == 1 || (h.validity == 2 && h.rotateWithProfile);
    if (!valid && !oriented) return kLoadOk;
    diff = f.placeRot - h.placeRot;
    mirror = (f.placeMirror != 0) != (h.placeMirror != 0);
    if (RealEqual(4, diff, 0) && !mirror) return kLoadOk;
  } else {
    diff = f.placeRot;
    mirror = f.placeMirror;
  }
  const bool quarter = IsRealMultiple(diff, 90);
  // Only anchored objects cannot follow a turn that is no multiple of 90 degrees.
  if (!quarter && version_ >= 40 && hasAnchored) {
    if (!newBar_ && dxfPath.empty()) return kLoadNeedsDxf;
    Box(GetMessageText("IDS_AVVISO_IW_IH_RUOTATI"), platform::MB_OK | platform::MB_ICONWARNING, "Tornix");
  }
  std::vector<QCut*> gone;
  for (CyberSpace* o : bar_->objects) o->RotateInSection(diff, cx, cy, mirror);
  const bool turning = !RealEqual(4, diff, 0);
  for (auto it = bar_->cuts.begin(); it != bar_->cuts.end();) {
    QCut* c = *it;
    // A cutoff, a blade cut fixed to its side and a slanted F07 cut lose their meaning turned.
    const bool cannotFollow =
        turning && ((c->cutFlags & (CUT_CUTOFF | CUT_BLADE_SIDE_FIXED)) ||
                    (IsLavF07(c) && c->beta != 0 && c->beta != 90 && c->beta != -90));
    int ok = cannotFollow ? 0 : c->RotateInSection(diff, cx, cy, mirror);
    if (!ok && !cannotFollow) {
      // The machining's own section members follow when the class has no turn of its own.
      c->sectionRepeat.RotateInSection(diff, cx, cy, mirror);
      c->offsetW.RotateInSection(diff, cx, cy, mirror);
      c->offsetH.RotateInSection(diff, cx, cy, mirror);
      c->alpha += diff;
      ok = 1;
    }
    if (!ok) gone.push_back(c);
    ++it;
  }
  AddReferrers(bar_->cuts, gone);
  for (CyberSpace* o : bar_->objects)
    if (o->GetType() == OT_QRLINE) ClearLineReferencesTo(*static_cast<QRLine*>(o), gone);
  for (QCut* c : gone) {
    auto& cuts = bar_->cuts;
    cuts.erase(std::remove(cuts.begin(), cuts.end(), c), cuts.end());
    newCuts_.erase(std::remove(newCuts_.begin(), newCuts_.end(), c), newCuts_.end());
    delete c;
  }
  const int dropped = static_cast<int>(gone.size());
  if (!quarter || version_ < 40) {
    const double dx = f.placeDX - (version_ >= 40 ? h.placeDX : 0);
    const double dy = f.placeDY - (version_ >= 40 ? h.placeDY : 0);
    for (CyberSpace* o : bar_->objects) o->MoveInSection(dx, dy);
  }
  info_.droppedCuts += dropped;
  return dropped ? kLoadSkipped : kLoadOk;
}

int Reader::Compile() {
  for (CyberSpace* o : bar_->objects) o->placed = 1;
  for (QCut* c : bar_->cuts) c->placed = 1;
  for (QCut* c : bar_->cuts) {
    // The kind is the record's: the compile takes one from the macro's START line, which would
    // turn a probing or a special-folder macro into an ordinary machining when saved again.
    const int32_t kind = c->Lav.kind;
    const bool compiled = c->EvaluateLav(0);
    c->Lav.kind = kind;
    if (!compiled) {
      info_.failedLav = c->Lav.fileName;
      return kLoadLav;
    }
    if (s_.machineId == 1 && !c->IsMuted() && c->Lav.params && c->Lav.paramCount > 2 &&
        (c->cutFlags & 0x90)) {
      const double a = (*c->Lav.params)[2].value;
      if (a == 90 || a == 270) {
        std::string title = ar_.path.substr(ar_.path.find_last_of("\\/") + 1);
        Box("Error loading LDT: " + title + "\n" + GetMessageText("IDS_REF_1_AND_4_NOT_POSSIBLE"),
            platform::MB_OK | platform::MB_ICONERROR);
        if (!newBar_) return kLoadLav;
      }
    }
  }
  return kLoadOk;
}

void Reader::ReadCodes(const LdtFile& file) {
  for (const TaggedBlock& b : file.blocks) {
    if (b.tag != "CODS") continue;
    bar_->customProfiles.clear();
    for (auto& [series, code] : DecodeSpecificCodes(b.body))
      bar_->customProfiles.push_back({series, code});
  }
}

int Reader::Run(const LdtFile& file, std::string_view dxfPath, int orientation, LdtHeader& h) {
  version_ = h.version;
  writerVersion_ = h.writerVersion;
  unit_ = h.unit == 1 ? 25.4 : 1;
  DebugTrace(Format("LDT version: %d - from Tornix: %d.%d/%dBuild%d", version_, h.writerVersion[0],
                    h.writerVersion[1], h.writerVersion[2], h.writerVersion[3]));
  if (newBar_ && !h.generic && h.machineIdPlus1 >= 1 && h.machineIdPlus1 != s_.machineId + 1 &&
      s_.skipDifferentMachineWarning == 0) {
    std::string text = GetMessageText("IDS_DIFFERENT_MACHINE_CONTINUE_ANYWAY") + "\n" +
                       GetMessageText("IDS_ORIG_MACHINE") + " " + MachineModelName(h.machineIdPlus1 - 1) +
                       "\n" + GetMessageText("IDS_CURR_MACHINE") + " " + MachineModelName(s_.machineId);
    if (Box(text, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return kLoadOtherMachine;
  }
  if (orientation & 0x10) h.placeMirror = h.placeMirror ? 0 : 1;
  h.placeRot -= 90.0 * (orientation & 0xF);
  if (h.placeRot < 0) h.placeRot += 360;

  bar_->lavOrdinateMode = h.ordered;
  info_.effects.lavOrdinate = h.ordered;
  bar_->editPassword = DecipherPassword(h.password);
  bar_->drillDef = h.drill;
  bar_->ldtValidity = h.validity;
  if (newBar_) {
    bar_->description = h.description;
    bar_->notes = h.notes;
  }
  bar_->rotateWithProfile = version_ < 40 ? 1 : h.rotateWithProfile;
  bar_->preservePosition = h.preservePosition;
  bar_->isGeneric = h.generic ? 1 : 0;
  bar_->symmetryMode = static_cast<int16_t>(h.symmetry);
  bar_->machiningCode = static_cast<int16_t>(h.machiningCode);
  bar_->minLength = TruncToInt32(h.minLength * unit_);
  bar_->maxLength = TruncToInt32(h.maxLength * unit_);
  h.minX *= unit_, h.minY *= unit_, h.maxX *= unit_, h.maxY *= unit_;

  if (version_ < 100 && h.generic) return kLoadOldGeneric;
  if (h.paramYZ == 1) info_.effects.paramYZ = true;

  if (newBar_) {
    if (int code = BuildProfile(h, dxfPath); code != kLoadOk) return code;
  } else if (int code = ApplyHeaderToProfile(h, dxfPath); code != kLoadOk) {
    return code;
  }
  // The parameters of the table file beside the piece file follow those of a piece that keeps
  // its objects; a piece read anew takes the file's table instead.
  shift_ = keepObjects_ ? static_cast<int>(bar_->params.Size()) : 0;
  if (CAMParam::MergeTableBesidePiece(*bar_, ar_.path, !keepObjects_) < 0)
    Box(GetMessageText("IDS_PARAM_MERGE_ERROR") + "\n" + CAMParam::TableFileBesidePiece(ar_.path),
        platform::MB_OK | platform::MB_ICONWARNING, "Tornix");
  ids_.clear();
  ids_.reserve(file.units.size() + file.cuts.size() + file.oldCuts.size() + 3);
  ids_.emplace_back(0, nullptr);
  ids_.emplace_back(-2, bar_->guide);

  const int32_t highest = HighestStoredId(file);
  renumber_ = highest > kHighestKeptId;
  if (!renumber_) RaiseIdCounter(highest);
  if (int code = ReadUnits(file); code != kLoadOk) return code;
  if (int code = ReadCuts(file); code != kLoadOk) return code;
  if (int code = ResolveLinks(); code != kLoadOk) return code;
  if (version_ < 40) ConvertOldGuides();
  ApplyToolValues();
  int code = Reconcile(h, dxfPath, anchored_, (orientation & 0x1F) != 0);
  if (code != kLoadOk && code != kLoadSkipped && code != kLoadNeedsDxf) return code;
  if (int c = Compile(); c != kLoadOk) return c;
  ReadCodes(file);
  return code;
}

void ShowResult(int code, const LdtLoadInfo& info) {
  const char* key = nullptr;
  switch (code) {
    case kLoadUnreadable: key = "ERR_FILE_NON_LEGGIBILE"; break;
    case kLoadNotCompatible: key = "ERR_FILE_NON_COMPATIBILE"; break;
    case kLoadNoMemory: key = "ERR_MEMORIA_INSUFFICIENTE"; break;
    case kLoadLinks: key = "ERR_LINK_NON_RIPRISTINABILI"; break;
    case kLoadProfile: key = "ERR_PROFILO_NON_LEGGIBILE"; break;
    case kLoadSkipped: key = "IDS_LAVOR_SALTATA"; break;
    case kLoadOldGeneric: key = "ERR_VECCHI_LDT_GENERICI"; break;
    case kLoadNoReferencePoints: key = "ERR_PROFILO_NON_DI_QVPRO"; break;
    default: break;
  }
  if (code == kLoadLav) {
    Box(GetMessageText("ERR_CARICAMENTO_LAV") + "\nLAV: " + info.failedLav, platform::MB_OK | platform::MB_ICONERROR);
  } else if (key) {
    Box(GetMessageText(key), platform::MB_OK | platform::MB_ICONERROR);
  }
}

bool FoldAnglesImpl(double& b, double& c, bool& warn) { return FoldAngles(b, c, warn); }

}  // namespace

double NormaliseAngleB(double b) {
  // A remainder, not repeated subtraction: a huge stored angle would never come into range.
  if (b >= 360 || b < -90) b = std::fmod(b, 360.0);
  if (b < -90) b += 360;
  return b;
}

bool FoldAngles(double& b, double& c, bool& warn) {
  warn = false;
  bool turned = false;
  if (b == 180 && c == 90) {
    b = 0, c = -90, turned = true;
  } else if (b == 180 && c == -90) {
    b = 0, c = 90, turned = true;
  }
  if (std::fabs(c) > 90) {
    if (c == 180) {
      if (b >= 0 && b <= 180)
        c = 0, b = 180 - b;
      else if (b > 180)
        c = 0, b = 540 - b;
    } else {
      auto turn = [](double x) {
        x += 180;
        return x > 90 ? x - 360 : x;
      };
      if (b > 0 && b <= 180)
        c = turn(c), b = 180 - b;
      else if (b > 180)
        c = turn(c), b = 540 - b;
      else
        warn = true;
    }
  }
  return turned;
}

std::string DecipherPassword(const std::array<uint8_t, 11>& stored) {
  // The password was enciphered over its own length and zero-padded; its ciphertext may hold a
  // zero byte itself, so everything up to the last non-zero byte is ciphertext.
  size_t length = stored.size();
  while (length > 0 && stored[length - 1] == 0) --length;
  if (length == 0) return {};
  std::array<uint8_t, 11> plain = stored;
  Rc4Crypt(plain.data(), static_cast<int>(length));
  std::string out(reinterpret_cast<const char*>(plain.data()), length);
  if (size_t zero = out.find('\0'); zero != std::string::npos) out.resize(zero);
  return out;
}

std::array<uint8_t, 11> EncipherPassword(std::string_view password) {
  std::array<uint8_t, 11> out{};
  const size_t n = std::min<size_t>(password.size(), 10);
  std::copy_n(password.begin(), n, out.begin());
  if (n) Rc4Crypt(out.data(), static_cast<int>(n));
  return out;
}

int LoadLDT(const LdtArchive& ar, LdtHeader* headerOut, QBar** barPtr, ToolArray& tools,
            int newBar, int keepObjects, std::string_view dxfPath, int orientation,
            LdtLoadInfo* infoOut) {
  LdtLoadInfo localInfo;
  LdtLoadInfo& info = infoOut ? *infoOut : localInfo;
  info = LdtLoadInfo{};
  if (!barPtr) return kLoadUnreadable;
  QBar* bar = *barPtr;
  const bool createdInEmpty = newBar && !bar;
  double viewAngle = 0;
  if (newBar) {
    CCAMDoc* doc = bar ? bar->doc : ar.document;
    delete bar;
    bar = new QBar(doc);
    *barPtr = bar;
  } else {
    if (!bar || !bar->profile) return kLoadUnreadable;
    viewAngle = Profiles().Facts(*bar->profile).viewAngle;
    if (tools.empty()) LoadMachineTools(Settings().workFolder, tools, bar->doc, 1);
    if (keepObjects) {
      for (QCut* c : bar->cuts) c->flags &= ~0x100;
      for (CyberSpace* o : bar->objects)
        if (o->GetType() == OT_QRLINE) o->flags &= ~0x100;
    } else {
      for (QCut* c : bar->cuts) delete c;
      bar->cuts.clear();
      for (CyberSpace* o : bar->objects) delete o;
      bar->objects.clear();
    }
  }
  auto finish = [&](int code) {
    // A cancelled profile choice is a failed open too: no empty piece that looks opened.
    const bool failed = (code >= 1 && code != kLoadSkipped && code != kLoadNeedsDxf) || code == kLoadCancelled;
    if (failed && createdInEmpty) {
      delete bar;
      *barPtr = nullptr;
    }
    return code;
  };
  if (tools.empty() || ar.path.empty()) return finish(kLoadUnreadable);

  const LdtReadResult read = ReadLdtBytes(ar.bytes, Settings().enableDwordNunit != 0);
  int code = kLoadOk;
  LdtHeader h = read.file.header;
  if (read.status == ReadStatus::NotLdt)
    code = kLoadNotCompatible;
  else if (read.status == ReadStatus::ShortRead)
    code = kLoadUnreadable;
  else {
    Reader reader(ar, bar, tools, newBar != 0, keepObjects != 0, info);
    code = reader.Run(read.file, dxfPath, orientation, h);
  }
  const bool kept = code == kLoadOk || code == kLoadSkipped || code == kLoadNeedsDxf;
  if (kept && !read.blocksLost.empty()) {
    // The records are whole; only what the blocks held (the specific codes) is lost.
    if (code == kLoadOk) code = kLoadBlocksLost;
    info.blocksLost = read.blocksLost;
    DebugTrace("LoadLDT: " + ar.path + ": " + read.blocksLost);
    if (newBar)
      Box(GetMessageText("ERR_FILE_NON_LEGGIBILE") + "\n" + read.blocksLost,
          platform::MB_OK | platform::MB_ICONWARNING, GetMessageText("IDS_ATTENZIONE"));
  }
  if (headerOut) *headerOut = h;
  if (newBar && !info.missingTools.empty())
    Box(Format(GetMessageText("IDS_UTENSILE_NON_ESISTE").c_str(), info.missingTools.c_str()),
        platform::MB_OK | platform::MB_ICONWARNING, GetMessageText("IDS_ATTENZIONE"));
  if (newBar && *barPtr && (code == kLoadOk || code == kLoadBlocksLost || code == kLoadSkipped)) {
    const std::string clampFile = StripExtension(ar.path) + ".cmj";
    if (FileExists(clampFile)) {
      DebugTrace("file_CMJ_trovato");
      if (ReadClampFile(clampFile, info.clamps)) {
        info.hasClampFile = true;
        if (!info.clamps.steps.empty())
          info.effects.clampCount = static_cast<int>(info.clamps.steps.front().size());
      }
    }
  }
  if (code == kLoadOk || code == kLoadBlocksLost || code == kLoadSkipped || code == kLoadNeedsDxf) {
    if (newBar) bar->defaultSide = 0;
    if (bar->isGeneric) {
      bar->defaultSide = 3;
      info.effects.uprightHead = true;
    }
    if (bar->profile) {
      if (newBar) {
        Profiles().BuildExtrusion(*bar->profile);
      } else {
        double a = std::fmod(viewAngle, 360.0);
        if (a < 0) a += 360;
        Profiles().SetViewAngle(*bar->profile, a);
      }
    }
  }
  if (newBar || code == kLoadNoReferencePoints) ShowResult(code, info);
  return finish(code);
}

int LoadLDTFile(const std::string& path, QBar** bar, ToolArray& tools, int newBar, CCAMDoc* document,
                LdtLoadInfo* info) {
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes)) {
    if (newBar) Box(GetMessageText("ERR_FILE_NON_LEGGIBILE"), platform::MB_OK | platform::MB_ICONERROR);
    return kLoadUnreadable;
  }
  LdtArchive ar{path, bytes, document};
  return LoadLDT(ar, nullptr, bar, tools, newBar, 0, {}, 0, info);
}

}  // namespace ldt
