// Values of profiles and series on the sample rows of S1/P1, S1 and SF.
#include "libs/qvpdal/families/profile_values.h"

#include <map>

#include "libs/qvpdal/families/catalogue.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbProfileValues = DbTest;

TEST_F(DbProfileValues, CorrectionsOfSeries) {
  float c = -1;
  EXPECT_EQ(dalGetCorrRiporto("S1", &c), 1);
  EXPECT_FLOAT_EQ(c, 1.5f);
  EXPECT_EQ(dalGetCorrSottozoccolo("S1", &c), 1);
  EXPECT_FLOAT_EQ(c, -2.25f);
  EXPECT_EQ(dalGetCorrRiporto("SF", &c), 1);
  EXPECT_FLOAT_EQ(c, 0.0f);  // NULL
  // An unknown series returns 0 and leaves the 9 in place, whereas a NULL correction above
  // returned 1 and wrote 0.
  c = 9;
  EXPECT_EQ(dalGetCorrRiporto("NONE", &c), 0);
  EXPECT_FLOAT_EQ(c, 9.0f);
  EXPECT_EQ(dalSetCorrRiporto("SF", 0.125f), 1);
  // Setting a value only updates: an unknown series gives 0.
  EXPECT_EQ(dalSetCorrSottozoccolo("NONE", 1.0f), 0);
  // Collected by name, so the checks do not depend on the order of the rows. A series that is
  // missing makes at() throw and fails the test.
  std::map<std::string, float> riporto, sottozoccolo;
  GuardedText<31> s;
  for (int32_t r = dalGetCorrRiporto_first(s.get(), &c); r == 1; r = dalGetCorrRiporto_next(s.get(), &c, 0))
    riporto[s.str()] = c;
  for (int32_t r = dalGetCorrSottozoccolo_first(s.get(), &c); r == 1; r = dalGetCorrSottozoccolo_next(s.get(), &c, 0))
    sottozoccolo[s.str()] = c;
  // SF was NULL until the update above. Its other correction still reads 4, so the update changed
  // one column only.
  EXPECT_FLOAT_EQ(riporto.at("SF"), 0.125f);
  EXPECT_FLOAT_EQ(riporto.at("S1"), 1.5f);
  EXPECT_FLOAT_EQ(sottozoccolo.at("SF"), 4.0f);
  // PAN1 is a series too but does not appear in this listing.
  EXPECT_EQ(riporto.count("PAN1"), 0u);
  EXPECT_TRUE(s.Intact());
}

TEST_F(DbProfileValues, ColourTreatmentAndExposure) {
  GuardedText<101> colDes, trattDes;
  GuardedText<31> codCol, treated;
  int32_t inherit = 0;
  ASSERT_EQ(dalGetEreditaColoreProfilo("S1", "P1", colDes.get(), codCol.get(), trattDes.get(), &inherit), 1);
  // Passed on as stored: true is -1 here, not 1.
  EXPECT_EQ(inherit, -1);
  EXPECT_EQ(colDes.str(), "Bianco");
  EXPECT_EQ(codCol.str(), "RAL9010");
  EXPECT_EQ(trattDes.str(), "Verniciato");
  EXPECT_EQ(dalGetEreditaColoreProfilo(nullptr, "P1", colDes.get(), codCol.get(), trattDes.get(), &inherit), -1);
  EXPECT_EQ(dalGetProfCodiceTratt("S1", "P1", "ANOD", treated.get()), 1);
  EXPECT_EQ(treated.str(), "P1-AN");
  EXPECT_EQ(dalGetProfCodiceTratt("S1", "P1", "NONE", treated.get()), 0);
  EXPECT_TRUE(colDes.Intact() && codCol.Intact() && trattDes.Intact() && treated.Intact());

  // The parameters go to the query as first, third, second: (1, 2, 3) finds the rows stored so.
  float sea = 0, alt = 0;
  GuardedText<11> cat;
  std::vector<std::string> found;
  for (int32_t r = dalGetCatEsp_first(1, 2, 3, &sea, &alt, cat.get()); r == 1;
       r = dalGetCatEsp_next(&sea, &alt, cat.get(), 0))
    found.push_back(cat.str() + ":" + std::to_string(sea) + ":" + std::to_string(alt));
  // std::to_string writes six decimals, so 30.5 becomes "30.500000". The values used have an exact
  // float form; others could show stray digits.
  EXPECT_EQ(found, (std::vector<std::string>{"II:10.000000:500.000000", "III:30.500000:0.000000"}));
  // With the last two numbers exchanged another row is found, IV instead of II and III, so the
  // order of the arguments matters.
  ASSERT_EQ(dalGetCatEsp_first(1, 3, 2, &sea, &alt, cat.get()), 1);
  EXPECT_EQ(cat.str(), "IV");
  EXPECT_EQ(dalGetCatEsp_next(&sea, &alt, cat.get(), 1), 0);
  EXPECT_TRUE(cat.Intact());
}

TEST_F(DbProfileValues, BarLengthsFollowTheList) {
  // Counts anew at each call, so the same lambda serves before and after the deletion.
  auto stored = [&] {
    return Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Serie = 'S1' AND Codice = 'P1'");
  };
  // Before the update P1 already has 6500 with the text "sei e mezzo". The list keeps that length,
  // adds 7000 and leaves out 6000, so it covers a kept, a new and a dropped length at once.
  const float list[] = {6500, 7000};
  const char* texts[] = {"altro", "sette"};
  // The result is 1 for success, not the number of lengths: two are passed here, and the empty
  // list at the end gives 1 as well.
  EXPECT_EQ(dalUpd_pbl("S1", "P1", list, texts, 2), 1);
  EXPECT_EQ(stored(), 2);
  // A length that is not in the list is gone: the call brings the table in line with the list and
  // does not merely add to it.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Lung = 6000"), 0);
  // The length that stays keeps its text; the new one has the list's.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Lung = 6500 AND Descr = 'sei e mezzo'"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Lung = 7000 AND Descr = 'sette'"), 1);
  // A length given twice is stored once.
  const float twice[] = {1234.5f, 1234.5f};
  EXPECT_EQ(dalUpd_pbl("S1", "P2", twice, texts, 2), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Serie = 'S1' AND Codice = 'P2'"), 1);
  // Of 6500 and 7000 only 6500 is left after this. The insert of 5000.25 makes it two again, which
  // is the 2 that dalDel_pbl returns as its number of deleted rows.
  EXPECT_EQ(dalDel_pbl_lung("S1", "P1", 7000), 1);
  EXPECT_EQ(dalIns_pbl("S1", "P1", 5000.25f, "cinque"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreProfili WHERE Lung = 5000.25"), 1);
  EXPECT_EQ(dalDel_pbl("S1", "P1"), 2);
  EXPECT_EQ(stored(), 0);
  // A count of 0 is valid input, even for a profile that has no lengths left.
  EXPECT_EQ(dalUpd_pbl("S1", "P1", list, texts, 0), 1);
}

TEST_F(DbProfileValues, OptimisationAndTimes) {
  // Filled with -1 so that a value left unwritten would not pass for a stored one.
  double v[4] = {-1, -1, -1, -1};
  ASSERT_EQ(dalGetParametriOttimizzazioneProfili("S1", "P1", &v[0], &v[1], &v[2], &v[3]), 1);
  EXPECT_DOUBLE_EQ(v[0], 10.5);
  EXPECT_DOUBLE_EQ(v[3], 21.5);
  EXPECT_EQ(dalUpd_par_ottim_prof_code("S1", "P1", 1, 2, 3, 4), 1);
  ASSERT_EQ(dalGetParametriOttimizzazioneProfili("S1", "P1", &v[0], &v[1], &v[2], &v[3]), 1);
  // Four different numbers, compared in order, show that writing and reading assign the columns
  // alike.
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(dalGetParametriOttimizzazioneProfili("S1", "NONE", &v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(dalGetParametriOttimizzazioneProfili("S1", nullptr, &v[0], &v[1], &v[2], &v[3]), -1);
  EXPECT_EQ(dalGetParametriOttimizzazioneTrattamento("ANOD", &v[0], &v[1]), 1);
  EXPECT_DOUBLE_EQ(v[0], 5.5);
  EXPECT_DOUBLE_EQ(v[1], 0.0);
  EXPECT_EQ(dalGetParametriOttimizzazioneTrattamento(nullptr, &v[0], &v[1]), -1);
  EXPECT_EQ(dalGetProfTempoAssemblaggio("S1", "P1", &v[0]), 1);
  EXPECT_DOUBLE_EQ(v[0], 3.75);
  // Takes no key: the cutting time is one value, not one per profile.
  EXPECT_EQ(dalGetTempoTaglioProfili(&v[0]), 1);
  EXPECT_DOUBLE_EQ(v[0], 0.75);
}

TEST_F(DbProfileValues, AnglesFormsAndUses) {
  float prev = 0, next = 0;
  ASSERT_EQ(dalGetProfAngles("S1", "P1", &prev, &next), 1);
  EXPECT_FLOAT_EQ(prev, 45.5f);
  EXPECT_FLOAT_EQ(next, 90.0f);
  // Both angles have an exact binary form, so they survive storing and reading unchanged.
  EXPECT_EQ(dalSetProfAngles("S1", "P2", 30.25f, 60.5f), 1);
  ASSERT_EQ(dalGetProfAngles("S1", "P2", &prev, &next), 1);
  EXPECT_FLOAT_EQ(prev, 30.25f);
  EXPECT_FLOAT_EQ(next, 60.5f);

  GuardedText<12> form;
  int32_t u[10];
// Ten output pointers in the order of the uses, shared by the calls that read them; undefined
// again once the last of these is done.
#define USES &u[0], &u[1], &u[2], &u[3], &u[4], &u[5], &u[6], &u[7], &u[8], &u[9]
  ASSERT_EQ(dalGetProfFormaUtilizzo("S1", "P1", form.get(), USES), 1);
  EXPECT_EQ(form.str(), "Z");
  EXPECT_EQ(u[0], 11);
  EXPECT_EQ(u[1], 0);
  EXPECT_EQ(u[9], 20);
  EXPECT_EQ(dalSetProfFormaUtilizzo("S1", "P2", "T", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), 1);
  // A null form is refused as a whole. The read that follows still finds "T" with the uses 1 to 10
  // from the call before.
  EXPECT_EQ(dalSetProfFormaUtilizzo("S1", "P2", nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), -1);
  ASSERT_EQ(dalGetProfFormaUtilizzo("S1", "P2", form.get(), USES), 1);
  EXPECT_EQ(form.str(), "T");
  for (int n = 0; n < 10; ++n) EXPECT_EQ(u[n], n + 1);
#undef USES
  EXPECT_TRUE(form.Intact());

  Guarded<FormAndUseRow> row;
  ASSERT_EQ(dalTrovaFormaUtilizzi_first("S1", "P1", &row.value), 1);
  EXPECT_STREQ(row.value.Forma, "Z");
  EXPECT_EQ(row.value.Utilizzo, 3);
  // Only one row exists: the first next reports the end with 0 and closes the listing, the second
  // finds none open and gives -1.
  EXPECT_EQ(dalTrovaFormaUtilizzi_next(&row.value, 0), 0);
  EXPECT_EQ(dalTrovaFormaUtilizzi_next(&row.value, 0), -1);
  EXPECT_EQ(dalTrovaFormaUtilizzi_first("S1", "P2", &row.value), -1);  // a use of 40000 is no 16-bit value
  const FormAndUseRow uses[] = {{"U", 5}, {"U", 6}, {"U", 7}};
  // One row per use, each repeating the form. The rows replace what the profile had: the use of
  // 40000 that made first fail is gone, and the listing gives 5, 6, 7 alone.
  EXPECT_EQ(dalInserisciFormaUtilizzi("S1", "P2", uses, 3), 3);
  std::vector<int> back;
  for (int32_t r = dalTrovaFormaUtilizzi_first("S1", "P2", &row.value); r == 1;
       r = dalTrovaFormaUtilizzi_next(&row.value, 0))
    back.push_back(row.value.Utilizzo);
  EXPECT_EQ(back, (std::vector<int>{5, 6, 7}));
  EXPECT_STREQ(row.value.Forma, "U");
  // A use of 0 stores no use row, but the earlier ones are removed all the same, so the listing
  // afterwards is empty.
  const FormAndUseRow none[] = {{"V", 0}};
  EXPECT_EQ(dalInserisciFormaUtilizzi("S1", "P2", none, 1), 1);  // the form's statement
  EXPECT_EQ(dalTrovaFormaUtilizzi_first("S1", "P2", &row.value), 0);
  // An unknown profile changes nothing.
  const long long uses0 = Scalar("SELECT COUNT(*) FROM UtilizziProfilo");
  // The result is -1 rather than 0, and the count taken just before shows that no use was left
  // without a profile.
  EXPECT_EQ(dalInserisciFormaUtilizzi("S1", "NONE", uses, 3), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM UtilizziProfilo"), uses0);
  EXPECT_TRUE(row.Intact());
}

TEST_F(DbProfileValues, FacadeTypes) {
  std::vector<std::string> types;
  GuardedText<51> t;
  // The key is given to first only; next accepts null for it and stays with K1.
  for (int32_t r = dalGetTipiFacciate_first("K1", t.get()); r == 1; r = dalGetTipiFacciate_next(nullptr, t.get(), 0))
    types.push_back(t.str());
  // The second type is an empty text and is listed as a row of its own, which is why deleting K1
  // returns 2.
  EXPECT_EQ(types, (std::vector<std::string>{"MONTANTE", ""}));
  EXPECT_EQ(dalInsTipiFacciate("K2", "TRAVERSO"), 1);
  ASSERT_EQ(dalGetTipiFacciate_first("K2", t.get()), 1);
  EXPECT_EQ(t.str(), "TRAVERSO");
  EXPECT_EQ(dalDelTipiFacciate("K1"), 2);
  EXPECT_EQ(dalDelTipiFacciate("K1"), 0);
  EXPECT_EQ(dalIsProfFacciata("SF", "F1"), 1);
  EXPECT_EQ(dalIsProfFacciata("S1", "P1"), 0);
  // A series counts as a facade series in more than one way: SF has a facade profile, F1, while S1
  // qualifies by its listed types although its P1 is no facade profile. SC has neither.
  EXPECT_EQ(dalIsSerieFacciata("SF"), 1);
  EXPECT_EQ(dalIsSerieFacciata("S1"), 1);  // facade types are listed for it
  EXPECT_EQ(dalIsSerieFacciata("SC"), 0);
  EXPECT_TRUE(t.Intact());
}

TEST_F(DbProfileValues, MomentsOfInertia) {
  // Codice is the key going in, the rest of the record is filled by the call. The code must
  // therefore be set before each read.
  Guarded<InertiaParams> p;
  std::snprintf(p.value.Codice, 32, "ALU");
  ASSERT_EQ(dalParamMomInerzia(&p.value), 1);
  EXPECT_DOUBLE_EQ(p.value.ModElasticita, 70000);
  EXPECT_DOUBLE_EQ(p.value.FrecciaMaxTrvY, 3.5);
  EXPECT_DOUBLE_EQ(p.value.A, 0.0);
  EXPECT_STREQ(p.value.Codice, "ALU");
  // Update when the row is there, insert when it is not; the caller's record stays as it was.
  InertiaParams w = p.value;
  w.A = 150;
  const InertiaParams copy = w;
  EXPECT_EQ(dalInsParamMomInerzia(&w), 1);
  // Compares the whole record byte by byte, so a change to any field, not only to A, would be
  // seen.
  EXPECT_EQ(std::memcmp(&w, &copy, sizeof w), 0);
  // With another code the same call now inserts. The count of 2 below shows that the call for ALU
  // updated its row instead of adding a second one.
  std::snprintf(w.Codice, 32, "PVC");
  w.ModElasticita = 2500;
  EXPECT_EQ(dalInsParamMomInerzia(&w), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MomentiInerzia"), 2);
  // p still holds the code ALU from the first read, so this reads back the updated A of 150.
  ASSERT_EQ(dalParamMomInerzia(&p.value), 1);
  EXPECT_DOUBLE_EQ(p.value.A, 150);
  std::snprintf(p.value.Codice, 32, "PVC");
  ASSERT_EQ(dalParamMomInerzia(&p.value), 1);
  EXPECT_DOUBLE_EQ(p.value.ModElasticita, 2500);
  // For an unknown code the whole record is cleared, the key included: A goes from 5 to 0 and
  // Codice becomes empty. This differs from dalGetCorrRiporto, which leaves its output alone, and
  // means that the code has to be set again before another read.
  std::snprintf(p.value.Codice, 32, "NONE");
  p.value.A = 5;
  EXPECT_EQ(dalParamMomInerzia(&p.value), 0);
  EXPECT_STREQ(p.value.Codice, "");
  EXPECT_DOUBLE_EQ(p.value.A, 0.0);
  EXPECT_TRUE(p.Intact());

  Guarded<InertiaValues> g;
  // Takes no code: there is one set of these values.
  ASSERT_EQ(dalParamMomInerziaSerr(&g.value), 1);
  EXPECT_DOUBLE_EQ(g.value.ModElasticita, 1);
  EXPECT_DOUBLE_EQ(g.value.A, 8);
  EXPECT_TRUE(g.Intact());

  double b[4];
  // The number is the key of a group of rows: 7 has two of them, and a missing value in the second
  // reads as 0.
  ASSERT_EQ(dalParamMomInerziaFreccia_first(7, &b[0], &b[1], &b[2], &b[3]), 1);
  EXPECT_DOUBLE_EQ(b[1], 1000);
  ASSERT_EQ(dalParamMomInerziaFreccia_next(&b[0], &b[1], &b[2], &b[3], 0), 1);
  EXPECT_DOUBLE_EQ(b[2], 300);
  EXPECT_DOUBLE_EQ(b[3], 0.0);
  EXPECT_EQ(dalParamMomInerziaFreccia_next(&b[0], &b[1], &b[2], &b[3], 0), 0);
  EXPECT_EQ(dalParamMomInerziaFrecciaInsertRecord(8, 1, 2, 3, 4), 1);
  ASSERT_EQ(dalParamMomInerziaFreccia_first(8, &b[0], &b[1], &b[2], &b[3]), 1);
  EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{1, 2, 3, 4}));
  // Deletes by key and returns the number of rows, the two of 7. The single row left in the table
  // is the one inserted for 8.
  EXPECT_EQ(dalParamMomInerziaFrecciaDeleteRecord(7), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FrecceMomInerzia"), 1);
}

TEST_F(DbProfileValues, HostileTextsAreKeysAsWritten) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    // Creates the series and the profile under the text first; the setters below only update and
    // would otherwise return 0.
    ASSERT_EQ(dalIns_prof_serie(x), 1);
    ASSERT_EQ(dalIns_prof_code(x, x, 0, 0, x, 0, 0), 1);
    float c = 0;
    EXPECT_EQ(dalSetCorrRiporto(x, 2.5f), 1);
    EXPECT_EQ(dalGetCorrRiporto(x, &c), 1);
    EXPECT_FLOAT_EQ(c, 2.5f);
    EXPECT_EQ(dalSetCorrSottozoccolo(x, 1.5f), 1);
    EXPECT_EQ(dalIns_pbl(x, x, 100, x), 1);
    const float list[] = {200};
    // The list holds 200 only, so the 100 just inserted is dropped. Deleting 200 then empties the
    // profile, and the next deletion finds 0 rows.
    EXPECT_EQ(dalUpd_pbl(x, x, list, &x, 1), 1);
    EXPECT_EQ(dalDel_pbl_lung(x, x, 200), 1);
    EXPECT_EQ(dalDel_pbl(x, x), 0);
    EXPECT_EQ(dalUpd_par_ottim_prof_code(x, x, 1, 1, 1, 1), 1);
    double d;
    // One variable takes all four outputs, since only the result matters here.
    EXPECT_EQ(dalGetParametriOttimizzazioneProfili(x, x, &d, &d, &d, &d), 1);
    EXPECT_EQ(dalGetProfTempoAssemblaggio(x, x, &d), 1);
    // No treatment is stored under these texts, so this and the lookup of the treated code below
    // give 0, although the profile itself exists.
    EXPECT_EQ(dalGetParametriOttimizzazioneTrattamento(x, &d, &d), 0);
    char out[128], out2[128], out3[128];
    int32_t i;
    EXPECT_EQ(dalGetEreditaColoreProfilo(x, x, out, out2, out3, &i), 1);
    EXPECT_EQ(dalGetProfCodiceTratt(x, x, x, out), 0);
    EXPECT_EQ(dalSetProfAngles(x, x, 1, 2), 1);
    float a, b;
    EXPECT_EQ(dalGetProfAngles(x, x, &a, &b), 1);
    EXPECT_EQ(dalSetProfFormaUtilizzo(x, x, "F", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), 1);
    int32_t u[10];
    EXPECT_EQ(dalGetProfFormaUtilizzo(x, x, out, &u[0], &u[1], &u[2], &u[3], &u[4], &u[5], &u[6], &u[7], &u[8], &u[9]), 1);
    FormAndUseRow r = {"F", 1};
    // Forma is short, and snprintf cuts the text to fit with its terminator. That is why the
    // comparison below uses the first 11 characters only.
    std::snprintf(r.Forma, sizeof r.Forma, "%s", x);
    EXPECT_EQ(dalInserisciFormaUtilizzi(x, x, &r, 1), 1);
    ASSERT_EQ(dalTrovaFormaUtilizzi_first(x, x, &r), 1);
    EXPECT_EQ(std::string(r.Forma), text.substr(0, 11));
    // The type has to be inserted before dalIsSerieFacciata is asked, and deleted after it: this
    // listed type is what makes the series a facade series.
    EXPECT_EQ(dalInsTipiFacciate(x, x), 1);
    ASSERT_EQ(dalGetTipiFacciate_first(x, out), 1);
    EXPECT_EQ(std::string(out), text);
    EXPECT_EQ(dalIsSerieFacciata(x), 1);
    EXPECT_EQ(dalIsProfFacciata(x, x), 0);
    EXPECT_EQ(dalDelTipiFacciate(x), 1);
    InertiaParams p = {};
    std::snprintf(p.Codice, sizeof p.Codice, "%s", x);
    EXPECT_EQ(dalInsParamMomInerzia(&p), 1);
    EXPECT_EQ(dalParamMomInerzia(&p), 1);
    // Compares the full text, so every entry of HostileTexts has to fit into Codice with its
    // terminator; a longer one would be cut and fail here.
    EXPECT_EQ(std::string(p.Codice), text);
  }
  // The 1 is the ALU row of the sample data; each text adds one more.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MomentiInerzia"), 1 + static_cast<long long>(HostileTexts().size()));
  // Each round deletes the type it inserted, so only the sample rows remain: two of K1 and one of
  // S1.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TipiFacciate"), 3);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
