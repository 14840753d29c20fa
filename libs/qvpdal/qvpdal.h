#pragma once
// The C interface of libqvpDAL.so: plain exports with 8-bit (Windows-1252) zero-terminated texts,
// 32-bit integers, doubles, one-byte flags and records owned by the caller.
//
// Results: readers 1 (row delivered), 0 (no row; an iteration is closed), -1 (query missing, or a
// failure already reported); writers and counters the records affected or counted, or -1.
//
// Caller buffers without a size argument must hold the documented maximum (text width + 1):
// their columns are that wide in the design database, and longer values are cut to fit.
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define DAL_EXPORT __attribute__((visibility("default")))
#else
#define DAL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// One LDT accessory row of any kind (2440 bytes). Texts include their terminator.
typedef struct LdtAccessoryRow {
  int32_t PkId;
  char SerieProfilo1[31];
  char CodiceProfilo1[31];
  char SerieProfilo2[31];
  char CodiceProfilo2[31];
  char SerieProfilo3[31];
  char CodiceProfilo3[31];
  char SerieProfilo4[31];
  char CodiceProfilo4[31];
  char Marca[31];
  char Serie[31];
  char Codice[31];
  char Marca2[31];
  char Serie2[31];
  char Codice2[31];
  int32_t Quantita;
  double Lung;
  char Ldt[256];
  char Ldt2[256];
  char Ldt3[256];
  char Ldt4[256];
  int32_t TipoNodo;
  int32_t Direzione;
  char Quota[51];
  char Quota2[51];
  double Offset;
  double Step;
  int32_t Apertura;
  char Quota3[51];
  int32_t TipoLav;
  int32_t CodCompatLink;
  int32_t PrioritaCerniera;
  char Quota4[51];
  int32_t Disabled;
  double Offset1;
  double Step1;
  int32_t Quantita1;
  double LMIN;
  double LMAX;
  double LStep;
  double HMIN;
  double HMAX;
  double HStep;
  char Tabella[256];
  char Tabella1[256];
  char Macchina[51];
  char Descrizione[51];
  char Gammista[14];
  int32_t Lk;
} LdtAccessoryRow;

// One machining of the catalogue; the integers carry 16-bit values.
typedef struct MachInfo {
  int32_t TipoLav;
  char DescrTipo[50];
  int32_t CodLav;
  char Descr[50];
  int32_t TelAnta;
  int32_t Mano;
  int32_t Apertura;
} MachInfo;

// Report functions of the propagation (index, total).
typedef void (*DalProgressFn)(int32_t index, int32_t total);

// Growable result arrays of dalGetGeneric, one kind each.
typedef struct DalGenericArray DalGenericArray;
enum { DAL_ARRAY_INT = 1, DAL_ARRAY_REAL = 2, DAL_ARRAY_TEXT = 3 };
DAL_EXPORT DalGenericArray* dalGenericArrayNew(int32_t kind);
DAL_EXPORT void dalGenericArrayFree(DalGenericArray* array);
DAL_EXPORT int32_t dalGenericArraySize(const DalGenericArray* array);
DAL_EXPORT int32_t dalGenericArrayInt(const DalGenericArray* array, int32_t index);
DAL_EXPORT double dalGenericArrayReal(const DalGenericArray* array, int32_t index);
DAL_EXPORT const char* dalGenericArrayText(const DalGenericArray* array, int32_t index);

// Engine.
DAL_EXPORT int32_t dalGetGeneric(const char* file, const char* query, const char* inTypes, const char* outTypes, ...);
DAL_EXPORT int32_t dalQueryGeneric(const char* file, const char* query, const char* inTypes, ...);
DAL_EXPORT int32_t dalEnableRecordsetCache(void);
DAL_EXPORT void dalDisableRecordsetCache(uint8_t writeLog);
DAL_EXPORT uint8_t dalGetRecordsetCacheFlag(void);
DAL_EXPORT int32_t dalRefreshSQLPrivateProfile(char* buffer);  // buffer: 256 bytes

// Connections.
DAL_EXPORT int32_t dalOpenDatabase(const char* connectionString);
DAL_EXPORT int32_t dalCloseDatabase(void);
DAL_EXPORT int32_t dalOpenDatabaseNodes(const char* connectionString);
DAL_EXPORT int32_t dalCloseDatabaseNodes(int32_t keepOpen);
DAL_EXPORT void dalExitFirstNextLoop(void);

// Options and version. description and item: 256 bytes each.
DAL_EXPORT int32_t dalGet_ver(char* buffer, int32_t size);
DAL_EXPORT int32_t dalGet_Option(const char* name, double* value, char* description, char* item);

// Remote order database and mobile material database.
DAL_EXPORT int32_t dalGetDatabaseRemoteInfo(const char* order, int32_t* ordst, int32_t* ordflg);
DAL_EXPORT int32_t dalInitFWMobileCEDB(int32_t on);
DAL_EXPORT int32_t dalIsOpenFWMobileCEDB(void);
DAL_EXPORT int32_t dalMobileCEMat_GetLastTimestamp(char* buffer);  // 50 bytes
DAL_EXPORT int32_t dalMobileCEMat_MatTimeStampLetto(const char* timestamp);
DAL_EXPORT void dalMobileCEMat_MatTimeStampLettoAdd(const char* timestamp);
DAL_EXPORT int32_t dalMobileCEMat_StoreMat(int32_t first, int32_t second, int32_t third, int32_t fourth);

// LDT accessory rows of every kind.
DAL_EXPORT int32_t dalGetLdtDataAll_first(const char* code, LdtAccessoryRow* row, int32_t origin, uint8_t flag);
DAL_EXPORT int32_t dalGetLdtDataAll_next(LdtAccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalSetLdtDataAll(const LdtAccessoryRow* row);
DAL_EXPORT int32_t dalCountLdtDataAll(const char* machine, int32_t tipoLav, int32_t scope, uint8_t flag);
DAL_EXPORT int32_t dalDelLdtAccFromSpecCode(const char* firstText, int32_t kindCode, const char* secondText);
DAL_EXPORT int32_t dalCheckPkIdNumber(int32_t candidateNumber);

#define DAL_KIND_EXPORTS(Kind)                                                         \
  DAL_EXPORT int32_t dalSetLdtData##Kind(const LdtAccessoryRow* row, int32_t added);   \
  DAL_EXPORT int32_t dalDelLdtData##Kind(const LdtAccessoryRow* row);                  \
  DAL_EXPORT int32_t dalCountLdtData##Kind(const LdtAccessoryRow* row, int32_t all, uint8_t flag);
DAL_KIND_EXPORTS(Tfix)
DAL_KIND_EXPORTS(Hndl)
DAL_KIND_EXPORTS(Drain)
DAL_KIND_EXPORTS(Cj)
DAL_KIND_EXPORTS(AdjBlk)
DAL_KIND_EXPORTS(Hinge)
DAL_KIND_EXPORTS(Lock)
DAL_KIND_EXPORTS(SideCut)
DAL_KIND_EXPORTS(Ventilation)
DAL_KIND_EXPORTS(LockingPoint)
DAL_KIND_EXPORTS(CentralOverlap)
DAL_KIND_EXPORTS(Reinforcement)
DAL_KIND_EXPORTS(SideArm)
DAL_KIND_EXPORTS(Others)
#undef DAL_KIND_EXPORTS
DAL_EXPORT int32_t dalSetLdtDataFacMlnAnch(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacPreFix(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacDrnSht(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacTfix(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacDrain(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacUnitAnch(const LdtAccessoryRow* row, int32_t added);
DAL_EXPORT int32_t dalSetLdtDataFacOthersForUnit(const LdtAccessoryRow* row, int32_t added);

// Specific codes and LDT lists. Series and code buffers: 31 bytes; ldt: 256; machine: 51.
DAL_EXPORT int32_t dalDeleteSpecificCode(const char* machine, const char* ldt);
DAL_EXPORT int32_t dalInsertSpecificCode(const char* machine, const char* ldt, const char* series, const char* code);
DAL_EXPORT int32_t dalInsertSpecificCode2(const char* machine, const char* ldt, const char* series, const char* code,
                                          const char* baseSeries);
DAL_EXPORT int32_t dalInsertSpecificCode3(const char* machine, const char* ldt, const char* series, const char* code,
                                          const char* baseSeries, const char* baseCode);
DAL_EXPORT int32_t dalGetProfBaseFromProfSpecCode(const char* machine, const char* ldt, const char* series,
                                                  const char* code, char* baseSeries, char* baseCode);
DAL_EXPORT int32_t dalLdtHasSpecCodes(const char* machine, const char* ldt, const char* series, const char* code);
DAL_EXPORT int32_t dalGetLdtSpecCodes_first(const char* machine, const char* ldt, char* series, char* code);
DAL_EXPORT int32_t dalGetLdtSpecCodes_next(char* series, char* code, int32_t stop);
DAL_EXPORT int32_t dalGetLdtSpecCodesIntersect_first(const char* machine, const char* ldtA, const char* ldtB,
                                                     char* series, char* code);
DAL_EXPORT int32_t dalGetLdtSpecCodesIntersect_next(char* series, char* code, int32_t stop);
DAL_EXPORT int32_t dalGetLdtList_first(char* serieProf, char* codiceProf, char* ldt, char* machine, int32_t* lk,
                                       int32_t tipoLav, uint8_t flag);
DAL_EXPORT int32_t dalGetLdtList_next(char* serieProf, char* codiceProf, char* ldt, char* machine, int32_t* lk);

// LDT record, tab and table maintenance.
DAL_EXPORT int32_t dalLdtDeleteRecord(int32_t pkId);
DAL_EXPORT int32_t dalLdtDuplicateRecord(int32_t pkId, const char* newLdt);
DAL_EXPORT int32_t dalLdtDeleteTab(int32_t kind, const char* ldt, const LdtAccessoryRow* row);
DAL_EXPORT int32_t dalLdtDuplicateTab(int32_t kind, const char* ldt, const char* newLdt, const LdtAccessoryRow* row);
DAL_EXPORT int32_t dalLdtDeleteTable(const char* ldt);
DAL_EXPORT int32_t dalLdtDuplicateTable(const char* ldt, const char* newLdt);
DAL_EXPORT int32_t dalLdtDeleteCodSpecExtraRecord(const char* selector);
DAL_EXPORT int32_t dalLdtAssignMachine(const char* machine);
DAL_EXPORT int32_t dalLdtUpdateDisabledFlag(int32_t pkId, uint8_t disabled);
DAL_EXPORT int32_t dalLdtUpdateLkFlag(int32_t pkId, int32_t kind, const char* ldt, int32_t lk, const char* gammista);
DAL_EXPORT int32_t dalLdtUpdateQuotaGuida(const char* ldt, const char* series, const char* machine, double quota);
DAL_EXPORT int32_t dalGetDeltaCjTj(const char* deltaKey, double* deltaSquadrette, double* deltaCavallotti);

// Propagation of accessory rows to specific codes: the number of copies stored, or -1.
DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCode(char* code);
DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx(char* code, int32_t kind, const char* machine);
DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx_FromLdtData(char* code, int32_t kind, const char* machine,
                                                               const LdtAccessoryRow* row, DalProgressFn rowReport,
                                                               DalProgressFn copyReport);
DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx2(char* code, int32_t kind, const char* machine, int32_t key,
                                                     uint8_t scan, DalProgressFn rowReport, DalProgressFn copyReport);

// Variables and null profiles. Position text and description buffers: 51 bytes.
DAL_EXPORT int32_t dalGetLdtAccessoriVARS_first(int32_t* kind, int32_t* key, char* position, char* description);
DAL_EXPORT int32_t dalGetLdtAccessoriVARS_next(int32_t* kind, int32_t* key, char* position, char* description,
                                               int32_t stop);
DAL_EXPORT int32_t dalUpdLdtAccessoriVARS(int32_t kind, int32_t key, const char* position, const char* description);
DAL_EXPORT int32_t dalUpdLdtAccessoriNullProfiles(void);

// Fitting brand codes. Brand buffers: 30 bytes; code buffers: 10 bytes.
DAL_EXPORT int32_t dalGetFitBrandCode(const char* brand, char* code);
DAL_EXPORT int32_t dalGetFitBrandCodeAll_first(char* brand, char* code);
DAL_EXPORT int32_t dalGetFitBrandCodeAll_next(char* brand, char* code);
DAL_EXPORT int32_t dalInsertFitBrandCode(const char* brand, const char* code);
DAL_EXPORT int32_t dalUpdateFitBrandCode(const char* brand, const char* code);
DAL_EXPORT int32_t dalDeleteFitBrandCode(const char* brand);

// Machine types and machining information. Type description buffer: 256 bytes.
DAL_EXPORT int32_t dalGetMachInfoByCode(int32_t code, MachInfo* info);
DAL_EXPORT int32_t dalGetMachInfoByType_first(int32_t type, MachInfo* info);
DAL_EXPORT int32_t dalGetMachInfoByType_next(MachInfo* info);
DAL_EXPORT int32_t dalGetMachTypeAll_first(int32_t* type, char* description);
DAL_EXPORT int32_t dalGetMachTypeAll_next(int32_t* type, char* description);
DAL_EXPORT int32_t dalGetMachTypeFullAll_first(MachInfo* info);
DAL_EXPORT int32_t dalGetMachTypeFullAll_next(MachInfo* info);

// A profile's own LDT folder under a base folder. root: 260 bytes; the others: 1 byte.
DAL_EXPORT int32_t dalGetLdtRootAndDistributionFamily(const char* baseFolder, const char* series, const char* code,
                                                      char* root, char* seriesId, char* familyId);
DAL_EXPORT int32_t dalGetLdtRootAndDistributionFamily2(const char* baseFolder, const char* series, const char* code,
                                                       char* root, char* seriesId, char* familyId, char* extra);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(LdtAccessoryRow) == 2440, "LdtAccessoryRow layout");
static_assert(offsetof(LdtAccessoryRow, Lung) == 448 && offsetof(LdtAccessoryRow, Quota) == 1488 &&
                  offsetof(LdtAccessoryRow, TipoLav) == 1664 && offsetof(LdtAccessoryRow, Macchina) == 2320 &&
                  offsetof(LdtAccessoryRow, Lk) == 2436,
              "LdtAccessoryRow layout");
static_assert(sizeof(MachInfo) == 124 && offsetof(MachInfo, CodLav) == 56 && offsetof(MachInfo, TelAnta) == 112,
              "MachInfo layout");
#endif
