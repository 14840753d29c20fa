#pragma once
// What the fuzz targets of outside input share: a UI that answers every box with its default and
// cancels every file choice, a private scratch folder, and the input written to a file there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/paths.h"
#include "platform/ui_service.h"

namespace outside_fuzz {

class SilentUi : public platform::UiService {
 public:
  int MessageBox(std::string_view, std::string_view, unsigned style) override { return platform::DefaultAnswer(style); }
  std::optional<std::string> ChooseFile(const platform::FileChoice&) override { return std::nullopt; }
  void ProgressBegin(std::string_view, int) override {}
  bool ProgressStep(int, std::string_view) override { return true; }
  void ProgressEnd() override {}
  void SetBusy(bool) override {}
};

// Installs the silent UI once and gives the target's private folder (made once, emptied at exit).
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    platform::SetUi(std::make_unique<SilentUi>());
    return platform::MakePrivateFolder("tornix-fuzz");
  }();
  return folder;
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes `bytes` to `name` in the scratch folder; its host path.
inline std::string WriteInput(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = Scratch() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace outside_fuzz
