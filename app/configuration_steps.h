#pragma once
// The start-up's two steps that go through the machine configuration client.
class CTornixRuntimeData;

// Builds the runtime data's configurator client; true when its library loaded.
bool LoadConfiguratorClient(CTornixRuntimeData& data);
// Sets the work folders of the selected configuration; false when that fails.
bool UpdateWorkFolders(CTornixRuntimeData& data);
