#pragma once
// The document's side of a scan recognition run: its interaction mode, views, rules engine and
// rule report.
namespace ui {

// Installs the services the scan pipeline's closing step uses (once).
void InstallScanRunServices();

}  // namespace ui
