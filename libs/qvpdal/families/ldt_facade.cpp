// Counts and deletes of the façade accessory rows: the per-kind operations of the accessory rows
// (ldt/ldt_kinds.h) for the seven façade kinds. A delete whose key lookup failed runs nothing, and
// the row and its copies go in one transaction.
#include "libs/qvpdal/families/ldt_facade.h"

#include "libs/qvpdal/ldt/ldt_kinds.h"

using namespace qvpdal;

extern "C" {

#define DAL_FACADE_KIND(Kind)                                                                            \
  DAL_EXPORT int32_t dalCountLdtData##Kind(const LdtAccessoryRow* row, int32_t selection, uint8_t option) { \
    return CountLdtData(KindByName(#Kind), row, selection, option);                                      \
  }                                                                                                      \
  DAL_EXPORT int32_t dalDelLdtData##Kind(const LdtAccessoryRow* row) { return DelLdtData(KindByName(#Kind), row); }
DAL_FACADE_KINDS(DAL_FACADE_KIND)
#undef DAL_FACADE_KIND

}  // extern "C"
