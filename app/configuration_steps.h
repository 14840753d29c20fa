#pragma once
// The start-up's steps and the command that go through the machine configuration client.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTornixRuntimeData;

// Builds the runtime data's configurator client; true when its library loaded.
bool LoadConfiguratorClient(CTornixRuntimeData& data);
// Sets the work folders of the selected configuration; false when that fails.
bool UpdateWorkFolders(CTornixRuntimeData& data);

// Asks the user for one of the configurations; the chosen index, nullopt when cancelled.
using ConfigurationChooser = std::function<std::optional<int>(const std::vector<std::string>& names)>;

// The machine-configuration command: lets the user switch to another listed configuration
// (asked only without the splash window and with more than one), writes it to the program INI
// `appIniPath` and loads the new configuration's folders and machine. A configuration whose
// folders cannot be set is kept only when the user confirms the warning (the next start would
// open the repair program); otherwise the one in use stays. False when the configurator is
// missing (the user is told) or nothing was chosen or kept.
bool SelectMachineConfiguration(CTornixRuntimeData& data, const std::string& appIniPath, bool splashShown,
                                const ConfigurationChooser& choose);

// The switch a setup file of another configuration asks for: `name` must be one of the listed
// configurations and its folders must be set; then its machine and recognition settings are
// loaded and the machine type becomes `type`, the setup's own. False leaves the configuration in
// use as it was.
bool SwitchSetupConfiguration(CTornixRuntimeData& data, const std::string& name, int type);
