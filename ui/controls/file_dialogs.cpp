/*
 * Extends Qt's open dialog so that a name typed without extension is completed from the selected
 * filter, and adds a variant with a DXF preview. Confirming runs through accept(), which takes the
 * patterns out of the filter, lets CompleteTypedName look for an existing file, and closes only
 * when it returns a name. The preview follows the dialog's signals and has no part in that check.
 */
#include "ui/controls/file_dialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>

#include "core/messages.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/controls/dxf_outline_static.h"

namespace ui {

namespace {

// The dot must come after the last slash: "v1.2/piece" has no extension, "v1/piece.ldt" has one.
bool HasExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The patterns of a Qt name filter "Pieces (*.ldt *.zud)": the text in the last brackets.
std::string FilterPatterns(const QString& nameFilter) {
  // The last pair of brackets is used, so a description may hold brackets of its own. Without a
  // pair the whole text is taken as patterns.
  const int open = nameFilter.lastIndexOf('('), close = nameFilter.lastIndexOf(')');
  const QString inside = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
  return inside.toStdString();
}

}  // namespace

// Tries the patterns in filter order and the first existing file wins: "piece" with "*.ldt *.zud"
// tries piece.ldt, then piece.zud. When none exists, the typed name comes back only if mustExist
// is false.
std::optional<std::string> CompleteTypedName(const std::string& typed, const std::string& patterns, bool mustExist,
                                             const std::function<bool(const std::string&)>& exists) {
  if (exists(typed)) return typed;
  // A name with its own extension is taken as it is: it names no file.
  if (HasExtension(typed)) return std::nullopt;
  size_t start = 0;
  // The last pattern sets start one past the size, which ends the loop. A separator at the very
  // end yields one empty pattern, skipped below.
  while (start <= patterns.size()) {
    size_t end = patterns.find_first_of("; ", start);
    if (end == std::string::npos) end = patterns.size();
    const std::string pattern = patterns.substr(start, end - start);
    start = end + 1;
    // Patterns such as "*.*" name no definite extension and are passed over. For the others
    // substr(1) drops the leading star, so "*.ldt" adds ".ldt".
    if (pattern.size() < 2 || pattern.find('*', 1) != std::string::npos) continue;
    const std::string candidate = typed + pattern.substr(1);
    if (exists(candidate)) return candidate;
  }
  if (mustExist) return std::nullopt;
  return typed;
}

CMultiExtFilterFileDialog::CMultiExtFilterFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                                     const QString& filter, bool mustExist)
    : QFileDialog(parent, caption, folder, filter), mustExist_(mustExist) {
  // Our own dialog, so that a confirmed name passes through accept().
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  // The dialog itself must take names without extension; this class checks them.
  setFileMode(QFileDialog::AnyFile);
}

void CMultiExtFilterFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  // Saving, several files and a default suffix are left to Qt's own handling; only a single name
  // to open is completed here.
  if (acceptMode() != QFileDialog::AcceptOpen || chosen.size() != 1 || !defaultSuffix().isEmpty()) {
    QFileDialog::accept();
    return;
  }
  const std::string typed = chosen.front().toStdString();
  if (QFileInfo(chosen.front()).isDir()) {
    QFileDialog::accept();  // enters the folder
    return;
  }
  const auto name = CompleteTypedName(typed, FilterPatterns(selectedNameFilter()), mustExist_, [](const std::string& p) {
    return QFileInfo(QString::fromStdString(p)).isFile();
  });
  if (!name) {
    if (!HasExtension(typed))
      platform::Ui().MessageBox(GetMessageText("IDS_FILE_NOT_FOUND") + "\n" + platform::Utf8ToCp1252(typed), "Tornix",
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Returning without closing keeps the dialog open for another try.
    return;
  }
  // Puts the completed name into the dialog, so that selectedFiles() gives the caller the real
  // file and not the typed text.
  selectFile(QString::fromStdString(*name));
  QDialog::accept();
}

CPreviewFileDlg::CPreviewFileDlg(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
    : CMultiExtFilterFileDialog(parent, caption, folder, filter, true) {
  setObjectName("CPreviewFileDlg");
  preview_ = new MViewDXFStatic(this);
  preview_->setObjectName("1204");
  preview_->setFixedSize(114, 170);
  // Qt's own dialog lays itself out in a grid; the preview becomes a new last column over its full
  // height. With another kind of layout the cast gives null and nothing is added.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    if (!previewEnabled_) return;
    // A path that is no file, such as a folder, is passed as an empty string and blanks the
    // preview.
    preview_->SetDXFFile(QFileInfo(path).isFile() ? path.toStdString() : std::string(), 0, 0, 0, 0);
  });
  // A new folder shows nothing until a file is chosen in it.
  connect(this, &QFileDialog::directoryEntered, this, [this] { preview_->SetDXFFile({}, 0, 0, 0, 0); });
}

}  // namespace ui
