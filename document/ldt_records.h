#pragma once
// The fixed records in which a piece file keeps a machining's positions, packed from the
// position objects, and the check of a piece file's 512-byte header.
#include <array>
#include <cstdint>
#include <cstdio>

class MultiVector;
class QBar;
class Vector;

namespace document {

using VectorRecord = std::array<unsigned char, 52>;
using MultiVectorRecord = std::array<unsigned char, 214>;

// Packs `source` into `record` (every byte written); the parameter of a vector whose value comes
// from a piece parameter is stored as its index in `bar`'s parameter names (-1 when not there).
// Returns the vector's anchor byte.
uint8_t PackVectorRecord(const Vector& source, VectorRecord& record, const QBar& bar);
// Packs a repetition: mode, the four members, their anchor bytes; when the second member's
// anchor byte has a bit of 0x82 the third block holds the two whole-number values instead.
// Bytes not given a value are zero.
void PackMultiVectorRecord(MultiVectorRecord& record, const QBar& bar, const MultiVector& source);

// The format version (byte 5) of a piece file whose first 512 bytes can be read and start with
// the signature "LDT" 0x1A; 0 otherwise. The file is read from its start.
int IsLdtFileHeader(std::FILE* file);

}  // namespace document
