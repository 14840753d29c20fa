// Folder trees and name rows of the block and structure libraries.
#include "libs/qvpdal/families/blocks.h"

#include "libs/qvpdal/engine/connections.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Reads the folder tree straight from the tables, so the tests compare stored rows and not only
// what the calls report. A name row points to its folder through Rif, and a folder row points to
// its parent the same way, with 0 at the top.
class DbBlocks : public DbTest {
 protected:
  long long Folders() { return Scalar("SELECT COUNT(*) FROM CartelleBlocchi"); }
  // The folder path of a file's name row, from its folder up.
  std::string FolderOf(const std::string& storedPath) {
    std::string out;
    std::string quoted;
    // The path goes into the statement as a literal, so each single quote is doubled: O'NEIL
    // becomes O''NEIL.
    for (char c : storedPath) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    long long id = Scalar("SELECT Rif FROM NomiBlocchi WHERE NomeFile = '" + quoted + "'");
    // At most 20 levels are climbed, so rows that point at each other in a ring cannot hang the
    // test.
    for (int guard = 0; id > 0 && guard < 20; ++guard) {
      // A key without a folder row ends the climb here, before a fetch that would have no row to
      // read.
      const long long n = Scalar("SELECT COUNT(*) FROM CartelleBlocchi WHERE PkId = " + std::to_string(id));
      if (n == 0) break;
      auto& s = MainConnection().Prepared("SELECT NomeFileDir, Rif FROM CartelleBlocchi WHERE PkId = " +
                                          std::to_string(id));
      s.Execute();
      s.Fetch();
      // The climb runs from the innermost folder outwards, so each name goes in front: DOORS
      // first, then BLK\DOORS.
      out = s.Get(0).s + (out.empty() ? "" : "\\" + out);
      // The key may arrive as text or as a number; both become an integer for the next turn. The
      // cursor is closed before that turn runs its own queries.
      const auto rif = s.Get(1);
      id = rif.kind == platform::odbc::Value::Kind::Text ? std::stoll(rif.s) : rif.i;
      s.CloseCursor();
    }
    return out;
  }
};

TEST_F(DbBlocks, SplittingPaths) {
  struct Case {
    const char* path;
    bool ok;
    std::vector<std::string> names;
    const char* file;
  };
  // The drive is dropped, and the last part is the file even without an extension. A run of
  // backslashes divides only once, but a path whose backslashes enclose no folder name fails, with
  // its file name still filled in. Forward slashes end the folder part without dividing it, so
  // /BLK/DOORS/ stays one name.
  const Case cases[] = {
      {"C:\\BLK\\DOORS\\A1.BLK", true, {"BLK", "DOORS"}, "A1.BLK"},
      {"C:\\A1.BLK", true, {}, "A1.BLK"},
      {"A1.BLK", true, {}, "A1.BLK"},
      {"C:\\BLK", true, {}, "BLK"},
      {"\\\\BLK\\\\\\DOORS\\x", true, {"BLK", "DOORS"}, "x"},
      {"/BLK/DOORS/x", true, {"/BLK/DOORS/"}, "x"},
      {"\\O'NEIL\\x", true, {"O'NEIL"}, "x"},
      {"\\\\\\x", false, {}, "x"},
  };
  for (const Case& c : cases) {
    const FolderChain f = SplitFolders(c.path);
    EXPECT_EQ(f.ok, c.ok) << c.path;
    EXPECT_EQ(f.names, c.names) << c.path;
    EXPECT_EQ(f.fileName, c.file) << c.path;
  }
}

TEST_F(DbBlocks, RootLkOfPaths) {
  EXPECT_EQ(dalGetBlkRootLK("C:\\BLK\\DOORS\\A1.BLK"), 7);
  // The closing backslash makes BLK a folder here; without it, as in the next case, the path has
  // no folder at all.
  EXPECT_EQ(dalGetBlkRootLK("C:\\BLK\\"), 7);
  EXPECT_EQ(dalGetBlkRootLK("C:\\BLK"), 0);  // BLK is then the file
  EXPECT_EQ(dalGetBlkRootLK("C:\\A1.BLK"), 0);
  EXPECT_EQ(dalGetBlkRootLK("C:\\NONE\\A1.BLK"), 0);
  // A missing path and one that cannot be split are errors (-1), unlike a path that merely leads
  // to no value (0).
  EXPECT_EQ(dalGetBlkRootLK(nullptr), -1);
  EXPECT_EQ(dalGetBlkRootLK("\\\\\\x"), -1);
  EXPECT_EQ(dalGetStrRootLK("C:\\STR\\S1.STR"), 0);  // NULL LK
}

TEST_F(DbBlocks, NamesStoredWithTheirFolders) {
  const long long folders = Folders();
  EXPECT_EQ(dalInsBlkNames("C:\\BLK\\WINDOWS\\O'NEIL\\W1.BLK", "W1", 3, 1, 1, 2, "Finestra"), 1);
  EXPECT_EQ(Folders(), folders + 2);  // WINDOWS and O'NEIL, under the BLK there is
  // The name row is looked up by its stored form, with a bar for each backslash, while every
  // folder is a row of its own holding a plain name.
  EXPECT_EQ(FolderOf("C:|BLK|WINDOWS|O'NEIL|W1.BLK"), "BLK\\WINDOWS\\O'NEIL");  // folder names as written
  // The same path again updates its row and makes no folder.
  EXPECT_EQ(dalInsBlkNames("C:\\BLK\\WINDOWS\\O'NEIL\\W1.BLK", "W1b", 4, 0, 1, 3, "Finestra 2"), 1);
  EXPECT_EQ(Folders(), folders + 2);
  GuardedText<101> name;
  GuardedText<256> descr;
  int32_t t = 0, d = 0, p = 0, n = 0;
  // The values of the second call must come back, which shows that the row was rewritten and not
  // merely kept.
  ASSERT_EQ(dalGetBlkName("C:\\BLK\\WINDOWS\\O'NEIL\\W1.BLK", name.get(), &t, &d, &p, &n, descr.get()), 1);
  EXPECT_EQ(name.str(), "W1b");
  EXPECT_EQ(t, 4);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(descr.str(), "Finestra 2");
  EXPECT_EQ(dalGetBlkName("C:\\NONE.BLK", name.get(), &t, &d, &p, &n, descr.get()), 0);

  // A move prunes the folders it leaves empty, and no others.
  EXPECT_EQ(dalUpdBlkNames("C:\\BLK\\WINDOWS\\O'NEIL\\W1.BLK", "C:\\BLK\\DOORS\\W1.BLK", "W1", 3, 1, 1, 2, "Mossa"), 1);
  // O'NEIL goes first, which leaves WINDOWS empty too. BLK stays because it still holds DOORS and
  // B2, so the count is back where it began.
  EXPECT_EQ(Folders(), folders);
  EXPECT_EQ(FolderOf("C:|BLK|DOORS|W1.BLK"), "BLK\\DOORS");
  // Moving a path that has no row is an error, while deleting one, at the end of this test, just
  // returns 0.
  EXPECT_EQ(dalUpdBlkNames("C:\\X.BLK", "C:\\X.BLK", "X", 0, 0, 0, 0, ""), -1);
  // A move onto a path that has a row replaces it.
  EXPECT_EQ(dalUpdBlkNames("C:\\BLK\\DOORS\\W1.BLK", "C:\\BLK\\DOORS\\A1.BLK", "W1", 3, 1, 1, 2, "Sopra"), 1);
  // Three rows, A1, B2 and W1, become two. The description read next is that of the moved row, so
  // the old A1 row is the one that went.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NomiBlocchi"), 2);
  ASSERT_EQ(dalGetBlkName("C:\\BLK\\DOORS\\A1.BLK", name.get(), &t, &d, &p, &n, descr.get()), 1);
  EXPECT_EQ(descr.str(), "Sopra");

  // Deleting the last file of a folder removes the folders left unused.
  EXPECT_EQ(dalDelBlkNames("C:\\BLK\\DOORS\\A1.BLK"), 1);
  EXPECT_EQ(Folders(), folders - 1);  // DOORS goes; BLK still holds B2
  EXPECT_EQ(dalDelBlkNames("C:\\BLK\\B2.BLK"), 1);
  // B2 was the last file under BLK, so the top folder goes as well.
  EXPECT_EQ(Folders(), 0);
  EXPECT_EQ(dalDelBlkNames("C:\\BLK\\B2.BLK"), 0);
  EXPECT_TRUE(name.Intact() && descr.Intact());
}

TEST_F(DbBlocks, ListingsAndUnusedFolders) {
  std::vector<std::string> files;
  GuardedText<260> f;
  GuardedText<101> name;
  GuardedText<256> descr;
  int32_t t, d, p, n;
  for (int32_t r = dalGetBlkNames_first(f.get(), name.get(), &t, &d, &p, &n, descr.get()); r == 1;
       r = dalGetBlkNames_next(f.get(), name.get(), &t, &d, &p, &n, descr.get(), 0))
    files.push_back(f.str() + "=" + name.str());
  // The paths come back with backslashes, not in the stored form with bars.
  EXPECT_EQ(files, (std::vector<std::string>{"C:\\BLK\\B2.BLK=B2", "C:\\BLK\\DOORS\\A1.BLK=A1"}));
  ASSERT_EQ(dalGetStrNames_first(f.get(), name.get(), descr.get()), 1);
  EXPECT_EQ(f.str(), "C:\\STR\\S1.STR");
  EXPECT_EQ(dalGetStrNames_next(f.get(), name.get(), descr.get(), 0), 0);
  EXPECT_EQ(dalGetStrName("C:\\STR\\S1.STR", name.get(), descr.get()), 1);
  EXPECT_EQ(name.str(), "S1");

  // Folders that nothing uses: an empty chain left behind.
  Exec("INSERT INTO CartelleBlocchi (NomeFileDir, Rif) VALUES ('EMPTY', 0)");
  // SUB hangs under EMPTY, so EMPTY only becomes unused once SUB is gone. A single pass over
  // childless folders would remove 1; the expected 2 needs the whole chain cleared.
  Exec("INSERT INTO CartelleBlocchi (NomeFileDir, Rif) SELECT 'SUB', PkId FROM CartelleBlocchi WHERE NomeFileDir = 'EMPTY'");
  EXPECT_EQ(dalDelBlkUnusedPaths(), 2);
  EXPECT_EQ(Folders(), 2);
  EXPECT_EQ(dalDelBlkUnusedPaths(), 0);

  EXPECT_EQ(dalInsStrNames("C:\\STR\\NEW\\S2.STR", "S2", "Seconda", "terzo"), 1);
  EXPECT_EQ(dalUpdStrNames("C:\\STR\\NEW\\S2.STR", "C:\\STR\\S2.STR", "S2", "Spostata", "terzo"), 1);
  // The insert added NEW under STR and the move emptied it again, so only STR is left, which S1
  // still uses.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CartelleStrutture"), 1);
  EXPECT_EQ(dalDelStrNames("C:\\STR\\S2.STR"), 1);
  // The move and the delete have already pruned their folders, so nothing remains for the
  // clean-up.
  EXPECT_EQ(dalDelStrUnusedPaths(), 0);
  EXPECT_TRUE(f.Intact() && name.Intact() && descr.Intact());
}

TEST_F(DbBlocks, HostileTexts) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    std::string folder = text;
    // Slashes in the text would split it into several folders or shift the file name, so they are
    // replaced in the folder only. The name and the description keep the text exactly.
    for (char& c : folder)
      if (c == '\\' || c == '/') c = '_';
    const std::string path = "C:\\" + folder + "\\F.BLK";
    ASSERT_EQ(dalInsBlkNames(path.c_str(), text.c_str(), 1, 1, 1, 1, text.c_str()), 1);
    GuardedText<101> name;
    GuardedText<256> descr;
    int32_t t, d, p, n;
    ASSERT_EQ(dalGetBlkName(path.c_str(), name.get(), &t, &d, &p, &n, descr.get()), 1);
    EXPECT_EQ(descr.str(), text);
    EXPECT_EQ(dalGetBlkRootLK(path.c_str()), 0);
    const std::string moved = "C:\\" + folder + "\\G.BLK";
    // The move stays within one folder, which must survive it; the delete that follows then
    // removes the folder with its last file.
    EXPECT_EQ(dalUpdBlkNames(path.c_str(), moved.c_str(), text.c_str(), 1, 1, 1, 1, text.c_str()), 1);
    EXPECT_EQ(dalDelBlkNames(moved.c_str()), 1);
    EXPECT_EQ(dalInsStrNames(path.c_str(), text.c_str(), text.c_str(), text.c_str()), 1);
    ASSERT_EQ(dalGetStrName(path.c_str(), name.get(), descr.get()), 1);
    EXPECT_EQ(name.str(), text);
    EXPECT_EQ(dalUpdStrNames(path.c_str(), moved.c_str(), text.c_str(), text.c_str(), text.c_str()), 1);
    EXPECT_EQ(dalDelStrNames(moved.c_str()), 1);
    EXPECT_EQ(dalGetStrRootLK(path.c_str()), 0);
  }
  // Back at the two sample folders, which holds only if each round removed the folder it had made.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CartelleBlocchi"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NomiBlocchi"), 2);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
