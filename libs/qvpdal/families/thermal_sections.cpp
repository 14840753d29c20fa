// Thermal transmittance: the sections of an item, and the lookups of the Uf formulas and of the
// mullions and transoms.
#include <algorithm>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/thermal.h"
#include "platform/numbers.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

using R = TermoTrasmItemSectionRecord;
constexpr const char* kFile = "TERMOTRASM.XML";
// Each lookup family has a slot of its own, and a slot holds one open row set. Loops over
// different families can be nested, while starting the same family again gives up its earlier
// rows.
constexpr Slot kSections = FamilySlot(193);
constexpr Slot kFormulaUf = FamilySlot(194);
constexpr Slot kMullions = FamilySlot(195);
constexpr Slot kMullionsBySerie = FamilySlot(196);
constexpr uint16_t kText = 31;  // a series or code of a section, or a text of the lookups: 30 characters

// Turns a zero-based profile index into the byte offset of its text in the section record.
// SerieAt(9) is 9 * 31 = 279, the last series before the codes begin.
constexpr uint16_t SerieAt(int i) { return static_cast<uint16_t>(offsetof(R, Serie) + i * kText); }
// The codes follow the ten series, so CodiceAt(0) is 310 and CodiceAt(9) is 310 + 279 = 589.
constexpr uint16_t CodiceAt(int i) { return static_cast<uint16_t>(offsetof(R, Codice) + i * kText); }

// The columns of a section into record argument `n`.
#define SECTION_PROFILE(i, n)                                          \
  Col{"Serie" #i, Dst::FieldText, n, SerieAt(1##i - 101), kText}, \
      Col{"Codice" #i, Dst::FieldText, n, CodiceAt(1##i - 101), kText}
// The profile numbers need two digits because they are also pasted into the column names, as in
// Serie08. SECTION_PROFILE puts a 1 in front and subtracts 101, since 08 and 09 are not valid
// octal literals and 010 would mean 8. So 01 gives 101 - 101 = 0 and 10 gives 110 - 101 = 9.
#define SECTION_COLUMNS(n)                                                                                     \
  DAL_CR(R, TrasmittanzaTermica, n, "TrasmittanzaTermica", 0), DAL_CI(R, BStandardSerie, n, "BStandardSerie", 0), \
      DAL_CI(R, BinarioScorrevole, n, "BinarioScorrevole", 0), DAL_CR(R, m_Formula, n, "m_Formula", 0),            \
      DAL_CR(R, q_Formula, n, "q_Formula", 0), SECTION_PROFILE(01, n), SECTION_PROFILE(02, n),                     \
      SECTION_PROFILE(03, n), SECTION_PROFILE(04, n), SECTION_PROFILE(05, n), SECTION_PROFILE(06, n),              \
      SECTION_PROFILE(07, n), SECTION_PROFILE(08, n), SECTION_PROFILE(09, n), SECTION_PROFILE(10, n)

// Used by the section list, the count and the delete, which all take the owner key and the label
// as arguments 0 and 1.
constexpr Val kKey[] = {ArgText(0, DAL_TT_OWNER_KEY), ArgText(1, DAL_TT_LABEL)};
// The record is argument 2 here, after owner key and label, but argument 0 in the _next call. The
// same columns are therefore built twice with different positions.
constexpr Col kSectionFirstColumns[] = {SECTION_COLUMNS(2)};
constexpr Descriptor kSectionFirst{.name = "dalGetTermoTrasmItemSection_first", .shape = Shape::First,
                                   .file = kFile, .query = "GET_TTIS_LIST", .slot = kSections, .values = kKey,
                                   .columns = kSectionFirstColumns, .requiredArgs = 0b111};
constexpr Col kSectionNextColumns[] = {SECTION_COLUMNS(0)};
// Carries no query: the rows come from kSections, so dalGetTermoTrasmItemSection_first has to be
// called before.
constexpr Descriptor kSectionNext{.name = "dalGetTermoTrasmItemSection_next", .shape = Shape::Next,
                                  .slot = kSections, .columns = kSectionNextColumns, .stopArg = 1};
constexpr Col kCount[] = {{"nProfCombNumber", Dst::ArgInt, 2}};
// A single-row read needs no rows kept open between calls, so it uses the shared slot and leaves a
// running section list in kSections alone.
constexpr Descriptor kSectionCount{.name = "dalGetTermoTrasmItemSectionsNumber", .shape = Shape::SingleRow,
                                   .file = kFile, .query = "GET_TTIS_NUMBER", .slot = Slot::Shared,
                                   .values = kKey, .columns = kCount, .requiredArgs = 0b111};

// Describes one profile text of the record in argument 2 as a query value, by offset and width.
// The flag chooses between the code and the series of the same index.
constexpr Val Profile(int i, bool codice) {
  return Val{Src::FieldText, 2, codice ? CodiceAt(i) : SerieAt(i), 0, nullptr, kText};
}
// The order is that of the INS_TTIS query and differs from the read columns, which are found by
// name. Series and code alternate for each profile, BinarioScorrevole comes after the two
// coefficients, and the key pair closes the list. A value moved here ends up in the wrong column.
constexpr Val kInsert[] = {DAL_FR(R, TrasmittanzaTermica, 2), DAL_FI(R, BStandardSerie, 2),
                           Profile(0, false), Profile(0, true), Profile(1, false), Profile(1, true),
                           Profile(2, false), Profile(2, true), Profile(3, false), Profile(3, true),
                           Profile(4, false), Profile(4, true), Profile(5, false), Profile(5, true),
                           Profile(6, false), Profile(6, true), Profile(7, false), Profile(7, true),
                           Profile(8, false), Profile(8, true), Profile(9, false), Profile(9, true),
                           DAL_FR(R, m_Formula, 2), DAL_FR(R, q_Formula, 2), DAL_FI(R, BinarioScorrevole, 2),
                           ArgText(0, DAL_TT_OWNER_KEY), ArgText(1, DAL_TT_LABEL)};
// A missing query or a null argument answers 0, as with the item writers.
constexpr Descriptor kSectionNew{.name = "dalNewTermoTrasmItemSection", .file = kFile, .query = "INS_TTIS",
                                 .values = kInsert, .requiredArgs = 0b111, .missing = 0};
constexpr Descriptor kSectionsDel{.name = "dalDelTermoTrasmItemSections", .file = kFile, .query = "DEL_TTIS",
                                  .values = kKey, .requiredArgs = 0b11, .missing = 0};

// The Uf formula: the variant and the two coefficients, from argument 8 on.
constexpr Col kFormulaColumns[] = {{"Variante", Dst::ArgText, 8, 0, DAL_TT_VARIANT},
                                   {"m_formula", Dst::ArgReal, 9},
                                   {"q_formula", Dst::ArgReal, 10}};
// Has no file, query or values because FormulaFirst opens the rows itself; this descriptor only
// tells ReadColumns where to put the columns.
constexpr Descriptor kFormulaFirst{.name = "dalGetFormulaUf_first", .slot = kFormulaUf, .columns = kFormulaColumns};
// Uses the columns of the first read unchanged, which works only while both exported functions
// keep variante, m and q at positions 8 to 10. The stop flag follows at 11.
constexpr Descriptor kFormulaNext{.name = "dalGetFormulaUf_next", .shape = Shape::Next, .slot = kFormulaUf,
                                  .columns = kFormulaColumns, .stopArg = 11};

// Opens the formula rows by hand because two of the query values, the reversed profile text and
// the rounded thickness, are derived from arguments and not passed straight through. A found row
// stays open in kFormulaUf for dalGetFormulaUf_next.
int32_t FormulaFirst(const char* materiale, const char* serie, int32_t tipoTelaio, const char* profilo,
                     int32_t tipoAnta, int32_t numeroAnte, uint8_t taglio, double spessore, char* variante, double* m,
                     double* q) {
  // Comes before the checks, so the slot is renewed even by a call that then returns -1.
  RenewSlot(kFormulaUf);
  const SqlTemplate* t = FindQuery(kFile, "GET_FORMULA_UF");
  if (!t) return -1;
  // Numbers are compared as unsigned, so a negative one is refused too.
  if (!materiale || !serie || !profilo || !variante || !m || !q || static_cast<uint32_t>(tipoTelaio) > 2 ||
      static_cast<uint32_t>(tipoAnta) > 2 || static_cast<uint32_t>(numeroAnte) > 3)
    return -1;
  // The profile text is sent as given and also back to front, so the query has both spellings to
  // compare with: AB is accompanied by BA. Bounding comes first so that the reversal covers the
  // same characters as the text that is sent.
  const Value profile = BoundedText(profilo, kText);
  std::string reversed = profile.s;
  // Works on a copy, because profile itself is still needed unreversed in the value list.
  std::reverse(reversed.begin(), reversed.end());
  // The thickness matches at one decimal, rounded as the stored texts are.
  const std::vector<Value> values = {BoundedText(materiale, kText), BoundedText(serie, kText),
                                     BoundedText(serie, kText),     Value::Int(tipoTelaio),
                                     profile,                       Value::Text(reversed),
                                     Value::Int(tipoAnta),          Value::Int(numeroAnte),
                                     Value::Int(taglio != 0 ? 1 : 0), Value::Text(platform::FormatFixed(spessore, 1))};
  // The reference gives access to the stored pointer itself, so the assignment below hands the
  // open rows to the slot, which then owns them beyond this call.
  std::unique_ptr<Recordset>& slot = Com()[kFormulaUf];
  slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, "GET_FORMULA_UF", values, false));
  // An empty result is closed at once and answered with 0. The outputs variante, m and q are then
  // not written.
  if (slot->Eof()) {
    CloseRecordsetSlot(kFormulaUf);
    return 0;
  }
  // Laid out exactly like the parameters of the exported function, because kFormulaColumns counts
  // from the first selector. Leaving out the selectors would move variante away from index 8.
  const void* args[] = {&materiale, &serie, &tipoTelaio, &profilo, &tipoAnta, &numeroAnte,
                        &taglio,    &spessore, &variante, &m,      &q};
  return ReadColumns(kFormulaFirst, *slot, args);
}

// Mullions and transoms.
constexpr Val kMullionValues[] = {ArgText(0, kText), ArgInt(1), ArgInt(2), ArgInt(2), ArgInt(2),
                                  ArgReal(3),        ArgInt(2), ArgInt(2), ArgInt(2)};
// Outputs follow the four selectors, so they start at argument 4.
constexpr Col kMullionFirstColumns[] = {{"Variante", Dst::ArgText, 4, 0, DAL_TT_VARIANT},
                                        {"m_Formula", Dst::ArgReal, 5},
                                        {"q_Formula", Dst::ArgReal, 6},
                                        {"TrasmittanzaTermica", Dst::ArgReal, 7}};
// The mask 0b11110001 has bits 0 and 4 to 7 set: the series text and the four output pointers.
// Bits 1 to 3 stay clear because those arguments are numbers, for which 0 is an ordinary value.
constexpr Descriptor kMullionFirst{.name = "dalGetTermoTrasmMontantiTraversi_first", .shape = Shape::First,
                                   .file = kFile, .query = "GET_TT_MONTANTI_TRAVERSI", .slot = kMullions,
                                   .values = kMullionValues, .columns = kMullionFirstColumns,
                                   .requiredArgs = 0b11110001};
// Position 0 is taken by the previous answer, which the engine does not use, so the outputs start
// at 1.
constexpr Col kMullionNextColumns[] = {{"Variante", Dst::ArgText, 1, 0, DAL_TT_VARIANT},
                                       {"m_Formula", Dst::ArgReal, 2},
                                       {"q_Formula", Dst::ArgReal, 3},
                                       {"TrasmittanzaTermica", Dst::ArgReal, 4}};
constexpr Descriptor kMullionNext{.name = "dalGetTermoTrasmMontantiTraversi_next", .shape = Shape::Next,
                                  .slot = kMullions, .columns = kMullionNextColumns, .stopArg = 5};

// A row read with a formula is 2, without one 1.
int32_t WithFormula(int32_t read) {
  // Anything but 1 is passed on before the slot is touched, because after the last row or an error
  // there may be no open row set to look at.
  if (read != 1) return read;
  // Must run straight after the read, while the row just delivered is still the current one in the
  // slot.
  const Recordset& rs = SlotRecordset(kMullions);
  // One nonzero coefficient is enough: m = 0 with q = 1.7 gives 2, and only 0 with 0 gives 1,
  // meaning that the row's own transmittance is all there is to use.
  return AsReal(rs.Field("m_Formula")) != 0.0 || AsReal(rs.Field("q_Formula")) != 0.0 ? 2 : 1;
}

constexpr Val kBySerieValues[] = {ArgText(0, kText), ArgText(1, kText), ArgInt(2), ArgInt(3)};
constexpr Col kBySerieFirstColumns[] = {{"Variante", Dst::ArgText, 4, 0, DAL_TT_VARIANT},
                                        {"TrasmittanzaTermica", Dst::ArgReal, 5}};
// The mask 0b110011 covers the texts at 0 and 1 and the outputs at 4 and 5; the two numbers in
// between are not pointers.
constexpr Descriptor kBySerieFirst{.name = "dalGetTermoTrasmMontantiTraversiBySerieCode_first",
                                   .shape = Shape::First, .file = kFile,
                                   .query = "GET_TT_MONTANTI_TRAVERSI_BY_SERIE_CODE", .slot = kMullionsBySerie,
                                   .values = kBySerieValues, .columns = kBySerieFirstColumns,
                                   .requiredArgs = 0b110011};
constexpr Col kBySerieNextColumns[] = {{"Variante", Dst::ArgText, 0, 0, DAL_TT_VARIANT},
                                       {"TrasmittanzaTermica", Dst::ArgReal, 1}};
// The previous answer is not an argument of this pair, so the outputs start at 0 and the stop flag
// is at 2.
constexpr Descriptor kBySerieNext{.name = "dalGetTermoTrasmMontantiTraversiBySerieCode_next", .shape = Shape::Next,
                                  .slot = kMullionsBySerie, .columns = kBySerieNextColumns, .stopArg = 2};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetTermoTrasmItemSection_first(const char* ownerKey, const char* label,
                                                     TermoTrasmItemSectionRecord* section) {
  DAL_RUN(kSectionFirst, &ownerKey, &label, &section);
}

DAL_EXPORT int32_t dalGetTermoTrasmItemSection_next(TermoTrasmItemSectionRecord* section, int32_t stopFlag) {
  DAL_RUN(kSectionNext, &section, &stopFlag);
}

DAL_EXPORT int32_t dalGetTermoTrasmItemSectionsNumber(const char* ownerKey, const char* label, int32_t* count) {
  DAL_RUN(kSectionCount, &ownerKey, &label, &count);
}

DAL_EXPORT int32_t dalNewTermoTrasmItemSection(const char* ownerKey, const char* label,
                                               const TermoTrasmItemSectionRecord* section) {
  // Sends the whole section including all ten profile pairs, so unused pairs must hold empty
  // terminated strings and not uninitialised bytes.
  DAL_RUN(kSectionNew, &ownerKey, &label, &section);
}

DAL_EXPORT int32_t dalDelTermoTrasmItemSections(const char* ownerKey, const char* label) {
  // Takes no section index, so a single section cannot be picked out for deletion by this call.
  DAL_RUN(kSectionsDel, &ownerKey, &label);
}

DAL_EXPORT int32_t dalGetFormulaUf_first(const char* materiale, const char* serie, int32_t tipoTelaio,
                                         const char* profilo, int32_t tipoAnta, int32_t numeroAnte,
                                         uint8_t conTaglioTermico, double spessore, char* variante, double* m,
                                         double* q) {
  // FormulaFirst does not go through DAL_RUN, so the body is wrapped here and the exported name is
  // given by hand.
  return Guarded("dalGetFormulaUf_first", [&] {
    return FormulaFirst(materiale, serie, tipoTelaio, profilo, tipoAnta, numeroAnte, conTaglioTermico, spessore,
                        variante, m, q);
  });
}

DAL_EXPORT int32_t dalGetFormulaUf_next(const char* materiale, const char* serie, int32_t tipoTelaio,
                                        const char* profilo, int32_t tipoAnta, int32_t numeroAnte,
                                        uint8_t conTaglioTermico, double spessore, char* variante, double* m,
                                        double* q, int32_t stopFlag) {
  // The selectors are listed only to keep the positions in step with kFormulaColumns; the
  // descriptor has no values that would read them.
  DAL_RUN(kFormulaNext, &materiale, &serie, &tipoTelaio, &profilo, &tipoAnta, &numeroAnte, &conTaglioTermico, &spessore,
          &variante, &m, &q, &stopFlag);
}

DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversi_first(const char* serie, int16_t tipo, int16_t forma,
                                                          double spessore, char* variante, double* m, double* q,
                                                          double* trasmittanza) {
  // The argument array holds untyped addresses, so the 16-bit parameters are widened first.
  // Passing their own addresses would let a 32-bit read run past the two bytes they occupy.
  const int32_t type = tipo, form = forma;
  const void* args[] = {&serie, &type, &form, &spessore, &variante, &m, &q, &trasmittanza};
  const int32_t read = Run(kMullionFirst, args);
  // The check for a formula goes back to the slot, outside of Run, and so needs a guard of its
  // own.
  return Guarded("dalGetTermoTrasmMontantiTraversi_first", [&] { return WithFormula(read); });
}

DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversi_next(int32_t previous, char* variante, double* m, double* q,
                                                         double* trasmittanza, int32_t stopFlag) {
  // After an answer other than 1 or 2 there is no row to continue from, so the rows are closed and
  // 0 is returned without looking at stopFlag.
  if (previous != 1 && previous != 2) {
    return Guarded("dalGetTermoTrasmMontantiTraversi_next", [] {
      SlotRecordset(kMullions);  // an empty slot is the invalid-pointer error
      CloseRecordsetSlot(kMullions);
      return 0;
    });
  }
  const void* args[] = {&previous, &variante, &m, &q, &trasmittanza, &stopFlag};
  // Both 1 and 2 lead here, so the formula of the last row makes no difference to reading on. The
  // new row is judged afresh by WithFormula.
  const int32_t read = Run(kMullionNext, args);
  return Guarded("dalGetTermoTrasmMontantiTraversi_next", [&] { return WithFormula(read); });
}

DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversiBySerieCode_first(const char* serie, const char* codice,
                                                                     int16_t tipo, int16_t forma, char* variante,
                                                                     double* trasmittanza) {
  // Widened for the same reason as in dalGetTermoTrasmMontantiTraversi_first. The locals live
  // until the call returns, so their addresses stay valid while the query runs.
  const int32_t type = tipo, form = forma;
  DAL_RUN(kBySerieFirst, &serie, &codice, &type, &form, &variante, &trasmittanza);
}

DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversiBySerieCode_next(char* variante, double* trasmittanza,
                                                                    int32_t stopFlag) {
  // Reads from kMullionsBySerie and not from kMullions, so this loop and one over
  // dalGetTermoTrasmMontantiTraversi_next do not disturb each other.
  DAL_RUN(kBySerieNext, &variante, &trasmittanza, &stopFlag);
}

}  // extern "C"
