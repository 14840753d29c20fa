/*
 * Gathers the version texts for the About box, shows them above its links, and offers the folder
 * picker. AboutBoxFields builds the texts without a window; the constructor turns them into labels
 * in the same order, and Fields reads them back from those labels. The links come from section
 * ABOUT of the program's INI file, with defaults for missing keys. The runtime data in cpdata may
 * be null, and the box can still be built then.
 */
#include "ui/about_dlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "ui/controls/small_edits.h"
#include "ui/file_version_info.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

// When the version information cannot be loaded the caller's `otherwise` is returned, so the entry
// stays in the list, as a bare name or an empty text, and the later fields keep their positions.
std::string Versioned(const char* file, const std::string& label, bool withBuild, const std::string& otherwise) {
  CFileVersionInfo info;
  if (!info.Load(file)) return otherwise;
  return label + info.FormatVersion(withBuild);
}

// Installation settings of the About box's links.
std::string Setting(const char* key, const char* def) {
  return cpdata ? ReadIniString(cpdata->IniPath, "ABOUT", key, def) : std::string(def);
}

}  // namespace

std::vector<std::string> AboutBoxFields() {
  std::vector<std::string> out;
  out.push_back("\nTornix  ver. " + ProgramVersionText() + " - GCC " + std::string(__VERSION__));
  out.push_back(Versioned("TornixCompiler.dll", "TornixCompiler ver. ", true, "TornixCompiler"));
  out.push_back(Versioned("mdxfcore.dll", "DXF library ver. ", false, "DXF library"));
  out.push_back(Versioned("c:\\Tak\\Tak.exe", "TAK ver. ", false, ""));
  out.push_back(Versioned("c:\\Tak\\Drivers\\Macchine\\CentreDriver.dll", "CentreDriver v.", false, ""));
  CFileVersionInfo kernel;
  kernel.Load("TKernel.dll");
  std::string occ = kernel.GetFileVersionText();
  // Building the texts also records the kernel version in the runtime data, so a call to this
  // function has an effect beyond its result.
  if (cpdata) cpdata->OccVersion = occ;
  out.push_back("OpenCascade " + occ + " - " + (cpdata ? cpdata->GlRenderer : std::string()));
  return out;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Tornix");
  auto* layout = new QVBoxLayout(this);
  for (const std::string& text : AboutBoxFields()) {
    auto* label = new QLabel(ToQt(text), this);
    // Lets the user select a version text with the mouse and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields_.push_back(label);
    layout->addWidget(label);
  }
  const std::string web = Setting("WEB", "https://www.example.com/");
  const std::string mail = Setting("MAIL", "support@example.com");
  auto* site = new CStaticLink(ToQt(web), this);
  site->setObjectName("webLink");
  layout->addWidget(site);
  auto* support = new CStaticLink(ToQt(mail), this);
  support->setObjectName("mailLink");
  // The label shows the bare address, while the link needs the mailto: scheme to open a mail
  // program.
  support->SetLink(ToQt("mailto:" + mail));
  layout->addWidget(support);
  // The remote-assistance program: a link only when it is installed.
  const std::string assistance = Setting("ASSISTANCE", "");
  auto* remote = new CStaticLink(ToQt(assistance), this);
  remote->setObjectName("assistanceLink");
  remote->setEnabled(!assistance.empty() && FileExists(assistance));
  layout->addWidget(remote);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

std::vector<std::string> CAboutDlg::Fields() const {
  std::vector<std::string> out;
  for (QLabel* l : fields_) out.push_back(FromQt(l->text()));
  return out;
}

std::string BrowseForFolder(const std::string& initialFolder, const std::string& title) {
  std::error_code ec;
  const std::filesystem::path start = platform::ToHostPath(initialFolder);
  // The error_code calls keep an unreadable folder or a lost current folder from throwing; the
  // picker still opens.
  const QString at = std::filesystem::is_directory(start, ec) && !initialFolder.empty()
                         ? QString::fromStdString(start.string())
                         : QString::fromStdString(std::filesystem::current_path(ec).string());
  const QString chosen = QFileDialog::getExistingDirectory(DialogOwner(), ToQt(title), at);
  const std::string path = chosen.trimmed().toStdString();
  // Cancelling yields an empty path. It is returned as it is, because adding the separator would
  // turn it into the root folder. Otherwise "/home/a" becomes "/home/a/", and "/" stays unchanged.
  if (path.empty()) return {};
  return path.back() == '/' ? path : path + "/";
}

}  // namespace ui
