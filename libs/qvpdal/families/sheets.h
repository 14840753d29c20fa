#pragma once
// Technical sheets: named sets of openings, the kit blocks and kits of each opening, and the
// shape-use pairs of a sheet with their profiles.
#include <stddef.h>

#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DAL_SHEET_NAME 51   // a sheet's name: 50 characters
#define DAL_SHEET_TEXT 256  // a sheet's description: 255 characters
#define DAL_SHEET_BLOCK 100 // a kit block's description: 99 characters

// One opening of a sheet (52 bytes); the eight fields after PkId are its key within the sheet.
typedef struct SchedTecVano {
  int32_t PkId;
  int32_t CodiceMacro;
  int32_t NumeroAnte;
  char CodicePRM[20];
  int32_t TipoAnta;
  int32_t TelaioBattente;
  int32_t TelaioScorrevole;
  int32_t ConOvaline;
  int32_t ConDoghe;
} SchedTecVano;

// One kit of an opening (188 bytes).
typedef struct SchedTecKit {
  int32_t BloccoKitId;  // 0 on insert: a new block is made for the kit
  char Descr[100];
  char GruppoKit[30];
  char Kit[51];
} SchedTecKit;

// One profile of a shape-use pair (72 bytes).
typedef struct SchedTecProf {
  int32_t Forma;
  int32_t Utilizzo;
  char Serie[30];
  char Codice[31];
} SchedTecProf;

DAL_EXPORT int32_t dalGet_lista_schedTec_first(char* name, int32_t unused1, char* description, int32_t unused2);
DAL_EXPORT int32_t dalGet_lista_schedTec_next(char* name, int32_t unused1, char* description, int32_t unused2,
                                              int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_schedTec_vano_first(const char* sheet, SchedTecVano* vano);
DAL_EXPORT int32_t dalGet_lista_schedTec_vano_next(SchedTecVano* vano, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_schedTec_bloccoKit_first(const char* sheet, const SchedTecVano* vano, int32_t* idVano,
                                                         int32_t* idBlocco, char* descr);
DAL_EXPORT int32_t dalGet_lista_schedTec_bloccoKit_next(int32_t* idVano, int32_t* idBlocco, char* descr,
                                                        int32_t stopFlag);
DAL_EXPORT int32_t dalIns_schedTec(const char* sheet, const char* description);
DAL_EXPORT int32_t dalRen_schedTec(const char* sheet, const char* newName);
DAL_EXPORT int32_t dalDel_schedTec(const char* sheet);
DAL_EXPORT int32_t dalIns_schedTec_vano(const char* sheet, SchedTecVano* vano);
DAL_EXPORT int32_t dalDel_schedTec_vano(const char* sheet, const SchedTecVano* vano);
DAL_EXPORT int32_t dalDel_schedTec_bloccoKit(const char* sheet, const SchedTecVano* vano, int32_t block);
DAL_EXPORT int32_t dalSetDescrBlkKit(const char* sheet, const SchedTecVano* vano, int32_t block, const char* descr);

DAL_EXPORT int32_t dalGet_lista_schedTec_fu_first(const char* sheet, int32_t* forma, int32_t* utilizzo);
DAL_EXPORT int32_t dalGet_lista_schedTec_fu_next(int32_t* forma, int32_t* utilizzo, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_schedTec_kit_first(const char* sheet, const SchedTecVano* vano, int32_t block,
                                                   SchedTecKit* kit);
DAL_EXPORT int32_t dalGet_lista_schedTec_kit_next(SchedTecKit* kit, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_schedTec_prof_first(const char* sheet, SchedTecProf* prof);
DAL_EXPORT int32_t dalGet_lista_schedTec_prof_next(SchedTecProf* prof, int32_t stopFlag);
DAL_EXPORT int32_t dalIns_schedTec_fu(const char* sheet, int32_t forma, int32_t utilizzo);
DAL_EXPORT int32_t dalDel_schedTec_fu(const char* sheet, int32_t forma, int32_t utilizzo);
DAL_EXPORT int32_t dalDel_schedTec_prof(const char* sheet, int32_t forma, int32_t utilizzo, const char* serie,
                                        const char* codice);
DAL_EXPORT int32_t dalDel_schedTec_kit(const char* sheet, const SchedTecVano* vano, const SchedTecKit* kit);
DAL_EXPORT int32_t dalIns_schedTec_kit(const char* sheet, const SchedTecVano* vano, SchedTecKit* kit);
DAL_EXPORT int32_t dalIns_schedTec_prof(const char* sheet, int32_t forma, int32_t utilizzo, const char* serie,
                                        const char* codice);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(SchedTecVano) == 52);
static_assert(offsetof(SchedTecVano, CodicePRM) == 12);
static_assert(offsetof(SchedTecVano, TipoAnta) == 32);
static_assert(offsetof(SchedTecVano, ConDoghe) == 48);
static_assert(sizeof(SchedTecKit) == 188);
static_assert(offsetof(SchedTecKit, Descr) == 4);
static_assert(offsetof(SchedTecKit, GruppoKit) == 104);
static_assert(offsetof(SchedTecKit, Kit) == 134);
static_assert(sizeof(SchedTecProf) == 72);
static_assert(offsetof(SchedTecProf, Serie) == 8);
static_assert(offsetof(SchedTecProf, Codice) == 38);
#endif
