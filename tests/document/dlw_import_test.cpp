// The DLW import: the records read from files built from their offsets, the token grammar, and
// the import into the document (nothing of the document goes before the whole file was read).
#include <cstring>

#include "core/runtime_data.h"
#include "doc_fixture.h"
#include "core/messages.h"
#include "document/dlw_import.h"
#include "document/piece_order.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "print/lists/dlw_records.h"

namespace doc_test {
namespace {

using document::DlwToken;

// One LDT named by the test file. The number of tokens becomes the record's variableCount, so the
// two agree unless a test alters the bytes afterwards.
struct LdtRef {
  std::string name;
  std::vector<DlwToken> tokens;
  int16_t mirror = 0;
};

// A DLW (or DLX) file of one piece, laid out by the record offsets.
std::string DlwBytes(const lists::DlwPiece& piece, const std::vector<LdtRef>& ldts, const char* version = "DLW 102",
                     int pieces = 1, int16_t origin = 0, const char* date = "") {
  // One piece record is written whatever pieces says; that argument changes the header's count
  // alone, which lets a test build a header that disagrees with its body.
  lists::DlwHeader h;
  h.versionText = version;
  h.pieceCount = pieces;
  h.origin = origin;
  h.date = date;
  lists::DlwPiece p = piece;
  // Overwrites any followCount the caller set, so the piece announces exactly the LDT records
  // written after it.
  p.followCount = static_cast<int32_t>(ldts.size());
  std::string out = lists::Encode(h) + lists::Encode(p);
  // Each LDT record is followed at once by its own variables, not by the next LDT. Two LDTs with
  // one token each give header, piece, LDT, variable, LDT, variable.
  for (const LdtRef& l : ldts) {
    lists::DlwMachining m;
    m.name = l.name;
    m.variableCount = static_cast<int32_t>(l.tokens.size());
    m.mirror = l.mirror;
    m.label = "FROM-CAD";
    out += lists::Encode(m);
    for (const DlwToken& t : l.tokens) out += lists::Encode(lists::DlwVariable{t.token, t.value, 0});
  }
  return out;
}

// The table pins several codings. 12.675 gives 67.5 and 15.3 gives 30, a hundred times the
// fraction, while 16.5 comes back unchanged and not as 50. 1004550 gives 45.5 on the left, which
// is 4550 / 100, but 90 on the right, so the side has to be passed correctly.
TEST(DlwTokens, CutAnglesAreDecodedAsTheAddInsCodeThem) {
  struct Case {
    double coded;
    bool left;
    double angle;
  } cases[] = {
      {12.675, true, 67.5}, {7.0, true, 45},    {1004550, true, 45.5}, {1004550, false, 90},
      {-135, true, 45},     {88.5, true, 88.5}, {15.3, false, 30},     {16.5, true, 16.5},
  };
  // Compared with a tolerance because a fraction such as 0.675 has no exact binary form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coded);
    EXPECT_NEAR(document::DecodeCutAngle(c.coded, c.left), c.angle, 1e-9);
  }
}

TEST(DlwTokens, EachTokenSetsItsFieldOfTheMachining) {
  QBar bar(nullptr);
  QPoint3d reference(&bar, 0, 0, 0);
  struct Case {
    const char* token;
    const char* value;
    bool applies;
    // Checks the machining after the token. Many values are not stored as given: [X] 40 on a start
    // of 10 gives 50, [B@] 30 gives 90 + 30 = 120, [C@] 250 gives 250 - 360 = -110, and (ZD3) sets
    // level 3 and so raises the level count to 4.
    std::function<bool(const QCut&)> check;
  } cases[] = {
      {"[X]", "40", true, [](const QCut& c) { return c.position.start.offset == 50 && c.position.endV.offset == 40; }},
      {"[W]", "12.5", true, [](const QCut& c) { return c.offsetW.offset == 12.5; }},
      {"[H]", "-3", true, [](const QCut& c) { return c.offsetH.offset == -3; }},
      {"[B@]", "30", true, [](const QCut& c) { return c.alpha == 120; }},
      {"[C@]", "250", true, [](const QCut& c) { return c.beta == -110; }},
      {"[C@]", "-200", true, [](const QCut& c) { return c.beta == 160; }},
      {"[G@]", "150", true, [](const QCut& c) { return document::GroupNumber(c) == 0; }},
      {"[G@]", "7", true, [](const QCut& c) { return document::GroupNumber(c) == 7; }},
      {"[P@]", "12", true, [](const QCut& c) { return document::OrderNumber(c) == 12; }},
      {"(STEP_Z@)", "2", true, [](const QCut& c) { return c.depthRepeat.countV.offset == 3; }},
      {"(D)", "8", true, [](const QCut& c) { return c.depthRepeat.endV.offset == -8; }},
      {"(ZH)", "-4", true, [](const QCut& c) { return c.depthRepeat.start.offset == 4; }},
      {"(ZD3)", "6", true, [](const QCut& c) { return c.depthLevels[3].z == -6 && c.depthLevelCount == 4; }},
      {"(ZF2@)", "500", true, [](const QCut& c) { return c.depthLevels[2].advanceSpeed == -500; }},
      {"(ZD12)", "6", false, [](const QCut& c) { return c.depthLevelCount == 0; }},
      {"(E@)", "0", true, [](const QCut& c) { return c.IsMuted(); }},
      {"[REF_X$]", "MID", true, [](const QCut& c) { return c.position.start.denominator == 2; }},
      {"[REF_X]G1", "300", true,
       [](const QCut& c) {
         // The bar starts without guides, so the token itself has to create G1 and make it the
         // start reference. The null test comes first because the cast does not check anything.
         auto* g = static_cast<const QRLine*>(c.position.start.reference);
         return g && g->name == "G1" && g->kind == 2 && g->position.start.offset == 300;
       }},
      {"(ALAV@)", "30", false, [](const QCut& c) { return c.alpha == 0; }},  // parametric LDT
      {"[x]", "5", false, [](const QCut& c) { return c.position.start.offset == 10; }},  // case counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + " " + c.value);
    QCut cut(&bar);
    // A start other than 0 shows that [X] adds to the offset, and that the refused [x] leaves it
    // at 10.
    cut.position.start.offset = 10;
    document::TokenContext context{bar, &reference};
    // The return value tells whether the token was applied. For refused tokens the check that
    // follows makes sure the field concerned kept its value.
    EXPECT_EQ(document::ApplyDlwToken(cut, {c.token, c.value}, context), c.applies);
    EXPECT_TRUE(c.check(cut));
  }
  // Guides made by the tokens are freed here, after the machinings that refer to them have gone
  // out of scope. Clearing the list leaves no dangling pointers in the bar when it is destroyed.
  for (CyberSpace* o : bar.objects) delete o;
  bar.objects.clear();
}

// The cut lengths follow from the record sizes: header 954 bytes, piece 1226, LDT 780. So 900 ends
// inside the header, 954 + 1000 inside the piece, 954 + 1226 + 700 inside the LDT record, and size
// - 1 loses the last byte of the token. A change to a record size needs new numbers here.
TEST(DlwRecords, TheFileIsCheckedWholeBeforeAnythingIsKept) {
  lists::DlwPiece piece;
  piece.series = "FRAMES";
  piece.code = "W7058";
  const std::string good = DlwBytes(piece, {{"HINGE", {{"[W]", "5"}}}});
  struct Case {
    const char* what;
    std::string bytes;
    // Passed to ParseDlw as the expected origin of the file. The same header can pass under one
    // source and fail under another: origin 0 is accepted in the case for source 1 and refused in
    // the one for source 2.
    int source;
    const char* error;
  } cases[] = {
      {"whole", good, 0, ""},
      {"short header", good.substr(0, 900), 0, "ERR_READING_DLW_FILE"},
      {"other mark", DlwBytes(piece, {}, "XYZ 102"), 0, "ERR_NO_DLW_FILE"},
      {"no piece", DlwBytes(piece, {}, "DLW 102", 0), 0, "ERR_0_PARTS"},
      {"two pieces", DlwBytes(piece, {}, "DLW 102", 2), 0, "ERR_CANLOAD_ONLY_ONEPART"},
      {"short piece", good.substr(0, 954 + 1000), 0, "ERR_READING_DLW_FILE"},
      {"short LDT record", good.substr(0, 954 + 1226 + 700), 0, "ERR_READING_DLW_FILE"},
      {"short token", good.substr(0, good.size() - 1), 0, "ERR_READING_DLW_FILE"},
      {"DLX short", DlwBytes(piece, {}, "DLX 102").substr(0, 1500), 0, "ERR_READING_DLX_FILE"},
      {"Inventor origin 0", good, 1, ""},
      {"Inventor origin", DlwBytes(piece, {}, "DLW 102", 1, 36, "12"), 1, ""},
      {"Inventor wrong origin", DlwBytes(piece, {}, "DLW 102", 1, 35, "12"), 1, "IDS_NOT_VALID_DLW_INVENTOR_FORMAT"},
      {"SolidWorks origin", DlwBytes(piece, {}, "DLW 102", 1, 84, "12"), 2, ""},
      {"SolidWorks origin 0", DlwBytes(piece, {}, "DLW 102", 1, 0, "12"), 2, "IDS_NOT_VALID_DLW_SOLIDWORKS_FORMAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document::DlwFile file;
    EXPECT_EQ(document::ParseDlw(c.bytes, c.source, file), c.error);
  }
  document::DlwFile file;
  ASSERT_EQ(document::ParseDlw(good, 0, file), "");
  ASSERT_EQ(file.ldts.size(), 1u);
  EXPECT_EQ(file.ldts[0].name, "HINGE");
  EXPECT_EQ(file.ldts[0].label, "FROM-CAD");
  ASSERT_EQ(file.ldts[0].tokens.size(), 1u);
  EXPECT_EQ(file.ldts[0].tokens[0].token, "[W]");
  EXPECT_EQ(file.ldts[0].tokens[0].value, "5");

  // A token count beyond the file is a read error, not a long loop.
  std::string huge = good;
  const int32_t count = 0x7FFFFFFF;
  // Overwrites the token count, 264 bytes into the LDT record. The count has to be checked against
  // the bytes that remain before it drives a loop or an allocation.
  std::memcpy(huge.data() + 954 + 1226 + 264, &count, 4);
  EXPECT_EQ(document::ParseDlw(huge, 0, file), "ERR_READING_DLW_FILE");
}

TEST(DlwRecords, OldVersionsAndTheDlxLayout) {
  lists::DlwPiece piece;
  piece.values[0] = 77;
  piece.value806 = 1.5;
  piece.texts[1] = "NEW";
  piece.info = "NAME";
  document::DlwFile file;
  // The bytes do hold 77, 1.5 and NEW, but at version 100 these fields must come out as zero or
  // empty, while info is kept. The same piece read as version 102 gives 77 again.
  ASSERT_EQ(document::ParseDlw(DlwBytes(piece, {}, "DLW 100"), 0, file), "");
  EXPECT_EQ(file.version, 100);
  EXPECT_EQ(file.piece.values[0], 0);
  EXPECT_EQ(file.piece.value806, 0);
  EXPECT_EQ(file.piece.texts[1], "");
  EXPECT_EQ(file.piece.info, "NAME");
  ASSERT_EQ(document::ParseDlw(DlwBytes(piece, {}, "DLW 102"), 0, file), "");
  EXPECT_EQ(file.piece.values[0], 77);

  // A DLX piece keeps its own offsets; the reader moves each field to the DLW one.
  std::string dlx(1226, '\0');
  // The argument's type sets how many bytes are written, hence the explicit int32_t and the
  // decimal points: the five doubles from 686 to 718 lie 8 bytes apart, and an int literal would
  // fill half of one.
  auto put = [&](size_t at, auto v) { std::memcpy(dlx.data() + at, &v, sizeof v); };
  std::memcpy(dlx.data() + 81, "SER", 3);
  std::memcpy(dlx.data() + 726, "DLXNAME", 7);
  put(682, int32_t{4});
  put(766, int32_t{1});
  put(686, 1200.0);
  put(694, 12.675);
  put(702, 7.0);
  put(710, 90.0);
  put(718, 45.0);
  lists::DlwHeader h;
  h.versionText = "DLX 102";
  h.pieceCount = 1;
  std::string ldt(780, '\0');
  put(0, int32_t{0});  // (the piece's bytes are done; the LDT record follows)
  // In this layout the LDT record starts with an id, the name follows at 4 and the token count at
  // 264. With no tokens the file ends right after the record.
  const int32_t id = 9, tokens = 0;
  std::memcpy(ldt.data(), &id, 4);
  std::memcpy(ldt.data() + 4, "LOCK", 4);
  std::memcpy(ldt.data() + 264, &tokens, 4);
  ASSERT_EQ(document::ParseDlw(lists::Encode(h) + dlx + ldt, 0, file), "");
  EXPECT_TRUE(file.dlx);
  EXPECT_EQ(file.piece.series, "SER");
  EXPECT_EQ(file.piece.info, "DLXNAME");
  EXPECT_EQ(file.piece.quantity, 4);
  EXPECT_EQ(file.piece.length, 1200);
  // Angles leave the parser still coded: 12.675 is not yet 67.5. Decoding belongs to the import
  // into the document.
  EXPECT_EQ(file.piece.angle1Left, 12.675);
  EXPECT_EQ(file.piece.angle2Right, 45);
  ASSERT_EQ(file.ldts.size(), 1u);
  EXPECT_EQ(file.ldts[0].dlxId, 9);
  EXPECT_EQ(file.ldts[0].name, "LOCK");
}

// WriteHingeLdt has to run before an import that names HINGE: it writes the LDT, points the
// settings at its folder and notes in cuts_ how many machinings should come back.
class DlwImport : public DocTest {
 protected:
  // The machinings of the sample jamb, marked as machinings of a piece list, as the LDT "HINGE"
  // of the series folder.
  void WriteHingeLdt() {
    Open("JAMB");
    QBar& bar = *doc_->m_currentBar;
    cuts_ = bar.cuts.size();
    for (QCut* c : bar.cuts) c->sideCode = 3;
    std::string bytes;
    ASSERT_TRUE(ldt::EncodeLDT(bar, bytes));
    // The folder must equal the series in Piece() and the file name the LDT name in the DLW, since
    // the import finds the file by these two.
    fs::create_directories(dir_ / "ldt" / "FRAMES");
    ASSERT_TRUE(platform::WriteFileAtomic(dir_ / "ldt" / "FRAMES" / "HINGE.LDT", bytes));
    doc_->settings.ldtFolder = Scratch("ldt") + "/";
    cpdata->CutWithoutQvProLcs = 1;
  }
  // The four angles take different ways through the decoding, so a mix-up of ends or sides changes
  // the result.
  lists::DlwPiece Piece() const {
    lists::DlwPiece p;
    p.series = "FRAMES";
    p.code = "W7058";
    p.length = 1500;
    p.angle1Left = 12.675;
    p.angle1Right = 7.0;
    p.angle2Left = 1004550;
    p.angle2Right = 0.005;  // 0.5 decoded, below 1: 90
    p.info = "PIECE-A";
    return p;
  }
  // The path is the same at each call and the file is overwritten. Its stem, piece, returns in the
  // document's path name, which a test checks.
  std::string WriteDlw(const std::string& bytes) {
    const std::string path = Scratch("piece.dlw");
    platform::WriteFileAtomic(path, bytes);
    return path;
  }
  size_t cuts_ = 0;
};

TEST_F(DlwImport, APieceWithItsLdtAndTokenValuesReplacesTheDocument) {
  WriteHingeLdt();
  // The 2 after the tokens is the mirror value, expected in symmetryMirror. The tokens belong to
  // the LDT as a whole, so each machining it brings must show them.
  const std::string path = WriteDlw(DlwBytes(Piece(), {{"HINGE", {{"[W]", "12.5"}, {"[C@]", "250"}}, 2}}));
  ASSERT_TRUE(doc_->OnOpenDocument(path)) << (ui_->Boxes().empty() ? "" : ui_->Boxes().back().text);
  ASSERT_EQ(doc_->BarCount(), 1);
  const QBar& bar = *doc_->m_currentBar;
  EXPECT_EQ(bar.length, 1500);
  // The field names mislead: the digit in angle1Left is the end of the piece, Left and Right are
  // its first and second angle. Within each end the order is swapped on the bar: angle1Left goes
  // to endAngle2, angle1Right to endAngle1, angle2Left to endAngle4 and angle2Right to endAngle3.
  EXPECT_EQ(bar.endAngle2, 67.5);  // left first
  EXPECT_EQ(bar.endAngle1, 45);    // left second
  EXPECT_EQ(bar.endAngle4, 90);    // right first, above 1000
  EXPECT_EQ(bar.endAngle3, 90);    // right second, below 1
  EXPECT_EQ(bar.name, "PIECE-A");
  EXPECT_EQ(bar.symmetryMirror, 2);
  ASSERT_EQ(bar.cuts.size(), cuts_);
  for (const QCut* c : bar.cuts) {
    EXPECT_EQ(c->offsetW.offset, 12.5);
    EXPECT_EQ(c->beta, -110);
    EXPECT_EQ(c->label, "FROM-CAD");
  }
  // Named as a piece file of its series folder.
  EXPECT_NE(doc_->GetPathName().find("FRAMES\\piece.ldt"), std::string::npos) << doc_->GetPathName();
}

TEST_F(DlwImport, AFileThatFailsLeavesTheDocumentAsItWas) {
  WriteHingeLdt();
  QBar* before = doc_->m_currentBar;
  // Gives the document an undo step that a failed import could lose; without it the CanUndo check
  // below would have nothing to protect.
  doc_->PushUndo("edit");
  struct Case {
    const char* what;
    std::string bytes;
    const char* key;
  } cases[] = {
      {"truncated token", DlwBytes(Piece(), {{"HINGE", {{"[W]", "12.5"}}}}).substr(0, 954 + 1226 + 780 + 100),
       "ERR_READING_DLW_FILE"},
      {"two pieces", DlwBytes(Piece(), {}, "DLW 102", 2), "ERR_CANLOAD_ONLY_ONEPART"},
      {"LDT name with a folder", DlwBytes(Piece(), {{"..\\..\\x", {}}}), "ERR_READING_DLW_FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(doc_->OnOpenDocument(WriteDlw(c.bytes)));
    EXPECT_TRUE(Shown(GetMessageText(c.key)));
    ASSERT_EQ(doc_->BarCount(), 1);
    // Compares the pointer, so a piece reloaded with equal content would not pass: the failed
    // import must not have touched the current one.
    EXPECT_EQ(doc_->m_currentBar, before);
    EXPECT_TRUE(doc_->CanUndo());
  }
  // A missing LDT is only a warning: the piece comes without its machinings.
  ASSERT_TRUE(doc_->OnOpenDocument(WriteDlw(DlwBytes(Piece(), {{"NOSUCH", {}}}))));
  // The warning is the message text, a space and the LDT name. This import succeeds and replaces
  // the piece, so the pointer kept in before is no longer to be used.
  EXPECT_TRUE(Shown(GetMessageText("ERR_IMP_CARICARE_LDT") + " NOSUCH"));
  EXPECT_TRUE(doc_->m_currentBar->cuts.empty());
}

}  // namespace
}  // namespace doc_test
