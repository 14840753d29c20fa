#pragma once
// The program INI of the running program (empty before the runtime data exists): where the
// dialogs keep their places.
#include <string>

#include "core/runtime_data.h"

namespace ui {

inline std::string ProgramIni() { return cpdata ? cpdata->IniPath : std::string(); }

}  // namespace ui
