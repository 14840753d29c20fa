#include "libs/utilities/ldtpeek32/ldt_peek_file.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace ldtpeek {

namespace {
constexpr size_t kHeaderSize = 512;
constexpr uint16_t kReferenceLine = 266;
}  // namespace

std::string RecordBytes::Text(uint64_t off, size_t maxChars) {
  if (off >= size_) return {};
  const size_t n = std::min<uint64_t>(maxChars, size_ - off);
  return At(off).FixedText(n);
}

Status LdtPeekFile::Open(const std::filesystem::path& file) {
  reader_ = platform::BinaryReader::OpenFile(file);
  if (!reader_) return kCannotOpen;
  std::string bytes;
  if (!ReadRecord(kHeaderSize, &bytes) || bytes.compare(0, 4, "LDT\x1A", 4) != 0) return kBadFormat;
  RecordBytes h(std::move(bytes));
  header_.version = h.U8(5);
  header_.chunkOffset = h.I32(6);
  header_.text1 = h.Text(10, 39);
  header_.series = h.Text(50, 20);
  header_.code = h.Text(70, 20);
  header_.units = h.U16(90);
  header_.cutsWord = h.U16(94);
  header_.cutSize = h.U16(96);
  header_.text2 = h.Text(130, 159);
  header_.mode = h.I16(376);
  header_.figureFlag = h.I16(378);
  header_.limit1 = h.I32(380);
  header_.limit2 = h.I32(384);
  header_.valueA = h.I16(422);
  header_.valueB = h.I16(424);
  header_.ordered = h.U8(438);
  return kOk;
}

bool LdtPeekFile::ReadRecord(size_t size, std::string* out) {
  if (reader_->Remaining() < size) return false;
  *out = reader_->Bytes(size);
  return reader_->Ok();
}

Status LdtPeekFile::ReadUnits(const std::function<Status(RecordBytes&)>& onLine) {
  if (!reader_->Seek(kHeaderSize)) return kBadFormat;
  for (unsigned i = 0; i < header_.units; ++i) {
    reader_->Skip(4);  // object id
    const uint16_t type = reader_->U16();
    reader_->Skip(2);  // flag word
    const uint16_t length = reader_->U16();
    if (!reader_->Ok()) return kBadFormat;
    if (type != kReferenceLine) {
      if (!reader_->Skip(length)) return kBadFormat;
      continue;
    }
    std::string body;
    if (!ReadRecord(length, &body)) return kBadFormat;
    RecordBytes record(std::move(body));
    if (const Status s = onLine(record); s != kOk) return s;
  }
  return kOk;
}

LdtPeekFile::Chunk LdtPeekFile::CodeChunk(bool followChain, std::string* data) {
  int64_t offset = static_cast<uint32_t>(header_.chunkOffset);
  std::set<int64_t> seen;  // a chain that loops back ends like a chain without the chunk
  while (offset != 0 && seen.insert(offset).second) {
    reader_->ClearError();
    if (!reader_->Seek(static_cast<uint64_t>(offset))) return Chunk::kReadError;
    const std::string tag = reader_->Bytes(4);
    const uint32_t next = reader_->U32();
    if (!reader_->Ok()) return Chunk::kReadError;
    if (tag == "CODS") {
      const uint32_t size = reader_->U32();
      if (!reader_->Ok() || !ReadRecord(size, data)) return Chunk::kReadError;
      return Chunk::kFound;
    }
    if (!followChain) return Chunk::kMissing;
    offset = next;
  }
  return Chunk::kMissing;
}

std::vector<std::pair<std::string, std::string>> ParseCodePairs(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string pending;
  bool havePending = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" \t\r\n", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(start, end - start));
    if (havePending) {
      pairs.emplace_back(std::move(pending), std::move(word));
      havePending = false;
    } else {
      pending = std::move(word);
      havePending = true;
    }
    pos = end;
  }
  return pairs;
}

int16_t CodeCapacity(int version, size_t size) {
  const size_t n = size / (version >= 105 ? 40 : 20);
  return static_cast<int16_t>(std::min<size_t>(n, INT16_MAX));
}

void CopyText(char* field, size_t size, std::string_view text) {
  if (!field || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace ldtpeek
