#include "document/attachments.h"

#include <filesystem>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

namespace {

std::string TmpFolder(const CCAMDoc& doc) {
  if (!doc.settings.tmpFolder.empty()) return doc.settings.tmpFolder;
  return platform::PrivateTempFolder().string() + "/";
}

}  // namespace

std::string AttachmentPath(const std::string& tmpFolder, const std::string& name) {
  if (!IsSingleFileName(name)) return {};
  return (platform::ToHostPath(tmpFolder) / "attachments" / name).string();
}

std::string Attachments::Folder() const { return (platform::ToHostPath(TmpFolder(doc_)) / "attachments").string() + "/"; }

bool Attachments::OnAddAttachment() {
  if (!doc_.m_currentBar) return false;
  platform::FileChoice choice;
  choice.title = GetMessageText("RIB_ADD_ATTACHMENT");
  choice.initialPath = lastFolder + "*.*";
  choice.filter = "(*.*)|*.*||";
  choice.defaultExtension = "*.*";
  auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return false;
  lastFolder = platform::GetFolder(*chosen);
  const std::string name = platform::GetFileName(*chosen);
  const std::string target = AttachmentPath(TmpFolder(doc_), name);
  if (target.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  if (!fs::copy_file(platform::ToHostPath(*chosen), target, fs::copy_options::overwrite_existing, ec)) return false;
  // An attached file is data: it must not become runnable through the folder.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  ec);
  doc_.m_currentBar->textList.push_back(name);
  doc_.SetModifiedFlag(true);
  doc_.UpdateAllViewsEx(nullptr, 0);
  return true;
}

bool Attachments::OnOpenAttachment() {
  if (!doc_.m_currentBar || selected.empty() || !fs::exists(platform::ToHostPath(selected))) return false;
  const std::string name = platform::GetFileName(selected);
  for (const std::string& listed : doc_.m_currentBar->textList)
    if (listed == name) return open ? open(platform::ToHostPath(selected).string())
                                    : platform::OpenWithAssociatedProgram(platform::ToHostPath(selected).string());
  return false;
}

bool Attachments::OnSaveAttachmentAs() {
  if (selected.empty()) return false;
  platform::FileChoice choice;
  choice.save = true;
  choice.title = GetMessageText("IDS_SAVE_ATTACHMENT_AS");
  choice.initialPath = lastFolder + platform::GetFileName(selected);
  choice.filter = "(*.*)|*.*||";
  auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return false;
  lastFolder = platform::GetFolder(*chosen);
  std::string bytes;
  return platform::ReadFileBytes(platform::ToHostPath(selected), bytes) &&
         platform::WriteFileAtomic(platform::ToHostPath(*chosen), bytes);
}

bool Attachments::OnUnlinkAttachment() {
  if (!doc_.m_currentBar || selected.empty() || !fs::exists(platform::ToHostPath(selected))) return false;
  auto& list = doc_.m_currentBar->textList;
  const std::string name = platform::GetFileName(selected);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == name) {
      list.erase(it);
      doc_.SetModifiedFlag(true);
      doc_.UpdateAllViewsEx(nullptr, 0);
      return true;
    }
  return false;
}

}  // namespace document
