#pragma once
// Every setting of the library lives in the product ini file QV_PRO.INI, read through one lookup
// that sends a bare ini name to a per-user copy when one exists, else to the system folder's copy.
#include <functional>
#include <string>
#include <string_view>

namespace qvpdal {

inline constexpr const char* kProductIni = "QV_PRO.INI";

// The file that a bare ini name (or a Windows-form path) reads: per-user
// <config>/BREVANTA/QV_PRO/<name> when it exists, else <Windows folder>/<name>.
std::string ResolveIniPath(std::string_view iniName);

// The profile-string read with the lookup above: the value (or `def`), cut to size - 1 bytes.
// A bare name emits one trace line "windows_alias::GetPrivateProfileString: <path> [<S>]<K>".
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    size_t size, std::string_view iniName = kProductIni);

// Developer trace output: stderr when QVPDAL_TRACE is set; tests install their own sink.
using TraceSink = std::function<void(std::string_view)>;
void SetTraceSink(TraceSink sink);
void Trace(std::string_view line);

}  // namespace qvpdal
