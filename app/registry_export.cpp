/*
 * Turns a registry key and its subkeys into the text of a registry editor file. The tree is walked
 * depth first into one string, with a header line per key and a line per value, and the file is
 * written once at the end.
 */
#include "app/registry_export.h"

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {

// Backslashes and double quotes get a backslash before them.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string HexBytes(const std::string& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) {
      out += ',';
      // After 16 bytes the line is continued: a backslash, the line break and two blanks.
      if (i % 16 == 0) out += "\\\r\n  ";
    }
    // The cast stops a negative char from being widened: 0xff would print as ffffffff.
    out += platform::Format("%02x", static_cast<unsigned char>(data[i]));
  }
  return out;
}

bool WriteKeyTree(const platform::Registry& reg, const std::string& rootName, const std::string& key,
                  std::string& out) {
  if (!reg.KeyExists(key)) return false;
  out += "\r\n[" + rootName + "\\" + key + "]\r\n";
  for (const std::string& name : reg.ValueNames(key)) {
    auto value = reg.GetValue(key, name);
    // Gives up on this key's remaining values and subkeys; the caller still goes on with its
    // siblings.
    if (!value) return false;
    out += FormatRegistryValue(static_cast<unsigned>(value->type), name, value->data);
  }
  bool ok = true;
  for (const std::string& sub : reg.SubKeys(key))
    ok = WriteKeyTree(reg, rootName, key + "\\" + sub, out) && ok;  // every subkey counts
  return ok;
}

}  // namespace

std::string FormatRegistryValue(unsigned type, const std::string& name, const std::string& data) {
  std::string line;
  if (name.empty()) {
    // An unset default value gets no line at all.
    if (data.empty() || data[0] == '\0') return {};
    line = "@=";
  } else {
    line = "\"" + Escaped(name) + "\"=";
  }
  if (type == 1) {
    // Text ends at the first zero; without one, find gives npos and the whole data is taken.
    const std::string text = data.substr(0, data.find('\0'));
    line += "\"" + Escaped(text) + "\"";
  } else if (type == 4 && data.size() >= 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    // Stored low byte first: 10 00 00 00 gives dword:00000010.
    const unsigned v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24);
    line += platform::Format("dword:%08x", v);
  } else if (type == 3) {
    line += "hex:" + HexBytes(data);
  } else {
    // Every other type keeps its bytes, so the file stays valid and nothing is lost.
    const std::string prefix = platform::Format("hex(%u):", type);
    // A type 4 value shorter than four bytes ends up here too, as "hex(4):".
    line += prefix + HexBytes(data);
  }
  return line + "\r\n";
}

int ExportRegistryKey(const platform::Registry& registry, const std::string& rootName, const std::string& keyPath,
                      const std::string& filePath) {
  std::string out = "Windows Registry Editor Version 5.00\r\n";
  const bool ok = WriteKeyTree(registry, rootName, keyPath, out);
  // The text is written even when part of the tree could not be read; the result is then 0.
  if (!platform::WriteFileAtomic(platform::ToHostPath(filePath), out)) return 0;
  return ok ? 1 : 0;
}

int ExportRegistryKey(const std::string& rootName, const std::string& keyPath, const std::string& filePath) {
  return ExportRegistryKey(platform::Registry::Get(platform::RegistryRoot::CurrentUser), rootName, keyPath,
                           filePath);
}
