#pragma once
// LAV files read once for a job that parses the same few macros again and again (a lot compile
// reads them for every machining of every piece).
#include <memory>
#include <string>
#include <vector>

// The words of one LAV file as QCut::ParseLav read them, and the name it keeps of the file.
struct LavFileWords {
  std::string fileName;
  std::vector<std::string> words;
};

// While one lives, QCut::ParseLav keeps the words of each LAV file it read by the path it was
// given, and parses them again without looking at the disk. The scope made first owns the cache,
// for every thread of this copy of the model code, and drops it as it ends; scopes made while it
// lives add nothing. A file that could not be read is looked for again each time; a file edited
// while the scope lives is parsed as it was read (unless a shape compile wrote it), and read
// again by the next scope.
class LavFileScope {
 public:
  LavFileScope();
  ~LavFileScope();
  LavFileScope(const LavFileScope&) = delete;
  LavFileScope& operator=(const LavFileScope&) = delete;

  class Cache;
  // The cache of the scope that owns one, null when none does.
  static std::shared_ptr<Cache> Current();
  // The words kept for `key`, null when none are.
  static std::shared_ptr<const LavFileWords> Find(Cache& cache, const std::string& key);
  static void Keep(Cache& cache, const std::string& key, std::shared_ptr<const LavFileWords> words);
  // Forgets every file kept by the current scope (a shape compiled anew may have rewritten one).
  static void ForgetAll();

 private:
  std::shared_ptr<Cache> cache_;
};
