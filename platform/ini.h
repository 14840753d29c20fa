#pragma once
// INI files with the rules of the Win32 profile-string functions: section and key names are
// case-insensitive, values are trimmed of blanks and of one pair of enclosing quotes, ';' starts a
// comment line, a missing file/section/key gives the default, the first of duplicate sections or
// keys wins. Lines may end with CRLF, LF or CR; a DOS end-of-file byte (0x1A) ends the text,
// and a line without '=' is no key. Writing keeps every other line as it was, writes
// CRLF and replaces the file atomically.
// Texts are 8-bit (Windows-1252), passed through unchanged.
//
// File arguments take a Windows-form or host path (see platform::ToHostPath). Reads go through a
// process-wide cache: a file is parsed once and parsed again only when its size or time changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// An INI file held as its lines, so that edits leave every other line byte for byte.
class IniDocument {
 public:
  IniDocument() = default;
  static IniDocument Parse(std::string_view bytes);
  // The file as CRLF-terminated lines.
  std::string Serialize() const;

  // Value of `key` in `section` (trimmed, quotes stripped), or nullopt when either is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Section names in file order (each once, first spelling); "" for a "[]" section, which the
  // buffer form of the list leaves out.
  std::vector<std::string> SectionNames() const;
  // Key names of the first section of that name, in file order (comments and blank lines skipped).
  std::vector<std::string> KeyNames(std::string_view section) const;
  // "key=value" pairs of a section as stored (value trimmed, quotes kept as in the file). A line
  // without '=' is no key: Get, KeyNames and Entries all leave it out.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

  // Sets a key (creating the section at the end and the key at the end of its section when missing).
  // Refuses (false, document unchanged) what would not read back as written: a line break in any
  // of the three, a key that is blank, holds '=' or would read as a comment or section header.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  static bool CanWrite(std::string_view section, std::string_view key, std::string_view value);
  // Removes a key; no effect when missing.
  void DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and lines; no effect when missing.
  void DeleteSection(std::string_view section);

  size_t LineCount() const { return lines_.size(); }

 private:
  struct Line {
    std::string text;  // without its terminator
    std::string eol;   // "\r\n", "\n" or empty (last line)
  };
  struct Section {
    std::string name;
    size_t header;  // line of "[name]" (npos for the keys before any section)
    size_t end;     // one past its last line
    std::unordered_map<std::string, size_t> keys;  // upper-case name -> first line
    std::vector<size_t> keyOrder;                  // key lines in file order
  };
  void Reindex();
  const Section* FindSection(std::string_view section) const;
  static std::string Fold(std::string_view name);
  static bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value,
                           bool* hasEquals = nullptr);
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // upper-case name -> first section
  std::string tail_;  // from a DOS end-of-file byte on: not read, written back unchanged
};

// Reads `key` of `section`; `def` (trailing blanks trimmed, as Win32 does) when missing.
std::string IniReadString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def = "");
// The profile integer rule: leading blanks, an optional sign, then the leading decimal digits,
// wrapped to 32 bits (99999999999 gives 1215752191); 0 when there are no digits ("abc", "--5").
int IniParseInt(std::string_view text);
// IniParseInt of the value; `def` when the file, section or key is missing or the value is empty
// (the string read returns nothing then, as for a missing key).
int IniReadInt(std::string_view file, std::string_view section, std::string_view key, int def);
// True when the section (and, when `key` is given, the key) is present.
bool IniHasKey(std::string_view file, std::string_view section, std::string_view key);
bool IniHasSection(std::string_view file, std::string_view section);
std::vector<std::string> IniSectionNames(std::string_view file);
std::vector<std::string> IniKeyNames(std::string_view file, std::string_view section);
std::vector<std::pair<std::string, std::string>> IniSectionEntries(std::string_view file,
                                                                   std::string_view section);

// The whole parsed file (shared, read-only); an empty document when it cannot be read.
std::shared_ptr<const IniDocument> IniLoad(std::string_view file);

// A sequence of reads on this thread, such as the keys of a settings table: while one is alive,
// the changes other processes made to watched files are looked for at the first read of the
// sequence only, so that the later reads cost no system call (a change another process makes
// during the sequence may show only after it; this process's own writes show at once). Files
// read without a watch (shared folders, links) are still checked at every read. They may nest.
class IniReadSequence {
 public:
  IniReadSequence();
  ~IniReadSequence();
  IniReadSequence(const IniReadSequence&) = delete;
  IniReadSequence& operator=(const IniReadSequence&) = delete;
};

// The buffer-filling form of GetPrivateProfileString with its exact results:
// - section and key given: copies the value (or default), truncated to size-1 bytes, and returns
//   the number of bytes copied without the terminator;
// - key null: the section's key names, each zero-terminated, with a final extra zero;
// - section null: the section names, likewise.
// A name fits only when strictly shorter than the room left; the first that does not is cut and
// ends with two zeros, and the result is size-2 (so also for a buffer of exactly the list's size).
// Empty section names ("[]") are left out of the list.
uint32_t IniReadToBuffer(const char* section, const char* key, const char* def, char* buffer,
                         uint32_t size, std::string_view file);

// WritePrivateProfileString: sets a key; a null value deletes the key; a null key deletes the
// section. Creates the file (and its section) when missing; a file that would not change is not
// written. False when the file cannot be written or the text is refused (see IniDocument::Set).
// Writes from all processes are serialised by a lock file beside the file, held only during the
// write; a symlinked file is replaced at its target. A file that is not writable (read-only) is
// refused, although the atomic replacement would need only the folder.
bool IniWrite(std::string_view file, const char* section, const char* key, const char* value);
inline bool IniWriteString(std::string_view file, std::string_view section, std::string_view key,
                           std::string_view value) {
  std::string s(section), k(key), v(value);
  return IniWrite(file, s.c_str(), k.c_str(), v.c_str());
}
inline bool IniDeleteKey(std::string_view file, std::string_view section, std::string_view key) {
  std::string s(section), k(key);
  return IniWrite(file, s.c_str(), k.c_str(), nullptr);
}
inline bool IniDeleteSection(std::string_view file, std::string_view section) {
  std::string s(section);
  return IniWrite(file, s.c_str(), nullptr, nullptr);
}
// Replaces the whole file with `doc`, atomically.
bool IniSave(std::string_view file, const IniDocument& doc);
// A locked read-modify-write: `edit` gets the file as it is now (empty when missing) and returns
// false to give up; the file is replaced when the edit changed it.
bool IniUpdate(std::string_view file, const std::function<bool(IniDocument&)>& edit);

// Drops every cached file (tests, or after an outside program rewrote files within the same second).
void IniClearCache();
// How many reads of this process learnt that their file had not changed without a system call
// (for tests and benchmarks).
uint64_t IniReadsWithoutSystemCall();

}  // namespace platform
