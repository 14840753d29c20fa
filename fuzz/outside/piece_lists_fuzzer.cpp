// The binary piece and bar lists the compile routes and the print routines read, and the DLW
// services over bar lists: every entry read as the compile route reads them, in both modes, then
// the list cut to each of its first bars.
#include <filesystem>

#include "document/dlw_services.h"
#include "fuzz/outside/outside_fuzz.h"
#include "platform/binary.h"
#include "print/lists/bin_list.h"
#include "print/lists/dlw_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(outside_fuzz::Bytes(data, size));
  for (const bool barMode : {false, true}) {
    platform::BinaryReader in(bytes);
    lists::DlwHeader header;
    if (!lists::Read(in, header)) break;
    const int count = barMode ? header.barCount : header.pieceCount;
    for (int i = 0; i < count; ++i) {
      lists::QBinEdtBar entry;
      if (!entry.Read(barMode, in, header.Version())) break;
    }
  }
  const std::string source = outside_fuzz::WriteInput("in.dlw", bytes);
  const std::string target = (outside_fuzz::Scratch() / "bar.dlw").string();
  document::ReadDlwHeader(source);
  for (int bar = 0; bar < 3; ++bar) document::CopyDlwBar(target, source, bar);
  return 0;
}
