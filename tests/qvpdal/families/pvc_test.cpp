// PVC corrections on the sample rows of samples/dal/families/pvc.sql.
#include <gtest/gtest.h>

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/families/pvc.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbPvc = DbTest;

// Checks the correction tables through their public functions, both by return value and by direct
// SQL through Scalar. A result of 1 means a row was read or changed, 0 that nothing matched, and
// -1 that the call failed. Readers come in pairs: the _first call opens a walk, and _next moves it
// on until it returns 0, after which there is no walk to step. Rows written by a test are read
// back by key or counted, so a wrong stored value fails even when the call itself reports success.
// The last steps of the second test take the query files away, so nothing that needs a query can
// follow them.
TEST_F(DbPvc, GlazingBeadCorrections) {
  EXPECT_EQ(dalCountCorrFermavetriPVC(), 2);
  // The outputs start at -1 so that one the reader leaves unwritten cannot pass for an expected
  // value.
  int32_t key = -1, direction = -1, treatment = -1;
  double minLen = -1, maxLen = -1, correction = -1;
  ASSERT_EQ(dalGetCorrFermavetriPVC_first(&key, &minLen, &maxLen, &direction, &treatment, &correction), 1);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(maxLen, 500.0);
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(treatment, 2);
  EXPECT_EQ(correction, -1.5);
  // A null output is skipped; NULL columns read as 0.
  key = -7;
  ASSERT_EQ(dalGetCorrFermavetriPVC_next(nullptr, &minLen, &maxLen, &direction, &treatment, &correction, 0), 1);
  // The reader got the address of key in the _first call; -7 still being there shows it does not
  // write through that remembered pointer.
  EXPECT_EQ(key, -7);
  EXPECT_EQ(minLen, 500.0);
  EXPECT_EQ(correction, 0.0);
  EXPECT_EQ(dalGetCorrFermavetriPVC_next(&key, &minLen, &maxLen, &direction, &treatment, &correction, 0), 0);
  // The 0 above closed the walk, so this step has nothing to move on from: it fails and raises the
  // one box counted next.
  EXPECT_EQ(dalGetCorrFermavetriPVC_next(&key, &minLen, &maxLen, &direction, &treatment, &correction, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);

  // Written rows read back by key; exactly the named row changes.
  ASSERT_EQ(dalNewCorrFermavetriPVC(10, 20, 3, 4, 0.125), 1);
  // The insert reports only success, so the new key is taken as the highest one in the table.
  const int32_t fresh = static_cast<int32_t>(Scalar("SELECT MAX(PkId) FROM PVCCorrezioniFermavetri"));
  ASSERT_EQ(dalGetCorrFermavetriPVCbyPkId(fresh, &minLen, &maxLen, &direction, &treatment, &correction), 1);
  EXPECT_EQ(minLen, 10.0);
  // 0.125 has an exact binary form, so plain equality holds after the trip through the database.
  EXPECT_EQ(correction, 0.125);
  EXPECT_EQ(dalUpdCorrFermavetriPVC(fresh, 11, 21, 5, 6, 0.25), 1);
  ASSERT_EQ(dalGetCorrFermavetriPVCbyPkId(fresh, &minLen, &maxLen, &direction, &treatment, &correction), 1);
  EXPECT_EQ(treatment, 6);
  EXPECT_EQ(dalGetCorrFermavetriPVCbyPkId(999, &minLen, &maxLen, &direction, &treatment, &correction), 0);
  EXPECT_EQ(dalDelCorrFermavetriPVC(fresh), 1);
  // Deleting a key that is gone is 0, not an error, and the final count shows the two sample rows
  // untouched.
  EXPECT_EQ(dalDelCorrFermavetriPVC(fresh), 0);
  EXPECT_EQ(dalCountCorrFermavetriPVC(), 2);
}

TEST_F(DbPvc, WeldingStepAndTreatments) {
  // The welding correction is kept at two decimals.
  EXPECT_EQ(dalInsCorrPVC(0.333), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PVCCorrezioneSaldatura WHERE Correzione = 0.33"), 1);
  EXPECT_EQ(dalUpdCorrPVC(2.5), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PVCCorrezioneSaldatura WHERE Correzione = 2.5"), 1);
  double step = -1;
  ASSERT_EQ(dalGetProfStepCorrezioni("A'B", "C1", &step), 1);
  EXPECT_EQ(step, 2.5);
  // The quotes belong to the text being compared. Spliced into the statement, the OR part would be
  // true for any row and the result would be 1.
  EXPECT_EQ(dalGetProfStepCorrezioni("A' OR '1'='1", "C1", &step), 0);
  // The output is a single byte. Its neighbours hold 0xA5, so a write of four bytes instead of one
  // would show in guard[2].
  uint8_t guard[3] = {0xA5, 0xA5, 0xA5};
  ASSERT_EQ(dalGetTrattPellicolatoPVC("FILM", &guard[1]), 1);
  EXPECT_EQ(guard[1], 1);
  ASSERT_EQ(dalGetTrattPellicolatoPVC("RAW", &guard[1]), 1);
  EXPECT_EQ(guard[1], 0);
  EXPECT_EQ(guard[0], 0xA5);
  EXPECT_EQ(guard[2], 0xA5);
  EXPECT_EQ(dalGetTrattPellicolatoPVC(nullptr, &guard[1]), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
  // A missing query: the writers report nothing done as a failure, not as 0 rows.
  SetSqlFolder((env->root / "nowhere").string() + "/");
  // Both caches have to go: the insert already ran in this test, and a kept copy of its query
  // would still work without the folder.
  ClearCompiledQueries();
  ClearQueryFileCache();
  EXPECT_EQ(dalInsCorrPVC(1), -1);
  EXPECT_EQ(dalDelCorrFermavetriPVC(1), -1);
  EXPECT_EQ(dalCountCorrFermavetriPVC(), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
