#pragma once
// The block and structure file libraries: the name row of each file and the folder tree of the
// files' paths, made as names are stored and pruned as they go.
//
// Paths come with backslashes (at most 259 characters); buffers hold: path 260, block or structure
// name 101, description and further texts 256.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

// The LK of the top folder of a path: 0 without a folder or without that folder's row; -1 for a null
// path or one whose folder part is separators alone.
DAL_EXPORT int32_t dalGetBlkRootLK(const char* path);
DAL_EXPORT int32_t dalGetStrRootLK(const char* path);

// Stores the name row of a file (inserted, or updated when the path has one) with its folders.
DAL_EXPORT int32_t dalInsBlkNames(const char* path, const char* name, int32_t blockType, int32_t doorWindow,
                                  int32_t prmType, int32_t sashes, const char* descr);
DAL_EXPORT int32_t dalInsStrNames(const char* path, const char* name, const char* descr, const char* text3);
// Moves a file's name row to a new path (a row there is replaced) and prunes the old folders.
DAL_EXPORT int32_t dalUpdBlkNames(const char* path, const char* newPath, const char* name, int32_t blockType,
                                  int32_t doorWindow, int32_t prmType, int32_t sashes, const char* descr);
DAL_EXPORT int32_t dalUpdStrNames(const char* path, const char* newPath, const char* name, const char* descr,
                                  const char* text3);
DAL_EXPORT int32_t dalDelBlkNames(const char* path);
DAL_EXPORT int32_t dalDelStrNames(const char* path);
// Removes every folder that no file or folder uses: the number removed, -1 after a failure.
DAL_EXPORT int32_t dalDelBlkUnusedPaths(void);
DAL_EXPORT int32_t dalDelStrUnusedPaths(void);

DAL_EXPORT int32_t dalGetBlkName(const char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                 int32_t* prmType, int32_t* sashes, char* descr);
DAL_EXPORT int32_t dalGetBlkNames_first(char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                        int32_t* prmType, int32_t* sashes, char* descr);
DAL_EXPORT int32_t dalGetBlkNames_next(char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                       int32_t* prmType, int32_t* sashes, char* descr, int32_t stop);
DAL_EXPORT int32_t dalGetStrName(const char* path, char* name, char* descr);
DAL_EXPORT int32_t dalGetStrNames_first(char* path, char* name, char* descr);
DAL_EXPORT int32_t dalGetStrNames_next(char* path, char* name, char* descr, int32_t stop);

#ifdef __cplusplus
}  // extern "C"

#include <string>
#include <vector>
namespace qvpdal {
// The folder names of a path's folder part: nullopt-like `ok` false when the part is separators
// alone. Only a backslash separates; the drive takes no part.
struct FolderChain {
  bool ok = true;
  std::vector<std::string> names;
  std::string fileName;  // name and extension
};
FolderChain SplitFolders(const char* path);
}  // namespace qvpdal
#endif
