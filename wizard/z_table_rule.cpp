#include "wizard/z_table_rule.h"

#include "core/runtime_data.h"
#include "core/settings_tables.h"

namespace wizard {

bool SpecialZAvailable(int configuredLdaVersion, int enableSpecialZ) {
  return configuredLdaVersion > 0 ? configuredLdaVersion >= 102 : enableSpecialZ != 0;
}

bool SpecialZAvailable() {
  return cpdata && SpecialZAvailable(ConfigurationLdaVersion(*cpdata), cpdata->MachineDescription.EnableSpecialZ);
}

}  // namespace wizard
