// The three exports of libTornixCompiler.so (and the checked form of CompileText).
#include "libs/compiler/tornix_compiler.h"

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/print_export.h"
#include "libs/compiler/workfile_route.h"

// A constant answer that needs no runtime data, so no instance is made.
TORNIX_COMPILER_API int TornixPresent(void) { return 170; }

// The instance is declared first, so the runtime data exists for the whole route and is destroyed
// only after the result is computed. Null strings are passed on as empty ones.
TORNIX_COMPILER_API int CompileLDA(const char* inputList, const char* outputName,
                                   const char* configuration, int32_t flags) {
  compiler::CompilerInstance instance;
  return compiler::CompileRoute(compiler::CompileArgs{inputList ? inputList : "", outputName ? outputName : "",
                                                      configuration ? configuration : "", flags});
}

// The unnamed integer is accepted for the signature and ignored.
TORNIX_COMPILER_API int CompileTextEx(void* parentWindow, const char* listPath, int,
                                      const char* dialogText, int mode) {
  compiler::CompilerInstance instance;
  return compiler::PrintDlwList(parentWindow, listPath ? listPath : "", dialogText ? dialogText : "", mode);
}

// Drops the result and returns 1 whatever happened; a caller that needs the outcome must use
// CompileTextEx.
TORNIX_COMPILER_API int CompileText(void* parentWindow, const char* listPath, int unused,
                                    const char* dialogText, int mode) {
  CompileTextEx(parentWindow, listPath, unused, dialogText, mode);
  return 1;
}
