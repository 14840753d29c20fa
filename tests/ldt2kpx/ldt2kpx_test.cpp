/*
 * Tests the conversion of piece lists into KPX lot files: from an ini list, from a folder of DLW
 * files, through the dialog and through the program itself. The fixture directs drive C: to a
 * temporary folder, so an import writes real files there, which the test loads again and compares
 * field by field. Message boxes go to a scripted UI: an answer has to be queued before the import
 * that asks for it, and the recorded texts pile up over the whole test. The command line and
 * message text tests need no files and do without the fixture.
 */
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/app_log.h"
#include "core/messages.h"
#include "libs/lottara/lot_model.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "tools/ldt2kpx/dlw2kpx_dlg.h"
#include "tools/ldt2kpx/dlw_records.h"
#include "tools/ldt2kpx/import_list.h"

namespace {

namespace fs = std::filesystem;
using namespace ldt2kpx;
using lottara::MLotto;

// A private drive C: with the lot program's folders, and a UI that records the boxes.
class Ldt2kpxTest : public ::testing::Test {
 protected:
  // The root must be in TORNIX_ROOT and the ini cache emptied before a test touches a path, or
  // settings remembered from an earlier test's folder could still answer.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ldt2kpx-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
    // string and not a constant.
    root_ = ::mkdtemp(pattern.data());
    ::setenv("TORNIX_ROOT", root_.c_str(), 1);
    fs::create_directories(root_ / "C" / "Tak" / "Profili");
    fs::create_directories(root_ / "C" / "Tak" / "Lotti");
    platform::IniClearCache();
    SetDebugOutputSink([](std::string_view) {});
    // scoped_ takes ownership in the next step; ui_ stays as a plain pointer for queueing answers
    // and reading boxes, and is valid only until TearDown resets scoped_.
    ui_ = new platform::ScriptedUi;
    scoped_ = std::make_unique<platform::ScopedUi>(std::unique_ptr<platform::UiService>(ui_));
  }
  void TearDown() override {
    SetDebugOutputSink(nullptr);
    scoped_.reset();
    fs::remove_all(root_);
  }
  fs::path C(const std::string& rest) const { return root_ / "C" / rest; }
  // The unnamed stream is destroyed at the end of its statement, which closes the file before the
  // ini cache is cleared. Clearing it matters when a test rewrites list.ini or Tak.ini under the
  // same path.
  void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    platform::IniClearCache();
  }
  // Returns the texts of the whole test so far, oldest first. Tests with several imports therefore
  // look at the last entry, or at the count from the end.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : ui_->Boxes()) texts.push_back(b.text);
    return texts;
  }
  // Reads the file again at each call, so a result shows what is on disk. The caller owns the lot;
  // a pointer into it must not outlive the returned object.
  std::unique_ptr<MLotto> Lot(const char* path = "C:\\Tak\\Lotti\\L1.KPX") { return MLotto::LoadFromFile(path); }
  // Passes back the importer's result. The tests below expect 1 when the import goes through, even
  // if a side archive could not be saved or a machining was already there, and 0 when it is
  // cancelled or refused.
  int Import(const std::string& ini) {
    Write(C("Work/list.ini"), ini);
    return MImportaLista().ImportFromIni("C:\\Work\\list.ini");
  }

  fs::path root_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
};

// The switch matches in either case, blanks around the path and a pair of quotes are dropped, and
// blanks inside the path stay. A line without the switch gives an empty path.
TEST(Ldt2kpxCommandLine, TheIniPathFollowsTheSwitch) {
  struct Case {
    const char* line;
    const char* path;
  } cases[] = {
      {"//file:C:\\Tornix\\_tmp_data.txt", "C:\\Tornix\\_tmp_data.txt"},
      {"//FILE:/home/u/_tmp_data.txt", "/home/u/_tmp_data.txt"},
      {"//file:/home/u/a b/list.txt", "/home/u/a b/list.txt"},
      {"//file:\"/home/u/a b.txt\"", "/home/u/a b.txt"},
      {"//file:  /x.txt ", "/x.txt"},
      {"something", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IniPathOfCommandLine(c.line), c.path) << c.line;
}

TEST(Ldt2kpxMessages, EveryKeyHasItsText) {
  MTranslator translator(LDT2KPX_MSG);
  // An assertion here stops the test at once if no text was loaded, instead of reporting each key
  // as missing.
  ASSERT_GT(translator.LoadStrings(), 0);
  for (const char* key : {"ID_STATIC_PATH_FROM_LISTA", "ID_STATIC_PATH_TO", "ID_BUTTON_PATH", "ID_BUTTON_OK",
                          "ID_BUTTON_CANCEL", "ID_ERR_CONVERTION", "ID_ERR_OPEN_INPUT_FILE", "ID_ERR_DLW_DAMAGED",
                          "ID_ERR_SALVA_LOTTO", "ID_ERR_SALVA_PROFILI", "ID_ERR_SALVA_COLORI", "IDS_LOTTO_VUOTO",
                          "ID_MSG_NOME_NUOVA_STRTTURA"})
    EXPECT_TRUE(translator.Has(key)) << key;
}

TEST_F(Ldt2kpxTest, LibraryFileVersion) {
  // A fixed file version block: signature, structure version, version MS and LS.
  std::string block("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
  // The words are little-endian with the lower half first, so 03 00 02 00 is minor 3, major 2, and
  // the build 5 sits in the upper half of the last value. The result is 2 * 10000 + 3 * 100 + 5 =
  // 20305. The lengths are spelled out because the literals contain zero bytes.
  block += std::string("\x03\x00\x02\x00", 4) + std::string("\x00\x00\x05\x00", 4);  // 2.3, build 5
  // The 100 filler bytes put the block away from the start of the file, so the version has to be
  // found by searching for its signature.
  Write(C("TAK/Lottara.dll"), std::string(100, 'M') + block + std::string(40, '\0'));
  EXPECT_EQ(LibraryFileVersion("C:\\TAK\\Lottara.dll"), 20305);
  EXPECT_EQ(LibraryFileVersion("C:\\TAK\\none.dll"), -1);
  // A file without the signature gives -1, the same answer as a file that does not exist.
  Write(C("TAK/plain.dll"), std::string(200, 'x'));
  EXPECT_EQ(LibraryFileVersion("C:\\TAK\\plain.dll"), -1);
}

// Three numbered pieces, each with a special case. The unnumbered section must be ignored because
// NUM_PEZZI is given. Pieces 1 and 2 name one profile in different case, NUM_VAR asks for more
// variables than a machining holds, piece 2 has an empty length, and piece 3 has no keys and a
// machining without a name.
constexpr const char* kThreePieces = R"([LDT2KPX]
NUM_PEZZI=3
MACHINE=M1
MODO=0
KPX=C:\Tak\Lotti\L1.KPX
[PEZZO]
ID=ignored
[PEZZO_1]
ID=A1
CODICE=c100
SERIE=s1
LUNGHEZZA=12,5
AngoloTDX=-45
AngoloBDX=-45
QUANTITA=2
[LDT_1]
NOME=D:\Lav\F01.LAV
NUM_VAR=12
VAR0_NAME=X
VAR0_VALUE=2.5
[PEZZO_2]
ID=A2
CODICE=C100
SERIE=S1
LUNGHEZZA=
[PEZZO_3]
[LDT_3]
NOME=
)";

// Follows one list through the lot file, the profile archive and the overwrite question. The
// pointer checks with ASSERT come before the fields they lead to, since a failed load would
// otherwise be dereferenced.
TEST_F(Ldt2kpxTest, PieceListBecomesANewLot) {
  ASSERT_EQ(Import(kThreePieces), 1);
  const auto lot = Lot();
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->code, "L1");
  EXPECT_EQ(lot->description, "KPX build from Tornix");
  ASSERT_EQ(lot->jobOrders.size(), 1u);
  EXPECT_EQ(lot->jobOrders[0]->machine, "M1");
  ASSERT_EQ(lot->jobOrders[0]->structures.size(), 1u);
  EXPECT_EQ(lot->jobOrders[0]->structures[0]->number, 1);
  EXPECT_EQ(lot->jobOrders[0]->structures[0]->label, "L1");
  ASSERT_EQ(lot->pieces.size(), 3u);
  const auto& a = *lot->pieces[0];
  EXPECT_EQ(a.id, "A1");
  EXPECT_EQ(a.code, "C100");
  EXPECT_EQ(a.series, "S1");
  EXPECT_EQ(a.length, 12.5);
  // The list gives -45 for both right-hand angles. The TDX one is turned by 180 to 135, the BDX
  // one is kept, and an angle that is not in the list becomes 90.
  EXPECT_EQ(a.angleTDX, 135.0);
  EXPECT_EQ(a.angleBDX, -45.0);
  EXPECT_EQ(a.angleTSX, 90.0);
  EXPECT_EQ(a.quantity, 2);
  EXPECT_EQ(a.view, 0);
  EXPECT_EQ(lot->pieces[1]->length, 1000.0);  // present but empty: the default
  const auto& empty = *lot->pieces[2];
  EXPECT_EQ(empty.code, "");
  EXPECT_EQ(empty.quantity, 1);
  EXPECT_EQ(empty.angleBSX, 90.0);
  // One machining from three pieces: piece 2 has no LDT section and the name in LDT_3 is empty,
  // and neither creates a record.
  ASSERT_EQ(lot->machinings.size(), 1u);
  const auto& m = *lot->machinings[0];
  EXPECT_EQ(m.piece, lot->pieces[0].get());
  // The folder and the extension are removed, so D:\Lav\F01.LAV is stored as F01.
  EXPECT_EQ(m.name, "F01");
  EXPECT_EQ(m.kind, 2);
  // NUM_VAR says 12 but the record ends up with ten variables. The value 2.5 is written with six
  // decimals, and a slot the list does not fill reads 0.000000.
  ASSERT_EQ(m.variables.size(), 10u);
  EXPECT_EQ(m.variables[0]->name, "X");
  EXPECT_EQ(m.variables[0]->value, "2.500000");
  EXPECT_EQ(m.variables[9]->value, "0.000000");
  // Two pieces of one new profile make it once; the archive is schema 12.
  lottara::MListaProfili profiles;
  ASSERT_TRUE(profiles.LoadFromFile("C:\\Tak\\Profili\\JPROFIL.PRF"));
  EXPECT_EQ(profiles.schema, 12);
  ASSERT_EQ(profiles.profiles.size(), 1u);
  EXPECT_EQ(profiles.profiles[0]->drawingFile, "C:\\ORBELT\\CAM\\DXF\\Profili\\\\S1\\C100.DXF");
  EXPECT_TRUE(Boxes().empty());
  // A new lot over the file asks first; Cancel writes nothing, OK writes the current schema.
  const auto before = fs::last_write_time(C("Tak/Lotti/L1.KPX"));
  // The box is answered inside the import, so the answer must be waiting before the call. The
  // unchanged write time then shows that Cancel left the file alone.
  ui_->QueueAnswer(platform::IDCANCEL);
  EXPECT_EQ(Import(kThreePieces), 0);
  EXPECT_EQ(fs::last_write_time(C("Tak/Lotti/L1.KPX")), before);
  ui_->QueueAnswer(platform::IDOK);
  EXPECT_EQ(Import(kThreePieces), 1);
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(C("Tak/Lotti/L1.KPX"), bytes));
  int schema = 0;
  // The bytes are parsed directly because this call also reports the schema the file was written
  // in.
  ASSERT_TRUE(MLotto::FromBytes(bytes, &schema));
  EXPECT_EQ(schema, lottara::kCurrentSchema);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Overwrite KPX file?", "Overwrite KPX file?"}));
}

TEST_F(Ldt2kpxTest, UnnumberedListAndHugeCounts) {
  // Without NUM_PEZZI the unnumbered section is the whole list and PEZZO_1 is not looked at. With
  // MODO missing too, the import makes a new lot as it does for mode 0.
  ASSERT_EQ(Import("[LDT2KPX]\nKPX=C:\\Tak\\Lotti\\L1.KPX\n[PEZZO]\nID=only\n[PEZZO_1]\nID=no\n"), 1);
  ASSERT_EQ(Lot()->pieces.size(), 1u);
  EXPECT_EQ(Lot()->pieces[0]->id, "only");
  // A count far beyond the sections the file holds ends at once.
  const auto start = std::chrono::steady_clock::now();
  ui_->QueueAnswer(platform::IDOK);
  // Two pieces result: section 1 is missing but comes before the existing section 2, so it still
  // counts as a piece, and nothing follows after 2. Counting up to 2147483647 would break the time
  // limit below.
  ASSERT_EQ(Import("[LDT2KPX]\nNUM_PEZZI=2147483647\nKPX=C:\\Tak\\Lotti\\L1.KPX\n[PEZZO_2]\nID=b\n"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Lot()->pieces.size(), 2u);
  // Values longer than their field are cut to it.
  ui_->QueueAnswer(platform::IDOK);
  ASSERT_EQ(Import("[LDT2KPX]\nKPX=C:\\Tak\\Lotti\\L1.KPX\n[PEZZO]\nID=" + std::string(80, 'i') +
                   "\nCODICE=" + std::string(30, 'c') + "\n"), 1);
  // 80 characters become 39 and 30 become 19, one less than 40 and 20.
  EXPECT_EQ(Lot()->pieces[0]->id.size(), 39u);
  EXPECT_EQ(Lot()->pieces[0]->code.size(), 19u);
}

// A lot file whose first job order has three structures and a piece "P" with machining "F01".
void WriteExistingLot() {
  MLotto lot;
  lot.code = "OLD";
  auto job = std::make_unique<lottara::MCommessa>(&lot);
  for (int i = 0; i < 3; ++i) job->structures.push_back(std::make_unique<lottara::MStruttura>(job.get()));
  // Both pieces carry the same ID, so that a search by ID has to settle for one of them; the
  // machining belongs to the first.
  for (int i = 0; i < 2; ++i) {
    auto p = std::make_unique<lottara::MPezzo>(job->structures[0].get());
    p->id = "P";
    lot.pieces.push_back(std::move(p));
  }
  auto m = std::make_unique<lottara::MLavorazione>();
  // The machining points at a piece it does not own, so the piece has to be in the lot already and
  // must stay there as long as the machining does.
  m->piece = lot.pieces[0].get(), m->name = "F01";
  lot.machinings.push_back(std::move(m));
  // The job order is moved last because the pieces take their structure from it above. The move
  // hands over the pointer only, so the structure addresses they hold stay valid.
  lot.jobOrders.push_back(std::move(job));
  // Saved in schema 13, so that the schema 12 found after appending must come from the import. The
  // assertion is allowed here because the function returns void; it ends this helper, not the
  // calling test.
  ASSERT_TRUE(lot.SaveToFile("C:\\Tak\\Lotti\\L1.KPX", 13));
}

// Covers MODO 1, which adds pieces to a lot that must exist, and MODO 2, which adds machinings to
// pieces that must exist. The lot is written afresh before the mode 2 part, so the piece added in
// mode 1 does not count there.
TEST_F(Ldt2kpxTest, AppendingToAndCompletingAnExistingLot) {
  const std::string head = "[LDT2KPX]\nKPX=C:\\Tak\\Lotti\\L1.KPX\nMODO=";
  EXPECT_EQ(Import(head + "1\n"), 0);
  EXPECT_EQ(Boxes().back(), "Errore: lotto non esistente!");
  WriteExistingLot();
  ASSERT_EQ(Import(head + "1\n[PEZZO]\nID=NEW\n"), 1);
  auto lot = Lot();
  ASSERT_EQ(lot->pieces.size(), 3u);
  // The new piece is placed in the last of the three structures of the first job order, not in the
  // first one where the old pieces are.
  EXPECT_EQ(lot->pieces[2]->structure, lot->jobOrders[0]->structures[2].get());
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(C("Tak/Lotti/L1.KPX"), bytes));
  int schema = 0;
  ASSERT_TRUE(MLotto::FromBytes(bytes, &schema));
  EXPECT_EQ(schema, 12);

  // Mode 2: the first piece of that ID gets the machining; one it has already is not added.
  WriteExistingLot();
  ASSERT_EQ(Import(head + "2\n[PEZZO]\nID=P\n[LDT]\nNOME=F02\n"), 1);
  lot = Lot();
  ASSERT_EQ(lot->machinings.size(), 2u);
  EXPECT_EQ(lot->machinings[1]->piece, lot->pieces[0].get());
  EXPECT_EQ(Boxes().back(), "Lavorazione aggiunta a pezzo in commessa!");
  // The machining is compared by its bare name, so the full path still matches the F01 of the
  // existing lot. Nothing is added, yet the import counts as done and returns 1.
  ASSERT_EQ(Import(head + "2\n[PEZZO]\nID=P\n[LDT]\nNOME=D:\\x\\F01.LAV\n"), 1);
  EXPECT_EQ(Lot()->machinings.size(), 2u);
  // The accented letter is the single byte E0, so the text is expected in a one-byte code page and
  // not in UTF-8.
  EXPECT_EQ(Boxes().back(), "Lavorazione gi\xE0 presente nel pezzo in commessa!");
  // An unknown ID writes nothing, also not for the pieces before it.
  const auto before = fs::last_write_time(C("Tak/Lotti/L1.KPX"));
  // P exists and could take F09, but Q does not. The whole import is refused, so the lot is never
  // left with half of the list.
  EXPECT_EQ(Import(head + "2\nNUM_PEZZI=2\n[PEZZO_1]\nID=P\n[LDT_1]\nNOME=F09\n[PEZZO_2]\nID=Q\n[LDT_2]\nNOME=F09\n"), 0);
  EXPECT_EQ(Boxes().back(), "Errore: pezzo non trovato in commessa!");
  EXPECT_EQ(fs::last_write_time(C("Tak/Lotti/L1.KPX")), before);
}

TEST_F(Ldt2kpxTest, LibraryVersionsAndArchives) {
  const std::string list = "[LDT2KPX]\nKPX=C:\\Tak\\Lotti\\L1.KPX\n[PEZZO]\nCODICE=X\nSERIE=Y\n";
  // Our archives would be newer than the lot program can read.
  std::string block("\xBD\x04\xEF\xFE\x00\x00\x01\x00\x02\x00\x02\x00\x00\x00\x00\x00", 16);  // 2.2
  // Version 2.2 stops the import before the lot is written. The other imports in this suite run
  // with no library file at all and are not stopped, so a missing version does not count as too
  // old.
  Write(C("TAK/Lottara.dll"), block);
  EXPECT_EQ(Import(list), 0);
  EXPECT_EQ(Boxes().back(), "Please upgrade TAK");
  EXPECT_FALSE(fs::exists(C("Tak/Lotti/L1.KPX")));
  // The same block with major 3 and minor 4, which is accepted.
  Write(C("TAK/Lottara.dll"), std::string("\xBD\x04\xEF\xFE\x00\x00\x01\x00\x04\x00\x03\x00\x00\x00\x00\x00", 16));
  EXPECT_EQ(Import(list), 1);
  // An archive that is there but cannot be read is left as it is.
  Write(C("Tak/Profili/JPROFIL.PRF"), "not an archive");
  ui_->QueueAnswer(platform::IDOK);
  // The result is still 1: the lot is written, and the failed profile archive is reported in a box
  // without undoing it.
  EXPECT_EQ(Import(list), 1);
  EXPECT_EQ(Boxes().back(), "ID_ERR_SALVA_PROFILI");
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(C("Tak/Profili/JPROFIL.PRF"), bytes));
  EXPECT_EQ(bytes, "not an archive");
  // Folders from the lot program's settings; a missing profile folder still writes the lot.
  Write(C("Tak/Tak.ini"), "[Directories]\nProfili=C:\\Nowhere\\\nDXF=D:\\Dxf\\\n");
  ui_->QueueAnswer(platform::IDOK);
  EXPECT_EQ(Import(list), 1);
  EXPECT_EQ(Boxes().back(), "ID_ERR_SALVA_PROFILI");
  EXPECT_EQ(Lot()->pieces[0]->code, "X");
}

// A piece with fixed values apart from ID, code and colour. Series and codes are given in lower
// case by the callers, so the upper case in the results comes from the conversion.
DlwPiece Piece(const char* id, const char* code, const char* colour) {
  DlwPiece p;
  p.id = id, p.series = "s1", p.code = code, p.colour = colour, p.length = 1500, p.angleTDX = -45;
  p.quantity = 3, p.barCode = "B", p.info4 = "i4";
  return p;
}

// Three lists in one folder become one lot with a job order for each. The extension matches in
// either case and the text file is passed over. The pieces add up to 2 + 1 + 1 = 4.
TEST_F(Ldt2kpxTest, DlwFolderBecomesOneLot) {
  DlwList first;
  first.name = "Lista A", first.date = "01/02/26";
  first.pieces = {Piece("P1", "c1", "RAL9010"), Piece("P2", "c2", "?")};
  first.pieces[0].machinings.push_back({"F01", 2, {{"(D)", "12", 1}, {"X", "5", 0}}});
  DlwList second;
  second.name = "Lista B", second.date = "03/04/26";
  second.pieces = {Piece("P3", "C1", "")};
  DlwList third = second;
  Write(C("x/L123/a.dlw"), DlwListBytes(first));
  Write(C("x/L123/b.DLW"), DlwListBytes(second));
  Write(C("x/L123/c.DLW"), DlwListBytes(third));
  Write(C("x/L123/notes.txt"), "no list");
  MImportaLista().ConvertDlwFolder("C:\\x\\L123\\", "C:\\Tak\\Lotti\\");
  EXPECT_TRUE(Boxes().empty());
  const auto lot = Lot("C:\\Tak\\Lotti\\L123.KPX");
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->code, "L123");
  // Name and date come from a.dlw; those of the other lists do not show up in the lot's own
  // fields.
  EXPECT_EQ(lot->description, "Lista A");
  EXPECT_EQ(lot->date, "01/02/26");
  ASSERT_EQ(lot->jobOrders.size(), 3u);
  for (const auto& job : lot->jobOrders) EXPECT_EQ(job->structures.size(), 1u);
  ASSERT_EQ(lot->pieces.size(), 4u);
  const auto& p = *lot->pieces[0];
  EXPECT_EQ(p.code, "C1");
  EXPECT_EQ(p.angleTDX, -45.0);  // kept as read
  EXPECT_EQ(p.drawingFile, "C:\\ORBELT\\CAM\\DXF\\Profili\\S1\\C1.DXF");
  EXPECT_EQ(p.outerColour.texts, (std::vector<std::string>{"RAL9010", "", "RAL9010"}));
  // A colour of "?" counts as no colour. Together with the empty ones this leaves RAL9010 as the
  // one colour for the archive checked below.
  EXPECT_EQ(lot->pieces[1]->outerColour.texts[0], "");
  ASSERT_EQ(lot->machinings.size(), 1u);
  // The variable stored as 12 with a 1 in its last field comes out as -12, while the one with 0
  // keeps its 5.
  EXPECT_EQ(lot->machinings[0]->variables[0]->value, "-12");
  EXPECT_EQ(lot->machinings[0]->variables[1]->value, "5");
  lottara::MListaProfili profiles;
  ASSERT_TRUE(profiles.LoadFromFile("C:\\Tak\\Profili\\JPROFIL.PRF"));
  ASSERT_EQ(profiles.profiles.size(), 2u);  // C1 once, for both files
  EXPECT_EQ(profiles.profiles[0]->multiBar, 1);
  // The new colour is kept beside the profiles.
  lottara::MListaColori colours;
  ASSERT_TRUE(colours.LoadFromFile("C:\\Tak\\Profili\\JCOLOR.CLR"));
  EXPECT_EQ(colours.colours.size(), 1u);

  // Without the final backslash the lot takes the parent folder's name.
  MImportaLista().ConvertDlwFolder("C:\\x\\L123", "C:\\Tak\\Lotti\\");
  // The lot is named after the text between the last two backslashes: L123 for C:\x\L123\, but x
  // for C:\x\L123. Callers must add the final backslash to get the folder's own name.
  EXPECT_TRUE(fs::exists(C("Tak/Lotti/x.KPX")));
}

TEST_F(Ldt2kpxTest, DamagedDlwFilesAddNothing) {
  DlwList good;
  good.name = "G";
  good.pieces = {Piece("P1", "c1", "")};
  good.pieces[0].machinings.push_back({"F01", 1, {}});
  const std::string bytes = DlwListBytes(good);
  // The two patched copies keep the right length, so they can be refused only for the count inside
  // them. The bytes are little-endian: FF FF FF 7F is 2147483647 and four times FF is -1.
  std::string garbage = bytes;
  garbage.replace(438, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  std::string negative = bytes;
  negative.replace(954 + 710, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"truncated", bytes.substr(0, bytes.size() - 1)}, {"garbage count", garbage},
               {"negative count", negative}, {"header only part", bytes.substr(0, 100)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DlwList list;
    EXPECT_FALSE(ParseDlwList(c.bytes, list));
    fs::remove_all(C("in"));
    Write(C("in/a.dlw"), bytes);
    Write(C("in/b.dlw"), c.bytes);
    MImportaLista().ConvertDlwFolder("C:\\in\\", "C:\\Tak\\Lotti\\");
    const auto lot = Lot("C:\\Tak\\Lotti\\in.KPX");
    ASSERT_TRUE(lot);
    // The one piece is that of a.dlw. The damaged b.dlw beside it is reported but does not stop
    // the lot from being written.
    EXPECT_EQ(lot->pieces.size(), 1u);
    const auto boxes = Boxes();
    // Guards the index below, as size() - 2 would wrap around with fewer than two boxes. Counting
    // from the end is needed because boxes of earlier rounds are still in the list.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "ID_ERR_DLW_DAMAGED");
    EXPECT_EQ(boxes.back(), "ID_ERR_CONVERTION");
  }
  DlwList back;
  // The unpatched bytes must parse, which shows that the refusals above come from the damage and
  // not from the way the list was built.
  ASSERT_TRUE(ParseDlwList(bytes, back));
  EXPECT_EQ(back.pieces[0].machinings[0].name, "F01");
}

// Qt keeps references to argc and argv for the life of the application, hence the statics. The
// object is made at the first call, since a process may hold one only, and is never deleted.
QApplication& App() {
  static int argc = 1;
  static char name[] = "ldt2kpx_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TEST_F(Ldt2kpxTest, ConversionWindow) {
  App();
  DlwList list;
  list.name = "W";
  list.pieces = {Piece("P1", "c1", "")};
  Write(C("lists/W1/a.dlw"), DlwListBytes(list));
  const std::string settings = (root_ / "DLW2KPX.INI").string();
  MTranslator translator((root_ / "none.msg").string());
  // Neither the settings file nor the message file exists yet, so the paths start at their
  // defaults and a text falls back to its key.
  CDLW2KPXDlg dialog(&translator, settings);
  EXPECT_EQ(dialog.windowTitle(), "DLW2KPX ver 1.3");
  EXPECT_EQ(dialog.InputEdit()->text(), "C:\\");
  EXPECT_EQ(dialog.OutputEdit()->text(), "C:\\Tak\\Lotti\\");
  std::string askedTitle;
  // Stands in for the modal folder dialog, which would wait for a user. It returns a path without
  // a final backslash; the dialog adds it, and so the lot below is called W1 and not after the
  // parent folder.
  dialog.SetFolderPicker([&](const std::string& title, const std::string& start) -> std::optional<std::string> {
    askedTitle = title + "|" + start;
    return std::string("C:\\lists\\W1");
  });
  // The button is found by its object name and clicked through the meta-object, because a plain
  // QWidget pointer has no click method.
  dialog.findChild<QWidget*>("4007")->metaObject()->invokeMethod(dialog.findChild<QWidget*>("4007"), "click");
  EXPECT_EQ(askedTitle, "ID_STATIC_PATH_FROM_LISTA|C:");
  EXPECT_EQ(dialog.InputEdit()->text(), "C:\\lists\\W1\\");
  // Accepting runs the conversion and stores both folders in the settings file.
  dialog.accept();
  EXPECT_TRUE(Lot("C:\\Tak\\Lotti\\W1.KPX"));
  EXPECT_EQ(platform::IniReadString(settings, "GENERAL", "IN_PATH", ""), "C:\\lists\\W1\\");
  EXPECT_EQ(platform::IniReadString(settings, "GENERAL", "OUT_PATH", ""), "C:\\Tak\\Lotti\\");
}

TEST_F(Ldt2kpxTest, TheProgramImportsSilently) {
  Write(C("Work/list.ini"), "[LDT2KPX]\nKPX=C:\\Tak\\Lotti\\L1.KPX\n[PEZZO]\nID=A\n");
  // Both display variables are removed, so the import has to work without a window system. Here
  // the list is passed as a host path, not as one on drive C:.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY TORNIX_ROOT='" + root_.string() + "' '" +
                              LDT2KPX_EXE + "' '//file:" + C("Work/list.ini").string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const auto lot = Lot();
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->pieces[0]->id, "A");
}

}  // namespace
