// A received GVPL list: the input is the binary list inside the archive, beside one real piece
// file. Whatever it holds, the load ends, names nothing outside its folder and crashes nothing.
#include <filesystem>

#include "document/ldt_package_zip.h"
#include "document/piece_lists.h"
#include "fuzz/outside/doc_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  auto doc = outside_fuzz::FreshDocument();
  const std::string list = (outside_fuzz::Scratch() / "LOT.zip").string();
  std::string why;
  if (!document::WriteArchive(list, 0, why, [&](document::PackageZipWriter& zip) {
        zip.Add("LOT.GVPL", std::string(outside_fuzz::Bytes(data, size)));
        zip.AddFile("P_JAMB.ldt", ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
      }))
    std::abort();
  const fs::path folder = outside_fuzz::Scratch() / "x";
  const int loaded = document::LoadGvplList(*doc, list, folder.string() + "/");
  if (loaded > static_cast<int>(doc->BarCount())) std::abort();
  // Only the archive's two members may be written there.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  if (files > 2) std::abort();
  return 0;
}
