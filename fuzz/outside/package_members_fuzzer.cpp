// A received package or piece file read as the document reads it: its members, its piece file's
// bytes and its clamp-file member taken into the open piece.
#include "document/ldt_package.h"
#include "document/save_path.h"
#include "fuzz/outside/doc_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<CCAMDoc> doc = [] {
    auto d = outside_fuzz::FreshDocument();
    if (!d->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt") || !d->m_currentBar) std::abort();
    return d;
  }();
  const std::string path = outside_fuzz::WriteInput("JAMB.ldt", outside_fuzz::Bytes(data, size));
  std::vector<document::PackageMember> members;
  document::ReadPackageMembers(path, members);
  std::string bytes;
  document::ReadPieceFileBytes(path, bytes);
  doc->TakePackageClampFile(path);
  return 0;
}
