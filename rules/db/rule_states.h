#pragma once
// Writing the on/off states of rules back to the rules database, all of them or none.
#include <string>
#include <vector>

#include "core/guid.h"

namespace TornixDB {

class CTornixDBGateway;

struct RuleStateChange {
  CMGuid ruleId;
  int state = 0;
};

// Writes the rules' states in one transaction. A rule that is not there, or a write the database
// refuses, rolls every earlier write back: false, with the error text naming the rule and the SQL.
bool SaveRuleStates(CTornixDBGateway& gateway, const std::vector<RuleStateChange>& changes, std::string& error);

}  // namespace TornixDB
