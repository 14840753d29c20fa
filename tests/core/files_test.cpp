// Path pieces, piece-file names, folders and the profile reference conversion.
#include <cmath>
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core_test_support.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace core_test {
namespace {

// The functions work on the text alone and take both separators; the rows pin down the borderline
// cases. ExtractFileTitle looks for a dot only behind the last separator, which is why the dot in
// folder a.b does not shorten "file".
TEST(PathPieces, Table) {
  EXPECT_EQ(ExtractFileTitle("C:\\a.b\\file"), "file");
  EXPECT_EQ(ExtractFileTitle("C:\\x\\.cfg"), ".cfg");
  EXPECT_EQ(ExtractFileTitle("name.ext"), "name");
  EXPECT_EQ(ExtractFileTitle("plain"), "plain");
  EXPECT_EQ(ExtractFileTitle("/home/cam/models/sash.v2.stp"), "sash.v2");
  // Unlike ExtractFileTitle, this cuts at the last dot even when it sits in a folder name, so
  // "\\file" is lost as well. A leading dot, as in the next row, is not taken as an extension.
  EXPECT_EQ(StripExtension("C:\\a.b\\file"), "C:\\a");
  EXPECT_EQ(StripExtension(".cfg"), ".cfg");
  EXPECT_EQ(ExtractFileExtension("C:\\x\\file.", true), "");
  EXPECT_EQ(ExtractFileExtension("f.txt", true), ".txt");
  EXPECT_EQ(ExtractFileExtension("f.txt", false), "txt");
  EXPECT_EQ(ExtractFolderPath("file.txt"), "");
  EXPECT_EQ(ExtractFolderPath("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(ExtractParentFolderName("C:\\a\\b.txt"), "a");
  EXPECT_EQ(ExtractParentFolderName("a\\b.txt"), "a");
  // Without any separator there is no parent, and the whole name comes back instead of an empty
  // string.
  EXPECT_EQ(ExtractParentFolderName("b.txt"), "b.txt");
  SplitPath sp = SplitFilePath("C:\\work\\series\\prof.dxf");
  EXPECT_EQ(sp.Folder, "C:\\work\\");
  EXPECT_EQ(sp.Parent, "series");
  EXPECT_EQ(sp.Title, "prof");
  EXPECT_EQ(sp.Extension, ".dxf");
  // The only folder becomes Parent, so Folder falls back to the current directory.
  EXPECT_EQ(SplitFilePath("series\\prof.dxf").Folder, ".\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a\\"), "C:\\a");
  EXPECT_EQ(SetTrailingBackslash("C:\\a", true), "C:\\a\\");
  EXPECT_EQ(AddLdtExtension("A.LDT"), "A.LDT");
  EXPECT_EQ(AddLdtExtension("abc"), "abc.ldt");
  // An extension that merely begins with .ldt is left as it is; no second one is appended.
  EXPECT_EQ(AddLdtExtension("x.ldtold"), "x.ldtold");
  EXPECT_EQ(ReplaceSpecialChars("a b-c(1)", '_'), "a_b_c(1)");
  std::string t = "  a b\tc \n";
  BlanksToUnderscores(t);
  EXPECT_EQ(t, "a_b_c");
  t = "?";
  FormatShortName(t);
  EXPECT_EQ(t, "");
  t = "ABC_DEF_GHIJKLMNOPQRSTU";
  FormatShortName(t);
  // Underscores turn into blanks and the 23 characters are cut to 19, so R, S, T and U drop off.
  EXPECT_EQ(t, "ABC DEF GHIJKLMNOPQ");
  EXPECT_TRUE(MatchWildcard("*.DXF", "p_2.dxf"));
  EXPECT_TRUE(MatchWildcard("*.*", "noext"));
  EXPECT_TRUE(MatchWildcard("a?c*", "abcdef"));
  EXPECT_FALSE(MatchWildcard("*.ldt", "x.ldt.bak"));
}

// The second argument switches on the length check: the same fifteen-letter title is too long with
// true and accepted with false. Forbidden characters are reported even with false.
TEST(PieceFileNames, Problems) {
  EXPECT_EQ(LdtFileNameProblem(".ldt", true), "IDS_NOME_LDT_NON_VALIDO");
  EXPECT_EQ(LdtFileNameProblem("abcdefghijk'mno.ldt", false), "IDS_NOME_LDT_CHAR_NON_PERMESSO");
  EXPECT_EQ(LdtFileNameProblem("abcdefghijklmno.ldt", true), "IDS_NOME_LDT_TROPPO_LUNGO");
  EXPECT_EQ(LdtFileNameProblem("abcdefghijklmno.ldt", false), "");
  EXPECT_EQ(LdtFileNameProblem("a>b.ldt", false), "IDS_NOME_LDT_CHAR_NON_PERMESSO");
  EXPECT_EQ(LdtFileNameProblem("good.ldt", true), "");
}

class FilesTest : public CoreTest {};

TEST_F(FilesTest, CheckLdtFileNameWarns) {
  platform::ScopedUi ui(std::make_unique<platform::ScriptedUi>());
  // The cast holds only while the ScopedUi above keeps the ScriptedUi installed as the current
  // one.
  auto& scripted = static_cast<platform::ScriptedUi&>(platform::Ui());
  EXPECT_FALSE(CheckLdtFileName("good.ldt"));
  // True means the name was refused. The accepted name before it must add no box, so exactly one
  // is expected.
  EXPECT_TRUE(CheckLdtFileName(".ldt"));
  ASSERT_EQ(scripted.Boxes().size(), 1u);
  EXPECT_EQ(scripted.Boxes()[0].text, "IDS_NOME_LDT_NON_VALIDO");  // no message file loaded
  EXPECT_EQ(scripted.Boxes()[0].style & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
}

TEST_F(FilesTest, FoldersAndSearch) {
  std::string d = Folder(dir);
  WriteFile(dir / "a.txt", "1");
  WriteFile(dir / "B.LDT", "1");
  WriteFile(dir / "sub" / "deep.txt", "1");
  WriteFile(dir / "sub" / "two" / "deeper.txt", "1");
  std::vector<std::string> names;
  // The pattern ignores case, so *.ldt finds B.LDT. An empty pattern takes both files but not the
  // folder sub, and a missing folder gives -1 rather than 0.
  EXPECT_EQ(ListFolderFiles(d, "*.ldt", names), 1);
  EXPECT_EQ(ListFolderFiles(d, "", names), 2);
  EXPECT_EQ(ListFolderFiles(d + "none/", "", names), -1);
  names.clear();
  EXPECT_EQ(ListSubfolders(names, 0, d), 1);
  // FileExists also takes wildcards and accepts a folder, but only when its path has no final
  // separator.
  EXPECT_TRUE(FileExists(d + "*.txt"));
  EXPECT_FALSE(FileExists(d + "*.xyz"));
  EXPECT_TRUE(FileExists(d + "sub"));
  EXPECT_FALSE(FileExists(d + "sub/"));
  EXPECT_TRUE(FolderExists(d + "sub"));
  EXPECT_TRUE(FileExists(d + "b.ldt"));  // case resolved on disk

  std::string found;
  EXPECT_TRUE(FindFileInTree(d, "a.txt", found, false));
  // The flag widens the search by one level of subfolders: sub/deep.txt is found,
  // sub/two/deeper.txt is not unless its subfolder is named.
  EXPECT_TRUE(FindFileInTree(d, "deep.txt", found, true));
  EXPECT_NE(found.find("deep.txt"), std::string::npos);
  EXPECT_FALSE(FindFileInTree(d, "deep.txt", found, false));
  EXPECT_FALSE(FindFileInTree(d, "deeper.txt", found, true));  // two levels down
  EXPECT_TRUE(FindFileInTree(d, "deeper.txt", found, false, "sub/two"));
  // A subfolder that does not exist leaves the usual search of the folder and its subfolders.
  EXPECT_TRUE(FindFileInTree(d, "deep.txt", found, true, "missing"));
  EXPECT_NE(found.find("deep.txt"), std::string::npos);
  EXPECT_FALSE(FindFileInTree(d, "deep.txt", found, false, "missing"));

  // Only the files directly in the folder are deleted; subfolders keep their content. The calls
  // below must be refused, since an empty or root path would otherwise wipe far more than a work
  // folder.
  EXPECT_TRUE(EmptyFolder(d));
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "deep.txt"));
  EXPECT_FALSE(EmptyFolder(""));
  EXPECT_FALSE(EmptyFolder("/"));
  EXPECT_FALSE(EmptyFolder("C:\\"));
  EXPECT_FALSE(EmptyFolder(d + "missing/"));
}

// A section name joins series and profile with an underscore, and either part may contain one
// itself. The drawings on disk settle the split: S1_P_2 is S1/P_2.DXF, while S2_P_2 is S2_P/2.dxf.
TEST_F(FilesTest, DefproConversion) {
  std::string work = Folder(dir / "work"), profiles = Folder(dir / "dxf");
  WriteFile(dir / "dxf" / "S1" / "P_2.DXF", "0\nEOF\n");
  WriteFile(dir / "dxf" / "S2_P" / "2.dxf", "0\nEOF\n");
  WriteFile(dir / "work" / "DEFPRO.TXT",
            "[S1_P_2]\nAlpha=90\nMirror=1\n[S2_P_2]\nAlpha=45,5\n[S3_X]\nAlpha=10\n[S4_Y]\nAlpha=0\n"
            "[S1_P_2X]\nAlpha=0\nMirror=0\n");
  SetProfileSectionTransform([](const std::string& path, int mirror, double angle, double& minX,
                                double& minY) {
    minX = -10 - mirror;
    minY = angle > 50 ? -5 : 2.5;
    return path.find(".DXF") != std::string::npos;
  });
  ConvertDefproToDprofile(work, profiles);
  SetProfileSectionTransform(nullptr);
  std::string dprofile = work + "DPROFILE.INI";
  // Angle, mirror, then the negated minima: 90 with mirror 1 gives -11 and -5, written as 11 and
  // 5. For 45.5 the minima are -10 and 2.5, and the decimal comma of the input becomes a point.
  EXPECT_EQ(ReadIniString(dprofile, "S1", "P_2"), "90 1 11 5");
  EXPECT_EQ(ReadIniString(dprofile, "S2_P", "2"), "45.5 0 10 -2.5");
  std::string err = ReadFile(dir / "work" / "DPROFILE.ERR");
  EXPECT_EQ(err, "S3_X\n");  // a profile without rotation is not reported

  // A long DEFPRO.TXT: the profiles after the first 4000 characters of section names count too.
  std::string many;
  // The 400 names alone add up to 4690 characters, which puts S1_P_2 behind the first 4000.
  for (int i = 0; i < 400; ++i) many += "[S1_UNUSED" + std::to_string(i) + "]\nAlpha=0\n";
  WriteFile(dir / "work" / "DEFPRO.TXT", many + "[S1_P_2]\nAlpha=30\n");
  ConvertDefproToDprofile(work, profiles);
  // This replaces the earlier "90 1 11 5". Mirror is absent and counts as 0, and the drawing has
  // no entities, so the offsets are 0.
  EXPECT_EQ(ReadIniString(dprofile, "S1", "P_2"), "30 0 0 0");
}

// Without any transform installed the conversion reads the profile drawing itself: a 30 x 10
// rectangle (drawn away from the origin) turned about its centre.
TEST_F(FilesTest, DefproConversionTurnsTheDrawing) {
  std::string work = Folder(dir / "work"), profiles = Folder(dir / "dxf");
  std::string rect = "0\nSECTION\n2\nENTITIES\n";
  // The first corner is repeated at the end so that the fourth line closes the outline.
  const double pts[5][2] = {{100, 50}, {130, 50}, {130, 60}, {100, 60}, {100, 50}};
  for (int i = 0; i < 4; ++i)
    rect += "0\nLINE\n8\n0\n10\n" + std::to_string(pts[i][0]) + "\n20\n" + std::to_string(pts[i][1]) +
            "\n11\n" + std::to_string(pts[i + 1][0]) + "\n21\n" + std::to_string(pts[i + 1][1]) + "\n";
  rect += "0\nENDSEC\n0\nEOF\n";
  WriteFile(dir / "dxf" / "S1" / "R.DXF", rect);
  WriteFile(dir / "dxf" / "S1" / "E.DXF", "0\nEOF\n");
  WriteFile(dir / "work" / "DEFPRO.TXT", "[S1_R]\nAlpha=90\n[S1_E]\nAlpha=90\n");
  SetProfileSectionTransform(nullptr);
  ConvertDefproToDprofile(work, profiles);
  std::string dprofile = work + "DPROFILE.INI";
  // Centre (15, 5); turned, the section spans x 10..20 and y -10..20.
  EXPECT_EQ(ReadIniString(dprofile, "S1", "R"), "90 0 -10 10");
  EXPECT_EQ(ReadIniString(dprofile, "S1", "E"), "90 0 0 0");  // unreadable: zero offsets

  double minX = 1, minY = 1;
  EXPECT_TRUE(TransformProfileSection(profiles + "S1\\R.DXF", 0, 45, minX, minY));
  // Half the turned extent is 15 cos 45 + 5 sin 45, about 14.142, which puts minX near 0.858 and
  // minY near -9.142.
  const double half = 20 / std::sqrt(2.0);  // (15 + 5) cos 45
  EXPECT_NEAR(minX, 15 - half, 1e-6);
  EXPECT_NEAR(minY, 5 - half, 1e-6);
  // A failed call also clears its outputs, so the values of the previous call do not linger.
  EXPECT_FALSE(TransformProfileSection(profiles + "S1\\MISSING.DXF", 0, 45, minX, minY));
  EXPECT_EQ(minX, 0);
}

}  // namespace
}  // namespace core_test
