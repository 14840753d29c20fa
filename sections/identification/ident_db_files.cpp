/*
 * Keeps the shared database files and decides which station may change them. A station is known by
 * its text USER|PC, and a lock is that text with a time stamp in the lock file, so objects with
 * the same identity share their locks. The database lock is one value in [GENERAL]; profile locks
 * are keys in a section per profile, where the first key has the master's rights. Once the lock
 * file exists, its locks are changed inside IniUpdate callbacks, each of which decides on the
 * document it is given and tells by its result whether there is something to write.
 */
#include "sections/identification/ident_db_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/time_process.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace sections {

namespace {

constexpr const char* kGeneral = "GENERAL";
// In upper case, as LockValueIn compares it with the upper-cased key of the file.
constexpr const char* kLockKey = "CURRENT_USERPC";
// The sign number of a new database; nothing reads it back.
constexpr const char* kSignNumber = "20260319";

// The cut comes before the trim, so blanks at the front use up room; a name of blanks only comes
// back empty and lets the caller fall back.
std::string Cleaned(std::string name, size_t room) {
  if (name.size() > room) name.resize(room);
  return platform::ToUpper(platform::Trim(name));
}

long long ClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The fallback names are made once: a station must keep its identity to know its own locks.
const std::string& FallbackName(const char* pattern) {
  static const long long stamp = ClockMs();
  static const std::string pc = platform::Format("PC_%011llu", static_cast<unsigned long long>(stamp));
  static const std::string user = platform::Format("USR_%011llu", static_cast<unsigned long long>(stamp));
  return pattern[0] == 'P' ? pc : user;
}

std::string LoginName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
  const char* env = std::getenv("USER");
  return env ? env : "";
}

std::string HostName() {
  // Zeroed and passed one byte short, so the text ends in a zero byte even when the host name is
  // cut.
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return "";
  return buffer;
}

// Creates `file` with `text` unless it exists; the text appears whole or not at all, and a
// file another station created first is left alone.
void CreateExclusively(const std::string& file, const std::string& text) {
  const std::filesystem::path target = platform::ToHostPath(file);
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) return;
  // The temporary file lies in the target's folder because a hard link cannot cross file systems;
  // the process id keeps two processes of one station from writing the same file.
  const std::filesystem::path temp =
      target.parent_path() / (target.filename().string() + ".new" + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary);
    if (!out) return;
    out << text;
    // The text is linked to its final name only after a successful flush, so a failed write leaves
    // no half-written database file there.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  (void)::link(temp.c_str(), target.c_str());  // fails when the file exists: theirs stays
  std::filesystem::remove(temp, ec);
}

// Nothing is put between the two, so the folder must end with its separator.
std::string WithFolder(const std::string& folder, const char* name) { return folder + name; }

}  // namespace

// Without runtime data the places stay empty but for the default shadow extension. The identity is
// left empty, which makes IdentDbFiles use this station's own.
IdentDbPlaces IdentDbPlaces::FromRuntime() {
  IdentDbPlaces p;
  if (cpdata) {
    p.dxfFolder = cpdata->WorkFolders.DxfFolder;
    p.workFolder = cpdata->WorkFolders.WorkFolder;
    p.configuration = cpdata->MachineName;
    if (!cpdata->CadImportSettings.ShadowExt.empty()) p.shadowExtension = cpdata->CadImportSettings.ShadowExt;
  }
  return p;
}

std::string GetUserPcId(std::string* user, std::string* pc) {
  std::string p = Cleaned(HostName(), 15);
  if (p.empty()) p = FallbackName("PC");
  std::string u = Cleaned(LoginName(), 99);
  if (u.empty()) u = FallbackName("USR");
  if (user) *user = u;
  if (pc) *pc = p;
  return u + "|" + p;
}

// As an example, usr|pc7@10:20:30.500 gives the holder USR|PC7, the user USR, the PC name PC7 and
// the time 10:20:30.500, displayed as 10:20:30 unless raw.
LockHolderParts ParseLockHolder(const std::string& value, bool raw) {
  LockHolderParts r;
  const std::string v = platform::ToUpper(platform::Trim(value));
  if (v.empty()) return r;
  const size_t at = v.find('@');
  // Without an @, or with nothing before it, the whole value counts as the holder and there is no
  // time.
  if (at == std::string::npos || at == 0) {
    r.holder = v;
  } else {
    r.holder = std::string(platform::Trim(std::string_view(v).substr(0, at)));
    r.time = std::string(platform::Trim(std::string_view(v).substr(at + 1)));
  }
  const size_t bar = r.holder.find('|');
  if (bar == std::string::npos || bar == 0) {
    r.user = r.holder;
  } else {
    r.user = std::string(platform::Trim(std::string_view(r.holder).substr(0, bar)));
    r.pc = std::string(platform::Trim(std::string_view(r.holder).substr(bar + 1)));
  }
  r.displayTime = r.time;
  if (!raw) {
    if (const size_t dot = r.displayTime.find('.'); dot != std::string::npos && dot > 0) r.displayTime.resize(dot);
    std::string shown;
    for (char c : r.displayTime) shown += c == '_' ? std::string("   ") : std::string(1, c);
    r.displayTime = shown;
  }
  return r;
}

IdentDbFiles::IdentDbFiles(IdentDbPlaces places)
    : database_(WithFolder(places.dxfFolder, "I_DB.DAT")),
      lock_(WithFolder(places.dxfFolder, "I_DB.LCK")),
      history_(WithFolder(places.dxfFolder, "I_DB.HST")),
      machine_(WithFolder(places.workFolder, "I_DBM.DAT")),
      workFolder_(places.workFolder),
      configuration_(places.configuration) {
  identity_ = GetUserPcId(&user_, &pc_);
  // A given identity replaces this station's, parts included; upper case is needed because holders
  // are compared in upper case.
  if (!places.identity.empty()) {
    identity_ = platform::ToUpper(places.identity);
    const LockHolderParts parts = ParseLockHolder(identity_, true);
    user_ = parts.user, pc_ = parts.pc;
  }
}

void IdentDbFiles::CreateDatabaseFiles() {
  // Text files as the Windows stations write them: CRLF ends.
  CreateExclusively(database_, std::string("[SIGN]\r\nS1=") + kSignNumber +
                                   "\r\n\r\n[PROVISIONAL_SERIE]\r\n\r\n[LAST_SEQ]\r\n\r\n[GENERAL]\r\n");
  CreateExclusively(lock_, "[GENERAL]\r\nCURRENT_USERPC=\r\n\r\n");
  CreateExclusively(history_, "[MACHINES]\r\n");
  // One key per station and work folder, stamped anew at each call even when the file existed.
  // DatabaseFilesPresent looks for the same key, so both must build it alike.
  platform::IniWriteString(history_, "MACHINES", identity_ + "@" + platform::ToUpper(workFolder_), GetTimeStamp());
  CreateExclusively(machine_, "[MACHINE]\r\nTHIS_MACHINE=" + configuration_ + "\r\n\r\n");
}

bool IdentDbFiles::DatabaseFilesPresent() const {
  std::error_code ec;
  for (const std::string* f : {&database_, &lock_, &history_, &machine_})
    if (!std::filesystem::exists(platform::ToHostPath(*f), ec)) return false;
  return platform::IniHasKey(history_, "MACHINES", identity_ + "@" + platform::ToUpper(workFolder_));
}

void IdentDbFiles::ResetLockFile() {
  std::error_code ec;
  // The file has to go first, since CreateDatabaseFiles leaves an existing one alone; with it go
  // the database lock and the profile locks of other stations.
  std::filesystem::remove(platform::ToHostPath(lock_), ec);
  platform::IniClearCache();
  CreateDatabaseFiles();
}

namespace {

// The lock value of the document's GENERAL section, or nullopt when the key is missing.
std::optional<std::string> LockValueIn(const platform::IniDocument& doc) {
  for (const auto& [key, value] : doc.Entries(kGeneral))
    if (platform::ToUpper(platform::Trim(key)) == kLockKey) return std::string(platform::Trim(value));
  return std::nullopt;
}

}  // namespace

// A read that may write: a missing key is added with an empty value, which also brings [GENERAL]
// into being. RegisterProfileLock and TakeMasterRights rely on that before they add a profile
// section.
int IdentDbFiles::ReadLockHolder(std::string* value) {
  std::string found;
  bool missing = false;
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    const std::optional<std::string> v = LockValueIn(doc);
    missing = !v;
    if (v) {
      found = *v;
      return false;
    }
    return doc.Set(kGeneral, kLockKey, "");
  });
  if (value) *value = found;
  return missing ? 1 : 0;
}

// The time is left out of the comparison, so an older lock of this station is still its own.
bool IdentDbFiles::IsLockFreeOrOwn(const std::string& value) const {
  const std::string holder = ParseLockHolder(value, true).holder;
  return holder.empty() || holder == identity_;
}

std::string IdentDbFiles::OwnLockValue() const { return identity_ + "@" + GetTimeStamp(); }

int IdentDbFiles::IsDatabaseLockedByOther(std::string* holder, bool take) {
  std::string found;
  bool other = false;
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    found = LockValueIn(doc).value_or("");
    other = !IsLockFreeOrOwn(found);
    if (other) return false;
    // Taking a lock already held by this station renews its time stamp. Without take the value
    // found is set again, so a missing key becomes an empty one.
    return doc.Set(kGeneral, kLockKey, take ? OwnLockValue() : found);
  });
  if (holder) *holder = other ? found : std::string();
  return other ? 1 : 0;
}

void IdentDbFiles::ReleaseDatabaseLock() { ReleaseDatabaseLockOf(identity_); }

void IdentDbFiles::ReleaseDatabaseLockOf(const std::string& holder) {
  const std::string wanted = platform::ToUpper(platform::Trim(holder));
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    const std::string found = LockValueIn(doc).value_or("");
    // Compared inside the update, so that a lock another station took meanwhile is not freed. An
    // empty name frees nothing.
    if (wanted.empty() || ParseLockHolder(found, true).holder != wanted) return false;
    return doc.Set(kGeneral, kLockKey, "");
  });
}

int IdentDbFiles::WaitForDatabaseLock(int timeoutMs, int periodMs, std::string* holder) {
  if (timeoutMs <= 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  const auto period = std::chrono::milliseconds(std::max(1, periodMs));
  bool first = true;
  for (;;) {
    std::string found;
    if (IsDatabaseLockedByOther(&found, true) == 0) return 1;
    // Set only after a failed first try; when the lock is taken at once the caller's string stays
    // as it was.
    if (first && holder) *holder = found;
    first = false;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed >= std::chrono::milliseconds(timeoutMs)) return 0;
    // The last sleep is cut to the time left and followed by one more try: with 25 ms and a period
    // of 10, tries fall at about 0, 10, 20 and 25 ms.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        period, std::chrono::milliseconds(timeoutMs) - elapsed));
  }
}

int IdentDbFiles::ListLockingUsers(std::vector<std::string>& list) {
  list.clear();
  const std::shared_ptr<const platform::IniDocument> doc = platform::IniLoad(lock_);
  for (const std::string& section : doc->SectionNames()) {
    if (platform::ToUpper(section) == kGeneral) continue;
    for (const auto& [rawKey, rawValue] : doc->Entries(section)) {
      const std::string key = platform::ToUpper(platform::Trim(rawKey));
      const std::string value(platform::Trim(rawValue));
      auto same = std::find_if(list.begin(), list.end(), [&](const std::string& e) {
        return platform::Trim(std::string_view(e).substr(0, e.find('@'))) == key;
      });
      if (same == list.end()) {
        list.push_back(key + "@" + value);
      } else {
        const size_t at = same->find('@');
        const std::string kept(platform::Trim(at == std::string::npos ? std::string() : same->substr(at + 1)));
        // Time stamps that run from year to milliseconds sort as text, so the smaller text is the
        // earlier time. The station keeps its place in the list; an empty time counts as earliest.
        if (!(value > kept)) *same = key + "@" + value;
      }
    }
  }
  return static_cast<int>(list.size());
}

int IdentDbFiles::UnlockUserPc(const std::string& userIn, const std::string& pcIn) {
  const std::string user = platform::ToUpper(platform::Trim(userIn)), pc = platform::ToUpper(platform::Trim(pcIn));
  int removed = 0;
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    bool changed = false;
    for (const std::string& section : doc.SectionNames()) {
      if (platform::ToUpper(section) == kGeneral) continue;
      for (const std::string& rawKey : doc.KeyNames(section)) {
        const std::string key = platform::ToUpper(platform::Trim(rawKey));
        const size_t bar = key.find('|');
        bool hit;
        if (!user.empty() && !pc.empty()) {
          // With both names given, a registration without a time stamp is passed over; the other
          // cases do not look at the value.
          hit = key == user + "|" + pc && !doc.Get(section, rawKey).value_or("").empty();
        } else if (user.empty() && pc.empty()) {
          hit = true;
        } else {
          // A key without a bar cannot be split into user and PC, so a search by one of them skips
          // it.
          if (bar == std::string::npos || bar == 0) continue;
          const std::string u(platform::Trim(std::string_view(key).substr(0, bar)));
          const std::string p(platform::Trim(std::string_view(key).substr(bar + 1)));
          hit = (!user.empty() && user == u) || (!pc.empty() && pc == p);
        }
        if (!hit) continue;
        doc.DeleteKey(section, rawKey);
        ++removed;
        changed = true;
      }
      if (doc.KeyNames(section).empty()) {
        doc.DeleteSection(section);
        changed = true;
      }
    }
    return changed;
  });
  return removed;
}

bool IdentDbFiles::IsProfileSection(const std::string& name) {
  const std::string n = platform::ToUpper(platform::Trim(name));
  return n != kGeneral && n.rfind("N_", 0) == 0;
}

int IdentDbFiles::ListProfileLockers(const std::string& section, std::vector<std::string>& list, bool registerOwn,
                                     bool includeOwn) {
  list.clear();
  for (const auto& [rawKey, value] : platform::IniSectionEntries(lock_, section)) {
    const std::string key = platform::ToUpper(platform::Trim(rawKey));
    if (includeOwn || key != identity_) list.push_back(key + "@" + std::string(platform::Trim(value)));
  }
  // Registered after the list was read, so the list shows who was there before; without force an
  // existing time stamp stays.
  if (registerOwn) RegisterProfileLock(section, false);
  return static_cast<int>(list.size());
}

std::string IdentDbFiles::RegisterProfileLock(const std::string& section, bool force) {
  ReadLockHolder(nullptr);  // [GENERAL] comes before any profile section
  std::string stamp;
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    stamp = std::string(platform::Trim(doc.Get(section, identity_).value_or("")));
    if (!force && !stamp.empty()) return false;
    stamp = GetTimeStamp();
    return doc.Set(section, identity_, stamp);
  });
  return identity_ + "@" + stamp;
}

void IdentDbFiles::TakeMasterRights(const std::string& section) {
  ReadLockHolder(nullptr);
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    std::vector<std::pair<std::string, std::string>> others;
    for (const auto& [rawKey, value] : doc.Entries(section)) {
      const std::string key(platform::Trim(rawKey));
      if (platform::ToUpper(key) != identity_) others.emplace_back(key, std::string(platform::Trim(value)));
    }
    // The order of the keys is the rank, so the section is rebuilt: stations B, A, own become own,
    // B, A, the others with their old times.
    doc.DeleteSection(section);
    bool ok = doc.Set(section, identity_, GetTimeStamp());
    // Set stands before ok, so that it runs for each station even after one has failed.
    for (const auto& [key, value] : others) ok = doc.Set(section, key, value) && ok;
    return ok;
  });
}

bool IdentDbFiles::IsProfileMaster(const std::string& section) {
  const auto entries = platform::IniSectionEntries(lock_, section);
  return !entries.empty() && platform::ToUpper(platform::Trim(entries.front().first)) == identity_;
}

void IdentDbFiles::UnlockProfile(const std::string& section, bool dropEmpty) {
  if (platform::Trim(section).empty()) return;
  platform::IniUpdate(lock_, [&](platform::IniDocument& doc) {
    const std::vector<std::string> keys = doc.KeyNames(section);
    bool drop = dropEmpty;
    // The section may go only when this station's key, with a time stamp, is its single one;
    // another station's registration keeps it.
    if (keys.size() > 1 || (keys.size() == 1 && doc.Get(section, identity_).value_or("").empty())) drop = false;
    if (!doc.Get(section, identity_)) return false;
    doc.DeleteKey(section, identity_);
    if (drop && doc.KeyNames(section).empty()) doc.DeleteSection(section);
    return true;
  });
}

int IsLockOlderThan(const std::string& value, int threshold, int unit) {
  if (unit < 0 || unit > 3) return -1;
  int64_t age = 0;
  if (!TimeStampDifference(ParseLockHolder(value, true).time, GetTimeStamp(), unit, age)) return -1;
  // The threshold itself counts as old: 5 minutes at a threshold of 5 and unit 2 gives 1.
  return age >= threshold ? 1 : 0;
}

std::string FormatLockHolder(const std::string& value) {
  const LockHolderParts parts = ParseLockHolder(value, false);
  std::string text;
  for (const auto& [key, part] : {std::pair<const char*, const std::string&>{"IDS_USER", parts.user},
                                  {"IDS_PC", parts.pc}, {"IDS_DATETIME", parts.displayTime}})
    text += GetMessageText(key) + "\t [ " + part + " ]\n";
  return text;
}

void ShowIdentDBLockedMessage(const std::string& key, const std::string& holder, int show) {
  const std::string k(platform::Trim(key)), h(platform::Trim(holder));
  if (show != 1 || k.empty()) return;
  std::string text = h.empty() ? GetMessageText("IDS_LIST_LOCKED") + "\n"
                               : GetMessageText("IDS_LIST_LOCKED_BY") + "\n" + FormatLockHolder(h);
  text += "\n" + GetMessageText(k) + "\n\n" + GetMessageText("IDS_TRY_AGAIN");
  platform::Ui().MessageBox(text, GetMessageText("IDS_ATTENZIONE"), platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace sections
