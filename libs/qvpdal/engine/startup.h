#pragma once
// Start and stop of the library: the SQL folder from the settings and the XML parser platform.
namespace qvpdal {
// False when the library cannot be used (the failure has been reported).
bool InitInstance();
void ExitInstance();
}  // namespace qvpdal
