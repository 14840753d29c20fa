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
#define DAL_TT_LABEL 64       // an item's label buffer: 63 characters

// One stored thermal calculation (480 bytes). The three computed values are filled on reading.
typedef struct TermoTrasmItemRecord {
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
  double ResistenzaTermica;
  int32_t PeriodoDiurno;
  int32_t PeriodoNotturno;
  double FattoreSolareGVetri;
  double FattoreSolareGVetriTotale;
  int32_t IdSchermaturaFattoreSolareG;
  int32_t IdSchermaturaPosizione;
  int32_t IdSchermaturaTrasparenza;
  int32_t IdSchermaturaColore;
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
  double TrasmTermicaSchermoChiuso;  // computed: transmittance with the shutter closed
  double DeltaResistenzaSchermo;     // computed: added resistance of the closed shutter
  double TrasmTermicaGiornoNotte;    // computed: weighted over day and night
  char Variante[41];
  char VarianteFacciata[41];
} TermoTrasmItemRecord;

DAL_EXPORT int32_t dalGetTermoTrasmItem_first(const char* ownerKey, char* label, TermoTrasmItemRecord* item);
DAL_EXPORT int32_t dalGetTermoTrasmItem_next(char* label, TermoTrasmItemRecord* item, int32_t stopFlag);
DAL_EXPORT int32_t dalNewTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item);
DAL_EXPORT int32_t dalUpdTermoTrasmItem(const char* ownerKey, const char* label, const TermoTrasmItemRecord* item);
DAL_EXPORT int32_t dalRenTermoTrasmItem(const char* ownerKey, const char* label, const char* newLabel);
DAL_EXPORT int32_t dalDelTermoTrasmItem(const char* ownerKey, const char* label);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(TermoTrasmItemRecord) == 480);
static_assert(offsetof(TermoTrasmItemRecord, NumeroVetri) == 88);
static_assert(offsetof(TermoTrasmItemRecord, Numeratore) == 104);
static_assert(offsetof(TermoTrasmItemRecord, IdResistenzaTermica) == 184);
static_assert(offsetof(TermoTrasmItemRecord, ResistenzaTermica) == 192);
static_assert(offsetof(TermoTrasmItemRecord, PeriodoDiurno) == 200);
static_assert(offsetof(TermoTrasmItemRecord, IdSchermaturaColore) == 236);
static_assert(offsetof(TermoTrasmItemRecord, SchermaturaApertaBit0) == 240);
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
