// Arbitrary bytes as a DXF file: every reader, the post-processing, list geometry on what was
// read, and a write and read back. Nothing may crash; failures are results.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "mdxfcore.h"
#include "platform/paths.h"

namespace {

// In the process's private folder, removed when the fuzzer exits.
std::string TempPath(const char* tag) {
  static const std::filesystem::path folder = platform::MakePrivateFolder("fuzz_mdxfcore");
  return (folder / (std::string(tag) + ".dxf")).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("in"), output = TempPath("out");
  FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  MEntitiesList list;
  double x = 0, y = 0;
  tagRECT rect{0, 0, 199, 99};
  int r = ReadDXF(input.c_str(), nullptr, &rect, &list, 1, nullptr, nullptr, 1, &x, &y, nullptr, 1);
  if (r != 0 && r != -1) __builtin_trap();
  if (list.count == 0) __builtin_trap();  // either geometry or the error strokes

  MEntitiesList precise;
  ReadDXFPrecision(input.c_str(), nullptr, nullptr, &precise, 0, "P", "0", 0, nullptr, nullptr,
                   nullptr, 0, -1, 0.0001);
  MEntities3DList solid;
  double z = 0;
  ReadDXF3D(input.c_str(), nullptr, nullptr, &solid, 0, nullptr, nullptr, 0, &x, &y, &z, 0, 1);
  solid.ConvertArcsToLines();
  solid.MoveToOrigin(1);

  if (precise.count > 0 && precise.count < 200) {
    precise.OrderList(precise.first, 0);
    MEntitiesList chain;
    precise.ExtractChain(&chain, precise.first, 0, nullptr, nullptr);
  }
  if (list.count < 200) {
    list.Mirror(1, nullptr);
    list.Rotate(30, nullptr, 1);
    list.Cut(list.minX + 1, 1, 1);
    list.ConvertArcsToLines(10);
  }

  std::remove(output.c_str());
  if (WriteDXF(output.c_str(), &precise, nullptr, 1, 0, 0, nullptr) == 0) {
    MEntitiesList back;
    ReadDXF(output.c_str(), nullptr, nullptr, &back, 0, nullptr, nullptr, 0, nullptr, nullptr,
            nullptr, 0);
  }
  return 0;
}
