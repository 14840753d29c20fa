// The LDT package: its members and their order, a fresh information file every time, names
// kept apart, the same package twice, refused member names and a failed archive.
#include "document/encumbrances.h"
#include "document/ldt_package.h"
#include "document/ldt_package_zip.h"
#include "document/save_path.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/zip_limits.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class LdtPackage : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    sources_.tmpFolder = doc_->settings.tmpFolder;
    sources_.workFolder = env_->Folder();
    sources_.dxfFolder = env_->DxfFolder();
    sources_.machineName = "Lot_One";
    sources_.version = "5.0/0";
    sources_.build = "0";
    sources_.computer = "bench";
    sources_.user = "tester";
    sources_.now = 1766131200;  // a fixed moment, so that two packages can be compared
    fs::create_directories(sources_.tmpFolder);
  }
  std::vector<document::PackageMember> Members(const std::string& path) {
    std::vector<document::PackageMember> m;
    EXPECT_TRUE(document::ReadPackageMembers(path, m)) << path;
    return m;
  }
  static std::string Names(const std::vector<document::PackageMember>& members) {
    std::string all;
    for (const auto& m : members) all += m.name + " ";
    return all;
  }
  static const document::PackageMember* Find(const std::vector<document::PackageMember>& members,
                                             const std::string& name) {
    for (const auto& m : members)
      if (m.name == name) return &m;
    return nullptr;
  }
  document::PackageSources sources_;
  document::PackageOptions options_;
};

TEST_F(LdtPackage, MembersOfTheSamplePieceInTheirOrder) {
  Open("JAMB");
  const std::string path = Scratch("JAMB.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, path, sources_, options_));
  const auto members = Members(path);
  const std::string series = doc_->m_currentBar->profile->series;
  std::string expected = "LOT_ONE.MACHINE " + series + ".SERIE JAMB.ldt ";
  EXPECT_EQ(Names(members).substr(0, expected.size()), expected);
  EXPECT_EQ(Find(members, "LOT_ONE.MACHINE")->bytes, "Lot_One");
  // The piece inside is the piece file the plain save writes.
  std::string plain;
  ASSERT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, plain));
  EXPECT_EQ(Find(members, "JAMB.ldt")->bytes, plain);
  // The macros come from the work folder, where the reader finds them too.
  for (const QCut* cut : doc_->m_currentBar->cuts)
    if (cut->Lav.kind == 0 && fs::exists(env_->Folder() + cut->Lav.fileName))
      EXPECT_NE(Find(members, cut->Lav.fileName), nullptr) << cut->Lav.fileName;
  EXPECT_NE(Find(members, "dprofile.ini"), nullptr);
  const std::string ini = Find(members, "LDT.ini")->bytes;
  EXPECT_NE(ini.find("[CONFIGURATION]\r\nNAME=Lot_One\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[TORNIX]\r\nVERSION=5.0/0\r\n"), std::string::npos);
}

// After the profile reference data: the encumbrances, LDT.ini, then the parameter table and the
// clamp file of a piece that has them.
TEST_F(LdtPackage, EncumbrancesParameterTableAndClampFileMembers) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  bar.name = "JAMB";
  const std::string plainPath = Scratch("plain.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(bar, plainPath, sources_, options_));
  auto members = Members(plainPath);
  std::string names = Names(members);
  EXPECT_NE(names.find("dprofile.ini encumbrance.txt LDT.ini"), std::string::npos) << names;
  EXPECT_EQ(names.find("_Params.xml"), std::string::npos);
  EXPECT_EQ(names.find(".cmj"), std::string::npos);
  EXPECT_EQ(Find(members, "encumbrance.txt")->bytes, document::EncumbranceFileText(bar, true, 30));

  CAMParam::CParameter* width = CAMParam::AppendNewParameter(bar.params, "W<&>", "12.5");
  width->Id = "P1";
  width->DefaultValue = 12.5;
  CAMParam::CParameter* list = CAMParam::AppendNewParameter(bar.params, "Steps", "");
  list->Id = "P2";
  list->SetValues({1, 2.25});
  sources_.clampSteps = {{1500, 2500, 3500}, {800, 900}};
  sources_.clampXml = "C:\\My Clamps\\layout.xml";
  sources_.blockXml = "blocks.xml";
  options_.encumbrance = false;
  const std::string path = Scratch("LOCKED.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(bar, path, sources_, options_));
  members = Members(path);
  names = Names(members);
  EXPECT_EQ(names.find("encumbrance.txt"), std::string::npos);
  EXPECT_NE(names.find("LDT.ini LOCKED_Params.xml LOCKED.cmj "), std::string::npos) << names;
  EXPECT_EQ(Find(members, "LOCKED.cmj")->bytes,
            "P|1|JAMB|2|0|0\nS|3\nQ|1500\nQ|2500\nQ|3500\nS|2\nQ|800\nQ|900\nF|C:\\My Clamps\\layout.xml|blocks.xml\n");
  // Made again: the same members with the same contents.
  ASSERT_TRUE(document::SaveLdtPackage(bar, path, sources_, options_));
  const auto again = Members(path);
  ASSERT_EQ(Names(again), names);
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].bytes, members[i].bytes) << again[i].name;
  const std::string xml = Find(members, "LOCKED_Params.xml")->bytes;
  for (const char* part : {"<ParametersTable>", "<FileVersion>0</FileVersion>", "<Id>P1</Id>", "<Name>W&lt;&amp;&gt;</Name>",
                           "<DefaultValue>12.500</DefaultValue>", "<ContentType>1</ContentType>",
                           "<ParamValue>1.000</ParamValue>", "<ParamValue>2.250</ParamValue>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  // A piece without machinings is saved too, not refused without a word.
  bar.ClearCutsAndObjects();
  ASSERT_TRUE(document::SaveLdtPackage(bar, Scratch("EMPTY.ldt"), sources_, options_));
  EXPECT_NE(Find(Members(Scratch("EMPTY.ldt")), "EMPTY.ldt"), nullptr);
  EXPECT_EQ(Find(Members(Scratch("EMPTY.ldt")), "encumbrance.txt"), nullptr);  // switched off above
  // The reader takes the clamp file back as it was written.
  const ldt::ClampFile back = ldt::ParseClampFile(Find(members, "LOCKED.cmj")->bytes);
  EXPECT_EQ(back.steps, sources_.clampSteps);
  EXPECT_EQ(back.clampXml, sources_.clampXml);
}

// A piece opened with a clamp file beside it takes its steps and its own layouts into the
// package (the paths keep their blanks), whatever the machine's layouts are.
TEST_F(LdtPackage, TheClampFileOfAnOpenedPieceTravelsWithIt) {
  const std::string piece = Scratch("CLAMPED.ldt");
  fs::copy_file(SamplePath("JAMB"), piece);
  const std::string cmj = "P|1|JAMB|2|0|0\nS|2\nQ|1500\nQ|2500\nS|1\nQ|800\nF|C:\\My Clamps\\a b.xml|blocks 2.xml\n";
  platform::WriteFileAtomic(Scratch("CLAMPED.cmj"), cmj);
  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  QBar& bar = *doc_->m_currentBar;
  bar.name = "JAMB";
  sources_.clampXml = "machine.xml";
  const std::string path = Scratch("OUT.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(bar, path, sources_, options_));
  const auto members = Members(path);
  ASSERT_NE(Find(members, "OUT.cmj"), nullptr) << Names(members);
  EXPECT_EQ(Find(members, "OUT.cmj")->bytes, cmj);
  // An undo step puts another copy of the piece in place: the clamp file stays with the piece.
  doc_->PushUndo("x");
  doc_->Undo(true);
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, path, sources_, options_));
  EXPECT_EQ(Find(Members(path), "OUT.cmj")->bytes, cmj);
}

TEST_F(LdtPackage, UnchangedSamplePiecesComeBackByteForByte) {
  for (const char* name : kSamplePieces) {
    Open(name);
    const std::string path = Scratch(std::string(name) + ".ldt");
    ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, path, sources_, options_));
    const auto members = Members(path);
    const auto* piece = Find(members, std::string(name) + ".ldt");
    ASSERT_NE(piece, nullptr) << name;
    EXPECT_EQ(piece->bytes, ReadAll(SamplePath(name))) << name;
  }
}

TEST_F(LdtPackage, EveryPackageHasItsOwnInformationFileAndTwiceIsTheSame) {
  Open("JAMB");
  // What earlier work left in the temporary folder's information file does not travel.
  std::ofstream(sources_.tmpFolder + "LDT.ini") << "[TOOLS]\r\nD8=41\r\n[STEP]\r\nSTALEKEY=other.stp\r\n";
  const std::string first = Scratch("a.ldt"), second = Scratch("b.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, first, sources_, options_));
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, second, sources_, options_));
  auto a = Members(first), b = Members(second);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const bool piece = a[i].name == "a.ldt";
    EXPECT_EQ(a[i].name, piece ? "a.ldt" : b[i].name);
    EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name;
  }
  const std::string ini = Find(a, "LDT.ini")->bytes;
  EXPECT_EQ(ini.find("STALEKEY"), std::string::npos);
  EXPECT_EQ(ini.find("=41"), std::string::npos) << ini;
  size_t machinings = 0;
  for (const QCut* cut : doc_->m_currentBar->cuts)
    if (cut->tools[0].name == doc_->m_currentBar->cuts[0]->tools[0].name) ++machinings;
  EXPECT_NE(ini.find(doc_->m_currentBar->cuts[0]->tools[0].name + "=" + std::to_string(machinings) + "\r\n"),
            std::string::npos);
}

TEST_F(LdtPackage, DrawingsOfTheSameCodeInTwoSeriesAreKeptApart) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  bar.customProfiles.clear();
  for (const char* series : {"FRAMES", "TUBES"}) {
    fs::create_directories(env_->DxfFolder() + "X_" + series);
    std::ofstream(env_->DxfFolder() + "X_" + series + "/C1.dxf") << "drawing of " << series;
    bar.customProfiles.push_back({std::string("X_") + series, "C1"});
  }
  bar.ldtValidity = 2;
  const std::string path = Scratch("codes.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(bar, path, sources_, options_));
  const auto members = Members(path);
  ASSERT_NE(Find(members, "C1.dxf"), nullptr);
  ASSERT_NE(Find(members, "C1~2.dxf"), nullptr) << Names(members);
  EXPECT_EQ(Find(members, "C1.dxf")->bytes, "drawing of FRAMES");
  EXPECT_EQ(Find(members, "C1~2.dxf")->bytes, "drawing of TUBES");
  const std::string ini = Find(members, "LDT.ini")->bytes;
  EXPECT_NE(ini.find("USE=SPECIFIC_CODES\r\nSERIE0=X_FRAMES\r\nCODE0=C1\r\nSERIE1=X_TUBES\r\nCODE1=C1\r\n"),
            std::string::npos) << ini;
}

TEST_F(LdtPackage, AnArchiveThatCannotBeMadeFailsTheSaveAndKeepsTheOldFile) {
  Open("JAMB");
  EXPECT_FALSE(document::SaveLdtPackage(*doc_->m_currentBar, Scratch("missing/x.ldt"), sources_, options_));
  EXPECT_TRUE(Shown("ERR_SALVATAGGIO_LDT"));
  // A piece that cannot be encoded leaves the old package as it was.
  const std::string path = Scratch("old.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, path, sources_, options_));
  const std::string old = ReadAll(path);
  QBar empty(doc_.get());
  EXPECT_FALSE(document::SaveLdtPackage(empty, path, sources_, options_));
  EXPECT_EQ(ReadAll(path), old);
}

// A package is a file of the user's like the piece file: not the 0600 of a temporary file, and
// a replaced file keeps its mode.
TEST_F(LdtPackage, APackageHasTheModeOfThePieceFileItReplaces) {
  Open("SASH");
  auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
  const std::string fresh = Scratch("FRESH.ldt");
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, fresh, sources_, options_));
  EXPECT_EQ(mode(fresh), fs::perms(0644));
  fs::permissions(fresh, fs::perms(0640));
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, fresh, sources_, options_));
  EXPECT_EQ(mode(fresh), fs::perms(0640));
  // Nothing of the writing is left beside it.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind(".FRESH", 0), std::string::npos) << entry.path();
}

TEST(PackageNames, OnlySingleFileNamesPass) {
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case& c : {Case{"JAMB.ldt", true}, {"F01.LAV", true}, {"with blank.pdf", true}, {"", false},
                        {".", false}, {"..", false}, {"../x.ldt", false}, {"a/b.ldt", false}, {"a\\b.ldt", false},
                        {"/etc/passwd", false}, {"C:x.ldt", false}, {"D:\\Lav\\F01.LAV", false}, {"x\ny", false}})
    EXPECT_EQ(document::IsSingleFileName(c.name), c.ok) << c.name;
}

// A received archive is read within the limits: a member or an archive that would inflate to
// more is refused whole, before its bytes are held, and nothing of it is kept.
TEST_F(LdtPackage, ArchivesBeyondTheLimitsAreRefusedWhole) {
  const platform::ZipLimits saved = platform::CurrentZipLimits();
  platform::SetZipLimits({1 << 20, 3 << 20});
  struct Case {
    const char* what;
    std::vector<size_t> members;  // sizes of members of zeros
    bool ok;
  } cases[] = {
      {"within the limits", {1000, 1 << 20}, true},
      {"one member too large", {1000, (1 << 20) + 1}, false},
      {"all together too large", {1 << 20, 1 << 20, 1 << 20, 10}, false},
  };
  for (const Case& c : cases) {
    const std::string path = Scratch("bomb.ldt");
    std::string why;
    ASSERT_TRUE(document::WriteArchive(path, 0, why, [&](document::PackageZipWriter& zip) {
      for (size_t i = 0; i < c.members.size(); ++i) zip.Add("m" + std::to_string(i), std::string(c.members[i], '\0'));
    })) << why;
    std::vector<document::PackageMember> members;
    EXPECT_EQ(document::ReadPackageMembers(path, members), c.ok) << c.what;
    EXPECT_EQ(members.size(), c.ok ? c.members.size() : 0u) << c.what;
  }
  platform::SetZipLimits(saved);
}

}  // namespace
}  // namespace doc_test
