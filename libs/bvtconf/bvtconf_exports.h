#ifndef TORNIX_BVTCONF_EXPORTS_H
#define TORNIX_BVTCONF_EXPORTS_H
/*
 * Exported C interface of the configurator libraries.
 *
 * Two generations are built from the same sources:
 *   libBVTConf.so  ("BVTConf")  - the configuration folder is found by the library;
 *   libBVTConf2.so ("BVTConf2") - the same calls, each with a last argument naming the folder
 *                                 that holds BVTConf.xml (Windows form or host path; null or
 *                                 empty: the folder the library would find itself).
 * Both export the same names, so a client binds one generation at run time by name (dlsym) and
 * casts to the matching function type below. Texts are 8-bit, Windows-1252, zero-terminated.
 *
 * Results:
 * - Value queries (GetConfigurationPath, GetConfigVal, GetConfigName) return a pointer into one
 *   260-byte buffer of the library that the next such call overwrites, or null when not found.
 *   GetConfigurationPath gives "TRUE"/"FALSE" for the cutting-module option.
 * - Name lists are written into the caller's buffer: each name followed by a zero byte, the list
 *   followed by one more zero byte (an empty list is a single zero byte). The result is the
 *   number of bytes before the final zero. The ...Ex forms take the buffer's size; a list that
 *   does not fit is cut at a whole name and still ends with two zeros (size >= 2; size 1 gets
 *   a single zero; size <= 0 or a null buffer writes nothing and returns 0). The forms without
 *   a size write at most BVTCONF_LIST_BUFFER_SIZE bytes.
 * - The key lists of LoadConfigurator/LoadConfiguratorName are only read, never written.
 * - Dialog calls return the dialog's result: 1 OK, 2 Cancel/closed, 6 Exit with saving,
 *   7 Exit without saving, -1 when the dialog could not be shown.
 * - No query shows a message box.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes the list functions without a size argument write at most (the callers' buffers). */
#define BVTCONF_LIST_BUFFER_SIZE 4096
/* Size of the library's value buffer: values are cut to 259 characters. */
#define BVTCONF_VALUE_BUFFER_SIZE 260
/* Text of GetConfiguratorVersion. */
#define BVTCONF_VERSION_TEXT "Configuratore v3.5/1"
/* Run-time names of the two generations (platform::DynLib maps "X" to libX.so). */
#define BVTCONF_LIBRARY_NAME "BVTConf"
#define BVTCONF2_LIBRARY_NAME "BVTConf2"

/* ---- Generation 1 (libBVTConf.so): function types ---- */
typedef int (*BVTConf_LoadConfigurator_t)(const char* const* globalKeys, int globalCount,
                                          const char* const* configKeys, int configCount);
typedef int (*BVTConf_LoadConfiguratorName_t)(const char* const* globalKeys, int globalCount,
                                              const char* const* configKeys, int configCount,
                                              const char* firstName);
typedef int (*BVTConf_LoadConfiguratorLine_t)(void);
typedef int (*BVTConf_GetConfigurationsList_t)(char* buffer, const char* traceText);
typedef int (*BVTConf_GetConfigurationsListEx_t)(char* buffer, int size, const char* traceText);
typedef int (*BVTConf_GetConfigurationLinesList_t)(char* buffer);
typedef int (*BVTConf_GetConfigurationLinesListEx_t)(char* buffer, int size);
typedef int (*BVTConf_GetLineComposition_t)(char* buffer, const char* lineName);
typedef int (*BVTConf_GetLineCompositionEx_t)(char* buffer, int size, const char* lineName);
typedef const char* (*BVTConf_GetConfigurationPath_t)(const char* configName, const char* id);
typedef const char* (*BVTConf_GetConfigVal_t)(const char* configName, const char* key);
typedef int (*BVTConf_SetConfigurationPath_t)(const char* configName, const char* id,
                                              const char* value);
typedef int (*BVTConf_SetConfigVal_t)(const char* configName, const char* key, const char* value);
typedef const char* (*BVTConf_GetConfigName_t)(const char* key, const char* value);
typedef const char* (*BVTConf_GetConfiguratorVersion_t)(void);

/* ---- Generation 2 (libBVTConf2.so): function types, `folder` last ---- */
typedef int (*BVTConf2_LoadConfigurator_t)(const char* const* globalKeys, int globalCount,
                                           const char* const* configKeys, int configCount,
                                           const char* folder);
typedef int (*BVTConf2_LoadConfiguratorName_t)(const char* const* globalKeys, int globalCount,
                                               const char* const* configKeys, int configCount,
                                               const char* firstName, const char* folder);
typedef int (*BVTConf2_LoadConfiguratorLine_t)(const char* folder);
typedef int (*BVTConf2_GetConfigurationsList_t)(char* buffer, const char* folder);
typedef int (*BVTConf2_GetConfigurationsListEx_t)(char* buffer, int size, const char* folder);
typedef int (*BVTConf2_GetConfigurationLinesList_t)(char* buffer, const char* folder);
typedef int (*BVTConf2_GetConfigurationLinesListEx_t)(char* buffer, int size, const char* folder);
typedef int (*BVTConf2_GetLineComposition_t)(char* buffer, const char* lineName, const char* folder);
typedef int (*BVTConf2_GetLineCompositionEx_t)(char* buffer, int size, const char* lineName,
                                               const char* folder);
typedef const char* (*BVTConf2_GetConfigurationPath_t)(const char* configName, const char* id,
                                                       const char* folder);
typedef const char* (*BVTConf2_GetConfigVal_t)(const char* configName, const char* key,
                                               const char* folder);
typedef int (*BVTConf2_SetConfigurationPath_t)(const char* configName, const char* id,
                                               const char* value, const char* folder);
typedef int (*BVTConf2_SetConfigVal_t)(const char* configName, const char* key, const char* value,
                                       const char* folder);
typedef const char* (*BVTConf2_GetConfigName_t)(const char* key, const char* value,
                                                const char* folder);
typedef const char* (*BVTConf2_GetConfiguratorVersion_t)(void);

/*
 * Prototypes, seen only by the library that defines them (the two generations share names).
 * Clients bind by name with the types above.
 */
#define BVTCONF_API __attribute__((visibility("default")))

#if defined(BVTCONF_GENERATION) && BVTCONF_GENERATION == 1
BVTCONF_API int LoadConfigurator(const char* const* globalKeys, int globalCount,
                                 const char* const* configKeys, int configCount);
BVTCONF_API int LoadConfiguratorName(const char* const* globalKeys, int globalCount,
                                     const char* const* configKeys, int configCount,
                                     const char* firstName);
BVTCONF_API int LoadConfiguratorLine(void);
BVTCONF_API int GetConfigurationsList(char* buffer, const char* traceText);
BVTCONF_API int GetConfigurationsListEx(char* buffer, int size, const char* traceText);
BVTCONF_API int GetConfigurationLinesList(char* buffer);
BVTCONF_API int GetConfigurationLinesListEx(char* buffer, int size);
BVTCONF_API int GetLineComposition(char* buffer, const char* lineName);
BVTCONF_API int GetLineCompositionEx(char* buffer, int size, const char* lineName);
BVTCONF_API const char* GetConfigurationPath(const char* configName, const char* id);
BVTCONF_API const char* GetConfigVal(const char* configName, const char* key);
BVTCONF_API int SetConfigurationPath(const char* configName, const char* id, const char* value);
BVTCONF_API int SetConfigVal(const char* configName, const char* key, const char* value);
BVTCONF_API const char* GetConfigName(const char* key, const char* value);
BVTCONF_API const char* GetConfiguratorVersion(void);
#elif defined(BVTCONF_GENERATION) && BVTCONF_GENERATION == 2
BVTCONF_API int LoadConfigurator(const char* const* globalKeys, int globalCount,
                                 const char* const* configKeys, int configCount,
                                 const char* folder);
BVTCONF_API int LoadConfiguratorName(const char* const* globalKeys, int globalCount,
                                     const char* const* configKeys, int configCount,
                                     const char* firstName, const char* folder);
BVTCONF_API int LoadConfiguratorLine(const char* folder);
BVTCONF_API int GetConfigurationsList(char* buffer, const char* folder);
BVTCONF_API int GetConfigurationsListEx(char* buffer, int size, const char* folder);
BVTCONF_API int GetConfigurationLinesList(char* buffer, const char* folder);
BVTCONF_API int GetConfigurationLinesListEx(char* buffer, int size, const char* folder);
BVTCONF_API int GetLineComposition(char* buffer, const char* lineName, const char* folder);
BVTCONF_API int GetLineCompositionEx(char* buffer, int size, const char* lineName,
                                     const char* folder);
BVTCONF_API const char* GetConfigurationPath(const char* configName, const char* id,
                                             const char* folder);
BVTCONF_API const char* GetConfigVal(const char* configName, const char* key, const char* folder);
BVTCONF_API int SetConfigurationPath(const char* configName, const char* id, const char* value,
                                     const char* folder);
BVTCONF_API int SetConfigVal(const char* configName, const char* key, const char* value,
                             const char* folder);
BVTCONF_API const char* GetConfigName(const char* key, const char* value, const char* folder);
BVTCONF_API const char* GetConfiguratorVersion(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* TORNIX_BVTCONF_EXPORTS_H */
