#pragma once
// Small pieces shared by the text work-file writers (KW-T and MECAL).
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/compiler/lda_format.h"

namespace compiler {

// A record length (micrometres) in millimetres.
inline double Mm(int64_t micrometres) { return static_cast<double>(micrometres) / 1000.0; }

// A text field of a record as a reader of the record sees it: up to its first zero byte and at
// most `width` characters.
inline std::string FieldText(std::string_view text, size_t width) {
  text = text.substr(0, text.find('\0'));
  return std::string(text.substr(0, width));
}

// The error text of a machining that a work file cannot carry: the reason, the machining and
// its LDT.
std::string MachiningRefused(std::string_view reason, const LdaCut& cut);

}  // namespace compiler
