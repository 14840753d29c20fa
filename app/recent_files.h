#pragma once
// The most-recent files of the File menu: ten paths kept under the program's registry key as
// the framework kept them ("Recent File List", values "File1".."File10", newest first).
#include <string>
#include <vector>

class RecentFileList {
 public:
  static constexpr int kSize = 10;
  explicit RecentFileList(std::string registryKey);
  void Load();
  // Puts `path` first (an equal path, without regard to case, moves up) and stores the list.
  void Add(const std::string& path);
  // Removes the entry at `index` (0 the newest) and stores the list.
  void Remove(int index);
  const std::vector<std::string>& Files() const { return files_; }

 private:
  void Save() const;
  std::string key_;
  std::vector<std::string> files_;
};
