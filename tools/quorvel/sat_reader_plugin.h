#pragma once
/* The SAT reader plug-in of Quorvel.

   Quorvel reads no SAT itself: it loads a shared library by name and calls the C functions below.
   The library is "QuorvelSat" (libQuorvelSat.so beside Quorvel, in its ../lib, or on the loader's
   path; see platform::DynLib::Load), or the name or path that the environment variable
   QUORVEL_SAT_READER gives. No reader is shipped with the suite.

   The reader hands the model back as one shape in the text BRep form of Open CASCADE (what
   BRepTools::Write writes to a stream), with all the roots of the file transferred into it (a
   compound when there are several bodies). The buffer belongs to the plug-in until
   QuorvelSatFree.

   Every function may be called from a thread that is not the program's main thread, one call at a
   time. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version this header describes; QuorvelSatVersion returns it. */
#define QUORVEL_SAT_INTERFACE_VERSION 1

/* Results of QuorvelSatRead. */
enum {
  QUORVEL_SAT_DONE = 0,        /* the model is in `model` */
  QUORVEL_SAT_READ_ERROR = 1,  /* the file cannot be opened or is no SAT model */
  QUORVEL_SAT_NO_ROOTS = 2,    /* the file holds nothing to transfer */
  QUORVEL_SAT_STOPPED = 3      /* `stop` asked to end; `model` holds nothing */
};

/* Asked now and then during a read: nonzero means the user cancelled and the reader should
   return QUORVEL_SAT_STOPPED soon. */
typedef int (*QuorvelSatStopFn)(void* context);

typedef struct QuorvelSatModel {
  char* brep;       /* the shape as BRep text (not NUL-terminated), NULL when none */
  size_t brepSize;  /* bytes in brep */
  int roots;        /* roots the file offered for transfer */
  int shapes;       /* shapes the transfer gave */
} QuorvelSatModel;

/* QUORVEL_SAT_INTERFACE_VERSION of the header the plug-in was built with. */
typedef int (*QuorvelSatVersionFn)(void);
/* Reads the SAT file at `path` (a file path of this system, UTF-8) into `model`, which the caller
   zeroes first. `stop` may be NULL. */
typedef int (*QuorvelSatReadFn)(const char* path, QuorvelSatStopFn stop, void* context,
                                QuorvelSatModel* model);
/* Releases what QuorvelSatRead put into `model` and zeroes it. */
typedef void (*QuorvelSatFreeFn)(QuorvelSatModel* model);

#define QUORVEL_SAT_VERSION_SYMBOL "QuorvelSatVersion"
#define QUORVEL_SAT_READ_SYMBOL "QuorvelSatRead"
#define QUORVEL_SAT_FREE_SYMBOL "QuorvelSatFree"

#ifdef __cplusplus
}
#endif
