// The panel catalogue (PANNELLI.XML) and the glass catalogue (VETRI.XML): twin readers and writers.
#include "libs/qvpdal/families/catalogues.h"

#include "libs/qvpdal/engine/descriptor.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// The file name picks the catalogue. The descriptors of panels and glass share value and column
// lists wherever the arguments agree, so a change to a shared list affects both.
constexpr const char* kPanels = "PANNELLI.XML";
constexpr const char* kGlass = "VETRI.XML";
// 31 counts the terminator: series, codes and surface treatments have at most 30 characters, both
// as bound values and in the output buffers.
constexpr uint16_t kCode = DAL_CATALOGUE_CODE;
// Each of the eight listings has a slot of its own, shared by its First and Next descriptors. With
// a number used twice, starting one listing would replace the open recordset of the other, and the
// next call of that one would read the wrong rows.
constexpr Slot kPanelByThickness = FamilySlot(231);
constexpr Slot kPanelBetween = FamilySlot(232);
constexpr Slot kPanelTreatments = FamilySlot(233);
constexpr Slot kPanelSeries = FamilySlot(234);
constexpr Slot kGlassTreatments = FamilySlot(235);
constexpr Slot kGlassSeries = FamilySlot(236);
constexpr Slot kGlassBetween = FamilySlot(237);
constexpr Slot kGlassByThickness = FamilySlot(238);

// Series and code are arguments 0 and 1 in every export that uses this list, so its outputs start
// at argument 2.
constexpr Val kKey[] = {ArgText(0, kCode), ArgText(1, kCode)};
constexpr Val kSerie[] = {ArgText(0, kCode)};
constexpr Val kSerieThickness[] = {ArgText(0, kCode), ArgReal(1)};
// The two thickness limits take positions 1 and 2, which moves the code buffer of these listings
// to argument 3.
constexpr Val kSerieBetween[] = {ArgText(0, kCode), ArgReal(1), ArgReal(2)};

// A single row of a code into the outputs from argument 2 on.
constexpr Col kModules[] = {{"MultiploL", Dst::ArgReal, 2}, {"MultiploH", Dst::ArgReal, 3},
                            {"TolleranzaL", Dst::ArgReal, 4}, {"TolleranzaH", Dst::ArgReal, 5}};
// The positions run without a gap from 2 to 9, in the order of the export's output pointers. The
// glass list below has an extra output in between and can't share this one.
constexpr Col kPanelParams[] = {{"Spessore", Dst::ArgReal, 2}, {"VE", Dst::ArgReal, 3}, {"VI", Dst::ArgReal, 4},
                                {"VC", Dst::ArgReal, 5},       {"C1", Dst::ArgReal, 6}, {"C2", Dst::ArgReal, 7},
                                {"SCE", Dst::ArgReal, 8},      {"SCI", Dst::ArgReal, 9}};
// VetroIsolante stands last in the list but goes to argument 3, right after the thickness. VE
// therefore starts at 4 and SCI ends at 10, each one higher than for panels. The number decides
// where a field goes, not its place in the list.
constexpr Col kGlassParams[] = {{"Spessore", Dst::ArgReal, 2}, {"VE", Dst::ArgReal, 4},  {"VI", Dst::ArgReal, 5},
                                {"VC", Dst::ArgReal, 6},       {"C1", Dst::ArgReal, 7},  {"C2", Dst::ArgReal, 8},
                                {"SCE", Dst::ArgReal, 9},      {"SCI", Dst::ArgReal, 10}, {"VetroIsolante", Dst::ArgInt, 3}};
// This list and the raw cost below serve both catalogues, whose exports have the same three
// arguments: series, code and one double.
constexpr Col kThickness[] = {{"Spessore", Dst::ArgReal, 2}};
constexpr Col kRawCost[] = {{"Costo_grezzo", Dst::ArgReal, 2}};

// Builds the descriptor of a one-row lookup by series and code. The values are fixed to kKey, so
// the columns passed in must start at argument 2. All these lookups use the shared slot, as no
// next call has to find their recordset again.
constexpr Descriptor Single(const char* name, const char* file, const char* query, std::span<const Col> cols,
                            OpenVia open = OpenVia::Direct) {
  return Descriptor{.name = name, .shape = Shape::SingleRow, .file = file, .query = query, .slot = Slot::Shared,
                    .open = open, .values = kKey, .columns = cols};
}
// Builds the descriptor that opens a listing. The spans only point at the value and column lists,
// so these must be arrays that live as long as the descriptor, such as the constants in this
// namespace.
constexpr Descriptor First(const char* name, const char* file, const char* query, Slot slot,
                           std::span<const Val> values, std::span<const Col> cols, bool raw = false,
                           OpenVia open = OpenVia::Direct) {
  return Descriptor{.name = name, .shape = Shape::First, .file = file, .query = query, .slot = slot, .open = open,
                    .values = values, .columns = cols, .raw = raw};
}
// Builds the descriptor that continues a listing. It has neither file nor query and depends on the
// recordset in the slot, so the slot must be that of the matching First. `stop` is the position of
// the stop flag in the export, not a flag value.
constexpr Descriptor Next(const char* name, Slot slot, std::span<const Col> cols, int8_t stop) {
  return Descriptor{.name = name, .shape = Shape::Next, .slot = slot, .columns = cols, .stopArg = stop};
}

// The column is the same in all the code listings; only the position of the buffer changes with
// the number of arguments before it.
constexpr Col CodeInto(uint8_t n) { return {"Codice", Dst::ArgText, n, 0, kCode}; }
constexpr Col kCodeAt1[] = {CodeInto(1)};
// For the listings by one thickness: series 0, thickness 1, code buffer 2.
constexpr Col kCodeAt2[] = {CodeInto(2)};
// For the listings between two thicknesses: series 0, limits 1 and 2, code buffer 3.
constexpr Col kCodeAt3[] = {CodeInto(3)};
// The next exports take no search values, so the code buffer comes first.
constexpr Col kCodeAt0[] = {CodeInto(0)};
// The first call has series and code before the treatment buffer; the next call, served by the
// list below, starts with the buffer.
constexpr Col kTreatmentAt2[] = {{"Tratt_Sup", Dst::ArgText, 2, 0, kCode}};
constexpr Col kTreatmentAt0[] = {{"Tratt_sup", Dst::ArgText, 0, 0, kCode}};
constexpr Col kSerieAt0[] = {{"Serie", Dst::ArgText, 0, 0, kCode}};

constexpr Descriptor kPanModules = Single("dalGet_moduli_pannello", kPanels, "GET_MODULI_PANNELLO", kModules, OpenVia::Cache);
constexpr Descriptor kPanParams = Single("dalGet_params_pannello", kPanels, "GET_PARAMS_PANNELLO", kPanelParams);
constexpr Descriptor kPanThickness = Single("dalGet_spessore_pannello", kPanels, "GET_SPESSORE_PANNELLO", kThickness);
constexpr Descriptor kPanRaw = Single("dalPanraw", kPanels, "PANRAW", kRawCost);
constexpr Descriptor kPanByThicknessFirst =
    First("dalGetPanSpessore_first", kPanels, "GET_PAN_SPESSORE", kPanelByThickness, kSerieThickness, kCodeAt2);
// The slot ties this descriptor to kPanByThicknessFirst. The export has only the buffer and the
// stop flag, which puts the flag at position 1.
constexpr Descriptor kPanByThicknessNext = Next("dalGet_pan_spessore_next", kPanelByThickness, kCodeAt0, 1);
constexpr Descriptor kPanBetweenFirst = First("dalGet_pannelli_between_spessori_first", kPanels,
                                              "GET_PANNELLI_BETWEEN_SPESSORI", kPanelBetween, kSerieBetween, kCodeAt3);
constexpr Descriptor kPanBetweenNext = Next("dalGet_pannelli_between_spessori_next", kPanelBetween, kCodeAt0, 1);
constexpr Descriptor kPtpFirst = First("dalGet_ptp_first", kPanels, "GET_PTP", kPanelTreatments, kKey, kTreatmentAt2);
// The stop flag is at 2 here, not at 1 as in the code listings, because the reserved argument
// stands between the buffer and the flag.
constexpr Descriptor kPtpNext = Next("dalGet_ptp_next", kPanelTreatments, kTreatmentAt0, 2);
// The empty braces mean that no value is bound: the listing covers the series without a filter.
// Both series listings set raw and open through the cache, unlike the listings that bind values.
constexpr Descriptor kPanSeriesFirst =
    First("dalGet_serie_pan_first", kPanels, "GET_SERIE_PAN", kPanelSeries, {}, kSerieAt0, true, OpenVia::Cache);
constexpr Descriptor kPanSeriesNext = Next("dalGet_serie_pan_next", kPanelSeries, kSerieAt0, 2);
constexpr Descriptor kPanSerieIns{.name = "dalIns_pan_serie", .file = kPanels, .query = "INS_PAN_SER", .values = kSerie};
// Twelve values: code, description, the nine numbers n1 to n9 as arguments 3 to 11, and the series
// last. The query takes its parameters in this order, so the series must stay at the end although
// it is argument 0.
constexpr Val kPanIns[] = {ArgText(1, kCode), ArgText(2, DAL_CATALOGUE_TEXT), ArgReal(3), ArgReal(4), ArgReal(5),
                           ArgReal(6),        ArgReal(7),                      ArgReal(8), ArgReal(9), ArgReal(10),
                           ArgReal(11),       ArgText(0, kCode)};
// The update has its own order: n1 and n2 come before the description, then n3 to n9, and series
// and code close the list. Using kPanIns here would still bind twelve values, but to the wrong
// parameters.
constexpr Val kPanUpd[] = {ArgReal(3), ArgReal(4),  ArgText(2, DAL_CATALOGUE_TEXT), ArgReal(5),       ArgReal(6),
                           ArgReal(7), ArgReal(8),  ArgReal(9),                     ArgReal(10),      ArgReal(11),
                           ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kPanCodeIns{.name = "dalIns_pan_code", .file = kPanels, .query = "INS_PAN_COD", .values = kPanIns};
constexpr Descriptor kPanCodeUpd{.name = "dalUpd_pan_code", .file = kPanels, .query = "UPD_PAN", .values = kPanUpd};

// From here on come the glass counterparts. The treatment listing reuses the value and column
// lists of the panels; only file, query and slot differ.
constexpr Descriptor kGtpFirst = First("dalGet_gtp_first", kGlass, "GET_GTP", kGlassTreatments, kKey, kTreatmentAt2);
constexpr Descriptor kGtpNext = Next("dalGet_gtp_next", kGlassTreatments, kTreatmentAt0, 2);
constexpr Descriptor kGlassSeriesFirst =
    First("dalGet_serie_vetri_first", kGlass, "GET_SERIE_VETRI", kGlassSeries, {}, kSerieAt0, true, OpenVia::Cache);
constexpr Descriptor kGlassSeriesNext = Next("dalGet_serie_vetri_next", kGlassSeries, kSerieAt0, 2);
constexpr Descriptor kGlassBetweenFirst = First("dalGet_vetri_between_spessori_first", kGlass,
                                                "GET_VETRI_BETWEEN_SPESSORI", kGlassBetween, kSerieBetween, kCodeAt3);
constexpr Descriptor kGlassBetweenNext = Next("dalGet_vetri_between_spessori_next", kGlassBetween, kCodeAt0, 1);
constexpr Descriptor kGlassByThicknessFirst =
    First("dalGetVetriSpessore_first", kGlass, "GET_VETRI_SPESSORE", kGlassByThickness, kSerieThickness, kCodeAt2);
constexpr Descriptor kGlassByThicknessNext = Next("dalGet_vetri_spessore_next", kGlassByThickness, kCodeAt0, 1);
// The modules of a glass code go to the same positions as those of a panel, so kModules serves
// both.
constexpr Descriptor kGlassModules = Single("dalGet_moduli_vetro", kGlass, "GET_MODULI_VETRO", kModules, OpenVia::Cache);
constexpr Descriptor kGlassParamsD = Single("dalGet_params_vetro", kGlass, "GET_PARAMS_VETRO", kGlassParams);
constexpr Descriptor kGlassThickness = Single("dalGet_spessore_vetro", kGlass, "GET_SPESSORE_VETRO", kThickness);
constexpr Descriptor kGlassRaw = Single("dalGlassraw", kGlass, "GLASSRAW", kRawCost);
// Thirteen values, one more than for a panel: the insulating glass flag is argument 5 and moves VE
// to SCI to arguments 6 to 12. The flag is a uint8_t in the export and so is bound as ArgFlag, not
// as a number of type double.
constexpr Val kGlassIns[] = {ArgText(1, kCode), ArgText(2, DAL_CATALOGUE_TEXT), ArgReal(3), ArgReal(4), ArgFlag(5),
                             ArgReal(6),        ArgReal(7),                      ArgReal(8), ArgReal(9), ArgReal(10),
                             ArgReal(11),       ArgReal(12),                     ArgText(0, kCode)};
// As for panels, the update puts thickness and raw cost before the description and ends with
// series and code. The flag follows the description and keeps its place before VE.
constexpr Val kGlassUpd[] = {ArgReal(3), ArgReal(4),  ArgText(2, DAL_CATALOGUE_TEXT), ArgFlag(5),  ArgReal(6),
                             ArgReal(7), ArgReal(8),  ArgReal(9),                     ArgReal(10), ArgReal(11),
                             ArgReal(12), ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kGlassCodeIns{.name = "dalIns_glass_code", .file = kGlass, .query = "INS_GLA_COD",
                                   .values = kGlassIns};
constexpr Descriptor kGlassCodeUpd{.name = "dalUpd_glass_code", .file = kGlass, .query = "UPD_GLA",
                                   .values = kGlassUpd};
constexpr Descriptor kGlassSerieIns{.name = "dalIns_glass_serie", .file = kGlass, .query = "INS_GLA_VER",
                                    .values = kSerie};

}  // namespace

// Defines one export that does nothing but run its descriptor. `params` is the whole parameter
// list in its own parentheses, which keep its commas from splitting it into several macro
// arguments. The addresses after it must repeat the parameters in the same order and without gaps,
// reserved ones included, because the descriptors find arguments by position.
#define CATALOGUE_EXPORT(name, descriptor, params, ...) \
  DAL_EXPORT int32_t name params {                       \
    DAL_RUN(descriptor, __VA_ARGS__);                    \
  }
// The parameter list shared by the insert and the update of a panel code. Arguments 0 to 2 are the
// texts and n1 to n9 are arguments 3 to 11, so n1 is ArgReal(3) and n9 is ArgReal(11) in kPanIns
// and kPanUpd.
#define CODE_NUMBERS                                                                                         \
  (const char* serie, const char* codice, const char* descrizione, double n1, double n2, double n3, double n4, \
   double n5, double n6, double n7, double n8, double n9)
// The parameter list shared by the insert and the update of a glass code, thirteen arguments
// numbered 0 to 12. A change here needs the same change in kGlassIns, in kGlassUpd and in the
// address lists of both exports.
#define GLASS_NUMBERS                                                                                        \
  (const char* serie, const char* codice, const char* descrizione, double spessore, double costoGrezzo,      \
   uint8_t isolante, double ve, double vi, double vc, double c1, double c2, double sce, double sci)

extern "C" {

// The addresses give series 0, code 1 and the four outputs 2 to 5, which are the positions named
// in kModules. The exports below follow the same pattern.
CATALOGUE_EXPORT(dalGet_moduli_pannello, kPanModules,
                 (const char* serie, const char* codice, double* multiploL, double* multiploH, double* tolleranzaL,
                  double* tolleranzaH),
                 &serie, &codice, &multiploL, &multiploH, &tolleranzaL, &tolleranzaH)
CATALOGUE_EXPORT(dalGet_params_pannello, kPanParams,
                 (const char* serie, const char* codice, double* spessore, double* ve, double* vi, double* vc,
                  double* c1, double* c2, double* sce, double* sci),
                 &serie, &codice, &spessore, &ve, &vi, &vc, &c1, &c2, &sce, &sci)
CATALOGUE_EXPORT(dalGet_spessore_pannello, kPanThickness, (const char* serie, const char* codice, double* spessore),
                 &serie, &codice, &spessore)
CATALOGUE_EXPORT(dalPanraw, kPanRaw, (const char* serie, const char* codice, double* costoGrezzo), &serie, &codice,
                 &costoGrezzo)
CATALOGUE_EXPORT(dalGet_pan_spessore_first, kPanByThicknessFirst, (const char* serie, double spessore, char* codice),
                 &serie, &spessore, &codice)
CATALOGUE_EXPORT(dalGet_pan_spessore_next, kPanByThicknessNext, (char* codice, int32_t stopFlag), &codice, &stopFlag)
CATALOGUE_EXPORT(dalGet_pannelli_between_spessori_first, kPanBetweenFirst,
                 (const char* serie, double spessore1, double spessore2, char* codice), &serie, &spessore1, &spessore2,
                 &codice)
CATALOGUE_EXPORT(dalGet_pannelli_between_spessori_next, kPanBetweenNext, (char* codice, int32_t stopFlag), &codice,
                 &stopFlag)
CATALOGUE_EXPORT(dalGet_ptp_first, kPtpFirst, (const char* serie, const char* codice, char* trattSup, int32_t reserved),
                 &serie, &codice, &trattSup, &reserved)
CATALOGUE_EXPORT(dalGet_ptp_next, kPtpNext, (char* trattSup, int32_t reserved, int32_t stopFlag), &trattSup, &reserved,
                 &stopFlag)
CATALOGUE_EXPORT(dalGet_serie_pan_first, kPanSeriesFirst, (char* serie, int32_t reserved), &serie, &reserved)
CATALOGUE_EXPORT(dalGet_serie_pan_next, kPanSeriesNext, (char* serie, int32_t reserved, int32_t stopFlag), &serie,
                 &reserved, &stopFlag)
CATALOGUE_EXPORT(dalIns_pan_serie, kPanSerieIns, (const char* serie), &serie)
CATALOGUE_EXPORT(dalIns_pan_code, kPanCodeIns, CODE_NUMBERS, &serie, &codice, &descrizione, &n1, &n2, &n3, &n4, &n5,
                 &n6, &n7, &n8, &n9)
CATALOGUE_EXPORT(dalUpd_pan_code, kPanCodeUpd, CODE_NUMBERS, &serie, &codice, &descrizione, &n1, &n2, &n3, &n4, &n5,
                 &n6, &n7, &n8, &n9)

CATALOGUE_EXPORT(dalGet_gtp_first, kGtpFirst, (const char* serie, const char* codice, char* trattSup, int32_t reserved),
                 &serie, &codice, &trattSup, &reserved)
CATALOGUE_EXPORT(dalGet_gtp_next, kGtpNext, (char* trattSup, int32_t reserved, int32_t stopFlag), &trattSup, &reserved,
                 &stopFlag)
CATALOGUE_EXPORT(dalGet_serie_vetri_first, kGlassSeriesFirst, (char* serie, int32_t reserved), &serie, &reserved)
CATALOGUE_EXPORT(dalGet_serie_vetri_next, kGlassSeriesNext, (char* serie, int32_t reserved, int32_t stopFlag), &serie,
                 &reserved, &stopFlag)
CATALOGUE_EXPORT(dalGet_vetri_between_spessori_first, kGlassBetweenFirst,
                 (const char* serie, double spessore1, double spessore2, char* codice), &serie, &spessore1, &spessore2,
                 &codice)
CATALOGUE_EXPORT(dalGet_vetri_between_spessori_next, kGlassBetweenNext, (char* codice, int32_t stopFlag), &codice,
                 &stopFlag)
CATALOGUE_EXPORT(dalGet_vetri_spessore_first, kGlassByThicknessFirst, (const char* serie, double spessore, char* codice),
                 &serie, &spessore, &codice)
CATALOGUE_EXPORT(dalGet_vetri_spessore_next, kGlassByThicknessNext, (char* codice, int32_t stopFlag), &codice,
                 &stopFlag)
CATALOGUE_EXPORT(dalGet_moduli_vetro, kGlassModules,
                 (const char* serie, const char* codice, double* multiploL, double* multiploH, double* tolleranzaL,
                  double* tolleranzaH),
                 &serie, &codice, &multiploL, &multiploH, &tolleranzaL, &tolleranzaH)
CATALOGUE_EXPORT(dalGet_params_vetro, kGlassParamsD,
                 (const char* serie, const char* codice, double* spessore, int32_t* vetroIsolante, double* ve,
                  double* vi, double* vc, double* c1, double* c2, double* sce, double* sci),
                 &serie, &codice, &spessore, &vetroIsolante, &ve, &vi, &vc, &c1, &c2, &sce, &sci)
CATALOGUE_EXPORT(dalGet_spessore_vetro, kGlassThickness, (const char* serie, const char* codice, double* spessore),
                 &serie, &codice, &spessore)
CATALOGUE_EXPORT(dalGlassraw, kGlassRaw, (const char* serie, const char* codice, double* costoGrezzo), &serie, &codice,
                 &costoGrezzo)
CATALOGUE_EXPORT(dalIns_glass_code, kGlassCodeIns, GLASS_NUMBERS, &serie, &codice, &descrizione, &spessore,
                 &costoGrezzo, &isolante, &ve, &vi, &vc, &c1, &c2, &sce, &sci)
CATALOGUE_EXPORT(dalUpd_glass_code, kGlassCodeUpd, GLASS_NUMBERS, &serie, &codice, &descrizione, &spessore,
                 &costoGrezzo, &isolante, &ve, &vi, &vc, &c1, &c2, &sce, &sci)
CATALOGUE_EXPORT(dalIns_glass_serie, kGlassSerieIns, (const char* serie), &serie)

}  // extern "C"
