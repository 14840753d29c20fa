#pragma once
// The files of the profile identification database and its lock. The database is a set of INI
// files in the shared DXF folder that stations of other systems may share with us: their texts,
// CRLF line ends and lock values are kept exactly as those stations write them.
//
//   sections::IdentDbFiles db(sections::IdentDbPlaces::FromRuntime());
//   db.CreateDatabaseFiles();
//   if (db.WaitForDatabaseLock(500, 10)) { ...write...; db.ReleaseDatabaseLock(); }
#include <string>
#include <vector>

namespace sections {

// Where the files live and what the machine file records.
struct IdentDbPlaces {
  std::string dxfFolder;      // the shared folder of I_DB.DAT, I_DB.LCK and I_DB.HST
  std::string workFolder;     // the configuration's folder of I_DBM.DAT
  std::string configuration;  // the machine configuration's name
  std::string identity;       // USER|PC; empty: this station's
  std::string shadowExtension = "._XF";  // of the numbered shadow copies of a drawing
  static IdentDbPlaces FromRuntime();
};

// The station identity USER|PC: the login and host names, trimmed, upper case, cut to 99 and 15
// characters; a name that cannot be read is replaced by one made once per process.
std::string GetUserPcId(std::string* user = nullptr, std::string* pc = nullptr);

// The parts of a lock value USER|PC@YYYY-MM-DD_hh:mm:ss.mmm (upper case, trimmed). The display
// time is cut at its "." and shows "_" as three blanks unless `raw`.
struct LockHolderParts {
  std::string holder, time, user, pc, displayTime;
};
LockHolderParts ParseLockHolder(const std::string& value, bool raw);
// 1 when the lock value's time is at least `threshold` units old (0 or 1 seconds, 2 minutes,
// 3 hours), 0 when younger, -1 when it cannot be told.
int IsLockOlderThan(const std::string& value, int threshold, int unit);
// Three lines "<IDS_USER>\t [ user ]", then the PC and the display time, of a lock value.
std::string FormatLockHolder(const std::string& value);
// The warning that an operation (`key`, its message) was refused because `holder` (a lock value,
// may be empty) holds the database; nothing unless `show` is 1 and the key is not empty.
void ShowIdentDBLockedMessage(const std::string& key, const std::string& holder, int show);

class IdentDbFiles {
 public:
  explicit IdentDbFiles(IdentDbPlaces places);

  const std::string& DatabaseFile() const { return database_; }
  const std::string& LockFile() const { return lock_; }
  const std::string& HistoryFile() const { return history_; }
  const std::string& MachineFile() const { return machine_; }
  const std::string& Identity() const { return identity_; }

  // Creates each missing file with its first text (never replacing one another station made
  // meanwhile) and records this station in the history.
  void CreateDatabaseFiles();
  // True when the four files exist and the history records this station.
  bool DatabaseFilesPresent() const;
  // A lock file with a free database lock and no profile lock.
  void ResetLockFile();

  // The database lock value (trimmed); 1 when the key was missing and has been written empty.
  int ReadLockHolder(std::string* value = nullptr);
  bool IsLockFreeOrOwn(const std::string& value) const;
  // 0 when free or own (taken first when `take`), 1 with the holder's lock value otherwise.
  // The test and the take are one step, so two stations cannot both get the lock.
  int IsDatabaseLockedByOther(std::string* holder, bool take);
  // Frees the database lock when this station holds it; another station's lock stays.
  void ReleaseDatabaseLock();
  // The administrator's unlock of one station: frees the lock while `holder` (USER|PC) holds it.
  void ReleaseDatabaseLockOf(const std::string& holder);
  // ---- Profile locks: a section N_... of the lock file per profile entry, a key per station
  // (USER|PC = time stamp); the first key is the entry's master.
  static bool IsProfileSection(const std::string& name);
  // "USER|PC@time" of the section's stations in file order (own included when asked); with
  // `registerOwn` this station registers afterwards. Their number.
  int ListProfileLockers(const std::string& section, std::vector<std::string>& list, bool registerOwn,
                         bool includeOwn);
  // Registers this station (a new time stamp when forced or not yet registered); its entry.
  std::string RegisterProfileLock(const std::string& section, bool force);
  // This station becomes the first key with a new time stamp, the others following in their
  // order; in one locked rewrite, so that registrations made meanwhile are kept.
  void TakeMasterRights(const std::string& section);
  bool IsProfileMaster(const std::string& section);
  // Removes this station's key; with `dropEmpty` a section left without keys goes too.
  void UnlockProfile(const std::string& section, bool dropEmpty);
  // One "USER|PC@time" per station holding profile locks, in order of first appearance, with
  // its earliest time; their number.
  int ListLockingUsers(std::vector<std::string>& list);
  // Removes a station's profile locks (by user and PC, or by either alone; both empty: all);
  // the database lock is not touched. The number of registrations removed.
  int UnlockUserPc(const std::string& user, const std::string& pc);
  // Tries every `periodMs` (sleeping between tries) for up to `timeoutMs`; 1 when taken. The
  // holder found at the first try is given back.
  int WaitForDatabaseLock(int timeoutMs, int periodMs, std::string* holder = nullptr);

 private:
  std::string OwnLockValue() const;
  std::string database_, lock_, history_, machine_, workFolder_, configuration_;
  std::string identity_, user_, pc_;
};

}  // namespace sections
