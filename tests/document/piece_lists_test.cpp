// GVPL piece lists: the records at their offsets, a list written and loaded back, and what a
// received list may not do (names with folders, a piece skipped without its LDT record).
#include <cstring>

#include "core/messages.h"
#include "document/ldt_package.h"
#include "document/ldt_package_zip.h"
#include "document/piece_lists.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

using document::GvplPiece;

// Copies the bytes out because the record offsets are not aligned: 434 and 706 both leave 2 when
// divided by 4, so a cast pointer would be misaligned. Nothing checks the range, so a caller
// asserts the size of the record first.
int32_t I32At(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// Same reason as I32At: 682 leaves 2 when divided by 8.
double F64At(const std::string& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
// Reads up to the first zero byte, not to the end of the field. A field written without its
// terminator would therefore run on into the next one and fail the comparison.
std::string TextAt(const std::string& b, size_t at) { return std::string(b.c_str() + at); }

TEST(GvplRecords, FieldsAtTheirOffsets) {
  const std::string head = document::EncodeGvplHead({"LOT", "5, 0, 4, 2818", 3});
  // An assertion that stops the test, because the raw reads below would run past a shorter buffer.
  ASSERT_EQ(head.size(), 954u);
  EXPECT_EQ(TextAt(head, 260), "LOT");
  EXPECT_EQ(TextAt(head, 352), "5, 0, 4, 2818");
  EXPECT_EQ(I32At(head, 434), 0);
  EXPECT_EQ(I32At(head, 438), 3);
  GvplPiece p;
  p.id = "P1";
  p.series = "FRAMES";
  p.code = "W7058";
  p.length = 1234.5;
  // Four different angles, so that two swapped fields show up. In the record the TSX and TDX pair
  // stands at 690 and 698 and the BSX and BDX pair at 714 and 722, with the quantity and the LDT
  // flag between the pairs.
  p.angleTSX = 45, p.angleTDX = 90, p.angleBSX = 60, p.angleBDX = 30;
  p.quantity = 7;
  p.hasLdt = 1;
  p.info = "info";
  p.key3d = "P1";
  p.disabled = 1;
  p.ldtName = "JAMB";
  const std::string bytes = document::EncodeGvplPiece(p);
  // A piece with hasLdt set takes 1226 + 780 = 2006 bytes: the piece record and, right behind it,
  // the LDT record that begins with ldtName.
  ASSERT_EQ(bytes.size(), 1226u + 780u);
  EXPECT_EQ(TextAt(bytes, 0), "P1");
  EXPECT_EQ(TextAt(bytes, 81), "FRAMES");
  EXPECT_EQ(TextAt(bytes, 341), "W7058");
  EXPECT_EQ(F64At(bytes, 682), 1234.5);
  EXPECT_EQ(F64At(bytes, 690), 45);
  EXPECT_EQ(F64At(bytes, 698), 90);
  EXPECT_EQ(I32At(bytes, 706), 7);
  EXPECT_EQ(I32At(bytes, 710), 1);
  EXPECT_EQ(F64At(bytes, 714), 60);
  EXPECT_EQ(F64At(bytes, 722), 30);
  EXPECT_EQ(TextAt(bytes, 730), "info");
  EXPECT_EQ(TextAt(bytes, 902), "P1");
  EXPECT_EQ(bytes[937], 1);
  EXPECT_EQ(TextAt(bytes, 1226), "JAMB");
  const GvplPiece back = document::DecodeGvplPiece(bytes);
  EXPECT_EQ(back.id, p.id);
  EXPECT_EQ(back.angleBSX, 60);
  EXPECT_EQ(back.quantity, 7);
  EXPECT_EQ(back.disabled, 1);
  p.hasLdt = 0;
  // The flag alone decides whether the second record is written; ldtName still holds "JAMB" here.
  EXPECT_EQ(document::EncodeGvplPiece(p).size(), 1226u);
  // Texts stay zero-terminated inside their fields.
  p.id = std::string(100, 'x');
  // The series begins at offset 81, so the id has 81 bytes: of the 100 characters 80 are kept and
  // the last byte stays zero.
  EXPECT_EQ(TextAt(document::EncodeGvplPiece(p), 0).size(), 80u);
}

// The major version is the number before the first comma, with or without blanks after the commas.
// "12" shows that more than one digit is read, and a text that does not start with a number gives
// -1, which is below every accepted version.
TEST(GvplRecords, VersionTextsFromFiveOn) {
  struct Case {
    const char* text;
    int major;
  } cases[] = {{"5, 0, 4, 2818", 5}, {"5,0,4,2818", 5}, {"4, 9, 9, 9", 4}, {"12, 1, 0, 0", 12}, {"", -1}, {"x5", -1}};
  for (const Case& c : cases) EXPECT_EQ(document::GvplVersionMajor(c.text), c.major) << c.text;
}

class PieceLists : public DocTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because doc_ is used right after it. The LDT folder ends in a
    // slash because AddSample appends the series to it directly.
    DocTest::SetUp();
    doc_->settings.ldtFolder = Scratch("ldt") + "/";
  }
  // The sample as a piece of the document under `name`, its file saved in the LDT folder.
  QBar* AddSample(const std::string& sample, const std::string& name) {
    QBar* bar = nullptr;
    EXPECT_EQ(ldt::LoadLDTFile(SamplePath(sample), &bar, doc_->m_tools, 1, doc_.get()), ldt::kLoadOk);
    // EXPECT_EQ lets the function run on after a failed load, so the null check protects the lines
    // below. Callers assert the returned pointer for the same reason.
    if (!bar) return nullptr;
    bar->name = name;
    bar->label = name + ".ldt";
    doc_->AddBar(bar);
    // The path is the LDT folder, the series of the piece's profile, then name and ".ldt". The
    // file is saved once here, so changes a test makes to the piece afterwards are not in it.
    const std::string folder = doc_->settings.ldtFolder + bar->profile->series;
    fs::create_directories(folder);
    std::string why;
    EXPECT_TRUE(ldt::SaveLDTFile(bar, folder + "/" + name + ".ldt", &why)) << why;
    return bar;
  }
  // An empty second document to load into, so that what it holds can only come from the list. It
  // takes the settings as they are at the time of the call and uses the fixture's services, so a
  // test changes doc_->settings before calling it.
  std::unique_ptr<CCAMDoc> Fresh() {
    auto other = std::make_unique<CCAMDoc>();
    other->settings = doc_->settings;
    other->services = services_;
    other->m_tools = ldt_test::OneTool();
    return other;
  }
};

TEST_F(PieceLists, AListWrittenAndLoadedBackGivesThePiecesAsTheyWere) {
  QBar* jamb = AddSample("JAMB", "P_JAMB");
  QBar* sash = AddSample("SASH", "P_SASH");
  QBar* third = AddSample("SASH", "P_THIRD");
  ASSERT_TRUE(jamb && sash && third);
  // Set after AddSample has saved the file, so the values checked after loading show that the list
  // carries the state of the document and not that earlier file. The four angles differ so that a
  // mix-up between ends would be seen.
  jamb->endAngle1 = 45, jamb->endAngle2 = 60, jamb->endAngle3 = 75, jamb->endAngle4 = 30;
  jamb->notes = "first piece";
  doc_->Extras(0).quantity = 4;
  doc_->SetBarDisabled(0, true);
  doc_->SetBarDisabled(1, true);
  const std::string list = Scratch("LOT.GVPL");
  ASSERT_TRUE(document::SaveGvplList(*doc_, list, "5, 0, 4, 2818"));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(list, members));
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.name);
  // The piece files come in document order and the list itself is the last member.
  EXPECT_EQ(names, (std::vector<std::string>{"P_JAMB.ldt", "P_SASH.ldt", "P_THIRD.ldt", "LOT.GVPL"}));

  // A stale file of the same name in the temporary folder is not what comes back.
  fs::create_directories(doc_->settings.tmpFolder);
  // The stale file holds another sample under the name of the second piece. If it were picked up,
  // the comparison of that piece with sash below would be made against the MULLION.
  platform::WriteFileAtomic(doc_->settings.tmpFolder + "P_SASH.ldt", ReadAll(SamplePath("MULLION")));
  auto other = Fresh();
  ASSERT_EQ(document::LoadGvplList(*other, list, Scratch("x") + "/"), 3);
  ASSERT_EQ(other->BarCount(), 3);
  const QBar& a = *other->m_vBar[0];
  EXPECT_EQ(a.endAngle1, 45);
  EXPECT_EQ(a.endAngle2, 60);
  EXPECT_EQ(a.endAngle3, 75);
  EXPECT_EQ(a.endAngle4, 30);
  EXPECT_EQ(a.notes, "first piece");
  EXPECT_EQ(a.label, "P_JAMB.ldt");
  EXPECT_EQ(a.name, "P_JAMB");
  EXPECT_EQ(a.cuts.size(), jamb->cuts.size());
  EXPECT_EQ(other->Extras(0).quantity, 4);
  EXPECT_TRUE(other->IsBarDisabled(0));
  EXPECT_EQ(other->m_vBar[1]->cuts.size(), sash->cuts.size());
  EXPECT_EQ(other->m_vBar[1]->profile->code, sash->profile->code);
  // The first two are disabled: the list opens on the third.
  EXPECT_EQ(other->m_currentBar, other->m_vBar[2]);
}

// The text field at 902 takes 33 characters. The two labels sit on either side of that limit: 33
// stays in the record, while 34 moves to GVPL.ini under the profile's stepKey, and the record then
// holds the first 33 characters of that key.
TEST_F(PieceLists, LongIdTextsGoToTheInformationFile) {
  ASSERT_TRUE(AddSample("SASH", "A"));
  ASSERT_TRUE(AddSample("SASH", "B"));
  doc_->m_vBar[0]->label = std::string(33, 'a');
  doc_->m_vBar[1]->label = std::string(34, 'b');
  const std::string list = Scratch("IDS.GVPL");
  ASSERT_TRUE(document::SaveGvplList(*doc_, list, "5, 0, 0, 1"));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(list, members));
  std::string records, ini;
  for (const auto& m : members) {
    if (m.name == "IDS.GVPL") records = m.bytes;
    if (m.name == "GVPL.ini") ini = m.bytes;
  }
  // 954 + 2 * 2006 = 4966 bytes. This also stops the test when the list member was not found,
  // since records is then empty.
  ASSERT_EQ(records.size(), 954u + 2 * (1226u + 780u));
  const std::string stepKey = doc_->m_vBar[1]->profile->stepKey;
  EXPECT_EQ(TextAt(records, 954 + 902), std::string(33, 'a'));
  // The second piece starts at 954 + 2006 = 2960, so its text field is at 3862.
  EXPECT_EQ(TextAt(records, 954 + 2006 + 902), stepKey.substr(0, 33));
  // Comparing the whole file also shows that the 33-character label got no entry. The key is
  // written at full length here, unlike in the record.
  EXPECT_EQ(ini, "[STEP]\r\n" + stepKey + "=" + std::string(34, 'b') + "\r\n");
}

// A list made by hand: its members and records as a received file may hold them.
std::string HandMadeList(const std::string& path, const std::vector<GvplPiece>& pieces,
                         const std::vector<document::PackageMember>& extra, const std::string& version = "5, 0, 0, 1") {
  // The count in the head always agrees with the records that follow. A test that needs a wrong
  // count builds its own head.
  std::string list = document::EncodeGvplHead({"HAND", version, static_cast<int32_t>(pieces.size())});
  for (const GvplPiece& p : pieces) list += document::EncodeGvplPiece(p);
  std::string why;
  // The extra members go in first and unchanged, whatever their names. The list member is called
  // HAND.GVPL even when the archive has another file name.
  EXPECT_TRUE(document::WriteArchive(path, 0, why, [&](document::PackageZipWriter& zip) {
    for (const auto& m : extra) zip.Add(m.name, m.bytes);
    zip.Add("HAND.GVPL", list);
  })) << why;
  return path;
}

// The smallest piece that promises a file: hasLdt makes the encoder add the second record. The
// name given as ldt is used as it is for both id and ldtName, so "../S" reaches the record
// unaltered.
GvplPiece LdtPiece(const std::string& series, const std::string& code, const std::string& ldt) {
  GvplPiece p;
  p.id = ldt;
  p.series = series;
  p.code = code;
  p.length = 1000;
  p.hasLdt = 1;
  p.ldtName = ldt;
  return p;
}

// Three records, of which only the last can be loaded: the first names an unknown series, the
// second an LDT name with a folder. The loader still has to step over the 780 bytes of the first
// piece's LDT record, or the following pieces would be read from the wrong offset.
TEST_F(PieceLists, ReceivedNamesWithFoldersAreNotUsedAndSkippedPiecesKeepTheRecordsInStep) {
  QBar* sash = AddSample("SASH", "S");
  ASSERT_TRUE(sash);
  const std::string series = sash->profile->series, code = sash->profile->code;
  const std::string list = HandMadeList(
      Scratch("HAND.GVPL"),
      {LdtPiece("NO_SUCH_SERIES", "X", "S"), LdtPiece(series, code, "../S"), LdtPiece(series, code, "S")},
      {{"../escape.txt", "x"}, {"S.ldt", ReadAll(SamplePath("SASH"))}});
  auto other = Fresh();
  // Two levels deep, so that "../escape.txt" would land in x, inside the scratch folder, where the
  // check below looks for it.
  const fs::path x = dir_ / "x" / "inner";
  EXPECT_EQ(document::LoadGvplList(*other, list, x.string() + "/"), 1);
  EXPECT_FALSE(fs::exists(dir_ / "x" / "escape.txt"));
  EXPECT_TRUE(fs::exists(x / "S.ldt"));
  ASSERT_EQ(other->BarCount(), 1);
  EXPECT_EQ(other->m_vBar[0]->cuts.size(), sash->cuts.size());
  EXPECT_TRUE(Shown(GetMessageText("IDS_NOT_FOUND")));
  EXPECT_TRUE(Shown(GetMessageText("ERR_LDT_NOT_FOUND")));
}

TEST_F(PieceLists, ListsThatCannotBeReadOrMadeSayWhy) {
  auto other = Fresh();
  // The archive and the head are well formed and the list has no pieces, so the major version 4 is
  // the reason for the refusal.
  const std::string old = HandMadeList(Scratch("OLD.GVPL"), {}, {}, "4, 0, 0, 1");
  EXPECT_EQ(document::LoadGvplList(*other, old, Scratch("x") + "/"), -1);
  EXPECT_TRUE(Shown(GetMessageText("ERR_READING_GVPL_FILE")));
  const std::string noList = Scratch("NOLIST.GVPL");
  std::string why;
  // An archive that opens but has no list member gives a different message, one that names the
  // file.
  ASSERT_TRUE(document::WriteArchive(noList, 0, why, [](document::PackageZipWriter& zip) { zip.Add("a.txt", "a"); }));
  EXPECT_EQ(document::LoadGvplList(*other, noList, Scratch("x") + "/"), -1);
  EXPECT_TRUE(Shown("ERR_LOADINNG_FILE " + noList));
  // No archive can be made in a folder that is not there: the save says so and leaves nothing.
  ASSERT_TRUE(AddSample("SASH", "A"));
  ASSERT_TRUE(AddSample("SASH", "B"));
  EXPECT_FALSE(document::SaveGvplList(*doc_, Scratch("missing/LOT.GVPL"), "5, 0, 0, 1"));
  EXPECT_TRUE(Shown(GetMessageText("ERR_SALVATAGGIO_LDT")));
  // Saving does not create the folder of its target.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(PieceLists, CommandsNeedTwoPiecesToSaveAndAnEmptyDocumentToLoad) {
  // Asks the document anew at each call, so the same lambda follows the pieces added below. With
  // exactly one piece neither command is enabled.
  auto state = [&](int id) { return doc_->Commands().State(*doc_, id).enabled; };
  EXPECT_TRUE(state(document::ID_LOAD_GVPL));
  EXPECT_FALSE(state(document::ID_SAVE_GVPL));
  ASSERT_TRUE(AddSample("SASH", "A"));
  EXPECT_FALSE(state(document::ID_LOAD_GVPL));
  EXPECT_FALSE(state(document::ID_SAVE_GVPL));
  ASSERT_TRUE(AddSample("SASH", "B"));
  EXPECT_TRUE(state(document::ID_SAVE_GVPL));
}

// Joined to the DXF folder, the first record's series leads to the folder "outside" next to it,
// and the second record's code climbs two levels to "evil.dxf".
TEST_F(PieceLists, ReceivedSeriesAndCodesDoNotReachOutsideTheDxfFolder) {
  QBar* sash = AddSample("SASH", "S");
  ASSERT_TRUE(sash);
  const std::string series = sash->profile->series, code = sash->profile->code;
  // A copy of the profile one folder above the DXF folder, where a crafted record points.
  const fs::path dxf = platform::ToHostPath(doc_->settings.dxfFolder);
  const fs::path original = platform::ToHostPath(doc_->settings.dxfFolder + series + "/" + code + ".dxf");
  ASSERT_TRUE(fs::exists(original)) << original;
  fs::create_directories(dxf.parent_path() / "outside");
  // The drawings are really put in place. Without them the pieces would be skipped as missing
  // files and the test would prove nothing about names.
  fs::copy_file(original, dxf.parent_path() / "outside" / (code + ".dxf"), fs::copy_options::overwrite_existing);
  fs::copy_file(original, dxf.parent_path() / "evil.dxf", fs::copy_options::overwrite_existing);
  const std::string list = HandMadeList(Scratch("HAND.GVPL"),
                                        {LdtPiece("../outside", code, "S"), LdtPiece(series, "../../evil", "S")},
                                        {{"S.ldt", ReadAll(SamplePath("SASH"))}});
  auto other = Fresh();
  // The result is 0 and not -1: the list itself is readable and both of its pieces are skipped.
  EXPECT_EQ(document::LoadGvplList(*other, list, Scratch("x") + "/"), 0);
  EXPECT_EQ(other->BarCount(), 0);
  EXPECT_TRUE(Shown(GetMessageText("IDS_NOT_FOUND")));
}

TEST_F(PieceLists, AWorkingFolderThatIsALinkIsNotEmptiedNorWrittenThrough) {
  QBar* sash = AddSample("SASH", "S");
  ASSERT_TRUE(sash);
  const fs::path victim = dir_ / "victim";
  fs::create_directories(victim);
  platform::WriteFileAtomic(victim / "keep.txt", "mine");
  // The first argument is the folder pointed to, the second the link that is made.
  fs::create_directory_symlink(victim, dir_ / "link");
  const std::string list = HandMadeList(Scratch("HAND.GVPL"), {LdtPiece(sash->profile->series, sash->profile->code, "S")},
                                        {{"S.ldt", ReadAll(SamplePath("SASH"))}});
  auto other = Fresh();
  // The folder is passed with a trailing slash, and with that slash POSIX path lookup follows a
  // link. A check for a link therefore has to look at the name without it.
  EXPECT_EQ(document::LoadGvplList(*other, list, (dir_ / "link").string() + "/"), -1);
  EXPECT_TRUE(fs::exists(victim / "keep.txt"));
  EXPECT_FALSE(fs::exists(victim / "S.ldt"));
}

TEST_F(PieceLists, ListsCutShortOrWithANegativeCountSaySo) {
  QBar* sash = AddSample("SASH", "S");
  ASSERT_TRUE(sash);
  const GvplPiece piece = LdtPiece(sash->profile->series, sash->profile->code, "S");
  const std::string whole = document::EncodeGvplHead({"HAND", "5, 0, 0, 1", 1}) + document::EncodeGvplPiece(piece);
  // The head announces more than follows in the first three cases: two pieces and no record, 600
  // of the first record's 1226 bytes, and a piece whose hasLdt flag promises 780 bytes that are
  // not there. In the last case the record is complete and only the count of -1 is wrong.
  struct Case {
    const char* what;
    std::string records;
  } cases[] = {
      {"only the head", document::EncodeGvplHead({"HAND", "5, 0, 0, 1", 2})},
      {"a record cut in half", whole.substr(0, 954 + 600)},
      {"no LDT record", whole.substr(0, 954 + 1226)},
      {"a negative count", document::EncodeGvplHead({"HAND", "5, 0, 0, 1", -1}) + document::EncodeGvplPiece(piece)},
  };
  for (const Case& c : cases) {
    const std::string path = Scratch("CUT.GVPL");
    std::string why;
    ASSERT_TRUE(document::WriteArchive(path, 0, why, [&](document::PackageZipWriter& zip) {
      zip.Add("S.ldt", ReadAll(SamplePath("SASH")));
      zip.Add("CUT.GVPL", c.records);
    })) << why;
    // Boxes from earlier passes stay in the list, so the count taken here proves that this case
    // raised its own message.
    const size_t before = ui_->Boxes().size();
    auto other = Fresh();
    // Both 0 and -1 are accepted; what matters is that no piece is loaded and the message appears.
    EXPECT_LE(document::LoadGvplList(*other, path, Scratch("x") + "/"), 0) << c.what;
    EXPECT_EQ(other->BarCount(), 0) << c.what;
    const auto boxes = ui_->Boxes();
    // Stops the test before back() could be called on an empty list.
    ASSERT_GT(boxes.size(), before) << c.what;
    EXPECT_NE(boxes.back().text.find(GetMessageText("ERR_READING_GVPL_FILE")), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace doc_test
