#pragma once
// Shared by the benchmarks of the views: the Qt application over the sample environment, and the
// tube sample with its machinings copied up to a count.
#include <QApplication>
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace bench_support {

struct QtSampleSetup {
  explicit QtSampleSetup(const char* name) : env(name) {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  }
  ldt_test::SampleEnvironment env;
  int argc = 1;
  char name[16] = "bench";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};

// The tube sample with its machinings copied up to `n`, spread along the bar, each cutting 5 mm.
inline std::unique_ptr<CCAMDoc> SashWithMachinings(int n) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->m_tools = ldt_test::OneTool();
  doc->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/SASH.ldt");
  QBar& bar = *doc->m_currentBar;
  const size_t models = bar.cuts.size();
  for (size_t i = 0; static_cast<int>(bar.cuts.size()) < n; ++i) bar.AddCut(new QCut(&bar, *bar.cuts[i % models]));
  while (static_cast<int>(bar.cuts.size()) > n) {
    delete bar.cuts.back();
    bar.cuts.pop_back();
  }
  for (size_t i = 0; i < bar.cuts.size(); ++i) {
    QCut& c = *bar.cuts[i];
    c.position.start.offset = bar.L() * (i + 0.5) / bar.cuts.size();
    c.depthRepeat.mode = 2;
    c.depthRepeat.start.offset = 0;
    c.depthRepeat.endV.offset = -5;
    c.depthRepeat.countV.offset = 2;
  }
  return doc;
}

}  // namespace bench_support
