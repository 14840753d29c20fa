// LDT and DLZ packages unpack inside the temporary folder only and copy their members where the
// settings say; the registry export writes the editor's format.
#include <gmock/gmock.h>
#include <zip.h>

#include <fstream>

#include "app/package_import.h"
#include "app/registry_export.h"
#include "document/attachments.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "model/qbar.h"
#include "core/runtime_data.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/zip_limits.h"
#include "tests/app/app_fixture.h"
#include "ui/shell_document.h"

namespace app_test {
namespace {

// The result of ReadFileBytes is dropped, so a file that could not be read shows up as a content
// mismatch in the calling check, not as a read error.
std::string Read(const fs::path& p) {
  std::string s;
  platform::ReadFileBytes(p, s);
  return s;
}

// Runs the import functions without starting the application: settings come from a runtime data
// object the fixture owns, and archives are built under root_ by each test.
class PackageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    data_ = std::make_unique<CTornixRuntimeData>(ProgramFolder(), (prog_ / "Tornix.INI").string());
    // The import code reads its settings through this global pointer, while data_ keeps the
    // ownership. It has to be set before the work folders below are filled through it.
    cpdata = data_.get();
    WorkFoldersData& w = cpdata->WorkFolders;
    // The folder settings end with a slash because file names are appended to them as plain text,
    // as tmp + "MODEL.stp" shows further down.
    w.TmpFolder = (root_ / "tmp").string() + "/";
    w.WorkFolder = (root_ / "work").string() + "/";
    w.DxfFolder = (root_ / "dxf").string() + "/";
    w.SpecialFolder = (root_ / "special").string() + "/";
    w.ShpFolder = (root_ / "shp").string() + "/";
    // Both kinds are switched on here. The settings for overwriting, tools and machine are left as
    // loaded, and LdtPackageCopiesByTheSettings counts on them being 0.
    cpdata->LdtZipExtractDxffile = 1;
    cpdata->LdtZipExtractLavfile = 1;
  }
  void TearDown() override {
    // The global is cleared before its object is destroyed, so nothing run in between can follow a
    // dangling pointer.
    cpdata = nullptr;
    data_.reset();
    AppFixture::TearDown();
  }
  // A package with the members given as name and content.
  fs::path MakeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& members) {
    // Member names go into the archive exactly as given and in the given order. The tests rely on
    // both: some names climb out of the folder, and a DLZ is sensitive to the order.
    const fs::path path = root_ / file;
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, content] : members) {
      zip_fileinfo info{};
      // The checks here are EXPECT and not ASSERT, because the fatal gtest macros return without a
      // value and would not compile in a function that returns a path.
      EXPECT_EQ(zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
      zipWriteInFileInZip(z, content.data(), static_cast<unsigned>(content.size()));
      zipCloseFileInZip(z);
    }
    // Closing writes the archive's central directory, without which the file could not be opened
    // as a zip, so it has to happen before the path is handed to an import.
    zipClose(z, nullptr);
    return path;
  }
  // The first 512 bytes of a piece file with its series and profile code.
  static std::string PieceHeader(const std::string& series, const std::string& code) {
    // Series at offset 50 and code at offset 70, in a block of zero bytes that ends each text.
    // "FRAMES" fills 50 to 55 and "W7058" fills 70 to 74; a series of 20 characters or more would
    // run into the code. Replacing equal lengths keeps the size at 512.
    std::string h(512, '\0');
    h.replace(50, series.size(), series);
    h.replace(70, code.size(), code);
    return h;
  }
  std::unique_ptr<CTornixRuntimeData> data_;
};

TEST_F(PackageTest, MemberNamesStayInsideTheirFolder) {
  struct Case {
    const char* name;
    bool safe;
  };
  // The refusals cover different forms: climbing out directly or after going down ("sub/../../"
  // ends one level above), absolute paths, drive prefixes with and without a slash, backslashes,
  // empty path parts and control characters. The escape \x01 ends before the n, which is no hex
  // digit.
  const Case cases[] = {{"PIECE.ldt", true}, {"sub/F01.lav", true},   {"../evil.lav", false},
                        {"sub/../../evil.lav", false}, {"/etc/evil.lav", false}, {"C:evil.lav", false},
                        {"c:/evil.lav", false}, {"sub\\evil.lav", false}, {"..", false}, {"a//b.lav", false},
                        {"dir/", false},        {"bad\x01name.lav", false}};
  for (const Case& c : cases) EXPECT_EQ(SafePackageMemberName(c.name), c.safe) << c.name;

  const fs::path zip = MakeZip("evil.ldt", {{"../outside.lav", "x"},
                                            {"/tmp/absolute-tornix-test.lav", "x"},
                                            {"C:\\evil.lav", "x"},
                                            {"PIECE.ldt", PieceHeader("", "")},
                                            {"F01.lav", "LAV"}});
  std::string result;
  // Refused members are skipped one by one: the import still succeeds and delivers the piece and
  // the machining file beside them.
  ASSERT_TRUE(ImportLdtPackage(zip.string(), result, true));
  EXPECT_EQ(result, (root_ / "tmp" / "PIECE.ldt").string());
  EXPECT_FALSE(fs::exists(root_ / "outside.lav"));
  EXPECT_FALSE(fs::exists("/tmp/absolute-tornix-test.lav"));
  EXPECT_EQ(Read(root_ / "special" / "F01.lav"), "LAV");
  std::vector<std::string> inTmp;
  // Listing the whole folder also catches a refused member that was unpacked under a changed name.
  // F01.lav is expected here as well as in the special folder, since it is copied there and not
  // moved.
  for (const auto& e : fs::directory_iterator(root_ / "tmp")) inTmp.push_back(e.path().filename().string());
  EXPECT_THAT(inTmp, ::testing::UnorderedElementsAre("PIECE.ldt", "F01.lav"));
}

// The kind is returned in lower case. The last extension decides, so "x.ldt.bak" has none; a name
// that is nothing but an extension has none either, and Tools.txt and DPROFILE.INI are recognised
// by their whole name.
TEST_F(PackageTest, MemberKindsByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"A.LDT", ".ldt"},        {"x.ldt.bak", ""}, {".lav", ""},    {"SAMPLE_ALU.machine", ".machine"},
      {"Tools.txt", "tools.txt"}, {"sub/F02.LAV", ".lav"}, {"readme", ""}, {"DPROFILE.INI", "dprofile.ini"}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(PackageMemberKind(name), kind) << name;
}

TEST_F(PackageTest, LdtPackageCopiesByTheSettings) {
  // An output stream creates no folders, so the folder must exist before the old file can be
  // placed in it.
  fs::create_directories(root_ / "special");
  {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the import finds "OLD" on disk.
    std::ofstream(root_ / "special" / "F01.lav") << "OLD";
  }
  // The drawing stands before the piece whose header decides its destination, so the import must
  // not depend on having met the piece first.
  const fs::path zip = MakeZip("p.ldt", {{"frames.serie", ""},
                                         {"W7058.dxf", "DXF"},
                                         {"JAMB.ldt", PieceHeader("FRAMES", "W7058")},
                                         {"F01.lav", "NEW"},
                                         {"OTHER.machine", ""},
                                         {"tools.txt", "T"}});
  std::string result;
  ASSERT_TRUE(ImportLdtPackage(zip.string(), result, true));
  EXPECT_EQ(result, (root_ / "tmp" / "JAMB.ldt").string());
  EXPECT_EQ(Read(root_ / "special" / "F01.lav"), "OLD");        // OVERWRITE_LAVFILE 0
  EXPECT_EQ(Read(root_ / "dxf" / "frames" / "w7058.dxf"), "DXF");  // series/code of the header
  EXPECT_FALSE(fs::exists(root_ / "work" / "tools.txt"));         // EXTRACT_TOOLS 0
  EXPECT_EQ(cpdata->MachineName, "");                             // EXTRACT_MACHINE 0

  // The same archive is imported again with one setting changed, so the new content can be put
  // down to that setting. It also shows that files left in the temporary folder by the first run
  // do not get in the way.
  cpdata->LdtZipOverwriteLavfile = 1;
  ASSERT_TRUE(ImportLdtPackage(zip.string(), result, true));
  EXPECT_EQ(Read(root_ / "special" / "F01.lav"), "NEW");

  // A header whose code is a path names no DXF destination.
  const fs::path bad = MakeZip("bad.ldt", {{"x.dxf", "D"}, {"X.ldt", PieceHeader("..", "x")}});
  // With series ".." and code "x" the destination would be dxf/../x.dxf, which is x.dxf directly
  // under root_, the path checked next. The import as a whole still succeeds.
  ASSERT_TRUE(ImportLdtPackage(bad.string(), result, true));
  EXPECT_FALSE(fs::exists(root_ / "x.dxf"));

  // Not an archive: the file itself, false.
  std::ofstream(root_ / "plain.ldt") << "LDT";
  // False comes with a usable result: the path handed in, not an empty or stale one from the
  // import before.
  EXPECT_FALSE(ImportLdtPackage((root_ / "plain.ldt").string(), result, true));
  EXPECT_EQ(result, (root_ / "plain.ldt").string());
}

TEST_F(PackageTest, DlzPackage) {
  fs::create_directories(root_ / "special");
  std::ofstream(root_ / "special" / "F03.lav") << "OLD";
  // Order matters in this list: a drawing goes to the folder of the series member met before it.
  // RT6040 comes before TUBES.serie and lands in the folder NULL, RT6041 comes after it and lands
  // in TUBES.
  const fs::path zip = MakeZip("list.dlz", {{"RT6040.dxf", "EARLY"},
                                            {"TUBES.serie", ""},
                                            {"RT6041.dxf", "DXF"},
                                            {"LIST.dlw", "W"},
                                            {"F03.lav", "NEW"},
                                            {"../up.dxf", "E"}});
  std::string result;
  ASSERT_TRUE(ImportDlzPackage(zip.string(), result));
  EXPECT_EQ(result, (root_ / "tmp" / "LIST.dlw").string());
  EXPECT_EQ(Read(root_ / "dxf" / "NULL" / "RT6040.dxf"), "EARLY");  // before the series member
  EXPECT_EQ(Read(root_ / "dxf" / "TUBES" / "RT6041.dxf"), "DXF");
  // LdtZipOverwriteLavfile is not set in this test, unlike the LDT case, where the old file stays
  // until it is.
  EXPECT_EQ(Read(root_ / "special" / "F03.lav"), "NEW");  // always replaced
  EXPECT_FALSE(fs::exists(root_ / "up.dxf"));
  EXPECT_FALSE(fs::exists(root_ / "tmp" / "list.tmp"));
}

// A DLZ whose members would unpack to more than the limits installs nothing anywhere.
TEST_F(PackageTest, DlzBeyondTheLimitsInstallsNothing) {
  // The limits are shared by the whole process, so they are put back at the end. The checks in
  // between are EXPECT, which carry on after a failure and let the restoring line run.
  const platform::ZipLimits saved = platform::CurrentZipLimits();
  platform::SetZipLimits({1 << 20, 4 << 20});
  // The drawing unpacks to 1048577 bytes, one more than the first limit and far below the second
  // of 4194304. Zero bytes compress to very little, so it is the unpacked size that counts. The
  // members around it are harmless but must not be installed either.
  const fs::path zip = MakeZip("bomb.dlz", {{"TUBES.serie", ""},
                                            {"RT6041.dxf", std::string((1 << 20) + 1, '\0')},
                                            {"LIST.dlw", "W"}});
  std::string result;
  EXPECT_FALSE(ImportDlzPackage(zip.string(), result));
  EXPECT_FALSE(fs::exists(root_ / "dxf" / "TUBES" / "RT6041.dxf"));
  EXPECT_FALSE(fs::exists(root_ / "tmp" / "LIST.dlw"));
  platform::SetZipLimits(saved);
}

TEST_F(PackageTest, SingleLdtFileOfAFolder) {
  fs::create_directories(root_ / "one");
  std::ofstream(root_ / "one" / "A.LDT") << "x";
  const std::string missing = (root_ / "one" / "B.ldt").string();
  // The path asked for does not exist, and the folder's single piece file is taken instead, its
  // extension matched whatever the case.
  EXPECT_EQ(platform::ToHostPath(ResolveSingleLdtFile(missing)), root_ / "one" / "A.LDT");
  std::ofstream(root_ / "one" / "C.ldt") << "x";
  // With A.LDT and C.ldt there are two candidates, so no choice is made and the missing path comes
  // back unchanged.
  EXPECT_EQ(ResolveSingleLdtFile(missing), missing);
}

TEST(RegistryExport, EditorFormat) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("tornix-reg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  platform::Registry reg(dir / "user.reg.store");
  const std::string key = "Software\\Brevanta s.r.l.\\Tornix";
  reg.SetString(key, "Path", "C:\\Tornix\\\"x\"");
  reg.SetDword(key, "Count", 255);
  // 255 is expected as eight lower case hex digits, 000000ff.
  reg.SetBinary(key, "Bytes", std::string(17, '\x01'));
  // Quotes in a value's name need the same escaping as those in its text.
  reg.SetString(key, "Say \"hi\"", "v");
  reg.CreateKey(key + "\\Empty");
  ASSERT_EQ(ExportRegistryKey(reg, "HKEY_CURRENT_USER", key, (dir / "out.reg").string()), 1);
  // The values come sorted by name, not in the order they were set, and the subkey follows with a
  // section of its own even though it is empty. In Path each backslash is doubled and each quote
  // gets one in front. The 17 bytes break after the sixteenth, with a backslash and a two-space
  // indent on the next line.
  const std::string expected =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Brevanta s.r.l.\\Tornix]\r\n"
      "\"Bytes\"=hex:01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,\\\r\n  01\r\n"
      "\"Count\"=dword:000000ff\r\n"
      "\"Path\"=\"C:\\\\Tornix\\\\\\\"x\\\"\"\r\n"
      "\"Say \\\"hi\\\"\"=\"v\"\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Brevanta s.r.l.\\Tornix\\Empty]\r\n";
  EXPECT_EQ(Read(dir / "out.reg"), expected);
  EXPECT_EQ(ExportRegistryKey(reg, "HKEY_CURRENT_USER", "Software\\Missing", (dir / "none.reg").string()), 0);
  // Types without a notation of their own are written as hex with the type number, byte for byte
  // as stored: "a" and its terminator give 61,00.
  EXPECT_EQ(FormatRegistryValue(2, "Exp", std::string("a\0", 2)), "\"Exp\"=hex(2):61,00\r\n");
  // An unnamed string holding nothing but its terminator produces no line at all.
  EXPECT_EQ(FormatRegistryValue(1, "", std::string("\0", 1)), "");
  EXPECT_EQ(FormatRegistryValue(9, "Res", "ab"), "\"Res\"=hex(9):61,62\r\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

class OpeningTest : public AppFixture {
 protected:
  // Takes members from files on disk, so that real sample pieces can be packed; the name in the
  // archive is independent of the source file's name.
  fs::path Zip(const std::string& file, const std::vector<std::pair<std::string, fs::path>>& members) {
    const fs::path path = root_ / file;
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, source] : members) {
      const std::string content = ReadText(source);
      zip_fileinfo info{};
      zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
      zipWriteInFileInZip(z, content.data(), static_cast<unsigned>(content.size()));
      zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    return path;
  }
};

TEST_F(OpeningTest, ByExtension) {
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({"/nosplash"}));
  EXPECT_EQ(app->Document()->PieceCount(), 0);
  const fs::path ldt = prog_ / "Ldt";

  // An LDT package opens the piece it holds; the document keeps the package's path.
  const fs::path package = Zip("SASHPKG.ldt", {{"SASH.ldt", ldt / "SASH.ldt"}});
  ASSERT_TRUE(app->OpenDocumentFile(package.string()));
  EXPECT_EQ(app->Document()->PathName(), package.string());
  EXPECT_EQ(app->Document()->PieceCount(), 1);
  EXPECT_EQ(cpdata->LastSerie, "TUBES");

  // A piece list: its entries relative to the auto-save folder, a missing one skipped.
  cpdata->AutoSaveFolder = ldt.string() + "/";
  WriteFile(root_ / "two.piecelist",
            "[COUNT]\r\nNUM_PIECES=3\r\n[PIECES]\r\nPIECE_1=NOPE.ldt\r\nPIECE_2=JAMB.ldt\r\nPIECE_3=MULLION.ldt\r\n");
  ASSERT_TRUE(app->OpenDocumentFile((root_ / "two.piecelist").string()));
  EXPECT_EQ(app->Document()->PieceCount(), 2);
  // The loading flag must be back at 0 even though one entry of the list was missing.
  EXPECT_EQ(cpdata->LoadingPieceList, 0);

  // A huge count costs no more than the names the list holds (a name with leading zeros is
  // none that the count reaches).
  WriteFile(root_ / "huge.piecelist", "[COUNT]\r\nNUM_PIECES=2147483647\r\n[PIECES]\r\nPIECE_2147483647=MULLION.ldt\r\n"
                                     "PIECE_007=SASH.ldt\r\nPIECE_1=JAMB.ldt\r\n");
  // The two pieces are MULLION under the highest int and JAMB under 1. Stepping through every
  // number up to the count would take two thousand million lookups.
  ASSERT_TRUE(app->OpenDocumentFile((root_ / "huge.piecelist").string()));
  EXPECT_EQ(app->Document()->PieceCount(), 2);

  // Names that leave the auto-save folder are not followed, even to a piece that exists.
  cpdata->AutoSaveFolder = (prog_ / "Ldt" / "empty").string() + "/";
  // The auto-save folder is placed one level below the samples, so ..\JAMB.ldt and ../SASH.ldt
  // lead to real pieces. The failure below therefore comes from refusing the names and not from
  // missing files.
  fs::create_directories(prog_ / "Ldt" / "empty");
  WriteFile(root_ / "outside.piecelist", "[COUNT]\r\nNUM_PIECES=3\r\n[PIECES]\r\nPIECE_1=..\\JAMB.ldt\r\n"
                                        "PIECE_2=../SASH.ldt\r\nPIECE_3=" + (ldt / "MULLION.ldt").string() + "\r\n");
  EXPECT_FALSE(app->OpenDocumentFile((root_ / "outside.piecelist").string()));
  cpdata->AutoSaveFolder = ldt.string() + "/";

  WriteFile(root_ / "none.piecelist", "[COUNT]\r\nNUM_PIECES=0\r\n");
  EXPECT_FALSE(app->OpenDocumentFile((root_ / "none.piecelist").string()));

  const size_t before = ui_->Boxes().size();
  // No such file was created: the extension alone, here in upper case, leads to the message.
  EXPECT_FALSE(app->OpenDocumentFile((root_ / "MODEL.STEP").string()));
  ASSERT_EQ(ui_->Boxes().size(), before + 1);
  EXPECT_EQ(ui_->Boxes().back().text, "Command line STEP file import not yet supported!");
  EXPECT_FALSE(app->OpenDocumentFile((root_ / "notes.txt").string()));
  EXPECT_EQ(ui_->Boxes().size(), before + 1);  // no box for other kinds
}

TEST_F(OpeningTest, APackageThatDoesNotOpenLeavesTheOpenPieceItsTemporaryFiles) {
  const std::string sash = (prog_ / "Ldt" / "SASH.ldt").string();
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({sash}));
  const std::string tmp = cpdata->WorkFolders.TmpFolder;
  // The open piece's 3D model, as its package left it there.
  const fs::path model = platform::ToHostPath(tmp + "MODEL.stp");
  WriteFile(model, "ISO-10303-21;");
  WriteFile(root_ / "junk.ldt", "not a piece");
  const fs::path broken = Zip("BROKEN.ldt", {{"BROKEN.ldt", root_ / "junk.ldt"}});
  EXPECT_FALSE(app->OpenDocumentFile(broken.string()));
  EXPECT_EQ(app->Document()->PathName(), sash);
  EXPECT_EQ(ReadText(model), "ISO-10303-21;");
  // The failed package's own member is removed again, while the open piece's files in the same
  // folder stay.
  EXPECT_FALSE(fs::exists(platform::ToHostPath(tmp + "BROKEN.ldt")));
  // A package that opens takes the folder over.
  const fs::path good = Zip("JAMBPKG.ldt", {{"JAMB.ldt", prog_ / "Ldt" / "JAMB.ldt"}});
  ASSERT_TRUE(app->OpenDocumentFile(good.string()));
  EXPECT_FALSE(fs::exists(model));
}

TEST_F(OpeningTest, APackageBringsItsAttachmentsBackAndTheNextSaveKeepsThem) {
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({"/nosplash"}));
  const fs::path drawing = root_ / "Drawing.pdf";
  const fs::path info = root_ / "LDT.ini";
  WriteFile(drawing, "%PDF- drawing");
  // Attachments are numbered from 0, so NUMBER=1 covers ATTACHMENT_0.
  WriteFile(info, "[ATTACHMENTS]\r\nNUMBER=1\r\nATTACHMENT_0=Drawing.pdf\r\n");
  const fs::path package =
      Zip("SASHPKG.ldt", {{"SASH.ldt", prog_ / "Ldt" / "SASH.ldt"}, {"LDT.ini", info}, {"Drawing.pdf", drawing}});
  ASSERT_TRUE(app->OpenDocumentFile(package.string()));
  CCAMDoc& doc = *app->Document()->Doc();
  ASSERT_NE(doc.m_currentBar, nullptr);
  EXPECT_EQ(doc.m_currentBar->textList, std::vector<std::string>{"Drawing.pdf"});
  const std::string kept = document::AttachmentPath(cpdata->WorkFolders.TmpFolder, "Drawing.pdf");
  EXPECT_EQ(Read(kept), "%PDF- drawing");

  // Written again into the next package of the piece.
  document::PackageSources sources;
  // The save is given nothing but the temporary folder to look in, so the attachment unpacked
  // there on opening has to last until the piece is saved again.
  sources.tmpFolder = cpdata->WorkFolders.TmpFolder;
  const fs::path again = root_ / "again.ldt";
  ASSERT_TRUE(document::SaveLdtPackage(*doc.m_currentBar, again.string(), sources, {}));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(again.string(), members));
  bool packed = false;
  // Name and content must match in the same member; an entry with the right name but other bytes
  // does not count.
  for (const auto& m : members) packed |= m.name == "Drawing.pdf" && m.bytes == "%PDF- drawing";
  EXPECT_TRUE(packed);

  // A plain piece file opened next brings none of them.
  ASSERT_TRUE(app->OpenDocumentFile((prog_ / "Ldt" / "JAMB.ldt").string()));
  // The current piece is read afresh through the document, because opening another file replaces
  // it.
  EXPECT_TRUE(doc.m_currentBar->textList.empty());
}

}  // namespace
}  // namespace app_test
