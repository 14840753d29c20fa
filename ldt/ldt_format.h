#pragma once
// The LDT piece file as plain records: the 512-byte header, the unit records, the machining
// records (current, with tool and extension blocks, and the old 1024-byte layout), the packed
// vectors and repetitions and the tagged blocks. Decoding and encoding only: what the fields mean
// for a piece is the reader's and the writer's business.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ldt {

constexpr int kMinVersion = 20;
constexpr int kMaxVersion = 105;
constexpr size_t kHeaderSize = 512;
constexpr size_t kUnitHeadSize = 10;
constexpr size_t kPackedVectorSize = 52;
constexpr size_t kPackedMultiVectorSize = 214;
constexpr size_t kOldPackedVectorSize = 36;
constexpr size_t kOldPackedMultiVectorSize = 158;
constexpr size_t kCutMainSize = 2048;
constexpr size_t kCutToolsSize = 786;
constexpr size_t kCutExtraSize = 1024;
constexpr size_t kOldCutSize = 1024;
constexpr size_t kDepthPassSize = 46;
constexpr size_t kDepthPasses = 10;
constexpr size_t kToolEntries = 8;
constexpr size_t kToolEntrySize = 98;
constexpr size_t kLavValues = 20;
constexpr size_t kTaggedHeadSize = 12;
constexpr uint16_t kRecordSize103 = 2834;  // main + tools, versions below 104
constexpr uint16_t kRecordSize104 = 3858;  // main + tools + extension
constexpr uint16_t kCutCountMask = 0x3FFF;

// Object type codes stored in unit records.
enum UnitType : uint16_t {
  kTypeFloat = 257, kTypePoint2d = 258, kTypePoint3d = 259, kTypeRLineAbs = 265, kTypeRLine = 266,
};

struct LdtHeader {
  uint8_t formatByte = 1;
  uint8_t version = 105;
  int32_t taggedOffset = 0;
  std::string description;  // 40
  std::string series;       // 20
  std::string code;         // 20
  uint16_t unitCountLow = 0;
  uint16_t unitCountHigh = 0;
  uint16_t cutCountWord = 0;  // count in bits 0..13
  uint16_t cutRecordSize = 0;
  uint16_t drill = 0;
  uint8_t rotateWithProfile = 0;
  std::string modelName;    // 24 (at most 23 used)
  uint16_t autoState = 0;
  std::string notes;        // 160
  uint16_t paramYZ = 0;
  double barLength = 0;
  int32_t unit = 0;  // 0 mm, 1 inch
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  uint16_t validity = 1;
  uint16_t generic = 0;
  int32_t minLength = 0, maxLength = 0;
  double placeRot = 0, placeDX = 0, placeDY = 0;
  uint8_t placeMirror = 0;
  std::array<int16_t, 4> angles{};  // angle 1 left, 1 right, 2 left, 2 right; degrees x 100
  uint16_t symmetry = 0;
  uint16_t machiningCode = 0;
  std::array<uint8_t, 11> password{};
  uint8_t preservePosition = 0;
  uint8_t ordered = 0;
  uint16_t machineIdPlus1 = 0;
  std::array<uint16_t, 4> writerVersion{};  // major, minor, build, revision

  int CutCount() const { return cutCountWord & kCutCountMask; }
  bool operator==(const LdtHeader&) const = default;
};

struct PackedVector {
  int32_t refId = 0;
  double offset = 0;
  double numerator = 0;    // parameter index when denominator is -1
  double denominator = 0;
  double dx = 0, dy = 0, dz = 0;
  uint8_t flag = 0;        // stored apart by the record holding the vector
  bool operator==(const PackedVector&) const = default;
};

struct PackedMultiVector {
  uint16_t mode = 0;
  std::array<PackedVector, 4> v{};  // start, step, end, count
  // Two whole-number values stored in place of the third vector (second flag byte & 0x82).
  bool twoValues = false;
  std::array<double, 2> values{};
  bool operator==(const PackedMultiVector&) const = default;
};

// Old (below version 40) forms.
struct OldPackedVector {
  int32_t refId = 0;
  double offset = 0, second = 0, third = 0, angle = 0;
  uint8_t flag = 0;
  bool operator==(const OldPackedVector&) const = default;
};
struct OldPackedMultiVector {
  uint16_t mode = 0;
  std::array<OldPackedVector, 4> v{};
  bool operator==(const OldPackedMultiVector&) const = default;
};
// The old anchor code in flag bits 4-5 (1, 2, 3) as the current flag bits (3, 5, 4).
uint16_t ConvertOldFlagByte(uint8_t oldFlag);

struct LdtUnit {
  int32_t id = 0;
  uint16_t type = 0;
  uint16_t flags = 0;
  std::string body;  // as many bytes as the head says
  bool operator==(const LdtUnit&) const = default;
};

// Typed bodies of the unit kinds the reader builds objects from.
struct Point3dBody { double x = 0, y = 0, z = 0; };
struct Point2dBody { double first = 0, second = 0; uint16_t firstFlags = 0, secondFlags = 0; bool hasSecond = true; };
struct RLineAbsBody { std::array<double, 4> values{}; uint8_t lineByte = 0; };
struct RLineBody {
  PackedMultiVector rep;          // current form
  OldPackedMultiVector oldRep;    // below version 40
  bool old = false;
  double angle = 0;  // radians
  uint8_t lineByte = 0;
  uint8_t kind = 0;
  std::string name;  // 40
};

std::optional<double> DecodeFloat(const LdtUnit& u);
std::optional<Point3dBody> DecodePoint3d(const LdtUnit& u);
std::optional<Point2dBody> DecodePoint2d(const LdtUnit& u);
std::optional<RLineAbsBody> DecodeRLineAbs(const LdtUnit& u);
// `version` chooses the old 200-byte or the current 264-byte body.
std::optional<RLineBody> DecodeRLine(const LdtUnit& u, int version);

LdtUnit EncodeFloat(int32_t id, uint16_t flags, double value);
LdtUnit EncodePoint3d(int32_t id, uint16_t flags, const Point3dBody& p);
LdtUnit EncodeRLineAbs(int32_t id, uint16_t flags, const RLineAbsBody& l);
LdtUnit EncodeRLine(int32_t id, uint16_t flags, const RLineBody& l);

struct DepthPass {
  double depth = 0;
  int32_t speed = 0, feed = 0, plungeFeed = 0;
  int16_t cooling = 0, frequencyFlag = 0;
  int32_t flags = 0;
  int16_t pause = 0;
  bool operator==(const DepthPass&) const = default;
};

struct ToolEntry {
  std::string name;  // 40 stored; readers use the first 20
  double value1 = 0, value2 = 0;
  int16_t index = 0;
  bool operator==(const ToolEntry&) const = default;
};

// One machining record in the current layout (the old layout is decoded into OldCut below).
struct LdtCut {
  int32_t id = 0;
  int16_t kind = 0;
  uint8_t sidePlus1 = 0;  // 0: no machining in this record
  uint8_t holeSubKind = 0;
  uint16_t paramB = 0, paramC = 0;
  uint8_t priority = 0, holeSize = 0;
  uint8_t zeroDisengage = 0, stopCode = 0, screwInterference = 0, obstruction = 0;
  std::string lavName;  // 40
  std::string label;    // 40
  double angleB = 0;
  PackedMultiVector x, y, z;
  double disengage = 0;
  uint16_t pocketing = 0;
  uint16_t cutFlagWord = 0;
  std::array<int32_t, 3> averagedProbe{};
  int16_t group = 0, order = 0;
  double lavRotation = 0;
  int16_t lavCount = 0;
  std::array<double, kLavValues> lavValues{};
  std::array<int16_t, kLavValues> lavTypes{};
  uint8_t plungeMode = 0, midPassMode = 0, finalPassMode = 0;
  int32_t speed = 0;
  double feed = 0;
  int32_t plungeFeed = 0;
  std::string lavFile;  // 64
  int16_t cooling = -1;
  int16_t direction = 0;
  uint8_t compilerRef = 0;
  double angleC = 0;
  PackedVector w, h;
  int32_t flags = 0;
  double bladeTolerance = 3;
  std::string blade1, blade2, partialHeight;  // 32 each
  uint8_t refPoint = 0;
  std::string note;  // 40
  uint8_t muted = 0, separationOrder = 0, frequencyFlag = 0, supportSide = 0;
  int16_t depthFlag = 0;
  std::array<DepthPass, kDepthPasses> passes{};
  int16_t probeGroup = 0, probeFlags = 0;
  std::array<int32_t, 3> probe{};
  int32_t tiltX = 0, tiltY = 0;
  // tool block
  bool hasTools = false;
  int16_t toolCountWord = 0;  // negative: the tool flag is set
  std::array<ToolEntry, kToolEntries> tools{};
  // extension block (version 104 and above; GUID and tag from 105)
  std::array<uint8_t, 16> guid{};
  std::string featureTag;  // 20

  // The stored count decoded: the number of tools (at most 8) and the tool flag.
  int ToolCount() const;
  bool ToolFlag() const { return toolCountWord <= 0; }
  bool operator==(const LdtCut&) const = default;
};

// The old 1024-byte machining record (versions 20 to 39), read only.
struct OldCut {
  int32_t id = 0;
  uint8_t sidePlus1 = 0;
  std::string lavFile;  // 13 chars at 7 below version 35, else 64 at 926
  std::string label;
  double angleB = 0;
  OldPackedMultiVector x, y, z;
  double disengage = 0;
  uint16_t pocketing = 0;
  uint8_t flagByte = 0;
  bool hasOwnTool = false;  // record size exactly 1024: one tool entry inside
  ToolEntry tool;
  int16_t group = 0, order = 0;
  double lavRotation = 0;
  int16_t lavCount = 0;
  std::vector<double> lavValues;
  std::array<int16_t, kLavValues> lavTypes{};  // at 866, behind the twentieth value
  uint8_t plungeMode = 0, midPassMode = 0, finalPassMode = 0;
  int32_t speed = 0;
  double feed = 0;
  int32_t plungeFeed = 0;
  int16_t cooling = -1;
  int16_t direction = 0;
  uint8_t compilerRef = 0;
  // tool block following the old record (record size above 1024)
  bool hasTools = false;
  int16_t toolCountWord = 0;
  std::array<ToolEntry, kToolEntries> tools{};
};

struct TaggedBlock {
  std::string tag;   // 4
  std::string body;
  bool operator==(const TaggedBlock&) const = default;
};

// The specific codes of the CODS block: (series, code) pairs.
std::string EncodeSpecificCodes(const std::vector<std::pair<std::string, std::string>>& codes,
                                int version);
std::vector<std::pair<std::string, std::string>> DecodeSpecificCodes(std::string_view body);

enum class ReadStatus { Ok, ShortRead, NotLdt };

// A whole file decoded into records.
struct LdtFile {
  LdtHeader header;
  std::vector<LdtUnit> units;
  std::vector<LdtCut> cuts;        // version 40 and above
  std::vector<OldCut> oldCuts;     // below version 40
  std::vector<TaggedBlock> blocks;
};

struct LdtReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::string error;
  // Why the tagged blocks from some block on could not be read (empty when all were read); the
  // records before them are intact and the status stays Ok.
  std::string blocksLost;
  LdtFile file;
};

// Header only. NotLdt for a bad signature or version.
ReadStatus DecodeHeader(std::string_view bytes, LdtHeader& header);

// ---- the pieces of the layout that the header queries read one at a time ----------------
// They read files of any version, the LDT signature being the only check.
bool HasLdtSignature(std::string_view bytes);
// The fields of the first 512 bytes (zeros past the end), whatever the version.
void DecodeHeaderFields(std::string_view bytes, LdtHeader& header);

struct UnitHead {
  int32_t id = 0;
  uint16_t type = 0, flags = 0, length = 0;
};
UnitHead DecodeUnitHead(std::string_view bytes);  // kUnitHeadSize bytes

struct TaggedHead {
  std::string tag;
  int32_t next = 0, size = 0;
};
TaggedHead DecodeTaggedHead(std::string_view bytes);  // kTaggedHeadSize bytes

// A reference-line body as a guide: its line byte, kind and name (at most 39 characters) and
// the three values of its first vector (numerator, denominator and offset; the two "old"
// values below version 40; floats below version 20). Bytes past the body read as zero.
struct GuideFields {
  uint8_t lineByte = 0, kind = 0;
  std::string name;
  double first = 0, second = 0, third = 0;
  bool unpositioned = false;  // below version 20: byte 86 has bit 6
};
GuideFields DecodeGuideFields(std::string_view body, int version);

// The number of codes a "CODS" body of `size` bytes has room for.
size_t SpecificCodeRoom(int version, size_t size);
std::string EncodeHeader(const LdtHeader& header);

// The whole file. `useHighUnitCount` adds the high word of the unit count.
LdtReadResult ReadLdtBytes(std::string_view bytes, bool useHighUnitCount = false);

// The file bytes of `file`: the header's counts, record size and tagged-block offset are taken from
// the records (cut records are written in the current layout of the header's version).
std::string WriteLdtBytes(const LdtFile& file);

// Machining records in the current layout, given the header's version and record size.
LdtCut DecodeCut(std::string_view record, int version);
std::string EncodeCut(const LdtCut& cut, int version);
OldCut DecodeOldCut(std::string_view record, int version, size_t recordSize);

PackedVector DecodePackedVector(std::string_view bytes);
PackedMultiVector DecodePackedMultiVector(std::string_view bytes, int version);
std::string EncodePackedVector(const PackedVector& v);
std::string EncodePackedMultiVector(const PackedMultiVector& m);
OldPackedMultiVector DecodeOldPackedMultiVector(std::string_view bytes);

// Feed encodings of the machining record.
constexpr int32_t kFeedMmPerMinBit = 0x40000000;
double EncodeFeedMmPerMin(int mmPerMin);
double EncodeFeedPerRevolution(double hundredthsPerRev);
double EncodeFeedPercent(int percent);

}  // namespace ldt
