#pragma once
// Reading an LDT file the way the header queries do: the 512-byte header, the unit records one
// by one, single machining records and the tagged-chunk chain, read from the file as needed.
// The byte layout of each piece is the piece-file format's own (ldt/ldt_format.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ldt/ldt_format.h"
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

class LdtPeekFile {
 public:
  // Opens the file and reads its header: kOk, kCannotOpen, or kBadFormat for a short file or one
  // without the LDT signature.
  Status Open(const std::filesystem::path& file);
  const ldt::LdtHeader& Header() const { return header_; }

  // Reads the unit records after the header, handing each reference-line body (type 266) to
  // `onLine`, which returns kOk to go on. kBadFormat when a record is cut short.
  Status ReadUnits(const std::function<Status(std::string_view body)>& onLine);
  // The next `size` bytes; false when fewer remain.
  bool ReadRecord(size_t size, std::string* out);
  bool Skip(uint64_t size) { return reader_->Skip(size); }

  enum class Chunk { kFound, kMissing, kReadError };
  // The data of the "CODS" chunk: the first one of the chain that starts at the header's offset
  // when `followChain`, else only when the first chunk is the code chunk.
  Chunk CodeChunk(bool followChain, std::string* data);

 private:
  std::unique_ptr<platform::BinaryReader> reader_;
  ldt::LdtHeader header_;
};

// Copies `text` into a field of `size` bytes, cut to size - 1 characters and zero-terminated.
void CopyText(char* field, size_t size, std::string_view text);

}  // namespace ldtpeek
