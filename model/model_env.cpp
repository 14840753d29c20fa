#include "model_env.h"

#include <cstdio>
#include <string>

#include "platform/ui_service.h"

ModelEnv& ModelEnv::Get() {
  static ModelEnv env;
  return env;
}

bool ModelEnv::LoadFromRuntimeData() { return false; }

std::string ModelMessage(std::string_view key) { return std::string(key); }

void ModelTrace(std::string_view) {}

void ModelDebugLog(std::string_view) {}

void ShowLavError(std::string_view key) {
  std::string text = ModelMessage(key);
  std::string caption = ModelMessage("ERR_FILE_LAV");
  ModelDebugLog(text + " - " + caption);
  platform::Ui().MessageBox(text, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

void ModelMessageBox(std::string_view text) {
  platform::Ui().MessageBox(text, ModelMessage("Tornix"), platform::MB_OK);
}

void ModelBeep() {}
