// Thermal transmittance items: one stored calculation of a design under an owner key and a label,
// with the closed-shutter values worked out on every read.
#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/families/thermal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace qvpdal {

// There are three outcomes. With U and R above 0 and a complete day, all three values are filled;
// with only R above 0, just the added resistance is; otherwise all three are 0. The result says
// whether the added resistance was set, so true does not mean that the closed and weighted values
// were computed.
bool ComputeShutterCorrection(TermoTrasmItemRecord& item) {
  // One day in seconds, and its reciprocal as the nearest double: the weighting multiplies by it.
  constexpr int32_t kDay = 86400;
  // Multiplying by the rounded reciprocal can differ in the last bit from dividing by 86400, so
  // swapping one for the other may change results slightly.
  constexpr double kPerDay = 1.0 / 86400.0;
  const double u = item.TrasmittanzaTermica;
  const double r = item.ResistenzaTermica;
  // The periods are widened to 64 bits so that adding two large stored values cannot overflow
  // before the comparison with kDay.
  const int64_t day = item.PeriodoDiurno;
  const int64_t night = item.PeriodoNotturno;
  // Added resistance of a closed shutter of average air permeability (EN ISO 10077-1).
  auto delta = [r] { return 0.55 * r + 0.11; };
  // A NaN in U or R fails these comparisons and falls through to the zeroed results. The periods
  // must match the day exactly: 57600 + 28799 is refused.
  if (u > 0.0 && r > 0.0 && day + night == kDay) {
    item.DeltaResistenzaSchermo = delta();
    // 1 / U is the resistance with the shutter open; the shutter adds its own in series and the
    // sum is inverted again. With U = 2.0 and R = 0.2 the added resistance is 0.55 * 0.2 + 0.11 =
    // 0.22, so the closed value is 1 / (0.5 + 0.22), about 1.389.
    item.TrasmTermicaSchermoChiuso = 1.0 / (1.0 / u + item.DeltaResistenzaSchermo);
    // The shutter counts as closed for the night period and open for the day period. Continuing
    // the example with 57600 s of day and 28800 s of night: (1.389 * 28800 + 2.0 * 57600) / 86400
    // is about 1.796.
    item.TrasmTermicaGiornoNotte = (item.TrasmTermicaSchermoChiuso * static_cast<double>(night) +
                                    u * static_cast<double>(day)) * kPerDay;
    return true;
  }
  // The zeros must be written explicitly: no column fills these fields, so a record reused from
  // row to row would otherwise keep the values of an earlier item.
  item.TrasmTermicaSchermoChiuso = 0.0;
  item.DeltaResistenzaSchermo = 0.0;
  item.TrasmTermicaGiornoNotte = 0.0;
  // The added resistance depends on R alone, so it is still given when U or the periods are
  // unusable. With R = 0.2 and U = 0 it is 0.22 while the other two values stay 0.
  if (r > 0.0) {
    item.DeltaResistenzaSchermo = delta();
    return true;
  }
  return false;
}

}  // namespace qvpdal

namespace {

using R = TermoTrasmItemRecord;

// The record's stored values in their column order; `n` is the record's argument.
#define TT_ITEM_VALUES(n)                                                                              \
  DAL_FR(R, TrasmittanzaTermica, n), DAL_FR(R, AreaVetri, n), DAL_FR(R, AreaPannelli, n),              \
      DAL_FR(R, AreaProfili, n), DAL_FR(R, PerimetroVetri, n), DAL_FR(R, PerimetroPannelli, n),        \
      DAL_FR(R, TrasmTermicaVetriMedia, n), DAL_FR(R, TrasmTermicaPannelliMedia, n),                   \
      DAL_FR(R, TrasmTermicaProfiliMedia, n), DAL_FR(R, PsiVetriMedia, n), DAL_FR(R, PsiPannelliMedia, n), \
      DAL_FI(R, NumeroVetri, n), DAL_FI(R, NumeroPannelli, n), DAL_FI(R, IdMateriale, n),              \
      DAL_FR(R, Numeratore, n), DAL_FR(R, Denominatore, n), DAL_FR(R, Percentuale, n),                 \
      DAL_FR(R, TrasmTermicaVetriCustom, n), DAL_FR(R, PsiVetriCustom, n),                             \
      DAL_FR(R, TrasmTermicaOvaline, n), DAL_FR(R, TrasmTermicaDoghe, n),                              \
      DAL_FR(R, TrasmTermicaCassonetto, n), DAL_FR(R, PsiOvaline, n), DAL_FR(R, PsiDoghe, n),          \
      DAL_FI(R, IdResistenzaTermica, n), DAL_FR(R, ResistenzaTermica, n), DAL_FI(R, PeriodoDiurno, n), \
      DAL_FI(R, PeriodoNotturno, n), DAL_FR(R, FattoreSolareGVetri, n),                                \
      DAL_FR(R, FattoreSolareGVetriTotale, n), DAL_FI(R, IdSchermaturaFattoreSolareG, n),              \
      DAL_FI(R, IdSchermaturaPosizione, n), DAL_FI(R, IdSchermaturaTrasparenza, n),                    \
      DAL_FI(R, IdSchermaturaColore, n), DAL_FBITS(R, SchermaturaApertaBit0, n, 3, 4),                  \
      DAL_FT(R, Variante, n), DAL_FT(R, VarianteFacciata, n), DAL_FR(R, PsiMontantiProfili, n),        \
      DAL_FR(R, PsiTraversiProfili, n), DAL_FR(R, VitiDeltaTermica, n), DAL_FR(R, AreaMontanti, n),    \
      DAL_FR(R, AreaTraversi, n), DAL_FR(R, PerimetroMontantiVetri, n),                                \
      DAL_FR(R, PerimetroTraversiVetri, n), DAL_FR(R, PerimetroMontantiProfili, n),                    \
      DAL_FR(R, PerimetroTraversiProfili, n), DAL_FR(R, TrasmTermicaMontantiMedia, n),                 \
      DAL_FR(R, TrasmTermicaTraversiMedia, n), DAL_FR(R, PsiMontantiVetriMedia, n),                    \
      DAL_FR(R, PsiTraversiVetriMedia, n), DAL_FT(R, TipoFacciata, n)

// The columns of a row: the label into argument `label`, the rest into the record `n`.
#define TT_ITEM_COLUMNS(label, n)                                                                      \
  Col{"Label", Dst::ArgText, label, 0, DAL_TT_LABEL}, DAL_CR(R, TrasmittanzaTermica, n, "TrasmittanzaTermica", 0), \
      DAL_CR(R, AreaVetri, n, "AreaVetri", 0), DAL_CR(R, AreaPannelli, n, "AreaPannelli", 0),          \
      DAL_CR(R, AreaProfili, n, "AreaProfili", 0), DAL_CR(R, PerimetroVetri, n, "PerimetroVetri", 0),  \
      DAL_CR(R, PerimetroPannelli, n, "PerimetroPannelli", 0),                                         \
      DAL_CR(R, TrasmTermicaVetriMedia, n, "TrasmTermicaVetriMedia", 0),                               \
      DAL_CR(R, TrasmTermicaPannelliMedia, n, "TrasmTermicaPannelliMedia", 0),                         \
      DAL_CR(R, TrasmTermicaProfiliMedia, n, "TrasmTermicaProfiliMedia", 0),                           \
      DAL_CR(R, PsiVetriMedia, n, "PsiVetriMedia", 0), DAL_CR(R, PsiPannelliMedia, n, "PsiPannelliMedia", 0), \
      DAL_CI(R, NumeroVetri, n, "NumeroVetri", 0), DAL_CI(R, NumeroPannelli, n, "NumeroPannelli", 0),  \
      DAL_CI(R, IdMateriale, n, "IdMateriale", 0), DAL_CR(R, Numeratore, n, "Numeratore", 0),          \
      DAL_CR(R, Denominatore, n, "Denominatore", 0), DAL_CR(R, Percentuale, n, "Percentuale", 0),      \
      DAL_CR(R, TrasmTermicaVetriCustom, n, "TrasmTermicaVetriCustom", 0),                             \
      DAL_CR(R, PsiVetriCustom, n, "PsiVetriCustom", 0),                                               \
      DAL_CR(R, TrasmTermicaOvaline, n, "TrasmTermicaOvaline", 0),                                     \
      DAL_CR(R, TrasmTermicaDoghe, n, "TrasmTermicaDoghe", 0),                                         \
      DAL_CR(R, TrasmTermicaCassonetto, n, "TrasmTermicaCassonetto", 0),                               \
      DAL_CR(R, PsiOvaline, n, "PsiOvaline", 0), DAL_CR(R, PsiDoghe, n, "PsiDoghe", 0),                \
      DAL_CI(R, IdResistenzaTermica, n, "IdResistenzaTermica", 0),                                     \
      DAL_CR(R, ResistenzaTermica, n, "ResistenzaTermica", 0), DAL_CI(R, PeriodoDiurno, n, "PeriodoDiurno", 0), \
      DAL_CI(R, PeriodoNotturno, n, "PeriodoNotturno", 0),                                             \
      DAL_CR(R, FattoreSolareGVetri, n, "FattoreSolareGVetri", 0),                                     \
      DAL_CR(R, FattoreSolareGVetriTotale, n, "FattoreSolareGVetriTotale", 0),                         \
      DAL_CI(R, IdSchermaturaFattoreSolareG, n, "IdSchermaturaFattoreSolareG", 0),                     \
      DAL_CI(R, IdSchermaturaPosizione, n, "IdSchermaturaPosizione", 0),                               \
      DAL_CI(R, IdSchermaturaTrasparenza, n, "IdSchermaturaTrasparenza", 0),                           \
      DAL_CI(R, IdSchermaturaColore, n, "IdSchermaturaColore", 0),                                     \
      DAL_CBIT(R, SchermaturaApertaBit0, n, "FlagSchermaturaAperta", 0),                               \
      DAL_CBIT(R, SchermaturaApertaBit4, n, "FlagSchermaturaAperta", 4),                               \
      DAL_CBIT(R, SchermaturaApertaBit8, n, "FlagSchermaturaAperta", 8),                               \
      DAL_CT(R, Variante, n, "Variante", 0), DAL_CT(R, VarianteFacciata, n, "VarianteFacciata", 0),    \
      DAL_CR(R, PsiMontantiProfili, n, "PsiMontantiProfili", 0),                                       \
      DAL_CR(R, PsiTraversiProfili, n, "PsiTraversiProfili", 0),                                       \
      DAL_CR(R, VitiDeltaTermica, n, "VitiDeltaTermica", 0), DAL_CR(R, AreaMontanti, n, "AreaMontanti", 0), \
      DAL_CR(R, AreaTraversi, n, "AreaTraversi", 0),                                                   \
      DAL_CR(R, PerimetroMontantiVetri, n, "PerimetroMontantiVetri", 0),                               \
      DAL_CR(R, PerimetroTraversiVetri, n, "PerimetroTraversiVetri", 0),                               \
      DAL_CR(R, PerimetroMontantiProfili, n, "PerimetroMontantiProfili", 0),                           \
      DAL_CR(R, PerimetroTraversiProfili, n, "PerimetroTraversiProfili", 0),                           \
      DAL_CR(R, TrasmTermicaMontantiMedia, n, "TrasmTermicaMontantiMedia", 0),                         \
      DAL_CR(R, TrasmTermicaTraversiMedia, n, "TrasmTermicaTraversiMedia", 0),                         \
      DAL_CR(R, PsiMontantiVetriMedia, n, "PsiMontantiVetriMedia", 0),                                 \
      DAL_CR(R, PsiTraversiVetriMedia, n, "PsiTraversiVetriMedia", 0),                                 \
      DAL_CT(R, TipoFacciata, n, "TipoFacciata", 0)

// Both item reads name this slot, which is how _next finds the rows that _first opened. Another
// family using the same number would replace them.
constexpr Slot kItems = FamilySlot(192);
// The queries are looked up by name in this template file, which the section and formula lookups
// use as well.
constexpr const char* kFile = "TERMOTRASM.XML";

// Every read row gets its closed-shutter values; argument N is the record (null: none).
template <int N>
void Correct(const void* const* args) {
  // An entry of args is the address of the exported function's parameter, and that parameter is
  // itself a pointer. One more step is therefore needed to reach the record.
  TermoTrasmItemRecord* item;
  // Copying the bytes obtains the record pointer without casting away the const of the argument
  // array.
  std::memcpy(&item, args[N], sizeof item);
  // The result is dropped because the function has already written zeros where nothing could be
  // computed.
  if (item) ComputeShutterCorrection(*item);
}

// Shared by the first read and the delete, whose arguments 0 and 1 are both the owner key and the
// label. For the read this means that the caller's label buffer is also a query value.
constexpr Val kKey[] = {ArgText(0, DAL_TT_OWNER_KEY), ArgText(1, DAL_TT_LABEL)};
// The numbers are positions in the argument list of the exported function: label 1 and record 2,
// after the owner key at 0.
constexpr Col kFirstColumns[] = {TT_ITEM_COLUMNS(1, 2)};
// Bit i of requiredArgs stands for argument i, so 0b111 demands the owner key, the label buffer
// and the record. The index of Correct must match the record position used in kFirstColumns.
constexpr Descriptor kFirst{.name = "dalGetTermoTrasmItem_first", .shape = Shape::First, .file = kFile,
                            .query = "GET_TT_ITEM", .slot = kItems, .values = kKey, .columns = kFirstColumns,
                            .requiredArgs = 0b111, .after = Correct<2>};
// Without an owner key every position moves down by one: label 0, record 1. The column list itself
// is the same macro, so both reads fill the same fields.
constexpr Col kNextColumns[] = {TT_ITEM_COLUMNS(0, 1)};
// Names no file, query or values, since it only moves on through the rows in kItems. The stop
// argument is the third parameter, index 2.
constexpr Descriptor kNext{.name = "dalGetTermoTrasmItem_next", .shape = Shape::Next, .slot = kItems,
                           .columns = kNextColumns, .stopArg = 2, .after = Correct<1>};

// Values are bound by position, so each list has to follow the order its own query expects. The
// insert takes the label first and the owner key last.
constexpr Val kNewValues[] = {ArgText(1, DAL_TT_LABEL), TT_ITEM_VALUES(2), ArgText(0, DAL_TT_OWNER_KEY)};
// The update takes the same record values first, and then the label and owner key that select the
// row.
constexpr Val kUpdValues[] = {TT_ITEM_VALUES(2), ArgText(1, DAL_TT_LABEL), ArgText(0, DAL_TT_OWNER_KEY)};
// The new label, argument 2, comes first as the value to set; the old label and the owner key then
// find the row. Renaming A to B sends B, A, owner key, so swapping the first two would look for
// the wrong item.
constexpr Val kRenValues[] = {ArgText(2, DAL_TT_LABEL), ArgText(1, DAL_TT_LABEL), ArgText(0, DAL_TT_OWNER_KEY)};
// The writers answer 0 for a missing query or argument, as their callers expect.
constexpr Descriptor kNew{.name = "dalNewTermoTrasmItem", .file = kFile, .query = "INS_NEW_TT_ITEM",
                          .values = kNewValues, .requiredArgs = 0b111, .missing = 0};
// The label and owner key serve only to find the item here; changing the label itself is left to
// kRen.
constexpr Descriptor kUpd{.name = "dalUpdTermoTrasmItem", .file = kFile, .query = "UPD_TT_ITEM",
                          .values = kUpdValues, .requiredArgs = 0b111, .missing = 0};
constexpr Descriptor kRen{.name = "dalRenTermoTrasmItem", .file = kFile, .query = "REN_TT_ITEM",
                          .values = kRenValues, .requiredArgs = 0b111, .missing = 0};
// Only two arguments exist, so the mask is 0b11; a third bit would refer to an argument that is
// not passed.
constexpr Descriptor kDel{.name = "dalDelTermoTrasmItem", .file = kFile, .query = "DEL_TT_ITEM",
                          .values = kKey, .requiredArgs = 0b11, .missing = 0};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetTermoTrasmItem_first(const char* ownerKey, char* label, TermoTrasmItemRecord* item) {
  // The addresses must be listed in parameter order, because the descriptor refers to arguments by
  // index alone and the compiler cannot notice two that are swapped.
  DAL_RUN(kFirst, &ownerKey, &label, &item);
}

DAL_EXPORT int32_t dalGetTermoTrasmItem_next(char* label, TermoTrasmItemRecord* item, int32_t stopFlag) {
  // Depends on an earlier dalGetTermoTrasmItem_first, since nothing in this call says which owner
  // key is being listed.
  DAL_RUN(kNext, &label, &item, &stopFlag);
}

DAL_EXPORT int32_t dalNewTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item) {
  // The closed-shutter fields of the record are not among the values sent, so a record obtained
  // from a read can be passed back unchanged.
  DAL_RUN(kNew, &ownerKey, &label, &item);
}

DAL_EXPORT int32_t dalUpdTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item) {
  // Writes the complete list of stored values and not just changed ones, so a caller should read
  // the item first, alter it and pass the whole record.
  DAL_RUN(kUpd, &ownerKey, &label, &item);
}

DAL_EXPORT int32_t dalRenTermoTrasmItem(const char* ownerKey, const char* label, const char* newLabel) {
  // All three arguments are texts of the same type, so the order old label, new label has to be
  // watched at the call.
  DAL_RUN(kRen, &ownerKey, &label, &newLabel);
}

DAL_EXPORT int32_t dalDelTermoTrasmItem(const char* ownerKey, const char* label) {
  DAL_RUN(kDel, &ownerKey, &label);
}

}  // extern "C"
