#include "platform/dynlib.h"

#include <dlfcn.h>

#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

std::vector<std::filesystem::path> DynLib::Candidates(std::string_view name) {
  std::vector<std::filesystem::path> out;
  const std::string text(name);
  if (text.find('/') != std::string::npos) {
    out.emplace_back(text);
    return out;
  }
  std::string base = GetFileName(text);
  const std::string ext = GetExtension(base);
  if (EqualsNoCase(ext, ".dll") || EqualsNoCase(ext, ".so")) base = GetFileTitle(base);
  const std::string file = (base.size() >= 3 && EqualsNoCase(base.substr(0, 3), "lib") ? base : "lib" + base) + ".so";
  // Stored names differ in case from the files ("MUTENSA.DLL" for libMUtensa.so).
  const auto folder = ProgramFolder();
  out.push_back(ResolveCase(folder / file));
  out.push_back(ResolveCase(folder.parent_path() / "lib" / file));
  out.emplace_back(file);  // the loader's own search path
  return out;
}

std::unique_ptr<DynLib> DynLib::Load(std::string_view name, std::string* error) {
  std::string errors;
  for (const auto& candidate : Candidates(name)) {
    const bool bare = !candidate.has_parent_path();
    std::error_code ec;
    if (!bare && !std::filesystem::exists(candidate, ec)) continue;
    void* h = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h) return std::unique_ptr<DynLib>(new DynLib(h, candidate));
    if (const char* e = ::dlerror()) {
      if (!errors.empty()) errors += "; ";
      errors += e;
    }
  }
  if (error) *error = errors.empty() ? "library not found: " + std::string(name) : errors;
  return nullptr;
}

DynLib::~DynLib() {
  if (handle_) ::dlclose(handle_);
}

void* DynLib::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace platform
