// The shell's document read through the LDT format alone.
#include "ldt/ldt_format.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/shell_document.h"

namespace ui {
namespace {

// Keeps just the path, the header and two counts; the rest of the parsed file is dropped when
// OpenFile returns.
class LdtShellDocument : public ShellDocument {
 public:
  bool OpenFile(const std::string& path, std::string* error) override {
    std::string bytes;
    if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes)) {
      if (error) *error = "cannot read " + path;
      return false;
    }
    ldt::LdtReadResult read = ldt::ReadLdtBytes(bytes);
    if (read.status != ldt::ReadStatus::Ok) {
      if (error) *error = read.error.empty() ? "not a piece file: " + path : read.error;
      return false;
    }
    // The members change only after both the read and the parse succeeded, so a failed open leaves
    // the former document in place.
    path_ = path;
    header_ = read.file.header;
    // Both lists count as machinings: 3 cuts and 2 old cuts give 5.
    cuts_ = static_cast<int>(read.file.cuts.size() + read.file.oldCuts.size());
    // An open file is one piece; 0 means no document, which PieceName tests.
    pieces_ = 1;
    return true;
  }
  void NewDocument() override {
    path_.clear();
    header_ = ldt::LdtHeader{};
    pieces_ = cuts_ = 0;
  }
  std::string PathName() const override { return path_; }
  std::string Title() const override { return path_.empty() ? "Untitled" : platform::GetFileName(path_); }
  std::string PieceName() const override {
    if (pieces_ == 0) return {};
    std::string name = platform::GetFileTitle(path_);
    std::string profile = header_.series;
    // The space goes in only between two non-empty parts: series S50 and code 12 give " (S50 12)"
    // after the title, code 12 alone gives " (12)".
    if (!header_.code.empty()) profile += (profile.empty() ? "" : " ") + header_.code;
    if (!profile.empty()) name += " (" + profile + ")";
    return name;
  }
  int PieceCount() const override { return pieces_; }
  int MachiningCount() const override { return cuts_; }

 private:
  std::string path_;
  ldt::LdtHeader header_;
  int pieces_ = 0, cuts_ = 0;
};

}  // namespace

std::unique_ptr<ShellDocument> MakeLdtShellDocument() { return std::make_unique<LdtShellDocument>(); }

}  // namespace ui
