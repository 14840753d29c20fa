#pragma once
// The mobile material database: a connection of its own with the main connection's string, and
// the library's only lock around everything it does.
namespace qvpdal {
int dalOpenFWMobileCEDB();
int dalCloseFWMobileCEDB();
}  // namespace qvpdal
