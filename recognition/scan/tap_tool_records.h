#pragma once
// Hands the tap and thread-mill data of the recognition's tool table to the recognition runs.

namespace recognition::scan {

// Installs the tool table's records as the source of every run's tap list (once, at start).
void InstallTapToolRecords();

}  // namespace recognition::scan
