/*
 * Keeps the recent paths in memory, newest first, and mirrors them to the registry: Load reads
 * them in, and Add and Remove write the whole list back.
 */
#include "app/recent_files.h"

#include "platform/registry.h"
#include "platform/text.h"

namespace {
platform::Registry& User() { return platform::Registry::Get(platform::RegistryRoot::CurrentUser); }
}  // namespace

RecentFileList::RecentFileList(std::string registryKey) : key_(std::move(registryKey) + "\\Recent File List") {}

void RecentFileList::Load() {
  files_.clear();
  // Missing or empty values are passed over, so File1 and File3 alone become entries 0 and 1.
  for (int i = 1; i <= kSize; ++i)
    if (auto file = User().GetString(key_, "File" + std::to_string(i)); file && !file->empty()) files_.push_back(*file);
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  for (size_t i = 0; i < files_.size(); ++i)
    if (platform::EqualsNoCase(files_[i], path)) {
      files_.erase(files_.begin() + static_cast<long>(i));
      break;
    }
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<size_t>(kSize)) files_.resize(kSize);
  Save();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  files_.erase(files_.begin() + index);
  Save();
}

void RecentFileList::Save() const {
  // Goes through all ten slots: with three files, File4 to File10 are deleted, or dropped entries
  // would return at the next Load.
  for (int i = 1; i <= kSize; ++i) {
    const std::string name = "File" + std::to_string(i);
    if (i <= static_cast<int>(files_.size()))
      User().SetString(key_, name, files_[i - 1]);
    else
      User().DeleteValue(key_, name);
  }
}
