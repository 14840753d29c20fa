/*
 * Supplies the progress window of a compile: the one made by a factory set beforehand, else an
 * adapter that forwards each call to the out-of-process client.
 */
#include "libs/compiler/progress.h"

#include "tools/fentrow/fentrow_client.h"

namespace compiler {
namespace {

class FentrowProgress : public ProgressWindow {
 public:
  FentrowProgress(std::string_view text, int range) : client_(text, range) {}
  void Start() override { client_.Start(); }
  void Update(int position, std::string_view text) override { client_.Update(position, text); }
  bool IsAborted() override { return client_.IsAborted() != 0; }
  void Stop() override { client_.Stop(); }

 private:
  fentrow::CFentrowClient client_;
};

// The static lives inside the function, so it is built on first use, even when that happens during
// another file's static initialisation.
ProgressFactory& Factory() {
  static ProgressFactory factory;
  return factory;
}

}  // namespace

void SetProgressFactory(ProgressFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<ProgressWindow> MakeProgressWindow(std::string_view text, int range) {
  if (Factory()) return Factory()(text, range);
  return std::make_unique<FentrowProgress>(text, range);
}

}  // namespace compiler
