#pragma once
// The exported functions of libTornixCompiler.so. Every caller loads the library, calls one
// export and unloads it; each call builds the library's own runtime data and deletes it again.
// Texts are 8-bit, zero-terminated, owned by the caller.
#include <stdint.h>

#define TORNIX_COMPILER_API extern "C" __attribute__((visibility("default")))

// Prints one piece of a DLW list with the print dialog; `unused` is not read. `mode` -1 is an
// interactive print, any other value marks a print job while the dialog is open. Always 1.
TORNIX_COMPILER_API int CompileText(void* parentWindow, const char* listPath, int unused,
                                    const char* dialogText, int mode);
// The same check and print, telling the result: 1 printed (or no piece to print), 0 failure.
TORNIX_COMPILER_API int CompileTextEx(void* parentWindow, const char* listPath, int unused,
                                      const char* dialogText, int mode);
// Presence probe: 170.
TORNIX_COMPILER_API int TornixPresent(void);
// Compiles the list at `inputList` into the machine program `outputName` of the configuration:
// 1 done, 0 failed, 3 cancelled by the user. `flags`: 1 list of bars, 2 LDT beside the list first,
// 16 direct output, 256 the KWT route, 512 the MECAL route.
TORNIX_COMPILER_API int CompileLDA(const char* inputList, const char* outputName,
                                   const char* configuration, int32_t flags);

typedef int (*CompileText_t)(void*, const char*, int, const char*, int);
typedef int (*TornixPresent_t)(void);
typedef int (*CompileLDA_t)(const char*, const char*, const char*, int32_t);
