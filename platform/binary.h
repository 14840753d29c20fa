#pragma once
// Little-endian fixed-size fields and fixed-width zero-padded 8-bit text fields, over a buffered
// file or a memory buffer. Reading past the end sets a sticky short-read state; the values read
// then are zero, so a caller can read a whole record and check once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BinaryReader {
 public:
  // Reads from a copy of `data`.
  explicit BinaryReader(std::string data);
  // Opens a file for buffered reading; nullptr (and `error`) when it cannot be opened.
  static std::unique_ptr<BinaryReader> OpenFile(const std::filesystem::path& file,
                                                std::string* error = nullptr);
  ~BinaryReader();
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  uint8_t U8();
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64();
  int64_t I64() { return static_cast<int64_t>(U64()); }
  float F32();
  double F64();
  // A fixed-width text field: `width` bytes are consumed, the text ends at the first zero.
  std::string FixedText(size_t width);
  // Exactly n bytes into `out`; false (short read) when fewer remain.
  bool Bytes(void* out, size_t n);
  std::string Bytes(size_t n);
  bool Skip(uint64_t n);

  bool Seek(uint64_t offset);
  uint64_t Tell() const { return pos_; }
  uint64_t Size() const { return size_; }
  uint64_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

  bool Ok() const { return !shortRead_; }
  bool ShortRead() const { return shortRead_; }
  void ClearError() { shortRead_ = false; }

 private:
  BinaryReader() = default;
  bool Fill(void* out, size_t n);
  std::string mem_;
  std::FILE* file_ = nullptr;
  uint64_t pos_ = 0;
  uint64_t size_ = 0;
  bool shortRead_ = false;
};

class BinaryWriter {
 public:
  // Writes into memory; Data() gives the bytes.
  BinaryWriter() = default;
  // Writes to a file (created or truncated); nullptr (and `error`) when it cannot be opened.
  static std::unique_ptr<BinaryWriter> CreateFile(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
  ~BinaryWriter();
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;

  void U8(uint8_t v);
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v);
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void F32(float v);
  void F64(double v);
  // `width` bytes: the text cut at width (no terminator when it fills the field), zero-padded.
  void FixedText(std::string_view text, size_t width);
  void Bytes(const void* data, size_t n);
  void Bytes(std::string_view data) { Bytes(data.data(), data.size()); }
  void Zeros(size_t n);

  uint64_t Tell() const { return pos_; }
  // Moves the write position (to patch a field written earlier); past the end pads with zeros.
  bool Seek(uint64_t offset);

  const std::string& Data() const { return mem_; }
  // Flushes and closes a file writer; false when any write failed.
  bool Close();
  bool Ok() const { return ok_; }

 private:
  std::string mem_;
  std::FILE* file_ = nullptr;
  uint64_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace platform
