#pragma once
// Lists of the profile catalogue: dimensions and the profiles of a dimension, aesthetic lines,
// families and their series, descriptions, classes of use, block and PRM types.
//
// Text widths (buffers hold the width + 1): dimension, line, aesthetic line, family, class of use,
// block and PRM type 50; code and series 30; description 100; form 11.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

DAL_EXPORT int32_t dalGetDimensioneProfili_first(char* dimension);
DAL_EXPORT int32_t dalGetDimensioneProfili_next(char* dimension, int32_t stop);
DAL_EXPORT int32_t dalGetDimensioneProfiliBySerieLinea_first(const char* series, const char* line, char* dimension);
DAL_EXPORT int32_t dalGetDimensioneProfiliBySerieLinea_next(char* dimension, int32_t stop);

// The 23 values of a profile of a series, line and dimension.
#define DAL_PROFILE_BY_DIMENSION_OUT                                                                             \
  int32_t *pkId, char *code, char *descr, char *useClass, int32_t *levelId, char *form, int32_t *use1,           \
      int32_t *use2, int32_t *use3, int32_t *use4, int32_t *use5, int32_t *use6, int32_t *use7, int32_t *use8,   \
      int32_t *use9, int32_t *use10, double *lMin, double *lMax, double *hMin, double *hMax, int32_t *isDefault, \
      int32_t *allDimensions, int32_t *glassClamping
DAL_EXPORT int32_t dalGetProfBySerieLineaDim_first(const char* series, const char* line, const char* dimension,
                                                   DAL_PROFILE_BY_DIMENSION_OUT);
DAL_EXPORT int32_t dalGetProfBySerieLineaDim_next(DAL_PROFILE_BY_DIMENSION_OUT, int32_t stop);

DAL_EXPORT int32_t dalGetLineaEsteticaProfili_first(char* line);
DAL_EXPORT int32_t dalGetLineaEsteticaProfili_next(char* line, int32_t stop);
DAL_EXPORT int32_t dalGetLineaEsteticaBySerie_first(const char* series, char* line);
DAL_EXPORT int32_t dalGetLineaEsteticaByBlocks_first(const char* series, int32_t doorWindow, int32_t block, char* line);
// One function under both names: it goes on with whichever of the two listings began last.
DAL_EXPORT int32_t dalGetLineaEsteticaBySerie_next(char* line, int32_t stop);
DAL_EXPORT int32_t dalGetLineaEsteticaByBlocks_next(char* line, int32_t stop);
// `isMain`: 1 when the line is the code's main line (any value but 0), else 0.
DAL_EXPORT int32_t dalGetLineaEsteticaBySerieCode_first(const char* series, const char* code, char* line,
                                                        uint8_t* isMain);
DAL_EXPORT int32_t dalGetLineaEsteticaBySerieCode_next(char* line, uint8_t* isMain, int32_t stop);

DAL_EXPORT int32_t dalGetFamigliaProfili_first(char* family, int32_t* familyType);
DAL_EXPORT int32_t dalGetFamigliaProfili_next(char* family, int32_t* familyType, int32_t stop);
// `family`: in, the family asked for; out, the family of the row read (51 bytes).
DAL_EXPORT int32_t dalGetSerieByFamigliaProfili_first(char* series, char* family);
DAL_EXPORT int32_t dalGetSerieByFamigliaProfili_next(char* series, char* family, int32_t stop);

DAL_EXPORT int32_t dalGetDescrizioneProfilo(const char* series, const char* code, char* descr);
DAL_EXPORT int32_t dalGetDescrizionePannello(const char* series, const char* code, char* descr);
DAL_EXPORT int32_t dalGetDescrizioneVetro(const char* series, const char* code, char* descr);

DAL_EXPORT int32_t dalGetClasseUsoProfili_first(char* useClass, int32_t* levelId, int32_t* maxOrderLevel);
DAL_EXPORT int32_t dalGetClasseUsoProfili_next(char* useClass, int32_t* levelId, int32_t* maxOrderLevel, int32_t stop);

DAL_EXPORT int32_t dalGetTipoBlocchiProfili_first(char* blockType, int32_t* pkId);
DAL_EXPORT int32_t dalGetTipoBlocchiProfili_next(char* blockType, int32_t* pkId, int32_t stop);
DAL_EXPORT int32_t dalGetTipoPRM_first(char* prmType, int32_t* pkId);
DAL_EXPORT int32_t dalGetTipoPRM_next(char* prmType, int32_t* pkId, int32_t stop);

#ifdef __cplusplus
}  // extern "C"
#endif
