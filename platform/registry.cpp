#include "platform/registry.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/paths.h"

namespace platform {
namespace {

// Store format, one line each:
//   [key\path]
//   <escaped name>=<type letter>:<escaped data>     (s string, d dword, b binary)
// Bytes below 0x20, '%', '=', '[' and ']' are written as %XX, so any name and value survive.
std::string Escape(std::string_view in) {
  std::string out;
  for (unsigned char c : in) {
    if (c < 0x20 || c == '%' || c == '=' || c == '[' || c == ']' || c == 0x7F) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescape(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size()) {
      const std::string hex(in.substr(i + 1, 2));
      char* end = nullptr;
      const long v = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(v);
        i += 2;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

bool IsPrefixKey(std::string_view parent, std::string_view key) {
  // key lies below parent ("A\B" below "A")
  return key.size() > parent.size() && key[parent.size()] == '\\' &&
         EqualsNoCase(key.substr(0, parent.size()), parent);
}

}  // namespace

std::string Registry::Normalize(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::filesystem::path Registry::RootFile(RegistryRoot root) {
  return UserAppData() / "tornix" /
         (root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER.reg" : "HKEY_LOCAL_MACHINE.reg");
}

Registry& Registry::Get(RegistryRoot root) {
  static std::unique_ptr<Registry> user, machine;
  static std::mutex m;
  std::lock_guard lock(m);
  auto& slot = root == RegistryRoot::CurrentUser ? user : machine;
  if (!slot || slot->File() != RootFile(root)) slot = std::make_unique<Registry>(RootFile(root));
  return *slot;
}

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Registry::Reload() {
  std::lock_guard lock(mutex_);
  Load();
}

void Registry::Load() {
  keys_.clear();
  std::string bytes;
  if (!ReadFileBytes(file_, bytes)) return;
  Values* current = nullptr;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t nl = bytes.find('\n', i);
    if (nl == std::string::npos) nl = bytes.size();
    std::string_view line(bytes.data() + i, nl - i);
    i = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &keys_[Normalize(Unescape(line.substr(1, line.size() - 2)))];
      continue;
    }
    const size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) continue;
    std::string_view rest = line.substr(eq + 1);
    if (rest.size() < 2 || rest[1] != ':') continue;
    RegValue v;
    switch (rest[0]) {
      case 's': v.type = RegType::String; break;
      case 'd': v.type = RegType::Dword; break;
      case 'b': v.type = RegType::Binary; break;
      default: continue;
    }
    v.data = Unescape(rest.substr(2));
    (*current)[Unescape(line.substr(0, eq))] = std::move(v);
  }
}

bool Registry::Save() {
  std::string out;
  for (const auto& [key, values] : keys_) {
    out += "[" + Escape(key) + "]\n";
    for (const auto& [name, v] : values) {
      const char t = v.type == RegType::Dword ? 'd' : v.type == RegType::Binary ? 'b' : 's';
      out += Escape(name) + "=" + t + ":" + Escape(v.data) + "\n";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  return WriteFileAtomic(file_, out);
}

std::optional<RegValue> Registry::GetValue(std::string_view key, std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto k = keys_.find(Normalize(key));
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

std::optional<std::string> Registry::GetString(std::string_view key, std::string_view name) const {
  auto v = GetValue(key, name);
  if (!v || v->type != RegType::String) return std::nullopt;
  return v->data;
}

std::optional<uint32_t> Registry::GetDword(std::string_view key, std::string_view name) const {
  auto v = GetValue(key, name);
  if (!v || v->type != RegType::Dword || v->data.size() != 4) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(v->data.data());
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

std::optional<std::string> Registry::GetBinary(std::string_view key, std::string_view name) const {
  auto v = GetValue(key, name);
  if (!v || v->type != RegType::Binary) return std::nullopt;
  return v->data;
}

bool Registry::SetValue(std::string_view key, std::string_view name, const RegValue& value) {
  std::lock_guard lock(mutex_);
  const std::string k = Normalize(key);
  if (k.empty()) return false;
  // Create the parents too, so that enumeration finds the new key.
  for (size_t p = k.find('\\'); p != std::string::npos; p = k.find('\\', p + 1))
    keys_[k.substr(0, p)];
  keys_[k][std::string(name)] = value;
  return Save();
}

bool Registry::SetString(std::string_view key, std::string_view name, std::string_view value) {
  return SetValue(key, name, RegValue{RegType::String, std::string(value)});
}

bool Registry::SetDword(std::string_view key, std::string_view name, uint32_t value) {
  std::string d(4, '\0');
  for (int i = 0; i < 4; ++i) d[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return SetValue(key, name, RegValue{RegType::Dword, d});
}

bool Registry::SetBinary(std::string_view key, std::string_view name, std::string_view bytes) {
  return SetValue(key, name, RegValue{RegType::Binary, std::string(bytes)});
}

bool Registry::CreateKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const std::string k = Normalize(key);
  if (k.empty()) return false;
  if (keys_.count(k)) return true;
  for (size_t p = k.find('\\'); p != std::string::npos; p = k.find('\\', p + 1))
    keys_[k.substr(0, p)];
  keys_[k];
  return Save();
}

bool Registry::KeyExists(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return keys_.count(Normalize(key)) > 0;
}

std::vector<std::string> Registry::SubKeys(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const std::string parent = Normalize(key);
  std::vector<std::string> out;
  for (const auto& [k, v] : keys_) {
    std::string_view rest;
    if (parent.empty()) rest = k;
    else if (IsPrefixKey(parent, k)) rest = std::string_view(k).substr(parent.size() + 1);
    else continue;
    if (!rest.empty() && rest.find('\\') == std::string_view::npos) out.emplace_back(rest);
  }
  return out;
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  auto k = keys_.find(Normalize(key));
  if (k == keys_.end()) return out;
  for (const auto& [name, v] : k->second) out.push_back(name);
  return out;
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
  std::lock_guard lock(mutex_);
  auto k = keys_.find(Normalize(key));
  if (k == keys_.end()) return false;
  auto v = k->second.find(name);
  if (v == k->second.end()) return false;
  k->second.erase(v);
  return Save();
}

bool Registry::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const std::string k = Normalize(key);
  bool any = false;
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (EqualsNoCase(it->first, k) || IsPrefixKey(k, it->first)) {
      it = keys_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any && Save();
}

}  // namespace platform
