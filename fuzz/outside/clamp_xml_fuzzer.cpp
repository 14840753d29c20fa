// The clamp and block files of the machine (XML): the input is the clamp file, then, after the
// first NUL, the block file. A clamp is built from them as the document builds it.
#include "fuzz/outside/outside_fuzz.h"
#include "model/qbar.h"
#include "profiles/qmorsa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = outside_fuzz::Bytes(data, size);
  const size_t cut = bytes.find('\0');
  const std::string clamp = outside_fuzz::WriteInput("clamp.xml", bytes.substr(0, cut));
  const std::string block =
      outside_fuzz::WriteInput("block.xml", cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));
  QBar bar(nullptr);
  QMorsa morsa(&bar, clamp, block, 250000, 60, 0);
  return 0;
}
