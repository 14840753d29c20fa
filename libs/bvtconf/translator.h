#pragma once
// The library's user-visible texts: message keys translated through the message file
// "BVTCONF.MSG", read by the same message-file reader as the program's own texts. A key the file
// lacks shows as the key itself.
#include <string>
#include <string_view>

#include "core/messages.h"

namespace bvtconf {

// The library's translator, created on first use from "BVTCONF.MSG" beside the running program,
// else in the Windows folder. Only dialogs warn (once) when the file cannot be loaded.
const MTranslator& Translator(bool warnWhenMissing = false);
// Text of a message key.
std::string Msg(std::string_view key);
// Text of a message key with its first "%s" replaced by `arg` (no other format is interpreted).
std::string MsgWith(std::string_view key, std::string_view arg);
// Drops the translator so that the next use loads the file again (tests, unload).
void ResetTranslator();

}  // namespace bvtconf
