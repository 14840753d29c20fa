// Folder trees and name rows of the block and structure libraries (STRBLK.XML).
#include "libs/qvpdal/families/blocks.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/block_lists.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "STRBLK.XML";
constexpr size_t kPath = 260;
constexpr size_t kName = 101;
constexpr size_t kText = 256;

// One of the twin libraries: its query ids and the names its operations report under.
struct Library {
  const char* fileNameDir;
  const char* pathPkId;
  const char* pathLk;
  const char* pathNumber;
  const char* pathRefId;
  const char* paths;
  const char* insPath;
  const char* delPath;
  const char* namePkId;
  const char* delNames;
  const char* insNames;
  const char* updNames;
  // Error names: FileNameDir, PkId, LK, Number, RefId, SetPath, DelPath, GetPaths, GetPkId.
  const char* names[9];
  Slot walk;
};
const Library kBlocks = {"GET_BLKPATH_FILENAMEDIR", "GET_BLKPATH_PKID", "GET_BLKPATH_LK", "GET_BLKPATH_NUMBER",
                         "GET_BLKPATH_REFID", "GET_BLK_PATHS", "INS_BLKPATH", "DEL_BLKPATH", "GET_BLK_PKID",
                         "DEL_BLK_NAMES", "INS_BLKPATH_NAMES", "UPD_BLKPATH_NAMES",
                         {"dalGetBlkPathFileNameDir", "dalGetBlkPathPkId", "dalGetBlkPathLK", "dalGetBlkPathNumber",
                          "dalGetBlkPathRefId", "dalSetBlkPath", "dalDelBlkPath", "dalGetBlkPaths_first",
                          "dalGetBlkPkId"},
                         FamilySlot(148)};
const Library kStructures = {"GET_STRPATH_FILENAMEDIR", "GET_STRPATH_PKID", "GET_STRPATH_LK", "GET_STRPATH_NUMBER",
                             "GET_STRPATH_REFID", "GET_STR_PATHS", "INS_STRPATH", "DEL_STRPATH", "GET_STR_PKID",
                             "DEL_STR_NAMES", "INS_STRPATH_NAMES", "UPD_STRPATH_NAMES",
                             {"dalGetStrPathFileNameDir", "dalGetStrPathPkId", "dalGetStrPathLK",
                              "dalGetStrPathNumber", "dalGetStrPathRefId", "dalSetStrPath", "dalDelStrPath",
                              "dalGetStrPaths_first", "dalGetStrPkId"},
                             FamilySlot(149)};

struct MissingQuery {};
const SqlTemplate& Query(const char* id) {
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) throw MissingQuery{};
  return *t;
}

// Runs one operation under its name: -1 for a missing query (silent) or a failure (reported).
template <typename F>
int32_t Operation(const char* name, F&& body) {
  return Guarded(name, [&]() -> int32_t {
    try {
      return body();
    } catch (const MissingQuery&) {
      return -1;
    }
  });
}

// The first row of a query, or none.
std::optional<Recordset> FirstRow(const char* id, std::vector<Value> values) {
  Recordset rs(OpenRows(MainConnection(), Query(id), id, values, false));
  if (rs.Eof()) return std::nullopt;
  return rs;
}

int32_t ValueOf(const Library& l, int n, const char* id, std::vector<Value> values, const char* column) {
  return Operation(l.names[n], [&]() -> int32_t {
    auto rs = FirstRow(id, std::move(values));
    return rs ? AsInt32(rs->Field(column)) : 0;
  });
}

int32_t FolderPkId(const Library& l, const std::string& name, int32_t parent) {
  return ValueOf(l, 1, l.pathPkId, {Value::Text(name), Value::Int(parent)}, "PkId");
}
int32_t FolderLk(const Library& l, const std::string& name, int32_t parent) {
  return ValueOf(l, 2, l.pathLk, {Value::Text(name), Value::Int(parent)}, "LK");
}
int32_t FolderUsers(const Library& l, int32_t id) {
  return ValueOf(l, 3, l.pathNumber, {Value::Int(id)}, "PathNumber");
}
int32_t FolderOfFile(const Library& l, const std::string& storedPath, const std::string& fileName) {
  return ValueOf(l, 4, l.pathRefId, {Value::Text(fileName), Value::Text(storedPath)}, "Rif");
}
int32_t FolderRow(const Library& l, int32_t id, std::string& name, int32_t& parent) {
  return Operation(l.names[0], [&]() -> int32_t {
    auto rs = FirstRow(l.fileNameDir, {Value::Int(id)});
    if (!rs) return 0;
    std::string n = AsText(rs->Field("NomeFileDir"));
    const int32_t r = AsInt32(rs->Field("Rif"));
    name = std::move(n);
    parent = r;
    return 1;
  });
}
int32_t Statement(const Library& l, int n, const char* id, std::vector<Value> values) {
  return Operation(l.names[n], [&]() -> int32_t {
    return ExecuteAction(MainConnectionToExecute(), Query(id), id, values);
  });
}

// Finds or makes the folder chain of a path; the key of its last folder (0: the top), -1 failure.
int32_t MakePath(const Library& l, const FolderChain& chain) {
  if (!chain.ok) return -1;
  int32_t parent = 0;
  for (const std::string& name : chain.names) {
    int32_t id = FolderPkId(l, name, parent);
    if (id <= 0) {
      if (id < 0 || Statement(l, 5, l.insPath, {Value::Int(parent), Value::Text(name)}) < 1) return -1;
      id = FolderPkId(l, name, parent);
      if (id <= 0) return -1;
    }
    parent = id;
  }
  return parent;
}

// Removes unused folders upward from one folder; the number removed.
int32_t PrunePath(const Library& l, int32_t id) {
  int32_t removed = 0;
  while (id > 0 && FolderUsers(l, id) == 0) {
    std::string name;
    int32_t parent = 0;
    if (FolderRow(l, id, name, parent) != 1) break;
    if (Statement(l, 6, l.delPath, {Value::Text(name), Value::Int(parent)}) > 0) ++removed;
    id = parent;
  }
  return removed;
}

// The name row of a stored path: its key (0 none, -1 failure) and folder.
int32_t NameRow(const Library& l, const std::string& storedPath, int32_t* folder) {
  return Operation(l.names[8], [&]() -> int32_t {
    auto rs = FirstRow(l.namePkId, {Value::Text(storedPath)});
    if (!rs) return 0;
    const int32_t key = AsInt32(rs->Field("PkId")), rif = AsInt32(rs->Field("Rif"));
    if (folder) *folder = rif;
    return key;
  });
}

// A file's name fields: the name first, then the library's own (block: four integers and the
// description; structure: two texts).
using Fields = std::vector<Value>;

// Stores the name row: inserted when `key` is 0, else that row updated; the folders of a row that
// moves are pruned. Runs inside the caller's transaction.
int32_t StoreName(const Library& l, const char* name, const char* path, const Fields& fields, int32_t key,
                  int32_t oldFolder) {
  if (!path || !name) return -1;
  const FolderChain chain = SplitFolders(path);
  const int32_t folder = MakePath(l, chain);
  if (folder < 0) return -1;
  const char* id = key == 0 ? l.insNames : l.updNames;
  const SqlTemplate& t = Query(id);
  std::vector<Value> values = {Value::Text(StoredPath(path, kPath)), fields[0], Value::Int(folder),
                               Value::Text(chain.fileName)};
  values.insert(values.end(), fields.begin() + 1, fields.end());
  if (key != 0) values.push_back(Value::Int(key));
  const int32_t n = ExecuteAction(MainConnectionToExecute(), t, id, values);
  if (key != 0 && folder != oldFolder) PrunePath(l, oldFolder);
  return n;
}

int32_t InsNames(const Library& l, const char* exportName, const char* path, const Fields& fields) {
  return Operation(exportName, [&]() -> int32_t {
    if (!path) return -1;
    // The test and the write together; a failed test writes nothing.
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t folder = 0;
    const int32_t key = NameRow(l, StoredPath(path, kPath), &folder);
    if (key < 0) return -1;
    const int32_t n = StoreName(l, exportName, path, fields, key, folder);
    if (n >= 0) tx.Commit();
    return n;
  });
}

int32_t DelNames(const Library& l, const char* exportName, const char* path) {
  return Operation(exportName, [&]() -> int32_t {
    if (!path) return -1;
    const std::string stored = StoredPath(path, kPath);
    ScopedTransaction tx(MainConnectionToExecute());
    const int32_t folder = FolderOfFile(l, stored, SplitFolders(path).fileName);
    const int32_t n = ExecuteAction(MainConnectionToExecute(), Query(l.delNames), l.delNames, {Value::Text(stored)});
    PrunePath(l, folder);
    tx.Commit();
    return n;
  });
}

int32_t UpdNames(const Library& l, const char* exportName, const char* path, const char* newPath,
                 const Fields& fields) {
  return Operation(exportName, [&]() -> int32_t {
    if (!path || !newPath || std::strcmp(path, newPath) == 0) return -1;
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t folder = 0;
    const int32_t key = NameRow(l, StoredPath(path, kPath), &folder);
    if (key < 0) return -1;
    int32_t n;
    if (key == 0) {
      int32_t newFolder = 0;
      const int32_t existing = NameRow(l, StoredPath(newPath, kPath), &newFolder);
      if (existing < 0) return -1;
      n = StoreName(l, exportName, newPath, fields, existing, newFolder);
    } else {
      // A row at the new path gives way to the one that moves there.
      const std::string target = StoredPath(newPath, kPath);
      const int32_t targetFolder = FolderOfFile(l, target, SplitFolders(newPath).fileName);
      ExecuteAction(MainConnectionToExecute(), Query(l.delNames), l.delNames, {Value::Text(target)});
      n = StoreName(l, exportName, newPath, fields, key, folder);
      PrunePath(l, targetFolder);
    }
    if (n >= 0) tx.Commit();
    return n;
  });
}

int32_t UnusedPaths(const Library& l) {
  return Operation(l.names[7], [&]() -> int32_t {
    ScopedTransaction tx(MainConnectionToExecute());
    Recordset rs(OpenRows(MainConnection(), Query(l.paths), l.paths, {}, false));
    std::vector<int32_t> ids;
    for (; !rs.Eof(); rs.MoveNext()) ids.push_back(AsInt32(rs.Field("PkId")));
    int32_t removed = 0;
    for (int32_t id : ids) removed += PrunePath(l, id);
    tx.Commit();
    return removed;
  });
}

int32_t RootLk(const Library& l, const char* path) {
  if (!path) return -1;
  const FolderChain chain = SplitFolders(path);
  if (!chain.ok) return -1;
  if (chain.names.empty()) return 0;
  const int32_t lk = FolderLk(l, chain.names.front(), 0);
  return lk > 0 ? lk : 0;
}

// The name readers: the path argument (0) in its stored form, then the columns.
std::string ShowPath(const std::string& text) { return ShownPath(text); }
constexpr Val kStoredPath[] = {ArgText(0, kPath)};
constexpr Col kBlkName[] = {{"NomeBlk", Dst::ArgText, 1, 0, kName}, {"TipoBloccoId", Dst::ArgInt, 2},
                            {"DoorWin", Dst::ArgInt, 3},             {"TipoPRMId", Dst::ArgInt, 4},
                            {"NumAnte", Dst::ArgInt, 5},             {"Descr", Dst::ArgText, 6, 0, kText}};
constexpr Col kBlkNames[] = {{"NomeFile", Dst::ArgText, 0, 0, kPath, kTranslate}, {"NomeBlk", Dst::ArgText, 1, 0, kName},
                             {"TipoBloccoId", Dst::ArgInt, 2},                    {"DoorWin", Dst::ArgInt, 3},
                             {"TipoPRMId", Dst::ArgInt, 4},                       {"NumAnte", Dst::ArgInt, 5},
                             {"Descr", Dst::ArgText, 6, 0, kText}};
constexpr Col kStrName[] = {{"NomeStr", Dst::ArgText, 1, 0, kName}, {"Descr", Dst::ArgText, 2, 0, kText}};
constexpr Col kStrNames[] = {{"NomeFile", Dst::ArgText, 0, 0, kPath, kTranslate},
                             {"NomeStr", Dst::ArgText, 1, 0, kName},
                             {"Descr", Dst::ArgText, 2, 0, kText}};
constexpr Slot kBlkNamesSlot = FamilySlot(150);
constexpr Slot kStrNamesSlot = FamilySlot(151);
constexpr Descriptor kBlkNameD{.name = "dalGetBlkName", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_BLK_NAME", .slot = Slot::Shared, .values = kStoredPath,
                               .columns = kBlkName, .requiredArgs = 1};
constexpr Descriptor kBlkNamesFirst{.name = "dalGetBlkNames_first", .shape = Shape::First, .file = kFile,
                                    .query = "GET_BLK_NAMES", .slot = kBlkNamesSlot, .columns = kBlkNames,
                                    .translate = ShowPath};
constexpr Descriptor kBlkNamesNext{.name = "dalGetBlkNames_next", .shape = Shape::Next, .slot = kBlkNamesSlot,
                                   .columns = kBlkNames, .stopArg = 7, .translate = ShowPath};
constexpr Descriptor kStrNameD{.name = "dalGetStrName", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_STR_NAME", .slot = Slot::Shared, .values = kStoredPath,
                               .columns = kStrName, .requiredArgs = 1};
constexpr Descriptor kStrNamesFirst{.name = "dalGetStrNames_first", .shape = Shape::First, .file = kFile,
                                    .query = "GET_STR_NAMES", .slot = kStrNamesSlot, .columns = kStrNames,
                                    .translate = ShowPath};
constexpr Descriptor kStrNamesNext{.name = "dalGetStrNames_next", .shape = Shape::Next, .slot = kStrNamesSlot,
                                   .columns = kStrNames, .stopArg = 3, .translate = ShowPath};

Fields BlockFields(const char* name, int32_t blockType, int32_t doorWindow, int32_t prmType, int32_t sashes,
                   const char* descr) {
  return {BoundedText(name, kName), Value::Int(blockType), Value::Int(doorWindow), Value::Int(prmType),
          Value::Int(sashes), BoundedText(descr, kText)};
}
Fields StructureFields(const char* name, const char* descr, const char* text3) {
  return {BoundedText(name, kName), BoundedText(descr, kText), BoundedText(text3, kText)};
}

}  // namespace

namespace qvpdal {

FolderChain SplitFolders(const char* path) {
  FolderChain out;
  std::string p = BoundedText(path, kPath).s;
  size_t start = p.size() >= 2 && p[1] == ':' ? 2 : 0;  // the drive
  const size_t last = p.find_last_of("\\/");
  std::string folder = last == std::string::npos || last < start ? std::string() : p.substr(start, last + 1 - start);
  out.fileName = last == std::string::npos ? p.substr(start) : p.substr(last + 1);
  const size_t b = folder.find_first_not_of(" \t\r\n"), e = folder.find_last_not_of(" \t\r\n");
  folder = b == std::string::npos ? std::string() : folder.substr(b, e - b + 1);
  if (folder.size() <= 1) return out;  // no folder, or the top alone
  bool any = false;
  for (size_t at = 0; at <= folder.size();) {
    const size_t next = std::min(folder.find('\\', at), folder.size());
    if (next > at) {
      out.names.push_back(folder.substr(at, next - at));
      any = true;
    }
    at = next + 1;
  }
  out.ok = any;
  return out;
}

}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalGetBlkRootLK(const char* path) { return RootLk(kBlocks, path); }
DAL_EXPORT int32_t dalGetStrRootLK(const char* path) { return RootLk(kStructures, path); }

DAL_EXPORT int32_t dalInsBlkNames(const char* path, const char* name, int32_t blockType, int32_t doorWindow,
                                  int32_t prmType, int32_t sashes, const char* descr) {
  if (!name) return -1;
  return InsNames(kBlocks, "dalInsBlkNames", path, BlockFields(name, blockType, doorWindow, prmType, sashes, descr));
}
DAL_EXPORT int32_t dalInsStrNames(const char* path, const char* name, const char* descr, const char* text3) {
  if (!name) return -1;
  return InsNames(kStructures, "dalInsStrNames", path, StructureFields(name, descr, text3));
}
DAL_EXPORT int32_t dalUpdBlkNames(const char* path, const char* newPath, const char* name, int32_t blockType,
                                  int32_t doorWindow, int32_t prmType, int32_t sashes, const char* descr) {
  if (!name) return -1;
  return UpdNames(kBlocks, "dalUpdBlkNames", path, newPath,
                  BlockFields(name, blockType, doorWindow, prmType, sashes, descr));
}
DAL_EXPORT int32_t dalUpdStrNames(const char* path, const char* newPath, const char* name, const char* descr,
                                  const char* text3) {
  if (!name) return -1;
  return UpdNames(kStructures, "dalUpdStrNames", path, newPath, StructureFields(name, descr, text3));
}
DAL_EXPORT int32_t dalDelBlkNames(const char* path) { return DelNames(kBlocks, "dalDelBlkNames", path); }
DAL_EXPORT int32_t dalDelStrNames(const char* path) { return DelNames(kStructures, "dalDelStrNames", path); }
DAL_EXPORT int32_t dalDelBlkUnusedPaths(void) { return UnusedPaths(kBlocks); }
DAL_EXPORT int32_t dalDelStrUnusedPaths(void) { return UnusedPaths(kStructures); }

DAL_EXPORT int32_t dalGetBlkName(const char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                 int32_t* prmType, int32_t* sashes, char* descr) {
  if (!path) return -1;
  const std::string stored = StoredPath(path, kPath);
  const char* text = stored.c_str();
  DAL_RUN(kBlkNameD, &text, &name, &blockType, &doorWindow, &prmType, &sashes, &descr);
}
DAL_EXPORT int32_t dalGetBlkNames_first(char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                        int32_t* prmType, int32_t* sashes, char* descr) {
  DAL_RUN(kBlkNamesFirst, &path, &name, &blockType, &doorWindow, &prmType, &sashes, &descr);
}
DAL_EXPORT int32_t dalGetBlkNames_next(char* path, char* name, int32_t* blockType, int32_t* doorWindow,
                                       int32_t* prmType, int32_t* sashes, char* descr, int32_t stop) {
  DAL_RUN(kBlkNamesNext, &path, &name, &blockType, &doorWindow, &prmType, &sashes, &descr, &stop);
}
DAL_EXPORT int32_t dalGetStrName(const char* path, char* name, char* descr) {
  if (!path) return -1;
  const std::string stored = StoredPath(path, kPath);
  const char* text = stored.c_str();
  DAL_RUN(kStrNameD, &text, &name, &descr);
}
DAL_EXPORT int32_t dalGetStrNames_first(char* path, char* name, char* descr) {
  DAL_RUN(kStrNamesFirst, &path, &name, &descr);
}
DAL_EXPORT int32_t dalGetStrNames_next(char* path, char* name, char* descr, int32_t stop) {
  DAL_RUN(kStrNamesNext, &path, &name, &descr, &stop);
}

}  // extern "C"
