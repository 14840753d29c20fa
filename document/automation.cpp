#include "document/automation.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/binary.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "print/lists/dlw_records.h"
#include "platform/ui_service.h"

namespace document {

namespace {

using CompileLdaFn = int (*)(const char*, const char*, const char*, int32_t);
using CompileTextExFn = int (*)(void*, const char*, int, const char*, int);

// The library and one of its exports; null after the box when either is missing.
template <class F>
F Bind(const std::string& library, const char* name, std::unique_ptr<platform::DynLib>& lib) {
  lib = platform::DynLib::Load(library);
  F function = lib ? lib->Function<F>(name) : nullptr;
  if (!function)
    platform::Ui().MessageBox("Failed loading TornixCompiler.dll", "Tornix", platform::MB_OK | platform::MB_ICONERROR);
  return function;
}

}  // namespace

bool IsOnePieceList(const std::string& listPath) {
  std::error_code ec;
  const auto host = platform::ToHostPath(listPath);
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  auto in = platform::BinaryReader::OpenFile(host);
  lists::DlwHeader header;
  if (!in || !lists::Read(*in, header)) return false;
  const std::string& v = header.versionText;
  const bool version = v.size() == 7 && v.compare(0, 4, "DLW ") == 0 &&
                       std::all_of(v.begin() + 4, v.end(), [](char c) { return c >= '0' && c <= '9'; });
  return version && header.pieceCount == 1;
}

int32_t Automation::ShowLdtCtrl(int32_t, const std::string&, const std::string&, double, int32_t, double*, double*,
                                double*, double*) {
  return 0;
}

int32_t Automation::CompileLDA(const std::string& inputList, const std::string& outputName,
                               const std::string& machine, int32_t flags) {
  std::unique_ptr<platform::DynLib> lib;
  auto compile = Bind<CompileLdaFn>(compilerLibrary_, "CompileLDA", lib);
  return compile ? compile(inputList.c_str(), outputName.c_str(), machine.c_str(), flags) : 0;
}

int32_t Automation::CompileText(const std::string& listPath, const std::string&, const std::string& configuration,
                                int32_t mode) {
  // Only an interactive print (-1) or a print job (0), of a list of one piece: anything else,
  // a system file among them, is refused before the library is asked.
  if ((mode != -1 && mode != 0) || !IsOnePieceList(listPath)) return 0;
  // The checked form: a list that cannot be read is a failure, not a print.
  std::unique_ptr<platform::DynLib> lib;
  auto print = Bind<CompileTextExFn>(compilerLibrary_, "CompileTextEx", lib);
  return print ? print(nullptr, listPath.c_str(), 0, configuration.c_str(), mode) : 0;
}

}  // namespace document
