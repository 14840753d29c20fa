/*
 * Turns a piece in memory into the bytes of an LDT file and enters a saved piece in the design
 * database. SaveLDT and SaveLDTFile both go through EncodeLDT, where a Writer built for that one
 * piece fills an LdtFile record by record and WriteLdtBytes turns it into bytes. The stored
 * objects are collected first, because references are resolved against them, and the header's YZ
 * mark is set only after units and machinings have been packed, because packing gathers the flags
 * it depends on. Registration comes last, and its result does not change what the save returns.
 */
#include "ldt/ldt_writer.h"

#include <cmath>
#include <cstdlib>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/machpath_file.h"
#include "model/cmachpath.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "platform/numbers.h"

namespace ldt {
namespace {

using platform::Format;

// The object types that Writer::Unit can encode. Its default branch casts to QRLine, so a type
// added here needs its own case there too.
bool IsWrittenUnit(const CyberSpace* o) {
  switch (o->GetType()) {
    case OT_FLOAT: case OT_QPOINT2D: case OT_QPOINT3D: case OT_QRLINEABS: case OT_QRLINE:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::array<uint16_t, 4> OwnWriterVersion() {
  // Not 5.0.0: readers discard the hole fields of that writer's files.
  return {5, 1, 0, 0};
}

namespace {

// Serves one piece and one Encode call: flagsOr_ only gathers bits and is not reset, and the piece
// is held by reference, so it must outlive the writer.
class Writer {
 public:
  explicit Writer(const QBar& bar) : bar_(bar) {
    for (const CyberSpace* o : bar.objects)
      if (IsWrittenUnit(o)) written_.push_back(o);
  }

  bool Encode(std::string& bytes, std::string* error);

 private:
  // Gives the id under which a reference is stored: 0 for none, -2 for the piece's guide,
  // otherwise the object's own id. The guide is tested first, so it gets -2 even when it also
  // stands in the object list. Comparing pointers before reading the id keeps a reference to
  // something outside the piece from being stored.
  int32_t RefId(const CyberSpace* o) const {
    if (!o) return 0;
    if (o == bar_.guide) return -2;
    for (const CyberSpace* w : written_)
      if (w == o) return o->id;
    for (const QCut* c : bar_.cuts)
      if (c == o) return o->id;
    return 0;  // an object that is not stored cannot be referred to
  }
  // -1 when the value names no parameter of the piece.
  int ParamIndexById(const std::string& id) const {
    return CAMParam::IndexOfParameterById(bar_.params.Parameters, id);
  }
  // Stored one-based so that 0 can mean no parameter: the parameter at index 0 goes out as 1, an
  // empty name as 0.
  uint16_t ParamIndexByName(const std::string& name) const {
    if (name.empty()) return 0;
    return static_cast<uint16_t>(CAMParam::IndexOfParameterByName(bar_.params.Parameters, name) + 1);
  }
  PackedVector Pack(const Vector& v) {
    PackedVector p;
    p.refId = RefId(v.reference);
    p.offset = v.offset;
    // A denominator of -1 marks a length driven by a parameter, and the numerator then carries the
    // parameter's index: index 3 is stored as 3 over -1. The index is looked up at save time from
    // the id, so it follows the present order of the parameter list.
    if (v.denominator == -1) {
      p.numerator = ParamIndexById(v.paramId);
      p.denominator = -1;
    } else {
      p.numerator = v.numerator;
      p.denominator = v.denominator;
    }
    p.dx = v.dir[0], p.dy = v.dir[1], p.dz = v.dir[2];
    p.flag = static_cast<uint8_t>(v.flags);
    flagsOr_ |= p.flag;
    return p;
  }
  PackedMultiVector Pack(const MultiVector& m) {
    PackedMultiVector p;
    p.mode = static_cast<uint16_t>(m.mode);
    const Vector* members[4] = {&m.start, &m.stepV, &m.endV, &m.countV};
    for (int i = 0; i < 4; ++i) p.v[i] = Pack(*members[i]);
    // Either bit of 0x82 on the step vector switches the record to its two-value form: the end
    // vector is blanked and the minimum and maximum counts are stored instead.
    p.twoValues = (p.v[1].flag & 0x82) != 0;
    if (p.twoValues) {
      p.v[2] = PackedVector{};
      p.values = {static_cast<double>(m.minCount), static_cast<double>(m.maxCount)};
    }
    return p;
  }
  LdtUnit Unit(const CyberSpace* o);
  LdtCut Cut(const QCut& c, int version);

  const QBar& bar_;
  std::vector<const CyberSpace*> written_;
  // The low flag bytes of units and packed vectors, ORed together; Encode tests bits 0x30 of it
  // for the header's YZ mark.
  uint8_t flagsOr_ = 0;
};

LdtUnit Writer::Unit(const CyberSpace* o) {
  // Bit 0x100 is dropped from the stored flags, so 0x105 goes out as 0x005.
  const uint16_t flags = static_cast<uint16_t>(o->flags & ~0x100);
  flagsOr_ |= static_cast<uint8_t>(flags);
  switch (o->GetType()) {
    case OT_FLOAT:
      return EncodeFloat(o->id, flags, static_cast<const Float*>(o)->GetValue());
    case OT_QPOINT2D: {
      const auto* p = static_cast<const QPoint2d*>(o);
      // The two relative bits are rebuilt from the coordinates' own flags, so stale ones on the
      // object are not saved. The match is exact: zf needs 0x30 and yf needs 0x20, so a zf of 0x20
      // sets neither bit.
      uint16_t f = flags & ~(PT_REL_W | PT_REL_H);
      if (p->zf.flags == 0x30) f |= PT_REL_W;
      if (p->yf.flags == 0x20) f |= PT_REL_H;
      // The raw coordinate flags are added here because the unit's own flags, gathered above, need
      // not contain them, and the YZ mark depends on them.
      flagsOr_ |= static_cast<uint8_t>(p->zf.flags | p->yf.flags);
      // A plane point uses the 3D point record with x fixed at 0.
      return EncodePoint3d(o->id, f, {0, p->yf.value, p->zf.value});
    }
    case OT_QPOINT3D: {
      const auto* p = static_cast<const QPoint3d*>(o);
      return EncodePoint3d(o->id, flags, {p->x, p->y, p->z});
    }
    case OT_QRLINEABS: {
      const auto* l = static_cast<const QRLineAbs*>(o);
      RLineAbsBody b;
      b.values = {l->startPoint.y, l->startPoint.z, l->endPoint.y, l->endPoint.z};
      b.lineByte = l->visible;
      return EncodeRLineAbs(o->id, flags, b);
    }
    // Only OT_QRLINE gets here, since written_ holds nothing but the types IsWrittenUnit accepts.
    default: {
      const auto* l = static_cast<const QRLine*>(o);
      RLineBody b;
      b.rep = Pack(l->position);
      b.angle = l->angle;
      b.lineByte = l->lineFlag;
      b.kind = l->kind;
      b.name = l->name.substr(0, 40);
      return EncodeRLine(o->id, flags, b);
    }
  }
}

// Copies one machining into its file record. Texts are cut to a fixed length, and `version`
// decides only whether the guid and feature tag are filled in.
LdtCut Writer::Cut(const QCut& c, int version) {
  LdtCut r;
  r.id = c.id;
  r.kind = static_cast<int16_t>(c.Lav.kind);
  // A machining with no working side yet would store 0, which reads back as "no machining":
  // it is stored with side 0 so that it survives the save.
  r.sidePlus1 = static_cast<uint8_t>((c.sideCode < 0 ? 0 : c.sideCode) + 1);
  r.holeSubKind = c.subKind;
  r.paramB = ParamIndexByName(c.alphaParamName);
  r.paramC = ParamIndexByName(c.betaParamName);
  r.priority = c.priorityLevel;
  r.holeSize = c.holeSize;
  r.zeroDisengage = c.zeroDisengage;
  r.stopCode = c.machineStopCode;
  r.screwInterference = c.screwInterference;
  r.obstruction = c.obstructionClass;
  r.lavName = c.Lav.name.substr(0, 40);
  r.label = c.label.substr(0, 40);
  r.angleB = c.alpha;
  r.x = Pack(c.position);
  r.y = Pack(c.sectionRepeat);
  r.z = Pack(c.depthRepeat);
  r.disengage = c.clearance;
  r.pocketing = static_cast<uint16_t>(c.pocketingFlag);
  r.cutFlagWord = c.machiningFlagWord;
  r.group = static_cast<int16_t>(c.groupLink);
  r.order = static_cast<int16_t>(c.probeNumber);
  r.lavRotation = c.Lav.headAngle;
  // The clamp bounds the loop below: a negative count stores no values, and one above kLavValues
  // stores just the first kLavValues.
  r.lavCount = static_cast<int16_t>(std::clamp(c.Lav.valueCount, 0, static_cast<int>(kLavValues)));
  for (int i = 0; i < r.lavCount; ++i) {
    r.lavValues[i] = c.Lav.values[i];
    r.lavTypes[i] = static_cast<int16_t>(c.Lav.valueTypes[i]);
  }
  r.plungeMode = c.passModes[0], r.midPassMode = c.passModes[1], r.finalPassMode = c.passModes[2];
  r.speed = c.speedRot;
  r.feed = c.speedAsp;
  r.plungeFeed = c.speedSfond;
  r.lavFile = c.Lav.fileName.substr(0, 64);
  r.cooling = static_cast<int16_t>(c.freqRefr);
  r.direction = static_cast<int16_t>(c.bladeArrowCode);
  r.compilerRef = c.compilerRef;
  r.angleC = c.beta;
  r.w = Pack(c.offsetW);
  r.h = Pack(c.offsetH);
  // A machining tied to a profile point keeps its w and h offsets but loses their object
  // references.
  if (c.profilePointIndex) r.w.refId = r.h.refId = 0;
  r.flags = static_cast<int32_t>(c.cutFlags);
  r.bladeTolerance = c.bladeMargin;
  r.blade1 = c.valueTexts[0].substr(0, 31);
  r.blade2 = c.valueTexts[1].substr(0, 31);
  r.partialHeight = c.valueTexts[2].substr(0, 31);
  r.refPoint = c.profilePointIndex;
  r.note = c.machiningNote.substr(0, 39);
  r.muted = c.muted;
  r.separationOrder = c.separationOrder;
  r.frequencyFlag = c.freqRefrFlag;
  r.supportSide = c.forcedSide;
  r.depthFlag = static_cast<int16_t>(c.depthLevelCount);
  // The count acts as a switch: when it is not 0 all kDepthPasses levels are copied, not just that
  // many, and when it is 0 the passes keep their defaults.
  if (r.depthFlag)
    for (size_t i = 0; i < kDepthPasses; ++i) {
      const DepthLevel& d = c.depthLevels[i];
      DepthPass& p = r.passes[i];
      p.depth = d.z, p.speed = d.rotationSpeed, p.feed = d.advanceSpeed, p.plungeFeed = d.plungeSpeed;
      p.cooling = d.coolingFrequency, p.frequencyFlag = static_cast<int16_t>(d.coolingSubFlag);
      p.flags = static_cast<int32_t>(d.flags), p.pause = d.pauseTime;
    }
  r.probeGroup = c.angularGroup;
  r.probeFlags = static_cast<int16_t>(c.angularGroupFlags);
  // Kinds 27 to 29 take their three probe entries from probeSlots and store no averaged ones.
  // Other kinds split the six probeLinks: 0 to 2 go to probe, 3 to 5 to averagedProbe.
  const bool probing = r.kind >= 27 && r.kind <= 29;
  for (int i = 0; i < 3; ++i) {
    r.probe[i] = probing ? c.probeSlots[i] : c.probeLinks[i];
    r.averagedProbe[i] = probing ? 0 : c.probeLinks[3 + i];
  }
  r.tiltX = c.twistAngle1;
  r.tiltY = c.twistAngle2;
  r.hasTools = true;
  const int count = std::clamp(c.toolCount, 0, 8);
  // The sign carries noToolFlag: three tools with the flag set are stored as -3, and the three
  // tool records are still filled in.
  r.toolCountWord = static_cast<int16_t>(c.noToolFlag ? -count : count);
  for (int i = 0; i < count; ++i) {
    r.tools[i].name = c.tools[i].name.substr(0, 40);
    r.tools[i].value1 = c.tools[i].length;
    r.tools[i].value2 = c.tools[i].diameter;
    r.tools[i].index = c.tools[i].index;
  }
  if (version >= 105) {
    r.guid = c.guid1.Bytes();
    r.featureTag = c.featureTag.substr(0, 20);
  }
  return r;
}

// Fills the header, then units, machinings and code block. On a refusal it returns false before
// `bytes` is assigned.
bool Writer::Encode(std::string& bytes, std::string* error) {
  const LdtSettings& s = Settings();
  LdtFile f;
  LdtHeader& h = f.header;
  h.version = static_cast<uint8_t>(ChooseVersion(bar_));
  h.writerVersion = OwnWriterVersion();
  h.description = bar_.description.substr(0, 40);
  h.notes = bar_.notes.substr(0, 160);
  const QProfileBase* p = bar_.profile;
  const ProfileFacts facts = p ? Profiles().Facts(*p) : ProfileFacts{};
  h.series = facts.series.substr(0, 20);
  h.code = facts.code.substr(0, 20);
  // The profile's step key comes first; the piece's own step file counts only when isSolid is at
  // least 1, otherwise the name stays empty.
  std::string model = !facts.stepKey.empty() ? facts.stepKey : bar_.isSolid >= 1 ? bar_.stepFile : "";
  h.modelName = TruncateFileNameKeepExtension(model).substr(0, 23);
  h.drill = static_cast<uint16_t>(bar_.drillDef);
  h.rotateWithProfile = bar_.rotateWithProfile;
  h.preservePosition = bar_.preservePosition;
  h.ordered = bar_.lavOrdinateMode == 1 ? 1 : 0;
  h.minLength = bar_.minLength;
  h.maxLength = bar_.maxLength;
  h.barLength = bar_.length;
  h.unit = 0;
  h.minX = facts.minX, h.minY = facts.minY, h.maxX = facts.maxX, h.maxY = facts.maxY;
  // The small nudge away from zero comes before truncation because a product can fall just under a
  // whole number: 1.15 * 100 gives 114.99999999999999, which would be stored as 114 instead of
  // 115.
  auto hundredths = [](double a) { return TruncToInt16(a * 100 + (a >= 0 ? 1e-9 : -1e-9)); };
  // The end angles are stored in the order 2, 1, 4, 3; changing it would swap the cuts in files
  // already saved.
  h.angles = {hundredths(bar_.endAngle2), hundredths(bar_.endAngle1), hundredths(bar_.endAngle4),
              hundredths(bar_.endAngle3)};
  h.symmetry = static_cast<uint16_t>(bar_.symmetryMode);
  h.machiningCode = static_cast<uint16_t>(bar_.machiningCode);
  h.validity = static_cast<uint16_t>(bar_.ldtValidity);
  h.generic = bar_.isGeneric ? 1 : 0;
  h.placeRot = facts.placeRot, h.placeDX = facts.placeDX, h.placeDY = facts.placeDY;
  h.placeMirror = static_cast<uint8_t>(facts.placeMirror);
  h.autoState = bar_.autoProcessingState;

  for (const CyberSpace* o : written_) f.units.push_back(Unit(o));
  const size_t unitCount = f.units.size();
  if (unitCount >= 65536 && !s.enableDwordNunit) {
    // The 16-bit count cannot hold them: refuse rather than write a file that lies.
    std::string text = "Error - Too much NUnits 1st check\n\nPlease run " + GetMessageText("RIB_STRUMENTI") +
                       " - " + GetMessageText("RIB_RIPARA_LDT");
    platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONERROR);
    DebugTrace("Error - Too much NUnits 1st check");
    DebugTrace(Format("numunits=%i", static_cast<int>(unitCount)));
    if (error) *error = "too many units for the 16-bit count";
    return false;
  }
  // The bits above the 16-bit count: 70000 units give 1 here and leave 4464 for the low word. With
  // the setting off, the check above has already ensured that the high part is 0.
  h.unitCountHigh = s.enableDwordNunit ? static_cast<uint16_t>(unitCount >> 16) : 0;

  for (const QCut* c : bar_.cuts) {
    if (c->GetType() != OT_QCUT) continue;
    // A machine path is saved to a file of its own in machPathFolder. A failure there is only
    // traced, and the piece is still saved.
    if (c->Lav.kind == -1 && c->Lav.machPath && !WriteMachPath(s.machPathFolder, *c->Lav.machPath))
      DebugTrace("SaveLDT: machine path " + c->Lav.machPath->name + " not written");
    f.cuts.push_back(Cut(*c, h.version));
  }
  if (f.cuts.size() > kCutCountMask) {
    // The count field has 14 bits: refuse rather than write a file that drops machinings.
    if (error) *error = "too many machinings for the 14-bit count";
    return false;
  }
  const auto& env = ModelEnv::Get();
  // Must stay after both packing loops, since flagsOr_ is complete only then. Bit 0x10 or 0x20 on
  // a single vector is enough to set the mark, as is the program's own setting.
  h.paramYZ = (env.paramYZ == 1 || (flagsOr_ & 0x30)) ? 1 : 0;
  // Ten characters leave room in the 11 bytes for the zero at which DecipherPassword cuts the
  // text.
  h.password = EncipherPassword(bar_.editPassword.substr(0, 10));
  h.machineIdPlus1 = static_cast<uint16_t>(s.machineId + 1);
  if (!bar_.customProfiles.empty()) {
    std::vector<std::pair<std::string, std::string>> codes;
    for (const auto& c : bar_.customProfiles) codes.emplace_back(c.first, c.second);
    f.blocks.push_back({"CODS", EncodeSpecificCodes(codes, h.version)});
  }
  bytes = WriteLdtBytes(f);
  return !bytes.empty();
}

using OpenFn = int32_t (*)(const char*);
using CloseFn = int32_t (*)();
using VerFn = int32_t (*)(char*, int32_t);
using DeleteFn = int32_t (*)(const char*, const char*);
using Insert1Fn = int32_t (*)(const char*, const char*, const char*, const char*);
using Insert2Fn = int32_t (*)(const char*, const char*, const char*, const char*, const char*);
using Insert3Fn = int32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*);
using GuideFn = int32_t (*)(const char*, const char*, const char*, double);
using AccessoriesFn = int32_t (*)(char*);

}  // namespace

// A format setting other than 104 gives 105. With 104, a piece still gets 105 when long names are
// enabled and it has specific codes.
int ChooseVersion(const QBar& bar) {
  const LdtSettings& s = Settings();
  if (s.oldLdtFormat != 104) return 105;
  // Decided for the piece written, so that its long specific codes are kept whole.
  return s.enableLongDxfName && !bar.customProfiles.empty() ? 105 : 104;
}

// `bytes` is cleared first and stays empty on every failure, so old content cannot be taken for a
// result.
bool EncodeLDT(const QBar& bar, std::string& bytes, std::string* error) {
  bytes.clear();
  if (!bar.profile) {
    if (error) *error = "the piece has no profile";
    return false;
  }
  return Writer(bar).Encode(bytes, error);
}

// Replaces the database's entries for this file on this machine. Returns false when there is no
// database, it cannot be opened or an insert reports a negative result.
bool RegisterInDesignDatabase(const QBar& bar, std::string_view ldtPath) {
  const LdtSettings& s = Settings();
  if (!s.designDatabase) return false;
  DalBinding& dal = *s.designDatabase;
  auto open = reinterpret_cast<OpenFn>(dal.Entry("dalOpenDatabase"));
  if (!open) return false;
  // State outlives the call: -1 means not open, so open is tried only then. Codes 0 and 1 are
  // usable; another code is reset to -1 so that the next save tries again.
  if (dal.State == -1) dal.State = open("");
  if (dal.State != 0 && dal.State != 1) {
    DebugTrace(Format("SaveLDT: design database not opened (%d)", dal.State));
    dal.State = -1;
    return false;
  }
  // Stays 0 when the library has no version entry, which leads the inserts to the oldest call.
  double version = 0;
  if (auto ver = reinterpret_cast<VerFn>(dal.Entry("dalGet_ver"))) {
    char buffer[11] = {};
    ver(buffer, 10);
    version = platform::ParseReal(buffer);
  }
  const std::string path(ldtPath);
  const size_t slash = path.find_last_of("\\/");
  const std::string ldtName = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string below = path;
  const std::string& ldtFolder = s.ldtFolder;
  if (!ldtFolder.empty() && platform::CompareNoCase(path.substr(0, ldtFolder.size()), ldtFolder) == 0)
    below = path.substr(ldtFolder.size());
  const bool inSubfolder = below.find_first_of("\\/") != std::string::npos;
  const std::string& machine = s.machineName;
  const ProfileFacts facts = bar.profile ? Profiles().Facts(*bar.profile) : ProfileFacts{};
  const std::string series = facts.series.substr(0, 16), code = facts.code.substr(0, 19);

  auto del = reinterpret_cast<DeleteFn>(dal.Entry("dalDeleteSpecificCode"));
  auto ins1 = reinterpret_cast<Insert1Fn>(dal.Entry("dalInsertSpecificCode"));
  auto ins2 = reinterpret_cast<Insert2Fn>(dal.Entry("dalInsertSpecificCode2"));
  auto ins3 = reinterpret_cast<Insert3Fn>(dal.Entry("dalInsertSpecificCode3"));
  auto guide = reinterpret_cast<GuideFn>(dal.Entry("dalLdtUpdateQuotaGuida"));
  auto accessories = reinterpret_cast<AccessoriesFn>(dal.Entry("dalUpdLdtAccessoriFromSpecCode"));
  bool ok = true;
  // Uses the newest insert call that both the version and the library offer: 8.86 takes the
  // six-argument one, or the five-argument one if that entry is absent. A failed insert clears
  // `ok` but does not stop the others.
  auto insert = [&](const std::string& s, const std::string& c, const std::string& baseS,
                    const std::string& baseC) {
    const std::string s16 = s.substr(0, 16), c19 = c.substr(0, 19);
    int32_t result = 0;
    if (version >= 8.86 && ins3)
      result = ins3(machine.c_str(), ldtName.c_str(), s16.c_str(), c19.c_str(), baseS.c_str(), baseC.c_str());
    else if (version >= 8.85 && ins2)
      result = ins2(machine.c_str(), ldtName.c_str(), s16.c_str(), c19.c_str(), baseS.c_str());
    else if (ins1)
      result = ins1(machine.c_str(), ldtName.c_str(), s16.c_str(), c19.c_str());
    if (result < 0) {
      ok = false;
      DebugTrace(Format("SaveLDT: specific code %s %s not registered (%d)", s16.c_str(), c19.c_str(), result));
    }
  };
  if (del) del(machine.c_str(), ldtName.c_str());
  insert(series, code, series, code);
  int guides = 0;
  double guideValue = 0;
  if (bar.machiningCode >= 1) {
    for (const CyberSpace* o : bar.objects) {
      if (o->GetType() != OT_QRLINE) continue;
      const auto* l = static_cast<const QRLine*>(o);
      if (l->kind != 2) continue;
      // The value is overwritten by each match, so it is used only when exactly one guide was
      // counted.
      if (l->number == -1 || (l->number == 0 && (l->position.start.flags & VEC_UNPOSITIONED))) {
        ++guides;
        guideValue = l->position.start.offset;
      }
    }
    if (guides == 1 && guide) guide(ldtName.c_str(), series.c_str(), machine.c_str(), guideValue);
  }
  if (!bar.customProfiles.empty()) {
    // The piece's specific codes take the place of the entry just made for its own profile, which
    // now serves only as their base series and code.
    if (del) del(machine.c_str(), ldtName.c_str());
    const auto& first = bar.customProfiles.front();
    insert(first.first, first.second, series, code);
    for (size_t i = 1; i < bar.customProfiles.size(); ++i) {
      const auto& sc = bar.customProfiles[i];
      // For a file in a subfolder only codes of the first one's series are registered: after A/1,
      // A/2 is kept and B/1 is passed over.
      if (inSubfolder && sc.first != first.first) continue;
      insert(sc.first, sc.second, series, code);
      if (guides == 1 && guide) guide(ldtName.c_str(), sc.first.c_str(), machine.c_str(), guideValue);
    }
    platform::Ui().SetBusy(true);
    if (accessories) {
      // The call takes a writable buffer, so it gets a copy and ldtName stays untouched.
      std::string name = ldtName;
      accessories(name.data());
    }
    platform::Ui().SetBusy(false);
  }
  // Only state 1 is closed here; with state 0 the database stays open for the next save.
  if (dal.State == 1) {
    if (auto close = reinterpret_cast<CloseFn>(dal.Entry("dalCloseDatabase"))) close();
    dal.State = -1;
  }
  return ok;
}

// Leaves the bytes in `archive` for the caller to store. Returns 1 on success, 0 without a profile
// or when encoding fails.
int SaveLDT(QBar* bar, LdtArchiveOut& archive) {
  DebugTrace("Tornix - SaveLDT");
  if (!bar || !bar->profile) return 0;
  platform::Ui().SetBusy(true);
  const bool encoded = EncodeLDT(*bar, archive.bytes);
  platform::Ui().SetBusy(false);
  if (!encoded) return 0;
  // Bytes 90 and 91 hold the low word of the unit count, low byte first, so 70000 units are traced
  // as 4464.
  DebugTrace(Format("%s NUnits=%i", archive.path.c_str(), static_cast<int>(static_cast<uint8_t>(archive.bytes[90]) |
                                                                          static_cast<uint8_t>(archive.bytes[91]) << 8)));
  RegisterInDesignDatabase(*bar, archive.path);
  return 1;
}

int SaveLDTFile(QBar* bar, const std::string& path, std::string* error) {
  DebugTrace("Tornix - SaveLDT");
  if (!bar || !bar->profile) {
    if (error) *error = "no piece with a profile to save";
    return 0;
  }
  std::string bytes;
  if (!EncodeLDT(*bar, bytes, error)) return 0;
  std::string why;
  // Written before registration, so a failed write leaves the database unchanged.
  if (!platform::WriteFileAtomic(platform::ToHostPath(path), bytes, &why)) {
    if (error) *error = why;
    return 0;
  }
  RegisterInDesignDatabase(*bar, path);
  return 1;
}

}  // namespace ldt
