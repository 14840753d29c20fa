/*
 * Reads and writes binary records through one position counter, over either a stdio file or a
 * string, chosen by whether `file_` is set. Numbers are put together byte by byte, so the result
 * does not depend on the machine's byte order. The reader's number fields go through Fill and the
 * writer's through Bytes, which keep the position and the error state. Errors stick, so callers
 * can check once after a whole record.
 */
#include "platform/binary.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
constexpr size_t kFileBuffer = 1 << 16;
}

BinaryReader::BinaryReader(std::string data) : mem_(std::move(data)), size_(mem_.size()) {}

std::unique_ptr<BinaryReader> BinaryReader::OpenFile(const std::filesystem::path& file,
                                                     std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  std::setvbuf(f, nullptr, _IOFBF, kFileBuffer);
  std::unique_ptr<BinaryReader> r(new BinaryReader());
  r->file_ = f;
  // When the end cannot be sought, `size_` stays 0 and every read of a byte or more counts as
  // short.
  if (fseeko(f, 0, SEEK_END) == 0) {
    r->size_ = static_cast<uint64_t>(ftello(f));
    fseeko(f, 0, SEEK_SET);
  }
  return r;
}

BinaryReader::~BinaryReader() {
  if (file_) std::fclose(file_);
}

// All or nothing: with 3 bytes left, a U32 takes none of them, gives 0 and moves to the end. Later
// reads also give zeros, even after a Seek back, until ClearError is called.
bool BinaryReader::Fill(void* out, size_t n) {
  if (shortRead_ || n > Remaining()) {
    std::memset(out, 0, n);
    shortRead_ = true;
    pos_ = size_;
    if (file_) fseeko(file_, static_cast<off_t>(pos_), SEEK_SET);
    return false;
  }
  if (file_) {
    if (std::fread(out, 1, n, file_) != n) {
      std::memset(out, 0, n);
      shortRead_ = true;
      return false;
    }
  } else {
    std::memcpy(out, mem_.data() + pos_, n);
  }
  pos_ += n;
  return true;
}

uint8_t BinaryReader::U8() {
  uint8_t b[1];
  Fill(b, 1);
  return b[0];
}

uint16_t BinaryReader::U16() {
  uint8_t b[2];
  Fill(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t BinaryReader::U32() {
  uint8_t b[4];
  Fill(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint64_t BinaryReader::U64() {
  // Two statements, because the order of two calls within one expression is not fixed and the low
  // half comes first in the data.
  const uint64_t lo = U32();
  const uint64_t hi = U32();
  return lo | (hi << 32);
}

float BinaryReader::F32() {
  const uint32_t bits = U32();
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

double BinaryReader::F64() {
  const uint64_t bits = U64();
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

std::string BinaryReader::FixedText(size_t width) {
  // In memory the text is taken up to its zero at once: most fields are far wider than their text.
  if (!file_ && !shortRead_ && width <= Remaining()) {
    const char* at = mem_.data() + pos_;
    const auto* zero = static_cast<const char*>(std::memchr(at, '\0', width));
    // The whole field is consumed wherever the zero stands: "abc" in a field of 8 returns 3
    // characters and moves on 8.
    pos_ += width;
    return std::string(at, zero ? static_cast<size_t>(zero - at) : width);
  }
  std::string raw(width, '\0');
  Fill(raw.data(), width);
  const size_t z = raw.find('\0');
  if (z != std::string::npos) raw.resize(z);
  return raw;
}

bool BinaryReader::Bytes(void* out, size_t n) { return Fill(out, n); }

std::string BinaryReader::Bytes(size_t n) {
  // Checked before the string is made, so a damaged length field cannot ask for a huge allocation.
  if (n > Remaining()) {
    shortRead_ = true;
    pos_ = size_;
    return {};
  }
  std::string out(n, '\0');
  Fill(out.data(), n);
  return out;
}

bool BinaryReader::Skip(uint64_t n) {
  if (n > Remaining()) {
    shortRead_ = true;
    Seek(size_);
    return false;
  }
  return Seek(pos_ + n);
}

bool BinaryReader::Seek(uint64_t offset) {
  // An offset equal to the size is allowed and leaves nothing to read; one beyond it is cut to the
  // size and counts as a short read.
  if (offset > size_) {
    shortRead_ = true;
    offset = size_;
  }
  pos_ = offset;
  if (file_ && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) shortRead_ = true;
  // Reports the sticky state, so it is false after an earlier short read even though the position
  // has moved.
  return !shortRead_;
}

// ---- writer --------------------------------------------------------------------------------

std::unique_ptr<BinaryWriter> BinaryWriter::CreateFile(const std::filesystem::path& file,
                                                       std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  std::setvbuf(f, nullptr, _IOFBF, kFileBuffer);
  auto w = std::make_unique<BinaryWriter>();
  w->file_ = f;
  return w;
}

BinaryWriter::~BinaryWriter() { Close(); }

void BinaryWriter::Bytes(const void* data, size_t n) {
  if (n == 0) return;
  if (file_) {
    if (std::fwrite(data, 1, n, file_) != n) ok_ = false;
  } else {
    // After a Seek back the bytes are overwritten in place, and the buffer grows only for what
    // passes its end: 4 bytes at position 8 of 10 make it 12 long.
    if (pos_ + n > mem_.size()) mem_.resize(pos_ + n);
    std::memcpy(mem_.data() + pos_, data, n);
  }
  pos_ += n;
}

void BinaryWriter::U8(uint8_t v) { Bytes(&v, 1); }

void BinaryWriter::U16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Bytes(b, 2);
}

void BinaryWriter::U32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Bytes(b, 4);
}

void BinaryWriter::U64(uint64_t v) {
  U32(static_cast<uint32_t>(v));
  U32(static_cast<uint32_t>(v >> 32));
}

void BinaryWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void BinaryWriter::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  U64(bits);
}

void BinaryWriter::FixedText(std::string_view text, size_t width) {
  // The field is exactly `width` bytes: "abc" in 8 gives 3 characters and 5 zeros, while 10
  // characters in 8 lose the last two.
  const size_t n = text.size() < width ? text.size() : width;
  Bytes(text.data(), n);
  Zeros(width - n);
}

void BinaryWriter::Zeros(size_t n) {
  static const char zeros[256] = {};
  while (n > 0) {
    const size_t k = n < sizeof zeros ? n : sizeof zeros;
    Bytes(zeros, k);
    n -= k;
  }
}

bool BinaryWriter::Seek(uint64_t offset) {
  if (!ok_) return false;
  if (file_) {
    // The buffered bytes go out now: a write that fails here would be lost past the seek.
    if (std::fflush(file_) != 0 || fseeko(file_, 0, SEEK_END) != 0) return ok_ = false;
    const off_t at = ftello(file_);
    if (at < 0) return ok_ = false;
    const auto end = static_cast<uint64_t>(at);
    if (offset > end) {
      pos_ = end;
      // The file stands at its end here, so the padding is appended. With the end at 100 and an
      // offset of 600, Zeros writes 256 and then 244 bytes.
      Zeros(offset - end);
    } else if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
      return ok_ = false;
    }
  } else if (offset > mem_.size()) {
    mem_.resize(offset, '\0');
  }
  pos_ = offset;
  return ok_;
}

bool BinaryWriter::Close() {
  if (file_) {
    // Buffered bytes may meet a full disk only at this flush, so success is known only after
    // Close. A second call, such as the destructor's, finds `file_` null and just returns the
    // state.
    if (std::fflush(file_) != 0 || std::ferror(file_)) ok_ = false;
    if (std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
  }
  return ok_;
}

}  // namespace platform
