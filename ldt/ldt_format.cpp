/*
 * Translates LDT piece files between raw bytes and structs, field by field at fixed offsets.
 * ReadLdtBytes decodes the header, then walks the units, machining records and tagged blocks in
 * file order, since the header's counts and version decide how the rest is read. Versions below 40
 * have their own machining and line layouts, which are decoded but not written. WriteLdtBytes goes
 * the other way and recomputes the counts and offsets from the contents. Both directions repeat
 * the same offsets, so a layout change must be made in the decoder and the encoder alike.
 */
#include "ldt/ldt_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/binary.h"

namespace ldt {
namespace {

using platform::BinaryWriter;

// Random access to the little-endian fields of one fixed-size block, read in place: a field that
// does not lie wholly inside the block reads as zero (a text as empty).
class In {
 public:
  explicit In(std::string_view bytes) : bytes_(bytes) {}

  // A position in the block together with the number of bytes left after it. It points into the
  // viewed bytes and must not outlive them.
  class Field {
   public:
    Field(const char* at, size_t left) : at_(reinterpret_cast<const unsigned char*>(at)), left_(left) {}
    uint8_t U8() const { return static_cast<uint8_t>(Get(1)); }
    uint16_t U16() const { return static_cast<uint16_t>(Get(2)); }
    int16_t I16() const { return static_cast<int16_t>(U16()); }
    uint32_t U32() const { return static_cast<uint32_t>(Get(4)); }
    int32_t I32() const { return static_cast<int32_t>(U32()); }
    float F32() const {
      const uint32_t bits = U32();
      float v;
      // memcpy moves the bit pattern into the float without breaking the aliasing rules that a
      // pointer cast would.
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    double F64() const {
      const uint64_t bits = Get(8);
      double v;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    // On a short block the whole target is zeroed rather than partly filled, so the caller never
    // sees leftover memory.
    bool Bytes(void* out, size_t n) const {
      if (n > left_) {
        std::memset(out, 0, n);
        return false;
      }
      if (n > 0) std::memcpy(out, at_, n);
      return true;
    }

   private:
    uint64_t Get(size_t n) const {
      if (n > left_) return 0;
      uint64_t v = 0;
      // Builds the number from the last byte down, so the result does not depend on the host's
      // byte order or on alignment: bytes 34 12 give 0x12, then 0x1234.
      for (size_t i = n; i-- > 0;) v = (v << 8) | at_[i];
      return v;
    }
    const unsigned char* at_;
    size_t left_;
  };

  Field at(size_t offset) const {
    // An offset past the end gives a field with nothing left, which then reads as zero. Testing
    // the offset first keeps the subtraction from wrapping.
    return offset <= bytes_.size() ? Field(bytes_.data() + offset, bytes_.size() - offset) : Field(bytes_.data(), 0);
  }
  // The whole width must fit in the block, even if the text would end earlier. The text stops at
  // the first zero byte, or fills the width when there is none.
  std::string Text(size_t offset, size_t width) const {
    if (width == 0 || offset > bytes_.size() || width > bytes_.size() - offset) return {};
    const std::string_view field = bytes_.substr(offset, width);
    return std::string(field.substr(0, field.find('\0')));
  }

 private:
  std::string_view bytes_;
};

// A block of fixed size that starts as zeros and is then overwritten at chosen offsets. Gaps
// between fields therefore come out as zero, and fields may be written in any order.
class Out {
 public:
  explicit Out(size_t size) : size_(size) { w_.Zeros(size); }
  BinaryWriter& at(size_t offset) {
    w_.Seek(offset);
    return w_;
  }
  // Cuts off whatever was written beyond the block's size, so the records that follow keep their
  // places.
  std::string Bytes() const { return w_.Data().substr(0, size_); }

 private:
  BinaryWriter w_;
  size_t size_;
};

constexpr char kSignature[4] = {'L', 'D', 'T', 0x1A};

// The 40 bytes between the name and the first value are not read, and WriteTool leaves them zero.
void ReadTool(In& in, size_t at, ToolEntry& t) {
  t.name = in.Text(at, 40);
  t.value1 = in.at(at + 80).F64();
  t.value2 = in.at(at + 88).F64();
  t.index = in.at(at + 96).I16();
}

void WriteTool(Out& out, size_t at, const ToolEntry& t) {
  out.at(at).FixedText(t.name, 40);
  out.at(at + 80).F64(t.value1);
  out.at(at + 88).F64(t.value2);
  out.at(at + 96).I16(t.index);
}

// Decodes every slot of the table whatever the count word says; LdtCut::ToolCount() tells how many
// are in use. The entries start right after the two-byte count.
void ReadToolBlock(std::string_view block, int16_t& countWord, std::array<ToolEntry, kToolEntries>& tools) {
  In in(block);
  countWord = in.at(0).I16();
  for (size_t i = 0; i < kToolEntries; ++i) ReadTool(in, 2 + i * kToolEntrySize, tools[i]);
}

}  // namespace

// Bits 4 and 5 of the old byte form a number from 0 to 3 that becomes a single bit of its own, and
// old bit 3 is dropped. For 0x31 the mask keeps 0x01, the number is 3, bit 4 is set and the result
// is 0x11.
uint16_t ConvertOldFlagByte(uint8_t oldFlag) {
  uint16_t out = oldFlag & 0xC7;  // bits 0-2 and 6-7 kept
  switch ((oldFlag >> 4) & 3) {
    case 1: out |= 1u << 3; break;
    case 2: out |= 1u << 5; break;
    case 3: out |= 1u << 4; break;
    default: break;
  }
  return out;
}

// ---- header --------------------------------------------------------------------------------

bool HasLdtSignature(std::string_view bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kSignature, 4) == 0;
}

// Signature and version are tested as soon as enough bytes are there, before the full length. A
// short foreign file is thus reported as NotLdt, and ShortRead means that nothing seen so far
// speaks against an LDT file. `h` is filled only on Ok.
ReadStatus DecodeHeader(std::string_view bytes, LdtHeader& h) {
  if (bytes.size() >= 4 && !HasLdtSignature(bytes)) return ReadStatus::NotLdt;
  if (bytes.size() >= 6 && (static_cast<uint8_t>(bytes[5]) < kMinVersion ||
                            static_cast<uint8_t>(bytes[5]) > kMaxVersion))
    return ReadStatus::NotLdt;
  if (bytes.size() < kHeaderSize) return ReadStatus::ShortRead;
  DecodeHeaderFields(bytes, h);
  return ReadStatus::Ok;
}

// Decodes without checking signature, version or length. Input that is too short is padded with
// zeros first, so missing fields read as zero or empty, and a text cut off by the end keeps the
// part that is there.
void DecodeHeaderFields(std::string_view bytes, LdtHeader& h) {
  std::string header(bytes.substr(0, kHeaderSize));
  header.resize(kHeaderSize, '\0');
  In in(header);
  h.formatByte = in.at(4).U8();
  h.version = in.at(5).U8();
  h.taggedOffset = in.at(6).I32();
  h.description = in.Text(10, 40);
  h.series = in.Text(50, 20);
  h.code = in.Text(70, 20);
  h.unitCountLow = in.at(90).U16();
  h.unitCountHigh = in.at(92).U16();
  h.cutCountWord = in.at(94).U16();
  h.cutRecordSize = in.at(96).U16();
  h.drill = in.at(98).U16();
  h.rotateWithProfile = in.at(100).U8();
  h.modelName = in.Text(102, 24);
  h.autoState = in.at(126).U16();
  h.notes = in.Text(130, 160);
  h.paramYZ = in.at(330).U16();
  h.barLength = in.at(332).F64();
  h.unit = in.at(340).I32();
  h.minX = in.at(344).F64();
  h.minY = in.at(352).F64();
  h.maxX = in.at(360).F64();
  h.maxY = in.at(368).F64();
  h.validity = in.at(376).U16();
  h.generic = in.at(378).U16();
  h.minLength = in.at(380).I32();
  h.maxLength = in.at(384).I32();
  h.placeRot = in.at(388).F64();
  h.placeDX = in.at(396).F64();
  h.placeDY = in.at(404).F64();
  h.placeMirror = in.at(412).U8();
  for (int i = 0; i < 4; ++i) h.angles[i] = in.at(414 + 2 * i).I16();
  h.symmetry = in.at(422).U16();
  h.machiningCode = in.at(424).U16();
  in.at(426).Bytes(h.password.data(), h.password.size());
  h.preservePosition = in.at(437).U8();
  h.ordered = in.at(438).U8();
  h.machineIdPlus1 = in.at(440).U16();
  for (int i = 0; i < 4; ++i) h.writerVersion[i] = in.at(442 + 2 * i).U16();
}

// Missing bytes read as zero, so a caller must check the length itself to tell a truncated head
// from an empty one.
UnitHead DecodeUnitHead(std::string_view bytes) {
  In in(bytes.substr(0, kUnitHeadSize));
  UnitHead u;
  u.id = in.at(0).I32();
  u.type = in.at(4).U16();
  u.flags = in.at(6).U16();
  u.length = in.at(8).U16();
  return u;
}

TaggedHead DecodeTaggedHead(std::string_view bytes) {
  In in(bytes.substr(0, kTaggedHeadSize));
  TaggedHead t;
  t.tag = in.Text(0, 4);
  t.next = in.at(4).I32();
  t.size = in.at(8).I32();
  return t;
}

// Picks out the few fields of a guide line that are needed, from a body that may be shorter than
// its layout. The numbers come from a zero-padded copy, while the name is taken from the original
// body.
GuideFields DecodeGuideFields(std::string_view body, int version) {
  GuideFields g;
  // The text stops at the body's end; the fixed fields read zeros past it.
  auto text = [&](size_t at) {
    // Text() wants its whole width inside the block, so the width shrinks to what is left. With
    // 230 bytes and a name at 224, the width is 6 instead of 39.
    return at < body.size() ? In(body.substr(at)).Text(0, std::min<size_t>(39, body.size() - at)) : "";
  };
  std::string padded(body);
  // 264 bytes satisfy the minimum of both layouts in DecodeRLine. Together with the type set
  // below, this guarantees that the optional dereferenced there holds a value.
  padded.resize(std::max<size_t>(padded.size(), 264), '\0');
  In in(padded);
  if (version < 20) {
    g.third = in.at(10).F32(), g.first = in.at(14).F32(), g.second = in.at(18).F32();
    g.unpositioned = (in.at(86).U8() & 0x40) != 0;
    g.lineByte = in.at(94).U8(), g.kind = in.at(95).U8(), g.name = text(96);
    return g;
  }
  LdtUnit u;
  u.type = kTypeRLine;
  u.body = padded;
  const RLineBody l = *DecodeRLine(u, version);
  g.lineByte = l.lineByte, g.kind = l.kind;
  g.name = text(l.old ? 168 : 224);
  if (l.old) {
    // Which number is first, second and third differs by layout. The old one keeps them in
    // `second`, `third` and `offset`, the new one in `numerator`, `denominator` and `offset`, and
    // `offset` becomes the third in both.
    g.first = l.oldRep.v[0].second, g.second = l.oldRep.v[0].third, g.third = l.oldRep.v[0].offset;
  } else {
    g.first = l.rep.v[0].numerator, g.second = l.rep.v[0].denominator, g.third = l.rep.v[0].offset;
  }
  return g;
}

// Mirrors DecodeHeaderFields offset by offset. Bytes that no field covers, such as 290 to 329, are
// written as zero and not carried over from a file read earlier.
std::string EncodeHeader(const LdtHeader& h) {
  Out out(kHeaderSize);
  out.at(0).Bytes(kSignature, 4);
  out.at(4).U8(h.formatByte);
  out.at(5).U8(h.version);
  out.at(6).I32(h.taggedOffset);
  out.at(10).FixedText(h.description, 40);
  out.at(50).FixedText(h.series, 20);
  out.at(70).FixedText(h.code, 20);
  out.at(90).U16(h.unitCountLow);
  out.at(92).U16(h.unitCountHigh);
  // Only the bits that belong to the count are written.
  out.at(94).U16(h.cutCountWord & kCutCountMask);
  out.at(96).U16(h.cutRecordSize);
  out.at(98).U16(h.drill);
  out.at(100).U8(h.rotateWithProfile);
  // Cut to 23 characters so that the 24-byte field keeps a terminating zero.
  out.at(102).FixedText(h.modelName.substr(0, 23), 24);
  out.at(126).U16(h.autoState);
  out.at(130).FixedText(h.notes, 160);
  out.at(330).U16(h.paramYZ);
  out.at(332).F64(h.barLength);
  out.at(340).I32(h.unit);
  out.at(344).F64(h.minX);
  out.at(352).F64(h.minY);
  out.at(360).F64(h.maxX);
  out.at(368).F64(h.maxY);
  out.at(376).U16(h.validity);
  out.at(378).U16(h.generic);
  out.at(380).I32(h.minLength);
  out.at(384).I32(h.maxLength);
  out.at(388).F64(h.placeRot);
  out.at(396).F64(h.placeDX);
  out.at(404).F64(h.placeDY);
  out.at(412).U8(h.placeMirror);
  for (int i = 0; i < 4; ++i) out.at(414 + 2 * i).I16(h.angles[i]);
  out.at(422).U16(h.symmetry);
  out.at(424).U16(h.machiningCode);
  out.at(426).Bytes(h.password.data(), h.password.size());
  out.at(437).U8(h.preservePosition);
  out.at(438).U8(h.ordered);
  out.at(440).U16(h.machineIdPlus1);
  for (int i = 0; i < 4; ++i) out.at(442 + 2 * i).U16(h.writerVersion[i]);
  return out.Bytes();
}

// ---- packed vectors ------------------------------------------------------------------------

PackedVector DecodePackedVector(std::string_view bytes) {
  // One vector takes 52 bytes, a 32-bit id and six doubles. Its flag is not among them: it is
  // stored by the enclosing structure, so `flag` is still at its default here and the caller has
  // to set it.
  In in(bytes);
  PackedVector v;
  v.refId = in.at(0).I32();
  v.offset = in.at(4).F64();
  v.numerator = in.at(12).F64();
  v.denominator = in.at(20).F64();
  v.dx = in.at(28).F64();
  v.dy = in.at(36).F64();
  v.dz = in.at(44).F64();
  return v;
}

std::string EncodePackedVector(const PackedVector& v) {
  Out out(kPackedVectorSize);
  out.at(0).I32(v.refId);
  out.at(4).F64(v.offset);
  out.at(12).F64(v.numerator);
  out.at(20).F64(v.denominator);
  out.at(28).F64(v.dx);
  out.at(36).F64(v.dy);
  out.at(44).F64(v.dz);
  return out.Bytes();
}

// Four vectors of 52 bytes follow the two-byte mode, and their flags stand together at 210 to 213.
// `bytes` must reach at least offset 158, because substr throws when it starts past the end; the
// callers here pass full-size pieces.
PackedMultiVector DecodePackedMultiVector(std::string_view bytes, int version) {
  In in(bytes);
  PackedMultiVector m;
  m.mode = in.at(0).U16();
  const size_t offsets[4] = {2, 54, 106, 158};
  // The flags come first because the flag of the second vector decides how the third slot is read.
  for (int i = 0; i < 4; ++i) m.v[i].flag = in.at(210 + i).U8();
  for (int i = 0; i < 4; ++i) {
    // From version 36 on, either bit of 0x82 in the second vector's flag means that the third slot
    // holds two plain doubles instead of a vector. They stand at 110 and 118, which is 4 and 12
    // bytes into the slot that begins at 106.
    if (i == 2 && version >= 36 && (m.v[1].flag & 0x82)) {
      m.twoValues = true;
      m.values[0] = in.at(110).F64();
      m.values[1] = in.at(118).F64();
      continue;
    }
    const uint8_t flag = m.v[i].flag;
    m.v[i] = DecodePackedVector(bytes.substr(offsets[i], kPackedVectorSize));
    // The assignment above replaced the whole vector, flag included, so the saved flag is put
    // back.
    m.v[i].flag = flag;
  }
  return m;
}

std::string EncodePackedMultiVector(const PackedMultiVector& m) {
  Out out(kPackedMultiVectorSize);
  out.at(0).U16(m.mode);
  const size_t offsets[4] = {2, 54, 106, 158};
  // The flag alone decides here, not `twoValues` in the struct. Code that fills in the two values
  // must also set one of these bits, or the third vector is written in their place.
  const bool twoValues = (m.v[1].flag & 0x82) != 0;
  for (int i = 0; i < 4; ++i) {
    if (i == 2 && twoValues) {
      out.at(110).F64(m.values[0]);
      out.at(118).F64(m.values[1]);
      continue;
    }
    out.at(offsets[i]).Bytes(EncodePackedVector(m.v[i]));
  }
  // The third flag is written as zero when its slot holds the two values, since there is no vector
  // for it to describe.
  for (int i = 0; i < 4; ++i) out.at(210 + i).U8(i == 2 && twoValues ? 0 : m.v[i].flag);
  return out.Bytes();
}

OldPackedMultiVector DecodeOldPackedMultiVector(std::string_view bytes) {
  In in(bytes);
  OldPackedMultiVector m;
  m.mode = in.at(0).U16();
  for (int i = 0; i < 4; ++i) {
    // The vectors begin at 10, so bytes 2 to 9 are skipped. Four vectors of 36 bytes end at 154,
    // where their flags follow.
    const size_t at = 10 + i * kOldPackedVectorSize;
    auto& v = m.v[i];
    v.refId = in.at(at).I32();
    v.offset = in.at(at + 4).F64();
    v.second = in.at(at + 12).F64();
    v.third = in.at(at + 20).F64();
    v.angle = in.at(at + 28).F64();
    v.flag = in.at(154 + i).U8();
  }
  return m;
}

// ---- units ---------------------------------------------------------------------------------

std::optional<double> DecodeFloat(const LdtUnit& u) {
  // The unit decoders here share one rule: a wrong type or a body that is too short gives nullopt,
  // while extra bytes at the end are accepted and ignored.
  if (u.type != kTypeFloat || u.body.size() < 8) return std::nullopt;
  return In(u.body).at(0).F64();
}

std::optional<Point3dBody> DecodePoint3d(const LdtUnit& u) {
  if (u.type != kTypePoint3d || u.body.size() < 24) return std::nullopt;
  In in(u.body);
  return Point3dBody{in.at(0).F64(), in.at(8).F64(), in.at(16).F64()};
}

// Tells two layouts apart by length alone. With 20 bytes or more there are two doubles and then
// the flags; with 12 to 19 the flags come straight after a single double, at 8 and 10. The longer
// form has to be tested first, because it also meets the shorter minimum.
std::optional<Point2dBody> DecodePoint2d(const LdtUnit& u) {
  if (u.type != kTypePoint2d) return std::nullopt;
  In in(u.body);
  Point2dBody p;
  if (u.body.size() >= 20) {
    p.first = in.at(0).F64();
    p.second = in.at(8).F64();
    p.firstFlags = in.at(16).U16();
    p.secondFlags = in.at(18).U16();
  } else if (u.body.size() >= 12) {
    p.first = in.at(0).F64();
    p.firstFlags = in.at(8).U16();
    p.secondFlags = in.at(10).U16();
    p.hasSecond = false;  // no second coordinate stored: it reads as 0
  } else {
    return std::nullopt;
  }
  return p;
}

std::optional<RLineAbsBody> DecodeRLineAbs(const LdtUnit& u) {
  if (u.type != kTypeRLineAbs || u.body.size() < 42) return std::nullopt;
  In in(u.body);
  RLineAbsBody l;
  // The four values end at 32; bytes 32 to 39 are not read, and EncodeRLineAbs writes them as
  // zero.
  for (int i = 0; i < 4; ++i) l.values[i] = in.at(8 * i).F64();
  l.lineByte = in.at(40).U8();
  return l;
}

std::optional<RLineBody> DecodeRLine(const LdtUnit& u, int version) {
  if (u.type != kTypeRLine) return std::nullopt;
  RLineBody l;
  In in(u.body);
  // Below version 40 the old layout needs 200 bytes, with the 32-byte name at 168. Later versions
  // need 264, with the 40-byte name at 224. Only one of `oldRep` and `rep` is filled, and `old`
  // tells which.
  if (version < 40) {
    if (u.body.size() < 200) return std::nullopt;
    l.old = true;
    l.oldRep = DecodeOldPackedMultiVector(std::string_view(u.body).substr(0, kOldPackedMultiVectorSize));
    l.angle = in.at(158).F64();
    l.lineByte = in.at(166).U8();
    l.kind = in.at(167).U8();
    l.name = in.Text(168, 32);
    return l;
  }
  if (u.body.size() < 264) return std::nullopt;
  l.rep = DecodePackedMultiVector(std::string_view(u.body).substr(0, kPackedMultiVectorSize), version);
  l.angle = in.at(214).F64();
  l.lineByte = in.at(222).U8();
  l.kind = in.at(223).U8();
  l.name = in.Text(224, 40);
  return l;
}

LdtUnit EncodeFloat(int32_t id, uint16_t flags, double value) {
  Out out(8);
  out.at(0).F64(value);
  return LdtUnit{id, kTypeFloat, flags, out.Bytes()};
}

LdtUnit EncodePoint3d(int32_t id, uint16_t flags, const Point3dBody& p) {
  Out out(24);
  out.at(0).F64(p.x);
  out.at(8).F64(p.y);
  out.at(16).F64(p.z);
  return LdtUnit{id, kTypePoint3d, flags, out.Bytes()};
}

LdtUnit EncodeRLineAbs(int32_t id, uint16_t flags, const RLineAbsBody& l) {
  Out out(42);
  for (int i = 0; i < 4; ++i) out.at(8 * i).F64(l.values[i]);
  out.at(40).U8(l.lineByte);
  return LdtUnit{id, kTypeRLineAbs, flags, out.Bytes()};
}

// Writes the newer layout and takes the vectors from `rep`; `oldRep` is not looked at.
LdtUnit EncodeRLine(int32_t id, uint16_t flags, const RLineBody& l) {
  Out out(264);
  out.at(0).Bytes(EncodePackedMultiVector(l.rep));
  out.at(214).F64(l.angle);
  out.at(222).U8(l.lineByte);
  out.at(223).U8(l.kind);
  out.at(224).FixedText(l.name, 40);
  return LdtUnit{id, kTypeRLine, flags, out.Bytes()};
}

// ---- machining records ---------------------------------------------------------------------

int LdtCut::ToolCount() const {
  // The count word may be negative, and its size is what counts. The negation is done in int, so
  // even -32768 does not overflow before the limit to the table size is applied.
  const int n = toolCountWord < 0 ? -toolCountWord : toolCountWord;
  return n > static_cast<int>(kToolEntries) ? static_cast<int>(kToolEntries) : n;
}

// Decodes a machining record of version 40 or later. The main part is copied and padded with zeros
// to its full size, so the fixed offsets and the substr calls below stay in range. The tool block
// and the trailing GUID part are read only when the record is long enough to hold them.
LdtCut DecodeCut(std::string_view record, int version) {
  std::string main(record.substr(0, kCutMainSize));
  main.resize(kCutMainSize, '\0');
  In in(main);
  LdtCut c;
  c.id = in.at(0).I32();
  c.kind = in.at(4).I16();
  c.sidePlus1 = in.at(6).U8();
  c.holeSubKind = in.at(7).U8();
  c.paramB = in.at(8).U16();
  c.paramC = in.at(10).U16();
  c.priority = in.at(12).U8();
  c.holeSize = in.at(13).U8();
  c.zeroDisengage = in.at(16).U8();
  c.stopCode = in.at(17).U8();
  c.screwInterference = in.at(18).U8();
  c.obstruction = in.at(19).U8();
  c.lavName = in.Text(20, 40);
  c.label = in.Text(60, 40);
  c.angleB = in.at(100).F64();
  const std::string_view m(main);
  c.x = DecodePackedMultiVector(m.substr(108, kPackedMultiVectorSize), version);
  c.y = DecodePackedMultiVector(m.substr(322, kPackedMultiVectorSize), version);
  c.z = DecodePackedMultiVector(m.substr(536, kPackedMultiVectorSize), version);
  c.disengage = in.at(750).F64();
  c.pocketing = in.at(758).U16();
  c.cutFlagWord = in.at(760).U16();
  for (int i = 0; i < 3; ++i) c.averagedProbe[i] = in.at(848 + 4 * i).I32();
  c.group = in.at(860).I16();
  c.order = in.at(862).I16();
  c.lavRotation = in.at(864).F64();
  c.lavCount = in.at(872).I16();
  // All value and type slots are read, whatever lavCount says, so the ones beyond the count keep
  // their bytes when the record is written again.
  for (size_t i = 0; i < kLavValues; ++i) c.lavValues[i] = in.at(874 + 8 * i).F64();
  for (size_t i = 0; i < kLavValues; ++i) c.lavTypes[i] = in.at(1034 + 2 * i).I16();
  c.plungeMode = in.at(1074).U8();
  c.midPassMode = in.at(1075).U8();
  c.finalPassMode = in.at(1076).U8();
  c.speed = in.at(1078).I32();
  c.feed = in.at(1082).F64();
  c.plungeFeed = in.at(1090).I32();
  c.lavFile = in.Text(1094, 64);
  c.cooling = in.at(1158).I16();
  c.direction = in.at(1160).I16();
  c.compilerRef = in.at(1162).U8();
  c.angleC = in.at(1164).F64();
  c.w = DecodePackedVector(m.substr(1172, kPackedVectorSize));
  c.h = DecodePackedVector(m.substr(1224, kPackedVectorSize));
  // These must come after the two vectors are decoded, because the assignments above reset the
  // flags.
  c.w.flag = in.at(1276).U8();
  c.h.flag = in.at(1277).U8();
  c.flags = in.at(1278).I32();
  c.bladeTolerance = in.at(1282).F64();
  c.blade1 = in.Text(1290, 32);
  c.blade2 = in.Text(1322, 32);
  c.partialHeight = in.Text(1354, 32);
  c.refPoint = in.at(1387).U8();
  c.note = in.Text(1388, 40);
  c.muted = in.at(1428).U8();
  c.separationOrder = in.at(1429).U8();
  c.frequencyFlag = in.at(1430).U8();
  c.supportSide = in.at(1431).U8();
  c.depthFlag = in.at(1432).I16();
  // The depth passes count only when this flag is set. Otherwise they keep their defaults,
  // whatever bytes stand there.
  if (c.depthFlag != 0) {
    for (size_t i = 0; i < kDepthPasses; ++i) {
      const size_t at = 1434 + i * kDepthPassSize;
      auto& p = c.passes[i];
      p.depth = in.at(at).F64();
      p.speed = in.at(at + 8).I32();
      p.feed = in.at(at + 12).I32();
      p.plungeFeed = in.at(at + 16).I32();
      p.cooling = in.at(at + 20).I16();
      p.frequencyFlag = in.at(at + 22).I16();
      p.flags = in.at(at + 24).I32();
      p.pause = in.at(at + 28).I16();
    }
  }
  c.probeGroup = in.at(1922).I16();
  c.probeFlags = in.at(1924).I16();
  for (int i = 0; i < 3; ++i) c.probe[i] = in.at(1926 + 4 * i).I32();
  c.tiltX = in.at(1938).I32();
  c.tiltY = in.at(1942).I32();

  // A record that ends before the tool block is still accepted. hasTools tells a missing block
  // from one whose entries are empty.
  if (record.size() >= kCutMainSize + kCutToolsSize) {
    c.hasTools = true;
    ReadToolBlock(record.substr(kCutMainSize, kCutToolsSize), c.toolCountWord, c.tools);
  }
  // Version 104 records already have the longer size, but the GUID and feature tag are taken from
  // version 105 on.
  if (version >= 105 && record.size() >= kRecordSize104) {
    In ext(record.substr(kRecordSize103, kCutExtraSize));
    ext.at(0).Bytes(c.guid.data(), c.guid.size());
    c.featureTag = ext.Text(16, 20);
  }
  return c;
}

// Mirrors DecodeCut. The size depends on the version alone, and WriteLdtBytes puts the same size
// in the header, so the two choices must agree. The tool block is written in every case, without
// looking at hasTools.
std::string EncodeCut(const LdtCut& c, int version) {
  const size_t size = version >= 104 ? kRecordSize104 : kRecordSize103;
  Out out(size);
  out.at(0).I32(c.id);
  out.at(4).I16(c.kind);
  out.at(6).U8(c.sidePlus1);
  out.at(7).U8(c.holeSubKind);
  out.at(8).U16(c.paramB);
  out.at(10).U16(c.paramC);
  out.at(12).U8(c.priority);
  out.at(13).U8(c.holeSize);
  out.at(16).U8(c.zeroDisengage);
  out.at(17).U8(c.stopCode);
  out.at(18).U8(c.screwInterference);
  out.at(19).U8(c.obstruction);
  out.at(20).FixedText(c.lavName, 40);
  out.at(60).FixedText(c.label, 40);
  out.at(100).F64(c.angleB);
  out.at(108).Bytes(EncodePackedMultiVector(c.x));
  out.at(322).Bytes(EncodePackedMultiVector(c.y));
  out.at(536).Bytes(EncodePackedMultiVector(c.z));
  out.at(750).F64(c.disengage);
  out.at(758).U16(c.pocketing);
  out.at(760).U16(c.cutFlagWord);
  for (int i = 0; i < 3; ++i) out.at(848 + 4 * i).I32(c.averagedProbe[i]);
  out.at(860).I16(c.group);
  out.at(862).I16(c.order);
  out.at(864).F64(c.lavRotation);
  out.at(872).I16(c.lavCount);
  for (size_t i = 0; i < kLavValues; ++i) out.at(874 + 8 * i).F64(c.lavValues[i]);
  for (size_t i = 0; i < kLavValues; ++i) out.at(1034 + 2 * i).I16(c.lavTypes[i]);
  out.at(1074).U8(c.plungeMode);
  out.at(1075).U8(c.midPassMode);
  out.at(1076).U8(c.finalPassMode);
  out.at(1078).I32(c.speed);
  out.at(1082).F64(c.feed);
  out.at(1090).I32(c.plungeFeed);
  out.at(1094).FixedText(c.lavFile, 64);
  out.at(1158).I16(c.cooling);
  out.at(1160).I16(c.direction);
  out.at(1162).U8(c.compilerRef);
  out.at(1164).F64(c.angleC);
  out.at(1172).Bytes(EncodePackedVector(c.w));
  out.at(1224).Bytes(EncodePackedVector(c.h));
  out.at(1276).U8(c.w.flag);
  out.at(1277).U8(c.h.flag);
  out.at(1278).I32(c.flags);
  out.at(1282).F64(c.bladeTolerance);
  out.at(1290).FixedText(c.blade1, 32);
  out.at(1322).FixedText(c.blade2, 32);
  out.at(1354).FixedText(c.partialHeight, 32);
  out.at(1387).U8(c.refPoint);
  // the note keeps its terminating zero
  out.at(1388).FixedText(c.note.substr(0, 39), 40);
  out.at(1428).U8(c.muted);
  out.at(1429).U8(c.separationOrder);
  out.at(1430).U8(c.frequencyFlag);
  out.at(1431).U8(c.supportSide);
  out.at(1432).I16(c.depthFlag);
  // With the flag at zero the passes are not written and their bytes stay zero, which matches what
  // DecodeCut reads.
  if (c.depthFlag != 0) {
    for (size_t i = 0; i < kDepthPasses; ++i) {
      const size_t at = 1434 + i * kDepthPassSize;
      const auto& p = c.passes[i];
      out.at(at).F64(p.depth);
      out.at(at + 8).I32(p.speed);
      out.at(at + 12).I32(p.feed);
      out.at(at + 16).I32(p.plungeFeed);
      out.at(at + 20).I16(p.cooling);
      out.at(at + 22).I16(p.frequencyFlag);
      out.at(at + 24).I32(p.flags);
      out.at(at + 28).I16(p.pause);
    }
  }
  out.at(1922).I16(c.probeGroup);
  out.at(1924).I16(c.probeFlags);
  for (int i = 0; i < 3; ++i) out.at(1926 + 4 * i).I32(c.probe[i]);
  out.at(1938).I32(c.tiltX);
  out.at(1942).I32(c.tiltY);
  // tool block
  out.at(kCutMainSize).I16(c.toolCountWord);
  for (size_t i = 0; i < kToolEntries; ++i) WriteTool(out, kCutMainSize + 2 + i * kToolEntrySize, c.tools[i]);
  // For version 104 this trailing part exists in the record but stays zero.
  if (version >= 105) {
    out.at(kRecordSize103).Bytes(c.guid.data(), c.guid.size());
    out.at(kRecordSize103 + 16).FixedText(c.featureTag, 20);
  }
  return out.Bytes();
}

// Decodes a machining record of a version below 40. The layout grew with the versions, so a field
// younger than the file keeps its default instead of being read from bytes that meant something
// else. `recordSize` is the size given in the header, and it decides where the tools are.
OldCut DecodeOldCut(std::string_view record, int version, size_t recordSize) {
  std::string main(record.substr(0, kOldCutSize));
  main.resize(kOldCutSize, '\0');
  In in(main);
  const std::string_view m(main);
  OldCut c;
  c.id = in.at(0).I32();
  c.sidePlus1 = version >= 30 ? in.at(6).U8() : 1;  // working side 0 when not stored
  // Before version 35 the name is a 13-byte text at 7; from 35 on it is a 64-byte text at 926,
  // read further down.
  if (version < 35) c.lavFile = in.Text(7, 13);
  c.label = in.Text(60, 40);
  c.angleB = in.at(100).F64();
  c.x = DecodeOldPackedMultiVector(m.substr(108, kOldPackedMultiVectorSize));
  c.y = DecodeOldPackedMultiVector(m.substr(266, kOldPackedMultiVectorSize));
  c.z = DecodeOldPackedMultiVector(m.substr(424, kOldPackedMultiVectorSize));
  c.disengage = in.at(582).F64();
  c.pocketing = in.at(590).U16();
  c.flagByte = in.at(592).U8();
  // A record of exactly the basic size carries one tool inside itself. A longer one has a tool
  // block after the basic part instead, read at the end.
  if (recordSize == kOldCutSize) {
    c.hasOwnTool = true;
    c.tool.name = in.Text(594, 40);
    c.tool.value1 = in.at(674).F64();
    c.tool.value2 = in.at(682).F64();
    c.tool.index = in.at(690).I16();
  }
  c.group = in.at(692).I16();
  c.order = in.at(694).I16();
  c.lavRotation = in.at(696).F64();
  c.lavCount = in.at(704).I16();
  // the values run from 706 up to the pass modes at 906: 25 doubles at most
  const int maxValues = (906 - 706) / 8;
  // Limits the stored count to what fits: 30 becomes 25 and -1 becomes 0, so the loop stays in
  // front of the pass modes.
  const int n = c.lavCount < 0 ? 0 : (c.lavCount > maxValues ? maxValues : c.lavCount);
  for (int i = 0; i < n; ++i) c.lavValues.push_back(in.at(706 + 8 * i).F64());
  for (size_t i = 0; i < kLavValues; ++i) c.lavTypes[i] = in.at(866 + 2 * i).I16();
  c.plungeMode = in.at(906).U8();
  c.midPassMode = in.at(907).U8();
  c.finalPassMode = in.at(908).U8();
  // Speed and feeds are taken from version 25 on, the longer file name from 35, cooling and
  // direction from 36.
  if (version >= 25) {
    c.speed = in.at(910).I32();
    c.feed = in.at(914).F64();
    c.plungeFeed = in.at(922).I32();
  }
  if (version >= 35) c.lavFile = in.Text(926, 64);
  if (version >= 36) {
    c.cooling = in.at(990).I16();
    c.direction = in.at(992).I16();
    c.compilerRef = in.at(994).U8();
  }
  if (recordSize > kOldCutSize && record.size() >= kOldCutSize + kCutToolsSize) {
    c.hasTools = true;
    ReadToolBlock(record.substr(kOldCutSize, kCutToolsSize), c.toolCountWord, c.tools);
  }
  return c;
}

// ---- specific codes ------------------------------------------------------------------------

namespace {
// Bytes set aside for each code. Before version 105 a line is at most 8 + 1 + 8 + 1 = 18
// characters, which fits in 20.
size_t SpecificCodeSize(int version) { return version >= 105 ? 40 : 20; }
}  // namespace

// How many codes a block of `size` bytes has room for, rounded down: 100 bytes hold 5 codes at
// version 104 and 2 at version 105.
size_t SpecificCodeRoom(int version, size_t size) { return size / SpecificCodeSize(version); }

std::string EncodeSpecificCodes(const std::vector<std::pair<std::string, std::string>>& codes,
                                int version) {
  // The lines are packed one after another, and the zero padding comes once, after the last. A
  // single "IPE" with "200" at version 50 gives the 8 characters of "IPE 200" and its line feed,
  // then 12 zeros.
  const size_t per = SpecificCodeSize(version);
  std::string text;
  for (const auto& [series, code] : codes) {
    if (version >= 105) text += series + " " + code + "\n";
    else text += series.substr(0, 8) + " " + code.substr(0, 8) + "\n";
  }
  const size_t size = per * codes.size();
  text.resize(size, '\0');
  return text;
}

// Needs no version, because the text is split at blanks and line ends and the words are paired in
// order. Reading stops at the first zero byte, where the padding begins.
std::vector<std::pair<std::string, std::string>> DecodeSpecificCodes(std::string_view body) {
  const size_t z = body.find('\0');
  if (z != std::string_view::npos) body = body.substr(0, z);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && (body[i] == ' ' || body[i] == '\n' || body[i] == '\r')) ++i;
    size_t j = i;
    while (j < body.size() && body[j] != ' ' && body[j] != '\n' && body[j] != '\r') ++j;
    // Separators at the end of the body leave an empty word, which is not kept.
    if (j > i) words.emplace_back(body.substr(i, j - i));
    i = j;
  }
  std::vector<std::pair<std::string, std::string>> out;
  // A last word without a partner is dropped: three words give one pair. Writing k + 1 < size
  // rather than k < size - 1 also keeps an empty list from wrapping around.
  for (size_t k = 0; k + 1 < words.size(); k += 2) out.emplace_back(words[k], words[k + 1]);
  return out;
}

// ---- feeds ---------------------------------------------------------------------------------

double EncodeFeedMmPerMin(int mmPerMin) { return static_cast<double>(kFeedMmPerMinBit | mmPerMin); }
// Ten times the hundredths, so the stored number counts thousandths: 25 becomes 250.0.
double EncodeFeedPerRevolution(double hundredthsPerRev) { return hundredthsPerRev * 10.0; }
// A percentage is stored as a negative number: 80 becomes -80.0.
double EncodeFeedPercent(int percent) { return -static_cast<double>(percent); }

// ---- whole files ---------------------------------------------------------------------------

LdtReadResult ReadLdtBytes(std::string_view bytes, bool useHighUnitCount) {
  // `pos` never passes the end of the bytes, because every step forward is checked first. That is
  // what keeps the unsigned subtractions bytes.size() - pos from wrapping. On a failure the result
  // still holds the units and records decoded before it.
  LdtReadResult result;
  auto fail = [&](ReadStatus s, std::string why) {
    result.status = s;
    result.error = std::move(why);
    return result;
  };
  LdtFile& f = result.file;
  const ReadStatus hs = DecodeHeader(bytes, f.header);
  if (hs == ReadStatus::NotLdt) return fail(hs, "not an LDT file or version outside 20 to 105");
  if (hs == ReadStatus::ShortRead) return fail(hs, "header truncated");
  const int version = f.header.version;

  size_t pos = kHeaderSize;
  uint64_t unitCount = f.header.unitCountLow;
  // The high word counts only when the caller asks for it. With low 1 and high 1 the count is then
  // 65537, otherwise 1.
  if (useHighUnitCount) unitCount |= static_cast<uint64_t>(f.header.unitCountHigh) << 16;
  for (uint64_t i = 0; i < unitCount; ++i) {
    // Checked for every unit, so a count far too large for the file ends at the end of the data
    // instead of running on.
    if (bytes.size() - pos < kUnitHeadSize) return fail(ReadStatus::ShortRead, "unit record truncated");
    const UnitHead head = DecodeUnitHead(bytes.substr(pos, kUnitHeadSize));
    LdtUnit u;
    u.id = head.id;
    u.type = head.type;
    u.flags = head.flags;
    const uint16_t len = head.length;
    pos += kUnitHeadSize;
    if (bytes.size() - pos < len) return fail(ReadStatus::ShortRead, "unit body truncated");
    u.body.assign(bytes.substr(pos, len));
    pos += len;
    f.units.push_back(std::move(u));
  }

  const int cutCount = f.header.CutCount();
  const size_t recordSize = f.header.cutRecordSize;
  if (cutCount > 0) {
    // The smallest record accepted is the fixed part of its layout. This is tested only when there
    // are machinings, because a file without them may give a record size of 0, as WriteLdtBytes
    // does.
    const size_t minimum = version < 40 ? kOldCutSize : kCutMainSize;
    if (recordSize < minimum) return fail(ReadStatus::NotLdt, "machining record size too small");
    for (int i = 0; i < cutCount; ++i) {
      if (bytes.size() - pos < recordSize) return fail(ReadStatus::ShortRead, "machining record truncated");
      const std::string_view record = bytes.substr(pos, recordSize);
      // Moves on by the size given in the header, so records longer than the known layout are
      // stepped over whole.
      pos += recordSize;
      if (version < 40) f.oldCuts.push_back(DecodeOldCut(record, version, recordSize));
      else f.cuts.push_back(DecodeCut(record, version));
    }
  }

  // The blocks stand right after the last record; the header's offset only says there are
  // some. Each block's next offset only says whether another follows. A block cut short loses
  // the blocks from it on, not the piece.
  if (f.header.taggedOffset != 0) {
    size_t at = pos;
    for (;;) {
      if (bytes.size() - at < kTaggedHeadSize) {
        result.blocksLost = "tagged block head truncated";
        break;
      }
      const TaggedHead head = DecodeTaggedHead(bytes.substr(at, kTaggedHeadSize));
      TaggedBlock b;
      b.tag = head.tag;
      const int32_t next = head.next;
      const int32_t size = head.size;
      at += kTaggedHeadSize;
      // The sign is tested before the cast, since a negative size would turn into a huge unsigned
      // one. The head was checked to fit, so the subtraction cannot wrap.
      if (size < 0 || bytes.size() - at < static_cast<uint64_t>(size)) {
        result.blocksLost = "tagged block " + b.tag + " truncated";
        break;
      }
      b.body.assign(bytes.substr(at, static_cast<size_t>(size)));
      at += static_cast<size_t>(size);
      f.blocks.push_back(std::move(b));
      // A next offset of 0 marks the last block. Each round moves on by at least one block head,
      // so the loop ends at the end of the data even if no block says it is the last.
      if (next == 0) break;
    }
  }
  return result;
}

std::string WriteLdtBytes(const LdtFile& file) {
  LdtHeader h = file.header;
  const int version = h.version;
  // Files below version 40 use layouts that have no encoder here, so the caller gets an empty
  // string and must not take it for a file.
  if (version < 40) return {};
  h.unitCountLow = static_cast<uint16_t>(file.units.size() & 0xFFFF);
  h.unitCountHigh = h.unitCountHigh ? static_cast<uint16_t>(file.units.size() >> 16) : 0;
  h.cutCountWord = static_cast<uint16_t>(file.cuts.size() & kCutCountMask);
  // ReadLdtBytes steps by this value, so it must equal the length of what EncodeCut returns for
  // the same version.
  h.cutRecordSize = file.cuts.empty() ? 0 : (version >= 104 ? kRecordSize104 : kRecordSize103);

  std::string units;
  for (const auto& u : file.units) {
    Out head(kUnitHeadSize);
    head.at(0).I32(u.id);
    head.at(4).U16(u.type);
    head.at(6).U16(u.flags);
    head.at(8).U16(static_cast<uint16_t>(u.body.size()));
    units += head.Bytes();
    units += u.body;
  }
  std::string cuts;
  for (const auto& c : file.cuts) cuts += EncodeCut(c, version);

  // Units and records are built before the header because the place of the blocks depends on their
  // lengths.
  const size_t blocksAt = kHeaderSize + units.size() + cuts.size();
  h.taggedOffset = file.blocks.empty() ? 0 : static_cast<int32_t>(blocksAt);
  std::string blocks;
  for (size_t i = 0; i < file.blocks.size(); ++i) {
    const auto& b = file.blocks[i];
    const size_t here = blocksAt + blocks.size();
    // Offsets count from the start of the file. A block at 1000 with a 20-byte body names 1000 +
    // kTaggedHeadSize + 20 as the next, and the last block names 0, which ends the reader's loop.
    const size_t next = i + 1 < file.blocks.size() ? here + kTaggedHeadSize + b.body.size() : 0;
    Out head(kTaggedHeadSize);
    head.at(0).FixedText(b.tag, 4);
    head.at(4).I32(static_cast<int32_t>(next));
    head.at(8).I32(static_cast<int32_t>(b.body.size()));
    blocks += head.Bytes();
    blocks += b.body;
  }
  // The parts must stand in this order without gaps, because ReadLdtBytes finds each one where the
  // previous one ends.
  return EncodeHeader(h) + units + cuts + blocks;
}

}  // namespace ldt
