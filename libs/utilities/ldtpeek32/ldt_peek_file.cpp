#include "libs/utilities/ldtpeek32/ldt_peek_file.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace ldtpeek {

Status LdtPeekFile::Open(const std::filesystem::path& file) {
  reader_ = platform::BinaryReader::OpenFile(file);
  if (!reader_) return kCannotOpen;
  std::string bytes;
  if (!ReadRecord(ldt::kHeaderSize, &bytes) || !ldt::HasLdtSignature(bytes)) return kBadFormat;
  ldt::DecodeHeaderFields(bytes, header_);
  return kOk;
}

bool LdtPeekFile::ReadRecord(size_t size, std::string* out) {
  if (reader_->Remaining() < size) return false;
  *out = reader_->Bytes(size);
  return reader_->Ok();
}

Status LdtPeekFile::ReadUnits(const std::function<Status(std::string_view)>& onLine) {
  if (!reader_->Seek(ldt::kHeaderSize)) return kBadFormat;
  for (unsigned i = 0; i < header_.unitCountLow; ++i) {
    std::string head;
    if (!ReadRecord(ldt::kUnitHeadSize, &head)) return kBadFormat;
    const ldt::UnitHead u = ldt::DecodeUnitHead(head);
    if (u.type != ldt::kTypeRLine) {
      if (!reader_->Skip(u.length)) return kBadFormat;
      continue;
    }
    std::string body;
    if (!ReadRecord(u.length, &body)) return kBadFormat;
    if (const Status s = onLine(body); s != kOk) return s;
  }
  return kOk;
}

LdtPeekFile::Chunk LdtPeekFile::CodeChunk(bool followChain, std::string* data) {
  int64_t offset = static_cast<uint32_t>(header_.taggedOffset);
  std::set<int64_t> seen;  // a chain that loops back ends like a chain without the chunk
  while (offset != 0 && seen.insert(offset).second) {
    reader_->ClearError();
    if (!reader_->Seek(static_cast<uint64_t>(offset))) return Chunk::kReadError;
    // The size follows only the code chunk's tag and next offset.
    std::string head;
    if (!ReadRecord(8, &head)) return Chunk::kReadError;
    const std::string tag = head.substr(0, 4);
    if (tag == "CODS") {
      std::string size;
      if (!ReadRecord(4, &size)) return Chunk::kReadError;
      const ldt::TaggedHead h = ldt::DecodeTaggedHead(head + size);
      if (!ReadRecord(static_cast<uint32_t>(h.size), data)) return Chunk::kReadError;
      return Chunk::kFound;
    }
    if (!followChain) return Chunk::kMissing;
    offset = static_cast<uint32_t>(ldt::DecodeTaggedHead(head + std::string(4, '\0')).next);
  }
  return Chunk::kMissing;
}

void CopyText(char* field, size_t size, std::string_view text) {
  if (!field || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace ldtpeek
