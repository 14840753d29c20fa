#pragma once
// The document's side of a scan recognition run: its interaction mode, views, rules engine and
// rule report.
#include <string>
#include <vector>

class CCAMDoc;

namespace ui {

// The lines of the document's rule report, which starts empty again.
std::vector<std::string> TakeRuleReport(const CCAMDoc& doc);

// Installs the services the scan pipeline's closing step uses (once).
void InstallScanRunServices();

}  // namespace ui
