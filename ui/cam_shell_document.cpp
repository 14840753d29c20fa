// The shell's document over the document core: the piece file read whole, machinings and profile
// included.
#include "document/cam_doc.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "ui/password_service.h"
#include "ui/shell_document.h"

namespace ui {
namespace {

// Adapts one document, held by value, to the shell's interface. The pointer from Doc() is valid
// only as long as this object lives.
class CamShellDocument : public ShellDocument {
 public:
  CamShellDocument() {
    // The services are in place before the first OnNewDocument() runs.
    doc_.services = std::make_shared<PasswordServices>();
    doc_.OnNewDocument(true);
  }
  CCAMDoc* Doc() override { return &doc_; }
  bool OpenFile(const std::string& path, std::string* error) override {
    // A file that opens but yields no piece counts as a failure too.
    if (!doc_.OnOpenDocument(path) || doc_.BarCount() == 0) {
      if (error) *error = "the document could not read " + path;
      return false;
    }
    return true;
  }
  bool AppendFile(const std::string& path) override {
    QBar* bar = nullptr;
    // Success is a result below 1 together with a bar. Only then is the bar added to the document;
    // otherwise it is given back for deletion.
    if (ldt::LoadLDTFile(path, &bar, doc_.m_tools, 1, &doc_) >= 1 || !bar) {
      doc_.DeleteBar(bar);
      return false;
    }
    doc_.AddBar(bar);
    return true;
  }
  void SetPathName(const std::string& path) override { doc_.SetPathName(path); }
  std::string CurrentSeries() const override {
    const QBar* bar = Current();
    return bar && bar->profile ? bar->profile->series : std::string();
  }
  int CurrentBarIndex() const override {
    const QBar* bar = Current();
    return bar ? bar->barIndex : -1;
  }
  void NewDocument() override {
    doc_.OnNewDocument(true);
    doc_.SetPathName({});
  }
  std::string PathName() const override { return doc_.GetPathName(); }
  std::string Title() const override { return doc_.GetTitle(); }
  std::string PieceName() const override {
    const QBar* bar = Current();
    if (!bar) return {};
    // The file's title comes first, then the bar's own name. Title "P1", series "S" and code "100"
    // give "P1 (S 100)"; without a series it is "P1 (100)".
    std::string name = platform::GetFileTitle(doc_.PieceFileShown(doc_.GetCurrentBarIndex()));
    if (name.empty()) name = bar->name;
    std::string profile;
    if (bar->profile) {
      profile = bar->profile->series;
      if (!bar->profile->code.empty()) profile += (profile.empty() ? "" : " ") + bar->profile->code;
    }
    if (!profile.empty()) name += " (" + profile + ")";
    return name;
  }
  int PieceCount() const override { return doc_.BarCount(); }
  int MachiningCount() const override {
    const QBar* bar = Current();
    return bar ? static_cast<int>(bar->cuts.size() + bar->cuts2.size()) : 0;
  }

 private:
  // Falls back to the first bar when none is current, and is null when there are no bars, which is
  // why the callers test it.
  const QBar* Current() const {
    return doc_.m_currentBar ? doc_.m_currentBar : (doc_.m_vBar.empty() ? nullptr : doc_.m_vBar.front());
  }
  CCAMDoc doc_;
};

}  // namespace

std::unique_ptr<ShellDocument> MakeCamShellDocument() { return std::make_unique<CamShellDocument>(); }

}  // namespace ui
