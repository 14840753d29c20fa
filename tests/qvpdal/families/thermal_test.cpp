// Thermal transmittance items: the closed-shutter values, and the item readers and writers on the
// sample rows of samples/dal/families/thermal.sql.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "libs/qvpdal/families/thermal.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Covers the thermal items in two parts: the shutter calculation on records built in memory, and
// the readers and writers on the database. Item sets the four inputs the calculation uses and
// leaves the rest zero. The parts meet in the sample item A, which has the inputs of the first
// table case, so the reader must return the same three derived values. Database tests walk items
// with _first and _next, where the label buffer is both the search pattern going in and the row's
// label coming out. Writers are checked by reading back and by counting rows.
TermoTrasmItemRecord Item(double u, double r, int32_t day, int32_t night) {
  TermoTrasmItemRecord item{};
  item.TrasmittanzaTermica = u;
  item.ResistenzaTermica = r;
  item.PeriodoDiurno = day;
  item.PeriodoNotturno = night;
  return item;
}

// Values worked out by hand from the closed-shutter formulas: delta = 0.55 R + 0.11,
// closed = 1 / (1/U + delta), weighted = (closed * night + U * day) * (1/86400 as a double).
TEST(ShutterCorrection, HandComputedTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // First case by hand: delta = 0.55 * 0.2 + 0.11 = 0.22, closed = 1 / (1/2 + 0.22) = 1.3889, and
  // with equal halves of the day weighted = (1.3889 + 2) / 2 = 1.6944.
  struct Case {
    // A NaN fails every ordered comparison, so a check written as u <= 0 would let it through and
    // spread NaN into the results. The NaN cases expect it to be treated as a missing value.
    double u, r;
    // Seconds that must add up to 86400. With 86400 and 0 the weighted value is U itself; with 0
    // and 86400 it is the closed value. INT32_MIN plus -2147397248 is -4294880896, which wraps to
    // 86400 in 32 bits, so the sum needs a wider type.
    int32_t day, night;
    // The expected return value. It is false only for the cases whose resistance is zero, negative
    // or NaN; unusable periods or U still return true, because delta is worked out.
    bool computed;
    double delta, closed, weighted;
  } cases[] = {
      {2.0, 0.2, 43200, 43200, true, 0.22000000000000003, 1.3888888888888888, 1.6944444444444444},
      {1.4, 0.3, 50400, 36000, true, 0.275, 1.0108303249097472, 1.2378459687123946},
      // The product with the reciprocal differs in the last place from a division by 86400 here.
      {1.1, 0.1, 43200, 43200, true, 0.165, 0.9310198899703768, 1.0155099449851883},
      {1.0, 1.0, 86400, 0, true, 0.66, 0.6024096385542168, 1.0},
      {3.5, 0.05, 0, 86400, true, 0.1375, 2.3628691983122363, 2.3628691983122363},
      // Periods that do not make a day, or no U: only the added resistance.
      {2.0, 0.2, 43200, 40000, true, 0.22000000000000003, 0.0, 0.0},
      {0.0, 0.2, 43200, 43200, true, 0.22000000000000003, 0.0, 0.0},
      {-1.0, 0.2, 43200, 43200, true, 0.22000000000000003, 0.0, 0.0},
      {nan, 0.2, 43200, 43200, true, 0.22000000000000003, 0.0, 0.0},
      // No resistance: nothing.
      {2.0, 0.0, 43200, 43200, false, 0.0, 0.0, 0.0},
      {2.0, -0.5, 86400, 0, false, 0.0, 0.0, 0.0},
      {2.0, nan, 43200, 43200, false, 0.0, 0.0, 0.0},
      // The periods add up without wrapping: these two would make 86400 in 32 bits.
      {2.0, 0.2, INT32_MIN, -2147397248, true, 0.22000000000000003, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    TermoTrasmItemRecord item = Item(c.u, c.r, c.day, c.night);
    // The outputs start at 9.0, so an expected 0.0 shows that the function wrote it, also in the
    // cases where it returns false.
    item.TrasmTermicaSchermoChiuso = item.DeltaResistenzaSchermo = item.TrasmTermicaGiornoNotte = 9.0;
    SCOPED_TRACE(testing::Message() << "U " << c.u << " R " << c.r << " d " << c.day << " n " << c.night);
    EXPECT_EQ(ComputeShutterCorrection(item), c.computed);
    // These comparisons are exact to the last bit, so regrouping the arithmetic in the function
    // can break them even when the formula stays equivalent.
    EXPECT_EQ(item.DeltaResistenzaSchermo, c.delta);
    EXPECT_EQ(item.TrasmTermicaSchermoChiuso, c.closed);
    EXPECT_EQ(item.TrasmTermicaGiornoNotte, c.weighted);
  }
}

// The seeded item A: column n after the label holds n + 0.25 (reals) or 100 + n (integers).
void ExpectSeededA(const TermoTrasmItemRecord& r) {
  // U, the resistance and the two periods leave the numbering pattern because the derived values
  // at the end need usable inputs.
  EXPECT_EQ(r.TrasmittanzaTermica, 2.0);
  EXPECT_EQ(r.AreaVetri, 2.25);
  EXPECT_EQ(r.AreaPannelli, 3.25);
  EXPECT_EQ(r.AreaProfili, 4.25);
  EXPECT_EQ(r.PerimetroVetri, 5.25);
  EXPECT_EQ(r.PerimetroPannelli, 6.25);
  EXPECT_EQ(r.TrasmTermicaVetriMedia, 7.25);
  EXPECT_EQ(r.TrasmTermicaPannelliMedia, 8.25);
  EXPECT_EQ(r.TrasmTermicaProfiliMedia, 9.25);
  EXPECT_EQ(r.PsiVetriMedia, 10.25);
  EXPECT_EQ(r.PsiPannelliMedia, 11.25);
  // Column 12 is an integer, hence 112. The running numbers make a reader that is off by one
  // column fail at the first field it shifts.
  EXPECT_EQ(r.NumeroVetri, 112);
  EXPECT_EQ(r.NumeroPannelli, 113);
  EXPECT_EQ(r.IdMateriale, 114);
  EXPECT_EQ(r.Numeratore, 15.25);
  EXPECT_EQ(r.Denominatore, 16.25);
  EXPECT_EQ(r.Percentuale, 17.25);
  EXPECT_EQ(r.TrasmTermicaVetriCustom, 18.25);
  EXPECT_EQ(r.PsiVetriCustom, 19.25);
  EXPECT_EQ(r.TrasmTermicaOvaline, 20.25);
  EXPECT_EQ(r.TrasmTermicaDoghe, 21.25);
  EXPECT_EQ(r.TrasmTermicaCassonetto, 22.25);
  EXPECT_EQ(r.PsiOvaline, 23.25);
  EXPECT_EQ(r.PsiDoghe, 24.25);
  EXPECT_EQ(r.IdResistenzaTermica, 125);
  EXPECT_EQ(r.ResistenzaTermica, 0.2);
  EXPECT_EQ(r.PeriodoDiurno, 43200);
  EXPECT_EQ(r.PeriodoNotturno, 43200);
  EXPECT_EQ(r.FattoreSolareGVetri, 29.25);
  EXPECT_EQ(r.FattoreSolareGVetriTotale, 30.25);
  EXPECT_EQ(r.IdSchermaturaFattoreSolareG, 131);
  EXPECT_EQ(r.IdSchermaturaPosizione, 132);
  EXPECT_EQ(r.IdSchermaturaTrasparenza, 133);
  EXPECT_EQ(r.IdSchermaturaColore, 134);
  // Column 35 is a single stored number from which the three flags are taken, so the numbering
  // goes on with the texts in 36 and 37.
  EXPECT_EQ(r.SchermaturaApertaBit0, 1);
  EXPECT_EQ(r.SchermaturaApertaBit4, 1);
  EXPECT_EQ(r.SchermaturaApertaBit8, 1);
  EXPECT_STREQ(r.Variante, "VAR A");
  EXPECT_STREQ(r.VarianteFacciata, "FAC A");
  EXPECT_EQ(r.PsiMontantiProfili, 38.25);
  EXPECT_EQ(r.PsiTraversiProfili, 39.25);
  EXPECT_EQ(r.VitiDeltaTermica, 40.25);
  EXPECT_EQ(r.AreaMontanti, 41.25);
  EXPECT_EQ(r.AreaTraversi, 42.25);
  EXPECT_EQ(r.PerimetroMontantiVetri, 43.25);
  EXPECT_EQ(r.PerimetroTraversiVetri, 44.25);
  EXPECT_EQ(r.PerimetroMontantiProfili, 45.25);
  EXPECT_EQ(r.PerimetroTraversiProfili, 46.25);
  EXPECT_EQ(r.TrasmTermicaMontantiMedia, 47.25);
  EXPECT_EQ(r.TrasmTermicaTraversiMedia, 48.25);
  EXPECT_EQ(r.PsiMontantiVetriMedia, 49.25);
  EXPECT_EQ(r.PsiTraversiVetriMedia, 50.25);
  EXPECT_STREQ(r.TipoFacciata, "MONTANTI");
  // These equal the first case of the shutter table, with U 2.0, R 0.2 and two periods of 43200.
  EXPECT_EQ(r.DeltaResistenzaSchermo, 0.22000000000000003);
  EXPECT_EQ(r.TrasmTermicaSchermoChiuso, 1.3888888888888888);
  EXPECT_EQ(r.TrasmTermicaGiornoNotte, 1.6944444444444444);
}

using DbThermalItems = DbTest;

TEST_F(DbThermalItems, ReadsTheSeededItemsFieldByField) {
  Guarded<TermoTrasmItemRecord> item;
  Guarded<char[DAL_TT_LABEL]> label;
  std::strcpy(label.value, "A");
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB1", label.value, item.get()), 1) << env->LastBox();
  // The reader writes the found label over the pattern; here the two are the same text.
  EXPECT_STREQ(label.value, "A");
  ExpectSeededA(item.value);
  // A label without a wildcard matches one item, so the walk ends at once.
  EXPECT_EQ(dalGetTermoTrasmItem_next(label.value, item.get(), 0), 0);

  // Every item of a design, in label order; the stored flag value gives its bits 0, 4 and 8.
  std::strcpy(label.value, "%");
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB1", label.value, item.get()), 1);
  // The flag value is read by bits: 15 has bits 0 to 3 set and gives only b0, 16 gives only b4,
  // and -1 has all bits set and gives the three of them.
  struct Expect {
    const char* label;
    uint8_t b0, b4, b8;
    // B has the inputs of the second table case. C keeps its delta but gets no closed value, and D
    // has no resistance, so both are 0.
    double delta, closed;
  } rows[] = {{"A", 1, 1, 1, 0.22000000000000003, 1.3888888888888888},
              {"B", 1, 0, 0, 0.275, 1.0108303249097472},  // 15
              {"C", 1, 1, 1, 0.22000000000000003, 0.0},   // -1; periods short of a day
              {"D", 0, 1, 0, 0.0, 0.0}};                  // 16; no U nor R
  // _first already delivered row A, so the step forward is taken from the second pass on.
  for (size_t n = 0; n < std::size(rows); ++n) {
    if (n > 0) {
      ASSERT_EQ(dalGetTermoTrasmItem_next(label.value, item.get(), 0), 1) << rows[n].label;
    }
    EXPECT_STREQ(label.value, rows[n].label);
    EXPECT_EQ(item->SchermaturaApertaBit0, rows[n].b0) << rows[n].label;
    EXPECT_EQ(item->SchermaturaApertaBit4, rows[n].b4) << rows[n].label;
    EXPECT_EQ(item->SchermaturaApertaBit8, rows[n].b8) << rows[n].label;
    EXPECT_EQ(item->DeltaResistenzaSchermo, rows[n].delta) << rows[n].label;
    EXPECT_EQ(item->TrasmTermicaSchermoChiuso, rows[n].closed) << rows[n].label;
  }
  EXPECT_STREQ(item->Variante, "");
  EXPECT_EQ(dalGetTermoTrasmItem_next(label.value, item.get(), 0), 0);

  // A row of NULLs: empty texts, zeros, no flags, no computed values.
  std::memset(item.get(), 0x7F, sizeof item.value);
  std::strcpy(label.value, "NULLS");
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB2", label.value, item.get()), 1);
  EXPECT_EQ(item->TrasmittanzaTermica, 0.0);
  EXPECT_EQ(item->NumeroVetri, 0);
  // Joined with OR, the three flags are checked at once: one set bit is enough to fail.
  EXPECT_EQ(item->SchermaturaApertaBit0 | item->SchermaturaApertaBit4 | item->SchermaturaApertaBit8, 0);
  EXPECT_STREQ(item->Variante, "");
  EXPECT_STREQ(item->VarianteFacciata, "");
  EXPECT_STREQ(item->TipoFacciata, "");
  EXPECT_EQ(item->DeltaResistenzaSchermo, 0.0);
  EXPECT_EQ(item->TrasmTermicaGiornoNotte, 0.0);
  EXPECT_TRUE(item.Intact());
  EXPECT_TRUE(label.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

// Steps through the items with outputs left out, then ends a walk early. A step moves the row on
// no matter which outputs are given.
TEST_F(DbThermalItems, IterationStopsAndOptionalOutputs) {
  TermoTrasmItemRecord item{};
  char label[DAL_TT_LABEL] = "%";
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB1", label, &item), 1);
  // Both outputs null: the row moves on.
  EXPECT_EQ(dalGetTermoTrasmItem_next(nullptr, nullptr, 0), 1);
  ASSERT_EQ(dalGetTermoTrasmItem_next(label, nullptr, 0), 1);
  // The step without outputs passed over B, so this one lands on C.
  EXPECT_STREQ(label, "C");
  EXPECT_STREQ(item.Variante, "VAR A");  // the record was left alone
  ASSERT_EQ(dalGetTermoTrasmItem_next(nullptr, &item, 0), 1);
  EXPECT_EQ(item.SchermaturaApertaBit4, 1);
  // The record now holds D, whose flag value 16 sets only bit 4, while the label still says C
  // because it was not passed.
  EXPECT_EQ(item.SchermaturaApertaBit0, 0);
  EXPECT_STREQ(label, "C");
  // Stopped: the slot is empty, and a further step is the invalid-pointer error.
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB1", label, &item), 1);
  // The walk is ended by the last argument, which is a normal end and raises no box.
  EXPECT_EQ(dalGetTermoTrasmItem_next(label, &item, 1), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  EXPECT_EQ(dalGetTermoTrasmItem_next(label, &item, 0), -1);
  ASSERT_EQ(env->BoxCount(), 1u);
  // The box names the function that was called, so the text has to change along with a renamed
  // function.
  EXPECT_NE(env->LastBox().find("dalGetTermoTrasmItem_next"), std::string::npos) << env->LastBox();
  // Null arguments of the first reader: -1, no box, nothing run.
  EXPECT_EQ(dalGetTermoTrasmItem_first("JOB1", label, nullptr), -1);
  EXPECT_EQ(dalGetTermoTrasmItem_first(nullptr, label, &item), -1);
  EXPECT_EQ(dalGetTermoTrasmItem_first("JOB1", nullptr, &item), -1);
  std::strcpy(label, "NONE");
  EXPECT_EQ(dalGetTermoTrasmItem_first("JOB1", label, &item), 0);
  // Still the one box from the step after the stop: neither null arguments nor a label without a
  // row add another.
  EXPECT_EQ(env->BoxCount(), 1u);
}

TEST_F(DbThermalItems, WritersStoreWhatTheReaderReturns) {
  TermoTrasmItemRecord a{};
  char label[DAL_TT_LABEL] = "A";
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB1", label, &a), 1);
  // A copy under a new design and label reads back the same, flags included.
  ASSERT_EQ(dalNewTermoTrasmItem("JOB3", "COPY", &a), 1) << env->LastBox();
  TermoTrasmItemRecord back{};
  std::strcpy(label, "COPY");
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB3", label, &back), 1);
  // The whole record is compared, derived values included, as the reader works those out again
  // from the copied inputs.
  EXPECT_EQ(std::memcmp(&a, &back, sizeof a), 0);
  ExpectSeededA(back);

  // Update: every value goes in, and the flag value is put together from the three bits.
  struct FlagCase {
    // Bits 0, 4 and 8 weigh 1, 16 and 256, so three set flags make 273. Any nonzero byte counts as
    // set: 7, 9 and 200 give 273 too, and must not be shifted in with their own value.
    uint8_t b0, b4, b8;
    int stored;
  } flags[] = {{1, 1, 1, 273}, {0, 1, 0, 16}, {1, 0, 0, 1}, {0, 0, 1, 256}, {0, 0, 0, 0}, {7, 9, 200, 273}};
  for (const FlagCase& f : flags) {
    // Starts from the record of item A on each pass. The stored flag value must be replaced and
    // not merged: after 273 the second case expects 16.
    TermoTrasmItemRecord u = a;
    // (The SQLite driver carries reals with 15 significant digits.)
    u.AreaVetri = 1234.56789012345;
    u.NumeroVetri = -7;
    std::strcpy(u.TipoFacciata, "NEW");
    u.SchermaturaApertaBit0 = f.b0;
    u.SchermaturaApertaBit4 = f.b4;
    u.SchermaturaApertaBit8 = f.b8;
    ASSERT_EQ(dalUpdTermoTrasmItem("JOB3", "COPY", &u), 1);
    // COPY is the only item of JOB3, so the owner is enough to pick its row.
    EXPECT_EQ(Scalar("SELECT FlagSchermaturaAperta FROM TermoTrasmItems WHERE OwnerKey = 'JOB3'"), f.stored);
    ASSERT_EQ(dalGetTermoTrasmItem_first("JOB3", label, &back), 1);
    EXPECT_EQ(back.AreaVetri, 1234.56789012345);
    EXPECT_EQ(back.NumeroVetri, -7);
    EXPECT_STREQ(back.TipoFacciata, "NEW");
  }
  // Rename and delete change exactly the named row.
  const long long before = Scalar("SELECT COUNT(*) FROM TermoTrasmItems");
  EXPECT_EQ(dalRenTermoTrasmItem("JOB3", "COPY", "RENAMED"), 1);
  // The old label is gone after the rename, so a second try matches nothing.
  EXPECT_EQ(dalRenTermoTrasmItem("JOB3", "COPY", "AGAIN"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TermoTrasmItems WHERE OwnerKey = 'JOB3' AND Label = 'RENAMED'"), 1);
  EXPECT_EQ(dalDelTermoTrasmItem("JOB3", "NONE"), 0);
  // The label exists under JOB3 only. Together with the line above this shows that a delete needs
  // both parts of the key to match.
  EXPECT_EQ(dalDelTermoTrasmItem("JOB1", "RENAMED"), 0);
  EXPECT_EQ(dalDelTermoTrasmItem("JOB3", "RENAMED"), 1);
  // The count was taken with the copy present, so one row less is the state before the copy was
  // made.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TermoTrasmItems"), before - 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TermoTrasmItems WHERE OwnerKey = 'JOB1'"), 4);
  // The same key twice is refused by the table's key.
  EXPECT_EQ(dalNewTermoTrasmItem("JOB1", "A", &a), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  // Null arguments: 0, no box.
  EXPECT_EQ(dalNewTermoTrasmItem("JOB1", "Z", nullptr), 0);
  EXPECT_EQ(dalUpdTermoTrasmItem(nullptr, "A", &a), 0);
  EXPECT_EQ(dalRenTermoTrasmItem("JOB1", "A", nullptr), 0);
  EXPECT_EQ(dalDelTermoTrasmItem("JOB1", nullptr), 0);
  EXPECT_EQ(env->BoxCount(), 1u);
}

// Stores difficult texts as key and as content and takes them through insert, read, rename, update
// and delete, then tries texts that fill or exceed their fields.
TEST_F(DbThermalItems, HostileTextsAreStoredExactlyAndLongOnesCut) {
  const long long rows = Scalar("SELECT COUNT(*) FROM TermoTrasmItems");
  int stored = 0;
  for (const char* text : kHostileTexts) {
    SCOPED_TRACE(text);
    TermoTrasmItemRecord item{};
    item.TrasmittanzaTermica = 1.5;
    // snprintf cuts the text to the field and terminates it, so the comparisons below use the
    // record's fields and not the original text.
    std::snprintf(item.Variante, sizeof item.Variante, "%s", text);
    std::snprintf(item.VarianteFacciata, sizeof item.VarianteFacciata, "%s", text);
    std::snprintf(item.TipoFacciata, sizeof item.TipoFacciata, "%s", text);
    // The text serves as design and as label, so it passes through both key columns as well as the
    // three content columns.
    ASSERT_EQ(dalNewTermoTrasmItem(text, text, &item), 1) << env->LastBox();
    ++stored;
    Guarded<TermoTrasmItemRecord> back;
    Guarded<char[DAL_TT_LABEL]> label;
    std::strcpy(label.value, text);
    ASSERT_EQ(dalGetTermoTrasmItem_first(text, label.value, back.get()), 1);
    EXPECT_STREQ(label.value, text);
    EXPECT_STREQ(back->Variante, item.Variante);
    EXPECT_STREQ(back->VarianteFacciata, item.VarianteFacciata);
    EXPECT_STREQ(back->TipoFacciata, item.TipoFacciata);
    // A second row here would mean that the text had matched items other than its own.
    EXPECT_EQ(dalGetTermoTrasmItem_next(label.value, back.get(), 0), 0);
    EXPECT_TRUE(back.Intact());
    EXPECT_TRUE(label.Intact());
    // The rename carries the text in the old and the new label; the delete loop below has to build
    // the same name.
    std::string renamed = std::string(text) + "2";
    EXPECT_EQ(dalRenTermoTrasmItem(text, text, renamed.c_str()), 1);
    EXPECT_EQ(dalUpdTermoTrasmItem(text, renamed.c_str(), &item), 1);
  }
  // Renaming and updating must not add or lose rows, so the total has grown by exactly one for
  // each text.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TermoTrasmItems"), rows + stored);
  for (const char* text : kHostileTexts) EXPECT_EQ(dalDelTermoTrasmItem(text, (std::string(text) + "2").c_str()), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TermoTrasmItems"), rows);

  // Texts filled to their fields' width, with no terminator, and a label longer than its column.
  TermoTrasmItemRecord full;
  std::memset(&full, 0, sizeof full);
  // Without a terminator the only end of this text is the field's width; a writer that looked for
  // a zero byte would run into the following memory.
  std::memset(full.TipoFacciata, 'T', sizeof full.TipoFacciata);
  std::memset(full.Variante, 'V', sizeof full.Variante);
  std::memset(full.VarianteFacciata, 'F', sizeof full.VarianteFacciata);
  const std::string longLabel(200, 'L');
  ASSERT_EQ(dalNewTermoTrasmItem("JOB9", longLabel.c_str(), &full), 1) << env->LastBox();
  Guarded<TermoTrasmItemRecord> back;
  Guarded<char[DAL_TT_LABEL]> label;
  // The stored label was cut, so the item is looked up with a wildcard; it is the first one found
  // under JOB9.
  std::strcpy(label.value, "%");
  ASSERT_EQ(dalGetTermoTrasmItem_first("JOB9", label.value, back.get()), 1);
  // One byte of the buffer is kept for the terminator, so 200 characters come back as DAL_TT_LABEL
  // - 1.
  EXPECT_EQ(std::string(label.value), std::string(DAL_TT_LABEL - 1, 'L'));
  // Building a std::string needs a terminated text, so these lines check the reader's terminator
  // as well as the lengths 15 and 40.
  EXPECT_EQ(std::string(back->TipoFacciata), std::string(15, 'T'));
  EXPECT_EQ(std::string(back->Variante), std::string(40, 'V'));
  EXPECT_EQ(std::string(back->VarianteFacciata), std::string(40, 'F'));
  EXPECT_TRUE(back.Intact());
  EXPECT_TRUE(label.Intact());
}

}  // namespace
}  // namespace qvpdal::test
