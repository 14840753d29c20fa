#include "platform/ini.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

// ---- IniDocument ---------------------------------------------------------------------------

std::string IniDocument::Fold(std::string_view name) { return ToUpper(Trim(name)); }

bool IniDocument::SplitKeyLine(std::string_view line, std::string_view& key,
                               std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    key = t;
    value = {};
  } else {
    key = TrimRight(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
  }
  return !key.empty();
}

namespace {
// "[name]" header: the name between '[' and the last ']'.
bool SectionHeader(std::string_view line, std::string_view& name) {
  std::string_view t = TrimLeft(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.rfind(']');
  if (close == std::string_view::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

std::string StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}
}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t nl = bytes.find('\n', i);
    Line line;
    if (nl == std::string_view::npos) {
      line.text.assign(bytes.substr(i));
      i = bytes.size();
    } else {
      size_t end = nl;
      if (end > i && bytes[end - 1] == '\r') {
        --end;
        line.eol = "\r\n";
      } else {
        line.eol = "\n";
      }
      line.text.assign(bytes.substr(i, end - i));
      i = nl + 1;
    }
    doc.lines_.push_back(std::move(line));
  }
  doc.Reindex();
  return doc;
}

void IniDocument::Reindex() {
  sections_.clear();
  sectionIndex_.clear();
  Section current{"", std::string::npos, 0, {}, {}};
  auto close = [&](size_t end) {
    current.end = end;
    const std::string folded = Fold(current.name);
    if (current.header != std::string::npos || !current.keyOrder.empty()) {
      sectionIndex_.emplace(folded, sections_.size());  // the first of duplicates wins
      sections_.push_back(std::move(current));
    }
  };
  for (size_t n = 0; n < lines_.size(); ++n) {
    std::string_view name;
    if (SectionHeader(lines_[n].text, name)) {
      close(n);
      current = Section{std::string(name), n, 0, {}, {}};
      continue;
    }
    std::string_view key, value;
    if (SplitKeyLine(lines_[n].text, key, value)) {
      current.keys.emplace(Fold(key), n);
      current.keyOrder.push_back(n);
    }
  }
  close(lines_.size());
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const {
  auto it = sectionIndex_.find(Fold(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::string IniDocument::Serialize() const {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines_) total += l.text.size() + 2;
  out.reserve(total);
  for (const auto& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return std::nullopt;
  std::string_view k, v;
  SplitKeyLine(lines_[it->second].text, k, v);
  return StripQuotes(v);
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section); }

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].header == std::string::npos) continue;
    auto it = sectionIndex_.find(Fold(sections_[i].name));
    if (it != sectionIndex_.end() && it->second == i) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* s = FindSection(section);
  if (!s) return names;
  for (size_t n : s->keyOrder) {
    std::string_view k, v;
    SplitKeyLine(lines_[n].text, k, v);
    names.emplace_back(k);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const Section* s = FindSection(section);
  if (!s) return out;
  for (size_t n : s->keyOrder) {
    std::string_view k, v;
    SplitKeyLine(lines_[n].text, k, v);
    out.emplace_back(std::string(k), std::string(v));
  }
  return out;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const Section* s = FindSection(section);
  auto ensureEol = [&](size_t at) {
    if (at < lines_.size() && lines_[at].eol.empty()) lines_[at].eol = "\r\n";
  };
  if (!s) {
    if (!lines_.empty()) ensureEol(lines_.size() - 1);
    lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
    lines_.push_back({std::string(key) + "=" + std::string(value), "\r\n"});
    Reindex();
    return;
  }
  auto it = s->keys.find(Fold(key));
  if (it != s->keys.end()) {
    std::string_view k, v;
    SplitKeyLine(lines_[it->second].text, k, v);
    std::string text = std::string(k) + "=" + std::string(value);
    if (text == lines_[it->second].text) return;
    lines_[it->second].text = std::move(text);
    if (lines_[it->second].eol.empty()) lines_[it->second].eol = "\r\n";
    Reindex();
    return;
  }
  // After the last non-blank line of the section.
  size_t at = s->end;
  while (at > s->header + 1 && at > 0 && Trim(lines_[at - 1].text).empty()) --at;
  if (at > 0) ensureEol(at - 1);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                Line{std::string(key) + "=" + std::string(value), "\r\n"});
  Reindex();
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const Section* s = FindSection(section);
  if (!s) return;
  auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
}

void IniDocument::DeleteSection(std::string_view section) {
  const Section* s = FindSection(section);
  if (!s) return;
  const size_t from = s->header == std::string::npos ? 0 : s->header;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from),
               lines_.begin() + static_cast<std::ptrdiff_t>(s->end));
  Reindex();
}

// ---- the cache of parsed files -------------------------------------------------------------

namespace {

struct CacheEntry {
  struct timespec mtime {};
  off_t size = -1;
  ino_t inode = 0;
  std::shared_ptr<const IniDocument> doc;
};

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, CacheEntry>& Cache() {
  static std::map<std::string, CacheEntry> c;
  return c;
}

bool SameStat(const CacheEntry& e, const struct stat& st) {
  return e.size == st.st_size && e.inode == st.st_ino && e.mtime.tv_sec == st.st_mtim.tv_sec &&
         e.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

std::shared_ptr<const IniDocument> Empty() {
  static const auto empty = std::make_shared<const IniDocument>();
  return empty;
}

std::shared_ptr<const IniDocument> LoadHost(const fs::path& host) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Empty();
  const std::string key = host.string();
  {
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(key);
    if (it != Cache().end() && SameStat(it->second, st)) return it->second.doc;
  }
  std::string bytes;
  if (!ReadFileBytes(host, bytes)) return Empty();
  auto doc = std::make_shared<const IniDocument>(IniDocument::Parse(bytes));
  std::lock_guard lock(CacheMutex());
  Cache()[key] = CacheEntry{st.st_mtim, st.st_size, st.st_ino, doc};
  return doc;
}

void Remember(const fs::path& host, std::shared_ptr<const IniDocument> doc) {
  struct stat st {};
  std::lock_guard lock(CacheMutex());
  if (::stat(host.c_str(), &st) == 0)
    Cache()[host.string()] = CacheEntry{st.st_mtim, st.st_size, st.st_ino, std::move(doc)};
  else
    Cache().erase(host.string());
}

std::string TrimDefault(std::string_view def) {
  size_t n = def.size();
  while (n > 0 && def[n - 1] == ' ') --n;
  return std::string(def.substr(0, n));
}

// Copies a list of names, each zero-terminated, with the final extra zero and the Win32 rule for
// a list that does not fit.
uint32_t CopyList(const std::vector<std::string>& names, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  uint32_t pos = 0;
  for (const auto& n : names) {
    const uint32_t need = static_cast<uint32_t>(n.size()) + 1;
    if (pos + need > size - 1) {
      const uint32_t room = size - 2 - pos;
      std::memcpy(buffer + pos, n.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, n.data(), n.size());
    pos += static_cast<uint32_t>(n.size());
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  if (pos == 0 && size > 1) buffer[1] = '\0';
  return pos;
}

}  // namespace

std::shared_ptr<const IniDocument> IniLoad(std::string_view file) {
  // Most reads name an existing host file: one stat then, without the path mapping.
  if (!file.empty() && file.front() == '/' && file.find('\\') == std::string_view::npos) {
    const fs::path direct{std::string(file)};
    struct stat st {};
    if (::stat(direct.c_str(), &st) == 0) return LoadHost(direct);
  }
  return LoadHost(ToHostPath(file));
}

void IniClearCache() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

std::string IniReadString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
  auto v = IniLoad(file)->Get(section, key);
  return v ? *v : TrimDefault(def);
}

int IniReadInt(std::string_view file, std::string_view section, std::string_view key, int def) {
  auto v = IniLoad(file)->Get(section, key);
  if (!v) return def;
  std::string_view t = TrimLeft(*v);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return def;
  long long value = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    value = value * 10 + (t[i] - '0');
    if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;  // wraps like the 32-bit original
  }
  return static_cast<int>(static_cast<uint32_t>(negative ? -value : value));
}

bool IniHasKey(std::string_view file, std::string_view section, std::string_view key) {
  return IniLoad(file)->Get(section, key).has_value();
}

bool IniHasSection(std::string_view file, std::string_view section) {
  return IniLoad(file)->HasSection(section);
}

std::vector<std::string> IniSectionNames(std::string_view file) {
  return IniLoad(file)->SectionNames();
}

std::vector<std::string> IniKeyNames(std::string_view file, std::string_view section) {
  return IniLoad(file)->KeyNames(section);
}

std::vector<std::pair<std::string, std::string>> IniSectionEntries(std::string_view file,
                                                                   std::string_view section) {
  return IniLoad(file)->Entries(section);
}

uint32_t IniReadToBuffer(const char* section, const char* key, const char* def, char* buffer,
                         uint32_t size, std::string_view file) {
  if (!buffer || size == 0) return 0;
  auto doc = IniLoad(file);
  if (!section) return CopyList(doc->SectionNames(), buffer, size);
  if (!key) return CopyList(doc->KeyNames(section), buffer, size);
  auto v = doc->Get(section, key);
  const std::string value = v ? *v : TrimDefault(def ? def : "");
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return n;
}

bool IniSave(std::string_view file, const IniDocument& doc) {
  const fs::path host = ToHostPath(file);
  if (!WriteFileAtomic(host, doc.Serialize())) return false;
  Remember(host, std::make_shared<const IniDocument>(doc));
  return true;
}

bool IniWrite(std::string_view file, const char* section, const char* key, const char* value) {
  if (!section) return false;
  // One writer at a time inside the process, so two edits never lose each other.
  static std::mutex writeMutex;
  std::lock_guard lock(writeMutex);
  const fs::path host = ToHostPath(file);
  std::string bytes;
  struct stat st {};
  const bool exists = ::stat(host.c_str(), &st) == 0;
  if (exists && !ReadFileBytes(host, bytes)) return false;
  IniDocument doc = IniDocument::Parse(bytes);
  const std::string before = doc.Serialize();
  if (!key) doc.DeleteSection(section);
  else if (!value) doc.DeleteKey(section, key);
  else doc.Set(section, key, value);
  if (exists && doc.Serialize() == before) return true;
  if (!WriteFileAtomic(host, doc.Serialize())) return false;
  Remember(host, std::make_shared<const IniDocument>(std::move(doc)));
  return true;
}

}  // namespace platform
