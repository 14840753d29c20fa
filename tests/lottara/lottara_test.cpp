/*
 * Checks the lot library from its small helpers up to whole files: path and date texts, the schema
 * chosen for a version, archives in memory, merging, and saving under Windows paths. SampleLot
 * supplies the lot for the archive, merge and file tests. Pieces point to their structure and
 * machinings to their piece by raw pointer, so after loading or merging the tests compare
 * addresses to see that the links lead into the new lot. Archives are compared byte for byte after
 * a second writing, and fields a schema lacks must return as defaults.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "libs/lottara/lot_helpers.h"
#include "libs/lottara/lot_model.h"

namespace {

using namespace lottara;

// Only the last extension is dropped, so lot.tar.kpx gives lot.tar, and a dot in a folder name
// does not count. A closing separator means an empty title and makes the last folder the parent. A
// path without a folder part comes back whole from FolderOfPath.
TEST(LotHelpers, PathPieces) {
  struct Case {
    const char* path;
    const char* title;
    const char* parent;
    const char* folder;
  } cases[] = {
      {"C:\\Tak\\Lotti\\L1.KPX", "L1", "Lotti", "C:\\Tak\\Lotti\\"},
      {"C:\\a.b\\lot", "lot", "a.b", "C:\\a.b\\"},
      {"C:\\x\\L123\\", "", "L123", "C:\\x\\L123\\"},
      {"C:\\x\\L123", "L123", "x", "C:\\x\\"},
      {"/home/u/L7/", "", "L7", "/home/u/L7/"},
      {"lot.tar.kpx", "lot.tar", "", "lot.tar.kpx"},
      {"\\root", "root", "", "\\root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileTitle(c.path), c.title);
    EXPECT_EQ(ExtractParentFolderName(c.path), c.parent);
    EXPECT_EQ(FolderOfPath(c.path), c.folder);
  }
  EXPECT_EQ(AddTrailingBackslash("C:\\x"), "C:\\x\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\x\\"), "C:\\x\\");
  // An empty path stays empty; a backslash added to it would turn it into the root.
  EXPECT_EQ(AddTrailingBackslash(""), "");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\x\\"), "C:\\x");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\x"), "C:\\x");
}

// Turns a strftime pattern into an order and a separator and formats one fixed date with them. The
// year has two digits even for %Y, and a pattern with a month name gives day, month and year with
// slashes.
TEST(LotHelpers, DateTextFollowsTheUsersOrder) {
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%d/%m/%y", "07/03/26"}, {"%m/%d/%Y", "03/07/26"}, {"%Y-%m-%d", "26-03-07"},
      {"%d.%m.%Y", "07.03.26"}, {"%e %B", "07/03/26"},
  };
  for (const Case& c : cases) {
    int order = -1;
    std::string separator;
    DateOrderOfFormat(c.format, order, separator);
    EXPECT_EQ(FormatDateText(2026, 3, 7, order, separator), c.expected) << c.format;
  }
  // Only the length is checked, as the text depends on the day and the user's settings: three
  // pairs of digits and two separators make 8.
  EXPECT_EQ(GetLocalDateText().size(), 8u);
}

TEST(LotSchemas, VersionsSelectTheirSchema) {
  struct Case {
    // Versions 0, 12 and 99 stand for their own schema and -1 for schema 13. Lot and list part
    // ways in the rows for 30000 and 30205, where a lot still uses 7 and a list already 10.
    int version, lot, list;
  } cases[] = {{-1, 13, 13}, {0, 0, 0},         {12, 12, 12},      {99, 99, 99},      {100, 3, 3},
               {20200, 3, 3}, {20201, 7, 7},     {29999, 7, 7},     {30000, 7, 10},    {30205, 7, 10},
               {30206, 10, 10}, {30299, 10, 10}, {30300, 13, 13},   {40000, 13, 13}};
  for (const Case& c : cases) {
    EXPECT_EQ(LotSchemaOfVersion(c.version), c.lot) << c.version;
    EXPECT_EQ(ListSchemaOfVersion(c.version), c.list) << c.version;
  }
  // The header text changes at 30000, while the schema follows the list column above: 29999 gives
  // 2.00 with schema 7, 30000 gives 3.00 with 10.
  struct Profiles {
    int version;
    const char* header;
    int schema;
  } profiles[] = {{30300, "TAK.PROFILI 3.00", 13}, {30000, "TAK.PROFILI 3.00", 10},
                  {29999, "TAK.PROFILI 2.00", 7},  {20200, "TAK.PROFILI 2.00", 3},
                  {12, "TAK.PROFILI 2.00", 12}};
  for (const Profiles& p : profiles) {
    MListaProfili list(p.version);
    EXPECT_EQ(list.header, p.header) << p.version;
    EXPECT_EQ(list.schema, p.schema) << p.version;
  }
}

// A lot with every kind of object: two job orders, three structures, pieces with machinings.
std::unique_ptr<MLotto> SampleLot() {
  auto lot = std::make_unique<MLotto>();
  lot->code = "L1", lot->description = "Lotto di prova", lot->date = "07/03/26";
  for (int j = 0; j < 2; ++j) {
    auto job = std::make_unique<MCommessa>(lot.get());
    job->machine = "M" + std::to_string(j), job->note = "n";
    // Job order j gets j + 1 structures, so the two hold 1 + 2 = 3, and each structure then
    // receives one piece.
    for (int s = 0; s <= j; ++s) job->structures.push_back(std::make_unique<MStruttura>(job.get()));
    lot->jobOrders.push_back(std::move(job));
  }
  int n = 0;
  for (auto& job : lot->jobOrders)
    for (auto& s : job->structures) {
      auto p = std::make_unique<MPezzo>(s.get());
      p->id = "P" + std::to_string(++n), p->code = "C" + std::to_string(n), p->series = "S";
      // The lengths are 1000.5, 2001 and 3001.5, different for each piece so that a mix-up in
      // order would show.
      p->length = 1000.5 * n, p->angleTSX = 45, p->info[3] = "i4", p->barCode = "b";
      p->outerColour.texts = {"RAL", "", "9010"}, p->clamps = {100, 200.25}, p->view = 1;
      p->positioning = 3, p->bottomCutLeft = 1;
      auto m = std::make_unique<MLavorazione>();
      // The raw pointer stays valid when p is moved into the lot below, because moving a
      // unique_ptr does not move the object it owns.
      m->piece = p.get(), m->name = "F01", m->kind = 2;
      m->variables.push_back(std::make_unique<MVariabile>("X", "12.500000", 0));
      lot->pieces.push_back(std::move(p));
      lot->machinings.push_back(std::move(m));
    }
  // A machining without a piece, last in the list at index 3, for the case of an empty link.
  auto loose = std::make_unique<MLavorazione>();
  loose->name = "none", loose->kind = 1;
  lot->machinings.push_back(std::move(loose));
  return lot;
}

TEST(LotArchive, EverySchemaRoundTripsByteForByte) {
  const auto lot = SampleLot();
  for (int schema : {0, 3, 6, 7, 9, 10, 11, 12, 13}) {
    SCOPED_TRACE(schema);
    const std::string bytes = lot->ToBytes(schema);
    int read = -1;
    const auto back = MLotto::FromBytes(bytes, &read);
    ASSERT_TRUE(back);
    EXPECT_EQ(read, schema);
    EXPECT_EQ(back->ToBytes(schema), bytes);
    ASSERT_EQ(back->pieces.size(), 3u);
    // The third piece belongs to the second structure of the second job order. Comparing with the
    // loaded lot's own objects shows that the links were rebuilt and do not lead to the source.
    EXPECT_EQ(back->pieces[2]->structure, back->jobOrders[1]->structures[1].get());
    EXPECT_EQ(back->machinings[1]->piece, back->pieces[1].get());
    EXPECT_EQ(back->machinings[3]->piece, nullptr);
    EXPECT_EQ(back->pieces[1]->length, 2001.0);
    // Fields of later schemas come back as their defaults.
    EXPECT_EQ(back->pieces[0]->barCode, schema >= 7 ? "b" : "");
    EXPECT_EQ(back->pieces[0]->clamps.size(), schema >= 10 ? 2u : 0u);
    // The sample sets view to 1; a schema below 12 does not keep it, so the constructor's 2 is
    // expected.
    EXPECT_EQ(back->pieces[0]->view, schema >= 12 ? 1 : 2);
  }
  MListaProfili profiles;
  auto p = std::make_unique<MProfilo>();
  p->code = "C1", p->width = 60, p->multiBar = 1;
  profiles.profiles.push_back(std::move(p));
  MListaColori colours;
  colours.colours.push_back(std::make_unique<MColore>());
  colours.colours.back()->texts = {"a", "b", "c"};
  for (int schema : {3, 7, 10, 12, 13}) {
    for (MListaPersistente* list : {static_cast<MListaPersistente*>(&profiles), static_cast<MListaPersistente*>(&colours)}) {
      const std::string bytes = list->ToBytes(schema);
      MListaProfili p2;
      MListaColori c2;
      // The target must be of the same list type as the source, since a list refuses the header of
      // the other type. Both targets are new in each round, so nothing is left over from an
      // earlier schema.
      MListaPersistente* back = list == &profiles ? static_cast<MListaPersistente*>(&p2) : &c2;
      ASSERT_TRUE(back->FromBytes(bytes)) << schema;
      EXPECT_EQ(back->schema, schema);
      EXPECT_EQ(back->ToBytes(schema), bytes);
    }
  }
}

TEST(LotArchive, DamagedBytesAreRefused) {
  const std::string good = SampleLot()->ToBytes(13);
  std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"a byte too many", good + "x"},
      {"other header", MListaColori().ToBytes(13)},
  };
  std::string huge = good;
  // The header is stored as a 4-byte length and the 14 characters of "TAK.LOTTO 3.00", so the
  // schema begins at byte 18. It is written low byte first, and the explicit length 4 keeps the
  // zero bytes in the string.
  huge.replace(4 + 14, 4, std::string("\x0E\x00\x00\x00", 4));  // schema 14
  cases.emplace_back("newer schema", huge);
  // A text length far beyond the file.
  std::string length = good;
  // Low byte first these four bytes make 2147483647, the largest signed 32-bit number, as the
  // length of the header text.
  length.replace(0, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  cases.emplace_back("text length", length);
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(MLotto::FromBytes(bytes)) << name;
  // A piece count of 2^31 in a short file is refused before anything is made.
  MLotto empty;
  std::string counted = empty.ToBytes(13);
  // In an empty lot the piece count starts eight bytes before the end.
  counted.replace(counted.size() - 8, 4, std::string("\x00\x00\x00\x80", 4));
  EXPECT_FALSE(MLotto::FromBytes(counted));
  MListaProfili profiles;
  EXPECT_FALSE(profiles.FromBytes(MListaColori().ToBytes(13)));
}

TEST(LotModel, ConstructorsAndMerge) {
  MLotto lot;
  EXPECT_EQ(lot.header, "TAK.LOTTO 3.00");
  lot.code = "A";
  MCommessa job(&lot);
  // The job order takes its code from the lot it is made for, and structures number themselves 1,
  // 2 as they are constructed, before being put into any list.
  EXPECT_EQ(job.code, "A");
  MStruttura s1(&job), s2(&job);
  EXPECT_EQ(s1.number, 1);
  EXPECT_EQ(s2.number, 2);
  EXPECT_EQ(s2.label, "Nuova Struttura 2");
  MPezzo a(&s1), b(&s1);
  EXPECT_NE(a.id, b.id);
  EXPECT_EQ(a.angleTSX, 90.0);
  EXPECT_EQ(a.angleBSX, 0.0);
  EXPECT_EQ(a.view, 2);
  EXPECT_EQ(MProfilo().series, "---");

  const auto other = SampleLot();
  MLotto into;
  into.description = "kept";
  // Adding the same lot twice appends its objects twice. The empty code is filled from the source,
  // while a description already there is kept.
  into.Add(other.get());
  into.Add(other.get());
  EXPECT_EQ(into.code, "L1");
  EXPECT_EQ(into.description, "kept");
  ASSERT_EQ(into.jobOrders.size(), 4u);
  ASSERT_EQ(into.pieces.size(), 6u);
  // The loose machining has no piece and is not copied.
  ASSERT_EQ(into.machinings.size(), 6u);
  // Index 3 is the first piece of the second copy, so its structure must lie in the third job
  // order and not in the one from the first round.
  EXPECT_EQ(into.pieces[3]->structure, into.jobOrders[2]->structures[0].get());
  EXPECT_EQ(into.machinings[4]->piece, into.pieces[4].get());
  EXPECT_EQ(into.pieces[5]->outerColour.texts[2], "9010");
  // The counter is 3 although two copies of three structures were added, so it does not grow with
  // each merge.
  EXPECT_EQ(into.structureCounter, 3);
  EXPECT_EQ(other->pieces.size(), 3u);
  MListaLavorazioni own;
  // Collects the machinings of one piece out of the whole lot; the piece has exactly one, carrying
  // its variable.
  MListaLavorazioni(into).GetListaLavorazioniDiPezzo(into.pieces[1].get(), &own);
  ASSERT_EQ(own.items.size(), 1u);
  EXPECT_EQ(own.items[0]->variables[0]->value, "12.500000");
}

TEST(LotFiles, SaveAndLoadThroughWindowsPaths) {
  // mkdtemp replaces the six X characters in place and so needs a writable buffer, which data()
  // gives.
  std::string pattern = (std::filesystem::temp_directory_path() / "lottara-XXXXXX").string();
  const std::filesystem::path root = ::mkdtemp(pattern.data());
  ::setenv("TORNIX_ROOT", root.c_str(), 1);
  // The drive letter becomes a folder below the root: C:\Tak\Lotti is looked up as C/Tak/Lotti.
  std::filesystem::create_directories(root / "C" / "Tak" / "Lotti");
  const auto lot = SampleLot();
  ASSERT_TRUE(lot->SaveToFile("C:\\Tak\\Lotti\\L1.KPX", 12));
  // Loaded under a lower-case path, which must find the file saved with capitals. Both sides are
  // then compared in schema 12, the one it was saved with.
  const auto back = MLotto::LoadFromFile("C:\\tak\\lotti\\l1.kpx");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToBytes(12), lot->ToBytes(12));
  EXPECT_TRUE(IsExistingFile("C:\\Tak\\Lotti\\L1.KPX"));
  EXPECT_FALSE(IsExistingFile("C:\\Tak\\Lotti"));
  EXPECT_TRUE(FolderExists("C:\\Tak\\Lotti"));
  EXPECT_FALSE(MLotto::LoadFromFile("C:\\Tak\\Lotti\\missing.KPX"));
  // Saving does not create a missing folder; it fails.
  EXPECT_FALSE(lot->SaveToFile("C:\\Tak\\NoFolder\\L1.KPX"));
  MListaProfili profiles;
  profiles.changed = true;
  ASSERT_TRUE(profiles.SaveToFile("C:\\Tak\\JPROFIL.PRF"));
  // A successful save clears the changed mark.
  EXPECT_FALSE(profiles.changed);
  EXPECT_TRUE(profiles.LoadFromFile("C:\\Tak\\JPROFIL.PRF"));
  std::filesystem::remove_all(root);
}

}  // namespace
