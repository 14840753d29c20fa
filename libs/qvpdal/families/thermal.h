/*
 * Declares the C interface to stored thermal transmittance calculations and fixes the layout of
 * the two records that cross it. An owner key and a label together address an item and its
 * sections; neither is held inside the records, so both travel as separate arguments. Lists are
 * read one row at a time: a _first call opens the rows and _next continues them, so the order of
 * calls matters. Every item read goes through ComputeShutterCorrection, which derives three values
 * from stored ones, and the item writers leave those three out. Text outputs come without a
 * length, so callers size their buffers by the DAL_TT_ widths.
 */
#pragma once
// Thermal transmittance: stored calculations (items) of a design, their sections, the formulas and
// transmittance tables they draw on, and the reference and shading tables.
#include <stddef.h>

#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

// Widths (with the terminator) of the texts that have no field of their own.
#define DAL_TT_OWNER_KEY 256  // the owner key of an item: 255 characters
// Item reads use this as the capacity of the caller's label buffer, and the key and write lists
// bound the label argument by the same width. Changing it means changing every buffer that callers
// allocate.
#define DAL_TT_LABEL 64       // an item's label buffer: 63 characters

// One stored thermal calculation (480 bytes). The three computed values are filled on reading.
typedef struct TermoTrasmItemRecord {
  // The shutter correction takes this as the U with the shutter open. It must be above 0, or the
  // closed and the weighted value both come out as 0.
  double TrasmittanzaTermica;
  double AreaVetri;
  double AreaPannelli;
  double AreaProfili;
  double PerimetroVetri;
  double PerimetroPannelli;
  double TrasmTermicaVetriMedia;
  double TrasmTermicaPannelliMedia;
  double TrasmTermicaProfiliMedia;
  double PsiVetriMedia;
  double PsiPannelliMedia;
  // Three 32-bit fields end at offset 100, so 4 bytes of padding follow them and Numeratore starts
  // at 104.
  int32_t NumeroVetri;
  int32_t NumeroPannelli;
  int32_t IdMateriale;
  double Numeratore;
  double Denominatore;
  double Percentuale;
  double TrasmTermicaVetriCustom;
  double PsiVetriCustom;
  double TrasmTermicaOvaline;
  double TrasmTermicaDoghe;
  double TrasmTermicaCassonetto;
  double PsiOvaline;
  double PsiDoghe;
  int32_t IdResistenzaTermica;
  // The shutter resistance R that the correction starts from. At 0 or below there is no correction
  // and all three computed values are 0.
  double ResistenzaTermica;
  // Length of the day period in seconds. Day and night must add up to exactly 86400 for the
  // weighted value to be computed, for example 57600 and 28800 for 16 and 8 hours.
  int32_t PeriodoDiurno;
  int32_t PeriodoNotturno;
  double FattoreSolareGVetri;
  double FattoreSolareGVetriTotale;
  int32_t IdSchermaturaFattoreSolareG;
  int32_t IdSchermaturaPosizione;
  int32_t IdSchermaturaTrasparenza;
  int32_t IdSchermaturaColore;
  // These three bytes must stay adjacent and in this order, because the writers pack them as a run
  // of three, 4 bits apart, into one stored number. Flags 1, 0, 1 become 1 + 256 = 257, and
  // reading splits FlagSchermaturaAperta back into the same bytes.
  uint8_t SchermaturaApertaBit0;  // bit 0 of the stored flag value
  uint8_t SchermaturaApertaBit4;  // bit 4
  uint8_t SchermaturaApertaBit8;  // bit 8
  double PsiMontantiProfili;
  double PsiTraversiProfili;
  double VitiDeltaTermica;
  double AreaMontanti;
  double AreaTraversi;
  double PerimetroMontantiVetri;
  double PerimetroTraversiVetri;
  double PerimetroMontantiProfili;
  double PerimetroTraversiProfili;
  double TrasmTermicaMontantiMedia;
  double TrasmTermicaTraversiMedia;
  double PsiMontantiVetriMedia;
  double PsiTraversiVetriMedia;
  char TipoFacciata[16];
  // No column fills this field or the next two and no write sends them, so whatever a caller puts
  // here before an insert or update is ignored.
  double TrasmTermicaSchermoChiuso;  // computed: transmittance with the shutter closed
  // May be set while its two neighbours are 0: it needs only ResistenzaTermica above 0, not a
  // valid U or a complete day.
  double DeltaResistenzaSchermo;     // computed: added resistance of the closed shutter
  double TrasmTermicaGiornoNotte;    // computed: weighted over day and night
  // The two variant names come last in the record but ahead of PsiMontantiProfili in the list of
  // written values, so field order must not be taken for query order.
  char Variante[41];
  char VarianteFacciata[41];
} TermoTrasmItemRecord;

// One section (profile combination) of an item (656 bytes).
typedef struct TermoTrasmItemSectionRecord {
  // Serie[i] and Codice[i] belong together as one profile, for i from 0 to 9. Index 0 is the
  // column pair Serie01 and Codice01, index 9 is Serie10 and Codice10.
  char Serie[10][31];
  char Codice[10][31];
  double TrasmittanzaTermica;
  int32_t BStandardSerie;
  int32_t BinarioScorrevole;
  double m_Formula;
  double q_Formula;
} TermoTrasmItemSectionRecord;

// Same width as Variante in the item record. A caller's variante buffer must hold at least this
// many bytes, since the lookups receive a bare pointer.
#define DAL_TT_VARIANT 41  // the variant names of the lookups: 40 characters
#define DAL_TT_TEXT 256    // keys and descriptions of the reference tables: 255 characters
#define DAL_TT_LINE 51     // an aesthetic line: 50 characters

// The label is input and output at once: its text goes into the query beside the owner key, then
// the Label column of the row overwrites it. It must therefore hold a terminated string on entry
// and have room for DAL_TT_LABEL bytes.
DAL_EXPORT int32_t dalGetTermoTrasmItem_first(const char* ownerKey, char* label, TermoTrasmItemRecord* item);
// Here the label is output only. The call has no owner key because it continues the rows that
// dalGetTermoTrasmItem_first left open.
DAL_EXPORT int32_t dalGetTermoTrasmItem_next(char* label, TermoTrasmItemRecord* item, int32_t stopFlag);
// The item is only read. A null argument gives 0, the same answer as a missing query, so 0 does
// not tell the two apart.
DAL_EXPORT int32_t dalNewTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item);
DAL_EXPORT int32_t dalUpdTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item);
DAL_EXPORT int32_t dalRenTermoTrasmItem(const char* ownerKey, const char* label, const char* newLabel);
// Sections have their own delete call, dalDelTermoTrasmItemSections, which takes the same key
// pair.
DAL_EXPORT int32_t dalDelTermoTrasmItem(const char* ownerKey, const char* label);

// Section lists are kept in a different slot from item lists, so this loop can run inside an item
// loop without replacing the item rows.
DAL_EXPORT int32_t dalGetTermoTrasmItemSection_first(const char* ownerKey, const char* label,
                                                     TermoTrasmItemSectionRecord* section);
DAL_EXPORT int32_t dalGetTermoTrasmItemSection_next(TermoTrasmItemSectionRecord* section, int32_t stopFlag);
DAL_EXPORT int32_t dalGetTermoTrasmItemSectionsNumber(const char* ownerKey, const char* label, int32_t* count);
// Adds one section per call. No update of a section is declared, so a changed list is deleted with
// dalDelTermoTrasmItemSections and inserted again.
DAL_EXPORT int32_t dalNewTermoTrasmItemSection(const char* ownerKey, const char* label,
                                               const TermoTrasmItemSectionRecord* section);
DAL_EXPORT int32_t dalDelTermoTrasmItemSections(const char* ownerKey, const char* label);
// Gives -1 for a missing query, a null pointer or a number out of range, and 0 when no row
// matches. The ranges are 0 to 2 for tipoTelaio and tipoAnta, and 0 to 3 for numeroAnte.
DAL_EXPORT int32_t dalGetFormulaUf_first(const char* materiale, const char* serie, int32_t tipoTelaio,
                                         const char* profilo, int32_t tipoAnta, int32_t numeroAnte,
                                         uint8_t conTaglioTermico, double spessore, char* variante, double* m,
                                         double* q);
// The eight selectors are repeated in the signature but do not start a new search; the rows are
// those chosen by the _first call.
DAL_EXPORT int32_t dalGetFormulaUf_next(const char* materiale, const char* serie, int32_t tipoTelaio,
                                        const char* profilo, int32_t tipoAnta, int32_t numeroAnte,
                                        uint8_t conTaglioTermico, double spessore, char* variante, double* m,
                                        double* q, int32_t stopFlag);
// Answers 2 for a row that has a formula and 1 for a row whose m and q are both 0, so callers must
// not test for 1 alone.
DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversi_first(const char* serie, int16_t tipo, int16_t forma,
                                                          double spessore, char* variante, double* m, double* q,
                                                          double* trasmittanza);
// Pass the answer of the preceding call as previous: 1 or 2 reads on, while another value closes
// the rows and gives 0.
DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversi_next(int32_t previous, char* variante, double* m, double* q,
                                                         double* trasmittanza, int32_t stopFlag);
// No coefficients are returned here, so a found row is not split into the answers 1 and 2 as in
// the lookup above.
DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversiBySerieCode_first(const char* serie, const char* codice,
                                                                     int16_t tipo, int16_t forma, char* variante,
                                                                     double* trasmittanza);
DAL_EXPORT int32_t dalGetTermoTrasmMontantiTraversiBySerieCode_next(char* variante, double* trasmittanza,
                                                                    int32_t stopFlag);
DAL_EXPORT int32_t dalGetLineaEsteticaTermoTrasmittanzaBySerieCode(const char* serie, const char* codice,
                                                                   char* lineaEstetica);
DAL_EXPORT int32_t dalGetTaglioTermicoProfilo(const char* serie, const char* codice, double* bTaglioTermico);
DAL_EXPORT int32_t dalGetMaterialeBySerie(const char* serie, int32_t* idMateriale, char* descrizione, char* keyId);
DAL_EXPORT int32_t dalGetMaterialeList_first(char* keyId, int32_t* pkId);
DAL_EXPORT int32_t dalGetMaterialeList_next(char* keyId, int32_t* pkId, int32_t stopFlag);
DAL_EXPORT int32_t dalGetRshFactorList_first(char* keyId, double* rsh);
DAL_EXPORT int32_t dalGetRshFactorList_next(char* keyId, double* rsh, int32_t stopFlag);
DAL_EXPORT int32_t dalGetTermotrasmVariantiList_first(char* variante);
DAL_EXPORT int32_t dalGetTermotrasmVariantiList_next(char* variante, int32_t stopFlag);
DAL_EXPORT int32_t dalGetUwFactorList_first(char* descrizione, double* trasmTermica, double* ugMax);
DAL_EXPORT int32_t dalGetUwFactorList_next(char* descrizione, double* trasmTermica, double* ugMax, int32_t stopFlag);
DAL_EXPORT int32_t dalInsTTFactor(const char* key, double first, double second);
DAL_EXPORT int32_t dalUpdMaterialeBySerie(const char* serie, int32_t idMateriale);
DAL_EXPORT int32_t dalGetSchermaturaColoreList_first(char* keyId, int32_t* valore);
DAL_EXPORT int32_t dalGetSchermaturaColoreList_next(char* keyId, int32_t* valore, int32_t stopFlag);
DAL_EXPORT int32_t dalGetSchermaturaFattoreSolareGList_first(char* keyId, int32_t* valore);
DAL_EXPORT int32_t dalGetSchermaturaFattoreSolareGList_next(char* keyId, int32_t* valore, int32_t stopFlag);
DAL_EXPORT int32_t dalGetSchermaturaPosizioneList_first(char* keyId, int32_t* valore);
DAL_EXPORT int32_t dalGetSchermaturaPosizioneList_next(char* keyId, int32_t* valore, int32_t stopFlag);
DAL_EXPORT int32_t dalGetSchermaturaTrasparenzaList_first(char* keyId, int32_t* valore);
DAL_EXPORT int32_t dalGetSchermaturaTrasparenzaList_next(char* keyId, int32_t* valore, int32_t stopFlag);
// The two selectors: the shading's colour id and transparency id.
DAL_EXPORT int32_t dalGetSchermaturaTauRho(int32_t idColore, int32_t idTrasparenza, double* trasmittanza,
                                           double* riflettanza);
#define DAL_TT_CODE 31  // series, codes and treatments of the value readers: 30 characters
DAL_EXPORT int32_t dalGetPsiFactorVetriList_first(char* descrizione, double* trasmLineare);
DAL_EXPORT int32_t dalGetPsiFactorVetriList_next(char* descrizione, double* trasmLineare, int32_t stopFlag);
DAL_EXPORT int32_t dalGetPsiFactorVetri_first(int32_t key, double* trasmLineare);
DAL_EXPORT int32_t dalGetPsiFactorVetri_next(double* trasmLineare, int32_t stopFlag);
DAL_EXPORT int32_t dalGetTermoTrasmPannelli(const char* serie, const char* codice, const char* trattamento,
                                            double* trasmittanza, double* trasmLineare);
// The one count goes with both arrays of text pointers, serie and codici.
DAL_EXPORT int32_t dalGetTermoTrasmProfili_first(const char* const* serie, const char* const* codici, int32_t count,
                                                 double* trasmittanza, char* variante, double* m, double* q,
                                                 int32_t tipo);
DAL_EXPORT int32_t dalGetTermoTrasmProfili_next(int32_t previous, double* trasmittanza, char* variante, double* m,
                                                double* q, int32_t stopFlag);
DAL_EXPORT int32_t dalGetTermoTrasmVetri(const char* serie, const char* codice, const char* trattamento,
                                         const char* serieMateriale, double* trasmittanza, double* trasmLineare,
                                         uint8_t* isolante, double* costo, double* spessore, uint8_t* bassoEmissivo,
                                         uint8_t* intercalare);
// Here bassoEmissivo and intercalare are passed by value, whereas dalGetTermoTrasmVetri takes
// pointers under the same names.
DAL_EXPORT int32_t dalGetTermoTrasmVetriAllTratt_first(double spessoreMax, int32_t key, uint8_t bassoEmissivo,
                                                       uint8_t intercalare, char* serie, char* codice,
                                                       char* trattamento, double* trasmittanza, double* trasmLineare,
                                                       double* costo, double* spessore);
DAL_EXPORT int32_t dalGetTermoTrasmVetriAllTratt_next(char* serie, char* codice, char* trattamento,
                                                      double* trasmittanza, double* trasmLineare, double* costo,
                                                      double* spessore, int32_t stopFlag);
DAL_EXPORT int32_t dalGetTermoTrasmVetriAll_first(double spessoreMax, int32_t key, char* serie, char* codice,
                                                  double* trasmittanza, double* trasmLineare, double* costo,
                                                  double* spessore);
DAL_EXPORT int32_t dalGetTermoTrasmVetriAll_next(char* serie, char* codice, double* trasmittanza,
                                                 double* trasmLineare, double* costo, double* spessore,
                                                 int32_t stopFlag);
DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuProfili_first(int32_t* pkId, char* keyId,
                                                                     double* trasmLineare);
DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuProfili_next(int32_t* pkId, char* keyId, double* trasmLineare,
                                                                    int32_t stopFlag);
// Differs from the BySerie call below only in its first parameter: a material id here, a series
// text there.
DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuVetriById(int32_t idMateriale, uint8_t first, uint8_t second,
                                                                 double spessore, double* trasmLineare);
DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuVetriBySerie(const char* serie, uint8_t first, uint8_t second,
                                                                    double spessore, double* trasmLineare);
DAL_EXPORT int32_t dalGetTrasmLineareVetriById(int32_t idMateriale, uint8_t bassoEmissivo, uint8_t intercalare,
                                               double* trasmLineare);
DAL_EXPORT int32_t dalGetTrasmLineareVetriBySerie(const char* serie, uint8_t bassoEmissivo, uint8_t intercalare,
                                                  double* trasmLineare);

#ifdef __cplusplus
}  // extern "C"

// Callers and library exchange this record as raw memory, and the section texts are addressed by
// offset. A change that shifts one of the checked fields stops the build here.
static_assert(sizeof(TermoTrasmItemSectionRecord) == 656);
// Ten series of 31 bytes take 310 bytes, so the codes start at 310 and end at 620. Four bytes of
// padding then bring the first double to 624.
static_assert(offsetof(TermoTrasmItemSectionRecord, Codice) == 310);
static_assert(offsetof(TermoTrasmItemSectionRecord, TrasmittanzaTermica) == 624);
static_assert(offsetof(TermoTrasmItemSectionRecord, BStandardSerie) == 632);
static_assert(offsetof(TermoTrasmItemSectionRecord, BinarioScorrevole) == 636);
static_assert(offsetof(TermoTrasmItemSectionRecord, m_Formula) == 640);
static_assert(offsetof(TermoTrasmItemSectionRecord, q_Formula) == 648);

// The last text starts at 433 and ends at 474, and 6 bytes of tail padding round the record up to
// 480, a multiple of 8.
static_assert(sizeof(TermoTrasmItemRecord) == 480);
static_assert(offsetof(TermoTrasmItemRecord, NumeroVetri) == 88);
static_assert(offsetof(TermoTrasmItemRecord, Numeratore) == 104);
static_assert(offsetof(TermoTrasmItemRecord, IdResistenzaTermica) == 184);
static_assert(offsetof(TermoTrasmItemRecord, ResistenzaTermica) == 192);
static_assert(offsetof(TermoTrasmItemRecord, PeriodoDiurno) == 200);
static_assert(offsetof(TermoTrasmItemRecord, IdSchermaturaColore) == 236);
static_assert(offsetof(TermoTrasmItemRecord, SchermaturaApertaBit0) == 240);
// Together with the check on offset 240, this keeps the three flag bytes in one unbroken run,
// which the packed write relies on.
static_assert(offsetof(TermoTrasmItemRecord, SchermaturaApertaBit8) == 242);
static_assert(offsetof(TermoTrasmItemRecord, PsiMontantiProfili) == 248);
static_assert(offsetof(TermoTrasmItemRecord, PsiTraversiVetriMedia) == 344);
static_assert(offsetof(TermoTrasmItemRecord, TipoFacciata) == 352);
static_assert(offsetof(TermoTrasmItemRecord, TrasmTermicaSchermoChiuso) == 368);
static_assert(offsetof(TermoTrasmItemRecord, TrasmTermicaGiornoNotte) == 384);
static_assert(offsetof(TermoTrasmItemRecord, Variante) == 392);
static_assert(offsetof(TermoTrasmItemRecord, VarianteFacciata) == 433);

namespace qvpdal {
// The closed-shutter values of an item from its U, R and day and night periods; true when it set
// DeltaResistenzaSchermo.
bool ComputeShutterCorrection(TermoTrasmItemRecord& item);
}  // namespace qvpdal
#endif
