// Job orders on the sample rows of samples/dal/families/jobs.sql: the writers change exactly the
// rows they name, the readers return the seeded rows, and unique numbers are drawn once each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/families/jobs.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbJobs = DbTest;

// The cases run in table order on one database with no reset between them, so later rows build on
// earlier ones: L1 is renamed to L9 before L9 is deleted, and PRC2 must exist before it becomes
// PRC3. Moving or dropping a case can change the counts of those after it.
TEST_F(DbJobs, WritersChangeExactlyTheNamedRows) {
  DalClientRecord client;
  // Zeroing makes each text field that is not filled below an empty string. The check of Indirizzo
  // = '' relies on this, and on the writer storing an empty text as such rather than as NULL.
  std::memset(&client, 0, sizeof client);
  std::strcpy(client.RagioneSociale, "ACME");
  std::strcpy(client.Cap, "20100");
  std::strcpy(client.Note, "first");
  client.Listino = 3;
  client.Sconto = -2;
  DalSiteRecord site;
  std::memset(&site, 0, sizeof site);
  std::strcpy(site.RagioneSociale, "Site");
  std::strcpy(site.Fax, "fax");
  site.IdCliente = 42;
  struct Case {
    const char* what;
    // A std::function rather than a plain function pointer, because the client and site cases
    // capture their records by reference.
    std::function<int32_t()> call;
    // The answer follows the rows changed: 2 when lot L1 loses both its jobs, 0 when an ordered
    // estimate is kept or no row matches.
    int32_t result;
    const char* check;  // a count that the call makes `expected`
    long long expected;
  } cases[] = {
      // An ordered estimate keeps its records; a plain one loses them.
      {"ordered estimate record", [] { return dalDelEstFromCommesseInPreventivo("E1"); }, 0,
       "SELECT COUNT(*) FROM CommesseInPreventivo", 2},
      {"estimate record", [] { return dalDelEstFromCommesseInPreventivo("E3"); }, 1,
       "SELECT COUNT(*) FROM CommesseInPreventivo WHERE IdStato = 1", 1},
      {"ordered estimate state", [] { return dalDelEstFromStatoCommesse("E1"); }, 0,
       "SELECT COUNT(*) FROM StatoCommesse", 5},
      {"estimate state", [] { return dalDelEstFromStatoCommesse("E3"); }, 1,
       "SELECT COUNT(*) FROM StatoCommesse WHERE NomeCommessa = 'E3'", 0},
      {"order", [] { return dalDelOrdFromStatoCommesse("ORD-B"); }, 1,
       "SELECT COUNT(*) FROM CommesseInOrdine WHERE NomeCommOrdine LIKE 'ORD-%'", 2},
      {"item", [] { return dalDelJobItem("J1", "W2"); }, 1, "SELECT COUNT(*) FROM VociCommessa", 2},
      {"legend", [] { return dalDelLegendItem("J1", "W1"); }, 1, "SELECT COUNT(*) FROM LegendaCommessa", 0},
      {"optimisation row", [] { return dalDelOptItem("J1", "S1", "P1", "5000"); }, 1,
       "SELECT COUNT(*) FROM OttimizzazioneCommessa WHERE Lunghezza = '6000'", 1},
      {"lot optimisation row", [] { return dalDelOptItemLotti("L1", "S1", "P1", "6000"); }, 1,
       "SELECT COUNT(*) FROM OttimizzazioneLotto", 0},
      {"jobs of a lot", [] { return dalRemoveJobLinksWithLot("L1"); }, 2, "SELECT COUNT(*) FROM CommesseInLotti", 0},
      {"link", [] { return dalLinkJobWithLot("J2", "L2"); }, 1,
       "SELECT COUNT(*) FROM CommesseInLotti WHERE NomeLotto = 'L2' AND NomeCommessa = 'J2'", 1},
      {"in lot", [] { return dalJobInLot("J2"); }, 1, "SELECT SUM(InLotto) FROM Commesse", 1},
      {"not in lot", [] { return dalJobNotInLot("J2"); }, 1, "SELECT SUM(InLotto) FROM Commesse", 0},
      {"rename lot", [] { return dalRenLot("L1", "L9"); }, 1, "SELECT COUNT(*) FROM Lotti WHERE Nome = 'L9'", 1},
      {"delete lot", [] { return dalDelLot("L9"); }, 1, "SELECT COUNT(*) FROM Lotti", 0},
      {"price list", [] { return dalInsPrcInListini("PRC2", "New", 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 978); }, 1,
       "SELECT COUNT(*) FROM Listini WHERE NomeList = 'PRC2' AND Ricarico = 1.5 AND CostoAccessori = 6.5 AND "
       "Valuta = 978 AND Descr = 'New'",
       1},
      {"rename price list", [] { return dalRenPrc("PRC2", "PRC3"); }, 1,
       "SELECT COUNT(*) FROM Listini WHERE NomeList = 'PRC3'", 1},
      {"delete price list", [] { return dalDelPrc("PRC1"); }, 1, "SELECT COUNT(*) FROM Listini", 1},
      {"client", [&] { return dalInsClient(&client); }, 1,
       "SELECT COUNT(*) FROM Clienti WHERE RagioneSociale = 'ACME' AND Cap = '20100' AND Listino = 3 AND "
       "Sconto = -2 AND Note = 'first' AND Indirizzo = ''",
       1},
      {"site", [&] { return dalInsSite(&site); }, 1,
       "SELECT COUNT(*) FROM Cantieri WHERE RagioneSociale = 'Site' AND Fax = 'fax' AND IdCliente = 42", 1},
      {"assistance code", [] { return dalSetFirmInfoCodAssist(1, 4711); }, 1,
       "SELECT COUNT(*) FROM DatiAzienda WHERE codice_assistenza = '4711'", 1},
      {"ifc file", [] { return dalUpdateIfcFileJob(1, 1); }, 1,
       "SELECT COUNT(*) FROM Commesse WHERE IfcFile = 1 AND NomeCommessa = 'J1'", 1},
      {"legend item", [] { return dalNewJobLegendItem("J2", "W1", "L'egend"); }, 1,
       "SELECT COUNT(*) FROM LegendaCommessa WHERE NomeCommessa = 'J2' AND label = 'W1' AND Legenda = 'L''egend'", 1},
      {"rename item", [] { return dalRenJobItem("J2", "W1", "W7"); }, 1,
       "SELECT COUNT(*) FROM VociCommessa WHERE NomeCommessa = 'J2' AND label = 'W7'", 1},
      {"no such row", [] { return dalDelJobItem("J2", "NONE"); }, 0, "SELECT COUNT(*) FROM VociCommessa", 2},
  };
  // Each check runs right after its own call, since a later case may undo the effect: "not in lot"
  // takes back the sum of 1 that "in lot" has just made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.result) << env->LastBox();
    EXPECT_EQ(Scalar(c.check), c.expected);
  }
  // A null record is refused with -1 and, as the next line shows, without a message box.
  EXPECT_EQ(dalInsClient(nullptr), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
}

// The thirteen outputs of an item.
struct Item {
  // tipoApertura receives a number as text; 12 bytes hold even the longest 32-bit value,
  // -2147483648, with its terminator.
  char label[DAL_JOB_ITEM_NAME], serieProfili[DAL_JOB_ITEM_NAME], seriePannelli[DAL_JOB_ITEM_NAME],
      serieVetri[DAL_JOB_ITEM_NAME], strOrigine[DAL_JOB_TEXT], tipoApertura[12], descrizione[DAL_JOB_TEXT],
      ubicazione[DAL_JOB_ITEM_NAME];
  double prezzo, porte, finestre, joint;
  int32_t tipoStruttura;
  // Starts the walk over the items of a job. It answers 1 with the first row in the fields, or 0
  // when the job has no items.
  int32_t First(const char* job) {
    return dalGetJobItem_first(job, label, &prezzo, &porte, &finestre, &joint, serieProfili, seriePannelli, serieVetri,
                               &tipoStruttura, strOrigine, tipoApertura, descrizione, ubicazione);
  }
  // Overwrites the same fields with the next row, so compare a row before moving on. A nonzero
  // stop ends the walk early and answers 0.
  int32_t Next(int32_t stop = 0) {
    return dalGetJobItem_next(label, &prezzo, &porte, &finestre, &joint, serieProfili, seriePannelli, serieVetri,
                              &tipoStruttura, strOrigine, tipoApertura, descrizione, ubicazione, stop);
  }
};

TEST_F(DbJobs, ItemsReadBackWhatTheWritersStore) {
  Guarded<Item> item;
  ASSERT_EQ(item->First("J1"), 1) << env->LastBox();
  EXPECT_STREQ(item->label, "W1");
  // Prices here and below, such as 1250.5, 99.5 and 10.25, are exact in binary, so plain equality
  // holds without a tolerance.
  EXPECT_EQ(item->prezzo, 1250.5);
  EXPECT_EQ(item->porte, 1.0);
  EXPECT_EQ(item->finestre, 2.0);
  EXPECT_EQ(item->joint, 3.0);
  EXPECT_STREQ(item->serieProfili, "SP");
  EXPECT_STREQ(item->seriePannelli, "SPAN");
  EXPECT_STREQ(item->serieVetri, "SV");
  EXPECT_EQ(item->tipoStruttura, 7);
  EXPECT_STREQ(item->strOrigine, "C:|jobs|w1.str");
  EXPECT_STREQ(item->tipoApertura, "12");
  EXPECT_STREQ(item->descrizione, "Window");
  EXPECT_STREQ(item->ubicazione, "Kitchen");
  ASSERT_EQ(item->Next(), 1);
  EXPECT_STREQ(item->label, "W2");
  EXPECT_EQ(item->prezzo, 0.0);
  EXPECT_STREQ(item->tipoApertura, "0");  // NULL
  EXPECT_STREQ(item->serieVetri, "");
  // The end of the rows answers 0 once and closes the walk. A further call has no open walk: it
  // answers -1 and reports, which is the single box counted below.
  EXPECT_EQ(item->Next(), 0);
  EXPECT_EQ(item->Next(), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  // A job without items is no error: 0, not -1. The failed call just before does not keep a new
  // walk from starting.
  EXPECT_EQ(item->First("NONE"), 0);

  // A new item: its path stored with bars for backslashes, read back as stored.
  ASSERT_EQ(dalNewJobItem("J3", "N'1", 99.5, 1, 0, 2, 3, 4, 5, 0, "C:\\a\\b.str", "P'S", "PAN", "VET", "d%s", 77), 1)
      << env->LastBox();
  // The numbers passed to the insert mostly differ, so a swapped argument shows up: 2 must land in
  // joint, 3 in tipoStruttura, 4 in tipoApertura and 5 in Quantita.
  ASSERT_EQ(item->First("J3"), 1);
  EXPECT_STREQ(item->label, "N'1");
  EXPECT_EQ(item->prezzo, 99.5);
  EXPECT_EQ(item->joint, 2.0);
  EXPECT_EQ(item->tipoStruttura, 3);
  EXPECT_STREQ(item->tipoApertura, "4");
  EXPECT_STREQ(item->strOrigine, "C:|a|b.str");
  EXPECT_STREQ(item->serieProfili, "P'S");
  // The percent sign must come back unchanged, which it would not if the text were ever used as a
  // format string.
  EXPECT_STREQ(item->descrizione, "d%s");
  // Quantita and IdStruttura are not among the outputs of the item readers, so they are read from
  // the table directly.
  EXPECT_EQ(Scalar("SELECT Quantita FROM VociCommessa WHERE NomeCommessa = 'J3'"), 5);
  EXPECT_EQ(Scalar("SELECT IdStruttura FROM VociCommessa WHERE NomeCommessa = 'J3'"), 77);
  // The update: both paths with bars; the key stays.
  ASSERT_EQ(dalUpdJobItem("J3", "N'1", 10.25, 2, 3, 8, 9, 6, 1, "x\\y", 78, "upd", "Hall", "D:\\s.str"), 1);
  // The walk begun by the previous First was never stopped; calling First again starts over and
  // reads the updated row.
  ASSERT_EQ(item->First("J3"), 1);
  EXPECT_EQ(item->prezzo, 10.25);
  EXPECT_EQ(item->finestre, 3.0);
  EXPECT_EQ(item->joint, 2.0);  // not updated
  EXPECT_STREQ(item->strOrigine, "x|y");
  EXPECT_STREQ(item->ubicazione, "Hall");
  // The second path goes to FileStruttura, which the readers do not return, so its bars can only
  // be seen in the table.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VociCommessa WHERE FileStruttura = 'D:|s.str' AND IdStruttura = 78"), 1);
  EXPECT_EQ(item->Next(1), 0);
  EXPECT_TRUE(item.Intact());
}

TEST_F(DbJobs, OrderedJobsAndUniqueIds) {
  Guarded<char[DAL_JOB_NAME]> name;
  std::string all;
  // The loop ends on 0 and on -1 alike; a failure midway would show as a list that is too short in
  // the comparison below.
  for (int r = dalGetListOrdJob_first(name.value); r == 1; r = dalGetListOrdJob_next(name.value, 0))
    all += std::string(name.value) + ",";
  // Jobs are listed by order name: E1 appears as ORD-A, and E3, being only an estimate, is absent.
  EXPECT_EQ(all, "O'NEIL,ORD-A,ORD-B,ORD-N,");
  ASSERT_EQ(dalGetListOrdJob_first(name.value), 1);
  // Stopping answers 0 and closes the walk, so the next call finds none open and answers -1 with a
  // box.
  EXPECT_EQ(dalGetListOrdJob_next(name.value, 1), 0);
  EXPECT_EQ(dalGetListOrdJob_next(name.value, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);

  Guarded<char[DAL_JOB_UNIQUE_ID]> id;
  ASSERT_EQ(dalGetJobUniqueId("ORD-B", id.value), 1);
  EXPECT_STREQ(id.value, "090002");
  ASSERT_EQ(dalGetJobUniqueId("ORD-N", id.value), 1);
  // ORD-N exists but has no base id: the call answers 1 with the text "0". An unknown job answers
  // 0 and empties the buffer, so callers must look at the result and not only at the text.
  EXPECT_STREQ(id.value, "0");
  EXPECT_EQ(dalGetJobUniqueId("NONE", id.value), 0);
  EXPECT_STREQ(id.value, "");
  ASSERT_EQ(dalGetJobNameFromUniqueId("050003", name.value), 1);
  EXPECT_STREQ(name.value, "O'NEIL");
  // The quotes have to stay part of the value looked for. Pasted raw into the statement, this text
  // would make the condition true for every row and return some job's name.
  EXPECT_EQ(dalGetJobNameFromUniqueId("x' OR '1'='1", name.value), 0);
  EXPECT_STREQ(name.value, "");

  // The index is the hundred of the item number: 0 holds the base id, 1 the id of items 100 to
  // 199, and so on up to 9. ORD-B's 091234 at index 1 is the id that item 142 gets in the next
  // test.
  char ids[10][DAL_JOB_UNIQUE_ID];
  ASSERT_EQ(dalGetJobUniqueIdByField("ORD-B", ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8],
                                     ids[9]),
            1);
  EXPECT_STREQ(ids[0], "090002");
  EXPECT_STREQ(ids[1], "091234");
  EXPECT_STREQ(ids[5], "000000");
  EXPECT_STREQ(ids[9], "099999");
  EXPECT_EQ(dalGetJobUniqueIdByField("NONE", ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8],
                                     ids[9]),
            0);
  // A missing job empties all ten buffers, so none of ORD-B's ids stay behind to be taken for its
  // own.
  for (auto& text : ids) EXPECT_STREQ(text, "");
  EXPECT_TRUE(id.Intact());
  EXPECT_TRUE(name.Intact());
}

TEST_F(DbJobs, IdsOfFurtherHundredsAreDrawnOnceFromTheCounter) {
  // The key: the tens digit of this year, then the year digit of the job's base id.
  std::string key = CounterKeyOfToday();
  // ORD-A's base id is 040001, so its year digit is 4 whatever today's last digit is. In a year of
  // the 2020s the key becomes "24".
  key[1] = '4';
  Exec("INSERT INTO ContatoriJob (Chiave, ProgressivoJob) VALUES ('" + key + "', '0017')");
  Guarded<char[DAL_JOB_UNIQUE_ID]> id;
  // Items below 100 use the base id already stored with the order, so this call leaves the counter
  // at 0017.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, 42), 1);
  EXPECT_STREQ(id.value, "040001");
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, -50), 1);  // the base id too
  // Item 142 falls in hundred 1, for which ORD-B already has an id; it is returned without a draw.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-B", id.value, 142), 1);
  EXPECT_STREQ(id.value, "091234");
  // Item 150 of ORD-A: no id yet; the counter goes to 0018 and the id is stored.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, 150), 1) << env->LastBox();
  // The id is a 0, the year digit of the base id and the four-digit counter: 0, 4 and 0018 give
  // 040018.
  EXPECT_STREQ(id.value, "040018");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInOrdine WHERE IDUnivoco100 = '040018'"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriJob WHERE ProgressivoJob = '0018'"), 1);
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, 199), 1);
  EXPECT_STREQ(id.value, "040018");  // drawn once
  // Item 999 is in hundred 9, which has no id yet. It draws 0019 from the same counter, which also
  // proves that the call for item 199 drew nothing.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, 999), 1);
  EXPECT_STREQ(id.value, "040019");
  // The first draw of a key creates its counter.
  std::string fresh = CounterKeyOfToday();
  // O'NEIL's base id 050003 carries year digit 5, so its draws use a different key from ORD-A's
  // and start at 0001.
  fresh[1] = '5';
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("O'NEIL", id.value, 300), 1);
  EXPECT_STREQ(id.value, (std::string("05") + "0001").c_str());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriJob WHERE Chiave = '" + fresh + "' AND ProgressivoJob = '0001'"), 1);
  // No base id: none made for item 50; a further hundred of a job without a base id stores nowhere
  // and the number goes back.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-N", id.value, 50), 0);
  EXPECT_STREQ(id.value, "");
  // Counting the rows before and after shows that no new counter row outlives the undone draw.
  const long long counters = Scalar("SELECT COUNT(*) FROM ContatoriJob");
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-N", id.value, 250), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriJob"), counters);
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("NONE", id.value, 150), 0);
  // Outside -99 to 999: refused with a report.
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, 1000), -1);
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", id.value, -100), -1);
  EXPECT_EQ(env->BoxCount(), 2u);
  EXPECT_TRUE(id.Intact());
}

TEST_F(DbJobs, LotsTakeConsecutiveNumbersOfTheYear) {
  const std::string key = CounterKeyOfToday();
  EXPECT_EQ(dalInsLotInLotti("LA", "first"), 1) << env->LastBox();
  EXPECT_EQ(dalInsLotInLotti("LB", "sec'ond"), 1);
  // A lot id is the two-character key of today followed by ten digits: with key "24" the first lot
  // gets 240000000001.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Lotti WHERE Nome = 'LA' AND IDUnivocoLotto = '" + key + "0000000001'"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Lotti WHERE Nome = 'LB' AND Descrizione = 'sec''ond' AND IDUnivocoLotto = '" +
                   key + "0000000002' AND Utente <> ''"),
            1);
  // A NULL counter reads as 0 and draws 1 again: the lots' key refuses the repeated number, and the
  // failed insert leaves the counter as it was.
  Exec("UPDATE ContatoriLotti SET ProgressivoLot = NULL");
  EXPECT_EQ(dalInsLotInLotti("LC", ""), -1);
  // Still NULL, so the drawn 1 was rolled back together with the refused insert.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriLotti WHERE ProgressivoLot IS NULL"), 1);
  // Removing LA frees number 1, so the same draw from the NULL counter now succeeds for LC.
  Exec("DELETE FROM Lotti WHERE Nome = 'LA'");
  EXPECT_EQ(dalInsLotInLotti("LC", ""), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Lotti WHERE IDUnivocoLotto = '" + key + "0000000001' AND Nome = 'LC'"), 1);
  EXPECT_EQ(dalInsLotInLotti("LB", "again"), -1);  // the name is taken
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriLotti WHERE ProgressivoLot = '0000000001'"), 1);
  // A full counter fails the call instead of repeating or widening a number.
  Exec("UPDATE ContatoriLotti SET ProgressivoLot = '2147483647'");
  // 2147483647 is the largest 32-bit signed integer, so there is no next number to draw.
  EXPECT_EQ(dalInsLotInLotti("LD", ""), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Lotti WHERE Nome = 'LD'"), 0);
}

TEST_F(DbJobs, MissingStatementsAndHostileTexts) {
  // Each round deletes the rows it has written, so the next text starts from the sample rows and
  // the three counts after the loop must equal the seeded ones.
  for (const char* text : kHostileTexts) {
    SCOPED_TRACE(text);
    ASSERT_EQ(dalNewJobItem(text, text, 1, 1, 1, 1, 1, 1, 1, 1, text, text, text, text, text, 1), 1) << env->LastBox();
    Guarded<Item> item;
    ASSERT_EQ(item->First(text), 1);
    // strOrigine is not compared along with these fields, because a backslash in a path comes back
    // as a bar.
    EXPECT_STREQ(item->label, text);
    EXPECT_STREQ(item->serieVetri, text);
    EXPECT_STREQ(item->descrizione, text);
    EXPECT_TRUE(item.Intact());
    EXPECT_EQ(dalLinkJobWithLot(text, text), 1);
    // No lot of this name exists until the insert further down, so the rename finds no row and
    // answers 0.
    EXPECT_EQ(dalRenLot(text, text), 0);
    EXPECT_EQ(dalRemoveJobLinksWithLot(text), 1);
    EXPECT_EQ(dalDelJobItem(text, text), 1);
    EXPECT_EQ(dalInsLotInLotti(text, text), 1);
    EXPECT_EQ(dalDelLot(text), 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VociCommessa"), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInLotti"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Lotti"), 1);

  // Without the query file: each export answers its missing result, with no box.
  SetSqlFolder((env->root / "nowhere").string() + "/");
  // Both caches have to be emptied after the folder changes; statements loaded earlier in this
  // test could otherwise still be used.
  ClearCompiledQueries();
  ClearQueryFileCache();
  // One buffer serves the three readers below; finding "keep" in it afterwards proves that a
  // failed call leaves the caller's output alone.
  char buffer[DAL_JOB_TEXT] = "keep";
  DalClientRecord client{};
  DalSiteRecord site{};
  EXPECT_EQ(dalDelLot("L1"), -1);
  EXPECT_EQ(dalDelPrc("PRC1"), -1);
  EXPECT_EQ(dalRenLot("L1", "x"), -1);
  EXPECT_EQ(dalRenPrc("PRC1", "x"), -1);
  EXPECT_EQ(dalRemoveJobLinksWithLot("L1"), -1);
  EXPECT_EQ(dalInsClient(&client), -1);
  EXPECT_EQ(dalInsSite(&site), -1);
  // From here three writers answer 0 instead of -1. For dalDelJobItem that is the same answer as
  // for a row that does not exist, so its result alone does not reveal a missing statement.
  EXPECT_EQ(dalDelJobItem("J1", "W1"), 0);
  EXPECT_EQ(dalSetFirmInfoCodAssist(1, 2), 0);
  EXPECT_EQ(dalInsLotInLotti("L", "d"), 0);
  EXPECT_EQ(dalGetListOrdJob_first(buffer), -1);
  EXPECT_EQ(dalGetJobUniqueId("ORD-A", buffer), -1);
  EXPECT_EQ(dalGetJobUniqueIdByItemNum("ORD-A", buffer, 150), -1);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(env->BoxCount(), 0u);
}

// Processes drawing lot numbers at the same moment, each on a connection of its own: every lot
// gets a number of its own and the counter ends at the number of lots.
using ConcurrentJobs = DbTest;

TEST_F(ConcurrentJobs, LotNumbersAreNeverHandedOutTwice) {
  constexpr int kProcesses = 4, kLots = 10;
  // Closed before the fork, because children would otherwise inherit the open connection and mix
  // their traffic on it.
  dalCloseDatabase();
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    if (child == 0) {
      // A child cannot pass a failed assertion to the parent's test run, so it keeps a flag, stops
      // at the first failure and hands the flag over as its exit status.
      int failed = dalOpenDatabase("") == 1 ? 0 : 1;
      for (int n = 0; n < kLots && !failed; ++n)
        failed = dalInsLotInLotti(("P" + std::to_string(p) + "-" + std::to_string(n)).c_str(), "") == 1 ? 0 : 1;
      if (failed) fprintf(stderr, "process %d: %s\n", p, env->LastBox().c_str());
      dalCloseDatabase();
      // _exit ends the child at once, without the exit handlers and static destructors inherited
      // from the parent, and keeps it from running on into the parent's part of the test.
      _exit(failed);
    }
    children.push_back(child);
  }
  // All children must have ended before the tables are read, or the counts would be taken while
  // lots are still being added.
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // WIFEXITED comes first because the exit status means something only after a normal end; a
    // child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(dalOpenDatabase(""), 1) << env->LastBox();
  const std::string key = CounterKeyOfToday();
  // The names run from P0-0 to P3-9, so the sample lot L1 stays out of the count. Four processes
  // with ten lots each must give 40 different ids.
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT IDUnivocoLotto) FROM Lotti WHERE Nome LIKE 'P%'"), kProcesses * kLots);
  // Eight zeros and "40" make the ten-digit counter 0000000040. The padding is fixed, so
  // kProcesses * kLots has to remain a two-digit number.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContatoriLotti WHERE Chiave = '" + key + "' AND ProgressivoLot = '" +
                   std::string(8, '0') + std::to_string(kProcesses * kLots) + "'"),
            1);
}

}  // namespace
}  // namespace qvpdal::test
