#pragma once
// The configuration file parsed once and kept while its bytes stay the same: a compile asks the
// configurator for a dozen values, each of which would parse the whole file again.
#include <functional>
#include <string>

#include "libs/bvtconf/config_file.h"

namespace bvtconf {

// Runs `use` on the file `path` loaded as LoadConfigFile loads it, unless that fails (the state
// says why). The parsed document is kept with the bytes it was parsed from, and used again while
// the file holds the same bytes: reading them costs little beside parsing, and no edit goes
// unseen, however soon it follows (file times may not move for a few milliseconds). `use` runs
// under a lock, one caller at a time, and may move the cursor, never change the document.
FileState WithConfigFile(const std::string& path, const std::function<void(xmldoc::MXmlDocX&)>& use);
// Drops the kept document (this library's own writes).
void ForgetConfigFile();

}  // namespace bvtconf
