#include "platform/paths.h"
#include "platform/host_path_scope.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include "test_support.h"
#include "tests/support/file_size_limit.h"

using namespace platform;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {
class RootScope {
 public:
  explicit RootScope(const fs::path& root) {
    const char* old = getenv("TORNIX_ROOT");
    if (old) old_ = old;
    had_ = old != nullptr;
    setenv("TORNIX_ROOT", root.c_str(), 1);
  }
  ~RootScope() {
    if (had_) setenv("TORNIX_ROOT", old_.c_str(), 1);
    else unsetenv("TORNIX_ROOT");
  }

 private:
  std::string old_;
  bool had_ = false;
};
}  // namespace

TEST(Paths, WindowsPathFindsTheFileWhateverItsCaseOnDisk) {
  TempDir root;
  RootScope scope(root.path());
  WriteFile(root / "D/lav/f01.lav", "x");
  EXPECT_EQ(ToHostPath("D:\\Lav\\F01.LAV"), root / "D/lav/f01.lav");
  EXPECT_EQ(ToHostPath("d:/LAV/f01.Lav"), root / "D/lav/f01.lav");
}

TEST(Paths, MissingComponentsStayAsWritten) {
  TempDir root;
  RootScope scope(root.path());
  std::filesystem::create_directories(root / "C/Cnc");
  // the existing folder is found in its case, the new file keeps the case given
  EXPECT_EQ(ToHostPath("C:\\CNC\\New\\Piece.LDT"), root / "C/Cnc/New/Piece.LDT");
  EXPECT_EQ(ToHostPath("C:\\"), root / "C");
}

TEST(Paths, HostPathScopeKeepsFoundFilesAndMapsMissingOnesAgain) {
  TempDir root;
  RootScope scope(root.path());
  WriteFile(root / "D/lav/f01.lav", "x");
  {
    const HostPathScope paths;
    EXPECT_EQ(ToHostPath("D:\\Lav\\F01.LAV"), root / "D/lav/f01.lav");
    // A file that appears later in another case is found: a miss is not kept.
    EXPECT_EQ(ToHostPath("D:\\Lav\\F02.LAV"), root / "D/lav/F02.LAV");
    WriteFile(root / "D/lav/f02.lav", "x");
    EXPECT_EQ(ToHostPath("D:\\Lav\\F02.LAV"), root / "D/lav/f02.lav");
    // A found one is kept while the scope lives (a scope inside it changes nothing), and
    // mapped afresh after it.
    { const HostPathScope inner; }
    std::filesystem::rename(root / "D/lav/f01.lav", root / "D/lav/F01.lav");
    EXPECT_EQ(ToHostPath("D:\\Lav\\F01.LAV"), root / "D/lav/f01.lav");
  }
  EXPECT_EQ(ToHostPath("D:\\Lav\\F01.LAV"), root / "D/lav/F01.lav");
}

TEST(Paths, HostAndRelativePaths) {
  TempDir dir;
  WriteFile(dir / "Data/Tools.txt", "x");
  EXPECT_EQ(ToHostPath((dir.path() / "DATA/tools.TXT").string()), dir / "Data/Tools.txt");
  EXPECT_EQ(ResolveCase(dir / "data/tools.txt"), dir / "Data/Tools.txt");
  EXPECT_TRUE(ToHostPath("").empty());
}

TEST(Paths, Cp1252NamesMatchUtf8NamesOnDisk) {
  TempDir root;
  RootScope scope(root.path());
  WriteFile(root / "D/Profil\xC3\xA9/a.dxf", "x");  // "Profilé" on disk in UTF-8
  EXPECT_EQ(ToHostPath("D:\\PROFIL\xC9\\A.DXF"), root / "D/Profil\xC3\xA9/a.dxf");
}

TEST(Paths, PathPieces) {
  struct Case { const char* path; const char* folder; const char* name; const char* title; const char* ext; };
  const Case cases[] = {
      {"D:\\Lav\\F01.LAV", "D:\\Lav\\", "F01.LAV", "F01", ".LAV"},
      {"/home/u/x.tar.gz", "/home/u/", "x.tar.gz", "x.tar", ".gz"},
      {"name", "", "name", "name", ""},
      {"C:file.ini", "C:", "file.ini", "file", ".ini"},
      {"D:\\dir.d\\noext", "D:\\dir.d\\", "noext", "noext", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFolder(c.path), c.folder);
    EXPECT_EQ(GetFileName(c.path), c.name);
    EXPECT_EQ(GetFileTitle(c.path), c.title);
    EXPECT_EQ(GetExtension(c.path), c.ext);
  }
  EXPECT_EQ(ReplaceExtension("D:\\a\\b.Ldt", ".cmj"), "D:\\a\\b.cmj");
  EXPECT_EQ(ReplaceExtension("b", "ini"), "b.ini");
  EXPECT_EQ(AppendBackslash("D:\\a"), "D:\\a\\");
  EXPECT_EQ(AppendBackslash("D:\\a\\"), "D:\\a\\");
  EXPECT_EQ(AppendBackslash(""), "");
  EXPECT_EQ(JoinWindows("D:\\a", "\\b.txt"), "D:\\a\\b.txt");
  EXPECT_EQ(ToSlashes("a\\b/c"), "a/b/c");
  EXPECT_EQ(ToBackslashes("a\\b/c"), "a\\b\\c");
}

TEST(Paths, ShellFoldersFollowTheEnvironment) {
  TempDir root;
  RootScope scope(root.path());
  EXPECT_EQ(DataRoot(), root.path());
  EXPECT_EQ(CommonAppData(), root / "C/ProgramData");
  EXPECT_EQ(WindowsFolder(), root / "C/WINDOWS");
  EXPECT_FALSE(ProgramFolder().empty());
  EXPECT_TRUE(std::filesystem::exists(ProgramPath()));
}

TEST(Paths, WriteFileAtomicReplacesOrFailsCleanly) {
  TempDir dir;
  const auto file = dir / "a.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "one"));
  ASSERT_TRUE(WriteFileAtomic(file, "two"));
  EXPECT_EQ(platform_test::ReadFile(file), "two");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir / "missing/b.txt", "x", &error));
  EXPECT_FALSE(error.empty());
  // nothing but the target is left in the folder
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Paths, HostFolderWithWindowsFormPieces) {
  TempDir dir;
  WriteFile(dir / "AutoSaved/Piece.ldt", "x");
  EXPECT_EQ(ToHostPath(dir.path().string() + "/autosaved\\PIECE.LDT"), dir / "AutoSaved/Piece.ldt");
}

TEST(Paths, ReadFileBytesRefusesWhatIsNoFile) {
  TempDir dir;
  std::string bytes = "old";
  EXPECT_FALSE(ReadFileBytes(dir.path(), bytes));  // a folder
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadFileBytes(dir / "absent", bytes));
  WriteFile(dir / "f", std::string("a\0b", 3));
  ASSERT_TRUE(ReadFileBytes(dir / "f", bytes));
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  // Empty, larger than one block, and a file whose size says 0 while it holds text.
  WriteFile(dir / "empty", "");
  ASSERT_TRUE(ReadFileBytes(dir / "empty", bytes));
  EXPECT_TRUE(bytes.empty());
  std::string large(200001, 'x');
  for (size_t i = 0; i < large.size(); i += 997) large[i] = static_cast<char>(i % 251);
  WriteFile(dir / "large", large);
  ASSERT_TRUE(ReadFileBytes(dir / "large", bytes));
  EXPECT_EQ(bytes, large);
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", bytes));
  EXPECT_NE(bytes.find("Pid:"), std::string::npos);
  // A named pipe without a writer: refused at once, not waited on.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileBytes(dir / "pipe", bytes));
}

// A write that fails at any byte leaves the old file as it was and no temporary beside it.
TEST(Paths, WriteFileAtomicFailingAtAnyByteKeepsTheOldFile) {
  TempDir dir;
  const auto file = dir / "a.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  const std::string data(300, 'n');
  for (size_t n = 0; n < data.size(); n += 7) {
    EXPECT_EQ(test_support::WithFileSizeLimit(n, [&] { return WriteFileAtomic(file, data) ? 1 : 0; }), 0) << n;
    EXPECT_EQ(platform_test::ReadFile(file), "old");
  }
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The process's working folder is its own: made fresh, closed to others, and each folder made
// inside it is new and empty.
TEST(Paths, PrivateTempFolderIsFreshAndClosedToOthers) {
  const std::filesystem::path own = PrivateTempFolder();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(PrivateTempFolder(), own);
  EXPECT_EQ(own.parent_path(), TempFolder());
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(own)));
  EXPECT_EQ(std::filesystem::status(own).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  const std::filesystem::path a = MakePrivateFolder("GVPL"), b = MakePrivateFolder("GVPL");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), own);
  EXPECT_TRUE(std::filesystem::is_empty(a));
}
