/*
 * Packs the model's position objects into the fixed-size byte records of a piece file, and reads
 * the version byte of such a file's header. Each Vector first becomes an `ldt::PackedVector`, its
 * parameter looked up in the bar, and the encoder's bytes are then copied into a zero-filled
 * record. A multivector packs its four members by the same path.
 */
#include "document/ldt_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ldt/ldt_format.h"
#include "model/multivector.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/vector.h"
#include "platform/text.h"

namespace document {

namespace {

// The name of the parameter a vector takes its value from: the one its id names, else the id
// text itself (older pieces name the parameter directly).
std::string ParameterName(const Vector& v, const QBar& bar) {
  for (const CAMParam::CParameter* p : bar.params.Parameters)
    if (platform::CompareNoCase(p->Id, v.paramId) == 0) return p->Name;
  return v.paramId;
}

double ParameterIndex(const Vector& v, const QBar& bar) {
  const std::string name = ParameterName(v, bar);
  const auto& p = bar.params.Parameters;
  // The first parameter with the name wins, compared without regard to case.
  for (size_t i = 0; i < p.size(); ++i)
    if (platform::CompareNoCase(p[i]->Name, name) == 0) return static_cast<double>(i);
  return -1;
}

ldt::PackedVector Packed(const Vector& v, const QBar& bar) {
  ldt::PackedVector p;
  p.refId = v.reference ? v.reference->id : 0;
  p.offset = v.offset;
  // A denominator of exactly -1 marks a value taken from a parameter; the numerator then carries
  // its index, 2 for the third parameter.
  p.numerator = v.denominator == -1.0 ? ParameterIndex(v, bar) : v.numerator;
  p.denominator = v.denominator;
  p.dx = v.dir[0], p.dy = v.dir[1], p.dz = v.dir[2];
  p.flag = static_cast<uint8_t>(v.flags & 0xFF);
  return p;
}

template <size_t N>
void CopyInto(std::array<unsigned char, N>& record, const std::string& bytes) {
  record.fill(0);
  // Longer input is cut at the record's size, and shorter input leaves zeros behind it.
  std::memcpy(record.data(), bytes.data(), std::min(N, bytes.size()));
}

}  // namespace

uint8_t PackVectorRecord(const Vector& source, VectorRecord& record, const QBar& bar) {
  const ldt::PackedVector p = Packed(source, bar);
  CopyInto(record, ldt::EncodePackedVector(p));
  return p.flag;
}

void PackMultiVectorRecord(MultiVectorRecord& record, const QBar& bar, const MultiVector& source) {
  ldt::PackedMultiVector m;
  // Narrowed through a signed 16-bit value, so mode -1 is stored as 0xFFFF.
  m.mode = static_cast<uint16_t>(static_cast<int16_t>(source.mode));
  const Vector* members[4] = {&source.start, &source.stepV, &source.endV, &source.countV};
  for (int i = 0; i < 4; ++i) m.v[i] = Packed(*members[i], bar);
  // Reads the flag of the packed step vector, so it must follow the loop.
  m.twoValues = (m.v[1].flag & 0x82) != 0;
  m.values = {static_cast<double>(source.minCount), static_cast<double>(source.maxCount)};
  // The encoder starts from a zeroed record: the block of the two values has no stray bytes.
  CopyInto(record, ldt::EncodePackedMultiVector(m));
}

int IsLdtFileHeader(std::FILE* file) {
  if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
  unsigned char head[512];
  if (std::fread(head, 1, 4, file) != 4 || !ldt::HasLdtSignature(std::string_view(reinterpret_cast<char*>(head), 4)))
    return 0;
  // Continues after the 4 signature bytes; a file shorter than 512 bytes gives 0.
  if (std::fread(head + 4, 1, 508, file) != 508) return 0;
  return head[5];
}

}  // namespace document
