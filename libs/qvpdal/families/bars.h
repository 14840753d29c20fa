#pragma once
// Bars: the short-bar stock of the design database and the bar warehouse, a database of its own
// with its storage and the tables of a bar optimisation.
#include <stddef.h>

#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

// One bar of a profile with its treatments and colours (192 bytes).
typedef struct DalBarRecord {
  int32_t PkId;
  char Serie[30];
  char Codice[30];
  int32_t Qta;
  int32_t Multi_Barra;
  double Lunghezza_Barra;
  char TrattSupInt[21];
  char TrattSupExt[21];
  char ColoreInt[31];
  char ColoreExt[31];
  uint8_t BarFlag;
  uint8_t Reserved[3];
  int32_t IdMov;  // warehouse movement, negative for none
} DalBarRecord;

DAL_EXPORT int32_t dalGetShortbar_first(const char* serie, const char* codice, const char* trattSupInt,
                                        const char* trattSupExt, const char* coloreInt, const char* coloreExt,
                                        DalBarRecord* bar);
DAL_EXPORT int32_t dalGetShortbar_next(DalBarRecord* bar, int32_t stopFlag);
DAL_EXPORT int32_t dalInsShortbar(const DalBarRecord* bar);
DAL_EXPORT int32_t dalDelShortbar(const DalBarRecord* bar);

DAL_EXPORT int32_t dalOpenDatabaseWarehouse(const char* connectionString);
DAL_EXPORT int32_t dalCloseDatabaseWarehouse(void);
DAL_EXPORT int32_t dalClearBarWarehouse(void);
DAL_EXPORT int32_t dalCreaListaDisponibili(void);
DAL_EXPORT int32_t dalImpegnaListaProfili(void);
DAL_EXPORT int32_t dalExportBar(const DalBarRecord* bar, const char* text, int32_t offcut);
DAL_EXPORT int32_t dalExportUnoptimizedBars(const DalBarRecord* bar, const char* text);
DAL_EXPORT int32_t dalGetBarsCountFromWarehouse(const DalBarRecord* filter, const char* text);
DAL_EXPORT int32_t dalGetBarsFromWarehouse_first(DalBarRecord* bar, const char* text);
DAL_EXPORT int32_t dalGetBarsFromWarehouse_next(DalBarRecord* bar, int32_t stopFlag);
DAL_EXPORT int32_t dalGetLastIdOptProfiliUtilizzati(int32_t* lastId);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(DalBarRecord) == 192);
static_assert(offsetof(DalBarRecord, Serie) == 4);
static_assert(offsetof(DalBarRecord, Codice) == 34);
static_assert(offsetof(DalBarRecord, Qta) == 64);
static_assert(offsetof(DalBarRecord, Multi_Barra) == 68);
static_assert(offsetof(DalBarRecord, Lunghezza_Barra) == 72);
static_assert(offsetof(DalBarRecord, TrattSupInt) == 80);
static_assert(offsetof(DalBarRecord, TrattSupExt) == 101);
static_assert(offsetof(DalBarRecord, ColoreInt) == 122);
static_assert(offsetof(DalBarRecord, ColoreExt) == 153);
static_assert(offsetof(DalBarRecord, BarFlag) == 184);
static_assert(offsetof(DalBarRecord, IdMov) == 188);

namespace qvpdal {
// The warehouse connection string of CONN_STRING_WAREHOUSE in QvpDbConn.ini (folder START_PATH),
// its [KEY] tokens replaced by keys of [SYSTEM] of QV_PRO.INI. A value put in for a token is
// brace-quoted where it would otherwise end its attribute or start another, so a setting can
// never add attributes of its own. False when no string is configured; throws DalError for a
// cycle of tokens, a token in an attribute name that would change its shape, or a result longer
// than 1023 characters.
bool BuildWarehouseConnectionString(std::string& out);
}  // namespace qvpdal
#endif
