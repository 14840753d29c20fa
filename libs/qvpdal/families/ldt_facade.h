#pragma once
// Counts and deletes of the façade accessory rows. Count: `selection` 0 the user rows, any other
// all rows; `option` 1 includes the disabled rows; the result is the number of rows. Delete: the
// stored row matching the record and the copies made from it; the result is the number of copies
// removed, or of rows when there were none to remove; -1 when the row's key could not be found.
#include "libs/qvpdal/qvpdal.h"

#define DAL_FACADE_KINDS(X) X(FacDrain) X(FacDrnSht) X(FacMlnAnch) X(FacOthersForUnit) X(FacPreFix) X(FacTfix) X(FacUnitAnch)

#ifdef __cplusplus
extern "C" {
#endif

#define DAL_FACADE_DECL(Kind)                                                                           \
  DAL_EXPORT int32_t dalCountLdtData##Kind(const LdtAccessoryRow* row, int32_t selection, uint8_t option); \
  DAL_EXPORT int32_t dalDelLdtData##Kind(const LdtAccessoryRow* row);
DAL_FACADE_KINDS(DAL_FACADE_DECL)
#undef DAL_FACADE_DECL

#ifdef __cplusplus
}  // extern "C"
#endif
