#pragma once
// A sample installation and a fresh document on it, for the targets that read into a document.
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "fuzz/outside/outside_fuzz.h"
#include "tests/ldt/ldt_test_support.h"

namespace outside_fuzz {

inline ldt_test::SampleEnvironment& Environment() {
  Scratch();
  static ldt_test::SampleEnvironment env("outside_fuzz", false);
  return env;
}

inline std::unique_ptr<CCAMDoc> FreshDocument() {
  ldt_test::SampleEnvironment& env = Environment();
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings.dxfFolder = env.DxfFolder();
  doc->settings.workFolder = env.Folder();
  doc->settings.tmpFolder = (Scratch() / "tmp").string() + "/";
  doc->settings.ldtFolder = (Scratch() / "ldt").string() + "/";
  doc->services = std::make_shared<document::DocServices>();
  doc->m_tools = ldt_test::OneTool();
  return doc;
}

}  // namespace outside_fuzz
