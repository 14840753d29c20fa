// Thermal item sections and the lookups of Uf formulas, mullions and transoms, on the sample rows
// of samples/dal/families/thermal.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/thermal.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbThermalSections = DbTest;

// Reads and writes item sections and looks up formulas for frames, mullions and transoms. The
// section test copies a stored record, changes it, writes it under a new key and compares what
// comes back byte by byte. The lookup tests show how the arguments select rows, including a
// position rounded to one decimal, and which arguments are turned down with -1 before a query
// runs. The mullion and transom reader differs from the others: its result also says whether the
// row has a formula, and the caller passes that result into the next step.
TEST_F(DbThermalSections, SectionsReadCountAndWrite) {
  Guarded<TermoTrasmItemSectionRecord> s;
  ASSERT_EQ(dalGetTermoTrasmItemSection_first("JOB1", "A", s.get()), 1) << env->LastBox();
  // The ten series and code columns are read into arrays, so index 0 holds S1 and C'1 and index 9
  // holds S10 and C'10.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(std::string(s->Serie[i]), "S" + std::to_string(i + 1));
    EXPECT_EQ(std::string(s->Codice[i]), "C'" + std::to_string(i + 1));
  }
  EXPECT_EQ(s->TrasmittanzaTermica, 1.75);
  // The stored -1 is handed over as it is and not folded into 1.
  EXPECT_EQ(s->BStandardSerie, -1);
  EXPECT_EQ(s->BinarioScorrevole, 1);
  EXPECT_EQ(s->m_Formula, 0.5);
  EXPECT_EQ(s->q_Formula, 0.25);
  ASSERT_EQ(dalGetTermoTrasmItemSection_next(s.get(), 0), 1);
  // This field held S10 from the row before, so an empty column has to clear it and not be
  // skipped.
  EXPECT_STREQ(s->Serie[9], "");
  EXPECT_EQ(s->m_Formula, 0.0);
  EXPECT_EQ(dalGetTermoTrasmItemSection_next(s.get(), 0), 0);
  int32_t count = -3;
  ASSERT_EQ(dalGetTermoTrasmItemSectionsNumber("JOB1", "A", &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dalGetTermoTrasmItemSectionsNumber("JOB1", nullptr, &count), -1);

  // A section stored reads back the same; texts filled to their width stay in them.
  ASSERT_EQ(dalGetTermoTrasmItemSection_first("JOB1", "A", s.get()), 1);
  // A copy by value, because s is read into again below and could not serve as the expected
  // record.
  TermoTrasmItemSectionRecord in = s.value;
  // Leaves no terminator in the field, so the writer must stop at the field's width and not run on
  // into the next text.
  std::memset(in.Serie[3], 'x', sizeof in.Serie[3]);
  // If this text were spliced into the SQL, it would close the string and drop FormuleUf; the
  // count of 2 below shows the table is still there.
  std::strcpy(in.Codice[9], "O'; DROP TABLE FormuleUf; --");
  ASSERT_EQ(dalNewTermoTrasmItemSection("JOB9", "NEW", &in), 1) << env->LastBox();
  ASSERT_EQ(dalGetTermoTrasmItemSection_first("JOB9", "NEW", s.get()), 1);
  // The reader ends the text at index 30, keeping 30 characters. The expected record needs the
  // same terminator before the byte comparison.
  in.Serie[3][30] = '\0';
  EXPECT_EQ(std::memcmp(&in, s.get(), sizeof in), 0);
  EXPECT_EQ(dalDelTermoTrasmItemSections("JOB9", "NEW"), 1);
  EXPECT_EQ(dalDelTermoTrasmItemSections("JOB9", "NEW"), 0);
  // A writer given no record returns 0, while the readers answer a null argument with -1.
  EXPECT_EQ(dalNewTermoTrasmItemSection("JOB9", "NEW", nullptr), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FormuleUf"), 2);
  EXPECT_TRUE(s.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbThermalSections, UfFormulaMatchesTheProfileBothWays) {
  Guarded<char[DAL_TT_VARIANT]> variant;
  double m = -1, q = -1;
  // The profile as written at 0.06 (one decimal: 0.1), then the one mounted the other way at 68.04.
  ASSERT_EQ(dalGetFormulaUf_first("PVC", "S70", 1, "AB'C", 2, 3, 7, 0.06, variant.value, &m, &q), 1) << env->LastBox();
  EXPECT_STREQ(variant.value, "V1");
  EXPECT_EQ(m, 1.5);
  EXPECT_EQ(q, 0.25);
  // The selection is passed as nulls and zeros here: the walk goes on with the criteria given to
  // _first.
  EXPECT_EQ(dalGetFormulaUf_next(nullptr, nullptr, 0, nullptr, 0, 0, 0, 0, variant.value, &m, &q, 0), 0);
  ASSERT_EQ(dalGetFormulaUf_first("PVC", "S70", 1, "AB'C", 2, 3, 1, 68.04, variant.value, &m, &q), 1);
  EXPECT_STREQ(variant.value, "V2");
  EXPECT_EQ(m, 0.0);
  // The first search again with 0 in place of 7. That argument takes part in choosing the row, and
  // both 7 and 1 bring one.
  EXPECT_EQ(dalGetFormulaUf_first("PVC", "S70", 1, "AB'C", 2, 3, 0, 0.06, variant.value, &m, &q), 0);
  // Refused before anything runs.
  struct Refused {
    // Each case changes one number of the accepted set 1, 2, 3: frame type 3, then sash type -1,
    // then 4 sashes.
    int32_t tipoTelaio, tipoAnta, numeroAnte;
  } refused[] = {{3, 2, 3}, {1, -1, 3}, {1, 2, 4}};
  for (const Refused& r : refused)
    EXPECT_EQ(dalGetFormulaUf_first("PVC", "S70", r.tipoTelaio, "AB'C", r.tipoAnta, r.numeroAnte, 1, 0.1,
                                    variant.value, &m, &q),
              -1);
  EXPECT_EQ(dalGetFormulaUf_first("PVC", nullptr, 1, "AB'C", 2, 3, 1, 0.1, variant.value, &m, &q), -1);
  EXPECT_TRUE(variant.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

// A result of 2 is a row with a formula, 1 a row without one, and 0 the end of the list. Callers
// that test for 1 alone would drop the rows with a formula.
TEST_F(DbThermalSections, MullionsAndTransomsTellWhetherAFormulaIsThere) {
  Guarded<char[DAL_TT_VARIANT]> variant;
  double m, q, u;
  // Form 2 at 40: VM1 (m 1.2), VM2 (no formula), VM3 (q 0.5).
  int32_t r = dalGetTermoTrasmMontantiTraversi_first("SM", 1, 2, 40.0, variant.value, &m, &q, &u);
  EXPECT_EQ(r, 2) << env->LastBox();
  EXPECT_STREQ(variant.value, "VM1");
  EXPECT_EQ(u, 1.8);
  // The previous result goes back in as the first argument, since both 1 and 2 mean that the walk
  // is still open.
  r = dalGetTermoTrasmMontantiTraversi_next(r, variant.value, &m, &q, &u, 0);
  EXPECT_EQ(r, 1);
  EXPECT_STREQ(variant.value, "VM2");
  r = dalGetTermoTrasmMontantiTraversi_next(r, variant.value, &m, &q, &u, 0);
  EXPECT_EQ(r, 2);
  // VM3 has only q, and one coefficient is enough for the result 2.
  EXPECT_EQ(q, 0.5);
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversi_next(r, variant.value, &m, &q, &u, 0), 0);
  // Form 0 at 60: only VM2; a previous result that is not a row ends the walk.
  ASSERT_EQ(dalGetTermoTrasmMontantiTraversi_first("SM", 1, 0, 60.0, variant.value, &m, &q, &u), 1);
  // Passing 0 closes the walk without an error, so the next call, which claims a row, finds none
  // open and raises the box.
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversi_next(0, variant.value, &m, &q, &u, 0), 0);
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversi_next(1, variant.value, &m, &q, &u, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversi_first("SM", 1, 2, 40.0, nullptr, &m, &q, &u), -1);
  // By series and code.
  ASSERT_EQ(dalGetTermoTrasmMontantiTraversiBySerieCode_first("SM", "CM", 1, -2, variant.value, &u), 1);
  EXPECT_STREQ(variant.value, "VM3");
  EXPECT_EQ(u, 2.1);
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversiBySerieCode_next(variant.value, &u, 0), 0);
  EXPECT_EQ(dalGetTermoTrasmMontantiTraversiBySerieCode_first("SM' OR '1'='1", "CM", 1, 2, variant.value, &u), 0);
  EXPECT_TRUE(variant.Intact());
}

}  // namespace
}  // namespace qvpdal::test
