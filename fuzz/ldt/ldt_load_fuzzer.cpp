// Arbitrary bytes as an LDT piece file: the reader must refuse or read them, never crash, leak
// or hang. Beside libFuzzer's byte mutations, half the mutations decode the input and point one
// or two stored references at other stored objects, which byte flips almost never do.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>

#include "ldt/ldt_reader.h"
#include "fuzz/outside/outside_fuzz.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_reference_slots.h"
#include "tests/ldt/ldt_test_support.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {
using outside_fuzz::SilentUi;

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand random(seed);
  if (random() % 2) return LLVMFuzzerMutate(data, size, maxSize);
  ldt::LdtReadResult read = ldt::ReadLdtBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.status != ldt::ReadStatus::Ok) return LLVMFuzzerMutate(data, size, maxSize);
  ldt::LdtFile& f = read.file;
  const std::vector<ldt_test::Slot> slots = ldt_test::Slots(f);
  if (slots.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<int32_t> ids = ldt_test::StoredIds(f);
  ids.push_back(static_cast<int32_t>(random()));  // an id the file does not hold
  for (int n = 1 + static_cast<int>(random() % 2); n > 0; --n)
    ldt_test::SetRef(f, slots[random() % slots.size()], ids[random() % ids.size()]);
  const std::string bytes = ldt::WriteLdtBytes(f);
  if (bytes.empty() || bytes.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ldt_test::SampleEnvironment env("fuzz", false);
  static bool ready = [] {
    platform::SetUi(std::make_unique<SilentUi>());
    return true;
  }();
  (void)ready;
  ToolArray tools = ldt_test::OneTool();
  QBar* bar = nullptr;
  ldt::LdtArchive ar{"/nonexistent/fuzz/piece.ldt",
                     std::string_view(reinterpret_cast<const char*>(data), size), nullptr};
  ldt::LoadLDT(ar, nullptr, &bar, tools, 1);
  delete bar;
  return 0;
}
