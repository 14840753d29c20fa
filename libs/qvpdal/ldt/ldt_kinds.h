#pragma once
// The 21 accessory kinds and the descriptors of their statements, built from one table per kind
// (ldt_kinds_table.inc, generated together with the query files).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/qvpdal.h"

namespace qvpdal {

struct KindRow {
  const char* name;    // "AdjBlk", "FacDrain"
  int32_t code;        // TipoLav
  const char* stem;    // "ADJBLK"
  bool facade;
  std::span<const desc::Val> duplicateKey;  // also the natural key of lookups and deletes
  std::span<const desc::Val> storedValues;  // the insert's values (argument 1 is the added flag)
  std::span<const desc::Val> countValues;   // per-kind counts (the 14 kinds)
  bool nullKeyIsZero;  // a NULL PkId gives 0 (else a conversion error); a key 0 refuses the delete
};

struct Kind {
  KindRow row;
  std::string insertName, duplicateName, lookupName, deleteName, countName;
  std::string insertQuery, duplicateQuery, lookupQuery, deleteQuery, companionQuery, countUserQuery, countAllQuery;
  desc::Descriptor insert, duplicate, duplicateNullCj, lookup, countUser, countAll;
};

// The kind of a TipoLav code, or null (0, 104 and unknown codes belong to no kind).
const Kind* KindByCode(int32_t code);
const Kind& KindByName(std::string_view name);
const std::vector<Kind>& AllKinds();

// The operations of one kind, as the exports and the propagation call them.
int32_t CheckLdtAccDupl(const Kind& kind, const LdtAccessoryRow* row);
int32_t SetLdtData(const Kind& kind, const LdtAccessoryRow* row, int32_t added);
int32_t GetPkId(const Kind& kind, const LdtAccessoryRow* row);
int32_t DelLdtData(const Kind& kind, const LdtAccessoryRow* row);
int32_t CountLdtData(const Kind& kind, const LdtAccessoryRow* row, int32_t all, uint8_t flag);

}  // namespace qvpdal
