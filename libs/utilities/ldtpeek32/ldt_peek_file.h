#pragma once
// The parts of an LDT file that the header queries read: the 512-byte header, the unit records,
// the first machining record and the tagged-chunk chain.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/binary.h"

namespace ldtpeek {

enum Status : int16_t {
  kOk = 0,
  kCustomForOthers = 1,
  kCannotOpen = -1,
  kBadFormat = -2,
  kOldUnnamedLine = -3,
  kTooManyVertical = -4,
  kTooManyHorizontal = -5,
  kTooOld = -10,
};

// Little-endian fields of a record held in memory; bytes past its end read as zero.
class RecordBytes {
 public:
  explicit RecordBytes(std::string bytes) : size_(bytes.size()), reader_(std::move(bytes)) {}
  uint8_t U8(uint64_t off) { return At(off).U8(); }
  int16_t I16(uint64_t off) { return At(off).I16(); }
  uint16_t U16(uint64_t off) { return At(off).U16(); }
  int32_t I32(uint64_t off) { return At(off).I32(); }
  float F32(uint64_t off) { return At(off).F32(); }
  double F64(uint64_t off) { return At(off).F64(); }
  // Text at `off` up to its first zero, at most `maxChars` characters.
  std::string Text(uint64_t off, size_t maxChars);
  size_t Size() const { return size_; }

 private:
  platform::BinaryReader& At(uint64_t off) {
    reader_.ClearError();
    reader_.Seek(off);
    return reader_;
  }
  size_t size_;
  platform::BinaryReader reader_;
};

struct LdtHeader {
  uint8_t version = 0;
  int32_t chunkOffset = 0;
  std::string text1, series, code, text2;
  uint16_t units = 0, cutsWord = 0, cutSize = 0;
  int16_t mode = 0, figureFlag = 0;
  int32_t limit1 = 0, limit2 = 0;
  int16_t valueA = 0, valueB = 0;
  uint8_t ordered = 0;
  // Number of machining records (the flag bits 14 and 15 left out).
  int Cuts() const { return cutsWord & 0x3FFF; }
};

class LdtPeekFile {
 public:
  // Opens the file and reads its header: kOk, kCannotOpen, or kBadFormat for a short file or one
  // without the LDT signature.
  Status Open(const std::filesystem::path& file);
  const LdtHeader& Header() const { return header_; }

  // Reads the unit records after the header, handing each reference-line body (type 266) to
  // `onLine`, which returns kOk to go on. kBadFormat when a record is cut short.
  Status ReadUnits(const std::function<Status(RecordBytes&)>& onLine);
  // The next `size` bytes; false when fewer remain.
  bool ReadRecord(size_t size, std::string* out);
  bool Skip(uint64_t size) { return reader_->Skip(size); }

  enum class Chunk { kFound, kMissing, kReadError };
  // The data of the "CODS" chunk: the first one of the chain when `followChain`, else only when
  // the first chunk is the code chunk.
  Chunk CodeChunk(bool followChain, std::string* data);

 private:
  std::unique_ptr<platform::BinaryReader> reader_;
  LdtHeader header_;
};

// The words of the code text (up to its first zero) in pairs: series, then code.
std::vector<std::pair<std::string, std::string>> ParseCodePairs(std::string_view text);

// The number of pairs a code chunk of `size` bytes has room for in a file of `version`.
int16_t CodeCapacity(int version, size_t size);

// Copies `text` into a field of `size` bytes, cut to size - 1 characters and zero-terminated.
void CopyText(char* field, size_t size, std::string_view text);

}  // namespace ldtpeek
