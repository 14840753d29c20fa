#pragma once
#include <filesystem>

namespace fentrow_test {
// Private data and runtime folders for the whole test program (and the windows it starts).
const std::filesystem::path& Root();
}  // namespace fentrow_test
