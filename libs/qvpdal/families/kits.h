/*
 * Declares the C-callable listings of kits as pairs of calls: a `_first` function takes the
 * selection and fills the outputs with a row, and the matching `_next` function takes the same
 * kind of outputs plus a `stopFlag`. Most listings hand their columns back through separate
 * pointers, while `dalKit_lst_first` and `dalKit_lst_next` fill one KitListRow. Text outputs are
 * bare `char*` without a size, so the length macros are the only statement here of how large a
 * caller's buffer must be. The checks at the end pin the byte layout of KitListRow, which callers
 * and library must share.
 */
#pragma once
// Kits: kit groups and names, the kits that suit a series and a selection, the series carrying
// fitting kits, and the user-default value of a key.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

// The length macros count the terminating null, so a name of 29 characters needs all 30 bytes.
#define DAL_KIT_NAME 30    // a kit group or kit name: 29 characters
#define DAL_KIT_DESCR 100  // a kit's description: 99 characters
#define DAL_KIT_SERIE 31   // a profile series: 30 characters
#define DAL_KIT_KEY 101    // a user-default key or a machine: 100 characters

DAL_EXPORT int32_t dalGetGruppiKit_first(char* gruppo);
DAL_EXPORT int32_t dalGetGruppiKit_next(char* gruppo, int32_t stopFlag);
// Here the group is an output beside the kit name; the collection number is the only selection
// value, and the `_next` call does not repeat it.
DAL_EXPORT int32_t dalGetGroupsCollection_first(int32_t collezione, char* gruppo, char* nomeKit);
DAL_EXPORT int32_t dalGetGroupsCollection_next(char* gruppo, char* nomeKit, int32_t stopFlag);
// The series, the machine; the kind code; sashes, opening, dimension; handle, hinge, threshold and
// sash switches; the selector 1-3.
DAL_EXPORT int32_t dalGetKitBySerieEtc_first(const char* serie, const char* macchina, int32_t kind, int32_t numAnte,
                                             int32_t apertura, int32_t dimensione, int32_t maniglia, int32_t cerniera,
                                             int32_t soglia, int32_t anta, int32_t selettore, char* gruppoKit,
                                             char* nomeKit, char* descr, int32_t* predefinito, int32_t* opzionale);
// None of the eleven selection values is passed again, so a different selection needs a new
// `_first` call.
DAL_EXPORT int32_t dalGetKitBySerieEtc_next(char* gruppoKit, char* nomeKit, char* descr, int32_t* predefinito,
                                            int32_t* opzionale, int32_t stopFlag);
DAL_EXPORT int32_t dalGetSeriesAccKit_first(int32_t tipo1, int32_t tipo2, char* serieProf);
DAL_EXPORT int32_t dalGetSeriesAccKit_next(char* serieProf, int32_t stopFlag);
DAL_EXPORT int32_t dalGetSeriesAccByIDItemKit_first(int32_t idItem, char* serieProf);
DAL_EXPORT int32_t dalGetSeriesAccByIDItemKit_next(char* serieProf, int32_t stopFlag);
// One kit of the kit list.
typedef struct KitListRow {
  // The text sizes are written as numbers equal to DAL_KIT_NAME and DAL_KIT_DESCR; changing a
  // macro does not resize the record, so both must be changed together.
  char Gruppo[30];
  char NomeKit[30];
  char Descr[100];
  int32_t ArtOpz;
  int32_t ArtTratt;
  int32_t ArtFilter;
  // Same size as DAL_KIT_TEXT. It starts at byte 172: 160 bytes of text before it plus three
  // 4-byte integers.
  char Descrizione[256];
  int32_t GrpType;
  int32_t Predefinito;
  int32_t TipoAnta;
  int32_t CodiceMacro;
} KitListRow;

DAL_EXPORT int32_t dalKit_lst_first(KitListRow* row, const char* selection);
DAL_EXPORT int32_t dalKit_lst_next(KitListRow* row, int32_t stopFlag);
DAL_EXPORT int32_t dalSet_kit_user(const char* key, int32_t value);

#define DAL_KIT_TEXT 256  // a kit's long description and aesthetic line: 255 characters
// The two series ids go in by value and come back through separate pointers; in the `_next` call
// the pointers named `serieId1` and `serieId2` are those outputs.
DAL_EXPORT int32_t dalGet_kit_cerniere_default_first(char* gruppo, char* nomeKit, int32_t* opzionale,
                                                     int32_t* predefinito, int32_t serieId1, int32_t serieId2,
                                                     int32_t* outSerieId1, int32_t* outSerieId2);
DAL_EXPORT int32_t dalGet_kit_cerniere_default_next(char* gruppo, char* nomeKit, int32_t* opzionale,
                                                    int32_t* predefinito, int32_t* serieId1, int32_t* serieId2,
                                                    int32_t stopFlag);
DAL_EXPORT int32_t dalGet_kit_cerniere_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                             const char* serie1, int32_t ignored1, const char* serie2, int32_t ignored2,
                                             int32_t tipo1, int32_t tipo2, int32_t* idProf1, int32_t* idProf2,
                                             int32_t* grpType, char* descrizione);
// The four ignored parameters hold the places of the series arguments of the `_first` call, but
// `tipo1` and `tipo2` have no place here, so the two argument lists do not line up after them.
DAL_EXPORT int32_t dalGet_kit_cerniere_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                            const char* ignored1, int32_t ignored2, const char* ignored3,
                                            int32_t ignored4, int32_t* idProf1, int32_t* idProf2, int32_t* grpType,
                                            char* descrizione, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_kit_soglia_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                           const char* serie1, const char* serie2, int32_t numAnte, int32_t* idProf1,
                                           int32_t* idProf2, int32_t* grpType, char* descrizione, int32_t* outNumAnte,
                                           int32_t* riporto);
// `numAnte` is an output here, the counterpart of `outNumAnte`, although the `_first` call uses
// the same name for a selection value.
DAL_EXPORT int32_t dalGet_kit_soglia_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                          const char* ignored1, const char* ignored2, int32_t* idProf1,
                                          int32_t* idProf2, int32_t* grpType, char* descrizione, int32_t* numAnte,
                                          int32_t* riporto, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_kit_spessori_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                             const char* serie, int32_t ignored, int32_t numeroAnte, int32_t* idProf1,
                                             int32_t* grpType, char* descrizione, int32_t* numeroKit,
                                             int32_t* outNumeroAnte, char* lineaEstetica);
DAL_EXPORT int32_t dalGet_kit_spessori_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                            const char* ignored1, int32_t ignored2, int32_t* idProf1, int32_t* grpType,
                                            char* descrizione, int32_t* numeroKit, int32_t* numeroAnte,
                                            char* lineaEstetica, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_kit_user(const char* key, int32_t* prdfnt);
DAL_EXPORT int32_t dalDel_kit_user(const char* key);

#ifdef __cplusplus
}  // extern "C"

#include <cstddef>
// The fields add up without padding: 30 + 30 + 100 = 160, three integers reach 172, 256 bytes of
// text reach 428, and four integers end at 444. These checks stop a C++ build when a field is
// added, resized or moved.
static_assert(sizeof(KitListRow) == 444);
static_assert(offsetof(KitListRow, ArtOpz) == 160);
static_assert(offsetof(KitListRow, Descrizione) == 172);
static_assert(offsetof(KitListRow, GrpType) == 428);
static_assert(offsetof(KitListRow, CodiceMacro) == 440);
#endif
