#pragma once
// Compound profiles: their components, the compounds made of given components, and the
// per-component data, master, joint and flags.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

// One component of a compound (272 bytes). The texts are 30 bytes wide with their terminator.
typedef struct ComponentRecord {
  char Serie[30];   // the component profile
  char Codice[30];
  int32_t Master;   // 16-bit value; a boolean true reads -1
  double OffsetGiunto;
  double SpessoreGiunto;
  int32_t GiuntoAbilitato;  // 16-bit values, absolute (a boolean true reads 1)
  int32_t PrioritaOrizz;
  int32_t EscludiAcc;
  char SerieCompostino[30];  // the compostino profile
  char CodiceCompostino[30];
  int32_t EreditaColore;
  int32_t Type;
  int32_t Reference;
  double Offset;
  double Correction;
  double MinLimit;
  double CorrectionL;
  double CorrectionH;
  double Force90DegAngles;
  double Correction90;
  double Offset_X;
  double Offset_Y;
  int32_t MirrorH;
  int32_t MirrorV;
  float Angle;
  double CorrectionDelta;
  double CorrectionDelta90;
} ComponentRecord;

DAL_EXPORT int32_t dalTrovaComponenti_first(const char* series, const char* code, ComponentRecord* record);
DAL_EXPORT int32_t dalTrovaComponenti_next(const char* series, ComponentRecord* record, int32_t stop);
DAL_EXPORT int32_t dalTrovaComposto_first(const ComponentRecord* components, int32_t count, char* series, char* code);
DAL_EXPORT int32_t dalTrovaCompostoEsatto_first(const ComponentRecord* components, int32_t count, char* series,
                                                char* code);
// One function under both names.
DAL_EXPORT int32_t dalTrovaComposto_next(char* series, char* code, int32_t stop);
DAL_EXPORT int32_t dalTrovaCompostoEsatto_next(char* series, char* code, int32_t stop);
DAL_EXPORT int32_t dalNumComponenti(const char* series, const char* code);

DAL_EXPORT int32_t dalInfoComponente(const char* series, const char* code, const char* componentSeries,
                                     const char* componentCode, ComponentRecord* record);
DAL_EXPORT int32_t dalSetInfoComponente(const char* series, const char* code, const char* componentSeries,
                                        const char* componentCode, ComponentRecord record);
DAL_EXPORT int32_t dalInserisciComponenti(const char* series, const char* code, const ComponentRecord* components,
                                          int32_t count);
DAL_EXPORT int32_t dalCancellaComponenti(const char* series, const char* code);
DAL_EXPORT int32_t dalGetProprietaProfComp(const char* series, const char* code, int32_t* composto, int32_t* separa);
DAL_EXPORT int32_t dalSetProprietaProfComp(const char* series, const char* code, int32_t composto, int32_t separa);

DAL_EXPORT int32_t dalTrovaMaster(const char* series, const char* code, char* masterSeries, char* masterCode);
DAL_EXPORT int32_t dalImpostaMaster(const char* series, const char* code, const char* componentSeries,
                                    const char* componentCode);
DAL_EXPORT int32_t dalImpostaGiunto(const char* series, const char* code, const ComponentRecord* components,
                                    int32_t count);
DAL_EXPORT int32_t dalImpostaPrioritaOrizz(const char* series, const char* code, const char* componentSeries,
                                           const char* componentCode, int32_t value);
DAL_EXPORT int32_t dalImpostaEscludiAcc(const char* series, const char* code, const char* componentSeries,
                                        const char* componentCode, int32_t value);

// The panel and glass twins (panel_components.cpp): the same arguments for compound panels and glasses.
DAL_EXPORT int32_t dalTrovaComponentiVetro_first(const char* series, const char* code, ComponentRecord* record);
DAL_EXPORT int32_t dalTrovaComponentiPannello_first(const char* series, const char* code, ComponentRecord* record);
DAL_EXPORT int32_t dalTrovaComponentiVetro_next(ComponentRecord* record, int32_t stop);
DAL_EXPORT int32_t dalTrovaComponentiPannello_next(ComponentRecord* record, int32_t stop);
DAL_EXPORT int32_t dalInfoComponenteVetro(const char* series, const char* code, const char* componentSeries,
                                          const char* componentCode, ComponentRecord* record);
DAL_EXPORT int32_t dalInfoComponentePannello(const char* series, const char* code, const char* componentSeries,
                                             const char* componentCode, ComponentRecord* record);
DAL_EXPORT int32_t dalSetInfoComponenteVetro(const char* series, const char* code, const char* componentSeries,
                                             const char* componentCode, ComponentRecord record);
DAL_EXPORT int32_t dalSetInfoComponentePannello(const char* series, const char* code, const char* componentSeries,
                                                const char* componentCode, ComponentRecord record);
DAL_EXPORT int32_t dalInserisciComponentiVetro(const char* series, const char* code, const ComponentRecord* components,
                                               int32_t count);
DAL_EXPORT int32_t dalInserisciComponentiPannello(const char* series, const char* code,
                                                  const ComponentRecord* components, int32_t count);
DAL_EXPORT int32_t dalCancellaComponentiVetro(const char* series, const char* code);
DAL_EXPORT int32_t dalCancellaComponentiPannello(const char* series, const char* code);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(ComponentRecord) == 272);
static_assert(offsetof(ComponentRecord, Codice) == 30 && offsetof(ComponentRecord, Master) == 60);
static_assert(offsetof(ComponentRecord, OffsetGiunto) == 64 && offsetof(ComponentRecord, SpessoreGiunto) == 72);
static_assert(offsetof(ComponentRecord, GiuntoAbilitato) == 80 && offsetof(ComponentRecord, EscludiAcc) == 88);
static_assert(offsetof(ComponentRecord, SerieCompostino) == 92 && offsetof(ComponentRecord, CodiceCompostino) == 122);
static_assert(offsetof(ComponentRecord, EreditaColore) == 152 && offsetof(ComponentRecord, Reference) == 160);
static_assert(offsetof(ComponentRecord, Offset) == 168 && offsetof(ComponentRecord, Offset_Y) == 232);
static_assert(offsetof(ComponentRecord, MirrorH) == 240 && offsetof(ComponentRecord, Angle) == 248);
static_assert(offsetof(ComponentRecord, CorrectionDelta) == 256 && offsetof(ComponentRecord, CorrectionDelta90) == 264);
#endif
