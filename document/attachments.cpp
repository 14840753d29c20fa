#include "document/attachments.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "model/qbar.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace fs = std::filesystem;

namespace {

std::string TmpFolder(const CCAMDoc& doc) {
  if (!doc.settings.tmpFolder.empty()) return doc.settings.tmpFolder;
  return platform::PrivateTempFolder().string() + "/";
}

// An attached file is data: it must not become runnable through the folder.
void MakePlainData(const fs::path& file) {
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  ec);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const fs::path x = fs::weakly_canonical(a, ec), y = fs::weakly_canonical(b, ec);
  return !x.empty() && x == y;
}

}  // namespace

std::vector<std::string> AttachmentNames(const std::string& ldtIniText) {
  const platform::IniDocument ini = platform::IniDocument::Parse(ldtIniText);
  const std::optional<std::string> number = ini.Get("ATTACHMENTS", "NUMBER");
  // The count is stored as a 16-bit number; a received file may say anything.
  const int count = std::min(number ? platform::IniParseInt(*number) : 0, 65535);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    if (auto name = ini.Get("ATTACHMENTS", "ATTACHMENT_" + std::to_string(i)); name && !name->empty())
      names.push_back(*name);
  return names;
}

void ReadAttachments(CCAMDoc& doc, QBar& bar, const std::string& piecePath) {
  const std::string tmp = TmpFolder(doc);
  const fs::path host = platform::ToHostPath(piecePath);
  std::error_code ec;
  std::vector<std::string> names;
  std::vector<PackageMember> members;
  std::string head;
  const bool package = platform::ReadFileBytes(host, head) && head.compare(0, 2, "PK") == 0 &&
                       ReadPackageMembers(host.string(), members);
  if (package) {
    for (const PackageMember& m : members)
      if (platform::ToLower(m.name) == "ldt.ini") names = AttachmentNames(m.bytes);
  } else if (SameFolder(host.parent_path(), platform::ToHostPath(tmp))) {
    std::string text;
    if (platform::ReadFileBytes(platform::ToHostPath(tmp + "LDT.ini"), text)) names = AttachmentNames(text);
  }
  for (const std::string& name : names) {
    const std::string target = AttachmentPath(tmp, name);
    if (target.empty()) continue;  // only single file names are ever looked for
    fs::create_directories(fs::path(target).parent_path(), ec);
    if (package) {
      for (const PackageMember& m : members)
        if (m.name == name && platform::WriteFileAtomic(target, m.bytes)) MakePlainData(target);
    } else if (const fs::path unpacked = platform::ToHostPath(tmp) / name; fs::is_regular_file(unpacked, ec)) {
      // Where the package import put it: into the attachment folder, in place of an older copy.
      fs::rename(unpacked, target, ec);
      if (ec) fs::copy_file(unpacked, target, fs::copy_options::overwrite_existing, ec);
      MakePlainData(target);
    }
    bar.textList.push_back(name);
  }
}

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
  MakePlainData(target);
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
