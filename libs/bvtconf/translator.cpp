/*
 * Keeps one message translator for the library, built by the first call that needs a text,
 * together with its load result and a flag for the warning already shown. ResetTranslator clears
 * all three, which also ends any reference Translator returned before.
 */
#include "libs/bvtconf/translator.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/paths.h"
#include "platform/ui_service.h"

namespace bvtconf {

namespace {

std::unique_ptr<MTranslator>& Instance() {
  static std::unique_ptr<MTranslator> translator;
  return translator;
}

bool& Warned() {
  static bool warned = false;
  return warned;
}

int& Loaded() {
  static int loaded = 0;
  return loaded;
}

}  // namespace

const MTranslator& Translator(bool warnWhenMissing) {
  auto& translator = Instance();
  if (!translator) {
    std::error_code ec;
    auto file = platform::ResolveCase(platform::ProgramFolder() / "BVTCONF.MSG");
    if (!std::filesystem::is_regular_file(file, ec)) {
      file = platform::ResolveCase(platform::WindowsFolder() / "BVTCONF.MSG");
    }
    translator = std::make_unique<MTranslator>(file.string());
    Loaded() = translator->LoadStrings();
  }
  // Stands outside the creation block so that a dialog still warns when an earlier Msg call, which
  // never warns, was the one that failed to load the file.
  if (warnWhenMissing && Loaded() <= 0 && !Warned()) {
    Warned() = true;
    platform::Ui().MessageBox("CONFIGURATORE - Caricamento delle stringhe fallito", "BVTConf",
                              platform::MB_OK | platform::MB_ICONWARNING);
  }
  return *translator;
}

std::string Msg(std::string_view key) { return Translator().Message(key); }

std::string MsgWith(std::string_view key, std::string_view arg) {
  std::string text = Msg(key);
  // "%s of %s" with "A" becomes "A of %s"; a text without "%s" is returned unchanged.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

void ResetTranslator() {
  Instance().reset();
  Warned() = false;
  Loaded() = 0;
}

}  // namespace bvtconf
