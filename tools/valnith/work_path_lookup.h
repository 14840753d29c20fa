#pragma once
// Where a configuration keeps its work folder, read straight from the configurator's XML file.
#include <filesystem>
#include <string>
#include <string_view>

namespace valnith {

// The Windows folder as the configurator takes it: the one on drive D on a PC that keeps its
// data there.
std::filesystem::path ConfiguratorWindowsFolder();

// The configurator's XML file as the configurator finds it: "bvtconf.xml" in its Windows folder,
// else "Brevanta/bvtconf/bvtconf.xml" in the common application data folder (names in any case).
// Empty when neither exists.
std::filesystem::path FindConfiguratorXml();

// The work folder (`work_path`) of the configuration named `name` in `xmlFile`: the first
// `configuration` with exactly one `name`, equal to `name` (case counts, as in the configurator),
// and exactly one `work_path`. Empty when the file cannot be parsed or nothing matches.
std::string GetConfigurationWorkPath(std::string_view name, const std::filesystem::path& xmlFile);
// The same in the file FindConfiguratorXml finds.
std::string GetConfigurationWorkPath(std::string_view name);

}  // namespace valnith
