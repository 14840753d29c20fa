/*
 * Keeps the steps of an operations list and stores them in a .ops file. A step is a kind plus two
 * raw 64-byte blocks; the constructors place their values at fixed offsets in the first block and
 * the accessors read the same offsets back. The accessors do not look at the kind, so the caller
 * must check it first. LoadOperations accepts the older short records as well, while
 * SaveOperations writes the long form only.
 */
#include "ldt/operations.h"

#include <cstring>

#include "platform/binary.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace {
constexpr size_t kHeaderSize = 256;
constexpr int32_t kVersion = 2;

// Copying bytes avoids unaligned access; the caller must keep `at` plus the size of the value
// within the 64 bytes.
template <class T>
void Put(COperation::Block& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);  // the host is little-endian, as the file is
}
template <class T>
T Get(const COperation::Block& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
}  // namespace

COperation::COperation(const std::array<double, 5>& values) : kind(kPositioning) {
  for (size_t i = 0; i < 5; ++i) Put(data1, 8 * i, values[i]);
}

// The text takes bytes 0 to 8 and the numbers start at 10. A text of nine characters has no
// closing zero, which is why Text() limits its search to 9.
COperation::COperation(std::string_view text, int16_t value1, int16_t value2) : kind(kNamedStep) {
  const size_t n = text.size() < 9 ? text.size() : 9;
  std::memcpy(data1.data(), text.data(), n);
  Put(data1, 10, value1);
  Put(data1, 12, value2);
}

COperation::COperation(int16_t barIndex, int16_t cutIndex) : kind(kMachiningRef) {
  Put(data1, 0, barIndex);
  Put(data1, 2, cutIndex);
}

COperation COperation::Start() {
  COperation op;
  op.kind = kStart;
  return op;
}

// The second block and the state do not count, so steps that differ only there are equal.
int COperation::IsEqual(const COperation& other) const {
  return kind == other.kind && data1 == other.data1 ? 1 : 0;
}

std::array<double, 5> COperation::Values() const {
  std::array<double, 5> v{};
  for (size_t i = 0; i < 5; ++i) v[i] = Get<double>(data1, 8 * i);
  return v;
}
std::string COperation::Text() const {
  const char* p = reinterpret_cast<const char*>(data1.data());
  return std::string(p, strnlen(p, 9));
}
int16_t COperation::Value1() const { return Get<int16_t>(data1, 10); }
int16_t COperation::Value2() const { return Get<int16_t>(data1, 12); }
int16_t COperation::BarIndex() const { return Get<int16_t>(data1, 0); }
int16_t COperation::CutIndex() const { return Get<int16_t>(data1, 2); }

int LoadOperations(COperationList& list, std::string_view path) {
  auto in = platform::BinaryReader::OpenFile(platform::ToHostPath(path));
  if (!in) return 0;
  // From here on the old records are gone, even when the load fails later; a file that cannot be
  // opened leaves the list as it was.
  list.items.clear();
  const int32_t count = in->I32();
  const int32_t listValue = in->I32();
  const int32_t version = in->I32();
  in->Seek(kHeaderSize);
  if (in->ShortRead()) return 0;
  if (version <= 0) {
    platform::Ui().MessageBox("Versone non compatibile", "Tornix", platform::MB_OK | platform::MB_ICONERROR);
    return 0;
  }
  list.listValue = listValue;
  // A version 1 record has 2 + 64 = 66 bytes, a later one 2 + 128 = 130. The second block of a
  // version 1 step stays zero.
  const size_t recordSize = version == 1 ? 2 + COperation::kBlockSize : 2 + 2 * COperation::kBlockSize;
  for (int32_t i = 0; i < count; ++i) {
    // Checked against what is left, so a huge count in a short file costs nothing.
    if (in->Remaining() < recordSize) return 0;
    auto op = std::make_unique<COperation>();
    op->kind = in->I16();
    in->Bytes(op->data1.data(), op->data1.size());
    if (version != 1) in->Bytes(op->data2.data(), op->data2.size());
    list.items.push_back(std::move(op));
  }
  // After a successful load the list therefore has at least one step, even for a count of 0. The
  // early return on an incomplete record skips this.
  if (list.items.empty() || list.items.front()->kind != COperation::kStart)
    list.items.insert(list.items.begin(), std::make_unique<COperation>(COperation::Start()));
  return 1;
}

// The list must hold no null pointers, since each step is dereferenced. A list loaded from version
// 1 comes out as version 2.
int SaveOperations(const COperationList& list, std::string_view path) {
  platform::BinaryWriter out;
  out.I32(static_cast<int32_t>(list.items.size()));
  out.I32(list.listValue);
  out.I32(kVersion);
  // The three numbers take 12 bytes, so 244 zeros bring the records to offset 256, where
  // LoadOperations seeks.
  out.Zeros(kHeaderSize - 12);
  for (const auto& op : list.items) {
    out.I16(op->kind);
    out.Bytes(op->data1.data(), op->data1.size());
    out.Bytes(op->data2.data(), op->data2.size());
  }
  return platform::WriteFileAtomic(platform::ToHostPath(path), out.Data()) ? 1 : 0;
}

int CountMarkedOperations(const COperationList& list) {
  int n = 0;
  for (const auto& op : list.items)
    if (op->state != 0) ++n;
  return n;
}

// Needed before a list is processed afresh, as CountMarkedOperations counts any state other than
// 0.
void ResetOperationStates(COperationList& list) {
  for (auto& op : list.items) op->state = 0;
}
