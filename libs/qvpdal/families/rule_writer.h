#pragma once
// The writers of joint and floor accessory rules: the rule's values in the order the insert queries
// bind them, and the one store that both record kinds share.
#include <span>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"

// The 26 rule values of a record (argument 0), Opzionale third.
#define DAL_RULE_VALUES(Record)                                                                                    \
  DAL_FI(Record, Tipo, 0), DAL_FI(Record, NumBase, 0), DAL_FI(Record, Opzionale, 0), DAL_FI(Record, DimCalc, 0),   \
      DAL_FT(Record, FormulaL, 0), DAL_FT(Record, FormulaH, 0), DAL_FT(Record, FormulaR, 0),                       \
      DAL_FR(Record, CorrMl, 0), DAL_FR(Record, CorrMqL, 0), DAL_FR(Record, CorrMqH, 0),                           \
      DAL_FI(Record, AngoloDX, 0), DAL_FI(Record, AngoloSX, 0), DAL_FI(Record, EreditaColore, 0),                  \
      DAL_FI(Record, Direzione, 0), DAL_FI(Record, DimRif, 0), DAL_FR(Record, Step, 0), DAL_FI(Record, NumMax, 0), \
      DAL_FR(Record, LimInfRange, 0), DAL_FR(Record, LimSupRange, 0), DAL_FI(Record, Parametrica, 0),              \
      DAL_FT(Record, FormulaR2, 0), DAL_FR(Record, LimInfRange2, 0), DAL_FR(Record, LimSupRange2, 0),              \
      DAL_FI(Record, DimRif2, 0), DAL_FT(Record, FormulaDist, 0), DAL_FI(Record, DimRifDist, 0)

namespace qvpdal::rules {

struct Queries {
  const char* file;
  const char* profileItem;    // the item is a profile (its brand is empty)
  const char* accessoryItem;  // the item is an accessory
};

// Stores one rule under its key text: the rule values (Opzionale stored negated), the key, the
// profile code, the brand (accessory items only), the item's series and code, then `trailing`.
template <typename Record>
int32_t Store(const char* name, const Queries& q, std::span<const desc::Val> ruleValues, const char* key,
              size_t keyWidth, const Record* rule, std::vector<Value> trailing = {}) {
  return desc::Guarded(name, [&]() -> int32_t {
    if (!rule) return -1;
    const bool profileItem = rule->Marca[0] == '\0';
    const char* query = profileItem ? q.profileItem : q.accessoryItem;
    const SqlTemplate* t = FindQuery(q.file, query);
    if (!t) return -1;
    const void* args[] = {&rule};
    std::vector<Value> values = desc::Values(ruleValues, args);
    constexpr size_t kOptional = 2;
    values[kOptional] = Value::Int(-static_cast<int64_t>(rule->Opzionale));
    values.push_back(desc::BoundedText(key, keyWidth));
    values.push_back(desc::BoundedText(rule->CodiceProf, sizeof rule->CodiceProf));
    if (!profileItem) values.push_back(desc::BoundedText(rule->Marca, sizeof rule->Marca));
    values.push_back(desc::BoundedText(rule->Serie, sizeof rule->Serie));
    values.push_back(desc::BoundedText(rule->Codice, sizeof rule->Codice));
    for (Value& v : trailing) values.push_back(std::move(v));
    return ExecuteAction(MainConnectionToExecute(), *t, query, values);
  });
}

}  // namespace qvpdal::rules
